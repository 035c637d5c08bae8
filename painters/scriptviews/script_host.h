#pragma once

#include "kz/devservices/undo.h"
#include "kz/devservices/view.h"
#include "kz/shell/context.h"
#include "painters/scriptviews/script_events.h"
#include "support/services.h"

#include <functional>
#include <string>

namespace kz {

struct FunctionDocument;
struct SurfaceContext;

// The painter in which a script view or a script list lives, whether it edits an object or a global function.
class ScriptHost {
public:
    explicit ScriptHost(IKZ_ServiceTable* services);

    IKZ_ServiceTable* Services() const { return m_services.Get(); }
    tagThis* Context() const { return m_context; }
    RuntimeSession* Session() const { return m_context->session; }
    // Null outside the function painter.
    FunctionDocument* Function() const { return m_function; }
    HWND PainterWindow() const;

    ClassHandle MainObject() const;
    ClassHandle ApplicationClass() const;
    SectionKind FunctionSection() const;
    ScriptKind ScriptKindOf(SectionKind section) const;
    // The command that opens the painter's kind of object; 0 outside the object painters.
    std::int32_t PainterCommandCode() const;
    ScriptSelection Select(SectionKind section, ClassHandle object, ScriptIndex routine = kNoScript) const;

    LONG Publish(EventCode code, const void* data = nullptr, IKZ_Subscriber* sender = nullptr) const;
    // Has the event lists or the function lists of a class read it again.
    void RefreshLists(SectionKind section, ClassHandle object) const;

    // Adds a step to the painter's history. It fails once its view has been closed.
    void RecordUndo(IVS_ViewWindow* view, std::wstring description, std::function<void()> undo,
                    std::function<void()> redo) const;
    void ClearUndo() const { m_undo->Clear(); }
    bool CanRedo() const;

    // Says in the status line why something was not done.
    void Explain(TextId id, const std::wstring& argument = {}) const;
    // A box captioned "Script".
    int ShowMessage(UINT type, TextId id, const std::wstring& argument = {}) const;
    bool Confirm(TextId question) const;

private:
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<ISelectionService> m_events;
    ComPtr<IUndoService> m_undo;
    tagThis* m_context;
    SurfaceContext* m_surface;
    FunctionDocument* m_function = nullptr;
};

} // namespace kz
