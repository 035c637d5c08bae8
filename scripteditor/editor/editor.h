#pragma once

#include "kz/devservices/drag_drop.h"
#include "kz/scripteditor/editor.h"
#include "scripteditor/editor/edit_control.h"
#include "scripteditor/editor/find_dialog.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/winbase/window.h"

#include <vector>

namespace kz {

// What an editor is used for. It decides the caption of its messages and what loading and saving do to the
// modified flag.
struct EditorRole {
    bool databaseAdministration = false;
    bool fileEditor = false;
    bool select = false;
    bool function = false;
    bool eventDeclaration = false;

    const wchar_t* Caption() const;
    // The text is the file's, so a saved or freshly loaded text is not modified.
    bool EditsFiles() const { return databaseAdministration || fileEditor; }
};

// The script editor service: it subclasses one edit control and keeps its host informed.
class CQN_Editor final : public KZWnd, public ComObject<IQN_Editor, IKZ_DropTarget>, private FindTarget {
public:
    CQN_Editor(tagThis* context, HWND parent, EditorRole role, bool sql);

    tagThis* Context() const { return m_context; }
    EditControl Control() const override { return EditControl(m_window); }
    // Null while there is none.
    IQN_EditorCB* Callback() const { return m_callback.Get(); }
    const std::wstring& FileTitle() const { return m_fileTitle; }
    const std::wstring& Path() const { return m_path; }
    bool IsModified() const { return m_modified; }
    int OnNotification(int code, void* data);

