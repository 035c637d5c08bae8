// What a rich text window in the painter asks of the rich text object it edits: its computed fields, kept as the
// object's compute objects; the flags of its columns' fields; its general values and print settings, kept as
// the object's richtext and print properties; the validation and format pages of its fields; its changed flag.

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/richtext/painter_entries.h"
#include "kz/shared/memory.h"

#include "platform/ravelin/painter/object_columns.h"
#include "platform/ravelin/painter/painter_resources.h"
#include "support/text.h"
#include "support/window.h"

#include <cwctype>

using namespace kz;

namespace {

// What the getters answer when a field's object states no flags: the first for computed fields,
// the second for columns.
constexpr int kNewFieldFlags = 0x24;
constexpr int kColumnFieldFlags = 4;

// Names are put unquoted into describe and modify statements, where a space, a dot or an equals
// sign would change what the statement says. So "net_total" and "_a#1" pass, while "2nd", "a.b"
// and empty text do not.
bool IsLanguageName(const std::wstring& name)
{
    if (name.empty() || !(std::iswalpha(name[0]) || name[0] == L'_'))
        return false;
    return std::ranges::all_of(name, [](wchar_t c) { return std::iswalnum(c) || c == L'_' || c == L'$' || c == L'#'; });
}

bool IsCompute(HWND control, const std::wstring& name)
{
    // An object named alone answers its whole statement.
    return IsLanguageName(name) && StartsWithNoCase(rvp::DescribeText(control, name), L"compute(");
}

int NumberOf(HWND control, const std::wstring& property, int otherwise)
{
    const std::wstring text = rvp::DescribeText(control, property);
    // Empty text and an answer that begins with a question mark mean that there is no value, and
    // the caller's default stands. Otherwise "120" gives 120, and text that does not begin with a
    // number gives 0, as _wtoi does.
    return text.empty() || text[0] == L'?' ? otherwise : _wtoi(text.c_str());
}

bool IsColumn(HWND control, const std::wstring& name)
{
    return IsLanguageName(name) && StartsWithNoCase(rvp::DescribeText(control, name), L"column(");
}

bool Apply(HWND control, const std::wstring& statements)
{
    wchar_t* error = rve_Modify(control, statements.c_str());
    // No string and an empty string both mean that the statements were taken. The test has to come
    // before the string is freed.
    const bool applied = !error || !*error;
    rve_FreeString(error);
    // The object is marked as changed only when the change was made, so a refused statement does
    // not ask for a save.
    if (applied)
        PRV_RTE_SetNeedSave(control);
    return applied;
}

} // namespace

void PRV_RTE_SetNeedSave(HWND control)
{
    // Goes to rve_Modify directly: Apply calls this function after each success, so using it here
    // would recurse without end. The answer is freed unread.
    rve_FreeString(rve_Modify(control, L"ravelin.syntax.modified=yes"));
}

int PRV_RTE_GetComputeExpression(HWND control, const wchar_t* name, wchar_t* buffer, int size)
{
    const std::wstring field = OrEmpty(name);
    // A name that is not a computed field answers 0, the same as an empty expression.
    if (!buffer || size <= 0 || !IsCompute(control, field))
        return 0;
    const std::wstring expression = rvp::DescribeText(control, field + L".expression");
    CopyText(buffer, static_cast<size_t>(size), expression);
    // The number of characters that fit beside the terminator: an expression of 10 in a buffer of
    // 8 answers 7, so a result of size - 1 may mean that the text was cut.
    return static_cast<int>(std::min(expression.size(), static_cast<size_t>(size - 1)));
}

int PRV_RTE_GetComputeAttributes(HWND control, const wchar_t* name)
{
    return NumberOf(control, OrEmpty(name) + std::wstring(L".richtext.flags"), kNewFieldFlags);
}

int PRV_RTE_GetComputeWidth(HWND control, const wchar_t* name)
{
    return NumberOf(control, OrEmpty(name) + std::wstring(L".richtext.width"), 0);
}

