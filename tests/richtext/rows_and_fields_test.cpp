// A rich text window over the rows of a Ravelin control: the presentation's messages, computed fields and page
// numbers, and the messages through which the runtime selects and copies with records of its own.

#include "kz/shared/memory.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "platform/shared/font_page_ids.h"
#include "richtext/resource.h"
#include "tests/harness/printed_pages.h"
#include "tests/harness/scratch.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/ui_thread.h"
#include "tests/platform/wordproc/binary_document_sample.h"
#include "tests/platform/wordproc/letter_package.h"
#include "tests/richtext/rich_text_window.h"

#include <commctrl.h>

#include <array>
#include <map>

namespace kz::test {
namespace {

// Three customers, a computed greeting and a computed page label.
HWND Letters(HWND parent)
{
    // The two computed columns sit on the detail band beside the plain ones, so a rich text field
    // can take their names like a column's. The greeting joins a text and the name: for Ada it
    // gives "Dear Ada". The page label carries the $$PAGENO$$ mark inside its text, which becomes
    // a live page number field with text pieces around it, not a fixed string.
    return Customers(parent, LR"(compute(band=detail name=greeting expression="'Dear ' + name" x=240 width=120)
compute(band=detail name=page_label expression="'Page $$PAGENO$$ for ' + name" x=360 width=120))");
}

// The rich text presentation of a Ravelin control: its record says so, and its first window word holds the control.
struct Presentation {
    // The window is made first, because the control goes onto the window's own parent and needs
    // its handle. The parent also hears the control's events, which is why several tests below
    // replace that parent's window procedure.
    explicit Presentation(tagRTCCreate record = Presented()) : rich(record)
    {
        grid = Letters(GetParent(rich.window));
        // This ties the two together: window word 0 is where the presentation finds its control.
        // It is set after both exist and before any message that needs rows, so DataAttached must
        // come later than construction.
        SetWindowLongPtrW(rich.window, 0, reinterpret_cast<LONG_PTR>(grid));
    }
    static tagRTCCreate Presented()
    {
        // Starts from the ordinary defaults and changes only the one flag, so a presentation
        // differs from a plain window in nothing else. The record is needed when the window is
        // created, hence a static function that can serve as the constructor's default argument.
        tagRTCCreate record = RichTextWindow::Defaults();
        record.ravelin = 1;
        return record;
    }
    static tagRTCCreate WithHeaderFooter()
    {
        // Builds on Presented, so the window is a presentation as well as one with a header and
        // footer. Tests that call GreetingAndFooterLabel pass this record to the constructor.
        tagRTCCreate record = Presented();
        record.headerFooter = 1;
        return record;
    }
    // Puts a field in at the caret. The answer is dropped on purpose: a field that did not go in
    // shows up as a wrong text in the comparison that follows.
    void Field(const wchar_t* name) const { RTC_IFInsert(rich.window, 0, name); }
    // The greeting in the text and the page label in the footer, the rows attached.
    bool GreetingAndFooterLabel() const
    {
        // The order matters. The greeting goes in while the main text is being edited; opening the
        // footer then makes it the place where the next insertion lands, and it has to be closed
        // again so that later calls work on the main text. The rows are attached last, so both
        // fields get their columns at once. True needs an opened footer and the answer 3, one for
        // each customer.
        Field(L"greeting");
        if (RTC_ShowHeadFoot(rich.window, 1, 0) != 1)
            return false;
        Field(L"page_label");
        RTC_ShowHeadFoot(rich.window, 0, 0);
        return Send(rtcmsg::DataAttached) == 3;
    }
    void Text(const wchar_t* text) const { RTC_ReplaceText(rich.window, text); }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendMessageW(rich.window, message, wParam, lParam);
    }
    std::wstring Cell(int row, int column) const
    {
        // The buffer is zeroed, so a call that writes nothing gives an empty string. At most 64
        // characters with the terminator are asked for, which is ample for the names and cities
        // here. Row and column count from 1, as in Cell(2, 2) for the second customer's city.
        wchar_t text[64] = {};
        rve_GetItemString(grid, row, column, text, 64);
        return text;
    }
    // Declared before the control's handle because members are initialised in this order. The
    // handle below is plain: this struct does not destroy the control itself.
    RichTextWindow rich;
    HWND grid = nullptr;
};

// Walks one presentation through its whole life: no row, first row, a move, an edit saved back, a
// deletion, an insertion and a reset. Each step relies on the row the one before left current, so
// steps cannot be reordered without new expected values.
TEST(RichTextRows, APresentationShowsTheRowsOfItsControlAndMovesThroughThem)
{
    Presentation shown;
    shown.Field(L"greeting");
    shown.Text(L" of ");
    shown.Field(L"city");
    // Fields are in the text already, but without attached rows the state is -1. The same message
    // answers 0 once DataAttached has run.
    EXPECT_EQ(shown.Send(rtcmsg::RowState), -1) << "no row yet";
    // Data attached: the fields show the first row, the computed one its expression's value.
    EXPECT_EQ(shown.Send(rtcmsg::DataAttached), 3);
    EXPECT_EQ(shown.rich.Text(), L"Dear Ada of Lisbon");
    EXPECT_EQ(shown.Send(rtcmsg::RowState), 0);
    EXPECT_EQ(shown.Send(rvm::GetRowCount), 3) << "forwarded to the control";
    EXPECT_EQ(shown.Send(rvm::GetEditWindow), reinterpret_cast<LRESULT>(shown.rich.window));
    EXPECT_EQ(shown.Send(rtcmsg::AnyColumnUpdates), 1) << "a column is updated";
    // The wParam chooses the column and the lParam the row. A negative column is a range from 1:
    // -2 asks for the first one that can be reached among columns 1 and 2, and the answer is that
    // column, 1. A positive one names a single column, so 7 below fails with -1.
    EXPECT_EQ(shown.Send(rtcmsg::GoToCell, static_cast<WPARAM>(-2), 2), 1) << "the first column of 1 to 2, row 2";
    EXPECT_EQ(shown.rich.Text(), L"Dear Bram of Utrecht");
    EXPECT_EQ(RTC_SelectedPage(shown.rich.window), 1) << "the page of the document";
    // The two page numbers differ once the row is not the first. Row 1's document takes one page,
    // so the first page of row 2 is page 1 of its document and 1 + 1 = 2 of the whole print.
    EXPECT_EQ(RTC_PageNo(shown.rich.window), 2) << "the page of the print, after the first row's";
    EXPECT_EQ(shown.Send(rtcmsg::GoToCell, 7, 1), -1) << "no column 7";
    EXPECT_EQ(shown.Send(rvm::IsSelected, 0, 2), 1);
    EXPECT_EQ(shown.Send(rtcmsg::RowsBeyondData), 1) << "at least 1";

    // The caret in a field: its column and its name.
    RTC_IFLocate(shown.rich.window, 3, L"city");
    EXPECT_EQ(shown.Send(rvm::GetColumn, 0), 2);
    // GetColumn and GetClickedColumn answer in different forms: the first gives the number, the
    // second, with wParam 1, a pointer to the name. ObjectName answers the same name, taken from
    // the field at the caret.
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(shown.Send(rvm::GetClickedColumn, 1)), L"city");
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(shown.Send(rtcmsg::ObjectName)), L"city");
    // What the field holds goes back into the control's cell.
    RTC_IFChangeData(shown.rich.window, L"city", L"Haarlem");
    constexpr int kCityField = 11; // the second name the document gave a field
    // Changing the field's data does not reach the control by itself; this message carries it
    // over. It writes into the current row, still 2 from GoToCell, which is why the next line
    // reads Cell(2, 2).
    EXPECT_EQ(shown.Send(rtcmsg::SaveField, kCityField), 1);
    EXPECT_EQ(shown.Cell(2, 2), L"Haarlem");

    // Deleting the current row shows the one before; inserting shows a row without values.
    EXPECT_EQ(shown.Send(rvm::DeleteRow, 0, 0), 1);
    EXPECT_EQ(shown.Send(rvm::GetRowCount), 2);
    EXPECT_EQ(shown.rich.Text(), L"Dear Ada of Lisbon");
    // With row 0 the new row is appended: the answer 3 is its number after the two that were left,
    // and it becomes the current row.
    EXPECT_EQ(shown.Send(rvm::InsertRow, 0, 0), 3);
    EXPECT_EQ(shown.Send(rvm::GetRow), 3);
    EXPECT_EQ(shown.rich.Text(), L" of ??") << "the new row has no name to greet";
    EXPECT_EQ(shown.Send(rvm::Reset), 0);
    EXPECT_EQ(shown.rich.Text(), L"?? of ??");
    EXPECT_EQ(shown.Send(rvm::GetRow), 0);
}

