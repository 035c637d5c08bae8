/*
 * Opens a tab in the output window, begins an operation there unless one is running, passes lines
 * on, and ends the operation and closes the tab on destruction.
 */
#include "scripteditor/debugui/debug_output.h"

#include "kz/shell/compiler_output.h"
#include "scripteditor/debugui/wide_name_holder.h"
#include "support/services.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kTabName[] = L"Debug";

bool IsInOperation(IKZ_MessagingView& view)
{
    BOOL running = FALSE;
    view.IsInOperation(&running);
    return running;
}

} // namespace

DebugOutput::DebugOutput(tagThis* context, TextId title)
    : m_service(FindService<IKZ_MessagingService>(context->services))
{
    KZ_UtilClearAndCloseOutputTabs(context, CloseTabs::Always);
    if (m_service)
        m_service->GetView(WideNameHolder(kTabName), nullptr, m_view.GetAddressOf());
    // A view already in an operation is left in it, so none is begun inside another.
    if (m_view && !IsInOperation(*m_view.Get())) {
        m_view->BeginOperation(WideNameHolder(LoadText(title)), nullptr);
        m_view->BeginStep(WideNameHolder(L""), nullptr);
    }
}

DebugOutput::~DebugOutput()
{
    if (!m_view)
        return;
    if (IsInOperation(*m_view.Get()))
        m_view->EndOperation();
    // m_service needs no check here, since a view can only have come from it.
    m_service->CloseTab(WideNameHolder(kTabName));
}

void DebugOutput::AddLine(const std::wstring& text) const
{
    if (m_view)
        m_view->AddLine(WideNameHolder(text));
}

} // namespace kz
