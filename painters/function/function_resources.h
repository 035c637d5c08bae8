#pragma once

// The function painter's own commands and texts.

#include "kz/base.h"

namespace kz {

constexpr wchar_t kFunctionLayoutName[] = L"Function";

namespace cmd {
constexpr CommandId SaveFunctionAs = 40210;
constexpr CommandId NewFunction = 40240;
constexpr CommandId OpenFunction = 40241; // open a function stored in a library
} // namespace cmd

namespace text {
constexpr TextId EditorOptionsCaption = 50029;
constexpr TextId SaveUntitledFunction = 50076;
constexpr TextId SaveFunctionChanges = 50077;
constexpr TextId FunctionOpenElsewhere = 50080;
constexpr TextId LibraryNotInSearchPath = 50083;
constexpr TextId FunctionSaveFailed = 50084;
constexpr TextId FunctionPainterCaption = 51204;
} // namespace text

namespace function_res {
constexpr UINT PainterMenu = 6178;
constexpr UINT PainterKeys = 6003;
constexpr UINT PainterIcon = 4506;
} // namespace function_res

} // namespace kz
