#include "platform/runtime/windowhost/live_control.h"

#include "kz/ravelin/control.h"
#include "platform/runtime/windowhost/container_window.h"
#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/list_controls.h"
#include "platform/runtime/windowhost/ole_container.h"
#include "platform/runtime/windowhost/property_reader.h"
#include "platform/runtime/windowhost/tab_control.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
constexpr DWORD kStateStyles = WS_VISIBLE | WS_DISABLED;

// The properties for which some kind has a ShownValue.
constexpr const wchar_t* kShownProperties[] = {
    L"Text", L"Checked",          L"ThirdState", L"Position", L"SelectedTab", L"Value",  L"ValueSet",
    L"Item", L"ItemPictureIndex", L"X",          L"Y",        L"Width",       L"Height", L"WindowState"};

bool IsContainer(TypeId kind)
{
    return kind == systype::Window || kind == systype::UserObject || kind == systype::Tab;
}

// A data presentation control keeps its rows and its transaction: its frame and its own bits change in place.
bool RestylesInPlace(TypeId kind)
{
    return IsContainer(kind) || kind == systype::Ravelin;
}

bool IsPage(const ControlRecord& record)
{
    return record.parent && record.parent->kind == systype::Tab;
}

// A script changes an array in place. Instances are left out, so that none is kept alive.
Value Snapshot(const Value& value)
{
    const Array* array = value.AsArray();
    if (value.AsObject() || (array && array->type.code == kObjectValue))
        return {};
    if (!array)
        return value;
    const Ref<Array> copy(new Array(array->type));
    copy->items = array->items;
    return Value::Of(*copy);
}

bool Surrounds(const ControlRecord& box, const ControlRecord& control)
{
    const RECT area{box.x, box.y, box.x + box.width, box.y + box.height};
    return PtInRect(&area, {control.x, control.y + control.height / 2});
}

// The peer of an axis or text looks object of a running graph, which it tells of what a script writes there.
class GraphPartPeer final : public ObjectPeer {
public:
    explicit GraphPartPeer(std::weak_ptr<LiveControl> graph) : m_graph(std::move(graph)) {}

    void BeforeRead(Object&, int) override {}
    void AfterWrite(Object&, int) override
    {
        if (const auto graph = m_graph.lock())
            graph->Reread();
    }

    std::weak_ptr<LiveControl> m_graph;
};

constexpr const wchar_t* kGraphParts[] = {L"Series",        L"Category",       L"Values",
                                          L"TitleDispAttr", L"LegendDispAttr", L"PieDispAttr"};
constexpr const wchar_t* kAxisParts[] = {L"DispAttr", L"LabelDispAttr"};

} // namespace

const ControlRecord* GroupBoxOf(const ControlRecord& control)
{
    const ControlRecord* smallest = nullptr;
    for (const ControlRecord* box = control.parent->firstChild; box; box = box->nextSibling) {
        if (box->kind == systype::GroupBox && Surrounds(*box, control)
            && (!smallest || box->width * box->height < smallest->width * smallest->height))
            smallest = box;
    }
    return smallest;
}

std::vector<ControlRecord*> RadioGroup(const ControlRecord& container, const ControlRecord* groupBox)
{
    std::vector<ControlRecord*> group;
    for (ControlRecord* child = container.firstChild; child; child = child->nextSibling) {
        if (child->kind == systype::RadioButton && GroupBoxOf(*child) == groupBox)
            group.push_back(child);
    }
    std::ranges::sort(group, {}, [](const ControlRecord* button) { return std::pair(button->y, button->x); });
    return group;
}

LiveControl::LiveControl(WindowHost& host, Object& object) : m_host(host), m_object(object)
{
    vm_ControlReadDefinition(host.session, &object, object.SystemType(), &m_record);
    ResourcesOf(&host, m_record).live = this;
    std::ranges::transform(object.fields, std::back_inserter(m_applied), Snapshot);
}

LiveControl::~LiveControl()
{
    Detach();
}

std::shared_ptr<LiveControl> LiveControl::ShowIn(WindowHost& host, Object& object, HWND parent)
{
    const auto control = std::make_shared<LiveControl>(host, object);
    object.peer = control;
    control->Create(parent);
    return control;
}

