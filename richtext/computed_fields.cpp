// Computed fields: input fields whose value is an expression over the current row of the Ravelin control that the
// window shows, and the page numbers that such a value may hold in a header or footer.

#include "kz/ravelin/control.h"
#include "richtext/exports_internal.h"
#include "support/text.h"

namespace kz::rtc {

namespace {

constexpr wchar_t kPageMarker[] = L"$$PAGENO$$";
constexpr wchar_t kPieceSuffix[] = L"PageNumGCField";

HWND RavelinOf(const tagRTCInstance& instance)
{
    const HWND control = reinterpret_cast<HWND>(instance.rv_object);
    return IsWindow(control) ? control : nullptr;
}

// The first page number of the current row's document: each row's document follows the pages of the rows before.
int FirstPageNumber(tagRTCInstance& instance)
{
    if (!RavelinOf(instance) || instance.current_row < 2)
        return 1;
    return TextOf(instance).GetInt(L"CurrentPages", 1) * (instance.current_row - 1) + 1;
}

void SelectPart(CKZTxText& text, int part)
{
    text.HeaderFooterSelect(0);
    text.HeaderFooterSelect(part);
}

// Removes the fields listed for a page number entry from the document.
void RemoveFields(CKZTxText& text, std::vector<uint32_t>& positions)
{
    for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
        SelectPart(text, static_cast<int>(*position >> 16));
        text.SetFieldCurrent(static_cast<int>(*position & 0xFFFF));
        const int start = text.SelStart();
        text.FieldDelete(true);
        text.SetSelStart(start);
    }
    positions.clear();
}

// Inserts a field at the caret and answers its id, 0 when the control took none.
int InsertField(CKZTxText& text, const std::wstring& shown, int type, const std::wstring& data)
{
    if (!text.FieldInsert(shown.c_str()))
        return 0;
    const int field = text.FieldCurrent();
    text.PutIndexedShort(L"FieldType", field, type);
    text.PutIndexedText(L"FieldData", field, data.c_str());
    text.SetSelStart(text.FieldEnd());
    text.SetSelLength(0);
    return field;
}

} // namespace

bool HoldsPageNumbers(std::wstring_view value)
{
    return value.find(kPageMarker) != std::wstring_view::npos;
}

bool IsPageNumberPiece(std::wstring_view data)
{
    return data.ends_with(kPieceSuffix);
}

bool DefineComputedField(tagRTCInstance& instance, const FieldDefinition& definition)
{
    FieldEntry* entry = instance.fields.Find(instance.fields.Add(FieldKeyName(definition.name), false));
    if (!entry)
        return false;
    entry->definition = definition;
    return true;
}

std::optional<std::wstring> EvaluateComputed(const tagRTCInstance& instance, const FieldEntry& entry)
{
    const HWND control = RavelinOf(instance);
    if (!control || !entry.definition || entry.definition->expression.empty() || instance.current_row < 1)
        return std::nullopt;
    wchar_t* value = rve_Evaluate(control, entry.definition->expression.c_str(), instance.current_row);
    if (!value)
        return std::nullopt;
    std::wstring text = value;
    rve_FreeString(value);
    return text;
}

int ExpandPageNumbers(tagRTCInstance& instance, FieldEntry& entry, const std::wstring& value)
{
    if (!HoldsPageNumbers(value))
        return 0;
    CKZTxText& text = TextOf(instance);
    const int part = text.PartAtInput();
    const int current = text.FieldCurrent();
    PageNumberEntry& numbers = instance.fields.Keyed(9, entry.name);
    PageNumberEntry& pieces = instance.fields.Keyed(8, entry.name + kPieceSuffix);
    // Where the value goes: the named field's places in the header and footer the first time, the page number
    // fields it became since then.
    std::vector<uint32_t> places;
    for (auto position = entry.positions.begin(); position != entry.positions.end();) {
        const int in = static_cast<int>(*position >> 16);
        if (in != part::Main) {
            places.push_back(*position);
            position = entry.positions.erase(position);
        } else {
            ++position;
        }
    }
    if (places.empty()) {
        RemoveFields(text, pieces.positions);
        places = numbers.positions;
    }
    numbers.positions.clear();
    const int first = FirstPageNumber(instance);
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        const int in = static_cast<int>(*place >> 16);
        SelectPart(text, in);
        text.SetFieldCurrent(static_cast<int>(*place & 0xFFFF));
        const int start = text.FieldStart() - 1;
        text.FieldDelete(true);
        text.SetSelStart(start);
        text.SetSelLength(0);
        size_t at = 0;
        for (;;) {
            const size_t marker = value.find(kPageMarker, at);
            const std::wstring piece =
                value.substr(at, marker == std::wstring::npos ? std::wstring::npos : marker - at);
            if (!piece.empty())
                if (const int field = InsertField(text, piece, 0, pieces.name))
                    pieces.positions.push_back(FieldKey(in, field));
            if (marker == std::wstring::npos)
                break;
            if (const int field = InsertField(text, std::to_wstring(first), 3, entry.name)) {
                text.SetFieldTypeDataNumber(field, first);
                numbers.positions.push_back(FieldKey(in, field));
            }
            at = marker + wcslen(kPageMarker);
        }
    }
    // Fields that stayed from an earlier expansion take the number of this row's first page.
    for (uint32_t position : numbers.positions) {
        SelectPart(text, static_cast<int>(position >> 16));
        text.SetFieldTypeDataNumber(static_cast<int>(position & 0xFFFF), first);
    }
    SelectPart(text, part);
    text.SetFieldCurrent(current);
    return 1;
}

bool RefreshComputedFields(tagRTCInstance& instance, bool valuesOff)
{
    if (!RavelinOf(instance))
        return false;
    bool expanded = false;
    for (auto& entry : instance.fields.entries) {
        if (!entry.definition)
            continue;
        const auto value = EvaluateComputed(instance, entry);
        if (!value)
            continue;
        if (HoldsPageNumbers(*value))
            expanded = ExpandPageNumbers(instance, entry, *value) || expanded;
        else if (!valuesOff)
            WriteFieldData(instance, entry.id, value->c_str());
    }
    return expanded;
}

} // namespace kz::rtc
