#include "tests/sqlpainter/ide_fixture.h"

#include "kz/ravelin/control.h"
#include "kz/runtime/commands.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/sqlpainter/exports.h"
#include "support/window.h"
#include "tests/harness/input.h"

namespace kz::test {
namespace {

constexpr UINT kClose = cmd::CloseSheet;

SampleWorkspace* g_workspace = nullptr;
DbSession* g_session = nullptr;

} // namespace

const HostedIde& PainterIde()
{
    return HostedIde::Shared([](HostedIde& ide) {
        g_workspace = new SampleWorkspace(ide.Folder());
        return g_workspace->Arguments();
    });
}

SampleWorkspace& PainterWorkspace()
{
    PainterIde();
    return *g_workspace;
}

void MakeDeptAndEmp(DbSession& session)
{
    for (const wchar_t* sql :
         {L"drop table if exists emp", L"drop table if exists dept",
          L"create table dept (id integer primary key, name varchar(30) not null)",
          L"create table emp (id integer primary key, name varchar(40), dept_id integer references dept(id))",
          L"insert into dept values (1, 'Sales')", L"insert into dept values (2, 'Research')",
          L"insert into emp values (1, 'Ann', 1)", L"insert into emp values (2, 'Bob', 2)",
          L"insert into emp values (3, 'Cy', 1)"})
        ASSERT_EQ(session.Exec(sql), 0) << std::string(session.Message().begin(), session.Message().end());
}

std::unique_ptr<DbSession> ConnectIdeTo(Backend backend)
{
    auto session = std::make_unique<DbSession>(backend, PainterIde().Folder().Path());
    if (session->Connect() != 0) {
        ADD_FAILURE() << std::string(session->Message().begin(), session->Message().end());
        return nullptr;
    }
    MakeDeptAndEmp(*session);
    db::tagDBRequest* request = session->Request();
    PainterIde().Run([request](tagThis*) { KZ_GetKzThis()->transaction = request; });
    return session;
}

std::vector<Control> ResultsGrids(const Control& sheet)
{
    std::vector<Control> grids;
    for (const Control& view : sheet.AllOfClass(L"KZRVPResults170"))
        for (const Control& grid : view.AllOfClass(kRavelinControlClass))
            grids.push_back(grid);
    return grids;
}

Control OpenQuery(const std::wstring& name)
{
    const std::wstring url = L"Query://" + PainterWorkspace().LibraryPath() + L"?entry=" + name + L"&action=open";
    PainterIde().Begin([url](tagThis*) { KZ_Hyperlink(KZ_GetKzThis(), url.c_str()); });
    return PainterIde().Sheet(name);
}

void CancelFirstTables()
{
    const Control dialog = WaitForDialog(L"Select Table");
    dialog.Push(L"Cancel");
    WaitFor(L"Select Tables to close", [&] { return !IsWindow(dialog); });
}

std::pair<UINT, std::wstring> FileMenuReturnItem()
{
    std::pair<UINT, std::wstring> item;
    PainterIde().Run([&](tagThis*) {
        HMENU file = GetSubMenu(GetMenu(KZ_GetKzThis()->hwndFrame), 0);
        for (int i = 0; i < GetMenuItemCount(file); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(file, i, text, 64, MF_BYPOSITION);
            if (std::wstring_view(text).starts_with(L"R&eturn"))
                item = {GetMenuItemID(file, i), text};
        }
    });
    return item;
}

void CloseSheet(const Control& sheet)
{
    PainterIde().Command(kClose);
    WaitFor(L"the painter to close", [&] { return !IsWindow(sheet); });
}

const HostedIde& PainterIdeTest::Ide()
{
    return PainterIde();
}

SampleWorkspace& PainterIdeTest::Workspace()
{
    return PainterWorkspace();
}

DbSession& PainterIdeTest::Session()
{
    return *g_session;
}

void PainterIdeTest::SetUp()
{
    Ide();
    if (!g_session) {
        g_session = new DbSession(Backend::SQLite, Ide().Folder().Path());
        ASSERT_EQ(g_session->Connect(), 0);
        MakeDeptAndEmp(*g_session);
    }
    Ide().Run([](tagThis*) { KZ_GetKzThis()->transaction = g_session->Request(); });
}

HWND PainterIdeTest::WorkWindow(const Control& sheet)
{
    HWND work = GetWindow(sheet, GW_CHILD);
    while (work && !GetPropW(work, kPDVMainProperty))
        work = GetWindow(work, GW_HWNDNEXT);
    return work;
}

tagPDVContext* PainterIdeTest::PainterOf(const Control& sheet)
{
    HWND work = WorkWindow(sheet);
    if (!work)
        return nullptr;
    HGLOBAL block = GetPropW(work, kPDVMainProperty);
    auto* context = *static_cast<tagPDVContext**>(GlobalLock(block));
    GlobalUnlock(block);
    return context;
}

Control PainterIdeTest::OpenDataSource(const wchar_t* select)
{
    Ide().Begin([select](tagThis*) {
        tagThis* context = KZ_GetKzThis();
        wchar_t* kzselect = PDV_SelectToKZSelect(context, select, nullptr);
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        request.text = kzselect;
        PDV_Create(nullptr, stmt::Select, caller_kind::FormPainter, nullptr, context, &request, 0);
        shr_MemFree(context->heap, kzselect);
    });
    return Ide().Sheet(L"Select");
}

Control PainterIdeTest::OpenDataSourceText(HWND caller, const wchar_t* select)
{
    Ide().Begin([caller, select](tagThis*) {
        tagPDVStartRequest request{};
        request.flags = start_request::Flag;
        request.text = select;
        PDV_Create(caller, stmt::Select, caller_kind::FormPainter, nullptr, KZ_GetKzThis(), &request, 0);
    });
    const Control sheet = Ide().Sheet(L"Select");
    const Control editor = sheet.OfClass(L"wedit");
    WaitFor(L"the text", [&] { return !editor.Text().empty(); });
    return sheet;
}

void PainterIdeTest::ChooseFromMenuOf(HWND control, wchar_t key)
{
    RECT frame{};
    GetWindowRect(control, &frame);
    RightClickAt({(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2});
    Press(key);
}

std::vector<Control> TableWindows(const Control& sheet)
{
    std::vector<Control> tables;
    for (const Control& window : sheet.AllOfClass(L"kzrv170")) {
        if (Control(GetParent(window)).ClassName() == L"kzsqlwk40")
            tables.push_back(window);
    }
    return tables;
}

} // namespace kz::test
