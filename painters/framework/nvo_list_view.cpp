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
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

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

bool Holds(const std::vector<ComPtr<IMT_TypeQuery>>& objects, const IUnknown* object)
{
    return std::ranges::any_of(objects, [&](const auto& held) { return held.Get() == object; });
}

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
        Fill();
        m_extraProps->RefreshName();
        return S_OK;
    case event::AddNonVisualObject: InsertUserObject(static_cast<const wchar_t*>(data)); return S_OK;
    case event::BindExtraProperties: {
        auto& record = *static_cast<PropertiesViewRecord*>(data);
        if (Holds(NonVisualObjects(m_surface).Enumerate(), record.objects[0])) {
            m_extraProps->AddNameProperty(record);
        } else if (!Holds(m_selected, record.objects[0])) {
            m_selected.clear();
            ShowSelection();
        }
        return S_OK;
    }
    default: return CKZWS_View::Notify(code, data, answer);
    }
}

LRESULT CKZWS_NVOControlListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MENUSELECT)
        SendMessageW(m_context->hwndFrame, message, wParam, lParam);
    return ObjectListPane::WindowProc(message, wParam, lParam);
}

HRESULT CKZWS_NVOControlListView::DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed,
                                            DWORD* effect)
{
    m_dropped = kind == drag::LibraryEntry && data ? ClassifyEntry(m_surface, *static_cast<LibraryEntryDrag*>(data))
                                                   : DroppedEntry();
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
    const DropKind kind = *effect ? m_dropped.kind : DropKind::None;
    if (kind == DropKind::NonVisualUserObject) {
        InsertUserObject(m_dropped.name);
    } else if (kind == DropKind::VisualUserObject) {
        m_surface.tools.userObjectName = m_dropped.name;
        PlaceDropped(m_surface, cmd::ToolUserObject, {});
    } else if (kind == DropKind::Ravelin) {
        const UndoGroup group(*m_surface.undo, LoadText(text::UndoControlAdd));
        ComPtr<IMT_VariableModify> dataObject;
        const auto store = InsertObject(systype::DataStore);
        if (store && SUCCEEDED(store->GetVariable(name::DataObject, IID_PPV_ARGS(&dataObject))))
            dataObject->SetFromString(KZStringPtr(m_dropped.name));
    }
    return S_OK;
}

LRESULT CKZWS_NVOControlListView::OnCreate()
{
    if (!m_surface.document.Main())
        return -1;
    CKZWS_View::OnCreate();
    SetCaption(text::NonVisualListCaption);
    m_list.Create(Window(), m_services.Get());
    if (PaintedObjectIs(m_surface, kind_bit::NonVisual))
        m_selected = {m_surface.document.Main()->m_pType};
    Fill();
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
        OpenScript();
    } else if (command == cmd::Properties) {
        const Objects selected = m_selected;
        SendMessageW(m_surface.windows.painter, WM_COMMAND, command, 0);
        Select(selected);
    } else {
        return CKZWS_View::OnCommand(command, control, notification);
    }
    return 0;
}

void CKZWS_NVOControlListView::GetEditCommandStates(KZWS_CommandStateList& list)
{
    list.AddEnabled(cmd::Copy, CanDuplicate());
    list.AddEnabled(cmd::Cut, CanDelete());
    list.AddEnabled(cmd::Paste, false);
    list.AddEnabled(cmd::Delete, CanDelete());
    list.AddEnabled(cmd::Duplicate, CanDuplicate());
    list.AddEnabled(cmd::SelectAll, NonVisualObjects(m_surface).GetCount() > 0);
}

void CKZWS_NVOControlListView::GetViewCommandStates(KZWS_CommandStateList& list)
{
    for (const InsertCommand& insert : kInsertCommands)
        list.AddEnabled(insert.command, true);
}

// Non-visual objects have no clipboard format.
bool CKZWS_NVOControlListView::DoEditCommand(CommandId command)
{
    switch (command) {
    case cmd::Cut:
    case cmd::Delete: DeleteSelected(); return true;
    case cmd::Duplicate: DuplicateSelected(); return true;
    case cmd::SelectAll: Select(NonVisualObjects(m_surface).Enumerate()); return true;
    default: return command == cmd::Copy || command == cmd::Paste;
    }
}

