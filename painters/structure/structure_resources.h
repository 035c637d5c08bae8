// The ids of the structure painter's commands, texts and events.
#pragma once

#include "kz/painters/commands.h"
#include "painters/scriptviews/script_commands.h"
#include "painters/scriptviews/script_events.h"

namespace kz {

namespace cmd {
constexpr CommandId CloseStructure = 40030;
constexpr CommandId PrintStructure = 40036;
constexpr CommandId SaveStructure = 40037;
constexpr CommandId DeleteStructure = DeleteScript;
constexpr CommandId DeleteText = 40233;
constexpr CommandId OpenStructure = 40034;
} // namespace cmd

namespace text {
constexpr TextId BadDecimalPositions = 51075;
constexpr TextId BadMemberName = 51076;
constexpr TextId DuplicateMemberName = 51088;
constexpr TextId StructureNeedsMember = 51104;
constexpr TextId MemberTypeIsStructure = 51114;
constexpr TextId StructureNamedAsType = 51108;
constexpr TextId MemberNameIsStructure = 51372;
constexpr TextId MemberNameTooLong = 51533;
constexpr TextId MemberNeedsType = 28000;
constexpr TextId MemberNeedsName = 28001;
constexpr TextId StructureNeedsName = 51375;
constexpr TextId BadStructureName = 51376;
constexpr TextId StructureNameIsParent = 51377;

constexpr TextId OpenStructureCaption = 51089;
constexpr TextId StructureNotLoaded = 51090;
constexpr TextId StructureTitle = 51091;
constexpr TextId StructureInLibrary = 51077;
constexpr TextId SaveStructureChanges = 51078;
constexpr TextId StructureTitleWithTarget = 51552;
constexpr TextId OpeningStructure = 51101;
constexpr TextId SavingStructure = 51102;
constexpr TextId StructureSaveFailed = 51106;
constexpr TextId PrintStructureCaption = 51105;
constexpr TextId SaveStructureToPrint = 51107;
constexpr TextId ReplaceStructure = 51109;
constexpr TextId StructureNameLabel = 51373;
constexpr TextId NamespaceLabel = 51606;
constexpr TextId StructureShownElsewhere = 51399;
constexpr TextId StructureViewStays = 51474;
constexpr TextId StructureCaption = 51531;
constexpr TextId StructureListCaption = 51309;
constexpr TextId UntitledStructure = 51113;

// The pieces of a structure's declaration and of its namespace section, and the short forms of three types.
constexpr TextId GlobalStructureHeader = 51110;
constexpr TextId StructureTrailer = 51111;
constexpr TextId NestedStructureHeader = 51112;
constexpr TextId NamespaceStart = 51609;
constexpr TextId NamespaceEnd = 51610;
constexpr TextId ShortCharacter = 51083;
constexpr TextId ShortDecimal = 51084;
constexpr TextId ShortInteger = 51085;
constexpr TextId CharacterType = 4701;
constexpr TextId DecimalType = 4707;
constexpr TextId IntegerType = 4715;

constexpr TextId UndoStructureName = 51374;
constexpr TextId UndoStructureDelete = 51380;
constexpr TextId UndoInsertRow = 51381;
constexpr TextId UndoDeleteRow = 51382;
constexpr TextId UndoItemChange = 51383;
constexpr TextId UndoRowDrag = 51384;
} // namespace text

namespace event {
constexpr EventCode SelectionQuery = 2;    // [SelectionQueryRecord to fill]
constexpr EventCode CreateStructure = 700; // [KZWS_StructureRecordBlock]
} // namespace event

struct SelectionQueryRecord {
    int32_t selected = 0; // 1: rows are selected, or text in the cell being edited
    int32_t lastAction = 0;
    int32_t reserved = 0;
};

// The kind of drag whose data is the ScriptSelection of a structure.
constexpr std::uint32_t kDragStructure = 3;

namespace structure_res {
constexpr UINT PainterMenu = 6199;
constexpr UINT PainterKeys = 6047;
constexpr UINT PainterIcon = 9004;
constexpr UINT MembersMenu = 6203;
constexpr UINT ListMenu = 6204;
constexpr UINT ListPicture = 6209;
} // namespace structure_res

} // namespace kz
