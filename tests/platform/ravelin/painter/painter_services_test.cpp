/*
 * Exercises the services behind the painter's property pages: edit styles, check box texts,
 * display formats, type descriptions and the modal choosers. The object tests build a hidden
 * control from one source text, change it through a service and ask the control itself through
 * rve_Describe what arrived. Contexts follow a begin, change, end and free order, and need the
 * control alive throughout. The dialog tests run the modal call on a second thread while the test
 * thread operates the window, and read its result only after joining.
 */
#include <gtest/gtest.h>

#include "kz/devservices/type_model.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/shared/memory.h"
#include "kz/shared/profile.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/control.h"
#include "tests/harness/ui_thread.h"

#include <thread>

namespace kz::test {
namespace {

// The expectations below rest on this source: amount has id 5, total has no format, and customer
// names no code table. Quoted text halves its tildes when parsed, so the four in the spin range
// are read back as two.
constexpr wchar_t kOrders[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=id key=yes)
      column=(type=char(20) name=customer update=yes)
      column=(type=date name=shipped update=yes)
      column=(type=char(1) name=paid update=yes)
      column=(type=decimal(2) name=amount update=yes))
column(band=detail id=1 name=id x=0 width=40)
column(band=detail id=2 name=customer x=40 width=120 edit.limit=20)
column(band=detail id=3 name=shipped x=160 width=80 editmask.mask="mm/dd/yy" editmask.spinrange="1~~~~10")
column(band=detail id=4 name=paid x=240 width=60 checkbox.text="a/b" checkbox.on=Y checkbox.off=N)
column(band=detail id=5 name=amount x=300 width=80 format="#,##0.00")
compute(band=detail name=total expression="amount * 2" x=380 width=80))src";

// Owns the parent window, so a copy would destroy it twice. A test declares it before any context
// that points to its grid, so that the context is freed first.
class OrderGrid : NonCopyable {
public:
    OrderGrid()
    {
        // The popup is never shown; it only gives the child control a parent.
        m_parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 500, 200, nullptr, nullptr, nullptr, nullptr);
        wchar_t error[256] = L"";
        RavelinObject* object = rve_ObjectCreate(kOrders, error, static_cast<int>(std::size(error)));
        // EXPECT, not ASSERT, because ASSERT returns from the function with a value-less return,
        // which a constructor does not allow.
        EXPECT_TRUE(object) << error;
        grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD, 0, 0, 480, 180, m_parent, 1, nullptr, object);
        EXPECT_TRUE(grid);
    }
    // Destroying the parent also destroys its child, the grid.
    ~OrderGrid() { DestroyWindow(m_parent); }

    std::wstring Describe(const wchar_t* property) const
    {
        wchar_t* answer = rve_Describe(grid, property);
        // The answer is copied before it goes back to rve_FreeString, since the pointer is of no
        // use after that.
        const std::wstring copy = OrEmpty(answer);
        rve_FreeString(answer);
        return copy;
    }

    HWND grid = nullptr;

private:
    HWND m_parent = nullptr;
};

// Frees the style on every way out of a test, including the early return of a failed ASSERT. It
// also runs after a failed begin, when style is still null.
struct StyleContext : RavelinEditStyleContext {
    StyleContext(HWND control, const wchar_t* name) : RavelinEditStyleContext{.control = control, .column = name} {}
    ~StyleContext() { rvp_EditStyleFree(this); }
};

