/*
 * Reads the source text of a Ravelin object, checks it, answers questions about it by property
 * name and changes it by short statements. The object is one ordered list of elements, and
 * columns, bands and style are worked out from that list when they are asked for, so there is no
 * index to keep in step. Text enters through Parse or Modify, and both run CheckObject before they
 * give out a result. Describe and Modify share SplitProperty and Find to turn a property path into
 * an element and an attribute. A display column is tied to its table column by id, which counts
 * the table's column attributes from 1.
 */
#include "platform/ravelin/object/ravelin_object.h"
#include "support/ravelin_group.h"

#include <algorithm>

namespace kz {
namespace ravelin {
namespace {

struct TypeWord {
    const wchar_t* word;
    RavelinType type;
};

// Several words may stand for one type, and WordOfType writes the first that matches, so the order
// matters: "int" is read as Long and written back as "long", "timestamp" comes back as "datetime"
// and "double" as "number".
constexpr TypeWord kTypeWords[] = {
    {L"char", RavelinType::String},       {L"string", RavelinType::String},      {L"long", RavelinType::Long},
    {L"int", RavelinType::Long},          {L"integer", RavelinType::Long},       {L"date", RavelinType::Date},
    {L"datetime", RavelinType::DateTime}, {L"timestamp", RavelinType::DateTime}, {L"time", RavelinType::Time},
    {L"decimal", RavelinType::Decimal},   {L"number", RavelinType::Number},      {L"double", RavelinType::Number},
    {L"real", RavelinType::Real},         {L"ulong", RavelinType::ULong},
};

// The groups of attributes that choose an edit style, in the order in which they are looked for.
struct StyleGroup {
    // Built from a whole literal, because EditStyleName hands out its data() as a terminated
    // string.
    std::wstring_view name; // the group's attributes begin with it and a full stop
    EditStyle style;
};

// When a column has attributes of several groups, the earlier group here wins, whatever their
// order in the source. Plain edit comes last, so "edit.limit" beside "ddlb.limit" still gives a
// drop-down list.
constexpr StyleGroup kStyleGroups[] = {
    {L"ddlb", EditStyle::DropDownList}, {L"ddrv", EditStyle::DropDownObject},
    {L"checkbox", EditStyle::CheckBox}, {L"radiobuttons", EditStyle::RadioButtons},
    {L"editmask", EditStyle::EditMask}, {L"inkedit", EditStyle::InkEdit},
    {L"richtext", EditStyle::RichText}, {L"edit", EditStyle::Edit},
};

bool InGroup(std::wstring_view attribute, std::wstring_view group)
{
    // The full stop must follow the group's name directly, which keeps "editmask.mask" out of the
    // group "edit": its character at index 4 is "m". The size is compared first so that the index
    // stays within the attribute.
    return attribute.size() > group.size() && attribute[group.size()] == L'.' && StartsWithNoCase(attribute, group);
}

} // namespace

// Splits a word such as "char(20)" at the bracket: the name is "char", and the two characters
// between the brackets give a length of 20. A word without a bracket has length 0. The length is
// stored even when the name is unknown and the result is None.
RavelinType TypeFromWord(std::wstring_view word, int* length)
{
    const size_t bracket = word.find(L'(');
    const std::wstring_view name = word.substr(0, bracket);
    if (length)
        *length = bracket == word.npos ? 0 : ParseInt(word.substr(bracket + 1, word.size() - bracket - 2)).value_or(0);
    for (const TypeWord& entry : kTypeWords) {
        if (EqualsNoCase(name, entry.word))
            return entry.type;
    }
    return RavelinType::None;
}

// The reverse of TypeFromWord. A string is given at least one character, so String with length 0
// becomes "char(1)", while a decimal may have 0 digits. A type with no word in the table, such as
// None, also becomes "char(1)".
std::wstring WordOfType(RavelinType type, int length)
{
    switch (type) {
    case RavelinType::String: return Format(L"char(%d)", std::max(length, 1));
    case RavelinType::Char: return L"char(1)";
    case RavelinType::Decimal: return Format(L"decimal(%d)", std::max(length, 0));
    default: break;
    }
    for (const TypeWord& entry : kTypeWords) {
        if (entry.type == type)
            return entry.word;
    }
    return L"char(1)";
}

const wchar_t* EditStyleName(EditStyle style)
{
    const auto* group = std::ranges::find(kStyleGroups, style, &StyleGroup::style);
    return group == std::end(kStyleGroups) ? L"edit" : group->name.data();
}

// A known name in "edit.style" decides at once. An absent or unknown one is passed over, and the
// style then follows from the groups to which the column's other attributes belong.
EditStyle EditStyleOf(const Element& column)
{
    const std::wstring named = column.Text(L"edit.style");
    for (const StyleGroup& group : kStyleGroups) {
        if (EqualsNoCase(named, group.name))
            return group.style;
    }
    for (const StyleGroup& group : kStyleGroups) {
        for (const Attribute& attribute : column.attributes) {
            if (InGroup(attribute.name, group.name) && !EqualsNoCase(attribute.name, L"edit.style"))
                return group.style;
        }
    }
    return EditStyle::Edit;
}

// Entries are parted by "/" and the two halves of an entry by a tab, so "Active\tA/Closed\tC"
// gives the pairs Active, A and Closed, C. An entry without a tab serves as both halves of its
// pair.
std::vector<CodeEntry> CodeTable(const Element& column)
{
    std::vector<CodeEntry> entries;
    const std::wstring values = column.Text(L"values");
    if (values.empty())
        return entries;
    for (const std::wstring& entry : Split(values, L'/')) {
        const size_t tab = entry.find(L'\t');
        entries.push_back(tab == entry.npos ? CodeEntry{entry, entry}
                                            : CodeEntry{entry.substr(0, tab), entry.substr(tab + 1)});
    }
    return entries;
}

// The first limit above zero wins, in the order listed, without regard to the column's edit style.
// A result of 0 means that no limit is set.
int TextLimit(const Element& column)
{
    for (const wchar_t* name : {L"edit.limit", L"ddlb.limit", L"ddrv.limit", L"editmask.limit"}) {
        if (const int limit = column.Number(name); limit > 0)
            return limit;
    }
    return 0;
}

// Just "0", "no" and "false" hide an element; an empty text or another value leaves it visible.
bool IsVisible(const Element& element)
{
    const std::wstring visible = element.Text(L"visible");
    return visible != L"0" && !EqualsNoCase(visible, L"no") && !EqualsNoCase(visible, L"false");
}

} // namespace ravelin

namespace {

using ravelin::Attribute;
using ravelin::Element;
using ravelin::Value;

constexpr const wchar_t* kBands[] = {L"header", L"detail", L"summary", L"footer"};
// Kinds of which an object holds at most one. They are reached as "ravelin" or "ravelin.table",
// not by a name of their own, and CheckObject enforces the count.
constexpr const wchar_t* kSingletons[] = {L"ravelin", L"header", L"detail", L"summary", L"footer", L"table"};
constexpr const wchar_t* kKinds[] = {L"ravelin", L"header",         L"detail", L"summary", L"footer", L"table",
                                     L"group",   L"text",           L"column", L"compute", L"line",   L"rectangle",
                                     L"ellipse", L"roundrectangle", L"bitmap", L"report",  L"graph"};
// Attributes that hold a position or a size: a number, perhaps with an expression after a tab.
constexpr const wchar_t* kNumbers[] = {L"x",  L"y",  L"width", L"height",      L"x1",   L"y1",
                                       L"x2", L"y2", L"id",    L"tabsequence", L"level"};

bool IsOneOf(std::wstring_view word, std::span<const wchar_t* const> words)
{
    return std::ranges::any_of(words, [&](const wchar_t* candidate) { return EqualsNoCase(word, candidate); });
}

bool IsSingleton(std::wstring_view kind)
{
    return IsOneOf(kind, kSingletons);
}

std::wstring ValueText(const Value& value)
{
    return value.isList ? ravelin::WriteValue(value) : value.text;
}

// What a number attribute may hold: "120", or "120" and a tab and an expression.
bool IsNumberValue(const Value& value)
{
    if (value.isList)
        return false;
    // Without a tab, find gives npos and the whole text is taken. With "120\tif(a, 1, 2)" just
    // "120" is tested, and the expression is not checked here.
    const std::wstring_view text = std::wstring_view(value.text).substr(0, value.text.find(L'\t'));
    return ParseInt(Trim(text)).has_value();
}

// For "name.attribute" or "ravelin.band.attribute": the element's path and the attribute.
std::pair<std::wstring, std::wstring> SplitProperty(std::wstring_view property)
{
    // A path without a full stop comes back with an empty attribute, which Describe answers with
    // the whole element and Modify refuses.
    const size_t dot = property.find(L'.');
    if (dot == property.npos)
        return {std::wstring(property), L""};
    std::wstring first(property.substr(0, dot));
    std::wstring_view rest = property.substr(dot + 1);
    if (EqualsNoCase(first, L"ravelin")) {
        const size_t next = rest.find(L'.');
        const std::wstring_view kind = rest.substr(0, next);
        // "ravelin.detail.height" becomes "ravelin.detail" and "height", and
        // "ravelin.table.column.3.name" becomes "ravelin.table" and "column.3.name". A band or
        // table needs something after it: "ravelin.color" and even "ravelin.table" stay attributes
        // of the general element.
        if (next != rest.npos && IsSingleton(kind) && !EqualsNoCase(kind, L"ravelin"))
            return {L"ravelin." + std::wstring(kind), std::wstring(rest.substr(next + 1))};
    }
    return {std::move(first), std::wstring(rest)};
}

// A reading position over the text given to Modify. The reading methods first skip spaces and
// semicolons through AtEnd, so a semicolon between statements is allowed but not needed. The text
// is held as a view and must outlive the reader.
class Statements {
public:
    explicit Statements(std::wstring_view text) : m_text(text) {}

