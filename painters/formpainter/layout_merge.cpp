/*
 * Carries a user's layout over to a newly generated source by copying the present source statement
 * by statement and editing attribute texts on the way. Renumber first pairs the old table's
 * columns with the new table's; MergeLayout then uses the pairing to drop what belongs to lost
 * columns, to give kept columns their new ids and to find the columns it must add. The copying
 * pass has to come before the adding pass, since it measures how far the kept objects reach and
 * which names and tab positions are taken. No state outlives a call; the result is a new string.
 */
#include "painters/formpainter/layout_merge.h"

#include "painters/formpainter/form_text.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <vector>

namespace kz::form {
namespace {

bool SameText(std::wstring_view a, std::wstring_view b)
{
    // The sizes are compared first because std::equal reads b for as many characters as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return towlower(x) == towlower(y);
           });
}

int NumberOf(std::wstring_view statement, std::wstring_view name)
{
    // wcstol gives 0 for text without a leading number, so callers cannot tell such a value from a
    // real 0.
    const std::wstring value = StatementAttribute(statement, name);
    return static_cast<int>(std::wcstol(value.c_str(), nullptr, 10));
}

std::wstring WithNumber(std::wstring_view statement, std::wstring_view name, int value)
{
    return WithAttribute(statement, name, std::to_wstring(value));
}

// Bands and the table are no objects of their own.
bool IsObject(std::wstring_view kind)
{
    // Any kind that is not listed counts as an object, so a new band or other single statement
    // must be added here or its box will be measured with the rest.
    for (const wchar_t* single : {L"ravelin", L"header", L"detail", L"summary", L"footer", L"table", L"group"}) {
        if (SameText(kind, single))
            return false;
    }
    return true;
}

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

Box BoxOf(const SourceStatement& statement)
{
    // A line is stored as two end points in either order: x1=90 and x2=10 give left 10 and right
    // 90.
    if (SameText(statement.kind, L"line")) {
        const int x1 = NumberOf(statement.text, L"x1");
        const int x2 = NumberOf(statement.text, L"x2");
        const int y1 = NumberOf(statement.text, L"y1");
        const int y2 = NumberOf(statement.text, L"y2");
        return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    }
    const int x = NumberOf(statement.text, L"x");
    const int y = NumberOf(statement.text, L"y");
    return {x, y, x + NumberOf(statement.text, L"width"), y + NumberOf(statement.text, L"height")};
}

// The new number of each column of the present table (index = its number), 0 for one the new table lacks; and which
// columns of the new table were there before.
struct Renumbering {
    // One longer than the old column list, so that a column number indexes it directly; entry 0
    // stays unused.
    std::vector<int> newNumber;
    std::vector<bool> known;
};

Renumbering Renumber(const std::vector<TableColumn>& before, const std::vector<TableColumn>& after)
{
    // With old columns a, b, c and new columns c, a, the numbers become {0, 2, 0, 1} and both new
    // columns are known. Setting known[j] keeps two old columns from claiming the same new one.
    Renumbering result{std::vector<int>(before.size() + 1, 0), std::vector<bool>(after.size(), false)};
    const auto match = [&](auto same) {
        for (size_t i = 0; i < before.size(); ++i) {
            for (size_t j = 0; j < after.size() && !result.newNumber[i + 1]; ++j) {
                if (!result.known[j] && same(before[i], after[j])) {
                    result.newNumber[i + 1] = static_cast<int>(j + 1);
                    result.known[j] = true;
                }
            }
        }
    };
    // All names are matched before any database name, so a column that merely shares a database
    // name cannot take the place of one that still has its own name.
    match([](const TableColumn& a, const TableColumn& b) { return SameText(a.name, b.name); });
    // Without the test for an empty name, two columns that both lack a database name would be
    // taken for the same one.
    match([](const TableColumn& a, const TableColumn& b) { return !a.dbName.empty() && SameText(a.dbName, b.dbName); });
    return result;
}

