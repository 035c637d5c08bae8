#include "kz/library/dialogs.h"
#include "kz/library/entries.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/targets.h"
#include "shell/dialogs/controls.h"
#include "shell/dialogs/open_page.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/dialogs/texts.h"
#include "shell/workspace/commands.h"
#include "support/anchor_layout.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

using namespace open_control;

struct ModeLook {
    TextId caption;
    CommandId picture;
    UINT helpTopic;
};

// By OpenMode.
constexpr ModeLook kLooks[] = {
    {text::OpenCaption, cmd::Open, 618},
    {text::InheritCaption, cmd::Inherit, 619},
    {text::RunCaption, cmd::RunPreview, 620},
};

// The faces of IDB_OPEN_BUTTONS.
namespace face {
constexpr int kWidth = 23;
constexpr int kHeight = 22;
constexpr int kCount = 10;
constexpr COLORREF kMask = RGB(255, 0, 255);
} // namespace face

struct ButtonFaces {
    int id;
    int up;
    int pressed;
    // Of a view button while its view is shown.
    int current;
};

constexpr ButtonFaces kButtonFaces[] = {
    {PlainView, 0, 1, 2},
    {DetailsView, 3, 4, 5},
    {NewFolder, 6, 7, 7},
    {Up, 8, 9, 9},
};

// As deep in colour as the screen.
UINT ImageListColours()
{
    const WindowDC screen(nullptr);
    const int depth = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
    const UINT colours = depth >= 32   ? ILC_COLOR32
                         : depth >= 24 ? ILC_COLOR24
                         : depth >= 16 ? ILC_COLOR16
                         : depth >= 8  ? ILC_COLOR8
                                       : ILC_COLOR;
    return colours | ILC_MASK;
}

