// Select Procedure: the stored procedure that a DECLARE PROCEDURE calls, from the connection's procedures, or the
// declared procedure of the calling script that a FETCH FROM PROCEDURE reads. Parameters: the values of the chosen
// procedure's parameters, four rows at a time.

#include "kz/database/catalog.h"
#include "kz/database/layer.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "sqlpainter/dialogs/row_marker.h"
#include "sqlpainter/dialogs/row_scroll.h"
#include "sqlpainter/model/catalog.h"
#include "sqlpainter/painter/context.h"
#include "sqlpainter/painter/settings.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/procedures/host_variables.h"
#include "sqlpainter/procedures/picker.h"
#include "sqlpainter/procedures/procedures.h"
#include "sqlpainter/procedures/resources.h"
#include "sqlpainter/syntax/texts.h"
#include "sqlpainter/values/resources.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace kz {

namespace {

// The window property under which the Parameters dialog keeps the pointer to its ParametersState.
constexpr wchar_t kStateProperty[] = L"KZ.Parameters";
constexpr wchar_t kSizeKey[] = L"Settings\\SelectProcedure";
constexpr UINT kFetchHelpTopic = 183;
constexpr UINT kDeclareHelpTopic = 184;
constexpr UINT kParametersHelpTopic = 185;
constexpr UINT kReady = 150;
// The value rows the Parameters dialog has controls for. It is also the page size for scrolling
// and the limit for the top row, so it must agree with the rows in the dialog template.
constexpr int kRows = 4;

// Tells the two uses of the picker apart: true works on the procedures a script declares, false on
// those the connection lists.
bool Fetching(const tagPDVContext* context)
{
    return context->statementKind == stmt::FetchProcedure;
}

// The next step is announced in the micro-help as the menu would, then taken. The return to the script needs a
// script, or the host that stands for it: a painter with neither would close and drop the statement unasked.
void TakeNextStep(UINT command, tagPDVContext* context, bool announce = true)
{
    if (command == PDV_CMD_RETURN_TO_PAINTER && !context->callerPainter && !PDV_InPlugOutHost(context))
        return;
    if (announce && context->shellContext && context->shellContext->hwndFrame)
        PostMessageW(context->shellContext->hwndFrame, WM_MENUSELECT, command, 0);
    // The command is posted, not sent, so the dialog procedure that calls this can return and let
    // its dialog end before the painter acts on it.
    PostMessageW(context->painterWindow, WM_COMMAND, command, 0);
}

// The names of the procedure variables that a FETCH FROM PROCEDURE may read: the host's in the plug-out host, else
// the calling script's; each once, and at most 120 characters long.
std::vector<std::wstring> DeclaredProcedureNames(tagPDVContext* context)
{
    std::vector<std::wstring> names;
    const auto add = [&names](std::wstring name) {
        // The cut comes before the comparison, so two names that agree in their first 120
        // characters count as one.
        name = name.substr(0, 120);
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    };
    if (PDV_InPlugOutHost(context)) {
        for (std::wstring& name : PDV_HostScriptNames(context, PDV_HostNames::Procedures))
            add(std::move(name));
    } else {
        for (std::wstring& name : PDV_DeclaredVariableNames(context, true))
            add(std::move(name));
    }
    return names;
}

// Answers an empty text when there is no request, when the database call fails or when it yields
// no text. With `report` set a failure is also shown to the user, provided there is a request.
std::wstring DatabaseText(tagPDVContext* context, const db::tagDBProcedure* procedure, bool report)
{
    db::tagDBRequest* request = PDV_Request(context);
    wchar_t* text = nullptr;
    if (!request || db::shr_DbProcedureText(request, procedure, &text) != 0 || !text) {
        if (report && request)
            PDV_ShowDbError(context);
        return {};
    }
    std::wstring copy = text;
    db::shr_DbTableFilter(request, text);
    return copy;
}

// Nearly every override has two branches, chosen by Fetching. The stored branch works on
// m_procedures, loaded once in Fill and kept until Ended; the declared branch leaves that list
// null and looks a procedure up by its variable's name.
class ProcedurePicker final : public PDV_Picker {
public:
    explicit ProcedurePicker(tagPDVContext* context) : PDV_Picker(context, kSizeKey) {}

private:
    // The list box holds texts only, so a selection is traced back to its record by building the
    // display name again and comparing. The answer points into m_procedures and is valid until
    // Ended frees that list.
    const db::tagDBProcedure* Find(const std::wstring& name) const
    {
        for (db::tagDBProcedure* procedure : PDV_Items<db::tagDBProcedure>(m_procedures)) {
            if (name == PDV_ProcedureDisplayName(procedure, m_context))
                return procedure;
        }
        return nullptr;
    }