    // More than a test: it moves the position past spaces and semicolons, so Offset afterwards
    // points at the next real character.
    bool AtEnd()
    {
        while (m_at < m_text.size() && (iswspace(m_text[m_at]) || m_text[m_at] == L';'))
            ++m_at;
        return m_at >= m_text.size();
    }

    // Full stops and "#" belong to a name, so "ravelin.detail.height" and "#3.width" are each read
    // in one go. The result is empty when the next character cannot be part of a name, and Modify
    // takes that as a syntax error.
    std::wstring Name()
    {
        AtEnd();
        const size_t start = m_at;
        while (m_at < m_text.size() && (iswalnum(m_text[m_at]) || wcschr(L"_.#$", m_text[m_at])))
            ++m_at;
        return std::wstring(m_text.substr(start, m_at - start));
    }

    bool Take(wchar_t sign)
    {
        AtEnd();
        if (m_at < m_text.size() && m_text[m_at] == sign) {
            ++m_at;
            return true;
        }
        return false;
    }

    // Unlike Take, leaves the sign unread, so that ReadElement can still find the bracket of its
    // group.
    bool Next(wchar_t sign)
    {
        AtEnd();
        return m_at < m_text.size() && m_text[m_at] == sign;
    }

    // On failure the reason goes to error, which must not be null, and the caller is expected to
    // stop reading.
    std::optional<Value> ReadValue(std::wstring* error)
    {
        AtEnd();
        size_t used = 0;
        ravelin::ParseError fault;
        auto value = ravelin::ParseValue(m_text.substr(m_at), &used, &fault);
        // The parser saw just the rest of the text, so its offset is counted from m_at and has to
        // be added to it to give the place in the whole text.
        if (!value)
            *error = Where(m_at + fault.offset) + fault.message;
        m_at += used;
        return value;
    }

