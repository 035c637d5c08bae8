#include "scripteditor/editor/editor.h"

#include "kz/shell/context.h"
#include "scripteditor/editor/editor_settings.h"
#include "scripteditor/editor/go_to_line_dialog.h"
#include "scripteditor/editor/script_text.h"
#include "support/clipboard.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

const wchar_t* EditorRole::Caption() const
{
    if (function)
        return L"Function";
    if (databaseAdministration)
        return L"Database Administration";
    if (select)
        return L"Select ";
    if (fileEditor)
        return L"File Editor";
    return eventDeclaration ? L"Event Declaration" : L"Script";
}

HRESULT CreateQNEditorService(tagThis* context, HWND parent, BOOL, BOOL databaseAdministration, BOOL fileEditor,
                              BOOL select, BOOL function, BOOL eventDeclaration, BOOL sql, IQN_Editor** editor)
{
    const EditorRole role{databaseAdministration != 0, fileEditor != 0, select != 0, function != 0,
                          eventDeclaration != 0};
    return CreateCom<CQN_Editor>(editor, context, parent, role, sql != 0);
}

CQN_Editor::CQN_Editor(tagThis* context, HWND parent, EditorRole role, bool sql)
    : m_context(context), m_parent(parent), m_role(role)
{
    const HWND window = EditControl::Create(parent);
    if (!window)
        return;
    Subclass(window);
    Control().SendRecord(wed::SetNotifyTarget, wed::NotifyTarget{PE_EditNotify, this});
    Send(wed::SetMarginWidth, wed::kMarkerMarginWidth);
    SetTabSize(TabSizeSetting());
    SetColoring(!sql, sql);
    SetIndenting(!sql);
    ApplyStoredColors(Control(), sql);

    const LOGFONTW font = ReadEditorFont(false, false);
    SetFont(UniqueFont(CreateFontIndirectW(&font)).get());
}

HRESULT CQN_Editor::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    Control().Send(message, wParam, lParam);
    return S_OK;
}

HRESULT CQN_Editor::HandOutText(const std::wstring& text, wchar_t** out, int* count) const
{
    auto* copy = static_cast<wchar_t*>(shr_MemAlloc(m_context->heap, (text.size() + 1) * sizeof(wchar_t)));
    text.copy(copy, text.size());
    *out = copy;
    if (count)
        *count = static_cast<int>(text.size()) + 1;
    return S_OK;
}

template <typename Edit>
HRESULT CQN_Editor::WithLineCheck(Edit edit)
{
    const int line = Control().CaretLine();
    const int count = Control().LineCount();
    edit();
    if (Control().CaretLine() != line || Control().LineCount() != count)
        Tell(&IQN_EditorCB::OnLinesChanged);
    return S_OK;
}

HRESULT CQN_Editor::Undo()
{
    return WithLineCheck([this] { Send(EM_UNDO); });
}

HRESULT CQN_Editor::Copy()
{
    return Send(WM_COPY);
}

HRESULT CQN_Editor::Cut()
{
    return WithLineCheck([this] { Send(WM_CUT); });
}

HRESULT CQN_Editor::Paste()
{
    return WithLineCheck([this] {
        Send(WM_PASTE);
        if (!Control().IsReadOnly())
            SetModified(TRUE);
    });
}

HRESULT CQN_Editor::PasteAndSelectArgument()
{
    Paste();
    return SelectFirstArgument();
}

HRESULT CQN_Editor::SelectAll()
{
    Control().SendRecord(wed::SelectRange, wed::Range{0, 0, wed::kEnd, wed::kEnd});
    Control().SetCaret(0, 0);
    return S_OK;
}

HRESULT CQN_Editor::Clear()
{
    return WithLineCheck([this] { Send(WM_CLEAR); });
}

HRESULT CQN_Editor::ClearLines()
{
    wed::Range range{};
    Control().SendRecord(wed::GetSelectedRange, range);
    Control().SendRecord(wed::DeleteRange, wed::Range{range.startLine, 0, range.endLine, wed::kEnd});
    return S_OK;
}

