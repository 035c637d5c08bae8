/*
 * Holds one constant table of names, suffixes and message ids for each kind of painter and picks
 * the one that fits a surface. TraitsOf looks at painterKind alone and returns a reference to a
 * constant that lives as long as the program, so callers may keep it.
 */
#include "painters/surface/painter_traits.h"

#include "painters/surface/surface_resources.h"

namespace kz {
namespace {

constexpr PainterTraits kUserObject{objectkind::UserObject,
                                    ObjectKind::UserObject,
                                    L"u",
                                    L".udo",
                                    text::KindUserObject,
                                    text::TitleUserObject,
                                    text::OpeningUserObject,
                                    text::SavingUserObject,
                                    text::UserObjectAlreadyOpen};
constexpr PainterTraits kWindow{
    objectkind::Window, ObjectKind::Window,     L"w", L".win", text::KindWindow, text::TitleWindow, text::OpeningWindow,
    text::SavingWindow, text::WindowAlreadyOpen};
// Stored just like a window, with the same object kind, prefix and suffix; only the dialog kind
// and the texts differ.
constexpr PainterTraits kForm{
    objectkind::Window, ObjectKind::Form,     L"w", L".win", text::KindForm, text::TitleForm, text::OpeningForm,
    text::SavingForm,   text::FormAlreadyOpen};
constexpr PainterTraits kApplication{objectkind::Application,
                                     ObjectKind::Application,
                                     L"w",
                                     L".apl",
                                     text::KindApplication,
                                     text::TitleApplication,
                                     text::OpeningApplication,
                                     text::SavingApplication,
                                     text::ApplicationAlreadyOpen};
// The prefix here is a whole word, where the other tables use a single letter.
constexpr PainterTraits kMenu{objectkind::Menu,  ObjectKind::Menu, L"untitled",
                              L".men",           text::KindMenu,   text::TitleMenu,
                              text::OpeningMenu, text::SavingMenu, text::MenuAlreadyOpen};

} // namespace

// Any kind without a case of its own gets the window's table, so a new painter kind needs a case
// here to differ.
const PainterTraits& TraitsOf(const SurfaceContext& surface)
{
    switch (surface.painterKind) {
    case PainterKind::UserObject: return kUserObject;
    case PainterKind::Form: return kForm;
    case PainterKind::Application: return kApplication;
    case PainterKind::Menu: return kMenu;
    default: return kWindow;
    }
}

} // namespace kz
