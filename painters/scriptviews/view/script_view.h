#pragma once

#include "painters/framework/view.h"
#include "painters/scriptviews/completion/auto_completion.h"
#include "painters/scriptviews/prototype/prototype_view.h"
#include "painters/scriptviews/view/edit_history.h"
#include "painters/scriptviews/view/editor_options.h"
#include "painters/scriptviews/view/paste_lists.h"
#include "painters/scriptviews/view/popup_list.h"
#include "painters/scriptviews/view/script_document.h"
#include "painters/scriptviews/view/script_panes.h"
#include "painters/scriptviews/view/stop_markers.h"

namespace kz {

// The window class "CKZWS_ScriptView" is registered while any script view lives. The views' own windows are of the
// view base's class.
class ScriptViewClass {
public:
    ScriptViewClass();
    ~ScriptViewClass();
    ScriptViewClass(const ScriptViewClass&) = delete;
    ScriptViewClass& operator=(const ScriptViewClass&) = delete;
};

class ContextMenu;
struct SaveNotification;
struct ScriptDefinition;
struct ScriptDefinitionRecord;
struct tagLibEntry;

// The pane in which the scripts and declarations of an object are written, one at a time. What the editor holds reaches
// the runtime only through a compile, and a script that does not compile cannot be left; the painter saves the library.
//
// With the code "WSV" it is the declaration view, which stays on the declaration sections.
class CKZWS_ScriptView : public ComExtension<CKZWS_View, IQN_ComboCB, IQN_EditorCB>, private PrototypeOwner {
public:
    CKZWS_ScriptView(IKZ_ServiceTable* services, IVS_ViewPane* pane, const wchar_t* code = view_code::Script);

    // The window: script_view.cpp.
    HRESULT Create(HWND parent) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT KZ_CALL GetViewState(IKZ_String** state) override;
    HRESULT KZ_CALL SetViewState(IKZ_String* state) override;

    // The painter's events: script_view_events.cpp.
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    HRESULT KZ_CALL Commit() override;

    // The drop-down lists: script_view_navigation.cpp, and script_view_ancestors.cpp for the ancestor list.
    HRESULT KZ_CALL OnScriptSelected(const wchar_t* kindWord, ClassHandle owner, ScriptIndex script,
                                     const wchar_t* textValue, BOOL* leaveRefused, BOOL* handled) override;
    HRESULT KZ_CALL OnListRequest(ClassHandle ancestor, ClassHandle previous) override;
    HRESULT KZ_CALL OnDeclareSelected() override;

    // The editor: script_view_editor.cpp.
    HRESULT KZ_CALL OnCaretLine(int line) override;
    HRESULT KZ_CALL OnSetFocus() override;
    HRESULT KZ_CALL OnKillFocus() override;
    HRESULT KZ_CALL OnContextMenu() override;
    HRESULT KZ_CALL OnModifiedChanged() override;
    HRESULT KZ_CALL OnTrackingTimer() override;
    HRESULT KZ_CALL OnDragOver(DWORD kind, void* data, DWORD keys, DWORD allowed, DWORD* effect) override;
    HRESULT KZ_CALL OnDrop(DWORD kind, void* data, DWORD* effect) override;
    HRESULT KZ_CALL OnBeforeEdit(UINT message, WPARAM wParam, BOOL hasSelection) override;
    HRESULT KZ_CALL OnUndoKey() override;
    HRESULT KZ_CALL SetMicroHelp(const wchar_t* text) override;
    HRESULT KZ_CALL OnDrawLineMarker(const QN_LineData* record, HDC dc, const RECT* bounds) override;
    HRESULT KZ_CALL PreTranslateKey(UINT message, WPARAM key, BOOL* handled) override;
    HRESULT KZ_CALL Reserved1() override { return S_OK; }
    HRESULT KZ_CALL OnLinesChanged() override;
    HRESULT KZ_CALL OnIndentingChanged(BOOL on) override;
    HRESULT KZ_CALL OnTabSizeChanged(int size) override;
    HRESULT KZ_CALL OnFontChanged(HFONT font) override;
    HRESULT KZ_CALL Reserved2(LPARAM value) override;
    HRESULT KZ_CALL OnTextColorChanged(BOOL useDefault, COLORREF color) override;
    HRESULT KZ_CALL OnBackColorChanged(BOOL useDefault, COLORREF color) override;
    HRESULT KZ_CALL OnColoringChanged(BOOL script, BOOL sql) override;
    HRESULT KZ_CALL OnStyleColorChanged(int style, BOOL useDefault, COLORREF color, BOOL text) override;
    HRESULT KZ_CALL OnListOrderChanged(int order) override;

private:
    // Posted to the view itself.
    static constexpr UINT kCheckPopupFocus = 9216;
    static constexpr UINT kCompileDeclarations = 9217;
    // A child's WM_NOTIFY code that asks for the navigation's script list.
    static constexpr UINT kDropScriptListNotice = 501;
    // Completion reads ahead once the user has stayed a moment with a script.
    static constexpr UINT_PTR kPrepareCompletionTimer = 1;
    static constexpr UINT kPrepareCompletionDelayMs = 200;

