#pragma once

#include "kz/library/dialogs.h"
#include "painters/framework/painter.h"

namespace kz {

// The painter of a global structure. Its one view holds the members; the structure has a class in the session only
// from its first save on.
class CKZWS_StructPainter : public ComExtension<CKZWS_Painter, IKZ_PaintedDocument> {
public:
    explicit CKZWS_StructPainter(tagThis* context);

    HWND Open(int painterCommand, EntryPtr entry) override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    BOOL KZ_CALL IsModified() override { return m_modified; }
    // A stored structure is saved where it is: before the panes change only with changes, when pending edits are
    // applied always. False when that failed.
    enum class Saving { IfChanged, Always };
    bool SaveInPlace(Saving saving);
    HRESULT KZ_CALL GetTitle(IKZ_String** title) override;
    HRESULT KZ_CALL GetQuestionCaption(IKZ_String** caption) override;
    HRESULT KZ_CALL Save(BOOL askName, CommitOutcome* outcome) override;

private:
    // How a save chooses the name and the library.
    enum class SaveMode { New, SaveAs, Plain };

    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    bool OpenStructure();
    bool LoadStructure();
    // True when it was saved.
    bool SaveStructure(bool saveAs);
    // True to go on: the changes were given up or saved.
    bool QuerySave();
    void Print();
    void NewStructure();
    void ForgetInRecentList(const std::wstring& structureName, const std::wstring& library) const;
    // False when the user wants to stay.
    bool Close(bool closing, bool forced);
    void SetModified(bool modified);
    void UpdateTitle() const;
    void UpdateMenu(HMENU menu);
    bool Shows(const tagLibEntry& entry) const;
    void UnlinkCaller();
    HWND Sheet() const { return GetParent(Window()); }

    int m_painterCommand = 0;
    ClassHandle m_class;
    GroupId m_group = kNoGroup;
    std::wstring m_name; // empty until it is saved
    std::wstring m_library;
    bool m_modified = false;
    bool m_new = false;           // from New on until the first save
    HMENU m_menu = nullptr;       // the sheet's, or that of the last WM_INITMENU
    HWND m_callerSheet = nullptr; // hidden while this painter works for it
};

} // namespace kz
