/*
 * Runs the pane that lists the non-visual objects placed on the painted object, and inserts,
 * deletes, duplicates and selects them. Menu commands, drops and events end in InsertObject,
 * DeleteSelected or DuplicateSelected, which change the surface's object list, add undo items and
 * announce the change. Fill rebuilds m_rows and the visible list from that object list, and
 * SyncSelection then passes m_selected to the properties view. Row numbers index m_rows, so both
 * must stay in the same order, and Fill has to run before a selection is marked.
 */
#include "painters/framework/nvo_list_view.h"

#include "kz/devservices/editable_session.h"
#include "kz/library/dialogs.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/toolbar.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/menu_items.h"
#include "painters/surface/captions.h"
#include "painters/surface/nvo_list.h"
#include "painters/surface/object_create.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/object_names.h"
#include "painters/surface/object_services.h"
#include "painters/surface/placement.h"
#include "painters/surface/selection.h"
#include "painters/surface/surface_resources.h"
#include "painters/surface/undo_items.h"
#include "support/collections.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

// Ties a menu command to the system type it inserts. GetViewCommandStates enables what the table
// holds and DoViewCommand looks commands up in it, so a new entry takes effect in both.
struct InsertCommand {
    CommandId command;
    TypeId type;
};

constexpr InsertCommand kInsertCommands[] = {
    {cmd::InsertAdoResultSet, systype::AdoResultSet},
    {cmd::InsertConnection, systype::Connection},
    {cmd::InsertDataStore, systype::DataStore},
    {cmd::InsertDynamicDescriptionArea, systype::DynamicDescriptionArea},
    {cmd::InsertDynamicStagingArea, systype::DynamicStagingArea},
    {cmd::InsertError, systype::Error},
    {cmd::InsertInternetResult, systype::InternetResult},
    {cmd::InsertOcelleOrb, systype::OcelleOrb},
    {cmd::InsertMailSession, systype::MailSession},
    {cmd::InsertMessage, systype::Message},
    {cmd::InsertSnSync, systype::SnSync},
    {cmd::InsertOleObject, systype::OleObject},
    {cmd::InsertOleStorage, systype::OleStorage},
    {cmd::InsertOleStream, systype::OleStream},
    {cmd::InsertOleTxnObject, systype::OleTxnObject},
    {cmd::InsertPipeline, systype::Pipeline},
    {cmd::InsertProfiling, systype::Profiling},
    {cmd::InsertSslCallback, systype::SslCallback},
    {cmd::InsertTiming, systype::Timing},
    {cmd::InsertTraceFile, systype::TraceFile},
    {cmd::InsertTraceTree, systype::TraceTree},
    {cmd::InsertTransaction, systype::Transaction},
    {cmd::InsertFbSync, systype::FbSync},
    {cmd::InsertUserObject, systype::NonVisualObject},
    {cmd::InsertHttpClient, systype::HttpClient},
    {cmd::InsertJsonParser, systype::JsonParser},
    {cmd::InsertJsonPackage, systype::JsonPackage},
    {cmd::InsertJsonGenerator, systype::JsonGenerator},
    {cmd::InsertRestClient, systype::RestClient},
    {cmd::InsertCoderObject, systype::CoderObject},
    {cmd::InsertCrypterObject, systype::CrypterObject},
    {cmd::InsertOAuthClient, systype::OAuthClient},
};

// Compares pointers, not names or classes, so two objects of the same class are told apart.
bool Holds(const std::vector<ComPtr<IMT_TypeQuery>>& objects, const IUnknown* object)
{
    return std::ranges::any_of(objects, [&](const auto& held) { return held.Get() == object; });
}

// The surface's placement tools share the Insert menu with these objects.
bool IsPlacementTool(CommandId command)
{
    return command == cmd::InsertSnSync || command == cmd::InsertFbSync;
}

// The longest class name that the surface keeps for a user object to place.
constexpr size_t kClassNameLength = 389;

} // namespace

CKZWS_NVOControlListView::CKZWS_NVOControlListView(IKZ_ServiceTable* services, IVS_ViewPane* pane)
    : ObjectListPane(services, pane, view_code::NonVisualList),
      m_painter(FindService<IKZWS_Surface>(services)),
      m_surface(*m_painter->GetSurface()),
      m_extraProps(MakeCom<CKZWS_NVOExtraProps>(m_surface))
{
    // The Insert menu works before the pane has ever been clicked.
    m_holdsViewCommands = true;
}

