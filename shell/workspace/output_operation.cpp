/*
 * Reports work in one tab of the output window and ends on destruction just what it began itself.
 * An object can therefore join an operation that is already running and leave it open. Without a
 * view the calls do nothing, and both questions answer false.
 */
#include "shell/workspace/output_operation.h"

#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {

OutputOperation::OutputOperation(IKZ_ServiceTable* services, TextId tab)
{
    if (const auto messaging = FindService<IKZ_MessagingService>(services))
        messaging->GetView(KZStringPtr(LoadText(tab)), nullptr, m_view.GetAddressOf());
}

OutputOperation::~OutputOperation()
{
    // The step lies inside the operation and ends first. Both flags are set only where there is a
    // view, so none is tested here.
    if (m_ownsStep)
        m_view->EndStep();
    if (m_ownsOperation)
        m_view->EndOperation();
}

void OutputOperation::Begin(TextId title, const std::wstring& subtitle)
{
    if (!m_view)
        return;
    m_view->BeginOperation(KZStringPtr(LoadText(title)), KZStringPtr(subtitle));
    m_ownsOperation = true;
}

void OutputOperation::BeginStep(TextId title, const std::wstring& subtitle, const std::wstring& detail)
{
    if (!m_view)
        return;
    const bool running = IsRunning();
    if (!running)
        Begin(title, subtitle);
    // In a new operation the subtitle already stands in its heading, and the step gets no detail.
    m_view->BeginStep(KZStringPtr(LoadText(title)), running ? KZStringPtr(detail) : KZStringPtr());
    m_ownsStep = true;
}

void OutputOperation::AddLine(const std::wstring& text) const
{
    if (m_view)
        m_view->AddLine(KZStringPtr(text));
}

bool OutputOperation::IsRunning() const
{
    BOOL running = FALSE;
    if (m_view)
        m_view->IsInOperation(&running);
    return running;
}

bool OutputOperation::IsStopRequested() const
{
    BOOL requested = FALSE;
    if (m_view)
        m_view->IsStopRequested(&requested);
    return requested;
}

} // namespace kz