// A parent that counts what its Ravelin control tells it.
struct ControlParent {
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // A control's notification carries the control's handle in lParam; menu and accelerator
        // commands have 0 there and are passed over. The handle is also needed for the question
        // back to the control.
        if (message == WM_COMMAND && lParam) {
            heard.push_back(HIWORD(wParam));
            // What the event carries, as the control holds it while the event is heard.
            said[HIWORD(wParam)].push_back(SendMessageW(reinterpret_cast<HWND>(lParam), rvm::GetEventArgument, 0, 0));
            // The page that the rich text window says it prints, asked while the control hears of the page.
            if (asked && HIWORD(wParam) == ravelin_event::PrintPage)
                pagesAsked.push_back(SendMessageW(asked, rtcmsg::PageNumber, 0, 0));
        }
        // Everything goes on to the default procedure, counted or not. This procedure keeps no
        // earlier one to call, unlike HeardEvents below, so a frame that borrows it has its own
        // handling switched off meanwhile.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static void Clear()
    {
        // The records are static and outlive a test, so this runs just before the actions whose
        // events are counted. It leaves asked alone: whoever sets that handle has to null it
        // again.
        heard.clear();
        said.clear();
        pagesAsked.clear();
    }
    // The members are static because a window procedure receives no object of ours. While this is
    // null, no page numbers are collected; a test sets it only around a print, so that it does not
    // point to a window that is gone.
    static inline HWND asked = nullptr;
    static inline std::vector<LRESULT> pagesAsked;
    static inline std::vector<int> heard;
    static inline std::map<int, std::vector<LRESULT>> said;
};

// What a window hears from its Ravelin control, with the four arguments that each event carries.
class HeardEvents {
public:
    using Arguments = std::array<LRESULT, 4>;
    // Subclasses the parent: the old procedure is kept and still receives the messages, so the
    // parent goes on working as before. The object is published in s_heard first, because
    // Procedure reaches its state only through that pointer. With one static pointer, only one
    // HeardEvents can be alive at a time.
    explicit HeardEvents(HWND parent) : m_parent(parent)
    {
        s_heard = this;
        m_old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HeardEvents::Procedure)));
    }
    ~HeardEvents()
    {
        // The old procedure goes back before the pointer is cleared. The other way round, a
        // message arriving between would reach Procedure with a null s_heard.
        SetWindowLongPtrW(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_old));
        s_heard = nullptr;
    }
    int Count(int code) const
    {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.first == code; }));
    }
    // The arguments of the last event of the code; all -1 when it was not heard.
    Arguments Last(int code) const
    {
        // Searched from the back, because events holds them in the order heard and the latest one
        // of a code is wanted. Tests that must tell a new event from an old one clear events
        // first.
        for (auto each = events.rbegin(); each != events.rend(); ++each)
            if (each->first == code)
                return each->second;
        return {-1, -1, -1, -1};
    }
    std::vector<std::pair<int, Arguments>> events;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND && lParam) {
            Arguments arguments{};
            // Asks for the arguments 0 to 3 one by one while the control is still inside the
            // event. An event may use fewer than four, which is why some checks compare only the
            // first one or two.
            for (WPARAM index = 0; index < arguments.size(); ++index)
                arguments[index] = SendMessageW(reinterpret_cast<HWND>(lParam), rvm::GetEventArgument, index, 0);
            s_heard->events.emplace_back(HIWORD(wParam), arguments);
        }
        return CallWindowProcW(s_heard->m_old, window, message, wParam, lParam);
    }
    static inline HeardEvents* s_heard = nullptr;
    HWND m_parent;
    WNDPROC m_old = nullptr;
};

// Plays the embedded text control by sending its events to the window by hand, then looks at what
// the Ravelin control told its parent. Row 2 is made current before listening begins, so the row
// in the expected arguments is 2 throughout the mouse events.
TEST(RichTextRows, APresentationsEventsTellItsControlWhereTheyHappened)
{
    Presentation shown;
    const HWND window = shown.rich.window;
    shown.Text(L"To ");
    shown.Field(L"name");
    shown.Text(L" in ");
    shown.Field(L"city");
    ASSERT_EQ(shown.Send(rtcmsg::DataAttached), 3);
    ASSERT_EQ(RTC_ScrollToRow(window, 2), 1);
    ASSERT_EQ(shown.rich.Text(), L"To Bram in Utrecht");
    HeardEvents heard(GetParent(window));
    // Builds the notification as the text control would: its id in the low word of wParam, the
    // event code in the high word. The value in lParam carries what the event needs, such as a key
    // with its shift state or a mouse position.
    auto fire = [&](int code, LPARAM value = 0) {
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(kTextControlId, code), value);
    };
    using Arguments = HeardEvents::Arguments;
    auto firstTwo = [](const Arguments& a) { return std::pair{a[0], a[1]}; };

    // A click into the city field makes the city the control's current column: the row, then the column.
    RTC_IFLocate(window, 3, L"city");
    fire(event::LeftUp);
    EXPECT_EQ(firstTwo(heard.Last(ravelin_event::CellChanged)), (std::pair<LRESULT, LRESULT>{2, 2}));
    // Cleared so that the second click is judged alone. The caret has not moved, so the column is
    // 2 as before and neither a cell change nor a row click may be heard.
    heard.events.clear();
    fire(event::LeftUp);
    EXPECT_EQ(heard.Count(ravelin_event::CellChanged) + heard.Count(ravelin_event::RowClicked), 0)
        << "the same column again is no news";
    // Outside the fields a click and a double click are on the row: the caret's column and line, the row, no column.
    RTC_SetCursorPosition(window, 2, 1);
    fire(event::LeftUp);
    EXPECT_EQ(heard.Last(ravelin_event::RowClicked), (Arguments{1, 1, 2, 0}));
    fire(event::DoubleClick);
    EXPECT_EQ(heard.Last(ravelin_event::DoubleClicked), (Arguments{1, 1, 2, 0}));
    fire(event::ObjectChanged);
    EXPECT_EQ(heard.Last(ravelin_event::ObjectChanged)[0], 1);
    fire(event::Key, MAKELPARAM(VK_F5, 1));
    EXPECT_EQ(firstTwo(heard.Last(ravelin_event::Key)), (std::pair<LRESULT, LRESULT>{VK_F5, 1})) << "key and Shift";
    // Without its menu a right click tells where it was, the row and the column of the field at the caret.
    int menu = 0;
    // The final 1 of the attribute functions writes the value, and 0 reads it. With the pop-up
    // menu turned off, the right click is passed on as an event; its arguments 30 and 40 come from
    // the packed position, and 2, 2 are the row and the city's column.
    RTC_Attr_PopMenu(window, &menu, 1);
    RTC_IFLocate(window, 3, L"city");
    fire(event::RightDown, MAKELPARAM(30, 40));
    EXPECT_EQ(heard.Last(ravelin_event::RightClicked), (Arguments{30, 40, 2, 2}));

    // Going to a row tells the control even when it is the row shown; stepping past the last row does not.
    heard.events.clear();
    // The return values differ in kind: RTC_ScrollToRow answers 1 for success, while
    // RTC_ScrollNextRow answers the row reached. From row 2 the first step gives 3, and the second
    // gives 3 again because there is no row 4, this time without a RowChanged.
    EXPECT_EQ(RTC_ScrollToRow(window, 2), 1);
    EXPECT_EQ(heard.Last(ravelin_event::RowChanged)[0], 2);
    EXPECT_EQ(RTC_ScrollNextRow(window), 3);
    heard.events.clear();
    EXPECT_EQ(RTC_ScrollNextRow(window), 3);
    EXPECT_EQ(heard.Count(ravelin_event::RowChanged), 0);
    // The window's unit is its object's too.
    int unit = 2540;
    RTC_Attr_Unit(window, &unit, 1);
    // rve_Describe hands over a string that the caller has to free with rve_FreeString. A null
    // answer is replaced by an empty text before the comparison, and only the first four
    // characters are compared.
    wchar_t* kept = rve_Describe(shown.grid, L"ravelin.richtext.unit");
    EXPECT_EQ(std::wstring(kept ? kept : L"").substr(0, 4), L"2540");
    rve_FreeString(kept);
    // Tying the fields to the columns again keeps the row that is shown.
    shown.Send(3106);
    EXPECT_EQ(shown.rich.Text(), L"To Cleo in Tarragona");
    EXPECT_EQ(shown.Send(rvm::GetRow), 3);
}

// Here a plain window, not created as a presentation, shares a control's rows through
// RTC_RVShareData. The field is inserted after the sharing, so it has to find its column at
// insertion.
TEST(RichTextRows, AFieldPutInAfterTheDataIsSharedShowsItsColumnOfTheFirstRow)
{
    RichTextWindow rich;
    const HWND grid = Customers(GetParent(rich.window));
    ASSERT_EQ(RTC_RVShareData(rich.window, reinterpret_cast<intptr_t>(grid)), 1);
    // Moving to row 2 first makes the next result telling: a field inserted now still shows
    // Lisbon, from row 1, not Utrecht. It follows the current row from the next move on, as
    // Tarragona after the move to row 3 shows.
    ASSERT_EQ(RTC_ScrollToRow(rich.window, 2), 1);
    RTC_ReplaceText(rich.window, L"From ");
    EXPECT_EQ(RTC_IFInsert(rich.window, 0, L"city"), 1);
    EXPECT_EQ(rich.Text(), L"From Lisbon");
    RTC_ReplaceText(rich.window, L"!");
    EXPECT_EQ(rich.Text(), L"From Lisbon!") << "the caret has left the field";
    EXPECT_EQ(RTC_ScrollToRow(rich.window, 3), 1);
    EXPECT_EQ(rich.Text(), L"From Tarragona!");
    // Before a row's first page comes the prior row, after its last the next; the answer is the row.
    EXPECT_EQ(RTC_ScrollPriorPage(rich.window), 2);
    EXPECT_EQ(rich.Text(), L"From Utrecht!");
    EXPECT_EQ(RTC_ScrollNextPage(rich.window), 3);
    EXPECT_EQ(rich.Text(), L"From Tarragona!");
    EXPECT_EQ(RTC_ScrollNextPage(rich.window), 3) << "the last row stays";
}

