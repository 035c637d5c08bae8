#include "platform/runtime/windowhost/keyboard.h"

#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/live_control.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

using Controls = std::vector<const ControlRecord*>;

bool IsUsable(const ControlRecord& control)
{
    return control.window && (GetWindowLongW(control.window, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

// Every control that can be used now, in tab order; those without a place in it come first.
void Collect(const ControlRecord& container, Controls& controls)
{
    Controls children;
    for (const ControlRecord* child = container.firstChild; child; child = child->nextSibling) {
        if (IsUsable(*child))
            children.push_back(child);
    }
    std::ranges::stable_sort(children, {}, &ControlRecord::tabOrder);
    for (const ControlRecord* child : children) {
        controls.push_back(child);
        Collect(*child, controls);
    }
}

Controls UsableControls(const ControlRecord& window)
{
    Controls controls;
    Collect(window, controls);
    return controls;
}

// A group box passes the focus on to its checked radio button.
HWND FocusTarget(const ControlRecord& control)
{
    if (control.kind != systype::GroupBox)
        return control.kind == systype::UserObject && control.firstChild ? nullptr : control.window;
    HWND target = nullptr;
    for (const ControlRecord* button : RadioGroup(*control.parent, &control)) {
        if (IsUsable(*button) && (!target || SendMessageW(button->window, BM_GETCHECK, 0, 0)))
            target = button->window;
    }
    return target;
}

std::vector<HWND> TabStops(const ControlRecord& window)
{
    std::vector<HWND> stops;
    for (const ControlRecord* control : UsableControls(window)) {
        const HWND target = control->tabOrder > 0 ? FocusTarget(*control) : nullptr;
        if (target && std::ranges::find(stops, target) == stops.end())
            stops.push_back(target);
    }
    return stops;
}

const ControlRecord* ControlHolding(HWND window)
{
    while (window && !RecordOf(window))
        window = GetParent(window);
    return RecordOf(window);
}

void Focus(HWND window)
{
    const ControlRecord* control = RecordOf(window);
    if (control && (control->kind == systype::SingleLineEdit || control->kind == systype::EditMask))
        SendMessageW(window, EM_SETSEL, 0, -1);
    SetFocus(window);
}

template <class Predicate>
const ControlRecord* FindControl(const ControlRecord& window, Predicate wanted)
{
    const Controls controls = UsableControls(window);
    const auto found = std::ranges::find_if(controls, [&](const ControlRecord* control) { return wanted(*control); });
    return found == controls.end() ? nullptr : *found;
}

const ControlRecord* FindButton(const ControlRecord& window, bool ButtonBlock::*role)
{
    return FindControl(window, [&](const ControlRecord& control) {
        return IsPushButton(control.kind) && control.Block<ButtonBlock>().*role;
    });
}

bool Press(HWND button)
{
    if (button)
        SendMessageW(button, BM_CLICK, 0, 0);
    return button != nullptr;
}

bool OnEnter(const ControlRecord& window, const ControlRecord& focused)
{
    if (IsPushButton(focused.kind))
        return Press(focused.window);
    const ControlRecord* button = FindButton(window, &ButtonBlock::isDefault);
    const bool takesLines =
        focused.kind == systype::InkEdit
        || (focused.kind == systype::MultiLineEdit && (!button || focused.Block<EditBlock>().ignoreDefaultButton));
    if (takesLines)
        return false;
    const HWND target = button ? button->window : nullptr;
    const LiveControl::Hold hold = focused.resources->live->Keep();
    hold.control->CommitText();
    return Press(target) || IsEdit(focused.kind);
}

bool OnRadioArrow(const ControlRecord& focused, bool backwards)
{
    auto group = RadioGroup(*focused.parent, GroupBoxOf(focused));
    std::erase_if(group, [](const ControlRecord* button) { return !IsUsable(*button); });
    const auto place = std::ranges::find(group, &focused) - group.begin();
    return !group.empty() && Press(group[(place + (backwards ? group.size() - 1 : 1)) % group.size()]->window);
}

bool OnAccelerator(const ControlRecord& window, wchar_t key)
{
    const ControlRecord* control = FindControl(window, [&](const ControlRecord& candidate) {
        if (candidate.accelerator != 0)
            return FoldCase(static_cast<wchar_t>(candidate.accelerator)) == FoldCase(key);
        const std::wstring label = ReplaceAll(candidate.text.c_str(), L"&&", L"");
        const wchar_t mnemonic[] = {L'&', key, 0};
        return KindOf(candidate.kind).windowClass == std::wstring_view(WC_BUTTONW)
               && FindNoCase(label, mnemonic) != label.npos;
    });
    const HWND target = control ? FocusTarget(*control) : nullptr;
    if (!target)
        return false;
    control->accelerator != 0 || control->kind == systype::GroupBox ? Focus(target) : void(Press(target));
    return true;
}

} // namespace

HWND FirstTabStop(const ControlRecord& window)
{
    const std::vector<HWND> stops = TabStops(window);
    return stops.empty() ? nullptr : stops.front();
}

void FocusNextControl(HWND from, bool backwards)
{
    const ControlRecord* current = ControlHolding(from);
    const ControlRecord* window = current;
    while (window && window->parent)
        window = window->parent;
    const std::vector<HWND> stops = window ? TabStops(*window) : std::vector<HWND>();
    if (stops.empty())
        return;
    const size_t place = std::ranges::find(stops, current->window) - stops.begin();
    Focus(stops[place == stops.size() ? 0 : (place + (backwards ? stops.size() - 1 : 1)) % stops.size()]);
}

bool TranslateDialogKey(const ControlRecord& window, const MSG& message)
{
    if (message.message == WM_SYSCHAR)
        return OnAccelerator(window, static_cast<wchar_t>(message.wParam));
    const ControlRecord* focused = ControlHolding(message.hwnd);
    if (message.message != WM_KEYDOWN || !focused)
        return false;
    // An open list, and the edit box of a label, want Enter and Escape for themselves.
    if (IsDropDown(focused->kind) ? SendMessageW(focused->window, CB_GETDROPPEDSTATE, 0, 0)
                                  : focused->window != message.hwnd)
        return false;

    switch (message.wParam) {
    case VK_TAB:
        if (!IsKeyDown(VK_CONTROL))
            FocusNextControl(message.hwnd, IsKeyDown(VK_SHIFT));
        return !IsKeyDown(VK_CONTROL);
    case VK_RETURN: return OnEnter(window, *focused);
    case VK_ESCAPE: {
        const ControlRecord* cancel = FindButton(window, &ButtonBlock::cancel);
        return cancel && Press(cancel->window);
    }
    case VK_UP:
    case VK_LEFT:
    case VK_DOWN:
    case VK_RIGHT:
        // A control on a menu's toolbar has no container, and no group.
        return focused->kind == systype::RadioButton && focused->parent
               && OnRadioArrow(*focused, message.wParam == VK_UP || message.wParam == VK_LEFT);
    default: return false;
    }
}

} // namespace kz::vm
