/*
 * Builds the tree of menu items and lets the painter read and edit their properties. BindToClass
 * or BindToControl ties an item to a type description, and LoadChildren follows a runtime
 * instance's item array to grow the tree below it. The property getters and setters look up the
 * variable on that type at each call. Changes come back through the callbacks that AdviseVariables
 * registers and are passed on to the document. Children have two orders: m_children holds that of
 * the source, Children() returns that of the display.
 */
#include "painters/menupainter/menu_item.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/system_types.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/names.h"
#include "painters/menupainter/menu_document.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/type_access.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kMenuKind[] = L"MENU";
constexpr wchar_t kCascadeKind[] = L"MENUCASCADE";
constexpr wchar_t kControlKind[] = L"CONTROL";
constexpr size_t kLongestKindText = 255;

} // namespace

std::vector<RuntimeObject*> ItemInstancesOf(RuntimeSession* session, RuntimeObject* instance)
{
    // The id is used before vm_MemFree releases the field. Without such a field the count stays 0
    // and the result is empty.
    const tagVariableInfo* field = vm_ObjectFindField(session, instance, L"item");
    int count = 0;
    RuntimeArray* array = field ? vm_ObjectGetArray(session, instance, field->id, &count) : nullptr;
    vm_MemFree(session, field);

    std::vector<RuntimeObject*> items;
    // Array elements are numbered from 1. Those that hold no object are passed over, so positions
    // can shift: with the second of three elements null, the third comes back at index 1.
    for (int number = 1; number <= count; ++number) {
        if (const tagValueCell element = vm_ArrayGetElement(session, array, number); element.isObject && element.object)
            items.push_back(element.object);
    }
    return items;
}

bool CKZWS_MenuItemInfo::BindToClass(ClassHandle handle, RuntimeObject* instance)
{
    // The old advice belongs to variables of the type about to be replaced, so it is withdrawn
    // first; otherwise they would go on calling this item after it is bound to another type.
    UnadviseVariables();
    m_type = TypeOf(m_document.Surface().services, handle);
    if (!m_type)
        return false;
    m_class = handle;
    m_name = OrEmpty(vm_ClassGetName(m_document.Session(), handle));
    m_inherited = vm_ClassIsInherited(m_document.Session(), handle);
    ResetKindText();
    // Values go in before the callbacks are registered, so that loading them is not reported to
    // the document as a change.
    LoadValues(Type(), instance);
    AdviseVariables();
    return true;
}

bool CKZWS_MenuItemInfo::BindToControl(CDS_Object& control)
{
    UnadviseVariables();
    m_type = control.m_pType;
    if (!m_type)
        return false;
    m_control = &control;
    m_class = control.m_hClass;
    m_name = control.m_szName;
    m_kindText = kControlKind;
    m_inherited = kz::IsInherited(control);
    AdviseVariables();
    return true;
}

void CKZWS_MenuItemInfo::LoadChildren(RuntimeObject* instance)
{
    RuntimeSession* session = m_document.Session();
    for (RuntimeObject* element : ItemInstancesOf(session, instance)) {
        const auto child = MakeCom<CKZWS_MenuItemInfo>(m_document);
        // An element whose class cannot be bound is left out together with everything below it.
        // Adopting at m_children.size() appends, which keeps the order of the array.
        if (child->BindToClass(vm_ClassFind(session, m_class.group, vm_ObjectGetClassName(session, element)),
                               element)) {
            child->LoadChildren(element);
            Adopt(child, m_children.size());
        }
    }
}

void CKZWS_MenuItemInfo::Rebind(GroupId group)
{
    // The whole list is gathered before the first item is bound again, so Children() can still
    // read ShiftToRight from the old types.
    for (CKZWS_MenuItemInfo* item : Subtree())
        item->BindToClass(vm_ClassFind(m_document.Session(), group, item->m_name.c_str()), nullptr);
}