// The other way round from Presentation: the control is created from an object of the rich text
// style and makes its own document window. The test follows settings and rows between the two,
// through preview, printing and design mode, on a parent that records the control's events.
TEST(RichTextRows, AnObjectOfTheRichTextStyleShowsItsRowsAsADocument)
{
    WNDCLASSW type{};
    type.lpfnWndProc = ControlParent::Procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"RavelinParent";
    type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    RegisterClassW(&type);
    const HWND parent = CreateWindowExW(0, L"RavelinParent", L"Letters", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 700,
                                        500, nullptr, nullptr, type.hInstance, nullptr);
    // The document is RTF inside the object's syntax, and its merge fields are matched to the
    // columns by their names, name and city. The left margin of 750 and displayonly=yes are set
    // here because the checks below expect to find both in the document window. No data is given;
    // the rows are inserted later.
    RavelinObject* object = rve_ObjectCreate(
        LR"(ravelin(style=richtext richtext.toolbar=yes richtext.displayonly=yes print.margin.left=750 richtext.text="{\rtf1 Dear {\field{\*\fldinst MERGEFIELD name}{\fldrslt name}} of {\field{\*\fldinst MERGEFIELD city}{\fldrslt city}}}")
detail(height=200)
table(column=(type=char(20) name=name) column=(type=char(20) name=city))
column(band=detail id=1 name=name x=0 width=120)
column(band=detail id=2 name=city x=120 width=120))",
        nullptr, 0);
    ASSERT_TRUE(object);
    const HWND grid =
        rve_CreateControl(kRavelinControlClass, 0, WS_CHILD | WS_VISIBLE, 0, 0, 680, 460, parent, 9, nullptr, object);
    ASSERT_TRUE(grid);
    // The document is a child window of the control, looked up by its class. All further messages
    // go either to it or to the control, and the test checks that each sees what was done to the
    // other.
    const HWND document = FindWindowExW(grid, nullptr, kRichTextClass, nullptr);
    ASSERT_TRUE(document) << "the control shows its rows through a rich text document";
    for (const auto& [name, city] : {std::pair{L"Ada", L"Lisbon"}, std::pair{L"Bram", L"Utrecht"}}) {
        // InsertRow answers the number of the new row, which the two calls after it need to fill
        // the right cells.
        const int row = static_cast<int>(SendMessageW(grid, rvm::InsertRow, 0, 0));
        rve_SetItem(grid, row, 1, name);
        rve_SetItem(grid, row, 2, city);
    }
    // WM_GETTEXT answers the number of characters copied, without the terminator. The string is
    // cut to that length, since a comparison with the full 256 characters would fail on the
    // trailing nulls.
    auto text = [&] {
        std::wstring shown(256, L'\0');
        shown.resize(static_cast<size_t>(
            SendMessageW(document, WM_GETTEXT, shown.size(), reinterpret_cast<LPARAM>(shown.data()))));
        return shown;
    };
    EXPECT_EQ(SendMessageW(document, rtcmsg::DataAttached, 0, 0), 2) << "the rows are there";
    EXPECT_EQ(text(), L"Dear Ada of Lisbon");
    tagRTCMargins margins{};
    RTC_GetMargins(document, &margins);
    EXPECT_EQ(margins.left, 750) << "the object's print settings";
    EXPECT_EQ(SendMessageW(document, rtcmsg::GetAttribute, rtcattr::DisplayOnly, 0), 1) << "and its general values";

    // The preview takes the control's print margins as they are now, tells the control each time it is asked up,
    // and gives the margins set while it is up back to the control.
    rve_FreeString(rve_Modify(grid, L"ravelin.print.margin.left=900"));
    ControlParent::Clear();
    EXPECT_EQ(RTC_Preview(document, 1), 1);
    RTC_GetMargins(document, &margins);
    EXPECT_EQ(margins.left, 900);
    EXPECT_EQ(RTC_Preview(document, 1), 1);
    EXPECT_EQ(std::count(ControlParent::heard.begin(), ControlParent::heard.end(), ravelin_event::PrintStart), 2);
    // The fields are left, right, top and bottom. The new left margin of 1000 is set while the
    // preview is up: closing it leaves the document with its own 750 and the control with 1000.
    const tagRTCMargins wider{1000, 750, 750, 750};
    RTC_SetMargins(document, &wider);
    EXPECT_EQ(RTC_Preview(document, 0), 1);
    RTC_GetMargins(document, &margins);
    EXPECT_EQ(margins.left, 750) << "the document's own again";
    wchar_t* kept = rve_Describe(grid, L"ravelin.print.margin.left");
    EXPECT_EQ(std::wstring(kept ? kept : L"").substr(0, 4), L"1000");
    rve_FreeString(kept);
    // The preview has already filled the records. Cleared here, they hold only what the step to
    // row 2 causes, so the last RowChanged argument must be that row.
    ControlParent::Clear();
    EXPECT_EQ(RTC_ScrollNextRow(document), 2);
    EXPECT_EQ(text(), L"Dear Bram of Utrecht");
    EXPECT_NE(std::find(ControlParent::heard.begin(), ControlParent::heard.end(), ravelin_event::RowChanged),
              ControlParent::heard.end())
        << "the control's parent hears that the row changed";
    EXPECT_EQ(ControlParent::said[ravelin_event::RowChanged].back(), 2) << "and which row it is";
    // A change in the control shows at once in the document.
    rve_SetItem(grid, 2, 2, L"Leiden");
    EXPECT_EQ(text(), L"Dear Bram of Leiden");
    // The control's Print prints the documents, one a row.
    {
        // PrintedPages is created before the print starts and asked for the job afterwards, the
        // order kept in the other printing tests too. The page count is asserted before pages[0]
        // and pages[1] are read, as a shorter list would be indexed past its end.
        PrintedPages printed;
        EXPECT_EQ(rve_Print(grid, nullptr), 1);
        const std::wstring pdf = printed.WaitForJob();
        ASSERT_FALSE(pdf.empty()) << "no PDF came from the queue";
        const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_NE(pages[0].find("Dear Ada of Lisbon"), std::string::npos) << pages[0];
        EXPECT_NE(pages[1].find("Dear Bram of Leiden"), std::string::npos) << pages[1];
    }
    RichTextWindow::Pump();
    SaveScreenshot(L"RichTextRows.RichTextStyle");
    // Run last, because in design mode the fields show their names in capitals and braces instead
    // of the row's values.
    SendMessageW(grid, rvm::DesignTime, 0, 0);
    EXPECT_EQ(text(), L"Dear {NAME} of {CITY}") << "designed, the document shows its fields by name";
    // Destroying the parent destroys its child windows with it, so the control and the document
    // inside it need no calls of their own.
    DestroyWindow(parent);
}

