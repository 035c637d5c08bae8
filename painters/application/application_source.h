#pragma once

// What the source writer and the library save need of the application painter.

#include <windows.h>

#include <string>

namespace kz {

struct SurfaceContext;

// The declarations of sqlca, sqlda, sqlsa, error and message, and the events that create and destroy them.
std::wstring KZWS_AppWriteGlobals(const SurfaceContext& surface);
std::wstring KZWS_AppWriteCreateEvent(const SurfaceContext& surface);
std::wstring KZWS_AppWriteDestroyEvent(const SurfaceContext& surface);

// Hands the saved application's settings to the development services.
bool KZWS_AppStoreInfo(SurfaceContext& surface);

// Creates the library when it is missing; false after a warning.
bool KZWS_AppEnsureLibrary(const SurfaceContext& surface, const std::wstring& library);

// Gives the application that is saved under a new name the old one's library list, with its own library in it.
bool KZWS_AppAddToLibraryList(const SurfaceContext& surface, const std::wstring& oldName,
                              const std::wstring& oldLibrary, const std::wstring& newName,
                              const std::wstring& newLibrary);

} // namespace kz
