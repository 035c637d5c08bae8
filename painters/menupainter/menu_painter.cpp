/*
 * Runs the sheet of one menu from opening to closing. Open creates the window, has the document
 * load the menu, and only then sets the main object, without which events and commands are
 * ignored. After that, changes arrive as events in Notify, which starts short timers; when these
 * fire, the properties view, the lists, the script pane and the status bar are brought up to date
 * with the current item. Saving, printing and running first have pending edits committed, so that
 * the document holds what the user typed. The document is closed last, when the window is
 * destroyed.
 */
#include "painters/menupainter/menu_painter.h"

#include "kz/library/dialogs.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/system_types.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/factory.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/menu_items.h"
#include "painters/framework/painter_dialog.h"
#include "painters/menupainter/menu_resources.h"
#include "painters/menupainter/menu_transfer.h"
#include "painters/scriptviews/script_events.h"
#include "painters/surface/captions.h"
#include "painters/surface/control_list.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/object_services.h"
#include "painters/surface/options.h"
#include "painters/surface/surface_resources.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr tagSheetCreate kMenuSheet = {.title = L"Menu - (Untitled)",
                                       .menuId = menu_res::PainterMenu,
                                       .secondMenuId = menu::Shortcuts,
                                       .acceleratorId = menu_res::PainterKeys,
                                       .backgroundIndex = COLOR_WINDOW,
                                       .kind = SheetKind::Menu,
                                       .iconId = menu_res::PainterIcon};

// Holding down an arrow key must not rebuild the properties view for every item it passes.
constexpr UINT_PTR kSelectionTimer = 127;
constexpr UINT_PTR kStatusTimer = 128;
// Both timers use this delay, and setting a timer again restarts it. Ten key presses 30 ms apart
// therefore give one refresh, 100 ms after the last of them.
constexpr UINT kSelectionDelay = 100;

class CKZWS_MenuGeneralPage : public CKZWS_Dialog {
public:
    explicit CKZWS_MenuGeneralPage(CKZWS_MenuDocument& document)
        : CKZWS_Dialog(document.Surface().context, menu_res::GeneralPage), m_document(document)
    {
    }

private:
    enum { kLongestPrefix = 17, kHelpTopic = 287 };

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG) {
            SetItemText(menu_general_page::Prefix, m_document.Prefix());
            SendItem(menu_general_page::Prefix, EM_LIMITTEXT, kLongestPrefix);
            SendItem(menu_general_page::Prefix, EM_SETMODIFY, FALSE);
            return TRUE;
        }
        if (message == WM_COMMAND) {
            // EN_CHANGE also comes when the code fills the box, so the modify flag is what tells
            // typing from that and lets Apply be enabled.
            if (HIWORD(wParam) == EN_CHANGE && SendItem(menu_general_page::Prefix, EM_GETMODIFY))
                PropSheet_Changed(GetParent(m_window), m_window);
            return TRUE;
        }
        if (message != WM_NOTIFY)
            return FALSE;
        const UINT notification = FromParam<NMHDR>(lParam)->code;
        if (notification == PSN_HELP)
            KZ_HelpForDialogEx(m_context, kHelpTopic);
        if (notification == PSN_APPLY) {
            if (ItemText(menu_general_page::Prefix) != m_document.Prefix()) {
                // The profile is written before the document loads its prefix again, so the order
                // of these two calls matters.
                KZ_UtilPutProfStr(m_context, kMenuSection, L"Prefix", ItemText(menu_general_page::Prefix).c_str());
                m_document.LoadPrefix();
            }
            PropSheet_UnChanged(GetParent(m_window), m_window);
        }
        return TRUE;
    }

    CKZWS_MenuDocument& m_document;
};

} // namespace

CKZWS_MnuPainter::CKZWS_MnuPainter(tagThis* owner)
    : CKZWS_SharedPainter(owner, PainterKind::Menu),
      m_document(*GetSurface()),
      m_extraProps(MakeCom<CKZWS_MenuExtraProps>(m_document))
{
    services->Register(service::MenuPainter, Identity());
}

