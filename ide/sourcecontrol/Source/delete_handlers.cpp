#include "ide/sourcecontrol/Source/delete_handlers.h"

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/notify_text.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "ide/sourcecontrol/texts.h"
#include "support/encoding.h"
#include "support/file.h"

namespace kz::scc {
namespace {

int __cdecl OnResolved(const char* path, void*)
{
    WriteSourceControlOutput(FormatSourceControlString(text::ResolvingFile, FromUtf8(path).c_str()), kLine);
    return 0;
}

} // namespace

int GitDeleteSource(const wchar_t* path, void* object)
{
    if (!path || !object)
        return 0;
    WriteSourceControlOutput(LoadSourceControlString(text::GitDeleteTitle), kTitle);
    int result = 0;
    auto* client = GetGitClient();
    if (client && FileExists(path)) {
        WriteSourceControlOutput(LoadSourceControlString(text::GitDeleting), kLine);
        if (client->Remove(path, OnResolved, nullptr) == kGitOk) {
            WriteSourceControlOutput(LoadSourceControlString(text::GitDeleteSucceeded), kLine);
            result = 1;
        } else {
            WriteSourceControlOutput(LoadSourceControlString(text::GitErrorCodeLabel)
                                         + GetErrorText(kGitErrors, client->GetLastResult()),
                                     kLine);
            WriteSourceControlOutput(LoadSourceControlString(text::GitDeleteFailed), kLine);
        }
    }
    WriteSourceControlOutput(LoadSourceControlString(text::GitDeleteCompleted), kCompletion);
    return result;
}

int SvnDeleteSource(const wchar_t* path, void* object)
{
    if (!path || !object)
        return 0;
    WriteSourceControlOutput(LoadSourceControlString(text::SvnDeleteTitle), kTitle);
    int result = 0;
    if (auto* client = GetSvnClient(); client && FileExists(path)) {
        WriteSourceControlOutput(LoadSourceControlString(text::SvnDeleting), kLine);
        if (client->Delete(path, WriteCommitNotify, nullptr) == kSvnOk) {
            WriteSourceControlOutput(LoadSourceControlString(text::SvnDeleteSucceeded), kLine);
            result = 1;
        } else {
            WriteSourceControlOutput(LoadSourceControlString(text::SvnErrorCodeLabel)
                                         + GetErrorText(kSvnErrors, client->GetLastErrorCode()),
                                     kLine);
            WriteSourceControlOutput(LoadSourceControlString(text::SvnDeleteFailed), kLine);
        }
    }
    WriteSourceControlOutput(LoadSourceControlString(text::SvnDeleteCompleted), kCompletion);
    return result;
}

} // namespace kz::scc
