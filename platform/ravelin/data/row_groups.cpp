#include "platform/ravelin/data/row_groups.h"

#include "support/text.h"

namespace kz::ravelin {

std::vector<GroupLevel> GroupLevels(const RavelinObject& object)
{
    std::vector<GroupLevel> levels;
    for (const Element* group : object.OfKind(L"group")) {
        GroupLevel level{group->Number(L"level", static_cast<int>(levels.size()) + 1),
                         {},
                         std::max(group->Number(L"header.height"), 0),
                         std::max(group->Number(L"trailer.height"), 0)};
        const auto add = [&](const std::wstring& name) {
            const int id = name.starts_with(L"#") ? ParseInt(name.substr(1)).value_or(0) : object.ColumnNumber(name);
            if (id > 0)
                level.columns.push_back(id);
        };
        if (const Attribute* by = group->Find(L"by")) {
            if (by->value.isList) {
                for (const Attribute& item : by->value.list)
                    add(item.value.text);
            } else {
                add(by->value.text);
            }
        }
        levels.push_back(std::move(level));
    }
    std::ranges::stable_sort(levels, {}, &GroupLevel::level);
    return levels;
}

bool GroupStartsAt(const std::vector<GroupLevel>& levels, size_t index, const RowBuffers& rows, int row)
{
    if (row <= 1 || row > rows.Count())
        return true;
    const Row& here = rows.At(row);
    const Row& before = rows.At(row - 1);
    for (size_t outer = 0; outer <= index && outer < levels.size(); ++outer) {
        for (const int column : levels[outer].columns) {
            if (static_cast<size_t>(column) <= here.values.size()
                && here.values[column - 1] != before.values[column - 1])
                return true;
        }
    }
    return false;
}

std::pair<int, int> GroupRowsOf(const std::vector<GroupLevel>& levels, size_t index, const RowBuffers& rows, int row)
{
    int first = row;
    while (!GroupStartsAt(levels, index, rows, first))
        --first;
    int last = row;
    while (!GroupStartsAt(levels, index, rows, last + 1))
        ++last;
    return {first, last};
}

} // namespace kz::ravelin
