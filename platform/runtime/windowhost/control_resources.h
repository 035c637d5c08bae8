// What the host keeps for a control record, and the link from a window to its record.
#pragma once

#include <vector>

#include "kz/runtime/run.h"
#include "kz/runtime/window_host.h"
#include "platform/runtime/windowhost/picture.h"

namespace kz {

namespace vm {
class LiveControl;

using SharedFont = std::shared_ptr<HFONT__>;
using UniqueWindow = Unique<HWND, DestroyWindow>;
} // namespace vm

struct ControlResources {
    WindowHost* host = nullptr;
    vm::LiveControl* live = nullptr; // in a running application
    vm::SharedFont font;
    vm::SharedFont secondFont; // of a date picker's calendar, or of a tab's selected item
    UniqueBrush brush;
    COLORREF brushColor = CLR_INVALID;
    UniqueBrush seeThrough; // a picture of what lies behind a transparent control
    vm::Picture picture;
    vm::Picture disabledPicture;
    UniqueImageList pictures;
    UniqueImageList smallPictures;
    UniqueImageList statePictures;
    vm::UniqueWindow tip;
    int tipItem = -1;                 // the tab item whose tip it is
    UniqueModule library;             // of an external user object
    POINT scrolled{};                 // how far a container's content is scrolled
    RECT toolbarRoom{};               // what a window's toolbars take of its client area, on each side
    std::vector<HTREEITEM> treeItems; // by the handles that scripts know, from 1
    HWND mdiClient = nullptr;
    std::wstring textAtFocus;                // what an edit held when it got the focus
    std::vector<std::vector<POINT>> strokes; // drawn on an ink picture
};

namespace vm {

// Null for a window that the host did not make.
ControlRecord* RecordOf(HWND window);
ControlResources& ResourcesOf(WindowHost* host, ControlRecord& record);
// Makes the window the record's own, and applies the record to it.
void AdoptWindow(WindowHost* host, ControlRecord& record, HWND window);
// Parts the record from its window, which stays.
HWND ReleaseWindow(ControlRecord& record);

// How far a container's content lies up and to the left of where its controls say: as far as it is scrolled, less the
// room of its toolbars at the top and the left. Nothing for a window that the host did not make.
POINT ContentScroll(HWND container);
// The client area less the toolbars.
RECT ContentRect(const ControlRecord& container);

// Controls of one description share one font. The height is in points.
SharedFont FontFor(LOGFONTW description);
HBRUSH BackgroundBrush(const ControlRecord& record);
// Fills the client area with the control's colour, or with what lies behind it when that is transparent.
void PaintBackground(const ControlRecord& record, HDC dc);
// Shows a text when the pointer rests on the control; an empty one shows nothing.
void SetGlintTip(ControlRecord& record, const ControlText& tipText);

} // namespace vm
} // namespace kz
