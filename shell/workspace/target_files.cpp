// Making targets from target files, and target files for applications.

#include "kz/shell/service_ids.h"
#include "kz/shell/targets.h"
#include "shell/workspace/application_target.h"
#include "shell/workspace/commands.h"
#include "shell/workspace/key_names.h"
#include "shell/workspace/object_keys.h"
#include "shell/workspace/project_target.h"
#include "support/path.h"

namespace kz {
namespace {

constexpr wchar_t kTypeValue[] = L"type";
constexpr wchar_t kApplicationType[] = L"kz";

// The result of the open is dropped, so callers get a key in either case and judge the file by the
// values they find in it.
Key ReadKeyFile(const wchar_t* path)
{
    Key store;
    shr_KeyFileOpen(path, KEY_READ, store.Out());
    return store;
}

// The application target, or the kind of the file's type that runs through its projects.
ComPtr<CKZ_KZTarget> MakeApplicationTarget(IKZ_ServiceTable* services, std::wstring_view type)
{
    // A type without a project kind gives the plain application target. KZ_CreateTarget has by
    // then refused types that are neither "kz" nor known to ProjectTargetKind, and
    // KZ_CreateKZTarget passes an empty type.
    const auto kind = ProjectTargetKind(type);
    if (!kind)
        return MakeCom<CKZ_KZTarget>(services);
    if (*kind == TargetKind::Component || *kind == TargetKind::AppServer)
        return MakeCom<CKZ_ProjectTarget>(services, *kind);
    return MakeCom<CKZ_DNTarget>(services, *kind);
}

HRESULT CreateApplicationTarget(IKZ_ServiceTable* services, const std::wstring& path, const Key& store,
                                const std::wstring& application, const std::wstring& library, Migration migration,
                                IKZ_Target** out, std::wstring_view type = L"")
{
    const auto target = MakeApplicationTarget(services, type);
    KZ_RETURN_IF_FAILED(target->Open(path, store, application, library, migration));
    return HandOut(static_cast<IKZ_Target*>(target.Get()), out);
}

HRESULT FillTargetFile(const std::wstring& path, const wchar_t* library, const wchar_t* application,
                       const wchar_t* libraryList)
{
    Key store;
    KZ_RETURN_IF_FAILED(shr_KeyFileOpen(path.c_str(), KEY_WRITE, store.Out()));
    // Subkeys left by an earlier target at this path go first. Values are not cleared: the four
    // written below replace their predecessors, and others stay.
    for (const std::wstring& name : store.KeyNames())
        store.DeleteKey(name);

    const std::wstring folder = FolderOf(path);
    store.SetText(kTypeValue, kApplicationType);
    store.SetText(L"appname", application);
    // Library paths are stored relative to the target file's folder, and readers such as
    // KZ_GetTargetLiblist_SrcCtl make them absolute again with the same folder. Without a library
    // list, the application's library alone serves as the list.
    store.SetText(L"applib", MakeRelative(library, folder));
    store.SetText(L"liblist", MakeRelative(libraryList ? libraryList : library, folder));
    return store.Flush();
}

} // namespace

HRESULT KZ_CreateTarget(IKZ_String* path, IKZ_ServiceTable* services, IKZ_Target** target, Migration migration)
{
    *target = nullptr;
    // The path is made full before the search among the open targets, so a relative spelling of an
    // open target's path is looked up in its full form.
    const std::wstring file = FullPath(std::wstring(TextOf(path)));
    ComPtr<IKZ_Target> open;
    const auto workspace = FindService<IKZ_Workspace>(services);
    if (workspace && SUCCEEDED(workspace->FindTarget(KZStringPtr(file), open.GetAddressOf())))
        return kTargetAlreadyOpen;

    if (!shr_KeyFileExists(file.c_str()))
        return kTargetFileMissing;
    const Key store = ReadKeyFile(file.c_str());
    // The optional is kept beside the text because a missing type and an empty one differ below: a
    // file without a type is a web target if it has a root value, while one with an empty type is
    // not.
    const std::optional<std::wstring> storedType = store.Text(kTypeValue);
    const std::wstring type = storedType.value_or(L"");
    if (EqualsNoCase(type, L"dnweb"))
        return kTargetWebFormsUnsupported;

    // Of the web kinds only "web" makes a target here; the open commands refuse the others before.
    if (storedType ? EqualsNoCase(type, L"web") : store.Text(L"root").has_value())
        return KZ_CreateWebTarget(KZStringPtr(file), services, target);
    const auto application = store.Text(L"appname");
    const auto library = store.Text(L"applib");
    // An application target needs a known type and both values. If one of them is missing the call
    // fails before a target is made, and the caller's pointer stays null.
    if ((!EqualsNoCase(type, kApplicationType) && !ProjectTargetKind(type)) || !application || !library)
        return E_FAIL;
    return CreateApplicationTarget(services, file, store, *application, *library, migration, target, type);
}

HRESULT KZ_CreateKZTarget(IKZ_ServiceTable* services, IKZ_Target** target, IKZ_String* application, IKZ_String* library)
{
    *target = nullptr;
    Key store;
    // The target has no file of its own: it gets the empty path, and its store is opened with an
    // empty name and write access.
    KZ_RETURN_IF_FAILED(shr_KeyFileOpen(L"", KEY_WRITE, store.Out()));
    return CreateApplicationTarget(services, L"", store, std::wstring(TextOf(application)),
                                   std::wstring(TextOf(library)), Migration::Ask, target);
}

int KZ_GetTargetLiblist_SrcCtl(const wchar_t* path, wchar_t* buffer, int size)
{
    // The buffer is written only if the file has a list and the size is positive. The return value
    // is 0 in both cases, so a caller that wants to notice a missing list must prepare the buffer
    // beforehand.
    if (const auto list = ReadKeyFile(path).Text(L"LibList"); list && size > 0)
        CopyText(buffer, size, MakeAbsolute(*list, FolderOf(path)));
    return 0;
}

HRESULT KZ_TargetFileWrite(tagThis* context, const wchar_t* path, const wchar_t* library, const wchar_t* application,
                           const wchar_t* libraryList)
{
    // The file is written before the user's keys are touched, so a failed write leaves the
    // settings of the earlier target in place.
    KZ_RETURN_IF_FAILED(FillTargetFile(path, library, application, libraryList));
    // Settings of an earlier target at that path are dropped; the new target's keys start empty.
    FindKeyService(context->services, service::UserKey)
        .Open(kTargetKeys, KEY_ALL_ACCESS)
        .DeleteKey(KeyNameForPath(path));
    ObjectKeys::Open(context->services, kTargetKeys, path)
        .Register(context->services, service::TargetKeyWrite, service::TargetKeyRead);
    return S_OK;
}

// Wider than the test in KZ_CreateTarget, since "jspweb" counts as web here too. A file with a
// type is judged by that type alone; the root value decides only where there is none.
bool IsWebTargetFile(const wchar_t* path)
{
    const Key store = ReadKeyFile(path);
    if (const auto type = store.Text(kTypeValue))
        return EqualsNoCase(*type, L"web") || EqualsNoCase(*type, L"jspweb");
    return store.Text(L"root").has_value();
}

} // namespace kz
