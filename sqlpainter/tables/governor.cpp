// The query governor: what the site lets users build (how many tables, cross products, outer joins, DISTINCT),
// checked before a design is saved, previewed or handed back.

#include "kz/ravelin/painter.h"
#include "kz/shell/context.h"
#include "sqlpainter/painter/sql_painter.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/tables/tables.h"
#include "support/path.h"
#include "support/text.h"

#include <string>

namespace kz {

// A library that is already loaded is used through its existing handle, without adding a
// reference. Otherwise it is loaded here, and null means that it could not be.
HMODULE PDV_RavelinPainterLibrary()
{
    HMODULE library = GetModuleHandleW(L"kzrvp170.dll");
    return library ? library : LoadLibraryW(L"kzrvp170.dll");
}

void PDV_ReadGovernor(tagPDVContext* context)
{
    // Cleared first, so when the library, its export or the options cannot be had, all rules are
    // zero and nothing is restricted.
    context->queryGovernor = {};
    HMODULE library = PDV_RavelinPainterLibrary();
    auto* read = library ? FindExport<decltype(rvp_GetPainterOptions)>(library, "rvp_GetPainterOptions") : nullptr;
    RavelinQueryRules rules{};
    if (!read || !read(context->shellContext, &rules))
        return;
    WORD* words = context->queryGovernor.rules;
    words[governor_rule::TableLimitOn] = static_cast<WORD>(rules.limitTables);
    words[governor_rule::TableLimit] = static_cast<WORD>(rules.maxTables);
    words[governor_rule::NoCrossProducts] = static_cast<WORD>(rules.noCrossProducts);
    words[governor_rule::NoOuterJoins] = static_cast<WORD>(rules.noOuterJoins);
    words[governor_rule::NoDistinct] = static_cast<WORD>(rules.noDistinct);
}

// Collects every broken rule into one message and answers 1 when there is none, 0 when the user is
// to go back and correct the design, and 2 when the user declines to correct it.
int PDV_CheckGovernor(tagPDVContext* context, bool ask)
{
    // Read again at each check, so a change of the site's rules takes effect without reopening the
    // painter.
    PDV_ReadGovernor(context);
    const WORD* rules = context->queryGovernor.rules;
    tagPDVStatement* statement = context->statement;
    std::wstring text;
    const auto add = [&](const std::wstring& message) {
        if (!text.empty())
            text += L"\n";
        text += message;
    };
    const int tables = PDV_ListCount(statement->tables);
    // A limit of zero counts as no limit even when the rule is on. With a limit of 3, three tables
    // pass and four are reported.
    if (rules[governor_rule::TableLimitOn] && rules[governor_rule::TableLimit]
        && tables > rules[governor_rule::TableLimit])
        add(LoadText(PDV_TEXT_GOVERNOR_TABLES) + std::to_wstring(rules[governor_rule::TableLimit])
            + LoadText(PDV_TEXT_GOVERNOR_EXCEEDED) + std::to_wstring(tables) + L").");
    // One table alone cannot form a cross product. With more, a table that stands on neither side
    // of any join breaks the rule, and the first such table is named.
    if (rules[governor_rule::NoCrossProducts] && tables > 1) {
        for (tagPDVTable* table : PDV_Items<tagPDVTable>(statement->tables)) {
            bool joined = false;
            // Either column of a join may be null, so both are tested before their table is read.
            for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(statement->joins)) {
                joined = joined || (join->leftColumn && join->leftColumn->table == table)
                         || (join->rightColumn && join->rightColumn->table == table);
            }
            if (!joined) {
                add(LoadText(PDV_TEXT_GOVERNOR_CROSS) + table->name + L").");
                break;
            }
        }
    }
    if (rules[governor_rule::NoOuterJoins]) {
        for (tagPDVJoin* join : PDV_Items<tagPDVJoin>(statement->joins)) {
            // An outer join counts only with both columns present. The first one found is enough,
            // and a side without a table shows as an empty name.
            if (join->outerKind != outer_kind::Inner && join->leftColumn && join->rightColumn) {
                add(LoadText(PDV_TEXT_GOVERNOR_OUTER) + (join->leftColumn->table ? join->leftColumn->table->name : L"")
                    + L" " + (join->rightColumn->table ? join->rightColumn->table->name : L"") + L").");
                break;
            }
        }
    }
    if (rules[governor_rule::NoDistinct] && (statement->flags & stmt_flag::Distinct))
        add(LoadText(PDV_TEXT_GOVERNOR_DISTINCT));
    if (text.empty())
        return 1;
    const std::wstring caption = LoadText(PDV_TEXT_GOVERNOR_CAPTION);
    HWND owner = GetParent(context->painterWindow);
    // The caller leaves no choice here: the faults are shown and the answer is 0.
    if (!ask) {
        MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
        return 0;
    }
    text += LoadText(PDV_TEXT_GOVERNOR_CORRECT);
    if (MessageBoxW(owner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        return 0;
    // Declining to correct is recorded in the context besides being returned as 2.
    context->returnCancelled = 1;
    return 2;
}

} // namespace kz
