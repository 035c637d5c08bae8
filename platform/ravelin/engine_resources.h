#pragma once

// The resources of the Ravelin engine.

namespace kz::rve {

namespace dialog {
constexpr int Expression = 3501;
} // namespace dialog

namespace item {
constexpr int ExpressionText = 3511;
constexpr int Verify = 3512;
constexpr int VerifyResult = 3513;
constexpr int ObjectName = 3514;
} // namespace item

namespace text {
constexpr int ExpressionCaption = 3551;
constexpr int ValidationCaption = 3552;
constexpr int ExpressionIsValid = 3553;
constexpr int GraphNameUnknown = 3554;
} // namespace text

} // namespace kz::rve