// Opens two property sheets on a running presentation: the one of the field at the caret and the
// one of the whole object. What the first shows is copied into locals while it is open, since its
// controls are gone once the message returns.
TEST(RichTextRows, AComputedFieldsSheetShowsItsExpressionAndTheObjectsSheetSetsThePointer)
{
    Presentation shown;
    shown.Field(L"greeting");
    ASSERT_EQ(shown.Send(rtcmsg::DataAttached), 3);
    ASSERT_EQ(RTC_IFLocate(shown.rich.window, 3, L"greeting"), 1);
    std::wstring expression, data;
    bool readOnly = false;
    {
        // The hand has to exist before the sheet is opened, because the message that opens it does
        // not return until the sheet is closed. The hand's function must therefore end the sheet
        // itself, here with a posted Cancel that is handled after the function has returned.
        DialogHand hand(L"Rich Text - Input Field Computed Column Object", [&](HWND sheet) {
            const HWND page = SheetPage(sheet, 0);
            SaveScreenshot(L"RichTextRows.ComputeSheet");
            wchar_t text[128] = {};
            GetDlgItemTextW(page, IDC_RTC_EXPRESSION, text, 128);
            expression = text;
            GetDlgItemTextW(page, IDC_RTC_FIELD_DATA, text, 128);
            data = text;
            // Being read-only is judged by the window's enabled state: a disabled control still
            // shows its text but cannot be edited.
            readOnly = !IsWindowEnabled(GetDlgItem(page, IDC_RTC_EXPRESSION));
            SheetPage(sheet, 1);
            SaveScreenshot(L"RichTextRows.FontPage");
            PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
        });
        shown.Send(rtcmsg::ObjectSheet);
        ASSERT_TRUE(hand.done);
    }
    EXPECT_EQ(expression, L"'Dear ' + name");
    EXPECT_EQ(data, L"Dear Ada");
    EXPECT_TRUE(readOnly) << "a running application shows what a computed field is";

    // The object's sheet of a presentation shows and changes what the presented object keeps: its pointer and how its
    // rows print.
    rve_FreeString(rve_Modify(shown.grid, L"ravelin.pointer=\"BEAM!\" ravelin.print.margin.left=750"));
    std::wstring shownPointer, shownMargin;
    DialogHand hand(L"Rich Text Object", [&](HWND sheet) {
        const HWND page = SheetPage(sheet, 1);
        SaveScreenshot(L"RichTextRows.PointerPage");
        const HWND list = GetDlgItem(page, IDC_RTC_POINTER_LIST);
        wchar_t text[32] = L"";
        SendMessageW(list, LB_GETTEXT, SendMessageW(list, LB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(text));
        shownPointer = text;
        // Starting at -1 searches the list from its top. Selecting by message sends no
        // notification, so the next line sends LBN_SELCHANGE by hand; without it the page would
        // not learn of the choice.
        SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"HOURGLASS!"));
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_RTC_POINTER_LIST, LBN_SELCHANGE), 0);
        const HWND print = SheetPage(sheet, 2);
        GetDlgItemTextW(print, IDC_RTC_MARGIN_LEFT, text, 32);
        shownMargin = text;
        // The page shows inches and the object keeps thousandths of an inch: 750 was shown as
        // 0.750, and 0.5 typed here is read back below as 500.
        SetDlgItemTextW(print, IDC_RTC_MARGIN_LEFT, L"0.5");
        SendDlgItemMessageW(print, IDC_RTC_PROMPT, BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    shown.Send(rtcmsg::DocumentSheet);
    ASSERT_TRUE(hand.done);
    EXPECT_EQ(shownPointer, L"BEAM!");
    EXPECT_EQ(shownMargin, L"0.750");
    wchar_t pointer[32] = {};
    RTC_Attr_Pointer(shown.rich.window, pointer, 0);
    EXPECT_STREQ(pointer, L"HOURGLASS!");
    const auto describe = [&](const wchar_t* property) {
        wchar_t* answer = rve_Describe(shown.grid, property);
        std::wstring text = answer ? answer : L"";
        rve_FreeString(answer);
        return text;
    };
    EXPECT_EQ(describe(L"ravelin.pointer"), L"HOURGLASS!");
    EXPECT_EQ(describe(L"ravelin.print.margin.left"), L"500");
    EXPECT_EQ(describe(L"ravelin.print.prompt"), L"1");
    tagRTCMargins margins{};
    RTC_GetMargins(shown.rich.window, &margins);
    EXPECT_EQ(margins.left, 500) << "the window's page follows";
}

// Uses a plain window without any control, and each answer is fixed by what the caller can work
// with, not always by failure. IsSelected and RowsBeyondData say 1 and GetColumn says 0, while the
// refused messages, RowState and GoToCell say -1.
TEST(RichTextRows, MessagesWithoutARowOrControlAnswerAsTheRuntimeExpects)
{
    RichTextWindow rich;
    struct Case {
        UINT message;
        LRESULT expected;
    };
    // The refused messages form a range; its first two and its last are checked. The constants go
    // into a table so that a failure names the message number.
    constexpr Case kCases[] = {{rtcmsg::RefusedFirst, -1},  {rtcmsg::RefusedFirst + 1, -1}, {rtcmsg::RefusedLast, -1},
                               {rtcmsg::RowState, -1},      {rvm::IsSelected, 1},           {rvm::GetColumn, 0},
                               {rtcmsg::RowsBeyondData, 1}, {rtcmsg::AnyColumnUpdates, 0},  {rtcmsg::GoToCell, -1}};
    for (const Case& each : kCases)
        EXPECT_EQ(SendMessageW(rich.window, each.message, 0, 0), each.expected) << each.message;
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(SendMessageW(rich.window, rtcmsg::ObjectName, 0, 0)), L"rte text");
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(SendMessageW(rich.window, rtcmsg::NewText, 0, 0)), L"");
    // The property lookup tells rich text windows from others: it gives something for the window
    // and null for the frame around it.
    EXPECT_EQ(RTC_UtilGetProp(rich.window) != nullptr, true);
    EXPECT_EQ(RTC_UtilGetProp(GetParent(rich.window)), nullptr);
}

// Checks the printed text against the events. With one page for each of three rows, the label must
// read Page 1, 2 and 3, although each row's document begins again at its own first page.
TEST(RichTextRows, ComputedPageNumbersCountOnOverTheRowsOfAPrint)
{
    PrintedPages printed;
    Presentation shown(Presentation::WithHeaderFooter());
    ASSERT_TRUE(shown.GreetingAndFooterLabel());
    // The footer's field became a text piece, a page number field and a piece after it.
    EXPECT_EQ(shown.rich.Text(), L"Dear Ada");
    const HWND frame = GetParent(shown.rich.window);
    // From here the frame counts the control's events. Clear follows before the print, so that
    // attaching the rows, which happened earlier, does not count.
    SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlParent::Procedure));
    ControlParent::Clear();
    ASSERT_EQ(shown.Send(rtcmsg::PrintRows), 1);
    SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
    auto count = [](int code) { return std::count(ControlParent::heard.begin(), ControlParent::heard.end(), code); };
    EXPECT_EQ(count(ravelin_event::PrintStart), 1);
    EXPECT_EQ(count(ravelin_event::PrintPage), 3) << "one a page of each row";
    EXPECT_EQ(ControlParent::said[ravelin_event::PrintPage], (std::vector<LRESULT>{1, 2, 3})) << "each its page";
    EXPECT_EQ(ControlParent::said[ravelin_event::PrintStart], std::vector<LRESULT>{RTC_PageCount(shown.rich.window)})
        << "the start carries the pages to print";
    EXPECT_EQ(count(ravelin_event::PrintEnd), 1);
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "no PDF came from the queue";
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 3u);
    const char* expected[][2] = {
        {"Dear Ada", "Page 1 for Ada"}, {"Dear Bram", "Page 2 for Bram"}, {"Dear Cleo", "Page 3 for Cleo"}};
    // Each page must hold the greeting and the label of the same row. That catches a footer whose
    // number moves on while its name stays at the first row, or the reverse.
    for (size_t page = 0; page < pages.size(); ++page) {
        EXPECT_NE(pages[page].find(expected[page][0]), std::string::npos) << pages[page];
        EXPECT_NE(pages[page].find(expected[page][1]), std::string::npos) << pages[page];
    }
    EXPECT_EQ(shown.Send(rvm::GetRow), 1) << "the row before printing comes back";
}

// A presentation prints in the orientation that its object's print settings give, not the window's own.
TEST(RichTextRows, APresentationPrintsInTheOrientationOfItsObject)
{
    PrintedPages printed;
    Presentation shown;
    shown.Field(L"name");
    ASSERT_EQ(shown.Send(rtcmsg::DataAttached), 3);
    // The window's own orientation is set to 0 and the object's to 1 just below, so the two
    // disagree and the printed page shows which one counts. The array is a temporary that lives
    // until the call has returned, which is enough for a value that is only handed in.
    ASSERT_EQ(RTC_Attr_PaperOrientation(shown.rich.window, std::array<int, 1>{0}.data(), 1), 0);
    rve_FreeString(rve_Modify(shown.grid, L"ravelin.print.orientation=1"));
    ASSERT_EQ(shown.Send(rtcmsg::PrintRows, 0, 1), 1);
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "no PDF came from the queue";
    const std::vector<PageLayout> pages = PrintedPages::PageLayouts(pdf);
    ASSERT_EQ(pages.size(), 3u) << "a page a row";
    EXPECT_GT(pages[0].width, pages[0].height) << "landscape, as the object says";
}

// The text pieces and page numbers that a computed value became are fields of the window's table: the current one
// can be deleted.
TEST(RichTextRows, APieceOfAComputedPageNumberIsDeletedAsTheCurrentField)
{
    Presentation shown(Presentation::WithHeaderFooter());
    ASSERT_TRUE(shown.GreetingAndFooterLabel());
    // Asks for the length and makes room for one more character for the terminator. Both messages
    // work on the part being edited, so the footer must be shown before this is called; with the
    // main text active it would return the greeting instead.
    auto whole = [&] {
        std::wstring rtf(static_cast<size_t>(shown.Send(rtcmsg::PartRtfLength)) + 1, L'\0');
        shown.Send(rtcmsg::CopyPartRtf, 0, reinterpret_cast<LPARAM>(rtf.data()));
        return rtf;
    };
    ASSERT_EQ(RTC_ShowHeadFoot(shown.rich.window, 1, 0), 1);
    ASSERT_NE(whole().find(L"Page "), std::wstring::npos);
    // A null name finds the first field of the part. In the footer that is "Page ", because the
    // label was split into "Page ", the number and " for Ada". It then counts as the current
    // field, which the deletion below removes alone.
    ASSERT_EQ(RTC_IFLocate(shown.rich.window, 3, nullptr), 1)
        << "the footer's first field, the piece before the number";
    EXPECT_EQ(RTC_IFDeleteCurrent(shown.rich.window), 1);
    const std::wstring after = whole();
    EXPECT_EQ(after.find(L"Page "), std::wstring::npos) << "the piece is gone";
    EXPECT_NE(after.find(L" for Ada"), std::wstring::npos) << "the piece after the number stays";
    EXPECT_EQ(RTC_IFDeleteCurrent(shown.rich.window), -1) << "deleted, it is no field of the table any more";
}

