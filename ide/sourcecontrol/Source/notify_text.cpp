#include "ide/sourcecontrol/Source/notify_text.h"

#include "ide/sourcecontrol/Source/bridge.h"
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
    {0, 200, L"Adding file : %s", 215, L"Adding directory : %s"},
    {46, 200, L"Adding file : %s", 215, L"Adding directory : %s"},
    {1, 1000, L"Copying a visioned file : %s.", 1001, L"Copying a visioned path : %s."},
    {2, 201, L"Deleting file : %s", 216, L"Deleting directory : %s"},
    {45, 201, L"Deleting file : %s", 216, L"Deleting directory : %s"},
    {48, 201, L"Deleting file : %s", 216, L"Deleting directory : %s"},
    {61, 201, L"Deleting file : %s", 216, L"Deleting directory : %s"},
    {3, 1002, L"Restoring the missing file [%s] from the pristine text-base.", 1003,
     L"Restoring the missing path [%s] from the pristine text-base."},
    {4, 202, L"Reverting file : %s", 217, L"Reverting directory : %s"},
    {5, 203, L"Failed to revert the file : %s", 218, L"Failed to revert the directory : %s"},
    {6, 204, L"Resolving file : %s", 219, L"Resolving directory : %s"},
    {7, 1011, L"Skipping the file : %s", 1012, L"Skipping the directory : %s"},
    {8, 205, L"Updating the deleted file : %s", 220, L"Updating the deleted directory : %s"},
    {9, 206, L"Updating the added file : %s", 221, L"Updating the added directory : %s"},
    {10, 214, L"Updating the updated file : %s", 229, L"Updating the updated directory : %s"},
    {47, 214, L"Updating the updated file : %s", 229, L"Updating the updated directory : %s"},
    {49, 214, L"Updating the updated file : %s", 229, L"Updating the updated directory : %s"},
    {11, 208, L"Updating the completed file : %s", 223, L"Updating the completed directory : %s"},
    {15, 209, L"Committing the modified file : %s", 224, L"Committing the modified directory : %s"},
    {16, 210, L"Committing the added file : %s", 225, L"Committing the added directory : %s"},
    {57, 210, L"Committing the added file : %s", 225, L"Committing the added directory : %s"},
    {17, 211, L"Committing the deleted file : %s", 226, L"Committing the deleted directory : %s"},
    {18, 1007, L"Committing a replacement of file : %s.", 1008, L"Committing a replacement of directory : %s."},
    {19, 230, L"Committing the transmitted post-fix text-delta data for a file: %s", 230,
     L"Committing the transmitted post-fix text-delta data for a file: %s"},
    {21, 1028, L"Locking file: %s.", 1028, L"Locking file: %s."},
    {22, 1029, L"Releasing lock on the file: %s.", 1029, L"Releasing lock on the file: %s."},
    {23, 1026, L"Failed lock file: %s ", 1026, L"Failed lock file: %s "},
    {24, 1027, L"Failed release lock file: %s", 1027, L"Failed release lock file: %s"},
    {25, 1009, L"Tried adding a file [%s] that already exists", 1010, L"Tried adding a path [%s] that already exists"},
    {31, 1004, L"Replacing file : %s", 1005, L"Replacing directory : %s"},
    {58, 1004, L"Replacing file : %s", 1005, L"Replacing directory : %s"},
    {39, 207, L"Keeping the conflicted file : %s.", 222, L"Keeping the conflicted directory : %s."},
    {42, 1015, L"An update tried to add the file [%s] at a path where a separate working copy was found.", 1016,
     L"An update tried to add the directory [%s] at a path where a separate working copy was found."},
    {43, 1013,
     L"An explicit update tried to update the file %s that doesn't live in the repository and can't be brought in.",
     1014,
     L"An explicit update tried to update the path %s that doesn't live in the repository and can't be brought in."},
    {44, 1019, L"An update tried to update the file [%s] to which access could not be obtained.", 1020,
     L"An update tried to update the path [%s] to which access could not be obtained."},
    {60, 1017, L"The operation was attempted on the file [%s] which doesn't exist.", 1018,
     L"The operation was attempted on the path [%s] which doesn't exist."},
    {62, 212, L"Action failed due to file [%s] conflict.", 227, L"Action failed due to directory [%s] conflict."},
    {68, 213, L"Skipping the conflicted file : %s", 228, L"Skipping the conflicted directory : %s"},
    {77, 1021, L"The operation failed because the operation is only valid if the operation includes this file :%s.",
     1022, L"The operation failed because the operation is only valid if the operation includes this path :%s."},
    {79, 1023, L"Finalizing commit.", 1023, L"Finalizing commit."},
    {65535, 1024, L"File conflicted: %s.", 1025, L"Path conflicted: %s."},
    {65535, 1024, L"File conflicted: %s.", 1025, L"Path conflicted: %s."},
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
