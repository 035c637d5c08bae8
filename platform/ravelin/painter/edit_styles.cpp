// A column's edit style and display format while a painter edits them: read from the control's object into a
// record, and written back as one modify.

#include <algorithm>
#include <array>
#include <cwchar>
#include <optional>
#include <vector>

#include "kz/database/edit_styles.h"
#include "kz/database/layer.h"
#include "kz/database/request.h"
#include "kz/database/request_codes.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/shared/hash_table.h"
#include "kz/shared/memory.h"
#include "platform/ravelin/painter/engine_properties.h"
#include "support/text.h"

namespace kz {
namespace {

// Pairs a style's word with its flag. The table is searched both ways, by word in
// rvp_EditStyleBegin and by flag in rvp_EditStyleEnd, so each word and each flag may stand in it
// only once.
struct StyleName {
    const wchar_t* name; // as "edit.style" answers it
    DWORD flag;
};

constexpr StyleName kStyleNames[] = {
    {L"edit", rves::Edit},           {L"ddlb", rves::DropDownList},
    {L"checkbox", rves::CheckBox},   {L"radiobuttons", rves::RadioButtons},
    {L"ddrv", rves::DropDownObject}, {L"editmask", rves::EditMask},
    {L"inkedit", rves::InkEdit},     {L"richtext", rves::RichText},
};

// Options of a style that are flags of the record.
struct StyleOption {
    // The style that the option belongs to; the row is ignored for a column of another style.
    DWORD style;
    DWORD flag;
    const wchar_t* attribute;
};

// One row serves both directions, the reading of the flag and the writing of the attribute, so an
// option added here needs no further code.
constexpr StyleOption kOptions[] = {
    {rves::CheckBox, rves::ThreeStates, L"checkbox.threestates"},
    {rves::EditMask, rves::Spin, L"editmask.spin"},
    {rves::EditMask, rves::CodeTable, L"editmask.codetable"},
    {rves::EditMask, rves::DropDownCalendar, L"editmask.ddcalendar"},
};

// The calendar colours in the order of the record.
constexpr const wchar_t* kCalendarColors[] = {L"editmask.ddcal_titlebackcolor", L"editmask.ddcal_titletextcolor",
                                              L"editmask.ddcal_trailingtextcolor", L"editmask.ddcal_backcolor",
                                              L"editmask.ddcal_textcolor"};

// An empty text becomes null in the record, and Text turns null back into an empty text when the
// record is written.
wchar_t* Copy(Heap* heap, const std::wstring& text)
{
    return text.empty() ? nullptr : shr_StrDup(heap, text.c_str());
}

std::wstring Text(const wchar_t* text)
{
    return text ? text : L"";
}

bool IsYes(const std::wstring& value)
{
    return EqualsNoCase(value, L"yes") || EqualsNoCase(value, L"true") || value == L"1";
}

const wchar_t* YesNo(bool on)
{
    return on ? L"yes" : L"no";
}

// The record's code of the data type of a column.
uint8_t DataTypeCode(HWND control, const wchar_t* column)
{
    // The codes are those of the record, not the values of RavelinType. A type without a case of
    // its own counts as text.
    switch (rve_GetColumnType(control, rve_ColumnNumber(control, column))) {
    case RavelinType::Long: return 2;
    case RavelinType::Decimal: return 10;
    case RavelinType::Number: return 11;
    case RavelinType::Real: return 12;
    case RavelinType::ULong: return 13;
    case RavelinType::DateTime: return rvdt::DateTime;
    case RavelinType::Date: return rvdt::Date;
    case RavelinType::Time: return rvdt::Time;
    default: return rvdt::Text;
    }
}

// Gathers the settings of one column or object into a single text, so that the control receives
// them in one call and answers once for all of them.
class Statement {
public:
    explicit Statement(std::wstring object) : m_object(std::move(object)) {}

    void Add(const wchar_t* attribute, const std::wstring& value)
    {
        // The blank at the end parts one setting from the next. Only the value is quoted; the
        // object's and the attribute's names go in as they are and must already be plain names,
        // which is why ParseSetting checks the names it reads from the database.
        m_text += Format(L"%s.%s=%s ", m_object.c_str(), attribute, TildeQuoted(value).c_str());
    }