// An expression with each column that it names by number ("#2") under that column's new number; one that the new
// table lacks is named by its old name, which the new table does not know, so that it reads no other column's
// value. Quoted texts are left as they stand.
std::wstring RenumberExpression(std::wstring_view expression, const Renumbering& numbers,
                                const std::vector<TableColumn>& before)
{
    std::wstring renumbered;
    for (size_t at = 0; at < expression.size();) {
        const wchar_t c = expression[at];
        if (c == L'\'' || c == L'"') {
            size_t end = at + 1;
            // A tilde escapes the character after it, so both are skipped and an escaped quote
            // does not end the text. The step can pass the end of the expression, as can a text
            // that is never closed; the clamp below covers both.
            while (end < expression.size() && expression[end] != c)
                end += expression[end] == L'~' ? 2 : 1;
            end = std::min(end + 1, expression.size());
            renumbered += expression.substr(at, end - at);
            at = end;
            continue;
        }
        if (!iswalpha(c) && c != L'_' && c != L'#') {
            renumbered += c;
            ++at;
            continue;
        }
        size_t end = at + 1;
        while (end < expression.size()
               && (iswalnum(expression[end]) || expression[end] == L'_' || expression[end] == L'.'))
            ++end;
        const std::wstring_view word = expression.substr(at, end - at);
        const std::wstring_view digits = word.substr(1);
        // The whole word must be digits after the sign. With newNumber[2] at 3, "#2 > 0" becomes
        // "#3 > 0"; at 0 it becomes the old name followed by "> 0". A number beyond the old table
        // is copied unchanged.
        if (c == L'#' && !digits.empty() && std::ranges::all_of(digits, [](wchar_t d) { return iswdigit(d); })) {
            const size_t number = std::wcstoul(std::wstring(digits).c_str(), nullptr, 10);
            if (number >= 1 && number < numbers.newNumber.size() && numbers.newNumber[number])
                renumbered += L"#" + std::to_wstring(numbers.newNumber[number]);
            else if (number >= 1 && number <= before.size())
                renumbered += before[number - 1].name;
            else
                renumbered += word;
        } else {
            renumbered += word;
        }
        at = end;
    }
    return renumbered;
}

// The attributes of a kept object that hold an expression: a computed field's and a column's validation rule, which
// may be followed by a tab and a text of its own.
std::wstring RenumberExpressions(std::wstring text, const Renumbering& numbers, const std::vector<TableColumn>& before)
{
    for (const wchar_t* attribute : {L"expression", L"validation"}) {
        const std::wstring value = StatementAttribute(text, attribute);
        if (value.find(L'#') == std::wstring::npos)
            continue;
        const size_t tab = value.find(L'\t');
        // Without a tab the count is npos and the view covers the whole value; the view stays
        // valid because value lives to the end of the loop body.
        const std::wstring_view rule = std::wstring_view(value).substr(0, tab);
        const std::wstring changed =
            RenumberExpression(rule, numbers, before) + (tab == std::wstring::npos ? L"" : value.substr(tab));
        if (changed != value)
            text = WithAttribute(text, attribute, L"\"" + QuoteForModify(changed) + L"\"");
    }
    return text;
}

std::optional<SourceStatement> FindStatement(const std::vector<SourceStatement>& statements, std::wstring_view kind,
                                             std::wstring_view attribute, std::wstring_view value)
{
    for (const SourceStatement& statement : statements) {
        if (SameText(statement.kind, kind) && SameText(StatementAttribute(statement.text, attribute), value))
            return statement;
    }
    return std::nullopt;
}

} // namespace

