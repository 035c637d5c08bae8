#include "ide/sourcecontrol/Source/object_folders.h"

#include "ide/sourcecontrol/Source/bridge.h"
#include "ide/sourcecontrol/Source/handler_base.h"
#include "ide/sourcecontrol/Source/library_manager.h"
#include "ide/sourcecontrol/Source/workspace_binding.h"
#include "ide/sourcecontrol/texts.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::scc {
namespace {

// A target's user options file holds one developer's settings, such as his breakpoints: it is his, not the
// workspace's, and a copy of it from the repository would overwrite those of whoever gets it.
bool IsUserOptionsFile(const std::wstring& name)
{
    return EndsWithNoCase(name, L".usr.opt");
}

} // namespace

bool IsWorkspaceFileName(const std::wstring& name)
{
    return !IsBeingSaved(name) && !IsUserOptionsFile(name);
}

namespace {

constexpr wchar_t kObjectsFolder[] = L"ws_objects";
constexpr const wchar_t* kObjectExtensions[] = {L".sra", L".srd", L".srf", L".srm", L".srp", L".srj",
                                                L".srx", L".srq", L".srs", L".sru", L".srw"};

std::wstring WithSlash(const std::wstring& folder)
{
    return folder.empty() || folder.back() == L'\\' ? folder : folder + L"\\";
}

class Walker {
public:
    Walker(std::wstring base, bool withLibraries) : m_base(WithSlash(std::move(base))), m_withLibraries(withLibraries)
    {
    }
    std::vector<std::wstring> Take() { return std::move(m_paths); }

    void Add(const std::wstring& path)
    {
        if (const std::wstring format = LoadLibraryManagerText(manager_text::ExportingObject); !format.empty())
            WriteSourceControlOutput(Format(format.c_str(), path.c_str()), kLine);
        m_paths.push_back(path);
    }

    void Decompose(const std::wstring& folder)
    {
        for (const auto& item : ListFolder(folder)) {
            // A file that is being saved is no file yet: the tree may be writing an object's source this moment.
            if (item.name.starts_with(L".") || (!item.isFolder && !IsWorkspaceFileName(item.name)))
                continue;
            const std::wstring path = JoinPath(folder, item.name);
            if (!item.isFolder && IsKzlFile(path)) {
                DecomposeLibrary(path);
                if (m_withLibraries)
                    Add(path);
                continue;
            }
            if (IsKzlSourceFolder(path))
                continue;
            Add(path);
            if (item.isFolder)
                Decompose(path);
        }
    }

private:
    void DecomposeLibrary(const std::wstring& library)
    {
        if (m_base.empty() || !StartsWithNoCase(library, m_base))
            return;
        const std::wstring target = m_base + kObjectsFolder + L"\\" + library.substr(m_base.size()) + L".src";
        CreateFolder(target);
        LibraryManagerInterface<ISccLibraryManagerLibraries> libraries(2);
        int code = 0;
        if (libraries && libraries->DecomposeLibrary(library.c_str(), target.c_str(), &code, 4))
            Add(target);
        else
            WriteSourceControlOutput(LoadSourceControlString(text::DecomposeLibraryFailed) + library + L"errorcode:"
                                         + GetErrorText(kObjectErrors, code),
                                     kLine);
        Decompose(target);
    }

    std::wstring m_base;
    bool m_withLibraries;
    std::vector<std::wstring> m_paths;
};

} // namespace

bool IsKzlFile(const std::wstring& path)
{
    return EqualsNoCase(ExtensionOf(path), L".kzl");
}

bool IsKzlSourceFolder(const std::wstring& path)
{
    std::wstring name = FileNameOf(path);
    if (!EndsWithNoCase(name, L".src") || !FolderExists(path))
        return false;
    name.resize(name.size() - 4);
    return EndsWithNoCase(name, L".kzl");
}

bool IsObjectSourceFile(const std::wstring& path)
{
    const std::wstring extension = ExtensionOf(path);
    for (const wchar_t* known : kObjectExtensions)
        if (EqualsNoCase(extension, known))
            return true;
    return false;
}

std::wstring LibraryToSourceFolder(const std::wstring& library, const std::wstring& workspaceFolder)
{
    const std::wstring base = WithSlash(workspaceFolder);
    if (base.empty() || !StartsWithNoCase(library, base))
        return {};
    return base + kObjectsFolder + L"\\" + library.substr(base.size()) + L".src";
}

std::wstring LibraryPathOfSourceFolder(const std::wstring& folder, const std::wstring& workspaceFolder)
{
    if (!IsKzlSourceFolder(folder))
        return {};
    const std::wstring path = folder.substr(0, folder.size() - 4);
    const std::wstring base = WithSlash(workspaceFolder);
    if (base.empty() || !StartsWithNoCase(path, base))
        return {};
    // Below the objects folder the library sits where its folder sits below it; a source folder elsewhere in the
    // workspace lies beside its library.
    const std::wstring objects = std::wstring(kObjectsFolder) + L"\\";
    if (path.compare(base.size(), objects.size(), objects) == 0)
        return base + path.substr(base.size() + objects.size());
    return path;
}

std::wstring LibraryPathOfSourceFolder(const std::wstring& folder)
{
    std::wstring workspace = WorkspacePathOfServices(State().services);
    if (workspace.empty())
        workspace = State().workspacePath;
    return workspace.empty() ? std::wstring()
                             : LibraryPathOfSourceFolder(folder, ReduceToExistingDirectory(FolderOf(workspace)));
}

std::vector<std::wstring> SourceFoldersBelow(const std::wstring& folder)
{
    std::vector<std::wstring> found;
    for (const auto& item : ListFolder(folder)) {
        if (!item.isFolder || item.name.starts_with(L"."))
            continue;
        const std::wstring path = JoinPath(folder, item.name);
        if (IsKzlSourceFolder(path))
            found.push_back(path);
        const auto below = SourceFoldersBelow(path);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

std::vector<std::wstring> DecomposeWorkspace(const std::wstring& workspaceFolder, bool withLibraries)
{
    Walker walker(workspaceFolder, withLibraries);
    walker.Add(workspaceFolder);
    walker.Decompose(workspaceFolder);
    return walker.Take();
}

bool IsPlainFileName(const std::wstring& name)
{
    return !name.empty() && name.find_first_of(L"\\/:") == std::wstring::npos && name != L"." && name != L"..";
}

std::wstring ObjectFileNameOfEntry(const std::wstring& entryName)
{
    const size_t point = entryName.find(L'.');
    if (point == std::wstring::npos || point > 256 || entryName.size() >= 260)
        return {};
    std::wstring name = entryName;
    // The kind's first letter moves two places right behind "sr": w_main.win is w_main.srw.
    if (point + 1 == name.size())
        return name + L"sr";
    const wchar_t first = name[point + 1];
    name.replace(point + 1, std::min<size_t>(3, name.size() - point - 1), std::wstring{L's', L'r', first});
    return name;
}

} // namespace kz::scc
