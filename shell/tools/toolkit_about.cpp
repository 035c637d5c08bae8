// The about box of the web deployment toolkit, which is a product of its own.

#include "kz/shared/dialogs.h"
#include "kz/shell/entry.h"
#include "kz/shell/settings.h"
#include "kz/shell/util.h"
#include "kz/shell/version.h"
#include "shell/tools/tool_ids.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

#include <commctrl.h>

namespace kz::tools {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kOrange = RGB(240, 130, 0);

// Heights are positive, so CreateFontW takes them as cell heights, not as character heights.
struct Style {
    int height;
    int weight = FW_NORMAL;
    bool underlined = false;
};
constexpr Style kTitleStyle{34}, kHeadingStyle{22}, kBodyStyle{16}, kLinkStyle{16, FW_NORMAL, true},
    kBuildStyle{18, FW_MEDIUM};

constexpr POINT kTitleAt{32, 36};
// Never drawn: Paint measures it to place the build line.
constexpr wchar_t kFullReleaseLabel[] = L"2017 R3 Build " KZ_BUILD;
constexpr POINT kHeadingAt{96, 100};

// The installed toolkit's version, read from the registry. The label stays empty and the build
// keeps its default when the product key names no version.
struct ToolkitVersion {
    std::wstring label;
    std::wstring build = L"0000.00";

