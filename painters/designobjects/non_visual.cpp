/*
 * Completes a nonvisual design object when its runtime class is attached: takes its class text
 * from the instance, sets its kind bits and, for a custom class, reads the AutoInstantiate
 * setting. That setting then appears as a property row. An edit of the row is first put into an
 * undo record and then goes to the one setter that updates object, row and document together.
 */
#include "painters/designobjects/non_visual.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/objects.h"
#include "painters/designobjects/resources.h"
#include "painters/designobjects/value_undo.h"

namespace kz {
namespace {

constexpr wchar_t kAutoInstantiateRow[] = L"AutoInstantiate";
constexpr int kProxyNameField = 0;
constexpr int kCppLibraryField = 2;

} // namespace

HRESULT CDS_NonVisualObject::OnClassAttached(RuntimeObject* instance)
{
    // An empty text leaves the name that the object already has.
    if (const wchar_t* proxyName = vm_ObjectGetString(m_pSession, instance, kProxyNameField); proxyName && *proxyName)
        m_szClassText = proxyName;
    if (!HasState(state_bit::Nested))
        m_kind |= kind_bit::StandardClass;
    return S_OK;
}

HRESULT CDS_CPP::OnClassAttached(RuntimeObject* instance)
{
    m_pszClassText = OrEmpty(vm_ObjectGetString(m_pSession, instance, kCppLibraryField));
    return CDS_NonVisualObject::OnClassAttached(instance);
}

void CDS_RuntimeError::AddExtraProperties(IKZ_PropertyList& list, bool)
{
    DisableRows(list, {L"Number", L"Text", L"RoutineName", L"ObjectName", L"Class", L"Line"});
}

HRESULT CDS_NonVisual::OnClassAttached(RuntimeObject* instance)
{
    const HRESULT result = CDS_NonVisualObject::OnClassAttached(instance);
    m_autoInstantiate = vm_ClassIsAutoInstantiate(m_pSession, m_hClass);
    // When the ancestor already instantiates automatically, the setting is not this class's own to
    // change, and the row is shown disabled.
    m_ownsAutoInstantiate = !vm_ClassIsAutoInstantiate(m_pSession, vm_ClassGetAncestor(m_pSession, m_hClass));
    // The base call has just added StandardClass, so the swap must come after it: 0xA000 becomes
    // 0x2000. A nested object keeps its kind as it is.
    if (!HasState(state_bit::Nested))
        m_kind = (m_kind & ~kind_bit::StandardClass) | kind_bit::CustomClass;
    return result;
}

void CDS_NonVisual::AddExtraProperties(IKZ_PropertyList& list, bool)
{
    m_rows.Add(list, kAutoInstantiateRow, text::AutoInstantiateRow);
    m_rows.SetBool(kAutoInstantiateRow, m_autoInstantiate);
    m_rows.Enable(kAutoInstantiateRow, m_ownsAutoInstantiate);
}

void CDS_NonVisual::OnExtraPropertyChanged(IKZ_PropertyList&, IKZ_PropertyItem& item, bool)
{
    // A change to another row, or a row that yields no Boolean value, ends here without an undo
    // step.
    const auto chosen = m_rows.Is(item, kAutoInstantiateRow) ? m_rows.Bool(kAutoInstantiateRow) : std::nullopt;
    if (!chosen)
        return;
    const auto apply = [](CDS_Object& object, const bool& value) {
        static_cast<CDS_NonVisual&>(object).SetAutoInstantiate(value);
    };
    // The old value comes from the member, so the record must be made before SetAutoInstantiate
    // overwrites it.
    Undo().Add(MakeCom<CKZWS_UndoAutoInstantiate>(*this, apply, m_autoInstantiate, *chosen).Get());
    SetAutoInstantiate(*chosen);
}

void CDS_NonVisual::SetAutoInstantiate(bool autoInstantiate)
{
    m_autoInstantiate = autoInstantiate;
    m_rows.SetBool(kAutoInstantiateRow, autoInstantiate);
    Surface().document.MarkModified();
}

} // namespace kz
