#include "platform/devservices/application/library_list.h"

#include "kz/devservices/application.h"
#include "kz/runtime/context.h"
#include "kz/runtime/session.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/keys.h"
#include "kz/shared/memory.h"
#include "platform/devservices/application/texts.h"
#include "support/file.h"
#include "support/library.h"
#include "support/path.h"
#include "support/services.h"
#include "support/shell_site.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

// String objects in the table of the application's block.
constexpr GUID kDefaultLibrary = MakeGuid("{5D0C7E21-8B46-4F0A-B7D2-3A91C64E1F04}");
constexpr GUID kSelectedLibraries = MakeGuid("{5D0C7E21-8B46-4F0A-B7D2-3A91C64E1F05}");

std::wstring Remembered(const RuntimeContext* context, REFGUID id)
{
    return std::wstring(TextOf(FindService<IKZ_String>(context->services, id).Get()));
}

std::wstring TargetPath(const RuntimeContext* context)
{
    KZStringPtr path;
    if (IKZ_ShellSite* site = shr_GetShellSite())
        site->TargetFile(const_cast<RuntimeContext*>(context), path.Out());
    return path.ToString();
}

bool Contains(const Libraries& libraries, const std::wstring& path)
{
    return std::ranges::any_of(libraries, [&](const std::wstring& other) { return EqualsNoCase(other, path); });
}

} // namespace

Key TargetStore(const RuntimeContext* context)
{
    return Key(FindService<IKZ_Key>(context->services, service::TargetStoreWrite));
}

std::wstring TargetFolder(const RuntimeContext* context)
{
    return FolderOf(TargetPath(context));
}

HRESULT FlushTargetStore(RuntimeContext* context)
{
    const Key store = TargetStore(context);
    const HRESULT result = store ? store.Flush() : S_OK;
    if (FAILED(result))
        ShowSiteError(text::TargetNotWritten, TargetPath(context), ErrorText(result));
    return result;
}

Libraries SessionLibraries(const RuntimeContext* context)
{
    int count = 0;
    const wchar_t** paths = context->session ? vm_LibListGet(context->session, &count) : nullptr;
    const ScopeExit free([&] { vm_MemFree(context->session, paths); });
    return Libraries(paths, paths + count);
}

void SetSessionLibraries(const RuntimeContext* context, std::wstring_view list, const std::wstring& applicationLibrary)
{
    Libraries libraries;
    for (const std::wstring& listed : SplitLibraryList(list)) {
        if (std::wstring path = MakeAbsolute(listed, TargetFolder(context)); !Contains(libraries, path))
            libraries.push_back(std::move(path));
    }
    if (!Contains(libraries, applicationLibrary))
        libraries.insert(libraries.begin(), applicationLibrary);

    std::vector<const wchar_t*> paths;
    for (const std::wstring& path : libraries)
        paths.push_back(path.c_str());
    vm_LibListSet(context->session, paths.data(), static_cast<int>(paths.size()));
}

wchar_t* dev_LibListGet(RuntimeContext* context, const wchar_t*, const wchar_t*)
{
    return context->appRecord ? shr_StrDup(context->heap, (Join(SessionLibraries(context), L";") + L";").c_str())
                              : nullptr;
}

HRESULT dev_LibListPrepare(RuntimeContext* context, const wchar_t*, const wchar_t*, const wchar_t* list)
{
    for (const std::wstring& listed : SplitLibraryList(list)) {
        const std::wstring path = MakeAbsolute(listed, TargetFolder(context));
        if (const Library library(path, LibMode::Read); !library) {
            ShowSiteMessage(GetActiveWindow(), MB_ICONERROR,
                            FormatText(text::LibraryUnusable, path, DescribeLibStatus(library.Status())));
            return E_FAIL;
        }
    }
    return S_OK;
}