HRESULT CKZWS_NVOControlListView::Notify(EventCode code, void* data, LONG* answer)
{
    switch (code) {
    case event::NonVisualObjectsChanged:
    case event::AfterSave:
    case event::AfterLayoutChange:
        // The order matters: Fill drops objects that are gone from the selection, and only then is
        // the selection given to the properties view. The Name row comes last, as the object may
        // have been renamed by an undo.
        Fill();
        SyncSelection();
        m_extraProps->RefreshName();
        return S_OK;
    case event::AddNonVisualObject: {
        ActivateAndNotify();
        InsertUserObject(std::wstring(static_cast<const wchar_t*>(data)).substr(0, kClassNameLength));
        return S_OK;
    }
    case event::PlaceNonVisualObject:
        ActivateAndNotify();
        InsertObject(*static_cast<const TypeId*>(data));
        return S_OK;
    case event::BindExtraProperties: {
        auto& record = *static_cast<PropertiesViewRecord*>(data);
        // Asks the surface's list and not m_rows, because m_rows can also hold the painted object,
        // which gets no Name row from here.
        if (Holds(NonVisualObjects(m_surface).Enumerate(), record.objects[0]))
            m_extraProps->AddNameProperty(record);
        return S_OK;
    }
    default: return CKZWS_View::Notify(code, data, answer);
    }
}

LRESULT CKZWS_NVOControlListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    // The messages are posted to the frame as well, and the break still lets the base class handle
    // them.
    case WM_MENUSELECT: PostMessageW(m_context->hwndFrame, message, wParam, lParam); break;
    // The menu opens on a right click of a row only.
    case WM_CONTEXTMENU: return 0;
    case WM_NOTIFY:
        if (const auto& header = *FromParam<NMHDR>(lParam);
            header.hwndFrom == m_list.Window()
            && (header.code == NM_DBLCLK || header.code == NM_RETURN || header.code == NM_RCLICK)) {
            OnListNotify(header);
            return 0;
        }
        break;
    }
    return ObjectListPane::WindowProc(message, wParam, lParam);
}

// A double click opens the script of the row clicked, Enter that of the focused row; the menu opens on a row only.
void CKZWS_NVOControlListView::OnListNotify(const NMHDR& header)
{
    // NM_RETURN brings a plain NMHDR without an item number, so the cast is made only for the two
    // mouse notifications. A click beside the rows gives -1, for which ObjectOfRow returns null.
    const int row = header.code == NM_RETURN ? -1 : reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
    switch (header.code) {
    case NM_DBLCLK:
        if (IMT_TypeQuery* object = ObjectOfRow(row)) {
            const ClassHandle handle = HandleOfType(*object);
            KZWS_ScriptInvoke(&m_surface, &handle);
        }
        break;
    case NM_RETURN: OpenScript(); break;
    case NM_RCLICK:
        if (ObjectOfRow(row)) {
            POINT point{};
            GetCursorPos(&point);
            ShowContextMenu(point);
        }
        break;
    }
}

HRESULT CKZWS_NVOControlListView::DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                                            DWORD* effect)
{
    // What is worked out here is kept for DragOver and Drop, which do not look at the data again;
    // clearing it first keeps an earlier drag from showing through.
    m_dropped = {};
    if (kind == drag::LibraryEntry && data) {
        const auto& entry = *static_cast<LibraryEntryDrag*>(data);
        m_dropped = ClassifyEntry(m_surface, entry);
        // The painted class itself is refused when it is dropped, with the reason.
        const std::wstring& painted = m_surface.document.Main()->m_szName;
        // Applies only when ClassifyEntry found nothing and the painted class is non-visual. An
        // entry with service kzl, type user object and the painted name is then accepted as a
        // drop, so that CheckUserObject can answer it with UserObjectNameConflict.
        if (m_dropped.kind == DropKind::None && KZWS_ClassIsNonVisual(m_context, m_surface.document.Main()->m_hClass)) {
            UrlKeys keys = ParseUrl(TextOf(entry.address)).value_or(UrlKeys());
            if (EqualsNoCase(keys[L"service"], L"kzl") && EqualsNoCase(keys[L"type"], L"user object")
                && EqualsNoCase(keys[L"object"], painted))
                m_dropped = {DropKind::NonVisualUserObject, painted};
        }
    }
    // A visual user object needs a surface that takes controls; elsewhere the drop is turned back
    // into an empty one.
    if (m_dropped.kind == DropKind::VisualUserObject && !TakesDroppedControls(m_surface))
        m_dropped = {};
    return DragOver(kind, data, keys, x, y, allowed, effect);
}

