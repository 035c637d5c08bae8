#pragma once

// The undo service: a painter's history of changes.

#include "kz/base.h"

namespace kz {

struct IKZ_String;

struct IKZ_Undo : IUnknown {
    virtual HRESULT KZ_CALL Undo() = 0;
    virtual HRESULT KZ_CALL Redo() = 0;
    virtual HRESULT KZ_CALL GetDescription(IKZ_String** description) = 0;
};
KZ_INTERFACE_ID(IKZ_Undo, "{53E2F180-5115-11D1-9B56-006097558DDF}")

// Lets an item swallow the one recorded right after it.
struct IKZ_UndoCombine : IUnknown {
    virtual HRESULT KZ_CALL CanCombine(IKZ_UndoCombine* later, BOOL* can) = 0;
    virtual HRESULT KZ_CALL Combine(IKZ_UndoCombine* later) = 0;
    virtual HRESULT KZ_CALL GetKind(GUID* kind) = 0;
};
KZ_INTERFACE_ID(IKZ_UndoCombine, "{00E541BC-AF00-11D1-BB3E-000086095DDA}")

struct IUndoService : IUnknown {
    // Takes its own reference. S_FALSE, and nothing recorded, while suspended.
    virtual HRESULT KZ_CALL Add(IKZ_Undo* item) = 0;
    virtual HRESULT KZ_CALL CanUndo(BOOL* can) = 0;
    virtual HRESULT KZ_CALL CanRedo(BOOL* can) = 0;
    virtual HRESULT KZ_CALL Clear() = 0;
    // S_FALSE when there is nothing to do; an item's failure is passed on.
    virtual HRESULT KZ_CALL Undo() = 0;
    virtual HRESULT KZ_CALL Redo() = 0;
    // Keeps the next item from combining with the last one.
    virtual HRESULT KZ_CALL BreakRun() = 0;
    // A flag, not a count. Recording is also suspended while an undo or redo runs.
    virtual HRESULT KZ_CALL Suspend(BOOL suspend) = 0;
    virtual HRESULT KZ_CALL IsSuspended(BOOL* suspended) = 0;
    // Groups nest; the outermost one is the step, and is dropped when it stays empty.
    virtual HRESULT KZ_CALL BeginGroup(const wchar_t* description) = 0;
    virtual HRESULT KZ_CALL EndGroup() = 0;
    virtual HRESULT KZ_CALL InGroup(BOOL* open) = 0;
    virtual HRESULT KZ_CALL GetStepCount(uint32_t* undoSteps) = 0;
    virtual HRESULT KZ_CALL GetUndoItem(IKZ_Undo** item) = 0;
    virtual HRESULT KZ_CALL GetRedoItem(IKZ_Undo** item) = 0;
};
KZ_INTERFACE_ID(IUndoService, "{53E2F182-5115-11D1-9B56-006097558DDF}")

// Everything recorded during its life undoes as one step.
class UndoGroup {
public:
    UndoGroup(IUndoService& undo, const wchar_t* description) : m_undo(undo) { m_undo.BeginGroup(description); }
    template <class Text>
    requires requires(const Text& text) { text.c_str(); }
    UndoGroup(IUndoService& undo, const Text& description) : UndoGroup(undo, description.c_str()) {}
    ~UndoGroup() { m_undo.EndGroup(); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    IUndoService& m_undo;
};

// Nothing is recorded during its life; the earlier state comes back afterwards.
class UndoSuspension {
public:
    explicit UndoSuspension(IUndoService& undo) : m_undo(undo)
    {
        m_undo.IsSuspended(&m_wasSuspended);
        m_undo.Suspend(TRUE);
    }
    ~UndoSuspension() { m_undo.Suspend(m_wasSuspended); }
    UndoSuspension(const UndoSuspension&) = delete;
    UndoSuspension& operator=(const UndoSuspension&) = delete;

private:
    IUndoService& m_undo;
    BOOL m_wasSuspended = FALSE;
};

inline bool IsRecording(IUndoService& undo)
{
    BOOL suspended = FALSE;
    undo.IsSuspended(&suspended);
    return !suspended;
}

KZ_API HRESULT dev_CreateUndoService(IUndoService** service);

} // namespace kz
