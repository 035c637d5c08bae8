/*
 * Builds the sheet title of a painter and the caption of its message boxes. KZWS_UtilSetCaption
 * puts together the object's name, the modified mark and the target and library, then
 * KZWS_PainterSetTitle adds the ancestor and the painter's own title format. RefreshCaption feeds
 * it from the painted object, and KZWS_PainterTitle takes the painter's name out of that same
 * format.
 */
#include "painters/surface/captions.h"

#include "kz/shell/target.h"
#include "kz/shell/util.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/options.h"
#include "painters/surface/painter_traits.h"
#include "painters/surface/surface_resources.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

// " (target) (library)"; a context without a target says nothing of either.
std::wstring Whereabouts(const SurfaceContext& surface, bool withLibrary)
{
    const auto target = QueryAs<IKZ_TargetUI>(FindService<IKZ_Target>(surface.context->services));
    KZStringPtr name;
    if (!target || FAILED(target->GetName(name.Out())))
        return {};

    // A menu names its library while it is untitled too, and joins it to the target in the parentheses' own way.
    const bool menu = surface.painterKind == PainterKind::Menu;
    std::wstring library =
        (withLibrary || menu) && surface.document.Main() ? surface.document.Main()->m_pszLibrary : L"";
    if (KZ_UtilGetProfInt(surface.context, kPainterSection, L"ShowFullLibraryPath", 1) != 1)
        library = FileNameOf(library);
    // An empty library leaves the target alone, as in " (app)". With both, a window shows " (app)
    // (main.lib)" and a menu " (app ) (main.lib)".
    if (library.empty())
        return L" (" + name.ToString() + L")";
    return L" (" + name.ToString() + (menu ? L" ) (" : L") (") + library + L")";
}

bool HasTarget(const SurfaceContext& surface)
{
    return QueryAs<IKZ_TargetUI>(FindService<IKZ_Target>(surface.context->services)) != nullptr;
}

void KZWS_PainterSetTitle(const SurfaceContext& surface, std::wstring caption, const wchar_t* ancestorName)
{
    if (*OrEmpty(ancestorName) && surface.painterKind != PainterKind::Form)
        caption = FormatText(text::InheritedFrom, caption, ancestorName);
    const std::wstring title = FormatText(TraitsOf(surface).titleFormat, caption);
    // The text is set only when it differs, but the refresh is posted either way.
    // WM_MDIREFRESHMENU has the MDI client update its window menu.
    if (title != WindowText(surface.windows.sheet))
        SetWindowTextW(surface.windows.sheet, title.c_str());
    PostMessageW(surface.context->hwndClient, WM_MDIREFRESHMENU, 0, 0);
}

} // namespace

std::wstring KZWS_PainterTitle(const SurfaceContext& surface)
{
    constexpr std::wstring_view kLead = L"%s - ";
    // The title format has to begin with exactly "%s - ": "%s - Form" gives "Form". A format
    // shorter than those five characters would make substr throw.
    return LoadText(TraitsOf(surface).titleFormat).substr(kLead.size());
}

void KZWS_UtilSetCaption(SurfaceContext* handle, const wchar_t* objectName, const wchar_t* ancestorName)
{
    SurfaceContext& surface = *handle;
    // Null and empty names both count as untitled. An untitled object shows its target without a
    // library, except in a menu.
    const bool named = *OrEmpty(objectName);
    const std::wstring name = named ? objectName : LoadText(text::UntitledObject);
    // Without a target a menu's caption does not show that it is modified.
    const bool marked = surface.document.Modified() && (surface.painterKind != PainterKind::Menu || HasTarget(surface));
    KZWS_PainterSetTitle(surface, name + (marked ? L" *" : L"") + Whereabouts(surface, named), ancestorName);
}

void RefreshCaption(SurfaceContext& surface)
{
    if (const CDS_Object* painted = surface.document.Main())
        KZWS_UtilSetCaption(&surface, painted->m_szName.c_str(), painted->m_szAncestorName.c_str());
}

int KZWS_SurfaceMessageBox(const SurfaceContext& surface, HWND owner, UINT textId, UINT style)
{
    return _KZ_UtilMsgBox(surface.context, owner, KZWS_PainterTitle(surface).c_str(), style, ThisModule(), textId);
}

} // namespace kz
