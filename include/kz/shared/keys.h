#pragma once

// Trees of named values: registry keys, and the key files that hold workspaces and targets (docs/key-files.md).
// Names ignore case, and a subkey name may be a path with backslashes. support/key.h is the convenient way in.

#include "kz/shared/string_object.h"

namespace kz {

struct IKZ_Key : IUnknown {
    virtual HRESULT KZ_CALL CreateKey(IKZ_String* name, REGSAM access, IKZ_Key** key) = 0;
    virtual HRESULT KZ_CALL OpenKey(IKZ_String* name, REGSAM access, IKZ_Key** key) = 0;
    // With everything below it.
    virtual HRESULT KZ_CALL DeleteKey(IKZ_String* name) = 0;
    // The two enumerations fail past the last index. A value may be asked for without its text.
    virtual HRESULT KZ_CALL EnumKey(int index, IKZ_String** name) = 0;
    virtual HRESULT KZ_CALL EnumValue(int index, IKZ_String** name, IKZ_String** text) = 0;
    virtual HRESULT KZ_CALL CountValues(int* count) = 0;
    virtual HRESULT KZ_CALL SetText(IKZ_String* name, IKZ_String* text) = 0;
    virtual HRESULT KZ_CALL SetInt(IKZ_String* name, int value) = 0;
    // The type is REG_SZ, REG_DWORD or REG_BINARY.
    virtual HRESULT KZ_CALL SetValue(IKZ_String* name, DWORD type, const void* data, DWORD size) = 0;
    // Texts and numbers convert into each other. Reading an absent value fails.
    virtual HRESULT KZ_CALL GetText(IKZ_String* name, IKZ_String** text) = 0;
    virtual HRESULT KZ_CALL GetInt(IKZ_String* name, int* value) = 0;
    // As RegQueryValueEx: null data asks for the size.
    virtual HRESULT KZ_CALL GetValue(IKZ_String* name, DWORD* type, void* data, DWORD* size) = 0;
    virtual HRESULT KZ_CALL DeleteValue(IKZ_String* name) = 0;
};
KZ_INTERFACE_ID(IKZ_Key, "{7C1B5A10-52E4-4B7D-9A31-6E0F4D2C8B05}")

// Answered by every key of a key file. Nothing reaches the file without it.
struct IKZ_KeyFlush : IUnknown {
    // Replaces the file when the keys differ from it. A failure leaves the old file.
    virtual HRESULT KZ_CALL Flush() = 0;
};
KZ_INTERFACE_ID(IKZ_KeyFlush, "{00E541C4-AF00-11D1-BB3E-000086095DDA}")

inline constexpr wchar_t kProductKey[] = L"Software\\Orlwick\\Korvane\\17.0";

// An access that includes writing creates the key.
KZ_API HRESULT shr_RegKeyOpen(HKEY root, const wchar_t* path, REGSAM access, IKZ_Key** key);

// A read-only view of two trees. Where both have a value, the first holds.
KZ_API HRESULT shr_RegKeyMerge(IKZ_Key* first, IKZ_Key* second, IKZ_Key** merged);

// Whatever the access, the keys can be changed and flushed. An access that includes writing creates a missing file;
// an empty path gives a store in memory. A damaged file gives ERROR_FILE_CORRUPT and is left alone.
KZ_API HRESULT shr_KeyFileOpen(const wchar_t* path, REGSAM access, IKZ_Key** key);
KZ_API BOOL shr_KeyFileExists(const wchar_t* path);

// A text value of the user's product key.
KZ_API BOOL shr_RegGetProductString(const wchar_t* name, IKZ_String** text);
KZ_API BOOL shr_RegSetProductString(const wchar_t* name, const wchar_t* text);

// Key objects in a target's table: its file, and the user's registry key for it.
namespace service {
inline constexpr GUID TargetStoreRead = MakeGuid("{00E541C6-AF00-11D1-BB3E-000086095DDA}");
inline constexpr GUID TargetStoreWrite = MakeGuid("{00E541C7-AF00-11D1-BB3E-000086095DDA}");
inline constexpr GUID TargetKeyWrite = MakeGuid("{00E541BA-AF00-11D1-BB3E-000086095DDA}");
inline constexpr GUID TargetKeyRead = MakeGuid("{00E541BB-AF00-11D1-BB3E-000086095DDA}");
} // namespace service

} // namespace kz
