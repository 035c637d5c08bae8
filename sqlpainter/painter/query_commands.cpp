// Saving and opening query objects from the painter: the library dialogs, the messages, the painter's state.

#include "kz/library/dialogs.h"
#include "kz/painters/document.h"
#include "kz/scripteditor/editor.h"
#include "kz/shell/context.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/target.h"
#include "kz/shell/workspace.h"
#include "sqlpainter/pages/pages.h"
#include "sqlpainter/painter/query_object.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/painter/url_properties.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/tables/tables.h"
#include "support/dispatch_call.h"
#include "support/services.h"
#include "support/text.h"

namespace kz {

namespace {

void Warn(tagPDVContext* context, UINT id, const std::wstring& a = {}, const std::wstring& b = {})
{
    const std::wstring text = Format(LoadText(id), a, b);
    PDV_MessageBox(context->painterWindow, 0, text.c_str(), MB_OK | MB_ICONWARNING, context);
}

void ReportIo(tagPDVContext* context, QueryIo outcome, const wchar_t* library, const wchar_t* name)
{
    const std::wstring entry = PDV_QueryEntryName(name);
    switch (outcome) {
    case QueryIo::Ok: return;
    case QueryIo::OpenLibraryFailed: Warn(context, PDV_TEXT_OPEN_LIBRARY_FAILED, library); return;
    case QueryIo::OpenEntryFailed: Warn(context, PDV_TEXT_OPEN_ENTRY_FAILED, entry, library); return;
    case QueryIo::WriteFailed: Warn(context, PDV_TEXT_WRITE_ENTRY_FAILED, entry, library); return;
    // An entry whose data cannot be read whole is damaged; the message names it as one that does not open.
    case QueryIo::ReadFailed: Warn(context, PDV_TEXT_OPEN_ENTRY_FAILED, entry, library); return;
    case QueryIo::CloseEntryFailed: Warn(context, PDV_TEXT_CLOSE_ENTRY_FAILED); return;
    case QueryIo::CloseFailed: Warn(context, PDV_TEXT_CLOSE_LIBRARY_FAILED); return;
    }
}

ComPtr<IUnknown> HostObject(const tagPDVContext* context, const GUID& id)
{
    ComPtr<IUnknown> object;
    if (context->shellContext)
        context->shellContext->services->Query(id, object.GetAddressOf());
    return object;
}

// The plug-out host keeps the query objects of its targets; a host that lends no library manager has none to give.
bool HostKeepsQueries(const tagPDVContext* context)
{
    return context->shellContext && context->shellContext->InMode(mode::PlugOut);
}

// A string that a member of a host object answers; empty when the call fails or answers none.
std::wstring HostText(IUnknown* object, const wchar_t* member, std::initializer_list<VARIANT> arguments = {})
{
    VARIANT result;
    VariantInit(&result);
    std::wstring text;
    if (object && SUCCEEDED(CallByName(object, member, arguments, &result)) && result.vt == VT_BSTR && result.bstrVal)
        text = result.bstrVal;
    VariantClear(&result);
    return text;
}

// Owns a system string for one call.
class CallString {
public:
    explicit CallString(const std::wstring& text) : m_text(SysAllocString(text.c_str())) {}
    CallString(const CallString&) = delete;
    CallString& operator=(const CallString&) = delete;
    ~CallString() { SysFreeString(m_text); }
    BSTR Get() const { return m_text; }
    BSTR* Place() { return &m_text; }
    std::wstring Text() const { return m_text ? m_text : L""; }

private:
    BSTR m_text;
};

// The plug-out host keeps the query objects of its targets: it gives an object's stored text, which may begin with
// a header of the host's before the KZSELECT text.
bool ReadHostQuery(tagPDVContext* context, const wchar_t* library, const wchar_t* name, std::wstring& text)
{
    const auto libraries = HostObject(context, service::HostLibraryManager);
    const CallString object(name), path(library), kind(L"query");
    text = HostText(libraries.Get(), L"GetObjectSource",
                    {StringArgument(object.Get()), StringArgument(path.Get()), StringArgument(kind.Get())});
    if (!text.starts_with(L"KZSELECT")) {
        if (const size_t line = text.find(L"\nKZSELECT"); line != std::wstring::npos)
            text.erase(0, line + 1);
    }
    return !text.empty();
}

void SetObject(tagPDVContext* context, const wchar_t* library, const wchar_t* name)
{
    wchar_t* newLibrary = PDV_HeapText(context, library ? library : L"");
    wchar_t* newName = PDV_HeapText(context, name ? name : L"");
    shr_MemFree(context->heap, context->objectEntry.library);
    shr_MemFree(context->heap, context->objectEntry.name);
    context->objectEntry.library = newLibrary;
    context->objectEntry.name = newName;
}

void Unmodified(tagPDVContext* context)
{
    context->syntaxModified = context->designModified = context->structureModified = context->titleModified = 0;
}

bool EditorModified(tagPDVContext* context);

// The source-control library mirrors a saved entry into its working folder, when there is one.
void HandToSourceControl(tagPDVContext* context, const wchar_t* library, const wchar_t* name)
{
    tagThis* shell = KZ_GetKzThis();
    if (!shell || !shell->srcCtlLibrary)
        return;
    using ExportObjectFile = long (*)(const wchar_t*, const wchar_t*, bool);
    auto* export_ = reinterpret_cast<ExportObjectFile>(GetProcAddress(shell->srcCtlLibrary, "ExportObjectFile"));
    if (!export_)
        return;
    const std::wstring file = std::wstring(name) + L".qry";
    export_(library, file.c_str(), true);
    (void)context;
}

} // namespace

namespace {

// A query is saved into a library of the current target's application; without one it has nowhere to go.
bool HasTargetToSaveIn(tagPDVContext* context)
{
    tagThis* shell = context->shellContext;
    if (!shell || !shell->InMode(mode::Ide) || shell->InMode(mode::DesignerPlugin))
        return true;
    const auto workspace = FindService<IKZ_Workspace>(shell->services);
    ComPtr<IKZ_Target> current;
    ComPtr<IUnknown> application;
    return workspace && workspace->GetCurrentTarget(&current) == S_OK && current
           && SUCCEEDED(current->QueryInterface(IID_IKZ_KZTarget, &application));
}

} // namespace

namespace {

// Whether a save stored the query, was not made (the user cancelled, or was told why nothing could be saved), or found
// the library unwritable.
enum class QuerySave { Saved, NotMade, WriteFailed };

QuerySave SaveQuery(tagPDVContext* context, bool saveAs)
{
    if (!HasTargetToSaveIn(context)) {
        PDV_MessageBox(GetParent(context->painterWindow), PDV_TEXT_NO_TARGET, nullptr, MB_OK | MB_ICONWARNING, context);
        return QuerySave::NotMade;
    }
    // A design is saved only as the site's rules allow it, whichever command asked for the save.
    if (!context->syntaxMode && PDV_CheckGovernor(context, false) != 1)
        return QuerySave::NotMade;
    const std::wstring text = PDV_QueryText(context, context->syntaxMode ? PDV_SyntaxText(context).c_str() : nullptr);
    // A design without tables or expressions defines nothing, however the command came.
    const bool noDesign = !context->syntaxMode && PDV_ListCount(context->statement->tables) == 0
                          && PDV_ListCount(context->statement->computed) == 0;
    if (PDV_Trim(text).empty() || noDesign) {
        Warn(context, PDV_TEXT_QUERY_REQUIRED);
        return QuerySave::NotMade;
    }
    const bool named = context->objectEntry.name && *context->objectEntry.name;
    SaveChoice choice{};
    lib_SaveObjectDialog(context->shellContext, ObjectKind::Query, context->painterWindow,
                         named ? context->objectEntry.name : nullptr, named ? context->objectEntry.library : nullptr,
                         named && !saveAs, &choice);
    if (choice.status != ChoiceStatus::Chosen)
        return QuerySave::NotMade;
    const QueryIo outcome = PDV_WriteQueryEntry(choice.library, choice.name, text);
    if (outcome != QueryIo::Ok) {
        ReportIo(context, outcome, choice.library, choice.name);
        return QuerySave::WriteFailed;
    }
    Unmodified(context);
    if (context->syntaxEditor)
        context->syntaxEditor->SetModified(FALSE);
    SetObject(context, choice.library, choice.name);
    PDV_Retitle(context);
    HandToSourceControl(context, choice.library, choice.name);
    return QuerySave::Saved;
}

} // namespace

int PDV_SaveQuery(tagPDVContext* context, int saveAs)
{
    return SaveQuery(context, saveAs != 0) == QuerySave::Saved ? 1 : 0;
}

int PDV_LoadQuery(const wchar_t* library, const wchar_t* name, tagPDVContext* context)
{
    std::wstring text;
    // The plug-out host's objects are read through the host; an object it does not give is one that does not open.
    const QueryIo outcome = HostKeepsQueries(context)
                                ? (ReadHostQuery(context, library, name, text) ? QueryIo::Ok : QueryIo::ReadFailed)
                                : PDV_ReadQueryEntry(library, name, text);
    bool loaded = outcome == QueryIo::Ok;
    if (!loaded) {
        ReportIo(context, outcome, library, name);
    } else {
        // A stored KZSELECT text opens in the design; any other text as text.
        if (!PDV_IsKZSelectText(text) && !context->syntaxMode)
            PDV_SetMode(context, true);
        std::wstring syntax;
        std::wstring message;
        loaded = PDV_LoadQueryText(context, text, &syntax, &message);
        if (!loaded) {
            if (!message.empty()) {
                PDV_MessageBox(context->painterWindow, 0, message.c_str(), MB_OK | MB_ICONWARNING, context);
            } else {
                std::wstring shown = name;
                shown = shown.substr(0, shown.find(L'.'));
                Warn(context, PDV_TEXT_COULD_NOT_OPEN_QUERY, shown);
            }
        } else if (context->syntaxMode) {
            PDV_SetSyntaxText(context, syntax);
            shr_MemFree(context->heap, context->convertedText);
            context->convertedText = nullptr;
            if (context->syntaxEditor)
                context->syntaxEditor->SetFocus();
        }
    }
    Unmodified(context);
    if (context->syntaxEditor)
        context->syntaxEditor->SetModified(FALSE);
    if (loaded)
        SetObject(context, library, name);
    PDV_Retitle(context);
    PDV_UpdateCommandState(0, context);
    PDV_RefreshWorkspace(context);
    // The clause pages show the statement that came.
    if (loaded)
        PDV_RefreshPages(context);
    return loaded ? 1 : 0;
}

namespace {

// A query as the save question sees it.
class QueryDocument final : public ComObject<IKZ_PaintedDocument> {
public:
    explicit QueryDocument(tagPDVContext* context) : m_context(context) {}

