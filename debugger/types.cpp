/*
 * Asks the runtime about a class by its handle, and finds the exception mode for a class by
 * climbing its ancestors.
 */
#include "debugger/types.h"

#include "debugger/debug_session.h"
#include "kz/runtime/classes.h"

namespace kz {

IKZX_Type* CKZX_Type::GetAncestor()
{
    return m_session.TypeOf(vm_ClassGetAncestor(m_session.Runtime(), m_handle));
}

const wchar_t* CKZX_Type::GetName()
{
    return vm_TypeGetName(m_session.Runtime(), m_handle.group, m_handle.index);
}

void ExceptionSettings::Set(const IKZX_Type& type, ExceptionMode mode)
{
    // UseParent is stored as no entry, so BreaksOn climbs past the class.
    if (mode == ExceptionMode::UseParent)
        m_modes.erase(&type);
    else
        m_modes[&type] = mode;
}

bool ExceptionSettings::BreaksOn(IKZX_Type* type) const
{
    for (; type; type = type->GetAncestor()) {
        if (const auto own = m_modes.find(type); own != m_modes.end())
            return own->second == ExceptionMode::Break;
    }
    // A default left at UseParent means no break.
    return m_default == ExceptionMode::Break;
}

} // namespace kz