    bool Apply(HWND control) const
    {
        wchar_t* error = rve_Modify(control, m_text.c_str());
        // Null is success here, and anything else is an error text that has to be freed. The test
        // comes before the freeing, and the text itself is not passed on.
        const bool applied = !error;
        rve_FreeString(error);
        return applied;
    }

private:
    std::wstring m_object;
    std::wstring m_text;
};

void ReadCheckBox(const EngineObject& object, Heap* heap, RavelinEditStyle& style)
{
    const bool threeStates = IsYes(object.Describe(L"checkbox.threestates"));
    // The order text, on, off, other is shared with WriteCheckBox, which takes the parsed values
    // by position.
    std::array<std::wstring, 4> values{object.Describe(L"checkbox.text"), object.Describe(L"checkbox.on"),
                                       object.Describe(L"checkbox.off"), object.Describe(L"checkbox.other")};
    style.attributes = Copy(heap, CheckBoxText(values, threeStates));
}

void WriteCheckBox(const RavelinEditStyle& style, Statement& statement)
{
    const std::array<std::wstring, 4> values = ParseCheckBoxText(Text(style.attributes));
    const bool threeStates = (style.flags & rves::ThreeStates) != 0;
    statement.Add(L"checkbox.text", values[0]);
    statement.Add(L"checkbox.on", values[1]);
    statement.Add(L"checkbox.off", values[2]);
    // With two states the third value is not written, so the column keeps whatever it has there.
    if (threeStates)
        statement.Add(L"checkbox.other", values[3]);
}

// The style's option flags must be in the record before this is called, because the code table is
// read only when its flag is set.
void ReadEditMask(const EngineObject& object, Heap* heap, RavelinEditStyle& style)
{
    style.mask = Copy(heap, object.Describe(L"editmask.mask"));
    // For an edit mask this field holds the spin range; for a drop-down object it holds the
    // display column. Only the style flag in the record tells which is meant.
    style.displayColumn = Copy(heap, object.Describe(L"editmask.spinrange"));
    style.spinIncrement = ParseInt(object.Describe(L"editmask.spinincr")).value_or(0);
    if (style.flags & rves::CodeTable)
        style.attributes = Copy(heap, object.Describe(L"values"));
    // The colours are decimal numbers. An answer that does not start with a number gives 0, which
    // WriteEditMask takes as "not set".
    for (size_t index = 0; index < std::size(kCalendarColors); ++index)
        style.calendarColors[index] = std::wcstoul(object.Describe(kCalendarColors[index]).c_str(), nullptr, 10);
    style.calendarAlignRight = IsYes(object.Describe(L"editmask.ddcal_alignright")) ? 1 : 0;
}

void WriteEditMask(const RavelinEditStyle& style, Statement& statement)
{
    // A null mask leaves the column's mask alone, unlike the spin range below, where null is
    // written as an empty text.
    if (style.mask)
        statement.Add(L"editmask.mask", style.mask);
    statement.Add(L"editmask.spinrange", Text(style.displayColumn));
    statement.Add(L"editmask.spinincr", std::to_wstring(style.spinIncrement));
    if (style.flags & rves::CodeTable)
        statement.Add(L"values", Text(style.attributes));
    for (size_t index = 0; index < std::size(kCalendarColors); ++index) {
        // A colour of 0 is left out, so the column's own setting stays.
        if (style.calendarColors[index])
            statement.Add(kCalendarColors[index], std::to_wstring(style.calendarColors[index]));
    }
    // Only the lowest bit of the field counts.
    statement.Add(L"editmask.ddcal_alignright", YesNo(style.calendarAlignRight & 1));
}

} // namespace

// Reads the column's style into a new record. The context must start with its heap null or with
// one made here, because an earlier reading is freed on the way. When FALSE is returned, the
// earlier reading is still in place.
BOOL rvp_EditStyleBegin(RavelinEditStyleContext* context)
{
    if (!context || !context->control || !context->column)
        return FALSE;
    const EngineObject object(context->control, context->column);
    const std::wstring styleName = object.Describe(L"edit.style");
    const auto* style =
        std::ranges::find_if(kStyleNames, [&](const StyleName& row) { return EqualsNoCase(styleName, row.name); });
    // A word that is not in the table ends the call before anything in the context has changed.
    if (style == std::end(kStyleNames))
        return FALSE;
    rvp_EditStyleFree(context);
    // The record and its texts come from this one heap, as does a style loaded later, so
    // destroying the heap frees them together.
    context->heap = shr_HeapCreate(L"edit style");
    auto* record = static_cast<RavelinEditStyle*>(shr_MemAlloc(context->heap, sizeof(RavelinEditStyle)));
    *record = {};
    record->column = shr_StrDup(context->heap, context->column);
    record->flags = style->flag;
    for (const StyleOption& option : kOptions) {
        // Sets only the options of the column's own style: a column with the style "checkbox" is
        // not asked for editmask.spin.
        if (option.style == style->flag && IsYes(object.Describe(option.attribute)))
            record->flags |= option.flag;
    }
    record->dataType = DataTypeCode(context->control, context->column);
    CopyText(record->styleName, object.Describe(L"edit.name"));
    // Must follow the loop above, since ReadEditMask looks at the flags it set. Styles without a
    // case carry only their flags, data type and name.
    switch (style->flag) {
    case rves::CheckBox: ReadCheckBox(object, context->heap, *record); break;
    case rves::EditMask: ReadEditMask(object, context->heap, *record); break;
    case rves::DropDownObject:
        record->dropDownObject = Copy(context->heap, object.Describe(L"ddrv.name"));
        record->displayColumn = Copy(context->heap, object.Describe(L"ddrv.displaycolumn"));
        record->dataColumn = Copy(context->heap, object.Describe(L"ddrv.datacolumn"));
        break;
    default: break;
    }
    context->style = record;
    return TRUE;
}

// The loaded style of the database, when there is one, stands for the column's own.
BOOL rvp_EditStyleEnd(RavelinEditStyleContext* context)
{
    if (!context || !context->style || !context->control)
        return FALSE;
    const RavelinEditStyle& record = context->loaded ? *context->loaded : *context->style;
    // Takes the option flags away, so that an edit mask with a spin control is still found in the
    // table as an edit mask.
    const DWORD type = record.flags & rves::StyleMask;
    const auto* style = std::ranges::find(kStyleNames, type, &StyleName::flag);
    if (style == std::end(kStyleNames))
        return FALSE;
    // The context's column comes first; the record's own is used only when the context names none.
    Statement statement(context->column ? context->column : Text(record.column));
    statement.Add(L"edit.style", style->name);
    statement.Add(L"edit.name", record.styleName);
    for (const StyleOption& option : kOptions) {
        // A cleared flag is written as "no" rather than left out; otherwise an option switched off
        // in the painter would stay on in the column.
        if (option.style == type)
            statement.Add(option.attribute, YesNo(record.flags & option.flag));
    }
    switch (type) {
    case rves::CheckBox: WriteCheckBox(record, statement); break;
    case rves::EditMask: WriteEditMask(record, statement); break;
    case rves::DropDownObject:
        statement.Add(L"ddrv.name", Text(record.dropDownObject));
        statement.Add(L"ddrv.displaycolumn", Text(record.displayColumn));
        statement.Add(L"ddrv.datacolumn", Text(record.dataColumn));
        break;
    default: break;
    }
    // A record read from a column has no settings of this kind, as it starts zeroed; a loaded
    // style does. They stand after the fields written above: a loaded drop-down object first gets
    // an empty ddrv.name from its unset field, then the name from its setting.
    for (int index = 0; index < record.settingCount; ++index)
        statement.Add(record.settings[index].attribute, Text(record.settings[index].value));
    return statement.Apply(context->control);
}

void rvp_EditStyleFree(RavelinEditStyleContext* context)
{
    if (!context || !context->heap)
        return;
    // Frees the record, the loaded style and their texts at once, so pointers a painter took from
    // them end here. The context itself belongs to the caller.
    shr_HeapDestroy(context->heap);
    // With the heap null a second call returns at once, and the two pointers below must not go on
    // naming freed memory.
    context->heap = nullptr;
    context->style = nullptr;
    context->loaded = nullptr;
}

BOOL rvp_FormatBegin(RavelinFormatContext* context)
{
    if (!context || !context->control || !context->object)
        return FALSE;
    const EngineObject object(context->control, context->object);
    // Tested before the earlier format is freed, so an unknown object leaves the context as it
    // was.
    if (!object.Exists())
        return FALSE;
    rvp_FormatFree(context);
    context->heap = shr_HeapCreate(L"display format");
    context->format = Copy(context->heap, object.Describe(L"format"));
    // A negative number asks for the lookup by name; a number that the caller has set is kept.
    if (context->column < 0)
        context->column = rve_ColumnNumber(context->control, context->object);
    return TRUE;
}

// Writes the format back without ending the context, so rvp_FormatFree is still needed. A null
// format is written as an empty text.
BOOL rvp_FormatEnd(RavelinFormatContext* context)
{
    if (!context || !context->control || !context->object)
        return FALSE;
    Statement statement(context->object);
    statement.Add(L"format", Text(context->format));
    return statement.Apply(context->control);
}

void rvp_FormatFree(RavelinFormatContext* context)
{
    if (!context || !context->heap)
        return;
    shr_HeapDestroy(context->heap);
    context->heap = nullptr;
    context->format = nullptr;
}

} // namespace kz

