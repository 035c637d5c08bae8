#pragma once

#include "kz/shell/messaging.h"
#include "support/com_object.h"
#include "support/handles.h"

#include <string>

namespace kz {

// An operation in a tab of the output window, for the length of a scope. Without the messaging service it does nothing.
class OutputOperation : NonCopyable {
public:
    OutputOperation(IKZ_ServiceTable* services, TextId tab);
    ~OutputOperation();

    void Begin(TextId title, const std::wstring& subtitle);
    // A step of the operation that is already running, or else the only step of a new one.
    void BeginStep(TextId title, const std::wstring& subtitle, const std::wstring& detail);

    void AddLine(const std::wstring& text) const;

    bool IsRunning() const;
    bool IsStopRequested() const;

private:
    ComPtr<IKZ_MessagingView> m_view;
    bool m_ownsOperation = false;
    bool m_ownsStep = false;
};

} // namespace kz
