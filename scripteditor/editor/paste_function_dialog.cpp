/*
 * Shows a modal dialog that lists function names of one kind at a time and writes the chosen one
 * into the editor as a call. QN_PasteFunction runs the dialog and then reads Name(); an empty name
 * is its sign that there is nothing to paste. Inside the dialog the radio buttons drive
 * FillFunctionPasteList, which gets its names through NamesOf. The built-in names are kept in
 * m_builtIn while the dialog lives, whereas the other two kinds are asked of the session again at
 * every fill.
 */
#include "kz/runtime/groups.h"
#include "kz/scripteditor/editor.h"
#include "kz/scripteditor/paste.h"
#include "kz/shell/help.h"
#include "scripteditor/editor/resources.h"
#include "scripteditor/editor/runtime_lists.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

#include <set>

namespace kz {
namespace {

constexpr UINT kHelpTopic = 541;

using Names = std::set<std::wstring, LessNoCase>;

// Lets the user choose a built-in, user-defined or external function by name.
class KZPasteFunctionServiceImp : public KZDialog {
public:
    explicit KZPasteFunctionServiceImp(tagThis* context) : KZDialog(context, ThisModule(), dialog::PasteFunction) {}

    // Empty unless one was chosen.
    const std::wstring& Name() const { return m_name; }

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(int id, int code);
    void OnOk();
    void FillFunctionPasteList(int kindButton);
    Names NamesOf(int kindButton);
    const Names& BuiltInNames();

    std::wstring m_name;
    // Empty means not gathered yet; FillFunctionPasteList also takes that as the sign of a first
    // fill.
    Names m_builtIn;
};

INT_PTR KZPasteFunctionServiceImp::DialogProc(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        FocusItem(paste_function::BuiltIn);
        FillFunctionPasteList(paste_function::BuiltIn);
        // FALSE keeps the dialog manager from setting the focus itself. By now it was moved to the
        // list, or left on the radio button if no names were found.
        return FALSE;
    }
    return message == WM_COMMAND && OnCommand(LOWORD(wParam), HIWORD(wParam));
}

bool KZPasteFunctionServiceImp::OnCommand(int id, int code)
{
    switch (id) {
    case paste_function::BuiltIn:
    case paste_function::UserDefined:
    case paste_function::External: FillFunctionPasteList(id); return true;
    case paste_function::NameList:
        if (code == LBN_DBLCLK)
            OnOk();
        return true;
    case IDOK: OnOk(); return true;
    case IDCANCEL: return EndDialog(m_window, IDCANCEL);
    case button::Help: return KZ_HelpForDialogEx(m_context, kHelpTopic);
    default: return false;
    }
}

void KZPasteFunctionServiceImp::OnOk()
{
    const int index = static_cast<int>(SendItem(paste_function::NameList, LB_GETCURSEL));
    if (index == LB_ERR)
        MessageBeep(MB_OK);
    else
        m_name = ListBoxText(Item(paste_function::NameList), index);
    EndDialog(m_window, IDOK);
}

void KZPasteFunctionServiceImp::FillFunctionPasteList(int kindButton)
{
    const WaitCursor wait;
    const RedrawLock redraw(Item(paste_function::NameList));
    CheckRadioButton(m_window, paste_function::BuiltIn, paste_function::External, kindButton);
    SendItem(paste_function::NameList, LB_RESETCONTENT);
    // The built-in names come from the cache after the first time, and then nothing is chosen for the user.
    const bool refill = kindButton == paste_function::BuiltIn && !m_builtIn.empty();
    // `refill` is read before this call because the call itself fills m_builtIn. Read afterwards
    // it would be true on the first pass too, and no entry would be preselected.
    const Names& names = NamesOf(kindButton);
    for (const std::wstring& name : names)
        SendItem(paste_function::NameList, LB_ADDSTRING, 0, AsParam(name.c_str()));
    if (names.empty() || refill)
        return;
    SendItem(paste_function::NameList, LB_SETCURSEL, 0);
    FocusItem(paste_function::NameList);
}

Names KZPasteFunctionServiceImp::NamesOf(int kindButton)
{
    if (kindButton == paste_function::BuiltIn)
        return BuiltInNames();
    const auto names = kindButton == paste_function::External
                           ? ListOf(vm_ListExternalFunctions, m_context->session)
                           : ListOf(vm_ListObjectsOfKind, m_context->session, objectkind::Function);
    // The set orders the names and merges those that differ in case only.
    return Names(names.begin(), names.end());
}

const Names& KZPasteFunctionServiceImp::BuiltInNames()
{
    if (!m_builtIn.empty())
        return m_builtIn;
    RuntimeSession* session = m_context->session;
    auto classes = ListOf(vm_GroupListClasses, session, kSystemGroup, kRootClass);
    // The name is left null because the loop below reads nothing but the handle.
    classes.push_back({nullptr, SystemClassHandle(kSystemFunctionsClass)});
    for (const NamedClass& type : classes) {
        for (const ScriptIndex function : ListOf(vm_ClassListFunctions, session, type.handle, true, true)) {
            bool hidden = false;
            const wchar_t* name = vm_ScriptGetNameAndHidden(session, type.handle, function, &hidden);
            // Nameless and hidden functions and names with an underscore are left out. A name met
            // in several classes ends up as one entry of the set.
            if (name && !hidden && !wcschr(name, L'_'))
                m_builtIn.insert(name);
        }
    }
    return m_builtIn;
}

} // namespace

HRESULT QN_PasteFunction(tagThis* context, HWND, IQN_Editor* editor)
{
    KZPasteFunctionServiceImp dialog(context);
    dialog.DoModal();
    if (dialog.Name().empty())
        return S_OK;
    editor->ReplaceSelection((dialog.Name() + L" ()").c_str());
    int start = 0;
    int end = 0;
    // The caret is expected behind the inserted text. "Len ()" put in at 10 ends at 16, and
    // stepping back one gives 15, between the parentheses, ready for the arguments.
    editor->GetSelection(&start, &end);
    return editor->SetSelection(start - 1, start - 1);
}

} // namespace kz
