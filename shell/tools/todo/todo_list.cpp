// The to-do list's window, and the exports.

#include "kz/devservices/images.h"
#include "kz/devservices/selection.h"
#include "kz/shell/settings.h"
#include "kz/shell/util.h"
#include "shell/tools/stores.h"
#include "shell/tools/todo/commands.h"
#include "shell/tools/todo/contents.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::todo {
namespace {

constexpr GUID kToDoService = MakeGuid("{37783AF5-09DA-11D2-92CA-00A0247712F1}");
constexpr wchar_t kClassName[] = L"CToDoList";

constexpr wchar_t kSettingsKey[] = L"Settings";
constexpr wchar_t kPositionValue[] = L"ToDoListPosition";
constexpr wchar_t kChoiceValue[] = L"ToDoListTarget";
// The numbers 0, 1 and 2 are what Chosen writes to the registry and Fill reads back, so a new
// order would change the meaning of settings already stored.
enum Choice { kOneTarget, kAllItems, kWorkspaceItems };

constexpr int kSelectorId = 3;
constexpr int kContentsId = 4;
constexpr int kDroppedHeight = 120;

// Reads the four numbers in the order in which StorePosition writes them. If fewer than four can
// be read, the whole rectangle is replaced, so a half-read one is not used. Both axes are then
// fitted to the primary screen.
RECT StoredPosition(tagThis* context)
{
    static constexpr int kLeastSize = 100;
    RECT rect{};
    if (swscanf(RegistryText(context, kSettingsKey, kPositionValue).c_str(), L"%ld,%ld,%ld,%ld", &rect.left, &rect.top,
                &rect.right, &rect.bottom)
        != 4)
        rect = {50, 50, 250, 450};

    // Moves and shrinks one axis until it lies on the screen. With a screen of 1920, a stored 1900
    // to 2100 keeps its size of 200 and becomes 1720 to 1920, while 0 to 3000 is cut to 0 to 1820.
    const auto fit = [](LONG& start, LONG& end, int screen) {
        // Subtracted in 64 bits, because the stored numbers may be anything. An end before its
        // start gives a negative size, which becomes kLeastSize. The inner max keeps the upper
        // bound from falling below the lower one, which std::clamp does not allow.
        const auto size = static_cast<LONG>(
            std::clamp<int64_t>(int64_t{end} - start, kLeastSize, std::max(screen - kLeastSize, kLeastSize)));
        start = std::max(std::min(start, screen - size), 0L);
        end = start + size;
    };
    fit(rect.left, rect.right, GetSystemMetrics(SM_CXSCREEN));
    fit(rect.top, rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    return rect;
}

// The combo box that chooses whose items are shown.
class CToDoTarget {
public:
    void Open(tagThis* context, HWND parent)
    {
        m_context = context;
        // The combo box is owner drawn and sends WM_MEASUREITEM to its parent while it is being
        // created, so the object that answers it must exist first.
        KZ_CreateTargetCombo(context->services, m_targets.GetAddressOf());
        m_combo =
            CreateWindowW(WC_COMBOBOXW, L"",
                          WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                          0, 0, 0, kDroppedHeight, parent, reinterpret_cast<HMENU>(kSelectorId), nullptr, nullptr);
        SendMessageW(m_combo, WM_SETFONT, AsParam(InterfaceFont()), FALSE);
    }

    // Without an open workspace the combo box is hidden and left unfilled. The stored choice is
    // handed on as a flag that selects all items or the workspace's; for a single target no such
    // flag is added.
    void Fill()
    {
        using namespace target_filter;
        m_shown = OpenWorkspace(m_context);
        ShowWindow(m_combo, m_shown ? SW_SHOW : SW_HIDE);
        const int choice = KZ_UtilGetRegInt(m_context, kSettingsKey, kChoiceValue, kOneTarget);
        const UINT first = choice == kAllItems ? SelectAllItems : choice == kWorkspaceItems ? SelectWorkspace : 0;
        if (m_shown)
            m_targets->Fill(GetParent(m_combo), m_combo, Every | AllItemsItem | WorkspaceItem | first);
    }

    // It is also remembered for the next time that the list opens.
    Scope Chosen() const
    {
        Scope scope;
        if (!m_shown)
            return scope;
        BOOL all = FALSE;
        m_targets->GetSelectedTarget(scope.target.GetAddressOf());
        m_targets->IsAllItemsSelected(&all);
        scope.everything = all;
        // A selected target comes first, then all items; what is neither counts as the workspace's
        // items.
        const Choice choice = scope.target ? kOneTarget : all ? kAllItems : kWorkspaceItems;
        KZ_UtilPutRegStr(m_context, kSettingsKey, kChoiceValue, std::to_wstring(choice).c_str());
        return scope;
    }

    // Across the top. Returns the height that it takes.
    int Place(int width) const
    {
        // The height given to a drop-down combo box includes its list, so the height of the closed
        // box is read back from the window afterwards.
        MoveTo(m_combo, {0, 0, width, kDroppedHeight});
        return m_shown ? Height(ScreenRect(m_combo)) : 0;
    }

    IKZ_TargetCombo& Drawing() const { return *m_targets.Get(); }

private:
    tagThis* m_context = nullptr;
    HWND m_combo = nullptr;
    ComPtr<IKZ_TargetCombo> m_targets;
    bool m_shown = false;
};

// A service of the root table, which owns it, for as long as its window exists.
class CToDoList final : public ComObject<IKZ_Subscriber>, public KZWnd {
public:
    explicit CToDoList(tagThis* context) : m_context(context), m_contents(context) {}

    static CToDoList* Find(IKZ_ServiceTable* services)
    {
        return static_cast<CToDoList*>(FindService<IKZ_Subscriber>(services, kToDoService).Get());
    }

    void Open(HWND owner)
    {
        RegisterClass(kClassName, 0, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), COLOR_BTNFACE);
        const RECT place = StoredPosition(m_context);
        if (FAILED(Create(kClassName, LoadText(todo_text::Title).c_str(),
                          WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 0, place.left, place.top,
                          Width(place), Height(place), owner, 0, ThisModule())))
            return;
        // From here the service table's reference keeps the object alive. When Create fails, none
        // is taken, and the object goes with the caller's pointer.
        m_context->services->Register(kToDoService, Identity());
        if (m_events)
            m_events->Subscribe(this);
        m_selector.Open(m_context, m_window);
        m_contents.Open(m_window, kContentsId);
        ShowIcon();
        Reload();
        ShowWindow(m_window, SW_SHOW);
    }

    // The order matters: Fill decides whether the combo box is shown, Arrange leaves room for it
    // accordingly, and Chosen reads the selection that Fill made.
    void Reload()
    {
        m_selector.Fill();
        Arrange();
        m_contents.Load(m_selector.Chosen());
    }

    CToDoContents& Contents() { return m_contents; }

    HRESULT KZ_CALL Notify(EventCode code, void*, LONG*) override
    {
        if (code == event::TargetListChanged)
            m_contents.Save();
        if (code == event::TargetListChanged || code == event::WorkspaceOpened)
            Reload();
        return S_OK;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_SIZE: Arrange(); [[fallthrough]];
        case WM_MOVE: StorePosition(); return 0;
        case WM_SETFOCUS: SetFocus(m_contents.Window()); return 0;
        case WM_MEASUREITEM: return SUCCEEDED(m_selector.Drawing().MeasureItem(FromParam<MEASUREITEMSTRUCT>(lParam)));
        case WM_DRAWITEM: return SUCCEEDED(m_selector.Drawing().DrawItem(FromParam<DRAWITEMSTRUCT>(lParam)));
        case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
        // Child windows still exist during WM_DESTROY, so the contents can still be read from
        // theirs.
        case WM_DESTROY: m_contents.Save(); return 0;
        default: return DefWindowProcW(m_window, message, wParam, lParam);
        }
    }

