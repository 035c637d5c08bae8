// The open workspace and its targets, as plug-ins walk them.

#include "kz/devservices/application.h"
#include "kz/devservices/images.h"
#include "kz/shell/frame.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/sheets.h"
#include "kz/shell/targets.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_enumerator.h"
#include "shell/plugins/plugin_objects.h"
#include "support/path.h"

#include <olectl.h>

namespace kz {
namespace {

template <typename Interface>
HRESULT AskText(Interface* object, HRESULT (KZ_CALL Interface::*get)(IKZ_String**), BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!object)
        return E_FAIL;
    KZStringPtr text;
    KZ_RETURN_IF_FAILED((object->*get)(text.Out()));
    return ToBstr(text.View(), out);
}

// What the three enumerators share: Skip and NextMany in terms of Next.

class CKZP_Target final : public AutomationObject<IKZPTarget> {
public:
    explicit CKZP_Target(IKZ_Target* target) : m_target(target)
    {
        if (target)
            target->GetServiceContainer(m_services.GetAddressOf());
    }

    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (object && id == __uuidof(IKZ_Target)) {
            *object = nullptr;
            return m_target ? m_target.CopyTo(reinterpret_cast<IKZ_Target**>(object)) : E_NOINTERFACE;
        }
        return AutomationObject::QueryInterface(id, object);
    }

    HRESULT KZ_CALL GetName(BSTR* name) override
    {
        const auto ui = QueryAs<IKZ_TargetUI>(m_target);
        return AskText(ui.Get(), &IKZ_TargetUI::GetName, name);
    }
    HRESULT KZ_CALL GetPath(BSTR* path) override { return AskText(m_target.Get(), &IKZ_Target::GetPath, path); }
    HRESULT KZ_CALL GetTypeName(BSTR* type) override { return ToBstr(L"KZTarget", type); }
    HRESULT KZ_CALL Reserved1() override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetObjects(IKZPEnumTargetObjects** objects) override;
    HRESULT KZ_CALL GetSettings(long, IKZPPropertySet** settings) override
    {
        if (!settings)
            return E_POINTER;
        *settings = nullptr;
        ComPtr<IKZ_Key> key;
        KZ_RETURN_IF_FAILED(QueryService(m_services.Get(), service::TargetStoreWrite, key));
        return KZ_CreatePluginPropertySet(m_services.Get(), key.Get(), settings);
    }
    HRESULT KZ_CALL CreateLibrary(BSTR path, long create) override
    {
        if (!create)
            return S_OK;
        const std::wstring file(BstrView(path));
        if (file.empty())
            return E_INVALIDARG;
        const LibStatus status = shr_LibCreate(nullptr, file.c_str(), nullptr);
        if (status == LibStatus::Exists)
            return HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
        return status == LibStatus::Ok ? S_OK : E_FAIL;
    }
    HRESULT KZ_CALL FindObject(BSTR path, IKZPTargetObject** object) override
    {
        if (!object)
            return E_POINTER;
        ComPtr<IKZPEnumTargetObjects> objects;
        KZ_RETURN_IF_FAILED(GetObjects(objects.GetAddressOf()));
        ComPtr<IKZPTargetObject> candidate;
        while (objects->Next(candidate.ReleaseAndGetAddressOf()) == S_OK) {
            BSTR text = nullptr;
            candidate->GetPath(&text);
            const UniqueBstr candidatePath(text);
            if (BstrView(candidatePath.get()) == BstrView(path)) {
                *object = candidate.Detach();
                break;
            }
        }
        return S_OK;
    }
    HRESULT KZ_CALL Reserved2() override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetProperty(BSTR name, BSTR* value) override
    {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        const auto application = QueryAs<IKZ_KZTarget>(m_target);
        if (!application)
            return E_FAIL;
        KZStringPtr text;
        KZ_RETURN_IF_FAILED(application->GetValue(KZStringPtr(BstrView(name)), text.Out()));
        return ToBstr(text.View(), value);
    }
    HRESULT KZ_CALL SetProperty(BSTR name, BSTR value) override
    {
        const auto application = QueryAs<IKZ_KZTarget>(m_target);
        if (!application)
            return E_FAIL;
        return application->SetValue(KZStringPtr(BstrView(name)), KZStringPtr(BstrView(value)));
    }
    HRESULT KZ_CALL GetPathProperty(BSTR name, BSTR baseFile, BSTR* value) override
    {
        if (!value)
            return E_POINTER;
        BSTR stored = nullptr;
        KZ_RETURN_IF_FAILED(GetProperty(name, &stored));
        const UniqueBstr owner(stored);
        if (SysStringLen(stored) == 0)
            return S_OK;
        return ToBstr(MakeAbsolute(std::wstring(BstrView(stored)), FolderOf(BstrView(baseFile))), value);
    }
    HRESULT KZ_CALL SetPathProperty(BSTR name, BSTR baseFile, BSTR value) override
    {
        const UniqueBstr relative(MakeBstr(MakeRelative(std::wstring(BstrView(value)), FolderOf(BstrView(baseFile)))));
        return SetProperty(name, relative.get());
    }
    HRESULT KZ_CALL Build(long incremental) override
    {
        if (!m_target)
            return E_FAIL;
        const auto workspace = FindService<IKZ_Workspace>(m_services.Get());
        if (!workspace)
            return E_FAIL;
        KZ_RETURN_IF_FAILED(workspace->SetCurrentTarget(m_target.Get()));
        return incremental ? m_target->BuildIncremental() : m_target->BuildFull();
    }
    HRESULT KZ_CALL SetLibraryList(BSTR list) override
    {
        tagThis* context = ContextOf(m_services.Get());
        if (!context)
            return E_FAIL;
        const std::wstring libraries(BstrView(list));
        if (const AppRecord* application = context->appRecord; application && application->name[0]) {
            KZ_RETURN_IF_FAILED(
                dev_LibListPrepare(context, application->library, application->name, libraries.c_str()));
            KZ_RETURN_IF_FAILED(
                dev_LibListSet(context, application->library, application->name, libraries.c_str(), TRUE));
        }
        KZ_sync_registry_to_liblist(context, libraries.c_str());
        return S_OK;
    }
    HRESULT KZ_CALL GetIcon(IPicture** icon) override
    {
        if (!icon)
            return E_INVALIDARG;
        *icon = nullptr;
        const auto ui = QueryAs<IKZ_TargetUI>(m_target);
        int image = -1;
        if (!ui || FAILED(ui->GetIconIndex(&image)))
            return E_FAIL;
        return PluginPictureFromImage(m_services.Get(), icon, image);
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IKZ_Target> m_target;
};

HRESULT CKZP_Target::GetObjects(IKZPEnumTargetObjects** objects)
{
    if (!objects)
        return E_POINTER;
    *objects = nullptr;
    if (!m_target)
        return E_FAIL;
    return CreatePluginEnumTargetObjects(m_services.Get(), m_target.Get(), objects);
}

class CKZP_EnumTargets final : public PluginEnumerator<IKZPEnumTargets, IKZPTarget> {
public:
    explicit CKZP_EnumTargets(IEnumUnknown* targets) : m_targets(targets) {}

