#pragma once

// The ids of the properties view's texts and dialogs.

#include "kz/base.h"

namespace kz::text {

constexpr TextId UndoPropertyChange = 23100;
constexpr TextId PropertiesCaption = 23101;
constexpr TextId PropertiesOfObject = 23102;
constexpr TextId PropertiesOfSeveral = 23103;
constexpr TextId ServicesCaption = 23104;
constexpr TextId ValueRefused = 23105;
constexpr TextId NumberRange = 23106;
constexpr TextId UntitledObject = 23107;
constexpr TextId AllFiles = 23108;

} // namespace kz::text

namespace kz::dialog {

constexpr UINT PropertyText = 23100;
constexpr UINT PropertyDate = 23101;
constexpr UINT PropertyTable = 23102;

} // namespace kz::dialog

// The value dialogs: the text's edit, or the date's and the time's pickers.
namespace kz::value_dialog {

constexpr int Text = 100;
constexpr int Date = 100;
constexpr int Time = 101;

} // namespace kz::value_dialog

// The table dialog: the rows, their buttons, and the fields of the selected row with their labels, which follow
// each other by column.
namespace kz::table_dialog {

constexpr int List = 100;
constexpr int Add = 101;
constexpr int Remove = 102;
constexpr int Up = 103;
constexpr int Down = 104;
constexpr int FirstField = 110;
constexpr int SecondField = 111;
constexpr int FirstLabel = 120;
constexpr int SecondLabel = 121;

} // namespace kz::table_dialog

// The picture sets that a descriptor's Images key names: the line styles, numbered as the pens of Windows (0 solid to
// 4 dash-dot-dot), and the alignments of a text (0 left, 1 right, 2 centred).
namespace kz::picture_set {

constexpr int LineStyles = 102;
constexpr int Alignments = 106;

} // namespace kz::picture_set