    bool Fill(HWND dialog) override
    {
        // The source text kept by an earlier ChooseDeclared goes as soon as the dialog opens,
        // whether or not a new choice follows. The pointer is cleared because the context outlives
        // the dialog.
        shr_MemFree(m_context->heap, m_context->procedureName);
        m_context->procedureName = nullptr;
        HWND system = GetDlgItem(dialog, PDV_PICK_SYSTEM);
        // The check box starts hidden for both uses; the stored branch brings it back when it
        // finds a system procedure.
        ShowWindow(system, SW_HIDE);
        HWND list = GetDlgItem(dialog, PDV_PICK_LIST);
        if (Fetching(m_context)) {
            SetWindowTextW(dialog, LoadText(PDV_TEXT_SELECT_DECLARED_PROCEDURE).c_str());
            SetDlgItemTextW(dialog, PDV_PICK_LIST_LABEL, LoadText(PDV_TEXT_DECLARED_PROCEDURES).c_str());
            SetDlgItemTextW(dialog, PDV_PICK_SOURCE_LABEL, LoadText(PDV_TEXT_ACTUAL_SOURCE).c_str());
            const std::vector<std::wstring> declared = DeclaredProcedureNames(m_context);
            for (const std::wstring& name : declared)
                SendMessageW(list, LB_ADDSTRING, 0, AsParam(name.c_str()));
            // The message belongs to the painter's window, since answering false makes the picker
            // end this dialog at once.
            if (declared.empty())
                PDV_MessageBox(m_context->painterWindow, PDV_TEXT_NO_PROCEDURES, nullptr, MB_OK | MB_ICONINFORMATION,
                               m_context);
            return !declared.empty();
        }
        _KZ_HelpSetMicro(m_context->shellContext, ThisModule(), PDV_TEXT_LOADING_PROCEDURES, micro::Plain);
        db::tagDBRequest* request = PDV_Request(m_context);
        // A nonzero answer with errorCode 0 is not reported as an error. After a reported one the
        // dialog still opens, and with an empty list SelectFirst disables OK.
        if (!request
            || (db::shr_DbProcedureList(request, &m_procedures, db::proc_kind::Any) != 0 && request->errorCode != 0))
            PDV_ShowDbError(m_context);
        _KZ_HelpSetMicro(m_context->shellContext, ThisModule(), PDV_CMD_PROCEDURES, micro::Plain);
        // The system's own procedures are offered only on request, and the request only when there are some.
        m_showSystem = false;
        SendMessageW(system, BM_SETCHECK, BST_UNCHECKED, 0);
        for (db::tagDBProcedure* procedure : PDV_Items<db::tagDBProcedure>(m_procedures)) {
            if (procedure->isSystem)
                ShowWindow(system, SW_SHOW);
        }
        ListStored(list);
        return true;
    }

    // Runs again whenever the check box changes, hence the reset first. It filters the records
    // already loaded and does not ask the database again.
    void ListStored(HWND list) const
    {
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        for (db::tagDBProcedure* procedure : PDV_Items<db::tagDBProcedure>(m_procedures)) {
            if (m_showSystem || !procedure->isSystem)
                SendMessageW(list, LB_ADDSTRING, 0, AsParam(PDV_ProcedureDisplayName(procedure, m_context).c_str()));
        }
    }

