// The New Form dialog: the data sources and the styles as drawn buttons, of which one of each is chosen.

#include "kz/devservices/application.h"
#include "kz/formpainter/dialogs.h"
#include "kz/ravelin/object.h"
#include "kz/runtime/session.h"
#include "kz/shared/dialogs.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/formpainter/draw_button.h"
#include "painters/formpainter/exported_dialog.h"
#include "painters/formpainter/form_painter.h"
#include "painters/formpainter/formpainter_resources.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/surface_context.h"
#include "support/library.h"
#include "support/path.h"
#include "support/string_ptr.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

using namespace form;
namespace ftext = form::text;

// Caps the list in Add and also bounds Layout's walk over the style button ids, so a style's index
// is at most 24.
constexpr size_t kMostStyles = 25;
constexpr size_t kStandardStyles = 4;
constexpr UINT kHelpTopic = 55;

// Refuses a style when the list is full or when its window name is already there in any case. The
// first arrival wins: with the standard styles added before the libraries are scanned, a library
// window of the same name does not replace one.
bool Add(std::vector<FormStyle>& styles, FormStyle style)
{
    if (styles.size() >= kMostStyles || std::ranges::any_of(styles, [&](const FormStyle& present) {
            return EqualsNoCase(present.window, style.window);
        }))
        return false;
    styles.push_back(std::move(style));
    return true;
}

void AddStandardStyles(std::vector<FormStyle>& styles)
{
    const std::wstring library = StandardStyleLibrary();
    // The texts have consecutive ids, and each holds a window name, a blank and a description.
    // "w_abc Two words" gives the window "w_abc" and the description "Two words"; a text without a
    // blank is taken whole as the window, with an empty description.
    for (TextId id = ftext::FirstStandardStyle; id < ftext::FirstStandardStyle + kStandardStyles; ++id) {
        const std::wstring entry = LoadText(id);
        const size_t blank = entry.find(L' ');
        Add(styles, {entry.substr(0, blank), library, blank == entry.npos ? L"" : entry.substr(blank + 1)});
    }
}

} // namespace

// The walk over a library's windows, with the painter as its user data: those whose comments carry the style marker
// are offered as styles of the library that the painter is scanning.
void PF_UtilFormStyleLoadEntry(const LibDirRecord* entry, void* data)
{
    // The void pointer must be cast back to SurfaceContext, the type it had when AddLibraryStyles
    // handed it over. Casting it straight to the painter would be wrong if that base does not lie
    // at the painter's own address.
    auto* painter = static_cast<CKZWS_FormPainter*>(static_cast<SurfaceContext*>(data)->painter);
    if (!entry || !entry->name || !painter)
        return;
    const std::wstring comment = std::wstring(entry->comment).substr(0, 299);
    const std::wstring name = entry->name;
    // The marker decides whether the window is offered at all: without a description the entry is
    // passed over. The name is cut at its first dot, so "w_abc.srw" becomes "w_abc", and a name
    // without a dot stays whole.
    if (auto description = StyleDescription(comment, LoadText(ftext::StyleMarker), LoadText(ftext::ShortStyleMarker)))
        painter->AddStyle({name.substr(0, name.find(L'.')), painter->ScannedLibrary(), std::move(*description)});
}

namespace {

// A library that cannot be read offers nothing.
void AddLibraryStyles(CKZWS_FormPainter& painter, const std::wstring& path)
{
    LibraryFile* library =
        shr_LibOpen(painter.context ? painter.context->heap : nullptr, path.c_str(), LibMode::Read, 0);
    if (!library)
        return;
    // Must come before the walk, because the callback reads ScannedLibrary() to record where each
    // style was found.
    painter.ScanLibrary(path);
    shr_LibDirEnumEx(library, L"\\.srw$", PF_UtilFormStyleLoadEntry, static_cast<SurfaceContext*>(&painter));
    shr_LibClose(library);
}

// Its choice goes to the painter.
class NewFormDialog : public KZDialog {
public:
    explicit NewFormDialog(CKZWS_FormPainter& painter)
        : KZDialog(painter.Context(), ThisModule(), dlg::NewForm), m_painter(painter)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM /*lParam*/) override
    {
        // OnInit sets the focus itself, so FALSE is returned for WM_INITDIALOG; TRUE would let the
        // dialog manager move the focus to its own default control.
        switch (message) {
        case WM_INITDIALOG: OnInit(); return FALSE;
        case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam));
        default: return FALSE;
        }
    }

