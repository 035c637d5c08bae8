// The style specifications from which objects are generated, and the painter's own settings.

#include "kz/ravelin/painter.h"
#include "kz/shared/profile.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kSection[] = L"Ravelin";

struct StyleSpec {
    RavelinStyle style;
    const wchar_t* spec;
};

// Labels stand left of freeform fields, right-aligned; in the other styles headings stand above the columns.
constexpr StyleSpec kStyleSpecs[] = {
    {RavelinStyle::Tabular, L"style(type=tabular) text(alignment=\"0\") column(alignment=\"0\")"},
    {RavelinStyle::Freeform, L"style(type=freeform vertical_spread=24 horizontal_spread=10 detail_top_margin=8) "
                             L"text(alignment=\"1\") column(alignment=\"0\")"},
    {RavelinStyle::Grid, L"style(type=grid) text(alignment=\"0\") column(alignment=\"0\")"},
    {RavelinStyle::Query, L"style(type=query) text(alignment=\"0\") column(alignment=\"0\")"},
};

} // namespace

// The user may keep a specification of his own as "StyleN" of the profile's section.
int rvp_GetStyleSpec(tagThis*, int style, wchar_t* buffer, int size)
{
    const auto* row = std::ranges::find(kStyleSpecs, static_cast<RavelinStyle>(style), &StyleSpec::style);
    if (row == std::end(kStyleSpecs) || !buffer || size <= 0)
        return 0;
    wchar_t own[2048] = L"";
    shr_ProfileGetString(kSection, Format(L"Style%d", style).c_str(), L"", own, static_cast<int>(std::size(own)));
    const std::wstring spec = own[0] ? own : row->spec;
    if (static_cast<int>(spec.size()) >= size)
        return 0;
    CopyText(buffer, static_cast<size_t>(size), spec);
    return static_cast<int>(spec.size());
}

BOOL rvp_GetPainterOptions(tagThis*, RavelinQueryRules* rules)
{
    if (!rules)
        return FALSE;
    *rules = {};
    rules->limitTables = static_cast<int16_t>(shr_ProfileGetInt(kSection, L"LimitTables", 0));
    rules->maxTables = static_cast<int16_t>(shr_ProfileGetInt(kSection, L"MaxTables", 0));
    rules->noCrossProducts = static_cast<int16_t>(shr_ProfileGetInt(kSection, L"NoCrossProducts", 0));
    rules->noOuterJoins = static_cast<int16_t>(shr_ProfileGetInt(kSection, L"NoOuterJoins", 0));
    rules->noDistinct = static_cast<int16_t>(shr_ProfileGetInt(kSection, L"NoDistinct", 0));
    return TRUE;
}

// No language service comes with the product, so the wizard says so and builds nothing.
void rvp_EnglishWizard(tagThis*, int)
{
    const std::wstring text = LoadText(rvp::text::PlainWordsAbsent);
    MessageBoxW(GetActiveWindow(), text.c_str(), L"Query", MB_OK | MB_ICONINFORMATION);
}

} // namespace kz
