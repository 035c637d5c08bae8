#pragma once

// Property lines: one field of an instance as a short source-like line, name = value, that flows in columns.

#include "kz/runtime/types.h"
#include "painters/reports/report_run.h"

#include <span>

namespace kz {

enum class LineKind : std::uint8_t {
    Integer,         // "X = %i", always
    NonZero,         // "Spacing = %i" and other numbers, only when not 0
    NonZeroUnsigned, // "Style = %lu", only when not 0
    Flag,            // "Visible = true", only when not 0
    Unsigned,        // "BackColor = %lu", always
    Long,            // "LeftMargin = %ld", always
    Text,            // "Text = \"%s\"", only when not empty
    Character,       // "Accelerator = %c", only when not 0
    Enumerated,      // "BorderStyle = Box!", when the object has the field
    Font,            // the font group from TextSize on, only when TextSize is above 0
    TextArray,       // "Item = { ... }"
    IntegerArray,
};

struct PropertyLine {
    LineKind kind;
    const wchar_t* printed;
    const wchar_t* property = nullptr; // the field, when its name is not the printed one
    // The line prints only when this flag field is set ("Title" with "TitleBar").
    const wchar_t* onlyWith = nullptr;
    // The line prints only when this flag field is not set ("Border" in place of "Resizable").
    const wchar_t* onlyWithout = nullptr;
};

class PropertyPrinter {
public:
    PropertyPrinter(ReportRun& run, RuntimeObject* object, ReportKind kind) : m_run(run), m_object(object), m_kind(kind)
    {
    }

    void Print(std::span<const PropertyLine> lines);
    void Print(const PropertyLine& line);

    bool Has(const wchar_t* field) const;
    std::int64_t Integer(const wchar_t* field) const;
    std::wstring Text(const wchar_t* field) const;

private:
    void Array(const PropertyLine& line, const wchar_t* field);
    void Font();

    ReportRun& m_run;
    RuntimeObject* m_object;
    ReportKind m_kind;
};

} // namespace kz
