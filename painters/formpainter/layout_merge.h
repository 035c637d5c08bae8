// What a form control keeps of its layout when it is given a new SELECT. The engine generates a source for the new
// statement; the control's present source holds what the user laid out on it.
#pragma once

#include <string>
#include <string_view>

namespace kz::form {

// The present source with the generated table in place of its own. Each object that shows a column which the new
// table still has (known by its name, else by its database name) keeps its place, size, texts and colours, and
// shows that column under its new number; a column that the table no longer has goes, with its heading or label; a
// column new to the table is shown as it was generated, after the others: right of a grid's columns, below a
// freeform's fields. Computed fields and validation rules that name a column by number ("#2") name it by its new
// number, or by its old name when it is gone. The generated source as it stands when either source has no table.
std::wstring MergeLayout(std::wstring_view present, std::wstring_view generated);

// How far down the objects of a source's detail band reach, in pixels; 0 when it has none.
int DetailExtent(std::wstring_view source);

} // namespace kz::form