HWND CKZWS_MnuPainter::Open(int /*painterCommand*/, EntryPtr entry)
{
    if ((entry && !CheckLibraryExists(*entry)) || !CreateSheet(kMenuSheet))
        return nullptr;
    CDS_Object* menu = nullptr;
    // A null entry gets as far as this test and is turned away here, with the sheet already
    // created. Below this block entry can be used without a test.
    if (!entry || !OpenMenu(*entry) || FAILED(CDS_CreateByType(systype::Menu, services, &menu)) || !menu) {
        document.MarkModified(false);
        windows.CloseSheet();
        return nullptr;
    }
    // Until this call Notify and OnCommand return at once, so events sent while the menu was
    // loading do not reach views or menus that have nothing to show yet.
    document.SetMain(menu);
    document.Adopt({menu});
    DescribeMenu();
    m_document.LoadControlItems();
    if (entry->action == EntryAction::Open && !m_document.CheckOrphans()) {
        document.MarkModified(false);
        windows.CloseSheet();
        return nullptr;
    }
    // A menu without items keeps the current item that the document already has.
    if (const MenuItems bar = m_document.Root()->Children(); !bar.empty())
        m_document.SetCurrent(*bar.front());

    const LayoutInfo layout = GetLayoutInfo();
    RestoreLayout(layout.valueName, layout.defaultLayout);
    // Called directly instead of waiting for the timer; it also stops a timer that SetCurrent may
    // have started.
    ShowSelection();
    if (entry->action == EntryAction::Open)
        KZWS_PainterGotoLocation(*this, entry->argument);
    ResetToolbars();
    return windows.sheet;
}

bool CKZWS_MnuPainter::OpenMenu(const tagLibEntry& entry)
{
    const WaitCursor wait;
    ShowStatus(context, micro::Plain, text::OpeningMenu);
    // Puts the status bar back on every way out, including a failed open.
    const ScopeExit ready([this] { ShowReady(context); });
    switch (entry.action) {
    case EntryAction::New: return m_document.New();
    case EntryAction::Open: return m_document.Open(entry.name, entry.library);
    case EntryAction::Inherit: return m_document.Inherit(entry.name, entry.library);
    default: return false;
    }
}

void CKZWS_MnuPainter::CloseMenu()
{
    // The extra properties refer to the document, so they are let go first. The main object is
    // adopted again if it has left the surface, so that deleting everything on the surface takes
    // it too. The document closes last, as the steps before it still use it.
    m_extraProps = nullptr;
    m_document.DropControlItems();
    if (document.Main() && !document.Contains(document.Main()))
        document.Adopt({document.Main()});
    KZWS_SurfaceDeleteAll(*this);
    m_document.Close();
}

void CKZWS_MnuPainter::DescribeMenu()
{
    // Runs after opening and again after each save, because Save As can give the menu another name
    // and library. An untitled menu is described with an empty name.
    document.Main()->m_hClass = m_document.Root()->Class();
    document.Main()->m_groupId = document.Main()->m_hClass.group;
    document.Main()->m_szName = m_document.IsUntitled() ? L"" : m_document.Root()->Name();
    document.Main()->m_szAncestorName = m_document.AncestorName();
    document.Main()->m_pszLibrary = m_document.Library();
    RefreshCaption(*this);
}

HRESULT CKZWS_MnuPainter::Notify(EventCode code, void* data, LONG* answer)
{
    if (!document.Main())
        return S_OK;
    // Events that end in a break stop here. Those that return the shared painter's answer are
    // handled there as well, as ControlsChanged is after the control items have been matched up.
    switch (code) {
    case event::Modified:
    case event::MenuItemChanged: OnModified(); break;
    case event::CurrentMenuItem:
    case event::MenuItemsMarked: SetTimer(Window(), kSelectionTimer, kSelectionDelay, nullptr); break;
    case event::MenuCommandRun: ResetToolbars(); break;
    case event::ControlsChanged: m_document.SyncControlItems(); return CKZWS_SharedPainter::Notify(code, data, answer);
    case event::AfterLayoutChange: ShowSelection(); break;
    case event::AfterSave: DescribeMenu(); break;
    default: return CKZWS_SharedPainter::Notify(code, data, answer);
    }
    return S_OK;
}

