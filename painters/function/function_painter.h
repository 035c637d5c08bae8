#pragma once

#include "kz/painters/document.h"
#include "painters/framework/painter.h"
#include "painters/function/function_document.h"
#include "painters/scriptviews/script_selection.h"

namespace kz {

// The painter of a global function. It has no surface and writes no source: the script view compiles the function into
// the runtime session, and the painter saves the function's group into its library.
class CKZWS_FunctionPainter : public ComExtension<CKZWS_Painter, IKZWS_FunctionPainter, IKZ_PaintedDocument> {
public:
    explicit CKZWS_FunctionPainter(tagThis* context);

    HWND Open(int painterCommand, EntryPtr entry) override;
    FunctionDocument* KZ_CALL GetFunction() override { return &m_function; }
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The function as the painter base saves and closes it: function_painter_save.cpp.
    BOOL KZ_CALL IsModified() override { return m_modified || m_function.isNew; }
    HRESULT KZ_CALL GetTitle(IKZ_String** title) override;
    HRESULT KZ_CALL GetQuestionCaption(IKZ_String** caption) override;
    HRESULT KZ_CALL Save(BOOL askName, CommitOutcome* outcome) override;

private:
    bool IsUntitled() const { return m_function.script == kNoScript; }

    // Opening, menus and the shell's queries: function_painter.cpp.
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    enum class Loading { Loaded, Nothing, Missing, OpenElsewhere };
    Loading LoadFunction(const tagLibEntry& entry);
    bool StartNewFunction(const wchar_t* library);
    ScriptSelection FunctionRequest() const;
    void ShowViews(const wchar_t* location);
    void GotoLocation(const wchar_t* location);
    void ReleaseGroup();
    void LayOutMicroBar(int width) const;
    void SetModified(bool modified);
    void UpdateTitle() const;
    void UpdateMenu(HMENU menu);
    void ShowOptions();
    void ReplayDeferredText();
    bool DescribeEntry(tagLibEntry& entry);
    HWND ShowIfEdited(const tagLibEntry& entry);
    int ShowMessage(UINT type, TextId id, const std::wstring& first = {}, const std::wstring& second = {}) const;

    // Saving and closing: function_painter_save.cpp.
    bool SaveCommand(bool askName);
    // Nothing when nothing was committed: the function has no prototype yet, or the user cancelled.
    std::optional<CommitOutcome> Commit(bool askName);
    void PrintSaved();
    bool CompileFunction(bool evenIfUnchanged);
    std::optional<CommitOutcome> SaveAs(bool askName);
    std::optional<CommitOutcome> SaveUnder(bool askName);
    bool Rename(const std::wstring& name, const std::wstring& library);
    CommitOutcome Save(const wchar_t* comment);
    bool QuerySave(UINT buttons);
    bool MayClose(bool forced);

    FunctionDocument m_function;
    bool m_modified = false;
    // Until a view has put the function's text into the runtime during this save, the views are asked to before the
    // library is written.
    bool m_sourcePending = true;
    HMENU m_menu = nullptr;       // of the last WM_INITMENU
    HWND m_callerSheet = nullptr; // hidden while this painter works for it
    bool m_closing = false;       // from the request to close until the user keeps the sheet
    HWND m_pasteSource = nullptr; // the window that last handed over text to paste, until it lets this painter go
    // While the panes change or the options are shown, the first text that a closing script view hands over is kept
    // for the script view that shows the function afterwards.
    bool m_refreshDeferred = false;
    std::optional<std::wstring> m_deferredText;
};

} // namespace kz
