#pragma once

#include <string>

namespace kz {

class CKZWS_MenuDocument;

// Hands the runtime the source of the menu as it will be under that name: the forward declarations, and for the menu
// and each item a declaration, a create event and a destroy event.
void WriteMenuSource(const CKZWS_MenuDocument& document, const std::wstring& menuName);

} // namespace kz