    // The element that starts at the name just read.
    std::optional<Element> ReadElement(size_t start, std::wstring* error)
    {
        // Goes back to start because Modify has by then read the kind as a name: for
        // "detail(height=80)" the element begins before the bracket. After "create" the current
        // position is passed instead.
        m_at = start;
        AtEnd();
        const size_t begin = m_at;
        m_at = std::min(PastRavelinGroup(m_text, begin), m_text.size());
        ravelin::ParseError fault;
        auto source = ravelin::ParseSource(m_text.substr(begin, m_at - begin), &fault);
        // The slice is parsed as if it were a whole source, so it must yield exactly one element.
        // A wrong count leaves no parser message, hence the general one below.
        if (!source || source->elements.size() != 1) {
            *error = Where(begin + fault.offset) + (fault.message.empty() ? L"Incorrect syntax." : fault.message);
            return std::nullopt;
        }
        return std::move(source->elements.front());
    }

    size_t Offset() const { return m_at; }

    // Offsets count from 0 and the message from 1.
    std::wstring Where(size_t offset) const { return Format(L"At character %d: ", static_cast<int>(offset) + 1); }

private:
    std::wstring_view m_text;
    size_t m_at = 0;
};

// Returns the first problem found, or an empty text. The element must already be in the object.
std::wstring CheckElement(const RavelinObject& object, const Element& element)
{
    if (!IsOneOf(element.kind, kKinds))
        return Format(L"Unknown object kind \"%s\".", element.kind.c_str());
    for (const Attribute& attribute : element.attributes) {
        if (IsOneOf(attribute.name, kNumbers) && !IsNumberValue(attribute.value))
            return Format(L"%s of %s must be a number.", attribute.name.c_str(), element.kind.c_str());
    }
    const std::wstring name = element.Text(L"name");
    if (!name.empty() && !IsSingleton(element.kind)) {
        // The element being checked counts itself, so one match is normal and two mean a
        // duplicate. Names are compared without regard to case, as Find does.
        const size_t same = std::ranges::count_if(
            object.source.elements, [&](const Element& other) { return EqualsNoCase(other.Text(L"name"), name); });
        if (same > 1)
            return Format(L"Two objects are named \"%s\".", name.c_str());
    }
    return {};
}

// A column's id names one column of the table, or without a table, ids run from 1 without gaps.
std::wstring CheckColumns(const RavelinObject& object)
{
    const auto columns = object.OfKind(L"column");
    // With a table, some of its columns may go undisplayed. Without one, the limit is the number
    // of display columns, and distinct ids within that limit leave no gap: with three columns, ids
    // 1, 2 and 4 fail because 4 is above 3.
    const size_t count = object.Table() ? object.TableColumns().size() : columns.size();
    // One slot more than the count, so that an id can be the index itself; slot 0 stays unused.
    std::vector<bool> seen(count + 1);
    for (const Element* column : columns) {
        const int id = column->Number(L"id");
        // The range tests must come before seen[id], which would otherwise read outside the
        // vector.
        if (id < 1 || id > static_cast<int>(count) || seen[id])
            return Format(L"Column id %d names no column of the table.", id);
        seen[id] = true;
    }
    return {};
}

std::wstring CheckObject(const RavelinObject& object)
{
    for (const Element& element : object.source.elements) {
        if (std::wstring error = CheckElement(object, element); !error.empty())
            return error;
    }
    for (const wchar_t* kind : kSingletons) {
        if (object.OfKind(kind).size() > 1)
            return Format(L"There is more than one %s.", kind);
    }
    return CheckColumns(object);
}

} // namespace

// Gives an object only when the text parses and passes the checks. The error pointer may be null
// when the caller does not need the reason.
std::optional<RavelinObject> RavelinObject::Parse(std::wstring_view text, std::wstring* error)
{
    ravelin::ParseError fault;
    auto source = ravelin::ParseSource(text, &fault);
    if (!source) {
        if (error)
            *error = Format(L"At character %d: %s", static_cast<int>(fault.offset) + 1, fault.message.c_str());
        return std::nullopt;
    }
    RavelinObject object;
    // The source is put in place before the checks, because they use the object's own lookups.
    object.source = std::move(*source);
    if (std::wstring problem = CheckObject(object); !problem.empty()) {
        if (error)
            *error = std::move(problem);
        return std::nullopt;
    }
    return object;
}

// Accepts "#3" for the display column with id 3, "ravelin", "ravelin." and a single kind, or the
// name of another element. The first match in source order is returned, or null. The pointer leads
// into source.elements, so adding or removing elements can make it invalid.
const ravelin::Element* RavelinObject::Find(std::wstring_view path) const
{
    const auto found = std::ranges::find_if(source.elements, [&](const Element& element) {
        // The id is compared as text, so "#3" does not match an id written as "03".
        if (path.starts_with(L'#'))
            return element.kind == L"column" && element.Text(L"id") == path.substr(1);
        if (EqualsNoCase(path, L"ravelin"))
            return element.kind == L"ravelin";
        if (StartsWithNoCase(path, L"ravelin.") && IsSingleton(path.substr(8)))
            return EqualsNoCase(element.kind, path.substr(8));
        // A band or table is not found by its bare word: "detail" finds just an ordinary element
        // that has this name.
        return !IsSingleton(element.kind) && EqualsNoCase(element.Text(L"name"), path);
    });
    return found == source.elements.end() ? nullptr : &*found;
}

ravelin::Element* RavelinObject::Find(std::wstring_view path)
{
    // Casting const away is allowed because this overload runs on an object that is not const.
    return const_cast<Element*>(std::as_const(*this).Find(path));
}

// Keeps source order and compares the kind exactly, case included, unlike the name lookups. The
// pointers last as long as the element list is left alone.
std::vector<const ravelin::Element*> RavelinObject::OfKind(std::wstring_view kind) const
{
    std::vector<const Element*> found;
    for (const Element& element : source.elements) {
        if (element.kind == kind)
            found.push_back(&element);
    }
    return found;
}

const ravelin::Element* RavelinObject::Column(int id) const
{
    return Find(L"#" + std::to_wstring(id));
}

std::vector<const ravelin::Element*> RavelinObject::Columns() const
{
    std::vector<const Element*> columns = OfKind(L"column");
    // The stable sort keeps columns with the same x in source order, so the result does not vary
    // between calls.
    std::ranges::stable_sort(columns, {}, [](const Element* column) { return column->Number(L"x"); });
    return columns;
}

// The entry at index i belongs to column id i + 1. The list is built anew on each call, so a
// caller that needs several entries should keep the result.
std::vector<ravelin::TableColumn> RavelinObject::TableColumns() const
{
    std::vector<ravelin::TableColumn> columns;
    if (const Element* table = Table()) {
        for (const Attribute* attribute : table->All(L"column")) {
            // A table column is stored as a list value; wrapping the list in an element gives
            // access to its attributes by name.
            Element definition{L"column", attribute->value.list};
            ravelin::TableColumn& column = columns.emplace_back();
            column.name = definition.Text(L"name");
            column.dbName = definition.Text(L"dbname");
            column.type = ravelin::TypeFromWord(definition.Text(L"type"), &column.length);
            column.key = definition.IsYes(L"key");
            column.updatable = definition.IsYes(L"update");
        }
        return columns;
    }
    // Without a table the display columns stand in for it, as strings of length 0. The walk goes
    // up from id 1 and ends at the first id not found, which relies on CheckColumns having ruled
    // out gaps.
    for (int id = 1; const Element* display = Column(id); ++id)
        columns.push_back({display->Text(L"name"), L"", RavelinType::String, 0, false, false});
    return columns;
}

// Counts from 1, with 0 for an unknown name. Table names come first; a display column with a name
// of its own then answers with its id, so "pay_shown" with id 3 gives 3 although the table calls
// that column "salary".
int RavelinObject::ColumnNumber(std::wstring_view name) const
{
    const auto columns = TableColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (EqualsNoCase(columns[i].name, name))
            return static_cast<int>(i) + 1;
    }
    if (const Element* display = Find(name); display && display->kind == L"column")
        return display->Number(L"id");
    return 0;
}

