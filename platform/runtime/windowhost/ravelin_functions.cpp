// Rows and columns count from 1; a column is named by its number or its name. Unless it has something else to
// tell, a function gives 1 when it worked and -1 when it did not.
#include "platform/runtime/windowhost/ravelin_functions.h"

#include "kz/ravelin/control.h"
#include "kz/ravelin/graph.h"
#include "platform/runtime/interpreter/embedded_sql.h"
#include "platform/runtime/model/conversion.h"
#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/live_control.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr int kFailed = -1;

// Takes over a string that the engine allocated: the copy is made first, then the engine's memory
// is released, so the pointer is dead after the call. The results of rve_Modify, rve_Describe and
// rve_GetLastError all pass through here.
std::wstring Taken(wchar_t* text)
{
    const std::wstring copy = OrEmpty(text);
    rve_FreeString(text);
    return copy;
}

// Null when the calling object has no live control, or when that control has no window.
HWND Grid(const NativeCall& call)
{
    const auto control = LiveControl::Of(call.self);
    return control ? control->Window() : nullptr;
}

// The value's type decides, not its content: a string goes to the engine to be looked up as a
// name, anything else is read as the column's number.
int Column(HWND grid, const Value& column)
{
    return column.Type() == datatype::String ? rve_ColumnNumber(grid, column.AsText().c_str()) : column.AsInt();
}

// A negative length comes back as empty text. A caller that must tell a null cell from an empty
// one therefore asks for the length itself first.
std::wstring Text(HWND grid, int row, int column)
{
    const int length = rve_GetItemStringLength(grid, row, column);
    if (length < 0)
        return {};
    std::wstring text(static_cast<size_t>(length), L'\0');
    // The size passed counts the terminating null, which lands on the string's own terminator. For
    // a text of 5 letters the string holds 5 and the engine is told 6.
    rve_GetItemString(grid, row, column, text.data(), length + 1);
    return text;
}

// Makes a function of an operation on the control's window; a control that is not shown gives -1.
template <Value (*Operation)(HWND, NativeCall&)>
void OnGrid(NativeCall& call)
{
    // The window is looked up anew at each call and a null one ends here, so the operations use
    // their window without testing it.
    const HWND grid = Grid(call);
    call.result = grid ? Operation(grid, call) : Value::Whole(kFailed);
}

// The lParam comes before the wParam, the reverse of SendMessageW, because the callers here need
// at most an lParam.
Value Message(HWND grid, UINT message, LPARAM lParam = 0, WPARAM wParam = 0)
{
    return Value::Whole(static_cast<std::int64_t>(SendMessageW(grid, message, wParam, lParam)));
}

Value InsertRow(HWND grid, NativeCall& call)
{
    return Message(grid, rvm::InsertRow, call.arguments[0].AsInt());
}

Value DeleteRow(HWND grid, NativeCall& call)
{
    const int row = call.arguments[0].AsInt();
    // With 5 rows, -1 and 6 are refused here, while 0 to 5 go on to the control.
    if (row < 0 || row > SendMessageW(grid, rvm::GetRowCount, 0, 0))
        return Value::Whole(kFailed);
    SendMessageW(grid, rvm::DeleteRow, 0, row);
    return Value::Whole(1);
}

Value RowCount(HWND grid, NativeCall&)
{
    return Message(grid, rvm::GetRowCount);
}

Value GetRow(HWND grid, NativeCall&)
{
    return Message(grid, rvm::GetRow);
}

Value SetRow(HWND grid, NativeCall& call)
{
    // The cursor stays in its column when the row changes. The engine wants a whole cell, so a
    // current column of 0 or less is raised to 1.
    const int column = std::max(static_cast<int>(SendMessageW(grid, rvm::GetColumn, 0, 0)), 1);
    return Value::Whole(rve_SetCurrentCell(grid, call.arguments[0].AsInt(), column) ? 1 : kFailed);
}

Value GetItemString(HWND grid, NativeCall& call)
{
    const int row = call.arguments[0].AsInt();
    const int column = Column(grid, call.arguments[1]);
    // Asked before the text is read, since Text would turn the null into an empty string.
    if (rve_GetItemStringLength(grid, row, column) < 0)
        return Value::Null(datatype::String);
    return Value::Text(Text(grid, row, column));
}

