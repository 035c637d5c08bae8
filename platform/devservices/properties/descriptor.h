#pragma once

// How a row of the properties view is shown and edited (docs/properties.md). No windows here.

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kz {

enum class RowStyle {
    Text,
    Number,
    Boolean,
    Choice,   // one of the choices
    EditMenu, // any text, with the choices as suggestions
    Color,
    FontName,
    File,
    DateTime,
    Table,
    EditDialog,
    Command,
    StaticText,
    Hidden,
};

enum class DateKind { Date, Time, DateTime };

struct Choice {
    std::wstring text;
    std::wstring value;
    int picture = -1; // of the descriptor's pictures; -1 none
};

// A value of an enumeration of the runtime, by the name it is written with (without its "!").
struct EnumeratedValue {
    std::wstring name;
    int32_t value;
};

struct TableColumn {
    std::wstring header;
    RowStyle style = RowStyle::Text;
};

struct Descriptor {
    // The keys that the text has replace the settings; the others stay.
    void Apply(std::wstring_view text);

    // What the row shows for a value.
    std::wstring Display(const std::wstring& value) const;
    // The value that a typed text stands for; nothing when the row cannot take it.
    std::optional<std::wstring> Parse(const std::wstring& typed) const;

    // An enumerated row offers the values of its enumeration, named as a script writes them.
    void TakeEnumeration(const std::vector<EnumeratedValue>& values);

    bool IsTypable() const;
    bool HasList() const;
    bool HasDialog() const;

    std::wstring group = L"General";
    // A heading just above the row; empty for a plain separating line.
    std::optional<std::wstring> divider;
    int order = INT_MAX;
    std::wstring label;
    std::wstring help;
    RowStyle style = RowStyle::Text;
    std::vector<Choice> choices;
    bool sorted = false;
    bool replaceSelection = false; // a choice goes into the text at the caret

    bool wholeNumber = false;
    bool fraction = false; // a number that need not be whole
    int64_t minimum = INT32_MIN;
    int64_t maximum = INT32_MAX;
    size_t maxLength = 0;
    bool lowerCase = false;
    bool multiLine = false;
    bool readOnly = false;

    std::wstring trueValue = L"true";
    std::wstring falseValue = L"false";
    std::wstring filter; // "Icons|*.ico"
    DateKind dateKind = DateKind::DateTime;

    // The runtime enumeration whose values are the choices (SystemType); empty when the choices are listed.
    std::wstring systemType;
    // Of a font row: the part of the font that it edits, which decides how it is edited.
    std::wstring fontProperty;
    // A picture beside each choice, from one of the view's picture sets, and their width.
    int pictureSet = 0;
    int pictureWidth = 0;
    std::vector<int> pictures;

    std::vector<TableColumn> columns{{}};
    bool pipeTable = false; // the cells are joined by "|"; otherwise the value is an array literal
    bool reorderOnly = false;
    bool rowNumbers = true;
};

using TableRows = std::vector<std::vector<std::wstring>>;

TableRows ReadTable(const Descriptor& descriptor, std::wstring_view value);
std::wstring WriteTable(const Descriptor& descriptor, const TableRows& rows);

} // namespace kz
