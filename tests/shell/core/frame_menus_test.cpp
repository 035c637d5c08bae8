#include "kz/runtime/commands.h"
#include "kz/runtime/toolbar.h"
#include "kz/shared/menu_renderer.h"
#include "kz/shell/frame.h"
#include "kz/shell/settings.h"
#include "kz/shell/settings_dialogs.h"
#include "kz/shell/version.h"
#include "platform/library/dialog_ids.h"
#include "shell/core/sheet.h"
#include "shell/tools/tool_ids.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/input.h"
#include "tests/shell/probe_painter.h"

#include <vector>

namespace kz::test {
namespace {

using FrameMenus = ShellTest;

constexpr wchar_t kDropDownClass[] = L"#32768";

// The Tools item of the frame's menu bar, as the screen shows it.
struct BarItem {
    RECT rect{};

    // Lit and unlit items differ in this pixel, where no letter is drawn.
    COLORREF Edge() const { return GetPixel(WindowDC(nullptr), rect.left + 2, (rect.top + rect.bottom) / 2); }
    POINT Middle() const { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }
};

BarItem ToolsItem(HWND frame)
{
    BarItem item;
    GetMenuItemRect(frame, GetMenu(frame), 2, &item.rect);
    return item;
}

bool IsDrawnByTheRenderer(HMENU menu, int position)
{
    MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_FTYPE};
    return GetMenuItemInfoW(menu, position, TRUE, &item) && item.fType & MFT_OWNERDRAW;
}

wchar_t MnemonicOf(const std::wstring& text)
{
    const size_t at = text.find(L'&');
    return at + 1 < text.size() ? text[at + 1] : 0;
}

// Each drop-down of the bar, opened by its mnemonic, shows and is seen.
void OpenEachDropDown(const Control& frame, const std::wstring& name)
{
    const HMENU bar = GetMenu(frame);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        const std::wstring title = MenuItemText(bar, position, true);
        ASSERT_TRUE(IsDrawnByTheRenderer(bar, position)) << title;
        frame.Post(WM_SYSCOMMAND, SC_KEYMENU, MnemonicOf(title));
        EXPECT_EVENTUALLY(IsWindowVisible(FindWindowW(kDropDownClass, nullptr)));
        const HWND dropDown = FindWindowW(kDropDownClass, nullptr);
        EXPECT_GT(Width(ClientRect(dropDown)), 100) << title;
        SaveScreenshot(Format(L"frame_menu_%s_%d", name, position));
        Press(VK_ESCAPE);
        Press(VK_ESCAPE);
        EXPECT_EVENTUALLY(!IsWindowVisible(FindWindowW(kDropDownClass, nullptr)));
    }
}

TEST_F(FrameMenus, EveryDropDownOfTheFrameAndOfASheetIsDrawnByTheRenderer)
{
    OpenEachDropDown(ide.Frame(), L"frame");
    const auto painter = OpenPainter(L"probe");
    ide.Settle();
    OpenEachDropDown(ide.Frame(), L"sheet");
}

// The pixels of a drop-down's item as the renderer draws it, with the command it has.
std::vector<DWORD> DrawnItem(HMENU menu, int position)
{
    constexpr int kWidth = 200, kHeight = 24;
    MENUITEMINFOW data{.cbSize = sizeof data, .fMask = MIIM_DATA};
    EXPECT_TRUE(GetMenuItemInfoW(menu, position, TRUE, &data));
    const BITMAPINFO format = {{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB}};
    DWORD* pixels = nullptr;
    const UniqueBitmap bitmap(
        CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0));
    const UniqueDC dc(CreateCompatibleDC(nullptr));
    const SelectedObject selected(dc.get(), bitmap.get());
    const DRAWITEMSTRUCT request{.CtlType = ODT_MENU,
                                 .itemID = GetMenuItemID(menu, position),
                                 .itemAction = ODA_DRAWENTIRE,
                                 .hwndItem = reinterpret_cast<HWND>(menu),
                                 .hDC = dc.get(),
                                 .rcItem = {0, 0, kWidth, kHeight},
                                 .itemData = data.dwItemData};
    EXPECT_TRUE(shr_MenuOnDrawItem(&request));
    GdiFlush();
    return {pixels, pixels + kWidth * kHeight};
}

