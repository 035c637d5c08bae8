// Line breaks and block shifts that look after the indentation.
#pragma once

#include "platform/editcontrol/edit_model.h"

namespace kz::wed {

// Breaks the line at the selection the way a script is laid out: the new line is indented like
// the old one, and one step more after the head of a block. A line that closes or divides a block
// is first lined up with the block's head.
void BreakLineIndented(EditModel& model);

// Moves the selected lines one step to the right or left.
void ShiftLines(EditModel& model, bool right, int indentSize);

} // namespace kz::wed
