/*
 * Binds a design object to a runtime class and carries property values between that class, the
 * control record and the painter. The Init methods attach an instance, bind its class and then
 * read style, defaults and geometry in that order. Binding also subscribes the object to the
 * variables of its type, so that a value written by a setter or by the properties view returns
 * through OnValueChanged to the virtual OnPropertyChanged. A static mute flag shared by all design
 * objects silences that path while initial values are loaded. The subscriptions last until the
 * next binding or the destructor.
 */
#include "painters/designobjects/design_object.h"

#include "kz/devservices/application.h"
#include "kz/devservices/editable_session.h"
#include "kz/devservices/selection.h"
#include "kz/devservices/undo.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/objects.h"
#include "kz/runtime/window_host.h"
#include "kz/shell/context.h"
#include "painters/designobjects/resources.h"
#include "painters/surface/surface_context.h"
#include "painters/surface/surface_resources.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

// The properties of a control that another variable holds belong to that control's design object.
bool HoldsObject(IMT_VariableQuery& variable)
{
    // A variable counts as holding an object when its type can be queried and has an ancestor
    // type. A failure at either step means a plain value.
    ComPtr<IMT_TypeQuery> type;
    ComPtr<IMT_TypeQuery> ancestor;
    return SUCCEEDED(variable.QueryType(IID_PPV_ARGS(&type)))
           && SUCCEEDED(type->GetAncestorType(IID_PPV_ARGS(&ancestor)));
}

} // namespace

// Members are initialised in the order the class declares them, so m_pSurface has to stay declared
// before m_pSession, which is read through it.
CDS_Object::CDS_Object(IKZ_ServiceTable* services, TypeId type, DWORD kind)
    : m_kind(kind | kind_bit::Visible),
      m_pszPointer(LoadText(text::ArrowPointer)),
      m_typeId(type),
      m_pSurface(SurfaceOf(services)),
      m_pServices(services),
      m_pSession(m_pSurface->context->session),
      m_pUndo(FindService<IUndoService>(services))
{
    m_autoDelete = false;
    if (m_pSurface->painterKind == PainterKind::UserObject) {
        // These are starting values; ReadGeometry replaces the style when there is a record.
        m_wndStyle = WS_BORDER;
    } else {
        m_wndStyle = WS_OVERLAPPEDWINDOW;
        m_szTitle = LoadText(text::UntitledWindow);
    }
}

CDS_Object::~CDS_Object()
{
    // Comes first, so that no notifier can call into an object that is partly torn down.
    UnadviseVariables();
    if (m_hbrBack)
        DeleteObject(m_hbrBack);
    if (m_ancestorGroup != kNoGroup)
        vm_GroupClose(m_pSession, m_ancestorGroup);
}

HRESULT CDS_Object::InitFromRecord(ControlRecord* record, bool withDefaults, const ClassBinding& binding)
{
    m_pRecord = record;
    KZ_RETURN_IF_FAILED(AttachInstance(record->instance, binding));
    return FinishInit(withDefaults);
}

HRESULT CDS_Object::InitFromClass(RuntimeObject* instance, bool withDefaults, const ClassBinding& binding)
{
    KZ_RETURN_IF_FAILED(AttachInstance(instance, binding));
    KZ_RETURN_IF_FAILED(OnClassAttached(instance));
    // The base version creates nothing. m_pRecord then stays null, and ReadGeometry keeps the
    // values the object already has.
    KZ_RETURN_IF_FAILED(CreateControlRecord(instance));
    return FinishInit(withDefaults);
}

HRESULT CDS_Object::InitNew(bool withDefaults, const ClassBinding& binding)
{
    RuntimeObject* instance = nullptr;
    KZ_RETURN_IF_FAILED(NewSystemInstance(&instance));
    // The instance lives only as long as this call, on success and failure alike. The record
    // outlives it, so its pointer is cleared before the instance is destroyed.
    const ScopeExit destroy([&] {
        if (m_pRecord)
            m_pRecord->instance = nullptr;
        vm_ObjectDestroy(m_pSession, instance);
    });
    // NewSystemInstance reports S_OK even when creation gave null, hence the check here.
    return instance ? InitFromClass(instance, withDefaults, binding) : E_FAIL;
}

