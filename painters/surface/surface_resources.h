// The ids of the surface's texts, menus and dialogs.
#pragma once

#include "kz/base.h"

namespace kz::text {

// Each constant names a text that is looked up by number, so renumbering one here without its
// resource makes the same name fetch another text or none. The compiler cannot notice that, nor
// two names sharing a number; a new id has to be checked against all the groups below, because
// they interleave.
constexpr TextId UndoPropertyChange = 51336;
constexpr TextId UndoControlAdd = 51337;
constexpr TextId UndoControlDelete = 51338;
constexpr TextId UndoSizeMove = 50897;

// One id for each PainterKind except None, in the enum's order, but the numbers do not run on.
// KindWindow + 1 is 50411, which is SourceForwardGlobalType, so choose by name or table and never
// by adding the kind to a first id.
constexpr TextId KindUserObject = 50409;
constexpr TextId KindWindow = 50410;
constexpr TextId KindForm = 50339;
constexpr TextId KindApplication = 51323;
constexpr TextId KindMenu = 51298;
// The menu comes first here and among the Saving ids, but last among the Kind, Opening and
// AlreadyOpen ids. A table indexed by PainterKind therefore cannot copy this order.
constexpr TextId TitleMenu = 24100;
constexpr TextId TitleUserObject = 50891;
constexpr TextId TitleWindow = 50901;
constexpr TextId TitleForm = 50337;
constexpr TextId TitleApplication = 51326;
constexpr TextId InheritedFrom = 50351;
constexpr TextId UntitledObject = 50899;
constexpr TextId UserObjectNamePrefix = 50892; // of an untitled object's temporary name
constexpr TextId WindowNamePrefix = 50902;
constexpr TextId TabPageKey = 50884; // the profile key of a tab page's name prefix

constexpr TextId OpeningUserObject = 50371;
constexpr TextId OpeningWindow = 50372;
constexpr TextId OpeningForm = 50370;
constexpr TextId OpeningApplication = 51322;
constexpr TextId OpeningMenu = 51302;
constexpr TextId SavingMenu = 24101;
constexpr TextId SavingUserObject = 50388;
constexpr TextId SavingWindow = 50389;
constexpr TextId SavingForm = 50387;
constexpr TextId SavingApplication = 51325;

// Only the first two are neighbours: 50359 and 50360 are the texts about a user object being
// placed, and the form's follows at 50361.
constexpr TextId UserObjectAlreadyOpen = 50357;
constexpr TextId WindowAlreadyOpen = 50358;
constexpr TextId FormAlreadyOpen = 50361;
constexpr TextId ApplicationAlreadyOpen = 51324;
constexpr TextId MenuAlreadyOpen = 24102;
constexpr TextId PlacedUserObjectIsOpen = 50359;
constexpr TextId InheritFailedCaption = 51588;
constexpr TextId InheritFailed = 50353;
constexpr TextId CreateFailed = 51523;
constexpr TextId DuplicateControlNames = 50328;
constexpr TextId OrphansRemoved = 50253;

constexpr TextId MenuRequired = 50364;
constexpr TextId InvalidObjectName = 50366;
constexpr TextId DuplicateObjectName = 50329;
constexpr TextId InternalError = 50354;
constexpr TextId SaveFailed = 50390;
constexpr TextId OleSaveFailed = 50386;
constexpr TextId ProxySaveFailed = 50391;
constexpr TextId ProjectNotFound = 51506;
constexpr TextId ProjectGeneratorFailed = 51511;
constexpr TextId NotAComponentProject = 51507;
constexpr TextId ProjectBuildsOtherObject = 51508;
constexpr TextId ProjectLiveEditOff = 51509;
constexpr TextId ProjectLibraryListDiffers = 51510;
constexpr TextId ProjectUnreadable = 51512;

constexpr TextId ClassCannotBePlaced = 50369;
constexpr TextId RecursiveUserObject = 50380;
constexpr TextId UserObjectToPlaceIsOpen = 50360;
constexpr TextId UserObjectNameConflict = 50365;
constexpr TextId NotACustomUserObject = 50885;
constexpr TextId PageTakesNoControls = 50886;

constexpr TextId PasteFromOtherProcess = 51423;
constexpr TextId PasteFailedCaption = 51660;
constexpr TextId PastedClassMissing = 51661;
constexpr TextId ObjectNotInserted = 51670;
constexpr TextId InvisiblesShown = 50397;

// The three cases are several, one and no selected objects. SurfaceSelection::Single() answers
// null for both none and several, so telling the first from the last also takes Empty() or
// Count().
constexpr TextId GroupSelected = 50398;
constexpr TextId SelectedName = 50400;
constexpr TextId NothingSelected = 50401;
constexpr TextId ButtonAction = 50247;
constexpr TextId PainterOptions = 50374;

constexpr TextId ArrowPointer = 50279;
constexpr TextId IBeamPointer = 50280;

// Lines of object source.
constexpr TextId SourceForwardGlobalType = 50411;
constexpr TextId SourceForwardType = 50509;
constexpr TextId SourceGlobalType = 50414;
constexpr TextId SourceGlobalAutoType = 50756;
constexpr TextId SourceType = 50463;
constexpr TextId SourceInheritedType = 50531;
constexpr TextId SourceMember = 50415;
constexpr TextId SourceEndType = 50416;
constexpr TextId SourceGlobalVariable = 50417;
constexpr TextId SourceOnCreate = 50418;
constexpr TextId SourceOnDestroy = 50461;
constexpr TextId SourceEndOn = 50460;
constexpr TextId SourceCallSuperCreate = 50855;
constexpr TextId SourceCallSuperDestroy = 50856;
constexpr TextId SourceCallAncestorDestroy = 50436;
constexpr TextId SourceTriggerConstructor = 50699;
constexpr TextId SourceTriggerDestructor = 50700;
constexpr TextId SourceCreateMember = 50455;
constexpr TextId SourceDestroyMember = 50462;
constexpr TextId SourceDestroyIfValid = 50703;
constexpr TextId SourceControlsOpen = 50456;
constexpr TextId SourceControlsItem = 50457;
constexpr TextId SourceControlsNext = 50458;
constexpr TextId SourceControlsClose = 50459;
constexpr TextId SourceControlsCount = 50496;
constexpr TextId SourceControlsAppend = 50497;
constexpr TextId SourceMappedEvent = 50530;
constexpr TextId SourceTypedEventOpen = 50849;
constexpr TextId SourceEventOpen = 50850;
constexpr TextId SourceByReference = 50851;
constexpr TextId SourceReadOnly = 50852;
constexpr TextId SourceArgument = 50853;
constexpr TextId SourceEventClose = 50737;
constexpr TextId SourceEventThrows = 51564;
constexpr TextId SourceEventExternal = 50336;
constexpr TextId SourceEventThrowsExternal = 51565;
constexpr TextId SourceLongBackColor = 50432;
constexpr TextId SourceBackColor = 50628;
constexpr TextId SourceInputFieldBackColor = 50848;
// True has the lower number, so adding a bool to it picks the wrong word: 50498 + 1 is
// SourceFalse.
constexpr TextId SourceTrue = 50498;
constexpr TextId SourceFalse = 50499;
// Centre comes first, unlike the Win32 edit styles, where left is 0, centre 1 and right 2. Adding
// such a style to 50480 would give left for centre.
constexpr TextId SourceAlignCenter = 50480;
constexpr TextId SourceAlignLeft = 50481;
constexpr TextId SourceAlignRight = 50482;

} // namespace kz::text

