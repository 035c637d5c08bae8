/*
 * Couples a list of objects with the drag, command and event handling of a painter view. The
 * ObjectListPane base turns list notifications into calls of the overrides declared here, such as
 * Fill and TakeSelectionFromRows. Rows, selection and focused object are held as counted
 * references beside the list control, so the control and these members have to change together.
 */
#pragma once

#include "painters/framework/dropped_entry.h"
#include "painters/framework/nvo_extra_props.h"
#include "painters/framework/object_list_pane.h"
#include "painters/framework/view.h"

namespace kz {

// The pane "Non-Visual Object List": where the objects that have no shape on the surface are inserted, selected,
// duplicated and deleted. A painted object that is non-visual itself has a row too.
class CKZWS_NVOControlListView : public ObjectListPane<ComExtension<CKZWS_View, IKZ_DropTarget>> {
public:
    CKZWS_NVOControlListView(IKZ_ServiceTable* services, IVS_ViewPane* pane);

    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    // The base takes WM_APP + 1 for itself, so a private message of this class has to start at
    // kFirstFreeMessage.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HRESULT KZ_CALL DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                              DWORD* effect) override;
    HRESULT KZ_CALL DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                             DWORD* effect) override;
    HRESULT KZ_CALL Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) override;

private:
    using Objects = std::vector<ComPtr<IMT_TypeQuery>>;

    LRESULT OnCreate() override;
    void OnDestroy() override;
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    void GetEditCommandStates(KZWS_CommandStateList& list) override;
    void GetViewCommandStates(KZWS_CommandStateList& list) override;
    void DisableEditCommands(KZWS_CommandStateList& list) override;
    bool DoEditCommand(CommandId command) override;
    bool DoViewCommand(CommandId command) override;
    // Hides the base's function of the same name, which is not virtual: the base's WindowProc goes
    // on calling its own, so this one has to be called from this class.
    void OnListNotify(const NMHDR& header);

    void Fill() override;
    // One click can lead here twice, from NM_CLICK and from the posted message. The base leaves it
    // to the subclass to call EndSelectionChange; until that happens no further change posts the
    // message.
    void TakeSelectionFromRows() override;
    void OpenScript() override;
    void ShowContextMenu(POINT point) override;
    ClassHandle ClassToDrag(int row) const override;

    IMT_TypeQuery* ObjectOfRow(int row) const;
    IMT_TypeQuery* Owner() const;
    void ShowSelection();
    void SelectOwner();
    void SyncSelection();
    void Select(Objects objects);
    void AnnounceChange(Objects selection);
    void ShowProperties();
    bool OwnerSelected() const;
    bool RefusesDelete() const;

    bool InsertUserObject(const std::wstring& className);
    ComPtr<IMT_TypeQuery> InsertObject(TypeId type, const wchar_t* userClass = nullptr);
    ComPtr<IMT_TypeQuery> AddObject(TypeId type, const wchar_t* userClass);
    TextId CheckUserObject(const std::wstring& className) const;
    void DeleteSelected();
    void DuplicateSelected();

    ComPtr<IKZWS_Surface> m_painter;
    // A plain reference, so the surface context has to outlive the view.
    SurfaceContext& m_surface;
    ComPtr<CKZWS_NVOExtraProps> m_extraProps;
    Objects m_rows;
    Objects m_selected;
    ComPtr<IMT_TypeQuery> m_focused;
    bool m_showsObjects = false; // the properties view was last given a selection of this list
    DroppedEntry m_dropped;
};

} // namespace kz
