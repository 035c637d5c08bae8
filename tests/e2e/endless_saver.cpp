// The IDE, saving an object, a target and a workspace in turn until it is killed; or, given "richtext", a rich text
// document saved over and over as text and as rich text, each time with the other of two contents. The folder is the
// current one.

#include "kz/richtext/rich_text.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/rich_text_record.h"
#include "kz/shell/context.h"
#include "kz/shell/targets.h"
#include "support/text.h"

using namespace kz;

namespace {

int SaveObjects()
{
    tagThis* root = KZ_SysInit(GetModuleHandleW(nullptr), nullptr, L"/w orders.kzw", SW_SHOWNORMAL, mode::Standard);
    const auto workspace = FindService<IKZ_Workspace>(root ? root->services : nullptr);
    const auto target = CurrentTargetOf(workspace.Get());
    if (!target)
        return EXIT_FAILURE;

    RuntimeSession* session = ContextOf(target.Get())->session;
    const GroupId window = vm_GroupFind(session, nullptr, L"w_orders", objectkind::Window);
    vm_GroupOpen(session, window, true);
    for (int round = 0;; ++round) {
        const std::wstring mark = Format(L"round %lu.%d", GetTickCount(), round);
        const std::wstring section = L"shared variables\r\n// " + mark + L"\r\nend variables";
        vm_GroupSetSharedVariablesSource(session, window, section.c_str());

        const auto targets = MakeList();
        targets->Add(KZStringPtr(std::to_wstring(round % 2) + PathOf(target.Get())));
        if (!vm_GroupSave(session, window, vm_GroupGetLibrary(session, window), mark.c_str())
            || FAILED(QueryAs<IKZ_KZTarget>(target)->SetValue(KZStringPtr(L"mark"), KZStringPtr(mark)))
            || FAILED(workspace->SetTargetList(targets.Get())) || FAILED(workspace->Save()))
            return EXIT_FAILURE;
    }
}

// The two contents are saved whole first, as "a" and "b" beside the document, for the test to compare with.
int SaveRichText()
{
    if (!LoadLibraryW(kRichTextLibrary))
        return EXIT_FAILURE;
    tagRTCCreate record{};
    record.wordWrap = 1;
    record.unit = 1000;
    record.backColor = static_cast<int>(RGB(255, 255, 255));
    const HWND window = CreateWindowExW(0, kRichTextClass, L"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), &record);
    if (!window)
        return EXIT_FAILURE;
    std::wstring contents[2];
    for (int line = 0; line < 20000; ++line) {
        contents[0] += Format(L"Line %d of the first letter, which is long enough to be written in pieces.\r\n", line);
        contents[1] += Format(L"Line %d of the second.\r\n", line);
    }
    constexpr int kText = 4;
    constexpr int kRichText = 3;
    for (int round = 0;; ++round) {
        const int which = round % 2;
        RTC_SelectTextAll(window);
        RTC_ReplaceText(window, contents[which].c_str());
        for (const auto& [type, extension] : {std::pair{kText, L".txt"}, std::pair{kRichText, L".rtf"}}) {
            const std::wstring reference = (which ? L"b" : L"a") + std::wstring(extension);
            if (round < 2 && RTC_SaveDocument(window, reference.c_str(), type) != 1)
                return EXIT_FAILURE;
            if (round >= 2 && RTC_SaveDocument(window, (L"letter" + std::wstring(extension)).c_str(), type) != 1)
                return EXIT_FAILURE;
        }
    }
}

} // namespace

int main()
{
    OleInitialize(nullptr);
    return std::wstring(GetCommandLineW()).ends_with(L" richtext") ? SaveRichText() : SaveObjects();
}
