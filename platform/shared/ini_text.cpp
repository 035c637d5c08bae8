/*
 * Reads and edits the text of an initialisation file as a list of lines, without building a model
 * of it. Each lookup scans the lines again: FindSection gives the range of a section and FindKey
 * the index of a line within it. Such indexes hold only until lines are inserted or removed. Names
 * compare without case, and the first match wins.
 */
#include "platform/shared/ini_text.h"

#include "support/text.h"

namespace kz {
namespace {

std::optional<std::wstring_view> SectionName(std::wstring_view line)
{
    line = Trim(line);
    if (!line.starts_with(L'[') || !line.ends_with(L']'))
        return std::nullopt;
    // Both brackets are present here, so the line has at least two characters and the subtraction
    // can't wrap.
    return Trim(line.substr(1, line.size() - 2));
}

// Empty for a line that holds no value.
std::wstring_view KeyName(std::wstring_view line)
{
    const size_t equals = line.find(L'=');
    return equals == line.npos || Trim(line).starts_with(L';') ? L"" : Trim(line.substr(0, equals));
}

bool IsQuoted(std::wstring_view value)
{
    return value.size() >= 2 && value.front() == L'"' && value.back() == L'"';
}

} // namespace

IniText::IniText(std::wstring_view text) : m_lines(SplitLines(text)) {}

std::optional<std::wstring> IniText::Value(std::wstring_view section, std::wstring_view key) const
{
    const auto index = FindKey(section, key);
    if (!index)
        return std::nullopt;
    // FindKey matches only lines with an equals sign, and the first one splits the line: "a=b=c"
    // has the value "b=c".
    const std::wstring_view line = m_lines[*index];
    const std::wstring_view value = Trim(line.substr(line.find(L'=') + 1));
    return std::wstring(IsQuoted(value) ? value.substr(1, value.size() - 2) : value);
}

std::vector<std::wstring> IniText::Keys(std::wstring_view name) const
{
    std::vector<std::wstring> keys;
    // A missing section becomes header 0 and end 0, so the loop from 1 doesn't run. FindKey uses
    // the same device.
    const Section section = FindSection(name).value_or(Section{});
    for (size_t i = section.header + 1; i < section.end; ++i) {
        if (const std::wstring_view key = KeyName(m_lines[i]); !key.empty())
            keys.emplace_back(key);
    }
    return keys;
}

void IniText::Set(std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    // Quotes protect outer blanks, which Value would trim, and quotes that belong to the value.
    // Since Value strips one pair, "x" with its quotes is written as ""x"" and comes back intact.
    const std::wstring quote = Trim(value) != value || IsQuoted(value) ? L"\"" : L"";
    const std::wstring line = std::wstring(Trim(key)) + L'=' + quote + std::wstring(value) + quote;
    if (const auto index = FindKey(section, key)) {
        m_lines[*index] = line;
    } else if (auto found = FindSection(section)) {
        // Keeps the new line above the blank lines that part this section from the next. With the
        // header at 0, a key at 1, blanks at 2 and 3 and end 4, it goes in at 2. The header isn't
        // blank, so the loop stops there at the latest.
        while (Trim(m_lines[found->end - 1]).empty())
            --found->end;
        m_lines.insert(m_lines.begin() + found->end, line);
    } else {
        m_lines.push_back(L'[' + std::wstring(section) + L']');
        m_lines.push_back(line);
    }
}

void IniText::RemoveKey(std::wstring_view section, std::wstring_view key)
{
    if (const auto index = FindKey(section, key))
        m_lines.erase(m_lines.begin() + *index);
}

// Comments and blank lines up to the next header go with the section.
void IniText::RemoveSection(std::wstring_view name)
{
    if (const auto section = FindSection(name))
        m_lines.erase(m_lines.begin() + section->header, m_lines.begin() + section->end);
}

std::wstring IniText::Text() const
{
    return m_lines.empty() ? L"" : Join(m_lines, L"\r\n") + L"\r\n";
}

std::optional<IniText::Section> IniText::FindSection(std::wstring_view name) const
{
    std::optional<Section> found;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const auto header = SectionName(m_lines[i]);
        // Any header closes the section found, even one with the same name. The last section runs
        // to the end of the lines.
        if (header && found)
            return Section{found->header, i};
        if (header && EqualsNoCase(*header, Trim(name)))
            found = Section{i, m_lines.size()};
    }
    return found;
}

std::optional<size_t> IniText::FindKey(std::wstring_view name, std::wstring_view key) const
{
    const Section section = FindSection(name).value_or(Section{});
    key = Trim(key);
    for (size_t i = section.header + 1; i < section.end && !key.empty(); ++i) {
        if (EqualsNoCase(KeyName(m_lines[i]), key))
            return i;
    }
    return std::nullopt;
}

} // namespace kz
