#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/view_factory.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz {
namespace {

constexpr TextId kColumns[] = {text::InstanceNumberColumn, text::PackageColumn, text::ComponentColumn,
                               text::StateColumn};
// By DebugInstanceInfo::State.
constexpr MarkImage kStateImages[] = {MarkImage::Idle, MarkImage::Running, MarkImage::Stop};
constexpr int kNarrowestColumn = 100;
constexpr int kColumnPadding = 40;

// The component instances that a remote engine reports. A double click switches to one.
class PDInstanceView final : public PDView {
public:
    PDInstanceView() : PDView(text::InstancesCaption, menu::Instances) {}

private:
    HWND CreateControl() override;
    void OnCreated() override { Fill(); }
    void OnNote(EventCode code, const void* data) override;
    std::optional<LRESULT> OnControlNotify(const NMHDR& header) override;
    void Fill();
    void AddRow(const DebugInstanceInfo& instance, bool current);
};

HWND PDInstanceView::CreateControl()
{
    const HWND list =
        CreateCommonControl(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS);
    ListView_SetImageList(list, Sheet().Images().marks.get(), LVSIL_SMALL);
    ListView_SetImageList(list, Sheet().Images().marks.get(), LVSIL_STATE);
    for (int index = 0; index < std::ssize(kColumns); ++index) {
        std::wstring heading = LoadText(kColumns[index]);
        const LVCOLUMNW column{.mask = LVCF_TEXT | LVCF_WIDTH, .cx = kNarrowestColumn, .pszText = heading.data()};
        ListView_InsertColumn(list, index, &column);
    }
    return list;
}

void PDInstanceView::OnNote(EventCode code, const void*)
{
    if (code == note::StateChanged || code == note::RunEnded)
        Fill();
}

void PDInstanceView::Fill()
{
    ListView_DeleteAllItems(m_control);
    Sheet().SetTitleSuffix(L"");
    int current = 0;
    const auto instances = Sheet().GetUnderlyingDebugger().GetInstanceInfo(current);
    for (int index = 0; index < std::ssize(instances); ++index)
        AddRow(instances[index], index == current);
}

void PDInstanceView::AddRow(const DebugInstanceInfo& instance, bool current)
{
    const int state = std::clamp<int>(instance.state, DebugInstanceInfo::Idle, DebugInstanceInfo::Stopped);
    std::wstring cells[] = {std::to_wstring(instance.number), OrEmpty(instance.package), OrEmpty(instance.component),
                            LoadText(text::FirstInstanceState + state)};
    const LVITEMW item{.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE,
                       .iItem = ListView_GetItemCount(m_control),
                       .state = current ? INDEXTOSTATEIMAGEMASK(static_cast<UINT>(MarkImage::CurrentLine) + 1) : 0,
                       .stateMask = LVIS_STATEIMAGEMASK,
                       .iImage = static_cast<int>(kStateImages[state]),
                       .lParam = static_cast<LPARAM>(instance.id)};
    const int row = ListView_InsertItem(m_control, &item);
    for (int column = 0; column < std::ssize(cells); ++column) {
        ListView_SetItemText(m_control, row, column, cells[column].data());
        const int width = ListView_GetStringWidth(m_control, cells[column].c_str()) + kColumnPadding;
        ListView_SetColumnWidth(m_control, column, std::max(width, ListView_GetColumnWidth(m_control, column)));
    }
    if (current)
        Sheet().SetTitleSuffix(Format(L" - %s%s (%s)", LoadText(text::InstanceNumberColumn), cells[0], cells[3]));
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