Value GetItemNumber(HWND grid, NativeCall& call)
{
    double value = 0;
    const int found = rve_GetItemValue(grid, call.arguments[0].AsInt(), Column(grid, call.arguments[1]), &value);
    // Here 0 means success, and only then is the value used; any other answer becomes a null
    // double.
    return found == 0 ? Value::Float(value) : Value::Null(datatype::Double);
}

Value GetItemDate(HWND grid, NativeCall& call)
{
    const std::wstring text = Text(grid, call.arguments[0].AsInt(), Column(grid, call.arguments[1]));
    SYSTEMTIME date{};
    // All three numbers must be read, so an empty cell gives null. What follows them is ignored:
    // 2024-03-05 10:20:00 reads as 2024-03-05, and the time fields keep the zeros set above.
    if (swscanf(text.c_str(), L"%hu-%hu-%hu", &date.wYear, &date.wMonth, &date.wDay) != 3)
        return Value::Null(datatype::Date);
    return Value::Whole(MomentOf(date), datatype::Date);
}

// A cell read from its text in the type given; null when it is empty or holds no such value.
Value GetItemMoment(HWND grid, NativeCall& call, TypeId type)
{
    const int row = call.arguments[0].AsInt();
    const int column = Column(grid, call.arguments[1]);
    // A null cell and a text that cannot be parsed both end as an empty optional, so one line
    // below answers for both.
    const std::optional<Value> moment =
        rve_GetItemStringLength(grid, row, column) < 0 ? std::nullopt : ParseMoment(Text(grid, row, column), type);
    return moment ? *moment : Value::Null(type);
}

Value GetItemDateTime(HWND grid, NativeCall& call)
{
    return GetItemMoment(grid, call, datatype::DateTime);
}

Value GetItemTime(HWND grid, NativeCall& call)
{
    return GetItemMoment(grid, call, datatype::Time);
}

Value GetItemDecimal(HWND grid, NativeCall& call)
{
    const int row = call.arguments[0].AsInt();
    const int column = Column(grid, call.arguments[1]);
    const std::optional<Value> number =
        rve_GetItemStringLength(grid, row, column) < 0 ? std::nullopt : ParseNumber(Text(grid, row, column));
    // A number that was parsed as a decimal is returned untouched; a detour through double could
    // cost it digits.
    if (number && number->Type() == datatype::Decimal)
        return *number;
    // Other kinds of number are converted by way of double. A null cell, a text that is no number
    // and a failed conversion all arrive at the same null.
    const std::optional<Value> decimal = number ? MakeDecimal(number->AsDouble()) : std::nullopt;
    return decimal ? *decimal : Value::Null(datatype::Decimal);
}

// Dates and times go as the engine writes them; other values as their text.
std::wstring ItemText(const Value& value)
{
    const TypeId type = value.Type();
    if (type == datatype::Date || type == datatype::DateTime || type == datatype::Time) {
        // The parts are padded with zeros and run from the largest to the smallest, so 9:07 on 5
        // March 2024 goes as 2024-03-05 09:07:00. GetItemDate reads its date in the same order.
        const SYSTEMTIME time = CalendarTimeOf(value.AsWhole());
        if (type == datatype::Date)
            return Format(L"%04d-%02d-%02d", time.wYear, time.wMonth, time.wDay);
        if (type == datatype::Time)
            return Format(L"%02d:%02d:%02d", time.wHour, time.wMinute, time.wSecond);
        return Format(L"%04d-%02d-%02d %02d:%02d:%02d", time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
                      time.wSecond);
    }
    // Numbers and strings that are null go as empty text, before the lines below would read a
    // value out of them.
    if (value.IsNull())
        return L"";
    // Fifteen significant digits write 0.1 as 0.1, where seventeen would give 0.10000000000000001.
    // From 1e15 on the text has an exponent, as in 1e+15.
    if (type == datatype::Real || type == datatype::Double || type == datatype::Decimal)
        return Format(L"%.15g", value.AsDouble());
    if (type == datatype::String || type == datatype::Character || type == datatype::Any)
        return value.AsText();
    return std::to_wstring(value.AsWhole());
}

