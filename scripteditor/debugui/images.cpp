#include "scripteditor/debugui/images.h"

#include "kz/shell/util.h"
#include "scripteditor/debugui/resources.h"
#include "support/text.h"

#include <initializer_list>

namespace kz {
namespace {

constexpr int kSize = 16;
constexpr int kFontHeight = 13;

UniqueImageList ListOfIcons(std::initializer_list<UINT> icons)
{
    UniqueImageList list(ImageList_Create(kSize, kSize, ILC_COLOR32 | ILC_MASK, static_cast<int>(icons.size()), 1));
    for (const UINT id : icons) {
        const UniqueIcon icon(
            static_cast<HICON>(LoadImageW(ThisModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, kSize, kSize, 0)));
        ImageList_AddIcon(list.get(), icon.get());
    }
    return list;
}

} // namespace

DebuggerImages::DebuggerImages()
    : variables(ListOfIcons(
        {debug_picture::Local, debug_picture::Global, debug_picture::This, debug_picture::Parent, debug_picture::Shared,
         debug_picture::Unevaluated, debug_picture::Field, debug_picture::Element, debug_picture::Expression,
         debug_picture::Instance, debug_picture::Application, debug_picture::Ravelin, debug_picture::Window,
         debug_picture::Menu, debug_picture::UserObject, debug_picture::Function, debug_picture::Structure})),
      browser(ListOfIcons({debug_picture::Application, debug_picture::Window, debug_picture::Menu,
                           debug_picture::UserObject, debug_picture::Function, debug_picture::Event,
                           debug_picture::Control})),
      marks(ListOfIcons({debug_picture::Stop, debug_picture::DisabledStop, debug_picture::CurrentLine,
                         debug_picture::InvalidStop, debug_picture::OuterFrame, debug_picture::Running,
                         debug_picture::Idle, debug_picture::Continue, debug_picture::UseParent})),
      font(KZ_UtilHelvFont(nullptr, kFontHeight))
{
}

} // namespace kz