    bool OnOwnCommand(HWND dialog, int id, UINT code) override
    {
        if (id != PDV_PICK_SYSTEM || code != BN_CLICKED || Fetching(m_context))
            return false;
        m_showSystem = SendDlgItemMessageW(dialog, PDV_PICK_SYSTEM, BM_GETCHECK, 0, 0) == BST_CHECKED;
        ListStored(GetDlgItem(dialog, PDV_PICK_LIST));
        // Rebuilding the list dropped its selection, so the first name is selected again and the
        // source and the OK button are brought into line with it.
        SelectFirst(dialog);
        return true;
    }

    // For a declared procedure the text shown is that of the database procedure its declaration
    // calls. A failure there just leaves the source empty, while the stored branch reports it.
    void ShowSource(HWND dialog, const std::wstring& name) override
    {
        std::wstring source;
        if (Fetching(m_context))
            source = PDV_DeclaredProcedureSource(name.c_str(), m_context);
        else if (const db::tagDBProcedure* procedure = Find(name))
            source = DatabaseText(m_context, procedure, true);
        SetDlgItemTextW(dialog, PDV_PICK_SOURCE, source.c_str());
    }

    bool Choose(HWND dialog, const std::wstring& name) override
    {
        const bool chosen = Fetching(m_context) ? ChooseDeclared(dialog, name) : ChooseStored(name);
        if (!chosen)
            return false;
        m_context->designModified = m_context->syntaxModified = 1;
        UINT next = PDV_CMD_INTO_VARIABLES;
        if (!Fetching(m_context)) {
            // The step after the dialog depends on the call just built: a procedure with two
            // parameters leads to the Parameters dialog, one without any straight back to the
            // script. A fetch goes on to its INTO variables.
            const auto* call = static_cast<tagPDVProcCall*>(PDV_ListFirst(m_context->statement->procCalls));
            next = call && PDV_ListCount(call->params) > 0 ? PDV_CMD_PARAMETERS : PDV_CMD_RETURN_TO_PAINTER;
        }
        TakeNextStep(next, m_context);
        return true;
    }

    // FETCH FROM PROCEDURE: the declared procedure stands as the statement's table, read into as many columns as
    // the profile offers.
    bool ChooseDeclared(HWND dialog, const std::wstring& name)
    {
        // The source is looked up before the old query model is freed, so a refusal leaves the
        // statement as it was.
        const std::wstring source = PDV_DeclaredProcedureSource(name.c_str(), m_context);
        if (source.empty()) {
            PDV_MessageBox(dialog, PDV_TEXT_PROCEDURE_UNSAVED, nullptr, MB_OK | MB_ICONWARNING, m_context);
            SetFocus(GetDlgItem(dialog, IDOK));
            return false;
        }
        PDV_FreeQueryModel(m_context->statement, m_context);
        // The field receives the procedure's source text here, not its name; Fill frees it when
        // the picker opens next.
        m_context->procedureName = PDV_HeapText(m_context, source);
        PDV_SetStatementTitle(name.c_str(), m_context);
        tagPDVTable* table = PDV_NewTableEntry(name.c_str(), m_context);
        PDV_ListAppend(&m_context->statement->tables, table, m_context->heap);
        // Looking up the source may have written a column count into this field. The fetch columns
        // come from PDV_FetchColumnCount instead, so it is reset.
        m_context->cursorChosen = 0;
        PDV_AddFetchColumns(table, PDV_FetchColumnCount(m_context), m_context);
        return true;
    }