// The dialog that renames a pasted object whose name is taken.
namespace kz::paste_name {
// This is the dialog's own resource id, while Name and Help are controls inside it; control ids
// need to be unique only within their dialog.
constexpr int Dialog = 6103;
constexpr int Name = 7275;
constexpr int Help = 7236;
constexpr UINT HelpTopic = 213;
} // namespace kz::paste_name

namespace kz::popup {

// The numbers have gaps (6183, 6186, 6192 and 6195), so they cannot be walked as a range.
constexpr UINT Control = 6182;
constexpr UINT Drawing = 6184;
constexpr UINT Ravelin = 6185;
constexpr UINT RavelinWithoutScripts = 6187;
constexpr UINT ExternalSurface = 6188;
constexpr UINT NonVisual = 6189;
constexpr UINT OleControl = 6190;
constexpr UINT OleContainer = 6191;
constexpr UINT Tab = 6193;
constexpr UINT TabPage = 6194;
constexpr UINT Surface = 6196;

} // namespace kz::popup

// The surface's pages of the options sheet, and the General page's controls.
namespace kz::surface_options {

constexpr UINT GeneralPage = 6107;
constexpr UINT FirstPrefixesPage = 6120;
constexpr UINT SecondPrefixesPage = 6121;

// SurfaceGrid keeps snapping and showing as separate flags, so either can be on alone; it starts
// with snapping on and the dots hidden.
constexpr int SnapToGrid = 7315;
constexpr int ShowGrid = 7307;
constexpr int Default3D = 7209;
// SurfaceGrid::Snap takes remainders by its steps, so neither may be zero while snapping is on.
// With the default step of 8, a coordinate of 21 becomes 21 - 5 = 16.
constexpr int GridX = 7347;
constexpr int GridY = 7348;

} // namespace kz::surface_options
