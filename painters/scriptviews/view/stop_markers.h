#pragma once

#include "kz/scripteditor/breakpoint_service.h"
#include "kz/scripteditor/stops.h"
#include "painters/scriptviews/view/hosted_editor.h"

#include <memory>

namespace kz {

// The breakpoints of the shown script. Each hangs on its editor line, so it moves with the text; the target's
// breakpoint service is kept in step.
class StopMarkers : public ComObject<IQN_BpServiceCB> {
public:
    StopMarkers(tagThis* context, HostedEditor& editor)
        : m_context(context), m_editor(editor), m_stops(std::make_unique<CKZ_BreakpointList>(context))
    {
    }

    // Without this, as in a declaration view, there are no stops.
    void Subscribe();
    // Saves the stops too.
    void Unsubscribe();
    void Save() const;

    // To be called while the editor still holds the old script, and once it holds the new one.
    void Clear();
    void Show(ClassHandle object, ScriptIndex script);
    void Reload() { Show(m_object, m_script); }
    // Before the shown script gets another name: the service forgets its stops, and RetargetStops gives them back.
    void WithdrawStops();
    // The shown script has another class or index.
    void RetargetStops(ClassHandle object, ScriptIndex script);

    // Moves the stops to the lines that their markers are on now, and drops those whose line is gone.
    void Renumber();
    // Puts the markers on the lines that the stops name.
    void Redraw();

    bool CanHoldStops() const { return m_service && m_script != kNoScript && m_editor.Length() > 0; }
    const CKZ_Stop* StopAtCaret() const;
    void ToggleStop();
    void ToggleStopEnabled(HWND view);
    void Apply(const StopChange& change);
    static void DrawLineMarker(const QN_LineData* record, HDC dc, const RECT& line);

    HRESULT KZ_CALL OnStopRemoved(const CKZ_Stop* stop) override;
    HRESULT KZ_CALL OnStopAdded(const CKZ_Stop* stop) override;

private:
    bool Concerns(const CKZ_Stop& stop) const;
    void Store(const CKZ_Stop& stop) const;
    void ClearLineRecords() const;
    bool HasStops() const { return m_stops->Count() != 0; }
    // Takes out every stop for which the test holds.
    template <typename Test>
    void RemoveStops(Test test);

    tagThis* m_context;
    HostedEditor& m_editor;
    ComPtr<IQN_BpService> m_service;
    ClassHandle m_object = kNoClass;
    ScriptIndex m_script = kNoScript;
    std::unique_ptr<CKZ_BreakpointList> m_stops; // the lines point at these
    bool m_changingStops = false;
};

} // namespace kz
