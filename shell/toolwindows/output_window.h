#pragma once

#include "shell/toolwindows/output_tab.h"
#include "shell/toolwindows/pane_window.h"

namespace kz {

// The output window: a tab of lines for each messaging view.
class COutput : public PaneWindow {
public:
    explicit COutput(tagThis* context);
    ~COutput() override;
    HRESULT Create(int id);

    // Null until the dock manager has made it.
    static COutput* Find(IKZ_ServiceTable* services);

    // The view of the last operation begun: links are opened through it, and closing a tab ends its operation. Until
    // the first operation tabs are not told apart by name: every line goes to the shown one.
    void Attach(IKZ_MessagingView* view) { m_view = view; }

    OutputTab& CurrentTab() const { return *m_tabs[m_current]; }
    OutputTab* FindTab(std::wstring_view name) const;
    // When there is no room for another, it is the first; without an attached view, the shown one.
    OutputTab& SelectOrMakeTab(const std::wstring& name);
    void AddLineToTab(const wchar_t* text, const OutputLineRecord* record, const std::wstring& name);
    void ClearTab(OutputTab& tab);
    // The first tab is only emptied.
    void RemoveTab(OutputTab& tab);

    void UpdateFont();

    bool skipRequested = false;
    bool stopRequested = false;

private:
    void Layout() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    OutputTab* TabNamed(std::wstring_view name) const;
    void AddTab(std::wstring name);
    size_t IndexOf(const OutputTab& tab) const;
    void ShowTab(size_t index);
    void SetHasLinks(bool hasLinks);
    void CatchUp();

    void OnCommand(CommandId command, int code);
    void OnContextMenu(POINT point);
    void DrawLine(const DRAWITEMSTRUCT& item) const;
    void OpenSelected(bool editSource) const;
    void SelectRecord(int step);
    void Print() const;
    void Save() const;

    HWND m_tabControl = nullptr;
    std::vector<std::unique_ptr<OutputTab>> m_tabs;
    size_t m_current = 0;
    bool m_catchingUp = false;
    // Set by any line that carries a record, whichever its tab; cleared by emptying a tab.
    bool m_hasLinks = false;
    ComPtr<IKZ_MessagingView> m_view;

    // A copy of the display font, which the shell may delete at any time.
    UniqueFont m_font;
    TEXTMETRICW m_metrics{};
};

} // namespace kz
