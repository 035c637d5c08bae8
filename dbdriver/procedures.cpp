// Procedure calls with typed arguments, and the identity of the last insert.

#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/layer.h"
#include "kz/database/types.h"
#include "kz/shared/item_list.h"
#include "support/text.h"

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace kz::qvj {

using namespace db;

void LastIdentity(tagDBRequest* request)
{
    if (!request->connection || !request->clientConnection || !request->data)
        return;
    struct Into {
        tagDBRequest* request;
        bool decimal;
    } into{request, request->mode == 4};
    QueryRows(
        request, L"select @@identity ", 1,
        [](void* context, const std::wstring* values, const bool* nulls) {
            auto* target = static_cast<Into*>(context);
            if (nulls[0])
                return;
            if (!target->decimal) {
                const auto number = ParseInt(values[0]);
                *reinterpret_cast<int32_t*>(target->request->data) = number.value_or(0);
                return;
            }
            tagDBDecimal decimal{};
            if (!shr_DbDecimalFromText(values[0].c_str(), &decimal)) {
                FailWith(target->request, IDS_QVJ_DECIMAL_CONVERSION);
                return;
            }
            std::memcpy(reinterpret_cast<void*>(target->request->data), &decimal, sizeof decimal);
        },
        &into);
    request->result = 1;
}

} // namespace kz::qvj

