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
    void OnDestroy() override;
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    void GetEditCommandStates(KZWS_CommandStateList& list) override;
    bool DoEditCommand(CommandId command) override;
    void OnSize();
    LRESULT OnListNotification(UINT code);
    void ShowContextMenu();
    void RefreshRows();
    // The group's main class: the one named as the group.
    void TakeClass(ClassHandle any);

    int SelectedRow() const;
    std::wstring RowName(int row) const;
    ClassHandle RowClass(int row) const;
    // Publishes to the structure view; when none answers, it is shown and asked again.
    LONG AskStructureView(EventCode code, const void* data);
    // A new structure in the structure view.
    void ShowStructureView();
    void OpenSelected(bool duplicate);
    void Delete(bool toClipboard);
    void Paste();

    ScriptHost m_host;
    ClassHandle m_class; // none while there is nothing to list
    HWND m_list = nullptr;
    HIMAGELIST m_images = nullptr;
};

} // namespace kz
