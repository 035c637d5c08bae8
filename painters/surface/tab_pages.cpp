#include "painters/surface/tab_pages.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/window_host.h"
#include "painters/designobjects/control_services.h"
#include "painters/surface/captions.h"
#include "painters/surface/control_list.h"
#include "painters/surface/object_create.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/placement.h"
#include "painters/surface/selection.h"
#include "painters/surface/surface_resources.h"

namespace kz {
namespace {

CDS_Object* CreatePage(SurfaceContext& surface, CDS_Object& tab, ClassHandle ancestor)
{
    CDS_Object* page = KZWS_ObjectCreate(surface, {.position = {0, 0},
                                                   .ancestor = ancestor,
                                                   .container = tab.m_hClass,
                                                   .parentWindow = tab.ControlWindow(),
                                                   .withDefaults = ancestor.IsSystem(),
                                                   .isTabPage = true});
    if (page)
        KZWS_TabLayoutPages(surface, tab);
    return page;
}

void ApplyToItem(const SurfaceContext& surface, const CDS_Object& page, std::initializer_list<PageProperty> properties)
{
    for (const PageProperty property : properties)
        vm_ControlApplyProperty(surface.context->windowHost, page.m_pRecord, property);
}

} // namespace

void KZWS_TabAddPage(SurfaceContext& surface, CDS_Object& tab, bool showTab)
{
    CDS_Object* page = CreatePage(surface, tab, SystemClassHandle(systype::UserObject));
    if (page && showTab)
        CDS_TabSelectPage(surface, tab.ControlWindow(), 0);
    else if (page)
        ReplaceSelection(surface, {page});
}

void KZWS_TabInsertUserObject(SurfaceContext& surface, CDS_Object& tab)
{
    if (KZWS_SelectUserObject(surface, surface.windows.surface) != UserObjectChoice::Chosen
        || !KZWS_SurfaceOpenPlaceUserObject(surface, surface.tools.userObjectName))
        return;
    if (vm_ClassGetType(SessionOf(surface), surface.tools.userObjectClass) != systype::UserObject)
        return Warn(surface, text::NotACustomUserObject, surface.tools.userObjectName);

    if (CDS_Object* page = CreatePage(surface, tab, surface.tools.userObjectClass)) {
        ApplyToItem(
            surface, *page,
            {PageProperty::BackColor, PageProperty::TabBackColor, PageProperty::TabTextColor, PageProperty::Text});
        KZWS_TabRefreshPages(surface, tab);
        ReplaceSelection(surface, {page});
    }
}

void KZWS_TabMovePage(SurfaceContext&, CDS_Object& tab, int from, int to)
{
    const HWND window = tab.ControlWindow();
    // The item holds the page's whole label, however long; the buffer grows until the label fits with room to spare.
    std::wstring label(MAX_PATH, L'\0');
    TCITEMW item{};
    for (;;) {
        item = {};
        item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
        item.pszText = label.data();
        item.cchTextMax = static_cast<int>(label.size());
        label.front() = L'\0';
        if (!SendMessageW(window, TCM_GETITEMW, from, AsParam(&item)))
            return;
        if (wcsnlen(item.pszText, label.size()) + 1 < label.size())
            break;
        label.resize(label.size() * 2, L'\0');
    }

    const bool wasSelected = TabCtrl_GetCurSel(window) == from;
    TabCtrl_DeleteItem(window, from);
    SendMessageW(window, TCM_INSERTITEMW, to, AsParam(&item));
    if (wasSelected)
        TabCtrl_SetCurSel(window, to);
    vm_TabRelayout(window);
}

void KZWS_TabRefreshPages(SurfaceContext& surface, CDS_Object& tab)
{
    const RedrawLock redraw(tab.ControlWindow());
    for (const CDS_Object* page : CKZWS_ChildIterator(surface, &tab)) {
        if (page->ControlWindow())
            ApplyToItem(surface, *page, {PageProperty::PictureName});
    }
}

} // namespace kz
