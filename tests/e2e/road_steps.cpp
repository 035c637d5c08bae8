#include "tests/e2e/road_steps.h"

#include "tests/harness/wait.h"

#include <commctrl.h>

#include <algorithm>

namespace kz::test {

void UseMenu(std::string_view mnemonics)
{
    Press(mnemonics.front(), {VK_MENU});
    for (const char key : mnemonics.substr(1))
        Press(key);
}

void Overtype(const Control& field, const std::wstring& text)
{
    field.Click();
    Press(VK_HOME);
    Press(VK_END, {VK_SHIFT});
    Type(text);
}

std::wstring WaitForItemWith(const Control& list, const std::wstring& part)
{
    std::wstring found;
    WaitFor(L"an item with " + part, [&] {
        return std::ranges::any_of(list.Items(),
                                   [&](const std::wstring& item) { return (found = item).find(part) != part.npos; });
    });
    return found;
}

void ChooseTool(const std::wstring& tab, const std::wstring& tool)
{
    const Control dialog = WaitForDialog(L"Target:");
    dialog.OfClass(WC_TABCONTROLW).Select(tab);
    DoubleClickAt(dialog.OfClass(WC_LISTVIEWW).ItemPoint(tool));
}

} // namespace kz::test