UniqueImageList LoadButtonFaces(HMODULE module)
{
    UniqueImageList faces(ImageList_Create(face::kWidth, face::kHeight, ImageListColours(), face::kCount, 0));
    const UniqueBitmap strip(static_cast<HBITMAP>(
        LoadImageW(module, MAKEINTRESOURCEW(IDB_OPEN_BUTTONS), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    ImageList_AddMasked(faces.get(), strip.get(), face::kMask);
    return faces;
}

// Lets the user pick objects of a target to open, inherit from or run; without a target, files to open.
class CKZOpenDlg : public KZDialog {
public:
    CKZOpenDlg(tagThis* context, OpenMode mode)
        : KZDialog(context, ThisModule(), IDD_OPEN), m_mode(mode), m_look(kLooks[static_cast<size_t>(mode)])
    {
    }

    // After OK.
    const std::vector<tagLibEntry>& Chosen() const { return m_chosen; }
    tagThis* TargetContext() const { return m_targetContext; }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: OnInitDialog(); return FALSE;
        case WM_DESTROY: OnDestroy(); return TRUE;
        case WM_MEASUREITEM:
            FromParam<MEASUREITEMSTRUCT>(lParam)->itemHeight = PictureItem::Height(m_window);
            return TRUE;
        case WM_DRAWITEM: OnDrawItem(*FromParam<DRAWITEMSTRUCT>(lParam)); return TRUE;
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_NOTIFY:
            Reply(0);
            if (m_page)
                m_page->OnNotify(*FromParam<NMHDR>(lParam));
            return TRUE;
        default: return m_layout.OnMessage(message, lParam);
        }
    }

private:
    static constexpr wchar_t kNoTargetSetting[] = L"DefaultNoTarget";
    static constexpr wchar_t kViewSetting[] = L"ReportView";

    void OnInitDialog()
    {
        SetWindowTextW(m_window, LoadText(m_look.caption).c_str());
        SendMessageW(m_window, WM_SETICON, ICON_SMALL, AsParam(vm_PictureIcon(vm_CommandPictureId(m_look.picture))));
        for (const ButtonFaces& button : kButtonFaces)
            SetWindowPos(Item(button.id), nullptr, 0, 0, face::kWidth, face::kHeight, SWP_NOMOVE | SWP_NOZORDER);
        AddTips({Up, NewFolder, PlainView, DetailsView});
        EnableItem(IDOK, false);
        CreatePages();
        AttachLayout();
        ResizeDialog(m_window, Setting(L"Width"), Setting(L"Height"));

        UINT filter = target_filter::SelectCurrent
                      | (m_mode == OpenMode::Open ? target_filter::Every : target_filter::Applications);
        if (Setting(kNoTargetSetting))
            filter |= target_filter::SelectNoTarget;
        KZ_CreateTargetCombo(m_context->services, &m_targets);
        m_targets->Fill(m_window, Item(Targets), filter);
        OnTargetChanged();
        FocusItem(Name);
    }

    int Setting(const wchar_t* name) const { return ParseInt(OpenSetting(m_context, name)).value_or(0); }

    // The file page has no list of libraries, so its buttons and its list lie that much higher.
    void CreatePages()
    {
        m_objectButtonRow = RectInParent(Item(DetailsView)).top;
        RECT files = RectInParent(Item(Objects));
        files.top -= m_objectButtonRow - RectInParent(Item(Up)).top;
        m_objectPage = MakeObjectPage(m_window, m_mode);
        m_filePage = MakeFilePage(m_window, RootContext(m_context), files);
        for (const int id : {Libraries, Objects, UsingLabel, Using, LookIn, Up, NewFolder})
            ShowItem(id, false);
    }

    void AttachLayout()
    {
        constexpr int kSmallestField = 40;
        m_layout.Attach(
            m_window,
            {Width(RectInParent(Item(Name))) - kSmallestField, Height(RectInParent(Item(Objects))) - kSmallestField},
            {16, SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN});
        m_layout.Add({Targets, Libraries, LookIn}, AnchorLayout::GrowX);
        m_layout.Add({Up, NewFolder, PlainView, DetailsView}, AnchorLayout::MoveX);
        m_layout.Add({Objects}, AnchorLayout::Grow);
        m_layout.Add(GetParent(m_filePage->List()), AnchorLayout::Grow);
        m_layout.Add({NameLabel, TypeLabel, UsingLabel}, AnchorLayout::MoveY);
        m_layout.Add({Name, Types, Using}, AnchorLayout::MoveY | AnchorLayout::GrowX);
        m_layout.Add({IDOK, IDCANCEL, Help}, AnchorLayout::Move);
    }

    void OnDestroy()
    {
        const RECT rect = ScreenRect(m_window);
        PutOpenSetting(m_context, L"Width", std::to_wstring(Width(rect)));
        PutOpenSetting(m_context, L"Height", std::to_wstring(Height(rect)));
        std::exchange(m_page, nullptr)->Hide();
        m_filePage.reset();
    }

    void OnTargetChanged()
    {
        ComPtr<IKZ_Target> target;
        m_targets->GetSelectedTarget(&target);
        m_targetContext = target ? ContextOf(target.Get()) : RootContext(m_context);
        PutOpenSetting(m_context, kNoTargetSetting, target ? L"0" : L"1");

        // The objects of a target with libraries; the files of a web target, or of none.
        const bool hasLibraries = QueryAs<IKZ_KZTarget>(target) != nullptr;
        if (m_page)
            m_page->Hide();
        m_page = hasLibraries ? m_objectPage.get() : m_filePage.get();
        for (const int id : {PlainView, DetailsView}) {
            RECT button = RectInParent(Item(id));
            OffsetRect(&button, 0, (hasLibraries ? m_objectButtonRow : RectInParent(Item(Up)).top) - button.top);
            MoveTo(Item(id), button);
        }
        ShowDetails(true);
        m_page->Show(m_targetContext);
        ShowDetails(OpenSetting(m_context, kViewSetting, L"1") == L"1");
    }

    void ShowDetails(bool details) const
    {
        const LONG style = GetWindowLongW(m_page->List(), GWL_STYLE) & ~LVS_TYPEMASK;
        SetWindowLongW(m_page->List(), GWL_STYLE, style | (details ? LVS_REPORT : LVS_LIST));
        m_currentView = details ? DetailsView : PlainView;
        for (const int id : {PlainView, DetailsView})
            InvalidateRect(Item(id), nullptr, FALSE);
    }

    void DrawButton(const DRAWITEMSTRUCT& item, const ButtonFaces& button) const
    {
        const int image = static_cast<int>(item.CtlID) == m_currentView ? button.current
                          : item.itemState & ODS_SELECTED               ? button.pressed
                                                                        : button.up;
        FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
        ImageList_Draw(m_faces.get(), image, item.hDC, item.rcItem.left, item.rcItem.top, ILD_TRANSPARENT);
    }

    void OnDrawItem(const DRAWITEMSTRUCT& item) const
    {
        const auto button = std::ranges::find(kButtonFaces, static_cast<int>(item.CtlID), &ButtonFaces::id);
        if (button != std::end(kButtonFaces))
            DrawButton(item, *button);
        else if (item.CtlID == Targets && m_targets)
            m_targets->DrawItem(&item);
        else if (m_page)
            m_page->DrawItem(item);
    }

    void OnCommand(int id, int code)
    {
        switch (id) {
        case IDCANCEL: EndDialog(m_window, IDCANCEL); break;
        case Help: KZ_HelpForDialogEx(m_context, m_look.helpTopic); break;
        case IDOK:
            if (m_chosen = m_page->Accept(); !m_chosen.empty())
                EndDialog(m_window, IDOK);
            break;
        case DetailsView:
        case PlainView:
            ShowDetails(id == DetailsView);
            PutOpenSetting(m_context, kViewSetting, id == DetailsView ? L"1" : L"0");
            break;
        default:
            if (id == Targets && code == CBN_SELENDOK)
                OnTargetChanged();
            else if (m_page)
                m_page->OnCommand(id, code);
        }
    }

    OpenMode m_mode;
    const ModeLook& m_look;
    UniqueImageList m_faces = LoadButtonFaces(m_module);
    mutable int m_currentView = DetailsView;
    AnchorLayout m_layout;
    int m_objectButtonRow = 0;
    ComPtr<IKZ_TargetCombo> m_targets;
    std::unique_ptr<OpenPage> m_objectPage;
    std::unique_ptr<OpenPage> m_filePage;
    OpenPage* m_page = nullptr;
    tagThis* m_targetContext = nullptr;
    std::vector<tagLibEntry> m_chosen;
};

void Launch(tagThis* context, CommandId command, EntryAction action, const wchar_t* library, const wchar_t* name)
{
    BOOL goOn = TRUE;
    if (action == EntryAction::Open)
        lib_EntryOpenForEdit(context, context->hwndFrame, library, name, command, nullptr, &goOn);
    if (goOn)
        KZ_SysPainterCmd(context, command, 0, KZ_EntryCreate(context, command, action, library, name));
}

// The reporting and designer variants have no targets, and use the library manager's dialogs.
void ChooseWithoutTargets(tagThis* context, OpenMode mode)
{
    EntryChoice choice;
    if (mode == OpenMode::Inherit)
        lib_InheritDialog(context, ObjectKind::All, context->DialogOwner(), &choice);
    else
        lib_OpenObjectDialog(context, mode == OpenMode::Run ? ObjectKind::Runnable : ObjectKind::All,
                             context->DialogOwner(), &choice);
    const bool isForm = choice.kind == ObjectKind::Form && mode != OpenMode::Inherit;
    const ObjectKindInfo* kind = FindObjectKind(choice.kind);
    if (choice.status == ChoiceStatus::Cancelled || (!kind && !isForm))
        return;

    if (isForm)
        Launch(context, cmd::FormPainter, mode == OpenMode::Run ? EntryAction::Run : EntryAction::Open, choice.library,
               choice.name);
    else if (mode == OpenMode::Run)
        Launch(context, kind->kind == ObjectKind::Window ? cmd::RunWindow : cmd::RunReport, EntryAction::Run,
               choice.library, choice.name);
    else
        Launch(context, kind->painterCommand, mode == OpenMode::Open ? EntryAction::Open : EntryAction::Inherit,
               choice.library, choice.name);
}

void ChooseAndLaunch(tagThis* context, OpenMode mode)
{
    if (!context->InMode(mode::Ide))
        return ChooseWithoutTargets(context, mode);

    CKZOpenDlg dialog(RootContext(context), mode);
    if (dialog.DoModal() != IDOK)
        return;
    for (const tagLibEntry& entry : dialog.Chosen()) {
        if (entry.action != EntryAction::File)
            Launch(dialog.TargetContext(), entry.painterCommand, entry.action, entry.library, entry.name);
        else if (mode == OpenMode::Open)
            KZ_OpenFile(entry.library, TRUE);
    }
}

} // namespace

void KZ_OpenObjectDlg(tagThis* context)
{
    ChooseAndLaunch(context, OpenMode::Open);
}

void KZ_InheritObjectDlg(tagThis* context)
{
    ChooseAndLaunch(context, OpenMode::Inherit);
}

void KZ_RunObjectDlg(tagThis* context)
{
    ChooseAndLaunch(context, OpenMode::Run);
}

} // namespace kz