HRESULT CQN_Editor::CommentLines(BOOL comment)
{
    constexpr int kLinesWorthWaitingFor = 100;
    const EditControl control = Control();
    if (control.IsReadOnly())
        return S_OK;
    const int topLine = control.Send(EM_GETFIRSTVISIBLELINE);
    wed::Range range{};
    control.SendRecord(wed::GetSelectedRange, range);

    std::optional<WaitCursor> wait;
    if (range.endLine - range.startLine + 1 > kLinesWorthWaitingFor)
        wait.emplace();
    std::vector<std::wstring> lines;
    for (int line = range.startLine; line <= range.endLine; ++line)
        lines.push_back((comment ? CommentedLine : UncommentedLine)(control.LineText(line)));

    control.SendRecord(wed::SelectRange, wed::Range{range.startLine, 0, range.endLine, wed::kEnd});
    control.SendText(EM_REPLACESEL, Join(lines, L"\r\n"));
    control.SendRecord(wed::SetTopLine, wed::TopLine{topLine, 0, wed::kEnd});
    return SetModified(TRUE);
}

HRESULT CQN_Editor::SelectFirstArgument()
{
    if (const auto argument = FirstArgumentBefore(Control().Text(), Control().GetSelection().end))
        Control().SelectAndShow(*argument);
    return S_OK;
}

void CQN_Editor::ShowFindDialog(FindMode mode)
{
    const bool find = mode == FindMode::Find;
    // The other mode's dialog closes first: closing clears the open flag.
    if (const auto& other = find ? m_replaceDialog : m_findDialog)
        other->Close();
    m_findActive = true;
    auto& dialog = find ? m_findDialog : m_replaceDialog;
    if (!dialog)
        dialog = std::make_unique<PEFindDialog>(m_context, static_cast<FindTarget&>(*this), mode, m_searchTexts);
    dialog->Open();
}

void CQN_Editor::OnFindDialogClosed()
{
    m_findActive = false;
    SetFocus();
}

HRESULT CQN_Editor::ShowFind()
{
    ShowFindDialog(FindMode::Find);
    return S_OK;
}

HRESULT CQN_Editor::ShowReplace()
{
    ShowFindDialog(FindMode::Replace);
    return S_OK;
}

// Searches again with the options the Replace dialog last read, else the Find dialog's, open or not.
HRESULT CQN_Editor::FindNext()
{
    if (PEFindDialog* dialog = m_replaceDialog ? m_replaceDialog.get() : m_findDialog.get())
        dialog->FindNext();
    return S_OK;
}

HRESULT CQN_Editor::CloseFindDialogs()
{
    if (!m_findActive)
        return S_OK;
    if (!(m_findDialog && m_findDialog->Close()) && m_replaceDialog)
        m_replaceDialog->Close();
    return S_OK;
}

HRESULT CQN_Editor::IsFindActive(BOOL* active)
{
    return Answer(active, m_findActive);
}

HRESULT CQN_Editor::HasSearchText(BOOL* has)
{
    return Answer(has, !m_searchTexts.search.empty());
}

HRESULT CQN_Editor::GoToLine()
{
    PEGoToLineDialog dialog(m_context, Control());
    if (const int line = static_cast<int>(dialog.DoModal()); line > 0) {
        Control().SelectLine(line - 1);
        SetFocus();
    }
    return S_OK;
}

HRESULT CQN_Editor::Reserved1()
{
    return S_OK;
}

HRESULT CQN_Editor::Reserved2(LPARAM)
{
    return S_OK;
}

HRESULT CQN_Editor::CanUndo(BOOL* can)
{
    return Answer(can, Control().Send(EM_CANUNDO) != 0);
}

HRESULT CQN_Editor::SetText(const wchar_t* text)
{
    m_lastEditedLine = -1;
    return Send(WM_SETTEXT, 0, AsParam(text));
}

HRESULT CQN_Editor::PasteText(const wchar_t* text)
{
    return CopyTextToClipboard(m_window, OrEmpty(text)) ? Paste() : ReplaceSelection(text);
}

HRESULT CQN_Editor::ReplaceSelection(const wchar_t* text)
{
    return Send(EM_REPLACESEL, 0, AsParam(text));
}

HRESULT CQN_Editor::GetTextLength(int* length)
{
    return Answer(length, Control().Send(WM_GETTEXTLENGTH));
}

HRESULT CQN_Editor::GetText(int* count, wchar_t** text)
{
    return HandOutText(Control().Text(), text, count);
}

HRESULT CQN_Editor::GetSelectedText(int* count, wchar_t** text)
{
    return HandOutText(Control().HasSelection() ? Control().SelectedText() : Control().Text(), text, count);
}

HRESULT CQN_Editor::HasSelection(BOOL* has)
{
    return Answer(has, Control().HasSelection());
}

HRESULT CQN_Editor::GetSelection(int* start, int* end)
{
    const EditControl::Selection selection = Control().GetSelection();
    *start = selection.start;
    *end = selection.end;
    return S_OK;
}

