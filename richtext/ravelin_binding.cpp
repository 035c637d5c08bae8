// A rich text window that shows the rows of a Ravelin control: either the control's rich text presentation (its
// events go to the control's parent as the control's own) or a window that shares the control's data. Input fields
// named like the control's columns show the values of the current row, computed fields the values of their
// expressions, and the row moves.

#include "kz/ravelin/control.h"
#include "richtext/exports_internal.h"
#include "support/ravelin_text.h"
#include "support/text.h"

using namespace kz;
using namespace kz::rtc;

namespace {

HWND RavelinOf(const tagRTCInstance& instance)
{
    const HWND control = reinterpret_cast<HWND>(instance.rv_object);
    return IsWindow(control) ? control : nullptr;
}

int RowCount(const tagRTCInstance& instance)
{
    const HWND control = RavelinOf(instance);
    return control ? static_cast<int>(SendMessageW(control, rvm::GetRowCount, 0, 0)) : -1;
}

std::wstring Describe(HWND control, const std::wstring& property)
{
    std::wstring value = RavelinValue(control, property);
    while (!value.empty() && (value.back() == L'\n' || value.back() == L'\r'))
        value.pop_back();
    return value;
}

std::wstring Cell(HWND control, int row, int column)
{
    const int length = rve_GetItemStringLength(control, row, column);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<size_t>(length), L'\0');
    rve_GetItemString(control, row, column, text.data(), length + 1);
    return text;
}

bool Shares(const tagRTCInstance& instance)
{
    return instance.shared_data || instance.rv_bound;
}

// Every bound field shows "??": there is no row to show.
void ShowNoRow(HWND window, tagRTCInstance& instance)
{
    instance.current_row = 0;
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    for (auto& entry : instance.fields.entries)
        if (entry.column > 0 || entry.definition)
            WriteFieldData(instance, entry.id, L"??");
    FireRavelinEvent(window, instance, ravelin_event::RowChanged, {0});
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
}

// The computed fields of a presentation are the compute objects of the control's object.
void TakeComputes(tagRTCInstance& instance, HWND control)
{
    const std::wstring objects = Describe(control, L"ravelin.objects");
    size_t at = 0;
    while (at <= objects.size()) {
        size_t end = objects.find(L'\t', at);
        if (end == std::wstring::npos)
            end = objects.size();
        const std::wstring name = objects.substr(at, end - at);
        at = end + 1;
        if (name.empty())
            continue;
        const std::wstring expression = Describe(control, name + L".expression");
        if (expression.empty())
            continue;
        const int id = instance.fields.Add(FieldKeyName(name), true);
        if (FieldEntry* entry = instance.fields.Find(id))
            entry->definition = FieldDefinition{name, expression, {}};
    }
}

// Moves the text to its top, where a row's document begins.
void ScrollTop(tagRTCInstance& instance)
{
    SendMessageW(instance.hwnd_text, WM_VSCROLL, SB_TOP, 0);
}

} // namespace

namespace kz::rtc {

LRESULT FireRavelinEvent(HWND window, const tagRTCInstance& instance, int code, std::initializer_list<LPARAM> arguments)
{
    const HWND control = RavelinOf(instance);
    if (!instance.rv_bound || !control || !GetParent(control) || GetParent(control) == window)
        return 0;
    WPARAM index = 0;
    for (const LPARAM argument : arguments)
        if (!SendMessageW(control, rvm::SetEventArgument, index++, argument))
            break;
    return SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                        reinterpret_cast<LPARAM>(control));
}

