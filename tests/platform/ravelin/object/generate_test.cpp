#include <gtest/gtest.h>

#include "platform/ravelin/object/generate.h"
#include "platform/ravelin/object/ravelin_object.h"

namespace kz::ravelin {
namespace {

TEST(RavelinGenerate, ASelectTellsWhereItsColumnsComeFrom)
{
    const auto shape = ReadSelect(L"SELECT e.emp_id, e.emp_name AS name, upper(d.dept_name), salary pay "
                                  L"FROM employee e JOIN department d ON e.dept_id = d.dept_id WHERE e.salary > 0");
    ASSERT_TRUE(shape);
    ASSERT_EQ(shape->items.size(), 4u);
    ASSERT_EQ(shape->tables.size(), 2u);
    EXPECT_EQ(shape->tables[1].name + L"/" + shape->tables[1].alias, L"department/d");
    EXPECT_EQ(TableOf(*shape, shape->items[0]), L"employee");
    EXPECT_EQ(shape->items[1].column + L"/" + shape->items[1].alias, L"emp_name/name");
    EXPECT_EQ(TableOf(*shape, shape->items[2]), L""); // an expression
    EXPECT_EQ(TableOf(*shape, shape->items[3]), L""); // unqualified among two tables
    EXPECT_EQ(shape->items[3].alias, L"pay");

    const auto single = ReadSelect(L"select distinct emp_id, 'a,b' from employee order by emp_id");
    ASSERT_TRUE(single);
    ASSERT_EQ(single->items.size(), 2u);
    EXPECT_EQ(TableOf(*single, single->items[0]), L"employee");
    EXPECT_FALSE(ReadSelect(L"UPDATE employee SET salary = 1"));
}

std::vector<ResultColumn> Employees()
{
    return {{L"emp_id", L"employee.emp_id", RavelinType::Long, 0, true, true},
            {L"emp_name", L"employee.emp_name", RavelinType::String, 40, false, true},
            {L"salary", L"employee.salary", RavelinType::Decimal, 2, false, true},
            {L"start_date", L"employee.start_date", RavelinType::Date, 0, false, true}};
}

TEST(RavelinGenerate, EveryStyleGivesAnObjectWithTheResultsColumns)
{
    const std::pair<int, const wchar_t*> styles[] = {{1, L"style(type=tabular)"},
                                                     {3, L"style(type=freeform) text(alignment=\"1\")"},
                                                     {5, L"style(type=grid) column(alignment=\"0\")"},
                                                     {7, L"style(type=query)"}};
    for (const auto& [style, spec] : styles) {
        std::wstring error;
        const std::wstring source =
            GenerateSource(spec,
                           L"SELECT emp_id, emp_name, salary, "
                           L"start_date FROM employee WHERE dept_id = :dept",
                           Employees(), {{L"dept", RavelinType::Long, L""}}, L"employee", &error);
        ASSERT_FALSE(source.empty()) << style << ": " << error;
        const auto object = RavelinObject::Parse(source, &error);
        ASSERT_TRUE(object) << error;
        EXPECT_EQ(object->Describe(L"ravelin.column.count"), L"4");
        EXPECT_EQ(object->Describe(L"ravelin.table.updatetable"), L"employee");
        EXPECT_EQ(object->Describe(L"emp_id.key"), L"yes");
        EXPECT_EQ(object->Describe(L"salary.format"), L"#,##0.00");
        EXPECT_EQ(object->Describe(L"emp_name_t.text").substr(0, 8), L"Emp Name");
        EXPECT_EQ(object->Describe(L"ravelin.table.arguments"), L"((\"dept\", number))");
        EXPECT_EQ(static_cast<int>(object->Style()), style == 7 ? 7 : style);
    }
}

TEST(RavelinGenerate, QualifiedNamesFreeformPlacesAndRefusals)
{
    std::wstring error;
    std::wstring spec = L"style(type=form vertical_spread=35 table_qualify_names=yes detail_top_margin=20 "
                        L"horizontal_spread=35 vertical_size=400 ) text(font.weight=700)";
    const std::wstring source = GenerateSource(spec, L"SELECT emp_id FROM employee", Employees(), {}, L"", &error);
    const auto object = RavelinObject::Parse(source, &error);
    ASSERT_TRUE(object) << error << source;
    EXPECT_EQ(object->Describe(L"employee_salary.y"), L"90");
    EXPECT_EQ(object->Describe(L"employee_salary.x"), L"145");
    EXPECT_EQ(object->Describe(L"employee_salary_t.font.weight"), L"700");
    EXPECT_EQ(object->Describe(L"ravelin.detail.height"), L"400");
    EXPECT_EQ(object->Describe(L"ravelin.table.updatetable"), L"?");
    EXPECT_EQ(object->Describe(L"employee_emp_id.key"), L"?");

    for (const wchar_t* bad : {L"text(x=1)", L"style(type=pie)", L"style(type=grid"}) {
        error.clear();
        EXPECT_EQ(GenerateSource(bad, L"SELECT 1 FROM t", Employees(), {}, L"", &error), L"") << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_EQ(GenerateSource(L"style(type=grid)", L"SELECT 1 FROM t", {}, {}, L"", &error), L"");
}

TEST(RavelinGenerate, AQueryDescriptionStandsForTheSelectOfItsColumns)
{
    const struct {
        const wchar_t* description;
        const wchar_t* select; // null: not a description the generator takes
    } cases[] = {
        {L"KZSELECT(TABLE(NAME=\"emp\") COLUMN(NAME=\"emp.id\") COLUMN(NAME=\"emp.name\") )",
         L"SELECT emp.id, emp.name FROM emp"},
        {L"KZSELECT(TABLE(NAME=\"hr.dept\") TABLE(NAME=\"emp\") COLUMN(NAME=\"hr.dept.name\") "
         L"COLUMN(NAME=\"emp.name\") "
         L"JOIN(LEFT = \"hr.dept.id\" OP = \"=\"RIGHT = \"emp.dept_id\") WHERE(EXP1 =\"emp.id\" OP =\">\" EXP2 "
         L"=\"2\"))",
         L"SELECT hr.dept.name, emp.name FROM hr.dept, emp"},
        {L"  kzselect(TABLE(NAME=\"a~\"b\") COLUMN(NAME=\"a~\"b.c\"))", L"SELECT a\"b.c FROM a\"b"},
        {L"KZSELECT(TABLE(NAME=\"emp\") )", nullptr},
        {L"SELECT id FROM emp", nullptr},
    };
    for (const auto& c : cases) {
        const auto select = SelectOfDescription(c.description);
        EXPECT_EQ(select.value_or(L"(none)"), c.select ? c.select : L"(none)") << c.description;
    }
}

TEST(RavelinGenerate, AQueryTakesItsStylesFontsAndColumnsOfOneNameTellTheirTables)
{
    const std::vector<ResultColumn> columns = {{L"name", L"dept.name", RavelinType::String, 20, false, false},
                                               {L"name_1", L"emp.name", RavelinType::String, 20, false, false},
                                               {L"id", L"emp.id", RavelinType::Long, 0, false, false}};
    std::wstring error;
    const std::wstring source =
        GenerateSource(L"style(type=query) text(font.height=-8 font.face='Tahoma') column(font.height=-8) "
                       L"ravelin(units=0 color=1073741824)",
                       L"SELECT dept.name, emp.name, emp.id FROM dept, emp", columns, {}, L"", &error);
    const auto object = RavelinObject::Parse(source, &error);
    ASSERT_TRUE(object) << error << source;
    EXPECT_EQ(object->Describe(L"name_t.text"), L"Dept Name");
    EXPECT_EQ(object->Describe(L"name_1_t.text"), L"Emp Name");
    EXPECT_EQ(object->Describe(L"id_t.text"), L"Id");
    EXPECT_EQ(object->Describe(L"name_t.font.height"), L"-8");
    EXPECT_EQ(object->Describe(L"name_1.font.height"), L"-8");
    EXPECT_EQ(object->Describe(L"name_1_t.y"), L"2") << "the headings stand side by side in the header";
    EXPECT_EQ(object->Describe(L"ravelin.color"), L"1073741824");
}

} // namespace
} // namespace kz::ravelin
