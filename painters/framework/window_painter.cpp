/*
 * Drives the sheet in which a window object is opened, edited, saved, previewed and printed. Open
 * creates the sheet and posts a command; OpenKeptEntry then loads the kept entry or asks for one,
 * and ShowObject does the loading. While an object is loaded, RunFileCommand gets the first look
 * at a command and the shared painter takes what it declines. Steps that replace or leave the
 * current object pass through MayClose, and those that need it stored pass through RequireSave.
 */
#include "painters/framework/window_painter.h"

#include "kz/devservices/application.h"
#include "kz/runtime/run.h"
#include "kz/shell/frame.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/ravelin_control.h"
#include "painters/framework/framework_resources.h"
#include "painters/surface/group_save.h"

namespace kz {
namespace {

constexpr tagSheetCreate kWindowSheet = {.menuId = painter_res::WindowMenu,
                                         .secondMenuId = menu::VisualShortcuts,
                                         .acceleratorId = painter_res::WindowKeys,
                                         .backgroundIndex = COLOR_APPWORKSPACE,
                                         .kind = SheetKind::Window,
                                         .iconId = painter_res::WindowIcon};

// The work window's style bit that marks a window painter's.
constexpr LONG kWindowPainterStyle = 0x8;

// The wParam of a WM_CLOSE that follows the question about saving.
constexpr WPARAM kAlreadyAsked = 1;

} // namespace

CKZWS_WindowPainter::CKZWS_WindowPainter(tagThis* owner)
    : CKZWS_SharedPainter(owner, PainterKind::Window), m_extraProps(MakeCom<CKZWS_WinExtraProps>(*GetSurface()))
{
    services->Register(service::WindowPainter, Identity());
}

HWND CKZWS_WindowPainter::Open(int /*painterCommand*/, EntryPtr entry)
{
    // A null entry passes and leads to the open dialog later. An entry that fails the check ends
    // here, before a sheet exists, so there is nothing to undo.
    if (entry && !CheckLibraryExists(*entry))
        return nullptr;
    // The posted command carries no pointer, so the entry waits in the member until OpenKeptEntry
    // moves it out.
    m_keptEntry = std::move(entry);
    const HWND sheet = CreateSheet(kWindowSheet);
    // The entry is opened, or the open dialog shown, once the sheet is up; a sheet that opened nothing closes.
    if (sheet && Window())
        PostMessageW(Window(), WM_COMMAND, cmd::OpenKeptEntry, 0);
    return sheet;
}

LRESULT CKZWS_WindowPainter::Initialize()
{
    // A nonzero result from the base is a refusal: it is passed on unchanged and the style bit is
    // not set.
    if (const LRESULT refusal = CKZWS_SharedPainter::Initialize())
        return refusal;
    SetWindowLongW(windows.painter, GWL_STYLE, GetWindowLongW(windows.painter, GWL_STYLE) | kWindowPainterStyle);
    return 0;
}

HRESULT CKZWS_WindowPainter::Notify(EventCode code, void* data, LONG* answer)
{
    if (code == event::BindExtraProperties)
        m_extraProps->BindIfShown(*static_cast<PropertiesViewRecord*>(data));
    return CKZWS_SharedPainter::Notify(code, data, answer);
}

bool CKZWS_WindowPainter::StoreDataObjects(bool final)
{
    // Only the final pass writes the controls' objects. With no main object there is no library to
    // write to, and that counts as success.
    if (!final || !document.Main())
        return true;
    for (CDS_Object* object : document.Controls()) {
        // The cast yields null for other kinds of control, which are skipped. The first failed
        // store ends the loop; objects stored before it are not rolled back here.
        auto* control = dynamic_cast<CDS_Ravelin*>(object);
        if (control && !control->StoreObject(document.Main()->m_pszLibrary))
            return false;
    }
    return true;
}

LRESULT CKZWS_WindowPainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The answer is inverted: 0 lets the run go on, 1 stops it because the user declined to save
    // or the save failed.
    if (message == msg::PrepareToRun || message == msg::PrepareToDebug)
        return !RequireSave();
    return AnswerCloseQuestions(message, wParam, lParam);
}

LRESULT CKZWS_WindowPainter::OnCommand(CommandId command, HWND control, UINT notification)
{
    // A command may close the sheet and release the painter. This reference keeps the members
    // valid for the Window() test that follows the command.
    const ComPtr<IKZWS_Surface> keepAlive(this);
    if (command == cmd::OpenKeptEntry)
        OpenKeptEntry();
    else if (!document.Main() || !RunFileCommand(command))
        return CKZWS_SharedPainter::OnCommand(command, control, notification);
    if (Window())
        ResetToolbars();
    return 0;
}