bool FillCurrentRow(tagRTCInstance& instance)
{
    const HWND control = RavelinOf(instance);
    const int rows = RowCount(instance);
    if (rows < 1) {
        instance.current_row = 0;
        for (auto& entry : instance.fields.entries)
            if (entry.column > 0 || entry.definition)
                WriteFieldData(instance, entry.id, L"??");
        return false;
    }
    instance.current_row = std::clamp(instance.current_row, 1, rows);
    bool expanded = false;
    for (auto& entry : instance.fields.entries) {
        if (entry.column > 0) {
            WriteFieldData(instance, entry.id, Cell(control, instance.current_row, entry.column).c_str());
        } else if (entry.definition) {
            const auto value = EvaluateComputed(instance, entry);
            if (!value)
                continue;
            if (HoldsPageNumbers(*value))
                expanded = ExpandPageNumbers(instance, entry, *value) || expanded;
            else
                WriteFieldData(instance, entry.id, value->c_str());
        }
    }
    return expanded;
}

void TieFieldsToColumns(tagRTCInstance& instance)
{
    const HWND control = reinterpret_cast<HWND>(instance.rv_object);
    if (!IsWindow(control))
        return;
    const int columns = _wtoi(Describe(control, L"ravelin.column.count").c_str());
    instance.rv_column_count = columns;
    for (int column = 1; column <= columns; ++column) {
        const std::wstring name = Describe(control, L"#" + std::to_wstring(column) + L".name");
        if (name.empty())
            continue;
        // A presentation shows the columns its document names; a window that shares the data takes them all.
        const int id = instance.fields.Add(FieldKeyName(name), !instance.rv_bound);
        if (FieldEntry* entry = instance.fields.Find(id))
            entry->column = static_cast<short>(column);
    }
}

std::wstring RavelinCell(const tagRTCInstance& instance, int row, int column)
{
    const HWND control = RavelinOf(instance);
    return control ? Cell(control, row, column) : std::wstring();
}

void ScanRavelinFields(tagRTCInstance& instance)
{
    const HWND control = RavelinOf(instance);
    if (!control)
        return;
    TieFieldsToColumns(instance);
    TakeComputes(instance, control);
}

int BindRavelin(HWND window, tagRTCInstance& instance, intptr_t object, bool announce)
{
    const HWND control = reinterpret_cast<HWND>(object);
    if (!IsWindow(control))
        return -1;
    instance.rv_object = object;
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    const int rows = RowCount(instance);
    instance.current_row = rows >= 0 ? 1 : 0;
    TieFieldsToColumns(instance);
    if (!instance.shared_data)
        TakeComputes(instance, control);
    if (FillCurrentRow(instance))
        ScrollTop(instance);
    instance.data_filled = true;
    if (announce)
        FireRavelinEvent(window, instance, ravelin_event::RowChanged, {1});
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    return 1;
}

} // namespace kz::rtc

int RTC_RVShareData(HWND window, intptr_t object)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    instance->shared_data = true;
    return BindRavelin(window, *instance, object);
}

namespace {

// Shows a row of the control, from the top of its document when page numbers were laid out again.
void ShowRow(HWND window, tagRTCInstance& instance, int row)
{
    instance.current_row = row;
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    if (FillCurrentRow(instance))
        ScrollTop(instance);
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
}

// The next or prior row; the control's parent hears of it only when the row changed.
int StepRow(HWND window, int step)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !Shares(*instance))
        return -1;
    const int before = instance->current_row;
    ShowRow(window, *instance, std::max(before + step, 1));
    if (instance->current_row != before)
        FireRavelinEvent(window, *instance, ravelin_event::RowChanged, {instance->current_row});
    return instance->current_row;
}

} // namespace

int RTC_ScrollToRow(HWND window, int row)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || row < 0 || !Shares(*instance))
        return -1;
    ScrollTop(*instance);
    ShowRow(window, *instance, std::max(row, 1));
    FireRavelinEvent(window, *instance, ravelin_event::RowChanged, {instance->current_row});
    return 1;
}

int RTC_ScrollNextRow(HWND window)
{
    return StepRow(window, 1);
}

int RTC_ScrollPriorRow(HWND window)
{
    return StepRow(window, -1);
}

int RTC_ScrollNextPage(HWND window)
{
    return RTC_ScrollPage(window, 1);
}