// While it prints, the window answers the page being printed, counted on over the rows; afterwards the caret's.
TEST(RichTextRows, WhilePrintingTheWindowAnswersThePageBeingPrinted)
{
    PrintedPages printed;
    Presentation shown;
    shown.Field(L"name");
    // The page break makes the document two pages long for every row, so the number counted over
    // the print can be told from the number of the row.
    ASSERT_GT(RTC_PasteRTF(shown.rich.window, L"{\\rtf1 \\page second page}", 16, 1), 0);
    ASSERT_EQ(shown.Send(rtcmsg::DataAttached), 3);
    ASSERT_EQ(RTC_SetCursorPosition(shown.rich.window, 1, 1), 1);
    const HWND frame = GetParent(shown.rich.window);
    SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlParent::Procedure));
    ControlParent::Clear();
    // Set only for the duration of the print. On each PrintPage event the parent then asks the
    // window for its page; 3 rows of 2 pages give 1 to 6 without starting again at a new row.
    ControlParent::asked = shown.rich.window;
    ASSERT_EQ(shown.Send(rtcmsg::PrintRows, 0, 1), 1);
    ControlParent::asked = nullptr;
    SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
    EXPECT_EQ(ControlParent::pagesAsked, (std::vector<LRESULT>{1, 2, 3, 4, 5, 6})) << "two pages a row";
    EXPECT_EQ(shown.Send(rtcmsg::PageNumber), RTC_PageNo(shown.rich.window)) << "not printing";
    ASSERT_FALSE(printed.WaitForJob().empty()) << "no PDF came from the queue";
}

// Deleting rows, the control's parent hears of the row shown after each; the last deleted, of no row and then of
// the current row, which is none.
TEST(RichTextRows, DeletingTheLastRowTellsOfNoRowAndOfTheRowNone)
{
    Presentation shown;
    shown.Field(L"name");
    ASSERT_EQ(shown.Send(rtcmsg::DataAttached), 3);
    const HWND frame = GetParent(shown.rich.window);
    SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlParent::Procedure));
    ControlParent::Clear();
    // The lParam names the row to delete. Row 2 is taken while row 1 is shown, and the event tells
    // 1. The next deletion leaves a single row, and clearing the records then isolates the events
    // of the last one.
    EXPECT_EQ(shown.Send(rvm::DeleteRow, 0, 2), 1);
    EXPECT_EQ(ControlParent::said[ravelin_event::RowChanged], std::vector<LRESULT>{1}) << "the row before";
    EXPECT_EQ(shown.Send(rvm::DeleteRow, 0, 1), 1);
    ControlParent::Clear();
    EXPECT_EQ(shown.Send(rvm::DeleteRow, 0, 1), 1);
    // Two events for one deletion, both with row 0: first that there is no row, then the current
    // row, which is none. A further deletion finds nothing to delete and answers -1.
    EXPECT_EQ(ControlParent::said[ravelin_event::RowChanged], (std::vector<LRESULT>{0, 0}));
    SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
    EXPECT_EQ(shown.Send(rvm::GetRow), 0);
    EXPECT_EQ(shown.Send(rvm::DeleteRow, 0, 1), -1) << "no rows left";
}

// A plain window without rows: the page number alone has to change from the first page to the
// second, within one document that a page break divides.
TEST(RichTextRows, APageNumberFieldCountsThePagesOfAFooter)
{
    PrintedPages printed;
    tagRTCCreate record = RichTextWindow::Defaults();
    record.headerFooter = 1;
    RichTextWindow rich(record);
    RTC_PasteRTF(rich.window, L"{\\rtf1\\ansi First\\page Second}", 16, 1);
    ASSERT_EQ(RTC_ShowHeadFoot(rich.window, 1, 0), 1);
    RTC_ReplaceText(rich.window, L"Sheet ");
    // The -1 is no sign that nothing went in. The number is inserted but has no field name to
    // answer for, and the pages below print it as Sheet 1 and Sheet 2.
    EXPECT_EQ(RTC_IFInsert(rich.window, 0, L"PAGENO"), -1) << "a page number is no named field";
    RTC_ShowHeadFoot(rich.window, 0, 0);
    ASSERT_EQ(RTC_Print(rich.window, nullptr, nullptr, 1), 1);
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "no PDF came from the queue";
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("Sheet 1"), std::string::npos) << pages[0];
    EXPECT_NE(pages[1].find("Sheet 2"), std::string::npos) << pages[1];
}

// A field pasted into a presentation takes the column of its name: the next row shows its value.
TEST(RichTextRows, APastedFieldTakesTheColumnOfItsName)
{
    Presentation shown;
    shown.Field(L"greeting");
    ASSERT_EQ(shown.Send(rtcmsg::DataAttached), 3);
    // The field is pasted after the rows are attached, so it did not take part when the others got
    // their columns. Moving to row 2 then has to fill it as well, giving Utrecht.
    ASSERT_GT(
        RTC_PasteRTF(shown.rich.window, L"{\\rtf1  in {\\field{\\*\\fldinst MERGEFIELD city}{\\fldrslt city}}}", 0, 1),
        0);
    ASSERT_EQ(shown.Send(rtcmsg::GoToCell, static_cast<WPARAM>(-2), 2), 1);
    EXPECT_NE(shown.rich.Text().find(L"in Utrecht"), std::wstring::npos) << shown.rich.Text();
}

// Prints twice with the same settings, first cancelling the dialog and then confirming it. The
// queue must end up with one page, from the second call, and the settings block is filled in with
// the printer chosen.
TEST(RichTextRows, ThePrintDialogChoosesThePrinterFirstAndItsCancelPrintsNothing)
{
    PrintedPages printed;
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"Chosen printer");
    tagRTCPrintSettings settings{};
    settings.copies = 1;
    settings.collate = 1;
    settings.options[4] = 1;
    {
        LRESULT pageWhileChoosing = -1;
        DialogHand hand(L"Print", [&](HWND dialog) {
            Settle(dialog);
            SaveScreenshot(L"RichTextRows.PrintDialog");
            // Asked from within the dialog, the page number is 0: the window already counts as
            // printing, but no page has come. After the cancelled call it answers the caret's
            // page, 1, so the printing state was left again.
            pageWhileChoosing = SendMessageW(rich.window, rtcmsg::PageNumber, 0, 0);
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(RTC_Print(rich.window, nullptr, &settings, 1), -1) << "no device context to print on";
        EXPECT_TRUE(hand.done);
        EXPECT_EQ(pageWhileChoosing, 0) << "the window prints from the dialog on: no page printed yet";
        EXPECT_EQ(SendMessageW(rich.window, rtcmsg::PageNumber, 0, 0), 1) << "and prints no more after it";
    }
    {
        DialogHand hand(L"Print", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); });
        EXPECT_EQ(RTC_Print(rich.window, nullptr, &settings, 1), 1);
        EXPECT_TRUE(hand.done);
    }
    // The block is told the chosen printer and the port that the profile's devices section gives it.
    wchar_t printer[256] = L"", entry[256] = L"";
    DWORD size = 256;
    ASSERT_TRUE(GetDefaultPrinterW(printer, &size));
    // The entry has the form driver,port, so the port is what follows the first comma. For an
    // entry such as "winspool,Ne01:" the expected port is "Ne01:".
    GetProfileStringW(L"devices", printer, L"", entry, 256);
    const wchar_t* comma = wcschr(entry, L',');
    ASSERT_TRUE(comma) << "the queue's printer is in the devices section";
    EXPECT_STREQ(settings.device, printer);
    EXPECT_STREQ(settings.port, comma + 1);
    const std::wstring pdf = printed.WaitForJob();
    ASSERT_FALSE(pdf.empty()) << "no PDF came from the queue";
    const std::vector<std::string> pages = PrintedPages::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u) << "only the confirmed dialog printed";
    EXPECT_NE(pages[0].find("Chosen printer"), std::string::npos) << pages[0];
}

