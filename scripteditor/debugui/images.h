#pragma once

#include "support/handles.h"

namespace kz {

// The pictures of the debugger's views. A tree sorts its items by these numbers, and stored watches keep them.
enum class VariableImage {
    Local,
    Global,
    This,
    Parent,
    Shared,
    Unevaluated,
    Field,
    Element,
    Expression,
    Instance,
    Application,
    Ravelin,
    Window,
    Menu,
    UserObject,
    Function,
    Structure,
};
enum class BrowserImage { Application, Window, Menu, UserObject, Function, Event, Control };
enum class MarkImage { Stop, DisabledStop, CurrentLine, InvalidStop, OuterFrame, Running, Idle, Continue, UseParent };

// The image lists behind those numbers, and the font of the views' trees and lists.
struct DebuggerImages {
    DebuggerImages();

    UniqueImageList variables;
    UniqueImageList browser;
    UniqueImageList marks;
    UniqueFont font;
};

} // namespace kz
