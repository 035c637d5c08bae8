#pragma once

// KZSCR170: the script editor service that painters host, and what it tells its host.

#include "kz/base.h"

#include <prsht.h>

namespace kz {

struct FontPageRecord;
struct IDragDropService;
struct tagThis;

// What the editor attaches to a line. Both words belong to the host.
struct QN_LineData {
    void* data;
    void* data2;
};

// Which compiler messages are shown besides the errors.
namespace message_flag {
constexpr BYTE CompilerWarnings = 0x01;
constexpr BYTE DatabaseWarnings = 0x02;
constexpr BYTE Information = 0x04;
constexpr BYTE Obsolete = 0x08;
} // namespace message_flag

// CreateFontPage makes the printer page when the page record's lParam points at one of these
// with kPrinterFontPage set.
struct QN_FontPageRequest {
    DWORD reserved[2];
    DWORD flags;
};
constexpr DWORD kPrinterFontPage = 0x01;

// Implemented by the host. The editor does not apply changed options to itself: the host applies
// them to all its editors.
struct IQN_EditorCB : IUnknown {
    virtual HRESULT KZ_CALL OnCaretLine(int line) = 0; // from 1
    virtual HRESULT KZ_CALL OnSetFocus() = 0;
    virtual HRESULT KZ_CALL OnKillFocus() = 0;
    virtual HRESULT KZ_CALL OnContextMenu() = 0;
    virtual HRESULT KZ_CALL OnModifiedChanged() = 0;
    virtual HRESULT KZ_CALL OnTrackingTimer() = 0;
    virtual HRESULT KZ_CALL OnDragOver(DWORD kind, void* data, DWORD keys, DWORD allowed, DWORD* effect) = 0;
    virtual HRESULT KZ_CALL OnDrop(DWORD kind, void* data, DWORD* effect) = 0;
    virtual HRESULT KZ_CALL OnBeforeEdit(UINT message, WPARAM wParam, BOOL hasSelection) = 0;
    virtual HRESULT KZ_CALL OnUndoKey() = 0;
    virtual HRESULT KZ_CALL SetMicroHelp(const wchar_t* text) = 0;
    // The record is null for a line without one; what SetLineData stored is record->data.
    virtual HRESULT KZ_CALL OnDrawLineMarker(const QN_LineData* record, HDC dc, const RECT* bounds) = 0;
    virtual HRESULT KZ_CALL PreTranslateKey(UINT message, WPARAM key, BOOL* handled) = 0;
    virtual HRESULT KZ_CALL Reserved1() = 0;
    virtual HRESULT KZ_CALL OnLinesChanged() = 0;
    virtual HRESULT KZ_CALL OnIndentingChanged(BOOL on) = 0;
    virtual HRESULT KZ_CALL OnTabSizeChanged(int size) = 0;
    virtual HRESULT KZ_CALL OnFontChanged(HFONT font) = 0;
    virtual HRESULT KZ_CALL Reserved2(LPARAM value) = 0;
    virtual HRESULT KZ_CALL OnTextColorChanged(BOOL useDefault, COLORREF color) = 0;
    virtual HRESULT KZ_CALL OnBackColorChanged(BOOL useDefault, COLORREF color) = 0;
    virtual HRESULT KZ_CALL OnColoringChanged(BOOL script, BOOL sql) = 0;
    virtual HRESULT KZ_CALL OnStyleColorChanged(int style, BOOL useDefault, COLORREF color, BOOL text) = 0;
    virtual HRESULT KZ_CALL OnListOrderChanged(int order) = 0;
};
KZ_INTERFACE_ID(IQN_EditorCB, "{2164D320-2311-11D2-BC2E-000086095DDA}")

// Hears of the data that a host keeps on lines. The first four carry the values of the edit
// control's line data notifications.
struct IQN_UserDataCB : IUnknown {
    virtual HRESULT KZ_CALL OnDataDiscarded(void* data) = 0;
    virtual HRESULT KZ_CALL OnLineSplit(LPARAM value, void** first, void** second) = 0;
    virtual HRESULT KZ_CALL OnLineCopied(LPARAM value, void** first, void** second) = 0;
    virtual HRESULT KZ_CALL OnLinesJoined(LPARAM value, void* first, void* second, void** joined) = 0;
    virtual HRESULT KZ_CALL OnLineLeft(int line) = 0;
};
KZ_INTERFACE_ID(IQN_UserDataCB, "{2164D321-2311-11D2-BC2E-000086095DDA}")

// Lines and columns count from 0 unless noted; positions count a line break as two. Texts handed
// out are on the context's session heap, and the caller frees them.
struct IQN_Editor : IUnknown {
    virtual HRESULT KZ_CALL Undo() = 0;
    virtual HRESULT KZ_CALL Copy() = 0;
    virtual HRESULT KZ_CALL Cut() = 0;
    virtual HRESULT KZ_CALL Paste() = 0;
    virtual HRESULT KZ_CALL PasteAndSelectArgument() = 0;
    virtual HRESULT KZ_CALL SelectAll() = 0;
    virtual HRESULT KZ_CALL Clear() = 0;
    virtual HRESULT KZ_CALL ClearLines() = 0;
    virtual HRESULT KZ_CALL CommentLines(BOOL comment) = 0;
    // The dialog's title is "Paste From File" or "File Open" by the paste flag unless one is given.
    virtual HRESULT KZ_CALL OpenFile(BOOL paste, const wchar_t* extension, const wchar_t* filter,
                                     const wchar_t* title) = 0;
    virtual HRESULT KZ_CALL SaveFileAs(BOOL exporting, const wchar_t* filter, const wchar_t* extension,
                                       BOOL* saved) = 0;
    virtual BOOL KZ_CALL WriteFile(const wchar_t* path, BOOL exporting) = 0;
    virtual HRESULT KZ_CALL ShowFind() = 0;
    virtual HRESULT KZ_CALL ShowReplace() = 0;
    virtual HRESULT KZ_CALL FindNext() = 0;
    virtual HRESULT KZ_CALL GoToLine() = 0;
    virtual HRESULT KZ_CALL Reserved1() = 0;
    virtual HRESULT KZ_CALL HelpOnWord() = 0;
    virtual HRESULT KZ_CALL Print(const wchar_t* title) = 0;
    virtual HRESULT KZ_CALL CanUndo(BOOL* can) = 0;
    virtual HRESULT KZ_CALL IsFindActive(BOOL* active) = 0;
    virtual HRESULT KZ_CALL HasSearchText(BOOL* has) = 0;
    virtual HRESULT KZ_CALL SetText(const wchar_t* text) = 0;
    virtual HRESULT KZ_CALL PasteText(const wchar_t* text) = 0; // by way of the clipboard
    virtual HRESULT KZ_CALL ReplaceSelection(const wchar_t* text) = 0;
    virtual HRESULT KZ_CALL GetTextLength(int* length) = 0;
    virtual HRESULT KZ_CALL GetText(int* count, wchar_t** text) = 0;         // count includes the terminator
    virtual HRESULT KZ_CALL GetSelectedText(int* count, wchar_t** text) = 0; // all text without a selection
    virtual HRESULT KZ_CALL HasSelection(BOOL* has) = 0;
    virtual HRESULT KZ_CALL GetSelection(int* start, int* end) = 0;
    virtual HRESULT KZ_CALL SetSelection(int start, int end) = 0;
    virtual HRESULT KZ_CALL SetCaretPosition(int line, int column) = 0; // both from 1
    virtual HRESULT KZ_CALL SetModified(BOOL modified) = 0;
    virtual HRESULT KZ_CALL GetModified(BOOL* modified) = 0;
    virtual HRESULT KZ_CALL SetModifiedTarget(int* target) = 0;
    virtual HRESULT KZ_CALL GetCurrentLine(wchar_t** text, int* line, int* column) = 0;
    virtual HRESULT KZ_CALL GetLine(wchar_t** text, int line) = 0;
    virtual HRESULT KZ_CALL GetLineCount(int* count) = 0;
    virtual HRESULT KZ_CALL GetLineData(int line, void** data) = 0;
    virtual HRESULT KZ_CALL SetLineData(int line, void* data) = 0;
    // The last column is deleted too; -1 is the end of the line.
    virtual HRESULT KZ_CALL DeleteRange(int line, int firstColumn, int lastColumn) = 0;
    virtual HRESULT KZ_CALL DeleteLine(int line) = 0;
    virtual HRESULT KZ_CALL InsertLine(int line, const wchar_t* text, int length) = 0;
    virtual HRESULT KZ_CALL InsertText(int line, int column, const wchar_t* text, int length) = 0;
    virtual HRESULT KZ_CALL SetFocus() = 0;
    virtual HRESULT KZ_CALL SetFont(HFONT font) = 0; // the editor keeps a copy of its own
    virtual HRESULT KZ_CALL Reserved2(LPARAM value) = 0;
    virtual HRESULT KZ_CALL GetFont(HFONT* font) = 0; // the editor's; valid as long as the editor
    virtual HRESULT KZ_CALL LoadFontSettings(LOGFONTW* font, BOOL keepPoints, BOOL printer) = 0;
    virtual HRESULT KZ_CALL CloseFindDialogs() = 0;
    virtual HRESULT KZ_CALL Move(int left, int top, int right, int bottom) = 0;
    virtual HRESULT KZ_CALL GetFileNames(wchar_t** title, wchar_t** path) = 0;
    virtual HRESULT KZ_CALL LoadFile(const wchar_t* path) = 0;
    virtual HRESULT KZ_CALL SetMicroBarWidth(HWND host, int width) = 0;
    // The host releases the page objects after its property sheet has closed.
    virtual HRESULT KZ_CALL CreateGeneralPage(BOOL fileEditor, BOOL select, BOOL databaseAdministration,
                                              BOOL withoutMessageOptions, BOOL function, BYTE messageFlags,
                                              const wchar_t* path, IUnknown** page, PROPSHEETPAGEW* record) = 0;
    virtual HRESULT KZ_CALL CreateFontPage(IUnknown** page, PROPSHEETPAGEW* record) = 0;
    virtual HRESULT KZ_CALL CreateColorPage(const wchar_t* path, BOOL script, IUnknown** page, PROPSHEETPAGEW* record,
                                            BOOL* included, BOOL fileEditor, BOOL sql) = 0;
    virtual HRESULT KZ_CALL Enable(BOOL enable) = 0;
    virtual HRESULT KZ_CALL IsEnabled(BOOL* enabled) = 0;
    virtual HRESULT KZ_CALL RegisterDropTarget(IDragDropService* site) = 0;
    virtual HRESULT KZ_CALL RevokeDropTarget(IDragDropService* site) = 0;
    virtual HRESULT KZ_CALL GetDropEffect(DWORD keys, DWORD allowed, DWORD* effect) = 0;
    virtual HRESULT KZ_CALL SetReadOnly(BOOL readOnly) = 0;
    virtual HRESULT KZ_CALL SelectFirstArgument() = 0;
    virtual HRESULT KZ_CALL SetColoring(BOOL script, BOOL sql) = 0;
    virtual HRESULT KZ_CALL SetIndenting(BOOL on) = 0;
    virtual HRESULT KZ_CALL SetRedraw(BOOL redraw) = 0;
    virtual HRESULT KZ_CALL Invalidate(const RECT* area, BOOL erase) = 0;
    virtual HRESULT KZ_CALL SetEventDeclarationMode(BOOL on) = 0;
    virtual HRESULT KZ_CALL SetCallback(IQN_EditorCB* callback) = 0;
    virtual HRESULT KZ_CALL Show(int command) = 0;
    virtual HRESULT KZ_CALL GetCaretScreenPosition(POINT* point) = 0;
    virtual HRESULT KZ_CALL SetTracking(BOOL on) = 0;
    virtual HRESULT KZ_CALL SetTrackingInterval(UINT milliseconds) = 0;
    virtual HRESULT KZ_CALL SetStyleColor(int style, BOOL useDefault, COLORREF color, BOOL text) = 0;
    virtual HRESULT KZ_CALL SetDefaultTextColor(BOOL useDefault, COLORREF color) = 0;
    virtual HRESULT KZ_CALL SetDefaultBackColor(BOOL useDefault, COLORREF color) = 0;
    virtual HRESULT KZ_CALL SetTabSize(int size) = 0;
    virtual HRESULT KZ_CALL ClickAtCaret() = 0;
    virtual HRESULT KZ_CALL SetUserDataCallback(IQN_UserDataCB* callback) = 0;
    virtual HRESULT KZ_CALL SetLineData2(int line, void* data) = 0;
    virtual HRESULT KZ_CALL GetLineData2(int line, void** data) = 0;
    virtual HRESULT KZ_CALL Reset() = 0;
    virtual HRESULT KZ_CALL FreeLineData(int line) = 0;
};
KZ_INTERFACE_ID(IQN_Editor, "{2164D322-2311-11D2-BC2E-000086095DDA}")

// The role flags choose the caption of the editor's messages. Answers S_OK even when the editor
// could not be made: test the pointer.
KZ_API HRESULT CreateQNEditorService(tagThis* context, HWND parent, BOOL unused, BOOL databaseAdministration,
                                     BOOL fileEditor, BOOL select, BOOL function, BOOL eventDeclaration, BOOL sql,
                                     IQN_Editor** editor);

// The procedure that an editor registers with its edit control for the control's notifications: `code` says what
// happened, `data` is the control's record of it, `editor` the editor. Answers 1 when it handled the notification.
KZ_API int KZ_CALL PE_EditNotify(int code, void* data, void* editor);
// What the shared font page calls when the user applies an editor's Editor Font or Printer Font page. Answers TRUE.
KZ_API BOOL PE_FontCallback(FontPageRecord* description);

} // namespace kz
