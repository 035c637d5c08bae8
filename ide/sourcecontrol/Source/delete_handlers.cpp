#include "ide/sourcecontrol/Source/delete_handlers.h"

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/notify_text.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "support/encoding.h"
#include "support/file.h"

namespace kz::scc {
namespace {

int __cdecl OnResolved(const char* path, void*)
{
    WriteSourceControlOutput(FormatSourceControlString(204, FromUtf8(path).c_str()), kLine);
    return 0;
}

} // namespace

int GitDeleteSource(const wchar_t* path, void* object)
{
    if (!path || !object)
        return 0;
    WriteSourceControlOutput(LoadSourceControlString(340), kTitle);
    int result = 0;
    auto* client = GetGitClient();
    if (client && FileExists(path)) {
        WriteSourceControlOutput(LoadSourceControlString(341), kLine);
        if (client->Remove(path, OnResolved, nullptr) == kGitOk) {
            WriteSourceControlOutput(LoadSourceControlString(342), kLine);
            result = 1;
        } else {
            WriteSourceControlOutput(LoadSourceControlString(118) + GetErrorText(kGitErrors, client->GetLastResult()),
                                     kLine);
            WriteSourceControlOutput(LoadSourceControlString(343), kLine);
        }
    }
    WriteSourceControlOutput(LoadSourceControlString(344), kCompletion);
    return result;
}

int SvnDeleteSource(const wchar_t* path, void* object)
{
    if (!path || !object)
        return 0;
    WriteSourceControlOutput(LoadSourceControlString(460), kTitle);
    int result = 0;
    if (auto* client = GetSvnClient(); client && FileExists(path)) {
        WriteSourceControlOutput(LoadSourceControlString(461), kLine);
        if (client->Delete(path, WriteCommitNotify, nullptr) == kSvnOk) {
            WriteSourceControlOutput(LoadSourceControlString(462), kLine);
            result = 1;
        } else {
            WriteSourceControlOutput(
                LoadSourceControlString(119) + GetErrorText(kSvnErrors, client->GetLastErrorCode()), kLine);
            WriteSourceControlOutput(LoadSourceControlString(463), kLine);
        }
    }
    WriteSourceControlOutput(LoadSourceControlString(464), kCompletion);
    return result;
}

} // namespace kz::scc
