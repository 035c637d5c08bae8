#include "ide/sourcecontrol/Source/notify_text.h"

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/texts.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::scc {
namespace {

struct NotifyRow {
    unsigned action;
    unsigned fileId;
    const wchar_t* fileFallback;
    unsigned folderId;
    const wchar_t* folderFallback;
};

constexpr NotifyRow kRows[] = {
    {0, text::AddingFile, L"Adding file : %s", text::AddingDirectory, L"Adding directory : %s"},
    {46, text::AddingFile, L"Adding file : %s", text::AddingDirectory, L"Adding directory : %s"},
    {1, text::CopyingVersionedFile, L"Copying a visioned file : %s.", text::CopyingVersionedPath,
     L"Copying a visioned path : %s."},
    {2, text::DeletingFile, L"Deleting file : %s", text::DeletingDirectory, L"Deleting directory : %s"},
    {45, text::DeletingFile, L"Deleting file : %s", text::DeletingDirectory, L"Deleting directory : %s"},
    {48, text::DeletingFile, L"Deleting file : %s", text::DeletingDirectory, L"Deleting directory : %s"},
    {61, text::DeletingFile, L"Deleting file : %s", text::DeletingDirectory, L"Deleting directory : %s"},
    {3, text::RestoringMissingFile, L"Restoring the missing file [%s] from the pristine text-base.",
     text::RestoringMissingPath, L"Restoring the missing path [%s] from the pristine text-base."},
    {4, text::RevertingFile, L"Reverting file : %s", text::RevertingDirectory, L"Reverting directory : %s"},
    {5, text::FailedRevertFile, L"Failed to revert the file : %s", text::FailedRevertDirectory,
     L"Failed to revert the directory : %s"},
    {6, text::ResolvingFile, L"Resolving file : %s", text::ResolvingDirectory, L"Resolving directory : %s"},
    {7, text::SkippingFile, L"Skipping the file : %s", text::SkippingDirectory, L"Skipping the directory : %s"},
    {8, text::UpdatingDeletedFile, L"Updating the deleted file : %s", text::UpdatingDeletedDirectory,
     L"Updating the deleted directory : %s"},
    {9, text::UpdatingAddedFile, L"Updating the added file : %s", text::UpdatingAddedDirectory,
     L"Updating the added directory : %s"},
    {10, text::UpdatingUpdatedFile, L"Updating the updated file : %s", text::UpdatingUpdatedDirectory,
     L"Updating the updated directory : %s"},
    {47, text::UpdatingUpdatedFile, L"Updating the updated file : %s", text::UpdatingUpdatedDirectory,
     L"Updating the updated directory : %s"},
    {49, text::UpdatingUpdatedFile, L"Updating the updated file : %s", text::UpdatingUpdatedDirectory,
     L"Updating the updated directory : %s"},
    {11, text::UpdatingCompletedFile, L"Updating the completed file : %s", text::UpdatingCompletedDirectory,
     L"Updating the completed directory : %s"},
    {15, text::CommittingModifiedFile, L"Committing the modified file : %s", text::CommittingModifiedDirectory,
     L"Committing the modified directory : %s"},
    {16, text::CommittingAddedFile, L"Committing the added file : %s", text::CommittingAddedDirectory,
     L"Committing the added directory : %s"},
    {57, text::CommittingAddedFile, L"Committing the added file : %s", text::CommittingAddedDirectory,
     L"Committing the added directory : %s"},
    {17, text::CommittingDeletedFile, L"Committing the deleted file : %s", text::CommittingDeletedDirectory,
     L"Committing the deleted directory : %s"},
    {18, text::CommittingReplacedFile, L"Committing a replacement of file : %s.", text::CommittingReplacedDirectory,
     L"Committing a replacement of directory : %s."},
    {19, text::SendingContent, L"Committing the transmitted post-fix text-delta data for a file: %s",
     text::SendingContent, L"Committing the transmitted post-fix text-delta data for a file: %s"},
    {21, text::LockingFile, L"Locking file: %s.", text::LockingFile, L"Locking file: %s."},
    {22, text::ReleasingLock, L"Releasing lock on the file: %s.", text::ReleasingLock,
     L"Releasing lock on the file: %s."},
    {23, text::LockFileFailed, L"Failed lock file: %s ", text::LockFileFailed, L"Failed lock file: %s "},
    {24, text::ReleaseLockFailed, L"Failed release lock file: %s", text::ReleaseLockFailed,
     L"Failed release lock file: %s"},
    {25, text::FileAlreadyExists, L"Tried adding a file [%s] that already exists", text::PathAlreadyExists,
     L"Tried adding a path [%s] that already exists"},
    {31, text::ReplacingFile, L"Replacing file : %s", text::ReplacingDirectory, L"Replacing directory : %s"},
    {58, text::ReplacingFile, L"Replacing file : %s", text::ReplacingDirectory, L"Replacing directory : %s"},
    {39, text::KeepingConflictedFile, L"Keeping the conflicted file : %s.", text::KeepingConflictedDirectory,
     L"Keeping the conflicted directory : %s."},
    {42, text::AddFileOverWorkingCopy,
     L"An update tried to add the file [%s] at a path where a separate working copy was found.",
     text::AddDirectoryOverWorkingCopy,
     L"An update tried to add the directory [%s] at a path where a separate working copy was found."},
    {43, text::UpdateFileNotInRepository,
     L"An explicit update tried to update the file %s that doesn't live in the repository and can't be brought in.",
     text::UpdatePathNotInRepository,
     L"An explicit update tried to update the path %s that doesn't live in the repository and can't be brought in."},
    {44, text::FileAccessDenied, L"An update tried to update the file [%s] to which access could not be obtained.",
     text::PathAccessDenied, L"An update tried to update the path [%s] to which access could not be obtained."},
    {60, text::FileDoesNotExist, L"The operation was attempted on the file [%s] which doesn't exist.",
     text::PathDoesNotExist, L"The operation was attempted on the path [%s] which doesn't exist."},
    {62, text::ActionFailedFile, L"Action failed due to file [%s] conflict.", text::ActionFailedDirectory,
     L"Action failed due to directory [%s] conflict."},
    {68, text::SkippingConflictedFile, L"Skipping the conflicted file : %s", text::SkippingConflictedDirectory,
     L"Skipping the conflicted directory : %s"},
    {77, text::FileMustBeIncluded,
     L"The operation failed because the operation is only valid if the operation includes this file :%s.",
     text::PathMustBeIncluded,
     L"The operation failed because the operation is only valid if the operation includes this path :%s."},
    {79, text::FinalizingCommit, L"Finalizing commit.", text::FinalizingCommit, L"Finalizing commit."},
    {65535, text::FileConflicted, L"File conflicted: %s.", text::PathConflicted, L"Path conflicted: %s."},
    {65535, text::FileConflicted, L"File conflicted: %s.", text::PathConflicted, L"Path conflicted: %s."},
};

} // namespace

std::wstring FormatNotifyMessage(const std::wstring& path, unsigned action, int nodeKind)
{
    for (const auto& row : kRows) {
        if (row.action != action)
            continue;
        const bool file = nodeKind == 1;
        const std::wstring message =
            LoadSourceControlString(file ? row.fileId : row.folderId, file ? row.fileFallback : row.folderFallback);
        if (action == 79)
            return message;
        return ReplaceAll(message, L"%s", path);
    }
    return {};
}

void __cdecl WriteCommitNotify(const wchar_t* path, int nodeKind, int action, void*)
{
    const std::wstring line = FormatNotifyMessage(path ? path : L"", static_cast<unsigned>(action), nodeKind);
    if (!line.empty())
        WriteSourceControlOutput(line, kLine);
}

void __cdecl WriteUpdateNotify(const wchar_t* path, int nodeKind, int action, void* context)
{
    if (path && EqualsNoCase(ExtensionOf(path), L".kzl"))
        return;
    WriteCommitNotify(path, nodeKind, action, context);
}

} // namespace kz::scc
