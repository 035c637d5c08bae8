#include "painters/framework/control_menu.h"

#include "kz/runtime/ole.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/menu_items.h"
#include "painters/surface/surface_resources.h"
#include "support/text.h"

namespace kz {
namespace {

// Windows and the user objects that are painted on a surface of their own get the surface's menu; a painted
// standard visual or tab user object gets that of its type.
constexpr DWORD kSurfaceMenuKinds = kind_bit::PopupWindow | kind_bit::ChildWindow | kind_bit::ExternalVisual
                                    | kind_bit::CustomVisual | kind_bit::MainWindow | kind_bit::ResponseWindow
                                    | kind_bit::AnyMdiFrame;

UINT MenuOf(const CDS_Object& object)
{
    if (object.HasKind(kSurfaceMenuKinds))
        return popup::Surface;
    if (object.m_typeId == systype::UserObject && object.HasState(state_bit::TabPage))
        return popup::TabPage;
    switch (object.m_typeId) {
    case systype::Ravelin: return popup::Ravelin;
    case systype::Line:
    case systype::Oval:
    case systype::Rectangle:
    case systype::RoundRectangle: return popup::Drawing;
    case systype::OleControl: return popup::OleContainer;
    case systype::OleCustomControl: return popup::OleControl;
    case systype::Tab: return popup::Tab;
    default: return popup::Control;
    }
}

} // namespace

UniqueMenu LoadControlListMenu(SurfaceContext& surface, CDS_Object& object)
{
    const UINT id = MenuOf(object);
    surface.selection.SetCurrent(id == popup::Surface ? nullptr : &object);
    UniqueMenu menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(id)));
    EnableControlListItems(menu.get(), object);
    return menu;
}

void EnableControlListItems(HMENU menu, const CDS_Object& object)
{
    const UINT id = MenuOf(object);
    const auto enable = [&](std::initializer_list<CommandId> commands, bool enabled) {
        for (const CommandId command : commands)
            EnableCommand(menu, command, enabled);
    };

    const bool locked = object.HasState(state_bit::Inherited) || object.HasKind(kind_bit::Descendant);
    enable({cmd::Cut, cmd::Delete, cmd::BringToFront, cmd::SendToBack}, id == popup::Control && !locked);
    enable({cmd::Copy, cmd::Duplicate}, id == popup::Control);
    enable({cmd::Paste, cmd::PasteAtPoint}, false);
    enable({cmd::ModifyRavelin}, !object.StringProperty(name::DataObject).empty());
    enable({cmd::OleControlProperties}, !object.HasState(state_bit::HasCounterpart | state_bit::External));
    enable({cmd::InsertTabPage, cmd::InsertUserObjectPage}, !object.HasState(state_bit::HasCounterpart));
    enable({cmd::CutTabPage, cmd::DeleteTabPage}, !locked);
    if (id == popup::OleContainer) {
        enable({cmd::OleClear, cmd::OleOpen}, vm_OleHasObject(object.m_pRecord->ole));
        enable({cmd::OlePasteSpecial}, vm_OleCanPasteSpecial(object.m_pRecord->ole));
    }
}

} // namespace kz
