/*
 * Gives names to the numbers of the design objects' texts, property rows and toolbar page
 * controls. It holds numbers only, so changing one here does not change the text or control that
 * carries it. The constants are grouped by use and not sorted by number, so a new value has to be
 * compared with the whole list.
 */
#pragma once

#include "kz/base.h"

namespace kz::text {

constexpr TextId UntitledWindow = 50256;
constexpr TextId NoDragIcon = 50261;
constexpr TextId InheritedControlName = 50352;
constexpr TextId NewControlText = 50367;
constexpr TextId NotAValidNumber = 50368;
constexpr TextId UserObjectKeySuffix = 50893;
constexpr TextId WindowKeySuffix = 50903;
constexpr TextId ApplicationKeySuffix = 51321;
constexpr TextId NameCheckCaption = 51473;
constexpr TextId PictureButtonsResized = 51614;
constexpr TextId GridLayoutCaption = 51663;
constexpr TextId GridLayoutWarning = 51664;

// The descriptors of the rows that design objects add to the properties view.
constexpr TextId NameRow = 51344;
constexpr TextId AcceleratorRow = 51388;
// The five mask ids are consecutive and follow the order string, number, date, time, date and
// time, the same order in which rvrules::MaskKindDigit counts these kinds from 0 to 4.
constexpr TextId StringMasks = 51400;
constexpr TextId NumberMasks = 51401;
constexpr TextId DateMasks = 51402;
constexpr TextId TimeMasks = 51403;
constexpr TextId DateTimeMasks = 51404;
constexpr TextId MinRow = 51405;
constexpr TextId MaxRow = 51406;
constexpr TextId ItemsRow = 51407;
constexpr TextId TabPageGroup = 51408;
constexpr TextId ScrollGroup = 51411;
constexpr TextId OlePropertiesRow = 51412;
constexpr TextId OleHelpRow = 51413;
constexpr TextId OleNameRow = 51414;
// This number lies directly between GraphRoundToDateTime (51471) and NameCheckCaption (51473),
// which belong to other groups, so neighbouring values do not mean related texts.
constexpr TextId AutoInstantiateRow = 51472;
constexpr TextId PageOrderRow = 51504;
constexpr TextId TabTextRow = 51572;
constexpr TextId CalendarWeightRow = 51603;
constexpr TextId CalendarFontRow = 51611;
// The ids from 25000 stand apart from the 50000 range, and their groups begin at round tens:
// 25000, 25010, 25020 and 25030.
constexpr TextId MdiColorRow = 25000;
constexpr TextId DockingKindRow = 25001;
constexpr TextId DockingTabStateRow = 25002;
constexpr TextId DockingTitleStateRow = 25003;

constexpr TextId SourceCurrentIndex = 25010;
constexpr TextId SourceCreateMenu = 25011;

constexpr TextId RavelinStoreFailed = 25020;

// The graph's rows in the properties view, its create and destroy events and its messages.
constexpr TextId GraphAxisRow = 51425; // the rows follow in item order, to GraphFormatRow
// Each row's number is its distance from GraphAxisRow: this one is 51425 + 1, and GraphFormatRow
// is 51425 + 37, which makes 38 rows. A row put in or taken out in the middle would shift the
// meaning of those after it.
constexpr TextId GraphLabelRow = 51426;
constexpr TextId GraphAutoScaleRow = 51427;
constexpr TextId GraphDataTypeRow = 51428;
constexpr TextId GraphRoundToRow = 51429;
constexpr TextId GraphRoundToUnitRow = 51430;
constexpr TextId GraphMinimumValueRow = 51431;
constexpr TextId GraphMaximumValueRow = 51432;
constexpr TextId GraphScaleTypeRow = 51433;
constexpr TextId GraphMajorDivisionsRow = 51434;
constexpr TextId GraphMajorTicRow = 51435;
constexpr TextId GraphMajorGridLineRow = 51436;
constexpr TextId GraphDropLinesRow = 51437;
constexpr TextId GraphDisplayEveryNLabelsRow = 51438;
constexpr TextId GraphShadeBackEdgeRow = 51439;
constexpr TextId GraphMinorDivisionsRow = 51440;
constexpr TextId GraphMinorTicRow = 51441;
constexpr TextId GraphMinorGridLineRow = 51442;
constexpr TextId GraphPrimaryLineRow = 51443;
constexpr TextId GraphSecondaryLineRow = 51444;
constexpr TextId GraphOriginLineRow = 51445;
constexpr TextId GraphFrameRow = 51446;
constexpr TextId GraphTextObjectRow = 51447;
constexpr TextId GraphFaceNameRow = 51448;
constexpr TextId GraphTextSizeRow = 51449;
constexpr TextId GraphBoldRow = 51450;
constexpr TextId GraphItalicRow = 51451;
constexpr TextId GraphUnderLineRow = 51452;
constexpr TextId GraphTextColorRow = 51453;
constexpr TextId GraphBackColorRow = 51454;
constexpr TextId GraphEscapementRow = 51455;
constexpr TextId GraphFontCharSetRow = 51456;
constexpr TextId GraphFontPitchRow = 51457;
constexpr TextId GraphFontFamilyRow = 51458;
constexpr TextId GraphAlignmentRow = 51459;
constexpr TextId GraphDisplayExpressionRow = 51460;
constexpr TextId GraphAutoSizeRow = 51461;
constexpr TextId GraphFormatRow = 51462;
// The run of rows has ended at 51462; from here on the ids are choices, groups and messages, and
// must not be reached by counting on from GraphAxisRow.
constexpr TextId GraphSeriesChoice = 51465;
constexpr TextId GraphAxisGroup = 51466;
constexpr TextId GraphTextChoice = 51467;
constexpr TextId GraphRoundToNumber = 51468;
constexpr TextId GraphRoundToDate = 51469;
constexpr TextId GraphRoundToTime = 51470;
constexpr TextId GraphRoundToDateTime = 51471;
constexpr TextId GraphPieTextObjects = 51476;
constexpr TextId GraphAutoAlignment = 51477;
constexpr TextId GraphMinimumRefused = 51515;
constexpr TextId GraphMaximumRefused = 51516;
// The create event has four ids and the destroy event three, each set consecutive.
constexpr TextId GraphCreateHeader = 50609;
constexpr TextId GraphCreateSeries = 50610;
constexpr TextId GraphCreateCategory = 50611;
constexpr TextId GraphCreateValues = 50612;
constexpr TextId GraphDestroyHeader = 50668;
constexpr TextId GraphDestroyMiddle = 50669;
constexpr TextId GraphDestroyAxes = 50670;
constexpr TextId GraphEntryNotValid = 25030;
constexpr TextId GraphCaption = 25031;
constexpr TextId GraphNoTitle = 25032;
constexpr TextId GraphRefusal = 25033;

} // namespace kz::text

// The toolbar page of a window's properties and its controls; the alignment buttons run from Bottom to Top.
namespace kz::toolbar_page {

// The template is a UINT, while the controls are int, the type in which Windows functions such as
// GetDlgItem take a control id. The alignment buttons, 7177 to 7181, can be tested as one range;
// X, Y, Width and Height cannot, since Height is 7235 and the other three lie between 7344 and
// 7348, so they have to be named singly.
constexpr UINT Template = 6131;
constexpr int Visible = 7342;
constexpr int Bottom = 7177;
constexpr int Float = 7178;
constexpr int Left = 7179;
constexpr int Right = 7180;
constexpr int Top = 7181;
constexpr int X = 7347;
constexpr int Y = 7348;
constexpr int Width = 7344;
constexpr int Height = 7235;

} // namespace kz::toolbar_page