TEST(RavelinEditStyles, AColumnsStyleIsReadWithItsOptionsAndWrittenBackWhole)
{
    const OrderGrid orders;
    StyleContext paid(orders.grid, L"paid");
    ASSERT_TRUE(rvp_EditStyleBegin(&paid));
    EXPECT_EQ(paid.style->flags, rves::CheckBox);
    // Each state is a text, a tab and its value, with single slashes between the states. The slash
    // inside a/b is doubled so that it is not taken for a separator.
    EXPECT_STREQ(paid.style->attributes, L"a//b\tY/a//b\tN");
    EXPECT_EQ(paid.style->dataType, rvdt::Text);

    StyleContext shipped(orders.grid, L"shipped");
    ASSERT_TRUE(rvp_EditStyleBegin(&shipped));
    // StyleMask leaves only the kind of style, so option bits set beside it do not matter here.
    EXPECT_EQ(shipped.style->flags & rves::StyleMask, rves::EditMask);
    EXPECT_EQ(shipped.style->dataType, rvdt::Date);
    EXPECT_EQ(orders.Describe(L"shipped.coltype"), L"date");
    EXPECT_EQ(orders.Describe(L"amount.coltype"), L"decimal(2)");
    EXPECT_STREQ(shipped.style->mask, L"mm/dd/yy");
    // For an edit mask, displayColumn carries the spin range.
    EXPECT_STREQ(shipped.style->displayColumn, L"1~~10");

    // The check box becomes a drop-down list; its own settings stay behind for a later switch back.
    paid.style->flags = rves::DropDownList;
    // Writing back does not close the context: the same one is changed and written again below
    // without another begin.
    ASSERT_TRUE(rvp_EditStyleEnd(&paid));
    EXPECT_EQ(orders.Describe(L"paid.edit.style"), L"ddlb");
    EXPECT_EQ(orders.Describe(L"paid.checkbox.on"), L"Y");

    // Quotes and tildes of typed texts reach the object as typed.
    paid.style->flags = rves::CheckBox | rves::ThreeStates;
    // The order is fixed: text, value when on, value when off, value of the third state.
    const wchar_t* values[] = {L"It's ~done", L"Y", L"N", L"?"};
    // Allocated from the context's heap because the style in that context holds the pointer from
    // here on.
    paid.style->attributes = rvp_CheckBoxTextWrite(paid.heap, values, TRUE);
    ASSERT_TRUE(rvp_EditStyleEnd(&paid));
    EXPECT_EQ(orders.Describe(L"paid.edit.style"), L"checkbox");
    EXPECT_EQ(orders.Describe(L"paid.checkbox.text"), L"It's ~done");
    EXPECT_EQ(orders.Describe(L"paid.checkbox.other"), L"?");
    EXPECT_EQ(orders.Describe(L"paid.checkbox.threestates"), L"yes");

    StyleContext missing(orders.grid, L"nothing");
    EXPECT_FALSE(rvp_EditStyleBegin(&missing));
    EXPECT_EQ(missing.style, nullptr);
}

TEST(RavelinEditStyles, CheckBoxTextsDoubleTheirSlashes)
{
    struct Case {
        // In the order rvp_CheckBoxTextWrite takes them; the fourth counts only with threeStates.
        std::array<const wchar_t*, 4> values;
        bool threeStates;
        const wchar_t* text;
    };
    // The second row gets a blank before its leading doubled slash, in each state. The third shows
    // that a value is doubled like a text, y/n becoming y//n, and that a third state adds one more
    // entry.
    const Case cases[] = {
        {{L"a/b", L"Y", L"N", L""}, false, L"a//b\tY/a//b\tN"},
        {{L"/x", L"1", L"0", L""}, false, L" //x\t1/ //x\t0"},
        {{L"Paid", L"y/n", L"N", L"?"}, true, L"Paid\ty//n/Paid\tN/Paid\t?"},
    };
    for (const Case& row : cases) {
        wchar_t* text = rvp_CheckBoxTextWrite(nullptr, row.values.data(), row.threeStates);
        EXPECT_STREQ(text, row.text);
        wchar_t* read[4] = {};
        rvp_CheckBoxTextRead(nullptr, text, read);
        // A text that begins with a slash keeps the blank put before it.
        EXPECT_EQ(std::wstring(read[0]), (row.values[0][0] == L'/' ? L" " : L"") + std::wstring(row.values[0]));
        // The two-state rows expect an empty string for the fourth value, not null, because
        // EXPECT_STREQ tells the two apart.
        for (int value = 1; value < 4; ++value)
            EXPECT_STREQ(read[value], row.values[value]) << row.text;
        // The reader allocates every value separately, so each is freed with the same null heap it
        // was read with.
        for (wchar_t* value : read)
            shr_MemFree(nullptr, value);
        shr_MemFree(nullptr, text);
    }
}

