/*
 * Answers name lookups and enumerations from one list of variables, gathered by asking up to three
 * source types for fixed names. The first request fills the list through Collect and later ones
 * reuse it, so the order of the Collect calls is also the order of enumeration and search. A
 * window type, when given, selects the freeform choice; without one the grid choice applies.
 */
#include "painters/formpainter/form_type.h"

#include <span>

#include "support/enumerator.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr const wchar_t* kOwnOfGrid[] = {L"RightToLeft", L"HScrollBar", L"VScrollBar", L"HSplitScroll",
                                         L"LiveScroll",  L"Border",     L"BorderStyle"};
constexpr const wchar_t* kOwnOfFreeform[] = {L"RightToLeft",  L"HScrollBar", L"VScrollBar",
                                             L"HSplitScroll", L"LiveScroll", L"TabOrder"};
constexpr const wchar_t* kWholeControl[] = {L"Pointer", L"color"};
// A freeform control's place is the form window's own; a grid has one of its own.
constexpr const wchar_t* kPlaceOfGrid[] = {L"X", L"Y", L"Width", L"Height", L"Visible", L"TabOrder", L"color"};

// Appends in the order of the names; a null source, or a name that the source does not answer,
// adds nothing and is no error.
void Collect(IMT_TypeQuery* source, std::span<const wchar_t* const> names, std::vector<ComPtr<IMT_VariableQuery>>& into)
{
    if (!source)
        return;
    for (const wchar_t* name : names) {
        ComPtr<IMT_VariableQuery> variable;
        if (SUCCEEDED(source->GetVariable(KZStringPtr(name), IID_PPV_ARGS(&variable))) && variable)
            into.push_back(variable);
    }
}

} // namespace

CDS_FormType::CDS_FormType(IMT_TypeQuery* propertySet, IMT_TypeQuery* own, IMT_TypeQuery* window)
    : m_window(window), m_propertySet(propertySet), m_own(own)
{
}

HRESULT CDS_FormType::GetName(IKZ_String** name)
{
    if (!m_name)
        return KZStringPtr(L"Form").CopyTo(name);
    // The temporary pointer takes its own reference and Detach hands that one to the caller, so
    // m_name keeps its own.
    if (!name)
        return E_POINTER;
    *name = ComPtr(m_name).Detach();
    return S_OK;
}

const std::vector<ComPtr<IMT_VariableQuery>>& CDS_FormType::Variables()
{
    if (m_collected)
        return m_variables;
    // Set before collecting, so that a list which stays empty is kept too and the sources are not
    // asked again.
    m_collected = true;
    const wchar_t* const title[] = {L"Title"};
    Collect(m_window.Get(), title, m_variables);
    if (m_window)
        Collect(m_own.Get(), kOwnOfFreeform, m_variables);
    else
        Collect(m_own.Get(), kOwnOfGrid, m_variables);
    Collect(m_propertySet.Get(), kWholeControl, m_variables);
    if (!m_window)
        Collect(m_own.Get(), kPlaceOfGrid, m_variables);
    return m_variables;
}

HRESULT CDS_FormType::GetVariable(IKZ_String* name, REFIID iid, void** variable)
{
    if (!variable)
        return E_POINTER;
    *variable = nullptr;
    const std::wstring_view wanted = KZStringPtr(name).View();
    for (const auto& candidate : Variables()) {
        KZStringPtr candidateName;
        candidate->GetName(candidateName.Out());
        // A match without the wanted interface does not end the search. For a grid, color can be
        // listed twice, and the property set's comes first.
        if (EqualsNoCase(candidateName.View(), wanted) && SUCCEEDED(candidate->QueryInterface(iid, variable)))
            return S_OK;
    }
    return E_FAIL;
}

HRESULT CDS_FormType::EnumVariables(REFIID iid, IEnumUnknown** variables)
{
    if (!variables)
        return E_POINTER;
    ObjectVector answering;
    for (const auto& variable : Variables()) {
        ComPtr<IUnknown> item;
        // A variable without the wanted interface is left out, not reported as a failure.
        if (SUCCEEDED(variable->QueryInterface(iid, reinterpret_cast<void**>(item.GetAddressOf()))))
            answering.push_back(item);
    }
    return CreateCom<SnapshotEnumerator>(variables, std::move(answering));
}

} // namespace kz
