#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/text.h"

namespace kz {

// A band, a column or a line.
struct RavelinElement {
    std::wstring Text(const wchar_t* attribute) const;
    int Number(const wchar_t* attribute) const { return ParseInt(Text(attribute)).value_or(0); }
    bool Is(const wchar_t* attribute, const wchar_t* value) const { return EqualsNoCase(Text(attribute), value); }
    bool IsVisible() const { return !Is(L"visible", L"0") && !Is(L"visible", L"false"); }

    std::wstring kind;
    std::map<std::wstring, std::wstring, LessNoCase> attributes;
};

// An object definition (docs/ravelin-objects.md).
struct RavelinObject {
    static std::optional<RavelinObject> Parse(std::wstring_view source);

    // Empty, or what was wrong.
    std::wstring Modify(std::wstring_view assignments);
    std::wstring Describe(std::wstring_view property) const;

    // In the order of the text.
    std::vector<const RavelinElement*> OfKind(std::wstring_view kind) const;
    const RavelinElement* Column(int id) const;
    int BandHeight(std::wstring_view band) const;

    std::vector<RavelinElement> elements;

private:
    // The index of the element that a path such as "#2" names.
    std::optional<size_t> Find(std::wstring_view path) const;
};

} // namespace kz
