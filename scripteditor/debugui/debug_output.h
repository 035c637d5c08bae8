#pragma once

#include "kz/shell/context.h"
#include "kz/shell/messaging.h"
#include "support/com_object.h"
#include "support/handles.h"

#include <string>

namespace kz {

// The "Debug" tab of the output window, open for as long as this object lives.
class DebugOutput : NonCopyable {
public:
    DebugOutput(tagThis* context, TextId title);
    ~DebugOutput();

    void AddLine(const std::wstring& text) const;

private:
    ComPtr<IKZ_MessagingService> m_service;
    ComPtr<IKZ_MessagingView> m_view;
};

} // namespace kz
