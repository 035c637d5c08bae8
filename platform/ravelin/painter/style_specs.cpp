// The style specifications from which objects are generated, and the painter's own settings.

#include "kz/ravelin/painter.h"
#include "kz/shared/profile.h"

#include "platform/ravelin/painter/painter_resources.h"
#include "support/text.h"
#include <commctrl.h>
#include <prsht.h>

namespace kz {
namespace {

// One profile section holds both the users' own "StyleN" entries and the query options read at the
// end, so another name here would orphan what users have stored.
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

// The largest spacing the page accepts: 500 still passes, 501 is refused.
constexpr int kMostSpread = 500;

// Takes the first place where the key stands, so the key has to include its "=". From
// "vertical_spread=24 horizontal_spread=10" the key "vertical_spread=" gives 24, because _wtoi
// stops at the blank. A key that is there without a number gives 0; the fallback serves only an
// absent key.
int NumberAfter(const std::wstring& spec, const wchar_t* key, int otherwise)
{
    const size_t at = spec.find(key);
    return at == std::wstring::npos ? otherwise : _wtoi(spec.c_str() + at + wcslen(key));
}

// Goes through rvp_GetStyleSpec, so a specification the user has stored comes before the built-in
// one. The alignment is recognised only in exactly the spelling that rvp_FormGenerationCallback
// writes.
RavelinGenerationSettings GenerationSettings(tagThis* context)
{
    wchar_t spec[2048] = L"";
    rvp_GetStyleSpec(context, static_cast<int>(RavelinStyle::Freeform), spec, static_cast<int>(std::size(spec)));
    const std::wstring text = spec;
    return {NumberAfter(text, L"vertical_spread=", 24), NumberAfter(text, L"horizontal_spread=", 10),
            NumberAfter(text, L"detail_top_margin=", 8), text.find(L"text(alignment=\"1\")") != std::wstring::npos};
}

// A number of the page, or nothing when the edit holds none or too large a one.
std::optional<int> PageNumber(HWND page, int item)
{
    // GetDlgItemInt returns 0 for an unreadable text as well as for a real 0; only the flag tells
    // them apart.
    BOOL read = FALSE;
    const UINT value = GetDlgItemInt(page, item, &read, FALSE);
    return read && value <= kMostSpread ? std::optional<int>(static_cast<int>(value)) : std::nullopt;
}

} // namespace

HINSTANCE rvp_GetInstance(tagThis*)
{
    return ThisModule();
}

// Turns the settings into a Freeform specification and keeps it as the user's own, which
// rvp_GetStyleSpec then prefers to the built-in row.
BOOL rvp_FormGenerationCallback(tagThis*, const RavelinGenerationSettings* settings)
{
    if (!settings)
        return FALSE;
    // The keys have to stay spelled as GenerationSettings searches for them; otherwise the page
    // would show its defaults instead of what was stored.
    const std::wstring spec = Format(
        L"style(type=freeform vertical_spread=%d horizontal_spread=%d detail_top_margin=%d) "
        L"text(alignment=\"%d\") column(alignment=\"0\")",
        settings->verticalSpread, settings->horizontalSpread, settings->topMargin, settings->labelsRight ? 1 : 0);
    // The entry's name is built as in rvp_GetStyleSpec, from the number of the style, so
    // renumbering RavelinStyle would detach stored entries.
    return shr_ProfilePutString(kSection, Format(L"Style%d", static_cast<int>(RavelinStyle::Freeform)).c_str(),
                                spec.c_str());
}

INT_PTR CALLBACK rvp_FormGenerationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == BN_CLICKED)) {
        // Tells the sheet that the page holds unsaved changes, which enables its Apply button.
        SendMessageW(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
        return TRUE;
    }
    if (message == WM_INITDIALOG) {
        // A property page receives its PROPSHEETPAGEW in lParam, and the caller's record is one
        // step further, in that structure's own lParam.
        auto* record =
            reinterpret_cast<RavelinGenerationPage*>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
        // Later messages do not carry the record, so its address is kept with the window. The
        // record must therefore live as long as the page.
        SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
        const RavelinGenerationSettings shown = GenerationSettings(record ? record->context : nullptr);
        SetDlgItemInt(page, rvp::item::VerticalSpread, static_cast<UINT>(shown.verticalSpread), FALSE);
        SetDlgItemInt(page, rvp::item::HorizontalSpread, static_cast<UINT>(shown.horizontalSpread), FALSE);
        SetDlgItemInt(page, rvp::item::TopMargin, static_cast<UINT>(shown.topMargin), FALSE);
        CheckDlgButton(page, rvp::item::LabelsRight, shown.labelsRight ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    if (message != WM_NOTIFY)
        return FALSE;
    const auto* record = reinterpret_cast<const RavelinGenerationPage*>(GetWindowLongPtrW(page, DWLP_USER));
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.code == PSN_KILLACTIVE) {
        // A spacing that is no number stops the sheet at this page.
        const bool valid = PageNumber(page, rvp::item::VerticalSpread) && PageNumber(page, rvp::item::HorizontalSpread)
                           && PageNumber(page, rvp::item::TopMargin);
        if (!valid)
            MessageBeep(MB_ICONEXCLAMATION);
        // The procedure's return value only says that the notification was handled; the answer
        // itself goes into DWLP_MSGRESULT, where TRUE keeps the page active.
        SetWindowLongPtrW(page, DWLP_MSGRESULT, valid ? FALSE : TRUE);
        return TRUE;
    }
    if (header.code != PSN_APPLY || !record)
        return FALSE;
    // The sheet sends PSN_KILLACTIVE to the active page before PSN_APPLY, so the numbers have
    // normally been checked by now. The fallbacks repeat the defaults of GenerationSettings and
    // should change together with them.
    RavelinGenerationSettings chosen{PageNumber(page, rvp::item::VerticalSpread).value_or(24),
                                     PageNumber(page, rvp::item::HorizontalSpread).value_or(10),
                                     PageNumber(page, rvp::item::TopMargin).value_or(8),
                                     IsDlgButtonChecked(page, rvp::item::LabelsRight) == BST_CHECKED};
    // Copied before the callback runs, so the record holds the choice even when storing it fails.
    if (record->settings)
        *record->settings = chosen;
    // A record without a callback counts as stored. A callback that fails gives PSNRET_INVALID,
    // which keeps the sheet open.
    const bool stored = !record->callback || record->callback(record->context, &chosen);
    SetWindowLongPtrW(page, DWLP_MSGRESULT, stored ? PSNRET_NOERROR : PSNRET_INVALID);
    return TRUE;
}

// The user may keep a specification of his own as "StyleN" of the profile's section.
int rvp_GetStyleSpec(tagThis*, int style, wchar_t* buffer, int size)
{
    // The number comes from the caller and may match no style; the search then ends at the table's
    // end and the result is 0.
    const auto* row = std::ranges::find(kStyleSpecs, static_cast<RavelinStyle>(style), &StyleSpec::style);
    if (row == std::end(kStyleSpecs) || !buffer || size <= 0)
        return 0;
    wchar_t own[2048] = L"";
    shr_ProfileGetString(kSection, Format(L"Style%d", style).c_str(), L"", own, static_cast<int>(std::size(own)));
    // An absent entry and an empty one both lead to the built-in specification.
    const std::wstring spec = own[0] ? own : row->spec;
    // The terminator needs a place too: a specification of 80 characters needs a size of at least
    // 81. When it does not fit, nothing is cut and the buffer stays untouched.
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
    // An absent entry reads as 0, so a profile without these entries yields the same zeros
    // throughout.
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