HRESULT CDS_Object::FinishInit(bool withDefaults)
{
    KZ_RETURN_IF_FAILED(ReadStyle(m_pRecord));
    if (withDefaults)
        KZ_RETURN_IF_FAILED(SetDefaultProperties());
    // Read last because the defaults may have changed the record.
    return ReadGeometry();
}

HRESULT CDS_Object::NewSystemInstance(RuntimeObject** instance)
{
    *instance = vm_ObjectCreate(m_pSession, SystemClassHandle(m_typeId));
    return S_OK;
}

HRESULT CDS_Object::AttachInstance(RuntimeObject* instance, const ClassBinding& binding)
{
    const HRESULT result = BindClass(vm_ObjectGetClass(m_pSession, instance), binding);
    // Needs the type that BindClass has just set. Muting keeps the loaded values from marking the
    // painter modified or setting off OnPropertyChanged.
    if (const auto values = QueryAs<IDS_InitialValues>(m_pType)) {
        const MuteCallbacks mute;
        values->LoadInitialValues(instance);
    }
    return result;
}

// An explicit class wins. An instance whose class is outside the ancestor's group keeps that
// class. Otherwise a class of the same name is looked up in the painted group: a control cb_ok of
// the ancestor is bound to the descendant's cb_ok if there is one, and to the ancestor's if not.
ClassHandle CDS_Object::ChooseClass(ClassHandle instanceClass, const ClassBinding& binding) const
{
    if (binding.explicitClass)
        return binding.explicitClass;
    if (binding.ancestorGroup != instanceClass.group)
        return instanceClass;
    // The first binding takes the name from the instance's class; a later one goes by the name
    // already held.
    const wchar_t* className = m_szName.empty() ? vm_ClassGetName(m_pSession, instanceClass) : m_szName.c_str();
    const ClassHandle own = vm_ClassFind(m_pSession, binding.group, OrEmpty(className));
    return own ? own : instanceClass;
}

HRESULT CDS_Object::BindClass(ClassHandle instanceClass, const ClassBinding& binding)
{
    m_hClass = ChooseClass(instanceClass, binding);
    m_typeId = vm_ClassGetType(m_pSession, m_hClass);
    m_groupId = m_hClass.group;
    m_szName = OrEmpty(vm_ClassGetName(m_pSession, m_hClass));
    m_szAncestorName = OrEmpty(vm_ClassGetName(m_pSession, vm_ClassGetAncestor(m_pSession, m_hClass)));
    m_szGroupName = OrEmpty(vm_GroupGetName(m_pSession, m_groupId));
    ReadClassFlags();
    // Has to follow ReadClassFlags, which clears this bit.
    if (binding.group == m_groupId)
        m_state |= state_bit::InPaintedGroup;

    // The old subscriptions go before the type is replaced. If no session service or type is
    // found, m_pType becomes null, nothing is subscribed and the property setters fail.
    UnadviseVariables();
    ComPtr<IMT_TypeQuery> type;
    if (const auto session = FindService<IDS_EditableSession>(m_pServices.Get()))
        session->GetClassType(m_hClass, &type);
    m_pType = type;
    AdviseVariables();
    return S_OK;
}

void CDS_Object::ReadClassFlags()
{
    const ClassHandle enclosing = vm_ClassGetParent(m_pSession, m_hClass);
    const bool fromUserObject = !vm_ClassGetInheritedFrom(m_pSession, m_hClass).IsNone();
    // A class bound again, as after Save As, keeps nothing of the one before.
    m_state &= ~(state_bit::TabPage | state_bit::InPaintedGroup);
    SetBits(m_state, state_bit::Nested, !enclosing.IsNone());
    SetBits(m_state, state_bit::HasCounterpart, fromUserObject);

    if (enclosing) {
        // This drops the kind given to the constructor as well, including Visible, which
        // ReadGeometry sets again from the window style.
        m_kind = 0;
        if (vm_ClassGetType(m_pSession, enclosing) == systype::Tab)
            m_state |= fromUserObject ? state_bit::UserObjectPage : state_bit::DeclaredPage;
        return;
    }
    SetBits(m_kind, kind_bit::Descendant, vm_ClassIsInherited(m_pSession, m_hClass));
    m_pszLibrary = OrEmpty(vm_GroupGetLibrary(m_pSession, m_groupId));
    // A group without a library falls back on the default one.
    if (KZStringPtr library;
        m_pszLibrary.empty() && SUCCEEDED(dev_GetDefaultLibrary(m_pSurface->context, library.Out())))
        m_pszLibrary = library.ToString();
}