// The runtime passes plain records and numbers by message. The local structs repeat the memory
// layout it uses, so the order and width of their members must not change.
TEST(RichTextRows, TheRuntimesRecordsSelectCopyAndReplace)
{
    RichTextWindow rich;
    RTC_ReplaceText(rich.window, L"alpha beta\r\ngamma delta");
    struct Position {
        int32_t line1, column1, line2, column2, mode;
    } position{0, 0, 0, 0, 0};
    // Selections by message: from the text's start to a place, from a place to the end, a length from a place, and
    // the rest of a line from a column.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const wchar_t* selected;
    };
    const Case kCases[] = {
        {rtcmsg::SelectToCaret, 5, 0, L"alpha"},
        {rtcmsg::SelectFromCaret, 3, 1, L"ma delta"},
        {rtcmsg::SelectCount, 4, 0, L"beta"},
        {rtcmsg::SelectRestOfLine, 6, 0, L"beta"},
    };
    for (const Case& each : kCases) {
        // SelectCount has no position of its own and counts from the caret, which the selections
        // before it have moved. Column 7 counted from 1 lies in front of "beta".
        if (each.message == rtcmsg::SelectCount)
            RTC_SetCursorPosition(rich.window, 7, 1);
        SendMessageW(rich.window, each.message, each.wParam, each.lParam);
        wchar_t selected[64] = {};
        RTC_SelectedText(rich.window, selected);
        EXPECT_STREQ(selected, each.selected) << each.message;
    }
    // Here the line in lParam counts from 1. The length leaves out the line break: "alpha beta"
    // has 10 characters and "gamma delta" has 11.
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::LineLength, 0, 1), 10) << "the first line";
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::LineLength, 0, 2), 11) << "the last line";
    rich.Select(0, 5);
    LOGFONTW font{};
    // A negative height means the height of the characters without the internal leading. The font
    // size is then read back as 14.
    font.lfHeight = -14;
    font.lfWeight = FW_BOLD;
    lstrcpyW(font.lfFaceName, L"Courier New");
    SendMessageW(rich.window, rtcmsg::SetFont, 0, reinterpret_cast<LPARAM>(&font));
    EXPECT_EQ(RTC_GetTextBold(rich.window), 1);
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::GetAttribute, rtcattr::FontSize, 0), 14);
    RTC_SetCursorPosition(rich.window, 2, 2);
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::Position, 0, reinterpret_cast<LPARAM>(&position)), 1);
    EXPECT_EQ(position.line1, 2);
    EXPECT_EQ(position.column1, 2);

    // The selection's RTF into a record's buffer: only when it fits.
    SendMessageW(rich.window, rtcmsg::SelectToCaret, 5, 0);
    const LRESULT length = SendMessageW(rich.window, rtcmsg::SelectionRtfLength, 0, 0);
    ASSERT_GT(length, 5);
    // Filled with x, so that a null at the start can only have been written by the message. The 16
    // extra characters make the large record's buffer longer than the length answered.
    std::wstring buffer(static_cast<size_t>(length) + 16, L'x');
    struct Rtf {
        wchar_t* buffer;
        // Both records point to the same buffer and differ only in the size they state. With 8
        // characters the RTF does not fit, and an empty string is left, not a cut piece of RTF
        // that could not be read.
        int32_t size;
    } small{buffer.data(), 8}, large{buffer.data(), static_cast<int32_t>(buffer.size())};
    SendMessageW(rich.window, rtcmsg::CopySelectionRtf, 0, reinterpret_cast<LPARAM>(&small));
    EXPECT_EQ(buffer[0], L'\0');
    SendMessageW(rich.window, rtcmsg::CopySelectionRtf, 0, reinterpret_cast<LPARAM>(&large));
    EXPECT_EQ(std::wstring(buffer.c_str()).find(L"{\\rtf"), 0u);
    EXPECT_NE(std::wstring(buffer.c_str()).find(L"alpha"), std::wstring::npos);

    // All of the main text's RTF, then a whole new document, quietly.
    const LRESULT whole = SendMessageW(rich.window, rtcmsg::PartRtfLength, 0, 0);
    ASSERT_GT(whole, 0);
    std::wstring all(static_cast<size_t>(whole), L'\0');
    SendMessageW(rich.window, rtcmsg::CopyPartRtf, 0, reinterpret_cast<LPARAM>(all.data()));
    EXPECT_NE(all.find(L"gamma delta"), std::wstring::npos);
    SendMessageW(rich.window, rtcmsg::LoadRtf, 0, reinterpret_cast<LPARAM>(L"{\\rtf1 {\\b fresh}}"));
    EXPECT_EQ(rich.Text(), L"fresh");
    // Loading replaced the whole document and left the caret at its start, so the inserted text
    // comes in front: "more fresh".
    SendMessageW(rich.window, rtcmsg::InsertRtf, 0, reinterpret_cast<LPARAM>(L"{\\rtf1 more }"));
    EXPECT_EQ(rich.Text(), L"more fresh");
    // A twip is 1/1440 of an inch: 9000 / 1440 = 6.25 inches, which is 6250 thousandths.
    SendMessageW(rich.window, rtcmsg::SetPageWidth, 0, 9000);
    int width = 0;
    RTC_Attr_PaperWidth(rich.window, &width, 0);
    EXPECT_EQ(width, 6250) << "9000 twips in thousandths of an inch";
}

// With the names shown, each field stands in the text as its name in capitals and braces, and
// those characters can be selected one by one. The test checks that a field goes as a whole or not
// at all.
TEST(RichTextRows, BackspaceOverAWholeFieldWithItsNameShownTakesItAway)
{
    tagRTCCreate record = RichTextWindow::Defaults();
    record.inputFieldNamesVisible = 1;
    RichTextWindow rich(record);
    RTC_ReplaceText(rich.window, L"Sum: ");
    RTC_IFInsert(rich.window, 0, L"total");
    RTC_IFInsert(rich.window, 0, L"tax");
    ASSERT_EQ(rich.Text(), L"Sum: {TOTAL}{TAX}");
    const LPARAM backspace = VK_BACK;
    const WPARAM key = MAKEWPARAM(kTextControlId, event::Key);
    // "Sum: " has 5 characters, so {TOTAL} covers positions 5 to 11. Starting at 6 with length 2
    // selects "TO" within the name. The answer is 1 in this case as in the next, meaning the key
    // was dealt with; only the text tells whether anything was removed.
    rich.Select(6, 2);
    EXPECT_EQ(SendMessageW(rich.window, WM_COMMAND, key, backspace), 1) << "inside the field: refused";
    EXPECT_EQ(rich.Text(), L"Sum: {TOTAL}{TAX}");
    rich.Select(5, 7);
    EXPECT_EQ(SendMessageW(rich.window, WM_COMMAND, key, backspace), 1) << "the whole field: taken away";
    EXPECT_EQ(rich.Text(), L"Sum: {TAX}");
    EXPECT_EQ(SendMessageW(rich.window, rtcmsg::DeleteFields, 0, reinterpret_cast<LPARAM>(L"tax")), 1);
    EXPECT_EQ(rich.Text(), L"Sum: ");
}

// Sends the text control's events to the window and reads the notifications its parent receives.
// The mapping is not one to one: left and middle button down both become ButtonDown, while the
// right button's release has a notification of its own.
TEST(RichTextRows, TheControlsEventsBecomeTheRuntimesNotifications)
{
    RichTextWindow rich;
    struct Case {
        int event;
        int notification;
    };
    constexpr Case kCases[] = {
        {event::TextChanged, rtnotify::Modified},        {event::RightUp, rtnotify::RightButtonUp},
        {event::MiddleUp, rtnotify::ButtonUp},           {event::LeftDown, rtnotify::ButtonDown},
        {event::MiddleDown, rtnotify::ButtonDown},       {event::DoubleClick, rtnotify::DoubleClicked},
        {event::MouseMove, rtnotify::MouseMove},         {event::Changed, rtnotify::Changed},
        {event::ObjectChanged, rtnotify::ObjectChanged}, {event::ObjectKind, rtnotify::ObjectSelected},
        {event::FocusLost, rtnotify::LostFocus}};
    for (const Case& each : kCases) {
        rich.notices.clear();
        SendMessageW(rich.window, WM_COMMAND, MAKEWPARAM(kTextControlId, each.event), 0);
        EXPECT_EQ(rich.notices, std::vector<int>{each.notification}) << each.event;
    }
    // The loop has already sent one TextChanged, so the window counts as modified. The event is
    // repeated here, and no second Modified may follow.
    rich.notices.clear();
    SendMessageW(rich.window, WM_COMMAND, MAKEWPARAM(kTextControlId, event::TextChanged), 0);
    EXPECT_TRUE(rich.notices.empty()) << "only the first change tells";
}

