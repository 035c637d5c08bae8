/*
 * Finds the one stretch in which two texts differ by matching from the front, then from the back
 * of what is left.
 */
#include "painters/scriptviews/view/text_change.h"

#include <algorithm>

namespace kz {
namespace {

bool SplitsPair(std::wstring_view text, size_t position)
{
    // False at both ends of the text, so stepping head or tail back by one cannot go below zero.
    if (position == 0 || position >= text.size())
        return false;
    return (text[position - 1] == L'\r' && text[position] == L'\n') || IS_HIGH_SURROGATE(text[position - 1]);
}

} // namespace

TextChange TextChange::Between(std::wstring_view before, std::wstring_view after)
{
    auto head = static_cast<size_t>(std::ranges::mismatch(before, after).in1 - before.begin());
    if (SplitsPair(before, head) || SplitsPair(after, head))
        --head;
    // With the common head gone, the tail cannot overlap it: "aa" to "aaa" gives head 2, tail 0
    // and "a" inserted at 2.
    before.remove_prefix(head);
    after.remove_prefix(head);

    const auto differing = std::mismatch(before.rbegin(), before.rend(), after.rbegin(), after.rend());
    auto tail = static_cast<size_t>(differing.first - before.rbegin());
    if (SplitsPair(before, before.size() - tail) || SplitsPair(after, after.size() - tail))
        --tail;
    before.remove_suffix(tail);
    after.remove_suffix(tail);
    return {head, std::wstring(before), std::wstring(after)};
}

bool TextChange::Fits(std::wstring_view text) const
{
    // The position is checked first because substr throws beyond the end.
    return position <= text.size() && text.substr(position).starts_with(removed);
}

} // namespace kz
