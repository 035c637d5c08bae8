/*
 * Checks the way from typed text to SQL without a database: texts become column values, row
 * buffers keep what changed, and a plan turns the changes into statements. The value tests run
 * tables of cases through the conversion and formatting functions. The plan tests parse a table
 * definition with Employees, append rows as if retrieved, edit them, and compare the statements
 * from Plan as text, with Parameters listing the bound values.
 */
#include <gtest/gtest.h>

#include "platform/ravelin/data/update_plan.h"

namespace kz::ravelin {
namespace {

// ToColumnValue answers with two levels of optional: the outer one is empty when the text is
// refused, the inner one when the text stands for a null. An empty text is null for a Long but an
// empty text for a String.
TEST(RavelinValues, TypedTextsTakeTheirTypesForm)
{
    struct Case {
        RavelinType type;
        const wchar_t* text;
        const wchar_t* value; // null: refused; L"<null>": a null value
    };
    const Case cases[] = {
        {RavelinType::Long, L" 42 ", L"42"},
        {RavelinType::Long, L"-007", L"-7"},
        {RavelinType::Long, L"4.2", nullptr},
        {RavelinType::ULong, L"-1", nullptr},
        {RavelinType::Decimal, L"1,234.50", L"1234.5"},
        {RavelinType::Decimal, L"0.000", L"0"},
        {RavelinType::Number, L"1e3", L"1000"},
        {RavelinType::Number, L"abc", nullptr},
        {RavelinType::Long, L"", L"<null>"},
        {RavelinType::String, L"", L""},
        {RavelinType::Date, L"2026-02-28", L"2026-02-28"},
        {RavelinType::Date, L"29.02.2024", L"2024-02-29"},
        {RavelinType::Date, L"2026-02-29", nullptr},
        {RavelinType::Date, L"2026-13-01", nullptr},
        {RavelinType::DateTime, L"2026-12-29 03:04", L"2026-12-29 03:04:00"},
        {RavelinType::DateTime, L"2026-12-29T03:04:05.250", L"2026-12-29 03:04:05.25"},
        {RavelinType::Time, L"23:59:59", L"23:59:59"},
        {RavelinType::Time, L"24:00", nullptr},
    };
    for (const Case& c : cases) {
        const auto value = ToColumnValue(c.type, c.text);
        if (!c.value) {
            EXPECT_FALSE(value) << (&c - cases);
            continue;
        }
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(value->value_or(L"<null>"), c.value) << c.text;
    }
}

TEST(RavelinValues, DisplayFormatsShowNumbersAndDates)
{
    EXPECT_EQ(FormatValue(RavelinType::Decimal, L"1234567.5", L"#,##0.00"), L"1,234,567.50");
    // Dropping the decimals rounds a half away from zero: -1234.5 becomes -1,235, not -1,234.
    EXPECT_EQ(FormatValue(RavelinType::Decimal, L"-1234.5", L"#,##0"), L"-1,235");
    EXPECT_EQ(FormatValue(RavelinType::Long, L"7", L"0.000"), L"7.000");
    // Text around the digits, percentages, optional decimals and a form for negative numbers.
    const struct {
        const wchar_t* value;
        const wchar_t* mask;
        const wchar_t* shown;
    } numbers[] = {
        {L"1234.5", L"$#,##0.00", L"$1,234.50"},
        {L"-1234.5", L"$#,##0.00", L"-$1,234.50"},
        {L"-1234.5", L"$#,##0.00;($#,##0.00)", L"($1,234.50)"},
        {L"1234.5", L"$#,##0.00;($#,##0.00)", L"$1,234.50"},
        {L"0.125", L"0.0%", L"12.5%"},
        {L"12", L"#,##0 \"pcs\"", L"12 pcs"},
        {L"2.5", L"0.##", L"2.5"},
        {L"2", L"0.##", L"2"},
        {L"2.456", L"0.0#", L"2.46"},
    };
    // A lone mask puts the minus before its leading text, as in -$1,234.50; a second part after
    // the semicolon brings its own form and drops the minus. The percent sign multiplies by 100,
    // so 0.125 shows as 12.5%.
    for (const auto& c : numbers)
        EXPECT_EQ(FormatValue(RavelinType::Decimal, c.value, c.mask), c.shown) << c.mask;
    EXPECT_EQ(FormatValue(RavelinType::Date, L"2026-12-29", L"dd/mm/yyyy"), L"29/12/2026");
    // The letters mm mean the month in dd/mm/yyyy above and the minutes after hh here.
    EXPECT_EQ(FormatValue(RavelinType::DateTime, L"2026-12-29 03:04:05", L"dd mmm yy hh:mm"), L"29 Dec 26 03:04");
    EXPECT_EQ(FormatValue(RavelinType::String, L"x", L"[general]"), L"x");
    EXPECT_EQ(FormatValue(RavelinType::Long, std::nullopt, L"#,##0"), L"");
    // As texts, 9 would sort after 10; the column type makes the comparison numeric.
    EXPECT_LT(CompareValues(RavelinType::Long, L"9", L"10"), 0);
    EXPECT_LT(CompareValues(RavelinType::String, std::nullopt, L""), 0);
}

TEST(RavelinValues, TextMasksShowTheirPlacesAndStoreWhatWasTyped)
{
    // Digits fill the # places from the left, and fixed characters go in as they are reached. The
    // output stops where the typed text runs out: 1234 gives 123-4 without the second dash.
    EXPECT_EQ(ApplyTextMask(L"123456789", L"###-##-####"), L"123-45-6789");
    EXPECT_EQ(ApplyTextMask(L"1234", L"###-##-####"), L"123-4");
    EXPECT_EQ(ApplyTextMask(L"", L"(###)"), L"(");

    struct Case {
        const wchar_t* typed;
        const wchar_t* mask;
        std::optional<std::wstring> stored;
    };
    const Case cases[] = {
        {L"123-45-6789", L"###-##-####", L"123456789"},
        {L"123456789", L"###-##-####", L"123456789"},
        {L"123-4", L"###-##-####", L"1234"},
        {L"12a-45-6789", L"###-##-####", std::nullopt},
        {L"1234567890", L"###-##-####", std::nullopt},
        {L"aNNA", L"!^^^^^", L"Anna"},
        {L"A1", L"!^^^^^", std::nullopt},
        {L"x-9", L"x-a", L"x9"},
    };
    // Storing drops the fixed characters, typed or not. A character of the wrong kind, or a tenth
    // digit for nine places, refuses the whole text instead of cutting it. In the mask x-a both
    // letters are places and the dash alone is fixed.
    for (const Case& row : cases)
        EXPECT_EQ(StripTextMask(row.typed, row.mask), row.stored) << row.typed << " " << row.mask;
}

TEST(RavelinRowBuffers, DeletedRowsWaitForTheUpdateAndNewOnesAreDropped)
{
    RowBuffers rows(2);
    rows.Append({L"1", L"a"});
    rows.Append({L"2", L"b"});
    // Insert puts the new row before row 1, so the retrieved rows move to 2 and 3, and the lines
    // below address the row 1,a as row 2.
    const int added = rows.Insert(1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(rows.At(1).status, RowStatus::New);
    EXPECT_FALSE(rows.HasChanges());

    EXPECT_TRUE(rows.Set(2, 2, L"A"));
    EXPECT_EQ(rows.At(2).status, RowStatus::DataModified);
    // Set counts columns from 1 but Original counts from 0, so both mean the second column here.
    EXPECT_EQ(rows.At(2).Original(1), L"a");
    EXPECT_TRUE(rows.Set(2, 2, L"B"));
    EXPECT_EQ(rows.At(2).Original(1), L"a"); // the first change keeps what was retrieved
    EXPECT_FALSE(rows.Set(9, 1, L"x"));
    EXPECT_FALSE(rows.Set(1, 3, L"x"));

    EXPECT_TRUE(rows.Delete(1)); // new: dropped
    EXPECT_TRUE(rows.Delete(2)); // retrieved: to the deleted buffer
    // Dropping the new row moved the others up, so Delete(2) took 2,b and the modified row 1,B is
    // what remains.
    EXPECT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.Count(Buffer::Deleted), 1);
    EXPECT_TRUE(rows.HasChanges());

    rows.ResetUpdate();
    EXPECT_FALSE(rows.HasChanges());
    EXPECT_EQ(rows.Count(Buffer::Deleted), 0);
}

TEST(RavelinRowBuffers, FilterSortAndMoveKeepEveryRow)
{
    RowBuffers rows(1);
    for (const wchar_t* value : {L"3", L"1", L"2", L"5", L"4"})
        rows.Append({value});
    rows.At(2).selected = true;
    const auto value = [&](int row, Buffer buffer = Buffer::Primary) { return *rows.At(row, buffer).values[0]; };

    rows.Filter([](const Row& row) { return *row.values[0] != L"1" && *row.values[0] != L"4"; });
    EXPECT_EQ(rows.Count(), 3);
    EXPECT_EQ(rows.Count(Buffer::Filtered), 2);
    EXPECT_FALSE(rows.At(1, Buffer::Filtered).selected);

    rows.Sort([](const Row& a, const Row& b) { return *a.values[0] < *b.values[0]; });
    EXPECT_EQ(value(1) + value(2) + value(3), L"235");
    // Move takes the first row, the last row and the row to go before: 2,3,5 becomes 5,2,3. A
    // target past the end, as 9 below, puts the rows last.
    EXPECT_TRUE(rows.Move(3, 3, 1));
    EXPECT_EQ(value(1) + value(2) + value(3), L"523");
    EXPECT_TRUE(rows.Move(1, 1, 9));
    EXPECT_EQ(value(1) + value(2) + value(3), L"235");

    // A new filter also looks at the rows filtered out before, so a condition that all pass brings
    // the 2 back to the 3.
    rows.Filter([](const Row&) { return true; });
    EXPECT_EQ(rows.Count(), 5);
    EXPECT_EQ(rows.Find(rows.At(5).id), 5);
}

// The %d takes the updatewhere number. emp_id has no update=yes, but as the key it still appears
// in INSERT statements and WHERE clauses; dept_name belongs to another table and is in neither.
constexpr wchar_t kEmployees[] = LR"src(
table(column=(type=long name=emp_id dbname="employee.emp_id" key=yes)
      column=(type=char(40) name=emp_name dbname="employee.emp_name" update=yes)
      column=(type=decimal(2) name=salary dbname="employee.salary" update=yes)
      column=(type=char(10) name=dept_name dbname="department.dept_name")
      updatetable=employee updatewhere=%d)
)src";

RavelinObject Employees(int where)
{
    std::wstring error;
    auto object = RavelinObject::Parse(Format(kEmployees, where), &error);
    EXPECT_TRUE(object) << error;
    return object ? std::move(*object) : RavelinObject();
}

// PlanUpdate returns either the statements or a message why it refuses. A refusal is recorded as a
// failure and gives an empty list, so callers check the size before they index it.
std::vector<UpdateStatement> Plan(const RavelinObject& object, const RowBuffers& rows)
{
    auto plan = PlanUpdate(object, rows);
    EXPECT_TRUE(std::holds_alternative<std::vector<UpdateStatement>>(plan))
        << (std::holds_alternative<std::wstring>(plan) ? std::get<std::wstring>(plan) : L"");
    return std::holds_alternative<std::vector<UpdateStatement>>(plan) ? std::get<0>(plan)
                                                                      : std::vector<UpdateStatement>();
}

std::wstring Parameters(const UpdateStatement& statement)
{
    std::vector<std::wstring> values;
    for (const UpdateParameter& parameter : statement.parameters)
        values.push_back(parameter.value.value_or(L"null"));
    return Join(values, L",");
}

TEST(RavelinUpdatePlan, TheWhereClauseNamesWhatTheUpdatePropertiesSay)
{
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"UPDATE employee SET salary = ? WHERE emp_id = ?"},
        {1, L"UPDATE employee SET salary = ? WHERE emp_id = ? AND emp_name = ? AND salary = ?"},
        {2, L"UPDATE employee SET salary = ? WHERE emp_id = ? AND salary = ?"},
    };
    // The number chooses what is compared besides the key: nothing for 0, the updatable columns
    // for 1, the changed ones among them for 2. The comparison uses the values as retrieved, so
    // mode 2 binds the new 1100, the key 7 and then the old 1000.
    for (const auto& [where, sql] : cases) {
        RowBuffers rows(4);
        rows.Append({L"7", L"Ann", L"1000", L"Sales"});
        rows.Set(1, 3, L"1100");
        rows.Set(1, 4, L"Support"); // not updatable: neither set nor tested
        const auto plan = Plan(Employees(where), rows);
        ASSERT_EQ(plan.size(), 1u) << where;
        EXPECT_EQ(plan[0].sql, sql);
        EXPECT_TRUE(plan[0].mustMatchOneRow);
        EXPECT_EQ(Parameters(plan[0]), where == 0 ? L"1100,7" : where == 1 ? L"1100,7,Ann,1000" : L"1100,7,1000");
    }
}

