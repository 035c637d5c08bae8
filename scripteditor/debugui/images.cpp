#include "scripteditor/debugui/images.h"

#include "support/text.h"

#include <initializer_list>

namespace kz {
namespace {

constexpr int kSize = 16;

// In the order of debugger.rc.
enum Icon {
    kStop = 30000,
    kDisabledStop,
    kCurrentLine,
    kInvalidStop,
    kOuterFrame,
    kLocal,
    kGlobal,
    kThis,
    kParent,
    kShared,
    kUnevaluated,
    kField,
    kElement,
    kExpression,
    kInstance,
    kApplication,
    kRavelin,
    kWindow,
    kMenu,
    kUserObject,
    kFunction,
    kStructure,
    kEvent,
    kControl,
    kRunning,
    kIdle,
    kContinue,
    kUseParent,
};

UniqueImageList ListOfIcons(std::initializer_list<Icon> icons)
{
    UniqueImageList list(ImageList_Create(kSize, kSize, ILC_COLOR32 | ILC_MASK, static_cast<int>(icons.size()), 1));
    for (const Icon id : icons) {
        const UniqueIcon icon(
            static_cast<HICON>(LoadImageW(ThisModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, kSize, kSize, 0)));
        ImageList_AddIcon(list.get(), icon.get());
    }
    return list;
}

} // namespace

DebuggerImages::DebuggerImages()
    : variables(ListOfIcons({kLocal, kGlobal, kThis, kParent, kShared, kUnevaluated, kField, kElement, kExpression,
                             kInstance, kApplication, kRavelin, kWindow, kMenu, kUserObject, kFunction, kStructure})),
      browser(ListOfIcons({kApplication, kWindow, kMenu, kUserObject, kFunction, kEvent, kControl})),
      marks(ListOfIcons(
          {kStop, kDisabledStop, kCurrentLine, kInvalidStop, kOuterFrame, kRunning, kIdle, kContinue, kUseParent}))
{
}

} // namespace kz
