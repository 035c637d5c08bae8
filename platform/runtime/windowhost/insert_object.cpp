#include "platform/runtime/windowhost/insert_object.h"

#include <windowsx.h>

#include <algorithm>

#include "kz/shared/dialogs.h"
#include "platform/runtime/windowhost/insert_object_ids.h"
#include "support/handles.h"
#include "support/result.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

struct Choice {
    std::vector<RegisteredObject> objects;
    CLSID chosen{};
};

bool HasSubkey(HKEY key, const wchar_t* name)
{
    HKEY found = nullptr;
    if (RegOpenKeyExW(key, name, 0, KEY_READ, &found) != ERROR_SUCCESS)
        return false;
    RegCloseKey(found);
    return true;
}

std::wstring DefaultText(HKEY key)
{
    DWORD size = 0;
    if (RegGetValueW(key, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(key, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, text.data(), &size) != ERROR_SUCCESS)
        return {};
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

void AddIfOffered(HKEY classes, const std::wstring& classText, bool controlsToo, std::vector<RegisteredObject>& found)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(classes, classText.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return;
    const UniqueRegistryKey key(opened);
    if (!HasSubkey(opened, L"Insertable") && !(controlsToo && HasSubkey(opened, L"Control")))
        return;
    RegisteredObject object{DefaultText(opened), {}};
    if (FAILED(CLSIDFromString(classText.c_str(), &object.classId)))
        return;
    if (object.name.empty())
        object.name = classText;
    found.push_back(std::move(object));
}

void Fill(HWND dialog, const Choice& choice)
{
    const HWND list = GetDlgItem(dialog, insert_object::List);
    for (size_t index = 0; index < choice.objects.size(); ++index)
        ListBox_SetItemData(list, ListBox_AddString(list, choice.objects[index].name.c_str()), index);
    ListBox_SetCurSel(list, 0);
    EnableWindow(GetDlgItem(dialog, IDOK), ListBox_GetCount(list) > 0);
}

bool Take(HWND dialog, Choice& choice)
{
    const HWND list = GetDlgItem(dialog, insert_object::List);
    const int selected = ListBox_GetCurSel(list);
    if (selected == LB_ERR)
        return false;
    choice.chosen = choice.objects[ListBox_GetItemData(list, selected)].classId;
    return true;
}

INT_PTR CALLBACK ChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* choice = reinterpret_cast<Choice*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        Fill(dialog, *FromParam<Choice>(lParam));
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wParam);
    const bool picked = id == IDOK || (id == insert_object::List && HIWORD(wParam) == LBN_DBLCLK);
    if (picked && Take(dialog, *choice))
        EndDialog(dialog, IDOK);
    else if (id == IDCANCEL)
        EndDialog(dialog, IDCANCEL);
    return TRUE;
}

} // namespace

std::vector<RegisteredObject> RegisteredObjects(bool controlsToo)
{
    std::vector<RegisteredObject> found;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return found;
    const UniqueRegistryKey classes(opened);
    std::wstring name(MAX_PATH, L'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        const LSTATUS status = RegEnumKeyExW(opened, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA) {
            name.resize(name.size() * 2);
            --index;
            continue;
        }
        if (status != ERROR_SUCCESS)
            break;
        AddIfOffered(opened, name.substr(0, length), controlsToo, found);
    }
    std::ranges::sort(found, {}, &RegisteredObject::name);
    return found;
}

HRESULT ChooseRegisteredObject(HWND owner, bool controlsToo, CLSID& chosen)
{
    Choice choice{RegisteredObjects(controlsToo), {}};
    const INT_PTR answer =
        shr_DialogBoxParam(ThisModule(), insert_object::Dialog, owner, ChooserProc, AsParam(&choice));
    if (answer == -1)
        return LastErrorResult();
    if (answer != IDOK)
        return S_FALSE;
    chosen = choice.chosen;
    return S_OK;
}

} // namespace kz::vm