    HRESULT KZ_CALL Undo() override;
    HRESULT KZ_CALL Copy() override;
    HRESULT KZ_CALL Cut() override;
    HRESULT KZ_CALL Paste() override;
    HRESULT KZ_CALL PasteAndSelectArgument() override;
    HRESULT KZ_CALL SelectAll() override;
    HRESULT KZ_CALL Clear() override;
    HRESULT KZ_CALL ClearLines() override;
    HRESULT KZ_CALL CommentLines(BOOL comment) override;
    HRESULT KZ_CALL OpenFile(BOOL paste, const wchar_t* extension, const wchar_t* filter,
                             const wchar_t* title) override;
    HRESULT KZ_CALL SaveFileAs(BOOL exporting, const wchar_t* filter, const wchar_t* extension, BOOL* saved) override;
    BOOL KZ_CALL WriteFile(const wchar_t* path, BOOL exporting) override;
    HRESULT KZ_CALL ShowFind() override;
    HRESULT KZ_CALL ShowReplace() override;
    HRESULT KZ_CALL FindNext() override;
    HRESULT KZ_CALL GoToLine() override;
    HRESULT KZ_CALL Reserved1() override;
    HRESULT KZ_CALL HelpOnWord() override;
    HRESULT KZ_CALL Print(const wchar_t* title) override;
    HRESULT KZ_CALL CanUndo(BOOL* can) override;
    HRESULT KZ_CALL IsFindActive(BOOL* active) override;
    HRESULT KZ_CALL HasSearchText(BOOL* has) override;
    HRESULT KZ_CALL SetText(const wchar_t* text) override;
    HRESULT KZ_CALL PasteText(const wchar_t* text) override;
    HRESULT KZ_CALL ReplaceSelection(const wchar_t* text) override;
    HRESULT KZ_CALL GetTextLength(int* length) override;
    HRESULT KZ_CALL GetText(int* count, wchar_t** text) override;
    HRESULT KZ_CALL GetSelectedText(int* count, wchar_t** text) override;
    HRESULT KZ_CALL HasSelection(BOOL* has) override;
    HRESULT KZ_CALL GetSelection(int* start, int* end) override;
    HRESULT KZ_CALL SetSelection(int start, int end) override;
    HRESULT KZ_CALL SetCaretPosition(int line, int column) override;
    HRESULT KZ_CALL SetModified(BOOL modified) override;
    HRESULT KZ_CALL GetModified(BOOL* modified) override;
    HRESULT KZ_CALL SetModifiedTarget(int* target) override;
    HRESULT KZ_CALL GetCurrentLine(wchar_t** text, int* line, int* column) override;
    HRESULT KZ_CALL GetLine(wchar_t** text, int line) override;
    HRESULT KZ_CALL GetLineCount(int* count) override;
    HRESULT KZ_CALL GetLineData(int line, void** data) override;
    HRESULT KZ_CALL SetLineData(int line, void* data) override;
    HRESULT KZ_CALL DeleteRange(int line, int firstColumn, int lastColumn) override;
    HRESULT KZ_CALL DeleteLine(int line) override;
    HRESULT KZ_CALL InsertLine(int line, const wchar_t* text, int length) override;
    HRESULT KZ_CALL InsertText(int line, int column, const wchar_t* text, int length) override;
    HRESULT KZ_CALL SetFocus() override;
    HRESULT KZ_CALL SetFont(HFONT font) override;
    HRESULT KZ_CALL Reserved2(LPARAM value) override;
    HRESULT KZ_CALL GetFont(HFONT* font) override;
    HRESULT KZ_CALL LoadFontSettings(LOGFONTW* font, BOOL keepPoints, BOOL printer) override;
    HRESULT KZ_CALL CloseFindDialogs() override;
    HRESULT KZ_CALL Move(int left, int top, int right, int bottom) override;
    HRESULT KZ_CALL GetFileNames(wchar_t** title, wchar_t** path) override;
    HRESULT KZ_CALL LoadFile(const wchar_t* path) override;
    HRESULT KZ_CALL SetMicroBarWidth(HWND host, int width) override;
    HRESULT KZ_CALL CreateGeneralPage(BOOL fileEditor, BOOL select, BOOL databaseAdministration,
                                      BOOL withoutMessageOptions, BOOL function, BYTE messageFlags, const wchar_t* path,
                                      IUnknown** page, PROPSHEETPAGEW* record) override;
    HRESULT KZ_CALL CreateFontPage(IUnknown** page, PROPSHEETPAGEW* record) override;
    HRESULT KZ_CALL CreateColorPage(const wchar_t* path, BOOL script, IUnknown** page, PROPSHEETPAGEW* record,
                                    BOOL* included, BOOL fileEditor, BOOL sql) override;
    HRESULT KZ_CALL Enable(BOOL enable) override;
    HRESULT KZ_CALL IsEnabled(BOOL* enabled) override;
    HRESULT KZ_CALL RegisterDropTarget(IDragDropService* site) override;
    HRESULT KZ_CALL RevokeDropTarget(IDragDropService* site) override;
    HRESULT KZ_CALL GetDropEffect(DWORD keys, DWORD allowed, DWORD* effect) override;
    HRESULT KZ_CALL SetReadOnly(BOOL readOnly) override;
    HRESULT KZ_CALL SelectFirstArgument() override;
    HRESULT KZ_CALL SetColoring(BOOL script, BOOL sql) override;
    HRESULT KZ_CALL SetIndenting(BOOL on) override;
    HRESULT KZ_CALL SetRedraw(BOOL redraw) override;
    HRESULT KZ_CALL Invalidate(const RECT* area, BOOL erase) override;
    HRESULT KZ_CALL SetEventDeclarationMode(BOOL on) override;
    HRESULT KZ_CALL SetCallback(IQN_EditorCB* callback) override;
    HRESULT KZ_CALL Show(int command) override;
    HRESULT KZ_CALL GetCaretScreenPosition(POINT* point) override;
    HRESULT KZ_CALL SetTracking(BOOL on) override;
    HRESULT KZ_CALL SetTrackingInterval(UINT milliseconds) override;
    HRESULT KZ_CALL SetStyleColor(int style, BOOL useDefault, COLORREF color, BOOL text) override;
    HRESULT KZ_CALL SetDefaultTextColor(BOOL useDefault, COLORREF color) override;
    HRESULT KZ_CALL SetDefaultBackColor(BOOL useDefault, COLORREF color) override;
    HRESULT KZ_CALL SetTabSize(int size) override;
    HRESULT KZ_CALL ClickAtCaret() override;
    HRESULT KZ_CALL SetUserDataCallback(IQN_UserDataCB* callback) override;
    HRESULT KZ_CALL SetLineData2(int line, void* data) override;
    HRESULT KZ_CALL GetLineData2(int line, void** data) override;
    HRESULT KZ_CALL Reset() override;
    HRESULT KZ_CALL FreeLineData(int line) override;

