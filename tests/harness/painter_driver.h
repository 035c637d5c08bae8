#pragma once

#include "kz/painters/surface.h"
#include "kz/shell/entry.h"
#include "tests/harness/ide.h"

#include <commctrl.h>
#include <initializer_list>
#include <utility>

namespace kz::test {

// The surface context to which a surface window is bound, through its window property; null for another window.
inline SurfaceContext* SurfaceBoundTo(HWND surface)
{
    const auto* binding = static_cast<const KZWS_SurfaceBinding*>(GetPropW(surface, L"PROP_KZWSSURFACE"));
    return binding ? binding->surface : nullptr;
}

// The sheet of a window, user object or menu painter, used as a person would.
class PainterDriver {
public:
    // Waits for the active sheet whose title contains the text.
    explicit PainterDriver(const IdeDriver& ide, const std::wstring& title = L"");

    Control Sheet() const { return m_sheet; }
    void Command(UINT command) const { m_ide.Command(command); }
    // A view that is in front, by the start of its caption.
    Control Pane(const std::wstring& caption) const;

    // The window in which the controls lie. Points are in its pixels.
    Control Surface() const;
    void Place(UINT tool, POINT point) const;
    // Places a control, checks the name it is given and sets its properties in order (label, typed value).
    void Place(UINT tool, POINT point, const std::wstring& name,
               std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> properties) const;
    void ClickSurface(POINT point, Held held = {}) const;

    // Rows of the properties view are named by their labels; values are as the row shows them.
    Control Properties() const;
    std::wstring Property(const std::wstring& label) const;
    // Puts the keyboard on the row.
    void GoToProperty(const std::wstring& label) const;
    void SetProperty(const std::wstring& label, const std::wstring& typed) const;

    // Fills in the dialog that a save command has opened.
    static void AnswerSaveDialog(const std::wstring& name);
    // For a sheet without changes.
    void Close() const;

private:
    const IdeDriver& m_ide;
    Control m_sheet;
};

// Makes a new standard visual user object of that type as a person would: the New link, then the type dialog.
inline PainterDriver NewStandardVisualUserObject(const HostedIde& ide, const std::wstring& type)
{
    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=sv"); });
    const Control dialog = WaitForDialog(L"Select Standard Visual Type");
    dialog.OfClass(WC_LISTBOXW).Select(type);
    dialog.Push(L"OK");
    return PainterDriver(ide, L"Untitled");
}

// Brings the page of that title in a painter's tabbed lower panes forward by clicking its tab, and answers its pane.
Control ShowPage(const Control& sheet, const std::wstring& title);

} // namespace kz::test
