#pragma once

#include "painters/framework/shared_painter.h"
#include "painters/menupainter/menu_extra_props.h"

namespace kz {

// The sheet in which a menu is edited. The views change the document; the painter saves it, and makes the
// properties view, the lists and the status bar follow the selection.
class CKZWS_MnuPainter : public CKZWS_SharedPainter {
public:
    explicit CKZWS_MnuPainter(tagThis* owner);

    HWND Open(int painterCommand, EntryPtr entry) override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The menu is saved by the document, not as a group of the surface.
    HRESULT KZ_CALL Save(BOOL askName, CommitOutcome* outcome) override;

    // It is open for as long as there are views.
    CKZWS_MenuDocument& Document() { return m_document; }

private:
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    TextId QuestionCaption() const override;
    void UpdateMenus() override;
    bool RunMenuCommand(CommandId command);

    bool OpenMenu(const tagLibEntry& entry);
    void CloseMenu();
    // The main object only stands for the menu, before the code that all painters share.
    void DescribeMenu();

    // True when it was saved.
    bool SaveMenu(bool saveAs);
    bool IsItemName(const std::wstring& menuName) const;
    // Before the menu runs: offers to save a modified menu, and tells whether the caller may go on. The changes
    // cannot be given up.
    bool RequireSave(bool askUntitled = false);

    void OnModified();
    void ShowSelection();
    void ShowItemStatus() const;
    void ShowOptions();

    CKZWS_MenuDocument m_document;
    ComPtr<CKZWS_MenuExtraProps> m_extraProps;
    // The item whose script the script pane was last asked to show.
    ClassHandle m_scriptShownFor = kNoClass;
};

} // namespace kz
