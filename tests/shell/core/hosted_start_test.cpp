// The shell started by another environment: the mode each start leaves, its frame, and a clean end.

#include "kz/devservices/application.h"
#include "kz/runtime/commands.h"
#include "kz/runtime/session.h"
#include "kz/shared/host_mode.h"
#include "kz/shared/keys.h"
#include "kz/shared/library_file.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/hosted.h"
#include "kz/shell/messaging.h"
#include "kz/shell/rv_project.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/target.h"
#include "kz/shell/tools.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/host_services.h"
#include "support/key.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/scratch.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

namespace kz::test {
namespace {

constexpr wchar_t kHostClass[] = L"KorvaneTestHost";

HWND MakeHostWindow()
{
    const WNDCLASSW host{
        .lpfnWndProc = DefWindowProcW, .hInstance = GetModuleHandleW(nullptr), .lpszClassName = kHostClass};
    RegisterClassW(&host);
    return CreateWindowW(kHostClass, L"Host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// What a start may leave behind: the process's threads and the top-level windows of this one.
std::pair<size_t, size_t> ThreadsAndWindows()
{
    size_t threads = 0;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 thread{sizeof thread};
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread))
        threads += thread.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    size_t windows = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND, LPARAM count) {
            ++*reinterpret_cast<size_t*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return {threads, windows};
}

bool QuitPosted()
{
    MSG quit;
    return PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

// An output window of the host's, which counts its shutdowns.
class OutputWindow : public ComObject<IKZ_MessagingService> {
public:
    int shutdowns = 0;

    HRESULT KZ_CALL GetView(IKZ_String*, void*, IKZ_MessagingView**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetLastView(IKZ_MessagingView**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL OpenLogFile(IKZ_String*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL CloseLogFile() override
    {
        ++shutdowns;
        return S_OK;
    }
    HRESULT KZ_CALL ClearAll() override { return S_OK; }
    HRESULT KZ_CALL HasTab(IKZ_String*) override { return E_FAIL; }
    HRESULT KZ_CALL CloseTab(IKZ_String*) override { return E_FAIL; }
};

class HostedStart : public testing::Test {
protected:
    void SetUp() override { m_host = MakeHostWindow(); }
    void TearDown() override { DestroyWindow(m_host); }

    HWND m_host = nullptr;
};

TEST_F(HostedStart, PlugOutModesKeysAndFrame)
{
    struct Case {
        BOOL reporting;
        UINT modes;
        const wchar_t* productKey;
        const wchar_t* title;
    };
    // The reporting product's start also gets the painters that the reporting product always has, and its key and
    // title.
    for (const Case& each :
         {Case{TRUE, 0x20002 | 0x700 | 0x200, L"Software\\Orlwick\\Nexmire\\17.0", L"Tamsley Nexmire"},
          Case{FALSE, 0x20001 | 0x200, L"Software\\Orlwick\\Korvane\\17.0", L"Tamsley Korvane"}}) {
        const auto before = ThreadsAndWindows();
        tagThis* context = KZVSX_Start(m_host, each.reporting);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->modeFlags, each.modes);
        EXPECT_EQ(KZ_GetKzThis(), context);
        EXPECT_EQ(KZVSX_Start(m_host, FALSE), nullptr) << "one root block per process";

        const HWND frame = context->hwndFrame;
        ASSERT_TRUE(IsWindow(frame));
        EXPECT_EQ(GetParent(frame), m_host);
        EXPECT_EQ(WindowClassName(frame), kFrameClass);
        EXPECT_FALSE(IsWindowVisible(frame));
        EXPECT_NE(context->session, nullptr);
        EXPECT_EQ(context->session->options & 0x3, 0x3u);
        const auto target = FindService<IKZ_Key>(context->services, service::TargetKeyWrite);
        ASSERT_TRUE(target);
        EXPECT_TRUE(FindService<IKZ_Key>(context->services, service::TargetKeyRead));
        // The target key is the product's "Target\Workshop".
        const std::wstring stamp = each.reporting ? L"reporting" : L"ide";
        Key(target).SetText(L"HostedStartStamp", stamp);
        EXPECT_EQ(Key::Registry(HKEY_CURRENT_USER, std::wstring(each.productKey) + L"\\Target\\Workshop", KEY_READ)
                      .Text(L"HostedStartStamp")
                      .value_or(L""),
                  stamp);
        EXPECT_STREQ(context->sheetBlock->title, each.title);
        // A block answers only IUnknown's id, and its table still finds it by the id it is registered under.
        void* answered = nullptr;
        EXPECT_EQ(context->QueryInterface(__uuidof(tagThis), &answered), E_NOINTERFACE);
        EXPECT_EQ(context->QueryInterface(__uuidof(RuntimeContext), &answered), E_NOINTERFACE);
        EXPECT_EQ(context->QueryInterface(IID_IUnknown, &answered), S_OK);
        EXPECT_EQ(answered, static_cast<IUnknown*>(context));
        EXPECT_EQ(FindService<tagThis>(context->services).Get(), context);
        EXPECT_EQ(FindService<RuntimeContext>(context->services).Get(), context);
        EXPECT_EQ(shr_GetProductMode(nullptr), 0) << "the plug-out server is not the designer";

        // The host destroys the frame with its window; neither that nor the stop may end the host's loop.
        DestroyWindow(frame);
        KZVSX_Stop(context);
        EXPECT_EQ(KZ_GetKzThis(), nullptr);
        EXPECT_FALSE(QuitPosted());
        EXPECT_EQ(ThreadsAndWindows(), before) << "the threads and windows that the start made are gone";
    }
}

// The status line of a host that shows the environment's status itself.
class HostBar : public ComObject<IKZ_HostStatusBars, IKZ_HostStatusBar, IKZ_DesignerStatus> {
public:
    HRESULT KZ_CALL GetStatusBar(IKZ_HostStatusBar** bar) override
    {
        AddRef();
        *bar = this;
        return S_OK;
    }
    HRESULT KZ_CALL SetText(BSTR text, UINT flags) override
    {
        heard.push_back(std::wstring(text) + L" " + std::to_wstring(flags));
        return S_OK;
    }
    HRESULT KZ_CALL SetPaneWidths(int count, const int* widths) override
    {
        heard.push_back(L"widths " + std::to_wstring(count) + L" " + std::to_wstring(widths[count - 1]));
        return S_OK;
    }
    HRESULT KZ_CALL SetPaneText(int pane, BSTR text) override
    {
        heard.push_back(L"pane " + std::to_wstring(pane) + L" " + text);
        return S_OK;
    }
    HRESULT KZ_CALL SetStatusText(BSTR text, BOOL emphasised) override
    {
        heard.push_back(std::wstring(text) + (emphasised ? L" emphasised" : L""));
        return S_OK;
    }

    std::vector<std::wstring> heard;
};

// The hosted environment hands the status text, the pane widths and the pane texts to the host's status bar; the
// designer's host gets the status text; without the host's service there is no status line.
TEST_F(HostedStart, HostsShowTheStatusLineInTheirOwnBars)
{
    tagThis* eclipse = KZ_EclipseInit(m_host);
    ASSERT_NE(eclipse, nullptr);
    EXPECT_EQ(_KZ_HelpSetMicro(eclipse, nullptr, 0, micro::Plain), E_NOINTERFACE);
    const auto host = MakeCom<HostBar>();
    ASSERT_EQ(eclipse->services->Register(HostStatusService, static_cast<IKZ_HostStatusBars*>(host.Get())), S_OK);
    EXPECT_EQ(_KZ_HelpSetMicro(eclipse, nullptr, 0, micro::Alert), S_OK);
    // More panes than the record itself holds.
    constexpr int kWidths[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    KZ_MicroBarSetPanes(eclipse, nullptr, 1000, kWidths, static_cast<int>(std::size(kWidths)));
    KZ_MicroBarSetItem(eclipse, nullptr, 9, L"Ln 4");
    EXPECT_EQ(host->heard,
              (std::vector<std::wstring>{L"Ready " + std::to_wstring(micro::Alert), L"widths 10 100", L"pane 9 Ln 4"}));
    eclipse->services->Revoke(HostStatusService);
    KZ_EclipseEnd(eclipse);

    tagThis* designer = RVD_VSNETStart();
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(_KZ_HelpSetMicro(designer, nullptr, 0, micro::Plain), E_NOINTERFACE);
    host->heard.clear();
    ASSERT_EQ(designer->services->Register(DesignerDocumentService, static_cast<IKZ_DesignerStatus*>(host.Get())),
              S_OK);
    EXPECT_EQ(_KZ_HelpSetMicro(designer, nullptr, 0, micro::Highlighted), S_OK);
    EXPECT_EQ(host->heard, std::vector<std::wstring>{L"Ready emphasised"});
    designer->services->Revoke(DesignerDocumentService);
    RVD_VSNETStop(designer);
    EXPECT_EQ(KZ_GetKzThis(), nullptr);
}

TEST_F(HostedStart, DesignerPluginAndEclipse)
{
    tagThis* designer = RVD_VSNETStart();
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->modeFlags, 0x10708u);
    EXPECT_EQ(designer->hwndFrame, nullptr);
    EXPECT_EQ(shr_GetProductMode(nullptr), kDesignerProduct);
    // Its painters work on a default application until the host names one.
    ASSERT_NE(designer->appRecord, nullptr);
    const AppRecord& application = *designer->appRecord;
    EXPECT_STREQ(application.name, L"Default");
    EXPECT_STREQ(application.library, L"Dummy.kzl");
    EXPECT_EQ(std::pair(application.textColor, application.backColor), std::pair(0x2000000u, 0x40000000u));
    for (const AppFont& font : application.fonts) {
        EXPECT_STREQ(font.face, L"Tahoma");
        EXPECT_LT(font.height, 0);
        EXPECT_EQ(std::tuple(font.weight, font.italic, font.underline, font.charSet, font.pitchAndFamily),
                  std::tuple(400, 0, 0, 0, 0x22));
    }
    // The designer names its Ravelin project as the target, and nothing while it has none.
    EXPECT_STREQ(KZ_UtilGetKZTargetName(), L"");
    const ScratchFolder folder;
    const SampleWorkspace sample(folder);
    sample.Build();
    const std::wstring path =
        folder.Write(L"orders.rvp", "Korvane keys 1\nappname = \"sample\"\napplib = \"sample.kzl\"\nend\n");
    ComPtr<IKZ_RVProject> project;
    ASSERT_EQ(KZ_OpenRVProject(KZStringPtr(path.c_str()), designer->services, &project), S_OK);
    EXPECT_STREQ(KZ_UtilGetKZTargetName(), L"orders");
    project->Close();
    designer->services->Revoke(__uuidof(IKZ_RVProject));
    RVD_VSNETStop(designer);
    EXPECT_EQ(KZ_GetKzThis(), nullptr);

    tagThis* eclipse = KZ_EclipseInit(m_host);
    ASSERT_NE(eclipse, nullptr);
    EXPECT_EQ(eclipse->modeFlags, 0x8001u);
    EXPECT_EQ(eclipse->hwndFrame, m_host);
    EXPECT_EQ(eclipse->hostInstance, nullptr) << "nothing is loaded from the host's resources";
    EXPECT_NE(eclipse->session, nullptr);
    EXPECT_STREQ(KZ_UtilGetKZTargetName(), L"") << "no target is open";
    // An output window that the host registered is shut down at the end.
    const auto output = MakeCom<OutputWindow>();
    ASSERT_EQ(eclipse->services->Register(IID_IKZ_MessagingService, output.Get()), S_OK);
    KZ_EclipseEnd(eclipse);
    EXPECT_EQ(output->shutdowns, 1);
    EXPECT_EQ(KZ_GetKzThis(), nullptr);
    EXPECT_TRUE(IsWindow(m_host));
}

// The hosting environment names the libraries that a wizard works in. Without the automation object no wizard runs.
TEST_F(HostedStart, AnEclipseWizardWorksInTheLibrariesOfItsLink)
{
    const ScratchFolder folder;
    const SampleWorkspace sample(folder);
    sample.Build();
    const std::wstring other = folder.Path() + L"\\other.kzl";
    shr_LibCreate(nullptr, other.c_str(), nullptr);
    tagThis* eclipse = KZ_EclipseInit(m_host);
    ASSERT_NE(eclipse, nullptr);
    tagLibEntry* entry = KZ_EntryCreate(eclipse, cmd::WizardService, EntryAction::Open, nullptr, L"wz_none");
    const std::wstring url = L"wizard://?librarylist=" + other + L";" + sample.LibraryPath() + L";";
    entry->argument = shr_StrDup(eclipse->heap, url.c_str());
    eclipse->services->Revoke(__uuidof(IKZ_DevApp));
    EXPECT_EQ(KZ_SysPainterCmd(eclipse, cmd::WizardService, 0, entry), nullptr);
    int count = 0;
    const wchar_t** libraries = vm_LibListGet(eclipse->session, &count);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(EqualsNoCase(libraries[0], other)) << libraries[0];
    EXPECT_TRUE(EqualsNoCase(libraries[1], sample.LibraryPath())) << libraries[1];
    vm_MemFree(eclipse->session, libraries);
    KZ_EclipseEnd(eclipse);
}

// A target's block shares the frame, the mode and the development connection of its parent and starts with no
// session or application. Its application that cannot open is asked for through the frame while no workspace holds
// targets.
TEST_F(HostedStart, ATargetsBlockSharesItsParentsFrameAndAsksForAnApplicationThatDoesNotOpen)
{
    tagThis* root = KZ_EclipseInit(m_host);
    ASSERT_NE(root, nullptr);
    int connection = 0;
    root->transaction = &connection;
    tagThis* target = KZ_CreateSecondaryKZThis(root);
    EXPECT_EQ(std::tuple(target->frameBlock, target->sheetBlock, target->heap, target->hwndFrame, target->modeFlags),
              std::tuple(root->frameBlock, root->sheetBlock, root->heap, root->hwndFrame, root->modeFlags));
    EXPECT_EQ(target->transaction, &connection);
    EXPECT_EQ(std::tuple(target->session, target->compiler, target->appRecord), std::tuple(nullptr, nullptr, nullptr));
    EXPECT_EQ(FindService<tagThis>(target->services).Get(), target);
    EXPECT_EQ(KZ_GetKzThis(), root) << "no workspace makes the target current";
    EXPECT_EQ(KZ_GetContext(), root->services);

    const ScratchFolder folder;
    EXPECT_EQ(KZ_SysCreateSession(target, L"sample", folder.Path(L"missing.kzl").c_str(), nullptr, 0, TRUE), S_OK);
    EXPECT_NE(target->compiler, nullptr);
    MSG asked{};
    EXPECT_TRUE(PeekMessageW(&asked, m_host, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(asked.wParam, WPARAM{cmd::SelectLibrary});

    KZ_FreeSecondaryKZThis(target);
    root->transaction = nullptr;
    KZ_EclipseEnd(root);
    EXPECT_EQ(KZ_GetContext(), nullptr);
}

// What the source-control library calls back: the parameter lands in the current block, and the output setting is
// reported as written (E_FAIL) unless it already said not to clear.
TEST_F(HostedStart, TheSourceControlCallbacksWorkOnTheCurrentBlock)
{
    tagThis* none = nullptr;
    EXPECT_FALSE(KZ_SetSourceControlParam(7, &none)) << "no shell has started";
    EXPECT_EQ(none, nullptr);

    tagThis* root = KZ_EclipseInit(m_host);
    ASSERT_NE(root, nullptr);
    tagThis* found = nullptr;
    EXPECT_TRUE(KZ_SetSourceControlParam(7, &found));
    EXPECT_EQ(found, root);
    EXPECT_EQ(root->srcCtlParam, 7);

    shr_ProfilePutString(L"kz", L"AutoClearOutput", L"0");
    struct Case {
        BOOL clear;
        HRESULT answer;
        int stored;
    };
    for (const Case& each : {Case{FALSE, S_OK, 0}, Case{TRUE, E_FAIL, 1}, Case{FALSE, E_FAIL, 0}}) {
        EXPECT_EQ(KZ_SourceControl_SetAutoClearOutput(each.clear), each.answer) << each.clear;
        EXPECT_EQ(shr_ProfileGetInt(L"kz", L"AutoClearOutput", -1), each.stored) << each.clear;
    }
    shr_ProfilePutString(L"kz", L"AutoClearOutput", nullptr);
    KZ_EclipseEnd(root);
}

} // namespace
} // namespace kz::test
