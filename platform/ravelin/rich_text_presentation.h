#pragma once

// A Ravelin object of style "richtext" shows its rows as a rich text document: one document a row, whose input
// fields are named like the object's columns and computed fields. The document is a window of the rich text
// library, loaded by name; the control gives it the object's rows and takes its events as its own.

#include "kz/ravelin/object.h"

namespace kz {

class RichTextPresentation {
public:
    // Whether an object asks to be shown so ("ravelin(style=richtext ...)").
    static bool Wanted(const RavelinObject& object);
    // The document window over the control's client area; null when the rich text library is not there.
    static HWND Create(HWND control, const RavelinObject& object);
    // The rows were retrieved (attached) or changed (the current one is shown again).
    static void RowsRetrieved(HWND presentation);
    static void RowsChanged(HWND presentation);
    // Prints one document a row, with the object's print settings; false when nothing was printed.
    static bool Print(HWND presentation);
};

} // namespace kz
