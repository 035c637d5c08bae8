#pragma once

// Source texts of windows that hold any controls.

#include <string>
#include <vector>

#include "kz/painters/commands.h"

namespace kz::test {

// A window, or a control with the controls inside it. Properties are lines such as "integer x = 8".
struct ObjectSource {
    std::wstring name;
    std::wstring ancestor;
    std::wstring properties = {};
    std::wstring events = {};
    std::vector<ObjectSource> children = {};
};

std::wstring SourceOf(const ObjectSource& window);
// The four properties, from pixels.
std::wstring At(int x, int y, int width, int height);
std::wstring Event(const std::wstring& name, const std::wstring& script);

struct PlaceableClass {
    const wchar_t* name;
    UINT tool;
    const wchar_t* sampleProperties;
};

const std::vector<PlaceableClass>& PlaceableClasses();

// w_main, titled "Every control". Its library must hold the user object below.
ObjectSource EveryControlWindow();
// u_panel: a custom visual user object with a static text in it.
ObjectSource PanelUserObject();

} // namespace kz::test
