/*
 * Holds compile-time numbers alone, grouped in nested namespaces by the kind of resource they
 * identify. One name can occur in several groups with different values, as GridText is 6142 among
 * the dialogs and 7360 among the controls, so the group belongs in every use. Some constants are
 * the first of a run of ids, and the gap after them limits how far the run can grow.
 */
#pragma once

// The ids of the form painter's dialogs, menus, icons and texts.

#include "kz/base.h"

namespace kz::form {

namespace res {
constexpr UINT Menu = 6180;
constexpr UINT FormControlMenu = 6186;
constexpr UINT Keys = 6006;
constexpr UINT SheetIcon = 6030;
constexpr UINT FirstStyleIcon = 4120;
constexpr UINT OtherStyleIcon = 4124;
constexpr UINT FirstSourceIcon = 4131;
} // namespace res

// The commands of the form painter's own menus.
namespace fcmd {
constexpr CommandId EditDataSource = 1274;
constexpr CommandId EditDataSourcePopup = 40119;
constexpr CommandId PopupProperties = 40140;
constexpr CommandId NewFormDataSource = 40060;
constexpr CommandId SaveFormAs = 40063;
constexpr CommandId DeleteForm = 40062;
constexpr CommandId MasterDetail = 40145;
constexpr CommandId EditScriptOfSelection = 1416;
constexpr CommandId DetailHeight = 40104;
constexpr CommandId HeaderHeight = 40105;
constexpr CommandId GridLines = 40106;
constexpr CommandId ColumnText = 40107;
constexpr CommandId UpdateProperties = 40161;
constexpr CommandId UpdateCharacteristics = 40129;
constexpr CommandId PromptForCriteria = 40137;
constexpr CommandId CriteriaRequired = 40100;
constexpr CommandId CriteriaOverridesEdit = 40115;
} // namespace fcmd

namespace dlg {
constexpr UINT NewForm = 6145;
constexpr UINT MasterDetail = 6143;
constexpr UINT MasterOrDetail = 6144;
constexpr UINT Action = 6139;
constexpr UINT Parameters = 6146;
constexpr UINT Column = 6140;
constexpr UINT BandHeight = 6141;
// GridTextDialog passes this id to KZDialog together with its own module, so the template has to
// be in that module under the same number.
constexpr UINT GridText = 6142;
constexpr UINT UpdateTable = 6147;
} // namespace dlg

namespace ctl {
constexpr int QuickSelect = 4140;
constexpr int SqlSelect = 4141;
constexpr int Query = 4142;
// Both ends belong to the range, which gives 4175 - 4151 + 1 = 25 ids.
constexpr int FirstStyle = 4151;
constexpr int LastStyle = 4175;
constexpr int SourceGroup = 7352;
constexpr int StyleGroup = 7357;
constexpr int StyleScroll = 7363;
constexpr int Help = 7362;
constexpr int Keys = 7371;
constexpr int More = 7367;
constexpr int ChooseMaster = 7355;
constexpr int Actions = 7349;
constexpr int Columns = 7350;
constexpr int BandHeight = 7359;
constexpr int BandUnits = 7361;
// GridTextDialog fills and reads this control with CR LF line ends, while the text object in the
// form control holds LF alone.
constexpr int GridText = 7360;
constexpr int Parameters = 7368;
// The ten end at 4190, clear of FirstArgument at 4201; an eleventh to twentieth would still fit.
constexpr int FirstArgumentLabel = 4181; // ten
constexpr int FirstArgument = 4201;
constexpr int ChooseDetail = 7354;
// The rows take 4221 to 4224 here and 4231 to 4234 from FirstTo; more than ten rows would run into
// that second range.
constexpr int FirstFrom = 4221; // four rows
constexpr int FirstTo = 4231;
constexpr int UpdateTables = 7372;
} // namespace ctl

namespace text {
constexpr TextId FirstStandardStyle = 4250; // four: window name, a blank and the description
// Counted from the first style, so these three move with it: 4251, 4252 and 4253 at present.
constexpr TextId GridStyle = FirstStandardStyle + 1;
constexpr TextId MasterOneToManyStyle = FirstStandardStyle + 2;
constexpr TextId MasterManyToOneStyle = FirstStandardStyle + 3;
// The names of the Ravelin objects of the styles.
constexpr TextId FreeformObjectName = 4240;
// The six object names follow the order of the kind bits, from 4240 for freeform to 4245 for the
// last detail kind. They are written out, so changing the first does not move the others.
constexpr TextId GridObjectName = 4241;
constexpr TextId MasterOneToManyObjectName = 4242;
constexpr TextId MasterManyToOneObjectName = 4243;
constexpr TextId DetailOneToManyObjectName = 4244;
constexpr TextId DetailManyToOneObjectName = 4245;
// From here on the ids are not in numeric order; compare a new one with the whole list before
// using it.
constexpr TextId Connecting = 50908;
constexpr TextId Caption = 51002;
constexpr TextId SelectMaster = 51003;
constexpr TextId SelectDetail = 50910;
constexpr TextId CreatingForm = 51007;
constexpr TextId NotUpdatable = 51010;
constexpr TextId AffectsContent = 51012;
constexpr TextId Ready = 51013;
constexpr TextId SaveChanges = 51014;
constexpr TextId ShortStyleMarker = 51021;
constexpr TextId StyleMarker = 51022;
constexpr TextId GenerationError = 51027;
constexpr TextId NewText = 51009;
constexpr TextId TempEntry = 51028;
constexpr TextId Untitled = 51029;
constexpr TextId StylesSection = 51032;
constexpr TextId NeedsConnection = 51591;
constexpr TextId RunNeedsConnection = 51036;
constexpr TextId NoRelation = 50998;
constexpr TextId ComponentUnresolved = 50976;
constexpr TextId Relating = 51020;
constexpr TextId LoadingTables = 51001;
constexpr TextId LoadingColumns = 50999;
constexpr TextId SetDetailError = 51019;
constexpr TextId NoColumn = 51008;
constexpr TextId BadParameters = 51011;
constexpr TextId DetailHeight = 50994;
constexpr TextId HeaderHeight = 50996;
constexpr TextId Inches = 50997;
constexpr TextId Centimeters = 50907;
constexpr TextId DataObjectsNotStored = 51033;
constexpr TextId NoStyleLibrary = 51034;
constexpr TextId NoSqlPainter = 51035;
constexpr TextId TableNotUpdatable = 51030;
constexpr TextId SettingUpdateTable = 51031;
} // namespace text

} // namespace kz::form