private:
    size_t StyleCount() const { return m_painter.Styles().size(); }
    // Style buttons have consecutive ids in the order of Styles(): six styles end at FirstStyle +
    // 5. An empty list would give an id below FirstStyle, so loops up to it would not run.
    int LastStyleButton() const { return ctl::FirstStyle + static_cast<int>(StyleCount()) - 1; }

    void OnInit()
    {
        // Layout comes first: it settles the dialog's size, which centring depends on, and creates
        // or destroys the buttons that Choose looks up.
        Layout();
        KZ_UtilDlgBoxCenter(nullptr, Window());
        Choose(m_painter.DefaultDataSource(), false);
        Choose(ctl::FirstStyle, false);
        SetFocus(Item(m_painter.DefaultDataSource()));
    }

    void Layout()
    {
        const auto& styles = m_painter.Styles();
        const StyleGrid grid = LayoutStyles(static_cast<int>(styles.size()));
        // The template's first two style buttons serve as the measure: the distance between their
        // left edges is the column step, and the height of the first is the row step. Both are
        // read before the loop below moves the buttons.
        RECT first = ItemRect(ctl::FirstStyle);
        RECT second = ItemRect(ctl::FirstStyle + 1);
        const int step = second.left - first.left;
        const int height = first.bottom - first.top;
        // The template has room for four columns and one row, so growth counts from there. Six
        // columns at a step of 70 widen the dialog by 140, and two rows of height 60 make it 60
        // higher; fewer than four columns do not narrow it.
        const int widen = std::max(0, grid.columns - 4) * step;
        const int grow = std::max(0, grid.rows - 1) * height;
        Resize(ctl::StyleGroup, widen, grow);
        Resize(ctl::SourceGroup, widen, 0);
        for (const int id : {IDOK, IDCANCEL, ctl::Help})
            Move(id, widen, grow);
        // The hidden scroll bar lies below the buttons: the dialog ends at its top.
        ShowWindow(Item(ctl::StyleScroll), SW_HIDE);
        RECT dialog;
        GetWindowRect(Window(), &dialog);
        RECT client;
        GetClientRect(Window(), &client);
        // ItemRect gives client coordinates, so the scroll bar's top compares directly with the
        // client height. With a client height of 300, the bar at 280 and a growth of 60, the cut
        // is 20 and the dialog gains 40. The sum is applied to the outer size, which is what
        // SetWindowPos expects.
        const int cut = client.bottom - ItemRect(ctl::StyleScroll).top;
        SetWindowPos(Window(), nullptr, 0, 0, dialog.right - dialog.left + widen,
                     dialog.bottom - dialog.top - cut + grow, SWP_NOMOVE | SWP_NOZORDER);

        const HFONT font = reinterpret_cast<HFONT>(SendMessageW(Window(), WM_GETFONT, 0, 0));
        // Tab order follows the z-order, so a created button is placed behind the fourth one, and
        // the next behind the one just created. A fifth style implies a fourth, so this button has
        // not been destroyed by the time it is needed.
        HWND previous = Item(ctl::FirstStyle + 3);
        // Runs past the last style up to the cap, so that spare template buttons go too: with two
        // styles the third and fourth are destroyed. Choose and UpdateButtons test for a missing
        // button for this reason.
        for (size_t i = 0; i < kMostStyles; ++i) {
            const int id = ctl::FirstStyle + static_cast<int>(i);
            HWND button = Item(id);
            if (i >= styles.size()) {
                if (button)
                    DestroyWindow(button);
                continue;
            }
            // The grid fills column by column: with two rows, index 5 lands in column 2, row 1.
            // Navigate relies on this order, where the next id is the button below.
            const int column = static_cast<int>(i) / grid.rows;
            const int row = static_cast<int>(i) % grid.rows;
            const int x = first.left + column * step;
            const int y = first.top + row * height;
            if (!button) {
                button = CreateWindowExW(0, kDrawButtonClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y,
                                         first.right - first.left, height, Window(),
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisModule(), nullptr);
                // A window made by CreateWindowExW does not take over the dialog's font, so it is
                // passed on explicitly.
                SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
                SetWindowPos(button, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                previous = button;
            } else {
                SetWindowPos(button, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            }
            SetWindowTextW(button, styles[i].description.c_str());
            SendMessageW(button, drawbt::SetIcon, 0, reinterpret_cast<LPARAM>(m_painter.StyleIcon(i)));
        }
        for (int id = ctl::QuickSelect; id <= ctl::Query; ++id)
            SendItem(id, drawbt::SetIcon, 0, reinterpret_cast<LPARAM>(m_painter.DataSourceIcon(id)));
        // Kept for Navigate, which steps left and right by a whole column of ids.
        m_rows = grid.rows;
    }

    RECT ItemRect(int id) const
    {
        RECT rect{};
        GetWindowRect(Item(id), &rect);
        // Converts both corners from screen to client coordinates in one call, since SetWindowPos
        // places child windows relative to their parent's client area.
        MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    void Resize(int id, int wider, int higher) const
    {
        const RECT rect = ItemRect(id);
        SetWindowPos(Item(id), nullptr, 0, 0, rect.right - rect.left + wider, rect.bottom - rect.top + higher,
                     SWP_NOMOVE | SWP_NOZORDER);
    }

    void Move(int id, int right, int down) const
    {
        const RECT rect = ItemRect(id);
        SetWindowPos(Item(id), nullptr, rect.left + right, rect.top + down, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }

    bool IsSource(int id) const { return id >= ctl::QuickSelect && id <= ctl::Query; }

    void Choose(int id, bool focus)
    {
        const HWND button = Item(id);
        // A missing or disabled button leaves the earlier choice and the focus as they were, so
        // the arrow keys cannot land on a style that UpdateButtons has disabled.
        if (!button || !IsWindowEnabled(button))
            return;
        const int first = IsSource(id) ? ctl::QuickSelect : ctl::FirstStyle;
        const int last = IsSource(id) ? ctl::Query : LastStyleButton();
        for (int other = first; other <= last; ++other)
            SendItem(other, drawbt::SetCheck, other == id, 0);
        (IsSource(id) ? m_chosenSource : m_chosenStyle) = id;
        if (focus)
            SetFocus(button);
        // Comes after the new choice is stored, because it works from both m_chosenSource and
        // m_chosenStyle.
        UpdateButtons();
    }

    // The master/detail styles need Quick Select, which asks for both tables.
    void UpdateButtons() const
    {
        const bool quick = m_chosenSource == ctl::QuickSelect;
        // The window name is tested as well as the position, because with the standard styles
        // turned off a library's style can stand in these places.
        for (const int id : {ctl::FirstStyle + 2, ctl::FirstStyle + 3}) {
            if (Item(id) && StyleIsMasterDetail(id))
                EnableItem(id, quick);
        }
        const bool masterDetail = StyleIsMasterDetail(m_chosenStyle);
        EnableItem(ctl::SqlSelect, !masterDetail);
        EnableItem(ctl::Query, !masterDetail);
    }

    bool StyleIsMasterDetail(int id) const
    {
        // An id below FirstStyle turns into a huge unsigned index, so the one range test below
        // catches both ends.
        const size_t index = static_cast<size_t>(id - ctl::FirstStyle);
        const auto& styles = m_painter.Styles();
        if (index >= styles.size())
            return false;
        return ToLower(styles[index].window).find(L"mst_det") != std::wstring::npos;
    }

    void Navigate(int id, UINT code)
    {
        const bool source = IsSource(id);
        const int first = source ? ctl::QuickSelect : ctl::FirstStyle;
        const int last = source ? ctl::Query : LastStyleButton();
        const int rows = source ? 1 : m_rows;
        int target = id;
        switch (code) {
        case drawbt::Clicked:
        case drawbt::Chosen: Choose(id, false); return;
        // Posted rather than sent, so the button finishes its own notification before the dialog
        // ends.
        case drawbt::Confirmed: PostMessageW(Window(), WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(Item(IDOK))); return;
        // Runs on from the foot of one column to the head of the next and stops at the last
        // button.
        case drawbt::Down: target = std::min(id + 1, last); break;
        // Stays within the column: with three rows, offset 4 goes to 3, but offset 3 heads the
        // second column and does not move.
        case drawbt::Up:
            if ((id - first) % rows != 0)
                target = id - 1;
            break;
        case drawbt::Left:
            if (id - rows >= first)
                target = id - rows;
            break;
        case drawbt::Right:
            // The second test serves a last column that is only partly filled. With three rows and
            // seven styles, offset 5 would go to 8, past the last offset 6; as its column 1 lies
            // before column 2, the target becomes 6.
            if (id + rows <= last || (id - first) / rows < (last - first) / rows)
                target = std::min(id + rows, last);
            break;
        default: return;
        }
        // When no move was possible the target is still the button itself, which is then chosen
        // again and given the focus.
        Choose(target, true);
    }

    INT_PTR OnCommand(int id, UINT code)
    {
        if (id == IDOK) {
            // The painter learns of the choices here alone, so cancelling leaves it unchanged. The
            // source is passed as its control id, the style as an index into Styles(): FirstStyle
            // + 2 becomes 2.
            m_painter.StoreDataSource(m_chosenSource);
            m_painter.ChooseStyle(static_cast<size_t>(m_chosenStyle - ctl::FirstStyle));
            EndDialog(Window(), IDOK);
        } else if (id == IDCANCEL) {
            EndDialog(Window(), IDCANCEL);
        } else if (id == ctl::Help) {
            KZ_HelpForDialogEx(m_painter.Context(), kHelpTopic);
        } else if (IsSource(id) || (id >= ctl::FirstStyle && id <= ctl::LastStyle)) {
            Navigate(id, code);
        } else {
            return FALSE;
        }
        return TRUE;
    }

    CKZWS_FormPainter& m_painter;
    int m_chosenSource = ctl::QuickSelect;
    int m_chosenStyle = ctl::FirstStyle;
    int m_rows = 1;
};

} // namespace

// Takes effect only once Styles() has created the list; before that the style is dropped. A
// duplicate or a style beyond the cap is dropped by Add.
void CKZWS_FormPainter::AddStyle(FormStyle style)
{
    if (m_styles)
        Add(*m_styles, std::move(style));
}

// Builds the list on the first call and returns the same one while m_styles is set, so the
// libraries are not scanned again for each of the dialog's many calls.
const std::vector<FormStyle>& CKZWS_FormPainter::Styles()
{
    if (m_styles)
        return *m_styles;
    // The list must exist before the scan, since the library callback adds to it through AddStyle.
    std::vector<FormStyle>& styles = m_styles.emplace();
    const bool standard = KZ_UtilGetProfInt(nullptr, L"window", L"ShowStandardStyles", 1) != 0;
    if (standard)
        AddStandardStyles(styles);
    // Neither the library that new objects go to nor the temporary one offers styles.
    KZStringPtr defaultLibrary;
    dev_GetDefaultLibrary(context, defaultLibrary.Out());
    const std::wstring skipped = defaultLibrary.ToString();
    const std::wstring temporary = rve_TemporaryLibrary();
    if (RuntimeSession* session = context->session) {
        for (const wchar_t* library : TakeList(session, [&](int* count) { return vm_LibListGet(session, count); })) {
            if (library && !IsSamePath(library, skipped) && !IsSamePath(library, temporary))
                AddLibraryStyles(*this, library);
        }
    }
    // With the standard styles turned off and no library offering one, they are added after all,
    // so that the dialog has something to choose.
    if (styles.empty())
        AddStandardStyles(styles);
    return styles;
}

// Run with the form painter's surface as the parameter.
INT_PTR CALLBACK PF_MainNewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunExportedDialog(dialog, message, wParam, lParam, [](CKZWS_FormPainter& painter) {
        return std::unique_ptr<KZDialog>(new NewFormDialog(painter));
    });
}

INT_PTR RunNewFormDialog(CKZWS_FormPainter& painter)
{
    // The window class has to be registered before Layout creates buttons of it, or their creation
    // fails.
    RegisterDrawButton();
    return shr_DialogBoxParam(ThisModule(), dlg::NewForm, painter.windows.painter, PF_MainNewProc,
                              reinterpret_cast<LPARAM>(static_cast<SurfaceContext*>(&painter)));
}

} // namespace kz