bool CKZWS_NVOControlListView::DoViewCommand(CommandId command)
{
    const auto* insert = std::ranges::find(kInsertCommands, command, &InsertCommand::command);
    if (insert == std::end(kInsertCommands))
        return false;
    if (command != cmd::InsertUserObject)
        InsertObject(insert->type);
    else if (KZWS_SelectUserObject(m_surface, Window()) == UserObjectChoice::Chosen)
        InsertUserObject(std::exchange(m_surface.tools.userObjectName, {}));
    return true;
}

ClassHandle CKZWS_NVOControlListView::ClassToDrag(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? HandleOfType(*m_rows[row].Get()) : kNoClass;
}

void CKZWS_NVOControlListView::ShowContextMenu(POINT point)
{
    TakeSelectionFromRows();
    if (m_selected.empty())
        return;
    const UniqueMenu menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(popup::NonVisual)));
    KZWS_CommandStateList states;
    GetEditCommandStates(states);
    ApplyCommandStates(menu.get(), states);
    ShowPopupMenu(GetSubMenu(menu.get(), 0), point, Window());
}

void CKZWS_NVOControlListView::OpenScript()
{
    if (!m_selected.empty())
        KZWS_ScriptInvoke(&m_surface, HandleOfType(*m_selected.front().Get()));
}

void CKZWS_NVOControlListView::Fill()
{
    RuntimeSession* session = SessionOf(m_surface);
    m_rows = NonVisualObjects(m_surface).Enumerate();
    if (KZWS_ClassIsNonVisual(m_context, m_surface.document.Main()->m_hClass))
        m_rows.push_back(m_surface.document.Main()->m_pType);
    if (m_sorted)
        std::ranges::sort(m_rows, LessNoCase(), [](const auto& object) { return NameOfType(*object.Get()); });

    m_list.Clear();
    for (const auto& object : m_rows) {
        const ClassHandle handle = HandleOfType(*object.Get());
        const std::wstring name = NameOfType(*object.Get());
        const bool untitled = handle == m_surface.document.Main()->m_hClass && IsTemporaryName(name.c_str());
        m_list.Append(untitled ? LoadText(text::UntitledObject) : name,
                      OrEmpty(vm_ClassGetFullName(session, vm_ClassGetAncestor(session, handle))),
                      vm_ClassGetType(session, handle) == systype::Application ? picture::Application
                                                                               : cmd::ToolUserObject);
    }
    // The properties view is not to go on showing an object that has been undone.
    if (std::erase_if(m_selected, [&](const auto& object) { return !Holds(m_rows, object.Get()); }))
        Select(m_selected);
    ShowSelection();
}

void CKZWS_NVOControlListView::ShowSelection()
{
    std::vector<bool> marks;
    for (const auto& object : m_rows)
        marks.push_back(Holds(m_selected, object.Get()));
    m_list.Select(marks);
}

void CKZWS_NVOControlListView::TakeSelectionFromRows()
{
    m_list.EndSelectionChange();
    Objects objects;
    for (const size_t row : m_list.SelectedRows())
        objects.push_back(m_rows[row]);
    Select(std::move(objects));
}

void CKZWS_NVOControlListView::Select(Objects objects)
{
    if (objects.empty()) {
        m_selected.clear();
        return KZWS_PainterSelectedObjects(m_surface);
    }
    if (!m_surface.selection.Empty()) {
        // The surface is not to announce, later on, that its own selection is gone.
        const ScopedValue quiet(m_surface.selectNotify, false);
        KZWS_SelectionClear(m_surface);
        Publish(event::SelectionChanged);
    }
    std::vector<IUnknown*> shown;
    for (const auto& object : objects)
        shown.push_back(object.Get());
    shown.push_back(nullptr);
    m_selected = objects;
    ShowSelection();
    Publish(event::ShowCommonProperties, shown.data());
}

void CKZWS_NVOControlListView::AnnounceChange(Objects selection)
{
    Fill();
    Select(std::move(selection));
    Publish(event::NonVisualObjectsChanged);
    Publish(event::Modified);
}

