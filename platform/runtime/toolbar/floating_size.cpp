// The toolbars of one kind share their place whatever their set, but each set keeps the size that its floating window
// was given, since each has commands of its own to fit.

#include "kz/runtime/toolbar.h"
#include "platform/runtime/toolbar/toolbar_manager.h"

namespace kz {

void vm_ToolbarSizeFloating(fn_toolthis* manager, ToolbarId toolbar, SIZE floatSize)
{
    Toolbar* found = manager ? manager->Find(toolbar) : nullptr;
    if (!found)
        return;
    found->Place().floatSize = floatSize;
    // A hidden one is fitted when it shows.
    if (found->Place().dock == ToolbarDock::Floating && IsWindowVisible(found->Window()))
        found->ShowFloating();
}

} // namespace kz
