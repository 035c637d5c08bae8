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
    HRESULT KZ_CALL GetTitle(IKZ_String** title) override;
    HRESULT KZ_CALL GetQuestionCaption(IKZ_String** caption) override;
    HRESULT KZ_CALL Save(BOOL askName, CommitOutcome* outcome) override;

private:
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    ClassHandle LoadStructure(const tagLibEntry& entry);
    // True when it was saved.
    bool SaveStructure(bool askName);
    HRESULT Store(const SaveChoice& choice, CommitOutcome& outcome);
    void Print();
    void NewStructure();
    void ForgetInRecentList(const std::wstring& structureName, const wchar_t* library) const;
    bool Close(bool forced);
    void SetModified(bool modified);
    void UpdateTitle() const;
    bool Shows(const tagLibEntry& entry) const;
    HWND Sheet() const { return GetParent(Window()); }

    std::wstring m_name; // empty until it is saved
    std::wstring m_library;
    bool m_modified = false;
    // While the save and close questions of a closing painter run.
    bool m_closing = false;
    HMENU m_menu = nullptr;       // of the last WM_INITMENU
    HWND m_callerSheet = nullptr; // hidden while this painter works for it
};

} // namespace kz
