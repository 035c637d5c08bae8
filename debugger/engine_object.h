#pragma once

// The base of everything that a session hands out, and the stores that hold them.

#include "kz/debugger/session.h"

#include <memory>
#include <vector>

namespace kz {

class CKZX_DebugSession;
class ObjectStore;

// The interfaces have no destructor; a session owns its objects through this.
class EngineObject {
public:
    explicit EngineObject(CKZX_DebugSession& session) : m_session(session) {}
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() = default;

protected:
    friend class ObjectStore;

    IKZX_DebugSession* Session() const;
    // Frees the object when a store holds it.
    void Discard();

    CKZX_DebugSession& m_session;

private:
    ObjectStore* m_store = nullptr;
};

// Objects that go together: those of a stop, the children of a node, the thrown object of an exception break.
class ObjectStore {
public:
    ObjectStore() = default;
    ObjectStore(ObjectStore&& other) noexcept { *this = std::move(other); }
    // Frees what the store held, and takes over the other's objects.
    ObjectStore& operator=(ObjectStore&& other) noexcept;
    ~ObjectStore() = default;

    template <typename T, typename... Arguments>
    T* Make(CKZX_DebugSession& session, Arguments&&... arguments)
    {
        auto object = std::make_unique<T>(session, std::forward<Arguments>(arguments)...);
        T* made = object.get();
        Adopt(std::move(object));
        return made;
    }
    void Adopt(std::unique_ptr<EngineObject> object);
    // False when the store does not hold it.
    bool Discard(const EngineObject* object);

private:
    std::vector<std::unique_ptr<EngineObject>> m_objects;
};

template <typename Interface>
class Implements : public Interface, public EngineObject {
public:
    using EngineObject::EngineObject;

    IKZX_DebugSession* KZ_CALL GetSession() override { return Session(); }
};

} // namespace kz
