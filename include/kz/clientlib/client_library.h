#pragma once

// The server client libraries: libocs.dll (contexts, locales, conversion) and liboct.dll (connections, commands,
// results). They speak to the server through ODBC; a server name is an ODBC data source name, or a whole connect
// string when it holds "=". What the server's dialect writes and the server does not take is rewritten on the way
// (sql_dialect.h). Callers bind the entries by name at run time. Every entry answers a RetCode; failures also arrive
// as messages through the handlers installed with ct_callback.

#include "kz/base.h"

namespace kz::cl {

struct Context;
struct Connection;
struct Command;
struct Locale;

using RetCode = int32_t;

namespace rc {
constexpr RetCode Succeed = 1;
constexpr RetCode Fail = 0;
constexpr RetCode Failover = -13;    // ct_results: the connection was moved to another server
constexpr RetCode RowFail = -203;    // ct_fetch: a value of the row did not convert
constexpr RetCode EndData = -204;    // ct_fetch: no more rows; ct_get_data: the column is read whole
constexpr RetCode EndResults = -205; // ct_results: no more results
constexpr RetCode EndItem = -206;    // ct_get_data: this column is read whole, more columns follow
constexpr RetCode Quiet = -210;      // ct_poll: nothing completed (every call completes before it returns)
} // namespace rc

inline constexpr int32_t kUnused = -99999;
inline constexpr int32_t kNullTerminated = -9;
// ct_get_data's length of a null value.
inline constexpr int32_t kNullLength = -1;
inline constexpr int32_t kVersion = 110;

namespace action {
constexpr int32_t Get = 33;
constexpr int32_t Set = 34;
constexpr int32_t Clear = 35;
constexpr int32_t Supported = 40;
} // namespace action

// ct_con_props and ct_config
namespace prop {
constexpr int32_t UserName = 9100;
constexpr int32_t Password = 9101;
constexpr int32_t AppName = 9102;
constexpr int32_t HostName = 9103;
constexpr int32_t Database = 9104; // the database the next ct_connect opens; read: the one in use
constexpr int32_t UserData = 9108;
constexpr int32_t TextLimit = 9112;
constexpr int32_t ConnectionLocale = 9120;
constexpr int32_t Context = 9130;
constexpr int32_t ServerName = 9140;
constexpr int32_t KeepAlive = 9192;
} // namespace prop

namespace command_type {
constexpr int32_t Language = 148;
constexpr int32_t Rpc = 149;
constexpr int32_t SendData = 151;
} // namespace command_type

namespace result_type {
constexpr int32_t Rows = 4040;
constexpr int32_t Cursor = 4041;
constexpr int32_t Params = 4042;
constexpr int32_t Status = 4043;
constexpr int32_t Describe = 4045;
constexpr int32_t Done = 4046;
constexpr int32_t Succeeded = 4047;
constexpr int32_t Failed = 4048;
} // namespace result_type

namespace cancel {
constexpr int32_t Current = 6000;
constexpr int32_t All = 6001;
constexpr int32_t Attention = 6002;
} // namespace cancel

namespace close_option {
constexpr int32_t Force = 301;
}

namespace res_info {
constexpr int32_t RowCount = 800;
constexpr int32_t Columns = 803;
constexpr int32_t CommandNumber = 804;
} // namespace res_info

namespace cursor_op {
constexpr int32_t Declare = 700;
constexpr int32_t Open = 701;
constexpr int32_t Rows = 703;
constexpr int32_t Update = 704;
constexpr int32_t Delete = 705;
constexpr int32_t Close = 706;
constexpr int32_t Deallocate = 711;
constexpr int32_t ForUpdate = 1;
constexpr int32_t ReadOnly = 2;
} // namespace cursor_op

namespace option {
constexpr int32_t ShowPlan = 5013;    // a command's results are the server's plan of it, as messages
constexpr int32_t NoExecution = 5014; // a command is checked and described, not run
constexpr int32_t FormatsOnly = 5024; // a command's results describe their columns and carry no rows
constexpr int32_t AfterFailover = 5035;
constexpr int32_t NoRecompile = 189; // a remote procedure call's plan may be kept
} // namespace option

namespace callback {
constexpr int32_t Completion = 1;
constexpr int32_t Server = 2;
constexpr int32_t Client = 3;
} // namespace callback

// Value types of DataFormat.
namespace type {
constexpr int32_t Char = 0; // narrow text in the connection's character set
constexpr int32_t Binary = 1;
constexpr int32_t Text = 4;  // long narrow text, read by ct_get_data
constexpr int32_t Image = 5; // long binary, read by ct_get_data
constexpr int32_t TinyInt = 6;
constexpr int32_t SmallInt = 7;
constexpr int32_t Int = 8;
constexpr int32_t Real = 9;
constexpr int32_t Float = 10;
constexpr int32_t Bit = 11;
constexpr int32_t DateTime = 12; // DateTimeValue
constexpr int32_t Money = 14;
constexpr int32_t Numeric = 16; // NumericValue
constexpr int32_t Decimal = 17; // NumericValue
constexpr int32_t VarChar = 18;
constexpr int32_t VarBinary = 19;
constexpr int32_t Date = 20; // DateTimeValue, time part zero
constexpr int32_t Time = 21; // DateTimeValue, date part zero
constexpr int32_t BigInt = 22;
constexpr int32_t UniChar = 25; // UTF-16 text
constexpr int32_t UniText = 26; // long UTF-16 text, read by ct_get_data
} // namespace type

// DataFormat.format
namespace fmt {
constexpr int32_t Unused = 0;
constexpr int32_t NullTerminate = 0x1;
constexpr int32_t PadBlank = 0x2;
} // namespace fmt

// DataFormat.status
namespace status {
constexpr int32_t CanBeNull = 0x20;
constexpr int32_t Identity = 0x40;
constexpr int32_t Key = 0x2;
constexpr int32_t Input = 0x100;  // a parameter that goes in only
constexpr int32_t Return = 0x400; // a parameter that comes back
} // namespace status

inline constexpr int kNameLength = 256;

struct DataFormat {
    wchar_t name[kNameLength]; // the column's or parameter's name ("@Parm1"), or empty
    int32_t nameLength;        // characters, or kNullTerminated
    int32_t type;              // type::
    int32_t format;            // fmt::
    int32_t maxLength;         // bytes
    int32_t scale;
    int32_t precision;
    int32_t status;   // status::
    int32_t count;    // rows per ct_fetch into a bound array: 0 or 1 for one
    int32_t userType; // the server's own type number of the column (its type table)
    Locale* locale;
};

// Dates, times and datetimes.
struct DateTimeValue {
    int16_t year;
    uint16_t month; // 1 to 12
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint32_t microsecond;
};

// A decimal number as its digits, so that none is lost on the way.
struct NumericValue {
    uint8_t precision;
    uint8_t scale;
    char text[80]; // "-123.45", terminated
};

// The parts of a date that cs_dt_crack reads out.
struct DateParts {
    int32_t year;
    int32_t month; // 0 to 11
    int32_t day;   // of the month, 1 to 31
    int32_t dayOfYear;
    int32_t weekday; // 0 Sunday
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t millisecond;
    int32_t microsecond;
};

// Where a text or image value lives, for ct_data_info and ct_send_data.
struct IoDescriptor {
    wchar_t name[kNameLength * 2]; // "table.column"
    int32_t nameLength;
    int32_t totalLength; // bytes ct_send_data will send
    int32_t type;        // type::Text, type::Image or type::UniText
    wchar_t where[1024]; // the condition that selects the one row, without "where"; set by the sender
    int32_t logOnUpdate;
};

inline constexpr int kMessageTextLength = 1024;

struct ClientMessage {
    int32_t severity;
    int32_t number; // low 8 bits: the message; higher bits: where it came from
    wchar_t text[kMessageTextLength];
    int32_t textLength;
    int32_t osNumber; // the native error of the data source, or 0
    wchar_t sqlState[8];
};

struct ServerMessage {
    int32_t number;
    int32_t state;
    int32_t severity;
    wchar_t text[kMessageTextLength];
    int32_t textLength;
    wchar_t server[kNameLength];
    int32_t serverLength;
    wchar_t procedure[kNameLength];
    int32_t procedureLength;
    int32_t line;
    wchar_t sqlState[8];
};

// Client message numbers (the low 8 bits).
namespace client_msg {
constexpr int32_t ConnectFailed = 4;
constexpr int32_t CommandState = 16; // the call does not fit the command's state
constexpr int32_t BadArgument = 17;
constexpr int32_t NotSupported = 26;
constexpr int32_t Conversion = 24;
constexpr int32_t ConnectionLost = 50;
constexpr int32_t Timeout = 63;
} // namespace client_msg

using ClientHandler = RetCode(WINAPI*)(Context* context, Connection* connection, ClientMessage* message);
using ServerHandler = RetCode(WINAPI*)(Context* context, Connection* connection, ServerMessage* message);

} // namespace kz::cl

