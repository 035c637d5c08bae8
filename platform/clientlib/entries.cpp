// The client library's entries.

#include "platform/clientlib/client.h"

#include "platform/clientlib/conversion.h"
#include "support/text.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace kz;
using namespace kz::cl;

namespace {

// The parameters given after a change of the cursor's current row was readied are the change's.
Command* ParameterTarget(Command* command)
{
    return command->change && command->change->stage == Stage::Idle ? command->change.get() : command;
}

std::wstring TextArgument(const wchar_t* text, int32_t length)
{
    if (!text)
        return {};
    if (length == kNullTerminated || length < 0)
        return text;
    return std::wstring(text, static_cast<size_t>(length));
}

RetCode Refuse(Connection* connection, const std::wstring& text, int32_t number = client_msg::BadArgument)
{
    if (connection)
        ClientMessageTo(connection, connection->context, number, 1, text);
    return rc::Fail;
}

std::wstring* TextProperty(Connection* connection, int32_t property)
{
    switch (property) {
    case prop::UserName: return &connection->userName;
    case prop::Password: return &connection->password;
    case prop::AppName: return &connection->appName;
    case prop::HostName: return &connection->hostName;
    case prop::Database: return &connection->database;
    case prop::ServerName: return &connection->server;
    default: return nullptr;
    }
}

RetCode CopyOut(const void* value, size_t size, void* buffer, int32_t length, int32_t* outLength)
{
    if (outLength)
        *outLength = static_cast<int32_t>(size);
    if (!buffer || length < static_cast<int32_t>(size))
        return rc::Fail;
    std::memcpy(buffer, value, size);
    return rc::Succeed;
}

} // namespace