namespace kz::qvj {

namespace {

const cl::ClientFunctions& C()
{
    return *Client();
}

cl::DateTimeValue ClientDate(const tagDBDateTime& date, int runtimeType)
{
    cl::DateTimeValue value{};
    if (runtimeType != rt::Time && date.year != datetime::NoDate) {
        value.year = static_cast<int16_t>(date.year + 1900);
        value.month = static_cast<uint16_t>(date.month + 1);
        value.day = date.day;
    } else {
        value.year = 1900, value.month = 1, value.day = 1;
    }
    if (runtimeType != rt::Date && date.hour != datetime::NoTime) {
        value.hour = date.hour;
        value.minute = date.minute;
        value.second = date.second;
        value.microsecond = static_cast<uint32_t>(date.microseconds);
    }
    return value;
}

std::vector<uint8_t> HexBytes(const wchar_t* text)
{
    std::vector<uint8_t> bytes;
    if (!text)
        return bytes;
    if (text[0] == L'0' && (text[1] | 0x20) == L'x')
        text += 2;
    // Either case of the digits A to F; two digits a byte.
    const auto digit = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9')
            return c - L'0';
        c |= 0x20;
        return c >= L'a' && c <= L'f' ? c - L'a' + 10 : 0;
    };
    for (; text[0] && text[1]; text += 2)
        bytes.push_back(static_cast<uint8_t>(digit(text[0]) * 16 + digit(text[1])));
    return bytes;
}

std::vector<tagDBProcArg*> Arguments(const tagDBRequest* request)
{
    std::vector<tagDBProcArg*> arguments;
    auto* list = reinterpret_cast<ItemList*>(request->data);
    for (void* item = shr_ListFirst(list); item; item = shr_ListNext(list))
        arguments.push_back(static_cast<tagDBProcArg*>(item));
    return arguments;
}

bool IsDate(int runtimeType)
{
    return runtimeType == rt::Date || runtimeType == rt::Time || runtimeType == rt::DateTime;
}

// One argument as a parameter of the call; false with the message reported.
bool SendArgument(tagDBRequest* request, cl::Command* command, tagDBProcArg* argument)
{
    cl::DataFormat format{};
    format.count = 1;
    format.status = argument->isOutput ? cl::status::Return : cl::status::Input;
    const bool null = argument->indicator == -1 || !argument->value;
    const int16_t indicator = null ? -1 : 0;
    std::vector<uint8_t> bytes;
    std::wstring text;
    cl::DateTimeValue date{};
    int64_t number = 0;
    int32_t number32 = 0;
    int16_t number16 = 0;
    double real = 0;
    float single = 0;
    const void* data = nullptr;
    int32_t length = 0;
    switch (argument->runtimeType) {
    case rt::Double:
        format.type = cl::type::Float;
        real = null ? 0 : *static_cast<const double*>(argument->value);
        data = &real;
        length = sizeof real;
        break;
    case rt::Real:
        format.type = cl::type::Real;
        single = null ? 0 : *static_cast<const float*>(argument->value);
        data = &single;
        length = sizeof single;
        break;
    case rt::Long:
        // The server takes a call's arguments at their own widths.
        format.type = cl::type::Int;
        number32 = null ? 0 : *static_cast<const int32_t*>(argument->value);
        data = &number32;
        length = sizeof number32;
        break;
    case rt::Integer:
    case rt::UnsignedInteger:
    case rt::Boolean:
    case rt::Byte:
        format.type = cl::type::SmallInt;
        if (!null)
            number16 = argument->runtimeType == rt::Integer ? *static_cast<const int16_t*>(argument->value)
                       : argument->runtimeType == rt::UnsignedInteger
                           ? static_cast<int16_t>(*static_cast<const uint16_t*>(argument->value))
                           : *static_cast<const uint8_t*>(argument->value);
        data = &number16;
        length = sizeof number16;
        break;
    case rt::UnsignedLong:
    case rt::LongLong:
    case rt::UnsignedLongLong:
        format.type = cl::type::BigInt;
        if (!null)
            number = argument->runtimeType == rt::UnsignedLong ? *static_cast<const uint32_t*>(argument->value)
                                                               : *static_cast<const int64_t*>(argument->value);
        data = &number;
        length = sizeof number;
        break;
    case rt::Date:
    case rt::Time:
    case rt::DateTime:
        // Each in its own type: a server that types its parameters finds a date argument only for a date.
        format.type = argument->runtimeType == rt::Date   ? cl::type::Date
                      : argument->runtimeType == rt::Time ? cl::type::Time
                                                          : cl::type::DateTime;
        if (!null)
            date = ClientDate(*static_cast<const tagDBDateTime*>(argument->value), argument->runtimeType);
        data = &date;
        length = sizeof date;
        break;
    case rt::Blob: {
        // A blob block: its length, then the bytes from offset 8.
        format.type = cl::type::Image;
        if (!null) {
            const auto* block = static_cast<const uint8_t*>(argument->value);
            int32_t size = 0;
            std::memcpy(&size, block, sizeof size);
            bytes.assign(block + 8, block + 8 + (size > 0 ? size : 0));
        }
        data = bytes.data();
        length = static_cast<int32_t>(bytes.size());
        break;
    }
    case rt::Timestamp:
        format.type = cl::type::VarBinary;
        bytes = HexBytes(null ? nullptr : static_cast<const wchar_t*>(argument->value));
        data = bytes.data();
        length = static_cast<int32_t>(bytes.size());
        break;
    default:
        // Texts, and decimals written as text: an empty text goes as one blank.
        format.type = cl::type::UniChar;
        text = null ? std::wstring() : std::wstring(static_cast<const wchar_t*>(argument->value));
        if (!null && text.empty())
            text = L" ";
        if (argument->decimalText) {
            // The scale the value is sent with: the declared one, else the digits written after its point.
            int32_t digits = 0;
            const size_t point = text.find(L'.');
            for (size_t at = point == std::wstring::npos ? text.size() : point + 1;
                 at < text.size() && iswdigit(text[at]); ++at)
                ++digits;
            argument->scaleUsed = argument->declaredScale ? argument->declaredScale : digits;
        }
        data = text.c_str();
        length = static_cast<int32_t>(text.size() * sizeof(wchar_t));
        break;
    }
    argument->clientType = format.type;
    if (C().ct_param(command, &format, null ? nullptr : const_cast<void*>(data), length, indicator)
        != cl::rc::Succeed) {
        ReportPending(request);
        return false;
    }
    return true;
}

// The output values of the call's row, written back into their arguments.
void ReadOutputs(tagDBRequest* request, cl::Command* command, const std::vector<tagDBProcArg*>& outputs)
{
    int32_t count = 0;
    C().ct_res_info(command, cl::res_info::Columns, &count, sizeof count, nullptr);
    if (count != static_cast<int32_t>(outputs.size())) {
        Fail(request, L"Number of parameters does not agree.");
        C().ct_cancel(nullptr, command, cl::cancel::Current);
        return;
    }
    struct Staging {
        std::vector<wchar_t> text = std::vector<wchar_t>(8192);
        cl::DateTimeValue date{};
        int16_t indicator = 0;
        int32_t copied = 0;
    };
    std::vector<Staging> staging(outputs.size());
    for (size_t i = 0; i < outputs.size(); ++i) {
        cl::DataFormat format{};
        if (IsDate(outputs[i]->runtimeType)) {
            format.type = cl::type::DateTime;
            format.maxLength = sizeof(cl::DateTimeValue);
            C().ct_bind(command, static_cast<int32_t>(i + 1), &format, &staging[i].date, nullptr,
                        &staging[i].indicator);
        } else {
            format.type = cl::type::UniChar;
            format.format = cl::fmt::NullTerminate;
            format.maxLength = static_cast<int32_t>(staging[i].text.size() * sizeof(wchar_t));
            C().ct_bind(command, static_cast<int32_t>(i + 1), &format, staging[i].text.data(), &staging[i].copied,
                        &staging[i].indicator);
        }
    }
    cl::RetCode fetched;
    while ((fetched = C().ct_fetch(command, cl::kUnused, cl::kUnused, cl::kUnused, nullptr)) == cl::rc::Succeed
           || fetched == cl::rc::RowFail) {
        for (size_t i = 0; i < outputs.size(); ++i) {
            tagDBProcArg* argument = outputs[i];
            argument->indicator = staging[i].indicator == -1 ? -1 : 0;
            if (argument->indicator == -1 || !argument->value)
                continue;
            std::wstring value = staging[i].text.data();
            if (request->connection->trimSpaces)
                while (!value.empty() && value.back() == L' ')
                    value.pop_back();
            switch (argument->runtimeType) {
            case rt::Double: *static_cast<double*>(argument->value) = wcstod(value.c_str(), nullptr); break;
            case rt::Real: *static_cast<float*>(argument->value) = wcstof(value.c_str(), nullptr); break;
            case rt::Long:
            case rt::UnsignedLong:
                *static_cast<int32_t*>(argument->value) = static_cast<int32_t>(wcstoll(value.c_str(), nullptr, 10));
                break;
            case rt::Integer:
            case rt::UnsignedInteger:
                *static_cast<int16_t*>(argument->value) = static_cast<int16_t>(wcstol(value.c_str(), nullptr, 10));
                break;
            case rt::Boolean:
            case rt::Byte:
                *static_cast<uint8_t*>(argument->value) =
                    static_cast<uint8_t>(value == L"t" || value == L"true" ? 1 : wcstol(value.c_str(), nullptr, 10));
                break;
            case rt::LongLong:
            case rt::UnsignedLongLong:
                *static_cast<int64_t*>(argument->value) = wcstoll(value.c_str(), nullptr, 10);
                break;
            case rt::Date:
            case rt::Time:
            case rt::DateTime: CrackDate(request, staging[i].date, cl::type::DateTime, argument->value); break;
            default:
                // Text into the argument's buffer, as much as it holds.
                CopyText(static_cast<wchar_t*>(argument->value),
                         static_cast<size_t>(argument->length > 2 ? argument->length / 2 : 1), value);
                break;
            }
        }
    }
}

void StoreStatus(tagDBRequest* request, int32_t status)
{
    request->mode = status;
    auto* target = static_cast<tagDBProcArg*>(request->data2);
    if (!target || !target->value)
        return;
    target->indicator = 0;
    switch (target->runtimeType) {
    case rt::Double: *static_cast<double*>(target->value) = status; break;
    case rt::Real: *static_cast<float*>(target->value) = static_cast<float>(status); break;
    case rt::Long:
    case rt::UnsignedLong: *static_cast<int32_t*>(target->value) = status; break;
    case rt::LongLong:
    case rt::UnsignedLongLong: *static_cast<int64_t*>(target->value) = status; break;
    case rt::Boolean:
        // The layer's truth value is one byte; a wider record takes a 16-bit one.
        if (target->length == 1)
            *static_cast<uint8_t*>(target->value) = static_cast<uint8_t>(status);
        else
            *static_cast<int16_t*>(target->value) = static_cast<int16_t>(status);
        break;
    case rt::Integer:
    case rt::UnsignedInteger: *static_cast<int16_t*>(target->value) = static_cast<int16_t>(status); break;
    case rt::Byte: *static_cast<uint8_t*>(target->value) = static_cast<uint8_t>(status); break;
    default:
        CopyText(static_cast<wchar_t*>(target->value), static_cast<size_t>(target->length > 2 ? target->length / 2 : 1),
                 std::to_wstring(status));
        break;
    }
}

} // namespace