    // DECLARE PROCEDURE: one call of the chosen procedure, with a parameter row for each of its parameters.
    bool ChooseStored(const std::wstring& name)
    {
        // A name without a record is turned down before anything is freed, which keeps the current
        // statement.
        const db::tagDBProcedure* procedure = Find(name);
        if (!procedure)
            return false;
        PDV_FreeQueryModel(m_context->statement, m_context);
        auto* call = static_cast<tagPDVProcCall*>(shr_MemAlloc(m_context->heap, sizeof(tagPDVProcCall)));
        call->name = PDV_HeapText(m_context, name);
        PDV_ListAppend(&m_context->statement->procCalls, call, m_context->heap);
        db::tagDBRequest* request = PDV_Request(m_context);
        ItemList* params = nullptr;
        // Drivers that cannot describe a parameter's direction read it from the procedure's text.
        if (request)
            request->scanOutputParams = 1;
        // If the parameters can't be read, the choice still stands, but the call has no parameter
        // rows and Choose therefore skips the Parameters dialog.
        if (request && db::shr_DbProcedureParams(request, procedure, &params) == 0) {
            for (db::tagDBColumnInfo* param : PDV_Items<db::tagDBColumnInfo>(params)) {
                auto* row = static_cast<tagPDVProcParam*>(shr_MemAlloc(m_context->heap, sizeof(tagPDVProcParam)));
                row->name = PDV_HeapText(m_context, param->name);
                row->output = param->isOutput ? 1 : 0;
                PDV_ListAppend(&call->params, row, m_context->heap);
            }
        }
        // The list is released whatever the call answered, after the rows have taken the names and
        // directions they need.
        if (params)
            db::shr_DbObjectFree(request, params);
        return true;
    }

    UINT HelpTopic() const override { return Fetching(m_context) ? kFetchHelpTopic : kDeclareHelpTopic; }

    // Called while the dialog is being destroyed, when no selection or command needs the records
    // any more. In the fetch branch there is no list to free.
    void Ended() override
    {
        if (m_procedures)
            db::shr_DbResultFree(PDV_Request(m_context), &m_procedures);
        m_procedures = nullptr;
        _KZ_HelpSetMicro(m_context->shellContext, nullptr, kReady, micro::Plain);
    }

