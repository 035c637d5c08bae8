#pragma once

// The ids of application_painter.rc.

#include "kz/base.h"

namespace kz::text {

constexpr TextId ApplicationCaption = 50111;
constexpr TextId OtherPainterOpen = 50112;
constexpr TextId LibraryNotCreated = 50171;
constexpr TextId IllegalVariableType = 50213;
constexpr TextId AdditionalPropertiesRow = 51478;
constexpr TextId PlainMessage = 26010;
constexpr TextId SettingsNotStored = 26011;
// The titles of the font pages, in the order of the fonts.
constexpr TextId TextFontTitle = 26012;
constexpr TextId ColumnFontTitle = 26013;
constexpr TextId HeaderFontTitle = 26014;
constexpr TextId LabelFontTitle = 26015;
constexpr TextId IconFilter = 26016;
constexpr TextId RichTextEditors = 26017;

} // namespace kz::text

namespace kz::application_res {

constexpr UINT PainterMenu = 6179;
constexpr UINT PainterKeys = 6004;
constexpr UINT PainterIcon = 9000;
constexpr UINT IconPage = 26000;
constexpr UINT VariableTypesPage = 6082;
constexpr UINT RichTextPage = 26001;

} // namespace kz::application_res

namespace kz::icon_page {

constexpr int Path = 100;
constexpr int Browse = 101;

} // namespace kz::icon_page

// The type of each predefined global.
namespace kz::variable_types_page {

constexpr int Sqlca = 7162;
constexpr int Sqlda = 7163;
constexpr int Sqlsa = 7164;
constexpr int Error = 7129;
constexpr int Message = 7141;

} // namespace kz::variable_types_page

namespace kz::rich_text_page {

constexpr int Editors = 100;
constexpr int Texts = 101;
constexpr int Text = 102;

} // namespace kz::rich_text_page