// Whatever its type, the value reaches the engine as text made by ItemText.
Value SetItem(HWND grid, NativeCall& call)
{
    const bool set = rve_SetItem(grid, call.arguments[0].AsInt(), Column(grid, call.arguments[1]),
                                 ItemText(call.arguments[2]).c_str());
    return Value::Whole(set ? 1 : kFailed);
}

// The script gets the engine's own answer as text, not 1 or -1. SetSort makes the same call and
// takes an empty answer as success.
Value Modify(HWND grid, NativeCall& call)
{
    return Value::Text(Taken(rve_Modify(grid, call.arguments[0].AsText().c_str())));
}

Value Describe(HWND grid, NativeCall& call)
{
    return Value::Text(Taken(rve_Describe(grid, call.arguments[0].AsText().c_str())));
}

Value SetFilter(HWND grid, NativeCall& call)
{
    const std::wstring& filter = call.arguments[0].AsText();
    // This message answers 0 when it worked, which is turned into the script's 1. SendMessageW
    // returns only after the control has handled the message, so the pointer to the text stays
    // valid long enough.
    return Message(grid, rvm::SetFilter, AsParam(filter.c_str())).AsInt() == 0 ? Value::Whole(1)
                                                                               : Value::Whole(kFailed);
}

Value Filter(HWND grid, NativeCall&)
{
    SendMessageW(grid, rvm::Filter, 0, 0);
    return Value::Whole(1);
}

Value SetSort(HWND grid, NativeCall& call)
{
    // The order is set as a property through rve_Modify, not by a message. Quoting keeps a
    // quotation mark inside the expression from ending the property's value early.
    const std::wstring sort = L"ravelin.table.sort=" + TildeQuoted(call.arguments[0].AsText(), L'"');
    return Value::Whole(Taken(rve_Modify(grid, sort.c_str())).empty() ? 1 : kFailed);
}

Value Sort(HWND grid, NativeCall&)
{
    SendMessageW(grid, rvm::Sort, 0, 0);
    return Value::Whole(1);
}

Value Reset(HWND grid, NativeCall&)
{
    SendMessageW(grid, rvm::Reset, 0, 0);
    return Value::Whole(1);
}

Value AcceptText(HWND grid, NativeCall&)
{
    // Only a negative answer counts as a refusal; 0 is a success.
    return Value::Whole(SendMessageW(grid, rvm::AcceptText, 0, 0) < 0 ? kFailed : 1);
}

// The control reads and writes through the transaction's connection, which the transaction keeps.
Value SetTransObject(HWND grid, NativeCall& call)
{
    Object* transaction = ValidObject(call.arguments[0]);
    // Stays null both for a missing transaction object and for one without a connection, so the
    // branch below handles the two together.
    db::tagDBRequest* connection = transaction ? sql::ConnectionOf(*transaction) : nullptr;
    if (!connection) {
        // The control lets go of any transaction it had before, so that a failed call does not
        // leave it working through the earlier one.
        rve_ReleaseTransaction(grid);
        // The script finds the reason in its transaction object; without an object there is
        // nowhere to put it.
        if (transaction)
            transaction->Set(L"SQLErrText", Value::Text(L"The transaction is not connected."));
        return Value::Whole(kFailed);
    }
    return Value::Whole(rve_SetTransaction(grid, connection) ? 1 : kFailed);
}

Value Retrieve(HWND grid, NativeCall& call)
{
    std::vector<std::wstring> texts;
    // Takes as many arguments as the call has, which lets one function serve the declarations with
    // none to three of them.
    for (const Value& argument : call.arguments)
        texts.push_back(ItemText(argument));
    // The pointers are taken only once all the texts are in place, as a growing vector moves its
    // strings. Both vectors live until rve_Retrieve has returned.
    const std::vector<const wchar_t*> pointers = Pointers(texts);
    return Value::Whole(rve_Retrieve(grid, pointers.data(), static_cast<int>(pointers.size())));
}

Value Update(HWND grid, NativeCall&)
{
    return Value::Whole(rve_Update(grid));
}

// 1 when the rows have gone to the printer, -1 when there is none or the job failed.
Value Print(HWND grid, NativeCall&)
{
    return Value::Whole(rve_Print(grid, nullptr) > 0 ? 1 : -1);
}

