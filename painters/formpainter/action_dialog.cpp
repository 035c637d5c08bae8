// Select Action: what a command button or picture button of a form does when it is clicked, chosen among the
// built-in actions and the window's public functions, with the arguments that a function takes.

#include "kz/formpainter/dialogs.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/scripts.h"
#include "kz/runtime/session.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/help.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/util.h"
#include "painters/designobjects/design_object.h"
#include "painters/formpainter/action_text.h"
#include "painters/formpainter/exported_dialog.h"
#include "painters/formpainter/form_painter.h"
#include "painters/formpainter/formpainter_resources.h"
#include "painters/formpainter/script_compile.h"
#include "support/text.h"
#include "support/winbase/dialog.h"
#include "support/window.h"

namespace kz {
namespace {

using namespace form;
namespace ftext = form::text;

// The Parameters dialog has ten label and edit pairs with consecutive control ids, so row i is
// reached as the first id plus i.
constexpr int kMostArguments = 10;
constexpr UINT kActionHelp = 44;
constexpr UINT kParametersHelp = 52;

using Action = FormAction;

// Starts with the two built-in actions, whose calls are complete, and adds the window's public
// functions. A function without arguments gets its call at once, such as Wf_Reset(); one with
// arguments keeps an empty call, which holds OK disabled until the Parameters dialog has filled it
// in.
std::vector<Action> ActionsOf(RuntimeSession* session, ClassHandle window)
{
    std::vector<Action> actions = {{L"Close", L"Close( parent )", {}}, {L"Print_Setup", L"PrintSetup()", {}}};
    int count = 0;
    ScriptIndex* functions = vm_ClassListFunctions(session, window, false, true, &count);
    for (int i = 0; i < count; ++i) {
        int argumentCount = 0;
        Access access = Access::Public;
        ArgumentInfo* arguments =
            vm_ScriptGetSignature(session, window, functions[i], &argumentCount, nullptr, &access);
        const wchar_t* name = vm_ScriptGetName(session, window, functions[i]);
        if (access == Access::Public && name) {
            Action action{ActionName(name), {}, {}};
            // Names and types are copied into strings here, because the array they come from is
            // freed at the end of the pass.
            for (int a = 0; a < argumentCount; ++a)
                action.arguments.push_back({OrEmpty(arguments[a].name), OrEmpty(arguments[a].typeName)});
            if (action.arguments.empty())
                action.call = action.name + L"()";
            actions.push_back(std::move(action));
        }
        // Freed on each pass, also when the function was skipped as not public or nameless.
        vm_MemFree(session, arguments);
    }
    vm_MemFree(session, functions);
    return actions;
}

// A compile of the clicked script for the button's class; true when it compiles.
bool Compiles(tagThis* context, ClassHandle button, const std::wstring& script, ScriptIndex* index = nullptr)
{
    const std::optional<ScriptIndex> compiled = CompileGenerated(context, button, script);
    // A failed compile hands back kNoScript, so the caller does not go on with an old index.
    if (index)
        *index = compiled.value_or(kNoScript);
    return compiled.has_value();
}

// Asks for the values of one action's arguments and writes the finished call into the caller's
// action. That action is held by reference and must outlive the dialog; it changes only when OK
// has found a call that compiles.
class ParametersDialog : public KZDialog {
public:
    ParametersDialog(tagThis* context, HWND owner, ClassHandle button, Action& action)
        : KZDialog(context, ThisModule(), dlg::Parameters), m_context(context), m_button(button), m_action(action)
    {
        // PF_DlgParmProc passes no owner, while Select Action passes its own window.
        if (owner)
            SetOwner(owner);
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM /*lParam*/) override
    {
        if (message == WM_INITDIALOG) {
            OnInit();
            return TRUE;
        }
        if (message != WM_COMMAND)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK: OnOk(); return TRUE;
        case IDCANCEL: EndDialog(Window(), IDCANCEL); return TRUE;
        case ctl::Help: KZ_HelpForDialogEx(m_context, kParametersHelp); return TRUE;
        default: return FALSE;
        }
    }

private:
    // Shows the rows that the arguments need, hides the others, and puts the values of the present
    // call back by position: with Wf_Add( 7, "x" ) the first edit shows 7 and the second "x",
    // quotes included. An empty call yields no values, so no edit is filled.
    void OnInit()
    {
        KZ_UtilDlgBoxCenter(nullptr, Window());
        const std::vector<std::wstring> values = CallValues(m_action.call);
        for (int i = 0; i < kMostArguments; ++i) {
            const bool used = static_cast<size_t>(i) < m_action.arguments.size();
            ShowItem(ctl::FirstArgumentLabel + i, used);
            ShowItem(ctl::FirstArgument + i, used);
            if (!used)
                continue;
            SetItemText(ctl::FirstArgumentLabel + i, ArgumentLabel(m_action.arguments[static_cast<size_t>(i)].name));
            SendItem(ctl::FirstArgument + i, EM_LIMITTEXT, 999);
            if (static_cast<size_t>(i) < values.size())
                SetItemText(ctl::FirstArgument + i, values[static_cast<size_t>(i)]);
        }
        // Comes last, since it measures the label texts that the loop has set.
        FitToArguments(std::min(static_cast<int>(m_action.arguments.size()), kMostArguments));
    }

