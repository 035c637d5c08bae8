#include "platform/ravelin/source/source.h"

#include "support/text.h"

namespace kz::ravelin {
namespace {

constexpr std::wstring_view kBlanks = L" \t\r\n";
constexpr std::wstring_view kWordEnd = L" \t\r\n=(),\"'";
// Deeper lists than this are taken for damage, not for an object.
constexpr int kDeepest = 32;

bool IsNameCharacter(wchar_t c)
{
    return iswalnum(c) || c == L'_' || c == L'.' || c == L'#' || c == L'$';
}

class Reader {
public:
    explicit Reader(std::wstring_view text) : m_text(text) {}

    size_t Offset() const { return m_at; }
    const ParseError& Error() const { return m_error; }

    bool AtEnd()
    {
        SkipBlanks();
        return m_at >= m_text.size();
    }

    bool Take(wchar_t sign)
    {
        if (AtEnd() || m_text[m_at] != sign)
            return false;
        ++m_at;
        return true;
    }

    // A name of letters, digits and "_.#$"; empty when none starts here.
    std::wstring Name()
    {
        SkipBlanks();
        const size_t start = m_at;
        while (m_at < m_text.size() && IsNameCharacter(m_text[m_at]))
            ++m_at;
        return std::wstring(m_text.substr(start, m_at - start));
    }

    std::optional<Element> ReadElement()
    {
        const size_t start = m_at;
        Element element{ToLower(Name()), {}};
        if (element.kind.empty() || !Take(L'('))
            return Fail(start, L"A statement begins with a name and a bracket.");
        auto attributes = ReadList(0);
        if (!attributes)
            return std::nullopt;
        element.attributes = std::move(*attributes);
        return element;
    }

    // After "(": up to and with the closing bracket.
    std::optional<std::vector<Attribute>> ReadList(int depth)
    {
        if (depth > kDeepest)
            return Fail(m_at, L"Brackets are nested too deeply.");
        std::vector<Attribute> items;
        while (!Take(L')')) {
            if (AtEnd())
                return Fail(m_at, L"A bracket is not closed.");
            const size_t start = m_at;
            std::wstring name = Name();
            if (!name.empty() && Take(L'=')) {
                auto value = ReadValue(depth);
                if (!value)
                    return std::nullopt;
                items.push_back({std::move(name), std::move(*value)});
                continue;
            }
            m_at = start;
            auto value = ReadValue(depth);
            if (!value)
                return std::nullopt;
            // Outside a value list, a word without "=" is no attribute.
            if (depth == 0)
                return Fail(start, L"An attribute has no value.");
            items.push_back({L"", std::move(*value)});
            Take(L',');
        }
        return items;
    }

    std::optional<Value> ReadValue(int depth)
    {
        if (AtEnd())
            return Fail(m_at, L"A value is missing.");
        const wchar_t c = m_text[m_at];
        if (c == L'(') {
            ++m_at;
            auto list = ReadList(depth + 1);
            if (!list)
                return std::nullopt;
            Value value;
            value.isList = true;
            value.list = std::move(*list);
            return value;
        }
        if (c == L'"' || c == L'\'')
            return ReadQuoted();
        return ReadWord();
    }

private:
    std::nullopt_t Fail(size_t offset, const wchar_t* message)
    {
        if (m_error.message.empty())
            m_error = {offset, message};
        return std::nullopt;
    }

    void SkipBlanks()
    {
        while (m_at < m_text.size() && kBlanks.find(m_text[m_at]) != kBlanks.npos)
            ++m_at;
    }

    std::optional<Value> ReadQuoted()
    {
        const size_t start = m_at;
        const wchar_t quote = m_text[m_at++];
        std::wstring text;
        while (m_at < m_text.size()) {
            wchar_t c = m_text[m_at++];
            if (c == quote)
                return Value::Quoted(std::move(text));
            if (c == L'~' && m_at < m_text.size()) {
                c = m_text[m_at++];
                switch (c) {
                case L'a': c = L'\a'; break;
                case L'b': c = L'\b'; break;
                case L'f': c = L'\f'; break;
                case L'n': c = L'\n'; break;
                case L'r': c = L'\r'; break;
                case L't': c = L'\t'; break;
                case L'v': c = L'\v'; break;
                default: break;
                }
            }
            text += c;
        }
        return Fail(start, L"A quoted text is not closed.");
    }