    enum class Warnings { Block, Ask };

    bool IsDeclareView() const { return m_code == view_code::Variables; }
    bool IsAncestorView() const { return !m_descendant.IsNone(); }
    bool IsEditable() const { return m_document.Object() && !IsAncestorView(); }
    // The class whose script is being worked on, also while an ancestor's is shown.
    ClassHandle OwnObject() const { return IsAncestorView() ? m_descendant : m_document.Object(); }

    // script_view.cpp
    LRESULT OnCreate() override;
    void OnDestroy() override;
    bool CreateServices();
    void CreateErrorList();
    void ShowFirstScript();
    void SetDropTarget(bool registered);
    bool QueryClose();
    bool CloseSqlPainter();
    void FocusEditor();
    void UpdatePrototypePane();
    void TogglePrototypePane();
    void UpdateCaption(bool ancestorSuffix = false);

    // script_view_navigation.cpp
    ScriptSelection SectionOfObject(SectionKind section) const;
    ScriptSelection Resolve(const ScriptSelection& request) const;
    bool OpenScript(const ScriptSelection& request);
    bool CheckOpenScript(const ScriptSelection& script);
    bool NavigateTo(const ScriptSelection& script);
    void Show(const ScriptSelection& script, ClassHandle descendant = kNoClass);
    void LoadEditor(std::wstring body);
    void ShowNoScript();
    bool StartNewScript(SectionKind kind, ClassHandle object);
    void StartScriptOfListedObject(SectionKind kind);
    bool IsShownAgain(const wchar_t* kindWord, SectionKind section, ClassHandle owner, ScriptIndex routine) const;
    void OnLeaveRefused();
    void SyncNavigation();
    void ResetNavigation();

    // script_view_ancestors.cpp
    void ShowAncestorScript();
    void ShowDescendantScript();
    void ShowAncestorOf(ClassHandle ancestor, ClassHandle own);
    void ReturnToOwnScript(ClassHandle own);

    IVS_ViewWindow* View() override { return this; }
    void Activate() override;
    void ActivateUnlessRefreshing() override;
    void StartUntitledScript(SectionKind kind) override;
    void DuplicateScript() override;
    void OpenDroppedScript(const ScriptSelection& script) override;
    bool OffersNewScripts() const override { return !IsDeclareView(); }
    void DeleteShownScript() override;

    // script_view_compile.cpp
    bool LeaveScript();
    bool DiscardUntitledScript();
    bool CompileScript(Warnings warnings);
    bool ShowCompileErrors(Warnings warnings);
    void FollowFunctionClass();
    void StoreUnchangedFunction();
    void CompileOnCommand();
    void RevertScript();
    void DeleteScript();
    void RecordDeletion(const ScriptDefinition& definition);
    void GiveTypedBody(ScriptDefinition& definition);
    bool ApplyPrototypeRecord(const ScriptDefinition& definition);
    ClassHandle DefinitionTarget(const ScriptDefinitionRecord& record) const;
    void DeleteAgain(const ScriptDefinition& definition);
    void ScriptRemoved(const ScriptSelection& script);
    void PrototypeChanging() override;
    void ApplyPrototypeChange(const PrototypeChange& change) override;
    void PrototypeRefused(ScriptIndex routine) override;
    void Rebind(ClassHandle object, ScriptIndex routine);
    void MembersChanged(AutoCompletion::Change change = AutoCompletion::Change::Everything);

    // script_view_events.cpp
    std::optional<LONG> AnswerRequest(EventCode code, void* data);
    void FollowEvent(EventCode code, void* data);
    bool OnOpenScript(const ScriptSelection& request);
    bool OnCommitScript(const ScriptCommitRequest& request);
    void OnSavingFunctionAs(bool begins);
    bool OnBeforeSave();
    void OnAfterSave(const SaveNotification& saved);
    bool OnBeforeLayoutChange();
    bool HandFunctionTextOver();
    void ReplayFunctionText(const FunctionTextReplay& replay);
    void OnObjectsChanged();
    void OnSheetActivated();
    void BuildLocationLink(tagLibEntry& entry) const;
    EditorState DescribeEditor() const;