BOOL PRV_RTE_VerifyComputeName(HWND control, const wchar_t* name)
{
    const std::wstring wanted = OrEmpty(name);
    // Without an object in the control there is nothing to check the name against, so no name is
    // accepted.
    if (!IsLanguageName(wanted) || !rve_GetObjectHandle(control))
        return FALSE;
    // Neither an object of the object (columns shown, texts, computes) nor a column of its data source.
    for (const std::wstring& object : Split(rvp::DescribeText(control, L"ravelin.objects"), L'\t'))
        if (EqualsNoCase(object, wanted))
            return FALSE;
    return std::ranges::none_of(rvp::ObjectColumns(control),
                                [&](const rvp::ObjectColumn& column) { return EqualsNoCase(column.name, wanted); });
}

int PRV_RTE_VerifyExpr(HWND control, HWND page, const wchar_t* expression, int report)
{
    // A search that reaches no row tells only whether the expression reads.
    const bool valid = expression && *expression && rve_Find(control, expression, 1, 0) >= 0;
    // An invalid expression is told to the user whatever "report" says; a valid one only when it
    // is not 0.
    if (!valid || report)
        MessageBoxW(page, valid ? L"The expression is valid." : L"The expression is not valid.", L"Verify",
                    MB_OK | (valid ? MB_ICONINFORMATION : MB_ICONWARNING));
    return valid ? 1 : 0;
}

BOOL PRV_RTE_ModifyExpr(HWND control, HWND owner, wchar_t* expression, int size, const wchar_t* name)
{
    // The buffer carries the expression both ways, into the dialog and back. Only an answer of 0
    // from the dialog counts as a change.
    return expression && size > 0 && rve_ExpressionDialog(control, owner, name, expression, size, 0) == 0;
}

BOOL PRV_RTE_AddCompute(HWND control, const wchar_t* name, const wchar_t* expression, int flags, int width, int)
{
    const std::wstring field = OrEmpty(name);
    // The name is checked again here, so a field cannot be added over an existing object or column
    // even when the caller did not ask first. The last parameter is not used.
    if (!PRV_RTE_VerifyComputeName(control, field.c_str()))
        return FALSE;
    return Apply(control,
                 Format(L"create compute(band=detail name=%s expression=%s richtext.flags=%d richtext.width=%d)",
                        field.c_str(), TildeQuoted(OrEmpty(expression)).c_str(), flags, width));
}

BOOL PRV_RTE_ModifyCompute(HWND control, const wchar_t* name, const wchar_t* expression, int flags, int width, int)
{
    const std::wstring field = OrEmpty(name);
    if (!IsCompute(control, field))
        return FALSE;
    // The three properties go in one call, so there is one answer for all of them and the object
    // is marked as changed once. The field keeps its name.
    return Apply(control, Format(L"%s.expression=%s %s.richtext.flags=%d %s.richtext.width=%d", field.c_str(),
                                 TildeQuoted(OrEmpty(expression)).c_str(), field.c_str(), flags, field.c_str(), width));
}

BOOL PRV_RTE_DeleteCompute(HWND control, const wchar_t* name)
{
    const std::wstring field = OrEmpty(name);
    // The check keeps a column or a text from being destroyed through this entry, since "destroy"
    // is given nothing but the name.
    return IsCompute(control, field) && Apply(control, L"destroy " + field);
}

int PRV_RTE_GetColumnAttributes(HWND control, const wchar_t* name)
{
    return NumberOf(control, OrEmpty(name) + std::wstring(L".richtext.flags"), kColumnFieldFlags);
}

int PRV_RTE_GetColumnWidth(HWND control, const wchar_t* name)
{
    return NumberOf(control, OrEmpty(name) + std::wstring(L".richtext.width"), 0);
}

BOOL PRV_RTE_ModifyColumn(HWND control, const wchar_t* name, int flags, int width)
{
    const std::wstring column = OrEmpty(name);
    // The counterpart of PRV_RTE_ModifyCompute for columns: a computed field's name is refused
    // here, as a column's is there.
    return IsColumn(control, column)
           && Apply(control,
                    Format(L"%s.richtext.flags=%d %s.richtext.width=%d", column.c_str(), flags, column.c_str(), width));
}

