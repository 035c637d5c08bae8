/*
 * Names the text resources behind pasted and completed statements as compile-time constants, with
 * no logic of its own. A statement has four ids that belong together, while a preprocessor block
 * has just its two templates. The numbers tie this header to the resource script, so a value
 * changed here has to change there as well.
 */
#pragma once

// The ids of completion.rc: the statement templates and the names and keywords they have in the completion list.

#include "kz/base.h"

namespace kz::text {

// Each statement in lower case, with capital keywords, its name in the list and its keyword.
constexpr TextId IfThenTemplate = 50090;
// The distance between the two letter cases differs by group, 1530 here (51620 - 50090) but 1559
// for ForNext (51628 - 50069), so one id cannot be computed from the other.
constexpr TextId IfThenCapitalTemplate = 51620;
constexpr TextId IfThenName = 51540;
// In each statement group the keyword id lies 36 above the name id, here 51576 - 51540.
constexpr TextId IfThenKeyword = 51576;
constexpr TextId IfThenElseTemplate = 50091;
constexpr TextId IfThenElseCapitalTemplate = 51621;
// Names run against the templates: from IfThen to IfThenElseIfElse the templates go up from 50090
// to 50093 and the names down from 51540 to 51537.
constexpr TextId IfThenElseName = 51539;
constexpr TextId IfThenElseKeyword = 51575;
constexpr TextId IfThenElseIfTemplate = 50092;
constexpr TextId IfThenElseIfCapitalTemplate = 51622;
constexpr TextId IfThenElseIfName = 51538;
constexpr TextId IfThenElseIfKeyword = 51574;
constexpr TextId IfThenElseIfElseTemplate = 50093;
constexpr TextId IfThenElseIfElseCapitalTemplate = 51623;
constexpr TextId IfThenElseIfElseName = 51537;
constexpr TextId IfThenElseIfElseKeyword = 51573;
constexpr TextId ForNextTemplate = 50069;
constexpr TextId ForNextCapitalTemplate = 51628;
constexpr TextId ForNextName = 51546;
constexpr TextId ForNextKeyword = 51582;
constexpr TextId ForNextStepTemplate = 50070;
constexpr TextId ForNextStepCapitalTemplate = 51629;
constexpr TextId ForNextStepName = 51545;
constexpr TextId ForNextStepKeyword = 51581;
constexpr TextId DoUntilTemplate = 50025;
constexpr TextId DoUntilCapitalTemplate = 51624;
constexpr TextId DoUntilName = 51544;
constexpr TextId DoUntilKeyword = 51580;
constexpr TextId DoWhileTemplate = 50026;
constexpr TextId DoWhileCapitalTemplate = 51625;
constexpr TextId DoWhileName = 51543;
constexpr TextId DoWhileKeyword = 51579;
constexpr TextId DoLoopUntilTemplate = 50027;
constexpr TextId DoLoopUntilCapitalTemplate = 51626;
constexpr TextId DoLoopUntilName = 51542;
constexpr TextId DoLoopUntilKeyword = 51578;
constexpr TextId DoLoopWhileTemplate = 50028;
constexpr TextId DoLoopWhileCapitalTemplate = 51627;
constexpr TextId DoLoopWhileName = 51541;
constexpr TextId DoLoopWhileKeyword = 51577;
constexpr TextId ChooseCaseTemplate = 50011;
constexpr TextId ChooseCaseCapitalTemplate = 51630;
constexpr TextId ChooseCaseName = 51548;
constexpr TextId ChooseCaseKeyword = 51584;
constexpr TextId ChooseCaseElseTemplate = 50012;
constexpr TextId ChooseCaseElseCapitalTemplate = 51631;
constexpr TextId ChooseCaseElseName = 51547;
constexpr TextId ChooseCaseElseKeyword = 51583;
// The lower-case try templates sit at 51557 to 51559, apart from the 500xx ids of the other
// statements.
constexpr TextId TryCatchTemplate = 51557;
constexpr TextId TryCatchCapitalTemplate = 51632;
constexpr TextId TryCatchName = 51551;
constexpr TextId TryCatchKeyword = 51587;
constexpr TextId TryFinallyTemplate = 51558;
constexpr TextId TryFinallyCapitalTemplate = 51633;
constexpr TextId TryFinallyName = 51550;
constexpr TextId TryFinallyKeyword = 51586;
constexpr TextId TryCatchFinallyTemplate = 51559;
constexpr TextId TryCatchFinallyCapitalTemplate = 51634;
constexpr TextId TryCatchFinallyName = 51549;
constexpr TextId TryCatchFinallyKeyword = 51585;

// The preprocessor blocks, by the place of their command after cmd::PasteIfDefined; in lower case, then capitals.
constexpr TextId IfDefinedTemplate = 51640;
constexpr TextId IfDefinedElseTemplate = 51641;
// Place 2 has no block: 51642 and 51652 are left out, so IfNative keeps place 3 (51643 - 51640).
constexpr TextId IfNativeTemplate = 51643;
constexpr TextId IfDotNetTemplate = 51644;
constexpr TextId IfDebugTemplate = 51645;
constexpr TextId IfWinFormTemplate = 51646;
constexpr TextId IfWebFormTemplate = 51647;
constexpr TextId IfWebServiceTemplate = 51648;
// Each capital id is the lower-case one plus 10, as in 51658 and 51648 for IfWebService.
constexpr TextId IfDefinedCapitalTemplate = 51650;
constexpr TextId IfDefinedElseCapitalTemplate = 51651;
constexpr TextId IfNativeCapitalTemplate = 51653;
constexpr TextId IfDotNetCapitalTemplate = 51654;
constexpr TextId IfDebugCapitalTemplate = 51655;
constexpr TextId IfWinFormCapitalTemplate = 51656;
constexpr TextId IfWebFormCapitalTemplate = 51657;
constexpr TextId IfWebServiceCapitalTemplate = 51658;

// Has a single form, without capital twin, list name or keyword.
constexpr TextId NamespaceTemplate = 51608;

} // namespace kz::text
