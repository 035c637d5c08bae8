// The commands of the File Editor and the Source Editor.
#include "kz/library/entries.h"
#include "kz/shared/dialogs.h"
#include "kz/shell/toolbars.h"
#include "scripteditor/editor/file_painter.h"
#include "scripteditor/editor/resources.h"
#include "support/library.h"
#include "support/text.h"
#include "support/window.h"

#include <algorithm>

namespace kz {
namespace {

// OnCommand refuses these when the text is read-only, and IsEnabled greys them, both by way of
// ChangesText. UpdateMenu walks this list and the next one, so a command in neither keeps whatever
// state the menu gave it.
constexpr CommandId kChangingCommands[] = {
    cmd::Save,   cmd::SaveObject,       cmd::ImportText,         cmd::Undo,    cmd::Cut,        cmd::Paste,
    cmd::Delete, cmd::CommentSelection, cmd::UncommentSelection, cmd::Replace, cmd::ClearLines,
};

// Revert puts back the text as read, which a reader may do too.
constexpr CommandId kReadingCommands[] = {cmd::Copy,     cmd::Print,    cmd::Find,
                                          cmd::FindNext, cmd::GoToLine, cmd::RevertSource};

bool ChangesText(CommandId command)
{
    return std::ranges::count(kChangingCommands, command) > 0;
}

} // namespace

// The result matters for the save commands: nonzero means the text was saved, and MayDiscard
// relies on that. A refused command answers 0, just as a failed save does.
LRESULT PFFilePainter::OnCommand(CommandId command)
{
    if (m_readOnly && ChangesText(command))
        return 0;
    // Editing commands are tried first; false means the command is not one of them and falls to
    // the switch below.
    if (RunEditCommand(command)) {
        KZ_ToolBarReset(m_context, m_window);
        m_editor->SetFocus();
        return 0;
    }
    switch (command) {
    case cmd::Save:
    case cmd::SaveObject: {
        // The kind of the sheet decides, not the command, so Save and SaveObject do the same thing
        // in a given sheet.
        const bool saved = IsSourceEditor() ? SaveSource() : SaveFile();
        KZ_ToolBarReset(m_context, m_window);
        m_editor->SetFocus();
        return saved;
    }
    case cmd::SaveTextFileAs: return SaveFileAs(false);
    case cmd::ExportText: return SaveFileAs(true);
    case cmd::SaveAll: SendMessageW(KZ_GetKzThis()->hwndFrame, WM_COMMAND, cmd::SaveAll, 0); break;
    case cmd::ClosePainter:
        // Posted rather than sent, so the toolbar is reset while this window still exists and the
        // sheet closes after the handler has returned.
        PostMessageW(Sheet(), WM_CLOSE, 0, 0);
        KZ_ToolBarReset(m_context, m_window);
        break;
    // The dialog keeps the focus.
    case cmd::Find:
    case cmd::Replace:
        command == cmd::Find ? m_editor->ShowFind() : m_editor->ShowReplace();
        KZ_ToolBarReset(m_context, m_window);
        break;
    case cmd::HelpOnWord: m_editor->HelpOnWord(); break;
    case cmd::ClearLines: m_editor->ClearLines(); break;
    case cmd::GoToLine: m_editor->GoToLine(); break;
    case cmd::ImportText: m_editor->OpenFile(TRUE, L"", m_filter.c_str(), nullptr); break;
    case cmd::RevertSource: RevertSource(); break;
    case cmd::FocusEditor: m_editor->SetFocus(); break;
    }
    return 0;
}

// The commands after which the user goes on typing.
bool PFFilePainter::RunEditCommand(CommandId command)
{
    switch (command) {
    case cmd::Undo: m_editor->Undo(); break;
    case cmd::Cut: m_editor->Cut(); break;
    case cmd::Copy: m_editor->Copy(); break;
    case cmd::Paste: m_editor->Paste(); break;
    case cmd::Delete: m_editor->Clear(); break;
    case cmd::SelectAll: m_editor->SelectAll(); break;
    case cmd::CommentSelection: m_editor->CommentLines(TRUE); break;
    case cmd::UncommentSelection: m_editor->CommentLines(FALSE); break;
    case cmd::FindNext: m_editor->FindNext(); break;
    case cmd::Print: m_editor->Print(Title().c_str()); break;
    case cmd::PainterOptions: ShowOptions(); break;
    case cmd::OpenTextFile: OpenFile(); break;
    case cmd::NewObject:
        // In the Source Editor the command is swallowed: it still counts as handled, but the text
        // stays. In the File Editor MayDiscard must agree before Reset drops the text.
        if (!IsSourceEditor() && MayDiscard()) {
            m_editor->Reset();
            UpdateTitle();
        }
        break;
    // Does nothing itself, but answering true makes OnCommand reset the toolbar and give the
    // editor the focus.
    case cmd::EditorNothing: break;
    default: return false;
    }
    return true;
}

// Commands without a case of their own need just some text, which makes that the rule for Print,
// Find, Replace and GoToLine.
bool PFFilePainter::IsEnabled(CommandId command) const
{
    if (m_readOnly && ChangesText(command))
        return false;
    const EditControl control = m_editor->Control();
    // More than one line already proves there is text, so the length is asked for only when there
    // is a single line.
    const bool hasText = control.LineCount() > 1 || control.Send(WM_GETTEXTLENGTH) > 0;
    switch (command) {
    case cmd::Save:
    case cmd::SaveObject: return IsModified();
    case cmd::ImportText:
    case cmd::RevertSource: return true;
    case cmd::Cut:
    case cmd::Copy:
    case cmd::Delete: return control.HasSelection();
    case cmd::Undo: return control.Send(EM_CANUNDO);
    case cmd::Paste: return IsClipboardFormatAvailable(CF_UNICODETEXT);
    // Repeating a search needs both a text to look through and something to look for.
    case cmd::FindNext: {
        BOOL hasSearchText = FALSE;
        m_editor->HasSearchText(&hasSearchText);
        return hasText && hasSearchText;
    }
    default: return hasText;
    }
}

// EnableMenuItem finds the items by identifier here, since neither flag asks for positions, and
// passes over a command the menu does not have.
void PFFilePainter::UpdateMenu(HMENU menu) const
{
    const auto update = [&](CommandId command) {
        EnableMenuItem(menu, command, IsEnabled(command) ? MF_ENABLED : MF_GRAYED);
    };
    std::ranges::for_each(kChangingCommands, update);
    std::ranges::for_each(kReadingCommands, update);
}

// True when the present text may be replaced or lost: it is unmodified, the user answered No, or
// the user answered Yes and the save succeeded. Cancel, or Yes followed by a save that fails or is
// refused, gives false, and the caller must leave the text as it is.
bool PFFilePainter::MayDiscard()
{
    if (!IsModified())
        return true;
    const int answer = Ask(MB_ICONQUESTION | MB_YESNOCANCEL, text::SaveChangesToFile, DisplayName());
    return answer == IDNO || (answer == IDYES && OnCommand(SaveCommand()));
}

void PFFilePainter::OpenFile()
{
    // The question comes before the editor is asked to open anything, so a refusal leaves text,
    // path and title untouched.
    if (IsSourceEditor() || !MayDiscard())
        return;
    m_editor->OpenFile(FALSE, L"", m_filter.c_str(), nullptr);
    m_editor->ClickAtCaret();
    UpdateTitle();
}

// A text that has no path yet goes through SaveFileAs; otherwise it is written back to the path it
// has.
bool PFFilePainter::SaveFile()
{
    return m_editor->Path().empty() ? SaveFileAs(false) : m_editor->WriteFile(m_editor->Path().c_str(), FALSE);
}

bool PFFilePainter::SaveFileAs(bool exporting)
{
    // To a source, a file is only ever a copy.
    BOOL saved = FALSE;
    // Unless the editor sets saved, it stays FALSE; the title is then left alone, and a caller
    // such as MayDiscard learns that nothing was written.
    m_editor->SaveFileAs(exporting || IsSourceEditor(), m_filter.c_str(), L"", &saved);
    if (saved)
        UpdateTitle();
    return saved;
}

void PFFilePainter::ReadSource(const tagLibEntry& entry)
{
    // Stored before the read, because DocumentName takes no argument and has to find the entry in
    // the member.
    m_entry = entry;
    // The copy outlives this call, so it keeps no pointer to data that the caller may free.
    m_entry.argument = nullptr;
    if (Library(entry.library, LibMode::Read).ReadSource(DocumentName(), m_openedSource) == LibStatus::Ok) {
        m_editor->SetText(m_openedSource.c_str());
        return;
    }
    Ask(MB_ICONERROR, text::CannotReadSource, m_entry.name);
    // Posted, so the sheet closes after the present call has unwound and not underneath it.
    PostMessageW(Sheet(), WM_CLOSE, 0, 0);
}

// Works in a fixed order: check that the entry may be edited, write and commit, tell the library
// manager, then clear the modified flag. Every early return leaves the flag set, so the text still
// counts as unsaved and MayDiscard keeps it.
bool PFFilePainter::SaveSource()
{
    int status = 0;
    lib_EntryOpenForEdit(m_context, Sheet(), m_entry.library, m_entry.name, m_entry.painterCommand, &status, nullptr);
    // These two statuses stop the save before the library is opened for writing; with any other
    // status the save goes on.
    if (status == kEntryNotCheckedOut || status == kEntryCheckedOutByOther) {
        const TextId reason = status == kEntryNotCheckedOut ? text::SourceNotCheckedOut : text::SourceCheckedOutByOther;
        Ask(MB_ICONEXCLAMATION, reason, m_entry.name);
        return false;
    }

    Library library(m_entry.library, LibMode::Write);
    if (library.WriteSource(DocumentName(), m_editor->Control().Text()) != LibStatus::Ok
        || library.Commit() != LibStatus::Ok) {
        Ask(MB_ICONERROR, text::CannotWriteSource, m_entry.name);
        return false;
    }
    // Set right after the commit and before the outcome below is known, since the library holds
    // the new text even if the next step fails.
    m_sourceWritten = true;
    // A negative outcome makes the save fail although the text is already in the library. A
    // message is shown here for kSourceNotTaken alone.
    const int outcome = lib_EntrySourceWritten(m_context, m_entry.library, DocumentName().c_str());
    if (outcome == kSourceNotTaken)
        Ask(MB_ICONERROR, text::CannotWriteSource, m_entry.name);
    if (outcome < 0)
        return false;
    m_editor->SetModified(FALSE);
    return true;
}

void PFFilePainter::RevertSource()
{
    if (!IsSourceEditor() || Ask(MB_ICONQUESTION | MB_YESNO, text::RevertSource, L"") != IDYES)
        return;
    m_editor->SetText(m_openedSource.c_str());
    // Comes after SetText, so that this value is the one that stays. Opened, edited and reverted,
    // the text equals the library's and is unmodified; opened, edited, saved and reverted, it
    // differs from the saved text and must count as modified.
    m_editor->SetModified(m_sourceWritten);
}

void PFFilePainter::ShowOptions()
{
    // The values index both arrays and give the order of the tabs. Coloring has to stay last,
    // because it is left out by counting one page fewer.
    enum Page { Script, EditorFont, PrinterFont, Coloring, PageCount };
    // Holds the page objects until the function returns, and so throughout the property sheet
    // call.
    ComPtr<IUnknown> objects[PageCount];
    PROPSHEETPAGEW pages[PageCount]{};
    const QN_FontPageRequest printerRequest{.flags = kPrinterFontPage};
    // Must be set before CreateFontPage gets the record. It is what sets the printer's page apart
    // from the editor's, whose lParam stays zero; the request is a local, reached by address.
    pages[PrinterFont].lParam = AsParam(&printerRequest);
    const std::wstring name = DocumentName();
    BOOL colored = FALSE;

    m_editor->CreateGeneralPage(TRUE, FALSE, FALSE, TRUE, FALSE, 0, name.c_str(), &objects[Script], &pages[Script]);
    m_editor->CreateFontPage(&objects[EditorFont], &pages[EditorFont]);
    m_editor->CreateFontPage(&objects[PrinterFont], &pages[PrinterFont]);
    m_editor->CreateColorPage(name.c_str(), FALSE, &objects[Coloring], &pages[Coloring], &colored, TRUE, FALSE);

    const std::wstring caption = LoadText(text::EditorOptionsCaption);
    // Owned by the frame, which it disables, so that a message of a page comes up over it.
    PROPSHEETHEADERW header{sizeof header, PSH_PROPSHEETPAGE | PSH_PROPTITLE, GetAncestor(m_window, GA_ROOT),
                            ThisModule()};
    header.pszCaption = caption.c_str();
    // Without a colour page the sheet gets 3 of the 4 records, and the unused last one is never
    // looked at.
    header.nPages = colored ? PageCount : PageCount - 1;
    header.ppsp = pages;
    shr_PropertySheet(&header);
}

} // namespace kz