extern "C" {

RetCode WINAPI ct_init(Context* context, int32_t version)
{
    if (!context)
        return rc::Fail;
    if (context->initialised)
        return rc::Succeed;
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return rc::Fail;
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    context->environment = environment;
    context->version = version;
    context->initialised = true;
    return rc::Succeed;
}

RetCode WINAPI ct_exit(Context* context, int32_t option)
{
    if (!context)
        return rc::Fail;
    if (context->connections > 0 && option != close_option::Force)
        return rc::Fail;
    if (context->environment)
        SQLFreeHandle(SQL_HANDLE_ENV, context->environment);
    context->environment = nullptr;
    context->initialised = false;
    return rc::Succeed;
}

RetCode WINAPI ct_config(Context* context, int32_t action, int32_t property, void* buffer, int32_t length,
                         int32_t* outLength)
{
    if (!context)
        return rc::Fail;
    int32_t* field = property == prop::TextLimit ? &context->textLimit : nullptr;
    if (property == prop::UserData) {
        if (action == action::Set) {
            context->userData = buffer ? *static_cast<void**>(buffer) : nullptr;
            return rc::Succeed;
        }
        return action == action::Get ? CopyOut(&context->userData, sizeof(void*), buffer, length, outLength) : rc::Fail;
    }
    if (!field)
        return rc::Fail;
    if (action == action::Set && buffer) {
        *field = *static_cast<int32_t*>(buffer);
        return rc::Succeed;
    }
    if (action == action::Get)
        return CopyOut(field, sizeof *field, buffer, length, outLength);
    return rc::Fail;
}

RetCode WINAPI ct_callback(Context* context, Connection* connection, int32_t action, int32_t type, void** handler)
{
    if (!handler || (!context && !connection))
        return rc::Fail;
    if (type != callback::Client && type != callback::Server && type != callback::Completion)
        return rc::Fail;
    if (type == callback::Completion) {
        // Every call completes before it returns: nothing ever calls a completion handler.
        if (action == action::Get)
            *handler = nullptr;
        return action == action::Get || action == action::Set ? rc::Succeed : rc::Fail;
    }
    const bool client = type == callback::Client;
    if (action == action::Get) {
        if (connection)
            *handler = client ? reinterpret_cast<void*>(connection->ownClient ? connection->client
                                                                              : connection->context->client)
                              : reinterpret_cast<void*>(connection->ownServer ? connection->server_
                                                                              : connection->context->server);
        else
            *handler = client ? reinterpret_cast<void*>(context->client) : reinterpret_cast<void*>(context->server);
        return rc::Succeed;
    }
    if (action != action::Set)
        return rc::Fail;
    if (connection) {
        if (client) {
            connection->client = reinterpret_cast<ClientHandler>(*handler);
            connection->ownClient = true;
        } else {
            connection->server_ = reinterpret_cast<ServerHandler>(*handler);
            connection->ownServer = true;
        }
    } else if (client) {
        context->client = reinterpret_cast<ClientHandler>(*handler);
    } else {
        context->server = reinterpret_cast<ServerHandler>(*handler);
    }
    return rc::Succeed;
}

RetCode WINAPI ct_con_alloc(Context* context, Connection** connection)
{
    if (!context || !connection)
        return rc::Fail;
    if (!context->initialised)
        return rc::Fail;
    *connection = new (std::nothrow) Connection;
    if (!*connection)
        return rc::Fail;
    (*connection)->context = context;
    (*connection)->textLimit = context->textLimit;
    ++context->connections;
    return rc::Succeed;
}

RetCode WINAPI ct_con_drop(Connection* connection)
{
    if (!connection)
        return rc::Fail;
    if (connection->open)
        return Refuse(connection, L"The connection is still open.", client_msg::CommandState);
    if (!connection->commands.empty())
        return Refuse(connection, L"The connection still has commands.", client_msg::CommandState);
    --connection->context->connections;
    SecureZeroMemory(connection->password.data(), connection->password.size() * sizeof(wchar_t));
    delete connection;
    return rc::Succeed;
}

RetCode WINAPI ct_con_props(Connection* connection, int32_t action, int32_t property, void* buffer, int32_t length,
                            int32_t* outLength)
{
    if (!connection)
        return rc::Fail;
    if (action == action::Supported) {
        const bool known = TextProperty(connection, property) || property == prop::UserData || property == prop::Context
                           || property == prop::TextLimit || property == prop::KeepAlive
                           || property == prop::ConnectionLocale;
        if (buffer)
            *static_cast<int32_t*>(buffer) = known ? 1 : 0;
        return rc::Succeed;
    }
    if (std::wstring* text = TextProperty(connection, property)) {
        if (action == action::Set) {
            if (connection->open && property != prop::AppName && property != prop::HostName)
                return Refuse(connection, L"The property is fixed once the connection is open.",
                              client_msg::CommandState);
            *text = TextArgument(static_cast<const wchar_t*>(buffer), length);
            return rc::Succeed;
        }
        if (action == action::Clear) {
            text->clear();
            return rc::Succeed;
        }
        if (action != action::Get || property == prop::Password)
            return rc::Fail; // a password is never read back
        const size_t bytes = (text->size() + 1) * sizeof(wchar_t);
        if (outLength)
            *outLength = static_cast<int32_t>(text->size());
        if (!buffer || length < static_cast<int32_t>(bytes))
            return rc::Fail;
        std::memcpy(buffer, text->c_str(), bytes);
        return rc::Succeed;
    }
    switch (property) {
    case prop::Context:
        return action == action::Get ? CopyOut(&connection->context, sizeof(void*), buffer, length, outLength)
                                     : rc::Fail;
    case prop::UserData:
        if (action == action::Set) {
            connection->userData = buffer ? *static_cast<void**>(buffer) : nullptr;
            return rc::Succeed;
        }
        return action == action::Get ? CopyOut(&connection->userData, sizeof(void*), buffer, length, outLength)
                                     : rc::Fail;
    case prop::ConnectionLocale:
        if (action == action::Set) {
            connection->locale = static_cast<Locale*>(buffer);
            return rc::Succeed;
        }
        return action == action::Get ? CopyOut(&connection->locale, sizeof(void*), buffer, length, outLength)
                                     : rc::Fail;
    case prop::TextLimit:
    case prop::KeepAlive: {
        int32_t& field = property == prop::TextLimit ? connection->textLimit : connection->keepAlive;
        if (action == action::Set && buffer) {
            field = *static_cast<int32_t*>(buffer);
            return rc::Succeed;
        }
        return action == action::Get ? CopyOut(&field, sizeof field, buffer, length, outLength) : rc::Fail;
    }
    default: return Refuse(connection, L"No such connection property.", client_msg::NotSupported);
    }
}

RetCode WINAPI ct_connect(Connection* connection, const wchar_t* server, int32_t length)
{
    if (!connection)
        return rc::Fail;
    if (connection->open)
        return Refuse(connection, L"The connection is already open.", client_msg::CommandState);
    if (server)
        connection->server = TextArgument(server, length);
    if (connection->server.empty())
        return Refuse(connection, L"No server was named.", client_msg::ConnectFailed);
    return OpenDataSource(connection, connection->database) ? rc::Succeed : rc::Fail;
}

RetCode WINAPI ct_close(Connection* connection, int32_t option)
{
    if (!connection)
        return rc::Fail;
    if (!connection->open)
        return Refuse(connection, L"The connection is not open.", client_msg::CommandState);
    if (option != close_option::Force) {
        for (Command* command : connection->commands)
            if (command->stage != Stage::Idle && command->stage != Stage::End)
                return Refuse(connection, L"A command's results are pending.", client_msg::CommandState);
    }
    CloseDataSource(connection);
    return rc::Succeed;
}

RetCode WINAPI ct_options(Connection* connection, int32_t action, int32_t option, void* value, int32_t length,
                          int32_t* outLength)
{
    if (!connection)
        return rc::Fail;
    int32_t* field = nullptr;
    int32_t ignored = 0;
    switch (option) {
    case option::NoExecution: field = &connection->noExecution; break;
    case option::FormatsOnly: field = &connection->formatsOnly; break;
    case option::ShowPlan: field = &connection->showPlan; break;
    case option::AfterFailover: field = &ignored; break;
    default: return Refuse(connection, L"No such option.", client_msg::NotSupported);
    }
    if (action == action::Set) {
        if (!value)
            return rc::Fail;
        *field = *static_cast<int32_t*>(value);
        return rc::Succeed;
    }
    if (action == action::Clear) {
        *field = 0;
        return rc::Succeed;
    }
    return action == action::Get ? CopyOut(field, sizeof *field, value, length, outLength) : rc::Fail;
}

RetCode WINAPI ct_capability(Connection* connection, int32_t action, int32_t, int32_t, void* value)
{
    if (!connection || !value)
        return rc::Fail;
    if (action == action::Get)
        *static_cast<int32_t*>(value) = 1; // every request and response the library knows is served
    return action == action::Get || action == action::Set ? rc::Succeed : rc::Fail;
}

RetCode WINAPI ct_cmd_alloc(Connection* connection, Command** command)
{
    if (!connection || !command)
        return rc::Fail;
    *command = new (std::nothrow) Command;
    if (!*command)
        return rc::Fail;
    (*command)->connection = connection;
    connection->commands.push_back(*command);
    return rc::Succeed;
}

RetCode WINAPI ct_cmd_drop(Command* command)
{
    if (!command)
        return rc::Fail;
    if (command->stage != Stage::Idle && command->stage != Stage::End)
        return Refuse(command->connection, L"The command's results are pending.", client_msg::CommandState);
    if (command->change)
        CancelCommand(command->change.get(), cancel::All);
    DropStatement(command);
    auto& commands = command->connection->commands;
    commands.erase(std::remove(commands.begin(), commands.end(), command), commands.end());
    delete command;
    return rc::Succeed;
}

RetCode WINAPI ct_command(Command* command, int32_t type, const wchar_t* text, int32_t length, int32_t)
{
    if (!command)
        return rc::Fail;
    if (command->stage != Stage::Idle && command->stage != Stage::End)
        return Refuse(command->connection, L"The command's results are pending.", client_msg::CommandState);
    if (type != command_type::Language && type != command_type::Rpc && type != command_type::SendData)
        return Refuse(command->connection, L"No such command type.", client_msg::NotSupported);
    command->type = type;
    command->text = TextArgument(text, length);
    command->parameters.clear();
    command->sendBuffer.clear();
    command->io = {};
    command->rowsAreCursor = false;
    command->stage = Stage::Idle;
    return rc::Succeed;
}

RetCode WINAPI ct_param(Command* command, DataFormat* format, void* data, int32_t length, int16_t indicator)
{
    if (!command || !format)
        return rc::Fail;
    command = ParameterTarget(command);
    Parameter parameter;
    parameter.format = *format;
    parameter.null = indicator == -1 || !data;
    if (!parameter.null) {
        size_t size = length > 0 ? static_cast<size_t>(length) : 0;
        if (length == kNullTerminated || (length <= 0 && IsTextType(format->type)))
            size = format->type == type::UniChar ? std::wcslen(static_cast<const wchar_t*>(data)) * 2
                                                 : std::strlen(static_cast<const char*>(data));
        else if (length <= 0)
            size = format->maxLength > 0 ? static_cast<size_t>(format->maxLength) : 0;
        const auto* bytes = static_cast<const uint8_t*>(data);
        parameter.value.assign(bytes, bytes + size);
    }
    command->parameters.push_back(std::move(parameter));
    return rc::Succeed;
}

RetCode WINAPI ct_setparam(Command* command, DataFormat* format, void* data, int32_t* length, int16_t* indicator)
{
    if (!command || !format)
        return rc::Fail;
    command = ParameterTarget(command);
    Parameter parameter;
    parameter.format = *format;
    parameter.deferred = true;
    parameter.data = data;
    parameter.length = length;
    parameter.indicator = indicator;
    command->parameters.push_back(std::move(parameter));
    return rc::Succeed;
}

RetCode WINAPI ct_send(Command* command)
{
    if (!command)
        return rc::Fail;
    if (command->change)
        return SendCommand(command->change.get());
    if (command->type == 0 && command->cursorDeclared)
        return Refuse(command->connection, L"Open the cursor before sending it.", client_msg::CommandState);
    if (command->type == 0)
        return Refuse(command->connection, L"The command holds nothing to send.", client_msg::CommandState);
    return SendCommand(command);
}

RetCode WINAPI ct_results(Command* command, int32_t* resultType)
{
    if (!command || !resultType)
        return rc::Fail;
    if (command->change) {
        const RetCode got = NextResult(command->change.get(), resultType);
        if (got != rc::Succeed)
            command->change.reset();
        return got;
    }
    return NextResult(command, resultType);
}

RetCode WINAPI ct_res_info(Command* command, int32_t type, void* buffer, int32_t length, int32_t* outLength)
{
    if (!command)
        return rc::Fail;
    if (command->change)
        command = command->change.get();
    switch (type) {
    case res_info::RowCount: {
        int32_t rows = -1;
        if (command->stage == Stage::Done || command->stage == Stage::Rows)
            rows = command->rowCount >= 0 ? static_cast<int32_t>(command->rowCount)
                                          : static_cast<int32_t>(command->rowsFetched);
        return CopyOut(&rows, sizeof rows, buffer, length, outLength);
    }
    case res_info::Columns: {
        const auto count = static_cast<int32_t>(command->columns.size());
        return CopyOut(&count, sizeof count, buffer, length, outLength);
    }
    default: return Refuse(command->connection, L"No such result information.", client_msg::NotSupported);
    }
}

RetCode WINAPI ct_describe(Command* command, int32_t item, DataFormat* format)
{
    if (!command || !format)
        return rc::Fail;
    if (item < 1 || item > static_cast<int32_t>(command->columns.size()))
        return Refuse(command->connection, L"No such column.");
    const ResultColumn& column = command->columns[static_cast<size_t>(item - 1)];
    *format = {};
    format->nameLength = static_cast<int32_t>(CopyText(format->name, column.name));
    format->type = column.type;
    format->userType = column.sqlType;
    switch (column.type) {
    case type::UniChar:
        format->maxLength =
            static_cast<int32_t>(column.size > 0 && column.size < 0x10000000 ? column.size * 2 : 2 * 8190);
        break;
    case type::UniText:
    case type::Image: format->maxLength = command->connection->textLimit; break;
    case type::VarBinary: format->maxLength = static_cast<int32_t>(column.size ? column.size : 255); break;
    case type::Numeric:
        format->maxLength = sizeof(NumericValue);
        format->precision = static_cast<int32_t>(column.size);
        format->scale = column.digits;
        break;
    case type::DateTime:
    case type::Date:
    case type::Time:
        format->maxLength = sizeof(DateTimeValue);
        format->scale = column.digits;
        break;
    case type::BigInt: format->maxLength = 8; break;
    case type::Int: format->maxLength = 4; break;
    case type::SmallInt: format->maxLength = 2; break;
    case type::Float: format->maxLength = 8; break;
    case type::Real: format->maxLength = 4; break;
    default: format->maxLength = 1; break;
    }
    if (column.nullable != SQL_NO_NULLS)
        format->status |= status::CanBeNull;
    return rc::Succeed;
}

RetCode WINAPI ct_bind(Command* command, int32_t item, DataFormat* format, void* buffer, int32_t* copied,
                       int16_t* indicator)
{
    if (!command || !format || !buffer)
        return rc::Fail;
    if (item < 1 || item > static_cast<int32_t>(command->binds.size()))
        return Refuse(command->connection, L"No such column to bind.");
    BoundColumn& bind = command->binds[static_cast<size_t>(item - 1)];
    bind.bound = true;
    bind.format = *format;
    bind.buffer = buffer;
    bind.copied = copied;
    bind.indicator = indicator;
    command->fetchPlanned = false; // the next fetch binds the row's columns again
    return rc::Succeed;
}

RetCode WINAPI ct_fetch(Command* command, int32_t, int32_t, int32_t, int32_t* rowsRead)
{
    if (!command)
        return rc::Fail;
    return FetchRow(command, rowsRead);
}

RetCode WINAPI ct_get_data(Command* command, int32_t item, void* buffer, int32_t length, int32_t* outLength)
{
    if (!command)
        return rc::Fail;
    return GetLongData(command, item, buffer, length, outLength);
}

RetCode WINAPI ct_data_info(Command* command, int32_t action, int32_t item, IoDescriptor* descriptor)
{
    if (!command || !descriptor)
        return rc::Fail;
    if (action == action::Set) {
        command->io = *descriptor;
        return rc::Succeed;
    }
    if (action != action::Get || item < 1 || item > static_cast<int32_t>(command->columns.size()) || !command->handle)
        return Refuse(command->connection, L"No such value.");
    *descriptor = {};
    wchar_t table[kNameLength] = {};
    SQLSMALLINT tableLength = 0;
    SQLColAttributeW(command->handle, static_cast<SQLUSMALLINT>(item), SQL_DESC_BASE_TABLE_NAME, table, sizeof table,
                     &tableLength, nullptr);
    const ResultColumn& column = command->columns[static_cast<size_t>(item - 1)];
    const std::wstring name = std::wstring(table) + L"." + column.name;
    descriptor->nameLength = static_cast<int32_t>(CopyText(descriptor->name, name));
    descriptor->type = column.type;
    if (command->dataLoaded && command->dataItem == item)
        descriptor->totalLength = static_cast<int32_t>(command->dataValue.size());
    return rc::Succeed;
}

RetCode WINAPI ct_send_data(Command* command, void* buffer, int32_t length)
{
    if (!command || (!buffer && length > 0) || length < 0)
        return rc::Fail;
    if (command->type != command_type::SendData)
        return Refuse(command->connection, L"The command does not send data.", client_msg::CommandState);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    command->sendBuffer.insert(command->sendBuffer.end(), bytes, bytes + length);
    return rc::Succeed;
}

RetCode WINAPI ct_cancel(Connection* connection, Command* command, int32_t type)
{
    if (!connection && !command)
        return rc::Fail;
    if (type != cancel::Current && type != cancel::All && type != cancel::Attention)
        return rc::Fail;
    if (command && command->change) {
        // The change of the current row goes; the cursor's rows stay.
        CancelCommand(command->change.get(), cancel::All);
        command->change.reset();
        return rc::Succeed;
    }
    if (command)
        return CancelCommand(command, type == cancel::Current ? cancel::Current : cancel::All);
    if (type == cancel::Current)
        return Refuse(connection, L"Cancelling the current result needs its command.");
    for (Command* each : connection->commands)
        CancelCommand(each, cancel::All);
    return rc::Succeed;
}

RetCode WINAPI ct_cursor(Command* command, int32_t type, const wchar_t* name, int32_t nameLength, const wchar_t* text,
                         int32_t textLength, int32_t option)
{
    if (!command)
        return rc::Fail;
    switch (type) {
    case cursor_op::Declare:
        command->cursorName = TextArgument(name, nameLength);
        command->cursorText = TextArgument(text, textLength);
        command->cursorOption = option;
        command->cursorDeclared = true;
        command->parameters.clear();
        command->type = 0;
        return rc::Succeed;
    case cursor_op::Rows: return command->cursorDeclared ? rc::Succeed : rc::Fail;
    case cursor_op::Open:
        if (!command->cursorDeclared)
            return Refuse(command->connection, L"No cursor was declared.", client_msg::CommandState);
        // The cursor reads the rows of its statement; the rows come as a cursor result. One that changes rows
        // reads their identities too.
        command->type = command_type::Language;
        command->text = command->cursorText;
        command->identityColumn = 0;
        command->identityRow = -1;
        if (command->cursorOption == cursor_op::ForUpdate) {
            const std::wstring identified = SelectWithRowIdentity(command->cursorText);
            if (!identified.empty()) {
                command->text = identified;
                command->identityWanted = true;
            }
        }
        command->rowsAreCursor = true;
        command->stage = Stage::Idle;
        return rc::Succeed;
    case cursor_op::Close:
        if (command->change) {
            CancelCommand(command->change.get(), cancel::All);
            command->change.reset();
        }
        if (command->handle)
            SQLCloseCursor(command->handle);
        DropStatement(command);
        command->type = command_type::Language;
        command->text.clear();
        command->dialect = {};
        command->stage = Stage::Idle;
        if (option == cursor_op::Deallocate)
            command->cursorDeclared = false;
        return rc::Succeed;
    case cursor_op::Update:
    case cursor_op::Delete:
        return BeginRowChange(command, type, TextArgument(name, nameLength), TextArgument(text, textLength));
    default: return Refuse(command->connection, L"No such cursor operation.", client_msg::NotSupported);
    }
}

RetCode WINAPI ct_poll(Context* context, Connection* connection, int32_t, Connection** completedConnection,
                       Command** completedCommand, int32_t* function, RetCode* status)
{
    if (!context && !connection)
        return rc::Fail;
    if (completedConnection)
        *completedConnection = nullptr;
    if (completedCommand)
        *completedCommand = nullptr;
    if (function)
        *function = 0;
    if (status)
        *status = 0;
    return rc::Quiet;
}

} // extern "C"