HRESULT CKZWS_NVOControlListView::DragOver(DragKind, void*, DWORD, int, int, DWORD allowed, DWORD* effect)
{
    return Answer(effect, m_dropped.Effect(allowed));
}

HRESULT CKZWS_NVOControlListView::Drop(DragKind, void*, DWORD, int, int, DWORD allowed, DWORD* effect)
{
    *effect = m_dropped.Effect(allowed);
    // When the source allows no fitting effect, the kind becomes None and nothing is inserted.
    const DropKind kind = *effect ? m_dropped.kind : DropKind::None;
    if (kind == DropKind::NonVisualUserObject) {
        InsertUserObject(m_dropped.name);
    } else if (kind == DropKind::VisualUserObject) {
        // PlaceDropped is not given the class name, so the name has to be in the tools before the
        // call.
        m_surface.tools.userObjectName = m_dropped.name;
        PlaceDropped(m_surface, cmd::ToolUserObject, {});
    } else if (kind == DropKind::Ravelin) {
        ComPtr<IMT_VariableModify> dataObject;
        // Makes a data store and then sets its DataObject variable to the dropped name. When the
        // insert fails, or the variable is not found, the step is skipped.
        const auto store = InsertObject(systype::DataStore);
        if (store && SUCCEEDED(store->GetVariable(name::DataObject, IID_PPV_ARGS(&dataObject))))
            dataObject->SetFromString(KZStringPtr(m_dropped.name));
    }
    return S_OK;
}

LRESULT CKZWS_NVOControlListView::OnCreate()
{
    // Fill and other methods dereference the main object without a check, so the pane refuses to
    // be created without one.
    if (!m_surface.document.Main())
        return -1;
    CKZWS_View::OnCreate();
    SetCaption(text::NonVisualListCaption);
    m_list.Create(Window(), m_services.Get());
    // The list control must exist before Fill, and the rows before SelectOwner can mark one. The
    // drop target comes last, when the pane is ready to take a drop.
    Fill();
    SelectOwner();
    SyncSelection();
    RegisterShellDropTarget(m_services.Get(), Window(), this);
    return 0;
}

void CKZWS_NVOControlListView::OnDestroy()
{
    RevokeShellDropTarget(m_services.Get(), Window());
    CKZWS_View::OnDestroy();
}

LRESULT CKZWS_NVOControlListView::OnCommand(CommandId command, HWND control, UINT notification)
{
    if (DoViewCommand(command) || DoEditCommand(command))
        return 0;
    if (command == cmd::EditScript || command == cmd::EditDefaultScript) {
        if (m_focused) {
            const ClassHandle handle = HandleOfType(*m_focused.Get());
            KZWS_ScriptInvoke(&m_surface, &handle);
        }
    } else if (command == cmd::Properties) {
        ShowProperties();
    } else {
        return CKZWS_View::OnCommand(command, control, notification);
    }
    return 0;
}

void CKZWS_NVOControlListView::ShowProperties()
{
    // A properties view that is already there is brought forward as it is. A newly opened one has
    // not heard of the selection yet, so that is sent again.
    if (Publish(event::IsViewPresent, view_code::Properties)) {
        Publish(event::BringViewForward, view_code::Properties);
    } else {
        SendMessageW(m_surface.windows.painter, WM_COMMAND, cmd::ViewProperties, 0);
        SyncSelection();
    }
}

