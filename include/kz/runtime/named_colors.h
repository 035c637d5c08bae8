#pragma once

// The colours that lists offer by name.

#include "kz/runtime/units.h"

namespace kz {

struct NamedColor {
    const wchar_t* name;
    RuntimeColor value;
};

// clang-format off
inline constexpr NamedColor kNamedColors[] = {
    {L"Window Text", color::WindowText}, {L"Window Background", color::Window},
    {L"Button Face", color::ButtonFace}, {L"Application Workspace", color::AppWorkspace},
    {L"Black", RGB(0, 0, 0)},       {L"White", RGB(255, 255, 255)}, {L"Red", RGB(255, 0, 0)},
    {L"Fuchsia", RGB(255, 0, 255)}, {L"Lime", RGB(0, 255, 0)},      {L"Yellow", RGB(255, 255, 0)},
    {L"Blue", RGB(0, 0, 255)},      {L"Aqua", RGB(0, 255, 255)},    {L"Maroon", RGB(128, 0, 0)},
    {L"Purple", RGB(128, 0, 128)},  {L"Green", RGB(0, 128, 0)},     {L"Olive", RGB(128, 128, 0)},
    {L"Navy", RGB(0, 0, 128)},      {L"Teal", RGB(0, 128, 128)},    {L"Gray", RGB(128, 128, 128)},
    {L"Silver", RGB(192, 192, 192)},
};
// clang-format on

} // namespace kz
