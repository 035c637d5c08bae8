#include "kz/ravelin/control.h"
#include "kz/runtime/form_run.h"
#include "kz/runtime/session.h"
#include "kz/runtime/system_types.h"
#include "kz/shared/service_table.h"
#include "platform/runtime/exports/records.h"
#include "platform/runtime/interpreter/embedded_sql.h"
#include "platform/runtime/interpreter/host_hooks.h"
#include "platform/runtime/interpreter/runtime.h"
#include "platform/runtime/windowhost/form_menu.h"
#include "platform/runtime/windowhost/live_window.h"
#include "support/file.h"
#include "support/library.h"
#include "support/text.h"

namespace kz {

using namespace vm;

namespace {

// Those that are alive, so that a window finds its own.
std::vector<AppInstance*> instances;

void AddRef(AppInstance& instance)
{
    ++instance.references;
}

// The form window itself, not a window inside it.
std::shared_ptr<LiveWindow> FormWindow(HWND window)
{
    const auto form = window ? LiveWindow::Holding(window) : nullptr;
    return form && form->Window() == window && form->IsHosted() ? form : nullptr;
}

// The first library of the list that holds the application, or an empty text.
std::wstring HomeOf(const std::wstring& application, const std::vector<std::wstring>& libraries)
{
    const auto home = std::ranges::find_if(libraries, [&](const std::wstring& path) {
        return FileExists(path) && Library(path, LibMode::Read).Has(application + L".apl");
    });
    return home == libraries.end() ? std::wstring() : *home;
}

// A session of the instance's own in which its application stays, made with the outer session's services.
bool StartOwnApplication(AppInstance& instance, RuntimeSession* outer, Heap* heap, HINSTANCE module)
{
    const std::wstring home = HomeOf(instance.application, instance.libraries);
    if (home.empty())
        return false;
    RuntimeSession* own = vm_SessionCreate(nullptr, heap);
    if (!own)
        return false;
    if ((own->services = outer ? outer->services : nullptr) != nullptr)
        own->services->AddRef();
    vm_LibListSet(own, Pointers(instance.libraries).data(), static_cast<int>(instance.libraries.size()));
    instance.session = own;
    instance.ownsSession = true;
    instance.host = vm_WindowHostCreate(own, heap);
    vm_WindowHostInit(instance.host, heap, module, 0);
    return vm_ApplicationSet(own, home.c_str(), instance.application.c_str())
           && RuntimeOf(own).run.StartResident(*instance.host);
}

void EndOwnApplication(AppInstance& instance)
{
    RuntimeOf(instance.session).run.EndResident();
    vm_WindowHostDestroy(instance.host);
    vm_SessionEnd(instance.session);
}

const wchar_t* EventName(UINT event)
{
    switch (event) {
    case app_event::Close: return L"close";
    case app_event::Open: return L"open";
    default: return nullptr;
    }
}

} // namespace

bool vm_AppInstanceCreate(HINSTANCE host, const wchar_t* applicationName, const wchar_t* const* libraries,
                          int libraryCount, Heap* heap, UINT, RuntimeSession* session, AppInstance** instance)
{
    if (!instance)
        return false;
    *instance = nullptr;
    const std::wstring application = OrEmpty(applicationName);
    const bool ownApplication =
        !application.empty() && (!session || !EqualsNoCase(application, ModelOf(session).ApplicationName()));
    if ((!session && !ownApplication) || libraryCount < 0 || (libraryCount > 0 && !libraries))
        return false;
    auto* made = new AppInstance{.session = session, .application = application};
    for (int index = 0; index < libraryCount; ++index)
        made->libraries.emplace_back(OrEmpty(libraries[index]));
    if (!ownApplication) {
        made->host = vm_WindowHostCreate(session, heap);
        vm_WindowHostInit(made->host, heap, host, 0);
    } else if (!StartOwnApplication(*made, session, heap, host)) {
        if (made->ownsSession)
            EndOwnApplication(*made);
        delete made;
        return false;
    }
    instances.push_back(made);
    *instance = made;
    return true;
}

void vm_AppEnable(AppInstance* instance, BOOL enable)
{
    if (instance)
        instance->enabled = enable != FALSE;
}

void vm_ReleaseRecord(AppInstance* instance)
{
    if (!instance || --instance->references > 0)
        return;
    std::erase(instances, instance);
    if (instance->ownsSession)
        EndOwnApplication(*instance);
    else
        vm_WindowHostDestroy(instance->host);
    delete instance;
}

RuntimeSession* vm_AppSession(AppInstance* instance)
{
    return instance ? instance->session : nullptr;
}

void vm_AppSetOwnerWindow(AppInstance* instance, HWND owner)
{
    if (!instance)
        return;
    instance->owner = owner;
    instance->session->ownerWindow = owner;
}

bool vm_AppTriggerEvent(AppInstance* instance, UINT event, const tagValueCell* arguments, int count)
{
    const wchar_t* name = EventName(event);
    Runtime* runtime = instance && instance->enabled && name ? &RuntimeOf(instance->session) : nullptr;
    Object* application = runtime ? runtime->run.Application() : nullptr;
    if (!application)
        return false;
    std::vector<Value> values;
    for (const tagValueCell& argument : std::span(arguments, arguments ? std::max(count, 0) : 0))
        values.push_back(ValueOf(argument));
    runtime->run.Guard([&] { FireEvent(*application, name, values); });
    return true;
}

void vm_AppCallDone(AppInstance* instance)
{
    if (instance)
        RuntimeOf(instance->session).run.RunPosted();
}

void vm_AppCloseWindows(AppInstance* instance, UINT, BOOL all)
{
    if (!instance)
        return;
    if (all)
        CloseAllWindows(RuntimeOf(instance->session));
    else if (IsWindow(instance->window))
        SendMessageW(instance->window, WM_CLOSE, 0, 0);
}

bool vm_RunForm(AppInstance* instance, const FormRunRecord* record)
{
    if (!instance || !instance->enabled || !record || !record->client || !record->windowProcedure)
        return false;
    Runtime& runtime = RuntimeOf(instance->session);
    runtime.Synchronize();
    Class* form = runtime.ClassOf(record->form);
    if (!form || !form->IsA(objectkind::Window))
        return false;
    // The form's window may hand its reference on while it closes, before the run is over.
    AddRef(*instance);
    instance->connection = record->transaction;
    const bool ran = runtime.run.RunForm(*instance, *form, *record);
    instance->window = nullptr;
    vm_ReleaseRecord(instance);
    return ran;
}

AppInstance* vm_WindowRecordGet(HWND window, UINT)
{
    const auto found = std::ranges::find(instances, window, &AppInstance::window);
    if (!window || found == instances.end())
        return nullptr;
    AddRef(**found);
    return *found;
}

HMENU vm_WindowMenuGet(HWND window)
{
    return FormWindow(window) ? CreateFormMenu() : nullptr;
}

HACCEL vm_WindowAccelGet(HWND window)
{
    return FormWindow(window) ? CreateFormAccelerators() : nullptr;
}

bool vm_RecordSetHandle(AppInstance* instance, TypeId kind, UINT handle, UINT, void* value)
{
    const auto form = instance ? FormWindow(instance->window) : nullptr;
    if (!form || kind != systype::Ravelin || handle != record_handle::Transaction)
        return false;
    instance->connection = value;
    auto* connection = static_cast<db::tagDBRequest*>(value);
    for (const HWND grid : ControlWindowsOfKind(form->Record().firstChild, kind))
        connection ? rve_SetTransaction(grid, connection) : rve_ReleaseTransaction(grid);
    return true;
}

RuntimeObject* vm_VariableFind(AppInstance* instance, const wchar_t* name)
{
    Group* application = instance && name ? RuntimeOf(instance->session).Application() : nullptr;
    if (!application)
        return nullptr;
    const int slot = application->Statics().Find(name);
    if (slot < 0 || static_cast<size_t>(slot) >= application->staticValues.size())
        return nullptr;
    return application->staticValues[static_cast<size_t>(slot)].AsObject();
}

bool vm_TransactionBind(AppInstance* instance, RuntimeObject* transaction, UINT, UINT)
{
    return instance && transaction && sql::Lend(*transaction, static_cast<db::tagDBRequest*>(instance->connection));
}

} // namespace kz