TEST(RavelinUpdatePlan, DeletesComeFirstThenUpdatesThenInserts)
{
    RowBuffers rows(4);
    // The null salary matters below: its comparison becomes IS NULL and binds nothing, since =
    // with a null is not true in SQL. The UPDATE therefore binds Anne, 1 and Ann.
    rows.Append({L"1", L"Ann", std::nullopt, L"x"});
    rows.Append({L"2", L"Bo", L"900", L"x"});
    rows.Set(1, 2, L"Anne");
    rows.Delete(2);
    // Insert(0) appends, and after the deletion one row is left, so the new row is number 2.
    rows.Insert(0);
    rows.Set(2, 1, L"3");
    rows.Set(2, 2, L"Cy");
    rows.Insert(0); // never typed into: not written

    const auto plan = Plan(Employees(1), rows);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].sql, L"DELETE FROM employee WHERE emp_id = ? AND emp_name = ? AND salary = ?");
    EXPECT_EQ(Parameters(plan[0]), L"2,Bo,900");
    EXPECT_EQ(plan[1].sql, L"UPDATE employee SET emp_name = ? WHERE emp_id = ? AND emp_name = ? AND salary IS NULL");
    EXPECT_EQ(Parameters(plan[1]), L"Anne,1,Ann");
    EXPECT_EQ(plan[2].sql, L"INSERT INTO employee (emp_id, emp_name, salary) VALUES (?, ?, ?)");
    EXPECT_EQ(Parameters(plan[2]), L"3,Cy,null");
    EXPECT_FALSE(plan[2].mustMatchOneRow);
}

