/*
 * Carries a value's old and new copies, and on undo or redo restores the saved selection and then
 * hands the matching copy to a plain function that applies it.
 */
#pragma once

#include "painters/designobjects/design_object.h"
#include "painters/surface/undo_base.h"

namespace kz {

// The undo item of a value that a design object keeps itself, outside the variables of its class.
template <class Value>
class CKZWS_UndoValue : public CKZWS_Undo<> {
public:
    using Apply = void (*)(CDS_Object& object, const Value& value);

    CKZWS_UndoValue(CDS_Object& object, Apply apply, Value oldValue, Value newValue)
        : m_object(object),
          m_apply(apply),
          m_oldValue(std::move(oldValue)),
          m_newValue(std::move(newValue)),
          m_selection(&object.Surface())
    {
    }

    HRESULT KZ_CALL Undo() override { return Restore(m_oldValue); }
    HRESULT KZ_CALL Redo() override { return Restore(m_newValue); }

private:
    HRESULT Restore(const Value& value)
    {
        m_selection.Restore();
        m_apply(m_object, value);
        return S_OK;
    }

    // A bare reference keeps nothing alive, so the object has to outlive the undo item.
    CDS_Object& m_object;
    // A plain function pointer: a lambda passed here may not capture, and has to get the object
    // and value as arguments.
    Apply m_apply;
    Value m_oldValue;
    Value m_newValue;
    CKZWS_SelectionState m_selection;
};

using CKZWS_UndoAutoInstantiate = CKZWS_UndoValue<bool>;
using CKZWS_UndoMDIColor = CKZWS_UndoValue<RuntimeColor>;
using CKZWS_UndoPageOrder = CKZWS_UndoValue<std::wstring>;

} // namespace kz
