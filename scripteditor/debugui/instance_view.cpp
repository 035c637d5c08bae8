#include "kz/shared/list_controls.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/view_factory.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>
#include <array>

namespace kz {
namespace {

constexpr TextId kColumns[] = {text::InstanceNumberColumn, text::PackageColumn, text::ComponentColumn,
                               text::StateColumn};
// By DebugInstanceInfo::State.
constexpr InstanceImage kStateImages[] = {InstanceImage::Idle, InstanceImage::Running, InstanceImage::Stopped};
constexpr int kNarrowestColumn = 100;
constexpr int kColumnPadding = 40;

// The component instances that a remote engine reports. A double click switches to one.
class PDInstanceView final : public PDView {
public:
    PDInstanceView() : PDView(text::InstancesCaption, menu::Instances) {}

private:
    struct Row {
        std::array<std::wstring, std::size(kColumns)> cells;
        InstanceImage image;
        uintptr_t id;
        bool current;

        bool operator==(const Row&) const = default;
    };

    HWND CreateControl() override;
    void OnCreated() override { Fill(); }
    void OnNote(EventCode code, const void* data) override;
    std::optional<LRESULT> OnControlNotify(const NMHDR& header) override;
    void Fill();
    void ShowRows() const;

    std::vector<Row> m_rows;
    bool m_enabled = true;
};

HWND PDInstanceView::CreateControl()
{
    const HWND list =
        CreateCommonControl(kSharedListClass, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS);
    ListView_SetImageList(list, Sheet().Images().instances.get(), LVSIL_SMALL);
    ListView_SetImageList(list, Sheet().Images().instances.get(), LVSIL_STATE);
    for (int index = 0; index < std::ssize(kColumns); ++index) {
        std::wstring heading = LoadText(kColumns[index]);
        const int width = std::max(kNarrowestColumn, ListView_GetStringWidth(list, heading.c_str()) + kColumnPadding);
        const LVCOLUMNW column{.mask = LVCF_TEXT | LVCF_WIDTH, .cx = width, .pszText = heading.data()};
        ListView_InsertColumn(list, index, &column);
    }
    return list;
}

void PDInstanceView::OnNote(EventCode code, const void* data)
{
    switch (code) {
    case note::RunEnded: m_enabled = true; break;
    case note::DebuggingStopped: m_enabled = *static_cast<const LONG*>(data) != 0; break;
    case note::Refresh: EnableWindow(m_control, m_enabled); return;
    case note::StateChanged: break;
    default: return;
    }
    EnableWindow(m_control, m_enabled);
    Fill();
}

// Asked at every step, so the list is drawn again only when it has changed.
void PDInstanceView::Fill()
{
    int current = 0;
    const auto instances = Sheet().GetUnderlyingDebugger().GetInstanceInfo(current);
    std::vector<Row> rows;
    // Without a current instance the title ends in a blank.
    std::wstring suffix = L" ";
    for (int index = 0; index < std::ssize(instances); ++index) {
        const DebugInstanceInfo& instance = instances[index];
        const int state = std::clamp<int>(instance.state, DebugInstanceInfo::Idle, DebugInstanceInfo::Stopped);
        rows.push_back({{std::to_wstring(instance.number), OrEmpty(instance.package), OrEmpty(instance.component),
                         LoadText(text::FirstInstanceState + state)},
                        kStateImages[state],
                        instance.id,
                        index == current});
        if (index == current)
            suffix = Format(L" - %s%s (%s)", LoadText(text::InstanceNumberColumn), rows.back().cells[0].substr(0, 4),
                            rows.back().cells[3]);
    }
    Sheet().SetTitleSuffix(suffix);
    if (rows != m_rows) {
        m_rows = std::move(rows);
        ShowRows();
    }
}

void PDInstanceView::ShowRows() const
{
    ListView_DeleteAllItems(m_control);
    for (const Row& row : m_rows) {
        const LVITEMW item{.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE,
                           .iItem = ListView_GetItemCount(m_control),
                           .state =
                               row.current ? INDEXTOSTATEIMAGEMASK(static_cast<UINT>(InstanceImage::Current) + 1) : 0,
                           .stateMask = LVIS_STATEIMAGEMASK,
                           .iImage = static_cast<int>(row.image),
                           .lParam = static_cast<LPARAM>(row.id)};
        const int index = ListView_InsertItem(m_control, &item);
        for (int column = 0; column < std::ssize(row.cells); ++column)
            ListView_SetItemText(m_control, index, column, const_cast<wchar_t*>(row.cells[column].c_str()));
    }
    // Each column as wide as its widest text, its heading's included.
    for (int column = 0; column < std::ssize(kColumns); ++column) {
        int widest = ListView_GetStringWidth(m_control, LoadText(kColumns[column]).c_str());
        for (const Row& row : m_rows)
            widest = std::max(widest, ListView_GetStringWidth(m_control, row.cells[column].c_str()));
        ListView_SetColumnWidth(m_control, column, std::max(kNarrowestColumn, widest + kColumnPadding));
    }
}

std::optional<LRESULT> PDInstanceView::OnControlNotify(const NMHDR& header)
{
    if (header.code != NM_DBLCLK)
        return std::nullopt;
    LVITEMW item{.mask = LVIF_PARAM, .iItem = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem};
    if (ListView_GetItem(m_control, &item)) {
        Sheet().GetUnderlyingDebugger().SetCurrentInstance(item.lParam);
        Fill();
    }
    return TRUE;
}

} // namespace

ComPtr<PDView> MakeInstanceView()
{
    return MakeCom<PDInstanceView>();
}

} // namespace kz