    HRESULT KZ_CALL Next(IKZPTarget** target) override
    {
        if (!target)
            return E_POINTER;
        *target = nullptr;
        ComPtr<IUnknown> item;
        const HRESULT result = m_targets->Next(1, item.GetAddressOf(), nullptr);
        if (result != S_OK)
            return result;
        const auto wrapped = QueryAs<IKZ_Target>(item);
        return wrapped ? CreatePluginTarget(wrapped.Get(), target) : E_NOINTERFACE;
    }
    HRESULT KZ_CALL Reset() override { return m_targets->Reset(); }
    HRESULT KZ_CALL Clone(IKZPEnumTargets** clone) override
    {
        if (!clone)
            return E_POINTER;
        ComPtr<IEnumUnknown> copy;
        KZ_RETURN_IF_FAILED(m_targets->Clone(copy.GetAddressOf()));
        *clone = new (std::nothrow) CKZP_EnumTargets(copy.Get());
        return *clone ? S_OK : E_OUTOFMEMORY;
    }

private:
    ComPtr<IEnumUnknown> m_targets;
};

class CKZP_Workspace final : public AutomationObject<IKZPWorkspace> {
public:
    CKZP_Workspace(IKZ_ServiceTable* services, IKZ_Workspace* workspace) : m_services(services), m_workspace(workspace)
    {
    }