TEST(RavelinEditStyles, ADisplayFormatIsReadAndWrittenAsTyped)
{
    const OrderGrid orders;
    // The column starts at -1 so that the 5 checked below can only come from rvp_FormatBegin.
    RavelinFormatContext amount{.control = orders.grid, .object = L"amount", .column = -1};
    ASSERT_TRUE(rvp_FormatBegin(&amount));
    EXPECT_STREQ(amount.format, L"#,##0.00");
    EXPECT_EQ(amount.column, 5);
    // Quotes and a trailing tilde are characters the object's syntax treats specially, so a
    // missing escape would show in the answer.
    amount.format = shr_StrDup(amount.heap, L"$#,##0.00;'neg'~");
    ASSERT_TRUE(rvp_FormatEnd(&amount));
    EXPECT_EQ(orders.Describe(L"amount.format"), L"$#,##0.00;'neg'~");
    rvp_FormatFree(&amount);

    RavelinFormatContext total{.control = orders.grid, .object = L"total"};
    ASSERT_TRUE(rvp_FormatBegin(&total));
    // An object without a format still begins successfully; its format is null.
    EXPECT_EQ(total.format, nullptr);
    rvp_FormatFree(&total);

    RavelinFormatContext missing{.control = orders.grid, .object = L"nothing"};
    EXPECT_FALSE(rvp_FormatBegin(&missing));
}

// Refuses every value after the first.
class Refuser final : public ComObject<IMT_VariableCallback> {
public:
    // The counter is 0 on the first call, which gives S_OK; from the second call on it is above 0
    // and gives E_FAIL.
    HRESULT KZ_CALL OnValueChanged(IMT_VariableQuery*) override { return m_seen++ ? E_FAIL : S_OK; }

private:
    int m_seen = 0;
};

TEST(RavelinEditStyles, AStylesTypeDescriptionEditsTheObject)
{
    const OrderGrid orders;
    ComPtr<IMT_TypeQuery> customer;
    ASSERT_EQ(rvp_ReadEditStyle(nullptr, orders.grid, L"customer", &customer), S_OK);

    ComPtr<IMT_VariableQuery> limit;
    // The name is written in other letter cases than in the source, so the lookup has to ignore
    // case.
    ASSERT_EQ(customer->GetVariable(KZStringPtr(L"Edit.Limit"), IID_PPV_ARGS(&limit)), S_OK);
    int32_t value = 0;
    limit->GetInteger(&value);
    EXPECT_EQ(value, 20);
    ComPtr<IMT_VariableQuery> codeTable;
    ASSERT_EQ(customer->GetVariable(KZStringPtr(L"edit.codetable"), IID_PPV_ARGS(&codeTable)), S_OK);
    KZStringPtr text;
    codeTable->GetValue(text.Out());
    EXPECT_EQ(text.View(), L"no");

    const auto sink = MakeCom<Refuser>();
    IMT_Notify::Cookie cookie = nullptr;
    // Advised before the first change, so that 30 is the one value the sink accepts.
    ASSERT_EQ(QueryAs<IMT_Notify>(limit.Get())->Advise(IID_IMT_VariableCallback, sink.Get(), &cookie), S_OK);
    const auto modify = QueryAs<IMT_VariableModify>(limit.Get());
    EXPECT_EQ(modify->SetFromString(KZStringPtr(L"30")), S_OK);
    EXPECT_EQ(orders.Describe(L"customer.edit.limit"), L"30");
    // A refusal by the sink comes back as the result of the set, and the object keeps 30.
    EXPECT_EQ(modify->SetFromString(KZStringPtr(L"40")), E_FAIL);
    EXPECT_EQ(orders.Describe(L"customer.edit.limit"), L"30");
    QueryAs<IMT_Notify>(limit.Get())->Unadvise(cookie);

    ComPtr<IMT_VariableQuery> expression;
    ComPtr<IMT_TypeQuery> total;
    ASSERT_EQ(rvp_ReadComputeAttributes(nullptr, orders.grid, L"total", &total), S_OK);
    ASSERT_EQ(total->GetVariable(KZStringPtr(L"Expression"), IID_PPV_ARGS(&expression)), S_OK);
    EXPECT_EQ(QueryAs<IMT_VariableModify>(expression.Get())->SetFromString(KZStringPtr(L"upper(\"it's\")")), S_OK);
    EXPECT_EQ(orders.Describe(L"total.expression"), L"upper(\"it's\")");

    ComPtr<IMT_TypeQuery> none;
    EXPECT_EQ(rvp_ReadEditStyle(nullptr, orders.grid, L"nothing", &none), E_FAIL);
    EXPECT_EQ(none, nullptr);
}