// A missing band and a negative height both give 0.
int RavelinObject::BandHeight(std::wstring_view band) const
{
    const auto found = OfKind(band);
    return found.empty() ? 0 : std::max(found.front()->Number(L"height"), 0);
}

RavelinStyle RavelinObject::Style() const
{
    const Element* general = Find(L"ravelin");
    const std::wstring style = general ? general->Text(L"style") : L"";
    if (EqualsNoCase(style, L"tabular"))
        return RavelinStyle::Tabular;
    if (EqualsNoCase(style, L"freeform") || EqualsNoCase(style, L"form"))
        return RavelinStyle::Freeform;
    if (EqualsNoCase(style, L"query"))
        return RavelinStyle::Query;
    // A missing or unknown style is treated as a grid.
    return RavelinStyle::Grid;
}

// Answers "?" for what it cannot find. The fixed names are tested before the path is split, since
// "ravelin.column.count" would otherwise be looked up as an attribute "column.count" of the
// general element.
std::wstring RavelinObject::Describe(std::wstring_view property) const
{
    const std::wstring path(Trim(property));
    if (EqualsNoCase(path, L"ravelin.syntax"))
        return Source();
    if (EqualsNoCase(path, L"ravelin.syntax.modified"))
        return modified ? L"yes" : L"no";
    if (EqualsNoCase(path, L"ravelin.column.count"))
        return std::to_wstring(TableColumns().size());
    if (EqualsNoCase(path, L"ravelin.table.select.attribute"))
        return Describe(L"ravelin.table.select");
    // The numbers of the columns shown, in the order in which they stand across.
    if (EqualsNoCase(path, L"ravelin.table.gridcolumns")) {
        std::vector<std::wstring> numbers;
        for (const Element* column : Columns()) {
            if (column->Has(L"id") && IsVisible(*column))
                numbers.push_back(column->Text(L"id"));
        }
        return Join(numbers, L"\t");
    }
    if (EqualsNoCase(path, L"ravelin.objects")) {
        std::vector<std::wstring> names;
        for (const Element& element : source.elements) {
            // Bands, the table and elements without a name are left out, as they cannot be
            // addressed by name.
            if (!IsSingleton(element.kind) && element.Has(L"name"))
                names.push_back(element.Text(L"name"));
        }
        return Join(names, L"\t");
    }
    const auto [elementPath, attribute] = SplitProperty(path);
    const Element* element = Find(elementPath);
    // "ravelin.table.column.3.name": an attribute of the third column of the data source.
    if (element && element->kind == L"table" && StartsWithNoCase(attribute, L"column.")) {
        // Skips the seven characters of "column.", leaving "3.name": the number 3 picks
        // definitions[2], and "name" is looked up there.
        const std::wstring_view rest = std::wstring_view(attribute).substr(7);
        const size_t dot = rest.find(L'.');
        const auto definitions = element->All(L"column");
        const int number = ParseInt(rest.substr(0, dot)).value_or(0);
        if (dot == rest.npos || number < 1 || number > std::ssize(definitions))
            return L"?";
        const Element definition{L"column", definitions[number - 1]->value.list};
        const Attribute* found = definition.Find(rest.substr(dot + 1));
        return found ? ValueText(found->value) : L"?";
    }
    if (!element && EqualsNoCase(elementPath, L"ravelin") && attribute.empty())
        return L"?";
    if (!element)
        return L"?";
    if (attribute.empty())
        return ravelin::WriteElement(*element);
    // An attribute written on the element itself comes first; the answers below are derived and
    // apply just when it is absent.
    if (const Attribute* found = element->Find(attribute))
        return ValueText(found->value);
    // A grid draws its columns, computed fields and headings as tall as their band.
    const bool cell = element->kind == L"column" || element->kind == L"compute" || element->kind == L"text";
    if (cell && EqualsNoCase(attribute, L"height") && Style() == RavelinStyle::Grid && element->Has(L"band"))
        return std::to_wstring(BandHeight(element->Text(L"band")));
    if (element->kind == L"column" && EqualsNoCase(attribute, L"edit.style"))
        return ravelin::EditStyleName(ravelin::EditStyleOf(*element));
    if (element->kind == L"column" && EqualsNoCase(attribute, L"coltype")) {
        // The type comes from the table column with the same id. Without a table, or with an id
        // out of range, the answer is "char(1)".
        const auto columns = TableColumns();
        const int id = element->Number(L"id");
        if (id >= 1 && id <= std::ssize(columns))
            return ravelin::WordOfType(columns[id - 1].type, columns[id - 1].length);
        return ravelin::WordOfType(RavelinType::String, 0);
    }
    // A display column answers for its table column.
    if (element->kind == L"column" && Table()) {
        const auto definitions = Table()->All(L"column");
        const int id = element->Number(L"id");
        if (id >= 1 && id <= std::ssize(definitions)) {
            const Element definition{L"column", definitions[id - 1]->value.list};
            if (const Attribute* found = definition.Find(attribute))
                return ValueText(found->value);
        }
    }
    return L"?";
}

