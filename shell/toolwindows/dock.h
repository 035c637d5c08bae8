#pragma once

#include "kz/shell/context.h"
#include "kz/shell/docking.h"
#include "shell/toolwindows/dock_layout.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/key.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kz {

class CDockFloat;
class DockDrag;

// The dock manager: makes the tool windows, places them, and runs what the mouse does with their borders and captions.
class CDock : public ComObject<IKZ_Dock> {
public:
    explicit CDock(tagThis* context);
    ~CDock() override;

    void Initialise();

    BOOL KZ_CALL OnPaneMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    HRESULT KZ_CALL Layout(RECT* area) override;
    HRESULT KZ_CALL Toggle(int id) override;
    HRESULT KZ_CALL GetPaneClientRect(HWND pane, RECT* area) override;
    HRESULT KZ_CALL SetVisible(int id, BOOL visible) override;
    HRESULT KZ_CALL GetDockedWindow(int id, HWND* pane) override;
    HRESULT KZ_CALL GetHorizontalDominant(BOOL* dominant) override;
    HRESULT KZ_CALL SetHorizontalDominant(BOOL dominant) override;

    // What a floating frame reports.
    void OnFloatingFrameMoved(int id, const RECT& rect);
    // A move that began with Shift or Ctrl held may count them as held to its end.
    void BeginMove(int id, POINT cursor, bool modifiersHeld = false);

private:
    void CreatePane(int id);
    DockSide DefaultSide(int id) const;
    // The registrations of the plug-ins' views, and the name of the one with that dock id.
    Key PluginViews() const;
    std::optional<std::wstring> PluginViewOf(int id) const;
    void Save() const;
    // Normalises and saves the table, and lays the frame out by it.
    void Apply();
    void LayoutFloating(tagDockEntry& entry);
    void ShowFloatingFrames(bool show) const;

    bool OnButtonDown(const tagDockEntry& entry, POINT cursor);
    bool OnContextMenu(const tagDockEntry& entry, POINT cursor);
    bool OnDragMessage(UINT message, POINT cursor);
    void BeginDrag(HWND pane, std::unique_ptr<DockDrag> drag, POINT cursor);

    tagThis* m_context;
    DockLayout m_layout;
    std::map<int, std::unique_ptr<CDockFloat>> m_floatingFrames;
    std::unique_ptr<DockDrag> m_drag;
    UniqueImageList m_closeImages;
};

} // namespace kz