namespace {

// Pairs a property with the member that holds it, so that GeneralInit and GeneralUpdate go over
// the same table and cannot disagree. A new yes-or-no value needs one more line in the table and
// no other code.
struct Switch {
    const wchar_t* property;
    int32_t tagRTEGeneral::*value;
};
constexpr Switch kGeneralSwitches[] = {
    {L"wordwrap", &tagRTEGeneral::wordWrap},
    {L"popmenu", &tagRTEGeneral::popMenu},
    {L"displayonly", &tagRTEGeneral::displayOnly},
    {L"pictureframe", &tagRTEGeneral::picturesAsFrame},
    {L"headerfooter", &tagRTEGeneral::headerFooter},
    {L"namesvisible", &tagRTEGeneral::fieldNamesVisible},
    {L"fieldsvisible", &tagRTEGeneral::fieldsVisible},
    {L"controlchars", &tagRTEGeneral::controlChars},
    {L"ruler", &tagRTEGeneral::ruler},
    {L"statusbar", &tagRTEGeneral::statusBar},
    {L"toolbar", &tagRTEGeneral::toolBar},
};
// Like Switch, but for values that are read and written as decimal numbers rather than yes and no.
struct Number {
    const wchar_t* property;
    int32_t tagRTEGeneral::*value;
};
constexpr Number kGeneralNumbers[] = {
    {L"unit", &tagRTEGeneral::unit},
    {L"color", &tagRTEGeneral::backColor},
    {L"fieldcolor", &tagRTEGeneral::fieldColor},
};

std::wstring RichTextProperty(const wchar_t* property)
{
    return std::wstring(L"ravelin.richtext.") + property;
}

} // namespace

void PRV_RTE_GeneralInit(HWND control, tagRTEGeneral* values)
{
    if (!values)
        return;
    for (const Switch& each : kGeneralSwitches) {
        const std::wstring text = rvp::DescribeText(control, RichTextProperty(each.property));
        // "Yes" in any case and "1" turn the member on, and any other value turns it off. Without
        // a value the member keeps what the caller put there, so the structure must be filled with
        // defaults before the call.
        if (!text.empty() && text[0] != L'?')
            values->*each.value = EqualsNoCase(text, L"yes") || text == L"1";
    }
    for (const Number& each : kGeneralNumbers)
        values->*each.value = NumberOf(control, RichTextProperty(each.property), values->*each.value);
}

BOOL PRV_RTE_GeneralUpdate(HWND control, const tagRTEGeneral* values)
{
    if (!values)
        return FALSE;
    // Each statement ends in a space that parts it from the next, as in
    // "ravelin.richtext.wordwrap=yes ravelin.richtext.popmenu=no ". All the values are written,
    // changed or not, in a single call.
    std::wstring statements;
    for (const Switch& each : kGeneralSwitches)
        statements += RichTextProperty(each.property) + (values->*each.value ? L"=yes " : L"=no ");
    for (const Number& each : kGeneralNumbers)
        statements += Format(L"%s=%d ", RichTextProperty(each.property).c_str(), values->*each.value);
    return Apply(control, statements);
}

void PRV_RTE_PrintSpecInit(HWND control, tagRTEPrintSpec* spec)
{
    if (!spec)
        return;
    const std::wstring name = rvp::DescribeText(control, kPrintSpecDocumentName);
    if (!name.empty() && name[0] != L'?')
        CopyText(spec->documentName, std::size(spec->documentName), name);
    // The index picks both the property's name and the member of the spec, and PrintSpecUpdate
    // uses the same pairing. The spec's present number is the default, so a property without a
    // value leaves it as it is.
    for (int index = 0; index < static_cast<int>(std::size(kPrintSpecNumbers)); ++index)
        SetPrintSpecNumber(*spec, index, NumberOf(control, kPrintSpecNumbers[index], PrintSpecNumber(*spec, index)));
}

BOOL PRV_RTE_PrintSpecUpdate(HWND control, const tagRTEPrintSpec* spec)
{
    if (!spec)
        return FALSE;
    // The name sits in an array of fixed size that may be full to its end with no terminator, so
    // the length is bounded by the array.
    const std::wstring name(spec->documentName, wcsnlen(spec->documentName, std::size(spec->documentName)));
    std::wstring statements = std::wstring(kPrintSpecDocumentName) + L"=" + TildeQuoted(name);
    for (int index = 0; index < static_cast<int>(std::size(kPrintSpecNumbers)); ++index)
        statements += Format(L" %s=%d", kPrintSpecNumbers[index], PrintSpecNumber(*spec, index));
    return Apply(control, statements);
}