// Copy and Duplicate need objects, and not the painted object among the selected; Cut and Delete also no inherited
// object.
void CKZWS_NVOControlListView::GetEditCommandStates(KZWS_CommandStateList& list)
{
    // With an inherited object selected and the painted object not, Copy and Duplicate are enabled
    // while Cut and Delete are not. With the painted object among the selected, the four are
    // disabled.
    const bool hasObjects = NonVisualObjects(m_surface).GetCount() > 0;
    const bool copies = hasObjects && !OwnerSelected();
    const bool deletes = copies && !RefusesDelete();
    list.AddEnabled(cmd::Copy, copies);
    list.AddEnabled(cmd::Cut, deletes);
    list.AddEnabled(cmd::Paste, false);
    list.AddEnabled(cmd::Delete, deletes);
    list.AddEnabled(cmd::Duplicate, copies);
    list.AddEnabled(cmd::SelectAll, hasObjects);
}

void CKZWS_NVOControlListView::GetViewCommandStates(KZWS_CommandStateList& list)
{
    for (const InsertCommand& insert : kInsertCommands)
        list.AddEnabled(insert.command, true);
}

void CKZWS_NVOControlListView::DisableEditCommands(KZWS_CommandStateList& list)
{
    for (const CommandId command : {cmd::Cut, cmd::Copy, cmd::Paste, cmd::Delete, cmd::Duplicate, cmd::SelectAll})
        list.AddEnabled(command, false);
}

// Non-visual objects have no clipboard format: Copy and Paste only bring the rows up to date.
bool CKZWS_NVOControlListView::DoEditCommand(CommandId command)
{
    switch (command) {
    case cmd::Cut:
    case cmd::Delete: DeleteSelected(); return true;
    case cmd::Duplicate: DuplicateSelected(); return true;
    case cmd::SelectAll:
        // The painted object is not among the objects taken here, even when it has a row, so
        // selecting all does not itself rule out Copy or Delete.
        m_selected = NonVisualObjects(m_surface).Enumerate();
        Fill();
        SyncSelection();
        return true;
    case cmd::Copy: Fill(); return true;
    case cmd::Paste:
        Fill();
        Publish(event::Modified);
        return true;
    default: return false;
    }
}

// Answers whether an object was inserted; a command that inserted nothing goes on to the frame.
bool CKZWS_NVOControlListView::DoViewCommand(CommandId command)
{
    const auto* insert = std::ranges::find(kInsertCommands, command, &InsertCommand::command);
    // Without a surface to place them on, the placement tools insert at once, as the other commands do.
    const bool placedOnSurface =
        (m_surface.painterKind == PainterKind::Window || m_surface.painterKind == PainterKind::UserObject)
        && CanHoldControls(m_surface);
    // In a window painter whose surface can hold controls, InsertSnSync returns false here and
    // goes on to the frame. In a painter of another kind the same command inserts its object
    // directly.
    if (insert == std::end(kInsertCommands) || (IsPlacementTool(command) && placedOnSurface))
        return false;
    if (command != cmd::InsertUserObject)
        return InsertObject(insert->type) != nullptr;
    // The dialog's answer comes back through the tools: the name is cleared beforehand and moved
    // out afterwards, so no name stays behind for a later placement.
    m_surface.tools.userObjectName.clear();
    if (KZWS_SelectUserObject(m_surface, Window()) != UserObjectChoice::Chosen)
        return false;
    return InsertUserObject(std::exchange(m_surface.tools.userObjectName, {}));
}

ClassHandle CKZWS_NVOControlListView::ClassToDrag(int row) const
{
    IMT_TypeQuery* object = ObjectOfRow(row);
    return object ? HandleOfType(*object) : kNoClass;
}

IMT_TypeQuery* CKZWS_NVOControlListView::ObjectOfRow(int row) const
{
    // Out-of-range rows give null, including the -1 that the list reports for "no item". The
    // pointer is borrowed from m_rows and is good until the next Fill unless something else holds
    // the object.
    return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? m_rows[row].Get() : nullptr;
}

// The painted object when it is non-visual itself, and so has a row; else null.
IMT_TypeQuery* CKZWS_NVOControlListView::Owner() const
{
    const CDS_Object* painted = m_surface.document.Main();
    return painted && KZWS_ClassIsNonVisual(m_context, painted->m_hClass) ? painted->m_pType.Get() : nullptr;
}