    HRESULT KZ_CALL GetTargets(long, IKZPEnumTargets** targets) override
    {
        if (!targets)
            return E_POINTER;
        *targets = nullptr;
        ComPtr<IEnumUnknown> items;
        if (!m_workspace || FAILED(m_workspace->EnumTargets(items.GetAddressOf())) || !items)
            return E_FAIL;
        *targets = new (std::nothrow) CKZP_EnumTargets(items.Get());
        return *targets ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT KZ_CALL FindTarget(BSTR path, IKZPTarget** target) override
    {
        if (!target)
            return E_POINTER;
        *target = nullptr;
        ComPtr<IKZPEnumTargets> targets;
        KZ_RETURN_IF_FAILED(GetTargets(0, targets.GetAddressOf()));
        ComPtr<IKZPTarget> candidate;
        while (targets->Next(candidate.ReleaseAndGetAddressOf()) == S_OK) {
            BSTR text = nullptr;
            candidate->GetPath(&text);
            const UniqueBstr candidatePath(text);
            if (BstrView(candidatePath.get()) == BstrView(path)) {
                *target = candidate.Detach();
                return S_OK;
            }
        }
        return E_FAIL;
    }
    HRESULT KZ_CALL OpenTarget(BSTR path, IKZPTarget** target) override
    {
        if (!target)
            return E_POINTER;
        *target = nullptr;
        if (!m_workspace)
            return E_FAIL;
        const KZStringPtr file(BstrView(path));
        ComPtr<IKZ_Target> found;
        if (SUCCEEDED(m_workspace->FindTarget(file, found.GetAddressOf())) && found)
            return CreatePluginTarget(found.Get(), target);
        const tagThis* root = FindService<tagThis>(m_services.Get(), service::RootContext).Get();
        if (!root)
            return E_FAIL;
        KZ_RETURN_IF_FAILED(KZ_CreateTarget(file, root->services, found.GetAddressOf(), Migration::Refuse));
        KZ_RETURN_IF_FAILED(m_workspace->AddTarget(found.Get()));
        KZ_RETURN_IF_FAILED(m_workspace->SetCurrentTarget(found.Get()));
        return CreatePluginTarget(found.Get(), target);
    }
    HRESULT KZ_CALL SheetQuery(UINT message, LONG_PTR wParam, LONG_PTR lParam, LONG_PTR* answer) override
    {
        tagThis* root = FindService<tagThis>(m_services.Get(), service::RootContext).Get();
        const LRESULT result = root ? KZ_SheetQueryEx(root, message, static_cast<WPARAM>(wParam), lParam) : 0;
        if (answer)
            *answer = result;
        return S_OK;
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<IKZ_Workspace> m_workspace;
};

class CKZP_WorkspaceService final : public AutomationObject<IKZPWorkspaceService> {
public:
    explicit CKZP_WorkspaceService(IKZ_ServiceTable* services) : m_services(services) {}

    HRESULT KZ_CALL GetWorkspace(IKZPWorkspace** workspace) override
    {
        if (!workspace)
            return E_POINTER;
        *workspace = nullptr;
        ComPtr<IKZ_Workspace> open;
        KZ_RETURN_IF_FAILED(QueryService(m_services.Get(), open));
        *workspace = new (std::nothrow) CKZP_Workspace(m_services.Get(), open.Get());
        return *workspace ? S_OK : E_OUTOFMEMORY;
    }

private:
    ComPtr<IKZ_ServiceTable> m_services;
};

} // namespace

HRESULT CreatePluginTarget(IKZ_Target* target, IKZPTarget** out)
{
    if (!out)
        return E_POINTER;
    *out = new (std::nothrow) CKZP_Target(target);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT CreatePluginWorkspaceService(IKZ_ServiceTable* services, IKZPWorkspaceService** service)
{
    if (!services || !service)
        return E_INVALIDARG;
    *service = new (std::nothrow) CKZP_WorkspaceService(services);
    return *service ? S_OK : E_OUTOFMEMORY;
}

HRESULT PluginPictureFromImage(IKZ_ServiceTable* services, IPicture** picture, int image, PictureTrace trace)
{
    if (!picture)
        return E_POINTER;
    *picture = nullptr;
    const auto failed = [trace](const wchar_t* line) {
        if (trace == PictureTrace::Traced)
            OutputDebugStringW(line);
    };
    ComPtr<IKZ_ImageListService> images;
    if (const HRESULT found = QueryService(services, images); FAILED(found)) {
        failed(L"CreatePictureFromIcon: Get image service failed\n");
        return found;
    }
    HICON icon = nullptr;
    if (const HRESULT got = images->GetIcon(image, &icon); FAILED(got) || !icon) {
        failed(L"CreatePictureFromIcon: KZImageList_GetIcon failed\n");
        return FAILED(got) ? got : E_FAIL;
    }
    PICTDESC description{sizeof description, PICTYPE_ICON};
    description.icon.hicon = icon;
    // The picture owns the icon from here on.
    const HRESULT made = OleCreatePictureIndirect(&description, IID_IPicture, TRUE, reinterpret_cast<void**>(picture));
    if (FAILED(made)) {
        failed(L"CreatePictureFromIcon: OleCreatePictureIndirect failed\n");
        DestroyIcon(icon);
    }
    return made;
}

} // namespace kz