namespace {

// What a page of the painter edits: one or two properties of a field's object.
struct FieldPage {
    HWND control;
    std::wstring name;
    int dialog;
    std::vector<std::pair<int, std::wstring>> items; // control and the property it shows
};

FieldPage* PageOf(HWND page)
{
    // Null until WM_INITDIALOG has stored the record, so a message that can come earlier has to
    // check it.
    return FromParam<FieldPage>(GetWindowLongPtrW(page, DWLP_USER));
}

std::wstring Property(const FieldPage& page, const std::wstring& property)
{
    std::wstring text = rvp::DescribeText(page.control, page.name + L"." + property);
    // A property without a value shows as an empty box rather than as a question mark.
    return !text.empty() && text[0] == L'?' ? std::wstring() : text;
}

std::wstring ItemText(HWND page, int item)
{
    // The extra character is for the terminator that GetDlgItemTextW writes; the resize to the
    // copied length takes it off again. Text of 5 characters is read into 6 and ends as 5.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(GetDlgItem(page, item))) + 1, L'\0');
    text.resize(static_cast<size_t>(GetDlgItemTextW(page, item, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool ApplyFieldPage(HWND page, const FieldPage& record)
{
    std::wstring statements;
    // Every box of the page is written, so one that the user emptied writes an empty value rather
    // than leaving the old one.
    for (const auto& [item, property] : record.items)
        statements += record.name + L"." + property + L"=" + TildeQuoted(ItemText(page, item)) + L" ";
    // Does not go through Apply, which drops the error text: here the user has to see it. It is
    // copied before it is freed.
    wchar_t* error = rve_Modify(record.control, statements.c_str());
    const std::wstring problem = OrEmpty(error);
    rve_FreeString(error);
    if (!problem.empty()) {
        MessageBoxW(GetParent(page), problem.c_str(), record.name.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    PRV_RTE_SetNeedSave(record.control);
    return true;
}

INT_PTR CALLBACK FieldPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // For a property page lParam is the PROPSHEETPAGEW itself, and the record is in that
        // structure's own lParam, where AddFieldPage put it.
        auto* record = FromParam<FieldPage>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
        SetWindowLongPtrW(page, DWLP_USER, AsParam(record));
        for (const auto& [item, property] : record->items)
            SetDlgItemTextW(page, item, Property(*record, property).c_str());
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == rvp::item::ChooseFieldFormat && HIWORD(wParam) == BN_CLICKED) {
            // Null means that no format was chosen, and the box keeps its text. The chosen string
            // belongs to this procedure, which frees it once the box has its own copy.
            if (wchar_t* chosen = rvp_SelectDisplayFormat(nullptr, GetParent(page))) {
                SetDlgItemTextW(page, rvp::item::FieldFormat, chosen);
                shr_MemFree(nullptr, chosen);
            }
        } else if (HIWORD(wParam) == EN_CHANGE) {
            PropSheet_Changed(GetParent(page), page);
        }
        return FALSE;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY && PageOf(page)) {
            // A dialog procedure answers a notification through DWLP_MSGRESULT and returns TRUE to
            // make it count. When the object refuses the values, the sheet stays open on this page
            // so that they can be corrected.
            SetWindowLongPtrW(page, DWLP_MSGRESULT,
                              ApplyFieldPage(page, *PageOf(page)) ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

UINT CALLBACK ReleaseFieldPage(HWND, UINT message, PROPSHEETPAGEW* page)
{
    // The record is deleted here rather than when the dialog goes, because a page that the user
    // did not open has no dialog but is still released. The answer 1 also matters at creation,
    // where 0 would keep the page from being made.
    if (message == PSPCB_RELEASE)
        delete FromParam<FieldPage>(page->lParam);
    return 1;
}

BOOL AddFieldPage(PROPSHEETHEADERW* sheet, FieldPage* record)
{
    // Takes over the record whatever happens, so a refusal has to delete it. The flag must be set
    // because ppsp shares its place with an array of page handles, and without it the memory does
    // not hold page structures.
    if (!sheet || !sheet->ppsp || !(sheet->dwFlags & PSH_PROPSHEETPAGE)) {
        delete record;
        return FALSE;
    }
    // The page is written behind the last one in the caller's own array, which must be writable
    // and have room for it: with 2 pages, index 2 is filled and the count becomes 3.
    auto& page = const_cast<PROPSHEETPAGEW&>(sheet->ppsp[sheet->nPages++]);
    page = {};
    page.dwSize = sizeof page;
    // Without this flag the sheet ignores pfnCallback, and the record would not be deleted.
    page.dwFlags = PSP_USECALLBACK;
    page.hInstance = ThisModule();
    page.pszTemplate = MAKEINTRESOURCEW(record->dialog);
    page.pfnDlgProc = FieldPageProc;
    page.pfnCallback = ReleaseFieldPage;
    page.lParam = AsParam(record);
    return TRUE;
}

} // namespace

BOOL PRV_RTE_ValidationPropSheet(HWND control, const wchar_t* name, PROPSHEETHEADERW* sheet)
{
    const std::wstring column = OrEmpty(name);
    // Validation belongs to columns, which take input; a computed field gets no such page.
    if (!IsColumn(control, column))
        return FALSE;
    return AddFieldPage(sheet, new FieldPage{control,
                                             column,
                                             rvp::dialog::RichTextValidation,
                                             {{rvp::item::ValidationRule, L"validation"},
                                              {rvp::item::ValidationMessage, L"validationmsg"}}});
}

BOOL PRV_RTE_FormatPropSheet(HWND control, const wchar_t* name, PROPSHEETHEADERW* sheet, int inputField)
{
    const std::wstring field = OrEmpty(name);
    // The caller says which kind of field it means, and a name of the other kind adds no page.
    if (!(inputField ? IsColumn(control, field) : IsCompute(control, field)))
        return FALSE;
    return AddFieldPage(
        sheet, new FieldPage{control, field, rvp::dialog::RichTextFormat, {{rvp::item::FieldFormat, L"format"}}});
}

BOOL PRV_RTE_BackColorUpdate(HWND control, int)
{
    // The selected text's background is the document's: the object only learns that its document changed.
    PRV_RTE_SetNeedSave(control);
    return TRUE;
}

BOOL PRV_RTE_IFBackColorUpdate(HWND control, int color)
{
    // Writes the same property as the fieldcolor entry of kGeneralNumbers, so GeneralInit reads
    // the new colour back.
    return Apply(control, Format(L"%s=%d", RichTextProperty(L"fieldcolor").c_str(), color));
}

int PRV_RTE_PtrGet(HWND control, wchar_t* buffer, int size)
{
    std::wstring pointer = rvp::DescribeText(control, L"ravelin.pointer");
    // An object that names no pointer answers the arrow, so the caller gets a usable name in
    // either case.
    if (pointer.empty() || pointer[0] == L'?')
        pointer = L"ARROW!";
    if (!buffer || size <= 0)
        return 0;
    CopyText(buffer, static_cast<size_t>(size), pointer);
    // Counts what fits without the terminator: "ARROW!" in a buffer of 4 answers 3.
    return static_cast<int>(std::min(pointer.size(), static_cast<size_t>(size - 1)));
}

BOOL PRV_RTE_PtrUpdate(HWND control, const wchar_t* pointer)
{
    // An empty name is refused rather than written, so this entry cannot clear the pointer.
    return pointer && *pointer && Apply(control, L"ravelin.pointer=" + TildeQuoted(pointer, L'"'));
}

BOOL PRV_RTE_UpdateHeaderFooter(HWND control, int headerFooter)
{
    // Changes this one switch and leaves the other general values alone, unlike GeneralUpdate,
    // which writes them all.
    return Apply(control, headerFooter ? L"ravelin.richtext.headerfooter=yes" : L"ravelin.richtext.headerfooter=no");
}

void PRV_RTE_RedoView(HWND control)
{
    // Only marks the window for painting, which happens with its next WM_PAINT. The background is
    // not erased first, which avoids flicker.
    InvalidateRect(control, nullptr, FALSE);
}
