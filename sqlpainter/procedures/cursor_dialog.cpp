// Select Declared Cursor: a FETCH, UPDATE or DELETE painted for a cursor starts from one that the calling script
// declares. The cursor's table becomes the statement's; a FETCH gets one column for each of the cursor's, an UPDATE
// the described columns of its table.

#include "kz/database/sql_scanner.h"
#include "kz/shared/profile.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "sqlpainter/model/catalog.h"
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

namespace kz {

namespace {

// Handed to the picker base class along with the context.
constexpr wchar_t kSizeKey[] = L"Settings\\SelectCursor";
constexpr UINT kHelpTopic = 179;
constexpr int kDefaultFetchColumns = 25;

// Both texts stay empty when the declaration has no select, when it does not parse or when no
// table comes out of it; the caller tests only the table.
struct CursorTable {
    std::wstring owner;
    std::wstring table;
};

// The first table the cursor's select reads, as it writes it.
CursorTable FirstTable(tagPDVContext* context, const std::wstring& declaration)
{
    db::tagDBRequest* request = PDV_Request(context);
    // The search runs on a lowercase copy, but the offset is applied to the original text, so the
    // parse begins at the select. In "DECLARE c CURSOR FOR SELECT a FROM t" the offset is 21.
    const size_t select = PDV_Lower(declaration).find(L"select");
    if (!request || select == std::wstring::npos)
        return {};
    ItemList* items = nullptr;
    wchar_t* first = nullptr;
    // The request comes from the context rather than being made here, so a code left by earlier
    // use is cleared before the parse.
    request->errorCode = 0;
    CursorTable found;
    // Zero means that the parse succeeded; only then is the list looked at.
    if (shr_SqlParseTables(request, declaration.c_str() + select, &items, &first) == 0) {
        if (auto* item = static_cast<db::tagPDVFromItem*>(PDV_ListFirst(items)))
            found = {item->owner, item->table};
    }
    // Reached after a failed parse too, which is why both pointers start as null. The owner and
    // table were copied into strings, so they outlive the list.
    shr_MemFree(request->heap, first);
    shr_SqlTablesFree(request, items);
    return found;
}

// Fill gathers the names, ShowSource fetches the declaration of the name shown and keeps it in the
// context's procedureName, and Choose builds the statement from that text. Choose therefore
// depends on ShowSource having run for the name.
class CursorPicker final : public PDV_Picker {
public:
    explicit CursorPicker(tagPDVContext* context) : PDV_Picker(context, kSizeKey) {}

private:
    // The comparison is exact, case included. The pointer leads into m_cursors and holds only
    // until that list changes.
    PDV_Declaration* Find(const std::wstring& name)
    {
        for (PDV_Declaration& cursor : m_cursors) {
            if (cursor.name == name)
                return &cursor;
        }
        return nullptr;
    }

    bool Fill(HWND dialog) override
    {
        // A declaration left from an earlier run must go, since Choose accepts whatever non-empty
        // text it finds here.
        shr_MemFree(m_context->heap, m_context->procedureName);
        m_context->procedureName = nullptr;
        // The plug-out host names its script's cursors and gives their declarations when asked.
        m_fromHost = PDV_InPlugOutHost(m_context);
        m_cursors.clear();
        if (m_fromHost) {
            for (std::wstring& name : PDV_HostScriptNames(m_context, PDV_HostNames::Cursors)) {
                // The host may give empty or repeated names. The script's names need no such test,
                // because PDV_DeclaredVariableNames already leaves both out.
                if (!name.empty() && !Find(name))
                    m_cursors.push_back({std::move(name)});
            }
        } else {
            for (std::wstring& name : PDV_DeclaredVariableNames(m_context, false))
                m_cursors.push_back({std::move(name)});
        }
        for (const PDV_Declaration& cursor : m_cursors)
            SendDlgItemMessageW(dialog, PDV_PICK_LIST, LB_ADDSTRING, 0, AsParam(cursor.name.c_str()));
        if (m_cursors.empty())
            PDV_MessageBox(m_context->painterWindow, PDV_TEXT_NO_CURSORS, nullptr, MB_OK | MB_ICONINFORMATION,
                           m_context);
        return !m_cursors.empty();
    }

    void ShowSource(HWND dialog, const std::wstring& name) override
    {
        PDV_Declaration* cursor = Find(name);
        if (!cursor)
            return;
        // Only the script's path also takes a column count, put in cursorChosen, where
        // PDV_FetchColumnCount looks first. The host's path yields text alone.
        if (m_fromHost)
            cursor->text = PDV_HostCursorText(m_context, name);
        else
            cursor->text = PDV_DeclaredVariableSource(m_context, name, &m_context->cursorChosen);
        // Without a kept text the branch is always taken, so even an empty declaration is stored.
        // When the text is unchanged, neither the copy nor the edit control is touched.
        if (!m_context->procedureName || cursor->text != m_context->procedureName) {
            shr_MemFree(m_context->heap, m_context->procedureName);
            m_context->procedureName = PDV_HeapText(m_context, cursor->text);
            SetDlgItemTextW(dialog, PDV_PICK_SOURCE, cursor->text.c_str());
        }
    }

