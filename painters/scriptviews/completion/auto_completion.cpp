#include "painters/scriptviews/completion/auto_completion.h"

#include "painters/scriptviews/completion/call_template.h"
#include "painters/scriptviews/completion/statement_templates.h"
#include "painters/scriptviews/script_prototype.h"
#include "painters/scriptviews/view/edit_history.h"
#include "painters/scriptviews/view/popup_list.h"

#include <algorithm>

namespace kz {
namespace {

bool IsBlank(wchar_t character)
{
    return character == L' ' || character == L'\t';
}

size_t IndentOf(std::wstring_view line)
{
    return std::min(line.find_first_not_of(L" \t"), line.size());
}

bool SteersList(WPARAM key)
{
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_TAB || key == VK_RETURN
           || key == VK_ESCAPE;
}

std::wstring InsertText(const CompletionItem& item, std::wstring_view line, size_t column)
{
    if (item.kind == ItemKind::Text)
        return IndentLike(item.text, line);
    std::wstring text = item.IsMethod() ? MakeCallTemplate(item.text) : item.name;
    if (item.kind == ItemKind::Event && !FollowsEventKeyword(line, column))
        text.insert(0, L"event ");
    return PastesLowercase() ? text : ToUpper(text);
}

} // namespace

AutoCompletion::AutoCompletion(const ScriptHost& host, HostedEditor& editor, EditHistory& history, PopupList& popup)
    : m_editor(editor), m_history(history), m_popup(popup), m_helper(host, m_options)
{
}

void AutoCompletion::ApplyOptions()
{
    m_options = CompletionOptions::Read();
    m_editor->SetTrackingInterval(m_options.delay);
    m_editor->SetTracking(m_options.automaticPopup && m_options.autoScript != 0);
}

bool AutoCompletion::IsListOpen() const
{
    return m_popup.IsOpen() && m_popup.FollowsTyping();
}

void AutoCompletion::FindCompletions(Trigger trigger)
{
    // The next pause counts from the caret's next move.
    m_editor->SetTracking(m_options.automaticPopup && m_options.autoScript != 0);
    const CaretLine caret = m_editor.Caret();
    if (m_popup.IsOpen() || m_options.autoScript == 0 || m_editor.HasSelection()
        || (caret.column < caret.text.size() && !IsBlank(caret.text[caret.column])))
        return;

    CollectCandidates(caret, trigger);
    if (m_candidates.size() > 1) {
        ShowCompletionList();
    } else if (!m_candidates.empty()) {
        const CompletionItem& only = m_candidates.front();
        // A statement that was put in unasked stays selected, so that typing on replaces it.
        if (!only.text.empty() || !EqualsNoCase(only.name, caret.Before().substr(m_nameColumn)))
            InsertCompletionItem(only, only.kind == ItemKind::Text);
    }
}

void AutoCompletion::CollectCandidates(const CaretLine& caret, Trigger trigger)
{
    const std::wstring_view typed = caret.Before();
    const bool afterBlank = typed.empty() || IsBlank(typed.back());
    const bool anywhere = !(m_options.autoScript & auto_script::OnlyAfterDot);
    m_candidates.clear();
    if (afterBlank && (trigger != Trigger::Command || !anywhere))
        return;

    m_helper.UpdateLocals(std::wstring_view(m_editor.Text()).substr(0, m_editor.Selection().start));
    const auto lists = afterBlank ? CDS_IntelliSenseHelper::Lists{{}, m_helper.GetNoContextLists()}
                                  : m_helper.GetCompletionLists(typed);
    m_line = caret.number;
    m_nameColumn = typed.size() - lists.prefix.size();
    if (m_options.statementTemplates && anywhere && !afterBlank)
        m_candidates = TemplatesStartingWith(Trim(caret.text));
    // "do w" is the start of a template, not of a name.
    if (!m_candidates.empty() && m_nameColumn != IndentOf(typed)) {
        m_nameColumn = IndentOf(typed);
        return;
    }
    for (const CompletionItem* item : lists.items)
        m_candidates.push_back(*item);
}

std::wstring AutoCompletion::RowText(const CompletionItem& item) const
{
    if (!item.IsMethod())
        return item.name;
    const std::wstring returned = m_options.showReturnTypes ? ShownReturnType(TypeNameOf(item.type)) : kNoneChoice;
    return returned == kNoneChoice ? item.text : item.text + L" returns " + returned;
}

void AutoCompletion::ShowCompletionList()
{
    std::ranges::stable_sort(m_candidates, LessNoCase(), &CompletionItem::name);
    std::vector<PopupRow> rows;
    for (const CompletionItem& item : m_candidates)
        rows.push_back({RowText(item), item.kind});
    m_popup.ShowCompletionList(std::move(rows), m_editor.Caret().Before().substr(m_nameColumn),
                               [this](size_t row) { InsertCompletionItem(m_candidates[row]); });
    FilterCompletionList();
}

void AutoCompletion::FilterCompletionList()
{
    if (!IsListOpen())
        return;
    const CaretLine caret = m_editor.Caret();
    if (caret.number != m_line || caret.column < m_nameColumn)
        return m_popup.Close();

    // A blank, "(" or "." ends the name the list was opened for, even where a row goes on with one.
    const std::wstring_view typed = caret.Before().substr(m_nameColumn);
    if (typed.find_first_of(L" (.") != std::wstring_view::npos)
        return m_popup.Close();
    const auto match = std::ranges::find_if(
        m_candidates, [typed](const CompletionItem& item) { return StartsWithNoCase(item.name, typed); });
    if (match != m_candidates.end())
        m_popup.Select(match - m_candidates.begin());
}

bool AutoCompletion::PreTranslateKey(UINT message, WPARAM key)
{
    if (message == WM_KEYDOWN) {
        m_tookLastKey = IsListOpen() && SteersList(key);
        if (m_tookLastKey)
            m_popup.PassKey(key);
        return m_tookLastKey;
    }
    if (message == WM_KEYUP && IsListOpen() && (key == VK_LEFT || key == VK_RIGHT || key == VK_BACK))
        m_popup.Close();
    // The character of a key that chose a row arrives when the list has gone.
    return message == WM_CHAR && (key == L'\t' || key == L'\r') && std::exchange(m_tookLastKey, false);
}

void AutoCompletion::InsertCompletionItem(const CompletionItem& item, bool selectInserted)
{
    const CaretLine caret = m_editor.Caret();
    if (caret.number != m_line || caret.column < m_nameColumn)
        return;
    const std::wstring_view typed = caret.Before().substr(m_nameColumn);
    const size_t end = m_editor.Selection().end;
    std::wstring text = InsertText(item, caret.text, m_nameColumn);

    m_history.RecordInsertion([&] {
        if (caret.text.ends_with(typed) && StartsWithNoCase(text, typed))
            text.erase(0, typed.size());
        else
            m_editor.Select({end - typed.size(), end});
        if (!selectInserted)
            return m_editor.PasteTemplate(text);
        const size_t start = m_editor.Selection().start;
        m_editor->PasteText(text.c_str());
        m_editor.Select({start + (StartsWithNoCase(text, L"event ") ? 6 : 0), start + text.size()});
    });
    m_editor->SetTracking(m_options.automaticPopup);
}

} // namespace kz
