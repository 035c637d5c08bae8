// What the host does for each kind of control.
#pragma once

#include <vector>

#include "kz/runtime/control_blocks.h"

namespace kz::vm {

struct ControlKind {
    TypeId type;
    const wchar_t* windowClass;             // null for a drawing object
    void (*refresh)(ControlRecord& record); // applies the block; the record has resources, but perhaps no window
};

const ControlKind& KindOf(TypeId type);

constexpr wchar_t kWindowClass[] = L"KZWindow170";
constexpr wchar_t kPaintedClass[] = L"KZStatic170";
constexpr wchar_t kEditMaskClass[] = L"KZEditMask170";
constexpr wchar_t kTabClass[] = L"KZTab170";

// Registers the classes above and that of user objects, once.
void RegisterWindowClasses();

// The record of an instance, but for its window and its children.
ControlSettings ReadSettings(const RuntimeObject& instance, TypeId kind);
// For a control that has no instance.
ControlBlockPtr NewOleBlock();

constexpr bool IsDropDown(TypeId kind)
{
    return kind == systype::DropDownListBox || kind == systype::DropDownPictureListBox;
}

constexpr bool IsListBox(TypeId kind)
{
    return kind == systype::ListBox || kind == systype::PictureListBox;
}

constexpr bool IsPushButton(TypeId kind)
{
    return kind == systype::CommandButton || kind == systype::PictureButton;
}

constexpr bool IsEdit(TypeId kind)
{
    return kind == systype::SingleLineEdit || kind == systype::MultiLineEdit || kind == systype::EditMask
           || kind == systype::InkEdit;
}

constexpr bool IsOleControl(TypeId kind)
{
    return kind == systype::OleControl || kind == systype::OleCustomControl;
}

// Tab stops are given in characters.
std::vector<int> TabStopsInDialogUnits(const IntList& characters);
// `message` is MCM_SETCOLOR or DTM_SETMCCOLOR.
void SetCalendarColors(HWND window, UINT message, const CalendarColors& colors);

// A script's dates and times count microseconds from the start of 1900.
SYSTEMTIME CalendarTimeOf(std::int64_t moment);
std::int64_t MomentOf(const SYSTEMTIME& time);

} // namespace kz::vm