    HRESULT KZ_CALL DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                              DWORD* effect) override;
    HRESULT KZ_CALL DragOver(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                             DWORD* effect) override;
    HRESULT KZ_CALL DragLeave(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                              DWORD* effect) override;
    HRESULT KZ_CALL Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect) override;

private:
    struct Caret {
        int line = -1;
        int column = -1;

        bool operator==(const Caret&) const = default;
    };

    // A drag over the editor that it takes itself: a text, or an object that has one.
    struct IncomingDrag {
        EditControl::Selection selectionBefore;
        int lineHeight = 0;
        std::optional<POINT> mark;
    };

    // Calls the host, which may drop the callback meanwhile.
    template <typename... Parameters, typename... Arguments>
    HRESULT Tell(HRESULT (KZ_CALL IQN_EditorCB::*operation)(Parameters...), Arguments... arguments) const
    {
        const ComPtr<IQN_EditorCB> callback = m_callback;
        return callback ? (callback.Get()->*operation)(arguments...) : S_OK;
    }

    template <typename Edit>
    HRESULT WithLineCheck(Edit edit);
    HRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    HRESULT HandOutText(const std::wstring& text, wchar_t** out, int* count = nullptr) const;
    QN_LineData* LineRecord(int line) const;
    HRESULT SetLineWord(int line, void* QN_LineData::*word, void* value);
    void ShowFindDialog(FindMode mode);
    void OnFindDialogClosed() override;

    // editor_input.cpp
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnAttach() override { AddRef(); }
    void OnFinalMessage() override;
    LRESULT OnKeyDown(WPARAM key, LPARAM details);
    LRESULT OnKeyUp(WPARAM key, LPARAM details);
    LRESULT OnCharacter(WPARAM character, LPARAM details);
    void OnRightButtonUp(WPARAM keys, LPARAM point);
    void OnTrackingTick();
    bool HostHandlesKey(UINT message, WPARAM key);
    void TellBeforeEdit(UINT message, WPARAM wParam);
    void TellLineLeft(int nextEditedLine);
    int ForwardUserData(int code, const wed::UserDataNotice* notice);
    void ReportCaret();
    void StopTracking();
    void RestartTracking();

    // editor_drag_drop.cpp
    void DragSelectionOut();
    int LineHeight() const;
    void InvertDropMark() const;
    void EraseDropMark();
    void InsertDropped(const std::wstring& text, bool moveOwnSelection);

    // editor_files.cpp
    int ShowRoleMessage(UINT type, TextId id, const std::wstring& path) const;
    bool Load(const std::wstring& path, const std::wstring& title);
    bool Save(const std::wstring& path, int encoding);

    tagThis* m_context;
    HWND m_parent;
    EditorRole m_role;
    ComPtr<IQN_EditorCB> m_callback;
    ComPtr<IQN_UserDataCB> m_userDataCallback;
    // Hosts keep what GetFont gave them, so a replaced font lives on.
    std::vector<UniqueFont> m_fonts;

    bool m_modified = false;
    int* m_modifiedTarget = nullptr;
    std::wstring m_fileTitle;
    std::wstring m_path;
    int m_encoding = wed::encoding::Utf16LE;

    SearchTexts m_searchTexts;
    // One dialog of each mode, made when first asked for and kept with its options.
    std::unique_ptr<PEFindDialog> m_findDialog;
    std::unique_ptr<PEFindDialog> m_replaceDialog;
    bool m_findActive = false;

    bool m_tracking = false;
    bool m_timerRunning = false;
    UINT m_trackingInterval = 0;
    Caret m_reportedCaret;
    int m_lastEditedLine = -1;
    int m_lineAtKeyDown = 0;
    int m_lineCountAtKeyDown = 0;

    std::optional<IncomingDrag> m_incoming;
    bool m_draggingOwnSelection = false;
};

} // namespace kz