    // An empty text has nothing to save, whatever the flags say.
    BOOL KZ_CALL IsModified() override
    {
        tagPDVContext* context = m_context;
        if (context->syntaxMode && PDV_Trim(PDV_SyntaxText(context)).empty())
            return FALSE;
        return context->syntaxModified || context->designModified || context->structureModified
               || context->titleModified || (context->syntaxMode && EditorModified(context));
    }

    HRESULT KZ_CALL GetTitle(IKZ_String** title) override
    {
        const tagPDVObjectEntry& entry = m_context->objectEntry;
        return ReturnText(Named() ? Format(LoadText(PDV_TEXT_OBJECT_IN_LIBRARY), entry.library, entry.name)
                                  : LoadText(PDV_TEXT_UNTITLED),
                          title);
    }

    HRESULT KZ_CALL GetQuestionCaption(IKZ_String** caption) override
    {
        const bool query = m_context->statementKind == stmt::Query;
        return ReturnText(LoadText(query ? PDV_TEXT_QUERY_CAPTION : PDV_TEXT_RAVELIN_CAPTION), caption);
    }

    // An untitled query is always saved as a new one.
    HRESULT KZ_CALL Save(BOOL askName, CommitOutcome* outcome) override
    {
        const QuerySave saved = SaveQuery(m_context, askName || !Named());
        *outcome = saved == QuerySave::Saved ? CommitOutcome::Saved : CommitOutcome::WriteFailed;
        return saved == QuerySave::NotMade ? S_FALSE : S_OK;
    }

private:
    bool Named() const { return m_context->objectEntry.name && *m_context->objectEntry.name; }

