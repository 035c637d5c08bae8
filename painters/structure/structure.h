// A structure as text: its rules, its declaration and its clipboard formats. Nothing here needs a painter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kz/base.h"

namespace kz {

struct KZWS_StructureRow {
    std::wstring type;
    std::wstring name; // with the bounds of an array
    std::wstring comment;

    // A type alone is only the one proposed for the next member.
    bool IsBlank() const { return name.empty() && comment.empty(); }
    bool operator==(const KZWS_StructureRow&) const = default;
};

using StructureRows = std::vector<KZWS_StructureRow>;

struct KZWS_StructureRecord {
    std::wstring name;
    StructureRows rows; // blank ones count for nothing

    bool operator==(const KZWS_StructureRecord&) const = default;
};

struct StructureFault {
    TextId message;
    int row = 0; // from 1; 0 for the whole structure
};

// Spells out "int", "dec" and "char".
std::wstring ExpandTypeName(std::wstring_view type);
// The first thing wrong with the members. What the compiler can say better is left to it.
std::optional<StructureFault> ValidateRows(const KZWS_StructureRecord& structure);
std::wstring WriteDeclaration(const KZWS_StructureRecord& structure, bool global);
// A global structure's name may begin with its namespace; it is declared under the part after the last colon.
std::wstring_view DeclaredName(std::wstring_view name);
// A group's namespace section, and what stands between its first and last words.
std::wstring NamespaceSection(std::wstring_view content);
std::wstring NamespaceContent(std::wstring_view section);

// "STRUCTURECLIP170": the type, name and comment of each member, each followed by a tab.
std::wstring RowsToText(const StructureRows& rows);
StructureRows RowsFromText(std::wstring_view text);

} // namespace kz
