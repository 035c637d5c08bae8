// Statement writers: a growing text, run statement by statement on the request's connection.

#include "kz/database/sql_scanner.h"

#include "kz/shared/memory.h"
#include "platform/database/layer_state.h"

#include <cstring>

namespace kz::db {
namespace {

constexpr int kFirstRoom = 1024;

// Makes room for at least that many more characters at write; FALSE when memory ran out.
BOOL Reserve(tagSqlCmd* cmd, int characters)
{
    if (!cmd || characters < 0)
        return FALSE;
    if (cmd->end - cmd->write >= characters)
        return TRUE;
    const size_t used = size_t(cmd->write - cmd->start);
    const size_t lineAt = size_t(cmd->lineStart - cmd->start);
    const size_t room = std::max<size_t>((used + characters + 1) * 2, kFirstRoom);
    auto* grown = static_cast<wchar_t*>(shr_MemRealloc(nullptr, cmd->start, room * sizeof(wchar_t)));
    if (!grown)
        return FALSE;
    cmd->start = grown;
    cmd->write = grown + used;
    cmd->lineStart = grown + lineAt;
    cmd->end = grown + room - 1;
    return TRUE;
}

// Appends a text at write, growing as needed.
BOOL Append(tagSqlCmd* cmd, const wchar_t* text)
{
    const size_t length = text ? wcslen(text) : 0;
    if (!Reserve(cmd, int(length)))
        return FALSE;
    std::memcpy(cmd->write, text, length * sizeof(wchar_t));
    cmd->write += length;
    *cmd->write = 0;
    return TRUE;
}

} // namespace

KZ_API int shr_SqlCmdBegin(tagDBRequest* request, int sizeHint, intptr_t argument, int16_t kind, tagSqlCmd** cmd)
{
    if (!request || !cmd)
        return error::Failed;
    *cmd = static_cast<tagSqlCmd*>(shr_MemAlloc(request->heap, sizeof(tagSqlCmd)));
    const int room = std::max(kFirstRoom, sizeHint * 64);
    if (!*cmd || !((*cmd)->start = static_cast<wchar_t*>(shr_MemAlloc(request->heap, room * sizeof(wchar_t))))) {
        shr_MemFree(request->heap, *cmd);
        *cmd = nullptr;
        SetFailure(request, L"There is not enough memory for the statement.");
        return error::Failed;
    }
    (*cmd)->write = (*cmd)->lineStart = (*cmd)->start;
    (*cmd)->end = (*cmd)->start + room - 1;
    (*cmd)->lineLimit = 1;
    (*cmd)->argument = int32_t(argument);
    (*cmd)->kind = kind;
    return 0;
}

KZ_API int shr_SqlCmdEndStatement(tagSqlCmd* cmd, tagDBRequest* request, int endOfStatement)
{
    if (!cmd)
        return error::Failed;
    if (!endOfStatement) {
        if (!Append(cmd, L"\r\n")) {
            SetFailure(request, L"There is not enough memory for the statement.");
            return error::Failed;
        }
        cmd->lineStart = cmd->write;
        return 0;
    }
    *cmd->write = 0;
    ++cmd->statements;
    return 0;
}

KZ_API int shr_SqlCmdRun(tagDBRequest* request, tagSqlCmd* cmd)
{
    if (!request || !cmd)
        return error::Failed;
    *cmd->write = 0;
    const int result = shr_DbExecSql(request, cmd->start);
    cmd->write = cmd->lineStart = cmd->start;
    *cmd->write = 0;
    return result;
}

KZ_API void shr_SqlCmdEnd(tagDBRequest* request, tagSqlCmd* cmd)
{
    if (!cmd)
        return;
    Heap* heap = request ? request->heap : nullptr;
    shr_MemFree(heap, cmd->start);
    shr_MemFree(heap, cmd);
}

} // namespace kz::db
