/*
 * Turns source-control notifications into lines of the output. A table links action numbers to
 * string ids, FormatNotifyMessage picks the text and puts the path in, and two callbacks write the
 * result. The update callback drops .kzl files and passes the rest to the commit callback, so both
 * produce the same wording.
 */
#include "ide/sourcecontrol/Source/notify_text.h"

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/texts.h"
#include "support/path.h"
#include "support/text.h"

#include <algorithm>
#include <initializer_list>

namespace kz::scc {
namespace {

// The texts of the string table that tell of one kind of notification, for a file and for a folder, and the kinds
// that take them.
struct NotifyRow {
    std::initializer_list<unsigned> actions;
    unsigned fileId;
    unsigned folderId;
};

constexpr unsigned kFinalizingCommit = 79;

// Each number stands in one row only; the search stops at the first match, so a repeated number
// further down would have no effect. Rows whose text does not depend on the node kind give the
// same id twice.
const NotifyRow kRows[] = {
    {{0, 46}, text::AddingFile, text::AddingDirectory},
    {{1}, text::CopyingVersionedFile, text::CopyingVersionedPath},
    {{2, 45, 48, 61}, text::DeletingFile, text::DeletingDirectory},
    {{3}, text::RestoringMissingFile, text::RestoringMissingPath},
    {{4}, text::RevertingFile, text::RevertingDirectory},
    {{5}, text::FailedRevertFile, text::FailedRevertDirectory},
    {{6}, text::ResolvingFile, text::ResolvingDirectory},
    {{7}, text::SkippingFile, text::SkippingDirectory},
    {{8}, text::UpdatingDeletedFile, text::UpdatingDeletedDirectory},
    {{9}, text::UpdatingAddedFile, text::UpdatingAddedDirectory},
    {{10, 47, 49}, text::UpdatingUpdatedFile, text::UpdatingUpdatedDirectory},
    {{11}, text::UpdatingCompletedFile, text::UpdatingCompletedDirectory},
    {{15}, text::CommittingModifiedFile, text::CommittingModifiedDirectory},
    {{16, 57}, text::CommittingAddedFile, text::CommittingAddedDirectory},
    {{17}, text::CommittingDeletedFile, text::CommittingDeletedDirectory},
    {{18}, text::CommittingReplacedFile, text::CommittingReplacedDirectory},
    {{19}, text::SendingContent, text::SendingContent},
    {{21}, text::LockingFile, text::LockingFile},
    {{22}, text::ReleasingLock, text::ReleasingLock},
    {{23}, text::LockFileFailed, text::LockFileFailed},
    {{24}, text::ReleaseLockFailed, text::ReleaseLockFailed},
    {{25}, text::FileAlreadyExists, text::PathAlreadyExists},
    {{31, 58}, text::ReplacingFile, text::ReplacingDirectory},
    {{39}, text::KeepingConflictedFile, text::KeepingConflictedDirectory},
    {{42}, text::AddFileOverWorkingCopy, text::AddDirectoryOverWorkingCopy},
    {{43}, text::UpdateFileNotInRepository, text::UpdatePathNotInRepository},
    {{44}, text::FileAccessDenied, text::PathAccessDenied},
    {{60}, text::FileDoesNotExist, text::PathDoesNotExist},
    {{62}, text::ActionFailedFile, text::ActionFailedDirectory},
    {{68}, text::SkippingConflictedFile, text::SkippingConflictedDirectory},
    {{77}, text::FileMustBeIncluded, text::PathMustBeIncluded},
    {{kFinalizingCommit}, text::FinalizingCommit, text::FinalizingCommit},
    {{65535}, text::FileConflicted, text::PathConflicted},
};

} // namespace

// A number without a row, such as 12, gives an empty string, which the callbacks take as nothing
// to write.
std::wstring FormatNotifyMessage(const std::wstring& path, unsigned action, int nodeKind)
{
    for (const auto& row : kRows) {
        if (std::ranges::find(row.actions, action) == row.actions.end())
            continue;
        // Only node kind 1 takes the file text; any other value, 0 included, takes the folder
        // text.
        const std::wstring message = LoadSourceControlString(nodeKind == 1 ? row.fileId : row.folderId);
        // This text is returned as loaded, without the path put in.
        if (action == kFinalizingCommit)
            return message;
        return ReplaceAll(message, L"%s", path);
    }
    return {};
}

// A null path becomes empty text, so the line is still written. A negative action turns into a
// large unsigned number, -1 into 4294967295, which matches no row and so writes nothing.
void __cdecl WriteCommitNotify(const wchar_t* path, int nodeKind, int action, void*)
{
    const std::wstring line = FormatNotifyMessage(path ? path : L"", static_cast<unsigned>(action), nodeKind);
    if (!line.empty())
        WriteSourceControlOutput(line, kLine);
}

// Files ending in .kzl, in any case, are left out during updates, while the commit callback does
// report them. A null path skips this test and is handled by WriteCommitNotify.
void __cdecl WriteUpdateNotify(const wchar_t* path, int nodeKind, int action, void* context)
{
    if (path && EqualsNoCase(ExtensionOf(path), L".kzl"))
        return;
    WriteCommitNotify(path, nodeKind, action, context);
}

} // namespace kz::scc
