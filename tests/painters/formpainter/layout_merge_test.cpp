// A form control given a new SELECT keeps what was laid out on it: the merged source is read back by the engine.

#include "kz/ravelin/control.h"
#include "kz/ravelin/object.h"
#include "painters/formpainter/layout_merge.h"

#include <gtest/gtest.h>

namespace kz::form {
namespace {

class MergedObject {
public:
    explicit MergedObject(const std::wstring& source) : m_object(rve_ObjectCreate(source.c_str(), m_error, 512)) {}
    ~MergedObject() { rve_ObjectDestroy(m_object); }
    MergedObject(const MergedObject&) = delete;
    MergedObject& operator=(const MergedObject&) = delete;

    explicit operator bool() const { return m_object != nullptr; }
    const wchar_t* Error() const { return m_error; }

    std::wstring operator[](const wchar_t* property) const
    {
        wchar_t* answer = rve_ObjectDescribe(m_object, property);
        std::wstring text = answer ? answer : L"";
        rve_FreeString(answer);
        return text;
    }

private:
    wchar_t m_error[512] = L"";
    RavelinObject* m_object;
};

constexpr wchar_t kBands[] = L"header(height=20)\ndetail(height=21)\nsummary(height=0)\nfooter(height=0)\n";

// The user widened and coloured a column, gave its heading a text of its own and drew a text beside the columns.
const std::wstring kGrid =
    std::wstring(L"ravelin(style=grid color=12632256)\n") + kBands
    + L"table(column=(type=long name=emp_id dbname=\"employee.emp_id\" key=yes)\n"
      L"      column=(type=char(20) name=first_name dbname=\"employee.first_name\")\n"
      L"      column=(type=char(20) name=last_name dbname=\"employee.last_name\")\n"
      L"      select=\"select emp_id, first_name, last_name from employee\")\n"
      L"text(band=header name=emp_id_t text=\"Emp Id\" x=2 y=2 width=50 height=16)\n"
      L"column(band=detail id=1 name=emp_id x=2 y=2 width=50 height=17 tabsequence=10)\n"
      L"text(band=header name=first_name_t text=\"Given ~\"name~\"\" x=56 y=2 width=140 height=16)\n"
      L"column(band=detail id=2 name=first_name x=56 y=2 width=140 height=17 color=255 tabsequence=20 "
      L"values=\"Ann~tA/Bo~tB\")\n"
      L"text(band=header name=last_name_t text=\"Last Name\" x=200 y=2 width=300 height=16)\n"
      L"column(band=detail id=3 name=last_name x=200 y=2 width=300 height=17 tabsequence=30)\n"
      L"text(band=header name=note text=\"(staff)\" x=120 y=2 width=30 height=16)\n";

// The new SELECT puts the first name first, leaves the last name out and adds the mail address.
const std::wstring kRegenerated =
    std::wstring(L"ravelin(style=grid)\n") + kBands
    + L"table(column=(type=char(20) name=first_name dbname=\"employee.first_name\")\n"
      L"      column=(type=char(40) name=email dbname=\"employee.email\")\n"
      L"      column=(type=long name=emp_id dbname=\"employee.emp_id\" key=yes)\n"
      L"      select=\"select first_name, email, emp_id from employee\")\n"
      L"text(band=header name=first_name_t text=\"First Name\" x=2 y=2 width=80 height=16)\n"
      L"column(band=detail id=1 name=first_name x=2 y=2 width=80 height=17 tabsequence=10)\n"
      L"text(band=header name=email_t text=\"Email\" x=86 y=2 width=120 height=16)\n"
      L"column(band=detail id=2 name=email x=86 y=2 width=120 height=17 tabsequence=20)\n"
      L"text(band=header name=emp_id_t text=\"Emp Id\" x=210 y=2 width=50 height=16)\n"
      L"column(band=detail id=3 name=emp_id x=210 y=2 width=50 height=17 tabsequence=30)\n";

TEST(LayoutMerge, AGridKeepsItsColumnsUnderTheirNewNumbersDropsTheGoneOneAndAddsTheNewOneAtItsRight)
{
    const MergedObject merged(MergeLayout(kGrid, kRegenerated));
    ASSERT_TRUE(merged) << merged.Error();
    EXPECT_EQ(merged[L"ravelin.table.select"], L"select first_name, email, emp_id from employee");
    EXPECT_EQ(merged[L"ravelin.color"], L"12632256");
    const std::pair<const wchar_t*, const wchar_t*> kKept[] = {
        {L"first_name.id", L"1"},
        {L"first_name.x", L"56"},
        {L"first_name.width", L"140"},
        {L"first_name.color", L"255"},
        {L"first_name.values", L"Ann\tA/Bo\tB"},
        {L"first_name_t.text", L"Given \"name\""},
        {L"emp_id.id", L"3"},
        {L"emp_id.x", L"2"},
        {L"note.text", L"(staff)"},
        // The new column stands right of the rightmost object, with its heading and the next tab number.
        {L"email.id", L"2"},
        {L"email.x", L"200"},
        {L"email_t.x", L"200"},
        {L"email_t.text", L"Email"},
        {L"email.tabsequence", L"30"},
        {L"email.width", L"120"},
    };
    for (const auto& [property, value] : kKept)
        EXPECT_EQ(merged[property], value) << property;
    EXPECT_EQ(merged[L"ravelin.objects"].find(L"last_name"), std::wstring::npos) << merged[L"ravelin.objects"];
}

TEST(LayoutMerge, AFreeformGetsItsNewFieldsBelowTheOthersAndATallerRecord)
{
    const std::wstring present =
        L"ravelin(style=freeform)\nheader(height=4)\ndetail(height=120)\n"
        L"table(column=(type=long name=dept_id dbname=\"department.dept_id\")\n"
        L"      column=(type=char(40) name=dept_name dbname=\"department.dept_name\")\n"
        L"      select=\"select dept_id, dept_name from department\")\n"
        L"text(band=detail name=dept_id_t text=\"Dept Id:\" x=2 y=20 width=100 height=18)\n"
        L"column(band=detail id=1 name=dept_id x=137 y=20 width=60 height=18 tabsequence=10)\n"
        L"text(band=detail name=dept_name_t text=\"Dept Name:\" x=2 y=55 width=100 height=18)\n"
        L"column(band=detail id=2 name=dept_name x=300 y=90 width=200 height=18 tabsequence=20)\n"
        L"rectangle(band=detail name=rectangle1 x=10 y=100 width=40 height=40)\n";
    // The SELECT, typed again, names the department by an alias and adds the location.
    const std::wstring regenerated =
        L"ravelin(style=freeform)\nheader(height=4)\ndetail(height=400)\n"
        L"table(column=(type=long name=dept_id dbname=\"department.dept_id\")\n"
        L"      column=(type=char(40) name=title dbname=\"department.dept_name\")\n"
        L"      column=(type=char(30) name=location dbname=\"department.location\")\n"
        L"      select=\"select dept_id, dept_name title, location from department\")\n"
        L"text(band=detail name=dept_id_t text=\"Dept Id:\" x=2 y=20 width=100 height=18)\n"
        L"column(band=detail id=1 name=dept_id x=137 y=20 width=60 height=18 tabsequence=10)\n"
        L"text(band=detail name=title_t text=\"Title:\" x=2 y=55 width=100 height=18)\n"
        L"column(band=detail id=2 name=title x=137 y=55 width=200 height=18 tabsequence=20)\n"
        L"text(band=detail name=location_t text=\"Location:\" x=2 y=90 width=100 height=18)\n"
        L"column(band=detail id=3 name=location x=137 y=90 width=150 height=18 tabsequence=30)\n";
    EXPECT_EQ(DetailExtent(present), 140) << "the rectangle reaches lowest";
    const MergedObject merged(MergeLayout(present, regenerated));
    ASSERT_TRUE(merged) << merged.Error();
    const std::pair<const wchar_t*, const wchar_t*> kExpected[] = {
        {L"dept_name.id", L"2"},
        {L"dept_name.x", L"300"},
        {L"dept_name.y", L"90"},
        {L"rectangle1.y", L"100"},
        {L"dept_name_t.y", L"55"},
        {L"location.id", L"3"},
        // Below the rectangle, the lowest object, one generated gap further down, with its label.
        {L"location.y", L"157"},
        {L"location_t.y", L"157"},
        {L"location.x", L"137"},
        {L"ravelin.detail.height", L"183"},
        {L"location.tabsequence", L"30"},
    };
    for (const auto& [property, value] : kExpected)
        EXPECT_EQ(merged[property], value) << property;
}

// Expressions that name columns by number follow them to their new numbers; one whose column is gone names it, and so
// reads no other column. Quoted texts and a validation rule's message stay as written.
TEST(LayoutMerge, ExpressionsFollowTheirColumnsToTheirNewNumbers)
{
    const std::wstring present =
        kGrid
        + L"compute(band=detail name=full_name x=510 y=2 width=80 height=17 "
          L"expression=\"string(#1) + ' #2 ' + #3 + first_name\")\n"
          L"compute(band=summary name=people x=2 y=2 width=80 height=17 expression=\"count(#1 for all)\")\n";
    std::wstring withRule = present;
    withRule.replace(withRule.find(L"tabsequence=20"), 14, L"tabsequence=20 validation=\"len(#2) > 0~tNeeds #2\"");
    const MergedObject merged(MergeLayout(withRule, kRegenerated));
    ASSERT_TRUE(merged) << merged.Error();
    EXPECT_EQ(merged[L"full_name.expression"], L"string(#3) + ' #2 ' + last_name + first_name");
    EXPECT_EQ(merged[L"people.expression"], L"count(#3 for all)");
    EXPECT_EQ(merged[L"first_name.validation"], L"len(#1) > 0\tNeeds #2");
}

TEST(LayoutMerge, WithoutATableTheGeneratedSourceStands)
{
    EXPECT_EQ(MergeLayout(L"ravelin(style=grid)\n", kRegenerated), kRegenerated);
}

} // namespace
} // namespace kz::form