// Each row ties a declaration to its operation. The order of the declared parameters is the order
// of call.arguments, so changing one means changing the indexes in the operation. Declarations
// that differ only in the column's type share an operation, because Column tells the two apart.
constexpr SystemFunction kFunctions[] = {
    {L"long InsertRow(long row)", OnGrid<InsertRow>},
    {L"integer DeleteRow(long row)", OnGrid<DeleteRow>},
    {L"long RowCount()", OnGrid<RowCount>},
    {L"long GetRow()", OnGrid<GetRow>},
    {L"integer SetRow(long row)", OnGrid<SetRow>},
    {L"string GetItemString(long row, integer column)", OnGrid<GetItemString>},
    {L"string GetItemString(long row, string column)", OnGrid<GetItemString>},
    {L"double GetItemNumber(long row, integer column)", OnGrid<GetItemNumber>},
    {L"double GetItemNumber(long row, string column)", OnGrid<GetItemNumber>},
    {L"date GetItemDate(long row, integer column)", OnGrid<GetItemDate>},
    {L"date GetItemDate(long row, string column)", OnGrid<GetItemDate>},
    {L"datetime GetItemDateTime(long row, integer column)", OnGrid<GetItemDateTime>},
    {L"datetime GetItemDateTime(long row, string column)", OnGrid<GetItemDateTime>},
    {L"time GetItemTime(long row, integer column)", OnGrid<GetItemTime>},
    {L"time GetItemTime(long row, string column)", OnGrid<GetItemTime>},
    {L"decimal GetItemDecimal(long row, integer column)", OnGrid<GetItemDecimal>},
    {L"decimal GetItemDecimal(long row, string column)", OnGrid<GetItemDecimal>},
    {L"integer SetItem(long row, integer column, readonly any value)", OnGrid<SetItem>},
    {L"integer SetItem(long row, string column, readonly any value)", OnGrid<SetItem>},
    {L"string Modify(string modstring)", OnGrid<Modify>},
    {L"string Describe(string propertylist)", OnGrid<Describe>},
    {L"integer SetFilter(string format)", OnGrid<SetFilter>},
    {L"integer Filter()", OnGrid<Filter>},
    {L"integer SetSort(string format)", OnGrid<SetSort>},
    {L"integer Sort()", OnGrid<Sort>},
    {L"integer Reset()", OnGrid<Reset>},
    {L"integer AcceptText()", OnGrid<AcceptText>},
    {L"integer SetTransObject(transaction trans)", OnGrid<SetTransObject>},
    {L"long Retrieve()", OnGrid<Retrieve>},
    {L"long Retrieve(readonly any argument1)", OnGrid<Retrieve>},
    {L"long Retrieve(readonly any argument1, readonly any argument2)", OnGrid<Retrieve>},
    {L"long Retrieve(readonly any argument1, readonly any argument2, readonly any argument3)", OnGrid<Retrieve>},
    {L"integer Update()", OnGrid<Update>},
    {L"integer Print()", OnGrid<Print>},
};

Value AddSeries(HWND graph, NativeCall& call)
{
    return Value::Whole(rve_GraphAddSeries(graph, call.arguments[0].AsText().c_str()));
}

Value AddCategory(HWND graph, NativeCall& call)
{
    return Value::Whole(rve_GraphAddCategory(graph, call.arguments[0].AsText().c_str()));
}

Value AddData(HWND graph, NativeCall& call)
{
    // The script gives series, value, category, but the engine takes the category before the
    // value, hence index 2 ahead of index 1.
    return Value::Whole(rve_GraphAddData(graph, call.arguments[0].AsInt(), call.arguments[2].AsText().c_str(),
                                         call.arguments[1].AsDouble()));
}

Value GetData(HWND graph, NativeCall& call)
{
    return Value::Float(rve_GraphGetData(graph, call.arguments[0].AsInt(), call.arguments[1].AsInt()));
}

Value SeriesCount(HWND graph, NativeCall&)
{
    return Value::Whole(rve_GraphSeriesCount(graph));
}

// Needs a name of its own, as Reset with the same parameters already serves the grid in this
// namespace.
Value ResetGraph(HWND graph, NativeCall&)
{
    rve_GraphReset(graph);
    return Value::Whole(1);
}