// Whether the item is drawn with a picture: whether it looks different once its command is one that has none.
bool ShowsAPicture(HMENU menu, int position)
{
    constexpr UINT kWithoutPicture = 0xFFF0;
    const UINT command = GetMenuItemID(menu, position);
    const std::vector<DWORD> drawn = DrawnItem(menu, position);
    MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_ID, .wID = kWithoutPicture};
    SetMenuItemInfoW(menu, position, TRUE, &item);
    const std::vector<DWORD> plain = DrawnItem(menu, position);
    item.wID = command;
    SetMenuItemInfoW(menu, position, TRUE, &item);
    return drawn != plain;
}

// Some ids only lend their pictures to other commands' buttons, and a painter's own command may have such an id: its
// item shows no picture that stands for something else.
TEST_F(FrameMenus, AnItemShowsThePictureOfItsOwnCommandAndNotOneThatItsIdLends)
{
    const auto painter = OpenPainter(L"probe");
    ide.Settle();
    ide.Run([](tagThis* context) {
        const HMENU bar = GetMenu(context->hwndFrame);
        HMENU edit = nullptr;
        for (int position = 0; position < GetMenuItemCount(bar); ++position) {
            if (MenuItemText(bar, position, true) == L"&Edit")
                edit = GetSubMenu(bar, position);
        }
        ASSERT_TRUE(edit);
        const auto at = [edit](UINT command) {
            for (int position = 0; position < GetMenuItemCount(edit); ++position) {
                if (GetMenuItemID(edit, position) == command)
                    return position;
            }
            return -1;
        };
        ASSERT_GE(at(cmd::Copy), 0);
        ASSERT_GE(at(lent_picture::Close), 0);
        EXPECT_TRUE(ShowsAPicture(edit, at(cmd::Copy)));
        EXPECT_FALSE(ShowsAPicture(edit, at(lent_picture::Close)));
    });
}

TEST_F(FrameMenus, DrawnItemsKeepTheirTextsAndMnemonics)
{
    const HMENU bar = GetMenu(ide.Frame());
    const HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(MenuItemText(bar, 0, true), L"&File");
    const int exit = GetMenuItemCount(file) - 1;
    ASSERT_EQ(GetMenuItemID(file, exit), cmd::Exit);
    EXPECT_TRUE(IsDrawnByTheRenderer(file, exit));
    EXPECT_EQ(MenuItemText(file, exit, true), L"E&xit\tAlt+F4");

    // Where the system cannot find a mnemonic among items that it does not draw, the frame finds it.
    EXPECT_EQ(ide.Frame().Send(WM_MENUCHAR, MAKEWPARAM(L'X', MF_POPUP), AsParam(file)), MAKELRESULT(exit, MNC_EXECUTE));
    EXPECT_EQ(ide.Frame().Send(WM_MENUCHAR, MAKEWPARAM(L'f', 0), AsParam(bar)), MAKELRESULT(0, MNC_EXECUTE));
    EXPECT_EQ(ide.Frame().Send(WM_MENUCHAR, MAKEWPARAM(L'&', 0), AsParam(bar)), MAKELRESULT(0, MNC_IGNORE));
    EXPECT_EQ(ide.Frame().Send(WM_MENUCHAR, MAKEWPARAM(L'q', MF_POPUP), AsParam(file)), MAKELRESULT(0, MNC_IGNORE));
}

TEST_F(FrameMenus, TheBarItemUnderTheMouseIsDrawnHot)
{
    const BarItem tools = ToolsItem(ide.Frame());
    ASSERT_GT(tools.rect.right, tools.rect.left);
    const COLORREF cold = tools.Edge();
    MoveMouseTo(tools.Middle());
    EXPECT_EVENTUALLY(tools.Edge() != cold);
    SaveScreenshot(L"frame_menu_hot");
    MoveMouseTo({tools.rect.left, tools.rect.bottom + 200});
    EXPECT_EVENTUALLY(tools.Edge() == cold);
}