bool CKZWS_WindowPainter::RunFileCommand(CommandId command)
{
    // True means that the command was dealt with, not that it succeeded: a failed save or a
    // declined question also returns true, which keeps the shared painter from handling the same
    // command again.
    switch (command) {
    case cmd::Save: KZWS_GroupSave(this, false, true); break;
    case cmd::SaveWindowAs: KZWS_GroupSave(this, true, true); break;
    case cmd::InheritWindow: Inherit(); break;
    case cmd::Preview: Preview(); break;
    case cmd::NewObject:
        if (MayClose(*this))
            ShowNewWindow();
        break;
    case cmd::Print:
        if (RequireSave())
            PrintReport(print_kind::Window);
        break;
    case cmd::CloseSheet:
        if (MayClose(*this))
            windows.CloseSheet(kAlreadyAsked);
        break;
    default: return false;
    }
    return true;
}

TextId CKZWS_WindowPainter::QuestionCaption() const
{
    return text::SaveWindowCaption;
}

bool CKZWS_WindowPainter::RequireSave()
{
    // Edits still pending in a view must be flushed before Modified is read, or they would be
    // missed and the old state would run or print.
    FlushPendingEdits();
    return !document.Modified()
           || (AskSaveChanges(text::SaveWindowCaption, MB_YESNO) == IDYES && KZWS_GroupSave(this, false, true));
}

void CKZWS_WindowPainter::OpenKeptEntry()
{
    if (document.Main() && !MayClose(*this))
        return;
    // Taken over only after MayClose has agreed, so a refusal leaves the kept entry in place.
    const EntryPtr entry = std::move(m_keptEntry);
    if (!entry) {
        EntryChoice choice{};
        lib_OpenObjectDialog(context, ObjectKind::Window, windows.painter, &choice);
        ShowChoice(choice);
    } else if (entry->action == EntryAction::New) {
        ShowNewWindow();
    } else if (entry->action == EntryAction::Open) {
        ShowObject(CreationMode::Open, {0, entry->name, entry->library}, entry->argument);
    } else if (entry->action == EntryAction::Inherit) {
        ShowObject(CreationMode::Inherit, {0, entry->name, entry->library});
    }
    // Reached with no object after a cancelled dialog, a failed load or an action that no branch
    // handles. Nothing can be unsaved then, so the close does not carry kAlreadyAsked.
    if (!document.Main())
        windows.CloseSheet();
}

void CKZWS_WindowPainter::ShowChoice(const EntryChoice& choice)
{
    const SurfaceSource source{0, choice.name, choice.library};
    switch (choice.status) {
    case ChoiceStatus::Chosen: ShowObject(CreationMode::Open, source); break;
    case ChoiceStatus::Inherit: ShowObject(CreationMode::Inherit, source); break;
    case ChoiceStatus::Cancelled: break;
    default: ShowNewWindow(); break;
    }
}

void CKZWS_WindowPainter::ShowNewWindow()
{
    ShowObject(CreationMode::New, {systype::Window, {}, {}});
}

void CKZWS_WindowPainter::Inherit()
{
    if (!MayClose(*this))
        return;
    EntryChoice choice{};
    lib_InheritDialog(context, ObjectKind::Window, windows.painter, &choice);
    if (choice.status == ChoiceStatus::Inherit)
        ShowChoice(choice);
}

void CKZWS_WindowPainter::Preview()
{
    Broadcast(event::CommitPendingEdits);
    // A window without a name is saved even when unmodified. A failed save calls the preview off
    // before the frame is minimized.
    if ((document.Modified() || document.Main()->m_szName.empty()) && !KZWS_GroupSave(this, false, false))
        return;
    const HWND frame = context->hwndFrame;
    ShowWindow(frame, SW_SHOWMINNOACTIVE);
    const ClassHandle window = document.Main()->m_hClass;
    const AppRecord* application = context->appRecord;
    vm_RunApplication(window, context->windowHost, context->hostInstance, application ? application->library : nullptr,
                      application, context->InMode(mode::Desktop) ? kRunPreview : kRunInEnvironment, window, 1);
    // Posting lets this command return before the frame starts to close. Otherwise the frame is
    // restored only if it is still minimized, so one that was already brought back keeps its
    // state.
    if (context->frameBlock->closeAfterPreview)
        PostMessageW(frame, WM_CLOSE, 0, 0);
    else if (IsIconic(frame))
        ShowWindow(frame, SW_RESTORE);
}

} // namespace kz
