#pragma once

// The base of everything that a session hands out.

#include "kz/debugger/session.h"

namespace kz {

class CKZX_DebugSession;

// The interfaces have no destructor; a session owns its objects through this.
class EngineObject {
public:
    explicit EngineObject(CKZX_DebugSession& session) : m_session(session) {}
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() = default;

protected:
    IKZX_DebugSession* Session() const;

    CKZX_DebugSession& m_session;
};

template <typename Interface>
class Implements : public Interface, public EngineObject {
public:
    using EngineObject::EngineObject;

    IKZX_DebugSession* KZ_CALL GetSession() override { return Session(); }
};

} // namespace kz