// The lists of display formats and functions answer the chosen name, and nothing when cancelled.
TEST(RavelinPainterDialogs, ADisplayFormatOrAFunctionIsChosenFromItsList)
{
    // Both choosers have the same signature, so one pointer type serves for either. A null item
    // means that the dialog is cancelled.
    const auto choose = [](decltype(rvp_SelectFunction)* select, const wchar_t* title, const wchar_t* item) {
        // Starts as a text neither outcome gives, since a cancel turns the null name into an empty
        // string.
        std::wstring chosen = L"none";
        // The call returns only when the dialog closes, so it needs a thread of its own while this
        // one presses the buttons.
        std::thread dialog([&] {
            wchar_t* name = select(nullptr, nullptr);
            chosen = name ? name : L"";
            shr_MemFree(nullptr, name);
        });
        const Control shown = WaitForDialog(L"Choose one:");
        EXPECT_EQ(shown.Text(), title);
        if (item)
            shown.OfClass(L"ListBox").Select(item);
        shown.Push(item ? L"OK" : L"Cancel");
        // Must come before chosen is read, as the other thread writes it.
        dialog.join();
        return chosen;
    };
    EXPECT_EQ(choose(rvp_SelectDisplayFormat, L"Display Formats", L"mm/dd/yyyy"), L"mm/dd/yyyy");
    EXPECT_EQ(choose(rvp_SelectDisplayFormat, L"Display Formats", nullptr), L"");
    EXPECT_EQ(choose(rvp_SelectFunction, L"Functions", L"rowcount"), L"rowcount");
}

// The custom colours of the colour dialog are kept for the next time once it is closed with OK.
TEST(RavelinPainterDialogs, CustomColorsAreKept)
{
    // Only two colours are stored beforehand: 255 is pure red and 65280 pure green as COLORREF
    // values.
    shr_ProfilePutString(L"Ravelin", L"CustomColors", L"255 65280");
    BOOL chosen = FALSE;
    std::thread dialog([&] { chosen = rvp_CustomColorsDialog(nullptr); });
    WaitForDialog(L"Custom Colors").Push(L"OK");
    dialog.join();
    EXPECT_TRUE(chosen);
    wchar_t kept[256] = L"";
    shr_ProfileGetString(L"Ravelin", L"CustomColors", L"", kept, static_cast<int>(std::size(kept)));
    const std::vector<std::wstring> colors = Split(kept, L' ');
    // All sixteen slots of the dialog are written back. Those without a stored colour become
    // white, 16777215, as the third one shows. ASSERT guards the indexing that follows.
    ASSERT_EQ(colors.size(), 16u) << kept;
    EXPECT_EQ(colors[0], L"255");
    EXPECT_EQ(colors[1], L"65280");
    EXPECT_EQ(colors[2], L"16777215");
}

} // namespace
} // namespace kz::test