HRESULT CDS_Object::QueryType(REFIID iid, void** type)
{
    *type = nullptr;
    // Hands out the object's own type, even while ShowTypeAs has another one on display.
    return m_pType ? m_pType->QueryInterface(iid, type) : E_NOINTERFACE;
}

HRESULT CDS_Object::ReadGeometry()
{
    if (m_pRecord) {
        m_x = m_pRecord->x;
        m_y = m_pRecord->y;
        m_width = m_pRecord->width;
        m_height = m_pRecord->height;
        m_wndStyle = m_pRecord->style;
        m_wndExStyle = m_pRecord->exStyle;
        m_backColor = m_pRecord->backColor;
    }
    SetBits(m_kind, kind_bit::Visible, m_wndStyle & WS_VISIBLE);
    // Only an object that is not nested paints its own background. The brush is made once, from
    // the colour resolved to RGB, and the destructor deletes it.
    if (!HasState(state_bit::Nested) && !m_hbrBack) {
        m_backColor = vm_ColorToRGB(m_backColor);
        m_hbrBack = CreateSolidBrush(m_backColor);
    }
    return S_OK;
}

void CDS_Object::AdviseVariables()
{
    ComPtr<IEnumUnknown> variables;
    if (!m_pType || FAILED(m_pType->EnumVariables(__uuidof(IMT_Notify), &variables)))
        return;
    // Variables are fetched one at a time; releasing the previous item on each turn keeps the
    // references balanced.
    for (ComPtr<IUnknown> item; variables->Next(1, item.ReleaseAndGetAddressOf(), nullptr) == S_OK;) {
        const auto variable = QueryAs<IMT_VariableQuery>(item);
        if (!variable || HoldsObject(*variable.Get()))
            continue;
        Advice advice{QueryAs<IMT_Notify>(item), {}};
        // Only a successful subscription is kept, so each cookie in the list is valid for
        // Unadvise.
        if (SUCCEEDED(advice.notifier->Advise(__uuidof(IMT_VariableCallback), this, &advice.cookie)))
            m_advise.push_back(std::move(advice));
    }
}

void CDS_Object::UnadviseVariables()
{
    // The list is emptied before the calls are made, so a repeated or nested call finds nothing
    // left to unadvise.
    for (const Advice& advice : std::exchange(m_advise, {}))
        advice.notifier->Unadvise(advice.cookie);
}

HRESULT CDS_Object::QueryInterface(REFIID iid, void** object)
{
    *object = nullptr;
    // Only the callback side is exposed. The cast picks that base, and both identifiers yield the
    // same pointer.
    if (iid != IID_IUnknown && iid != __uuidof(IMT_VariableCallback))
        return E_NOINTERFACE;
    *object = static_cast<IMT_VariableCallback*>(this);
    AddRef();
    return S_OK;
}

ULONG CDS_Object::AddRef()
{
    return InterlockedIncrement(&m_refs);
}

ULONG CDS_Object::Release()
{
    const LONG left = InterlockedDecrement(&m_refs);
    if (left == 0)
        delete this;
    // Returns the local copy, since m_refs may be gone with the object by now.
    return left;
}

HRESULT CDS_Object::OnChanging(IMT_VariableQuery*)
{
    if (!s_muteCallbacks)
        m_pSurface->document.MarkModified();
    return E_NOTIMPL;
}

HRESULT CDS_Object::OnValueChanged(IMT_VariableQuery* variable)
{
    if (s_muteCallbacks)
        return S_OK;
    m_pSurface->document.MarkModified();
    KZStringPtr property;
    KZ_RETURN_IF_FAILED(variable->GetName(property.Out()));
    const HRESULT result = OnPropertyChanged(*variable, property);
    // The window is looked up after the reaction, which may have replaced it. Posting lets the
    // parent act once this notification has returned.
    if (const HWND window = ControlWindow())
        PostMessageW(GetParent(window), msg::ControlChanged, reinterpret_cast<WPARAM>(window), 0);
    return result;
}