std::shared_ptr<LiveControl> LiveControl::Of(const Object* object)
{
    return object ? std::dynamic_pointer_cast<LiveControl>(object->peer) : nullptr;
}

LiveControl* LiveControl::FromWindow(HWND window)
{
    const ControlRecord* record = RecordOf(window);
    return record ? record->resources->live : nullptr;
}

void LiveControl::Create(HWND parent)
{
    if (!Quietly([&] { return vm_ControlCreate(&m_host, &m_record, parent); }))
        return;
    Subclass();
    if (m_record.kind == systype::Graph)
        WatchGraphParts();
    SetWindowPos(Window(), m_record.bringToTop ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, kKeepPlace);
    if (!IsPage(m_record) || !m_record.parent->Block<TabBlock>().createOnDemand)
        CreateChildren();
    if (m_record.kind == systype::Tab) {
        RebuildTabItems(m_record, m_record.Block<TabBlock>().selectedTab);
        if (const ControlRecord* page = PageOfItem(Window(), TabCtrl_GetCurSel(Window())))
            page->resources->live->CreateChildren();
    }
}

void LiveControl::WatchGraphParts()
{
    const auto watch = [&](Object* part) {
        if (!part || (part->peer && !std::dynamic_pointer_cast<GraphPartPeer>(part->peer)))
            return;
        part->peer = std::make_shared<GraphPartPeer>(weak_from_this());
    };
    for (const wchar_t* name : kGraphParts) {
        Object* part = ValidObject(m_object.Get(name));
        watch(part);
        for (const wchar_t* inner : kAxisParts)
            watch(part ? ValidObject(part->Get(inner)) : nullptr);
    }
}

void LiveControl::Reread()
{
    if (!m_record.resources)
        return;
    const Hold hold = Keep();
    const ControlSettings before = m_record;
    static_cast<ControlSettings&>(m_record) = ReadSettings(m_object, m_record.kind);
    ApplyChanges(before);
}

void LiveControl::Subclass()
{
    SetWindowSubclass(Window(), SubclassProc, 0, AsParam(this));
}

void LiveControl::CreateChildren()
{
    if (!IsContainer(m_record.kind) || std::exchange(m_childrenCreated, true))
        return;
    ControlRecord** link = &m_record.firstChild;
    for (const Value& element : PropertyReader(m_object).Elements(L"Control")) {
        Object* object = element.AsObject();
        if (!object || object->destroyed || object->peer)
            continue;
        const auto child = std::make_shared<LiveControl>(m_host, *object);
        object->peer = child;
        m_children.emplace_back(object);
        child->m_record.parent = &m_record;
        *link = &child->m_record;
        link = &child->m_record.nextSibling;
        child->Create(Window());
    }
    if (m_record.kind != systype::Tab)
        LayOutContainer(m_record);
}

void LiveControl::FireInChildren(const wchar_t* eventId)
{
    for (const ObjectRef& object : std::vector(m_children)) {
        if (const auto child = Of(object.Get())) {
            child->FireInChildren(eventId);
            child->Fire(eventId);
        }
    }
}

void LiveControl::Detach(bool leaveWindow)
{
    if (Window())
        RemoveWindowSubclass(Window(), SubclassProc, 0);
    for (const ObjectRef& object : std::exchange(m_children, {})) {
        if (const auto child = Of(object.Get()))
            child->Detach();
        object->peer.reset();
    }
    m_record.Unlink();
    if (leaveWindow)
        ReleaseWindow(m_record);
    vm_ControlDestroy(&m_host, &m_record);
}

Value LiveControl::Fire(const wchar_t* eventId, std::vector<Value> arguments)
{
    return m_record.resources ? FireEventId(m_object, eventId, arguments) : Value();
}

