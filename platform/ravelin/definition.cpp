/*
 * Turns the text of an object definition into a list of elements with attributes, and lets single
 * attributes be changed and read back by a path. Parse and Modify share one scanner, so values
 * follow the same quoting rules in both. Modify and Describe split the path and look the element
 * up through Find, which gives an index rather than a pointer, so that the result also fits a copy
 * of the list.
 */
#include "platform/ravelin/definition.h"

namespace kz {
namespace {

// Holds a view, so the text must outlive the scanner. What a call consumes is cut off the front of
// m_rest.
class Scanner {
public:
    explicit Scanner(std::wstring_view text) : m_rest(text) {}

    bool AtEnd()
    {
        // The search gives npos when only blanks are left; min turns that into the whole length,
        // as remove_prefix must not go past the end.
        m_rest.remove_prefix(std::min(m_rest.find_first_not_of(L" \t\r\n"), m_rest.size()));
        return m_rest.empty();
    }

    bool Take(wchar_t sign)
    {
        const bool found = !AtEnd() && m_rest.front() == sign;
        m_rest.remove_prefix(found);
        return found;
    }

    std::wstring Word()
    {
        // Empty when a delimiter comes first, which Assignment takes as a missing name.
        const std::wstring word(AtEnd() ? L"" : m_rest.substr(0, m_rest.find_first_of(L" \t\r\n=()")));
        m_rest.remove_prefix(word.size());
        return word;
    }

    // Nothing when it is not "name=value".
    std::optional<std::pair<std::wstring, std::wstring>> Assignment()
    {
        const std::wstring name = Word();
        const std::optional<std::wstring> value = !name.empty() && Take(L'=') ? Value() : std::nullopt;
        return value ? std::optional(std::pair(name, *value)) : std::nullopt;
    }

private:
    std::optional<std::wstring> Value()
    {
        // Blanks after the opening quote belong to the value. A value without quotes ends like a
        // word and may be empty.
        const wchar_t quote = Take(L'"') ? L'"' : Take(L'\'') ? L'\'' : 0;
        if (!quote)
            return Word();
        std::wstring value;
        for (size_t at = 0; at < m_rest.size(); ++at) {
            if (m_rest[at] == quote) {
                m_rest.remove_prefix(at + 1);
                return value;
            }
            // A tilde takes the next character as plain text, so 'it~'s' gives it's.
            at += m_rest[at] == L'~' && at + 1 < m_rest.size();
            value += m_rest[at];
        }
        return std::nullopt;
    }

    std::wstring_view m_rest;
};

// The element's path and the attribute.
std::pair<std::wstring_view, std::wstring> SplitProperty(std::wstring_view property)
{
    // The last dot splits: "ravelin.column.width" gives "ravelin.column" and "width". Without a
    // dot the attribute is empty. The path is a view into the argument.
    const size_t dot = property.rfind(L'.');
    return {property.substr(0, dot), std::wstring(dot == property.npos ? L"" : property.substr(dot + 1))};
}

} // namespace

std::wstring RavelinElement::Text(const wchar_t* attribute) const
{
    const auto found = attributes.find(attribute);
    return found == attributes.end() ? L"" : found->second;
}

std::optional<RavelinObject> RavelinObject::Parse(std::wstring_view source)
{
    RavelinObject object;
    for (Scanner scanner(source); !scanner.AtEnd();) {
        RavelinElement& element = object.elements.emplace_back(ToLower(scanner.Word()));
        if (!scanner.Take(L'('))
            return std::nullopt;
        // At the end of the text Assignment finds no name, so an unclosed element fails instead of
        // looping.
        while (!scanner.Take(L')')) {
            const auto assignment = scanner.Assignment();
            if (!assignment)
                return std::nullopt;
            // Of two equal attributes insert keeps the first, whereas Modify overwrites.
            element.attributes.insert(*assignment);
        }
    }
    // Three columns need the ids 1, 2 and 3: with 1, 2 and 4 the search for 3 fails, and a
    // duplicate leaves a gap too.
    for (int id = 1; id <= std::ssize(object.OfKind(L"column")); ++id) {
        if (!object.Column(id))
            return std::nullopt;
    }
    return object;
}

std::wstring RavelinObject::Modify(std::wstring_view assignments)
{
    // Working on a copy leaves the object unchanged on failure. Find still reads the old list, so
    // a new name works as a path only from the next call on.
    std::vector<RavelinElement> changed = elements;
    for (Scanner scanner(assignments); !scanner.AtEnd();) {
        const auto assignment = scanner.Assignment();
        if (!assignment)
            return L"Incorrect syntax.";
        const auto [path, attribute] = SplitProperty(assignment->first);
        const auto index = Find(path);
        // The id is fixed because Parse has checked the numbering only once.
        if (!index || attribute.empty() || EqualsNoCase(attribute, L"id"))
            return L"No such property: " + assignment->first;
        changed[*index].attributes[attribute] = assignment->second;
    }
    elements = std::move(changed);
    return {};
}

std::wstring RavelinObject::Describe(std::wstring_view property) const
{
    if (EqualsNoCase(property, L"ravelin.column.count"))
        return std::to_wstring(OfKind(L"column").size());
    const auto [path, attribute] = SplitProperty(property);
    const auto index = Find(path);
    return index && elements[*index].attributes.contains(attribute) ? elements[*index].Text(attribute.c_str()) : L"?";
}

std::optional<size_t> RavelinObject::Find(std::wstring_view path) const
{
    // The first match wins. An element with a name answers to that alone, not to its kind.
    const auto element = std::ranges::find_if(elements, [&](const RavelinElement& candidate) {
        if (path.starts_with(L'#'))
            return candidate.kind == L"column" && candidate.Text(L"id") == path.substr(1);
        return EqualsNoCase(path, candidate.attributes.contains(L"name") ? candidate.Text(L"name")
                                                                         : L"ravelin." + candidate.kind);
    });
    return element == elements.end() ? std::nullopt : std::optional<size_t>(element - elements.begin());
}

// The pointers lead into elements and dangle once Modify replaces the list.
std::vector<const RavelinElement*> RavelinObject::OfKind(std::wstring_view kind) const
{
    std::vector<const RavelinElement*> found;
    for (const RavelinElement& element : elements) {
        if (element.kind == kind)
            found.push_back(&element);
    }
    return found;
}

const RavelinElement* RavelinObject::Column(int id) const
{
    const auto index = Find(L"#" + std::to_wstring(id));
    return index ? &elements[*index] : nullptr;
}

int RavelinObject::BandHeight(std::wstring_view band) const
{
    const auto found = OfKind(band);
    return found.empty() ? 0 : std::max(found.front()->Number(L"height"), 0);
}

} // namespace kz
