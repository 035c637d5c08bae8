// The grids that drop down from palette and colour buttons.

#include "kz/runtime/units.h"
#include "platform/runtime/toolbar/pictures.h"
#include "platform/runtime/toolbar/toolbar_manager.h"
#include "support/text.h"
#include "support/window.h"

#include <commdlg.h>

namespace kz {
namespace {

constexpr int kMargin = 3;

// A popup with cells in rows. It holds the mouse until one is chosen or the user goes elsewhere.
class DropDownGrid : public KZWnd {
public:
    void Open(const wchar_t* className, const std::wstring& title = {})
    {
        const int rows = (m_count + m_columns - 1) / m_columns;
        RECT rect = {0, 0, m_columns * m_cell.cx + 2 * kMargin, rows * m_cell.cy + 2 * kMargin};
        const POINT at = Position(rect);
        RegisterClass(className, CS_DROPSHADOW, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_WINDOW);
        if (FAILED(Create(className, title.c_str(), WS_POPUP, WS_EX_TOOLWINDOW, at.x, at.y, rect.right, rect.bottom,
                          m_manager.Frame(), 0, ThisModule())))
            return;
        ShowWindow(m_window, SW_SHOWNA);
        Track();
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT: OnPaint(); return 0;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_MOUSEMOVE:
            SetHot(CellAt(PointFrom(lParam)));
            m_manager.RelayToTip(m_window, PointFrom(lParam));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (CellAt(PointFrom(lParam)) == kNone)
                ReleaseCapture();
            return 0;
        case WM_LBUTTONUP: Finish(CellAt(PointFrom(lParam))); return 0;
        case WM_KEYDOWN: OnKey(wParam); return 0;
        default: return KZWnd::WindowProc(message, wParam, lParam);
        }
    }

protected:
    DropDownGrid(fn_toolthis& manager, const ToolbarDropDown& request, int count, int columns, SIZE cell)
        : m_manager(manager), m_request(request), m_count(count), m_columns(std::max(columns, 1)), m_cell(cell)
    {
        m_autoDelete = false;
    }

    virtual void DrawCell(HDC dc, int index, const RECT& rect, ToolbarLook::Pointer pointer) = 0;
    virtual std::wstring TipOf(int index) const = 0;
    virtual void OnHot(int /*index*/) {}
    virtual void Choose(int index) = 0;

    CommandId Button() const { return static_cast<CommandId>(m_request.header.idFrom); }
    HWND Owner() const
    {
        Toolbar* toolbar = m_manager.Find(GetDlgCtrlID(m_request.header.hwndFrom));
        return toolbar ? toolbar->Info().owner : m_manager.Frame();
    }

    fn_toolthis& m_manager;

private:
    static constexpr int kNone = -1;

    POINT Position(const RECT& own) const
    {
        const RECT& button = m_request.button;
        POINT at = {button.left, button.bottom};
        if (m_request.dock == ToolbarDock::Left)
            at = {button.right, button.top};
        else if (m_request.dock == ToolbarDock::Right)
            at = {button.left - own.right, button.top};
        else if (m_request.dock == ToolbarDock::Bottom)
            at.y = button.top - own.bottom;
        MONITORINFO monitor = {sizeof monitor};
        GetMonitorInfoW(MonitorFromRect(&button, MONITOR_DEFAULTTONEAREST), &monitor);
        return {std::min(at.x, monitor.rcWork.right - own.right), std::min(at.y, monitor.rcWork.bottom - own.bottom)};
    }

    // Like a menu, it takes the keys without taking the focus from the painter.
    void Track()
    {
        SetCapture(m_window);
        MSG message;
        while (GetCapture() == m_window) {
            if (!GetMessageW(&message, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST)
                message.hwnd = m_window;
            DispatchMessageW(&message);
        }
        m_manager.HideTip();
        DestroyWindow(m_window);
        if (m_chosen != kNone)
            Choose(m_chosen);
    }

    void Finish(int index)
    {
        m_chosen = index;
        if (index != kNone)
            ReleaseCapture();
    }

    RECT CellRect(int index) const
    {
        const POINT at = {kMargin + index % m_columns * m_cell.cx, kMargin + index / m_columns * m_cell.cy};
        return {at.x, at.y, at.x + m_cell.cx, at.y + m_cell.cy};
    }

    int CellAt(POINT point) const
    {
        for (int index = 0; index < m_count; ++index) {
            if (const RECT rect = CellRect(index); PtInRect(&rect, point))
                return index;
        }
        return kNone;
    }

    void SetHot(int index)
    {
        if (std::exchange(m_hot, index) == index)
            return;
        InvalidateRect(m_window, nullptr, TRUE);
        if (index == kNone)
            return m_manager.HideTip();
        m_manager.OfferTip(m_window, CellRect(index), TipOf(index));
        OnHot(index);
    }

    void OnKey(WPARAM key)
    {
        const std::pair<WPARAM, int> steps[] = {
            {VK_LEFT, -1}, {VK_RIGHT, 1}, {VK_UP, -m_columns}, {VK_DOWN, m_columns}};
        for (const auto& [arrow, step] : steps) {
            if (key == arrow)
                SetHot(m_hot == kNone ? 0 : std::clamp(m_hot + step, 0, m_count - 1));
        }
        if (key == VK_RETURN || key == VK_SPACE)
            Finish(m_hot);
        else if (key == VK_ESCAPE)
            ReleaseCapture();
    }

    void OnPaint()
    {
        const PaintDC dc(m_window);
        FrameColor(dc, ClientRect(m_window), GetSysColor(COLOR_BTNSHADOW));
        for (int index = 0; index < m_count; ++index)
            DrawCell(dc, index, CellRect(index),
                     index == m_hot ? ToolbarLook::Pointer::Over : ToolbarLook::Pointer::Away);
    }

    ToolbarDropDown m_request;
    int m_count;
    int m_columns;
    SIZE m_cell;
    int m_hot = kNone;
    int m_chosen = kNone;
};

class CommandGrid : public DropDownGrid {
public:
    CommandGrid(fn_toolthis& manager, const ToolbarDropDown& request, std::span<const ToolbarPaletteEntry> entries,
                int columns)
        : DropDownGrid(manager, request, static_cast<int>(entries.size()), columns, manager.Look().ButtonSize()),
          m_entries(entries)
    {
    }

private:
    ToolbarItem ItemAt(int index) const
    {
        const ToolbarPaletteEntry& entry = m_entries[index];
        return {.command = entry.command,
                .picture = entry.command,
                .text = OrEmpty(entry.text),
                .menuState = m_manager.MenuState(entry.command)};
    }

