// The commands of the debugger's sheet, and when each is on offer.
#include "kz/shared/dialogs.h"
#include "kz/shared/font_page.h"
#include "kz/shell/help.h"
#include "kz/shell/messages.h"
#include "kz/shell/toolbars.h"
#include "scripteditor/debugui/breakpoints_dialog.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/exception_settings.h"
#include "scripteditor/debugui/quick_watch.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/source_browser_view.h"
#include "scripteditor/debugui/source_view.h"
#include "scripteditor/debugui/variable_tree_view.h"
#include "scripteditor/debugui/view_factory.h"
#include "scripteditor/editor/editor_settings.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr CommandId kChangingCommands[] = {
    cmd::DebugStart, cmd::DebugStop,   cmd::SelectComponents, cmd::DebugContinue, cmd::StepIn,      cmd::StepOver,
    cmd::StepOut,    cmd::RunToCursor, cmd::SetNextStatement, cmd::AddWatch,      cmd::RemoveWatch, cmd::QuickWatch,
    cmd::CopySource, cmd::Find,
};

// Those that change what the toolbars offer.
constexpr CommandId kToolbarCommands[] = {
    cmd::DebugStart,       cmd::DebugStop,   cmd::SelectComponents, cmd::DebugContinue,
    cmd::SelectScript,     cmd::Breakpoints, cmd::AddWatch,         cmd::RemoveWatch,
    cmd::StepIn,           cmd::StepOver,    cmd::StepOut,          cmd::RunToCursor,
    cmd::SetNextStatement, cmd::Exceptions,  cmd::CloseSheet,       cmd::DebuggerOptions,
};

const PDTreeNode* SelectedNodeOf(const PDView* view)
{
    // The cast holds for tree views only; callers pass the current Variables or Watch view, or
    // null when there is none.
    return view ? static_cast<const PDTreeView*>(view)->SelectedNode() : nullptr;
}

bool HoldsItems(const PDView* view)
{
    return view && static_cast<const PDTreeView*>(view)->HoldsItems();
}

BOOL ApplySourceFont(FontPageRecord* record)
{
    // Runs from the font page that ShowOptions makes, which put the debugger in owner. The
    // settings are written before the note, so a view that reads them on it gets the new ones.
    WriteEditorFont(record->context, *record->font, false);
    WriteColors(record->context, setting::EditorColor, record->textColor, record->backColor);
    static_cast<PDDebugger*>(record->owner)->NotifyViews(note::AppearanceChanged);
    return TRUE;
}

} // namespace

bool PDDebugger::IsEnabled(CommandId command) const
{
    // A command that resumes sets m_resume, so from then on this is false and a second step
    // pressed before the application goes on is refused.
    const bool stopped = IsWaiting() && !m_resume;
    switch (command) {
    case cmd::DebugStart: return !m_running && !m_starting;
    case cmd::DebugStop: return IsSessionRunning();
    case cmd::SelectComponents: return m_remote && !IsSessionRunning();
    case cmd::DebugContinue:
    case cmd::StepIn:
    case cmd::StepOver:
    case cmd::StepOut:
    case cmd::QuickWatch: return stopped;
    case cmd::RunToCursor: return stopped;
    case cmd::SetNextStatement: {
        // Greyed only while the source view in use shows another script than the frame the views show.
        const PDSourceView* shown = LastUsedSourceView();
        return stopped && (!shown || shown->Caret().IsInSameScript(m_location));
    }
    case cmd::AddWatch:
        return stopped && HoldsItems(CurrentView(view_code::Variables)) && CurrentView(view_code::Watch);
    // Needs no stop, so watches can be removed while the application runs or before it starts.
    case cmd::RemoveWatch: return HoldsItems(CurrentView(view_code::Watch));
    case cmd::CopySource: return AskViews(note::CanCopy) != 0;
    // Greyed while the dialog is open; OnFindDialogClosed refreshes the menus to offer it again.
    case cmd::Find: return !m_findDialog.Window();
    default: return true;
    }
}

void PDDebugger::UpdateMenu(HMENU menu) const
{
    for (const CommandId command : kChangingCommands)
        EnableMenuItem(menu, command, IsEnabled(command) ? MF_ENABLED : MF_GRAYED);
    // The notes go out at each menu update while nothing runs, so the views can receive them many
    // times over and have to bear the repeats.
    if (!IsSessionRunning()) {
        NotifyViews(note::NothingRuns);
        NotifyViews(note::RunEnded);
    }
    if (m_viewService)
        m_viewService->UpdateLayoutsMenu(menu);
}

void PDDebugger::RefreshMenus() const
{
    // Posted, not sent, so that the menus are worked out after the current command has finished
    // and its changes are in place; ApplyLayout sends the same message to have it handled at once.
    PostMessageW(m_context->hwndFrame, WM_INITMENU, AsParam(GetMenu(m_context->hwndFrame)), 0);
}