// OnGrid fits graphs too, since it needs nothing but the control's window; a graph that is not
// shown also gives -1.
constexpr SystemFunction kGraphFunctions[] = {
    {L"integer AddSeries(string name)", OnGrid<AddSeries>},
    {L"integer AddCategory(string name)", OnGrid<AddCategory>},
    {L"integer AddData(integer series, double value, string category)", OnGrid<AddData>},
    {L"double GetData(integer series, integer category)", OnGrid<GetData>},
    {L"integer SeriesCount()", OnGrid<SeriesCount>},
    {L"integer Reset()", OnGrid<ResetGraph>},
};

// The item of the current cell: its row, its column's name and its text.
std::vector<Value> CurrentItem(HWND grid)
{
    const int row = static_cast<int>(SendMessageW(grid, rvm::GetRow, 0, 0));
    const int column = static_cast<int>(SendMessageW(grid, rvm::GetColumn, 0, 0));
    // For column 3 the engine is asked for #3.name.
    const std::wstring name = Taken(rve_Describe(grid, Format(L"#%d.name", column).c_str()));
    // The order here is the order of the event's arguments, for both the itemchanged and the
    // itemerror event.
    return {Value::Whole(row), Value::Text(name), Value::Text(Text(grid, row, column))};
}

// The user hears why the typed text stays in its cell unless the script's itemerror event answers otherwise. While
// the message is up the cell loses the focus and is checked again; that second failure is not told twice.
void TellItemError(LiveControl& control)
{
    // Static, so one flag covers all controls: while a message is up, an item error in another
    // control is passed over too.
    static bool telling = false;
    const HWND grid = control.Window();
    // The flag is tested before the event is fired, so the repeated failure does not run the
    // script's event again either.
    if (telling || control.Fire(L"kzm_rvitemerror", CurrentItem(grid)).AsWhole() != 0)
        return;
    // Has to be set before the message box opens, because the box runs a message loop of its own,
    // through which the second notification arrives.
    const ScopedValue once(telling, true);
    const std::wstring error = Taken(rve_GetLastError(grid));
    // The top-level window owns the box, so the whole window is blocked while it is open, and its
    // title serves as the caption.
    const HWND window = GetAncestor(grid, GA_ROOT);
    MessageBoxW(window, error.c_str(), WindowText(window).c_str(), MB_OK | MB_ICONWARNING);
}

} // namespace

std::span<const SystemFunction> RavelinFunctions()
{
    // The table is static, so the span stays valid for the whole run.
    return kFunctions;
}

std::span<const SystemFunction> GraphFunctions()
{
    return kGraphFunctions;
}

void FireRavelinEvent(LiveControl& control, WORD code)
{
    const HWND grid = control.Window();
    // Only ItemError and DbError look at what the script answers; the other events are fired and
    // their result is dropped. A code without a case here is ignored.
    switch (code) {
    case rvn::Clicked: control.Fire(L"kzm_clicked"); break;
    case rvn::ItemChanged: control.Fire(L"kzm_rvitemchanged", CurrentItem(grid)); break;
    case rvn::ItemError: TellItemError(control); break;
    case rvn::RowFocusChanged:
        control.Fire(L"kzm_rowfocuschanged", {Value::Whole(SendMessageW(grid, rvm::GetRow, 0, 0))});
        break;
    case rvn::DbError: {
        // The user hears of a failed retrieval or update unless the script's dberror event answers 1, having
        // reported it in its own way.
        const std::wstring error = Taken(rve_GetLastError(grid));
        // The text was fetched before the event, which passes it to the script, so the box shows
        // the same error even if the script uses the control meanwhile.
        if (control.Fire(L"kzm_dberror", {Value::Whole(kFailed), Value::Text(error)}).AsWhole() != 1)
            MessageBoxW(GetAncestor(grid, GA_ROOT), error.c_str(), L"Database Error", MB_OK | MB_ICONWARNING);
        break;
    }
    // The event carries the number of rows that the control holds when the notification arrives.
    case rvn::RetrieveEnd:
        control.Fire(L"kzm_retrieveend", {Value::Whole(SendMessageW(grid, rvm::GetRowCount, 0, 0))});
        break;
    case rvn::UpdateStart: control.Fire(L"kzm_updatestart"); break;
    case rvn::UpdateEnd: control.Fire(L"kzm_updateend"); break;
    default: break;
    }
}

} // namespace kz::vm
