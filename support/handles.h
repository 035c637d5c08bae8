#pragma once

// Owners for Windows handles and for whatever else must be undone on the way out.

#include "kz/shared/memory.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kz {

template <auto Close>
struct Closer {
    template <typename T>
    void operator()(T* handle) const
    {
        Close(handle);
    }
};

template <typename Handle, auto Close>
using Unique = std::unique_ptr<std::remove_pointer_t<Handle>, Closer<Close>>;

using UniqueAccelerators = Unique<HACCEL, DestroyAcceleratorTable>;
using UniqueBitmap = Unique<HBITMAP, DeleteObject>;
using UniqueBrush = Unique<HBRUSH, DeleteObject>;
using UniqueCursor = Unique<HCURSOR, DestroyCursor>;
using UniqueDC = Unique<HDC, DeleteDC>;
using UniqueFont = Unique<HFONT, DeleteObject>;
using UniqueHandle = Unique<HANDLE, CloseHandle>;
using UniqueIcon = Unique<HICON, DestroyIcon>;
using UniqueImageList = Unique<HIMAGELIST, ImageList_Destroy>;
using UniqueMenu = Unique<HMENU, DestroyMenu>;
using UniqueModule = Unique<HMODULE, FreeLibrary>;
using UniquePen = Unique<HPEN, DeleteObject>;
using UniqueRegion = Unique<HRGN, DeleteObject>;
using UniqueRegistryKey = Unique<HKEY, RegCloseKey>;
using UniqueHeap = Unique<Heap*, shr_HeapDestroy>;

// CreateFile fails with a value of its own, not with null.
inline UniqueHandle AdoptFile(HANDLE file)
{
    return UniqueHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

inline void FreeHeapBlock(const void* block)
{
    shr_MemFree(nullptr, block);
}

// A block of shr_MemAlloc or shr_StrDup.
template <typename T>
using HeapBlock = std::unique_ptr<T, Closer<FreeHeapBlock>>;

// A block of shr_New.
template <typename T>
using SharedBlock = std::unique_ptr<T, Closer<shr_Delete>>;

// A copy of the text, ended by a null, in a block of shr_New that the receiver frees; null when there is no memory.
inline wchar_t* NewSharedText(std::wstring_view text)
{
    auto* copy = static_cast<wchar_t*>(shr_New((text.size() + 1) * sizeof(wchar_t)));
    if (copy) {
        std::copy(text.begin(), text.end(), copy);
        copy[text.size()] = L'\0';
    }
    return copy;
}

class NonCopyable {
protected:
    NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

template <typename Action>
class ScopeExit : NonCopyable {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ~ScopeExit()
    {
        if (m_armed)
            m_action();
    }
    void Dismiss() { m_armed = false; }

private:
    Action m_action;
    bool m_armed = true;
};

// Gives a variable a value for the length of a scope.
template <typename T>
class ScopedValue : NonCopyable {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : m_variable(variable), m_saved(std::exchange(variable, std::move(value)))
    {
    }
    ~ScopedValue() { m_variable = std::move(m_saved); }

private:
    T& m_variable;
    T m_saved;
};

class WindowDC : NonCopyable {
public:
    explicit WindowDC(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~WindowDC() { ReleaseDC(m_window, m_dc); }
    operator HDC() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

class PaintDC : NonCopyable {
public:
    explicit PaintDC(HWND window) : m_window(window) { BeginPaint(window, &m_paint); }
    ~PaintDC() { EndPaint(m_window, &m_paint); }
    operator HDC() const { return m_paint.hdc; }
    const RECT& Area() const { return m_paint.rcPaint; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
};

class SelectedObject : NonCopyable {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    ~SelectedObject() { SelectObject(m_dc, m_previous); }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

class WaitCursor : NonCopyable {
public:
    WaitCursor() : m_previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};

// Stops a window from painting, and repaints it at the end. Locks nest.
class RedrawLock : NonCopyable {
public:
    // WM_SETREDRAW would show a hidden window, and a locked one counts as hidden.
    explicit RedrawLock(HWND window) : m_window(GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE ? window : nullptr)
    {
        if (m_window)
            SendMessageW(m_window, WM_SETREDRAW, FALSE, 0);
    }
    ~RedrawLock()
    {
        if (!m_window)
            return;
        SendMessageW(m_window, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    // Null when the window was hidden, and so not locked.
    HWND Window() const { return m_window; }

private:
    HWND m_window;
};

} // namespace kz
