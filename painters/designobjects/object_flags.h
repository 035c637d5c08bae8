// The three flag words of a design object.
#pragma once

#include "kz/base.h"

namespace kz {

// CDS_Object::m_style: the state of the object's Boolean properties, and which properties it has.
namespace style_bit {
constexpr DWORD Visible = 0x1;
constexpr DWORD Enabled = 0x2;
constexpr DWORD Default = 0x4;
constexpr DWORD Cancel = 0x8;
constexpr DWORD HasPointer = 0x20;
constexpr DWORD HasFont = 0x40;
constexpr DWORD TitleBar = 0x80;
constexpr DWORD HasText = 0x100;
constexpr DWORD HasEnabled = 0x200;
constexpr DWORD Border = 0x400;
constexpr DWORD ControlMenu = 0x800;
constexpr DWORD Resizable = 0x1000;
constexpr DWORD HScrollBar = 0x2000;
constexpr DWORD VScrollBar = 0x4000;
constexpr DWORD MaxBox = 0x8000;
constexpr DWORD MinBox = 0x10000;
constexpr DWORD Tracking = 0x20000; // between BeginTracking and EndTracking
constexpr DWORD Password = 0x40000;
constexpr DWORD AutoHScroll = 0x80000;
constexpr DWORD AutoVScroll = 0x100000;
constexpr DWORD AlignRight = 0x200000;
constexpr DWORD AlignCenter = 0x400000;
constexpr DWORD LowerCase = 0x800000;
constexpr DWORD UpperCase = 0x1000000;
constexpr DWORD HasInnerObjects = 0x2000000;
constexpr DWORD Sorted = 0x4000000;
constexpr DWORD Windowless = 0x8000000; // a drawing object, painted by its container
constexpr DWORD Automatic = 0x10000000;
constexpr DWORD Checked = 0x20000000;
constexpr DWORD LeftText = 0x40000000;
constexpr DWORD Drawing = 0x80000000;
} // namespace style_bit

// CDS_Object::m_state: how the object's class is bound, and further Boolean properties.
namespace state_bit {
constexpr DWORD ThirdState = 0x1;
constexpr DWORD Inherited = 0x2; // the control comes from the painted object's ancestor
constexpr DWORD ThreeState = 0x4;
constexpr DWORD MultiSelect = 0x8;
constexpr DWORD StandardSize = 0x10;
constexpr DWORD AllowEdit = 0x20;
constexpr DWORD ShowList = 0x40;
constexpr DWORD HasCounterpart = 0x80;
constexpr DWORD External = 0x100;
constexpr DWORD SplitScroll = 0x200;
constexpr DWORD LiveScroll = 0x400;
constexpr DWORD BringToTop = 0x800;
constexpr DWORD InnerObject = 0x1000;
constexpr DWORD HideSelection = 0x4000;
constexpr DWORD ExtendedSelect = 0x8000;
constexpr DWORD DisableNoScroll = 0x10000;
constexpr DWORD HasOleObject = 0x20000;
constexpr DWORD IgnoreDefaultButton = 0x40000;
constexpr DWORD DeclaredPage = 0x80000;
constexpr DWORD Nested = 0x100000;
constexpr DWORD UserObjectPage = 0x200000; // a page that is a user object of its own
constexpr DWORD RightToLeft = 0x400000;
constexpr DWORD InPaintedGroup = 0x20000000;
constexpr DWORD TabPage = DeclaredPage | UserObjectPage;
} // namespace state_bit

// CDS_Object::m_kind: what a top-level object is. A nested object has none of these.
namespace kind_bit {
constexpr DWORD ResponseWindow = 0x1;
constexpr DWORD Visible = 0x2;
constexpr DWORD MdiFrame = 0x4;
constexpr DWORD MdiFrameWithHelp = 0x8;
constexpr DWORD DragAuto = 0x10;
constexpr DWORD Minimized = 0x20;
constexpr DWORD Maximized = 0x40;
constexpr DWORD Descendant = 0x80; // of a user-defined class
constexpr DWORD MainWindow = 0x100;
constexpr DWORD CustomVisual = 0x200;
constexpr DWORD StandardVisual = 0x400;
constexpr DWORD Tab = 0x800;
constexpr DWORD ExternalVisual = 0x1000;
constexpr DWORD CustomClass = 0x2000;
constexpr DWORD StandardClass = 0x8000;
constexpr DWORD ChildWindow = 0x10000;
constexpr DWORD PopupWindow = 0x20000;
constexpr DWORD Menu = 0x40000;
constexpr DWORD AnyMdiFrame = MdiFrame | MdiFrameWithHelp;
constexpr DWORD VisualUserObject = CustomVisual | StandardVisual | Tab | ExternalVisual;
constexpr DWORD NonVisual = CustomClass | StandardClass;
constexpr DWORD WithoutLayout = NonVisual | StandardVisual | ExternalVisual;
} // namespace kind_bit

} // namespace kz
