#pragma once

// The painter table: one row per painter kind, read by the shell, which routes an entry to the library that makes the
// painter, and by the painter libraries, which make it. A row names
//   the shell command that opens it (kNoCommand for a kind that only painters open, each for the other),
//   the row of its library (PainterLibrary, the shell's),
//   the painter command that the library's create export is given (PainterCommand, or kCommandFromArgument when the
//   command's argument is it),
//   the target it needs (Needs),
//   whether an entry with the action "open source" opens in the source editor instead,
//   the class that makes it: a painter class of the library, or ItsLibrary when the library's create export chooses.
// Each reader expands the rows with its own ROW macro and keeps the columns it knows; a painter library compiles only
// the classes of its own rows, so a class name is a token that the other libraries never resolve.

#include "kz/shell/entry.h"

namespace kz {

// The painter command is the command's argument.
constexpr PainterCommand kCommandFromArgument{-1};
// A painter kind that only painters open.
constexpr CommandId kNoCommand = 0;

// The class column of a row whose library chooses its class from the painter command.
struct ItsLibrary;
// The class column of the product news page, which is a page of the painter library and no painter.
struct ProductNewsPage;

} // namespace kz

// clang-format off
#define KZ_PAINTER_TABLE(ROW)                                                                                                       \
    ROW(cmd::ApplicationPainter, Objects,      PainterCommand::Application,     ApplicationTarget, true,  CKZWS_ApplicationPainter) \
    ROW(cmd::WindowPainter,      Objects,      PainterCommand::Window,          ApplicationTarget, true,  CKZWS_WindowPainter)      \
    ROW(cmd::MenuPainter,        Objects,      PainterCommand::Menu,            ApplicationTarget, true,  CKZWS_MnuPainter)         \
    ROW(cmd::StructurePainter,   Objects,      PainterCommand::Structure,       ApplicationTarget, true,  CKZWS_StructPainter)      \
    ROW(kNoCommand,              Objects,      PainterCommand::NestedStructure, ApplicationTarget, true,  CKZWS_StructPainter)      \
    ROW(cmd::FunctionPainter,    Objects,      PainterCommand::Function,        ApplicationTarget, true,  CKZWS_FunctionPainter)    \
    ROW(kNoCommand,              Objects,      PainterCommand::ObjectFunction,  ApplicationTarget, true,  CKZWS_FunctionPainter)    \
    ROW(cmd::UserObjectPainter,  Objects,      PainterCommand::UserObject,      ApplicationTarget, true,  CKZWS_UserObjectPainter)  \
    ROW(cmd::FormPainter,        Objects,      PainterCommand::Form,            ApplicationTarget, true,  CKZWS_FormPainter)        \
    ROW(cmd::ProductNews,        Objects,      PainterCommand::ProductNews,     Nothing,           false, ProductNewsPage)          \
    ROW(cmd::RavelinPainter,     Ravelin,      kCommandFromArgument,            ApplicationTarget, true,  ItsLibrary)               \
    ROW(cmd::ReportPainter,      Ravelin,      PainterCommand::Report,          Nothing,           true,  ItsLibrary)               \
    ROW(cmd::DatabasePainter,    Database,     kCommandFromArgument,            Nothing,           false, ItsLibrary)               \
    ROW(cmd::LibraryPainter,     Library,      kCommandFromArgument,            Nothing,           false, ItsLibrary)               \
    ROW(cmd::SystemTree,         Library,      PainterCommand::SystemTree,      Nothing,           false, ItsLibrary)               \
    ROW(cmd::Debug,              Script,       PainterCommand::Debugger,        ApplicationTarget, false, ItsLibrary)               \
    ROW(cmd::FileEditor,         Script,       kCommandFromArgument,            Nothing,           false, ItsLibrary)               \
    ROW(cmd::QueryPainter,       Query,        PainterCommand::Query,           ApplicationTarget, true,  ItsLibrary)               \
    ROW(cmd::SqlPainter,         Query,        PainterCommand{0},               Nothing,           false, ItsLibrary)               \
    ROW(cmd::EnvironmentPainter, Environment,  PainterCommand::Environment,     Nothing,           false, ItsLibrary)               \
    ROW(cmd::RunReport,          ReportRunner, PainterCommand::RunReport,       ApplicationTarget, false, ItsLibrary)               \
    ROW(cmd::PipelinePainter,    Pipeline,     kCommandFromArgument,            ApplicationTarget, true,  ItsLibrary)               \
    ROW(cmd::ProjectPainter,     Project,      PainterCommand::Project,         ApplicationTarget, true,  ItsLibrary)               \
    ROW(cmd::PluginPainter,      Plugin,       PainterCommand{0},               Nothing,           false, ItsLibrary)               \
    ROW(cmd::WebPainter,         Web,          PainterCommand{0},               WebTarget,         false, ItsLibrary)               \
    ROW(cmd::HtmlPainter,        Web,          PainterCommand::Html,            WebTarget,         false, ItsLibrary)               \
    ROW(cmd::WebScriptPainter,   Web,          PainterCommand::WebScript,       WebTarget,         false, ItsLibrary)               \
    ROW(cmd::CssPainter,         Web,          PainterCommand::Css,             WebTarget,         false, ItsLibrary)               \
    ROW(cmd::FramesetPainter,    Web,          PainterCommand::Frameset,        WebTarget,         false, ItsLibrary)               \
    ROW(cmd::WebDebugger,        Web,          PainterCommand::WebDebugger,     WebTarget,         false, ItsLibrary)
// clang-format on
