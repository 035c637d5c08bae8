#pragma once

#include "kz/scripteditor/debugger.h"
#include "scripteditor/debugui/value_tip.h"
#include "scripteditor/debugui/view.h"
#include "support/handles.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kz {

// What the source view keeps for a line that has carried a mark; the edit control holds it as the line's data.
struct PDLineMarks {
    int32_t breakpoint = 0;
    int32_t enabled = 0;
    int32_t currentLine = 0;
    int32_t valid = 1;
};

// The shown text of a script as the source view cuts it: without the header and the end line. After the header of
// an event whose class takes the header over from its ancestor (`inheritedHeader`), a statement ending in ";" on the
// header's line is left out too.
std::wstring_view SourceViewText(std::wstring_view text, bool isEvent, bool inheritedHeader);

// Shows one script, read-only, with its stops and the current line marked in the margin.
class PDSourceView final : public PDView {
public:
    PDSourceView();

    static constexpr int kCaptionSize = 4000;

    EditControl Edit() const { return EditControl(m_control); }
    // The shown script and the caret's line in it.
    SourceLocation Caret() const { return {m_shown.owner, m_shown.script, Edit().CaretLine() + 1, Context()}; }
    const HistoryEntry& Visit() const { return m_visit; }
    const std::wstring& Caption() const { return m_caption; }
    bool OnEditNotification(int code, const void* data);

private:
    // Sees the edit control's messages before it does.
    class EditHook final : public KZWnd {
    public:
        explicit EditHook(PDSourceView& view) : m_view(view) { m_autoDelete = false; }
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        PDSourceView& m_view;
    };

    HWND CreateControl() override;
    void OnCreated() override;
    void OnBecomingCurrent() override;
    void OnClaimedCurrent() override { MoveShowing(true); }
    void OnDestroying() override;
    void OnNote(EventCode code, const void* data) override;
    LONG OnAsk(EventCode code) override;
    HRESULT KZ_CALL Commit() override;
    // The sheet's drag and drop service asks for its own id, and gets the view.
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override;
    void RunCommand(CommandId command) override;
    bool IsEnabled(CommandId command) const override;
    void PrepareMenu(HMENU menu) const override;
    DWORD EffectOfDrop(DragKind kind, const void* data, DWORD keys, DWORD allowed) const override;
    void OnDrop(DragKind kind, const void* data, DWORD effect) override;

    void ApplyAppearance();
    bool IsCurrentSource() const;
    // Counts this view's showing of its entry as the current source view's or as another's.
    void CountShowing(int byCurrent, int byOthers) const;
    void MoveShowing(bool toCurrent) const;
    // Shows the routine of the record in the record's target; nothing changes for the routine already shown there.
    void ShowRoutine(const ScriptToShow& script);
    void SetCaption();
    void SetText();
    // The caret at the start of the line, from 1; 0 leaves it.
    void PutCaret(int line) const;
    // Brings the view forward with the focus.
    void Present();
    // The sheet's stop, in the view that the sheet opened first.
    void ShowStop();
    bool IsStopLocation(const SourceLocation& location) const;

    // A stop of the shown routine, in the view's target, at a line.
    bool Counts(const PD_StopRecord& stop) const;
    PD_StopRecord* StopAt(int line) const;
    PDLineMarks* MarksOf(int line) const;
    PDLineMarks& MakeMarks(int line);
    void FreeMarks();
    // The breakpoint marks follow the sheet's stops.
    void UpdateStopMarks();
    void SetMarker(int line);
    void DrawMarks(const wed::MarkerRequest& request) const;

    void OnRightClick(LPARAM point);
    void ToggleStop() const;
    void SwitchStop();
    void GoThroughHistory(int direction);
    ClassHandle AncestorToShow() const;
    void ShowAncestor();
    void ShowDescendant();
    void GoToLine();

    EditHook m_hook{*this};
    std::optional<PDValueTip> m_tip;
    UniqueFont m_font;
    SourceLocation m_shown;
    bool m_inheritedHeader = false;
    int m_markerLine = 0;
    HistoryEntry m_visit;
    // The scripts left by "Ancestor Script", the latest last.
    std::vector<SourceLocation> m_descendants;
    std::wstring m_caption;
    std::vector<std::unique_ptr<PDLineMarks>> m_marks;
};

} // namespace kz