std::wstring MergeLayout(std::wstring_view present, std::wstring_view generated)
{
    const std::wstring oldTable = StatementOf(present, L"table");
    const std::wstring newTable = StatementOf(generated, L"table");
    if (oldTable.empty() || newTable.empty())
        return std::wstring(generated);
    const std::vector<TableColumn> oldColumns = TableColumns(oldTable);
    const std::vector<TableColumn> newColumns = TableColumns(newTable);
    const Renumbering numbers = Renumber(oldColumns, newColumns);

    const std::vector<SourceStatement> statements = SourceStatements(present);
    // The columns shown for what the table no longer has; their headings and labels are named after them.
    std::vector<std::wstring> gone;
    // Gathered in a pass of its own, because a heading may stand before its column in the source
    // and would otherwise already be copied when the column turns out to be lost.
    for (const SourceStatement& statement : statements) {
        const int number = NumberOf(statement.text, L"id");
        if (SameText(statement.kind, L"column")
            && (number < 1 || number >= static_cast<int>(numbers.newNumber.size()) || !numbers.newNumber[number]))
            gone.push_back(StatementAttribute(statement.text, L"name") + L"_t");
    }
    const bool freeform = [&] {
        const std::wstring style = StatementAttribute(StatementOf(present, L"ravelin"), L"style");
        return SameText(style, L"freeform") || SameText(style, L"form");
    }();

    std::vector<std::wstring> kept;
    std::vector<std::wstring> names;
    // An index and not a pointer, since kept goes on growing after the band is stored.
    std::optional<size_t> detailBand;
    int right = 0;
    int bottom = 0;
    int lastTab = 0;
    for (const SourceStatement& statement : statements) {
        std::wstring text(statement.text);
        const std::wstring name = StatementAttribute(text, L"name");
        if (SameText(statement.kind, L"table")) {
            text = newTable;
        } else if (SameText(statement.kind, L"column")) {
            if (std::ranges::any_of(gone, [&](const std::wstring& heading) { return SameText(heading, name + L"_t"); }))
                continue;
            // The index is in range here: a column whose id lies outside newNumber was put in gone
            // above and has just been skipped.
            text = WithNumber(text, L"id", numbers.newNumber[NumberOf(text, L"id")]);
            lastTab = std::max(lastTab, NumberOf(text, L"tabsequence"));
        } else if (SameText(statement.kind, L"text")
                   && std::ranges::any_of(gone, [&](const std::wstring& heading) { return SameText(heading, name); })) {
            continue;
        } else if (SameText(statement.kind, L"detail")) {
            detailBand = kept.size();
        }
        if (IsObject(statement.kind)) {
            text = RenumberExpressions(std::move(text), numbers, oldColumns);
            const Box box = BoxOf(statement);
            const std::wstring band = StatementAttribute(text, L"band");
            // Objects of every band push the right edge out, while the bottom counts the detail
            // band alone, where new freeform fields go.
            right = std::max(right, box.right);
            if (SameText(band, L"detail"))
                bottom = std::max(bottom, box.bottom);
        }
        // Dropped statements never get here, so their names are free for the columns added later.
        if (!name.empty())
            names.push_back(name);
        kept.push_back(std::move(text));
    }

    // The columns new to the table, in their order, as the engine generated them and with their headings or labels.
    const std::vector<SourceStatement> made = SourceStatements(generated);
    const auto isFree = [&](const std::wstring& name) {
        return std::ranges::none_of(names, [&](const std::wstring& used) { return SameText(used, name); });
    };
    int stride = 0; // from one generated field to the next, down a freeform
    {
        std::vector<int> tops;
        for (const SourceStatement& statement : made) {
            if (SameText(statement.kind, L"column"))
                tops.push_back(NumberOf(statement.text, L"y"));
        }
        // Only the two topmost fields count: tops of 8, 92 and 176 give a stride of 84. With fewer
        // than two columns, or two at the same height, it stays 0.
        std::ranges::sort(tops);
        if (tops.size() > 1)
            stride = tops[1] - tops[0];
    }
    int nextX = right > 0 ? right + 4 : 2;
    int nextY = 0;
    int newBottom = 0;
    for (size_t j = 0; j < newColumns.size(); ++j) {
        if (numbers.known[j])
            continue;
        // Column ids count from 1 and follow the table's order, hence j + 1.
        const auto column = FindStatement(made, L"column", L"id", std::to_wstring(j + 1));
        if (!column)
            continue;
        const std::wstring name = StatementAttribute(column->text, L"name");
        if (!isFree(name))
            continue;
        const auto heading = FindStatement(made, L"text", L"name", name + L"_t");
        const Box box = BoxOf(*column);
        int dx = 0;
        int dy = 0;
        if (freeform) {
            // Zero marks the first added field. With bottom 100, stride 84 and a field 76 high, it
            // starts at 100 + max(8, 4) = 108 and the next one at 192. With no kept detail object
            // reaching below 0, it keeps its generated top.
            if (!nextY)
                nextY = bottom > 0 ? bottom + std::max(stride - (box.bottom - box.top), 4) : box.top;
            dy = nextY - box.top;
            nextY += stride > 0 ? stride : box.bottom - box.top + 4;
            newBottom = std::max(newBottom, box.bottom + dy);
        } else {
            dx = nextX - box.left;
            nextX += box.right - box.left + 4;
        }
        std::wstring shown = WithNumber(WithNumber(column->text, L"x", box.left + dx), L"y", box.top + dy);
        // Added fields go after the kept ones in tab order: with 30 as the highest, they get 40,
        // 50 and so on. A field with no positive tab position keeps it that way.
        if (NumberOf(shown, L"tabsequence") > 0)
            shown = WithNumber(shown, L"tabsequence", lastTab += 10);
        // The heading moves by the same offsets as its column, which keeps the two aligned in a
        // grid and side by side in a freeform.
        if (heading && isFree(name + L"_t")) {
            const Box at = BoxOf(*heading);
            kept.push_back(WithNumber(WithNumber(heading->text, L"x", at.left + dx), L"y", at.top + dy));
            names.push_back(name + L"_t");
        }
        kept.push_back(std::move(shown));
        names.push_back(name);
    }
    // A freeform's record grows to hold the fields added below.
    if (detailBand && newBottom + 8 > NumberOf(kept[*detailBand], L"height"))
        kept[*detailBand] = WithNumber(kept[*detailBand], L"height", newBottom + 8);

    std::wstring merged;
    for (const std::wstring& text : kept)
        merged += text + L"\n";
    return merged;
}

// Measures the objects, not the band's own height, so empty space below the last object does not
// count.
int DetailExtent(std::wstring_view source)
{
    int bottom = 0;
    for (const SourceStatement& statement : SourceStatements(source)) {
        if (IsObject(statement.kind) && SameText(StatementAttribute(statement.text, L"band"), L"detail"))
            bottom = std::max(bottom, BoxOf(statement).bottom);
    }
    return bottom;
}

} // namespace kz::form
