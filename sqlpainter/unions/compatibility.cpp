// Whether a SELECT may follow another with UNION: the rule needs only the two statements' models.

#include "sqlpainter/unions/unions.h"

#include <cwchar>

namespace kz {

// Compares the select lists by length and then pair by pair on data type; when both are empty, the
// tables decide instead, by count and name.
bool PDV_UnionCompatible(const tagPDVStatement* first, const tagPDVStatement* member)
{
    // Tested on the member alone, so swapping the arguments can change the answer.
    if (PDV_ListCount(member->tables) == 0)
        return true;
    const int count = PDV_ListCount(first->selection);
    if (count != PDV_ListCount(member->selection))
        return false;
    if (count > 0) {
        PDV_Items<tagPDVColumn> left(first->selection);
        PDV_Items<tagPDVColumn> right(member->selection);
        auto b = right.begin();
        for (auto a = left.begin(); a != left.end() && b != right.end(); ++a, ++b) {
            const tagPDVColumn* x = *a;
            const tagPDVColumn* y = *b;
            // A computed column on either side matches anything; otherwise the types must be
            // equal, with no allowance for convertible ones.
            if (!(x->flags & column_flag::Computed) && !(y->flags & column_flag::Computed)
                && x->dataType != y->dataType)
                return false;
        }
        return true;
    }
    // Both selections are empty here, since their counts were equal and not positive.
    if (PDV_ListCount(first->tables) != PDV_ListCount(member->tables))
        return false;
    PDV_Items<tagPDVTable> left(first->tables);
    PDV_Items<tagPDVTable> right(member->tables);
    auto b = right.begin();
    for (auto a = left.begin(); a != left.end() && b != right.end(); ++a, ++b) {
        // Order and case matter: tables A, B against B, A fail at the first pair. Owners are not
        // compared.
        if (std::wcscmp((*a)->name, (*b)->name) != 0)
            return false;
    }
    return true;
}

} // namespace kz