    // The labels keep the width of the longest one; the edits and buttons move up to them, and the dialog ends
    // below the last row it uses.
    void FitToArguments(int count)
    {
        const HWND dialog = Window();
        const HWND firstLabel = GetDlgItem(dialog, ctl::FirstArgumentLabel);
        const HDC dc = GetDC(dialog);
        // Measured in the dialog's own font, as a fresh device context has another one selected.
        const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
        int widest = 0;
        for (int i = 0; i < count; ++i) {
            const std::wstring label = ItemText(ctl::FirstArgumentLabel + i);
            SIZE size{};
            GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
            widest = std::max<int>(widest, size.cx);
        }
        SelectObject(dc, oldFont);
        ReleaseDC(dialog, dc);
        const RECT labelRect = RectInParent(firstLabel);
        // The room that the widest label leaves free, never negative. Labels 120 wide whose
        // longest text takes 80 give 40: the labels get 40 narrower, and the edits, the buttons
        // and the dialog's right edge move 40 to the left.
        const int shift = std::max<int>(0, (labelRect.right - labelRect.left) - widest);
        const auto moveLeft = [&](int id, bool shrink) {
            const HWND item = GetDlgItem(dialog, id);
            const RECT box = RectInParent(item);
            SetWindowPos(item, nullptr, shrink ? box.left : box.left - shift, box.top,
                         box.right - box.left - (shrink ? shift : 0), box.bottom - box.top, SWP_NOZORDER);
        };
        for (int i = 0; i < count; ++i) {
            moveLeft(ctl::FirstArgumentLabel + i, true);
            moveLeft(ctl::FirstArgument + i, false);
        }
        for (const int id : {IDOK, IDCANCEL, static_cast<int>(ctl::Help)})
            moveLeft(id, false);
        RECT frame{};
        GetWindowRect(dialog, &frame);
        int height = frame.bottom - frame.top;
        // With all ten rows in use the height stays. Otherwise the dialog ends a little below the
        // last edit, or below the Help button when there are at most two rows, so that the button
        // stays inside.
        if (count < kMostArguments) {
            const int reference = count <= 2 ? static_cast<int>(ctl::Help) : ctl::FirstArgument + count - 1;
            const RECT client = ClientRect(dialog);
            const int bottom = RectInParent(GetDlgItem(dialog, reference)).bottom + GetSystemMetrics(SM_CYMENU) / 3 * 2;
            // Adding the difference of the client bottoms to the frame's height leaves caption and
            // borders as they are: a client bottom of 300 and a wanted one of 180 take 120 off.
            height += bottom - client.bottom;
        }
        SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left - shift, height, SWP_NOMOVE | SWP_NOZORDER);
        // Centred again, because the size has changed since OnInit did it.
        KZ_UtilDlgBoxCenter(nullptr, dialog);
    }

