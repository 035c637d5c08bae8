#pragma once

#include "kz/scripteditor/debugger.h"
#include "scripteditor/debugui/value_tip.h"
#include "scripteditor/debugui/view.h"
#include "support/handles.h"

#include <vector>

namespace kz {

// Shows one script, read-only, with its stops and the current line marked in the margin.
class PDSourceView final : public PDView {
public:
    PDSourceView();

    void Show(const ScriptToShow& script);

    EditControl Edit() const { return EditControl(m_control); }
    // The shown script and the caret's line in it.
    SourceLocation Caret() const { return {m_shown.owner, m_shown.script, Edit().CaretLine() + 1}; }
    const HistoryEntry& Visit() const { return m_visit; }
    std::wstring Caption() const;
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
    void Load(const SourceLocation& location);
    // The sheet's stop, in the view that the sheet opened first.
    void ShowStop();
    void DrawMarks(const wed::MarkerRequest& request) const;
    void OnRightClick(LPARAM point);
    void ToggleStop() const;
    void GoThroughHistory(int direction);
    ClassHandle AncestorToShow() const;
    void ShowAncestor();
    void ShowDescendant();
    void GoToLine();

    EditHook m_hook{*this};
    std::optional<PDValueTip> m_tip;
    UniqueFont m_font;
    SourceLocation m_shown;
    HistoryEntry m_visit;
    // The scripts left by "Ancestor Script", the latest last.
    std::vector<SourceLocation> m_descendants;
};

} // namespace kz
