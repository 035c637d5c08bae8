/*
 * Registers the edit window's class for the first client and unregisters it when the last one
 * detaches.
 */
#include "platform/editcontrol/edit_window.h"
#include "support/text.h"

namespace kz {

namespace {

int g_clients = 0;

} // namespace

BOOL wed_Attach(HINSTANCE)
{
    return g_clients++ > 0 || wed::EditWindow::Register(ThisModule());
}

BOOL wed_Detach(HINSTANCE)
{
    return --g_clients > 0 || UnregisterClassW(wed::kWindowClass, ThisModule());
}

} // namespace kz
