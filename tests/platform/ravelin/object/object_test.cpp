#include <gtest/gtest.h>

#include "kz/ravelin/control.h"
#include "platform/ravelin/object/ravelin_object.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kEmployees[] = LR"src(ravelin(style=grid)
header(height=20)
detail(height=21)
table(column=(type=long name=emp_id dbname="employee.emp_id" key=yes)
      column=(type=char(40) name=emp_name dbname="employee.emp_name" update=yes)
      column=(type=decimal(2) name=salary dbname="employee.salary" update=yes)
      select="SELECT emp_id, emp_name, salary FROM employee" updatetable=employee)
text(band=header name=emp_name_t text="Name" x=10 width=100)
column(band=detail id=2 name=emp_name x=10 width=100)
column(band=detail id=3 name=salary x=120 width=80 format="#,##0.00")
)src";

RavelinObject Employees()
{
    std::wstring error;
    auto object = RavelinObject::Parse(kEmployees, &error);
    EXPECT_TRUE(object) << error;
    return object ? std::move(*object) : RavelinObject();
}

TEST(RavelinObject, AModificationAppliesWhollyOrNotAtAll)
{
    auto object = RavelinObject::Parse(L"header(height=20) column(id=1 name=a title='It~'s' width=5)");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Describe(L"#1.TITLE"), L"It's");
    EXPECT_NE(object->Modify(L"a.width=9 b.width=9"), L"");
    EXPECT_EQ(object->Describe(L"a.width"), L"5");
    EXPECT_EQ(object->Modify(L"#1.width = '9' ravelin.header.height=7"), L"");
    EXPECT_EQ(object->Describe(L"a.width") + object->Describe(L"ravelin.header.height") + object->Describe(L"a.x"),
              L"97?");

    for (const wchar_t* broken : {L"column(id=2)", L"header(height=20", L"line(name='open)"})
        EXPECT_FALSE(RavelinObject::Parse(broken)) << broken;
}

// The walk goes band by band in the order they are shown, each band's objects in the order of the source, then the
// table's columns.
TEST(RavelinObject, AnIteratorWalksTheBandsTheirObjectsAndTheTableColumns)
{
    std::wstring source = kEmployees;
    source.replace(0, std::wcslen(L"ravelin(style=grid)"), L"ravelin(style=tabular color=255 pointer='Hand!')");
    source += L"group(level=1 header.height=16 trailer.height=16 by=(\"emp_id\"))\n"
              L"compute(band=trailer.1 name=subtotal expression=\"sum(salary for group 1)\")\n"
              L"line(band=footer name=rule x1=0 y1=0 x2=200 y2=0)\n"
              L"text(band=header.1 name=group_t text=\"Group\")\n";
    RavelinObject* object = rve_ObjectCreate(source.c_str(), nullptr, 0);
    ASSERT_TRUE(object);
    const auto take = [](wchar_t* text) {
        std::wstring taken = text ? text : L"(none)";
        rve_FreeString(text);
        return taken;
    };
    RavelinIterator* walk = rve_IterOpen(object);
    uint32_t color = 0;
    wchar_t* pointer = nullptr;
    ASSERT_TRUE(rve_IterGetGeneral(walk, &color, &pointer));
    EXPECT_EQ(std::pair(color, take(pointer)), std::pair(255u, std::wstring(L"Hand!")));
    std::vector<std::wstring> seen;
    for (BOOL band = rve_IterFirstBand(walk); band; band = rve_IterNextBand(walk)) {
        std::wstring line = take(rve_IterBandName(walk)) + L":";
        for (BOOL item = rve_IterFirstObject(walk); item; item = rve_IterNextObject(walk))
            line += Format(L" %d %s", rve_IterObjectKind(walk), take(rve_IterObjectText(walk, L"name")).c_str());
        seen.push_back(line);
    }
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"header: 7 emp_name_t", L"header.1: 7 group_t",
                                               L"detail: 1 emp_name 1 salary", L"trailer.1: 2 subtotal", L"summary:",
                                               L"footer: 4 rule"}));
    EXPECT_FALSE(rve_IterNextBand(walk));
    EXPECT_EQ(take(rve_IterBandName(walk)), L"footer");
    EXPECT_EQ(take(rve_IterObjectText(walk, L"x2")), L"200");
    EXPECT_EQ(take(rve_IterObjectText(walk, L"width")), L"(none)");
    std::vector<std::wstring> columns;
    for (BOOL column = rve_IterFirstColumn(walk); column; column = rve_IterNextColumn(walk))
        columns.push_back(take(rve_IterColumnText(walk, L"name")) + L"/" + take(rve_IterColumnText(walk, L"type")));
    EXPECT_EQ(columns, (std::vector<std::wstring>{L"emp_id/long", L"emp_name/char(40)", L"salary/decimal(2)"}));
    rve_IterClose(walk);
    rve_ObjectDestroy(object);
    EXPECT_FALSE(rve_IterOpen(nullptr));
    EXPECT_EQ(rve_IterObjectKind(nullptr), -1);
}

TEST(RavelinObject, DescribeAnswersForBandsTableColumnsAndTheObject)
{
    const RavelinObject object = Employees();
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"ravelin.detail.height", L"21"},
        {L"ravelin.table.updatetable", L"employee"},
        {L"ravelin.table.select", L"SELECT emp_id, emp_name, salary FROM employee"},
        {L"ravelin.table.select.attribute", L"SELECT emp_id, emp_name, salary FROM employee"},
        {L"ravelin.column.count", L"3"},
        {L"ravelin.style", L"grid"},
        {L"salary.format", L"#,##0.00"},
        {L"#2.width", L"100"},
        {L"emp_name.dbname", L"employee.emp_name"}, // from the table column
        {L"salary.type", L"decimal(2)"},
        {L"salary.height", L"21"}, // a grid's cell is as tall as its band
        {L"emp_name_t.height", L"20"},
        {L"ravelin.objects", L"emp_name_t\temp_name\tsalary"},
        {L"ravelin.syntax.modified", L"no"},
        {L"nothing.width", L"?"},
        {L"salary.nothing", L"?"},
    };
    for (const auto& [property, value] : cases)
        EXPECT_EQ(object.Describe(property), value) << property;
    EXPECT_EQ(RavelinObject::Parse(object.Describe(L"ravelin.syntax"))->source, object.source);
}

