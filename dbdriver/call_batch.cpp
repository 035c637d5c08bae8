// Procedure calls that pass output parameters or take the return status into a variable. The call is sent as a
// batch that declares a variable for each output value, gives the literal ones their values and calls the
// procedure with the variables; the variables' types are those of the procedure's parameters on the server.

#include "dbdriver/driver.h"

#include "kz/shared/memory.h"
#include "support/text.h"

#include <optional>
#include <string>
#include <vector>

namespace kz::qvj {

using namespace db;

namespace {

// Blanks separate the tokens of a call; "," and "=" are tokens of their own, and a text in apostrophes or double
// quotes is one token. None for a quote that does not close.
std::optional<std::vector<std::wstring>> CallTokens(std::wstring_view text)
{
    std::vector<std::wstring> tokens;
    size_t i = 0;
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    while (i < text.size()) {
        const wchar_t c = text[i];
        if (blank(c)) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        if (c == L'\'' || c == L'"') {
            while (true) {
                if (end >= text.size())
                    return std::nullopt;
                if (text[end] == c) {
                    if (end + 1 < text.size() && text[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        } else if (c != L',' && c != L'=') {
            while (end < text.size() && !blank(text[end]) && text[end] != L',' && text[end] != L'=')
                ++end;
        }
        tokens.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return tokens;
}

bool IsVariable(const std::wstring& token)
{
    return !token.empty() && token[0] == L'@';
}

bool IsOutput(const std::wstring& token)
{
    return EqualsNoCase(token, L"out") || EqualsNoCase(token, L"output");
}

struct ParameterType {
    std::wstring name;
    std::wstring declaration;
};

// The declared types of the procedure's parameters, as the server's catalog gives them.
std::vector<ParameterType> ParameterTypes(tagDBRequest* request, const std::wstring& procedure)
{
    std::vector<std::wstring> parts = Split(procedure, L'.');
    const std::wstring name = parts.back();
    const std::wstring owner = parts.size() >= 2 ? parts[parts.size() - 2] : L"";
    const std::wstring database = parts.size() >= 3 ? parts[parts.size() - 3] : L"";
    if (!EnsureCatalog(request))
        return {};
    const int32_t id = ObjectId(request, name, owner.empty() ? nullptr : owner.c_str());
    std::vector<ParameterType> types;
    if (id <= 0)
        return types;
    const bool elsewhere =
        !database.empty() && !(request->databaseName && EqualsNoCase(database, request->databaseName));
    const std::wstring table = elsewhere ? QuoteName(database) + L".dbo.syscolumns" : L"syscolumns";
    Rows rows(5);
    if (!Select(request,
                L"select type, length, prec, scale, name from " + table + L" where id = " + std::to_wstring(id) + L" ",
                rows))
        return types;
    for (const std::vector<std::wstring>& row : rows.values) {
        const auto number = [&row](size_t at) { return ParseInt(row[at]).value_or(0); };
        types.push_back({row[4], DeclarationOfNative(request, number(0), number(1), number(2), number(3))});
    }
    return types;
}

// The texts of the batch, each a list that ends in ", " until it is finished.
struct Batch {
    std::wstring declare = L"DECLARE ";
    std::wstring assign = L"SELECT ";
    std::wstring outputs = L"SELECT ";
    std::wstring call;
    bool hasAssignments = false;
    bool hasDeclarations = false;
};

void Finish(std::wstring& list)
{
    if (list.size() >= 2 && list.compare(list.size() - 2, 2, L", ") == 0)
        list.replace(list.size() - 2, 2, L" ");
}

// Rewrites the call, or answers none when it needs no batch or cannot be read.
std::optional<Batch> Rewrite(tagDBRequest* request, std::wstring_view text)
{
    const std::optional<std::vector<std::wstring>> read = CallTokens(text);
    if (!read || read->size() < 2)
        return std::nullopt;
    const std::vector<std::wstring>& tokens = *read;
    const bool statusForm = IsVariable(tokens[1]);
    bool anyOutput = false;
    for (const std::wstring& token : tokens)
        anyOutput = anyOutput || StartsWithNoCase(token, L"out");
    if (!anyOutput && !statusForm)
        return std::nullopt;

    Batch batch;
    std::optional<std::vector<ParameterType>> types;
    const auto declare = [&](const std::wstring& variable, const std::wstring& type) {
        batch.declare += variable + L" " + type + L", ";
        batch.outputs += variable + L", ";
        batch.hasDeclarations = true;
    };
    size_t i = 0;
    unsigned counter = 0;
    batch.call = tokens[i++] + L" ";
    if (statusForm) {
        if (tokens.size() < 4 || tokens[2] != L"=")
            return std::nullopt;
        ++counter;
        declare(tokens[1], L"int");
        batch.call += tokens[1] + L" = ";
        i = 3;
    }
    const std::wstring procedure = tokens[i++];
    batch.call += procedure + L" ";
    while (i < tokens.size()) {
        ++counter;
        std::wstring parameter;
        if (IsVariable(tokens[i]) && i + 1 < tokens.size() && tokens[i + 1] == L"=") {
            parameter = tokens[i];
            i += 2;
        }
        if (i >= tokens.size() || tokens[i] == L"," || tokens[i] == L"=")
            return std::nullopt;
        std::wstring value = tokens[i++];
        const bool output = i < tokens.size() && IsOutput(tokens[i]);
        if (output)
            ++i;
        if (i < tokens.size()) {
            if (tokens[i] != L",")
                return std::nullopt;
            ++i;
            if (i >= tokens.size())
                return std::nullopt;
        }
        if (!parameter.empty())
            batch.call += parameter + L" = ";
        if (output) {
            std::wstring variable = value;
            if (!IsVariable(value)) {
                variable = Format(L"@P%03u", counter);
                batch.assign += variable + L" = " + value + L", ";
                batch.hasAssignments = true;
            }
            if (!types)
                types = ParameterTypes(request, procedure);
            for (const ParameterType& type : *types)
                if (!parameter.empty() && EqualsNoCase(type.name, parameter) && !type.declaration.empty()) {
                    declare(variable, type.declaration);
                    break;
                }
            batch.call += variable + L" output ";
        } else {
            // An input value, a variable among them, is passed as written.
            batch.call += value + L" ";
        }
        if (i < tokens.size())
            batch.call += L", ";
    }
    if (!batch.hasDeclarations)
        return std::nullopt;
    Finish(batch.declare);
    Finish(batch.assign);
    Finish(batch.outputs);
    return batch;
}

wchar_t* HeapText(tagDBRequest* request, const std::wstring& text)
{
    return shr_StrDup(request->heap, text.c_str());
}

void FreeText(tagDBRequest* request, wchar_t*& text)
{
    if (text)
        shr_MemFree(request->heap, text);
    text = nullptr;
}

} // namespace

std::wstring CallBatch(tagDBRequest* request, std::wstring_view call)
{
    tagDBConnection* connection = request->connection;
    if (!connection)
        return std::wstring(call);
    connection->hasAssignments = 0;
    connection->hasDeclarations = 0;
    connection->wantReturnStatus = 0;
    connection->statusDelivered = 0;
    const std::optional<std::vector<std::wstring>> tokens = CallTokens(call);
    if (tokens && tokens->size() >= 2 && IsVariable((*tokens)[1]))
        connection->wantReturnStatus = 1;
    const std::optional<Batch> batch = Rewrite(request, call);
    if (!batch)
        return std::wstring(call);
    // The connection keeps the texts while the batch is made; the variables' values come back in the call's row.
    FreeText(request, connection->declareText);
    FreeText(request, connection->assignText);
    FreeText(request, connection->outputSelectText);
    FreeText(request, connection->callText);
    connection->declareText = HeapText(request, batch->declare);
    connection->assignText = HeapText(request, batch->assign);
    connection->outputSelectText = HeapText(request, batch->outputs);
    connection->callText = HeapText(request, batch->call);
    connection->callTextCapacity = static_cast<int32_t>(batch->call.size() + 1);
    connection->hasAssignments = batch->hasAssignments;
    connection->hasDeclarations = 1;
    std::wstring text = batch->declare;
    if (batch->hasAssignments)
        text += batch->assign;
    text += batch->call;
    // Made, the batch frees the texts.
    FreeText(request, connection->declareText);
    FreeText(request, connection->assignText);
    FreeText(request, connection->outputSelectText);
    FreeText(request, connection->callText);
    connection->hasAssignments = 0;
    connection->hasDeclarations = 0;
    return text;
}

} // namespace kz::qvj
