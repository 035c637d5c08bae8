#pragma once

// The client libraries' entries bound by name, for callers that load them at run time.

#include "kz/clientlib/client_library.h"

namespace kz::cl {

inline constexpr wchar_t kCommonLibrary[] = L"libocs.dll";
inline constexpr wchar_t kClientLibrary[] = L"liboct.dll";

struct ClientFunctions {
    HMODULE common = nullptr;
    HMODULE client = nullptr;
#define KZ_CLIENT_ENTRY(name) decltype(&::name) name = nullptr;
#define KZ_CLIENT_ENTRIES                                                                                              \
    KZ_CLIENT_ENTRY(cs_convert)                                                                                        \
    KZ_CLIENT_ENTRY(cs_ctx_alloc)                                                                                      \
    KZ_CLIENT_ENTRY(cs_ctx_drop)                                                                                       \
    KZ_CLIENT_ENTRY(cs_loc_alloc)                                                                                      \
    KZ_CLIENT_ENTRY(cs_loc_drop)                                                                                       \
    KZ_CLIENT_ENTRY(cs_locale)                                                                                         \
    KZ_CLIENT_ENTRY(cs_dt_crack)                                                                                       \
    KZ_CLIENT_ENTRY(ct_bind)                                                                                           \
    KZ_CLIENT_ENTRY(ct_callback)                                                                                       \
    KZ_CLIENT_ENTRY(ct_cancel)                                                                                         \
    KZ_CLIENT_ENTRY(ct_capability)                                                                                     \
    KZ_CLIENT_ENTRY(ct_close)                                                                                          \
    KZ_CLIENT_ENTRY(ct_cmd_alloc)                                                                                      \
    KZ_CLIENT_ENTRY(ct_cmd_drop)                                                                                       \
    KZ_CLIENT_ENTRY(ct_command)                                                                                        \
    KZ_CLIENT_ENTRY(ct_con_alloc)                                                                                      \
    KZ_CLIENT_ENTRY(ct_con_drop)                                                                                       \
    KZ_CLIENT_ENTRY(ct_con_props)                                                                                      \
    KZ_CLIENT_ENTRY(ct_config)                                                                                         \
    KZ_CLIENT_ENTRY(ct_connect)                                                                                        \
    KZ_CLIENT_ENTRY(ct_cursor)                                                                                         \
    KZ_CLIENT_ENTRY(ct_data_info)                                                                                      \
    KZ_CLIENT_ENTRY(ct_describe)                                                                                       \
    KZ_CLIENT_ENTRY(ct_exit)                                                                                           \
    KZ_CLIENT_ENTRY(ct_fetch)                                                                                          \
    KZ_CLIENT_ENTRY(ct_get_data)                                                                                       \
    KZ_CLIENT_ENTRY(ct_init)                                                                                           \
    KZ_CLIENT_ENTRY(ct_options)                                                                                        \
    KZ_CLIENT_ENTRY(ct_param)                                                                                          \
    KZ_CLIENT_ENTRY(ct_setparam)                                                                                       \
    KZ_CLIENT_ENTRY(ct_poll)                                                                                           \
    KZ_CLIENT_ENTRY(ct_res_info)                                                                                       \
    KZ_CLIENT_ENTRY(ct_results)                                                                                        \
    KZ_CLIENT_ENTRY(ct_send)                                                                                           \
    KZ_CLIENT_ENTRY(ct_send_data)
    KZ_CLIENT_ENTRIES
#undef KZ_CLIENT_ENTRY

    // Loads both libraries and binds every entry; false, with both freed, when anything is missing.
    bool Load()
    {
        common = LoadLibraryW(kCommonLibrary);
        client = LoadLibraryW(kClientLibrary);
        bool complete = common && client;
#define KZ_CLIENT_ENTRY(name)                                                                                          \
    if (complete) {                                                                                                    \
        const char* entry = #name;                                                                                     \
        FARPROC address = GetProcAddress(entry[1] == 's' ? common : client, entry);                                    \
        name = reinterpret_cast<decltype(name)>(reinterpret_cast<void*>(address));                                     \
        complete = address != nullptr;                                                                                 \
    }
        KZ_CLIENT_ENTRIES
#undef KZ_CLIENT_ENTRY
        if (!complete)
            Free();
        return complete;
    }

    void Free()
    {
        if (client)
            FreeLibrary(client);
        if (common)
            FreeLibrary(common);
        *this = {};
    }
};
#undef KZ_CLIENT_ENTRIES

} // namespace kz::cl