TEST_F(FrameMenus, AMenuThatClosesLeavesItsBarItemColdAndTheStatusReady)
{
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    const BarItem tools = ToolsItem(ide.Frame());
    ASSERT_GT(tools.rect.right, tools.rect.left);
    const COLORREF cold = tools.Edge();
    ClickAt(tools.Middle());
    EXPECT_EVENTUALLY(IsWindowVisible(FindWindowW(kDropDownClass, nullptr)));
    const RECT dropDown = ScreenRect(FindWindowW(kDropDownClass, nullptr));
    MoveMouseTo({dropDown.left + 20, dropDown.top + 10});
    EXPECT_EVENTUALLY(status.Text() != L"Ready");
    // The mouse leaves the bar while the drop-down holds it.
    MoveMouseTo({dropDown.right + 200, dropDown.bottom + 100});
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    EXPECT_EVENTUALLY(!IsWindowVisible(FindWindowW(kDropDownClass, nullptr)));
    EXPECT_EVENTUALLY(tools.Edge() == cold);
    EXPECT_BECOMES(status.Text(), L"Ready");

    // The same when the menu ends in one of its commands, chosen by the keyboard.
    ide.Frame().Post(WM_SYSCOMMAND, SC_KEYMENU, L'w');
    EXPECT_EVENTUALLY(IsWindowVisible(FindWindowW(kDropDownClass, nullptr)));
    Press(VK_DOWN);
    EXPECT_EVENTUALLY(status.Text() != L"Ready");
    Press(VK_RETURN);
    EXPECT_EVENTUALLY(!IsWindowVisible(FindWindowW(kDropDownClass, nullptr)));
    EXPECT_BECOMES(status.Text(), L"Ready");
}

TEST_F(FrameMenus, ASheetsCommandShowsItsHelpForAMomentAndThenReady)
{
    const auto painter = OpenPainter(L"probe");
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    Control(painter->Sheet()).Post(WM_COMMAND, cmd::About);
    EXPECT_EVENTUALLY(status.Text() != L"Ready");
    EXPECT_BECOMES(status.Text(), L"Ready");
}

TEST_F(FrameMenus, AMenuResetRestartsTheActiveSheetsTickAndNoOtherTimer)
{
    const auto threadTimerPending = [] {
        Sleep(120);
        MSG message;
        for (int each = 0; each < 100 && PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE); ++each) {
            if (!message.hwnd)
                return true;
        }
        return false;
    };
    // Without a sheet there is no window to tick, and a reset must not leave timers behind that flood the queue.
    ide.Run([&](tagThis* context) {
        ASSERT_EQ(context->hwndActiveSheet, nullptr);
        for (int reset = 0; reset < 50; ++reset)
            ResetFrameMenus(context);
        EXPECT_FALSE(threadTimerPending());
    });
    const auto painter = OpenPainter(L"probe");
    ide.Run([&](tagThis* context) {
        ASSERT_TRUE(KillTimer(painter->Sheet(), kSheetTimer));
        ResetFrameMenus(context);
        EXPECT_TRUE(KillTimer(painter->Sheet(), kSheetTimer));
        ResetFrameMenus(context);
    });
}

TEST_F(FrameMenus, TheAboutBoxShowsTheVersionLineOfTheBanner)
{
    ide.Frame().Post(WM_COMMAND, cmd::About);
    const Control about = WaitForDialog(L"A development environment");
    EXPECT_EQ(about.Item(headed_dialog::Version).Text(), kVersionLine);
    about.Push(L"OK");
}

// Opened with its flag set, the box writes its texts in the caption's text colour on the button face.
TEST_F(FrameMenus, TheFlaggedAboutBoxColoursItsTexts)
{
    ide.Run([](tagThis* context) {
        AboutParameter parameter = {TRUE, context};
        const HWND box = CreateDialogParamW(GetModuleHandleW(L"kzsys170.dll"), MAKEINTRESOURCEW(tool_dialog::About),
                                            context->hwndFrame, KZ_AboutDlg, AsParam(&parameter));
        ASSERT_NE(box, nullptr);
        const UniqueDC dc(CreateCompatibleDC(nullptr));
        EXPECT_NE(SendMessageW(box, WM_CTLCOLOREDIT, AsParam(dc.get()), 0), 0);
        EXPECT_EQ(GetTextColor(dc.get()), GetSysColor(COLOR_CAPTIONTEXT));
        EXPECT_EQ(GetBkColor(dc.get()), GetSysColor(COLOR_BTNFACE));
        DestroyWindow(box);
    });
}

