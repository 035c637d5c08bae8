// Targets and the workspace as the generic type library presents them to tools components.

#include "shell/plugins/target_automation.h"

#include "kz/shared/memory.h"
#include "kz/shell/entry.h"
#include "kz/shell/target.h"
#include "kz/shell/targets.h"
#include "shell/plugins/bstr.h"
#include "shell/plugins/plugin_enumerator.h"
#include "shell/plugins/resource.h"
#include "support/text.h"

#include <vector>

namespace kz {
namespace {

// The painter commands of the plug-out's own documents, which belong to no target.
constexpr CommandId kFirstHostedCommand = 1200;
constexpr CommandId kLastHostedCommand = 1204;

template <typename Interface>
using GenericObject = AutomationObject<Interface, generic::LibraryId>;

template <typename Interface>
HRESULT AskText(Interface* object, HRESULT (KZ_CALL Interface::*get)(IKZ_String**), BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    KZStringPtr text;
    if (!object)
        return E_FAIL;
    KZ_RETURN_IF_FAILED((object->*get)(text.Out()));
    return ToBstr(text.View(), out);
}

// An application target: its name, path and type; what only web targets have is not there.
class CGS_StandaloneTarget final : public GenericObject<ITarget> {
public:
    explicit CGS_StandaloneTarget(IKZ_Target* target) : m_target(target) {}

    HRESULT KZ_CALL GetName(BSTR* name) override
    {
        const auto ui = QueryAs<IKZ_TargetUI>(m_target);
        return AskText(ui.Get(), &IKZ_TargetUI::GetName, name);
    }
    HRESULT KZ_CALL GetPath(BSTR* path) override { return AskText(m_target.Get(), &IKZ_Target::GetPath, path); }
    HRESULT KZ_CALL GetType(BSTR* type) override { return ToBstr(L"KZTarget", type); }
    HRESULT KZ_CALL GetRoot(BSTR*) override { return E_UNEXPECTED; }
    HRESULT KZ_CALL GetObjects(IEnumTargetObjects**) override { return E_UNEXPECTED; }
    HRESULT KZ_CALL GetProperties(IPropertySet**) override { return E_UNEXPECTED; }
    HRESULT KZ_CALL GetConfiguration(BSTR, BSTR, BSTR, IDispatch**) override { return E_UNEXPECTED; }
    HRESULT KZ_CALL RemoveConfiguration(BSTR, BSTR, BSTR) override { return E_UNEXPECTED; }
    HRESULT KZ_CALL AddFile(BSTR, IUnknown*, ITargetObject**) override { return E_UNEXPECTED; }
    HRESULT KZ_CALL GetObject(BSTR, ITargetObject**) override { return E_UNEXPECTED; }
    HRESULT KZ_CALL FileExists(BSTR, long*) override { return E_UNEXPECTED; }
    HRESULT KZ_CALL GetIcon(IPicture**) override { return E_UNEXPECTED; }

private:
    ComPtr<IKZ_Target> m_target;
};

class CGS_EnumTargets final : public GenericObject<IEnumTargets> {
public:
    explicit CGS_EnumTargets(IEnumUnknown* targets) : m_targets(targets) {}

    HRESULT KZ_CALL Next(ITarget** target) override
    {
        if (!target)
            return E_POINTER;
        *target = nullptr;
        for (;;) {
            ComPtr<IUnknown> item;
            const HRESULT result = m_targets->Next(1, item.GetAddressOf(), nullptr);
            if (result != S_OK)
                return result;
            if (SUCCEEDED(KZ_CreateTargetAutomation(item.Get(), target)))
                return S_OK;
        }
    }
    HRESULT KZ_CALL Skip(ULONG count) override
    {
        for (ULONG skipped = 0; skipped < count; ++skipped) {
            ComPtr<ITarget> target;
            if (Next(target.GetAddressOf()) != S_OK)
                return S_FALSE;
        }
        return S_OK;
    }
    HRESULT KZ_CALL Reset() override { return m_targets->Reset(); }
    HRESULT KZ_CALL Clone(IEnumTargets** clone) override
    {
        if (!clone)
            return E_POINTER;
        *clone = nullptr;
        ComPtr<IEnumUnknown> copy;
        KZ_RETURN_IF_FAILED(m_targets->Clone(copy.GetAddressOf()));
        *clone = new (std::nothrow) CGS_EnumTargets(copy.Get());
        return *clone ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT KZ_CALL NextArray(ULONG count, ITarget** targets, ULONG* fetched) override
    {
        if (count == 0 || !targets)
            return E_INVALIDARG;
        std::fill_n(targets, count, nullptr);
        ULONG filled = 0;
        HRESULT result = S_OK;
        while (filled < count && (result = Next(&targets[filled])) == S_OK)
            ++filled;
        if (fetched)
            *fetched = filled;
        return result;
    }

private:
    ComPtr<IEnumUnknown> m_targets;
};

} // namespace

class CGS_Workspace final : public AutomationPart<IWorkspace, generic::LibraryId> {
public:
    CGS_Workspace(IKZ_Workspace* owner, IKZ_ServiceTable* services)
        : AutomationPart(owner), m_owner(owner), m_services(services)
    {
    }

