#pragma once

#include "kz/ravelin/object.h"
#include "platform/ravelin/source/source.h"

namespace kz {

namespace ravelin {

// How a column takes what is typed, from the first group of its attributes that names one.
enum class EditStyle { Edit, DropDownList, DropDownObject, CheckBox, RadioButtons, EditMask, InkEdit, RichText };

// A column of the table block: what the data source gives, in the order of the ids.
struct TableColumn {
    std::wstring name;
    std::wstring dbName;
    RavelinType type = RavelinType::String;
    int length = 0; // of char(n); digits of decimal(n)
    bool key = false;
    bool updatable = false;
};

// An entry of a code table: what is shown and what is stored.
struct CodeEntry {
    std::wstring display;
    std::wstring data;
    bool operator==(const CodeEntry&) const = default;
};

RavelinType TypeFromWord(std::wstring_view word, int* length = nullptr);
std::wstring WordOfType(RavelinType type, int length);
// An "edit.style" that names a style overrules the groups, so that a painter can change the style and keep the
// settings of the others.
EditStyle EditStyleOf(const Element& column);
// "edit", "ddlb", "ddrv", "checkbox", "radiobuttons", "editmask", "inkedit" or "richtext".
const wchar_t* EditStyleName(EditStyle style);
// "display~tdata/display~tdata", or entries of one text each.
std::vector<CodeEntry> CodeTable(const Element& column);
// Of typed characters; 0 for no limit.
int TextLimit(const Element& column);
bool IsVisible(const Element& element);

} // namespace ravelin

// A Ravelin object: its source and what it means (docs/ravelin-objects.md).
struct RavelinObject {
    using Element = ravelin::Element;

    static std::optional<RavelinObject> Parse(std::wstring_view text, std::wstring* error = nullptr);
    std::wstring Source() const { return ravelin::WriteSource(source); }

    // Statements, all applied or none. Empty, or what was wrong.
    std::wstring Modify(std::wstring_view statements);
    // "?" and a reason for an unknown property.
    std::wstring Describe(std::wstring_view property) const;

    // The element named by a path: "name", "#id" for a column, "ravelin.header" for a band or the table.
    const Element* Find(std::wstring_view path) const;
    Element* Find(std::wstring_view path);
    std::vector<const Element*> OfKind(std::wstring_view kind) const;
    // The display column of the id.
    const Element* Column(int id) const;
    // Display columns from left to right.
    std::vector<const Element*> Columns() const;
    std::vector<ravelin::TableColumn> TableColumns() const;
    int ColumnNumber(std::wstring_view name) const;
    int BandHeight(std::wstring_view band) const;
    const Element* Table() const { return Find(L"ravelin.table"); }
    RavelinStyle Style() const;

    ravelin::Source source;
    bool modified = false;
    // Counts the changes to the source, so that what is worked out of it can be kept until the next.
    int revision = 0;
    std::vector<std::wstring> libraries;
};

} // namespace kz
