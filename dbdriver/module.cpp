// The driver as a loaded library: its locks, the client library's entries, and its registration.

#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/connection_cache.h"
#include "kz/database/layer.h"
#include "support/text.h"

#include <memory>

namespace kz::qvj {
namespace {

HINSTANCE g_module = nullptr;
CRITICAL_SECTION g_clientLock;
std::unique_ptr<cl::ClientFunctions> g_client;

} // namespace

HINSTANCE Module()
{
    return g_module;
}

void InitialiseLocks()
{
    InitializeCriticalSection(&g_clientLock);
}

void DeleteLocks()
{
    DeleteCriticalSection(&g_clientLock);
}

const cl::ClientFunctions* Client()
{
    return g_client.get();
}

bool LoadClient()
{
    EnterCriticalSection(&g_clientLock);
    if (!g_client) {
        auto client = std::make_unique<cl::ClientFunctions>();
        if (client->Load())
            g_client = std::move(client);
    }
    const bool loaded = g_client != nullptr;
    LeaveCriticalSection(&g_clientLock);
    if (loaded)
        RegisterConnector();
    return loaded;
}

void FreeClient()
{
    EnterCriticalSection(&g_clientLock);
    if (g_client)
        g_client->Free();
    g_client.reset();
    LeaveCriticalSection(&g_clientLock);
}

void OnAttach(HINSTANCE module)
{
    g_module = module;
    DisableThreadLibraryCalls(module);
    InitialiseLocks();
    InitialiseMessageLock();
}

void OnDetach()
{
    FreeClient();
    DeleteMessageLock();
    DeleteLocks();
}

} // namespace kz::qvj

namespace {

constexpr wchar_t kInterfaceId[] = L"QVJ";

} // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        kz::qvj::OnAttach(module);
    else if (reason == DLL_PROCESS_DETACH)
        kz::qvj::OnDetach();
    return TRUE;
}

extern "C" void WINAPI WEP(int32_t) {}

extern "C" HRESULT WINAPI DllRegisterServer()
{
    return kz::db::shr_RegisterInterface(kInterfaceId, kz::LoadText(IDS_QVJ_DESCRIPTION, kz::qvj::Module()).c_str());
}

extern "C" HRESULT WINAPI DllUnregisterServer()
{
    return kz::db::shr_UnregisterInterface(kInterfaceId);
}