    ToolkitVersion()
    {
        const auto installed = Key::Registry(HKEY_LOCAL_MACHINE, kProductKey, KEY_READ).Text(L"PelliumToolkitVersion");
        if (installed.value_or(L"").empty())
            return;
        const Key key =
            Key::Registry(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tamsley\\TKZ\\" + *installed + L"\\QTK", KEY_READ);
        // A missing flag leaves the label empty; a flag that is present but empty stands for a
        // release and gets the release text.
        if (const auto flag = key.Text(L"BuildFlag"))
            label = flag->empty() ? LoadText(text::ToolkitRelease) : *flag;
        if (const auto version = key.Text(L"Version")) {
            // The last two parts are the build: 10.0.2500.17 gives 2500.17. With two parts or
            // fewer the version is taken whole, so 12.5 stays 12.5.
            const std::vector<std::wstring> parts = Split(*version, L'.');
            build = parts.size() > 2 ? Join(std::span(parts).last(2), L".") : *version;
        }
    }
};

UniqueFont MakeFont(Style style)
{
    return UniqueFont(CreateFontW(style.height, 0, 0, 0, style.weight, FALSE, style.underlined, FALSE, DEFAULT_CHARSET,
                                  0, 0, PROOF_QUALITY, FF_SWISS, L"Microsoft YaHei Regular"));
}

// DT_CALCRECT computes the rectangle and draws nothing. The flags must match those of Write, or
// the measured size could differ from the drawn text.
SIZE Measure(HDC dc, const std::wstring& text, HFONT font)
{
    const SelectedObject selected(dc, font);
    RECT rect{};
    DrawTextW(dc, text.c_str(), -1, &rect, DT_NOPREFIX | DT_EXPANDTABS | DT_CALCRECT);
    return {Width(rect), Height(rect)};
}

// Returns where the text went.
UniqueBitmap LoadPicture(int id)
{
    return UniqueBitmap(LoadBitmapW(ThisModule(), MAKEINTRESOURCEW(id)));
}

SIZE SizeOf(HBITMAP picture)
{
    // Stays zero when there is no picture, which gives an empty size.
    BITMAP info{};
    GetObjectW(picture, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

void DrawPicture(HDC dc, HBITMAP picture, POINT at, SIZE size, DWORD operation)
{
    // The two locals are destroyed in reverse order, so the picture is deselected before the
    // memory DC is deleted.
    const UniqueDC memory(CreateCompatibleDC(dc));
    const SelectedObject selected(memory.get(), picture);
    BitBlt(dc, at.x, at.y, size.cx, size.cy, memory.get(), 0, 0, operation);
}

// Draws the text with its top left corner at the given point and returns the rectangle it fills,
// from which Paint places what follows. Without DT_WORDBREAK the rectangle grows to the longest
// line, so text is not wrapped.
RECT Write(HDC dc, POINT at, const std::wstring& text, HFONT font, COLORREF color)
{
    const SelectedObject selected(dc, font);
    RECT rect{at.x, at.y, at.x, at.y};
    DrawTextW(dc, text.c_str(), -1, &rect, DT_NOPREFIX | DT_EXPANDTABS | DT_CALCRECT);
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), -1, &rect, DT_NOPREFIX | DT_EXPANDTABS);
    return rect;
}

// The background is a picture, the texts are painted over it, and the close corner and the
// download link are areas that the mouse handlers test themselves. Paint sets the link's area, so
// nothing answers as the link before the first painting.
class CToolKitAboutDlg final : public KZDialog {
public:
    CToolKitAboutDlg(tagThis* context, bool installed)
        : KZDialog(context, ThisModule(), tool_dialog::ToolkitAbout), m_installed(installed)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT: Paint(PaintDC(m_window)); return TRUE;
        case WM_MOUSEMOVE: OnMouseMove(PointFrom(lParam)); return TRUE;
        case WM_LBUTTONDOWN: OnClick(PointFrom(lParam)); return TRUE;
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_NOTIFY: OnNotify(*reinterpret_cast<const NMHDR*>(lParam)); return TRUE;
        case WM_INITDIALOG: OnInitDialog(); return TRUE;
        case WM_SIZE:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_CTLCOLORSTATIC: return TRUE;
        case WM_DESTROY:
            m_fonts = {};
            m_pictures = {};
            return TRUE;
        default: return FALSE;
        }
    }

private:
    void OnInitDialog()
    {
        // Redrawing is off while the box moves, so it is not seen in its first place; invalidating
        // it afterwards makes up for the painting left out.
        SendMessageW(m_window, WM_SETREDRAW, FALSE, 0);
        shr_DlgCenter(m_window);
        SendMessageW(m_window, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(m_window, nullptr, TRUE);
        MakeFonts();
        using namespace toolkit_picture;
        // Aggregate initialization goes by position: the order must be that of the members of
        // Pictures, as MakeFonts must follow Fonts.
        m_pictures = {LoadPicture(m_installed ? InstalledBackground : Background), LoadPicture(CloseButton),
                      LoadPicture(CloseButtonHover)};
    }

    // The box has no OK button, so Enter leaves it open; Escape and the close corner end it.
    void OnCommand(WORD id, WORD code) const
    {
        if (id == IDOK) {
            if (const HWND ok = GetDlgItem(m_window, IDOK); ok && IsWindowEnabled(ok))
                EndDialog(m_window, IDOK);
        } else if (id == IDCANCEL && code == 0) {
            EndDialog(m_window, IDCANCEL);
        }
    }

    void OnNotify(const NMHDR& header) const
    {
        // The class is checked too, because a notification from another kind of control has no
        // NMLINK behind its header.
        if (header.code != NM_RETURN || _wcsicmp(WindowClassName(header.hwndFrom).c_str(), WC_LINK) != 0)
            return;
        KZ_Hyperlink(m_context, reinterpret_cast<const NMLINK&>(header).item.szUrl);
    }

    void MakeFonts()
    {
        m_fonts = {MakeFont(kTitleStyle), MakeFont(kHeadingStyle), MakeFont(kBodyStyle), MakeFont(kLinkStyle),
                   MakeFont(kBuildStyle)};
    }

    // The close picture sits in the top right corner at its own size. A missing picture makes the
    // rectangle empty, and an empty rectangle contains no point.
    RECT CloseRect() const
    {
        const int right = ClientRect(m_window).right;
        const SIZE size = SizeOf(m_pictures.close.get());
        return {right - size.cx, 0, right, size.cy};
    }

    void Paint(HDC dc)
    {
        const RECT client = ClientRect(m_window);
        DrawPicture(dc, m_pictures.background.get(), {0, 0}, {client.right, client.bottom}, SRCCOPY);
        SetBkMode(dc, TRANSPARENT);
        const RECT name = Write(dc, kTitleAt, LoadText(text::ToolkitName) + L' ', m_fonts.title.get(), kBlack);
        // Starts where the name ends; the space added to the name parts the two.
        Write(dc, {name.right, name.top}, m_version.label, m_fonts.title.get(), kOrange);
        Write(dc, kHeadingAt, LoadText(m_installed ? text::ToolkitUpdatesHeading : text::ToolkitInstall),
              m_fonts.heading.get(), kBlack);
        if (m_installed) {
            // The build ends under the title as the full release label would stand beside it.
            const SIZE release =
                Measure(dc, LoadText(text::ToolkitName) + L' ' + kFullReleaseLabel, m_fonts.title.get());
            const std::wstring build = LoadText(text::ToolkitBuild) + L' ' + m_version.build;
            const SIZE buildSize = Measure(dc, build, m_fonts.build.get());
            // The right end lies at release.cx + 36 however long the build is: with a release
            // width of 500 and a build width of 180 the text runs from 356 to 536.
            Write(dc, {release.cx - buildSize.cx + 36, kTitleAt.y + release.cy}, build, m_fonts.build.get(), kBlue);
            const RECT advice = Write(dc, {kHeadingAt.x, kHeadingAt.y + 48}, LoadText(text::ToolkitUpdatesAdvice),
                                      m_fonts.body.get(), kBlack);
            const RECT link = Write(dc, {advice.left, advice.bottom + 16}, LoadText(text::ToolkitUpdatesLink),
                                    m_fonts.link.get(), kBlue);
            // The link takes its right and bottom edges in.
            if (IsRectEmpty(&m_link))
                m_link = {link.left, link.top, link.right + 1, link.bottom + 1};
        } else {
            const RECT first = Write(dc, {kHeadingAt.x, kHeadingAt.y + 36}, LoadText(text::ToolkitInstallFirst),
                                     m_fonts.body.get(), kBlack);
            Write(dc, {first.left, first.bottom + 24}, LoadText(text::ToolkitInstallHint), m_fonts.body.get(), kBlack);
        }
        // Over the background, which shows wherever the button's picture is white.
        const RECT close = CloseRect();
        DrawPicture(dc, (m_overClose ? m_pictures.closeHover : m_pictures.close).get(), {close.left, close.top},
                    {Width(close), Height(close)}, SRCAND);
    }

    void OnMouseMove(POINT point)
    {
        SetCursor(LoadCursorW(nullptr, PtInRect(&m_link, point) ? IDC_HAND : IDC_ARROW));
        const RECT close = CloseRect();
        // std::exchange returns the former state, so the corner is repainted when the mouse enters
        // or leaves it and not at each move.
        if (const bool over = PtInRect(&close, point); std::exchange(m_overClose, over) != over)
            InvalidateRect(m_window, &close, FALSE);
    }

    void OnClick(POINT point) const
    {
        // DialogProc leaves WM_CLOSE to the default handling, which answers with an IDCANCEL
        // command, and OnCommand then ends the box.
        if (const RECT close = CloseRect(); PtInRect(&close, point))
            SendMessageW(m_window, WM_CLOSE, 0, 0);
        else if (PtInRect(&m_link, point))
            KZ_Hyperlink(m_context,
                         SettingText(L"ToolkitDownloadPage", LoadText(text::ToolkitDownloadPage).c_str()).c_str());
    }

    struct Fonts {
        UniqueFont title, heading, body, link, build;
    };

    struct Pictures {
        UniqueBitmap background, close, closeHover;
    };

    const bool m_installed;
    Fonts m_fonts;
    Pictures m_pictures;
    const ToolkitVersion m_version;
    // Filled by Paint when the toolkit is installed; otherwise it stays empty and PtInRect finds
    // no point in it.
    RECT m_link{};
    bool m_overClose = false;
};

} // namespace

KZ_API void KZ_ToolKitAboutDlg(tagThis* context, BOOL installed)
{
    // DoModal returns when the box is closed, so a temporary object is enough.
    CToolKitAboutDlg(context, installed).DoModal();
}

} // namespace kz::tools