    // Builds the call from the edits and tries it in a clicked script before keeping it. When the
    // compile fails, a message appears and the dialog stays open, with the entries and m_action
    // untouched.
    void OnOk()
    {
        std::vector<std::wstring> values;
        for (size_t i = 0; i < m_action.arguments.size(); ++i) {
            const std::wstring typed = ItemText(ctl::FirstArgument + static_cast<int>(i));
            // Only string arguments are quoted, so Smith becomes "Smith"; a value of another type
            // goes in as typed.
            values.push_back(EqualsNoCase(m_action.arguments[i].type, L"string") ? StringArgument(typed) : typed);
        }
        const std::wstring call = CallText(m_action.name, values);
        if (!Compiles(m_context, m_button, ClickedScript(call))) {
            const std::wstring caption = LoadText(ftext::Caption);
            _KZ_UtilMsgBox(m_context, Window(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION, ThisModule(),
                           ftext::BadParameters);
            return;
        }
        m_action.call = call;
        EndDialog(Window(), IDOK);
    }

    tagThis* m_context;
    ClassHandle m_button;
    Action& m_action;
};

// Lists the actions, has the arguments of the chosen one entered, and stores the clicked script.
// OnInit fills m_actions and picks the row of the present script. A call confirmed in Parameters
// stays in m_actions until Apply, the one place that sets the script's source.
class ActionDialog : public KZDialog {
public:
    ActionDialog(CKZWS_FormPainter& painter, CDS_Object& button)
        : KZDialog(painter.Context(), ThisModule(), dlg::Action), m_painter(painter), m_button(button)
    {
        SetOwner(painter.windows.painter);
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM /*lParam*/) override
    {
        if (message == WM_INITDIALOG) {
            OnInit();
            return TRUE;
        }
        if (message != WM_COMMAND)
            return FALSE;
        const int id = LOWORD(wParam);
        // A double click counts as OK. It is posted, so it is handled after the list box has
        // finished its notification, and it reaches Apply even while the OK button is disabled.
        if (id == ctl::Actions && HIWORD(wParam) == LBN_SELCHANGE)
            UpdateButtons();
        else if (id == ctl::Actions && HIWORD(wParam) == LBN_DBLCLK)
            PostMessageW(Window(), WM_COMMAND, IDOK, 0);
        else if (id == ctl::Parameters)
            AskParameters();
        else if (id == IDOK)
            Apply();
        else if (id == IDCANCEL)
            EndDialog(Window(), IDCANCEL);
        else if (id == ctl::Help)
            KZ_HelpForDialogEx(m_painter.Context(), kActionHelp);
        else
            return FALSE;
        return TRUE;
    }

private:
    RuntimeSession* Session() const { return m_painter.Context()->session; }

    void OnInit()
    {
        KZ_UtilDlgBoxCenter(nullptr, Window());
        // The functions come from the class of the document's main object, while the clicked
        // script is looked up in the button's own class.
        m_actions = ActionsOf(Session(), m_painter.document.Main()->m_hClass);
        for (const Action& action : m_actions)
            SendItem(ctl::Actions, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(action.name.c_str()));
        // The action that the button performs now is chosen, with the arguments it is given.
        LRESULT chosen = 0;
        // Row 0 stays chosen when there is no clicked script, no source for it, or a call to
        // something that is not listed.
        const ScriptIndex clicked = vm_ScriptFindByName(Session(), m_button.m_hClass, L"clicked");
        const wchar_t* stored =
            clicked == kNoScript ? nullptr : vm_ScriptGetSource(Session(), m_button.m_hClass, clicked);
        if (stored) {
            const std::wstring name = CalledAction(stored);
            // Starting at -1 searches the list from its first row, and the match ignores case, as
            // Find does. A miss returns LB_ERR, which is negative.
            const LRESULT found = SendItem(ctl::Actions, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(name.c_str()));
            if (found >= 0) {
                chosen = found;
                // The stored call replaces the prepared one, so that OK is enabled at once for an
                // action with arguments and Parameters opens with the values now in use.
                if (Action* action = Find(name))
                    action->call = StoredCall(stored);
            }
        }
        SendItem(ctl::Actions, LB_SETCURSEL, static_cast<WPARAM>(chosen));
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the buttons have to be set here.
        UpdateButtons();
    }

