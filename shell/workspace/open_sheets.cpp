/*
 * Lists, closes and remembers the sheets in the client area, and opens them again later. Collect
 * turns sheets into text records, Save writes these below the workspace's key, and Reopen reads
 * them back and follows each URL as a hyperlink. Sheets are reached by window messages, so their
 * painters need not be known here. Collect must run while the sheets still exist.
 */
#include "shell/workspace/open_sheets.h"

#include "kz/shell/entry.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/settings.h"
#include "kz/shell/sheets.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/core/sheet.h"
#include "shell/workspace/commands.h"
#include "shell/workspace/key_names.h"
#include "shell/workspace/object_keys.h"
#include "shell/workspace/painter_record.h"
#include "shell/workspace/target.h"
#include "support/handles.h"
#include "support/window.h"

#include <ranges>

namespace kz {
namespace {

constexpr wchar_t kPaintersKey[] = L"Painters";
constexpr wchar_t kToDoRecord[] = L"ToDo";

void ReopenPainter(tagThis* root, PainterRecord record)
{
    // Stays null when the target is no longer in the workspace. The link is then followed in the
    // context of KZ_GetKzThis.
    ComPtr<IKZ_Target> target;
    const auto workspace = FindService<IKZ_Workspace>(root->services);
    if (workspace && SUCCEEDED(workspace->FindTarget(KZStringPtr(record.targetPath), target.GetAddressOf())))
        workspace->SetActiveTarget(target.Get());

    // A sheet that was maximized comes back at its normal rectangle.
    if (record.placement.showCmd == SW_SHOWMAXIMIZED)
        record.placement.showCmd = SW_SHOWNORMAL;
    // The placement waits aside for the sheet that the link opens. It is taken back afterwards,
    // because it points into this call's record and must not reach a later sheet.
    SetPendingSheetPlacement(&record.placement);
    KZ_Hyperlink(target ? ContextOf(target.Get()) : KZ_GetKzThis(), record.url.c_str());
    UpdateWindow(root->hwndFrame);
    SetPendingSheetPlacement(nullptr);
}

} // namespace

std::vector<HWND> ListSheets(const tagThis* context)
{
    std::vector<HWND> sheets;
    for (HWND child = GetWindow(context->hwndClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!GetWindow(child, GW_OWNER) && KZ_GetSheet(child))
            sheets.push_back(child);
    }
    return sheets;
}

tagThis* SheetContext(HWND sheet)
{
    tagThis* context = nullptr;
    SendMessageW(sheet, msg::GetContext, 0, AsParam(&context));
    return context;
}

bool MayClose(HWND sheet)
{
    tagThis* context = nullptr;
    return SendMessageW(sheet, msg::MayCloseWorkspace, 0, AsParam(&context));
}

void CloseSheet(HWND sheet)
{
    SendMessageW(sheet, WM_CLOSE, TRUE, TRUE);
}

std::wstring SheetUrl(HWND sheet, tagThis* context, tagLibEntry& entry)
{
    // The URL is asked for the context's active sheet, so this sheet poses as the active one until
    // the function returns.
    const ScopedValue asked(context->hwndActiveSheet, sheet);
    wchar_t* url = nullptr;
    KZ_GetWindowEntryURL(context, &entry, &url);
    return OrEmpty(HeapBlock<wchar_t>(url).get());
}

// From the bottom up, so that reopening stacks the sheets as they were.
PainterState PainterState::Collect(const std::vector<HWND>& sheets)
{
    PainterState state{.sheetCount = static_cast<int>(sheets.size())};
    for (HWND sheet : std::views::reverse(sheets)) {
        tagThis* context = SheetContext(sheet);
        if (!context)
            continue;
        tagLibEntry entry{};
        PainterRecord record{SheetUrl(sheet, context, entry), PathOf(FindService<IKZ_Target>(context->services).Get())};
        // A sheet without a reopenable record is left out here but stays in sheetCount.
        if (record.CanReopen() && GetWindowPlacement(sheet, &record.placement))
            state.records.push_back(record.Format());
    }
    return state;
}

void PainterState::Save(const Key& workspaceKey) const
{
    std::vector<std::wstring> values = records;
    if (toDoListOpen)
        values.push_back(kToDoRecord);
    // The old records go first; otherwise a shorter list would leave the higher numbers of the
    // last one behind.
    workspaceKey.DeleteKey(kPaintersKey);
    WriteNumberedTexts(workspaceKey, kPaintersKey, values);
    // The count can exceed the records: three sheets of which two can be reopened, plus the to-do
    // list, give three records and a count of 4.
    workspaceKey.Create(kPaintersKey).SetInt(L"Count", sheetCount + toDoListOpen);
}

void PainterState::Reopen(tagThis* root, const Key& workspaceKey)
{
    if (SettingText(L"ReloadPainters", L"1") == L"0")
        return;
    const Key painters = workspaceKey.Open(kPaintersKey);
    // The smaller number bounds the loop when the stored count is too high. An index without a
    // value reads as empty text, which Parse rejects, so it is passed over.
    const int count = std::min<int>(painters.Int(L"Count").value_or(0), painters.ValueNames().size());
    for (int i = 0; i < count; ++i) {
        const std::wstring value = painters.Text(std::to_wstring(i)).value_or(L"");
        if (EqualsNoCase(value, kToDoRecord))
            KZ_ShowToDoList(root->services, root->hwndFrame);
        else if (const auto record = PainterRecord::Parse(value))
            ReopenPainter(root, *record);
    }
}

void ForgetWorkspacePainters(IKZ_ServiceTable* services, const wchar_t* workspacePath)
{
    const Key workspaces = FindKeyService(services, service::UserKey).Open(kWorkspaceKeys, KEY_ALL_ACCESS);
    workspaces.Open(KeyNameForPath(workspacePath), KEY_ALL_ACCESS).DeleteKey(kPaintersKey);
}

} // namespace kz
