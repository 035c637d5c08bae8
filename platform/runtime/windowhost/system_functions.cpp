// Unless it has something else to tell, a function gives 1 when it worked and -1 when it did not. Items count from 1.
#include "platform/runtime/windowhost/system_functions.h"

#include "platform/runtime/windowhost/list_controls.h"
#include "platform/runtime/windowhost/live_window.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr int kFailed = -1;

void Report(NativeCall& call, bool worked)
{
    call.result = Value::Whole(worked ? 1 : kFailed);
}

Object* ObjectArgument(const NativeCall& call, size_t index)
{
    return index < call.arguments.size() ? call.arguments[index].AsObject() : nullptr;
}

int IntArgument(const NativeCall& call, size_t index, int absent = 0)
{
    return index < call.arguments.size() ? call.arguments[index].AsInt() : absent;
}

// As an assignment in a script does.
void Assign(Object& object, const wchar_t* property, Value value)
{
    const int field = object.FindField(property);
    object.Set(field, std::move(value));
    if (field >= 0)
        object.NotifyWritten(field);
}

template <bool AsSheet>
void Open(NativeCall& call)
{
    Object* window = ObjectArgument(call, 0);
    Report(call, window && LiveWindow::Open(call.session, *window, ObjectArgument(call, 1), AsSheet));
}

void Close(NativeCall& call)
{
    const auto window = LiveWindow::Of(ObjectArgument(call, 0));
    Report(call, window && window->Close());
}

void Timer(NativeCall& call)
{
    const auto window = LiveWindow::Of(ObjectArgument(call, 1));
    if (window)
        window->SetTimer(call.arguments[0].AsDouble());
    Report(call, window != nullptr);
}

// Gives the place of the button that was pressed, from 1.
void ShowMessage(NativeCall& call)
{
    constexpr int kInformation = MB_ICONINFORMATION / MB_ICONHAND;
    // By the values of messagebuttons, which are those of Windows.
    constexpr int kButtons[][3] = {
        {IDOK},        {IDOK, IDCANCEL},   {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO}, {IDRETRY, IDCANCEL}};
    const UINT buttons = IntArgument(call, 3) % std::size(kButtons);
    const auto owner = LiveWindow::Holding(GetActiveWindow());
    const int answer =
        MessageBoxW(owner ? owner->Window() : nullptr, call.arguments[1].AsText().c_str(),
                    call.arguments[0].AsText().c_str(), IntArgument(call, 2, kInformation) * MB_ICONHAND | buttons);
    const int* place = std::ranges::find(kButtons[buttons], answer);
    call.result =
        Value::Whole(answer == 0 || place == std::end(kButtons[buttons]) ? kFailed : place - kButtons[buttons] + 1);
}

// Sounds the default beep so many times.
void Beep(NativeCall& call)
{
    for (int count = IntArgument(call, 0); count > 0; --count)
        MessageBeep(MB_OK);
    Report(call, true);
}

template <bool Visible>
void SetVisible(NativeCall& call)
{
    Assign(*call.self, L"Visible", Value::Boolean(Visible));
    Report(call, true);
}

void AssignPair(NativeCall& call, const wchar_t* first, const wchar_t* second)
{
    Assign(*call.self, first, call.arguments[0]);
    Assign(*call.self, second, call.arguments[1]);
    Report(call, true);
}

void Move(NativeCall& call)
{
    AssignPair(call, L"X", L"Y");
}

void Resize(NativeCall& call)
{
    AssignPair(call, L"Width", L"Height");
}

void Focus(NativeCall& call)
{
    const auto control = LiveControl::Of(call.self);
    if (control && control->Window())
        SetFocus(control->Window());
    Report(call, control != nullptr);
}

void SetMicroHelp(NativeCall& call)
{
    const auto window = LiveWindow::Of(call.self);
    if (window)
        window->SetMicroHelp(call.arguments[0].AsText());
    Report(call, window != nullptr);
}

void GetActiveSheet(NativeCall& call)
{
    const auto frame = LiveWindow::Of(call.self);
    const auto sheet = frame ? frame->ActiveSheet() : nullptr;
    call.result = Value::Of(sheet ? &sheet->Instance() : nullptr);
}