    // Returns a pointer into m_actions, or null for a name that is not among them.
    Action* Find(const std::wstring& name)
    {
        const auto found =
            std::ranges::find_if(m_actions, [&](const Action& action) { return EqualsNoCase(action.name, name); });
        return found == m_actions.end() ? nullptr : &*found;
    }

    // Goes by the row's text, so the order of the rows need not match that of m_actions. Null when
    // no row is selected.
    Action* Selected()
    {
        const LRESULT at = SendItem(ctl::Actions, LB_GETCURSEL);
        if (at < 0)
            return nullptr;
        // One character more than the length, for the null that LB_GETTEXT writes; the resize
        // below drops it.
        std::wstring name(static_cast<size_t>(SendItem(ctl::Actions, LB_GETTEXTLEN, static_cast<WPARAM>(at))) + 1,
                          L'\0');
        SendItem(ctl::Actions, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name.data()));
        name.resize(wcslen(name.c_str()));
        return Find(name);
    }

    // Has to run after each change of the selection or of a call, since both decide which buttons
    // are enabled.
    void UpdateButtons()
    {
        const Action* action = Selected();
        EnableItem(ctl::Parameters, action && !action->arguments.empty());
        EnableItem(IDOK, action && !action->call.empty());
    }

    // The painter keeps the action while its arguments are asked for, as any caller of the dialog finds it.
    void AskParameters()
    {
        if (Action* action = Selected()) {
            // Parameters works on the painter's copy, not on the listed action. Only OK copies the
            // call back, so after Cancel the list keeps its earlier call.
            std::optional<Action>& chosen = m_painter.ChosenAction();
            chosen = *action;
            ParametersDialog parameters(m_painter.Context(), Window(), m_button.m_hClass, *chosen);
            if (parameters.DoModal() == IDOK)
                action->call = chosen->call;
            UpdateButtons();
        }
    }

    // A script that does not compile is reported and not stored.
    void Apply()
    {
        const Action* action = Selected();
        // A double click gets here although OK may be disabled, so an action whose arguments are
        // still missing is turned away.
        if (!action || action->call.empty())
            return;
        const std::wstring script = ClickedScript(action->call);
        ScriptIndex index = kNoScript;
        // Compiled here too, because a prepared call or one read from the stored script has not
        // passed through Parameters. The compile also yields the index under which the source is
        // set.
        if (!Compiles(m_painter.Context(), m_button.m_hClass, script, &index) || index == kNoScript) {
            KZ_UtilCompError(m_painter.Context(), Window());
            return;
        }
        vm_ScriptSetSource(Session(), m_button.m_hClass, index, script.c_str());
        // Comes after the script is set, so a refused script does not mark the document as
        // modified.
        m_painter.document.MarkModified();
        EndDialog(Window(), IDOK);
    }

    CKZWS_FormPainter& m_painter;
    CDS_Object& m_button;
    // Filled once in OnInit and not resized later, so the pointers from Find and Selected stay
    // valid while the Parameters dialog runs.
    std::vector<Action> m_actions;
};

} // namespace

INT_PTR RunActionDialog(CKZWS_FormPainter& painter, CDS_Object& button)
{
    ActionDialog dialog(painter, button);
    return dialog.DoModal();
}

INT_PTR CALLBACK PF_DlgActionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a selected button the factory returns null and no dialog object is made.
    return RunExportedDialog(dialog, message, wParam, lParam, [](CKZWS_FormPainter& painter) {
        CDS_Object* button = painter.SelectedButton();
        return button ? std::make_unique<ActionDialog>(painter, *button) : nullptr;
    });
}

// The arguments of the action that Select Action chose last, for the selected button; the painter keeps what is
// entered.
INT_PTR CALLBACK PF_DlgParmProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Needs both a selected button and a chosen action. The dialog refers to the painter's own
    // action, so an accepted call remains there after the dialog object is gone.
    return RunExportedDialog(dialog, message, wParam, lParam, [](CKZWS_FormPainter& painter) {
        CDS_Object* button = painter.SelectedButton();
        std::optional<Action>& chosen = painter.ChosenAction();
        return button && chosen
                   ? std::make_unique<ParametersDialog>(painter.Context(), nullptr, button->m_hClass, *chosen)
                   : nullptr;
    });
}

} // namespace kz