// Cut, Delete and Duplicate come from the frame's menu or from the context menu; the menus gray them where they are
// refused, and the painted object and what its ancestor placed are not deleted either way.
void CKZWS_NVOControlListView::ShowContextMenu(POINT point)
{
    // The selection is read from the rows first, since RefusesDelete below judges m_selected.
    TakeSelectionFromRows();
    const UniqueMenu menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(popup::NonVisual)));
    KZWS_CommandStateList states;
    for (const CommandId command :
         {cmd::EditScript, cmd::EditDefaultScript, cmd::Copy, cmd::Duplicate, cmd::Properties})
        states.AddEnabled(command, true);
    for (const CommandId command : {cmd::Cut, cmd::Delete})
        states.AddEnabled(command, !RefusesDelete());
    for (const CommandId command : {cmd::Paste, cmd::PasteAtPoint})
        states.AddEnabled(command, false);
    ApplyCommandStates(menu.get(), states);
    ShowPopupMenu(GetSubMenu(menu.get(), 0), point, Window());
}

void CKZWS_NVOControlListView::OpenScript()
{
    // Enter needs a selected row as well as a focused one, because the focus can stay on a row
    // after the selection is gone.
    if (m_focused && !m_selected.empty()) {
        const ClassHandle handle = HandleOfType(*m_focused.Get());
        KZWS_ScriptInvoke(&m_surface, &handle);
    }
}

// Rebuilds the rows from the surface's list, with the painted object last when it is non-visual.
// It also repairs m_focused and m_selected, so that neither keeps an object without a row, but it
// tells the properties view nothing: callers follow it with SyncSelection or Select when that is
// needed.
void CKZWS_NVOControlListView::Fill()
{
    RuntimeSession* session = SessionOf(m_surface);
    const CDS_Object& painted = *m_surface.document.Main();
    m_rows = NonVisualObjects(m_surface).Enumerate();
    if (IMT_TypeQuery* owner = Owner()) {
        m_rows.push_back(owner);
        // The painted object gets the focus only when nothing has it, so a refresh does not move
        // the focus away from another row.
        if (!m_focused)
            m_focused = owner;
    }
    if (m_focused && !Holds(m_rows, m_focused.Get()))
        m_focused = nullptr;

    m_list.Clear();
    for (const auto& object : m_rows) {
        const ClassHandle handle = HandleOfType(*object.Get());
        const std::wstring name = NameOfType(*object.Get());
        std::wstring shown = name;
        // An object with an empty or temporary name is shown as untitled, and the one bearing the
        // painted object's name with its full class name. The others show their plain name.
        if (name.empty() || IsTemporaryName(name.c_str()))
            shown = LoadText(text::UntitledObject);
        else if (name == painted.m_szName)
            shown = OrEmpty(vm_ClassGetFullName(session, painted.m_hClass));
        // The row's data is the bare object pointer, with no reference of its own; m_rows keeps
        // the object alive.
        m_list.Append(shown, OrEmpty(vm_ClassGetFullName(session, vm_ClassGetAncestor(session, handle))),
                      vm_ClassGetType(session, handle) == systype::Application ? picture::Application
                                                                               : cmd::ToolUserObject,
                      reinterpret_cast<LPARAM>(object.Get()));
    }
    if (m_sorted) {
        m_list.SortAsTheListDoes();
        // Sorting moves the control's rows but not m_rows, so m_rows is rebuilt from the row data.
        // The old vector must live until the loop ends: it holds the references that keep those
        // bare pointers valid. If the rows A, B, C sort to C, A, B, row 0 then finds C in both.
        const Objects unsorted = std::exchange(m_rows, {});
        for (size_t row = 0; row < unsorted.size(); ++row)
            m_rows.push_back(reinterpret_cast<IMT_TypeQuery*>(m_list.DataOf(row)));
    }
    // An object that an undo took away is selected no more, and the properties view is not to go on showing it.
    std::erase_if(m_selected, [&](const auto& object) { return !Holds(m_rows, object.Get()); });
    ShowSelection();
}

void CKZWS_NVOControlListView::ShowSelection()
{
    std::vector<bool> marks;
    // One mark is made per row, in row order: with the second of three rows selected the marks are
    // false, true, false.
    for (const auto& object : m_rows)
        marks.push_back(Holds(m_selected, object.Get()));
    m_list.Select(marks);
}

