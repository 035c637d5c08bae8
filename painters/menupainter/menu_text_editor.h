#pragma once

#include "painters/menupainter/menu_document.h"
#include "support/winbase/window.h"

namespace kz {

// The box in which an item's label is typed, in either view. Enter keeps the text, Tab also inserts the next item,
// and Escape drops it.
class CKZWS_MenuTextEditor : public KZWnd {
public:
    enum class Ending { Keep, Drop };

    explicit CKZWS_MenuTextEditor(CKZWS_MenuDocument& document) : m_document(document) { m_autoDelete = false; }

    // Edits the current item. Escape takes back an item that has been inserted for this edit.
    void Begin(HWND view, const RECT& bounds, HFONT font, bool inserted);
    void End(Ending ending);
    bool IsOpen() const { return m_item.Get() != nullptr; }

    // While it is open, Cut, Copy, Paste, Delete and Select All mean its text.
    bool RunEditCommand(CommandId command) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool OnKey(WPARAM key);

    CKZWS_MenuDocument& m_document;
    ComPtr<CKZWS_MenuItemInfo> m_item;
    bool m_inserted = false;
};

} // namespace kz
