#pragma once

// The ids of the font property page and its controls (font_page.rc).

#include "kz/base.h"

namespace kz::font_page {

constexpr UINT Template = 165;

constexpr int FaceList = 100;
constexpr int StyleList = 101;
constexpr int SizeList = 102;
constexpr int StrikeOutBox = 103;
constexpr int UnderlineBox = 104;
constexpr int TextColorLabel = 105;
constexpr int TextColorList = 106;
constexpr int BackColorLabel = 107;
constexpr int BackColorList = 108;
constexpr int Sample = 109;

} // namespace kz::font_page