// Applies the statements in order and returns an empty text, or the reason for the first failure.
// It is all or nothing: the work is done on a copy, so in "a.x=10 b.x=wrong" the bad second value
// also leaves a.x as it was.
std::wstring RavelinObject::Modify(std::wstring_view statements)
{
    RavelinObject changed = *this;
    bool changedSource = false;
    std::optional<bool> flagged; // what "ravelin.syntax.modified" was set to
    Statements reader(statements);
    std::wstring error;
    while (!reader.AtEnd()) {
        const size_t start = reader.Offset();
        const std::wstring name = reader.Name();
        if (name.empty())
            return reader.Where(start) + L"Incorrect syntax.";
        if (EqualsNoCase(name, L"create")) {
            auto element = reader.ReadElement(reader.Offset(), &error);
            if (!element)
                return error;
            // A second band or table is refused at once; to change an existing one, give it
            // without create.
            if (IsSingleton(element->kind) && changed.Find(L"ravelin." + element->kind))
                return Format(L"There is already a %s.", element->kind.c_str());
            changed.source.elements.push_back(std::move(*element));
            changedSource = true;
            continue;
        }
        if (EqualsNoCase(name, L"destroy")) {
            std::wstring target = reader.Name();
            // "destroy column salary" also removes the column from the table, while "destroy
            // salary" removes just its display. The word is taken as a keyword only if no object
            // is itself named "column".
            const bool withColumn = EqualsNoCase(target, L"column") && !changed.Find(target);
            if (withColumn)
                target = reader.Name();
            Element* element = changed.Find(target);
            if (!element || IsSingleton(element->kind))
                return Format(L"There is no object \"%s\".", target.c_str());
            // Read before the erase, after which the pointer no longer leads to this element.
            const int id = element->kind == L"column" ? element->Number(L"id") : 0;
            changed.source.elements.erase(changed.source.elements.begin() + (element - changed.source.elements.data()));
            if (withColumn && id > 0 && changed.Table()) {
                Element* table = changed.Find(L"ravelin.table");
                int seen = 0;
                // Counts just the column attributes, in order, and drops the one whose number is
                // the id. Ids above it then move down by one to keep pointing at the same table
                // columns: removing 2 of 4 turns ids 3 and 4 into 2 and 3.
                std::erase_if(table->attributes, [&](const Attribute& attribute) {
                    return EqualsNoCase(attribute.name, L"column") && ++seen == id;
                });
                for (Element& other : changed.source.elements) {
                    if (other.kind == L"column" && other.Number(L"id") > id)
                        other.Set(L"id", Value::Word(std::to_wstring(other.Number(L"id") - 1)));
                }
            }
            changedSource = true;
            continue;
        }
        if (reader.Next(L'(')) {
            // A band, the table or the general attributes given whole: the table is replaced, the others merged.
            auto element = reader.ReadElement(start, &error);
            if (!element)
                return error;
            if (!IsSingleton(element->kind))
                return reader.Where(start) + L"Only a band, the table or ravelin may be given without create.";
            Element* existing = changed.Find(L"ravelin." + element->kind);
            if (!existing) {
                changed.source.elements.push_back(std::move(*element));
            } else if (element->kind == L"table") {
                *existing = std::move(*element);
            } else {
                // Attributes not mentioned keep their values, so "detail(height=80)" changes the
                // height and leaves a colour set earlier.
                for (Attribute& attribute : element->attributes)
                    existing->Set(attribute.name, std::move(attribute.value));
            }
            changedSource = true;
            continue;
        }
        if (!reader.Take(L'='))
            return reader.Where(reader.Offset()) + L"Expecting \"=\".";
        auto value = reader.ReadValue(&error);
        if (!value)
            return error;
        if (EqualsNoCase(name, L"ravelin.syntax.modified")) {
            // The last setting in the call wins, and any value other than "yes" means no. It is
            // kept apart because it is not a change of the source.
            flagged = EqualsNoCase(value->text, L"yes");
            continue;
        }
        if (EqualsNoCase(name, L"ravelin.syntax")) {
            // Replaces the whole source, including what earlier statements in this call did to it;
            // later statements work on the new one.
            auto replaced = Parse(value->text, &error);
            if (!replaced)
                return error;
            changed.source = std::move(replaced->source);
            changedSource = true;
            continue;
        }
        auto [elementPath, attribute] = SplitProperty(name);
        Element* element = changed.Find(elementPath);
        // Setting an attribute of the general element creates that element when there is none, at
        // the front of the list. The pointer is taken from the insertion, since older ones may
        // have become invalid.
        if (!element && EqualsNoCase(elementPath, L"ravelin") && !attribute.empty())
            element = &changed.source.elements.insert(changed.source.elements.begin(), Element{L"ravelin", {}})[0];
        // Likewise for a missing band or table: "ravelin.header.height=80" adds a header. The kind
        // is put in lower case because OfKind compares it exactly.
        if (!element && StartsWithNoCase(elementPath, L"ravelin.") && !attribute.empty())
            element = &changed.source.elements.emplace_back(Element{ToLower(elementPath.substr(8)), {}});
        if (!element || attribute.empty())
            return Format(L"Unknown property \"%s\".", name.c_str());
        // The id ties the display column to its table column, so setting it would silently show
        // other data under the same name.
        if (element->kind == L"column" && EqualsNoCase(attribute, L"id"))
            return L"The id of a column cannot be changed.";
        element->Set(attribute, std::move(*value));
        changedSource = true;
    }
    // Checked once, after the last statement, so a call may pass through states that would not
    // hold by themselves, such as destroying a column and then creating another with the same id.
    if (std::wstring problem = CheckObject(changed); !problem.empty())
        return problem;
    // An explicit setting wins over the changes made in the same call. Otherwise the flag stays on
    // once it is set, and a call that changes nothing leaves it as it was.
    changed.modified = flagged.value_or(changed.modified || changedSource);
    *this = std::move(changed);
    // Counted after the assignment, which brings over the copy's older number. It goes up once for
    // each successful call, however many statements there were.
    ++revision;
    return {};
}

} // namespace kz
