#pragma once

#include "kz/base.h"

namespace kz::text {

constexpr TextId LibraryUnusable = 21000;
constexpr TextId NoSuchApplication = 21001;
constexpr TextId TargetNotWritten = 21002;
constexpr TextId BuildingLibrary = 21003;
constexpr TextId BuildSummary = 21004;
constexpr TextId BuildUpToDate = 21005;
constexpr TextId BuildFailed = 21006;
constexpr TextId LibraryBrowseTitle = 21007;
constexpr TextId LibraryFilter = 21008;

} // namespace kz::text