namespace kz {

namespace {

// The rows of one of the attribute tables, read through the transaction and freed with the reading.
class StoredRows {
public:
    // Runs the request and takes over its lines. Without a transaction or a connection there are
    // no lines and Read() stays false.
    StoredRows(db::tagDBRequest* transaction, int code) : m_transaction(transaction)
    {
        if (!transaction || !transaction->clientConnection)
            return;
        transaction->requestCode = code;
        transaction->result = 0;
        shr_DbRequest(transaction);
        // The request's result is a pointer to a hash table carried in the transaction's result
        // field.
        auto* table = reinterpret_cast<HashTable*>(transaction->result);
        // Cleared at once, so that the transaction does not keep the address of a table that is
        // destroyed below.
        transaction->result = 0;
        if (!table)
            return;
        // Lines that came together with an error are still collected, because the destructor has
        // to free them; only Read() tells that they are not to be used.
        m_read = !transaction->errorCode;
        for (void* item = shr_HashFirst(table); item; item = shr_HashNext(table))
            m_lines.push_back(static_cast<db::tagDBEditStyleLine*>(item));
        // Only the table goes here: the lines are used after this and are freed one by one in the
        // destructor.
        shr_HashDestroy(table);
        // By name, and the lines of one name in their order.
        std::ranges::stable_sort(m_lines, [](const auto* a, const auto* b) {
            // Names that differ in case count as different. Sorting puts equal names side by side,
            // which rvp_ReadEditStyles needs to see repeats, and puts the lowest sequence first,
            // which rvp_EditStyleLoad takes as the style's head.
            const int order = std::wcscmp(Text(a->name).c_str(), Text(b->name).c_str());
            return order < 0 || (order == 0 && a->sequence < b->sequence);
        });
    }

