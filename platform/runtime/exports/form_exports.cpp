#include "kz/ravelin/control.h"
#include "kz/runtime/form_run.h"
#include "kz/runtime/system_types.h"
#include "platform/runtime/interpreter/embedded_sql.h"
#include "platform/runtime/interpreter/runtime.h"
#include "platform/runtime/windowhost/form_menu.h"
#include "platform/runtime/windowhost/live_window.h"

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

} // namespace

bool vm_AppInstanceCreate(HINSTANCE host, const wchar_t* applicationName, const wchar_t* const* libraries,
                          int libraryCount, Heap* heap, UINT, RuntimeSession* session, AppInstance** instance)
{
    if (!instance)
        return false;
    *instance = nullptr;
    if (!session || libraryCount < 0 || (libraryCount > 0 && !libraries))
        return false;
    auto* made = new AppInstance{.session = session, .application = OrEmpty(applicationName)};
    for (int index = 0; index < libraryCount; ++index)
        made->libraries.emplace_back(OrEmpty(libraries[index]));
    made->host = vm_WindowHostCreate(session, heap);
    vm_WindowHostInit(made->host, heap, host, 0);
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
    vm_WindowHostDestroy(instance->host);
    delete instance;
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
