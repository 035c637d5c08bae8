// Holds the object of an OLE control, or an ActiveX control, in a window. A control runs in place, except on the
// design surface; any other object is drawn, and is opened in its own server.
#pragma once

#include "platform/runtime/windowhost/ole_object.h"
#include "platform/runtime/windowhost/ole_site.h"

namespace kz {

struct OleContainer final : OleSite {
    // The record outlives the container's Close.
    explicit OleContainer(ControlRecord& record) : m_record(&record) {}

    HRESULT Take(OleObject object);
    // The objects taken from now on are named to their servers after the class of the control that holds them.
    void NameAfter(ClassHandle owner);
    // Bytes that cannot be loaded are kept as they are, for the day when their server is back.
    HRESULT Load(std::string bytes);
    HRESULT Save(std::string& bytes) const;
    void Clear();
    // Lets go of the object and of the record.
    void Close();

    bool HasObject() const { return m_content.object || !m_unloaded.empty(); }
    IOleObject* Object() const { return m_content.object.Get(); }
    bool IsOpen() const { return m_open; }
    std::wstring TypeName() const;
    OleBlock& Block() const { return m_record->Block<OleBlock>(); }

    HRESULT Open(HWND owner);
    void Draw(HDC dc, const RECT& area) const;
    void FitToWindow();
    void OnAmbientChanged();
    void SetAspect(DWORD aspect);
    void SetDesignMode(bool designMode);
    void Tell(OleNotice notice, const RECT& rectangle = {});

    OleNotifyProc notify = nullptr;
    ComPtr<IROIControlSite> site;

    HRESULT KZ_CALL SaveObject() override;
    HRESULT KZ_CALL OnShowWindow(BOOL shown) override;
    HRESULT KZ_CALL RequestNewObjectLayout() override;
    HRESULT KZ_CALL GetWindow(HWND* window) override;
    HRESULT KZ_CALL CanInPlaceActivate() override;
    HRESULT KZ_CALL GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                     RECT* clip, OLEINPLACEFRAMEINFO* frameInfo) override;
    HRESULT KZ_CALL OnPosRectChange(const RECT* position) override;
    void KZ_CALL OnViewChange(DWORD, LONG) override;
    void KZ_CALL OnSave() override { Tell(OleNotice::Saved); }
    void KZ_CALL OnClose() override { Tell(OleNotice::Closed); }

private:
    HRESULT GetAmbient(DISPID id, VARIANT& value) override;
    HRESULT ShowPropertyPages(HWND owner);
    void Activate();
    void DropObject();
    HWND Window() const { return m_record ? m_record->window : nullptr; }
    RECT Extent() const;

    ControlRecord* m_record;
    OleObject m_content;
    std::string m_unloaded;
    std::wstring m_hostName;
    DWORD m_connection = 0;
    bool m_designMode = false;
    bool m_open = false;
};

namespace vm {
// Gives the record its container, with the object that the library keeps for it.
void RefreshOleControl(ControlRecord& record);
} // namespace vm

} // namespace kz