TEST(RavelinUpdatePlan, AChangedKeyIsADeleteAndAnInsertUnlessUpdatedInPlace)
{
    RavelinObject object = Employees(0);
    RowBuffers rows(4);
    rows.Append({L"1", L"Ann", L"5", L"x"});
    rows.Set(1, 1, L"10");
    auto plan = Plan(object, rows);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].kind, UpdateStatement::Kind::Delete);
    // The DELETE looks for the key as retrieved, while the INSERT takes the current values,
    // unchanged ones included.
    EXPECT_EQ(Parameters(plan[0]), L"1");
    EXPECT_EQ(plan[1].kind, UpdateStatement::Kind::Insert);
    EXPECT_EQ(Parameters(plan[1]), L"10,Ann,5");

    // Modify answers with an empty text on success. Planning leaves the buffers as they are, so
    // the same edit can be planned again.
    EXPECT_EQ(object.Modify(L"ravelin.table.updatekeyinplace=yes"), L"");
    plan = Plan(object, rows);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].sql, L"UPDATE employee SET emp_id = ? WHERE emp_id = ?");
    EXPECT_EQ(Parameters(plan[0]), L"10,1");
}

TEST(RavelinUpdatePlan, WhatCannotBeWrittenSafelyIsRefused)
{
    RowBuffers rows(4);
    rows.Append({L"1", L"Ann", L"5", L"x"});
    rows.Set(1, 2, L"Bo");
    // In order: no update table, no key column, a table name with more SQL in it, and a column
    // name with more SQL in it. Values travel as parameters, but names become part of the
    // statement text and have to be plain names.
    const wchar_t* objects[] = {
        LR"(table(column=(type=long name=a key=yes) column=(type=char(9) name=b update=yes) column=(type=long name=c) column=(type=long name=d)))",
        LR"(table(column=(type=long name=a) column=(type=char(9) name=b update=yes) column=(type=long name=c) column=(type=long name=d) updatetable=t))",
        LR"(table(column=(type=long name=a key=yes) column=(type=char(9) name=b update=yes) column=(type=long name=c) column=(type=long name=d) updatetable="t; DROP TABLE t"))",
        LR"(table(column=(type=long name=a key=yes) column=(type=char(9) name="b = b --" update=yes) column=(type=long name=c) column=(type=long name=d) updatetable=t))",
    };
    for (const wchar_t* text : objects) {
        const auto object = RavelinObject::Parse(text);
        ASSERT_TRUE(object) << text;
        const auto plan = PlanUpdate(*object, rows);
        EXPECT_TRUE(std::holds_alternative<std::wstring>(plan)) << text;
    }
}

} // namespace
} // namespace kz::ravelin
