#pragma once

// The catalog records: tables, columns, indexes, keys and the conditions of a where or having clause. Drivers fill
// them for the layer, the layer keeps them in its table lists, and the painters read them. All of them are zeroed
// when allocated on the request's heap; their texts are heap copies owned by the record's owner, who frees them.
//
// In-process only. Their fields sit at fixed offsets in the 32-bit build, asserted below, because drivers and
// painters address them by number; in the 64-bit build the pointer fields widen and later offsets move.

#include "kz/base.h"

namespace kz::db {

inline constexpr int kNameLength = 129; // room for a name and its terminator

namespace nulls {
constexpr int32_t Allowed = 20;
constexpr int32_t NotNull = 21;
} // namespace nulls

#pragma pack(push, 2)

struct tagDBColumnInfo;
struct tagDBPrimaryKeyInfo;

// A table or view (requests 7, 8; the first item of requests 45, 60, 70, 107).
struct tagDBTableInfo {
    wchar_t name[kNameLength];
    int32_t objectId;
    wchar_t* owner;
    int32_t ownerId;
    wchar_t* comment;
    int32_t columnCount; // set by request 9
    int32_t indexCount;  // set by request 10
    LOGFONTW dataFont;
    LOGFONTW headingFont;
    LOGFONTW labelFont;
    void* columnList;  // item list of tagDBColumnInfo
    void* indexList;   // item list of tagDBIndexInfo
    wchar_t* fullName; // the server's name of a temporary table; for a rename, the old name
    uint8_t reserved570[4];
    tagDBPrimaryKeyInfo* primaryKey; // null when the table has none
    void* foreignKeys;               // item list of tagDBForeignKeyInfo
    wchar_t* catalog;                // the database the table lives in, when not the connection's own
    void* referencingKeys;           // item list of tagDBForeignKeyInfo of tables that refer to this one
    int32_t described;               // columns, primary key and foreign keys have been read
    uint8_t reserved594[248];
    int32_t isView;
    int32_t isSystem; // a system table or an attribute table
    // A system table the database keeps for its own working: offered beside the other system tables only where the
    // data source says so (its capability 105).
    int32_t isInternal;
    int32_t attributesRead;
    uint8_t reserved858[4];
    int32_t nameShortened; // a temporary table whose name was shortened
    int32_t isWebService;
    uint8_t reserved870[12];
    wchar_t* serviceName;
    uint8_t reserved886[4];
    int32_t serviceInfo;
    void* triggers; // item list of procedure entries, or null
    uint8_t reserved898[64];
};

// A column of a table or of a result (request 9, 22), or an argument of a procedure (request 30).
//
// Fetching: after request 22 the caller may point dataBuffer and indicator of each result column at room of its own
// (byteLength bytes), then asks for BindColumns; a column left without room gets the driver's. Each FetchNext writes
// the row: the indicator is -1 for null, else the value's length in bytes; the buffer holds, by runtimeType, the
// terminated UTF-16 text (Char, String), int16 (Integer), int32 (Long), int64 (LongLong), uint8 (Byte, Boolean),
// the unsigned kinds by their width, float (Real), double (Double), tagDBDecimal (Decimal, Money), tagDBDateTime
// (Date, Time, DateTime, Timestamp), or for Text and Blob a pointer to a block on the request's heap that holds the
// value (text terminated), valid until the next fetch. The server database's interface writes those two into the
// buffer itself, as much as the column's length holds (a binary value as hexadecimal characters); the layer turns
// them into the blocks.
struct tagDBColumnInfo {
    wchar_t* name;
    int32_t columnId;
    wchar_t* comment;
    uint8_t reserved12[4];
    int32_t length; // or the precision of decimal and numeric types; 0x7FFF for text
    int32_t typeCode;
    int32_t runtimeType;
    int32_t boundType; // the runtime type a result column is bound as
    uint8_t reserved32[4];
    int32_t scale;
    int32_t columnNumber; // from 1 in the order read
    int32_t nulls;        // nulls::Allowed or nulls::NotNull
    wchar_t* label;
    int32_t labelPosition;
    wchar_t* heading;
    int32_t headingPosition;
    int32_t justify;
    wchar_t* editMask;
    int32_t letterCase;
    int32_t height;
    int32_t width;
    wchar_t* pattern; // validation
    wchar_t* initialValue;
    int32_t computedName; // the result column's name holds a period
    uint8_t reserved96[4];
    int32_t lengthInType; // the length, or precision and scale, are part of the type; for results: hex text
    int32_t bitmap;
    uint8_t reserved108[4];
    tagDBTableInfo* table;
    void* dataBuffer; // the caller's buffer of a fetched value
    int32_t* indicator;
    int32_t constant124;
    int32_t constant128;
    uint8_t reserved132[4];
    int32_t byteLength; // precision or byte length of a result column
    wchar_t tableName[kNameLength];
    uint8_t reserved398[258];
    int32_t isSystem; // a column of a system or attribute table
    wchar_t* oldName; // for a rename
    uint8_t reserved664[8];
    wchar_t* editStyle;
    wchar_t* nativeTypeName; // the database's own name of the type
    uint8_t reserved680[12];
    int32_t isOutput; // an output parameter of a procedure
    int32_t isIdentity;
    void* scratch;
    wchar_t* defaultValue; // without the keyword "default"
    uint8_t reserved708[108];
};

// An index (request 10).
inline constexpr int kIndexColumns = 32;
struct tagDBIndexInfo {
    wchar_t name[kNameLength];
    int32_t keyCount;
    int32_t columns[kIndexColumns];      // column numbers in the table's column list; 0 when not found
    wchar_t* columnNames[kIndexColumns]; // only when the request's byNameFlag is set
    int32_t ascending;
    int32_t unique;
    int32_t clustered;
    uint8_t reserved530[266];
    wchar_t primaryKey; // L'Y' for the index of the primary key
    uint8_t reserved798[8];
    uint8_t constraintOwned; // an index that a constraint owns
    uint8_t reserved807[112];
};

// The key column block of request 61: names one after another, each terminated, the whole ended by an empty name.
inline constexpr int kKeyBlockLength = 993;

// A primary key (request 199).
inline constexpr int kKeyColumns = 32;
struct tagDBPrimaryKeyInfo {
    wchar_t name[kNameLength];
    int32_t keyCount;
    int32_t columns[kKeyColumns]; // 1-based positions in the table's column list
    tagDBTableInfo* table;
    wchar_t owner[kNameLength];
    uint8_t clustered;
    uint8_t reserved653[62];
};

// A foreign key (request 200): this table's columns that refer to another table's key.
inline constexpr int kForeignKeyColumns = 16;
struct tagDBForeignKeyInfo {
    wchar_t name[kNameLength];
    int32_t keyCount;
    int32_t columns[kForeignKeyColumns]; // 1-based positions in the referencing table's column list
    uint8_t reserved326[64];
    tagDBTableInfo* table;      // the referencing table
    wchar_t owner[kNameLength]; // of the referencing table
    wchar_t referencedTable[kNameLength];
    wchar_t referencedOwner[kNameLength]; // empty: none
    uint8_t reserved1168[4];
    uint8_t modified; // set by the caller, read and cleared by the table definition writer
    uint8_t reserved1173[3];
    tagDBForeignKeyInfo* partner;
    // The referenced key's column names in key order (keyCount of them, on the heap); the referencing columns are
    // the positions above.
    wchar_t** referencedColumns;
    wchar_t* referencingTable; // the referencing table's name, for the keys of request 386
    uint8_t reserved1188[44];
};

#pragma pack(pop)

#if !defined(_WIN64)
static_assert(sizeof(tagDBTableInfo) == 962);
static_assert(offsetof(tagDBTableInfo, objectId) == 258);
static_assert(offsetof(tagDBTableInfo, owner) == 262);
static_assert(offsetof(tagDBTableInfo, ownerId) == 266);
static_assert(offsetof(tagDBTableInfo, comment) == 270);
static_assert(offsetof(tagDBTableInfo, columnCount) == 274);
static_assert(offsetof(tagDBTableInfo, indexCount) == 278);
static_assert(offsetof(tagDBTableInfo, dataFont) == 282);
static_assert(offsetof(tagDBTableInfo, headingFont) == 374);
static_assert(offsetof(tagDBTableInfo, labelFont) == 466);
static_assert(offsetof(tagDBTableInfo, columnList) == 558);
static_assert(offsetof(tagDBTableInfo, indexList) == 562);
static_assert(offsetof(tagDBTableInfo, fullName) == 566);
static_assert(offsetof(tagDBTableInfo, primaryKey) == 574);
static_assert(offsetof(tagDBTableInfo, foreignKeys) == 578);
static_assert(offsetof(tagDBTableInfo, isView) == 842);
static_assert(offsetof(tagDBTableInfo, isSystem) == 846);
static_assert(offsetof(tagDBTableInfo, isInternal) == 850);
static_assert(offsetof(tagDBTableInfo, attributesRead) == 854);
static_assert(offsetof(tagDBTableInfo, nameShortened) == 862);
static_assert(offsetof(tagDBTableInfo, isWebService) == 866);
static_assert(offsetof(tagDBTableInfo, serviceName) == 882);
static_assert(offsetof(tagDBTableInfo, serviceInfo) == 890);
static_assert(offsetof(tagDBTableInfo, triggers) == 894);

static_assert(sizeof(tagDBColumnInfo) == 816);
static_assert(offsetof(tagDBColumnInfo, columnId) == 4);
static_assert(offsetof(tagDBColumnInfo, comment) == 8);
static_assert(offsetof(tagDBColumnInfo, length) == 16);
static_assert(offsetof(tagDBColumnInfo, typeCode) == 20);
static_assert(offsetof(tagDBColumnInfo, runtimeType) == 24);
static_assert(offsetof(tagDBColumnInfo, boundType) == 28);
static_assert(offsetof(tagDBColumnInfo, scale) == 36);
static_assert(offsetof(tagDBColumnInfo, columnNumber) == 40);
static_assert(offsetof(tagDBColumnInfo, nulls) == 44);
static_assert(offsetof(tagDBColumnInfo, label) == 48);
static_assert(offsetof(tagDBColumnInfo, editMask) == 68);
static_assert(offsetof(tagDBColumnInfo, pattern) == 84);
static_assert(offsetof(tagDBColumnInfo, initialValue) == 88);
static_assert(offsetof(tagDBColumnInfo, computedName) == 92);
static_assert(offsetof(tagDBColumnInfo, lengthInType) == 100);
static_assert(offsetof(tagDBColumnInfo, bitmap) == 104);
static_assert(offsetof(tagDBColumnInfo, table) == 112);
static_assert(offsetof(tagDBColumnInfo, dataBuffer) == 116);
static_assert(offsetof(tagDBColumnInfo, indicator) == 120);
static_assert(offsetof(tagDBColumnInfo, constant124) == 124);
static_assert(offsetof(tagDBColumnInfo, byteLength) == 136);
static_assert(offsetof(tagDBColumnInfo, tableName) == 140);
static_assert(offsetof(tagDBColumnInfo, isSystem) == 656);
static_assert(offsetof(tagDBColumnInfo, oldName) == 660);
static_assert(offsetof(tagDBColumnInfo, editStyle) == 672);
static_assert(offsetof(tagDBColumnInfo, isOutput) == 692);
static_assert(offsetof(tagDBColumnInfo, isIdentity) == 696);
static_assert(offsetof(tagDBColumnInfo, scratch) == 700);
static_assert(offsetof(tagDBColumnInfo, defaultValue) == 704);

static_assert(sizeof(tagDBIndexInfo) == 920); // 919 bytes, rounded to the record's alignment
static_assert(offsetof(tagDBIndexInfo, keyCount) == 258);
static_assert(offsetof(tagDBIndexInfo, columns) == 262);
static_assert(offsetof(tagDBIndexInfo, columnNames) == 390);
static_assert(offsetof(tagDBIndexInfo, ascending) == 518);
static_assert(offsetof(tagDBIndexInfo, unique) == 522);
static_assert(offsetof(tagDBIndexInfo, clustered) == 526);
static_assert(offsetof(tagDBIndexInfo, primaryKey) == 796);
static_assert(offsetof(tagDBIndexInfo, constraintOwned) == 806);

static_assert(sizeof(tagDBPrimaryKeyInfo) == 716); // 715 bytes, rounded likewise
static_assert(offsetof(tagDBPrimaryKeyInfo, keyCount) == 258);
static_assert(offsetof(tagDBPrimaryKeyInfo, columns) == 262);
static_assert(offsetof(tagDBPrimaryKeyInfo, table) == 390);
static_assert(offsetof(tagDBPrimaryKeyInfo, owner) == 394);
static_assert(offsetof(tagDBPrimaryKeyInfo, clustered) == 652);

static_assert(sizeof(tagDBForeignKeyInfo) == 1232);
static_assert(offsetof(tagDBForeignKeyInfo, keyCount) == 258);
static_assert(offsetof(tagDBForeignKeyInfo, columns) == 262);
static_assert(offsetof(tagDBForeignKeyInfo, table) == 390);
static_assert(offsetof(tagDBForeignKeyInfo, owner) == 394);
static_assert(offsetof(tagDBForeignKeyInfo, referencedTable) == 652);
static_assert(offsetof(tagDBForeignKeyInfo, referencedOwner) == 910);
static_assert(offsetof(tagDBForeignKeyInfo, modified) == 1172);
static_assert(offsetof(tagDBForeignKeyInfo, partner) == 1176);
#endif

// One condition of a where or having clause (request 238, shr_SqlParseConditions).
namespace join {
constexpr int16_t None = 0;
constexpr int16_t Left = 1;  // all rows of the left column's table: "*="
constexpr int16_t Right = 2; // all rows of the right column's table: "=*"
} // namespace join

struct tagDBCondition {
    wchar_t* left;      // as written, with the opening brackets before it
    wchar_t* right;     // null for an operator without one
    wchar_t* connector; // "and", "or" or empty
    wchar_t* op;        // as written; "=" for an outer join
    int16_t join;
    int16_t reserved;
    int32_t start;  // character position of the condition in the scanned text
    int32_t length; // its length
};
#if !defined(_WIN64)
static_assert(offsetof(tagDBCondition, join) == 16);
#endif

// A trigger of a table (requests 355, 356, 353), in the list that the table record keeps in triggers.
struct tagDBProcInfo {
    wchar_t name[256];
    int32_t objectId;
    wchar_t* owner;
    int32_t ownerId;
    int32_t number;
    int32_t isSystem;
    int32_t textState; // 5 once the text was read
    int32_t textRead;
    uint8_t reserved540[4];
    int32_t location; // 1 the database in use
    int32_t isTrigger;
    tagDBTableInfo* table; // the table it belongs to
    wchar_t* text;         // once read
    uint8_t reserved560[76];
};
#if !defined(_WIN64)
static_assert(sizeof(tagDBProcInfo) == 636);
static_assert(offsetof(tagDBProcInfo, location) == 544);
static_assert(offsetof(tagDBProcInfo, text) == 556);
#endif

// The painters' names for the same records.
using tagPDVTableDesc = tagDBTableInfo;
using tagPDVColumnDesc = tagDBColumnInfo;
using tagPDVConditionItem = tagDBCondition;

} // namespace kz::db
