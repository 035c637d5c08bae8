#pragma once

// What the platform needs of the program that stands on it: message boxes, the status text, the output window's tabs,
// the recent lists. The shell sets its site at start and clears it at the end; a platform library does without one
// when there is none, as under library access.

#include "kz/shared/string_object.h"

namespace kz {

enum class OutputTab { Default = 0, Errors = 1, Warnings = 2 };

// `context` is the context block of the target that the request is about.
struct IKZ_ShellSite : IUnknown {
    // Owned by `owner`, or else by the frame; the product's name is the caption.
    virtual int KZ_CALL ShowMessage(HWND owner, const wchar_t* text, UINT type) = 0;
    // The frame's status text; null shows the shell's "Ready".
    virtual void KZ_CALL SetStatusText(IUnknown* context, const wchar_t* text) = 0;
    virtual const wchar_t* KZ_CALL OutputTabName(OutputTab tab) = 0;
    // The messages of the context's last compile: in the output window, or in a list owned by `owner` (null: the frame)
    // outside the IDE.
    virtual void KZ_CALL ShowCompilerMessages(IUnknown* context, HWND owner) = 0;
    // "2 Errors and 1 Warning." or "Succeeded"; left as it is outside the IDE.
    virtual void KZ_CALL CompilerStatus(IUnknown* context, IKZ_String** status) = 0;
    virtual void KZ_CALL AddApplicationToRecent(IUnknown* context) = 0;
    // The target's library list has changed to `libraryList`: whoever shows the workspace hears of it, and the projects
    // registered for the target follow when asked to.
    virtual void KZ_CALL LibraryListChanged(IUnknown* context, const wchar_t* libraryList, BOOL syncProjects) = 0;
    // The file of the target whose block the context is; empty for a temporary target and outside a target.
    virtual void KZ_CALL TargetFile(IUnknown* context, IKZ_String** path) = 0;
    // What owns a dialog of the context's: its active sheet, else the frame.
    virtual HWND KZ_CALL DialogOwner(IUnknown* context) = 0;
    // Before a compile whose messages ShowCompilerMessages shows: clears the output and closes the tabs of the last
    // compile's errors and warnings, when the user has chosen to have the output cleared.
    virtual void KZ_CALL ClearCompilerOutput(IUnknown* context) = 0;
    // The frame, which owns a dialog that is given no owner.
    virtual HWND KZ_CALL FrameWindow() = 0;
    // An object was saved under this name into this library: the recent lists and the system tree hear of it once the
    // save is over. `painterCommand` is the command of the object's painter.
    virtual void KZ_CALL ObjectSaved(const wchar_t* name, const wchar_t* library, CommandId painterCommand) = 0;
    // The product's name, as the frame's caption and the heads of its dialogs show it.
    virtual const wchar_t* KZ_CALL ProductName() = 0;
    // A number of the shell's own settings, and a text written into them; a write is announced to the open painters.
    virtual int KZ_CALL SettingInt(const wchar_t* key, int fallback) = 0;
    virtual BOOL KZ_CALL PutSetting(IUnknown* context, const wchar_t* key, const wchar_t* value) = 0;
    // The shell's file dialogs. `path` has MAX_PATH characters: it holds the name to start with and receives the chosen
    // one. The parts of `filter` are separated by commas. False when the user cancels.
    virtual BOOL KZ_CALL AskForFileToOpen(IUnknown* context, HWND owner, const wchar_t* title,
                                          const wchar_t* defaultExtension, const wchar_t* filter, wchar_t* path) = 0;
    virtual BOOL KZ_CALL AskForFileToSave(IUnknown* context, HWND owner, const wchar_t* title,
                                          const wchar_t* defaultExtension, const wchar_t* filter, wchar_t* path) = 0;
    // Writes a new target file of the application, whose library list is its library alone.
    virtual HRESULT KZ_CALL WriteTargetFile(IUnknown* context, const wchar_t* path, const wchar_t* library,
                                            const wchar_t* application) = 0;
    // Adds the target of this file to the workspace; without a path the user browses for a target or an application.
    // The shell reports its own failures.
    virtual HRESULT KZ_CALL AddTargetToWorkspace(IUnknown* context, const wchar_t* path) = 0;
    // Whether a painter of an object of the context's target is open.
    virtual BOOL KZ_CALL IsObjectPainterOpen(IUnknown* context) = 0;
    // Opens what the URL names, as a link in the IDE does; the shell says why when it cannot.
    virtual HRESULT KZ_CALL OpenEntry(IUnknown* context, const wchar_t* url) = 0;
};
KZ_INTERFACE_ID(IKZ_ShellSite, "{4807C4CB-3A00-41B5-A2EA-D16E898F83DF}")

// The site is borrowed: whoever sets it keeps it alive until it sets null.
KZ_API void shr_SetShellSite(IKZ_ShellSite* site);
KZ_API IKZ_ShellSite* shr_GetShellSite();

} // namespace kz
