// Runs a single window of the application.

#include "kz/runtime/classes.h"
#include "kz/runtime/run.h"
#include "kz/runtime/session.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messaging.h"
#include "kz/shell/settings.h"
#include "kz/shell/sheets.h"
#include "shell/core/context_blocks.h"
#include "shell/core/painter_launch.h"
#include "shell/core/resource_ids.h"
#include "shell/core/run_scope.h"
#include "shell/core/texts.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

// Sorted and free of duplicates regardless of case, so w_main and W_MAIN give one entry. The
// runtime's array is freed as soon as the set has copies of the names.
std::set<std::wstring, LessNoCase> WindowNames(tagThis* context)
{
    int count = 0;
    const wchar_t** names = vm_ListObjectsOfKind(context->session, objectkind::Window, &count);
    std::set<std::wstring, LessNoCase> result(names, names + count);
    vm_MemFree(context->session, names);
    return result;
}

// None, after a message, when there is no such window.
ClassHandle FindWindowClass(tagThis* context, HWND owner, const std::wstring& name)
{
    const ClassHandle window = vm_ClassFindOfKind(context->session, name.c_str(), objectkind::Window);
    if (!window)
        ShowMessage(context, owner, MB_ICONWARNING, text::InvalidObject);
    return window;
}

// Says why when something runs already: the runtime runs one thing at a time.
bool CanRun(tagThis* context)
{
    if (!context->session || !context->appRecord)
        return false;
    if (RunningContext()) {
        ShowMessage(context, nullptr, MB_ICONWARNING, text::RunUnderWay);
        return false;
    }
    return true;
}

// The painters save first, and may refuse.
bool PaintersRefuse(tagThis* context)
{
    return KZ_SheetQueryTarget(context, msg::PrepareToRun, 0, 0) != 0;
}

// The painters are asked last, so nobody has to save for a run that cannot start anyway.
bool MayRun(tagThis* context)
{
    return CanRun(context) && !PaintersRefuse(context);
}

// The scope lasts until vm_RunApplication returns, and the frame is brought back after that. The
// frame is minimised, and the current folder stays.
void Run(tagThis* context, ClassHandle window)
{
    const RunScope run(context, true, RunScope::Folder::Current);
    vm_RunApplication(window, context->windowHost, context->hostInstance, context->appRecord->library,
                      context->appRecord, RunScope::Flags(), window, 0);
}

// Lets the user pick a window by name. Chosen is to be read only after DoModal has returned IDOK,
// because the dialog closes that way only with a class that was found.
class RunWindowDialog : public KZDialog {
public:
    explicit RunWindowDialog(tagThis* context) : KZDialog(context, ThisModule(), shell_dialog::RunWindow) {}

    ClassHandle Chosen() const { return m_chosen; }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG)
            Fill();
        else if (message == WM_COMMAND && (wParam == IDOK || wParam == MAKEWPARAM(run_window::List, LBN_DBLCLK)))
            Accept();
        else if (message == WM_COMMAND && wParam == IDCANCEL)
            EndDialog(m_window, IDCANCEL);
        return message == WM_INITDIALOG;
    }

private:
    void Fill()
    {
        for (const std::wstring& name : WindowNames(m_context))
            SendItem(run_window::List, LB_ADDSTRING, 0, AsParam(name.c_str()));
        wchar_t recent[MAX_PATH] = L"";
        KZ_ObjectGetRecent(m_context, recent, MAX_PATH, cmd::WindowPainter);
        // Starting at -1 searches the whole list. A recent window that is no longer there gives
        // LB_ERR, and the first row is selected instead.
        const LRESULT row = SendItem(run_window::List, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), AsParam(recent));
        SendItem(run_window::List, LB_SETCURSEL, row == LB_ERR ? 0 : row);
    }

    // When the class is not found the user has already been told by FindWindowClass, and the
    // dialog stays open for another choice.
    void Accept()
    {
        const int row = static_cast<int>(SendItem(run_window::List, LB_GETCURSEL));
        m_chosen = FindWindowClass(m_context, m_window, ListBoxText(Item(run_window::List), row));
        if (m_chosen)
            EndDialog(m_window, IDOK);
    }

    ClassHandle m_chosen;
};

} // namespace

// Asks for a window and runs it. CanRun and the painters' query are separate steps here, not
// MayRun, because the list of names has to be looked at between them: an empty list is final only
// after the painters have saved.
void KZ_SysRunWindowCommand(tagThis* context)
{
    if (!CanRun(context))
        return;
    // A window that a painter saves on the painters' query counts too.
    if (WindowNames(context).empty()) {
        if (PaintersRefuse(context))
            return;
        if (WindowNames(context).empty()) {
            ShowMessage(context, nullptr, MB_ICONWARNING, text::NoWindowsToRun);
            return;
        }
    }
    if (PaintersRefuse(context))
        return;
    KZ_MessagingLoop();
    if (RunWindowDialog dialog(context); dialog.DoModal() == IDOK)
        Run(context, dialog.Chosen());
}

// Runs the named window without the dialog; an unknown name ends in a message and no run.
void KZ_SysRunWindowByName(tagThis* context, const wchar_t* name)
{
    if (!MayRun(context))
        return;
    if (const ClassHandle window = FindWindowClass(context, nullptr, name))
        Run(context, window);
}

} // namespace kz
