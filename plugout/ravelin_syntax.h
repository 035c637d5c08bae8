#pragma once

// The attributes that each kind of statement of a Ravelin object's source takes, as the syntax view lists them.

#include <string>
#include <vector>

namespace kz::plugout {

struct SyntaxKind {
    const wchar_t* kind;
    std::vector<const wchar_t*> attributes;
};

const std::vector<SyntaxKind>& RavelinSyntax();
// The attributes of one kind, compared without regard to case; none for a kind that the syntax lacks.
std::vector<std::wstring> RavelinProperties(const std::wstring& kind);

} // namespace kz::plugout
