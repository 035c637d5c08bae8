#pragma once

#include "painters/scriptviews/completion/member_catalog.h"
#include "painters/scriptviews/view/hosted_editor.h"

#include <functional>

namespace kz {

struct IKZ_ServiceTable;

struct PopupRow {
    std::wstring text;
    ItemKind kind = ItemKind::Text;
};

// The list box that a script view opens under the caret: a paste list, which takes the focus, or the completion list,
// which has pictures and leaves the keyboard with the editor. The view passes it the list's messages.
class PopupList {
public:
    using OnChosen = std::function<void(size_t row)>;

    PopupList(IKZ_ServiceTable* services, HostedEditor& editor) : m_services(services), m_editor(editor) {}
    void SetOwner(HWND view) { m_owner = view; }

    void ShowPopupList(std::vector<PopupRow> rows, OnChosen onChosen);
    // The rows line up with the text that has been typed in front of the caret.
    void ShowCompletionList(std::vector<PopupRow> rows, std::wstring_view typed, OnChosen onChosen);
    void Close();

    bool IsOpen() const { return m_list != nullptr; }
    bool FollowsTyping() const { return m_followsTyping; }
    bool HasFocus() const;
    // The first row in the list's order that begins with the text, ignoring case; the top row for no text. Nothing
    // changes when no row begins with it.
    void SelectStartingWith(std::wstring_view text) const;
    void PassKey(WPARAM key) const;

    // False when the command is not the list's.
    bool OnCommand(CommandId command, HWND control, UINT notification);
    // Every row of the list is as high as the editor's line (and, in the completion list, its picture).
    void MeasureItem(MEASUREITEMSTRUCT& item) const;
    void DrawItem(const DRAWITEMSTRUCT& item) const;

private:
    void Show(std::vector<PopupRow> rows, std::wstring_view typed, OnChosen onChosen);
    RECT Measure(std::wstring_view typed) const;
    void Fill();
    // The number of the row that the list shows at this place.
    size_t RowAt(UINT shown) const;
    int TextOffset() const;
    void InsertPopupSelection();

    IKZ_ServiceTable* m_services;
    HostedEditor& m_editor;
    HWND m_owner = nullptr;
    HWND m_list = nullptr;
    bool m_followsTyping = false;
    int m_rowHeight = 1;
    std::vector<PopupRow> m_rows;
    OnChosen m_onChosen;
};

} // namespace kz
