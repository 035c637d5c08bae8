#pragma once

// The resources of the Ravelin painter library.

namespace kz::rvp {

namespace dialog {
constexpr int QueryGovernor = 3401;
constexpr int DisplayFormat = 3402;
} // namespace dialog

// The query governor's controls.
namespace item {
constexpr int LimitTables = 3411;
constexpr int MaxTables = 3412;
constexpr int NoCrossProducts = 3413;
constexpr int NoOuterJoins = 3414;
constexpr int NoDistinct = 3415;
constexpr int FormatList = 3421;
} // namespace item

namespace text {
constexpr int PreviewFailed = 3451;
constexpr int PlainWordsAbsent = 3452;
constexpr int PreviewRows = 3453;
constexpr int PreviewOneRow = 3454;
} // namespace text

} // namespace kz::rvp
