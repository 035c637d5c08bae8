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
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return towlower(x) == towlower(y);
           });
}

int NumberOf(std::wstring_view statement, std::wstring_view name)
{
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
    std::vector<int> newNumber;
    std::vector<bool> known;
};

Renumbering Renumber(const std::vector<TableColumn>& before, const std::vector<TableColumn>& after)
{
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
    match([](const TableColumn& a, const TableColumn& b) { return SameText(a.name, b.name); });
    match([](const TableColumn& a, const TableColumn& b) { return !a.dbName.empty() && SameText(a.dbName, b.dbName); });
    return result;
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
    const std::vector<TableColumn> newColumns = TableColumns(newTable);
    const Renumbering numbers = Renumber(TableColumns(oldTable), newColumns);

    const std::vector<SourceStatement> statements = SourceStatements(present);
    // The columns shown for what the table no longer has; their headings and labels are named after them.
    std::vector<std::wstring> gone;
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
            text = WithNumber(text, L"id", numbers.newNumber[NumberOf(text, L"id")]);
            lastTab = std::max(lastTab, NumberOf(text, L"tabsequence"));
        } else if (SameText(statement.kind, L"text")
                   && std::ranges::any_of(gone, [&](const std::wstring& heading) { return SameText(heading, name); })) {
            continue;
        } else if (SameText(statement.kind, L"detail")) {
            detailBand = kept.size();
        }
        if (IsObject(statement.kind)) {
            const Box box = BoxOf(statement);
            const std::wstring band = StatementAttribute(text, L"band");
            right = std::max(right, box.right);
            if (SameText(band, L"detail"))
                bottom = std::max(bottom, box.bottom);
        }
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
        if (NumberOf(shown, L"tabsequence") > 0)
            shown = WithNumber(shown, L"tabsequence", lastTab += 10);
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