TEST(RavelinObject, ModifyCreatesDestroysAndAssigns)
{
    RavelinObject object = Employees();
    EXPECT_EQ(object.Modify(L"create text(band=header name=salary_t text='Salary' x=120 width=80) "
                            L"emp_name.width=140 ravelin.grid.lines=1 emp_name.x=\"24~tlevel * 24\""),
              L"");
    EXPECT_EQ(object.Describe(L"salary_t.text"), L"Salary");
    EXPECT_EQ(object.Describe(L"emp_name.width"), L"140");
    EXPECT_EQ(object.Describe(L"ravelin.grid.lines"), L"1");
    EXPECT_EQ(object.Describe(L"emp_name.x"), L"24\tlevel * 24");
    EXPECT_EQ(object.Describe(L"ravelin.syntax.modified"), L"yes");

    EXPECT_EQ(object.Modify(L"destroy salary_t ravelin.syntax.modified=no"), L"");
    EXPECT_EQ(object.Describe(L"salary_t.text"), L"?");
    EXPECT_EQ(object.Describe(L"ravelin.syntax.modified"), L"no");

    // Destroying a column with its table column moves the later ids down.
    EXPECT_EQ(object.Modify(L"destroy column emp_name"), L"");
    EXPECT_EQ(object.Describe(L"ravelin.column.count"), L"2");
    EXPECT_EQ(object.Describe(L"salary.id"), L"2");
    EXPECT_EQ(object.ColumnNumber(L"salary"), 2);
}

TEST(RavelinObject, QuotesAndTildesOfAModifyTextAreStored)
{
    RavelinObject object = Employees();
    EXPECT_EQ(object.Modify(L"emp_name_t.text=\"say ~\"hi~\" ~~ it~'s\" "
                            L"ravelin.table.select='SELECT 1 FROM x WHERE a = ~'it~'~'s~''"),
              L"");
    EXPECT_EQ(object.Describe(L"emp_name_t.text"), L"say \"hi\" ~ it's");
    EXPECT_EQ(object.Describe(L"ravelin.table.select"), L"SELECT 1 FROM x WHERE a = 'it''s'");
    // The written source reads back to the same texts.
    const auto again = RavelinObject::Parse(object.Source());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Describe(L"emp_name_t.text"), L"say \"hi\" ~ it's");
}

TEST(RavelinObject, ABadModifyReturnsItsErrorAndChangesNothing)
{
    const wchar_t* cases[] = {
        L"emp_name.width=10 nothing.width=5",      // unknown object after a good assignment
        L"emp_name.width=wide",                    // a size that is no number
        L"emp_name.id=3",                          // ids stay
        L"emp_name.width",                         // no value
        L"emp_name.text='open",                    // quote not closed
        L"create text(band=header name=emp_name)", // a second object of one name
        L"create column(band=detail id=9 name=z)", // no such table column
        L"create widget(name=w)",                  // no such kind
        L"destroy nothing",
        L"ravelin.syntax='header(height=1'",
    };
    const RavelinObject original = Employees();
    for (const wchar_t* statement : cases) {
        RavelinObject object = original;
        EXPECT_NE(object.Modify(statement), L"") << statement;
        EXPECT_EQ(object.source, original.source) << statement;
        EXPECT_FALSE(object.modified) << statement;
    }
}

TEST(RavelinObject, TheTableClauseGivenAloneReplacesTheTable)
{
    RavelinObject object = Employees();
    EXPECT_EQ(
        object.Modify(L"table(column=(type=long name=emp_id) column=(type=char(40) name=emp_name) "
                      L"column=(type=long name=dept_id) select=\"SELECT emp_id, emp_name, dept_id FROM employee\")"),
        L"");
    EXPECT_EQ(object.Describe(L"ravelin.table.updatetable"), L"?");
    EXPECT_EQ(object.Describe(L"salary.type"), L"long");
    EXPECT_EQ(object.TableColumns().size(), 3u);
}

TEST(RavelinObject, ColumnsStandFromLeftToRightAndSayHowTheyAreEdited)
{
    auto object = RavelinObject::Parse(L"table(column=(type=char(9) name=a) column=(type=long name=b))"
                                       L"column(id=2 name=b x=50 ddlb.allowedit=yes values='One~t1/Two~t2')"
                                       L"column(id=1 name=a x=5 edit.limit=9)");
    ASSERT_TRUE(object);
    const auto columns = object->Columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->Text(L"name"), L"a");
    EXPECT_EQ(ravelin::EditStyleOf(*columns[0]), ravelin::EditStyle::Edit);
    EXPECT_EQ(ravelin::TextLimit(*columns[0]), 9);
    EXPECT_EQ(ravelin::EditStyleOf(*columns[1]), ravelin::EditStyle::DropDownList);
    const std::vector<ravelin::CodeEntry> values{{L"One", L"1"}, {L"Two", L"2"}};
    EXPECT_EQ(ravelin::CodeTable(*columns[1]), values);
    EXPECT_EQ(object->TableColumns()[1].type, RavelinType::Long);
}

} // namespace
} // namespace kz