int CDS_Object::GetShort(IMT_VariableQuery& variable)
{
    // Keeps the low 16 bits with their sign, so 65535 reads as -1.
    return static_cast<std::int16_t>(GetLong(variable));
}

int CDS_Object::GetLong(IMT_VariableQuery& variable)
{
    std::int32_t value = 0;
    variable.GetInteger(&value);
    return value;
}

bool CDS_Object::GetFlag(IMT_VariableQuery& variable)
{
    std::int32_t value = 0;
    variable.GetBoolean(&value);
    return value != 0;
}

DWORD CDS_Object::GetUnsignedFromText(IMT_VariableQuery& variable)
{
    // Unsigned values travel as text because the integer calls are signed: 4294967295 would not
    // fit in them. Text that does not start with a number gives 0.
    return wcstoul(GetText(variable).c_str(), nullptr, 10);
}

std::wstring CDS_Object::GetText(IMT_VariableQuery& variable)
{
    KZStringPtr value;
    variable.GetValue(value.Out());
    return value.ToString();
}

template <class Interface>
HRESULT CDS_Object::FindVariable(IKZ_String* property, ComPtr<Interface>& variable) const
{
    if (!m_pType)
        return E_NOINTERFACE;
    KZ_RETURN_IF_FAILED(m_pType->GetVariable(property, IID_PPV_ARGS(&variable)));
    // Success with a null variable is turned into a failure, so callers may dereference the
    // variable after checking the result alone.
    return variable ? S_OK : E_FAIL;
}

int CDS_Object::IntProperty(IKZ_String* property) const
{
    ComPtr<IMT_VariableQuery> variable;
    return SUCCEEDED(FindVariable(property, variable)) ? GetLong(*variable.Get()) : 0;
}

bool CDS_Object::BoolProperty(IKZ_String* property) const
{
    ComPtr<IMT_VariableQuery> variable;
    return SUCCEEDED(FindVariable(property, variable)) && GetFlag(*variable.Get());
}

std::wstring CDS_Object::StringProperty(IKZ_String* property) const
{
    ComPtr<IMT_VariableQuery> variable;
    return SUCCEEDED(FindVariable(property, variable)) ? GetText(*variable.Get()) : std::wstring();
}

HRESULT CDS_Object::SetIntProperty(IKZ_String* property, int value)
{
    ComPtr<IMT_VariableModify> variable;
    KZ_RETURN_IF_FAILED(FindVariable(property, variable));
    return variable->SetInteger(value);
}

HRESULT CDS_Object::SetShortProperty(IKZ_String* property, int value)
{
    // A value beyond 16 bits wraps: 40000 is stored as -25536.
    return SetIntProperty(property, static_cast<std::int16_t>(value));
}

HRESULT CDS_Object::SetUnsignedProperty(IKZ_String* property, DWORD value)
{
    return SetStringProperty(property, std::to_wstring(value));
}

HRESULT CDS_Object::SetBoolProperty(IKZ_String* property, bool value)
{
    ComPtr<IMT_VariableModify> variable;
    KZ_RETURN_IF_FAILED(FindVariable(property, variable));
    return variable->SetBoolean(value);
}

HRESULT CDS_Object::SetStringProperty(IKZ_String* property, const std::wstring& value)
{
    ComPtr<IMT_VariableModify> variable;
    KZ_RETURN_IF_FAILED(FindVariable(property, variable));
    return variable->SetFromString(KZStringPtr(value));
}

bool CDS_Object::IsPaintedObject() const
{
    return m_pSurface->document.Main() == this;
}

WindowHost* CDS_Object::Host() const
{
    return m_pSurface->context->windowHost;
}

void CDS_Object::Publish(DWORD eventCode) const
{
    if (const auto selection = FindService<ISelectionService>(m_pServices.Get()))
        kz::Publish(*selection.Get(), nullptr, eventCode);
}

bool CDS_Object::IsUserEdit() const
{
    // The undo service is asked on each call, so the answer can change between two property
    // changes.
    return IsRecording(Undo());
}

} // namespace kz