    tagPDVContext* m_context;
};

} // namespace

bool PDV_PromptSaveChanges(UINT buttons, tagPDVContext* context)
{
    const auto document = MakeCom<QueryDocument>(context);
    return MayCloseDocument(context->shellContext, *document.Get(),
                            {context->painterWindow, buttons, PDV_TEXT_SAVE_CHANGES});
}

namespace {

// The target whose queries the plug-out host lists: the one its entry names, else the host's current target. Without
// one the user hears what is missing: a target, or a solution and a target.
std::wstring HostTarget(tagPDVContext* context)
{
    if (auto target = PDV_UrlProperty(context, L"target"); target && !target->empty())
        return *target;
    const auto libraries = HostObject(context, service::HostLibraryManager);
    std::wstring target = HostText(libraries.Get(), L"GetCurrentTarget");
    if (target.empty()) {
        const bool solution = !HostText(libraries.Get(), L"GetWorkspacePath").empty();
        _KZ_UtilMsgBox(context->shellContext, context->painterWindow, nullptr, MB_OK | MB_ICONINFORMATION, ThisModule(),
                       solution ? PDV_TEXT_NEEDS_TARGET : PDV_TEXT_NEEDS_SOLUTION_AND_TARGET);
    }
    return target;
}

} // namespace

bool PDV_PickTargetQuery(tagPDVContext* context, const std::wstring& target, std::wstring& library, std::wstring& name)
{
    const auto choosers = HostObject(context, service::HostDialogs);
    const CallString kind(L"Query"), targetPath(target);
    CallString chosenLibrary(L""), chosenName(L"");
    if (!choosers
        || FAILED(CallByName(choosers.Get(), L"SelectObject",
                             {StringArgument(kind.Get()), StringArgument(targetPath.Get()), StringArgument(nullptr),
                              StringArgument(nullptr), StringReference(chosenLibrary.Place()),
                              StringReference(chosenName.Place())})))
        return false;
    library = chosenLibrary.Text();
    name = chosenName.Text();
    return !library.empty() && !name.empty();
}

bool PDV_ReturnToHost(UINT command, tagPDVContext* context)
{
    const int kind = context->statementKind;
    const bool hostsOwn = (kind >= stmt::FetchCursor && kind <= stmt::DeleteCursor) || kind == stmt::DeclareProcedure
                          || kind == stmt::FetchProcedure;
    if (command != PDV_CMD_RETURN_TO_PAINTER || !hostsOwn || !context->shellContext
        || !context->shellContext->InMode(mode::PlugOut))
        return false;
    const auto document = HostObject(context, service::HostDocumentWindow);
    if (!document)
        return false;
    // The host saves its document, reading the statement from the sheet as it does; the painter stays as it is.
    BSTR saved = nullptr;
    LONG cancelled = 0;
    CallByName(document.Get(), L"Save", {LongArgument(0), StringReference(&saved), LongReference(&cancelled)});
    SysFreeString(saved);
    return true;
}

void PDV_OpenQuery(tagPDVContext* context)
{
    // The plug-out host's queries are those of a target; without one nothing of the statement is touched.
    const std::wstring target = HostKeepsQueries(context) ? HostTarget(context) : std::wstring();
    if (HostKeepsQueries(context) && target.empty())
        return;
    if (context->statementKind == stmt::Query) {
        // A save that was asked for and did not happen stops the command, as Cancel does.
        if (!PDV_PromptSaveChanges(MB_YESNOCANCEL, context))
            return;
    } else {
        // Another painter's statement is replaced by the query: it goes only when the user agrees.
        if (!PDV_ConfirmClear(context))
            return;
        PDV_ClearStatement(context);
    }
    if (HostKeepsQueries(context)) {
        std::wstring library, name;
        if (!PDV_PickTargetQuery(context, target, library, name))
            return;
        PDV_ClearStatement(context);
        if (PDV_LoadQuery(library.c_str(), name.c_str(), context) && context->statementKind != stmt::Query)
            context->syntaxModified = 1;
        return;
    }
    EntryChoice choice{};
    lib_OpenObjectDialog(context->shellContext, ObjectKind::Query, context->painterWindow, &choice);
    switch (choice.status) {
    case ChoiceStatus::Chosen:
    case ChoiceStatus::OpenAndPreview: {
        std::wstring name = choice.name;
        if (name.size() > 4 && PDV_EqualNoCase(std::wstring_view(name).substr(name.size() - 4), L".srq"))
            name.resize(name.size() - 4);
        if (!PDV_LoadQuery(choice.library, name.c_str(), context))
            return;
        if (context->statementKind != stmt::Query)
            context->syntaxModified = 1;
        else if (choice.status == ChoiceStatus::OpenAndPreview)
            // The query shows its rows, whether it was kept as a design or as text.
            PostMessageW(context->painterWindow, WM_COMMAND, PDV_CMD_PREVIEW, 0);
        return;
    }
    case ChoiceStatus::New:
        // A new statement in place of the one there: nothing of it, nor of the query it came from, stays.
        PDV_ClearStatement(context);
        Unmodified(context);
        SetObject(context, L"", L"");
        shr_MemFree(context->heap, context->convertedText);
        context->convertedText = nullptr;
        if (context->syntaxEditor)
            context->syntaxEditor->SetModified(FALSE);
        PDV_Retitle(context);
        PDV_BeginStatement(context);
        return;
    case ChoiceStatus::Cancelled:
        // An untouched query painter goes with the dialog.
        if (context->statementKind == stmt::Query && !context->syntaxModified && !context->designModified
            && !context->structureModified && !context->titleModified && !EditorModified(context))
            PostMessageW(GetParent(context->painterWindow), WM_CLOSE, 0, 0);
        return;
    default: return;
    }
}

namespace {

bool EditorModified(tagPDVContext* context)
{
    BOOL modified = FALSE;
    return context->syntaxEditor && SUCCEEDED(context->syntaxEditor->GetModified(&modified)) && modified;
}

} // namespace

} // namespace kz
