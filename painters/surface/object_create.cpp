#include "painters/surface/object_create.h"

#include <map>

#include "kz/devservices/cell_grid.h"
#include "kz/devservices/undo.h"
#include "kz/painters/events.h"
#include "kz/ravelin/graph.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/units.h"
#include "kz/runtime/window_host.h"
#include "painters/designobjects/factory.h"
#include "painters/surface/captions.h"
#include "painters/surface/control_list.h"
#include "painters/surface/drop_down.h"
#include "painters/surface/invalidate.h"
#include "painters/surface/object_names.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/surface_resources.h"
#include "painters/surface/tab_order.h"
#include "painters/surface/z_order.h"

namespace kz {
namespace {

constexpr TypeId kKindsWithTabValue[] = {
    systype::UserObject,
    systype::Ravelin,
    systype::CommandButton,
    systype::DropDownListBox,
    systype::DropDownPictureListBox,
    systype::GroupBox,
    systype::ListBox,
    systype::PictureListBox,
    systype::ListView,
    systype::MultiLineEdit,
    systype::OleControl,
    systype::OleCustomControl,
    systype::RichTextEdit,
    systype::SingleLineEdit,
    systype::Tab,
    systype::TreeView,
    systype::EditMask,
    systype::PictureButton,
    systype::MonthCalendar,
    systype::Animation,
    systype::InkEdit,
    systype::DatePicker,
};

CDS_Object* CreateByType(const SurfaceContext& surface, TypeId type)
{
    CDS_Object* object = nullptr;
    CDS_CreateByType(type, surface.services, &object);
    return object;
}

void DeleteRecords(ControlRecord* record)
{
    while (record->firstChild)
        DeleteRecords(record->firstChild);
    delete record;
}

// A placed user object must not be changed in its own painter meanwhile.
void HoldUserObjectGroup(const SurfaceContext& surface, CDS_Object& object)
{
    const ClassHandle userObject = vm_ClassGetInheritedFrom(SessionOf(surface), object.m_hClass);
    if (userObject && userObject.group != object.m_groupId && vm_GroupOpen(SessionOf(surface), userObject.group, false))
        object.m_ancestorGroup = userObject.group;
}

void KZWS_CreateChildDesignObjects(SurfaceContext& surface, CDS_Object& container, ObjectList& list,
                                   ClassBinding binding);
void CreateFromRecords(SurfaceContext& surface, CDS_Object& container, ControlRecord* first, ObjectList& list,
                       ClassBinding binding);

// Takes over the record, and appends the design objects of the control and of everything in it.
CDS_Object* CreateFromRecord(SurfaceContext& surface, ControlRecord* record, ObjectList& list, bool withDefaults,
                             const ClassBinding& binding)
{
    CDS_Object* object = CreateByType(surface, record->kind);
    if (!object) {
        DeleteRecords(record);
        return nullptr;
    }
    object->InitFromRecord(record, withDefaults, binding);
    record->instance = nullptr;
    HoldUserObjectGroup(surface, *object);
    KZWS_CreateChildDesignObjects(surface, *object, list, {binding.ancestorGroup, binding.group});
    list.push_back(object);
    return object;
}

void KZWS_CreateChildDesignObjects(SurfaceContext& surface, CDS_Object& container, ObjectList& list,
                                   ClassBinding binding)
{
    CreateFromRecords(surface, container, container.m_pRecord->firstChild, list, binding);
}

void CreateFromRecords(SurfaceContext& surface, CDS_Object& container, ControlRecord* first, ObjectList& list,
                       ClassBinding binding)
{
    ControlRecord* next = first;
    while (ControlRecord* record = next) {
        next = record->nextSibling;
        if (record->kind == systype::MdiClient) {
            container.m_mdiColor = record->backColor;
            DeleteRecords(record);
        } else if (CDS_Object* child = CreateFromRecord(surface, record, list, false, binding)) {
            child->m_pParent = &container;
        }
    }
}

CDS_Object* CreateFromInstance(const SurfaceContext& surface, TypeId type, RuntimeObject* instance, bool withDefaults,
                               const ClassBinding& binding)
{
    CDS_Object* object = CreateByType(surface, type);
    if (object)
        object->InitFromClass(instance, withDefaults, binding);
    if (object && object->m_pRecord)
        object->m_pRecord->instance = nullptr;
    return object;
}

ControlRecord* ReadRecords(const SurfaceContext& surface, RuntimeObject* instance, TypeId type)
{
    auto* record = new ControlRecord;
    vm_ControlReadDefinition(SessionOf(surface), instance, type, record);
    if (type == systype::UserObject || type == systype::Window || type == systype::Tab)
        vm_ControlReadChildren(surface.context->windowHost, record);
    return record;
}

// Building it loads the values with which the writer compares those of the ancestor's descendants.
CDS_Object* BuildTwin(const SurfaceContext& surface, ClassHandle ancestor)
{
    const UniqueInstance instance = CreateInstance(SessionOf(surface), ancestor);
    if (!instance)
        return nullptr;
    return CreateFromInstance(surface, vm_ClassGetType(SessionOf(surface), ancestor), instance.get(), false, {});
}

// Declares the control and builds its design objects, with no window and no place in the control list yet.
ObjectList BuildControl(SurfaceContext& surface, const NewControl& control)
{
    RuntimeSession* session = SessionOf(surface);
    const UndoSuspension suspended(*surface.undo);
    // A control's name has room for 389 characters.
    constexpr size_t kLongestName = 389;
    const std::wstring name = !control.name.empty()
                                  ? control.name.substr(0, kLongestName)
                                  : KZWS_ObjectUniqueName(surface, vm_ClassGetType(session, control.ancestor), nullptr,
                                                          control.isTabPage, true);
    const ClassHandle handle = vm_ClassCreateInherited(session, control.container.group, name.c_str(), control.ancestor,
                                                       control.container.index);

    ObjectList objects;
    const ClassState state = control.withDefaults ? ClassState::DeclaredWithDefaults : ClassState::Declared;
    CDS_Object* object = handle ? KZWS_CreateDesignObject(surface, objects, handle, state) : nullptr;
    if (!object) {
        vm_ClassDelete(session, handle);
        return {};
    }
    object->m_pParent = KZWS_ObjectFindContainer(surface, *object);
    ObjectList noAncestors;
    KZWS_SurfacePairAncestors(surface, noAncestors, objects);

    if (control.sourceType)
        WriteValues(*object->m_pType.Get(), ReadValues(*control.sourceType));
    if (control.sourceValues)
        WriteValues(*object->m_pType.Get(), *control.sourceValues);
    if (control.position.x != kKeepPosition.x && control.position.y != kKeepPosition.y)
        MoveObjectTo(*object, control.position);
    return objects;
}

void TakeGraphStyle(CDS_Object& object, HWND graph)
{
    GraphSettings settings;
    if (object.m_typeId != systype::Graph || !graph || !object.m_pRecord || !rve_GraphGetSettings(graph, &settings))
        return;
    const ControlSettings previous(*object.m_pRecord);
    object.m_pRecord->Block<GraphBlock>().settings = settings;
    object.ApplyStyle(previous);
}

// A transparent user object makes its windows, and those of its controls, as an opaque one: it shows what lies
// behind it only once it is in place, and is drawn again then.
void CreateWindowsOpaque(SurfaceContext& surface, CDS_Object& object, HWND parentWindow)
{
    ControlRecord* record = object.m_typeId == systype::UserObject ? object.m_pRecord : nullptr;
    const bool transparent = record && color::IsTransparent(record->backColor);
    if (transparent)
        record->backColor &= ~color::Transparent;
    KZWS_ObjectCreateWindows(surface, object, parentWindow);
    if (!transparent)
        return;
    record->backColor |= color::Transparent;
    if (record->window)
        InvalidateRect(record->window, nullptr, TRUE);
}

} // namespace

CDS_Object* KZWS_ObjectCreate(SurfaceContext& surface, const NewControl& control)
{
    // A copy is selected by whoever made it, along with the other copies. The first control of a tab user object
    // and the controls of a standard visual user object are not selected either.
    const CDS_Object& painted = *surface.document.Main();
    const bool select =
        !control.isTabPage && !control.sourceType && !control.sourceValues
        && !(painted.HasKind(kind_bit::Tab) && surface.document.Empty())
        && !(surface.painterKind == PainterKind::UserObject && painted.HasKind(kind_bit::StandardVisual));
    const ObjectList objects = BuildControl(surface, control);
    if (objects.empty())
        return nullptr;
    CDS_Object& object = *objects.back();
    {
        const UndoGroup group(*surface.undo, LoadText(text::UndoControlAdd));
        KZWS_ObjectInsertNew(surface, objects);

        // The values that it gets here are part of it, and come back with it.
        const UndoSuspension suspended(*surface.undo);
        if (Contains(kKindsWithTabValue, object.m_typeId) && !control.isTabPage)
            KZWS_ObjectInitTabOrder(surface, object);
        if (control.parentWindow)
            CreateWindowsOpaque(surface, object, control.parentWindow);
        TakeGraphStyle(object, control.graph);
        KZWS_ObjectFixZOrder(surface, object);
    }

    if (select)
        KZWS_SelectObject(&surface, &object, true);
    if (!surface.statusFrozen) {
        PublishToViews(surface, event::ControlsChanged);
        PublishToViews(surface, event::SelectionChanged);
    }
    return &object;
}

CDS_Object* KZWS_CreateDesignObject(SurfaceContext& surface, ObjectList& list, ClassHandle handle, ClassState state,
                                    UniqueInstance* instanceOut)
{
    RuntimeSession* session = SessionOf(surface);
    const DesignMode mode(session);
    const ClassHandle instanceClass = state == ClassState::Compiled ? handle : vm_ClassGetAncestor(session, handle);
    UniqueInstance instance = CreateInstance(session, instanceClass);
    if (!instance) {
        _KZ_UtilMsgBox(surface.context, surface.windows.painter, KZWS_PainterTitle(surface).c_str(), MB_ICONERROR,
                       ThisModule(), text::CreateFailed, OrEmpty(vm_ClassGetName(session, instanceClass)));
        return nullptr;
    }

    // The controls of a new descendant are read from its ancestor, and bound to its own classes of their names.
    const bool isMainClass = !vm_ClassGetParent(session, handle);
    const ClassBinding binding{isMainClass && instanceClass != handle ? instanceClass.group : kNoGroup, handle.group,
                               handle};
    const bool withDefaults = state == ClassState::DeclaredWithDefaults;
    const TypeId type = vm_ClassGetType(session, handle);

    CDS_Object* object = nullptr;
    if (!KZWS_ClassIsNonVisual(surface.context, handle))
        object = CreateFromRecord(surface, ReadRecords(surface, instance.get(), type), list, withDefaults, binding);
    else if ((object = CreateFromInstance(surface, type, instance.get(), withDefaults, binding)))
        list.push_back(object);

    if (instanceOut)
        *instanceOut = std::move(instance);
    return object;
}

void KZWS_CreateControlObjects(SurfaceContext& surface, CDS_Object& container, RuntimeObject* instance,
                               GroupId ancestorGroup)
{
    const DesignMode mode(SessionOf(surface));
    ControlRecord holder;
    holder.instance = instance;
    vm_ControlReadChildren(surface.context->windowHost, &holder);
    ObjectList objects;
    CreateFromRecords(surface, container, holder.firstChild, objects, {ancestorGroup, container.m_groupId});
    ObjectList noAncestors;
    KZWS_SurfacePairAncestors(surface, noAncestors, objects);
    surface.document.Adopt(objects, &container);
}

void KZWS_SurfacePairAncestors(SurfaceContext& surface, ObjectList& ancestors, const ObjectList& objects)
{
    // The objects that descend from one class share its twin.
    std::map<uint32_t, CDS_Object*> twins;
    for (CDS_Object* ancestor : ancestors)
        twins[ancestor->m_hClass.Pack()] = ancestor;
    for (const CDS_Object* paired : surface.document.Controls()) {
        if (CDS_Object* twin = paired->m_pAncestorObject)
            twins[twin->m_hClass.Pack()] = twin;
    }

    RuntimeSession* session = SessionOf(surface);
    for (CDS_Object* object : objects) {
        const ClassHandle ancestor = vm_ClassGetAncestor(session, object->m_hClass);
        CDS_Object*& twin = twins[ancestor.Pack()];
        if (twin)
            twin->AddRef();
        else
            twin = BuildTwin(surface, ancestor);
        object->m_pAncestorObject = twin;
        if (object->HasState(state_bit::Nested) && vm_ClassIsInherited(session, object->m_hClass))
            object->m_state |= state_bit::Inherited;
    }
    for (CDS_Object* ancestor : std::exchange(ancestors, {}))
        ancestor->Release();
}

void KZWS_ObjectCreateWindows(SurfaceContext& surface, CDS_Object& object, HWND parentWindow)
{
    if (FAILED(object.CreateControl(parentWindow)) || !object.m_pRecord)
        return;
    const ControlRecord& record = *object.m_pRecord;
    if (!record.window
        || (object.m_typeId != systype::Window && object.m_typeId != systype::UserObject && !IsTab(object)))
        return;

    const bool hasGrid =
        &object != surface.document.Main() && uis_GridResize(record.window, record.gridRows, record.gridColumns);
    for (CDS_Object* child : CKZWS_ChildIterator(surface, &object)) {
        KZWS_ObjectCreateWindows(surface, *child, record.window);
        if (hasGrid) {
            uis_GridPlaceControl(record.window, child->ControlWindow(), child->m_pRecord->gridRow - 1,
                                 child->m_pRecord->gridColumn - 1);
        }
    }
}

bool KZWS_ClassIsNonVisual(tagThis* context, ClassHandle handle)
{
    return handle && vm_ClassIsDescendant(context->session, SystemClassHandle(systype::NonVisualObject), handle);
}

UINT KZWS_ObjectDefaultPointer(const ControlRecord& record)
{
    constexpr TypeId kEdits[] = {systype::MultiLineEdit, systype::SingleLineEdit, systype::EditMask};
    return Contains(kEdits, record.kind) ? text::IBeamPointer : text::ArrowPointer;
}

} // namespace kz
