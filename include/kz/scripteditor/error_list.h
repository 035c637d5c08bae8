#pragma once

// KZSCR170: the pane below a script editor that lists the messages of the last compile.

#include "kz/base.h"

namespace kz {

struct IQN_Editor;
struct tagThis;

struct IQN_Error : IUnknown {
    virtual HRESULT KZ_CALL FocusList() = 0;
    virtual HRESULT KZ_CALL ActivateList(BOOL active) = 0;
    virtual HRESULT KZ_CALL HasMessagesToShow(BOOL prompt, BOOL* has) = 0;
    // Ends the compile when it shows something. Ignored: the user accepts the warnings.
    virtual HRESULT KZ_CALL ShowCompileErrors(BOOL prompt, int* line, BOOL* ignored) = 0;
    // Takes that share of the rectangle's bottom; the height is 0 while the list is hidden.
    virtual HRESULT KZ_CALL LayoutList(int left, int top, int right, int bottom, int* height, int percent) = 0;
    virtual HRESULT KZ_CALL ShowList(BOOL show) = 0;
    virtual HRESULT KZ_CALL IsListVisible(BOOL* visible) = 0;
    virtual HRESULT KZ_CALL SelectLine(int line) = 0;
    virtual HRESULT KZ_CALL ClearList() = 0;
};
KZ_INTERFACE_ID(IQN_Error, "{2164D323-2311-11D2-BC2E-000086095DDA}")

// The flags are those of kz::message_flag.
KZ_API HRESULT CreateQNErrorService(tagThis* context, IQN_Editor* editor, BYTE messageFlags, HWND parent,
                                    const wchar_t* caption, IQN_Error** list);

} // namespace kz