HRESULT CQN_Editor::SetSelection(int start, int end)
{
    Control().SelectAndShow({start, end});
    return S_OK;
}

HRESULT CQN_Editor::SetCaretPosition(int line, int column)
{
    Control().SetCaret(line - 1, column - 1);
    SetFocus();
    return S_OK;
}

HRESULT CQN_Editor::SetModified(BOOL modified)
{
    if (m_modified == (modified != FALSE))
        return S_OK;
    m_modified = modified;
    if (m_modified && m_modifiedTarget)
        *m_modifiedTarget = TRUE;
    if (!Control().Send(EM_GETMODIFY))
        Send(EM_SETMODIFY, m_modified);
    if (!m_modified)
        Send(wed::MarkSaved, 0);
    ReportCaret();
    Tell(&IQN_EditorCB::OnModifiedChanged);
    return S_OK;
}

HRESULT CQN_Editor::GetModified(BOOL* modified)
{
    return Answer(modified, m_modified);
}

HRESULT CQN_Editor::SetModifiedTarget(int* target)
{
    m_modifiedTarget = target;
    return S_OK;
}

HRESULT CQN_Editor::Reset()
{
    SetText(L"");
    m_path.clear();
    m_fileTitle.clear();
    m_encoding = wed::encoding::Utf16LE;
    return SetModified(FALSE);
}

HRESULT CQN_Editor::GetCurrentLine(wchar_t** text, int* line, int* column)
{
    *line = Control().CaretLine();
    *column = Control().CaretColumn();
    return GetLine(text, *line);
}

HRESULT CQN_Editor::GetLine(wchar_t** text, int line)
{
    return HandOutText(Control().LineText(line), text);
}

HRESULT CQN_Editor::GetLineCount(int* count)
{
    return Answer(count, Control().LineCount());
}

QN_LineData* CQN_Editor::LineRecord(int line) const
{
    return static_cast<QN_LineData*>(Control().LineData(line));
}

HRESULT CQN_Editor::SetLineWord(int line, void* QN_LineData::*word, void* value)
{
    if (line < 0 || line >= Control().LineCount())
        return S_OK;
    QN_LineData* record = LineRecord(line);
    if (!record)
        record = static_cast<QN_LineData*>(shr_MemAlloc(m_context->heap, sizeof(QN_LineData)));
    record->*word = value;
    Control().SetLineData(line, record);
    return S_OK;
}

HRESULT CQN_Editor::GetLineData(int line, void** data)
{
    const QN_LineData* record = LineRecord(line);
    return Answer(data, record ? record->data : nullptr);
}

HRESULT CQN_Editor::GetLineData2(int line, void** data)
{
    const QN_LineData* record = LineRecord(line);
    return Answer(data, record ? record->data2 : nullptr);
}

HRESULT CQN_Editor::SetLineData(int line, void* data)
{
    return SetLineWord(line, &QN_LineData::data, data);
}

HRESULT CQN_Editor::SetLineData2(int line, void* data)
{
    return SetLineWord(line, &QN_LineData::data2, data);
}

HRESULT CQN_Editor::FreeLineData(int line)
{
    if (const HeapBlock<QN_LineData> record{LineRecord(line)})
        Control().SetLineData(line, nullptr);
    return S_OK;
}

HRESULT CQN_Editor::DeleteRange(int line, int firstColumn, int lastColumn)
{
    const int end = lastColumn == wed::kEnd ? wed::kEnd : lastColumn + 1;
    Control().SendRecord(wed::DeleteRange, wed::Range{line, firstColumn, line, end});
    return S_OK;
}

HRESULT CQN_Editor::DeleteLine(int line)
{
    return Send(wed::DeleteLine, 0, line);
}

HRESULT CQN_Editor::InsertLine(int line, const wchar_t* text, int length)
{
    Control().SendRecord(wed::InsertLine, wed::NewLine{line, text, length});
    return S_OK;
}

HRESULT CQN_Editor::InsertText(int line, int column, const wchar_t* text, int length)
{
    Control().SendRecord(wed::InsertText, wed::NewText{line, column, text, length});
    return S_OK;
}

HRESULT CQN_Editor::SetCallback(IQN_EditorCB* callback)
{
    m_callback = callback;
    return S_OK;
}

HRESULT CQN_Editor::SetUserDataCallback(IQN_UserDataCB* callback)
{
    m_userDataCallback = callback;
    return S_OK;
}

HRESULT CQN_Editor::SetEventDeclarationMode(BOOL on)
{
    m_role.eventDeclaration = on;
    return S_OK;
}

} // namespace kz