    // script_view_commands.cpp
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    bool DoEditCommand(CommandId command) override;
    bool DoViewCommand(CommandId command) override;
    bool DoEditorCommand(CommandId command);
    bool DoPasteCommand(CommandId command);
    // Opens the SQL painter for a statement of that kind; what it hands back is pasted at the caret.
    void PaintSql(CommandId command);
    bool DoGoToCommand(CommandId command);
    bool DoPaneCommand(CommandId command);
    void CommentSelection(bool comment);
    void ShowPasteList(CommandId command);
    void ImportFromFile();
    void ToggleExtendAncestor();
    void DropList(const wchar_t* list, const wchar_t* content = nullptr);

    // script_view_states.cpp
    void GetEditCommandStates(KZWS_CommandStateList& list) override;
    void GetViewCommandStates(KZWS_CommandStateList& list) override;
    void DisableEditCommands(KZWS_CommandStateList& list) override;
    void DisableViewCommands(KZWS_CommandStateList& list) override;
    static bool IsViewCommand(CommandId command);
    static bool NeedsViewInFront(CommandId command);
    void PrepareCompletionSoon() const;
    bool IsCommandEnabled(CommandId command) const;
    bool IsSearchOffered(CommandId command) const;
    bool IsChangingCommandEnabled(CommandId command) const;
    bool DeclaresRemoteProcedures(bool signOn = false) const;
    uint32_t CommandState(CommandId command) const;
    bool IsFieldFocused() const;
    bool CanDeleteScript() const;
    void InitMenuStates(HMENU menu);
    // The script toolbar's commands, its palette, its placeholder and the pictures its commands borrow.
    LRESULT DescribeCommands(WPARAM kind, LPARAM answer) const;
    void ShowContextMenu(CommandId part);
    std::optional<bool> ScriptMenuState(CommandId command) const;
    void ApplyContextMenuStates(const ContextMenu& menu) const;

    // script_view_editor.cpp
    HRESULT SpreadOption(const EditorOptionChange& change);

    ScriptViewClass m_windowClass;
    ScriptHost m_host;
    ScriptDocument m_document;
    HostedEditor m_editor;
    ComPtr<IQN_Combo> m_combo;
    ComPtr<IQN_Error> m_errorList;
    ComPtr<CKZWS_PrototypeView> m_prototypeView;
    ComPtr<StopMarkers> m_stops;
    ScriptPanes m_panes;
    EditHistory m_history;
    PopupList m_popup;
    PasteLists m_pasteLists;
    AutoCompletion m_completion;
    EditorPages m_optionPages;

    bool m_created = false;
    HWND m_sqlPainter = nullptr; // the SQL painter's sheet this view waits for a statement from
    // Set while a list of states is collected, which looks at the focus once.
    std::optional<bool> m_fieldFocused;
    bool m_quiet = false;   // the view changes its script without coming forward
    int m_caretLine = 0;    // the line the editor last reported
    bool m_filling = false; // the view itself is filling the editor
    unsigned m_scriptsShown = 0;
    ClassHandle m_descendant = kNoClass; // set while an ancestor's script is shown
    // The classes that Descendant Script goes back to, the next one last.
    std::vector<ClassHandle> m_ancestorTrail;
    bool m_leaveRefused = false; // the last attempt to leave the shown script failed
    std::wstring m_loadedText;
    std::wstring m_position;            // the editor's last caret and modified mark, for the micro-help bar
    std::wstring m_refusedDeclarations; // are not compiled again when another view is activated
    BYTE m_messageFlags = 0;
    bool m_prototypeWanted = false;   // the user's choice, which outlasts the script
    bool m_newPrototypeShown = false; // a new script brings the pane up for as long as it is shown
    bool m_layoutChanging = false;
    // How the compile of an event under its newly committed header went, while the script is being left.
    std::optional<bool> m_headerCompile;
    bool m_skipNextShowRequest = false; // the restored state chose the lists' entry
    // The function painter's restored state had the declarations chosen: the next function shown gives way to them.
    bool m_restoreGlobalDeclarations = false;

    // What finds the shown script again after a save.
    std::wstring m_savedObjectName; // empty for the painted object
    std::wstring m_savedPrototypeLine;
    std::optional<SectionKind> m_sectionBeforeSaveAs;
};

} // namespace kz