bool CKZWS_NVOControlListView::CanDuplicate() const
{
    return !m_selected.empty() && m_surface.document.Main()
           && !Holds(m_selected, m_surface.document.Main()->m_pType.Get());
}

bool CKZWS_NVOControlListView::CanDelete() const
{
    return CanDuplicate() && std::ranges::none_of(m_selected, [&](const auto& object) {
               return vm_ClassIsInherited(SessionOf(m_surface), HandleOfType(*object.Get()));
           });
}

void CKZWS_NVOControlListView::InsertUserObject(const std::wstring& className)
{
    if (const TextId refusal = CheckUserObject(className))
        KZWS_SurfaceMessageBox(m_surface, Window(), refusal, MB_ICONERROR);
    else
        InsertObject(systype::NonVisualObject, className.c_str());
}

ComPtr<IMT_TypeQuery> CKZWS_NVOControlListView::InsertObject(TypeId type, const wchar_t* userClass)
{
    const ComPtr<IMT_TypeQuery> object = AddObject(type, userClass);
    if (object) {
        ActivateAndNotify();
        AnnounceChange({object});
    }
    return object;
}

ComPtr<IMT_TypeQuery> CKZWS_NVOControlListView::AddObject(TypeId type, const wchar_t* userClass)
{
    CKZWS_NVOList& list = NonVisualObjects(m_surface);
    const std::wstring className =
        userClass ? userClass : vm_ClassGetName(SessionOf(m_surface), SystemClassHandle(type));
    const ComPtr<IMT_TypeQuery> object =
        list.CreateObject(KZWS_ObjectUniqueName(m_surface, userClass ? systype::NonVisualObject : type, userClass),
                          className, m_surface.document.Main()->m_hClass);
    if (!object) {
        lib_ReportError(m_context, ObjectKind::UserObject, m_surface.windows.painter, className.c_str(), L"");
        return nullptr;
    }
    list.Insert(object.Get());
    m_surface.undo->Add(KZWS_UndoNVOCreate(m_surface, object.Get(), ListChange::Added).Get());
    return object;
}

// The text that says why the class cannot be placed, or 0.
TextId CKZWS_NVOControlListView::CheckUserObject(const std::wstring& className) const
{
    RuntimeSession* session = SessionOf(m_surface);
    const GroupId group = vm_GroupFind(session, nullptr, className.c_str(), objectkind::UserObject);
    if (EqualsNoCase(className, m_surface.document.Main()->m_szName)
        || (group != kNoGroup && vm_GroupIsOpenForWrite(session, group)))
        return text::UserObjectNameConflict;
    const ClassHandle type = group == kNoGroup ? kNoClass : vm_ClassFind(session, group, className.c_str());
    if (type && !KZWS_ClassIsNonVisual(m_context, type))
        return text::OnlyNonVisual;
    return type && vm_ClassIsAutoInstantiate(session, type) ? text::OnlyNotAutoInstantiated : 0;
}

void CKZWS_NVOControlListView::DeleteSelected()
{
    if (!CanDelete())
        return;
    const UndoGroup group(*m_surface.undo, LoadText(text::UndoControlDelete));
    for (const auto& object : std::exchange(m_selected, {}))
        m_surface.undo->Add(KZWS_UndoNVOCreate(m_surface, object.Get(), ListChange::Delete).Get());
    AnnounceChange({});
}

void CKZWS_NVOControlListView::DuplicateSelected()
{
    if (!CanDuplicate())
        return;
    RuntimeSession* session = SessionOf(m_surface);
    const UndoGroup group(*m_surface.undo, LoadText(text::UndoControlAdd));
    Objects copies;
    for (const auto& source : Objects(m_selected)) {
        const ClassHandle handle = HandleOfType(*source.Get());
        const ClassHandle userClass = vm_ClassGetInheritedFrom(session, handle);
        if (const auto copy = AddObject(vm_ClassGetType(session, handle),
                                        userClass ? vm_ClassGetName(session, userClass) : nullptr)) {
            QueryAs<IDS_InitialValues>(copy)->CopyValuesFrom(source.Get());
            copies.push_back(copy);
        }
    }
    AnnounceChange(std::move(copies));
}

} // namespace kz