// The painted object's row, when it has one, is selected and shown in the properties view.
void CKZWS_NVOControlListView::SelectOwner()
{
    if (IMT_TypeQuery* owner = Owner()) {
        if (!Holds(m_selected, owner))
            m_selected.push_back(owner);
        m_focused = owner;
        ShowSelection();
        Publish(event::ShowObjectProperties, owner);
    }
}

void CKZWS_NVOControlListView::TakeSelectionFromRows()
{
    m_list.EndSelectionChange();
    Objects objects;
    for (const size_t row : m_list.SelectedRows())
        objects.push_back(m_rows[row]);
    // Without a focused row the earlier m_focused stays as it was.
    if (IMT_TypeQuery* focused = ObjectOfRow(ListView_GetNextItem(m_list.Window(), -1, LVNI_FOCUSED)))
        m_focused = focused;
    Select(std::move(objects));
}

void CKZWS_NVOControlListView::Select(Objects objects)
{
    m_selected = std::move(objects);
    SyncSelection();
}

// Marks the selected rows and gives them to the properties view. With no object selected the properties view is
// emptied only when it was showing some of this list's, so that a refresh leaves the surface's selection shown.
void CKZWS_NVOControlListView::SyncSelection()
{
    // The list and the surface do not both keep a selection: once this list has one, the surface's
    // is cleared. An empty list selection leaves the surface's alone.
    if (!m_selected.empty() && !m_surface.selection.Empty()) {
        // The surface is not to announce, later on, that its own selection is gone.
        const ScopedValue quiet(m_surface.selectNotify, false);
        KZWS_SelectionClear(m_surface);
        Publish(event::SelectionChanged);
    }
    ShowSelection();
    // The flag is read and reset only when nothing is selected. After two objects were shown, the
    // first empty call finds true and publishes an empty array; the next finds false and returns.
    if (m_selected.empty() && !std::exchange(m_showsObjects, false))
        return;
    std::vector<IUnknown*> shown;
    for (const auto& object : m_selected)
        shown.push_back(object.Get());
    // The array ends with a null in place of a count, so an empty selection is sent as a lone
    // null. The pointers are borrowed from m_selected.
    shown.push_back(nullptr);
    m_showsObjects = !m_selected.empty();
    Publish(event::ShowCommonProperties, shown.data());
}

void CKZWS_NVOControlListView::AnnounceChange(Objects selection)
{
    // The rows come first, because Select can mark a new object only once it has a row.
    Fill();
    Select(std::move(selection));
    Publish(event::NonVisualObjectsChanged);
    Publish(event::Modified);
}

bool CKZWS_NVOControlListView::OwnerSelected() const
{
    IMT_TypeQuery* owner = Owner();
    return owner && Holds(m_selected, owner);
}

// The painted object is not in its own list, and an object that its ancestor placed is the ancestor's to delete.
bool CKZWS_NVOControlListView::RefusesDelete() const
{
    // One inherited object, or the painted one, is enough to refuse the whole selection; an empty
    // selection is not refused.
    return OwnerSelected() || std::ranges::any_of(m_selected, [&](const auto& object) {
               return vm_ClassIsInherited(SessionOf(m_surface), HandleOfType(*object.Get()));
           });
}

bool CKZWS_NVOControlListView::InsertUserObject(const std::wstring& className)
{
    if (const TextId refusal = CheckUserObject(className)) {
        _KZ_UtilMsgBox(m_context, GetParent(Window()), KZWS_PainterTitle(m_surface).c_str(), MB_ICONERROR, ThisModule(),
                       refusal);
        return false;
    }
    return InsertObject(systype::NonVisualObject, className.c_str()) != nullptr;
}

ComPtr<IMT_TypeQuery> CKZWS_NVOControlListView::InsertObject(TypeId type, const wchar_t* userClass)
{
    const ComPtr<IMT_TypeQuery> object = AddObject(type, userClass);
    if (object) {
        ActivateAndNotify();
        // The new object becomes the sole selection. AddObject itself announces nothing, which
        // lets DuplicateSelected add several objects and refresh once.
        AnnounceChange({object});
    }
    return object;
}

