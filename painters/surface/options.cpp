/*
 * Shows the painter's options as a property sheet and keeps the grid, 3D and name prefix settings
 * in the painter's profile section. KZWS_PainterOptions gathers the pages, and the dialog
 * procedures defined here hand their messages to RoutePageMessage with a pair of functions that
 * fill the page and apply it. Applying updates the surface and writes the settings, which the read
 * functions fetch back. The general page and the prefix pages carry the surface's address, so the
 * surface must outlive the sheet.
 */
#include "painters/surface/options.h"

#include "kz/ravelin/painter.h"
#include "kz/shared/dialogs.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/scriptviews/option_pages.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/name_prefixes.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/surface_resources.h"
#include "support/path.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr int kDefaultGridSize = 8;
constexpr int kLongestPrefix = 17;

enum PageId : UINT {
    kGeneralPage = surface_options::GeneralPage,
    kFirstPrefixesPage = surface_options::FirstPrefixesPage,
    kSecondPrefixesPage = surface_options::SecondPrefixesPage,
    kGenerationPage = rvp_page::Generation
};
enum HelpTopic : UINT { kGeneralHelp = 42, kFirstPrefixesHelp = 288, kSecondPrefixesHelp = 289 };

constexpr int kCommandButtonField = 50257;

// A step that is not positive would divide by zero or never get on.
int GridSize(int size)
{
    // Both 0 and -4 give 8, while 12 stays 12.
    return size > 0 ? size : kDefaultGridSize;
}

int ReadSetting(const SurfaceContext& surface, const wchar_t* key, int fallback)
{
    // The name prefixes are written to this same section with the class name as key, so a new key
    // must not equal a class name.
    return KZ_UtilGetProfInt(surface.context, kPainterSection, key, fallback);
}

void WriteSetting(const SurfaceContext& surface, const wchar_t* key, int value)
{
    KZ_UtilPutProfStr(surface.context, kPainterSection, key, std::to_wstring(value).c_str());
}

void ShowGeneral(HWND page, SurfaceContext& surface)
{
    CheckDlgButton(page, surface_options::SnapToGrid, surface.grid.snap);
    CheckDlgButton(page, surface_options::ShowGrid, surface.grid.shown);
    CheckDlgButton(page, surface_options::Default3D, surface.tools.default3D);
    SetDlgItemInt(page, surface_options::GridX, surface.grid.x, FALSE);
    SetDlgItemInt(page, surface_options::GridY, surface.grid.y, FALSE);
    // The hidden boxes still hold the check marks set above, so ApplyGeneral reads back the old
    // values for them.
    for (const int item : {surface_options::ShowGrid, surface_options::Default3D})
        ShowWindow(GetDlgItem(page, item), surface.context->InMode(mode::Ide) ? SW_SHOW : SW_HIDE);
}

void ApplyGeneral(HWND page, SurfaceContext& surface)
{
    // A hidden grid counts as 0 by 0, so changing its spacing from 8 to 16 causes no repaint.
    // Showing an 8 by 8 grid goes from (0, 0) to (8, 8) and does.
    const auto shownGrid = [&] {
        return surface.grid.shown ? std::pair(surface.grid.x, surface.grid.y) : std::pair(0, 0);
    };
    const auto before = shownGrid();

    surface.grid.snap = IsDlgButtonChecked(page, surface_options::SnapToGrid);
    surface.grid.shown = IsDlgButtonChecked(page, surface_options::ShowGrid);
    surface.tools.default3D = IsDlgButtonChecked(page, surface_options::Default3D);
    // Text that is no number is read as 0, and a minus sign is understood, so both cases end at
    // the default size.
    surface.grid.x = GridSize(static_cast<int>(GetDlgItemInt(page, surface_options::GridX, nullptr, TRUE)));
    surface.grid.y = GridSize(static_cast<int>(GetDlgItemInt(page, surface_options::GridY, nullptr, TRUE)));
    KZWS_PainterWriteGrid(surface);
    if (surface.context->InMode(mode::Ide))
        KZWS_PainterWriteDefault3D(surface);
    if (shownGrid() != before)
        KZWS_SurfaceRefreshFrames(surface);
}

