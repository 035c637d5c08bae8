#pragma once

#include <windows.h>

namespace kz {

// Binds an object to a window: routes the window's messages to it, hands a child's notifications back to the child's
// own object, and ends the object's life after the last message, even when a handler destroys its own window.
class KZWnd {
public:
    KZWnd();
    KZWnd(const KZWnd&) = delete;
    KZWnd& operator=(const KZWnd&) = delete;
    // An object that dies before its window lets go of it, and leaves it standing.
    virtual ~KZWnd();

    // The base passes the message to the procedure that Subclass replaced, or to the default one.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A message that the parent got about this window. True keeps it from the parent.
    virtual bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void OnAttach() {}
    // The window is gone. The base deletes the object if m_autoDelete is set.
    virtual void OnFinalMessage();

    // The background is a COLOR_ index; -1 means none.
    static HRESULT RegisterClass(const wchar_t* name, UINT style, HINSTANCE module, HICON icon, HCURSOR cursor,
                                 int background, int classExtra = 0, int windowExtra = 0);
    // The object of this module that is bound to the window, or null.
    static KZWnd* FromWindow(HWND window);

    // When it fails, the object stays the caller's to delete.
    HRESULT Create(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, int x, int y, int width,
                   int height, HWND parent, UINT_PTR menuOrId, HINSTANCE module);
    HRESULT Subclass(HWND window);
    HRESULT Unsubclass();

    // Null before the object is bound and after the final message.
    HWND Window() const { return m_window; }

protected:
    // "WND" while the object lives, "DES" once its destructor has run, for whoever inspects a dump.
    wchar_t m_tag[4] = L"WND";
    HWND m_window = nullptr;
    // Cleared by objects that are members, or that their owner deletes.
    bool m_autoDelete = true;

private:
    friend struct WindowDispatch;

    void Bind(HWND window);
    void Unbind();
    bool HoldsProperty() const;

    WNDPROC m_savedProcedure = nullptr;
    // A painter gets its sheet's messages too, from the shell's procedures. They do the default handling themselves.
    bool m_forwarded = false;
    bool m_destroyed = false;
    int m_depth = 0;
    // Points at a flag of the running dispatch, which must not touch the object once it is deleted.
    bool* m_deleted = nullptr;
};

// Set it just before somebody else creates a window with KZ_WndProc: the next unbound window takes the object.
extern KZWnd* g_pWaitingWnd;

extern "C" LRESULT CALLBACK KZ_WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kz