// Takes one window through the file formats, HTML first, then binary and zipped documents. The
// format number is 7 for HTML and 8 for both word processor formats in these calls. Later parts
// depend on the text the earlier ones left.
TEST(RichTextRows, HtmlPagesComeInWithoutTheirHiddenCells)
{
    const ScratchFolder scratch;
    // One page that holds what the import must drop (the head, a style and a hidden cell) beside
    // what it must keep: an entity to decode, bold text, cells and a list item.
    const std::string page = "<html><head><title>x</title><style>p {}</style></head><body>\r\n"
                             "<h1>Report</h1><p>Some <b>bold</b> and &amp; more</p>\r\n"
                             "<table><tr><TD>one</TD><TD style=\"visibility:hidden;\">secret</TD><TD>two</TD></tr>"
                             "</table><ul><li>first</li></ul></body></html>";
    const std::wstring ansi = scratch.Write(L"page.htm", page);
    // The same page behind the three bytes that mark UTF-8. Only the mark differs, so the hidden
    // cell that shows up from this file is due to the encoding alone.
    const std::wstring utf8 = scratch.Write(L"page8.htm", "\xEF\xBB\xBF" + page);
    RichTextWindow rich;
    ASSERT_EQ(RTC_InsertDocument(rich.window, ansi.c_str(), 1, 7), 1);
    const std::wstring text = rich.Text();
    for (const wchar_t* part : {L"Report", L"Some bold and & more", L"one", L"two", L"first"})
        EXPECT_NE(text.find(part), std::wstring::npos) << part << " in " << text;
    EXPECT_EQ(text.find(L"secret"), std::wstring::npos) << text;
    EXPECT_EQ(text.find(L"title"), std::wstring::npos) << "the head is no text";
    // The position found in the text also serves as the selection's start, so the check reads the
    // format of exactly the word "bold".
    const size_t bold = text.find(L"bold");
    rich.Select(static_cast<int>(bold), 4);
    EXPECT_EQ(RTC_GetTextBold(rich.window), 1);
    // A page in UTF-8 is not filtered.
    ASSERT_EQ(RTC_InsertDocument(rich.window, utf8.c_str(), 1, 7), 1);
    EXPECT_NE(rich.Text().find(L"secret"), std::wstring::npos);

    // A damaged package, a binary file that is damaged and the formats the control has not are not read: the text
    // stays.
    const std::wstring word = scratch.Write(L"letter.docx", "PK\x03\x04 not read here");
    const std::wstring damaged = scratch.Write(L"letter.doc", SampleFile().substr(0, 2000));
    RTC_ReplaceText(rich.window, L"kept");
    const std::wstring before = rich.Text();
    for (const auto& [file, type] : {std::pair{word, 8}, {damaged, 8}, {word, 9}, {word, 10}})
        EXPECT_EQ(RTC_InsertDocument(rich.window, file.c_str(), 1, type), -1) << type;
    EXPECT_EQ(rich.Text(), before);
    // A binary file comes in with its formats and fields; the control writes none.
    const std::wstring binary = scratch.Write(L"sample.doc", SampleFile());
    ASSERT_EQ(RTC_InsertDocument(rich.window, binary.c_str(), 1, 8), 1);
    EXPECT_EQ(rich.Text().find(L"Dear Ada, caf\u00e9"), 0u) << rich.Text();
    EXPECT_EQ(RTC_IFLocate(rich.window, 3, L"name"), 1) << "its merge field is an input field";
    // The format number is 8 here and in the later save that succeeds. The file's extension makes
    // the difference: .doc is refused and .docx is written.
    EXPECT_EQ(RTC_SaveDocument(rich.window, scratch.Path(L"copy.doc").c_str(), 8), -1);
    for (int type : {9, 10, 11})
        EXPECT_EQ(RTC_SaveDocument(rich.window, scratch.Path(L"copy.x").c_str(), type), -1) << type;
    // A package of the zipped XML format comes in with its runs' formats.
    const std::wstring letter = scratch.Write(L"letter.DocX", kLetter);
    ASSERT_EQ(RTC_InsertDocument(rich.window, letter.c_str(), 1, 8), 1);
    const std::wstring read = rich.Text();
    EXPECT_EQ(read.find(L"Plain bold italic"), 0u) << read;
    // "Plain " takes 6 characters, so 6 and 4 select "bold". The first 5 characters are checked
    // too, to show that the format stops at its run and does not cover the line.
    rich.Select(6, 4);
    EXPECT_EQ(RTC_GetTextBold(rich.window), 1);
    rich.Select(0, 5);
    EXPECT_EQ(RTC_GetTextBold(rich.window), 0);
    // And goes out as one: a package read in another window is the same text with the same formats.
    const tagRTCMargins margins{750, 500, 1250, 1000};
    RTC_SetMargins(rich.window, &margins);
    const std::wstring copy = scratch.Path(L"copy.docx");
    ASSERT_EQ(RTC_SaveDocument(rich.window, copy.c_str(), 8), 1);
    RichTextWindow other;
    ASSERT_EQ(RTC_InsertDocument(other.window, copy.c_str(), 1, 8), 1);
    EXPECT_EQ(other.Text(), read);
    other.Select(6, 4);
    EXPECT_EQ(RTC_GetTextBold(other.window), 1);
    tagRTCMargins taken{};
    RTC_GetMargins(other.window, &taken);
    EXPECT_EQ(std::tuple(taken.left, taken.right, taken.top, taken.bottom), std::tuple(750, 500, 1250, 1000))
        << "the window takes the document's margins";
}

// A message box that a dialog shows over itself: its text, after which it is closed.
std::wstring CloseOwnedBox(HWND owner)
{
    // Both loops share this one deadline. Without it a box that never comes or never closes would
    // hang the caller; instead a text is returned that matches no expected warning.
    const DWORD until = GetTickCount() + kPatienceMs;
    while (GetTickCount() < until) {
        for (HWND each = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); each;
             each = FindWindowExW(nullptr, each, L"#32770", nullptr))
            if (each != owner && GetWindow(each, GW_OWNER) == owner && IsWindowVisible(each)) {
                wchar_t text[256] = L"";
                // A message box gives its text the control id 0xFFFF. The text is read before OK
                // is posted, since it goes away with the box.
                GetDlgItemTextW(each, 0xFFFF, text, 256);
                PostMessageW(each, WM_COMMAND, IDOK, 0);
                // Waits until the box is really gone. Otherwise the next call for the same owner
                // could find this one again and return its text twice.
                while (IsWindow(each) && GetTickCount() < until)
                    Sleep(20);
                return text;
            }
        Sleep(50);
    }
    return L"(no message)";
}