// The about box's read-only text: it takes a text and a selection, but no typing, no editing keys and no private
// messages, and shows the arrow over it.
TEST_F(FrameMenus, TheAboutTextRefusesEditing)
{
    ide.Run([](tagThis*) {
        struct Edit {
            HWND window = CreateWindowExW(0, L"EDIT", L"Version", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 200, 20, nullptr,
                                          nullptr, nullptr, nullptr);
            ~Edit() { DestroyWindow(window); }
            HWND get() const { return window; }
        } edit;
        SetWindowLongPtrW(edit.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KZ_AboutEditWnd));
        SendMessageW(edit.get(), EM_SETSEL, 0, -1);
        for (const WPARAM key : {WPARAM{VK_DELETE}, WPARAM{VK_BACK}, WPARAM{VK_LEFT}, WPARAM{VK_INSERT}})
            EXPECT_EQ(SendMessageW(edit.get(), WM_KEYDOWN, key, 0), 0);
        SendMessageW(edit.get(), WM_CHAR, L'x', 0);
        EXPECT_EQ(WindowText(edit.get()), L"Version");
        DWORD start = 1;
        DWORD end = 0;
        SendMessageW(edit.get(), EM_GETSEL, AsParam(&start), AsParam(&end));
        EXPECT_EQ(std::pair(start, end), std::pair(DWORD{0}, DWORD{7}));
        EXPECT_EQ(SendMessageW(edit.get(), WM_SETCURSOR, AsParam(edit.get()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
                  TRUE);
        EXPECT_EQ(SendMessageW(edit.get(), WM_USER + 1, 0, 0), 0);
        SetWindowTextW(edit.get(), L"Build");
        EXPECT_EQ(WindowText(edit.get()), L"Build");
    });
}

// A reset of the keyboard shortcuts shows the built-in keys in the menu while the dialog is open; Cancel puts back
// the keys that were in effect.
TEST_F(FrameMenus, AShortcutResetShowsInTheMenuUntilTheDialogIsCancelled)
{
    const auto newItem = [&] {
        const HMENU file = GetSubMenu(GetMenu(ide.Frame()), 0);
        for (int position = 0; position < GetMenuItemCount(file); ++position) {
            if (GetMenuItemID(file, position) == cmd::New)
                return MenuItemText(file, position, true);
        }
        return std::wstring();
    };
    const std::wstring builtIn = newItem();
    ASSERT_NE(builtIn.find(L'\t'), std::wstring::npos);
    const std::wstring withoutKey = builtIn.substr(0, builtIn.find(L'\t'));

    // In effect: the built-in table without the key of New.
    HACCEL original = nullptr;
    ide.Run([&](tagThis* context) {
        original = context->sheetBlock->frameAccelerators;
        std::vector<ACCEL> entries(CopyAcceleratorTableW(original, nullptr, 0));
        CopyAcceleratorTableW(original, entries.data(), static_cast<int>(entries.size()));
        std::erase_if(entries, [](const ACCEL& entry) { return entry.cmd == cmd::New; });
        context->sheetBlock->frameAccelerators =
            CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
        KZ_LoadAccelerators(context, nullptr);
    });
    EXPECT_EQ(newItem(), withoutKey);

    ide.Frame().Post(WM_COMMAND, cmd::KeyboardShortcuts);
    const Control dialog = WaitForDialog(L"Keyboard Shortcuts");
    const RECT shown = ScreenRect(dialog);
    const RECT frame = ScreenRect(ide.Frame());
    EXPECT_NEAR(shown.left + Width(shown) / 2, frame.left + Width(frame) / 2, 2) << "centred over the frame";
    EXPECT_NEAR(shown.top + Height(shown) / 2, frame.top + Height(frame) / 2, 2);
    dialog.Push(L"Reset");
    AnswerDialog(L"Reset global keyboard shortcuts to defaults?");
    EXPECT_BECOMES(newItem(), builtIn);
    dialog.Push(L"Cancel");
    EXPECT_BECOMES(newItem(), withoutKey);

    ide.Run([&](tagThis* context) {
        DestroyAcceleratorTable(std::exchange(context->sheetBlock->frameAccelerators, original));
        KZ_LoadAccelerators(context, nullptr);
    });
    EXPECT_EQ(newItem(), builtIn);
}

} // namespace
} // namespace kz::test
