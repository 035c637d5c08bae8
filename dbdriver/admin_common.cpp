// The administration dialogs' shared parts: the registry of open dialogs and the lists and statements they use.

#include "dbdriver/admin.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/layer.h"
#include "kz/shared/memory.h"
#include "support/text.h"

#include <algorithm>
#include <cwchar>
#include <memory>

namespace kz::qvj::admin {

using namespace db;
namespace {

// The open dialogs, keyed by their window; they all run on the host's user-interface thread.
std::vector<std::unique_ptr<DialogState>>& Registry()
{
    static std::vector<std::unique_ptr<DialogState>> registry;
    return registry;
}

} // namespace

DialogState* CreateState(tagDBRequest* request, HWND window)
{
    auto state = std::make_unique<DialogState>();
    state->request = request;
    state->window = window;
    Registry().push_back(std::move(state));
    return Registry().back().get();
}

DialogState* FindState(HWND window)
{
    for (const auto& state : Registry())
        if (state->window == window)
            return state.get();
    return nullptr;
}

void DestroyState(HWND window)
{
    auto& registry = Registry();
    const auto found =
        std::find_if(registry.begin(), registry.end(), [window](const auto& state) { return state->window == window; });
    if (found == registry.end())
        return;
    DialogState* state = found->get();
    if (state->tables)
        db::shr_DbTableListFree(state->request->heap, state->tables);
    // Typed passwords leave memory with the dialog.
    for (LoginEntry& login : state->logins)
        std::fill(login.password.begin(), login.password.end(), L'\0');
    registry.erase(found);
}

INT_PTR StateDialogFrame(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DialogInit init, INT_PTR initAnswer,
                         DialogCommand command)
{
    switch (message) {
    case WM_INITDIALOG: init(dialog, reinterpret_cast<tagDBRequest*>(lParam)); return initAnswer;
    case WM_COMMAND: {
        DialogState* state = FindState(dialog);
        return state ? command(dialog, state, wParam) : 0;
    }
    case WM_NCDESTROY: DestroyState(dialog); return 0;
    default: return 0;
    }
}

INT_PTR ChildDialogFrame(HWND dialog, UINT message, WPARAM wParam, const ChildDialog& child)
{
    DialogState* state = FindState(GetWindow(dialog, GW_OWNER));
    if (message == WM_INITDIALOG) {
        if (child.filledEdit)
            EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        if (state)
            child.init(dialog, state);
        InitDefault(dialog);
        return 1;
    }
    if (message != WM_COMMAND)
        return 0;
    const int id = LOWORD(wParam);
    if (child.filledEdit && id == child.filledEdit) {
        if (HIWORD(wParam) == EN_CHANGE)
            EnableOkWhenFilled(dialog, id);
        return 1;
    }
    if (id == IDOK) {
        if (state)
            child.ok(dialog, state);
        return 1;
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return 1;
    }
    return state && child.command ? child.command(dialog, state, wParam) : 0;
}

void EnableOkWhenFilled(HWND dialog, int edit)
{
    EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLengthW(GetDlgItem(dialog, edit)) > 0);
}