// Each field follows its label, which is its class name and a colon.
template <class Visitor>
void ForEachPrefixField(HWND page, Visitor visit)
{
    // The dialog template must hold nothing but pairs of label and field in this order. A control
    // added between them would make the later fields take the wrong class names.
    for (HWND label = GetWindow(page, GW_CHILD); label;) {
        const HWND field = GetWindow(label, GW_HWNDNEXT);
        std::wstring className = WindowText(label);
        className.pop_back();
        visit(field, className);
        label = GetWindow(field, GW_HWNDNEXT);
    }
}

void ShowPrefixes(HWND page, SurfaceContext&)
{
    ForEachPrefixField(page, [](HWND field, const std::wstring& className) {
        // Limits what the user types, not what SetWindowTextW puts in, so a longer stored prefix
        // is still shown whole.
        SendMessageW(field, EM_LIMITTEXT, kLongestPrefix, 0);
        SetWindowTextW(field, NamePrefix(className).c_str());
    });
}

void ApplyPrefixes(HWND page, SurfaceContext& surface)
{
    ForEachPrefixField(page, [&](HWND field, const std::wstring& className) {
        // Unchanged prefixes are not written, so applying the page adds no settings for classes
        // the user left alone.
        if (const std::wstring prefix = WindowText(field); prefix != NamePrefix(className))
            KZ_UtilPutProfStr(surface.context, kPainterSection, className.c_str(), prefix.c_str());
    });
}

// What sets one page apart from another: how it is filled, how it is applied and its help topic.
// Both functions have the same signature, even where the surface is not needed.
struct PageHandlers {
    void (*show)(HWND, SurfaceContext&);
    void (*apply)(HWND, SurfaceContext&);
    HelpTopic help;
};

INT_PTR RoutePageMessage(const PageHandlers& handlers, HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // At this message lParam is the PROPSHEETPAGEW built by Page, whose own lParam is the surface.
    // It is kept in the dialog's user data, since later messages do not bring it along.
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(page, DWLP_USER, FromParam<PROPSHEETPAGEW>(lParam)->lParam);
    auto* surface = FromParam<SurfaceContext>(GetWindowLongPtrW(page, DWLP_USER));
    const UINT notification = message == WM_NOTIFY ? FromParam<NMHDR>(lParam)->code : 0;

    if (message == WM_INITDIALOG) {
        handlers.show(page, *surface);
        // Filling the edit fields raises EN_CHANGE, which enables the Apply button. This takes
        // that back once the page is filled.
        PropSheet_UnChanged(GetParent(page), page);
    } else if (message == WM_COMMAND && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == EN_CHANGE)) {
        PropSheet_Changed(GetParent(page), page);
    } else if (notification == static_cast<UINT>(PSN_APPLY)) {
        handlers.apply(page, *surface);
        // A dialog procedure answers a notification through DWLP_MSGRESULT; its return value just
        // says that the message was handled.
        SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    } else if (notification == static_cast<UINT>(PSN_HELP)) {
        KZ_HelpForDialogEx(surface->context, handlers.help);
    } else {
        return FALSE;
    }
    return TRUE;
}

PROPSHEETPAGEW Page(SurfaceContext& surface, PageId id, DLGPROC procedure)
{
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_HASHELP;
    page.hInstance = ThisModule();
    page.pszTemplate = MAKEINTRESOURCEW(id);
    page.pfnDlgProc = procedure;
    page.lParam = AsParam(&surface);
    return page;
}

} // namespace

