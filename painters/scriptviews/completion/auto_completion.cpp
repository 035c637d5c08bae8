#include "painters/scriptviews/completion/auto_completion.h"

#include "painters/scriptviews/completion/call_template.h"
#include "painters/scriptviews/completion/statement_templates.h"
#include "painters/scriptviews/script_host.h"
#include "painters/scriptviews/script_prototype.h"
#include "painters/scriptviews/view/edit_history.h"
#include "painters/scriptviews/view/popup_list.h"
#include "support/collections.h"
#include "support/string_ptr.h"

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

template <typename Described>
std::wstring NameOf(Described& described)
{
    KZStringPtr name;
    described.GetName(name.Out());
    return name.ToString();
}

// The part of a variable's name that typing completes.
std::wstring_view CompletedName(std::wstring_view name)
{
    const size_t blank = name.find_last_of(L' ');
    return blank == std::wstring_view::npos ? name : name.substr(blank + 1);
}

} // namespace

AutoCompletion::AutoCompletion(const ScriptHost& host, HostedEditor& editor, EditHistory& history, PopupList& popup)
    : m_host(host), m_editor(editor), m_history(history), m_popup(popup)
{
}

AutoCompletion::~AutoCompletion()
{
    ReleaseHelper();
}

void AutoCompletion::ApplyOptions()
{
    const CompletionOptions before = m_options;
    m_options = CompletionOptions::Read();
    m_editor->SetTrackingInterval(m_options.delay);
    m_editor->SetTracking(m_options.automaticPopup && m_options.autoScript != 0);
    // The engine's catalogues follow every change of the members already; only other settings need new ones.
    if (m_options.autoScript == 0)
        ReleaseHelper();
    else if (!m_helper)
        HasHelper();
    else if (m_options.autoScript != before.autoScript || m_options.autoScriptType != before.autoScriptType)
        Repoint();
}

void AutoCompletion::PointAt(ClassHandle object, ScriptIndex routine)
{
    m_object = object;
    m_routine = routine;
    if (m_helper)
        Repoint();
    else
        HasHelper();
}

void AutoCompletion::MembersChanged(Change change)
{
    const ClassHandle main = m_host.MainObject();
    if (!m_helper || main.IsNone())
        return;
    if (change == Change::Everything)
        return Repoint();
    if (change == Change::Variables)
        m_helper->ReloadVariables(main, m_options.autoScript);
    else
        m_helper->ReloadMethods(main, m_options.autoScript);
    // Either takes the main object's class again, and the variables also lose those of the shown control.
    if (!m_object.IsNone() && !(m_object == main))
        m_helper->SetOtherObject(m_object, m_options.autoScript);
}

void AutoCompletion::Prepare(std::wstring_view script)
{
    if (m_helper)
        m_helper->UpdateLocals(std::wstring(script).c_str());
}

bool AutoCompletion::HasHelper()
{
    if (m_options.autoScript == 0)
        ReleaseHelper();
    const ClassHandle main = m_host.MainObject();
    if (!m_helper && m_options.autoScript != 0 && !main.IsNone()
        && SUCCEEDED(CreateIntelliSenseHelper(m_host.Services(), m_editor.Get(), m_host.Context(), main,
                                              m_options.autoScript, m_options.autoScriptType, &m_helper))
        && !(m_object == main) && !m_object.IsNone())
        Repoint();
    return m_helper != nullptr;
}

void AutoCompletion::ReleaseHelper()
{
    if (!m_helper)
        return;
    // The editor holds the engine as the keeper of its line data.
    if (m_editor.Get())
        m_editor->SetUserDataCallback(nullptr);
    m_helper.Reset();
}