    HRESULT KZ_CALL GetTargets(long, IEnumTargets** targets) override
    {
        if (!targets)
            return E_POINTER;
        *targets = nullptr;
        ComPtr<IEnumUnknown> items;
        if (FAILED(m_owner->EnumTargets(items.GetAddressOf())) || !items)
            return E_FAIL;
        *targets = new (std::nothrow) CGS_EnumTargets(items.Get());
        return *targets ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT KZ_CALL GetTargetByName(BSTR name, ITarget** target) override
    {
        if (!target)
            return E_POINTER;
        *target = nullptr;
        ComPtr<IEnumTargets> targets;
        KZ_RETURN_IF_FAILED(GetTargets(0, targets.GetAddressOf()));
        ComPtr<ITarget> candidate;
        while (targets->Next(candidate.ReleaseAndGetAddressOf()) == S_OK) {
            BSTR text = nullptr;
            candidate->GetName(&text);
            const UniqueBstr candidateName(text);
            if (BstrView(candidateName.get()) == BstrView(name)) {
                *target = candidate.Detach();
                return S_OK;
            }
        }
        return E_FAIL;
    }
    HRESULT KZ_CALL GetTargetForObject(BSTR url, ITarget** target) override
    {
        if (!target)
            return E_POINTER;
        *target = nullptr;
        tagThis* context = ContextOf(m_services);
        if (!context || !url)
            return E_FAIL;
        tagLibEntry entry{};
        if (FAILED(KZ_URLToEntry(context, url, &entry)))
            return E_FAIL;
        // The URL's copy lies on the context's heap.
        shr_MemFree(context->heap, std::exchange(entry.argument, nullptr));
        if (entry.painterCommand >= kFirstHostedCommand && entry.painterCommand <= kLastHostedCommand)
            return E_FAIL;
        const auto candidates = MakeList();
        ComPtr<IKZ_Target> chosen;
        int count = 0;
        for (const auto& candidate : TargetsOf(m_owner)) {
            const auto application = QueryAs<IKZ_KZTarget>(candidate);
            KZStringPtr list;
            if (!application || FAILED(application->GetLibraryList(list.Out())))
                continue;
            for (const std::wstring& library : Split(list.View(), L';')) {
                if (!library.empty() && EqualsNoCase(library, entry.library)) {
                    candidates->Add(candidate.Get());
                    chosen = candidate;
                    ++count;
                    break;
                }
            }
        }
        if (count == 0)
            return E_FAIL;
        if (count > 1) {
            chosen = nullptr;
            const std::wstring prompt = LoadText(IDS_PICK_TARGET_FOR_OBJECT);
            if (KZ_SelectTargetDlg(m_services, nullptr, prompt.c_str(), candidates.Get(), target_filter::Applications,
                                   chosen.GetAddressOf())
                    != S_OK
                || !chosen)
                return E_FAIL;
        }
        return KZ_CreateTargetAutomation(chosen.Get(), target);
    }

private:
    IKZ_Workspace* m_owner;
    IKZ_ServiceTable* m_services;
};

void WorkspaceAutomationDeleter::operator()(CGS_Workspace* automation) const
{
    delete automation;
}

WorkspaceAutomationPtr CreateWorkspaceAutomation(IKZ_Workspace* owner, IKZ_ServiceTable* services)
{
    return WorkspaceAutomationPtr(new (std::nothrow) CGS_Workspace(owner, services));
}

IWorkspace* AutomationInterface(CGS_Workspace& automation)
{
    return &automation;
}

HRESULT KZ_CreateTargetAutomation(IUnknown* target, ITarget** automation)
{
    if (!automation)
        return E_POINTER;
    *automation = nullptr;
    // A target that carries its own automation object hands that one out.
    if (const auto own = QueryAs<ITarget>(target))
        return own.CopyTo(automation);
    const auto wrapped = QueryAs<IKZ_Target>(target);
    if (!wrapped)
        return E_NOINTERFACE;
    *automation = new (std::nothrow) CGS_StandaloneTarget(wrapped.Get());
    return *automation ? S_OK : E_OUTOFMEMORY;
}

} // namespace kz