void RemoteProcedureCall(tagDBRequest* request)
{
    if (!request->clientConnection || !request->connection || !Client() || !request->outputText)
        return;
    std::wstring name = request->outputText;
    name.erase(0, name.find_first_not_of(L" \t\r\n"));
    cl::Command* command = nullptr;
    if (C().ct_cmd_alloc(ClientConnection(request), &command) != cl::rc::Succeed
        || C().ct_command(command, cl::command_type::Rpc, name.c_str(), cl::kNullTerminated, cl::kUnused)
               != cl::rc::Succeed) {
        ReportPending(request);
        if (command)
            C().ct_cmd_drop(command);
        return;
    }
    std::vector<tagDBProcArg*> outputs;
    for (tagDBProcArg* argument : Arguments(request)) {
        if (!SendArgument(request, command, argument)) {
            C().ct_cmd_drop(command);
            return;
        }
        if (argument->isOutput)
            outputs.push_back(argument);
    }
    if (C().ct_send(command) != cl::rc::Succeed) {
        ReportPending(request);
        C().ct_cancel(nullptr, command, cl::cancel::All);
        C().ct_cmd_drop(command);
        return;
    }
    int32_t type = 0;
    cl::RetCode got;
    while ((got = ResultsStep(request, command, &type)) == cl::rc::Succeed) {
        switch (type) {
        case cl::result_type::Params: ReadOutputs(request, command, outputs); break;
        case cl::result_type::Status: StoreStatus(request, ReadReturnStatus(request, command)); break;
        case cl::result_type::Done: KeepRowCount(request->connection, command); break;
        case cl::result_type::Succeeded: break;
        case cl::result_type::Rows:
        case cl::result_type::Cursor:
        case cl::result_type::Describe: C().ct_cancel(nullptr, command, cl::cancel::Current); break;
        default:
            ReportPending(request);
            if (!request->errorCode)
                request->errorCode = error::Failed;
            C().ct_cancel(nullptr, command, cl::cancel::All);
            break;
        }
    }
    if (HasPending(request))
        ReportPending(request);
    if (got != cl::rc::EndResults)
        C().ct_cancel(nullptr, command, cl::cancel::All);
    C().ct_cmd_drop(command);
}

} // namespace kz::qvj