// Tells the engine of the shown script, with the settings as they are.
void AutoCompletion::Repoint()
{
    const ClassHandle main = m_host.MainObject();
    if (main.IsNone())
        return;
    const ClassHandle object = m_object.IsNone() ? main : m_object;
    m_helper->Reset(m_options.autoScript, m_options.autoScriptType, main);
    if (!(object == main))
        m_helper->SetOtherObject(object, m_options.autoScript);
    m_helper->LoadArguments(object, m_routine, m_options.autoScript);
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
    if (m_popup.IsOpen() || !m_helper || m_editor.HasSelection()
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

    const std::wstring script = m_editor.Text().substr(0, m_editor.Selection().start);
    m_helper->UpdateLocals(script.c_str());
    ComPtr<IKZ_List> variables, functions, events;
    wchar_t word[50] = {};
    int prefixLength = 0;
    if (afterBlank) {
        m_helper->GetNoContextLists(script.c_str(), m_host.MainObject(),
                                    m_object.IsNone() ? m_host.MainObject() : m_object, m_routine, &variables,
                                    &functions, &events);
    } else {
        BOOL unchanged = FALSE;
        m_helper->GetCompletionLists(caret.text.c_str(), caret.number, static_cast<int>(caret.column), &variables,
                                     &functions, &events, &unchanged, static_cast<int>(std::size(word)) - 1, word,
                                     &prefixLength, nullptr);
    }
    const std::wstring_view prefix(word);
    m_line = caret.number;
    m_nameColumn = typed.size() - std::min(typed.size(), static_cast<size_t>(prefixLength));
    if (m_options.statementTemplates && anywhere && !afterBlank)
        // The line is matched as it stands but for its indentation, so that a statement in a block is offered too.
        m_candidates = TemplatesStartingWith(caret.text.substr(IndentOf(caret.text)));
    // "do w" is the start of a template, not of a name.
    if (!m_candidates.empty() && m_nameColumn != IndentOf(typed)) {
        m_nameColumn = IndentOf(typed);
        return;
    }
    for (IKZ_List* list : {variables.Get(), functions.Get(), events.Get()})
        TakeCandidates(list, prefix, afterBlank);
}

// The engine hands out all that may follow; the list offers what goes on from the typed prefix.
void AutoCompletion::TakeCandidates(IKZ_List* list, std::wstring_view prefix, bool everything)
{
    for (const auto& member : ItemsOf<IUnknown>(list)) {
        CompletionItem item{ItemKind::Property, {}, {}, {}, member};
        if (const auto variable = QueryAs<IMT_VariableQuery>(member)) {
            item.name = NameOf(*variable.Get());
        } else if (const auto method = QueryAs<IMT_MethodQuery>(member)) {
            item.kind = ItemKind::Function;
            item.name = NameOf(*method.Get());
            KZStringPtr prototype;
            method->GetPrototypeText(prototype.Out());
            item.text = prototype.ToString();
            method->QueryReturnType(IID_PPV_ARGS(&item.type));
        } else {
            continue;
        }
        int kind = static_cast<int>(item.kind);
        m_helper->GetItemKind(member.Get(), &kind);
        item.kind = static_cast<ItemKind>(kind);
        if (everything || StartsWithNoCase(CompletedName(item.name), prefix))
            m_candidates.push_back(std::move(item));
    }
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
    m_popup.SelectStartingWith(typed);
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

std::wstring AutoCompletion::InsertText(const CompletionItem& item, const CaretLine& caret) const
{
    KZStringPtr text;
    // A statement is plain text, which the engine does not know.
    const std::wstring inserted =
        !item.member
                || m_helper->GetInsertText(item.member.Get(), caret.text.c_str(), static_cast<int>(caret.column),
                                           text.Out(), nullptr, nullptr)
                       == E_UNEXPECTED
            ? IndentLike(item.text, caret.text)
            : text.ToString();
    return PastesLowercase() ? inserted : ToUpper(inserted);
}

void AutoCompletion::InsertCompletionItem(const CompletionItem& item, bool selectInserted)
{
    const CaretLine caret = m_editor.Caret();
    // Selected text is the user's: nothing is put in over it.
    if (caret.number != m_line || caret.column < m_nameColumn || (item.member && !m_helper) || m_editor.HasSelection())
        return;
    const std::wstring_view typed = caret.Before().substr(m_nameColumn);
    const size_t end = m_editor.Selection().end;
    std::wstring text = InsertText(item, caret);
    if (text.empty())
        return;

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
    m_host.Publish(event::Modified);
    m_editor->SetTracking(m_options.automaticPopup);
}

} // namespace kz