// The entries, in the order the driver binds them.
extern "C" {
// libocs
kz::cl::RetCode WINAPI cs_convert(kz::cl::Context* context, kz::cl::DataFormat* sourceFormat, void* source,
                                  kz::cl::DataFormat* targetFormat, void* target, int32_t* targetLength);
kz::cl::RetCode WINAPI cs_ctx_alloc(int32_t version, kz::cl::Context** context);
kz::cl::RetCode WINAPI cs_ctx_drop(kz::cl::Context* context);
kz::cl::RetCode WINAPI cs_loc_alloc(kz::cl::Context* context, kz::cl::Locale** locale);
kz::cl::RetCode WINAPI cs_loc_drop(kz::cl::Context* context, kz::cl::Locale* locale);
// property 1 (character set name) or 2 (language name) of the locale, read or set as narrow text.
kz::cl::RetCode WINAPI cs_locale(kz::cl::Context* context, int32_t action, kz::cl::Locale* locale, int32_t property,
                                 char* buffer, int32_t length, int32_t* outLength);
kz::cl::RetCode WINAPI cs_dt_crack(kz::cl::Context* context, int32_t type, void* dateTime, kz::cl::DateParts* parts);

// liboct
kz::cl::RetCode WINAPI ct_bind(kz::cl::Command* command, int32_t item, kz::cl::DataFormat* format, void* buffer,
                               int32_t* copied, int16_t* indicator);
kz::cl::RetCode WINAPI ct_callback(kz::cl::Context* context, kz::cl::Connection* connection, int32_t action,
                                   int32_t type, void** handler);
kz::cl::RetCode WINAPI ct_cancel(kz::cl::Connection* connection, kz::cl::Command* command, int32_t type);
kz::cl::RetCode WINAPI ct_capability(kz::cl::Connection* connection, int32_t action, int32_t kind, int32_t capability,
                                     void* value);
kz::cl::RetCode WINAPI ct_close(kz::cl::Connection* connection, int32_t option);
kz::cl::RetCode WINAPI ct_cmd_alloc(kz::cl::Connection* connection, kz::cl::Command** command);
kz::cl::RetCode WINAPI ct_cmd_drop(kz::cl::Command* command);
// text is wide; length in characters or kNullTerminated.
kz::cl::RetCode WINAPI ct_command(kz::cl::Command* command, int32_t type, const wchar_t* text, int32_t length,
                                  int32_t option);
kz::cl::RetCode WINAPI ct_con_alloc(kz::cl::Context* context, kz::cl::Connection** connection);
kz::cl::RetCode WINAPI ct_con_drop(kz::cl::Connection* connection);
// Text properties are wide and terminated; number properties are int32; Context and UserData are pointers.
kz::cl::RetCode WINAPI ct_con_props(kz::cl::Connection* connection, int32_t action, int32_t property, void* buffer,
                                    int32_t length, int32_t* outLength);
kz::cl::RetCode WINAPI ct_config(kz::cl::Context* context, int32_t action, int32_t property, void* buffer,
                                 int32_t length, int32_t* outLength);
kz::cl::RetCode WINAPI ct_connect(kz::cl::Connection* connection, const wchar_t* server, int32_t length);
kz::cl::RetCode WINAPI ct_cursor(kz::cl::Command* command, int32_t type, const wchar_t* name, int32_t nameLength,
                                 const wchar_t* text, int32_t textLength, int32_t option);
kz::cl::RetCode WINAPI ct_data_info(kz::cl::Command* command, int32_t action, int32_t item,
                                    kz::cl::IoDescriptor* descriptor);
kz::cl::RetCode WINAPI ct_describe(kz::cl::Command* command, int32_t item, kz::cl::DataFormat* format);
kz::cl::RetCode WINAPI ct_exit(kz::cl::Context* context, int32_t option);
kz::cl::RetCode WINAPI ct_fetch(kz::cl::Command* command, int32_t type, int32_t offset, int32_t option,
                                int32_t* rowsRead);
kz::cl::RetCode WINAPI ct_get_data(kz::cl::Command* command, int32_t item, void* buffer, int32_t length,
                                   int32_t* outLength);
kz::cl::RetCode WINAPI ct_init(kz::cl::Context* context, int32_t version);
kz::cl::RetCode WINAPI ct_options(kz::cl::Connection* connection, int32_t action, int32_t option, void* value,
                                  int32_t length, int32_t* outLength);
// A parameter of the command: named "@name" in the text, or in order. data null with indicator -1 is a null.
kz::cl::RetCode WINAPI ct_param(kz::cl::Command* command, kz::cl::DataFormat* format, void* data, int32_t length,
                                int16_t indicator);
// As ct_param, but the value is read at ct_send from the given places, so that the command can be sent again.
kz::cl::RetCode WINAPI ct_setparam(kz::cl::Command* command, kz::cl::DataFormat* format, void* data, int32_t* length,
                                   int16_t* indicator);
kz::cl::RetCode WINAPI ct_poll(kz::cl::Context* context, kz::cl::Connection* connection, int32_t milliseconds,
                               kz::cl::Connection** completedConnection, kz::cl::Command** completedCommand,
                               int32_t* function, kz::cl::RetCode* status);
kz::cl::RetCode WINAPI ct_res_info(kz::cl::Command* command, int32_t type, void* buffer, int32_t length,
                                   int32_t* outLength);
kz::cl::RetCode WINAPI ct_results(kz::cl::Command* command, int32_t* resultType);
kz::cl::RetCode WINAPI ct_send(kz::cl::Command* command);
kz::cl::RetCode WINAPI ct_send_data(kz::cl::Command* command, void* buffer, int32_t length);
}
