#pragma once

// The word-processing control that the rich text window hosts: its four control classes, each made by its module's
// class factory, and the dispatch interface on which the text control fires its events. Everything else is
// reached by member name through IDispatch.

#include "kz/base.h"

namespace kz {

// The module file, looked for beside the runtime or the rich text library, first in their "rtc" folder.
inline constexpr wchar_t kWordProcessorFile[] = L"tp4ole15.ocx";

inline constexpr GUID CLSID_WordProcessorText = MakeGuid("{CC801001-C931-11DE-A4F8-0013D350667C}");
inline constexpr GUID CLSID_WordProcessorButtonBar = MakeGuid("{CC801009-C931-11DE-A4F8-0013D350667C}");
inline constexpr GUID CLSID_WordProcessorRuler = MakeGuid("{CC80100D-C931-11DE-A4F8-0013D350667C}");
inline constexpr GUID CLSID_WordProcessorStatusBar = MakeGuid("{CC801011-C931-11DE-A4F8-0013D350667C}");

// The text control's outgoing interface (an IDispatch): the event ids are its dispatch ids.
inline constexpr GUID DIID_WordProcessorEvents = MakeGuid("{CC801008-C931-11DE-A4F8-0013D350667C}");

// Messages of the text control's window about its current field (wParam and lParam 0): its attribute flags as the
// host numbers them (4 changeable) and its width in thousandths of the unit (0: it grows with its text).
inline constexpr UINT kFieldFlagsMessage = 1104;
inline constexpr UINT kFieldWidthMessage = 1366;

} // namespace kz
