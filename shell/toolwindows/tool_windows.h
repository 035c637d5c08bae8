#pragma once

// What the start-up, the frame and the sheets ask of the tool windows.

#include "kz/shell/docking.h"
#include "kz/shell/messaging.h"

namespace kz {

// Both register their service in the table.
HRESULT KZ_CreateDock(tagThis* context);
HRESULT KZ_CreateMessagingService(IKZ_ServiceTable* services, IKZ_MessagingService** service);

// Gives the system tree's work window the room that the dock leaves it.
void KZ_FitSystemTreeWindow(tagThis* context);

// The display font has been replaced.
void ToolWindowFontChanged(tagThis* context);
void SystemTreeFontChanged(tagThis* context);

// A plug-in's docked view, by the name of its view service's subkey.
HRESULT KZ_CreatePluginWindow(tagThis* context, int id, IKZ_String* name);

// Files dropped on the frame are opened.
void KZ_RegisterDropTarget(tagThis* context);
void KZ_RevokeDropTarget(tagThis* context);

} // namespace kz
