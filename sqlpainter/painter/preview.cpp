// The data preview of a SELECT: the Ravelin engine makes an object for the statement, its painter library shows it
// with its rows. Both libraries are found when the preview is asked for; without them the preview says so.

#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "kz/database/signon.h"
#include "kz/devservices/view.h"
#include "kz/ravelin/object.h"
#include "kz/ravelin/painter.h"
#include "kz/runtime/context.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/sqlpainter/exports.h"
#include "kz/sqlpainter/host_services.h"
#include "sqlpainter/dialogs/argument_dialog.h"
#include "sqlpainter/painter/painter_events.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/arguments.h"
#include "sqlpainter/syntax/sql_parser.h"
#include "sqlpainter/syntax/sql_writer.h"
#include "sqlpainter/views/views.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <cwchar>
#include <utility>
#include <vector>

namespace kz {

namespace {

constexpr int kStyleLength = 1024;
constexpr int kErrorLength = 1024;

template <typename Function>
Function* Find(const wchar_t* library, const char* name)
{
    HMODULE module = GetModuleHandleW(library);
    if (!module)
        module = LoadLibraryW(library);
    return module ? reinterpret_cast<Function*>(GetProcAddress(module, name)) : nullptr;
}

RavelinType EngineType(int type)
{
    switch (type - (type % 2 == 0 ? 1 : 0)) {
    case arg_type::String: return RavelinType::String;
    case arg_type::Datetime: return RavelinType::DateTime;
    case arg_type::Date: return RavelinType::Date;
    case arg_type::Time: return RavelinType::Time;
    case arg_type::Decimal: return RavelinType::Decimal;
    default: return RavelinType::Number;
    }
}

void Show(HWND owner, tagThis* context, tagPDVContext* painter, const std::wstring& text, const wchar_t* title)
{
    if (painter) {
        // A painter whose connection went away asks to sign on again instead; the driver's words on the dead
        // handle would only confuse.
        if (PDV_ConnectionLost(painter))
            return;
        PDV_MessageBox(owner, 0, text.c_str(), MB_OK | MB_ICONWARNING, painter);
        return;
    }
    (void)context;
    MessageBoxW(owner, text.c_str(), title, MB_OK | MB_ICONWARNING);
}

// A host's painter shows the rows in its results view rather than in a window of its own.
constexpr DWORD kResultsViewFlags = 0x4000;

// The results record presents the object's source; the results view shows it, made now when it is not there. The
// view is made or told without retrieving (outside a designer's host, which keeps the user's setting), and the
// Retrieve posted afterwards fetches the rows once the view stands.
bool ShowInResultsView(tagPDVContext* painter, const wchar_t* source, db::tagDBRequest* request)
{
    auto* present = Find<decltype(rvp_CreatePresentation)>(L"kzrvp170.dll", "rvp_CreatePresentation");
    tagPDVResultsInfo* info = PDV_ResultsInfo(painter);
    IUnknown* presentation = nullptr;
    if (!present || !info || FAILED(present(source, request, &presentation)))
        return false;
    if (IUnknown* old = std::exchange(info->presentation, presentation))
        old->Release();
    info->previewFlags = kResultsViewFlags;
    if (!info->dataSource && painter->dataSource) {
        info->dataSource = painter->dataSource;
        info->dataSource->AddRef();
    }
    wchar_t setting[8] = {};
    shr_ProfileGetString(kResultsSettings, kPreviewRetrieve, L"1", setting, static_cast<int>(std::size(setting)));
    const bool retrieves = setting[0] == L'1';
    if (retrieves && !painter->shellContext->InMode(mode::DesignerPlugin))
        shr_ProfilePutString(kResultsSettings, kPreviewRetrieve, L"0");
    bool shown = false;
    if (PDV_HasView(painter, L"RVPR")) {
        IKZ_Subscriber* view = nullptr;
        if (PDV_AskViews(painter, rvp_event::ResultsView, &view) && view) {
            LONG answer = 0;
            shown = SUCCEEDED(view->Notify(rvp_event::ShowResults, nullptr, &answer)) && answer;
            view->Release();
        }
    } else if (const auto views = FindService<IViewService>(painter->services)) {
        shown = SUCCEEDED(views->ShowView(L"RVPR", ViewPlacement::Main, nullptr)) && PDV_HasView(painter, L"RVPR");
    }
    if (shown) {
        PDV_AskViews(painter, rvp_event::ResultsShown);
        shr_ProfilePutString(kResultsSettings, kPreviewRetrieve, L"1");
        PostMessageW(painter->painterWindow, WM_COMMAND, kResultsRetrieve, 0);
    }
    shr_ProfilePutString(kResultsSettings, kPreviewRetrieve, retrieves ? L"1" : L"0");
    return shown;
}

// Asks the values of the painter's arguments and puts them into the text as literals; false on Cancel or when a
// value does not read as its argument's type (said).
bool GivenValuesInText(HWND owner, tagPDVContext* painter, std::wstring& text)
{
    tagPDVArgList* given = PDV_EditArgumentValues(owner, painter);
    if (!given)
        return false;
    if (given == kPDVNoArguments)
        return true;
    std::wstring bad;
    wchar_t* substituted = PDV_SubstituteArguments(text.c_str(), given, painter, &bad);
    if (substituted) {
        text = substituted;
        shr_MemFree(painter->heap, substituted);
    } else if (!bad.empty()) {
        for (int i = 0; i < given->count; ++i) {
            const tagPDVArgument& argument = given->args[i];
            if (bad != argument.name)
                continue;
            const int type = argument.type - (argument.type % 2 == 0 ? 1 : 0);
            const bool dated = type == arg_type::Date || type == arg_type::Datetime || type == arg_type::Time;
            const std::wstring said = FormatText(dated ? PDV_TEXT_BAD_DATE : PDV_TEXT_BAD_NUMBER,
                                                 std::wstring(argument.value), std::wstring(argument.name));
            PDV_MessageBox(owner, 0, said.c_str(), MB_OK | MB_ICONWARNING, painter);
            break;
        }
    }
    shr_MemFree(painter->heap, given);
    return substituted != nullptr;
}

// The text that names the connection: its profile object's.
std::wstring ConnectionText(db::tagDBRequest* request)
{
    ComPtr<IUnknown> profile;
    ComPtr<IUnknown> catalog;
    ComPtr<IKZ_String> text;
    if (FAILED(db::dts_GetConnectionObjects(request, profile.GetAddressOf(), catalog.GetAddressOf())) || !profile
        || FAILED(profile.As(&text)))
        return {};
    return std::wstring(TextOf(text.Get()));
}

// An OData service's statement is run by the database into its result text, which the Eclipse host's status service
// shows, with the root element unless the options leave it out.
void ShowHostResult(HWND owner, tagPDVContext* painter, const std::wstring& select, db::tagDBRequest* request)
{
    const wchar_t* root =
        painter->sourceOptions && wcsstr(painter->sourceOptions, L"root=no") ? L"NoRoot" : L"IncludeRoot";
    std::wstring sql = select;
    wchar_t* kept = request->statementText;
    request->statementText = sql.data();
    request->requestCode = db::req::XmlResult;
    request->errorCode = 0;
    request->result = 0;
    const bool failed = db::shr_DbRequest(request) != 0 || request->errorCode != 0;
    request->statementText = kept;
    if (failed) {
        PDV_MessageBox(owner, 0, request->messageText, MB_OK | MB_ICONWARNING, painter);
        return;
    }
    const std::wstring result = request->result ? reinterpret_cast<const wchar_t*>(request->result) : L"";
    if (request->result)
        db::shr_DbTableFilter(request, reinterpret_cast<void*>(request->result));
    request->result = 0;
    ComPtr<IUnknown> service;
    ComPtr<IKZ_HostStatus> status;
    if (painter->shellContext
        && SUCCEEDED(painter->shellContext->services->Query(HostStatusService, service.GetAddressOf())) && service)
        service.As(&status);
    if (!status) {
        PDV_MessageBox(owner, PDV_TEXT_NO_RESULT_HOST, nullptr, MB_OK | MB_ICONINFORMATION, painter);
        return;
    }
    status->RunCommand(host_command::ShowODataResult, result.c_str(), ConnectionText(request).c_str(), root);
}

} // namespace

KZ_API HWND PDV_UtilityPreview(HWND owner, const wchar_t* title, const wchar_t* sql, db::tagDBRequest* request,
                               tagPDVArgList* arguments, tagThis* context, tagPDVContext* painter)
{
    auto* makeSource = Find<decltype(rve_SyntaxFromSelect)>(L"kzrve170.dll", "rve_SyntaxFromSelect");
    auto* freeSource = Find<decltype(rve_FreeSyntax)>(L"kzrve170.dll", "rve_FreeSyntax");
    auto* makeObject = Find<decltype(rve_ObjectCreate)>(L"kzrve170.dll", "rve_ObjectCreate");
    auto* styleSpec = Find<decltype(rvp_GetStyleSpec)>(L"kzrvp170.dll", "rvp_GetStyleSpec");
    auto* preview = Find<decltype(rvp_OpenPreview)>(L"kzrvp170.dll", "rvp_OpenPreview");
    if (!context || !request) {
        Show(owner, context, painter, LoadText(PDV_TEXT_PREVIEW_ABSENT), title);
        return nullptr;
    }
    // The engine is given SQL: a painter's KZSELECT text is its design's, whose SQL the painter writes; any other
    // text as it is.
    std::wstring select = sql ? sql : L"";
    if (painter) {
        wchar_t* text = select.starts_with(L"KZSELECT") ? PDV_BuildSQLText(sql_mode::Lines, painter) : nullptr;
        if (text) {
            select = text;
            shr_MemFree(painter->heap, text);
        }
        // The rows shown are the SELECT's: its options clause is for the host that delivers them.
        select = PDV_WithoutOptions(request, select);
    } else if (auto* prepare = Find<decltype(db::dts_PrepareSqlText)>(L"kzdts170.dll", "dts_PrepareSqlText")) {
        // A caller's text is made ready for the connection first: its line ends, no terminator.
        wchar_t* prepared = nullptr;
        if (SUCCEEDED(prepare(request, select.c_str(), &prepared)) && prepared) {
            select = prepared;
            shr_MemFree(request->heap, prepared);
        }
    }
    // The Eclipse host's user gives the arguments' values first; they stand in the statement as literals.
    if (painter && painter->shellContext && painter->shellContext->InMode(mode::EclipseHosted) && arguments
        && arguments->count > 0) {
        if (!GivenValuesInText(owner, painter, select))
            return nullptr;
        arguments = nullptr;
    }
    if (painter && painter->odataSource) {
        ShowHostResult(owner, painter, select, request);
        return nullptr;
    }
    if (!makeSource || !freeSource || !makeObject || !styleSpec || !preview) {
        Show(owner, context, painter, LoadText(PDV_TEXT_PREVIEW_ABSENT), title);
        return nullptr;
    }
    std::vector<RavelinArgument> engineArguments;
    for (int i = 0; arguments && i < arguments->count; ++i)
        engineArguments.push_back({arguments->args[i].name, EngineType(arguments->args[i].type),
                                   arguments->args[i].value[0] ? arguments->args[i].value : nullptr});
    wchar_t style[kStyleLength] = {};
    styleSpec(context, static_cast<int>(RavelinStyle::Grid), style, kStyleLength);
    wchar_t error[kErrorLength] = {};
    Heap* heap = painter ? painter->heap : context->heap;
    wchar_t* source = makeSource(heap, request, select.c_str(), engineArguments.data(),
                                 static_cast<int>(engineArguments.size()), style, error, kErrorLength);
    if (!source) {
        Show(owner, context, painter, error[0] ? error : request->messageText, title);
        return nullptr;
    }
    if (painter && painter->shellContext && painter->shellContext->InMode(mode::Hosted)) {
        const bool shown = ShowInResultsView(painter, source, request);
        freeSource(heap, source);
        if (!shown)
            Show(owner, context, painter, LoadText(PDV_TEXT_PREVIEW_ABSENT), title);
        return nullptr;
    }
    RavelinObject* object = makeObject(source, error, kErrorLength);
    freeSource(heap, source);
    if (!object) {
        Show(owner, context, painter, error, title);
        return nullptr;
    }
    // How the preview is asked for: with or without retrieval arguments, and for a query object.
    constexpr UINT kWithArguments = 0x7000;
    constexpr UINT kWithoutArguments = 0x5400;
    constexpr UINT kQueryObject = 0x100;
    UINT flags = arguments && arguments->count > 0 ? kWithArguments : kWithoutArguments;
    if (painter && painter->statementKind == stmt::Query)
        flags |= kQueryObject;
    return preview(context, owner, object, request, title, flags);
}

} // namespace kz
