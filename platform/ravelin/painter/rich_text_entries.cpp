// What a rich text window in the painter asks of the rich text object it edits: its computed fields, kept as the
// object's compute objects, and the object's changed flag.

#include "kz/ravelin/control.h"
#include "kz/richtext/painter_entries.h"

#include "platform/ravelin/painter/object_columns.h"
#include "support/text.h"

#include <cwctype>

using namespace kz;

namespace {

constexpr int kNewFieldFlags = 0x24;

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
    return text.empty() || text[0] == L'?' ? otherwise : _wtoi(text.c_str());
}

bool Apply(HWND control, const std::wstring& statements)
{
    wchar_t* error = rve_Modify(control, statements.c_str());
    const bool applied = !error || !*error;
    rve_FreeString(error);
    if (applied)
        PRV_RTE_SetNeedSave(control);
    return applied;
}

} // namespace

void PRV_RTE_SetNeedSave(HWND control)
{
    rve_FreeString(rve_Modify(control, L"ravelin.syntax.modified=yes"));
}

int PRV_RTE_GetComputeExpression(HWND control, const wchar_t* name, wchar_t* buffer, int size)
{
    const std::wstring field = OrEmpty(name);
    if (!buffer || size <= 0 || !IsCompute(control, field))
        return 0;
    const std::wstring expression = rvp::DescribeText(control, field + L".expression");
    CopyText(buffer, static_cast<size_t>(size), expression);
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
    if (!valid || report)
        MessageBoxW(page, valid ? L"The expression is valid." : L"The expression is not valid.", L"Verify",
                    MB_OK | (valid ? MB_ICONINFORMATION : MB_ICONWARNING));
    return valid ? 1 : 0;
}

BOOL PRV_RTE_ModifyExpr(HWND control, HWND owner, wchar_t* expression, int size, const wchar_t* name)
{
    return expression && size > 0 && rve_ExpressionDialog(control, owner, name, expression, size, 0) == 0;
}

BOOL PRV_RTE_AddCompute(HWND control, const wchar_t* name, const wchar_t* expression, int flags, int width, int)
{
    const std::wstring field = OrEmpty(name);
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
    return Apply(control, Format(L"%s.expression=%s %s.richtext.flags=%d %s.richtext.width=%d", field.c_str(),
                                 TildeQuoted(OrEmpty(expression)).c_str(), field.c_str(), flags, field.c_str(), width));
}

BOOL PRV_RTE_DeleteCompute(HWND control, const wchar_t* name)
{
    const std::wstring field = OrEmpty(name);
    return IsCompute(control, field) && Apply(control, L"destroy " + field);
}

int PRV_RTE_PtrGet(HWND control, wchar_t* buffer, int size)
{
    std::wstring pointer = rvp::DescribeText(control, L"ravelin.pointer");
    if (pointer.empty() || pointer[0] == L'?')
        pointer = L"ARROW!";
    if (!buffer || size <= 0)
        return 0;
    CopyText(buffer, static_cast<size_t>(size), pointer);
    return static_cast<int>(std::min(pointer.size(), static_cast<size_t>(size - 1)));
}

BOOL PRV_RTE_PtrUpdate(HWND control, const wchar_t* pointer)
{
    return pointer && *pointer && Apply(control, L"ravelin.pointer=" + TildeQuoted(pointer, L'"'));
}

BOOL PRV_RTE_UpdateHeaderFooter(HWND control, int headerFooter)
{
    return Apply(control, headerFooter ? L"ravelin.richtext.headerfooter=yes" : L"ravelin.richtext.headerfooter=no");
}

void PRV_RTE_RedoView(HWND control)
{
    InvalidateRect(control, nullptr, FALSE);
}
