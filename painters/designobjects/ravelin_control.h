// The design object of the data presentation control: the window host makes the real Ravelin control, which draws
// the object that DataObject names; the surface selects, moves and sizes it like any other control.
#pragma once

#include <memory>
#include <vector>

#include "painters/designobjects/drag_object.h"

namespace kz {

class CDS_RVObject;
struct FormRecord;

// A second click on a selected control shows the properties of the column, computed field or text under the
// pointer; what is changed there goes into the control's object, which the painter stores with the window.
class CDS_Ravelin : public CDS_DragObject {
public:
    explicit CDS_Ravelin(IKZ_ServiceTable* services);
    ~CDS_Ravelin() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT CreateControl(HWND parent) override;
    HRESULT DestroyControl() override;
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT SetDefaultProperties() override;
    WindowStyles ComposeStyles() const override;

    // An object inside the control has changed the control's object, which is saved with the painted object.
    void MarkObjectChanged() { m_objectChanged = true; }
    bool ObjectChanged() const { return m_objectChanged; }
    // Stores a changed object as its DataObject entry ("name.rvo" with its source beside it) in the library of the
    // search list that holds it, else in `library`. False when it cannot be written.
    bool StoreObject(const std::wstring& library);
    // The design object of the object named, made when first asked for; null when the control has none.
    CDS_RVObject* InnerObject(const std::wstring& name);
    // The control's object as source, and the object made again from such a source (an edit undone or redone).
    std::wstring ObjectSource() const;
    bool RestoreObjectSource(const std::wstring& source);
    // In a form painter, what the painter keeps of the control as a part of the form. It lives as long as the
    // control does, through a deletion that undo may take back, and goes with it.
    void SetFormRecord(FormRecord* record) { m_formRecord = record; }

private:
    CDS_RVObject* InnerObjectAtPointer();
    LRESULT OnLeftButtonDown(WPARAM wParam, LPARAM lParam);
    bool PassesMouseOn() const;
    bool FormHit() const;
    void ShowInnerObject(CDS_RVObject& inner);
    void ForgetInnerObjects();
    bool MirrorsLayout() const;
    void MirrorChildWindows() const;

    bool m_objectChanged = false;
    // What the control showed when its window went, to be shown again by the next one.
    std::wstring m_keptSource;
    bool m_keptMarked = false;
    std::vector<CDS_RVObject*> m_innerObjects; // one reference each
    FormRecord* m_formRecord = nullptr;        // the form painter's; freed by it when the control goes

    // The engine's design-time set-up of a new window.
    void PrepareForDesign(HWND control) const;
};

} // namespace kz
