// One command of a sheet's menu, named by its identifier or by the path of menu texts that leads to it.

#include "kz/shell/toolbars.h"
#include "plugout/objects.h"
#include "support/text.h"

namespace kz::plugout {
namespace {

constexpr int kTextLength = 512;
constexpr int kItemTextLength = 100;
constexpr int kToolTipLength = 256;

// The command class's table goes on behind the library's members; clients that bind to the table keep this order.
struct IKZVSX_CommandTable : IKZVSX_Command {
    virtual HRESULT STDMETHODCALLTYPE Ready() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused2() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused3() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetText(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTextAgain(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused7() = 0;
};

} // namespace
} // namespace kz::plugout

__CRT_UUID_DECL(kz::plugout::IKZVSX_CommandTable, 0xe89803af, 0xdf2f, 0x4eee, 0x9b, 0xe7, 0x9e, 0xec, 0x5f, 0x72, 0x0e,
                0x08)

namespace kz::plugout {
namespace {

class CommandInfo final : public Automation<IKZVSX_CommandTable> {
public:
    HRESULT STDMETHODCALLTYPE Init(IUnknown* context, void* instance, HMENU menu, BSTR id, ULONG) override
    {
        const std::wstring name = TextOf(id);
        const long number = _wtol(name.c_str());
        return number != 0 ? InitByNumber(static_cast<tagThis*>(context), static_cast<HINSTANCE>(instance), menu,
                                          static_cast<UINT>(number))
                           : InitByPath(menu, name);
    }
    HRESULT STDMETHODCALLTYPE get_Enabled(LONG* enabled) override
    {
        if (!enabled)
            return E_POINTER;
        if (!m_ready)
            return E_UNEXPECTED;
        *enabled = (m_item.fState & (MFS_DISABLED | MFS_GRAYED)) == 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CommandGroup(BSTR*) override { return m_ready ? E_NOTIMPL : E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE get_CommandID(ULONG*) override { return m_ready ? E_NOTIMPL : E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE get_Checked(LONG* checked) override
    {
        if (!checked)
            return E_POINTER;
        if (!m_ready)
            return E_UNEXPECTED;
        *checked = static_cast<LONG>(m_item.fState & MFS_CHECKED);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CommandGroupGUID(GUID*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE Ready() override { return m_ready ? S_OK : E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE Unused2() override { return m_ready ? E_NOTIMPL : E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE Unused3() override { return m_ready ? E_NOTIMPL : E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE GetText(BSTR* text) override
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        if (!m_ready)
            return E_UNEXPECTED;
        *text = SysAllocString(m_text);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTextAgain(BSTR* text) override { return GetText(text); }
    HRESULT STDMETHODCALLTYPE Unused6() override { return m_ready ? E_NOTIMPL : E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE Unused7() override { return m_ready ? E_NOTIMPL : E_UNEXPECTED; }

private:
    // Texts are asked for as strings: the menus are drawn by the product, and an owner-drawn item's type data is no
    // text.
    bool ReadItem(HMENU menu, UINT item, bool byPosition, UINT mask, wchar_t* text)
    {
        m_item = {sizeof m_item};
        m_item.fMask = mask;
        m_item.dwTypeData = text;
        m_item.cch = kItemTextLength;
        return GetMenuItemInfoW(menu, item, byPosition, &m_item) != FALSE;
    }

    HRESULT InitByNumber(tagThis* context, HINSTANCE instance, HMENU menu, UINT command)
    {
        m_text[0] = 0;
        wchar_t itemText[kItemTextLength + 1] = {};
        if (!ReadItem(menu, command, false, MIIM_STRING | MIIM_FTYPE | MIIM_STATE, itemText))
            return E_INVALIDARG;
        m_ready = true;
        KZ_GetToolTip(context, instance, static_cast<CommandId>(LOWORD(command)), m_text, kToolTipLength);
        return S_OK;
    }

    HRESULT InitByPath(HMENU menu, const std::wstring& path)
    {
        HMENU current = menu;
        for (const std::wstring& piece : Split(path, L'.')) {
            if (piece.empty())
                continue;
            if (!current || !FindItem(current, piece))
                return E_INVALIDARG;
            current = m_item.hSubMenu;
        }
        m_ready = true;
        return S_OK;
    }

    bool FindItem(HMENU menu, const std::wstring& text)
    {
        const int count = GetMenuItemCount(menu);
        for (int position = 0; position < count; ++position) {
            wchar_t itemText[kItemTextLength + 1] = {};
            if (ReadItem(menu, position, true, MIIM_STRING | MIIM_FTYPE | MIIM_SUBMENU | MIIM_STATE, itemText)
                && text == itemText) {
                CopyText(m_text, text);
                return true;
            }
        }
        return false;
    }

    bool m_ready = false;
    wchar_t m_text[kTextLength] = {};
    MENUITEMINFOW m_item = {sizeof m_item};
};

} // namespace

HRESULT CreateCommandInfo(REFIID id, void** object, IUnknown* outer)
{
    return MakeObject<CommandInfo>(outer, id, object);
}

} // namespace kz::plugout