    void DrawCell(HDC dc, int index, const RECT& rect, ToolbarLook::Pointer pointer) override
    {
        ToolbarItem item = ItemAt(index);
        item.rect = rect;
        m_manager.Look().DrawButton(dc, item, pointer);
    }

    std::wstring TipOf(int index) const override { return ItemAt(index).Tip(); }
    void OnHot(int index) override { m_manager.ShowHelpFor(m_entries[index].command); }

    void Choose(int index) override
    {
        const ToolbarItem item = ItemAt(index);
        if (!item.IsEnabled())
            return;
        vm_ToolbarSetItem(&m_manager, Owner(), Button(), item.command, item.text.c_str());
        m_manager.SendCommand(item.command);
    }

    std::span<const ToolbarPaletteEntry> m_entries;
};

struct NamedColor {
    RuntimeColor value;
    const wchar_t* name;
};

constexpr RuntimeColor kAskUser = 0xFFFFFFFF;
constexpr NamedColor kColors[] = {
    {RGB(0, 0, 0), L"Black"},
    {RGB(255, 255, 255), L"White"},
    {RGB(128, 128, 128), L"Gray"},
    {RGB(192, 192, 192), L"Silver"},
    {RGB(128, 0, 0), L"Maroon"},
    {RGB(255, 0, 0), L"Red"},
    {RGB(128, 128, 0), L"Olive"},
    {RGB(255, 255, 0), L"Yellow"},
    {RGB(0, 128, 0), L"Green"},
    {RGB(0, 255, 0), L"Lime"},
    {RGB(0, 128, 128), L"Teal"},
    {RGB(0, 255, 255), L"Aqua"},
    {RGB(0, 0, 128), L"Navy"},
    {RGB(0, 0, 255), L"Blue"},
    {RGB(128, 0, 128), L"Purple"},
    {RGB(255, 0, 255), L"Fuchsia"},
    {RGB(166, 202, 240), L"Sky"},
    {RGB(192, 220, 192), L"Mint"},
    {RGB(255, 251, 240), L"Cream"},
    {color::WindowText, L"Window Text"},
    {color::Window, L"Window Background"},
    {color::ButtonFace, L"Button Face"},
    {color::AppWorkspace, L"Application Workspace"},
    {kAskUser, L"Other..."},
};

class ColorGrid : public DropDownGrid {
public:
    ColorGrid(fn_toolthis& manager, const ToolbarDropDown& request)
        : DropDownGrid(manager, request, std::size(kColors), kColumns, {kCellSize, kCellSize})
    {
    }

private:
    static constexpr int kColumns = 4;
    static constexpr int kCellSize = 24;

    void DrawCell(HDC dc, int index, const RECT& rect, ToolbarLook::Pointer pointer) override
    {
        m_manager.Look().DrawFace(dc, rect, pointer, false);
        const RECT swatch = m_manager.Look().PictureRect(rect);
        if (kColors[index].value == kAskUser)
            return DrawPicture(dc, {swatch.left, swatch.top}, vm_PictureIcon(cmd::ControlChangePalette), true);
        FillColor(dc, swatch, vm_ColorToRGB(kColors[index].value));
        FrameColor(dc, swatch, GetSysColor(COLOR_BTNSHADOW));
    }

    std::wstring TipOf(int index) const override { return kColors[index].name; }

    void Choose(int index) override
    {
        static COLORREF s_customColors[16];
        CHOOSECOLORW dialog = {sizeof dialog,        m_manager.Frame(), nullptr,
                               kColors[index].value, s_customColors,    CC_FULLOPEN};
        if (kColors[index].value == kAskUser && !ChooseColorW(&dialog))
            return;
        vm_ToolbarSetColors(&m_manager, Owner(), Button(), dialog.rgbResult);
        m_manager.SendColor(Button(), dialog.rgbResult);
    }
};

} // namespace

void vm_ToolbarDropColors(fn_toolthis* manager, const ToolbarDropDown* request)
{
    ColorGrid(*manager, *request).Open(L"Well32_100");
}

void vm_ToolbarDropNamedPalette(fn_toolthis* manager, const ToolbarDropDown* request, const wchar_t* name)
{
    constexpr size_t kLongestName = 10;
    ColorGrid(*manager, *request).Open(L"CPalette32_100", std::wstring(OrEmpty(name)).substr(0, kLongestName));
}

void vm_ToolbarDropPalette(fn_toolthis* manager, const ToolbarDropDown* request, const ToolbarPaletteEntry* entries,
                           int count, int columns)
{
    if (count > 0)
        CommandGrid(*manager, *request, {entries, static_cast<size_t>(count)}, columns).Open(L"ButtonDD32_100");
}

} // namespace kz