const std::wstring& CKZWS_MenuItemInfo::Name() const
{
    return m_control ? m_control->m_szName : m_name;
}

void CKZWS_MenuItemInfo::SetKindText(std::wstring_view kind)
{
    m_kindText = kind.substr(0, kLongestKindText);
}

void CKZWS_MenuItemInfo::ResetKindText()
{
    if (const TypeId kind = vm_ClassGetType(m_document.Session(), m_class); kind == systype::Menu)
        m_kindText = kMenuKind;
    else if (kind == systype::MenuCascade)
        m_kindText = kCascadeKind;
}

bool CKZWS_MenuItemInfo::IsCascade() const
{
    return EqualsNoCase(m_kindText, kCascadeKind);
}

bool CKZWS_MenuItemInfo::Rename(const std::wstring& newName)
{
    // m_name follows only a rename that succeeded, because Rebind finds the class by that name
    // later.
    if (FAILED(RenameType(Type(), newName)))
        return false;
    m_name = newName;
    return true;
}

std::wstring CKZWS_MenuItemInfo::GetDisplayText() const
{
    if (m_control)
        return m_control->m_szName;
    // In "Open\tCtrl+O" the tab is at 4, which leaves "Open". Without a tab rfind returns npos,
    // and substr then gives the whole text.
    const std::wstring whole = GetPropertyString(name::Text);
    return whole.substr(0, whole.rfind(L'\t'));
}

std::wstring CKZWS_MenuItemInfo::GetShortcutText() const
{
    const std::wstring whole = GetPropertyString(name::Text);
    const size_t tab = whole.rfind(L'\t');
    return tab == whole.npos ? L"" : whole.substr(tab + 1);
}

void CKZWS_MenuItemInfo::SetDisplayText(const std::wstring& label)
{
    // The shortcut has to be read before the text is overwritten. When it is empty no tab is
    // written, so "Open" stays "Open" and does not become "Open\t".
    const std::wstring shortcut = GetShortcutText();
    SetPropertyText(name::Text, shortcut.empty() ? label : label + L'\t' + shortcut);
}

// The result is null when the look-up yields nothing, and the getters then return the 0 or empty
// value they started with.
template <class Interface>
ComPtr<Interface> CKZWS_MenuItemInfo::Variable(IKZ_String* property) const
{
    ComPtr<Interface> variable;
    m_type->GetVariable(property, IID_PPV_ARGS(&variable));
    return variable;
}

int CKZWS_MenuItemInfo::GetPropertyInt(IKZ_String* property) const
{
    int32_t value = 0;
    if (const auto variable = Variable<IMT_VariableQuery>(property))
        variable->GetInteger(&value);
    return value;
}

bool CKZWS_MenuItemInfo::GetPropertyBool(IKZ_String* property) const
{
    int32_t value = 0;
    if (const auto variable = Variable<IMT_VariableQuery>(property))
        variable->GetBoolean(&value);
    return value != 0;
}

std::wstring CKZWS_MenuItemInfo::GetPropertyString(IKZ_String* property) const
{
    KZStringPtr value;
    if (const auto variable = Variable<IMT_VariableQuery>(property))
        variable->GetValue(value.Out());
    return value.ToString();
}

void CKZWS_MenuItemInfo::SetPropertyInt(IKZ_String* property, int value)
{
    if (const auto variable = Variable<IMT_VariableModify>(property); variable && GetPropertyInt(property) != value)
        variable->SetInteger(value);
}

void CKZWS_MenuItemInfo::SetPropertyBool(IKZ_String* property, bool value)
{
    if (const auto variable = Variable<IMT_VariableModify>(property); variable && GetPropertyBool(property) != value)
        variable->SetBoolean(value);
}

void CKZWS_MenuItemInfo::SetPropertyText(IKZ_String* property, const std::wstring& value)
{
    // One look-up: a menu opens with every item's appearance compared.
    const auto variable = Variable<IMT_VariableQuery>(property);
    KZStringPtr present;
    if (variable)
        variable->GetValue(present.Out());
    if (const auto modify = QueryAs<IMT_VariableModify>(variable); modify && present.View() != value)
        modify->SetFromString(KZStringPtr(value));
}