ComPtr<IMT_TypeQuery> CKZWS_NVOControlListView::AddObject(TypeId type, const wchar_t* userClass)
{
    CKZWS_NVOList& list = NonVisualObjects(m_surface);
    // A user class is placed under its own name, a system type under the name of its system class.
    // A null userClass is what tells the two apart.
    const std::wstring className =
        userClass ? userClass : vm_ClassGetName(SessionOf(m_surface), SystemClassHandle(type));
    const ComPtr<IMT_TypeQuery> object =
        list.CreateObject(KZWS_ObjectUniqueName(m_surface, userClass ? systype::NonVisualObject : type, userClass),
                          className, m_surface.document.Main()->m_hClass);
    if (!object) {
        lib_ReportError(m_context, ObjectKind::UserObject, m_surface.windows.painter, className.c_str(), L"");
        return nullptr;
    }
    // The object goes into the list first and the undo item then records it as Added. A failed
    // creation has returned before this, so it leaves neither a list entry nor an undo item.
    list.Insert(object.Get());
    m_surface.undo->Add(KZWS_UndoNVOCreate(m_surface, object.Get(), ListChange::Added).Get());
    return object;
}

// The text that says why the class cannot be placed, or 0.
TextId CKZWS_NVOControlListView::CheckUserObject(const std::wstring& className) const
{
    RuntimeSession* session = SessionOf(m_surface);
    // The checks run from the name to the class: the painted object's own name conflicts, as does
    // a group open for reading. An empty name, or one with no group or class, raises no objection
    // here, and a class that is found must be non-visual and not auto-instantiated.
    if (EqualsNoCase(className, m_surface.document.Main()->m_szName))
        return text::UserObjectNameConflict;
    const GroupId group =
        className.empty() ? kNoGroup : vm_GroupFind(session, nullptr, className.c_str(), objectkind::UserObject);
    if (group == kNoGroup)
        return 0;
    if (vm_GroupIsOpenForRead(session, group))
        return text::UserObjectNameConflict;
    const ClassHandle type = vm_ClassFind(session, group, className.c_str());
    if (!type)
        return 0;
    if (!KZWS_ClassIsNonVisual(m_context, type))
        return text::OnlyNonVisual;
    return vm_ClassIsAutoInstantiate(session, type) ? text::OnlyNotAutoInstantiated : 0;
}

void CKZWS_NVOControlListView::DeleteSelected()
{
    // Checked here again, because the command can arrive without a menu having been grayed first.
    if (RefusesDelete())
        return;
    {
        const UndoGroup group(*m_surface.undo, LoadText(text::UndoControlDelete));
        // The selection is moved out before the loop, so the vector being walked cannot change and
        // its references keep the objects alive meanwhile. The items share one group, closed by
        // the end of the block before the rows are refilled.
        for (const auto& object : std::exchange(m_selected, {}))
            m_surface.undo->Add(KZWS_UndoNVOCreate(m_surface, object.Get(), ListChange::Delete).Get());
    }
    Fill();
    // With the deleted objects gone, the painted object is selected if it has a row; otherwise
    // SyncSelection empties the properties view if it was showing objects of this list.
    SelectOwner();
    SyncSelection();
    Publish(event::NonVisualObjectsChanged);
    Publish(event::Modified);
}

// The copies are made after the selected objects and are left unselected.
void CKZWS_NVOControlListView::DuplicateSelected()
{
    RuntimeSession* session = SessionOf(m_surface);
    const UndoGroup group(*m_surface.undo, LoadText(text::UndoControlAdd));
    for (const auto& source : std::exchange(m_selected, {})) {
        const ClassHandle handle = HandleOfType(*source.Get());
        // A copy of an object with a user class is made from that class by name, while null lets
        // AddObject use the system type. The values are copied afterwards, and only if the object
        // could be made; a failure does not stop the remaining copies.
        const ClassHandle userClass = vm_ClassGetInheritedFrom(session, handle);
        if (const auto copy =
                AddObject(vm_ClassGetType(session, handle), userClass ? vm_ClassGetName(session, userClass) : nullptr))
            QueryAs<IDS_InitialValues>(copy)->CopyValuesFrom(source.Get());
    }
    AnnounceChange({});
}

} // namespace kz
