#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kz {

// The lines of an initialisation file. A change leaves every other line, comments included, as it is.
class IniText {
public:
    IniText() = default;
    explicit IniText(std::wstring_view text);

    std::optional<std::wstring> Value(std::wstring_view section, std::wstring_view key) const;
    std::vector<std::wstring> Keys(std::wstring_view section) const;

    void Set(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    void RemoveKey(std::wstring_view section, std::wstring_view key);
    void RemoveSection(std::wstring_view section);

    std::wstring Text() const;

private:
    struct Section {
        size_t header;
        size_t end;
    };

    std::optional<Section> FindSection(std::wstring_view name) const;
    std::optional<size_t> FindKey(std::wstring_view section, std::wstring_view key) const;

    std::vector<std::wstring> m_lines;
};

} // namespace kz
