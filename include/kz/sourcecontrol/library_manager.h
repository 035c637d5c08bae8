#pragma once

// What the library manager offers the source-control library: CreateSourceControlInterface(kind) of KZLIB170 makes
// one of three objects, each released through its last operation. Items are the system tree's items, objects the
// service containers that come with each command.

#include "kz/base.h"

namespace kz {

using SccTextCallback = int(__cdecl*)(const wchar_t* text, void* context);

// Kind 0: the dialogs, and the actions of a tree item.
struct ISccLibraryManagerDialogs {
    virtual HRESULT KZ_CALL EnumActions(void* item, void** actions) = 0;
    virtual HRESULT KZ_CALL EnumGitActions(void* item, void** actions) = 0;
    virtual HRESULT KZ_CALL EnumSvnActions(void* item, void** actions) = 0;
    virtual int KZ_CALL ShowSelectionDialog(void* taskData, wchar_t* comment, int size, void* object,
                                            const wchar_t* title, int dialogId) = 0;
    virtual int KZ_CALL ShowCredentialDialog(HWND owner, int type, void* records, const wchar_t* title) = 0;
    virtual int KZ_CALL ShowConnectDialog(HWND owner, int type, void* records, const wchar_t* title) = 0;
    virtual int KZ_CALL ShowInputDialog(wchar_t* text, int size, int* value, INT_PTR argument, void* services,
                                        const wchar_t* title, const wchar_t* secondText, int dialogId) = 0;
    virtual int KZ_CALL ShowConfirmDialog(const wchar_t* text, INT_PTR argument, const wchar_t* title,
                                          const wchar_t* secondText, int dialogId) = 0;
    virtual int KZ_CALL ShowSettingsDialog(HWND owner, void* object, int type) = 0;
    virtual int KZ_CALL ShowAuthorDialog(HWND owner, wchar_t* author, int authorSize, wchar_t* email, int emailSize,
                                         int flags) = 0;
    virtual int KZ_CALL LoadText(wchar_t* text, int size, int id) = 0;
    virtual void KZ_CALL Release() = 0;
};

// Kind 1: what the system tree's items stand for.
struct ISccLibraryManagerSelection {
    virtual int KZ_CALL ItemFilePath(void* object, void* tree, void* item, wchar_t* path, int size) = 0;
    virtual int KZ_CALL CollectSelectedPaths(void* object, void* tree, void* selection, SccTextCallback add,
                                             void* paths, int* kind) = 0;
    virtual int KZ_CALL ItemPath(void* item, wchar_t* path) = 0;
    virtual int KZ_CALL IsWorkspaceItem(void* item) = 0;
    virtual int KZ_CALL IsTargetItem(void* item) = 0;
    virtual int KZ_CALL QueryProxy(wchar_t* server, int serverSize, int* port, wchar_t* user, int userSize,
                                   wchar_t* password, int passwordSize, int* flag) = 0;
    virtual int KZ_CALL ItemSelection(void* item, void** selection) = 0;
    virtual int KZ_CALL Reserved() = 0;
    virtual void KZ_CALL Release() = 0;
};

// Kind 2: the libraries and their objects.
struct ISccLibraryManagerLibraries {
    virtual int KZ_CALL DecomposeLibrary(const wchar_t* library, const wchar_t* folder, int* code, int flags) = 0;
    virtual void KZ_CALL NotifyItem(void* object, int mode, const wchar_t* text, const wchar_t* secondText) = 0;
    virtual int KZ_CALL ExportObject(const wchar_t* library, const wchar_t* fileName, const wchar_t* folder, int size,
                                     int* code, int reserved, int flags) = 0;
    virtual int KZ_CALL ImportObject(const wchar_t* file, const wchar_t* library, int* code, INT_PTR value,
                                     const wchar_t* data) = 0;
    virtual int KZ_CALL Reserved() = 0;
    virtual int KZ_CALL ListFolderLibraries(const wchar_t* path, SccTextCallback callback) = 0;
    virtual int KZ_CALL ListTargetLibraries(const wchar_t* path, SccTextCallback callback) = 0;
    virtual int KZ_CALL ListObjects(const wchar_t* library, SccTextCallback callback, void* names) = 0;
    virtual int KZ_CALL Reserved2() = 0;
    virtual void KZ_CALL Release() = 0;
};

KZ_API void* CreateSourceControlInterface(int kind);

} // namespace kz
