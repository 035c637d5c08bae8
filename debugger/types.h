#pragma once

// Type objects, and the settings that say at which exception classes a session stops.

#include "debugger/engine_object.h"
#include "kz/runtime/types.h"

#include <map>
#include <memory>

namespace kz {

class CKZX_Type final : public Implements<IKZX_Type> {
public:
    CKZX_Type(CKZX_DebugSession& session, ClassHandle handle) : Implements(session), m_handle(handle) {}

    ClassHandle Handle() const { return m_handle; }

    IKZX_Type* KZ_CALL GetAncestor() override;
    bool KZ_CALL IsClass() override { return !m_handle.IsBuiltIn(); }
    bool KZ_CALL IsSystemType() override { return m_handle.index < kFirstGroupType; }
    const wchar_t* KZ_CALL GetName() override;
    const wchar_t* KZ_CALL GetFullName() override { return GetName(); }
    void KZ_CALL Destroy() override { delete this; }

private:
    ClassHandle m_handle;
};

struct DestroyType {
    void operator()(IKZX_Type* type) const { type->Destroy(); }
};
using OwnedType = std::unique_ptr<CKZX_Type, DestroyType>;

class ExceptionSettings {
public:
    void SetDefault(ExceptionMode mode) { m_default = mode; }
    void Set(const IKZX_Type& type, ExceptionMode mode);
    // The nearest class with a setting of its own decides.
    bool BreaksOn(IKZX_Type* type) const;

private:
    std::map<const IKZX_Type*, ExceptionMode> m_modes;
    ExceptionMode m_default = ExceptionMode::UseParent;
};

} // namespace kz