    // A word may carry a bracket of its own without blanks, as in "char(20)".
    std::optional<Value> ReadWord()
    {
        const size_t start = m_at;
        while (m_at < m_text.size() && kWordEnd.find(m_text[m_at]) == kWordEnd.npos)
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == L'(' && m_at > start) {
            const size_t close = m_text.find(L')', m_at);
            const std::wstring_view inside = m_text.substr(m_at + 1, close == m_text.npos ? 0 : close - m_at - 1);
            if (close != m_text.npos && inside.find_first_of(L" \t\r\n(\"'=") == inside.npos)
                m_at = close + 1;
        }
        if (m_at == start)
            return Fail(start, L"A value is missing.");
        return Value::Word(std::wstring(m_text.substr(start, m_at - start)));
    }

    std::wstring_view m_text;
    size_t m_at = 0;
    ParseError m_error;
};

// A word is written as it stands when reading it gives that word back, as for "char(20)".
bool NeedsQuotes(std::wstring_view text)
{
    if (text.empty() || text.front() == L'(' || text.find(L'~') != text.npos)
        return true;
    size_t used = 0;
    const auto value = ParseValue(text, &used);
    return !value || value->quoted || value->isList || used != text.size() || value->text != text;
}

} // namespace

bool Value::operator==(const Value& other) const
{
    return text == other.text && quoted == other.quoted && isList == other.isList && list == other.list;
}

const Attribute* Element::Find(std::wstring_view name) const
{
    for (const Attribute& attribute : attributes) {
        if (EqualsNoCase(attribute.name, name))
            return &attribute;
    }
    return nullptr;
}

Attribute* Element::Find(std::wstring_view name)
{
    return const_cast<Attribute*>(std::as_const(*this).Find(name));
}

std::wstring Element::Text(std::wstring_view name) const
{
    const Attribute* attribute = Find(name);
    return attribute && !attribute->value.isList ? attribute->value.text : L"";
}

// A number may carry an expression after a tab: the number stands for it wherever no row is at hand.
int Element::Number(std::wstring_view name, int otherwise) const
{
    const std::wstring text = Text(name);
    return ParseInt(std::wstring_view(text).substr(0, text.find(L'\t'))).value_or(otherwise);
}

bool Element::IsYes(std::wstring_view name) const
{
    const std::wstring text = Text(name);
    return EqualsNoCase(text, L"yes") || EqualsNoCase(text, L"true") || text == L"1";
}

void Element::Set(std::wstring_view name, Value value)
{
    if (Attribute* attribute = Find(name))
        attribute->value = std::move(value);
    else
        attributes.push_back({std::wstring(name), std::move(value)});
}

bool Element::Remove(std::wstring_view name)
{
    return std::erase_if(attributes, [&](const Attribute& attribute) { return EqualsNoCase(attribute.name, name); })
           > 0;
}

std::vector<const Attribute*> Element::All(std::wstring_view name) const
{
    std::vector<const Attribute*> found;
    for (const Attribute& attribute : attributes) {
        if (EqualsNoCase(attribute.name, name))
            found.push_back(&attribute);
    }
    return found;
}

std::optional<Source> ParseSource(std::wstring_view text, ParseError* error)
{
    Reader reader(text);
    Source source;
    while (!reader.AtEnd()) {
        auto element = reader.ReadElement();
        if (!element) {
            if (error)
                *error = reader.Error();
            return std::nullopt;
        }
        source.elements.push_back(std::move(*element));
    }
    return source;
}

std::optional<Value> ParseValue(std::wstring_view text, size_t* used, ParseError* error)
{
    Reader reader(text);
    auto value = reader.ReadValue(0);
    if (!value && error)
        *error = reader.Error();
    if (used)
        *used = reader.Offset();
    return value;
}

std::wstring WriteValue(const Value& value)
{
    if (value.isList) {
        std::wstring text = L"(";
        for (size_t i = 0; i < value.list.size(); ++i) {
            const Attribute& item = value.list[i];
            if (i > 0)
                text += item.name.empty() && value.list[i - 1].name.empty() ? L", " : L" ";
            if (!item.name.empty())
                text += item.name + L'=';
            text += WriteValue(item.value);
        }
        return text + L')';
    }
    return value.quoted || NeedsQuotes(value.text) ? TildeQuoted(value.text, L'"', true) : value.text;
}

std::wstring WriteElement(const Element& element)
{
    std::wstring text = element.kind + L'(';
    for (size_t i = 0; i < element.attributes.size(); ++i) {
        const Attribute& attribute = element.attributes[i];
        if (i > 0)
            text += element.kind == L"table" ? L"\n      " : L" ";
        text += attribute.name + L'=' + WriteValue(attribute.value);
    }
    return text + L')';
}

std::wstring WriteSource(const Source& source)
{
    std::wstring text;
    for (const Element& element : source.elements)
        text += WriteElement(element) + L'\n';
    return text;
}

} // namespace kz::ravelin
