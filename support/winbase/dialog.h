#pragma once

#include <windows.h>

#include <prsht.h>
#include <unknwn.h>

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>

#include "kz/runtime/context.h"

namespace kz {

struct tagThis;

// Binds an object to a dialog or a property page. Whoever made the object owns it.
class KZDialog {
public:
    // The block's active sheet or frame, as the shell's site names it, owns the dialog.
    template <typename Block>
    KZDialog(Block* context, HINSTANCE module, UINT templateId = 0)
        : m_context(context), m_module(module), m_templateId(templateId), m_block(context)
    {
    }
    // A dialog of a platform library, which knows the runtime's record only.
    KZDialog(RuntimeContext* context, HINSTANCE module, UINT templateId = 0)
        : m_context(nullptr), m_module(module), m_templateId(templateId), m_block(context)
    {
    }
    KZDialog(std::nullptr_t, HINSTANCE module, UINT templateId = 0)
        : m_context(nullptr), m_module(module), m_templateId(templateId)
    {
    }
    KZDialog(const KZDialog&) = delete;
    KZDialog& operator=(const KZDialog&) = delete;
    virtual ~KZDialog() = default;

    virtual INT_PTR DoModal();
    // Modeless, and shown at once. Window() tells whether it worked.
    virtual HRESULT Create();
    // Nonzero when handled.
    virtual INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND Window() const { return m_window; }
    // The record that makes this object a page of a property sheet.
    PROPSHEETPAGEW AsPropertyPage();
    // In place of the context's active sheet or frame.
    void SetOwner(HWND owner) { m_owner = owner; }

protected:
    HWND Item(int id) const { return GetDlgItem(m_window, id); }
    LRESULT SendItem(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    std::wstring ItemText(int id) const;
    void SetItemText(int id, const std::wstring& text) const;
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked) const;
    void EnableItem(int id, bool enabled) const;
    void ShowItem(int id, bool shown) const;
    void FocusItem(int id) const;
    // Each item's tip is its own text, which a button that shows a picture does not show.
    void AddTips(std::initializer_list<int> ids) const;
    // For a notification: stores its answer and returns "handled".
    INT_PTR Reply(LRESULT answer) const;

    tagThis* m_context;
    HINSTANCE m_module;
    HWND m_window = nullptr;
    UINT m_templateId;

private:
    friend struct DialogDispatch;
    HWND Owner() const;

    HWND m_owner = nullptr;
    // The block as the shell's site takes it.
    IUnknown* m_block = nullptr;
};

// Runs a modal property sheet of the pages.
INT_PTR ShowPropertySheet(HWND owner, const std::wstring& caption, std::span<const PROPSHEETPAGEW> pages,
                          DWORD flags = 0, UINT startPage = 0, PFNPROPSHEETCALLBACK callback = nullptr);

extern "C" INT_PTR CALLBACK KZ_DialogBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
extern "C" INT_PTR CALLBACK KZ_PropertyPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kz
