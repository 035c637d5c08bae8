#pragma once

#include "shell/tools/todo/item_editor.h"
#include "shell/tools/todo/item_view.h"

namespace kz::todo {

// The check list: its commands, keys and mouse gestures.
class CToDoContents final : public ItemView {
public:
    explicit CToDoContents(tagThis* context);

    HRESULT Open(HWND parent, int id);
    void Load(Scope scope);
    void Save();

    // For the target that is shown, or that the user chooses. False when there is none to add it to.
    bool Add(const std::wstring& text, const std::wstring& link);
    // Whether the list holds this target's items.
    bool Holds(IKZ_Target* target) const;
    void Append(tagToDoItem item);

    bool OnCommand(CommandId command);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    enum class Gesture { None, Selected, Menu, EditPending, FollowLink, Dragging };

    bool IsEnabled(CommandId command);
    ComPtr<IKZ_Target> ActiveSheetTarget() const;
    void AddAndEdit(bool linked);
    void FollowLink();
    void DeleteWhere(const std::function<bool(const tagToDoItem&)>& doomed);
    void MoveSelectionTo(int index);
    void Import();
    void Export();

    void OpenEditor();
    void CloseEditor() override { EndEditing(true); }
    void EndEditing(bool keep);
    void OnEditorNotify(WORD code);

    void OnKey(WPARAM key);
    void OnButtonDown(POINT point, bool right);
    void OnMouseMove(POINT point);
    void OnButtonUp();
    void OnTimer(UINT_PTR timer);
    void EndGesture();
    bool IsOverLink() const;
    void ShowMenu(POINT point);

    Scope m_scope;
    CToDoEdit m_editor;
    bool m_closingEditor = false;
    Gesture m_gesture = Gesture::None;
    // Where the dragged item came from. Rows differ in height, so the cursor may still be over that place.
    int m_dragPartner = -1;
};

} // namespace kz::todo
