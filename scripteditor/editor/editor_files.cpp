// The editor's files, printing and help.
#include "kz/shared/printing.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "scripteditor/editor/editor.h"
#include "scripteditor/editor/editor_settings.h"
#include "scripteditor/editor/file_dialogs.h"
#include "scripteditor/editor/resources.h"
#include "scripteditor/editor/script_text.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"
#include "support/window.h"

#include <htmlhelp.h>

namespace kz {
namespace {

// 0 unless the user has fixed an encoding for all exports.
int ExportEncodingSetting()
{
    return SettingInt(L"editorexportfiletype", 0);
}

const std::wstring& UserHelpFile()
{
    // The setting is read at the first call and kept, so a later change shows only after a
    // restart.
    static const std::wstring file = SettingText(L"UserHelpFile", JoinPath(InstallFolder(), L"kzusr170.chm").c_str());
    return file;
}

void ShowUserHelp(HWND owner, const std::wstring& file, const std::wstring& word)
{
    constexpr std::wstring_view kCompiledHelp = L".chm";
    // A file takes the HTML help route only if it has a name in front of the extension; anything
    // else goes to WinHelp.
    if (file.size() <= kCompiledHelp.size() || !EndsWithNoCase(file, kCompiledHelp)) {
        WinHelpW(owner, file.c_str(), HELP_KEY, AsParam(word.c_str()));
        return;
    }
    // The viewer's windows outlive this call, so its library stays loaded.
    static const HMODULE viewer = LoadLibraryExW(L"hhctrl.ocx", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    HH_AKLINK link{sizeof link};
    link.pszKeywords = word.c_str();
    // When the keyword is not found, the viewer opens its index with the word instead of failing.
    link.fIndexOnFail = TRUE;
    if (auto* show = FindExport<decltype(HtmlHelpW)>(viewer, "HtmlHelpW"))
        show(owner, file.c_str(), HH_KEYWORD_LOOKUP, AsParam(&link));
}

} // namespace

int CQN_Editor::ShowRoleMessage(UINT type, TextId id, const std::wstring& path) const
{
    return _KZ_UtilMsgBox(m_context, m_context->hwndFrame, m_role.Caption(), type, ThisModule(), id, path.c_str());
}

bool CQN_Editor::Load(const std::wstring& path, const std::wstring& title)
{
    // The control answers with the encoding it found, or 0 if the file could not be opened. Path,
    // title and encoding change only after success, so a failed load leaves them describing the
    // old document.
    const int encoding = Control().SendText(wed::LoadFile, path);
    if (encoding == 0) {
        ShowRoleMessage(MB_ICONERROR, text::CannotOpenFile, path);
        return false;
    }
    m_encoding = encoding;
    m_path = path;
    m_fileTitle = title;
    // In a file editor the text now equals the file on disk. In the other roles the file is only a
    // source for the text, which therefore counts as changed.
    SetModified(!m_role.EditsFiles());
    ReportCaret();
    return true;
}

bool CQN_Editor::Save(const std::wstring& path, int encoding)
{
    // Any result from kSaved upwards is a success, and a failure without a message of its own is
    // reported as a write error. The user is told here, so callers only pass the failure on.
    const int result = Control().SendText(wed::SaveFile, path, encoding);
    if (result >= wed::kSaved)
        return true;
    const TextId reason = result == wed::kNotAnsi        ? text::FileNeedsUnicode
                          : result == wed::kCannotCreate ? text::CannotCreateFile
                                                         : text::CannotWriteFile;
    ShowRoleMessage(MB_ICONERROR, reason, path);
    return false;
}

HRESULT CQN_Editor::LoadFile(const wchar_t* path)
{
    return Load(path, path) ? S_OK : E_FAIL;
}

HRESULT CQN_Editor::OpenFile(BOOL paste, const wchar_t* extension, const wchar_t* filter, const wchar_t* title)
{
    if (!title || !*title)
        title = paste ? L"Paste From File" : L"File Open";
    const auto chosen = AskFileToOpen({m_context, m_window, title, filter, extension});
    // Cancelling returns S_OK, and so does a file that cannot be opened, so the caller cannot tell
    // either from success.
    if (!chosen)
        return S_OK;
    if (!paste)
        Load(chosen->path, chosen->title);
    else if (!Control().SendText(wed::InsertFile, chosen->path))
        ShowRoleMessage(MB_ICONERROR, text::CannotOpenFile, chosen->path);
    else if (!m_role.EditsFiles())
        SetModified(TRUE);
    return S_OK;
}

BOOL CQN_Editor::WriteFile(const wchar_t* path, BOOL exporting)
{
    // An ordinary save uses the encoding the document was loaded or last saved with; an export
    // follows the user's setting.
    if (!Save(path, exporting ? ExportEncodingSetting() : m_encoding))
        return FALSE;
    // An export is a copy, so the document itself still counts as unsaved.
    if (!exporting && m_role.EditsFiles())
        SetModified(FALSE);
    return TRUE;
}

HRESULT CQN_Editor::SaveFileAs(BOOL exporting, const wchar_t* filter, const wchar_t* extension, BOOL* saved)
{
    *saved = FALSE;
    // The proposed name has no extension; unless the user types one, the file keeps its own.
    const std::wstring own = ExtensionOf(m_path);
    // The + 1 skips the dot: ".txt" becomes "txt". The pointer leads into own, which must live
    // until the dialog has returned.
    if (!*OrEmpty(extension) && !own.empty())
        extension = own.c_str() + 1;
    const FileRequest request{m_context, m_window, exporting ? L"File Export" : L"File Save", filter, extension};
    const auto choice = AskFileToSave(request, exporting ? L"" : WithExtension(m_path, L""));
    // Unlike in OpenFile, cancelling is a failure here, and *saved stays FALSE.
    if (!choice)
        return E_FAIL;
    const auto& [path, fileTitle, chosenEncoding] = *choice;
    // A host's dialog has asked about an existing file itself.
    if (!m_context->InMode(mode::EclipseHosted) && FileExists(path)
        && ShowRoleMessage(MB_ICONQUESTION | MB_YESNO, text::ReplaceExistingFile, path) != IDYES)
        return E_FAIL;
    // For a save, the dialog's choice comes first, then the document's encoding. For an export,
    // the user's fixed setting beats even the dialog: with a setting of 3 and a choice of 2, the
    // file is written with 3.
    const int encoding = chosenEncoding != 0 ? chosenEncoding : exporting ? 0 : m_encoding;
    const int fixedEncoding = exporting ? ExportEncodingSetting() : 0;
    if (!Save(path, fixedEncoding != 0 ? fixedEncoding : encoding))
        return E_FAIL;

    // Only a save gives the document a new name and encoding, and only once the file has been
    // written. After an export it remains the file it was.
    if (!exporting) {
        m_path = path;
        m_fileTitle = fileTitle;
        m_encoding = encoding;
        if (m_role.EditsFiles())
            SetModified(FALSE);
    }
    ::SetFocus(m_parent);
    return Answer(saved, TRUE);
}

HRESULT CQN_Editor::GetFileNames(wchar_t** title, wchar_t** path)
{
    HandOutText(m_fileTitle, title);
    return HandOutText(m_path, path);
}

HRESULT CQN_Editor::Print(const wchar_t* title)
{
    const WaitCursor wait;
    ShowStatus(m_context, micro::Plain, text::PrintingScript);
    PrintJob* job = shr_PrintOpen(m_window, nullptr);
    // The status text set above has to be put back on this way out too.
    if (!job) {
        ShowRoleMessage(MB_ICONERROR, text::PrintStartFailed, L"");
        ShowReady(m_context);
        return S_OK;
    }
    // The arguments are keepPoints and printer, as in LoadFontSettings, so this is the printer's
    // font and not the screen's.
    const LOGFONTW font = ReadEditorFont(true, true);
    std::wstring heading = OrEmpty(title);
    // Only the first dash is replaced: "a - b - c" is printed as "a : b - c".
    if (const size_t dash = heading.find(L'-'); dash != heading.npos)
        heading[dash] = L':';
    // The byte holds the pitch in its two lowest bits and the family in its upper four: 0x31
    // splits into pitch 1 and family 0x30.
    shr_PrintDefineFont(job, 1, font.lfFaceName, font.lfHeight, font.lfWeight, font.lfPitchAndFamily & 3,
                        font.lfPitchAndFamily & 0xF0, font.lfItalic, font.lfUnderline);
    shr_PrintSelectFont(job, 1);
    // The title stands once, above the text. A job whose printing failed is not sent in part.
    const bool failed =
        shr_PrintText(job, (heading + L"\r\n\r\n").c_str()) < 0 || shr_PrintText(job, Control().Text().c_str()) < 0;
    // A negative result from either call means failure, and after a failed heading the text is not
    // attempted. Abort or close ends the job, never both.
    if (failed)
        shr_PrintAbort(job);
    else
        shr_PrintClose(job);
    ShowReady(m_context);
    return S_OK;
}

HRESULT CQN_Editor::HelpOnWord()
{
    const std::wstring word = HelpKeyword(Control().TextAtCaret());
    const std::wstring userPrefix = SettingText(L"UserHelpPrefix", L"uf_");
    // Every word starts with an empty prefix, so without the first test an empty setting would
    // send all words to the user's help. With the default, "uf_total" goes there and "MessageBox"
    // goes to the program's own help.
    if (!userPrefix.empty() && StartsWithNoCase(word, userPrefix)) {
        // Neither viewer says anything when the file is missing.
        if (FileExists(UserHelpFile()))
            ShowUserHelp(m_context->hwndFrame, UserHelpFile(), word);
        else
            ShowRoleMessage(MB_ICONINFORMATION, text::UserHelpMissing, UserHelpFile());
    } else
        KZ_HelpCommand(m_context, HELP_KEY, AsParam(word.c_str()));
    return S_OK;
}

} // namespace kz
