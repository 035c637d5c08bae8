/*
 * A window that owns a text editor and is also the callback the editor reports to. A change of
 * font or tab size comes in as a callback and goes straight back to m_editor, which is how a
 * setting applied on an option page reaches the open text. Commands run through OnCommand, which
 * serves files and library sources alike and lets m_kind choose how the text is saved. The
 * commands share m_readOnly, the editor's modified flag and, for a source, m_entry with the text
 * as first read.
 */
#pragma once

#include "kz/shared/service_table.h"
#include "kz/shell/entry.h"
#include "scripteditor/editor/editor.h"

namespace kz {

// The sheet that edits one text: a file (the File Editor) or the source of a library entry (the Source Editor).
class PFFilePainter final : public KZWnd, public ComObject<IQN_EditorCB> {
public:
    PFFilePainter(tagThis* context, int kind);

    // The entry may be null. Answers the sheet, or null when the shell has refused one.
    HWND Open(const tagLibEntry* entry);

    HRESULT KZ_CALL OnContextMenu() override;
    HRESULT KZ_CALL OnModifiedChanged() override;
    HRESULT KZ_CALL SetMicroHelp(const wchar_t* text) override;
    // The values passed are not used here or in the colouring callback; both just have
    // ApplyLanguage run again.
    HRESULT KZ_CALL OnIndentingChanged(BOOL) override { return ApplyLanguage(); }
    HRESULT KZ_CALL OnColoringChanged(BOOL, BOOL) override { return ApplyLanguage(); }
    HRESULT KZ_CALL OnTabSizeChanged(int size) override { return m_editor->SetTabSize(size); }
    HRESULT KZ_CALL OnFontChanged(HFONT font) override { return m_editor->SetFont(font); }
    HRESULT KZ_CALL Reserved2(LPARAM value) override { return m_editor->Reserved2(value); }
    HRESULT KZ_CALL OnTextColorChanged(BOOL useDefault, COLORREF color) override;
    HRESULT KZ_CALL OnBackColorChanged(BOOL useDefault, COLORREF color) override;
    HRESULT KZ_CALL OnStyleColorChanged(int style, BOOL useDefault, COLORREF color, BOOL text) override;

    // Of no concern to this host.
    HRESULT KZ_CALL OnCaretLine(int) override { return S_OK; }
    HRESULT KZ_CALL OnSetFocus() override { return S_OK; }
    HRESULT KZ_CALL OnKillFocus() override { return S_OK; }
    HRESULT KZ_CALL OnTrackingTimer() override { return S_OK; }
    HRESULT KZ_CALL OnDragOver(DWORD, void*, DWORD, DWORD, DWORD*) override { return S_OK; }
    HRESULT KZ_CALL OnDrop(DWORD, void*, DWORD*) override { return S_OK; }
    HRESULT KZ_CALL OnBeforeEdit(UINT, WPARAM, BOOL) override { return S_OK; }
    HRESULT KZ_CALL OnUndoKey() override { return S_OK; }
    HRESULT KZ_CALL OnDrawLineMarker(const QN_LineData*, HDC, const RECT*) override { return S_OK; }
    HRESULT KZ_CALL PreTranslateKey(UINT, WPARAM, BOOL*) override { return S_OK; }
    HRESULT KZ_CALL Reserved1() override { return S_OK; }
    HRESULT KZ_CALL OnLinesChanged() override { return S_OK; }
    HRESULT KZ_CALL OnListOrderChanged(int) override { return S_OK; }

private:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The window holds a reference to its own object from here until OnFinalMessage gives it back,
    // so the object outlives the last message. The two must stay paired.
    void OnAttach() override { AddRef(); }
    void OnFinalMessage() override { Release(); }
    void OnCreate();
    void OnDestroy();
    LRESULT AnswerToolbarQuery(WPARAM question, LPARAM lParam) const;
    std::vector<CommandId> ToolbarCommands() const;
    bool DescribeEntry(tagLibEntry& entry) const;
    bool Shows(const tagLibEntry& entry) const;

    bool IsSourceEditor() const { return m_kind == Number(PainterCommand::SourceEditor); }
    // MayDiscard sends this command through OnCommand, so a save that starts from its question
    // obeys m_readOnly like one from the menu.
    CommandId SaveCommand() const { return IsSourceEditor() ? cmd::SaveObject : cmd::Save; }
    HWND Sheet() const { return GetParent(m_window); }
    bool IsModified() const;
    // The file's name, or the entry's with its extension. Empty while there is none.
    std::wstring DocumentName() const;
    std::wstring DisplayName() const;
    std::wstring Title() const;
    void UpdateTitle();
    HRESULT ApplyLanguage();
    int Ask(UINT type, TextId id, const std::wstring& name) const;

    // file_painter_commands.cpp
    LRESULT OnCommand(CommandId command);
    bool RunEditCommand(CommandId command);
    bool IsEnabled(CommandId command) const;
    void UpdateMenu(HMENU menu) const;
    bool MayDiscard();
    void OpenFile();
    bool SaveFile();
    bool SaveFileAs(bool exporting);
    void ReadSource(const tagLibEntry& entry);
    bool SaveSource();
    void RevertSource();
    void ShowOptions();

    tagThis* m_context;
    int m_kind;
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IDragDropService> m_dragDrop;
    ComPtr<CQN_Editor> m_editor;
    std::wstring m_filter;
    bool m_readOnly = false;

    // A copy made by ReadSource, with its argument pointer cleared.
    tagLibEntry m_entry{};
    // The text as ReadSource got it. SaveSource leaves it alone, so RevertSource goes back to the
    // opening of the sheet and not to the last save.
    std::wstring m_openedSource;
    // Set once a save has been committed to the library. From then on m_openedSource may differ
    // from what the library holds, so a revert counts as a change.
    bool m_sourceWritten = false;
};

} // namespace kz
