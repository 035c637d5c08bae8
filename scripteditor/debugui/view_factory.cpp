#include "scripteditor/debugui/view_factory.h"

#include "scripteditor/debugui/resources.h"
#include "support/string_ptr.h"

#include <algorithm>
#include <new>

namespace kz {
namespace {

struct ViewKind {
    const wchar_t* code;
    CommandId command;
    ComPtr<PDView> (*make)();
};

constexpr ViewKind kViews[] = {
    {view_code::Source, cmd::ShowSource, MakeSourceView},
    {view_code::Variables, cmd::ShowVariables, MakeVariablesView},
    {view_code::Watch, cmd::ShowWatch, MakeWatchView},
    {view_code::CallStack, cmd::ShowCallStack, MakeCallStackView},
    {view_code::SourceBrowser, cmd::ShowSourceBrowser, MakeSourceBrowserView},
    {view_code::SourceHistory, cmd::ShowSourceHistory, MakeSourceHistoryView},
    {view_code::MemoryObjects, cmd::ShowMemoryObjects, MakeMemoryObjectsView},
    {view_code::Breakpoints, cmd::ShowBreakpoints, MakeBreakpointsView},
    {view_code::Instances, cmd::ShowInstances, MakeInstanceView},
};

class PDViewFactory final : public ComObject<IVS_ViewFactory> {
public:
    explicit PDViewFactory(PDDebugger& sheet) : m_sheet(sheet) {}

    HRESULT KZ_CALL CreateView(IVS_ViewPane* pane, HWND parent, IKZ_String* code, IVS_ViewWindow** out) override
    {
        const ViewKind* kind = std::ranges::find(kViews, TextOf(code), &ViewKind::code);
        ComPtr<PDView> view;
        if (kind != std::end(kViews)) {
            try {
                view = kind->make();
            } catch (const std::bad_alloc&) {
                if (out)
                    *out = nullptr;
                return E_OUTOFMEMORY;
            }
            view->CreateIn(parent, m_sheet, pane, kind->code);
        }
        return HandOut(view.Get(), out);
    }

private:
    PDDebugger& m_sheet;
};

} // namespace

ComPtr<IVS_ViewFactory> MakeViewFactory(PDDebugger& sheet)
{
    return MakeCom<PDViewFactory>(sheet);
}

const wchar_t* ViewCodeOf(CommandId command)
{
    const ViewKind* kind = std::ranges::find(kViews, command, &ViewKind::command);
    return kind != std::end(kViews) ? kind->code : nullptr;
}

} // namespace kz