    ItemList* m_procedures = nullptr; // the connection's, for DECLARE PROCEDURE
    bool m_showSystem = false;
};

// ---- Parameters

struct ParamRow {
    std::wstring name;
    std::wstring value;
    // Not editable in the dialog; it travels with the row so that StoreParameters can write it
    // back.
    int output;
};

struct ParametersState {
    tagPDVContext* context;
    std::vector<ParamRow> rows;
    // Index in `rows` of the parameter shown in the first of the four places.
    int top = 0;
    // Index in `rows`, not a place on screen: with `top` 2 and `current` 4 the marked row is the
    // third one shown.
    int current = 0;
    PDV_RowMarker marker;
};

ParametersState* ParametersOf(HWND dialog)
{
    return reinterpret_cast<ParametersState*>(GetPropW(dialog, kStateProperty));
}

// Each row owns four consecutive control ids: part 0 is the marker, 1 the name and 3 the value's
// edit. Row 2, part 3 is thus the first id plus 11.
HWND RowItem(HWND dialog, int row, int part)
{
    return GetDlgItem(dialog, PDV_PARAM_ROW_FIRST + 4 * row + part);
}

// Typed values live in the edits until this copies them, trimmed, into the rows. It must run while
// `top` is still the one the edits were filled for: with five rows and `top` 1 the four edits
// belong to rows 1 to 4. Places beyond the last row are skipped.
void SaveRows(HWND dialog, ParametersState* state)
{
    for (int i = 0; i < kRows; ++i) {
        const size_t index = static_cast<size_t>(state->top + i);
        if (index < state->rows.size())
            state->rows[index].value = std::wstring(PDV_Trim(WindowText(RowItem(dialog, i, 3))));
    }
}

// Overwrites the edits from the rows, so anything typed since the last SaveRows is lost; callers
// save first. The answer of PDV_ShowRowScroll becomes the new `top` before any row is read.
void ShowRows(HWND dialog, ParametersState* state)
{
    const int count = static_cast<int>(state->rows.size());
    state->top = PDV_ShowRowScroll(GetDlgItem(dialog, PDV_PARAM_SCROLL), count, kRows, state->top);
    for (int i = 0; i < kRows; ++i) {
        const int index = state->top + i;
        const bool used = index < count;
        SetWindowTextW(RowItem(dialog, i, 1), used ? state->rows[static_cast<size_t>(index)].name.c_str() : L"");
        SetWindowTextW(RowItem(dialog, i, 3), used ? state->rows[static_cast<size_t>(index)].value.c_str() : L"");
        state->marker.Show(RowItem(dialog, i, 0), used && index == state->current);
        for (int part = 0; part < 4; ++part)
            ShowWindow(RowItem(dialog, i, part), used ? SW_SHOW : SW_HIDE);
    }
}

void SelectRow(HWND dialog, ParametersState* state, int index, bool focus)
{
    // Any index is brought into range, and an empty list gives 0. `current` is set before the
    // focus moves, because the EN_SETFOCUS that follows compares against it and would otherwise
    // select again.
    state->current = std::clamp(index, 0, std::max(0, static_cast<int>(state->rows.size()) - 1));
    ShowRows(dialog, state);
    if (focus)
        SetFocus(RowItem(dialog, state->current - state->top, 3));
}

// The Parameters dialog works on the first call alone, which matches ChooseStored: it clears the
// model and appends a single call.
tagPDVProcCall* FirstCall(tagPDVContext* context)
{
    return static_cast<tagPDVProcCall*>(PDV_ListFirst(context->statement->procCalls));
}

void InitParameters(HWND dialog, ParametersState* state)
{
    tagPDVContext* context = state->context;
    PDV_ShareMainProp(dialog, context->painterWindow);
    // Oracle's procedures hand back their output parameters themselves.
    const bool oracle = PDV_Upper(PDV_DbmsName(context)).find(L"ORACLE") != std::wstring::npos;
    if (tagPDVProcCall* call = FirstCall(context)) {
        for (tagPDVProcParam* param : PDV_Items<tagPDVProcParam>(call->params)) {
            // A parameter left out here is also gone from the call after OK, since StoreParameters
            // rebuilds the whole list from these rows.
            if (!(oracle && param->output))
                state->rows.push_back(
                    {param->name ? param->name : L"", param->value ? param->value : L"", param->output});
        }
    }
    context->valueRowCount = static_cast<int>(state->rows.size());
    KZ_UtilDlgBoxCenter(context->shellContext, dialog);
    PDV_FillHostVariables(dialog, context, PDV_HOST_LIST);
    SelectRow(dialog, state, 0, true);
}

void StoreParameters(ParametersState* state)
{
    tagPDVContext* context = state->context;
    tagPDVProcCall* call = FirstCall(context);
    if (!call)
        return;
    // The rows hold their own copies of the texts, so the old list can be freed before the new one
    // is built from them.
    PDV_FreeList(&call->params, PDV_FreeProcParam, context);
    for (const ParamRow& row : state->rows) {
        auto* param = static_cast<tagPDVProcParam*>(shr_MemAlloc(context->heap, sizeof(tagPDVProcParam)));
        param->name = PDV_HeapText(context, row.name);
        // An empty value is stored as null; InitParameters turns null back into an empty text when
        // the dialog opens again.
        param->value = row.value.empty() ? nullptr : PDV_HeapText(context, row.value);
        param->output = row.output;
        PDV_ListAppend(&call->params, param, context->heap);
    }
    context->designModified = context->syntaxModified = 1;
}

INT_PTR CALLBACK ParametersProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* state = FromParam<ParametersState>(lParam);
        SetPropW(dialog, kStateProperty, reinterpret_cast<HANDLE>(state));
        InitParameters(dialog, state);
        // InitParameters has put the focus on the first value, and FALSE keeps it there.
        return FALSE;
    }
    ParametersState* state = ParametersOf(dialog);
    if (!state)
        return FALSE;
    tagPDVContext* context = state->context;
    switch (message) {
    case WM_VSCROLL:
        if (const std::optional<int> top = PDV_ScrolledTop(wParam, state->top, kRows)) {
            // Saved before `top` changes, or the edits' texts would land in the wrong rows.
            SaveRows(dialog, state);
            // The last page stays full: six rows allow a `top` of at most 2, three rows only 0.
            // The row now shown first becomes the current one.
            state->top = std::clamp(*top, 0, std::max(0, static_cast<int>(state->rows.size()) - kRows));
            SelectRow(dialog, state, state->top, true);
        }
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (id >= PDV_PARAM_ROW_FIRST && id < PDV_PARAM_ROW_FIRST + 4 * kRows) {
            // The reverse of RowItem: the first id plus 7 gives row 1, part 3.
            const int row = (id - PDV_PARAM_ROW_FIRST) / 4;
            const int part = (id - PDV_PARAM_ROW_FIRST) % 4;
            // An edit that gets the focus makes its row current; the comparison ends the round
            // when SelectRow itself set that focus. A click on the marker has to move the focus to
            // the value, while an edit reporting EN_SETFOCUS already has it.
            if ((part == 3 && code == EN_SETFOCUS && state->current != state->top + row)
                || (part == 0 && code == STN_CLICKED)) {
                SaveRows(dialog, state);
                SelectRow(dialog, state, state->top + row, part == 0);
            }
            return TRUE;
        }
        switch (id) {
        case PDV_HOST_LIST:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                HWND list = GetDlgItem(dialog, PDV_HOST_LIST);
                const LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
                // The name goes into the current row's edit, at its selection, and reaches the row
                // with the next SaveRows. Without rows there is no edit to take it.
                if (at >= 0 && !state->rows.empty())
                    PDV_InsertPasteText(dialog, PDV_PARAM_ROW_FIRST + 4 * (state->current - state->top) + 3,
                                        ListBoxText(list, static_cast<int>(at)).c_str(), nullptr, false);
                SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            }
            return TRUE;
        case IDOK:
            // The visible edits must be copied into the rows first, because StoreParameters reads
            // the rows and not the controls.
            SaveRows(dialog, state);
            StoreParameters(state);
            EndDialog(dialog, IDOK);
            TakeNextStep(PDV_CMD_RETURN_TO_PAINTER, context, false);
            return TRUE;
        case IDCANCEL:
            // Cancelling discards the chosen call as a whole, not just the values, and the posted
            // command takes the user back to the procedures.
            PDV_FreeList(&context->statement->procCalls, PDV_FreeProcCall, context);
            EndDialog(dialog, 0);
            PostMessageW(context->painterWindow, WM_COMMAND, PDV_CMD_PROCEDURES, 0);
            return TRUE;
        case PDV_PARAM_HELP: KZ_HelpForDialogEx(context->shellContext, kParametersHelpTopic); return TRUE;
        default: return FALSE;
        }
    }
    case WM_DESTROY:
        RemovePropW(dialog, kStateProperty);
        PDV_RemoveMainProp(dialog);
        return FALSE;
    default: return FALSE;
    }
}

