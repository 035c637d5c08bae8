// The IDE, saving an object, a target and a workspace in turn until it is killed. The folder is the current one.

#include "kz/runtime/groups.h"
#include "kz/shell/context.h"
#include "kz/shell/targets.h"
#include "support/text.h"

using namespace kz;

int main()
{
    OleInitialize(nullptr);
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
