// The programs that show an object's differences from its last committed version, and its history.

#include "ide/sourcecontrol/Source/Workflow/task_base.h"
#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/git_client.h"
#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/library_manager.h"
#include "ide/sourcecontrol/Source/object_folders.h"
#include "ide/sourcecontrol/Source/svn_client.h"
#include "ide/sourcecontrol/texts.h"
#include "kz/sourcecontrol/sourcecontrol.h"
#include "support/file.h"

#include "support/path.h"
#include "support/text.h"
#include <shellapi.h>

namespace kz::scc {
namespace {

struct ViewerTexts {
    unsigned notSet, started, notFound, noPath, denied, notProgram, other;
};

// Both clients start the diff viewer with the same words.
constexpr ViewerTexts kDiffTexts{text::DiffViewerNotSet, text::DiffViewerStarted, text::DiffViewerNotFound,
                                 text::PathNotFound,     text::DiffViewerDenied,  text::NotAProgram,
                                 text::DiffViewerFailed};
constexpr ViewerTexts kGitLogTexts{text::GitLogViewerNotSet, text::LogViewerStarted, text::LogViewerNotFound,
                                   text::PathNotFound,       text::LogViewerDenied,  text::NotAProgram,
                                   text::GitLogViewerFailed};
constexpr ViewerTexts kSvnLogTexts{text::SvnLogViewerNotSet, text::LogViewerStarted, text::LogViewerNotFound,
                                   text::PathNotFound,       text::LogViewerDenied,  text::NotAProgram,
                                   text::SvnLogViewerFailed};

std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

std::wstring ReadSetting(const wchar_t* name)
{
    LibraryManagerInterface<ISccLibraryManagerSelection> selection(1);
    if (!selection)
        return {};
    // The buffer grows until the whole text fits.
    std::vector<wchar_t> value(MAX_PATH + 1);
    for (;;) {
        const int needed = selection->ReadSetting(name, value.data(), static_cast<int>(value.size()));
        if (needed <= 0)
            return {};
        if (static_cast<size_t>(needed) <= value.size())
            return value.data();
        value.assign(static_cast<size_t>(needed), L'\0');
    }
}

// Each placeholder is replaced once, in one pass: a path put in is never searched again.
std::wstring Substitute(const std::wstring& text, const std::vector<std::pair<std::wstring, std::wstring>>& values)
{
    std::wstring result;
    for (size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const auto& [placeholder, value] : values)
            if (text.compare(at, placeholder.size(), placeholder) == 0) {
                result += value;
                at += placeholder.size();
                replaced = true;
                break;
            }
        if (!replaced)
            result += text[at++];
    }
    return result;
}

void StartViewer(const std::wstring& commandLine, const ViewerTexts& texts)
{
    std::wstring buffer = commandLine;
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        WriteSourceControlOutput(LoadSourceControlString(texts.started), kLine);
        return;
    }
    const DWORD error = GetLastError();
    switch (error) {
    case ERROR_FILE_NOT_FOUND: WriteSourceControlOutput(LoadSourceControlString(texts.notFound), kLine); break;
    case ERROR_PATH_NOT_FOUND: WriteSourceControlOutput(LoadSourceControlString(texts.noPath), kLine); break;
    case ERROR_ACCESS_DENIED: WriteSourceControlOutput(LoadSourceControlString(texts.denied), kLine); break;
    case ERROR_BAD_EXE_FORMAT: WriteSourceControlOutput(LoadSourceControlString(texts.notProgram), kLine); break;
    default: WriteSourceControlOutput(FormatSourceControlString(texts.other, static_cast<int>(error)), kLine); break;
    }
}

