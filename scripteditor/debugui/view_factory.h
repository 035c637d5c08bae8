#pragma once

#include "scripteditor/debugui/view.h"

namespace kz {

ComPtr<IVS_ViewFactory> MakeViewFactory(PDDebugger& sheet);

// The view that a command of the View menu shows; null for other commands.
const wchar_t* ViewCodeOf(CommandId command);

// Each is defined beside its class.
ComPtr<PDView> MakeSourceView();
ComPtr<PDView> MakeVariablesView();
ComPtr<PDView> MakeWatchView();
ComPtr<PDView> MakeCallStackView();
ComPtr<PDView> MakeSourceBrowserView();
ComPtr<PDView> MakeSourceHistoryView();
ComPtr<PDView> MakeMemoryObjectsView();
ComPtr<PDView> MakeBreakpointsView();
ComPtr<PDView> MakeInstanceView();

} // namespace kz
