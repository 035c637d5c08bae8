#pragma once

// What the frame, the sheets and the start-up ask of the workspace and its dialogs.

#include "kz/shell/workspace.h"

namespace kz {

// These report their own failures. They give S_OK when done and S_FALSE when cancelled or failed; New and Close give
// E_FAIL when the open workspace refuses to close. A null path asks for one, and opening an empty path gives a
// temporary workspace.
HRESULT KZ_SysNewWorkspace(tagThis* context, const wchar_t* path);
HRESULT KZ_SysOpenWorkspace(tagThis* context, const wchar_t* path);
HRESULT KZ_SysCloseWorkspace(tagThis* context);
HRESULT KZ_SysNewWorkspaceThenNewDlg(tagThis* context);
HRESULT KZ_SysNewWorkspaceThenAddTarget(tagThis* context);

enum class SelectMode { AddTarget, Application };
HRESULT KZ_SysAddTarget(tagThis* context, const wchar_t* path, SelectMode mode);

// Whether the file is that of a web or JSP target.
bool IsWebTargetFile(const wchar_t* path);

HRESULT KZ_SysShowIntroWindow(tagThis* context);

// Records the window, or null, as the active sheet of every context block, and makes its target active and current.
void KZ_SysSetMainWindow(IKZ_ServiceTable* services, HWND window);
void KZ_SysActivateWindowTarget(HWND window);

// So that the painters of a session that crashed are not reopened.
void ForgetWorkspacePainters(IKZ_ServiceTable* services, const wchar_t* workspacePath);

void KZ_SysNewDialog(tagThis* context, bool keepActiveTarget);
// Offers the Ravelin tools only.
void KZ_SysRunNewDialog(tagThis* context);

void KZ_OpenObjectDlg(tagThis* context);
void KZ_InheritObjectDlg(tagThis* context);
void KZ_RunObjectDlg(tagThis* context);

INT_PTR KZ_WorkspaceCleanUpDlg(tagThis* context);

HRESULT KZ_CreateWizardHelper(IKZ_ServiceTable* services);

} // namespace kz