bool CKZWS_MenuItemInfo::IsWithin(const CKZWS_MenuItemInfo& other) const
{
    return this == &other || (m_parent && m_parent->IsWithin(other));
}

MenuItems CKZWS_MenuItemInfo::Children() const
{
    MenuItems children;
    for (const auto& child : m_children)
        children.push_back(child.Get());
    // The first item keeps its place whatever it says.
    if (!children.empty() && m_document.IsInherited()) {
        // Both groups keep their own order. With B and D shifted, A B C D E is shown as A C E B D.
        std::stable_partition(children.begin() + 1, children.end(), [](const CKZWS_MenuItemInfo* child) {
            return !child->GetPropertyBool(name::ShiftToRight);
        });
    }
    return children;
}

CKZWS_MenuItemInfo* CKZWS_MenuItemInfo::Neighbor(int direction) const
{
    // Siblings are taken in display order. A root or a control has no parent, so the list is empty
    // and the index, -1 or 1, is out of range; the same test ends the walk at the first and last
    // sibling.
    const MenuItems siblings = m_parent ? m_parent->Children() : MenuItems();
    const auto index = std::ranges::find(siblings, this) - siblings.begin() + direction;
    return index >= 0 && index < std::ssize(siblings) ? siblings[index] : nullptr;
}

MenuItems CKZWS_MenuItemInfo::Subtree()
{
    MenuItems items{this};
    for (CKZWS_MenuItemInfo* child : Children())
        std::ranges::copy(child->Subtree(), std::back_inserter(items));
    return items;
}

size_t CKZWS_MenuItemInfo::SourceIndex() const
{
    // Needs a parent. The index can differ from the displayed place: with A, a shifted B and C in
    // an inherited menu, C is shown at 1 but has source index 2.
    const auto& siblings = m_parent->m_children;
    return std::ranges::find(siblings, this, &ComPtr<CKZWS_MenuItemInfo>::Get) - siblings.begin();
}

void CKZWS_MenuItemInfo::Adopt(ComPtr<CKZWS_MenuItemInfo> child, size_t sourceIndex)
{
    // The index may be at most the present number of children. The item is not taken from a former
    // parent here; LeaveParent has to do that first.
    child->m_parent = this;
    m_children.insert(m_children.begin() + sourceIndex, std::move(child));
}

void CKZWS_MenuItemInfo::LeaveParent()
{
    // The parent's reference may be the last one, so a caller that wants to adopt the item
    // elsewhere must hold its own before this.
    m_parent->m_children.erase(m_parent->m_children.begin() + SourceIndex());
}

HRESULT CKZWS_MenuItemInfo::OnValueChanged(IMT_VariableQuery* variable)
{
    KZStringPtr property;
    variable->GetName(property.Out());
    m_document.OnItemChanged(*this, property);
    return S_OK;
}

void CKZWS_MenuItemInfo::AdviseVariables()
{
    for (const auto& variable : VariablesOf(Type())) {
        const auto notifier = QueryAs<IMT_Notify>(variable);
        IMT_Notify::Cookie cookie = nullptr;
        // Only a successful Advise is recorded, so each cookie kept has a matching Unadvise.
        if (notifier && SUCCEEDED(notifier->Advise(IID_IMT_VariableCallback, Identity(), &cookie)))
            m_advice.emplace_back(notifier, cookie);
    }
}

void CKZWS_MenuItemInfo::UnadviseVariables()
{
    // The list is emptied before the calls go out, so a second call, such as the one from the
    // destructor, finds nothing to withdraw.
    for (const auto& [notifier, cookie] : std::exchange(m_advice, {}))
        notifier->Unadvise(cookie);
}

} // namespace kz