// One long session of the painter, in which sheets and calls change the document and the object
// behind it. ravelin.syntax.modified is set back to no before several steps, so the yes that
// follows belongs to that step alone.
TEST(RichTextRows, InThePainterTheComputePageChecksTheNameAndExpressionAndKeepsTheFieldInTheObject)
{
    RichTextWindow rich;
    // The painter edits the rich text object of a Ravelin control: the control is the painter's object.
    RavelinObject* object = rve_ObjectCreate(LR"(ravelin(style=richtext)
detail(height=200)
table(column=(type=char(20) name=name) column=(type=char(20) name=city))
column(band=detail id=1 name=name x=0 width=120)
column(band=detail id=2 name=city x=120 width=120))",
                                             nullptr, 0);
    ASSERT_TRUE(object);
    const HWND grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD, 0, 0, 300, 200, GetParent(rich.window), 9,
                                        nullptr, object);
    ASSERT_TRUE(grid);
    rve_FreeString(rve_Modify(grid, L"ravelin.syntax.modified=no"));
    // The first word is the edited control and the second can name a field. The record keeps a
    // pointer to this array, not a copy, which the change of context[1] further down relies on. It
    // is declared before the painter's window and so outlives it.
    HWND context[4] = {grid, nullptr, nullptr, nullptr};
    tagRTCCreate record = RichTextWindow::Defaults();
    record.painterContext = context;
    RichTextWindow painter(record);
    RTC_ReplaceText(painter.window, L"Total: ");
    const wchar_t* caption = L"Rich Text - Input Field Computed Column Object";
    std::vector<std::wstring> warnings;
    {
        DialogHand hand(caption, [&](HWND sheet) {
            const HWND page = PropSheet_GetCurrentPageHwnd(sheet);
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_RTC_FIELD_NAME))) << "a new field is named";
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_RTC_EXPRESSION)));
            struct Try {
                const wchar_t* name;
                const wchar_t* expression;
            };
            // No name, a column's name, a name that is no name, a bad expression.
            for (const Try& each :
                 {Try{L" ", L"name"}, Try{L"city", L"name"}, Try{L"2nd", L"name"}, Try{L"Total", L"len(name"}}) {
                SetDlgItemTextW(page, IDC_RTC_FIELD_NAME, each.name);
                SetDlgItemTextW(page, IDC_RTC_EXPRESSION, each.expression);
                // Posted, not sent: a refused OK raises a message box that waits for an answer,
                // and a sent message would not return to close it. The sheet stays open after each
                // warning, so the four tries run in one sheet.
                PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
                warnings.push_back(CloseOwnedBox(sheet));
            }
            // Only the expression is replaced. The name is still "Total" from the last try, and
            // the accepted field is kept as "total".
            SetDlgItemTextW(page, IDC_RTC_EXPRESSION, L"name");
            SaveScreenshot(L"RichTextRows.PainterComputePage");
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        });
        EXPECT_EQ(SendMessageW(painter.window, rtcmsg::NewComputeSheet, 0, 0), 1);
        EXPECT_TRUE(hand.done);
    }
    const std::wstring duplicate =
        L"Name chosen is a duplicate of existing column/computed column name or is not a valid name.";
    EXPECT_EQ(warnings, (std::vector<std::wstring>{L"No name has been entered.", duplicate, duplicate,
                                                   L"The expression is not valid."}));
    const auto describe = [&](const wchar_t* property) {
        wchar_t* answer = rve_Describe(grid, property);
        std::wstring text = answer ? answer : L"";
        rve_FreeString(answer);
        return text;
    };
    EXPECT_EQ(describe(L"total.expression"), L"name") << "the object has the computed field, by its lower-case name";
    EXPECT_EQ(describe(L"total.richtext.flags"), L"32") << "a computed field is not changeable";
    EXPECT_EQ(describe(L"ravelin.syntax.modified"), L"yes");
    ASSERT_EQ(RTC_IFLocate(painter.window, 3, L"total"), 1) << "and the document shows it";

    // The field's sheet reads the expression from the object and hands the change back; its name stays.
    rve_FreeString(rve_Modify(grid, L"total.expression='city'"));
    {
        DialogHand hand(caption, [&](HWND sheet) {
            const HWND page = PropSheet_GetCurrentPageHwnd(sheet);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_RTC_FIELD_NAME)));
            wchar_t shown[64] = L"";
            GetDlgItemTextW(page, IDC_RTC_EXPRESSION, shown, 64);
            EXPECT_STREQ(shown, L"city");
            SetDlgItemTextW(page, IDC_RTC_EXPRESSION, L"name + city");
            // The change is announced by hand, so the page takes the text as edited even where the
            // edit control sends no notice for text set by a program.
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_RTC_EXPRESSION, EN_CHANGE), 0);
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        });
        // The same command opens different sheets by what is at the caret or selected: this
        // field's computed sheet here, the selected text's sheet later, and the input field's
        // sheet for city. Locating or selecting beforehand is therefore part of the step.
        SendMessageW(painter.window, WM_COMMAND, IDC_RTC_PROPERTIES, 0);
        EXPECT_TRUE(hand.done);
    }
    EXPECT_EQ(describe(L"total.expression"), L"name + city");

    // The whole object's sheet shows the object's pointer, general values and print settings, gives the
    // changed ones back to the object, and offers the painter's help.
    rve_FreeString(rve_Modify(grid, L"ravelin.pointer=\"BEAM!\" ravelin.syntax.modified=no "
                                    L"ravelin.richtext.ruler=yes ravelin.print.margin.left=500"));
    {
        DialogHand hand(L"Rich Text Object", [&](HWND sheet) {
            const HWND help = GetDlgItem(sheet, IDHELP);
            EXPECT_TRUE(IsWindowVisible(help) && IsWindowEnabled(help)) << "the painter's pages have help";
            const HWND general = SheetPage(sheet, 0);
            EXPECT_TRUE(IsDlgButtonChecked(general, IDC_RTC_RULER)) << "the object's ruler";
            // The click turns over the check box that the object's yes had set, so no is expected
            // back.
            SendDlgItemMessageW(general, IDC_RTC_RULER, BM_CLICK, 0, 0);
            const HWND print = SheetPage(sheet, 2);
            wchar_t left[16] = L"";
            GetDlgItemTextW(print, IDC_RTC_MARGIN_LEFT, left, 16);
            EXPECT_STREQ(left, L"0.500") << "the object's left margin";
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(print, IDC_RTC_PAPER_SOURCE)))
                << "the painter chooses the paper source";
            SetDlgItemTextW(print, IDC_RTC_MARGIN_LEFT, L"1.25");
            const HWND sizes = GetDlgItem(print, IDC_RTC_PAPER_SIZE);
            // The last entry is the count less one. Choosing it is read back below as a paper size
            // of -1.
            SendMessageW(sizes, CB_SETCURSEL, SendMessageW(sizes, CB_GETCOUNT, 0, 0) - 1, 0);
            const HWND list = GetDlgItem(SheetPage(sheet, 1), IDC_RTC_POINTER_LIST);
            wchar_t shown[32] = L"";
            SendMessageW(list, LB_GETTEXT, SendMessageW(list, LB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(shown));
            EXPECT_STREQ(shown, L"BEAM!");
            SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"CROSS!"));
            SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(IDC_RTC_POINTER_LIST, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list));
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        });
        EXPECT_EQ(SendMessageW(painter.window, rtcmsg::DocumentSheet, 0, 0), 1);
        EXPECT_TRUE(hand.done);
    }
    EXPECT_EQ(describe(L"ravelin.pointer"), L"CROSS!");
    EXPECT_EQ(describe(L"ravelin.richtext.ruler"), L"no");
    EXPECT_EQ(describe(L"ravelin.print.margin.left"), L"1250");
    EXPECT_EQ(describe(L"ravelin.print.paper.size"), L"-1") << "Customized";
    EXPECT_EQ(describe(L"ravelin.richtext.headerfooter"), L"no") << "the general page's header and footer";
    EXPECT_EQ(describe(L"ravelin.syntax.modified"), L"yes");

    // The selected text's background is the document's: the painter's window takes it, and the object is changed.
    rve_FreeString(rve_Modify(grid, L"ravelin.syntax.modified=no"));
    painter.Select(0, 5);
    LRESULT chosen = 0;
    {
        DialogHand hand(L"Rich Text - Selected Text Object", [&](HWND sheet) {
            const HWND colors = GetDlgItem(SheetPage(sheet, 1), font_page::BackColorList);
            // The last colour of the list that is a colour of its own, not one of the system's.
            int item = static_cast<int>(SendMessageW(colors, CB_GETCOUNT, 0, 0));
            // Runs down from the last item until an entry has a zero top byte, which is a plain
            // red, green and blue value. The index check stops the search at item 0, so it cannot
            // run below the list.
            while (--item > 0 && (SendMessageW(colors, CB_GETITEMDATA, item, 0) & 0xFF000000) != 0) {}
            SendMessageW(colors, CB_SETCURSEL, item, 0);
            chosen = SendMessageW(colors, CB_GETITEMDATA, item, 0);
            SendMessageW(GetParent(colors), WM_COMMAND, MAKEWPARAM(font_page::BackColorList, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(colors));
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        });
        SendMessageW(painter.window, WM_COMMAND, IDC_RTC_PROPERTIES, 0);
        EXPECT_TRUE(hand.done);
    }
    // Reads the colour from inside the range of 5 characters that was selected when the sheet was
    // confirmed.
    painter.Select(1, 2);
    EXPECT_EQ(SendMessageW(painter.window, rtcmsg::GetAttribute, rtcattr::TextBackColor, 0), chosen);
    EXPECT_EQ(describe(L"ravelin.syntax.modified"), L"yes");

    // A column's input field keeps its flags in the object, and the painter adds its validation and format pages.
    int end = -1;
    RTC_Attr_SelectStart(painter.window, &end, 1);
    RTC_ReplaceText(painter.window, L" in ");
    RTC_IFInsert(painter.window, 0, L"city");
    ASSERT_EQ(RTC_IFLocate(painter.window, 3, L"city"), 1);
    // Sets a known value that the sheet must hand back unchanged, while the validation and format
    // pages of the same sheet do write to the object.
    rve_FreeString(rve_Modify(grid, L"city.richtext.flags=324"));
    {
        DialogHand hand(L"Rich Text - Input Field Object", [&](HWND sheet) {
            // Four pages: the field and font pages at 0 and 1, then the validation page at 2 and
            // the format page at 3. The calls below depend on that order.
            EXPECT_EQ(TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet)), 4);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(SheetPage(sheet, 0), IDC_RTC_FIELD_DATA)))
                << "the painter shows no row's value, even of a changeable column";
            SaveScreenshot(L"RichTextRows.PainterInputFieldPage");
            SetDlgItemTextW(SheetPage(sheet, 2), rvp::item::ValidationRule, L"len(city) > 2");
            SetDlgItemTextW(SheetPage(sheet, 2), rvp::item::ValidationMessage, L"Too short");
            SaveScreenshot(L"RichTextRows.PainterValidationPage");
            SetDlgItemTextW(SheetPage(sheet, 3), rvp::item::FieldFormat, L"[General]");
            SaveScreenshot(L"RichTextRows.PainterFormatPage");
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        });
        SendMessageW(painter.window, WM_COMMAND, IDC_RTC_PROPERTIES, 0);
        EXPECT_TRUE(hand.done);
    }
    EXPECT_EQ(describe(L"city.richtext.flags"), L"324")
        << "the input field page, which the painter does not let change, "
           "gives nothing back";
    EXPECT_EQ(describe(L"city.validation"), L"len(city) > 2");
    EXPECT_EQ(describe(L"city.validationmsg"), L"Too short");
    EXPECT_EQ(describe(L"city.format"), L"[General]");

    // The painter's context names the field its sheets are about (its second word): the sheet takes that name.
    static const wchar_t named[] = L"name";
    // The word has the type of a window handle but here carries the address of a text. The text is
    // static, so the address stays good while the window may read it. It is set back to null
    // afterwards, so the name does not steer later sheets.
    context[1] = reinterpret_cast<HWND>(const_cast<wchar_t*>(named));
    {
        DialogHand hand(L"Rich Text - Input Field Object", [&](HWND sheet) {
            wchar_t shown[32] = L"";
            GetDlgItemTextW(SheetPage(sheet, 0), IDC_RTC_FIELD_NAME, shown, 32);
            EXPECT_STREQ(shown, L"name") << "the caret is in the city field; the painter chose the name column";
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
        SendMessageW(painter.window, WM_COMMAND, IDC_RTC_PROPERTIES, 0);
        EXPECT_TRUE(hand.done);
    }
    context[1] = nullptr;

    // A document put into the painter's window changes the edited object.
    {
        const ScratchFolder scratch;
        const std::wstring file = scratch.Write(L"more.rtf", "{\\rtf1 More}");
        rve_FreeString(rve_Modify(grid, L"ravelin.syntax.modified=no"));
        // Format 3 is used for this RTF file. No sheet takes part, so the modified mark can only
        // come from the insertion itself.
        ASSERT_EQ(RTC_InsertDocument(painter.window, file.c_str(), 0, 3), 1);
        EXPECT_EQ(describe(L"ravelin.syntax.modified"), L"yes");
    }

    // Deleting the field in the document takes it out of the object.
    ASSERT_EQ(RTC_IFLocate(painter.window, 3, L"total"), 1);
    // Deletes at the caret, which the line before put into the field, so nothing may move the
    // caret in between.
    SendMessageW(painter.window, rtcmsg::DeleteKey, 0, 0);
    EXPECT_EQ(RTC_IFLocate(painter.window, 3, L"total"), -1) << "no field of that name is left";
    // A question mark is the object's answer for a name it does not know, so the computed field
    // has gone from the object as well as from the text.
    EXPECT_EQ(describe(L"total"), L"?");
}

} // namespace
} // namespace kz::test