std::optional<Value> LiveControl::ShownValue(std::wstring_view property) const
{
    const TypeId kind = m_record.kind;
    const HWND window = Window();
    const auto is = [&](const wchar_t* name) { return EqualsNoCase(property, name); };
    if (is(L"Text") && (IsEdit(kind) || IsDropDown(kind) || kind == systype::DatePicker))
        return Value::Text(WindowText(window));
    if (is(L"Checked") || is(L"ThirdState"))
        return Value::Boolean(SendMessageW(window, BM_GETCHECK, 0, 0)
                              == (is(L"Checked") ? BST_CHECKED : BST_INDETERMINATE));
    if (is(L"Position") && (kind == systype::HScrollBar || kind == systype::VScrollBar))
        return Value::Whole(GetScrollPos(window, SB_CTL));
    if (is(L"Position") && (kind == systype::HTrackBar || kind == systype::VTrackBar))
        return Value::Whole(SendMessageW(window, TBM_GETPOS, 0, 0));
    if (is(L"SelectedTab"))
        return Value::Whole(SelectedPageNumber());
    if (is(L"ValueSet"))
        return Value::Boolean(true);
    if (SYSTEMTIME times[2]{}; is(L"Value") || is(L"SelectedDate")) {
        SendMessageW(window, is(L"Value") ? DTM_GETSYSTEMTIME : MCM_GETSELRANGE, 0, AsParam(times));
        if (is(L"Value"))
            return Value::Whole(MomentOf(times[0]), datatype::DateTime);
        return Value::Whole(MomentOf({times[0].wYear, times[0].wMonth, 0, times[0].wDay, 0, 0, 0, 0}), datatype::Date);
    }
    return is(L"Item") || is(L"ItemPictureIndex") ? ShownItems(property) : std::nullopt;
}

std::optional<Value> LiveControl::ShownItems(std::wstring_view property) const
{
    const Array* stored = m_object.Get(property).AsArray();
    if (!stored)
        return std::nullopt;
    const ItemList items(m_record);
    const Ref<Array> shown(new Array(stored->type));
    for (int index = 0, count = items.Count(); index < count; ++index) {
        shown->items.push_back(stored->type.code == datatype::String
                                   ? Value::Text(items.Text(index))
                                   : Value::Whole(items.PictureIndex(index), datatype::Integer));
    }
    return Value::Of(*shown);
}

int LiveControl::SelectedPageNumber() const
{
    const ControlRecord* selected = PageOfItem(Window(), TabCtrl_GetCurSel(Window()));
    int number = 1;
    for (const ControlRecord* page = m_record.firstChild; page && page != selected; page = page->nextSibling)
        ++number;
    return selected ? number : 0;
}

void LiveControl::BeforeRead(Object& object, int field)
{
    if (const auto shown = Window() ? ShownValue(object.FieldName(field)) : std::nullopt)
        object.Set(field, *shown);
}

void LiveControl::StoreShownValues()
{
    for (const wchar_t* property : kShownProperties) {
        if (const int field = m_object.FindField(property); field >= 0)
            BeforeRead(m_object, field);
    }
}

// Whatever property it was, the change is the difference between what is shown and what the instance now says.
void LiveControl::AfterWrite(Object& object, int field)
{
    if (!m_record.resources)
        return;
    const Hold hold = Keep();
    const Value written = object.Get(field);
    // The record is out of date wherever the user has changed something since it was read.
    object.Set(field, m_applied[field]);
    StoreShownValues();
    const ControlSettings before = ReadSettings(object, m_record.kind);
    object.Set(field, written);
    m_applied[field] = Snapshot(written);
    static_cast<ControlSettings&>(m_record) = ReadSettings(object, m_record.kind);
    ApplyChanges(before);
}

void LiveControl::ApplyChanges(const ControlSettings& before)
{
    if (m_record.kind == systype::Graph)
        WatchGraphParts();
    if (!Window()) {
        if (m_record.parent && m_record.kind != systype::MdiClient)
            InvalidateRect(m_record.parent->window, nullptr, TRUE);
        return;
    }
    Quietly([&] {
        const bool restyled = ((before.style ^ m_record.style) & ~kStateStyles) || before.exStyle != m_record.exStyle
                              || before.borderStyle != m_record.borderStyle;
        if (restyled)
            RestylesInPlace(m_record.kind) ? ApplyStylesInPlace() : RebuildWindow();
        ApplyLook(before);
        if (IsPage(m_record)) {
            ApplyToPage();
            return;
        }
        if (std::tie(before.x, before.y, before.width, before.height, before.gridRow, before.gridColumn)
            != std::tie(m_record.x, m_record.y, m_record.width, m_record.height, m_record.gridRow, m_record.gridColumn))
            PlaceControl(m_record);
        if (m_record.bringToTop && !before.bringToTop)
            SetWindowPos(Window(), HWND_TOP, 0, 0, 0, 0, kKeepPlace);
        ShowWindow(Window(), m_record.style & WS_VISIBLE ? SW_SHOWNA : SW_HIDE);
    });
    if (m_record.kind == systype::RadioButton && m_record.Block<CheckBlock>().checked)
        UncheckGroup();
    if (m_record.kind == systype::Tab
        && before.Block<TabBlock>().selectedTab != m_record.Block<TabBlock>().selectedTab) {
        RebuildTabItems(m_record, m_record.Block<TabBlock>().selectedTab);
        ShowSelectedPage(before.Block<TabBlock>().selectedTab);
    }
}

