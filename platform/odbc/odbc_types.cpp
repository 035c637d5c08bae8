/*
 * Works out the layer's type code, runtime type, length and scale for a column that ODBC describes
 * by type number, type name, size and digits. MapType is the way in: it parses the declared name,
 * takes a first code from the SQL type number, lets a known name replace it, and looks up the
 * runtime type of the code that results. That runtime type then decides how length and scale are
 * settled. Nothing is kept between calls; the tables are constant.
 */
#include "platform/odbc/odbc_connection.h"

#include "support/text.h"

namespace kz::odbc {
namespace {

using namespace db;

// A code that the table lacks counts as a string, so MapType has a runtime type to switch on for
// any code.
int RuntimeTypeOf(int typeCode)
{
    for (const DataTypeRow& row : kDataTypeTable) {
        if (row.code == typeCode)
            return row.runtimeType;
    }
    return rt::String;
}

// "NUMERIC(9,2)" gives "numeric", 9 and 2.
struct DeclaredType {
    std::wstring base;
    // -1 means "not declared" and differs from 0: "numeric(9)" leaves scale at -1, which MapType
    // reads as a scale of 0.
    int length = -1;
    int scale = -1;
};

DeclaredType Parse(std::wstring_view name)
{
    DeclaredType declared;
    // Without a parenthesis this is npos and substr takes the whole name. Text after the closing
    // parenthesis is dropped, so "timestamp(6) with time zone" has the base "timestamp".
    const size_t open = name.find(L'(');
    declared.base = ToLower(Trim(name.substr(0, open)));
    if (open != std::wstring_view::npos) {
        const size_t close = name.find(L')', open);
        const std::vector<std::wstring> parts = Split(name.substr(open + 1, close - open - 1), L',');
        if (!parts.empty())
            declared.length = ParseInt(parts[0]).value_or(-1);
        if (parts.size() > 1)
            declared.scale = ParseInt(parts[1]).value_or(-1);
    }
    return declared;
}

// Names that say more than their ODBC type: the databases report some of them as another type.
struct NamedType {
    const wchar_t* name;
    int typeCode;
};
// Compared with a base that Parse has put in lower case, so a new entry must be in lower case too.
constexpr NamedType kNamedTypes[] = {
    {L"bigint", type::BigInt},
    {L"int8", type::BigInt},
    {L"bigserial", type::BigIntIdentity},
    {L"serial", type::IntIdentity},
    {L"numeric", type::Numeric},
    {L"decimal", type::Decimal},
    {L"money", type::Money},
    {L"bool", type::Bit},
    {L"boolean", type::Bit},
    {L"bit", type::Bit},
    {L"bytea", type::Image},
    {L"blob", type::Image},
    {L"text", type::Text},
    {L"clob", type::Text},
    {L"date", type::Date},
    {L"time", type::Time},
    {L"timestamp", type::DateTime},
    {L"datetime", type::DateTime},
    {L"real", type::Real},
    {L"float4", type::Real},
    {L"double", type::DoublePrecision},
    {L"float8", type::DoublePrecision},
    {L"varchar", type::VarChar},
    {L"character varying", type::VarChar},
    {L"char", type::Char},
    {L"character", type::Char},
    {L"bpchar", type::Char},
    {L"nvarchar", type::NVarChar},
    {L"nchar", type::NChar},
};

// SQL_DATE, SQL_TIME and SQL_TIMESTAMP are the ODBC 2 numbers of the same three types. An unknown
// number becomes VarChar.
int TypeCodeOfSqlType(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_CHAR: return type::Char;
    case SQL_VARCHAR: return type::VarChar;
    case SQL_LONGVARCHAR: return type::Text;
    case SQL_WCHAR: return type::NChar;
    case SQL_WVARCHAR: return type::NVarChar;
    case SQL_WLONGVARCHAR: return type::UniText;
    case SQL_DECIMAL: return type::Decimal;
    case SQL_NUMERIC: return type::Numeric;
    case SQL_SMALLINT: return type::SmallInt;
    case SQL_INTEGER: return type::Int;
    case SQL_REAL: return type::Real;
    case SQL_FLOAT:
    case SQL_DOUBLE: return type::DoublePrecision;
    case SQL_BIT: return type::Bit;
    case SQL_TINYINT: return type::TinyInt;
    case SQL_BIGINT: return type::BigInt;
    case SQL_BINARY: return type::Binary;
    case SQL_VARBINARY: return type::VarBinary;
    case SQL_LONGVARBINARY: return type::Image;
    case SQL_TYPE_DATE:
    case SQL_DATE: return type::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME: return type::Time;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return type::DateTime;
    default: return type::VarChar;
    }
}

} // namespace

// Long text is not counted here: a string column that MapType turned into rt::Text gives false.
bool IsCharacterType(int runtimeType)
{
    return runtimeType == rt::Char || runtimeType == rt::String;
}

TypeOf MapType(SQLSMALLINT sqlType, std::wstring_view typeName, long long columnSize, int decimalDigits)
{
    const DeclaredType declared = Parse(typeName);
    int code = TypeCodeOfSqlType(sqlType);
    // The name wins over the number: a "bool" that arrives as SQL_VARCHAR still becomes Bit.
    for (const NamedType& named : kNamedTypes) {
        if (declared.base == named.name) {
            code = named.typeCode;
            break;
        }
    }
    // A blob declared as binary but without a length holds any size.
    if (code == type::Binary && declared.length < 0 && (declared.base == L"blob" || columnSize <= 0))
        code = type::Image;

    // Types that the switch passes over keep this length and scale of 0.
    TypeOf mapped{code, RuntimeTypeOf(code), 0, 0, false};
    switch (mapped.runtimeType) {
    case rt::Decimal:
    case rt::Money:
        // The declaration comes before the reported size, and 30 stands in when neither gives a
        // length.
        mapped.length = declared.length > 0 ? declared.length : columnSize > 0 ? int(columnSize) : 30;
        // "numeric(9)" has scale 0 whatever decimalDigits says; the reported digits count only
        // when no length was declared.
        mapped.scale = declared.scale >= 0 ? declared.scale : declared.length > 0 ? 0 : std::max(decimalDigits, 0);
        mapped.lengthInType = declared.length > 0 || sqlType == SQL_NUMERIC || sqlType == SQL_DECIMAL;
        if (mapped.runtimeType == rt::Money && declared.length < 0) {
            mapped.length = 19;
            mapped.scale = 4;
            mapped.lengthInType = false;
        }
        break;
    case rt::Char:
    case rt::String:
        mapped.length = declared.length > 0 ? declared.length : columnSize > 0 ? int(columnSize) : 0;
        mapped.lengthInType = mapped.length > 0;
        // "varchar(32767)" stays a string, while "varchar(40000)", or a varchar with neither a
        // declared nor a reported size, becomes Text.
        if (mapped.length <= 0 || mapped.length > 32767) {
            // No length: a long text.
            mapped.typeCode = type::Text;
            mapped.runtimeType = rt::Text;
            mapped.length = 0x7FFF;
            mapped.lengthInType = false;
        }
        break;
    case rt::Text:
        if (code == type::Binary || code == type::VarBinary) {
            // A reported size is capped at 32767; a declared one is taken as it stands.
            mapped.length = declared.length > 0 ? declared.length : int(std::min<long long>(columnSize, 0x7FFF));
            mapped.lengthInType = mapped.length > 0;
        } else {
            mapped.length = 0x7FFF;
        }
        break;
    default: break;
    }
    return mapped;
}

} // namespace kz::odbc
