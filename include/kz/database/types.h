#pragma once

// Data types as the database layer speaks of them: the runtime's data types, the type codes of the catalog records,
// the server's data type table, and the value records that carry dates and bound parameters.

#include "kz/database/unaligned.h"

#include <iterator>

namespace kz::db {

// The runtime's data type of a column or value.
namespace rt {
constexpr int Char = 1;
constexpr int String = 2;
constexpr int Double = 3;
constexpr int Decimal = 4;
constexpr int Long = 5;
constexpr int Integer = 6;
constexpr int Date = 7;
constexpr int Time = 8;
constexpr int DateTime = 9;
constexpr int Byte = 11;
constexpr int Text = 14; // long text or binary
constexpr int Blob = 15;
constexpr int Boolean = 16;
constexpr int Money = 17;
constexpr int Timestamp = 18;
constexpr int UnsignedInteger = 19;
constexpr int UnsignedLong = 20;
constexpr int Real = 21;
constexpr int LongLong = 23;
constexpr int UnsignedLongLong = 25;
} // namespace rt

// Type codes of the catalog records (tagDBColumnInfo::typeCode). A driver that speaks another server fills these
// same codes: they name the type, the runtime type says how values travel.
namespace type {
constexpr int Char = 1;
constexpr int Binary = -2;
constexpr int Bit = 3;
constexpr int DateTime = 4;
constexpr int Decimal = 5;
constexpr int DoublePrecision = 6;
constexpr int Float = 7;
constexpr int Image = 8;
constexpr int Int = 9;
constexpr int Money = 10;
constexpr int NChar = 11;
constexpr int NVarChar = 12;
constexpr int Numeric = 13;
constexpr int NumericIdentity = 14;
constexpr int Real = 15;
constexpr int SmallDateTime = 16;
constexpr int SmallInt = 17;
constexpr int SmallMoney = 18;
constexpr int Text = 19;
constexpr int Timestamp = 20;
constexpr int TinyInt = 21;
constexpr int VarBinary = -3;
constexpr int VarChar = 23;
constexpr int JavaObject = 24;
constexpr int Date = 25;
constexpr int Time = 26;
constexpr int UniChar = 27;
constexpr int UniVarChar = 28;
constexpr int UniText = 29;
constexpr int BigInt = 30;
constexpr int UnsignedBigInt = 31;
constexpr int UnsignedInt = 32;
constexpr int UnsignedSmallInt = 33;
constexpr int BigIntIdentity = 68;
constexpr int IntIdentity = 69;
constexpr int SmallIntIdentity = 70;
constexpr int TinyIntIdentity = 71;
constexpr int UnsignedBigIntIdentity = 72;
constexpr int UnsignedIntIdentity = 73;
constexpr int UnsignedSmallIntIdentity = 74;
} // namespace type

// One row of the server's data type table. Searched from the first row: the first match wins.
struct DataTypeRow {
    int code;
    const wchar_t* name;
    int runtimeType;
    int maxLength;     // or precision
    int defaultLength; // or scale
    int nativeType;
};

inline constexpr DataTypeRow kDataTypeTable[] = {
    {type::Char, L"char", rt::Char, 16294, 10, 47},
    {type::Binary, L"binary", rt::Text, 16294, 10, 45},
    {type::Bit, L"bit", rt::Boolean, 0, 0, 50},
    {type::DateTime, L"datetime", rt::DateTime, 0, 0, 61},
    {type::DateTime, L"datetime", rt::DateTime, 0, 0, 111},
    {type::Decimal, L"decimal", rt::Decimal, 38, 18, 55},
    {type::Decimal, L"decimal", rt::Decimal, 38, 18, 106},
    {type::DoublePrecision, L"double precision", rt::Double, 0, 0, 62},
    {type::Float, L"float", rt::Double, 38, 18, 109},
    {type::Image, L"image", rt::Blob, 0, 0, 34},
    {type::Int, L"int", rt::Long, 0, 0, 56},
    {type::Int, L"int", rt::Long, 0, 0, 38},
    {type::Money, L"money", rt::Money, 0, 0, 60},
    {type::Money, L"money", rt::Money, 0, 0, 110},
    {type::NChar, L"nchar", rt::Char, 16294, 10, 24},
    {type::NVarChar, L"nvarchar", rt::String, 16294, 10, 25},
    {type::Numeric, L"numeric", rt::Decimal, 38, 18, 63},
    {type::Numeric, L"numeric", rt::Decimal, 38, 18, 108},
    {type::NumericIdentity, L"numeric() identity", rt::Decimal, 38, 18, 63},
    {type::Real, L"real", rt::Real, 0, 0, 59},
    {type::SmallDateTime, L"smalldatetime", rt::DateTime, 0, 0, 58},
    {type::SmallInt, L"smallint", rt::Integer, 0, 0, 52},
    {type::SmallMoney, L"smallmoney", rt::Money, 0, 0, 122},
    {type::Text, L"text", rt::Text, 0, 0, 35},
    {type::Timestamp, L"timestamp", rt::Timestamp, 0, 0, 37},
    {type::TinyInt, L"tinyint", rt::Byte, 0, 0, 48},
    {type::VarBinary, L"varbinary", rt::Text, 16294, 10, 37},
    {type::VarChar, L"varchar", rt::String, 16294, 10, 39},
    {type::JavaObject, L"java.lang.Object", rt::Blob, 0, 0, 36},
    {type::UniChar, L"unichar", rt::Char, 16294, 10, 135},
    {type::UniVarChar, L"univarchar", rt::String, 16294, 10, 155},
    {type::Date, L"date", rt::Date, 0, 0, 49},
    {type::Date, L"date", rt::Date, 0, 0, 123},
    {type::Time, L"time", rt::Time, 0, 0, 51},
    {type::Time, L"time", rt::Time, 0, 0, 147},
    {type::UniText, L"unitext", rt::Text, 0, 0, 174},
    {type::BigInt, L"bigint", rt::LongLong, 0, 0, 191},
    {type::UnsignedBigInt, L"unsigned bigint", rt::UnsignedLongLong, 0, 0, 67},
    {type::UnsignedSmallInt, L"unsigned smallint", rt::UnsignedInteger, 0, 0, 65},
    {type::UnsignedSmallInt, L"unsigned smallint", rt::UnsignedInteger, 0, 0, 68},
    {type::UnsignedInt, L"unsigned int", rt::UnsignedLong, 0, 0, 66},
    {type::UnsignedInt, L"unsigned int", rt::UnsignedLong, 0, 0, 68},
    {type::BigIntIdentity, L"bigint identity", rt::LongLong, 0, 0, 191},
    {type::IntIdentity, L"int identity", rt::Long, 0, 0, 56},
    {type::SmallIntIdentity, L"smallint identity", rt::Integer, 0, 0, 52},
    {type::TinyIntIdentity, L"tinyint identity", rt::Byte, 0, 0, 48},
    {type::UnsignedBigIntIdentity, L"unsigned bigint identity", rt::UnsignedLongLong, 0, 0, 67},
    {type::UnsignedIntIdentity, L"unsigned int identity", rt::UnsignedLong, 0, 0, 66},
    {type::UnsignedSmallIntIdentity, L"unsigned smallint identity", rt::UnsignedInteger, 0, 0, 68},
};
static_assert(std::size(kDataTypeTable) == 49);

// How many leading rows of the table a server release knows.
namespace type_rows {
constexpr int Before12 = 28;
constexpr int Release12 = 29;
constexpr int Release12_5 = 31;
constexpr int Release12_5_1 = 35;
constexpr int Release15 = 49;
} // namespace type_rows

// An entry of the data type list (request 252), one per type the connected database knows.
inline constexpr int kTypeNameLength = 129;

#pragma pack(push, 2)
struct tagDBTypeEntry {
    wchar_t name[kTypeNameLength];
    int32_t typeCode;
    int32_t runtimeType;
    int32_t hasLength;
    int32_t hasScale;
    uint8_t reserved274[12];
};
#pragma pack(pop)
static_assert(sizeof(tagDBTypeEntry) == 286);
static_assert(offsetof(tagDBTypeEntry, typeCode) == 258);
static_assert(offsetof(tagDBTypeEntry, runtimeType) == 262);
static_assert(offsetof(tagDBTypeEntry, hasLength) == 266);
static_assert(offsetof(tagDBTypeEntry, hasScale) == 270);

// The runtime's date and time value.
namespace datetime {
constexpr int16_t NoDate = -32767; // year
constexpr uint8_t NoTime = 255;    // hour
} // namespace datetime

struct tagDBDateTime {
    int32_t microseconds;
    int16_t year;  // minus 1900
    uint8_t month; // 0 to 11
    uint8_t day;   // 1 to 31
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t reserved;
};
static_assert(sizeof(tagDBDateTime) == 12);

// The runtime's decimal: digits kept, never a double. sign 0 positive, 1 negative; scale digits after the point;
// the value is the 96-bit unsigned integer in words, least significant first.
struct tagDBDecimal {
    uint32_t words[3];
    uint8_t scale;
    uint8_t sign;
    uint8_t reserved[2];
};
static_assert(sizeof(tagDBDecimal) == 16);

// A bound parameter (requests 243 to 245): an item of the parameter list in the request's data.
inline constexpr int32_t kNullIndicator = -1;

#pragma pack(push, 2)
struct tagDBBindParam {
    void* value;       // text for character types, the binary value for numbers, tagDBDecimal, tagDBDateTime, bytes
    int32_t indicator; // -1 null
    int32_t length;    // bytes sent
    uint8_t reserved12[4];
    int32_t runtimeType;
    wchar_t* name; // the parameter's name, when it has one
    uint8_t reserved24[266];
    int32_t precision; // of a decimal; 0 means 30
    int32_t scale;
    uint8_t reserved298[4];
    int32_t declaredLength; // characters of a character parameter, 0 when not declared
    uint8_t reserved306[12];
    void* converted; // the driver's own copy of the value, on the request's heap
    uint8_t reserved322[2];
};
#pragma pack(pop)
#if !defined(_WIN64)
static_assert(offsetof(tagDBBindParam, indicator) == 4);
static_assert(offsetof(tagDBBindParam, length) == 8);
static_assert(offsetof(tagDBBindParam, runtimeType) == 16);
static_assert(offsetof(tagDBBindParam, precision) == 290);
static_assert(offsetof(tagDBBindParam, scale) == 294);
static_assert(offsetof(tagDBBindParam, declaredLength) == 302);
static_assert(offsetof(tagDBBindParam, converted) == 318);
#endif

// An argument of a remote procedure call (request 248): an item of the argument list in the request's data.
#pragma pack(push, 2)
struct tagDBProcArg {
    void* value;           // text for character types, tagDBDateTime, the number, "0x..." for binary, a blob block
    int32_t indicator;     // -1 null
    int32_t length;        // bytes of the value buffer
    int32_t declaredScale; // of a decimal
    int32_t runtimeType;
    int32_t clientType; // set by the driver
    uint8_t reserved24[8];
    int32_t scaleUsed; // set by the driver
    uint8_t reserved36[4];
    int16_t isOutput;
    uint8_t reserved42[4];
    int16_t decimalText; // a String value that is a decimal number written as text
    uint8_t reserved48[28];
    void* converted; // the driver's conversion buffer, on the request's heap, freed at the end of the request
};
#pragma pack(pop)
#if !defined(_WIN64)
static_assert(offsetof(tagDBProcArg, indicator) == 4);
static_assert(offsetof(tagDBProcArg, length) == 8);
static_assert(offsetof(tagDBProcArg, runtimeType) == 16);
static_assert(offsetof(tagDBProcArg, clientType) == 20);
static_assert(offsetof(tagDBProcArg, scaleUsed) == 32);
static_assert(offsetof(tagDBProcArg, isOutput) == 40);
static_assert(offsetof(tagDBProcArg, decimalText) == 46);
static_assert(offsetof(tagDBProcArg, converted) == 76);
#endif

// A select information record (request 54), selectInfoCount of them at the request's selectInfo.
struct tagDBSelectInfo {
    void* buffer;
    int32_t* indicator;
    int32_t bufferLength; // bytes
    int32_t runtimeType;
    int32_t typeCode;
    uint8_t reserved20[4];
    int32_t scale;
    int32_t boundType;     // the runtime type last bound
    int32_t displayLength; // characters
    uint8_t reserved36[64];
};
#if !defined(_WIN64)
static_assert(sizeof(tagDBSelectInfo) == 100);
static_assert(offsetof(tagDBSelectInfo, scale) == 24);
static_assert(offsetof(tagDBSelectInfo, displayLength) == 32);
#endif

} // namespace kz::db
