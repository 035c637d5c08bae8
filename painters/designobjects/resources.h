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
constexpr TextId AutoInstantiateRow = 51472;
constexpr TextId PageOrderRow = 51504;
constexpr TextId TabTextRow = 51572;
constexpr TextId CalendarWeightRow = 51603;
constexpr TextId CalendarFontRow = 51611;
constexpr TextId MdiColorRow = 25000;
constexpr TextId DockingKindRow = 25001;
constexpr TextId DockingTabStateRow = 25002;
constexpr TextId DockingTitleStateRow = 25003;

constexpr TextId SourceCurrentIndex = 25010;
constexpr TextId SourceCreateMenu = 25011;

constexpr TextId RavelinStoreFailed = 25020;

} // namespace kz::text