void LiveControl::ApplyLook(const ControlSettings& before)
{
    if (before.block != m_record.block)
        vm_ControlRefresh(&m_host, &m_record);
    if (before.text != m_record.text)
        IsDropDown(m_record.kind) ? ShowDropDownText(m_record) : void(SetWindowTextW(Window(), m_record.text.c_str()));
    if ((before.style ^ m_record.style) & WS_DISABLED)
        EnableWindow(Window(), !(m_record.style & WS_DISABLED));
    if (before.backColor != m_record.backColor || before.textColor != m_record.textColor
        || before.transparency != m_record.transparency
        || memcmp(&before.font, &m_record.font, sizeof before.font) != 0)
        vm_ControlUpdate(&m_host, &m_record);
}

void LiveControl::ApplyStylesInPlace()
{
    constexpr DWORD kFrame =
        WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_HSCROLL | WS_VSCROLL;
    constexpr DWORD kRavelinBits = rvs::HSplitScroll | rvs::LiveScroll | rvs::RightToLeft;
    const DWORD kept = kFrame | (m_record.kind == systype::Ravelin ? kRavelinBits : 0);
    const HWND window = Window();
    SetWindowLongW(window, GWL_STYLE, (GetWindowLongW(window, GWL_STYLE) & ~kept) | (m_record.style & kept));
    SetWindowLongW(window, GWL_EXSTYLE, (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) | m_record.exStyle);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kKeepPlace | SWP_NOZORDER | SWP_FRAMECHANGED);
    vm_ControlRefresh(&m_host, &m_record);
}

// Most styles of the system's controls count only when the window is made.
void LiveControl::RebuildWindow()
{
    const HWND old = Window();
    const bool focused = GetFocus() == old;
    RemoveWindowSubclass(old, SubclassProc, 0);
    if (!vm_ControlCreate(&m_host, &m_record, GetParent(old))) {
        Subclass();
        return;
    }
    SetWindowPos(Window(), old, 0, 0, 0, 0, kKeepPlace);
    if (focused)
        SetFocus(Window());
    DestroyWindow(old);
    Subclass();
}

void LiveControl::ApplyToPage()
{
    const ControlRecord& tab = *m_record.parent;
    RebuildTabItems(tab, tab.resources->live->SelectedPageNumber());
}

void LiveControl::ShowSelectedPage(int previous)
{
    const int item = TabCtrl_GetCurSel(Window());
    SelectTabItem(Window(), item);
    const int number = m_record.Block<TabBlock>().selectedTab = SelectedPageNumber();
    if (const ControlRecord* page = PageOfItem(Window(), item); page && !page->resources->live->m_childrenCreated) {
        const Hold hold = page->resources->live->Keep();
        hold.control->CreateChildren();
        hold.control->FireInChildren(L"kzm_constructor");
    }
    if (number != previous)
        Fire(L"kzm_tabselchange", {Value::Whole(previous), Value::Whole(number)});
}

void LiveControl::UncheckGroup()
{
    // A control on a menu's toolbar has no container.
    if ((m_record.style & BS_TYPEMASK) != BS_AUTORADIOBUTTON || !m_record.parent)
        return;
    for (ControlRecord* other : RadioGroup(*m_record.parent, GroupBoxOf(m_record))) {
        if (other != &m_record)
            SendMessageW(other->window, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

} // namespace kz::vm