    ~StoredRows()
    {
        // The lines and their three texts go back to the transaction's heap, so the transaction
        // must outlive this object.
        for (db::tagDBEditStyleLine* line : m_lines) {
            for (const wchar_t* text : {line->name, line->text, line->work}) {
                if (text)
                    shr_MemFree(m_transaction->heap, text);
            }
            shr_MemFree(m_transaction->heap, line);
        }
    }

    // Two copies would each free the same lines.
    StoredRows(const StoredRows&) = delete;
    StoredRows& operator=(const StoredRows&) = delete;

    // True with no lines means an empty attribute table; false means that the request gave no
    // table or reported an error.
    bool Read() const { return m_read; }
    // The lines and their texts end with this object, so whatever is to last longer must be
    // copied.
    const std::vector<db::tagDBEditStyleLine*>& Lines() const { return m_lines; }

private:
    db::tagDBRequest* m_transaction;
    bool m_read = false;
    std::vector<db::tagDBEditStyleLine*> m_lines;
};

// The kinds of the stored styles by their type number, and the attribute group that their settings belong to.
struct StoredKind {
    int32_t type;
    DWORD flag;
    // The dot at the end belongs to the test: "edit." does not match "editmask.mask", which "edit"
    // would.
    const wchar_t* group;
};

constexpr int32_t kEditMaskStyle = 90;
constexpr StoredKind kStoredKinds[] = {
    {85, rves::Edit, L"edit."},           {86, rves::DropDownList, L"ddlb."},
    {87, rves::CheckBox, L"checkbox."},   {88, rves::RadioButtons, L"radiobuttons."},
    {89, rves::DropDownObject, L"ddrv."}, {kEditMaskStyle, rves::EditMask, L"editmask."},
    {91, rves::InkEdit, L"inkedit."},     {92, rves::RichText, L"richtext."},
};

// "attribute=value" of a stored line: the value a word, or quoted with ' or " and tilde escapes. Nothing when the
// line is no such setting or names an attribute outside the style's group (and its code table, "values"): a stored
// style changes nothing of the column but its edit style.
std::optional<std::pair<std::wstring, std::wstring>> ParseSetting(std::wstring_view line, const StoredKind& kind)
{
    // Parts at the first equals sign, so the value may contain more of them.
    const size_t equals = line.find(L'=');
    if (equals == std::wstring_view::npos)
        return std::nullopt;
    const std::wstring attribute = ToLower(Trim(line.substr(0, equals)));
    // The name later goes unquoted into the modify text, so only characters that cannot end it or
    // start another setting are let through. A blank or an equals sign inside the name refuses the
    // line.
    const bool named = !attribute.empty() && std::ranges::all_of(attribute, [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'_';
    });
    // The group alone is no attribute: "ddlb." is refused by the comparison of the lengths.
    const bool owned =
        attribute == L"values" || (attribute.starts_with(kind.group) && attribute.size() > std::wcslen(kind.group));
    if (!named || !owned)
        return std::nullopt;
    std::wstring_view text = Trim(line.substr(equals + 1));
    // A value that does not start with a quote is taken as it stands, tildes included;
    // edit.limit=20 gives "edit.limit" and "20".
    if (text.empty() || (text[0] != L'"' && text[0] != L'\''))
        return std::pair(attribute, std::wstring(text));
    const wchar_t quote = text[0];
    std::wstring value;
    for (size_t at = 1; at < text.size(); ++at) {
        const wchar_t c = text[at];
        // The closing quote has to be the last character: "abc" in quotes is accepted, but with an
        // x after the second quote the whole line is refused.
        if (c == quote)
            return at + 1 == text.size() ? std::optional(std::pair(attribute, value)) : std::nullopt;
        // The second test also keeps the step to the next character below inside the text.
        if (c != L'~' || at + 1 == text.size()) {
            value += c;
            continue;
        }
        const wchar_t next = text[++at];
        // Besides t, r and n, the character after a tilde stands for itself: ~" gives a quote that
        // does not end the value and ~~ gives one tilde.
        value += next == L't' ? L'\t' : next == L'r' ? L'\r' : next == L'n' ? L'\n' : next;
    }
    // The text ended without its closing quote.
    return std::nullopt;
}

} // namespace

// Answers the number of formats, or -1 when they could not be read. With 0 the caller still gets
// an array, which belongs to the given heap like the texts in it.
int rvp_ReadDisplayFormats(db::tagDBRequest* transaction, Heap* heap, RavelinDisplayFormat** formats)
{
    if (!formats)
        return -1;
    *formats = nullptr;
    const StoredRows rows(transaction, db::req::DisplayFormats);
    if (!rows.Read())
        return -1;
    // Sized for all the lines, which is an upper bound since blank ones are skipped below. At
    // least one entry is asked for, so an empty table does not lead to a request for zero bytes.
    auto* read = static_cast<RavelinDisplayFormat*>(
        shr_MemAlloc(heap, sizeof(RavelinDisplayFormat) * std::max<size_t>(rows.Lines().size(), 1)));
    int count = 0;
    for (const db::tagDBEditStyleLine* line : rows.Lines()) {
        // A format that is missing or blank is no entry of the menu.
        if (!line->name || !*line->name || !line->text || !*line->text)
            continue;
        // The texts are duplicated because the rows free their own when this function returns.
        read[count++] = {shr_StrDup(heap, line->name), shr_StrDup(heap, line->text), line->type};
    }
    *formats = read;
    return count;
}

// Lists each stored style once, with the type and work text of its first line. It returns and
// allocates like rvp_ReadDisplayFormats.
int rvp_ReadEditStyles(db::tagDBRequest* transaction, Heap* heap, RavelinStoredStyle** styles)
{
    if (!styles)
        return -1;
    *styles = nullptr;
    const StoredRows rows(transaction, db::req::EditStyles);
    if (!rows.Read())
        return -1;
    auto* read = static_cast<RavelinStoredStyle*>(
        shr_MemAlloc(heap, sizeof(RavelinStoredStyle) * std::max<size_t>(rows.Lines().size(), 1)));
    int count = 0;
    for (const db::tagDBEditStyleLine* line : rows.Lines()) {
        // Comparing with the last entry is enough because the rows are sorted by name: three lines
        // named "money" give one entry, made from the line with the lowest sequence.
        if (!line->name || !*line->name || (count && Text(read[count - 1].name) == line->name))
            continue;
        read[count++] = {shr_StrDup(heap, line->name), line->type, shr_StrDup(heap, Text(line->work).c_str())};
    }
    *styles = read;
    return count;
}

// A stored style is the lines of its name in sequence order. The first line's type is the style's kind and its flag
// the style's options; the text of an edit mask's first line is its mask. Every other text is one setting,
// "attribute=value" (docs/ravelin-objects.md). A style with a line that is no setting of its kind is not loaded.
BOOL rvp_EditStyleLoad(RavelinEditStyleContext* context, db::tagDBRequest* transaction, const wchar_t* name)
{
    // There must be a record from rvp_EditStyleBegin, whose heap and column the loaded style uses.
    if (!context || !context->style || !context->heap || !name || !*name)
        return FALSE;
    // Dropped before anything can fail, so after a failed load rvp_EditStyleEnd writes the
    // column's own style, not the one loaded before. The memory of the earlier one stays in the
    // heap until rvp_EditStyleFree.
    context->loaded = nullptr;
    const StoredRows rows(transaction, db::req::EditStyles);
    std::vector<const db::tagDBEditStyleLine*> lines;
    for (const db::tagDBEditStyleLine* row : rows.Lines()) {
        if (Text(row->name) == name)
            lines.push_back(row);
    }
    if (lines.empty())
        return FALSE;
    const auto* kind = std::ranges::find(kStoredKinds, lines.front()->type, &StoredKind::type);
    const bool mask = kind != std::end(kStoredKinds) && kind->flag == rves::EditMask;
    // An edit mask without a mask is refused, as is a type that the table does not know.
    if (kind == std::end(kStoredKinds) || (mask && Text(lines.front()->text).empty()))
        return FALSE;
    std::vector<std::pair<std::wstring, std::wstring>> settings;
    // For an edit mask the first line's text is the mask and would fail as a setting, so the
    // settings start at the second line. For the other kinds the first line can hold a setting
    // too.
    for (size_t index = mask ? 1 : 0; index < lines.size(); ++index) {
        const std::wstring text = Text(lines[index]->text);
        // A line without text is no error: a style can consist of a type and flags alone.
        if (text.empty())
            continue;
        auto setting = ParseSetting(text, *kind);
        // One bad line refuses the whole style. Nothing has been taken from the context's heap up
        // to here, so there is nothing to give back.
        if (!setting)
            return FALSE;
        settings.push_back(std::move(*setting));
    }
    Heap* heap = context->heap;
    auto* loaded = static_cast<RavelinEditStyle*>(shr_MemAlloc(heap, sizeof(RavelinEditStyle)));
    *loaded = {};
    // Shares the text with the column's own record; both live in the same heap and end together.
    loaded->column = context->style->column;
    loaded->dataType = context->style->dataType;
    // The type number decides the style and the stored flag gives only the options: style bits in
    // the flag are masked out first, so they cannot contradict the type.
    loaded->flags = (static_cast<DWORD>(lines.front()->flag) & ~rves::StyleMask) | kind->flag;
    if (mask)
        loaded->mask = shr_StrDup(heap, lines.front()->text);
    loaded->settings = static_cast<RavelinStyleSetting*>(
        shr_MemAlloc(heap, sizeof(RavelinStyleSetting) * std::max<size_t>(settings.size(), 1)));
    // The count starts at 0 in the zeroed record and rises with each entry, so it ends at the
    // number of settings that the array was sized for.
    for (const auto& [attribute, value] : settings)
        loaded->settings[loaded->settingCount++] = {shr_StrDup(heap, attribute.c_str()),
                                                    shr_StrDup(heap, value.c_str())};
    // A longer name is cut to the size of the field less one, which leaves room for the
    // terminator.
    CopyText(loaded->styleName, std::wstring(name).substr(0, std::size(loaded->styleName) - 1));
    // Set last, so the context never points to a record that is only partly filled.
    context->loaded = loaded;
    return TRUE;
}

} // namespace kz
