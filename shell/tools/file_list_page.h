#pragma once

#include "shell/tools/option_page.h"
#include "support/handles.h"
#include "support/winbase/window.h"

#include <vector>

namespace kz::tools {

// An option page that edits an ordered list of paths in place, with buttons to add, delete and move them.
class CDlgFileList : public OptionPage {
public:
    struct Controls {
        int list;
        // New, delete, up, down.
        std::array<int, 4> buttons;
        TextId fileDialogTitle;
        TextId fileDialogFilter;
    };

    CDlgFileList(tagThis* context, UINT helpTopic, const Controls& controls);
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // It may tell the user why not. An empty text is never asked about: it removes the row.
    virtual bool ValidateEntry(const std::wstring& path) = 0;
    void OnClicked(int control) override;

    // The list is kept in a subkey of the user's product key.
    void LoadList(const wchar_t* keyName);
    void SaveList(const wchar_t* keyName) const;
    // False when the entry being edited is refused; the editor then stays open.
    bool EndEdit();

private:
    // The list view, which is the parent of the editor and its buttons.
    class CCP_List final : public KZWnd {
    public:
        explicit CCP_List(CDlgFileList& page) : m_page(page) { m_autoDelete = false; }
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        CDlgFileList& m_page;
    };

    void SetUpControls();
    INT_PTR OnListNotify(UINT code);
    void SetIcon(HWND button, UINT icon);
    void AddTip(HWND control, TextId text) const;
    void RemoveTip(HWND control) const;
    int SelectedRow() const;
    void ShowRows(int selected) const;
    void Move(int step);
    void BeginEdit(int row);
    void Browse(int button);

    const Controls m_controls;
    CCP_List m_list{*this};
    std::vector<std::wstring> m_paths;
    std::vector<UniqueIcon> m_icons;
    // Owned by the page, which takes it along when it goes.
    HWND m_tips = nullptr;

    // The edit control, and then its two buttons. Empty when no row is being edited.
    std::vector<HWND> m_editor;
    int m_editedRow = 0;
    bool m_committing = false;
};

} // namespace kz::tools
