#pragma once

// Settings, paths, fonts and small drawing services that every library uses.

#include "kz/shell/context.h"
#include "support/profile.h"

#include <string>

namespace kz {

// The shell's own section of the profile.
constexpr wchar_t kProfileSection[] = L"kz";

// The profile. A null value deletes; every write tells the sheets (msg::ProfileChanged).
KZ_API int KZ_UtilGetProfInt(tagThis* unused, const wchar_t* section, const wchar_t* key, int fallback);
KZ_API int KZ_UtilGetProfStr(tagThis* unused, const wchar_t* section, const wchar_t* key, const wchar_t* fallback,
                             wchar_t* buffer, int size);
KZ_API BOOL KZ_UtilPutProfStr(tagThis* context, const wchar_t* section, const wchar_t* key, const wchar_t* value);

// The registry below the product's key. A null name lists the key's values, or deletes the key; a null text deletes the
// value.
KZ_API int KZ_UtilGetRegInt(tagThis* context, const wchar_t* path, const wchar_t* name, int fallback);
KZ_API int KZ_UtilGetRegStr(tagThis* context, const wchar_t* path, const wchar_t* name, const wchar_t* fallback,
                            wchar_t* buffer, int size);
KZ_API BOOL KZ_UtilPutRegStr(tagThis* context, const wchar_t* path, const wchar_t* name, const wchar_t* text);

// The installation folder followed by the file name, or by "?" when the buffer is too small.
KZ_API wchar_t* KZ_UtilDLLPath(wchar_t* buffer, int size, const wchar_t* fileName);
KZ_API wchar_t* KZ_UtilExePath(wchar_t* buffer, int size, const wchar_t* fileName);
KZ_API const wchar_t* KZ_UtilGetCommandLine();

// The window's text height in the high word, its average character width in the low word.
KZ_API DWORD KZ_UtilDlgBaseUnits(tagThis* unused, HWND window);
KZ_API void KZ_UtilDlgBoxCenter(tagThis* unused, HWND dialog);
// Draws the resource, or `bitmap` when the id is 0; on `dc`, or on the window when that is null.
KZ_API void KZ_UtilDrawBitmap(tagThis* unused, HWND window, int x, int y, HINSTANCE instance, UINT bitmapId,
                              BOOL invert, HBITMAP bitmap, HDC dc);
// Repaints the pixels of one standard palette colour in a system colour.
KZ_API HBITMAP KZ_UtilPalToSysColor(tagThis* context, HBITMAP bitmap, int paletteIndex, int systemColor);

// A new font, which the caller deletes.
KZ_API HFONT KZ_UtilHelvFont(tagThis* unused, int height);
// The display font, which stays the shell's. It is replaced when the font settings change.
KZ_API HFONT KZ_UtilGetProfFont(tagThis* context);
KZ_API HFONT KZ_UtilChicagoFont();

// Valid until the next call.
KZ_API const wchar_t* KZ_UtilGetKZTargetName();
KZ_API const wchar_t* KZ_UtilGetNexmireBaseLibrary();
// Disables the hooked modeless dialogs while a modal one is up.
KZ_API void KZ_AppEnableModeless(BOOL enable);

// The filter's parts are separated by commas. `path` holds the name to start with and receives the chosen one; it and
// `fileTitle` (which may be null) have MAX_PATH characters, or `path` has kMultiSelectPathSize.
constexpr int kMultiSelectPathSize = 2800;
KZ_API BOOL KZ_FileOpenDlg(tagThis* context, HWND owner, const wchar_t* title, const wchar_t* defaultExtension,
                           const wchar_t* filter, wchar_t* path, wchar_t* fileTitle, BOOL multiSelect);
KZ_API BOOL KZ_FileSaveDlg(tagThis* context, HWND owner, const wchar_t* title, const wchar_t* defaultExtension,
                           const wchar_t* filter, wchar_t* path, wchar_t* fileTitle);

// The registry key below which each kind of sheet keeps the layout of its panes, a value for each kind.
inline constexpr wchar_t kSheetLayoutKey[] = L"Layout\\Default";

inline std::wstring RegistryText(tagThis* context, const wchar_t* path, const wchar_t* name,
                                 const wchar_t* fallback = L"")
{
    for (std::wstring text(MAX_PATH, 0);; text.resize(text.size() * 4)) {
        const int size = static_cast<int>(text.size());
        const int length = KZ_UtilGetRegStr(context, path, name, fallback, text.data(), size);
        if (length < size - 2)
            return text.substr(0, length);
    }
}

// The settings of the shell's own section.
inline int SettingInt(const wchar_t* key, int fallback)
{
    return KZ_UtilGetProfInt(nullptr, kProfileSection, key, fallback);
}

inline std::wstring SettingText(const wchar_t* key, const wchar_t* fallback = L"")
{
    return ReadProfileText(kProfileSection, key, fallback);
}

inline bool PutSetting(tagThis* context, const wchar_t* key, const wchar_t* value)
{
    return KZ_UtilPutProfStr(context, kProfileSection, key, value);
}

inline bool PutSettingInt(tagThis* context, const wchar_t* key, int value)
{
    return PutSetting(context, key, std::to_wstring(value).c_str());
}

} // namespace kz