void InitDefault(HWND dialog)
{
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT area{}, own{};
    if (owner && IsWindowVisible(owner))
        GetWindowRect(owner, &area);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(dialog, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    int x = area.left + (area.right - area.left - width) / 2;
    int y = area.top + (area.bottom - area.top - height) / 2;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int RunDialog(int templateId, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    return static_cast<int>(DialogBoxParamW(Module(), MAKEINTRESOURCEW(templateId), owner, procedure, parameter));
}

std::wstring LoadText(UINT id)
{
    const wchar_t* text = nullptr;
    const int length = LoadStringW(Module(), id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

std::wstring ItemText(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthW(item);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(item, text.data(), length + 1);
    text.resize(wcslen(text.c_str()));
    return text;
}

std::wstring ListText(HWND list, int index)
{
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::wstring SelectedText(HWND dialog, int listId)
{
    HWND list = GetDlgItem(dialog, listId);
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? std::wstring() : ListText(list, static_cast<int>(index));
}

void ShowError(HWND owner, const tagDBRequest* request, const std::wstring& caption)
{
    MessageBoxW(owner, request->messageText, caption.c_str(), MB_OK | MB_ICONERROR);
}

void ShowAdminError(HWND owner, const tagDBRequest* request)
{
    ShowError(owner, request, LoadText(IDS_QVJ_ADMIN_CAPTION));
}

bool ListQuery(tagDBRequest* request, const std::wstring& text, int columns, const RowSink& onRow)
{
    request->errorCode = 0;
    request->messageText[0] = 0;
    if (!EnsureCatalog(request))
        return false;
    struct Context {
        const RowSink* sink;
        int columns;
    } context{&onRow, columns};
    return QueryRows(
        request, text, columns,
        [](void* target, const std::wstring* values, const bool*) {
            const auto* into = static_cast<Context*>(target);
            (*into->sink)(std::vector<std::wstring>(values, values + into->columns));
        },
        &context);
}

bool Execute(tagDBRequest* request, const std::wstring& text, bool withTrace)
{
    request->errorCode = 0;
    request->messageText[0] = 0;
    ExecuteNonSelect(request, text, withTrace);
    return request->errorCode == 0;
}

bool UseDatabase(tagDBRequest* request, const std::wstring& database)
{
    request->errorCode = 0;
    request->messageText[0] = 0;
    if (!request->connection || request->connection->porthold || database.empty())
        return true;
    ExecuteNonSelect(request, L"use " + QuoteName(database) + L" ");
    if (request->errorCode)
        return false;
    // Another database has catalog views of its own.
    ForgetCatalog(request->connection);
    return EnsureCatalog(request);
}

void UseOwnDatabase(tagDBRequest* request)
{
    if (request->databaseName && *request->databaseName)
        UseDatabase(request, request->databaseName);
}

bool DatabaseNames(tagDBRequest* request, std::vector<std::wstring>* names)
{
    request->errorCode = 0;
    DatabaseList(request);
    auto* block = reinterpret_cast<wchar_t*>(request->result);
    request->result = 0;
    if (request->errorCode)
        return false;
    if (block) {
        for (const wchar_t* name = block; *name; name += wcslen(name) + 1)
            names->emplace_back(name);
        // The block came from the driver itself, not through the layer: it is freed as the heap block it is.
        shr_MemFree(request->heap, block);
    }
    return true;
}

bool GroupNames(tagDBRequest* request, std::vector<std::wstring>* groups)
{
    return ListQuery(request, L"exec sp_helpgroup", 1,
                     [groups](const std::vector<std::wstring>& row) { groups->push_back(row[0]); });
}

bool ReadUsers(tagDBRequest* request, bool skipOwn, std::vector<UserEntry>* users)
{
    const std::wstring own = request->userName ? request->userName : L"";
    return ListQuery(request, L"exec sp_helpuser ", 4, [&](const std::vector<std::wstring>& row) {
        std::wstring user = row[0];
        if (skipOwn) {
            while (!user.empty() && user.back() == L' ')
                user.pop_back();
            if (user == L"dbo" || user == own)
                return;
        }
        users->push_back({user, row[2], row[3]});
    });
}

void FillGrantees(DialogState* state, HWND list)
{
    tagDBRequest* request = state->request;
    std::vector<std::wstring> groups;
    WaitCursor wait;
    if (!GroupNames(request, &groups)) {
        ShowAdminError(state->window, request);
        return;
    }
    state->users.clear();
    if (!ReadUsers(request, true, &state->users)) {
        ShowAdminError(state->window, request);
        return;
    }
    for (const std::wstring& group : groups) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group.c_str()));
        for (const UserEntry& user : state->users)
            if (user.group == group) {
                const std::wstring entry = L"  " + user.user;
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
            }
    }
}

const UserEntry* UserOfEntry(const DialogState* state, const std::wstring& entry)
{
    if (entry.empty() || entry[0] != L' ')
        return nullptr;
    const std::wstring name = entry.size() >= 2 ? entry.substr(2) : std::wstring();
    for (const UserEntry& user : state->users)
        if (user.user == name)
            return &user;
    return nullptr;
}

bool IsPublic(std::wstring_view name)
{
    return EqualsNoCase(name, L"public");
}

std::wstring DoubleQuoted(std::wstring_view text)
{
    return L"\"" + ReplaceAll(text, L"\"", L"\"\"") + L"\"";
}

void CopyName(wchar_t (&target)[kAdminNameLength], std::wstring_view text)
{
    const size_t length = std::min(text.size(), static_cast<size_t>(kAdminNameLength - 1));
    std::copy_n(text.data(), length, target);
    target[length] = 0;
}

} // namespace kz::qvj::admin