void PDDebugger::RunCommand(CommandId command)
{
    // msg::MayCloseWorkspace may have set this for a closing that then did not go on; cleared, it
    // lets Leave open the painter again.
    m_workspaceClosing = false;
    // Commands also arrive without a menu, such as the DebugStop that OnClose posts, so one that
    // is not on offer has to be refused here too.
    if (!IsEnabled(command))
        return;
    switch (command) {
    case cmd::DebugStart: Start(); break;
    case cmd::DebugStop: Stop(); break;
    case cmd::SelectComponents: m_engine->InitRemoteDebugging(*m_remote); break;
    // This and the steps below only note the choice. The message loop that holds the stop finds it
    // in m_resume and lets the application go on.
    case cmd::DebugContinue: m_resume = Resume::Continue; break;
    case cmd::StepIn: m_resume = Resume::StepIn; break;
    case cmd::StepOver: m_resume = Resume::StepOver; break;
    case cmd::StepOut: m_resume = Resume::StepOut; break;
    case cmd::RunToCursor: RunToCursor(); break;
    case cmd::SetNextStatement: SetNextStatement(); break;
    case cmd::AddWatch:
        // The views offer the command while they hold items; it takes the one that is selected, if any.
        if (const PDTreeNode* node = SelectedNodeOf(CurrentView(view_code::Variables)))
            AddWatch(FullExpression(*node), LookupScope(*node));
        break;
    case cmd::RemoveWatch: NotifyViews(note::RemoveWatch); break;
    case cmd::QuickWatch:
        KZ_ToolBarReset(m_context, m_window);
        // The views get the first chance; the dialog opens with an empty expression only when none
        // of them gives a nonzero answer.
        if (!AskViews(note::QuickWatch))
            ShowQuickWatch(*this, L"");
        break;
    case cmd::DebuggerOptions: ShowOptions(); break;
    case cmd::CopySource: NotifyViews(note::Copy); break;
    case cmd::Find: m_findDialog.Open(); break;
    case cmd::SelectScript: ShowSelectScriptDialog(*this); break;
    case cmd::Breakpoints: ShowBreakpointsDialog(*this, nullptr); break;
    case cmd::Exceptions:
        if (EditExceptionSettings(m_context) && Session())
            ApplyExceptionSettings(*Session());
        break;
    case cmd::DetachFromProcess:
        // The sheet closes whether or not the engine lets go, and the frame forgets the process.
        // At a stop the close ends the run first, as it does for any close.
        if (IsSessionRunning() && Session()->Detach() == 0 && !m_waiting)
            m_running = false;
        // With m_running cleared above, OnClose has no run to stop first, unless a start is under
        // way or the window host is still busy.
        PostMessageW(Sheet(), WM_CLOSE, 0, 0);
        SendMessageW(m_context->hwndFrame, msg::ProcessDetached, TRUE, 0);
        break;
    default: ShowView(command);
    }
    RefreshMenus();
    if (std::ranges::find(kToolbarCommands, command) != std::end(kToolbarCommands))
        KZ_ToolBarReset(m_context, m_window);
}

void PDDebugger::ShowView(CommandId command)
{
    const ViewPlacement placement = command == cmd::ShowSource ? ViewPlacement::Main : ViewPlacement::Bottom;
    // RunCommand sends any command here that it has no case for; one that names no view gives a
    // null code and does nothing.
    if (const wchar_t* code = ViewCodeOf(command))
        m_viewService->ShowView(code, placement, nullptr);
}

// The caret is the one the user last put in a source view: with a second source view open, the one that shows the stops
// keeps a caret of its own.
void PDDebugger::RunToCursor()
{
    const PDSourceView* source = CurrentSourceView();
    // The engine takes the line first, and only its 0 lets the application go on; otherwise the
    // stop stays as it is and a beep tells the user.
    if (source && Session()->RunToLine(source->Caret().line) == 0)
        m_resume = Resume::RunToLine;
    else
        MessageBeep(MB_OK);
}

void PDDebugger::SetNextStatement()
{
    const PDSourceView* source = CurrentSourceView();
    // The application can only go on from the executing frame.
    if (!source || Session()->GetCurrentFrameIndex() != 0 || Session()->SetNextStatement(source->Caret().line) != 0)
        return;
    // The application stays stopped, but its next line has moved, so the frames are fetched again
    // before the location is updated.
    FetchFrames();
    UpdateLocation();
}

EditControl PDDebugger::Control() const
{
    const PDSourceView* source = CurrentSourceView();
    return source ? source->Edit() : EditControl(nullptr);
}

void PDDebugger::OnFindDialogClosed()
{
    RefreshMenus();
}

void PDDebugger::ShowOptions()
{
    const auto [textColor, backColor] = ReadColors(setting::EditorColor);
    LOGFONTW font = ReadEditorFont(true, false, SYSTEM_FIXED_FONT);
    // The page works with pointers to these locals, so they must live until shr_PropertySheet
    // returns; the header does not set PSH_MODELESS, so that is when the sheet closes. A colour
    // that ReadColors does not give falls back to color::Window or color::WindowText.
    FontPageRecord record{
        .size = font_page::RecordSize,
        .backColor = backColor.value_or(color::Window),
        .options = font_page::ScreenFonts | font_page::Effects | font_page::Colors,
        .textColor = textColor.value_or(color::WindowText),
        .font = &font,
        .heap = m_context->heap,
        .context = m_context,
        .owner = this,
        .apply = ApplySourceFont,
    };
    PROPSHEETPAGEW page;
    shr_FontPageCreate(&page, L"Font", &record,
                       [](FontPageRecord* shown) { KZ_HelpForDialogEx(shown->context, kEditorOptionsHelpTopic); });

    const std::wstring caption = LoadText(text::DebuggerOptionsCaption);
    PROPSHEETHEADERW header{sizeof header, PSH_PROPSHEETPAGE, m_window, ThisModule()};
    header.pszCaption = caption.c_str();
    header.nPages = 1;
    header.ppsp = &page;
    shr_PropertySheet(&header);
}

} // namespace kz