class ViewerTask : public CommandTask {
public:
    void Execute(void* item, void* object) override
    {
        Reset();
        Keep(item, object);
        WriteSourceControlOutput(LoadSourceControlString(TitleId()), kTitle);
        m_program = ReadSetting(ProgramSetting());
        m_arguments = ArgumentsSetting() ? ReadSetting(ArgumentsSetting()) : std::wstring();
        if (m_program.empty()) {
            WriteSourceControlOutput(LoadSourceControlString(Texts().notSet), kLine);
        } else {
            Start(1, true);
            Start(2, true);
        }
        WriteSourceControlOutput(LoadSourceControlString(CompletionId()), kCompletion);
        Release();
    }
    int Run(int phase) override
    {
        if (phase == 1) {
            m_path.clear();
            GetSelectedItemPath(m_item, m_object, m_path);
            if (IsKzlFile(m_path))
                m_path = ForLibrary(m_path);
        } else if (phase == 2) {
            StartViewer(CommandLine(), Texts());
        }
        return 0;
    }

protected:
    virtual unsigned TitleId() const = 0;
    virtual unsigned CompletionId() const = 0;
    virtual const wchar_t* ProgramSetting() const = 0;
    virtual const wchar_t* ArgumentsSetting() const { return nullptr; }
    virtual const ViewerTexts& Texts() const = 0;
    virtual std::wstring ForLibrary(const std::wstring&) const { return {}; }
    virtual std::wstring CommandLine() const = 0;

    std::wstring m_program;
    std::wstring m_arguments;
    std::wstring m_path;
};

class DiffTask : public ViewerTask {
protected:
    std::wstring CommandLine() const override
    {
        const std::wstring command = Quoted(m_program) + L" " + m_arguments;
        const std::wstring base = Quoted(BaseFile()), mine = Quoted(m_path);
        std::vector<std::pair<std::wstring, std::wstring>> values = Names();
        if (command.find(L"%base") == std::wstring::npos && command.find(L"%mine") == std::wstring::npos)
            return Substitute(command, values) + L" " + base + L" " + mine;
        values.insert(values.begin(), {{L"%base", base}, {L"%mine", mine}});
        return Substitute(command, values);
    }
    virtual std::wstring BaseFile() const = 0;
    virtual std::vector<std::pair<std::wstring, std::wstring>> Names() const = 0;
};

class CGitDiffrentTask final : public DiffTask {
    unsigned TitleId() const override { return text::GitDiffTitle; }
    unsigned CompletionId() const override { return text::GitDiffCompleted; }
    const wchar_t* ProgramSetting() const override { return L"GitDiffProgram"; }
    const wchar_t* ArgumentsSetting() const override { return L"GitDiffProgramArguments"; }
    const ViewerTexts& Texts() const override { return kDiffTexts; }
    std::wstring BaseFile() const override
    {
        std::wstring base;
        if (auto* client = GetGitClient(); client && !m_path.empty())
            client->GetBaseTempFile(m_path, base);
        return base;
    }
    std::vector<std::pair<std::wstring, std::wstring>> Names() const override
    {
        return {{L"%bname", L""}, {L"%yname", L""}};
    }
};

class CSvnDiffrentTask final : public DiffTask {
    unsigned TitleId() const override { return text::SvnDiffTitle; }
    unsigned CompletionId() const override { return text::SvnDiffCompleted; }
    const wchar_t* ProgramSetting() const override { return L"SvnDiffProgram"; }
    const wchar_t* ArgumentsSetting() const override { return L"SvnDiffProgramArguments"; }
    const ViewerTexts& Texts() const override { return kDiffTexts; }
    std::wstring BaseFile() const override
    {
        std::wstring base;
        if (auto* client = GetSvnClient(); client && !m_path.empty())
            client->GetBaseFilePath(m_path, 1, base);
        return base;
    }
    std::vector<std::pair<std::wstring, std::wstring>> Names() const override
    {
        const std::wstring name = FileExists(m_path) ? FileNameOf(m_path) : std::wstring();
        int32_t revision = -1;
        if (auto* client = GetSvnClient())
            client->GetBaseRevision(m_path, revision);
        return {{L"%bname", Quoted(Format(L"%s : Working Base, Revision %d", name.c_str(), revision))},
                {L"%yname", Quoted(Format(L"%s : Working Copy", name.c_str()))}};
    }
};

