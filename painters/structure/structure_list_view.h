#pragma once

#include "painters/framework/view.h"
#include "painters/scriptviews/script_host.h"
#include "painters/structure/structure_store.h"

namespace kz {

// The pane "Structure List": the structures that are declared inside the painter's object.
class CKZWS_StructureListView : public CKZWS_View {
public:
    CKZWS_StructureListView(IKZ_ServiceTable* services, IVS_ViewPane* pane);

    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnCreate() override;
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    void GetEditCommandStates(KZWS_CommandStateList& list) override;
    bool DoEditCommand(CommandId command) override;
    void OnListNotification(UINT code);
    void ShowContextMenu();
    void Fill() const;

    // Without an object when no row is selected.
    ScriptSelection Selected() const;
    void AskStructureView(EventCode code, const void* data) const;
    void Delete(const KZWS_StructureRecord& structure);

    ScriptHost m_host;
    NestedStructures m_structures;
    HWND m_list = nullptr;
};

} // namespace kz