// The procedure that a declaration calls, read as words (a word ends at a blank, a period, a semicolon or the
// opening parenthesis of its arguments): "DECLARE name PROCEDURE FOR" leads, then the name, with its owner before a
// period and its number after a semicolon.
struct DeclaredProcedure {
    std::wstring owner;
    std::wstring name;
    // Stays 1 when the declaration gives no number.
    int number = 1;
};

// "DECLARE p PROCEDURE FOR dbo.calc;2 @a = 1" is read up to FOR, then "dbo" ends at the period and
// becomes the owner, "calc" the name and 2 the number. Whatever follows is not looked at.
DeclaredProcedure ReadDeclaredProcedure(std::wstring_view text)
{
    size_t at = 0;
    const auto blanks = [&] {
        while (at < text.size() && std::iswspace(text[at]))
            ++at;
    };
    // Stops on the character that ends the word without consuming it, so that `follows` can test
    // for a period or a semicolon next.
    const auto word = [&] {
        blanks();
        const size_t start = at;
        while (at < text.size() && !std::iswspace(text[at]) && text[at] != L'.' && text[at] != L';' && text[at] != L'(')
            ++at;
        return std::wstring(text.substr(start, at - start));
    };
    const auto follows = [&](wchar_t mark) {
        if (at < text.size() && text[at] == mark) {
            ++at;
            return true;
        }
        return false;
    };
    // The words up to FOR lead; a text without FOR starts with the two.
    bool leads = false;
    while (at < text.size() && !leads) {
        leads = EqualsNoCase(word(), L"for");
        ++at;
    }
    if (!leads) {
        // The search for FOR has used up the text, so reading starts over: in "p PROCEDURE calc"
        // two words are skipped and "calc" is the name.
        at = 0;
        word();
        word();
    }
    DeclaredProcedure declared;
    declared.name = word();
    if (follows(L'.')) {
        declared.owner = std::move(declared.name);
        declared.name = word();
    }
    if (follows(L';')) {
        const std::wstring number = word();
        // Anything but digits leaves the number at 1, and a 0 is raised to 1.
        if (!number.empty() && std::all_of(number.begin(), number.end(), [](wchar_t c) { return std::iswdigit(c); }))
            declared.number = std::max(1, _wtoi(number.c_str()));
    }
    declared.name = declared.name.substr(0, 255);
    return declared;
}

} // namespace