class LogTask : public ViewerTask {
protected:
    std::wstring ForLibrary(const std::wstring& library) const override
    {
        const std::wstring workspace = GetWorkspacePath(m_item, m_object);
        return LibraryToSourceFolder(library, workspace.empty() ? std::wstring() : FolderOf(workspace));
    }
    std::wstring CommandLine() const override { return Quoted(m_program) + L" /command:log /path:" + Quoted(m_path); }
};

class CGitShowLogTask final : public LogTask {
    unsigned TitleId() const override { return text::GitShowLogTitle; }
    unsigned CompletionId() const override { return text::GitShowLogCompleted; }
    const wchar_t* ProgramSetting() const override { return L"GitShowLogProgram"; }
    const ViewerTexts& Texts() const override { return kGitLogTexts; }
};

class CSvnShowLogTask final : public LogTask {
    unsigned TitleId() const override { return text::SvnShowLogTitle; }
    unsigned CompletionId() const override { return text::SvnShowLogCompleted; }
    const wchar_t* ProgramSetting() const override { return L"SvnShowLogProgram"; }
    const ViewerTexts& Texts() const override { return kSvnLogTexts; }
};

// Shows the chosen object's source file, or a library's source folder, in the file explorer.
class COpenContainingFloderTask final : public CommandTask {
public:
    void Execute(void* item, void* object) override
    {
        Keep(item, object);
        WriteSourceControlOutput(LoadSourceControlString(text::OpenFolderTitle), kTitle);
        Start(1, true);
        Open();
        WriteSourceControlOutput(LoadSourceControlString(text::OpenFolderCompleted), kCompletion);
        Release();
    }
    int Run(int) override
    {
        m_path.clear();
        GetSelectedItemPath(m_item, m_object, m_path);
        if (IsKzlFile(m_path)) {
            const std::wstring workspace = GetWorkspacePath(m_item, m_object);
            m_path = LibraryToSourceFolder(m_path, workspace.empty() ? std::wstring() : FolderOf(workspace));
        }
        return 0;
    }

private:
    void Open() const
    {
        const DWORD attributes = m_path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(m_path.c_str());
        DWORD error = ERROR_PATH_NOT_FOUND;
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            // The path goes quoted, whatever it holds.
            const std::wstring parameters =
                (attributes & FILE_ATTRIBUTE_DIRECTORY ? L"" : L"/select,") + Quoted(m_path);
            SetLastError(0);
            const auto answer = reinterpret_cast<INT_PTR>(
                ShellExecuteW(nullptr, L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL));
            if (answer > 32) {
                WriteSourceControlOutput(LoadSourceControlString(text::OpenFolderSucceeded), kLine);
                return;
            }
            error = GetLastError() ? GetLastError() : static_cast<DWORD>(answer);
        }
        switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            WriteSourceControlOutput(ReplaceAll(LoadSourceControlString(text::FolderNotOpened), L"%s", m_path), kLine);
            break;
        case ERROR_ACCESS_DENIED:
            WriteSourceControlOutput(ReplaceAll(LoadSourceControlString(text::FolderDenied), L"%s", m_path), kLine);
            break;
        case ERROR_BAD_EXE_FORMAT: WriteSourceControlOutput(LoadSourceControlString(text::NotAProgram), kLine); break;
        default:
            WriteSourceControlOutput(Substitute(LoadSourceControlString(text::OpenFolderFailed),
                                                {{L"%s", m_path}, {L"%d", std::to_wstring(error)}}),
                                     kLine);
            break;
        }
    }

    std::wstring m_path;
};

template <typename Task>
ISourceControlTask* Make()
{
    return new Task;
}

const TaskRegistration kGitDiff(kCommandGitDiff, Make<CGitDiffrentTask>);
const TaskRegistration kSvnDiff(kCommandSvnDiff, Make<CSvnDiffrentTask>);
const TaskRegistration kGitLog(kCommandGitShowLog, Make<CGitShowLogTask>);
const TaskRegistration kSvnLog(kCommandSvnShowLog, Make<CSvnShowLogTask>);
const TaskRegistration kOpenFolder(kCommandOpenFolder, Make<COpenContainingFloderTask>);

} // namespace
} // namespace kz::scc
