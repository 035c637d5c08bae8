// The example application, run on a thread of its own and used as a person would.

#include "tests/harness/script_session.h"

#include <thread>

namespace kz::test {
namespace {

// Works on either order window, as both have the customer in their first edit and the quantity in
// their second.
void TakeOrder(const Control& window, const wchar_t* customer, const wchar_t* quantity, const wchar_t* button)
{
    window.OfClass(L"Edit", 0).SetText(customer);
    window.OfClass(L"Edit", 1).SetText(quantity);
    window.Push(button);
}

TEST(Example, TakesOrders)
{
    const ScriptSession session;
    for (const auto& [entry, source] : ExampleSources())
        session.Write(entry, source);
    vm_ApplicationSet(session, session.LibraryPath(), L"orders");
    ASSERT_EQ(session.Rebuild(), L"");
    // Run lasts as long as the application does, so it gets its own thread. It uses the session by
    // reference and must be joined before the session goes.
    std::thread application([&] { session.Run(L"orders"); });

    const Control orders = WaitForWindow(L"Orders");
    orders.Push(L"Add");
    // The empty order brings up a message, which is answered before the next order is entered.
    AnswerDialog(L"Enter a customer and a quantity.");
    TakeOrder(orders, L"Ada", L"2", L"Add");
    orders.WithText(L"Total: 25.00");
    TakeOrder(orders, L"Bo", L"1", L"Add");
    // Two at 12.50 make 25.00, and one more brings the total to 37.50.
    orders.WithText(L"Total: 37.50");
    EXPECT_EQ(orders.OfClass(L"ListBox").Items(), (std::vector<std::wstring>{L"Ada: 2 for 25.00", L"Bo: 1 for 12.50"}));

    orders.Command(GetMenuItemID(GetSubMenu(GetMenu(orders), 0), 0));
    const Control rush = WaitForWindow(L"Rush Orders");
    rush.WithText(L"Overnight").SetChecked(true);
    TakeOrder(rush, L"Cy", L"1", L"Rush");
    rush.WithText(L"Total: 32.50");
    EXPECT_EVENTUALLY(!rush.WithText(L"Overnight").IsChecked());
    SaveScreenshot(L"example");

    rush.Push(L"Close");
    // Posting does not wait for the window to close; the join does, and only then is the session's
    // error read.
    orders.Post(WM_CLOSE);
    application.join();
    EXPECT_FALSE(static_cast<RuntimeSession*>(session)->error);
}

} // namespace
} // namespace kz::test
