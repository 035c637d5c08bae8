#include "kz/shell/targets.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/target_choice.h"
#include "shell/dialogs/texts.h"
#include "support/handles.h"
#include "support/window.h"

namespace kz {
namespace {

// Fills and draws a dialog's combo box of targets. An item's data is a special code, or its target, which the
// object holds as long as the item may be chosen.
class CKZ_TargetCombo : public ComObject<IKZ_TargetCombo> {
public:
    explicit CKZ_TargetCombo(IKZ_ServiceTable* services) : m_services(services) {}

    HRESULT KZ_CALL Fill(HWND owner, HWND combo, UINT filter) override
    {
        m_owner = owner;
        m_combo = combo;
        MeasureFont();
        Send(CB_RESETCONTENT);

        const auto workspace = FindService<IKZ_Workspace>(m_services.Get());
        m_targets = TargetsOf(workspace.Get());
        std::erase_if(m_targets, [&](const auto& target) { return !FilterAdmits(filter, *target.Get()); });
        AddSpecialItems(filter);
        IKZ_Target* preselected = workspace ? Preselection(*workspace.Get(), filter, m_targets) : nullptr;
        for (const auto& target : m_targets)
            Add(TitleOf(target.Get()), AsParam(target.Get()), target.Get() == preselected);

        const bool empty = Send(CB_GETCOUNT) == 0;
        if (empty)
            Add(LoadText(PlaceholderText(filter)), kPlaceholder, true);
        EnableWindow(m_combo, !empty);
        if (Send(CB_GETCURSEL) == CB_ERR)
            Send(CB_SETCURSEL, 0);
        return S_OK;
    }

    HRESULT KZ_CALL MeasureItem(MEASUREITEMSTRUCT* item) override
    {
        const int border = 2 * GetSystemMetrics(SM_CYBORDER);
        return Answer(&item->itemHeight, static_cast<UINT>(std::max(m_textHeight, kIconSize) + border));
    }

    HRESULT KZ_CALL DrawItem(const DRAWITEMSTRUCT* item) override
    {
        const bool disabled = item->itemState & ODS_DISABLED;
        const bool selected = item->itemState & ODS_SELECTED;
        const HDC dc = item->hDC;
        const RECT& area = item->rcItem;
        const std::wstring text = ComboBoxText(m_combo, static_cast<int>(item->itemID));
        const SelectedObject font(dc, AsFont(Send(WM_GETFONT)));
        FillRect(dc, &area, GetSysColorBrush(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
        const int half = m_charWidth / 2;
        RECT label = area;
        label.left += kIconSize + half * 2;
        if (selected)
            FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
        if (item->itemState & ODS_FOCUS)
            DrawFocusRect(dc, &label);
        if (const int icon = IconOf(TargetOf(static_cast<LRESULT>(item->itemData))); icon >= 0)
            ImageList_Draw(SmallImages(m_services.Get()), icon, dc, area.left + half,
                           area.top + (Height(area) - kIconSize) / 2, selected ? ILD_SELECTED : ILD_NORMAL);
        SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, area.left + half * 3 + kIconSize, area.top + (Height(area) - m_textHeight) / 2, text.c_str(),
                 static_cast<int>(text.size()));
        return S_OK;
    }

    HRESULT KZ_CALL GetSelectedTarget(IKZ_Target** target) override
    {
        *target = nullptr;
        const LRESULT index = Send(CB_GETCURSEL);
        if (index == CB_ERR)
            return E_FAIL;
        m_lastChoice = Send(CB_GETITEMDATA, index);
        if (m_lastChoice == kNoTarget || m_lastChoice == kWorkspace || m_lastChoice == kAllItems)
            return S_OK;

        KZ_RETURN_IF_FAILED(HandOut(TargetOf(m_lastChoice), target));
        if (const auto workspace = FindService<IKZ_Workspace>(m_services.Get()))
            workspace->SetActiveTarget(*target);
        return S_OK;
    }

    HRESULT KZ_CALL IsAllItemsSelected(BOOL* selected) override { return Answer(selected, m_lastChoice == kAllItems); }

    HRESULT KZ_CALL IsCurrentWorkspaceSelected(BOOL* selected) override
    {
        return Answer(selected, m_lastChoice == kWorkspace);
    }

    HRESULT KZ_CALL IsNoTargetSelected(BOOL* selected) override { return Answer(selected, m_lastChoice == kNoTarget); }

private:
    enum : LRESULT { kNoTarget = -3, kWorkspace, kAllItems, kPlaceholder };
    static constexpr int kIconSize = 16;

    static HFONT AsFont(LRESULT font) { return reinterpret_cast<HFONT>(font); }

    void MeasureFont()
    {
        const WindowDC dc(m_combo);
        const SelectedObject font(dc, AsFont(Send(WM_GETFONT)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        m_charWidth = metrics.tmAveCharWidth;
        m_textHeight = metrics.tmHeight;
    }

    static TextId PlaceholderText(UINT filter)
    {
        switch (filter) {
        case target_filter::Applications: return text::NoApplicationTargets;
        case target_filter::Web: return text::NoWebTargets;
        case 0: return text::NotApplicable;
        default: return text::NoTargets;
        }
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendMessageW(m_combo, message, wParam, lParam);
    }

    // Null for the special items, and for anything that is not one of the targets listed.
    IKZ_Target* TargetOf(LRESULT data) const
    {
        const auto found = std::ranges::find(m_targets, FromParam<IKZ_Target>(data), &ComPtr<IKZ_Target>::Get);
        return found != m_targets.end() ? found->Get() : nullptr;
    }

    void Add(const std::wstring& text, LPARAM data, bool select) const
    {
        const LRESULT index = Send(CB_INSERTSTRING, static_cast<WPARAM>(-1), AsParam(text.c_str()));
        Send(CB_SETITEMDATA, index, data);
        if (select)
            Send(CB_SETCURSEL, index);
    }

    void AddSpecialItems(UINT filter) const
    {
        using namespace target_filter;
        if ((filter & AllItemsItem) && m_targets.size() > 1)
            Add(LoadText(text::AllItems), kAllItems, filter & SelectAllItems);
        if (filter & NoTargetItem)
            Add(LoadText(text::NoTarget), kNoTarget, filter & SelectNoTarget);
        if (filter & WorkspaceItem)
            Add(LoadText(text::CurrentWorkspace), kWorkspace, filter & SelectWorkspace);
    }

    ComPtr<IKZ_ServiceTable> m_services;
    HWND m_owner = nullptr;
    HWND m_combo = nullptr;
    int m_charWidth = 0;
    int m_textHeight = 0;
    std::vector<ComPtr<IKZ_Target>> m_targets;
    LRESULT m_lastChoice = kPlaceholder;
};

} // namespace

HRESULT KZ_CreateTargetCombo(IKZ_ServiceTable* services, IKZ_TargetCombo** combo)
{
    return CreateCom<CKZ_TargetCombo>(combo, services);
}

} // namespace kz
