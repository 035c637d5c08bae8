#pragma once

// The runtime's part of a context block: the session's service table and heap, the compiler and runtime sessions, the
// window host, the current application and the product's mode. The platform's libraries run against it; the shell's
// block (kz/shell/context.h) adds the frame, the sheets and the debugger.

#include "kz/base.h"

namespace kz {

struct AppRecord;
struct CompilerSession;
struct Heap;
struct IKZ_ServiceTable;
struct ob_this;
struct WindowHost;

// Which product is running, and how it was started.
namespace mode {
constexpr UINT Standard = 0x01;
constexpr UINT Professional = 0x10;
constexpr UINT Desktop = 0x20;
constexpr UINT Ide = Standard | Professional | Desktop;
constexpr UINT Reporting = 0x06;
constexpr UINT Designer = 0x08;
constexpr UINT ReportingOrDesigner = Reporting | Designer;
constexpr UINT Embedding = 0x80;
constexpr UINT FormPainter = 0x100;
constexpr UINT DatabasePainter = 0x200;
constexpr UINT PipelinePainter = 0x400;
constexpr UINT SingleSheet = 0x800;
constexpr UINT LibraryAccess = 0x2000;
constexpr UINT EclipseHosted = 0x8000;
constexpr UINT DesignerPlugin = 0x10000;
constexpr UINT PlugOut = 0x20000;
constexpr UINT Hosted = EclipseHosted | DesignerPlugin | PlugOut;
// The hosts in which a sheet is a plain child of the frame.
constexpr UINT ChildSheets = EclipseHosted | PlugOut;
} // namespace mode

// It is an IUnknown only so that a service table can hold it: it is not counted, and whoever made it frees it. A
// block answers only IUnknown's id; it is registered under this one in its own table.
struct RuntimeContext : IUnknown {
    static constexpr bool kKnownByRegistration = true;

    IKZ_ServiceTable* services = nullptr;
    Heap* heap = nullptr;
    CompilerSession* compiler = nullptr;
    ob_this* session = nullptr;
    WindowHost* windowHost = nullptr;
    // Made when an application is opened (dev_ApplicationOpen).
    AppRecord* appRecord = nullptr;
    UINT modeFlags = 0;

    bool InMode(UINT anyOf) const { return (modeFlags & anyOf) != 0; }
};
KZ_INTERFACE_ID(RuntimeContext, "{44669684-D303-4E15-9738-58004FD5A3D1}")

} // namespace kz