LRESULT CKZWS_MnuPainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
        // A nonzero wParam closes without asking. The layout is stored only once closing has been
        // agreed to.
        if (wParam == 0 && !MayClose(*this))
            return 1;
        StoreLayout(GetLayoutInfo().valueName);
        Broadcast(event::RefreshMenuViews);
        return 0;
    case msg::MayCloseWorkspace: StoreContext(lParam); return MayClose(*this);
    case msg::ClosesUnasked: return ClosesUnasked(*this);
    case msg::PrepareToRun:
    // RequireSave says whether the caller may go on, so a nonzero answer here holds the run back.
    case msg::PrepareToDebug: return !RequireSave();
    case WM_TIMER:
        // A Windows timer repeats until it is killed, so both functions kill their own timer
        // first. ShowSelection ends in ShowItemStatus and so settles a waiting status timer too.
        if (wParam == kSelectionTimer)
            ShowSelection();
        else if (wParam == kStatusTimer)
            ShowItemStatus();
        break;
    // The views go with the window, and need the document until then.
    case WM_NCDESTROY: CloseMenu(); break;
    }
    return CKZWS_SharedPainter::WindowProc(message, wParam, lParam);
}

LRESULT CKZWS_MnuPainter::OnCommand(CommandId command, HWND control, UINT notification)
{
    // A command can close the sheet, so the painter holds a reference to itself until the end. For
    // the same reason the window and the main object are tested again after the command has run.
    const ComPtr<IKZWS_Surface> keepAlive(this);
    if (!document.Main())
        return 0;
    if (!RunMenuCommand(command))
        CKZWS_SharedPainter::OnCommand(command, control, notification);
    else if (Window())
        ResetToolbars();
    // These commands can bring up a properties view, which is then filled for the current
    // selection.
    if (document.Main() && (command == cmd::ViewProperties || command == cmd::Properties))
        ShowSelection();
    return 0;
}

bool CKZWS_MnuPainter::RunMenuCommand(CommandId command)
{
    switch (command) {
    case cmd::EditScript:
    case cmd::EditDefaultScript:
        // Noted before the script is opened, so that the next ShowSelection does not ask the
        // script pane to follow to the same item again.
        m_scriptShownFor = m_document.Current().Class();
        KZWS_ScriptInvoke(this, &m_scriptShownFor);
        break;
    case cmd::SaveMenu:
    case cmd::SaveMenuAs: SaveMenu(command == cmd::SaveMenuAs); break;
    case cmd::MarkMenuModified: OnModified(); break;
    case cmd::CloseMenu: windows.CloseSheet(); break;
    case cmd::PainterOptions: ShowOptions(); break;
    case cmd::PrintMenu:
        if (RequireSave(true))
            PrintReport(print_kind::Menu);
        break;
    default: return false;
    }
    return true;
}

void CKZWS_MnuPainter::UpdateMenus()
{
    UpdateSaveItem();
    // Printing needs a stored menu. RequireSave lets an unmodified menu pass without saving, so an
    // untitled one without changes has to be kept out here.
    EnableCommand(m_menu, cmd::PrintMenu, document.Modified() || !m_document.IsUntitled());
}

void CKZWS_MnuPainter::OnModified()
{
    if (!document.MarkModified())
        UpdateMenus();
    // Only the status timer is started: a change to the menu can alter the name and restriction
    // shown, but does not call for a rebuilt properties view.
    SetTimer(Window(), kStatusTimer, kSelectionDelay, nullptr);
}

TextId CKZWS_MnuPainter::QuestionCaption() const
{
    return text::KindMenu;
}

// S_FALSE when nothing was stored: the user cancelled, or a view refused.
HRESULT CKZWS_MnuPainter::Save(BOOL askName, CommitOutcome* outcome)
{
    if (!outcome)
        return E_POINTER;
    // Comes before anything is read, so that text still being edited in a view is part of what is
    // saved.
    Broadcast(event::CommitPendingEdits);
    const bool untitled = m_document.IsUntitled();
    // A plain save keeps the name and library it has. An untitled menu never counts as plain, even
    // when askName is false.
    const bool plain = !askName && !untitled;
    SaveChoice choice{};
    lib_SaveObjectDialog(context, ObjectKind::Menu, windows.painter,
                         untitled ? nullptr : m_document.Root()->Name().c_str(), m_document.Library().c_str(), plain,
                         &choice);
    if (choice.status != ChoiceStatus::Chosen)
        return S_FALSE;
    // The save ends here; Save As comes back once the refused save has unwound.
    if (!plain && IsItemName(choice.name)) {
        Warn(*this, text::MenuNameIsItemName);
        PostMessageW(windows.sheet, WM_COMMAND, cmd::SaveMenuAs, 0);
        return S_FALSE;
    }
    const std::optional<CommitOutcome> saved = m_document.SaveAs(ToLower(choice.name), choice.library, choice.comment);
    if (!saved)
        return S_FALSE;
    *outcome = *saved;
    // S_OK means only that the document gave an outcome, which may be a failure. A caller has to
    // look at both, as SaveMenu does.
    if (*saved == CommitOutcome::Saved) {
        RefreshCaption(*this);
        ShowSelection();
    }
    return S_OK;
}

