// How the script view shows, read-only, the version of its script that an ancestor of the object has, and goes back.

#include "painters/scriptviews/script_resources.h"
#include "painters/scriptviews/view/script_view.h"

namespace kz {

// The user chose an ancestor in the ancestor list; Descendant Script goes back to the entry above it.
HRESULT CKZWS_ScriptView::OnListRequest(ClassHandle ancestor, ClassHandle previous)
{
    const ClassHandle own = OwnObject();
    if (ancestor == own)
        return OpenScript(m_host.Select(m_document.Section(), own, m_document.Index())) ? S_OK : S_FALSE;
    if (!LeaveScript())
        return S_FALSE;
    ShowAncestorOf(ancestor, own);
    m_ancestorTrail.clear();
    if (previous)
        m_ancestorTrail.push_back(previous);
    return S_OK;
}

// Goes one ancestor up from the script shown, which may be an ancestor's already.
void CKZWS_ScriptView::ShowAncestorScript()
{
    if (!LeaveScript())
        return;
    const std::vector<ClassHandle> ancestors = m_document.Ancestors();
    if (ancestors.empty()) {
        m_errorList->ClearList();
        m_panes.ShowErrorPane(false);
        m_host.ShowMessage(MB_ICONERROR, text::NoAncestorScript);
        UpdateCaption(true);
    } else {
        const ClassHandle start = m_document.Object();
        int position = 0;
        m_combo->SelectAncestor(ancestors.front(), &position);
        ShowAncestorOf(ancestors.front(), OwnObject());
        m_ancestorTrail.push_back(start);
    }
    m_combo->FillAncestors();
    m_combo->SetAncestorSelection(m_document.Object());
}

// Goes back the way Ancestor Script and the ancestor list came, one class at a time.
void CKZWS_ScriptView::ShowDescendantScript()
{
    if (m_ancestorTrail.empty())
        return;
    const ClassHandle back = m_ancestorTrail.back();
    m_ancestorTrail.pop_back();
    int position = 0;
    m_combo->SelectAncestor(back, &position);
    // The view itself knows whether the class is still an ancestor: with the lists switched off, the bar answers 0
    // for every class, and the ancestor's script would become editable.
    const ClassHandle own = OwnObject();
    if (back == own)
        ReturnToOwnScript(own);
    else
        ShowAncestorOf(back, own);
    m_combo->FillAncestors();
    m_combo->SetAncestorSelection(m_document.Object());
}

void CKZWS_ScriptView::ShowAncestorOf(ClassHandle ancestor, ClassHandle own)
{
    Show(m_host.Select(m_document.Section(), ancestor, m_document.Index()), own);
    FocusEditor();
}

// Another view may have opened the object's script meanwhile; then this one stays where it is.
void CKZWS_ScriptView::ReturnToOwnScript(ClassHandle own)
{
    ScriptSelection script = m_host.Select(m_document.Section(), own, m_document.Index());
    script.explicitRoutine = true;
    if (!OpenScript(script))
        m_ancestorTrail.push_back(own);
}

} // namespace kz