    // Revoke comes last: it gives up the table's reference, which may be the one that keeps this
    // object alive.
    void OnFinalMessage() override
    {
        if (m_events)
            m_events->Unsubscribe(this);
        m_context->services->Revoke(kToDoService);
    }

private:
    void OnCommand(int id, int notification)
    {
        // CBN_SELENDOK comes when the user accepts a choice, not when the list is left with
        // Escape. The old items are saved before those of the new scope are loaded.
        if (id == kSelectorId && notification == CBN_SELENDOK) {
            m_contents.Save();
            m_contents.Load(m_selector.Chosen());
        } else {
            m_contents.OnCommand(id);
        }
    }

    void Arrange() const
    {
        RECT rest = ClientRect(m_window);
        rest.top = m_selector.Place(rest.right);
        MoveTo(m_contents.Window(), rest);
    }

    void StorePosition() const
    {
        const RECT rect = ScreenRect(m_window);
        // A minimized window reports a place off the screen, which must not replace the stored
        // one.
        if (!IsIconic(m_window))
            KZ_UtilPutRegStr(m_context, kSettingsKey, kPositionValue,
                             Format(L"%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom).c_str());
    }

    void ShowIcon()
    {
        const auto pictures = FindService<IKZ_PictureService>(m_context->services);
        const auto images = FindService<IKZ_ImageListService>(m_context->services);
        int index = 0;
        HICON icon = nullptr;
        if (pictures && images && SUCCEEDED(pictures->GetImageIndex(cmd::ToDoList, &index)))
            images->GetIcon(index, &icon);
        // WM_SETICON does not hand the icon over to the window, so m_icon keeps it for as long as
        // the list lives.
        m_icon.reset(icon);
        SendMessageW(m_window, WM_SETICON, ICON_SMALL, AsParam(icon));
    }

    // Declared before m_events, whose initializer uses it.
    tagThis* const m_context;
    const ComPtr<ISelectionService> m_events =
        FindService<ISelectionService>(m_context->services, service::WorkspaceEvents);
    CToDoTarget m_selector;
    CToDoContents m_contents;
    UniqueIcon m_icon;
};

tagThis* RootOf(IKZ_ServiceTable* services)
{
    return FindService<tagThis>(services, service::RootContext).Get();
}

tagToDoItem NewItem(IKZ_String* text, IKZ_String* link, ComPtr<IKZ_Target> target)
{
    return {.text = std::wstring(TextOf(text)), .link = std::wstring(TextOf(link)), .target = std::move(target)};
}

// Adds an item without a window: the target's items are loaded, the new one goes to the end, and
// all are saved again. The scope takes its copy of the target before the item is moved away.
void AppendToStore(tagThis* context, tagToDoItem item)
{
    Items items = LoadItems(context, {item.target});
    items.all.push_back(std::move(item));
    SaveItems(context, items);
}

} // namespace

KZ_API void KZ_ShowToDoList(IKZ_ServiceTable* services, HWND owner)
{
    // An open list is restored if minimized and given the focus; otherwise a new one is made. The
    // temporary pointer to it may go, since Open registers the object.
    if (const CToDoList* list = CToDoList::Find(services)) {
        ShowWindow(list->Window(), SW_RESTORE);
        SetFocus(list->Window());
    } else {
        MakeCom<CToDoList>(RootOf(services))->Open(owner);
    }
}

// WM_CLOSE is sent, not posted, so the window is destroyed and its items are saved by WM_DESTROY
// before this returns. Having no open list counts as success too.
KZ_API HRESULT KZ_ToDoListClose(IKZ_ServiceTable* services)
{
    if (const CToDoList* list = CToDoList::Find(services))
        SendMessageW(list->Window(), WM_CLOSE, 0, 0);
    return S_OK;
}

KZ_API HRESULT KZ_ToDoListSave(IKZ_ServiceTable* services)
{
    CToDoList* list = CToDoList::Find(services);
    if (list)
        list->Contents().Save();
    return list ? S_OK : E_NOINTERFACE;
}

KZ_API HRESULT KZ_ToDoListLoad(IKZ_ServiceTable* services)
{
    CToDoList* list = CToDoList::Find(services);
    if (list)
        list->Reload();
    return list ? S_OK : E_NOINTERFACE;
}

KZ_API HRESULT KZ_ToDoListAdd(IKZ_ServiceTable* services, HWND, IKZ_String* text, IKZ_String* link)
{
    tagThis* context = RootOf(services);
    tagToDoItem item = NewItem(text, link, ActiveTargetOf(OpenWorkspace(context).Get()));
    if (CToDoList* list = CToDoList::Find(services))
        list->Contents().Add(item.text, item.link);
    else
        AppendToStore(context, std::move(item));
    return S_OK;
}

KZ_API HRESULT KZ_ToDoListAddToTarget(IKZ_ServiceTable* services, HWND, IKZ_String* text, IKZ_String* link)
{
    tagThis* context = RootOf(services);
    tagToDoItem item = NewItem(text, link, ActiveTargetOf(OpenWorkspace(context).Get()));
    // Without an active target there is no store to add to: the caller must learn that nothing was added.
    if (!item.target)
        return E_FAIL;

    CToDoList* list = CToDoList::Find(services);
    // If the window holds this target's items, the new one must go in through it, so that the
    // window and the store agree. Otherwise the store is written directly.
    if (list && list->Contents().Holds(item.target.Get())) {
        list->Contents().Append(std::move(item));
        list->Contents().Save();
    } else {
        AppendToStore(context, std::move(item));
    }
    return S_OK;
}

} // namespace kz::todo