void PopMenu(NativeCall& call)
{
    const auto window = LiveWindow::Holding(GetActiveWindow());
    if (window) {
        const auto menu = LiveMenu::Create(*call.self, nullptr, false);
        POINT point{vm_PixelsToUnits(IntArgument(call, 0), UnitConversion::XToPixels),
                    vm_PixelsToUnits(IntArgument(call, 1), UnitConversion::YToPixels)};
        ClientToScreen(window->Window(), &point);
        menu->Click(TrackPopupMenu(menu->Handle(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, 0,
                                   window->Window(), nullptr));
    }
    Report(call, window != nullptr);
}

// Makes a function of an operation on a control's window; a control that is not shown gives -1.
template <Value (*Operation)(ControlRecord&, NativeCall&)>
void OnWindow(NativeCall& call)
{
    const auto control = LiveControl::Of(call.self);
    if (control && control->Window())
        call.result = control->Quietly([&] { return Operation(control->Record(), call); });
    else
        Report(call, false);
}

Value Place(int index)
{
    return Value::Whole(index < 0 ? kFailed : index + 1);
}

Value AddItem(ControlRecord& list, NativeCall& call)
{
    return Place(ItemList(list).Insert(-1, call.arguments[0].AsText().c_str(), IntArgument(call, 1)));
}

Value InsertItem(ControlRecord& list, NativeCall& call)
{
    return Place(ItemList(list).Insert(std::max(IntArgument(call, 1) - 1, 0), call.arguments[0].AsText().c_str(), 0));
}

// Gives the number of items that are left.
Value DeleteItem(ControlRecord& list, NativeCall& call)
{
    const ItemList items(list);
    const int index = IntArgument(call, 0) - 1;
    if (index < 0 || index >= items.Count())
        return Value::Whole(kFailed);
    items.Delete(index);
    return Value::Whole(items.Count());
}

Value ResetItems(ControlRecord& list, NativeCall&)
{
    ItemList(list).Clear();
    return Value::Whole(1);
}

Value TotalItems(ControlRecord& list, NativeCall&)
{
    return Value::Whole(ItemList(list).Count());
}

Value ItemText(ControlRecord& list, NativeCall& call)
{
    return Value::Text(ItemList(list).Text(IntArgument(call, 0) - 1));
}

Value SelectedIndex(ControlRecord& list, NativeCall&)
{
    return Place(ItemList(list).Selected());
}

Value SelectedItem(ControlRecord& list, NativeCall&)
{
    return Value::Text(ItemList(list).Text(ItemList(list).Selected()));
}

Value IsSelected(ControlRecord& list, NativeCall& call)
{
    return Value::Boolean(ItemList(list).IsSelected(IntArgument(call, 0) - 1));
}

// Index 0 selects nothing.
Value SelectItem(ControlRecord& list, NativeCall& call)
{
    ItemList(list).Select(IntArgument(call, 0) - 1);
    return SelectedIndex(list, call);
}

HTREEITEM TreeItem(const ControlRecord& tree, int handle)
{
    const auto& items = tree.resources->treeItems;
    return static_cast<size_t>(handle - 1) < items.size() ? items[handle - 1] : nullptr;
}

// Parent 0 is the root. Gives the new item's handle.
Value InsertTreeItem(ControlRecord& tree, NativeCall& call)
{
    auto& items = tree.resources->treeItems;
    TVINSERTSTRUCTW insertion{};
    insertion.hParent = TreeItem(tree, IntArgument(call, 0));
    insertion.hInsertAfter = tree.Block<ListBlock>().sortType == SortType::Unsorted ? TVI_LAST : TVI_SORT;
    insertion.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insertion.item.pszText = const_cast<wchar_t*>(call.arguments[1].AsText().c_str());
    insertion.item.iImage = insertion.item.iSelectedImage = IntArgument(call, 2) - 1;
    insertion.item.lParam = std::ssize(items) + 1;
    const HTREEITEM item =
        insertion.hParent || IntArgument(call, 0) == 0 ? TreeView_InsertItem(tree.window, &insertion) : nullptr;
    if (!item)
        return Value::Whole(kFailed);
    items.push_back(item);
    return Value::Whole(std::ssize(items));
}

Value TreeItemText(ControlRecord& tree, NativeCall& call)
{
    wchar_t label[MAX_PATH] = L"";
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = TreeItem(tree, IntArgument(call, 0));
    item.pszText = label;
    item.cchTextMax = MAX_PATH;
    return Value::Text(item.hItem && TreeView_GetItem(tree.window, &item) ? label : L"");
}

Value ExpandTreeItem(ControlRecord& tree, NativeCall& call)
{
    const HTREEITEM item = TreeItem(tree, IntArgument(call, 0));
    return Value::Whole(item && TreeView_Expand(tree.window, item, TVE_EXPAND) ? 1 : kFailed);
}

Value ResetTree(ControlRecord& tree, NativeCall&)
{
    tree.resources->treeItems.clear();
    TreeView_DeleteAllItems(tree.window);
    return Value::Whole(1);
}

constexpr SystemFunction kGlobalFunctions[] = {
    {L"integer Open(create window target)", Open<false>},
    {L"integer Open(create window target, window holder)", Open<false>},
    {L"integer OpenSheet(create window sheet, window frame)", Open<true>},
    {L"integer Close(window target)", Close},
    {L"integer Timer(double seconds, window target)", Timer},
    {L"integer MessageBox(string title, string text)", ShowMessage},
    {L"integer MessageBox(string title, string text, messageicon icon)", ShowMessage},
    {L"integer MessageBox(string title, string text, messageicon icon, messagebuttons buttons)", ShowMessage},
    {L"integer Beep(integer count)", Beep},
};

constexpr SystemFunction kGraphicObjectFunctions[] = {
    {L"integer Show()", SetVisible<true>},
    {L"integer Hide()", SetVisible<false>},
};

constexpr SystemFunction kControlFunctions[] = {
    {L"integer Move(integer x, integer y)", Move},
    {L"integer Resize(integer width, integer height)", Resize},
    {L"integer SetFocus()", Focus},
};

constexpr SystemFunction kWindowFunctions[] = {
    kControlFunctions[0],
    kControlFunctions[1],
    kControlFunctions[2],
    {L"integer SetMicroHelp(string text)", SetMicroHelp},
    {L"window GetActiveSheet()", GetActiveSheet},
};

constexpr SystemFunction kMenuFunctions[] = {{L"integer PopMenu(integer x, integer y)", PopMenu}};

constexpr SystemFunction kListFunctions[] = {
    {L"integer AddItem(string item)", OnWindow<AddItem>},
    {L"integer AddItem(string item, integer pictureindex)", OnWindow<AddItem>},
    {L"integer InsertItem(string item, integer index)", OnWindow<InsertItem>},
    {L"integer DeleteItem(integer index)", OnWindow<DeleteItem>},
    {L"integer Reset()", OnWindow<ResetItems>},
    {L"integer TotalItems()", OnWindow<TotalItems>},
    {L"string ItemText(integer index)", OnWindow<ItemText>},
    {L"integer SelectedIndex()", OnWindow<SelectedIndex>},
    {L"string SelectedItem()", OnWindow<SelectedItem>},
    {L"boolean IsSelected(integer index)", OnWindow<IsSelected>},
    {L"integer SelectItem(integer index)", OnWindow<SelectItem>},
};

constexpr SystemFunction kTreeFunctions[] = {
    {L"long InsertItem(long parenthandle, string label, integer pictureindex)", OnWindow<InsertTreeItem>},
    {L"string ItemText(long itemhandle)", OnWindow<TreeItemText>},
    {L"integer ExpandItem(long itemhandle)", OnWindow<ExpandTreeItem>},
    {L"integer Reset()", OnWindow<ResetTree>},
};

} // namespace

std::span<const SystemFunction> GlobalFunctions()
{
    return kGlobalFunctions;
}

std::span<const SystemFunction> GraphicObjectFunctions()
{
    return kGraphicObjectFunctions;
}

std::span<const SystemFunction> WindowFunctions()
{
    return kWindowFunctions;
}

std::span<const SystemFunction> MenuFunctions()
{
    return kMenuFunctions;
}

std::span<const SystemFunction> ControlFunctions()
{
    return kControlFunctions;
}

std::span<const SystemFunction> ListFunctions()
{
    return kListFunctions;
}

std::span<const SystemFunction> TreeFunctions()
{
    return kTreeFunctions;
}

} // namespace kz::vm
