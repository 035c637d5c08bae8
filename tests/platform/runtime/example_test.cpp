// The example application, used as a person would: by itself, and from the IDE after its painters have rewritten it.

#include "kz/painters/commands.h"
#include "kz/runtime/commands.h"
#include "support/text.h"
#include "tests/harness/script_session.h"

#include <thread>

namespace kz::test {
namespace {

// Drives the example application through its windows from the test's own thread, while the
// application runs elsewhere. One walk through orders, rush orders, a database query and closing
// serves both tests. The first runs the sources directly in a session; the second has the IDE save
// three of them again, then starts the program from there, so the same walk shows that saving
// changed no behaviour.
void TakeOrder(const Control& window, const wchar_t* customer, const wchar_t* quantity, const wchar_t* button)
{
    window.OfClass(L"Edit", 0).SetText(customer);
    window.OfClass(L"Edit", 1).SetText(quantity);
    window.Push(button);
}

void UseAndClose()
{
    const Control orders = WaitForWindow(L"Orders");
    // Adding with empty fields must give the message and no order, as the list checked below holds
    // just the two later ones.
    orders.Push(L"Add");
    AnswerDialog(L"Enter a customer and a quantity.");
    TakeOrder(orders, L"Ada", L"2", L"Add");
    // Looking a control up by its text is the check of the sum: 2 at 12.50 make 25.00, and one
    // more makes 37.50.
    orders.WithText(L"Total: 25.00");
    TakeOrder(orders, L"Bo", L"1", L"Add");
    orders.WithText(L"Total: 37.50");
    EXPECT_EQ(orders.OfClass(L"ListBox").Items(), (std::vector<std::wstring>{L"Ada: 2 for 25.00", L"Bo: 1 for 12.50"}));

    // The click puts the focus into this window, so that Alt+F and then R reach its menu.
    orders.OfClass(L"Edit").Click();
    Press('F', {VK_MENU});
    Press('R');
    const Control rush = WaitForWindow(L"Rush Orders");
    rush.WithText(L"Overnight").SetChecked(true);
    TakeOrder(rush, L"Cy", L"1", L"Rush");
    rush.WithText(L"Total: 32.50");
    // The box clears itself once the order is taken.
    EXPECT_EVENTUALLY(!rush.WithText(L"Overnight").IsChecked());

    rush.Push(L"Close");

    // Its scripts reach the sample database.
    orders.OfClass(L"Edit").Click();
    Press('H', {VK_MENU});
    Press('S');
    AnswerDialog(L"The sample database has 60 employees.");

    // Posting returns at once, so the end of the window has to be waited for.
    PostMessageW(orders, WM_CLOSE, 0, 0);
    EXPECT_EVENTUALLY(!IsWindow(orders));
}

TEST(Example, TakesOrders)
{
    const ScriptSession session;
    for (const auto& [entry, source] : ExampleSources())
        session.Write(entry, source);
    vm_ApplicationSet(session, session.LibraryPath(), L"orders");
    ASSERT_EQ(session.Rebuild(), L"");
    // Run lasts as long as the application does, so it gets its own thread; the join below must
    // come before the session's error is read.
    std::thread application([&] { session.Run(L"orders"); });
    UseAndClose();
    application.join();
    EXPECT_FALSE(static_cast<RuntimeSession*>(session)->error);
}

TEST(Example, WorksAsBeforeOnceThePaintersHaveSavedIt)
{
    Ide ide;
    const SampleWorkspace workspace(ide.Folder());
    auto sources = ExampleSources();
    // The application moves to the entry name sample.sra. The first replacement also turns
    // w_orders into w_sample, and the second turns it back, since the window keeps its name.
    sources[L"sample.sra"] =
        ReplaceAll(ReplaceAll(sources.extract(L"orders.sra").mapped(), L"orders", L"sample"), L"w_sample", L"w_orders");
    for (const auto& [entry, source] : sources)
        workspace.Write(entry, source);
    workspace.Build();

    const std::pair<std::wstring, CommandId> saves[] = {
        {L"m_orders.srm", cmd::SaveMenu}, {L"w_orders.srw", cmd::Save}, {L"w_rush_orders.srw", cmd::Save}};
    for (const auto& [entry, save] : saves) {
        ide.Start(workspace.ArgumentsToOpen(entry));
        ide.Sheet(entry.substr(0, entry.find(L'.')));
        ide.Command(save);
        // The stored text must come to differ from the one written above, or the painter would not
        // have rewritten it.
        EXPECT_EVENTUALLY(workspace.Read(entry) != sources[entry]);
        ide.Command(cmd::CloseSheet);
        EXPECT_EQ(ide.Exit(), 0u);
    }
    ide.Start(workspace.Arguments());
    ide.Command(cmd::Run);
    UseAndClose();
    // The IDE's frame must not stay minimized after the application has ended.
    EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
    EXPECT_EQ(ide.Exit(), 0u);
}

} // namespace
} // namespace kz::test
