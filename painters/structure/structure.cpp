/*
 * Checks the rows typed for a structure and turns them into source text, and also into
 * tab-separated text and back. ValidateRows returns the first fault it finds, or nothing when the
 * rows can be declared. WriteDeclaration leaves out rows that lack a name or a type without
 * reporting them, so validation belongs before it. The remaining functions expand short type
 * names, cut a declared name out of a qualified one, and wrap or unwrap a namespace section.
 * Keywords and messages come from text resources.
 */
#include "painters/structure/structure.h"

#include <set>

#include "painters/structure/structure_resources.h"
#include "support/text.h"

namespace kz {
namespace {

// Inclusive: 40 characters pass, 41 are refused.
constexpr size_t kLongestName = 40;
constexpr int kMostDecimalPositions = 30;

// Only a type that begins with the decimal type's name and goes on with a brace is judged. After
// that name "{2}" passes, while "{31}" and the unclosed "{2" fail.
bool HasGoodPrecision(std::wstring_view type)
{
    const std::wstring decimal = LoadText(text::DecimalType);
    const std::wstring_view braces = StartsWithNoCase(type, decimal) ? Trim(type.substr(decimal.size())) : L"";
    if (!braces.starts_with(L'{'))
        return true;
    // -1 stands for braces that are unclosed or hold no number; it fails the range check below.
    const int positions =
        braces.ends_with(L'}') ? ParseInt(Trim(braces.substr(1, braces.size() - 2))).value_or(-1) : -1;
    return positions >= 0 && positions <= kMostDecimalPositions;
}

// Blanks and commas are allowed only inside brackets, so "amount[1 to 10]" passes and "my amount"
// does not. Brackets may follow one another but not nest, and must be closed.
bool IsGoodName(std::wstring_view name)
{
    bool inBrackets = false;
    for (const wchar_t character : name) {
        const std::wstring_view refused = inBrackets ? L"*[" : L"*], ";
        if (refused.find(character) != refused.npos)
            return false;
        inBrackets = character == L'[' || (inBrackets && character != L']');
    }
    // Only the first character is meant here: find_first_of gives 0 just when the name starts with
    // one of these.
    return !inBrackets && name.find_first_of(L"[-@0123456789") != 0;
}

// A member that the declaration cannot hold at all.
TextId FaultOf(const KZWS_StructureRow& row)
{
    // A missing name is reported before a missing type; 0 means no fault.
    return row.name.empty() ? text::MemberNeedsName : row.type.empty() ? text::MemberNeedsType : 0;
}

// What the declaration refuses of a member, found when the declaration is written.
TextId DeclarationFaultOf(const KZWS_StructureRow& row)
{
    return !HasGoodPrecision(row.type) ? text::BadDecimalPositions : !IsGoodName(row.name) ? text::BadMemberName : 0;
}

bool IsNamed(const KZWS_StructureRow& row)
{
    return !row.name.empty();
}

// A row is a member when it has both a name and a type.
bool IsMember(const KZWS_StructureRow& row)
{
    return !row.name.empty() && !row.type.empty();
}

std::wstring Quoted(std::wstring_view comment)
{
    // Tildes are doubled first. The other way round, the tilde put before a quote would be doubled
    // too, and the quote would end the string. A comment a~"b becomes a~~~"b inside its quotes.
    return L'"' + ReplaceAll(ReplaceAll(comment, L"~", L"~~"), L"\"", L"~\"") + L'"';
}

} // namespace

// The short form must be the whole text, in upper or lower case; any other type is returned as it
// came.
std::wstring ExpandTypeName(std::wstring_view type)
{
    constexpr std::pair<TextId, TextId> kShortForms[] = {{text::ShortInteger, text::IntegerType},
                                                         {text::ShortDecimal, text::DecimalType},
                                                         {text::ShortCharacter, text::CharacterType}};
    for (const auto& [shortForm, longForm] : kShortForms) {
        if (EqualsNoCase(type, LoadText(shortForm)))
            return LoadText(longForm);
    }
    return std::wstring(type);
}

// The whole grid is looked through for one kind of fault before the next: a duplicate is reported before a member
// named as the structure, wherever the two stand. Only a duplicate names its row.
std::optional<StructureFault> ValidateRows(const KZWS_StructureRecord& structure)
{
    // Calls fault for the rows that takes accepts, in order, and stops at the first message that
    // is not 0. The number counts skipped rows too, so it matches the row in the grid.
    const auto first = [&](auto takes, auto fault, bool namesRow = false) -> std::optional<StructureFault> {
        for (int number = 0; const KZWS_StructureRow& row : structure.rows) {
            ++number;
            if (const TextId message = takes(row) ? fault(row) : 0)
                return StructureFault{message, namesRow ? number : 0};
        }
        return std::nullopt;
    };
    if (std::ranges::none_of(structure.rows, IsNamed))
        return StructureFault{text::StructureNeedsMember};
    if (auto tooLong = first(IsNamed, [](const KZWS_StructureRow& row) {
            return row.name.size() > kLongestName ? text::MemberNameTooLong : TextId{0};
        }))
        return tooLong;
    // Filled as the rows are passed, so the later row of a pair is named: for a, b, a it is row 3.
    std::set<std::wstring> names;
    if (auto duplicate = first(
            IsMember,
            [&](const KZWS_StructureRow& row) {
                return names.insert(row.name).second ? TextId{0} : text::DuplicateMemberName;
            },
            true))
        return duplicate;
    // The same check runs for two fields through a member pointer: first over all types, then over
    // all names.
    for (const auto& [check, message] : {std::pair{&KZWS_StructureRow::type, text::MemberTypeIsStructure},
                                         std::pair{&KZWS_StructureRow::name, text::MemberNameIsStructure}}) {
        if (auto named = first(IsMember, [&](const KZWS_StructureRow& row) {
                return EqualsNoCase(row.*check, structure.name) ? message : TextId{0};
            }))
            return named;
    }
    if (auto refused = first(IsMember, DeclarationFaultOf))
        return refused;
    // A member typed without a type, or a comment without a name, would be left out of the declaration without a
    // word; it is named instead.
    return first([](const KZWS_StructureRow& row) { return !row.IsBlank(); }, FaultOf, true);
}

std::wstring WriteDeclaration(const KZWS_StructureRecord& structure, bool global)
{
    std::wstring source =
        FormatText(global ? text::GlobalStructureHeader : text::NestedStructureHeader, structure.name);
    for (const KZWS_StructureRow& row : structure.rows) {
        if (!IsMember(row))
            continue;
        // One line for each member: tab, type, two tabs, name, then the quoted comment if there is
        // one.
        source += L"\t" + row.type + L"\t\t" + row.name;
        source += (row.comment.empty() ? L"" : L"\t\tdescriptor \"comment\" = " + Quoted(row.comment)) + L"\r\n";
    }
    return source + LoadText(text::StructureTrailer);
}

// Keeps what follows the last colon, so "outer::item" gives "item"; a name without a colon is
// returned whole.
std::wstring_view DeclaredName(std::wstring_view name)
{
    const size_t colon = name.rfind(L':');
    return colon == name.npos ? name : name.substr(colon + 1);
}

std::wstring NamespaceSection(std::wstring_view content)
{
    return LoadText(text::NamespaceStart) + std::wstring(content) + LoadText(text::NamespaceEnd);
}

std::wstring NamespaceContent(std::wstring_view section)
{
    const std::wstring start = LoadText(text::NamespaceStart);
    const std::wstring end = LoadText(text::NamespaceEnd);
    // Trimmed first, so that blanks around the section do not hide its start and end. Either may
    // be absent, and then nothing is cut on that side.
    section = Trim(section);
    if (StartsWithNoCase(section, start))
        section.remove_prefix(start.size());
    if (EndsWithNoCase(section, end))
        section.remove_suffix(end.size());
    return std::wstring(Trim(section));
}

std::wstring RowsToText(const StructureRows& rows)
{
    std::wstring text;
    for (const KZWS_StructureRow& row : rows) {
        // Each row becomes three fields, each closed by a tab, so a tab inside a comment must
        // become a blank or the later fields would shift. Rows without a name are left out,
        // because RowsFromText stops at an empty name.
        if (!row.name.empty())
            text += row.type + L'\t' + row.name + L'\t' + ReplaceAll(row.comment, L"\t", L" ") + L'\t';
    }
    return text;
}

StructureRows RowsFromText(std::wstring_view text)
{
    std::vector<std::wstring> fields = Split(text, L'\t');
    // Two empty fields of padding let the last row lack its comment. A type and a name alone make
    // 2 fields, padded to 4, and give one row with an empty comment; the next round would need
    // index 5 and ends the loop.
    fields.resize(fields.size() + 2);
    StructureRows rows;
    for (size_t first = 0; first + 2 < fields.size() && !fields[first + 1].empty(); first += 3)
        rows.push_back({fields[first], fields[first + 1], fields[first + 2]});
    return rows;
}

} // namespace kz
