/*
 * Turns rows of PropertyLine into report text by reading the named fields of one runtime object.
 * Print checks a row's conditions, looks its field up, reduces the value to a number or a text,
 * and lets the row's kind decide whether a line goes to ReportRun::Item. A font row expands into a
 * fixed table that runs through Print again. An array row leaves the column flow and writes a
 * braced list straight to the run.
 */
#include "painters/reports/property_lines.h"

#include "kz/runtime/debug.h"
#include "kz/runtime/objects.h"
#include "kz/runtime/session.h"
#include "support/text.h"

#include <memory>

namespace kz {
namespace {

// Carries the session because vm_MemFree needs it. unique_ptr does not call its deleter on a null
// pointer, so a lookup that found nothing frees nothing.
struct FieldFree {
    RuntimeSession* session;
    void operator()(tagVariableInfo* field) const { vm_MemFree(session, field); }
};
using FieldRecord = std::unique_ptr<tagVariableInfo, FieldFree>;

FieldRecord Find(ReportRun& run, RuntimeObject* object, const wchar_t* name)
{
    return FieldRecord(vm_ObjectFindField(run.Session(), object, name), {run.Session()});
}

// A null cell gives an empty text, which the Text and Enumerated kinds take as a reason to print
// no line. The other types go through a buffer that starts out empty and holds 127 characters and
// the terminator.
std::wstring CellText(RuntimeSession* session, const tagValueCell& cell)
{
    if (cell.isNull)
        return {};
    if (cell.type == datatype::String)
        return OrEmpty(cell.text);
    wchar_t buffer[128] = L"";
    vm_ValueToText(session, &cell, buffer, 128);
    return buffer;
}

// The third member is the field to look up where its spelling differs: the line reads "FontCharset
// = ..." but the value comes from FontCharSet.
constexpr PropertyLine kFontGroup[] = {
    {LineKind::Integer, L"Weight"},
    {LineKind::Enumerated, L"FontCharset", L"FontCharSet"},
    {LineKind::Enumerated, L"FontPitch"},
    {LineKind::Enumerated, L"FontFamily"},
    {LineKind::Text, L"FaceName"},
    {LineKind::Flag, L"Italic"},
    {LineKind::Flag, L"Underline", L"UnderLine"},
};

} // namespace

bool PropertyPrinter::Has(const wchar_t* field) const
{
    return Find(m_run, m_object, field) != nullptr;
}

// A missing field, a null and an array all read as 0. So a row whose onlyWith field does not exist
// is left out, while a missing onlyWithout field holds nothing back.
std::int64_t PropertyPrinter::Integer(const wchar_t* field) const
{
    const FieldRecord record = Find(m_run, m_object, field);
    return record && !record->value.isNull && !record->value.isArray ? record->value.integer : 0;
}

std::wstring PropertyPrinter::Text(const wchar_t* field) const
{
    const FieldRecord record = Find(m_run, m_object, field);
    return record && !record->value.isArray ? CellText(m_run.Session(), record->value) : std::wstring();
}

void PropertyPrinter::Print(std::span<const PropertyLine> lines)
{
    for (const PropertyLine& line : lines)
        Print(line);
}

void PropertyPrinter::Print(const PropertyLine& line)
{
    if (m_run.Cancelled() || (line.onlyWith && Integer(line.onlyWith) == 0)
        || (line.onlyWithout && Integer(line.onlyWithout) != 0))
        return;
    const wchar_t* field = line.property ? line.property : line.printed;
    // Without the field no line appears, not even for the kinds that print a zero.
    const FieldRecord record = Find(m_run, m_object, field);
    if (!record)
        return;
    const tagValueCell& value = record->value;
    // An array field (a list's tab stops) counts as set when it has elements.
    int elements = 0;
    if (value.isArray)
        vm_ObjectGetArray(m_run.Session(), m_object, record->id, &elements);
    // The one number that the numeric kinds test and print: a Flag row on an array of three
    // elements sees 3 and prints " = true", and an Integer row on a null prints 0.
    const std::int64_t number = value.isNull ? 0 : value.isArray ? elements : value.integer;
    const std::wstring name = line.printed;
    switch (line.kind) {
    case LineKind::Integer: m_run.Item(Format(L"%s = %i", name, static_cast<int>(number))); break;
    case LineKind::NonZero:
        if (number != 0)
            m_run.Item(Format(L"%s = %ld", name, static_cast<long>(number)));
        break;
    case LineKind::NonZeroUnsigned:
        // The step through 32 bits drops the sign extension of the 64-bit value: a stored -1
        // prints as 4294967295.
        if (number != 0)
            m_run.Item(Format(L"%s = %lu", name, static_cast<unsigned long>(static_cast<std::uint32_t>(number))));
        break;
    case LineKind::Flag:
        if (number != 0)
            m_run.Item(name + L" = true");
        break;
    case LineKind::Unsigned: m_run.Item(Format(L"%s = %lu", name, static_cast<unsigned long>(number))); break;
    case LineKind::Long: m_run.Item(Format(L"%s = %ld", name, static_cast<long>(number))); break;
    case LineKind::Text:
        if (const std::wstring text = CellText(m_run.Session(), value); !text.empty())
            m_run.Item(name + L" = \"" + text + L"\"");
        break;
    case LineKind::Character:
        if (number != 0)
            m_run.Item(name + L" = " + std::wstring(1, static_cast<wchar_t>(number)));
        break;
    case LineKind::Enumerated:
        if (std::wstring text = CellText(m_run.Session(), value); !text.empty()) {
            // Ends the value in exactly one added "!" when it has none: "Box" becomes "Box!", and
            // "Box!" stays as it is.
            if (text.back() != L'!')
                text += L'!';
            m_run.Item(name + L" = " + text);
        }
        break;
    case LineKind::Font:
        if (number > 0)
            Font();
        break;
    case LineKind::TextArray:
    case LineKind::IntegerArray: Array(line, field); break;
    }
}

void PropertyPrinter::Font()
{
    m_run.Item(Format(L"TextSize = %i", static_cast<int>(Integer(L"TextSize"))));
    Print(kFontGroup);
}

void PropertyPrinter::Array(const PropertyLine& line, const wchar_t* field)
{
    const FieldRecord record = Find(m_run, m_object, field);
    int count = 0;
    RuntimeArray* array = record ? vm_ObjectGetArray(m_run.Session(), m_object, record->id, &count) : nullptr;
    if (!array || count == 0)
        return;
    const bool texts = line.kind == LineKind::TextArray;
    std::vector<std::wstring> elements;
    // Elements are numbered from 1 to count inclusive.
    for (int number = 1; number <= count; ++number) {
        const tagValueCell cell = vm_ArrayGetElement(m_run.Session(), array, number);
        std::wstring element = CellText(m_run.Session(), cell);
        // Blank texts are dropped before anything prints, so the closing brace below falls on the
        // last element that is really shown.
        if (texts && element.empty())
            continue;
        elements.push_back(texts ? L"\"" + element + L"\"" : element);
    }
    if (elements.empty())
        return;
    m_run.RoomCheck(m_kind, 3);
    // Column mode stays off after the list; a caller that wants columns again has to turn it on.
    m_run.SetColumnMode(false);
    if (shr_PrintGetX(m_run.Job()) > 0)
        m_run.Text(L"\r\n");
    const std::wstring name = line.printed;
    m_run.Text(name + L" = { ");
    for (size_t at = 0; at < elements.size(); ++at) {
        m_run.RoomCheck(m_kind, 3);
        // Indents by the width of "name = { ": for "Item" that is 4 + 5 = 9 blanks, which is as
        // many characters as stand before the first element.
        if (at > 0)
            m_run.Text(std::wstring(name.size() + 5, L' '));
        m_run.Text(elements[at] + (at + 1 < elements.size() ? L", &\r\n" : L" }\r\n"));
    }
}

} // namespace kz