void KZWS_PainterOptions(SurfaceContext& surface, const PROPSHEETPAGEW* firstPage)
{
    // A caller's page takes the place of the general one and comes first in the sheet.
    std::vector<PROPSHEETPAGEW> pages{firstPage ? *firstPage : Page(surface, kGeneralPage, KZWS_DlgOptionsProc)};
    if (surface.painterKind == PainterKind::Window || PaintedObjectIs(surface, kind_bit::CustomVisual)) {
        pages.push_back(Page(surface, kFirstPrefixesPage, KZWS_DlgPrefixesProc));
        pages.push_back(Page(surface, kSecondPrefixesPage, KZWS_DlgPrefixesProc));
    }
    // The form painter's forms are generated with the settings of the Ravelin painter library's Generation page.
    RavelinGenerationSettings generation{};
    // This and the settings it points to are locals, and the page keeps their address, so they
    // must stay in scope until the sheet has been shown.
    RavelinGenerationPage generationData{surface.context,
                                         8,
                                         surface.context->heap,
                                         &generation,
                                         rvp_FormGenerationCallback,
                                         static_cast<int>(surface.painterKind)};
    if (surface.painterKind == PainterKind::Form) {
        PROPSHEETPAGEW page{};
        page.dwSize = sizeof page;
        // The template and the procedure belong to the other library, so its instance is given in
        // place of this module's.
        page.hInstance = rvp_GetInstance(surface.context);
        page.pszTemplate = MAKEINTRESOURCEW(kGenerationPage);
        // Taken by name: a window procedure's import is named differently where the calling convention decorates.
        page.pfnDlgProc =
            FindExport<decltype(rvp_FormGenerationPageProc)>(page.hInstance, "rvp_FormGenerationPageProc");
        page.lParam = AsParam(&generationData);
        // Without the exported procedure the sheet comes up without this page.
        if (page.pfnDlgProc)
            pages.push_back(page);
    }
    std::ranges::copy(CollectEditorPages(surface.services), std::back_inserter(pages));
    // A form's scripts are written elsewhere: its painter offers no completion settings.
    const auto autoScript = KZWS_AutoScriptPageCreate(surface.context, surface.services);
    if (surface.painterKind != PainterKind::Form)
        pages.push_back(autoScript->AsPropertyPage());

    ShowPropertySheet(surface.windows.painter, LoadText(text::PainterOptions), pages);
}

void KZWS_PainterReadGrid(SurfaceContext& surface)
{
    surface.grid.snap = ReadSetting(surface, L"GridOn", TRUE);
    // In the reporting or designer mode the grid is hidden whatever the setting says, and the
    // setting is not read.
    surface.grid.shown =
        !surface.context->InMode(mode::ReportingOrDesigner) && ReadSetting(surface, L"GridShow", FALSE);
    // A stored size passes through GridSize as well, so a zero or negative value in the profile
    // gives 8.
    surface.grid.x = GridSize(ReadSetting(surface, L"GridX", kDefaultGridSize));
    surface.grid.y = GridSize(ReadSetting(surface, L"GridY", kDefaultGridSize));
}

void KZWS_PainterReadDefault3D(SurfaceContext& surface)
{
    surface.tools.default3D = ReadSetting(surface, L"Default3D", TRUE);
}

// The keys must match those in KZWS_PainterReadGrid, or the settings would not come back.
void KZWS_PainterWriteGrid(const SurfaceContext& surface)
{
    WriteSetting(surface, L"GridOn", surface.grid.snap);
    WriteSetting(surface, L"GridShow", surface.grid.shown);
    WriteSetting(surface, L"GridX", surface.grid.x);
    WriteSetting(surface, L"GridY", surface.grid.y);
}

void KZWS_PainterWriteDefault3D(const SurfaceContext& surface)
{
    WriteSetting(surface, L"Default3D", surface.tools.default3D);
}

INT_PTR CALLBACK KZWS_DlgOptionsProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RoutePageMessage({ShowGeneral, ApplyGeneral, kGeneralHelp}, page, message, wParam, lParam);
}

INT_PTR CALLBACK KZWS_DlgPrefixesProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both prefix pages share this procedure. The CommandButton field exists on the first one
    // alone, so its presence decides the help topic.
    const HelpTopic help = GetDlgItem(page, kCommandButtonField) ? kFirstPrefixesHelp : kSecondPrefixesHelp;
    return RoutePageMessage({ShowPrefixes, ApplyPrefixes, help}, page, message, wParam, lParam);
}

INT_PTR CALLBACK KZWS_DlgCLDebugProc(HWND, UINT, WPARAM, LPARAM)
{
    // Leaves each message to the default handling.
    return FALSE;
}

} // namespace kz
