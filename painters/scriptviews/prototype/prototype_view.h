#pragma once

#include "kz/devservices/drag_drop.h"
#include "painters/scriptviews/prototype/prototype_checks.h"
#include "painters/scriptviews/prototype/prototype_fields.h"
#include "painters/scriptviews/script_host.h"
#include "support/winbase/window.h"

namespace kz {

// The script view, as its prototype pane sees it.
class PrototypeOwner {
public:
    virtual IVS_ViewWindow* View() = 0;
    virtual void ActivateUnlessRefreshing() = 0;
    // The runtime is about to take a new header for the script, which may give it another name.
    virtual void PrototypeChanging() = 0;
    virtual void ApplyPrototypeChange(const PrototypeChange& change) = 0;
    // The compiler did not take the header; the script, if there is one, is as it was under this index.
    virtual void PrototypeRefused(ScriptIndex routine) = 0;
    virtual void StartUntitledScript(SectionKind kind) = 0;
    virtual void DuplicateScript() = 0;
    virtual void OpenDroppedScript(const ScriptSelection& script) = 0;
    // Not in a view of declarations.
    virtual bool OffersNewScripts() const = 0;
    virtual void DeleteShownScript() = 0;

protected:
    ~PrototypeOwner() = default;
};

// The pane above the editor that shows and edits the signature of the shown script. Every change becomes an undo step
// and, once the whole prototype is sound, goes to the runtime. The controls are made when the pane is first shown.
class CKZWS_PrototypeView : public KZWnd, public ComObject<IKZ_DropTarget> {
public:
    CKZWS_PrototypeView(const ScriptHost& host, PrototypeOwner& owner, HWND parent);

    // Commits what the pane holds, then loads the script.
    void ShowScript(const ScriptSelection& script, bool readOnly);
    // These replace what the pane holds without committing it.
    void NewPrototype(SectionKind kind, ClassHandle object);
    // Offers the signature of another script for the new one, which then only needs a name.
    void PrepareNewScript(ScriptPrototype prototype);
    void ClearScript();

    // The script has another class or index since the object was saved or renumbered.
    void SetFromSelection(const ScriptSelection& script);
    // Declares the new script that the pane has been started on.
    bool LoadFromRecord(const ScriptPrototype& prototype);
    // A global function is being saved under another name or library.
    bool ApplyRename(const FunctionRename& rename);

    // Records and commits what the fields hold. False, after saying why, when that is not sound.
    bool CommitPrototype();
    // Does what leaving the field that has the focus does.
    void LeaveFocusedField();
    // The fields hold something that the runtime does not have.
    bool IsModified() const;
    void SetSuppressChanges(bool suppress) { m_suppressChanges = suppress; }

    bool CanAddArgument() const;
    void AddArgument();
    void FocusFirstField();
    // The text field that has the focus, which then gets the painter's Cut, Copy and Paste.
    HWND FocusedEdit() const;
    bool DoEditCommand(CommandId command) const;
    bool AreLabelsShown() const { return m_labelsShown; }
    void SetLabelsShown(bool shown);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT KZ_CALL DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                              DWORD* effect) override;
    HRESULT KZ_CALL DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                             DWORD* effect) override;
    HRESULT KZ_CALL Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) override;

private:
    // Editing and committing: prototype_view.cpp.
    bool IsEditable() const { return m_script.object && !m_readOnly; }
    bool IsNewScript() const { return m_script.routine == kNoScript; }
    ScriptPrototype Current() const;
    void Load(const ScriptPrototype& shown, const ScriptPrototype& committed);
    void Display(const ScriptPrototype& prototype);
    void Record(ScriptPrototype prototype);
    void Restore(unsigned serial, const ScriptPrototype& from, const ScriptPrototype& to);
    // Leaving the focused field first records and commits it.
    void InsertArgument(size_t row, bool leaveField = true);
    void InsertRow(size_t row, bool leaveField);
    void DeleteArgument(size_t row);
    void FollowEventId(ScriptPrototype& prototype) const;
    bool ConfirmRegenerate(const ScriptPrototype& prototype);
    void FocusRefusedRow(const ScriptPrototype& refused);
    bool Declare(const ScriptPrototype& prototype);
    void PublishListRefresh(const PrototypeChange& change) const;
    // What leaving a field, or Enter in it, and a choice in a list record and commit.
    void LeaveField(HWND field);
    void EndSelection(HWND field);
    // The field that held the focus when another script was shown. Its leaving is part of the change of script, not
    // an edit, until something is typed into it.
    HWND FocusedField() const;
    // Says what is wrong, if anything. True when nothing is.
    bool Accept(const Verdict& fault) const;

    // The window: prototype_view_window.cpp.
    // Posted with the list or check box, because a combo box shows its choice only after it has reported it.
    static constexpr UINT kSelectionEnded = WM_APP + 1;
    static constexpr UINT kRowEditEnded = WM_APP + 2;
    void Layout();
    // Places the fields scrolled as they are.
    void Arrange();
    void OnScroll(int bar, int request);
    void RevealAndFocus(HWND field);
    // The first field that is enabled, else the last one.
    static HWND FirstEnabled(std::initializer_list<HWND> fields);
    HWND ThrowsOrExternal() const;
    void FocusArgumentsOrFooter();
    void FocusNextField(HWND field);
    void FocusPreviousField(HWND field);
    void OnCommand(CommandId command, HWND control);
    void OnFieldNotification(HWND control, UINT code);
    void ShowContextMenu();
    void SetDropTarget(bool registered);
    std::optional<size_t> FocusedRow() const;

    const ScriptHost& m_host;
    PrototypeOwner& m_owner;
    std::optional<PrototypeFields> m_fields;

    ScriptSelection m_script;
    ScriptPrototype m_recorded;  // as the undo history knows it
    ScriptPrototype m_committed; // as the runtime has it, or as a new script starts
    unsigned m_serial = 0;       // counts the scripts shown, so that an undo step finds its own
    bool m_readOnly = true;
    bool m_readOnlyView = false; // the script view shows an ancestor's scripts
    bool m_askRegenerate = false;
    bool m_committing = false;
    bool m_suppressChanges = false;
    // Tab in a filled last row added a row; leaving fields records nothing until the last row has a name.
    bool m_addRowOnTab = false;
    // A row is being added or inserted; nothing is committed meanwhile.
    bool m_rowEditPending = false;
    HWND m_fieldAtReset = nullptr;

    bool m_labelsShown = true;
    bool m_layingOut = false;
    POINT m_origin{};
    std::wstring m_draggedException;
};

} // namespace kz
