#pragma once

// The resources of the Ravelin painter library.

namespace kz::rvp {

namespace dialog {
constexpr int QueryGovernor = 3401;
constexpr int DisplayFormat = 3402;
constexpr int UpdateProperties = 3403;
constexpr int PromptCriteria = 3404;
// The pages that a rich text window's field sheets take from the painter.
constexpr int RichTextValidation = 3461;
constexpr int RichTextFormat = 3462;
// The results view's questions.
constexpr int ResultsQuestion = 3405;
constexpr int ResultsDescription = 3406;
} // namespace dialog

// The query governor's controls.
namespace item {
constexpr int LimitTables = 3411;
constexpr int MaxTables = 3412;
constexpr int NoCrossProducts = 3413;
constexpr int NoOuterJoins = 3414;
constexpr int NoDistinct = 3415;
constexpr int FormatList = 3421;
// Update properties.
constexpr int AllowUpdates = 3431;
constexpr int UpdateTable = 3432;
constexpr int WhereKey = 3433; // and the two after it
constexpr int WhereUpdatable = 3434;
constexpr int WhereModified = 3435;
constexpr int KeyDeleteInsert = 3436;
constexpr int KeyInPlace = 3437;
constexpr int UpdateColumns = 3438;
constexpr int KeyColumns = 3439;
// Prompt for criteria.
constexpr int CriteriaColumns = 3441;
// The Generation page (kz/ravelin/painter.h).
constexpr int VerticalSpread = 3442;
constexpr int HorizontalSpread = 3443;
constexpr int TopMargin = 3444;
constexpr int LabelsRight = 3445;
// The rich text field pages.
constexpr int ValidationRule = 3463;
constexpr int ValidationMessage = 3464;
constexpr int FieldFormat = 3465;
constexpr int ChooseFieldFormat = 3466;
// The results view's questions.
constexpr int ResultsPrompt = 3471;
constexpr int ResultsText = 3472;
constexpr int ResultsColumns = 3473;
constexpr int ResultsUpdateTable = 3474;
} // namespace item

namespace text {
constexpr int PreviewFailed = 3451;
constexpr int PlainWordsAbsent = 3452;
constexpr int PreviewRows = 3453;
constexpr int PreviewOneRow = 3454;
constexpr int DisplayFormatsCaption = 3455;
constexpr int FunctionsCaption = 3456;
constexpr int ObjectEditedInPainters = 3457;
constexpr int EditedInPainters = 3458;
constexpr int ResultsCaption = 3459;
constexpr int ResultsEmpty = 3460;
constexpr int FindCaption = 3480;
constexpr int FindPrompt = 3481;
constexpr int FindNoRow = 3482;
constexpr int ResultsBadExpression = 3483;
constexpr int FilterCaption = 3484;
constexpr int FilterPrompt = 3485;
constexpr int SortCaption = 3486;
constexpr int SortPrompt = 3487;
constexpr int SortBadColumn = 3488;
constexpr int UpdateFailed = 3489;
constexpr int ImportCaption = 3490;
constexpr int ImportFilter = 3491;
constexpr int ImportUnreadable = 3492;
constexpr int ImportRefused = 3493;
constexpr int PasteRefused = 3494;
constexpr int ResultsTooManyValues = 3495;
constexpr int ResultsValueRefused = 3496;
constexpr int ResultsColumnsHeading = 3497;
constexpr int ResultsKeyColumn = 3498;
constexpr int ResultsWrittenColumn = 3499;
constexpr int ResultsWrittenTo = 3500;
constexpr int ResultsNotWritten = 3501;
} // namespace text

} // namespace kz::rvp