int RTC_ScrollPriorPage(HWND window)
{
    return RTC_ScrollPage(window, -1);
}

namespace kz::rtc {

namespace {

// The named field at the caret, or null.
FieldEntry* FieldAtCaret(tagRTCInstance& instance)
{
    CKZTxText& text = TextOf(instance);
    const int field = text.GetShort(L"FieldAtInputPos", -1);
    const int id = field > 0 ? instance.fields.AtPosition(field, text.PartAtInput()) : -1;
    return id >= 10 ? instance.fields.Find(id) : nullptr;
}

std::wstring BareName(const FieldEntry& entry)
{
    return ToLower(entry.name.substr(1, entry.name.size() - 2));
}

LRESULT Forward(const tagRTCInstance& instance, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND control = RavelinOf(instance);
    return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

// The control of a presentation is the one whose handle its creator put into the window's first word.
void TakeObjectFromWindow(HWND window, tagRTCInstance& instance)
{
    if (instance.rv_object == 0 && instance.rv_bound)
        instance.rv_object = GetWindowLongPtrW(window, 0);
}

// Prints one document a row with the window's settings; the control names the document.
LRESULT PrintRows(HWND window, tagRTCInstance& instance, WPARAM wParam, LPARAM lParam)
{
    tagRTCPrintSettings settings{};
    const std::wstring name = RavelinOf(instance) ? Describe(RavelinOf(instance), kPrintSpecDocumentName) : L"";
    settings.documentName = name.empty() ? instance.print.documentName.c_str() : name.c_str();
    settings.range = instance.print.range.c_str();
    settings.copies = instance.print.copies;
    settings.collate = instance.print.collate;
    settings.orientation = instance.print.orientation;
    // The object's print settings give the orientation, and may ask for the print dialog first.
    tagRTEPrintSpec spec{};
    if (ReadPresentationSpec(instance, spec)) {
        if (spec.orientation == 1 || spec.orientation == 2)
            settings.orientation = spec.orientation;
        if (spec.prompt)
            settings.options[4] = 1;
    }
    return RTC_Print(window, nullptr, &settings, lParam != 0 || (wParam & 1) ? 1 : 0);
}

LRESULT GoToCell(HWND window, tagRTCInstance& instance, int column, int row)
{
    const int columns = instance.rv_column_count;
    if (column < 0) {
        // -n: the first column of 1 to n that there is.
        const int last = -column;
        column = 0;
        for (int each = 1; each <= last && !column; ++each)
            if (each <= columns)
                column = each;
    }
    if (column < 1 || column > columns)
        return -1;
    instance.current_column = column;
    instance.current_row = row;
    RTC_ScrollToRow(window, row);
    const std::wstring name = Describe(RavelinOf(instance), L"#" + std::to_wstring(column) + L".name");
    RTC_IFLocate(window, 3, name.c_str());
    return 1;
}

// The row operations: a row deleted from, or inserted into, the control; the current row follows.
LRESULT DeleteRow(HWND window, tagRTCInstance& instance, int row)
{
    const int rows = RowCount(instance);
    if (rows < 1)
        return -1;
    if (row == 0)
        row = instance.current_row;
    if (row < 0 || row > rows || Forward(instance, rvm::DeleteRow, 0, row) < 0)
        return -1;
    instance.current_row = row == 1 ? 1 : row - 1;
    // The last row gone, no row shows, which the control's parent hears of; then of the current row, which is none.
    if (RowCount(instance) < 1) {
        ShowNoRow(window, instance);
    } else {
        SendMessageW(window, WM_SETREDRAW, FALSE, 0);
        if (FillCurrentRow(instance))
            ScrollTop(instance);
        SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    }
    FireRavelinEvent(window, instance, ravelin_event::RowChanged, {instance.current_row});
    return 1;
}

LRESULT InsertRow(HWND window, tagRTCInstance& instance, LPARAM before)
{
    if (!RavelinOf(instance))
        BindRavelin(window, instance, GetWindowLongPtrW(window, 0), false);
    const int row = static_cast<int>(Forward(instance, rvm::InsertRow, 0, before));
    if (row <= 0)
        return -1;
    instance.current_row = row;
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    // A new row has nothing in it yet.
    for (auto& entry : instance.fields.entries)
        WriteFieldData(instance, entry.id, L"??");
    FireRavelinEvent(window, instance, ravelin_event::RowChanged, {instance.current_row});
    RefreshComputedFields(instance, false);
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    return row;
}

bool AnyColumnUpdates(const tagRTCInstance& instance)
{
    const HWND control = RavelinOf(instance);
    for (int column = 1; control && column <= instance.rv_column_count; ++column)
        if (EqualsNoCase(Describe(control, L"#" + std::to_wstring(column) + L".update"), L"yes"))
            return true;
    return false;
}

} // namespace

bool RavelinMessage(HWND window, tagRTCInstance& instance, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    CKZTxText& text = TextOf(instance);
    if (message >= rtcmsg::RefusedFirst && message <= rtcmsg::RefusedLast) {
        result = -1;
        return true;
    }
    switch (message) {
    case rtcmsg::PrintRows: result = PrintRows(window, instance, wParam, lParam); return true;
    case 1304:
    case 1305:
    case 1309:
    case rvm::SetFilter:
    case rvm::GetRowCount:
    case 1321:
    case 1322:
    case 1323:
    case 1328:
    case 1339:
    case 1340:
    case 1341: result = Forward(instance, message, wParam, lParam); return true;
    case rtcmsg::DataAttached:
        // Data attached: the control has rows to show.
        TakeObjectFromWindow(window, instance);
        result = RowCount(instance);
        if (result > 0) {
            instance.data_attached = true;
            BindRavelin(window, instance, instance.rv_object);
            if (RTC_IsPreview(window) == 1)
                RTC_Preview(window, 0);
            ScrollTop(instance);
        }
        text.SetSelStart(0);
        return true;
    case rvm::DeleteRow: result = DeleteRow(window, instance, static_cast<int>(lParam)); return true;
    case rvm::Sort:
    case rvm::Filter:
        Forward(instance, message, wParam, lParam);
        RTC_ScrollToRow(window, 1);
        result = 0;
        return true;
    case rvm::InsertRow: result = InsertRow(window, instance, lParam); return true;
    case rvm::GetColumn:
    case rvm::GetClickedColumn:
        if (FieldEntry* entry = FieldAtCaret(instance))
            result = wParam == 0 ? entry->column : reinterpret_cast<LRESULT>(instance.HandOut(BareName(*entry)));
        else
            result = 0;
        return true;
    case 1315:
    case 3047:
        if (RowCount(instance) > 0) {
            result = RTC_ScrollToRow(window, static_cast<int>(lParam));
        } else {
            ShowNoRow(window, instance);
            result = 0;
        }
        return true;
    case rtcmsg::RefillRow:
        // The control's rows changed: the current one is shown as it is now.
        if (RavelinOf(instance) && instance.data_filled)
            FillCurrentRow(instance);
        text.CallMethod(L"Refresh", nullptr, 0, nullptr);
        result = 0;
        return true;
    case rvm::Reset:
        Forward(instance, message, wParam, lParam);
        ShowNoRow(window, instance);
        result = 0;
        return true;
    case 1330:
        Forward(instance, message, wParam, lParam);
        ScanRavelinFields(instance);
        result = 0;
        return true;
    case rvm::IsSelected: result = lParam == instance.current_row; return true;
    case rvm::AcceptText:
        if (FieldAtCaret(instance))
            SendMessageW(instance.hwnd_text, WM_KEYDOWN, VK_RETURN, 0);
        result = 0;
        return true;
    case rvm::GetEditWindow: result = reinterpret_cast<LRESULT>(window); return true;
    case rtcmsg::AnyColumnUpdates: result = AnyColumnUpdates(instance); return true;
    case rtcmsg::RowState: result = instance.current_row < 1 ? -1 : 0; return true;
    case 3102:
        if (lParam == instance.current_row)
            RTC_ScrollToRow(window, instance.current_row);
        result = 0;
        return true;
    case rtcmsg::SaveField: {
        const FieldEntry* entry = instance.fields.Find(static_cast<int>(wParam));
        const HWND control = RavelinOf(instance);
        result = entry && entry->column > 0 && control && instance.current_row > 0
                 && rve_SetItem(control, instance.current_row, entry->column, entry->data.c_str()) == TRUE;
        return true;
    }
    case 3106:
        TakeObjectFromWindow(window, instance);
        ScanRavelinFields(instance);
        if (instance.rv_bound && instance.current_row > 0)
            RTC_ScrollToRow(window, instance.current_row);
        result = 0;
        return true;
    case rtcmsg::RowsBeyondData: result = std::max<LRESULT>(1, instance.current_row - RowCount(instance)); return true;
    case rtcmsg::GoToCell:
        result = GoToCell(window, instance, static_cast<int>(wParam), static_cast<int>(lParam));
        return true;
    default: return false;
    }
}

bool ReadPresentationSpec(const tagRTCInstance& instance, tagRTEPrintSpec& spec)
{
    const HWND control = instance.rv_bound ? RavelinOf(instance) : nullptr;
    if (!control)
        return false;
    if (const std::wstring name = Describe(control, kPrintSpecDocumentName); !name.empty())
        CopyText(spec.documentName, std::size(spec.documentName), name);
    for (int index = 0; index < static_cast<int>(std::size(kPrintSpecNumbers)); ++index)
        if (const auto number = ParseInt(Describe(control, kPrintSpecNumbers[index])))
            SetPrintSpecNumber(spec, index, *number);
    return true;
}

void WritePresentationSpec(const tagRTCInstance& instance, const tagRTEPrintSpec& spec, bool marginsOnly)
{
    const HWND control = instance.rv_bound ? RavelinOf(instance) : nullptr;
    if (!control)
        return;
    std::wstring statements;
    if (!marginsOnly) {
        const std::wstring name(spec.documentName, wcsnlen(spec.documentName, std::size(spec.documentName)));
        statements = std::wstring(kPrintSpecDocumentName) + L"=" + TildeQuoted(name);
    }
    // The margins come first.
    const int count = marginsOnly ? 4 : static_cast<int>(std::size(kPrintSpecNumbers));
    for (int index = 0; index < count; ++index)
        statements += Format(L" %s=%d", kPrintSpecNumbers[index], PrintSpecNumber(spec, index));
    rve_FreeString(rve_Modify(control, statements.c_str()));
}

std::wstring PresentationPointer(const tagRTCInstance& instance)
{
    const HWND control = instance.rv_bound ? RavelinOf(instance) : nullptr;
    std::wstring pointer = control ? Describe(control, L"ravelin.pointer") : L"";
    if (pointer.size() >= 2 && pointer.front() == L'"' && pointer.back() == L'"')
        pointer = pointer.substr(1, pointer.size() - 2);
    return pointer;
}

void SetPresentationUnit(const tagRTCInstance& instance, int unit)
{
    if (const HWND control = instance.rv_bound ? RavelinOf(instance) : nullptr)
        rve_FreeString(rve_Modify(control, (L"ravelin.richtext.unit=" + std::to_wstring(unit)).c_str()));
}

void SetPresentationPointer(const tagRTCInstance& instance, const std::wstring& pointer)
{
    if (const HWND control = instance.rv_bound ? RavelinOf(instance) : nullptr)
        rve_FreeString(rve_Modify(control, (L"ravelin.pointer=" + TildeQuoted(pointer, L'"')).c_str()));
}

} // namespace kz::rtc
