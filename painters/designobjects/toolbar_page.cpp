// The property page "ToolBar" of a painted window.
#include "kz/shell/help.h"
#include "painters/designobjects/control_services.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/resources.h"
#include "painters/surface/captions.h"
#include "support/window.h"

namespace kz {
namespace {

// Moves the toolbar settings of the painter's main object between its WindowToolbar and a property
// page. WM_INITDIALOG stores the surface in the dialog's user data and fills the controls;
// PSN_APPLY reads them back and replaces the settings as a whole, or refuses and leaves them
// untouched.
constexpr UINT kHelpTopic = 251;

// By ToolbarAlignment.
constexpr int kAlignmentButtons[] = {toolbar_page::Left, toolbar_page::Top, toolbar_page::Right, toolbar_page::Bottom,
                                     toolbar_page::Float};

// Pairs an edit control with a member of WindowToolbar, so that loading and storing run over the
// same table.
struct NumberField {
    int edit;
    int WindowToolbar::*value;
};

constexpr NumberField kNumbers[] = {
    {toolbar_page::X, &WindowToolbar::x},
    {toolbar_page::Y, &WindowToolbar::y},
    {toolbar_page::Width, &WindowToolbar::width},
    {toolbar_page::Height, &WindowToolbar::height},
};

void Load(HWND page, const WindowToolbar& toolbar)
{
    for (const NumberField& field : kNumbers)
        SetDlgItemInt(page, field.edit, toolbar.*field.value, TRUE);
    CheckDlgButton(page, toolbar_page::Visible, toolbar.visible);
    // A value outside the enumeration is shown as Top; it would otherwise index past the button
    // table.
    const auto alignment = toolbar.alignment < ToolbarAlignment::Left || toolbar.alignment > ToolbarAlignment::Floating
                               ? ToolbarAlignment::Top
                               : toolbar.alignment;
    // Takes the lowest and highest button id, so the ids of the alignment buttons must lie between
    // Bottom and Top.
    CheckRadioButton(page, toolbar_page::Bottom, toolbar_page::Top, kAlignmentButtons[static_cast<size_t>(alignment)]);
}

bool Store(HWND page, SurfaceContext& surface)
{
    // Filled as a local copy, so an early return for a bad number changes nothing in the document.
    WindowToolbar toolbar;
    for (const NumberField& field : kNumbers) {
        const HWND edit = GetDlgItem(page, field.edit);
        // Text without a leading number reads as 0 and is accepted; "-5" is refused, and its text
        // is selected for retyping.
        toolbar.*field.value = _wtoi(WindowText(edit).c_str());
        if (toolbar.*field.value < 0) {
            KZWS_SurfaceMessageBox(surface, page, text::NotAValidNumber, MB_ICONEXCLAMATION);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            SendMessageW(edit, EM_SCROLLCARET, 0, 0);
            SetFocus(edit);
            return false;
        }
    }
    toolbar.visible = IsDlgButtonChecked(page, toolbar_page::Visible);
    for (size_t alignment = 0; alignment < std::size(kAlignmentButtons); ++alignment) {
        if (IsDlgButtonChecked(page, kAlignmentButtons[alignment]))
            toolbar.alignment = static_cast<ToolbarAlignment>(alignment);
    }
    surface.document.Main()->m_toolbar = toolbar;
    return true;
}

INT_PTR OnNotify(HWND page, SurfaceContext& surface, UINT code)
{
    if (code == PSN_HELP)
        KZ_HelpForDialogEx(surface.context, kHelpTopic);
    if (code != PSN_APPLY)
        return FALSE;
    const bool stored = Store(page, surface);
    if (stored)
        PropSheet_UnChanged(GetParent(page), page);
    // A dialog procedure hands back its notification result through DWLP_MSGRESULT and returns
    // TRUE. PSNRET_INVALID stops the apply and keeps the page in front.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, stored ? PSNRET_NOERROR : PSNRET_INVALID);
    return TRUE;
}

} // namespace

INT_PTR CALLBACK KZWS_DlgTBProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* surface = FromParam<SurfaceContext>(GetWindowLongPtrW(page, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // The property sheet passes the page's PROPSHEETPAGEW here, and its lParam carries the
        // surface.
        surface = FromParam<SurfaceContext>(FromParam<PROPSHEETPAGEW>(lParam)->lParam);
        SetWindowLongPtrW(page, DWLP_USER, AsParam(surface));
        Load(page, surface->document.Main()->m_toolbar);
        PropSheet_UnChanged(GetParent(page), page);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) >= toolbar_page::Bottom && LOWORD(wParam) <= toolbar_page::Top)
            CheckRadioButton(page, toolbar_page::Bottom, toolbar_page::Top, LOWORD(wParam));
        return FALSE;
    // Until WM_INITDIALOG has run the user data is null, so earlier notifications are left alone.
    case WM_NOTIFY: return surface ? OnNotify(page, *surface, FromParam<NMHDR>(lParam)->code) : FALSE;
    default: return FALSE;
    }
}

} // namespace kz
