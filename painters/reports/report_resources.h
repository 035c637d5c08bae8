/*
 * Names the string ids under which the reports find their messages and the profile keys of their
 * options; a number changed here must change in reports.rc as well, or the lookup gets a different
 * string or none.
 */
#pragma once

// The ids of reports.rc.

#include "kz/base.h"

namespace kz::text {

constexpr TextId PrintCancel = 51162;
constexpr TextId ReportTerminated = 51163;
constexpr TextId StartPrintFailed = 51164;
constexpr TextId NormalFontKey = 51169;
constexpr TextId PrintErrorCaption = 51170;
constexpr TextId PrintingCaption = 51171;
constexpr TextId PrintingStatus = 51172;
constexpr TextId ApplicationExplosionKey = 51173;
constexpr TextId ApplicationScriptsKey = 51174;
constexpr TextId MenuAttributesKey = 51176;
constexpr TextId MenuScriptsKey = 51177;
constexpr TextId WindowAttributesKey = 51178;
constexpr TextId WindowObjectsKey = 51179;
constexpr TextId WindowObjectsAttributesKey = 51180;
constexpr TextId WindowObjectsScriptsKey = 51181;
constexpr TextId WindowPictureKey = 51182;
constexpr TextId WindowScriptsKey = 51183;

} // namespace kz::text
