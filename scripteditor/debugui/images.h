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
// The source view's margin; the breakpoints' lists have the first four.
enum class MarkImage { Stop, DisabledStop, CurrentLine, InvalidStop, OuterFrame };
// The call stack has the first two, the source history the other two.
enum class FrameImage { Executing, Context, ShownHere, ShownElsewhere };
enum class InstanceImage { Running, Stopped, Idle, Current };

// The image lists behind those numbers, each filled from one bitmap, and the font of the views' trees and lists.
struct DebuggerImages {
    DebuggerImages();

    UniqueImageList margin;
    UniqueImageList variables;
    UniqueImageList frames;
    UniqueImageList marks;
    UniqueImageList browser;
    UniqueImageList instances;
    UniqueFont font;
};

} // namespace kz
