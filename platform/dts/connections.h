#pragma once

// Connections made from profiles, through the database layer.

#include "platform/dts/profile_store.h"

#include <windows.h>

namespace kz {
struct Heap;
struct tagThis;
namespace db {
struct tagDBRequest;
}
} // namespace kz

namespace kz::dts {

struct Attempt {
    // The transaction record of the connection; null when it failed.
    void* connection = nullptr;
    // The server's or the layer's message when it failed.
    std::wstring message;
};

// Where sign-on keeps its transaction records, for the life of the process.
Heap* SignOnHeap();

// The profile's connection values into a record that is not connected yet.
HRESULT FillRequest(const Profile& profile, db::tagDBRequest& request);

// With the log-in that the profile holds.
Attempt Connect(tagThis* context, const Profile& profile);
void Disconnect(void* connection);

// Whether connecting needs a log-in that the profile does not hold.
bool NeedsLogin(const Profile& profile);

// The driver of the interface, loaded; null when none is installed. The caller frees it.
HMODULE LoadDriverModule(const std::wstring& dbms);

// The part of a connect string that may be shown: without its password.
std::wstring ShownConnectString(const std::wstring& connectString);

} // namespace kz::dts
