#pragma once

#include "shell/tools/option_ids.h"
#include "shell/tools/option_page.h"
#include "support/handles.h"
#include "support/winbase/window.h"

#include <array>

namespace kz::tools {

// An option page that edits an ordered list of paths in place, with a small bar of picture buttons to add, delete and
// move them, and browse buttons at the right end of the row being edited.
class CDlgFileList : public OptionPage {
public:
    // Which browse buttons the row editor has.
    enum class EditorMode { Folder = 0, File = 1, Both = 2 };

    struct Controls {
        int list;
        // New, delete, up, down.
        std::array<int, 4> buttons;
        TextId fileDialogTitle;
        TextId fileDialogFilter;
        // 16 by 16 pictures on a magenta ground: new, delete, down, up; and folder, file.
        UINT toolbarPictures = file_list_picture::Toolbar;
        UINT browsePictures = file_list_picture::Browse;
        EditorMode mode = EditorMode::Both;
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
    // The list view, which is the parent of the editor and its buttons: their drawing and the scrolling go to the page.
    class CCP_List final : public KZWnd {
    public:
        explicit CCP_List(CDlgFileList& page) : m_page(page) { m_autoDelete = false; }
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        CDlgFileList& m_page;
    };

    // A button of the bar, drawn by the page whatever style the dialog gives it.
    class CCP_ODButton final : public KZWnd {
    public:
        CCP_ODButton() { m_autoDelete = false; }
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        bool m_madeDefault = false;
    };

    // The row editor's text field.
    class CCP_SLEChild final : public KZWnd {
    public:
        CCP_SLEChild() { m_autoDelete = false; }
    };

    // A browse button of the row editor: a click is told to the page.
    class CCP_BrowseChild final : public KZWnd {
    public:
        explicit CCP_BrowseChild(CDlgFileList& page) : m_page(page) { m_autoDelete = false; }
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        CDlgFileList& m_page;
    };

    void OnInitDialog();
    void OnDestroy();
    bool OnCommand(int control, HWND window);
    INT_PTR OnListNotify(UINT code);
    void OnDrawItem(const DRAWITEMSTRUCT& item) const;
    void AddToolTip(HWND control, TextId text) const;
    void RemoveToolTip(HWND control) const;
    void MarkModified() const;

    int SelectedRow() const;
    int RowCount() const;
    std::wstring RowText(int row) const;
    void SetRowText(int row, const std::wstring& text) const;
    void AppendRow(const std::wstring& text) const;
    // The column follows the list's width as rows come and go, and scroll bars with them.
    void NarrowColumn() const;
    void WidenColumn() const;

    void Add();
    void StartEdit();
    void OpenEditor(int row);
    void CloseEditor();
    void Delete();
    void Move(int step);
    void Browse(HWND button);

    const Controls m_controls;
    CCP_List m_list{*this};
    std::array<CCP_ODButton, 4> m_buttons;
    CCP_SLEChild m_edit;
    std::array<CCP_BrowseChild, 2> m_browse{CCP_BrowseChild{*this}, CCP_BrowseChild{*this}};
    UniqueImageList m_toolbarImages;
    UniqueImageList m_browseImages;
    // Owned by the page, which takes it along when it goes.
    HWND m_tips = nullptr;

    bool m_editing = false;
    bool m_adding = false;
    bool m_committing = false;
    bool m_destroying = false;
    int m_editedRow = -1;
    std::wstring m_savedText;
};

} // namespace kz::tools