    bool Choose(HWND dialog, const std::wstring& name) override
    {
        // A cursor without declaration text cannot give a table, so the choice is refused before
        // the statement's model is replaced.
        if (!Find(name) || !m_context->procedureName || !*m_context->procedureName) {
            PDV_MessageBox(dialog, PDV_TEXT_CURSOR_UNSAVED, nullptr, MB_OK | MB_ICONWARNING, m_context);
            SetFocus(GetDlgItem(dialog, IDOK));
            return false;
        }
        PDV_UseDeclaredCursor(m_context);
        PDV_SetStatementTitle(name.c_str(), m_context);
        const int kind = m_context->statementKind;
        // A FETCH goes on to its INTO variables and an UPDATE to its column values. A DELETE needs
        // nothing more, so it returns to the calling painter if there is one; otherwise the
        // command is 0 and nothing is posted.
        const UINT next = kind == stmt::FetchCursor    ? PDV_CMD_INTO_VARIABLES
                          : kind == stmt::UpdateCursor ? PDV_CMD_COLUMN_VALUES
                                                       : 0;
        const UINT command = next                                                     ? next
                             : kind == stmt::DeleteCursor && m_context->callerPainter ? PDV_ReturnCommand(m_context)
                                                                                      : 0;
        // The next step is announced in the micro-help as the menu would, and taken through the frame. A host of the
        // plug-out has no frame of the product's: its sheet stands there, and the painter takes the step itself.
        const tagThis* shell = m_context->shellContext;
        HWND frame = shell && !shell->InMode(mode::PlugOut) ? shell->hwndFrame : nullptr;
        // The messages are posted, not sent, so this method returns without waiting for the next
        // step to run.
        if (command && frame) {
            PostMessageW(frame, WM_MENUSELECT, command, 0);
            PostMessageW(frame, WM_COMMAND, command, 0);
        } else if (command) {
            PostMessageW(m_context->painterWindow, WM_COMMAND, command, 0);
        }
        return true;
    }

    UINT HelpTopic() const override { return kHelpTopic; }

    // A text stays empty until ShowSource asks for that cursor's declaration.
    std::vector<PDV_Declaration> m_cursors;
    // Set by Fill and read by ShowSource, so that a declaration is asked of the same source as its
    // name.
    bool m_fromHost = false;
};

} // namespace

// The count known from the chosen declaration wins, then the profile's, then the default. With
// cursorChosen 0, a configured 8 gives 8, while a configured 0 or -3 gives 25.
int PDV_FetchColumnCount(tagPDVContext* context)
{
    if (context->cursorChosen > 0)
        return context->cursorChosen;
    const int configured = shr_ProfileGetInt(L"database", L"FetchColumns", kDefaultFetchColumns);
    return configured > 0 ? configured : kDefaultFetchColumns;
}

// Numbers the columns from 1, so a count of 3 gives the column text followed by 1, 2 and 3. Each
// entry is made for the table and also appended to the statement's selection; a count of 0 adds
// nothing.
void PDV_AddFetchColumns(tagPDVTable* table, int count, tagPDVContext* context)
{
    const std::wstring column = LoadText(PDV_TEXT_COLUMN);
    for (int i = 1; i <= count; ++i) {
        tagPDVColumn* made = PDV_NewColumnEntry(table, (column + std::to_wstring(i)).c_str(), 10, 0, 1, 0, 0, context);
        PDV_ListAppend(&context->statement->selection, made, context->heap);
    }
}

void PDV_UseDeclaredCursor(tagPDVContext* context)
{
    tagPDVStatement* statement = context->statement;
    // The old model is freed before the new table is appended; freeing it afterwards would take
    // the new table along.
    PDV_FreeQueryModel(statement, context);
    const std::wstring declaration = context->procedureName ? context->procedureName : L"";
    const CursorTable read = FirstTable(context, declaration);
    // An empty name means that no table was read. The statement still gets a table entry below,
    // with an empty name.
    const std::wstring name = read.table.empty() ? L"" : PDV_QualifyName(context, read.owner, read.table);
    // Only an UPDATE needs the real columns. If the table cannot be described, control falls
    // through to the plain entry, which carries the name alone.
    if (context->statementKind == stmt::UpdateCursor && !name.empty()) {
        const WaitCursor wait;
        if (db::tagDBTableInfo* desc = PDV_DescribeTable(context, read.owner.c_str(), read.table.c_str())) {
            tagPDVTable* table = PDV_TableFromDesc(context, desc);
            PDV_ListAppend(&statement->tables, table, context->heap);
            context->designModified = context->syntaxModified = 1;
            return;
        }
    }
    tagPDVTable* table = PDV_NewTableEntry(name.c_str(), context);
    PDV_ListAppend(&statement->tables, table, context->heap);
    // The cursor's own column names are not taken from the declaration, so the FETCH gets numbered
    // ones.
    if (context->statementKind == stmt::FetchCursor)
        PDV_AddFetchColumns(table, PDV_FetchColumnCount(context), context);
    context->designModified = context->syntaxModified = 1;
}

// The workspace is refreshed only after OK, but the command state is updated after a cancel as
// well. Answers 1 for OK and 0 otherwise.
int PDV_SelectCursorDialog(tagPDVContext* context)
{
    const INT_PTR answer = CursorPicker(context).Run(PDV_DIALOG_SELECT_CURSOR);
    if (answer == IDOK)
        PDV_RefreshWorkspace(context);
    PDV_UpdateCommandState(1, context);
    return answer == IDOK ? 1 : 0;
}

} // namespace kz