HRESULT dev_LibListSet(RuntimeContext* context, const wchar_t* library, const wchar_t*, const wchar_t* list,
                       BOOL syncProjects)
{
    const auto apply = [&](const std::wstring& wanted) {
        SetSessionLibraries(context, wanted, library);
        const std::wstring paths = Join(SessionLibraries(context), L";");
        TargetStore(context).SetText(L"liblist", MakeRelative(paths, TargetFolder(context)));
        return paths;
    };
    const std::wstring before = Join(SessionLibraries(context), L";");
    const std::wstring after = apply(list);
    if (const HRESULT written = FlushTargetStore(context); FAILED(written)) {
        apply(before);
        return written;
    }

    if (IKZ_ShellSite* site = shr_GetShellSite())
        site->LibraryListChanged(context, after.c_str(), syncProjects);
    return S_OK;
}

wchar_t* dev_LibListEditDialog(RuntimeContext* context, int mode, HWND parent, HWND edit, const wchar_t* initial,
                               BOOL* ok)
{
    BOOL done = FALSE;
    wchar_t* result = nullptr;
    switch (mode) {
    case LibListEdit::Fill: {
        // Without a text the editor shows what the session reads.
        std::wstring text = initial ? std::wstring(initial) : std::wstring();
        if (!initial) {
            for (const std::wstring& library : SessionLibraries(context))
                text += library + L";";
        }
        SetWindowTextW(edit, text.c_str());
        done = TRUE;
        break;
    }
    case LibListEdit::Validate: {
        const std::wstring list = WindowText(edit);
        if (SUCCEEDED(dev_LibListPrepare(context, nullptr, nullptr, list.c_str()))) {
            result = shr_StrDup(context->heap, list.c_str());
            done = result != nullptr;
        }
        break;
    }
    case LibListEdit::Browse: {
        std::wstring filter = LoadText(text::LibraryFilter) + L'|';
        std::ranges::replace(filter, L'|', L'\0');
        const std::wstring title = LoadText(text::LibraryBrowseTitle);
        wchar_t path[MAX_PATH] = L"";
        OPENFILENAMEW request{.lStructSize = sizeof request, .hwndOwner = parent};
        request.lpstrFilter = filter.c_str();
        request.lpstrFile = path;
        request.nMaxFile = ARRAYSIZE(path);
        request.lpstrTitle = title.c_str();
        request.lpstrDefExt = L"kzl";
        request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
        if (!shr_GetOpenFileName(&request))
            break;
        std::wstring list = WindowText(edit);
        if (!list.empty() && list.back() != L';')
            list += L";";
        SetWindowTextW(edit, (list + path + L";").c_str());
        done = TRUE;
        break;
    }
    default: break;
    }
    if (ok)
        *ok = done;
    return result;
}

HRESULT dev_SetLibListNoApp(RuntimeContext* context, const wchar_t* list)
{
    // Without an application the list's own first library leads it.
    const Libraries listed = SplitLibraryList(list);
    if (listed.empty())
        return E_INVALIDARG;
    const std::wstring leading =
        context->appRecord && *context->appRecord->library ? std::wstring(context->appRecord->library) : listed.front();
    return dev_LibListSet(context, leading.c_str(), nullptr, list, FALSE);
}

HRESULT dev_GetDefaultLibrary(RuntimeContext* context, IKZ_String** library)
{
    *library = nullptr;
    if (!context->appRecord)
        return E_FAIL;
    const std::wstring last = Remembered(context, kDefaultLibrary);
    return ReturnText(Contains(SessionLibraries(context), last) ? last : context->appRecord->library, library);
}

HRESULT dev_SetDefaultLibrary(RuntimeContext* context, const wchar_t* library)
{
    return context->services->Register(kDefaultLibrary, KZStringPtr(library));
}

HRESULT dev_GetSelectedLibraries(RuntimeContext* context, IKZ_String** libraries)
{
    return ReturnText(Remembered(context, kSelectedLibraries), libraries);
}

HRESULT dev_SetSelectedLibraries(RuntimeContext* context, const wchar_t* libraries)
{
    return context->services->Register(kSelectedLibraries, KZStringPtr(libraries));
}

} // namespace kz
