// How the function painter saves its function, under its own name or another, and what it asks before it closes.

#include "kz/compiler/compiler.h"
#include "kz/library/dialogs.h"
#include "kz/painters/document.h"
#include "kz/painters/reports.h"
#include "kz/runtime/groups.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/help.h"
#include "painters/function/function_painter.h"
#include "painters/function/function_resources.h"
#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_events.h"
#include "painters/scriptviews/script_resources.h"
#include "painters/surface/group_save.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/string_ptr.h"

#include <algorithm>

namespace kz {
namespace {

bool IsOnLibraryList(RuntimeSession* session, const std::wstring& library)
{
    return std::ranges::any_of(TakeList(session, [&](int* count) { return vm_LibListGet(session, count); }),
                               [&](const wchar_t* listed) { return IsSamePath(listed, library); });
}

// The group is given only once the function has been saved.
SaveNotification NoticeOf(const FunctionDocument& function, bool saved)
{
    return {FALSE,
            FALSE,
            saved ? function.functionClass.group : kNoGroup,
            function.functionClass,
            function.name.c_str(),
            function.library.c_str()};
}

} // namespace

// The report is made from the library entry, so an unsaved function is saved first.
void CKZWS_FunctionPainter::PrintSaved()
{
    if ((m_modified || m_function.isNew) && !SaveCommand(m_function.isNew))
        return;
    const WaitCursor wait;
    PW_DoPrintReport(Context(), m_function.name.c_str(), m_function.library.c_str(), print_kind::Function, 1);
}

bool CKZWS_FunctionPainter::SaveCommand(bool askName)
{
    return Commit(askName) == CommitOutcome::Saved;
}

std::optional<CommitOutcome> CKZWS_FunctionPainter::Commit(bool askName)
{
    Broadcast(event::CommitPendingEdits);
    if (IsUntitled()) {
        ShowStatus(Context(), micro::Alert, text::PrototypeNeeded);
        return std::nullopt;
    }
    m_sourcePending = true;
    const SaveNotification before = NoticeOf(m_function, false);
    if (Broadcast(event::BeforeSave, &before) < 0)
        return std::nullopt;
    if (const std::optional<CommitOutcome> saved = SaveAs(askName); saved != CommitOutcome::Saved)
        return saved;

    m_function.isNew = m_modified = m_sourcePending = false;
    const SaveNotification after = NoticeOf(m_function, true);
    Broadcast(event::AfterSave, &after);
    UpdateTitle();
    ResetToolbars();
    return CommitOutcome::Saved;
}

bool CKZWS_FunctionPainter::CompileFunction(bool evenIfUnchanged)
{
    const ScriptCommitRequest request{m_function.functionClass, m_function.script, evenIfUnchanged};
    return Broadcast(event::CommitScript, &request) >= 0;
}

// The views hear when a Save As begins and ends, so that the function is shown while it may be renamed.
std::optional<CommitOutcome> CKZWS_FunctionPainter::SaveAs(bool askName)
{
    const auto announce = [this](bool begins) { Broadcast(event::SavingFunctionAs, &begins); };
    const bool announced = askName;
    if (announced)
        announce(true);
    const std::optional<CommitOutcome> outcome = SaveUnder(askName);
    if (announced)
        announce(false);
    return outcome;
}

// The name is asked for first; the script is committed into the runtime once the user has accepted it.
std::optional<CommitOutcome> CKZWS_FunctionPainter::SaveUnder(bool askName)
{
    const std::wstring oldName = m_function.name;
    const std::wstring oldLibrary = m_function.library;
    if (!oldLibrary.empty() && !IsOnLibraryList(Context()->session, oldLibrary)) {
        if (ShowMessage(MB_ICONQUESTION | MB_YESNO, text::LibraryNotInSearchPath, oldLibrary) != IDYES)
            return std::nullopt;
        askName = true;
    }
    const LONG accepted = 1;
    if (!askName && !m_modified) {
        Broadcast(event::SaveDialogAccepted, &accepted);
        return CompileFunction(true) ? CommitOutcome::Saved : CommitOutcome::CompileFailed;
    }

    SaveChoice choice{};
    lib_SaveObjectDialog(Context(), ObjectKind::Function, Window(), oldName.c_str(),
                         oldLibrary.empty() ? nullptr : oldLibrary.c_str(), !askName, &choice);
    if (choice.status != ChoiceStatus::Chosen)
        return std::nullopt;
    Broadcast(event::SaveDialogAccepted, &accepted);
    if (EqualsNoCase(choice.name, oldName) && IsSamePath(choice.library, oldLibrary))
        return CompileFunction(true) ? Save(choice.comment) : CommitOutcome::CompileFailed;
    if (!Rename(choice.name, choice.library)) {
        ShowMessage(MB_ICONWARNING, text::FunctionSaveFailed);
        return CommitOutcome::WriteFailed;
    }
    const CommitOutcome outcome = CompileFunction(true) ? Save(choice.comment) : CommitOutcome::CompileFailed;
    if (outcome != CommitOutcome::Saved)
        Rename(oldName, oldLibrary);
    return outcome;
}

bool CKZWS_FunctionPainter::Rename(const std::wstring& name, const std::wstring& library)
{
    const FunctionRename rename{name.c_str(), library.c_str(), m_function.isNew};
    const bool renamed = Broadcast(event::RenameFunction, &rename) > 0;
    if (renamed)
        m_function.library = library;
    UpdateTitle();
    return renamed;
}

CommitOutcome CKZWS_FunctionPainter::Save(const wchar_t* comment)
{
    tagThis* context = Context();
    const WaitCursor wait;
    if (m_sourcePending)
        Broadcast(event::StoreUnchangedSource);
    const CommitRequest request{m_function.functionClass.group, m_function.library.c_str(), comment, Window()};
    const CommitOutcome outcome = CommitGroup(context, request);
    if (outcome != CommitOutcome::Saved)
        ShowMessage(MB_ICONWARNING, text::FunctionSaveFailed);
    return outcome;
}

HRESULT CKZWS_FunctionPainter::GetTitle(IKZ_String** title)
{
    return KZStringPtr(IsUntitled() ? LoadText(text::UntitledScript) : m_function.name).CopyTo(title);
}

HRESULT CKZWS_FunctionPainter::GetQuestionCaption(IKZ_String** caption)
{
    return KZStringPtr(LoadText(text::FunctionPainterCaption)).CopyTo(caption);
}

// S_FALSE when nothing was committed, as for the other painters; otherwise the outcome says how the commit ended.
HRESULT CKZWS_FunctionPainter::Save(BOOL askName, CommitOutcome* outcome)
{
    if (!outcome)
        return E_POINTER;
    const std::optional<CommitOutcome> committed = Commit(askName || m_function.isNew);
    if (!committed)
        return S_FALSE;
    *outcome = *committed;
    return S_OK;
}

// True when the caller may go on. A function in a library is named with it, one in none yet by its name alone (and
// one without a name as untitled). Yes saves through the Save command; No while closing lets the name go.
bool CKZWS_FunctionPainter::QuerySave(UINT buttons)
{
    if (!m_function.isNew && !m_modified)
        return true;
    const std::wstring name = m_function.name.empty() ? LoadText(text::UntitledScript) : m_function.name;
    const int answer =
        m_function.library.empty()
            ? ShowMessage(MB_ICONQUESTION | buttons, text::SaveUntitledFunction, name)
            : ShowMessage(MB_ICONQUESTION | buttons, text::SaveFunctionChanges, m_function.library, name);
    if (answer == IDYES && SendMessageW(Window(), WM_COMMAND, cmd::Save, 0))
        return true;
    if (answer == IDNO) {
        if (m_closing) {
            Broadcast(event::SuppressPrototype, &m_closing);
            m_function.name.clear();
        }
        return true;
    }
    m_closing = false;
    Broadcast(event::SuppressPrototype, &m_closing);
    return false;
}

// The layout is kept whether or not the sheet closes. An untitled function is given up or kept as it is. A close
// that the shell makes without asking asks nothing.
bool CKZWS_FunctionPainter::MayClose(bool forced)
{
    StoreLayout(kFunctionLayoutName);
    if (!forced && IsUntitled() && m_closing) {
        if (ShowMessage(MB_ICONQUESTION | MB_YESNO, text::DiscardAndClose) == IDYES)
            return true;
        ResetToolbars();
        ShowStatus(Context(), micro::Alert, text::PrototypeNeeded);
        return false;
    }
    if (!forced && !QuerySave(MB_YESNOCANCEL))
        return false;
    // The window that hands text over goes first; while it stays, so does the sheet, however it is closed.
    return !(m_closing && m_pasteSource && IsWindow(m_pasteSource) && SendMessageW(m_pasteSource, WM_CLOSE, 0, 0));
}

} // namespace kz
