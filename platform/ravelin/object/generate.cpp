/*
 * Writes the source text of a new object from a style specification, a SELECT and the columns it
 * returns, and takes simple SELECTs apart. GenerateSource reads the style first, then writes the
 * bands, the table and a label and field for each column, and parses the whole before handing it
 * back. ReadSelect breaks a SELECT into items and tables, and TableOf uses that shape to tell
 * which table an item comes from. SelectOfDescription turns a KZSELECT description into plain
 * SELECT text. Nothing is kept between calls; a failure comes back as an empty result.
 */
#include "platform/ravelin/object/generate.h"

#include <cwctype>

#include "platform/ravelin/object/ravelin_object.h"
#include "platform/ravelin/source/source.h"
#include "support/text.h"

namespace kz::ravelin {
namespace {

// Both in pixels at 96 dpi: the width allowed for one character, and the width of a label in a
// freeform layout.
constexpr int kCharWidth = 7;
constexpr int kLabelWidth = 110;

// Splits at the commas that stand outside brackets and quotes.
std::vector<std::wstring> SplitTopLevel(std::wstring_view text)
{
    std::vector<std::wstring> parts(1);
    int depth = 0;
    wchar_t quote = 0;
    for (const wchar_t c : text) {
        if (quote) {
            // Inside quotes only the same quote mark ends them. A doubled mark closes and reopens
            // at once, so `'it''s'` stays in one piece.
            quote = c == quote ? 0 : quote;
        } else if (c == L'\'' || c == L'"') {
            quote = c;
        } else if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            --depth;
        } else if (c == L',' && depth == 0) {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    for (std::wstring& part : parts)
        part = std::wstring(Trim(part));
    return parts;
}

// The place of a keyword outside brackets and quotes, as a whole word; npos when it is not there.
size_t FindKeyword(std::wstring_view text, std::wstring_view keyword, size_t from = 0)
{
    int depth = 0;
    wchar_t quote = 0;
    for (size_t at = from; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (quote) {
            quote = c == quote ? 0 : quote;
            continue;
        }
        if (c == L'\'' || c == L'"')
            quote = c;
        else if (c == L'(')
            ++depth;
        else if (c == L')')
            --depth;
        else if (depth == 0 && StartsWithNoCase(text.substr(at), keyword) && (at == 0 || !iswalnum(text[at - 1]))
                 && (at + keyword.size() >= text.size() || !iswalnum(text[at + keyword.size()])))
            return at;
    }
    return text.npos;
}

// True for one bare identifier. A dot, blank, bracket or operator makes it false, and that is how
// ReadSelect tells a column from an expression.
bool IsName(std::wstring_view text)
{
    return !text.empty()
           && std::ranges::all_of(text, [](wchar_t c) { return iswalnum(c) || c == L'_' || c == L'$' || c == L'#'; });
}

std::vector<std::wstring> Words(std::wstring_view text)
{
    std::vector<std::wstring> words;
    for (const std::wstring& word : Split(std::wstring(text), L' ')) {
        // Several blanks in a row split into empty pieces, which are dropped so that the count of
        // words can be relied on.
        if (!Trim(word).empty())
            words.emplace_back(Trim(word));
    }
    return words;
}

// Room for the data or the label, whichever is longer. A string of 50 is held to 30 characters, 30
// * 7 + 8 = 218 pixels; a date of 10 under a label of 13 gets 99.
int WidthFor(const ResultColumn& column, std::wstring_view label)
{
    int characters = 10;
    switch (column.type) {
    case RavelinType::String: characters = std::clamp(column.length, 4, 30); break;
    case RavelinType::Date: characters = 10; break;
    case RavelinType::DateTime: characters = 19; break;
    case RavelinType::Time: characters = 8; break;
    default: characters = 11; break;
    }
    characters = std::max(characters, static_cast<int>(label.size()));
    return characters * kCharWidth + 8;
}

// The values that hold where the specification is silent; spreads, margin and size are in pixels.
// The three groups are kept whole, so that attributes this code does not know still reach the
// generated source.
struct StyleSettings {
    std::wstring type = L"grid";
    bool qualify = false;
    int verticalSpread = 24;
    int horizontalSpread = 10;
    int topMargin = 8;
    int verticalSize = 0;
    Element text{L"text", {}};
    Element column{L"column", {}};
    Element general{L"ravelin", {}};
};

// Gives nullopt with *error filled when the text does not parse, has no style() or names an
// unknown type.
std::optional<StyleSettings> ReadStyle(std::wstring_view spec, std::wstring* error)
{
    ParseError fault;
    const auto source = ParseSource(spec, &fault);
    if (!source) {
        *error = L"The style specification is damaged: " + fault.message;
        return std::nullopt;
    }
    StyleSettings settings;
    bool found = false;
    for (const Element& element : source->elements) {
        if (element.kind == L"style") {
            found = true;
            if (element.Has(L"type"))
                settings.type = ToLower(element.Text(L"type"));
            settings.qualify = element.IsYes(L"table_qualify_names");
            // The value so far is the fallback, so a second style() that leaves out a spread keeps
            // the first one's. Of repeated text(), column() or ravelin() groups the last replaces
            // the others.
            settings.verticalSpread = element.Number(L"vertical_spread", settings.verticalSpread);
            settings.horizontalSpread = element.Number(L"horizontal_spread", settings.horizontalSpread);
            settings.topMargin = element.Number(L"detail_top_margin", settings.topMargin);
            settings.verticalSize = element.Number(L"vertical_size", 0);
        } else if (element.kind == L"text") {
            settings.text = element;
        } else if (element.kind == L"column") {
            settings.column = element;
        } else if (element.kind == L"ravelin") {
            settings.general = element;
        }
    }
    if (!found) {
        *error = L"The style specification has no style().";
        return std::nullopt;
    }
    constexpr const wchar_t* kTypes[] = {L"grid", L"tabular", L"freeform", L"form", L"card", L"query"};
    // The type was put in lower case when read, so an exact comparison with these lower-case words
    // is enough.
    if (std::ranges::none_of(kTypes, [&](const wchar_t* type) { return settings.type == type; })) {
        *error = L"Unknown presentation style \"" + settings.type + L"\".";
        return std::nullopt;
    }
    return settings;
}

std::wstring Number(const wchar_t* name, int value)
{
    return Format(L" %s=%d", name, value);
}

// The defaults of the style's text() or column() group, then the object's own.
std::wstring Defaults(const Element& group)
{
    std::wstring text;
    // Each attribute brings its own leading blank, so an empty group adds nothing to the line.
    for (const auto& attribute : group.attributes)
        text += L' ' + attribute.name + L'=' + WriteValue(attribute.value);
    return text;
}

std::wstring ArgumentType(RavelinType type)
{
    switch (type) {
    case RavelinType::String:
    case RavelinType::Char: return L"string";
    case RavelinType::Date: return L"date";
    case RavelinType::DateTime: return L"datetime";
    case RavelinType::Time: return L"time";
    default: return L"number";
    }
}

// Whether another column of the result comes from a column of the same name, in another table: then its label
// names its table too.
bool SharesItsName(const std::vector<ResultColumn>& columns, int index)
{
    // Without a dot, rfind gives npos and npos + 1 is 0, so the whole name is kept.
    const auto bare = [](const std::wstring& dbName) { return dbName.substr(dbName.rfind(L'.') + 1); };
    const std::wstring& dbName = columns[static_cast<size_t>(index)].dbName;
    // A column without a database name, as a computed one may be, shares with none.
    if (dbName.empty())
        return false;
    for (int other = 0; other < std::ssize(columns); ++other) {
        const std::wstring& theirs = columns[static_cast<size_t>(other)].dbName;
        if (other != index && !theirs.empty() && EqualsNoCase(bare(theirs), bare(dbName)))
            return true;
    }
    return false;
}

} // namespace

// Gives nullopt unless the text starts with SELECT and has a FROM outside brackets; the FROM of a
// subquery in the list is not mistaken for it. Items keep the order of the list, expressions
// included, so their positions match those of the list.
std::optional<SelectShape> ReadSelect(std::wstring_view select)
{
    const std::wstring_view text = Trim(select);
    const size_t selectAt = FindKeyword(text, L"select");
    const size_t fromAt = FindKeyword(text, L"from");
    if (selectAt != 0 || fromAt == text.npos)
        return std::nullopt;
    SelectShape shape;
    std::wstring_view list = text.substr(6, fromAt - 6);
    // DISTINCT counts only as the first word of the list. 8 is its length, as the 6 above is that
    // of SELECT.
    if (const size_t distinct = FindKeyword(list, L"distinct");
        distinct != list.npos && Trim(list.substr(0, distinct)).empty())
        list.remove_prefix(distinct + 8);
    for (const std::wstring& part : SplitTopLevel(list)) {
        SelectShape::Item item;
        std::wstring expression = part;
        // An AS inside brackets, as in `cast(a as int)`, is not found, so it gives no alias.
        if (const size_t as = FindKeyword(part, L"as"); as != part.npos) {
            item.alias = std::wstring(Trim(part.substr(as + 2)));
            // An alias without AS needs exactly two words, the second a name: `count(*) total` has
            // one, `a + b` has none.
            expression = std::wstring(Trim(part.substr(0, as)));
        } else if (const auto words = Words(part); words.size() == 2 && IsName(words[1])) {
            expression = words[0];
            item.alias = words[1];
        }
        const size_t dot = expression.rfind(L'.');
        const std::wstring column = dot == expression.npos ? expression : expression.substr(dot + 1);
        const std::wstring qualifier = dot == expression.npos ? L"" : expression.substr(0, dot);
        // Both halves must be names. `sales.orders.id` gives column `id` and qualifier
        // `sales.orders`, but `2 * o.price` fails on its qualifier and stays an item without a
        // column.
        if (IsName(column) && (qualifier.empty() || IsName(qualifier.substr(qualifier.rfind(L'.') + 1)))) {
            item.column = column;
            item.qualifier = qualifier;
        }
        shape.items.push_back(std::move(item));
    }
    size_t end = text.size();
    // The table list ends at the nearest of these clauses. A keyword that is not there gives npos,
    // the greatest value, which the minimum passes over.
    for (const wchar_t* keyword : {L"where", L"group", L"order", L"having", L"union"})
        end = std::min(end, FindKeyword(text, keyword, fromAt));
    for (const std::wstring& part : SplitTopLevel(text.substr(fromAt + 4, end - fromAt - 4))) {
        // Joins written out are read table by table.
        std::wstring rest = part;
        // A join becomes a comma: `orders o left join items i on ...` splits into `orders o left`
        // and `items i on ...`.
        for (const wchar_t* join : {L" join ", L" JOIN "})
            rest = ReplaceAll(rest, join, L",");
        for (const std::wstring& piece : SplitTopLevel(rest)) {
            std::wstring_view table = piece;
            if (const size_t on = FindKeyword(table, L"on"); on != table.npos)
                table = table.substr(0, on);
            std::vector<std::wstring> words = Words(table);
            // The kind of join is left at the end of the table before it; unless removed, `orders
            // left` would give the table the alias `left`.
            std::erase_if(words, [](const std::wstring& word) {
                return EqualsNoCase(word, L"inner") || EqualsNoCase(word, L"left") || EqualsNoCase(word, L"right")
                       || EqualsNoCase(word, L"outer") || EqualsNoCase(word, L"full") || EqualsNoCase(word, L"cross")
                       || EqualsNoCase(word, L"as");
            });
            if (!words.empty())
                shape.tables.push_back({words[0], words.size() > 1 ? words[1] : L""});
        }
    }
    return shape;
}

// Gives nullopt when the text is not such a description or names no table or no column. Names go
// into the SELECT as they stand, without quotes.
std::optional<std::wstring> SelectOfDescription(std::wstring_view description)
{
    const std::wstring_view text = Trim(description);
    if (!StartsWithNoCase(text, L"KZSELECT("))
        return std::nullopt;
    std::vector<std::wstring> tables;
    std::vector<std::wstring> columns;
    // Each TABLE(NAME="...") and COLUMN(NAME="...") at the description's own level; a tilde escapes what follows it.
    int depth = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (c == L'"') {
            // Skips a quoted value whole, so that brackets and words inside it count for nothing;
            // the character after a tilde cannot end it.
            for (++at; at < text.size() && text[at] != L'"'; ++at)
                at += text[at] == L'~' ? 1 : 0;
            continue;
        }
        if (c == L'(' || c == L')') {
            depth += c == L'(' ? 1 : -1;
            continue;
        }
        // Depth 1 is inside the outer bracket alone. The test of the character before keeps a
        // longer word that ends in TABLE or COLUMN from matching.
        if (depth != 1 || (at && iswalnum(text[at - 1])))
            continue;
        const std::wstring_view rest = text.substr(at);
        const bool table = StartsWithNoCase(rest, L"TABLE(");
        if (!table && !StartsWithNoCase(rest, L"COLUMN("))
            continue;
        const size_t open = rest.find(L'"');
        // A bracket that closes before any quote means there is no name here, and the quote found
        // belongs to something later.
        if (open == rest.npos || rest.find(L')') < open)
            continue;
        std::wstring name;
        size_t end = open + 1;
        for (; end < rest.size() && rest[end] != L'"'; ++end) {
            // The tilde is dropped and the character after it kept: `a~"b` is read as `a"b`.
            if (rest[end] == L'~' && end + 1 < rest.size())
                ++end;
            name += rest[end];
        }
        (table ? tables : columns).push_back(name);
        const size_t shut = rest.find(L')', end);
        // Lands on the closing bracket, which the loop's own step then passes. Neither bracket of
        // the group is counted, so depth stays at 1.
        at += shut == rest.npos ? rest.size() : shut;
    }
    if (tables.empty() || columns.empty())
        return std::nullopt;
    return L"SELECT " + Join(columns, L", ") + L" FROM " + Join(tables, L", ");
}

// Gives the table's name as the SELECT writes it, or empty text when it cannot be told, as for an
// expression or an unqualified column among several tables.
std::wstring TableOf(const SelectShape& shape, const SelectShape::Item& item)
{
    if (item.column.empty())
        return L"";
    // This must come before the loop, where an empty qualifier would equal the empty alias of a
    // table that has none.
    if (item.qualifier.empty())
        return shape.tables.size() == 1 ? shape.tables[0].name : L"";
    for (const SelectShape::Table& table : shape.tables) {
        const std::wstring bare = table.name.substr(table.name.rfind(L'.') + 1);
        // For a table `sales.orders o`, the qualifiers `o`, `sales.orders` and `orders` all match.
        if (EqualsNoCase(item.qualifier, table.alias) || EqualsNoCase(item.qualifier, table.name)
            || EqualsNoCase(item.qualifier, bare))
            return table.name;
    }
    return L"";
}

// `order_date` becomes `Order Date`; capitals already in the name are kept.
std::wstring LabelOf(std::wstring_view name)
{
    std::wstring label;
    bool start = true;
    for (const wchar_t c : name) {
        if (c == L'_') {
            label += L' ';
            start = true;
            continue;
        }
        label += start ? towupper(c) : c;
        start = false;
    }
    return label;
}

// Returns empty text and fills *error on failure, so `error` must point to a string. An empty
// updateTable leaves out the key and update marks as well as the update settings.
std::wstring GenerateSource(std::wstring_view style, std::wstring_view select, const std::vector<ResultColumn>& columns,
                            const std::vector<GeneratedArgument>& arguments, const std::wstring& updateTable,
                            std::wstring* error)
{
    const auto settings = ReadStyle(style, error);
    if (!settings)
        return {};
    if (columns.empty()) {
        *error = L"The SELECT gives no columns.";
        return {};
    }
    const bool freeform = settings->type == L"freeform" || settings->type == L"form" || settings->type == L"card";
    const std::wstring ravelinStyle = freeform ? L"freeform" : settings->type;
    const int rows = static_cast<int>(columns.size());
    // Freeform stacks the columns in one tall band: three of them with the default settings take 8
    // + 3 * 24 + 8 = 88 pixels, unless the style's vertical size is greater. The other styles set
    // them side by side in one line.
    const int detailHeight =
        freeform ? std::max(settings->topMargin + rows * settings->verticalSpread + 8, settings->verticalSize) : 21;

    // The places are worked out in pixels of a 96 dpi screen and written in the units the style asks for.
    const int units = settings->general.Number(L"units");
    // Zero stands for plain pixels. With 1000 to the inch, a spread of 24 pixels is written as
    // 250.
    const int perInch = units == 2 ? 1000 : units == 3 ? 2540 : 0;
    const auto length = [perInch](int pixels) { return perInch ? MulDiv(pixels, perInch, 96) : pixels; };
    // For lengths, which are converted; counts such as the edit limit and the tab sequence go
    // through Number unchanged.
    const auto number = [&](const wchar_t* name, int pixels) { return Number(name, length(pixels)); };
    std::wstring source = L"ravelin(style=" + ravelinStyle + Defaults(settings->general) + L")\n";
    source += Format(L"header(height=%d)\n", length(freeform ? 4 : 20));
    source += Format(L"detail(height=%d)\n", length(detailHeight));
    source += L"summary(height=0)\nfooter(height=0)\n";

    // The names as written in the table, kept so that the labels and fields below refer to the
    // same ones.
    std::vector<std::wstring> names;
    source += L"table(";
    for (const ResultColumn& column : columns) {
        std::wstring name = column.name;
        // `orders.id` becomes `orders_id`, which keeps equal column names of two tables apart.
        if (settings->qualify && !column.dbName.empty())
            name = ReplaceAll(column.dbName, L".", L"_");
        names.push_back(name);
        source += L"column=(type=" + WordOfType(column.type, column.length) + L" name=" + name;
        if (!column.dbName.empty())
            source += L" dbname=" + TildeQuoted(column.dbName, L'"', true);
        if (!updateTable.empty() && column.key)
            source += L" key=yes";
        if (!updateTable.empty() && column.updatable)
            source += L" update=yes";
        source += L")\n      ";
    }
    source += L"select=" + TildeQuoted(select, L'"', true);
    if (!arguments.empty()) {
        source += L"\n      arguments=(";
        // Each argument is written as ("name", type), with its value as a third entry when it has
        // one.
        for (size_t i = 0; i < arguments.size(); ++i)
            source += (i ? L", (" : L"(") + TildeQuoted(arguments[i].name, L'"', true) + L", "
                      + ArgumentType(arguments[i].type)
                      + (arguments[i].value.empty() ? L"" : L", " + TildeQuoted(arguments[i].value, L'"', true)) + L")";
        source += L")";
    }
    if (!updateTable.empty())
        source +=
            L"\n      updatetable=" + TildeQuoted(updateTable, L'"', true) + L" updatewhere=0 updatekeyinplace=no";
    source += L")\n";

    // Adds up in pixels and is converted only when written, so rounding does not build up across
    // the columns. A first column 78 wide puts the second at 2 + 78 + 4 = 84.
    int x = 2;
    for (int i = 0; i < rows; ++i) {
        const ResultColumn& column = columns[i];
        const std::wstring label =
            LabelOf(SharesItsName(columns, i) ? ReplaceAll(column.dbName, L".", L"_") : column.name);
        const int width = WidthFor(column, label);
        std::wstring text = L"text(band=" + std::wstring(freeform ? L"detail" : L"header") + L" name=" + names[i]
                            + L"_t" + L" text=" + TildeQuoted(label + (freeform ? L":" : L""), L'"', true);
        // The id is the column's place in the table above, counted from 1, so both loops must go
        // through the columns in the same order.
        std::wstring field = L"column(band=detail id=" + std::to_wstring(i + 1) + L" name=" + names[i];
        if (freeform) {
            const int y = settings->topMargin + i * settings->verticalSpread;
            text += number(L"x", 2) + number(L"y", y) + number(L"width", kLabelWidth) + number(L"height", 18);
            // With the default spread the fields stand at 110 + 10 = 120, clear of the labels.
            field += number(L"x", kLabelWidth + settings->horizontalSpread) + number(L"y", y) + number(L"width", width)
                     + number(L"height", 18);
        } else {
            text += number(L"x", x) + number(L"y", 2) + number(L"width", width) + number(L"height", 16);
            field += number(L"x", x) + number(L"y", 2) + number(L"width", width) + number(L"height", 17);
            x += width + 4;
        }
        if (column.type == RavelinType::String && column.length > 0)
            field += Number(L"edit.limit", column.length);
        // For a decimal the length is the number of places: 2 gives `#,##0.00`, and 0 gives
        // `#,##0`.
        if (column.type == RavelinType::Decimal)
            field +=
                L" format="
                + TildeQuoted(column.length > 0 ? L"#,##0." + std::wstring(column.length, L'0') : L"#,##0", L'"', true);
        source += text + Defaults(settings->text) + L")\n";
        // Runs 10, 20, 30 in the order of the columns, which leaves numbers free between them.
        source += field + Number(L"tabsequence", (i + 1) * 10) + Defaults(settings->column) + L")\n";
    }
    // What was written must read back; a fault here is the generator's.
    std::wstring problem;
    if (!RavelinObject::Parse(source, &problem)) {
        *error = L"The generated source is not valid: " + problem;
        return {};
    }
    return source;
}

} // namespace kz::ravelin
