#pragma once

// The Help menu's links, from the settings "WebLink1" to "WebLink5": a text, a comma and an address.

#include "kz/base.h"

#include <string>

namespace kz {

struct tagThis;

void KZ_AddWebLinks(HMENU helpMenu);
bool IsWebLinkCommand(CommandId command);
void KZ_OpenWebLink(tagThis* context, CommandId command);

// In the user's browser or mail program; false, after saying so, when no program opens it.
bool OpenLink(tagThis* context, const std::wstring& address);

} // namespace kz
