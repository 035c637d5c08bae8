/*
 * Turns the editor service's answers, which come through out pointers, into plain values. Create
 * has to succeed first, because the other methods use m_editor without checking it. Text positions
 * count from the start of the whole text, so a selection can serve directly as an index into
 * Text().
 */
#include "painters/scriptviews/view/hosted_editor.h"

#include "support/handles.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

std::wstring TakeText(wchar_t* text)
{
    // The string is built before the temporary HeapBlock, which holds the buffer, goes away.
    return OrEmpty(HeapBlock<wchar_t>(text).get());
}

} // namespace

bool HostedEditor::Create(tagThis* context, HWND parent, bool editsFunction)
{
    CreateQNEditorService(context, parent, TRUE, FALSE, FALSE, FALSE, editsFunction, FALSE, FALSE, &m_editor);
    return m_editor.Get() != nullptr;
}

std::wstring HostedEditor::Text() const
{
    int count = 0;
    wchar_t* text = nullptr;
    m_editor->GetText(&count, &text);
    return TakeText(text);
}

CaretLine HostedEditor::Caret() const
{
    wchar_t* text = nullptr;
    int line = 0;
    int column = 0;
    m_editor->GetCurrentLine(&text, &line, &column);
    CaretLine caret{TakeText(text), line};
    // A column beyond the text is cut to its length: 7 in a line of 3 characters becomes 3.
    caret.column = std::min<size_t>(column, caret.text.size());
    return caret;
}

TextSpan HostedEditor::Selection() const
{
    int start = 0;
    int end = 0;
    m_editor->GetSelection(&start, &end);
    return {static_cast<size_t>(start), static_cast<size_t>(end)};
}

void HostedEditor::Select(TextSpan span) const
{
    m_editor->SetSelection(static_cast<int>(span.start), static_cast<int>(span.end));
}

void HostedEditor::Replace(TextSpan span, const std::wstring& text) const
{
    Select(span);
    m_editor->ReplaceSelection(text.c_str());
}

void HostedEditor::PasteTemplate(const std::wstring& text) const
{
    if (text.empty())
        return;
    // Read before the paste moves the selection. With start 100, a placeholder at 5 to 9 is
    // selected at 105 to 109.
    const size_t start = Selection().start;
    m_editor->PasteText(text.c_str());
    if (const auto placeholder = FindPlaceholder(text))
        Select({start + placeholder->start, start + placeholder->end});
}

void HostedEditor::InsertFunctionCall(const std::wstring& name) const
{
    m_editor->ReplaceSelection((name + L" ()").c_str());
    const size_t inside = Selection().end - 1;
    Select({inside, inside});
}

void HostedEditor::SelectNextPlaceholder() const
{
    const std::wstring text = Text();
    const TextSpan selection = Selection();
    auto placeholder = FindPlaceholder(text, selection.start);
    // A placeholder that starts where the selection does is the current one, so the search goes on
    // from the selection's end. If nothing is found, the selection stays.
    if (placeholder && placeholder->start == selection.start)
        placeholder = FindPlaceholder(text, selection.end);
    if (placeholder)
        Select(*placeholder);
}

} // namespace kz