// The owner is shown when it isn't the connected user, the number when it is above 1: to user
// "ann", bob's second "calc" reads "bob.calc;2" and her own first one just "calc". The text is
// more than a label: Find matches on it and ChooseStored writes it into the statement as the
// call's name.
std::wstring PDV_ProcedureDisplayName(const db::tagDBProcedure* procedure, tagPDVContext* context)
{
    const std::wstring owner = procedure->owner ? procedure->owner : L"";
    std::wstring shown = !owner.empty() && owner != PDV_ConnectedUser(context) ? owner + L"." : L"";
    shown += procedure->realName ? procedure->realName : procedure->name;
    if (procedure->overload > 1)
        shown += L";" + std::to_wstring(procedure->overload);
    return shown;
}

// Works in two steps: the variable's name gives its declaration, from the host or the calling
// script, and the procedure read out of that declaration gives the database's text. An empty
// answer means that one of the steps found nothing, and ChooseDeclared then refuses the name.
std::wstring PDV_DeclaredProcedureSource(const wchar_t* name, tagPDVContext* context)
{
    if (!name)
        return {};
    std::wstring declaration;
    if (PDV_InPlugOutHost(context)) {
        declaration = PDV_HostProcedureText(context, name);
    } else {
        declaration = PDV_DeclaredVariableSource(context, name, &context->cursorChosen);
    }
    if (declaration.empty())
        return {};
    // An unqualified name is the user's own procedure, which the database finds by the name alone.
    const DeclaredProcedure declared = ReadDeclaredProcedure(declaration);
    if (declared.name.empty())
        return {};
    db::tagDBProcedure record{};
    CopyText(record.name, declared.name);
    // The record just points at these two strings, so they have to live until DatabaseText
    // returns.
    std::wstring owner = declared.owner;
    std::wstring realName = declared.name;
    record.owner = owner.empty() ? nullptr : owner.data();
    record.realName = realName.data();
    record.overload = declared.number;
    record.kind = db::proc_kind::Any;
    return DatabaseText(context, &record, false);
}

int PDV_SelectProcedureDialog(tagPDVContext* context)
{
    // Stored procedures can't be listed without a connection, whereas the declared ones are named
    // by the script, so a fetch may open the dialog without one.
    if (!PDV_Request(context) && !Fetching(context))
        return 0;
    const INT_PTR answer = ProcedurePicker(context).Run(PDV_DIALOG_SELECT_PROCEDURE);
    if (answer == IDOK)
        PDV_RefreshWorkspace(context);
    // The command state is updated after a cancel as well, since opening the picker may already
    // have changed the context.
    PDV_UpdateCommandState(1, context);
    return answer == IDOK ? 1 : 0;
}

int PDV_ParametersDialog(tagPDVContext* context)
{
    if (context->statementKind != stmt::DeclareProcedure || !FirstCall(context))
        return 0;
    // The state lives on this function's stack and the dialog holds a bare pointer to it, which is
    // good only while PDV_RunDialog runs; WM_DESTROY removes the property.
    ParametersState state{context};
    const INT_PTR answer =
        PDV_RunDialog(context->painterWindow, PDV_DIALOG_PARAMETERS, 0, &ParametersProc, context, AsParam(&state));
    PDV_UpdateCommandState(1, context);
    return answer == IDOK ? 1 : 0;
}

} // namespace kz