bool CKZWS_MnuPainter::SaveMenu(bool saveAs)
{
    CommitOutcome outcome = CommitOutcome::WriteFailed;
    return Save(saveAs, &outcome) == S_OK && outcome == CommitOutcome::Saved;
}

bool CKZWS_MnuPainter::IsItemName(const std::wstring& menuName) const
{
    // The root is left out because its name is the menu's own; otherwise saving "m_main" under its
    // own name would be refused.
    return std::ranges::any_of(m_document.Root()->Subtree(), [&](const CKZWS_MenuItemInfo* item) {
        return !item->IsRoot() && EqualsNoCase(item->Name(), menuName);
    });
}

// A run saves an untitled menu without asking first; a print asks about it too.
bool CKZWS_MnuPainter::RequireSave(bool askUntitled)
{
    // Edits still held by a view are flushed first, as they can turn an unmodified menu into a
    // modified one.
    FlushPendingEdits();
    const bool ask = askUntitled || !m_document.IsUntitled();
    // An unmodified menu passes at once. With a modified one, answering No or cancelling the save
    // gives false, and the caller must stop.
    return !document.Modified() || ((!ask || AskSaveChanges(text::KindMenu, MB_YESNO) == IDYES) && SaveMenu(false));
}

void CKZWS_MnuPainter::ShowSelection()
{
    KillTimer(Window(), kSelectionTimer);
    CKZWS_MenuItemInfo& current = m_document.Current();
    if (m_document.Marked().size() > 1) {
        std::vector<IUnknown*> types;
        for (CKZWS_MenuItemInfo* item : m_document.Marked())
            types.push_back(&item->Type());
        // A null pointer ends the list, so three marked items give four entries. The array lasts
        // only for the length of the broadcast.
        types.push_back(nullptr);
        Broadcast(event::ShowCommonProperties, types.data());
    } else {
        Broadcast(event::ShowObjectProperties, static_cast<IUnknown*>(&current.Type()));
    }
    const ListRefresh follow{view_code::EventList, current.Class(), true};
    Broadcast(event::RefreshList, &follow);
    // The script pane follows too, once for each item that becomes current, so that a script chosen for the same
    // item in the pane's own lists stays.
    if (current.Class() != m_scriptShownFor && KZWS_ScriptFollow(*this, current.Class()))
        m_scriptShownFor = current.Class();
    ShowItemStatus();
}

void CKZWS_MnuPainter::ShowItemStatus() const
{
    KillTimer(Window(), kStatusTimer);
    constexpr size_t kLongestName = 79;
    const CKZWS_MenuItemInfo& item = m_document.Current();
    const bool inherited = item.IsInherited() && !item.IsRoot();
    // The name is cut before the note about inheritance is added, so a long name cannot push the
    // note out.
    const std::wstring name = item.Name().substr(0, kLongestName);
    const std::wstring label = inherited ? name + L" - " + LoadText(text::InheritedItem) : name;
    // Nothing is put beside the menu itself.
    const bool fixed = inherited || item.IsRoot();
    // Used only for a fixed item. An inherited item that allows insertion in front of it merely
    // cannot be moved; the root, or an inherited item that refuses insertion, gets the wider text.
    const TextId restriction =
        !item.IsRoot() && CanInsertAt(item, MenuPosition::InFront) ? text::CannotMove : text::CannotInsertOrMove;
    KZ_MicroBarSetItem(context, windows.painter, 0, label.c_str());
    KZ_MicroBarSetItem(context, windows.painter, 1, fixed ? LoadText(restriction).c_str() : L"");
    ResetToolbars();
}

void CKZWS_MnuPainter::ShowOptions()
{
    CKZWS_MenuGeneralPage general(m_document);
    PROPSHEETPAGEW page = general.AsPropertyPage();
    // Enables the Help button for the page, whose PSN_HELP the page answers itself.
    page.dwFlags |= PSP_HASHELP;
    KZWS_PainterOptions(*this, &page);
}

} // namespace kz
