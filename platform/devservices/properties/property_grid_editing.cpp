// How the grid changes values.

#include "platform/devservices/properties/property_grid.h"
#include "platform/devservices/properties/resources.h"
#include "platform/devservices/properties/value_dialogs.h"
#include "support/window.h"

namespace kz {

// Closes the text editor and enters what was typed. True means that the caller may go on: no
// editor was open, closing it gave no text, or Enter took the value. False means that the value
// was not taken, and OnEditorKey then neither moves nor opens a list.
bool PropertyGrid::FinishEditing()
{
    if (!m_textEditor->IsOpen())
        return true;
    // The local reference keeps the item alive through Enter, since committing a value can lead
    // the painter to load another selection.
    const ComPtr<PropertyItem> item = std::move(m_edited);
    const std::optional<std::wstring> typed = m_textEditor->Close();
    if (!typed)
        return true;
    const Descriptor& descriptor = item->Description();
    const std::optional<std::wstring> value =
        descriptor.style == RowStyle::DateTime ? NormalizeDate(descriptor.dateKind, *typed) : descriptor.Parse(*typed);
    if (!value)
        Refuse(*item.Get(), *typed);
    return value && Enter(*item.Get(), *value);
}

void PropertyGrid::CancelEditing()
{
    m_textEditor->Close();
    m_choiceEditor->Close();
    m_edited.Reset();
}

void PropertyGrid::OnEditorKey(UINT key)
{
    if (key == VK_ESCAPE)
        return CancelEditing();
    // The selection has to be read while the editor still exists, because FinishEditing closes it.
    // EM_GETSEL packs the start into the low word and the end into the high word.
    const auto selection = static_cast<DWORD>(SendMessageW(m_textEditor->Window(), EM_GETSEL, 0, 0));
    if (!FinishEditing())
        return;
    if (key == VK_UP || key == VK_DOWN) {
        MoveTo(CurrentIndex() + (key == VK_UP ? -1 : 1));
    } else if (key == VK_TAB) {
        OnKeyDown(key);
    } else if (key == VK_F4) {
        OpenList();
        // This must follow OpenList, which sets m_typedSelection to the whole text.
        m_typedSelection = selection;
    }
}

// Takes what the choice editor came to; a null choice leaves the value as it was.
void PropertyGrid::OnChoiceMade(const Choice* choice)
{
    const ComPtr<PropertyItem> item = std::move(m_edited);
    if (!choice || !item)
        return;
    std::wstring value = choice->value;
    if (item->Description().replaceSelection) {
        value = item->Value().value_or(L"");
        // The stored value can be shorter than the text in which the selection was made, and
        // replace throws for a start past the end, so the start is capped. With "abcdef", a
        // selection from 2 to 4 and the choice "X", the result is "abXef".
        const size_t start = std::min<size_t>(LOWORD(m_typedSelection), value.size());
        value.replace(start, HIWORD(m_typedSelection) - LOWORD(m_typedSelection), choice->value);
    }
    Enter(*item.Get(), value);
}

// Typing starts a text afresh, toggles a check box or finds a choice by its first letter.
void PropertyGrid::OnChar(wchar_t character)
{
    const ComPtr<PropertyItem> item = EditableItem();
    if (character < L' ' && character != VK_BACK)
        return;
    if (BeginTyping()) {
        // The character that opened the editor is passed on to it, or the first keystroke would be
        // lost.
        SendMessageW(m_textEditor->Window(), WM_CHAR, character, 0);
    } else if (character == L' ') {
        BeginEditing();
    } else if (item && item->Description().style == RowStyle::Choice) {
        OpenList();
        SendMessageW(m_choiceEditor->Window(), WM_CHAR, character, 0);
    }
}

// What a click on the value, Enter and the space bar do.
void PropertyGrid::BeginEditing()
{
    const GridRow* row = CurrentRow();
    if (row && row->IsHeading())
        return SetCollapsed(std::wstring(row->group), !row->collapsed);
    const ComPtr<PropertyItem> item = EditableItem();
    if (!item || BeginTyping())
        return;
    const Descriptor& descriptor = item->Description();
    // Objects that differ read as an empty text here, so a mixed box normally turns to the true
    // value first.
    if (descriptor.style == RowStyle::Boolean)
        Enter(*item.Get(), item->IsTrue() ? descriptor.falseValue : descriptor.trueValue);
    else
        OpenList();
}

// A text of several lines would not survive the one line of the editor.
bool PropertyGrid::BeginTyping()
{
    const ComPtr<PropertyItem> item = EditableItem();
    const std::wstring text = item ? CurrentRow()->DisplayedValue() : L"";
    if (!item || !item->Description().IsTypable() || text.find_first_of(L"\r\n") != text.npos)
        return false;
    MoveTo(CurrentIndex());
    m_edited = item;
    m_textEditor->Open(CurrentParts().value, text, item->Description().maxLength);
    return true;
}

// A row without a list opens its dialog.
void PropertyGrid::OpenList()
{
    const ComPtr<PropertyItem> item = EditableItem();
    if (!item || !item->Description().HasList())
        return OpenDialog();
    MoveTo(CurrentIndex());
    const RowParts parts = CurrentParts();
    m_edited = item;
    // Without a selection from the text editor the range runs from 0 to 65535, so a choice that
    // replaces the selection replaces up to that many characters from the start.
    m_typedSelection = MAKELONG(0, USHRT_MAX);
    m_choiceEditor->Open({parts.label.right, parts.label.top, parts.listButton.right, parts.label.bottom},
                         item->Description(), item->Value().value_or(L""));
}

void PropertyGrid::OpenDialog()
{
    const ComPtr<PropertyItem> item = EditableItem();
    if (!item)
        return;
    const Descriptor& descriptor = item->Description();
    std::optional<std::wstring> value;
    // Command and EditDialog rows are run by the painter through the list; the others use the
    // view's own dialogs. A typable Text row gets here from BeginEditing when its text has line
    // breaks and it has no list, because BeginTyping turns it down.
    if (descriptor.style == RowStyle::Command || descriptor.style == RowStyle::EditDialog)
        value = m_list.RunDialog(*item.Get());
    else if (descriptor.HasDialog() || (descriptor.style == RowStyle::Text && descriptor.IsTypable()))
        value = EditValueInDialog(GetAncestor(Window(), GA_ROOT), descriptor, item->Value().value_or(L""));
    if (value)
        Enter(*item.Get(), *value);
    SetFocus(Window());
}

void PropertyGrid::StepChoice(int step)
{
    const ComPtr<PropertyItem> item = EditableItem();
    if (!item || item->Description().style != RowStyle::Choice)
        return;
    const std::vector<Choice>& choices = item->Description().choices;
    const std::wstring value = item->Value().value_or(L"");
    const auto current = std::ranges::find_if(choices, [&](const Choice& c) { return EqualsNoCase(c.value, value); });
    // A value that is not among the choices goes to the first one, whatever the step. From index 2
    // of three choices a step of 1 gives 3, which is out of range and changes nothing; the steps
    // do not wrap round.
    const auto index = current == choices.end() ? 0 : current - choices.begin() + step;
    // The choice is copied because Enter can run painter code that alters the item's choices while
    // the value is still in use.
    if (index >= 0 && index < std::ssize(choices))
        Enter(*item.Get(), std::wstring(choices[index].value));
}

bool PropertyGrid::Enter(PropertyItem& item, const std::wstring& value)
{
    // Objects that differ have no common value, which equals no text, so even an empty text is
    // then committed to them.
    if (item.Value() == value)
        return true;
    const HRESULT result = m_list.Commit(item, value);
    if (SUCCEEDED(result))
        return true;
    if (result != E_ABORT)
        Refuse(item, item.Description().Display(value));
    return false;
}

// The message waits its turn: the focus may be on its way to another window.
void PropertyGrid::Refuse(const PropertyItem& item, const std::wstring& typed)
{
    const Descriptor& descriptor = item.Description();
    // The text is put together now, as the item and the typed value need not outlive this call,
    // while the posted message is handled later.
    m_refusal = FormatText(text::ValueRefused, typed, descriptor.label);
    // The range is added only when the descriptor itself cannot parse the number. A number that
    // parses but is refused by the object gets no hint about the range.
    if (descriptor.style == RowStyle::Number && descriptor.wholeNumber && !descriptor.Parse(typed))
        m_refusal +=
            FormatText(text::NumberRange, std::to_wstring(descriptor.minimum), std::to_wstring(descriptor.maximum));
    PostMessageW(Window(), kRefusalMessage, 0, 0);
}

} // namespace kz
