#pragma once

#include "kz/devservices/drag_drop.h"
#include "painters/framework/view.h"
#include "painters/scriptviews/script_host.h"
#include "painters/structure/member_grid.h"
#include "painters/structure/structure_store.h"

namespace kz {

// Edits the members of one structure. In the structure painter that is a global one, which is compiled when it is
// saved. Elsewhere it is declared inside the painter's object and has a name field; a new one is compiled as soon as
// it is valid, one that has its class once the grid is left. structure_commands.cpp has the editing commands.
class CKZWS_StructureView : public ComExtension<CKZWS_View, IKZ_DropTarget> {
public:
    CKZWS_StructureView(IKZ_ServiceTable* services, IVS_ViewPane* pane);
    ~CKZWS_StructureView() override;

    HRESULT Create(HWND parent) override;
    HRESULT KZ_CALL Commit() override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HRESULT KZ_CALL DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                              DWORD* effect) override;
    HRESULT KZ_CALL DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                             DWORD* effect) override;
    HRESULT KZ_CALL Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) override;

private:
    // All that an undo step brings back.
    struct State {
        std::wstring name;
        MemberGrid::Content content;
        std::wstring className; // under which it was last compiled, if ever

        bool operator==(const State&) const = default;
    };

    enum class Telling { InStatusBar, Fully };

    // What the user did last, which tells Paste what to paste; the painter may ask for it.
    enum class LastAction : int32_t {
        RowPressed = 0,
        CellEdited = 6,
        TextCut = 7,
        TextCopied = 8,
        TextPasted = 9,
        TextDeleted = 10,
        RowsCut = 11,
        RowsCopied = 13,
        RowsPasted = 15,
        RowsDeleted = 17,
        RowsDragged = 19,
        StructureDeleted = 21,
        StructurePasted = 22,
        NameCutOrDeleted = 23,
        NameCopied = 25,
        NamePasted = 27,
    };

    LRESULT OnCreate() override;
    void OnDestroy() override;
    void CreateNameRow();
    void CreateNamespaceField();
    void Layout() const;
    bool OnRequest(EventCode code, const void* data);

    void Show(const State& state);
    void ShowStructure(ClassHandle structure);
    void StartUntitled(StructureRows rows);
    void Declare(const KZWS_StructureRecord& structure);
    void ShowName() const;

    // Ends a change of the grid or the name: compiles, and adds a step to the history.
    enum class Recording { IfChanged, EvenUnchanged };
    // undone: what Undo shows, when that is not the grid as it was.
    void Record(TextId description, Recording recording = Recording::IfChanged,
                const std::optional<MemberGrid::Content>& undone = std::nullopt);
    void Replay(const State& from, const State& to);
    void AcceptTyping();
    void ApplyNameEdit();

    bool Check(const std::wstring& structureName, Telling telling);
    bool CommitNested(Telling telling);
    bool CompileGlobal(const StructureSaveRecord& save);
    bool CompileNamespace(const StructureSaveRecord& save) const;
    // False when a structure that cannot be compiled is not to be given up either.
    bool MayLeave();
    void ApplyPendingEdits();
    // False, with what is wrong, when the structure shown cannot be compiled.
    bool CommitShown();
    // The grid's notification that it lost the keyboard, which the view sends itself.
    static constexpr UINT kGridLeft = 2309;
    void LeaveGrid() const;
    void AnnounceSavedStructures();
    // A message about the members in the status bar.
    void Tell(TextId message) const;
    bool Confirm(TextId question, const std::wstring& argument = {}) const;

    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    void OnGridNotify(UINT notification);
    bool HasSelection(bool withNameField) const;
    void AddEditCommandStates(KZWS_CommandStateList& list, bool withNameField) const;
    void GetEditCommandStates(KZWS_CommandStateList& list) override;
    void RefreshCommandStates();
    bool DoEditCommand(CommandId command) override;
    HWND ClipboardOwner() const;
    bool NameFieldHasSelection() const;
    void CutOrCopy(bool cut);
    void DeleteSelection();
    bool CopyRows(const std::vector<int>& rows) const;
    void Paste();
    void PasteRowsOrText();
    void PasteRows();
    void PasteText();
    void PasteStructure();
    void DeleteStructure();
    // Takes the rows out and puts others in before a row, which is counted as it was before.
    enum class EntryRow { Stays, Removable };
    void ReplaceRows(const std::vector<int>& removed, const StructureRows& inserted, int before, TextId description,
                     EntryRow entryRow = EntryRow::Stays);
    void InsertRow();
    void MoveRows(const std::vector<int>& rows, int target);
    void ShowContextMenu();

    ScriptHost m_host;
    NestedStructures m_structures;
    bool m_nested;
    MemberGrid m_grid;
    HFONT m_font;
    int m_unit = 0; // the height of the font, by which the columns are measured
    int m_characterWidth = 0;
    int m_nameRowHeight = 0;
    HWND m_nameLabel = nullptr;
    HWND m_nameField = nullptr;
    HWND m_namespaceLabel = nullptr; // of a global structure; never shown
    HWND m_namespaceField = nullptr;
    ClassHandle m_globalClass = kNoClass; // the stored structure that the structure painter's view shows
    State m_state;                        // as of the last step
    bool m_uncommitted = false;           // the nested structure's class is behind
    bool m_closing = false;               // from a close on, until it fails
    bool m_busy = false;                  // the fields are being filled, or a question is open
    LastAction m_lastAction = LastAction::RowPressed;
};

} // namespace kz
