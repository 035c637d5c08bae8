/*
 * Runs a sheet that edits either a text file or the source of a library entry; IsSourceEditor
 * separates the two wherever menus, names, titles or commands differ. Open creates the sheet, and
 * the WM_CREATE sent meanwhile builds the service table and the editor, so m_editor exists before
 * anything is loaded. After that, WindowProc passes window and frame messages on to the editor,
 * while the editor reports back through the callback methods at the end. The document's name
 * decides the language, and with it colouring, colours and indenting. OnDestroy takes the
 * connections apart again.
 */
#include "scripteditor/editor/file_painter.h"

#include "kz/library/object_kinds.h"
#include "kz/shell/help.h"
#include "kz/shell/settings.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "scripteditor/editor/editor_settings.h"
#include "scripteditor/editor/resources.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr GUID kEditorCallbackService = MakeGuid("{15743F0A-750B-11D3-80D9-00C04F7947B4}");
constexpr int kPositionPane = 0;

struct SheetResources {
    UINT menu;
    UINT accelerators;
    UINT icon;
    SheetKind kind;
};

constexpr SheetResources kFileEditorSheet{editor_menu::FileEditor, editor_menu::FileEditorKeys,
                                          editor_picture::FileEditor, SheetKind::FileEditor};
constexpr SheetResources kSourceEditorSheet{editor_menu::SourceEditor, editor_menu::SourceEditorKeys,
                                            editor_picture::SourceEditor, SheetKind::SourceEditor};

constexpr CommandId kEditButtons[] = {
    cmd::Separator,
    cmd::Undo,
    cmd::Cut,
    cmd::Copy,
    cmd::Paste,
    cmd::Delete,
    cmd::Separator,
    cmd::SelectAll,
    cmd::Separator,
    cmd::CommentSelection,
    cmd::UncommentSelection,
    cmd::Separator,
    cmd::Find,
    cmd::FindNext,
    cmd::Replace,
    cmd::Separator,
    cmd::CloseSheet,
};

// The sheet's menu names the keys as they are bound now, which the user may have changed.
void TakeKeyTexts(HMENU popup, HMENU sheetMenu)
{
    // A missing sheet menu leaves the popup with the key texts of its resource.
    for (int position = 0, count = GetMenuItemCount(popup); sheetMenu && position < count; ++position) {
        const UINT command = GetMenuItemID(popup, position);
        // 0 marks a separator and -1 an entry that opens a submenu; neither has a command to look
        // up.
        if (command == 0 || command == UINT(-1))
            continue;
        const std::wstring own = MenuItemText(popup, position, true), bound = MenuItemText(sheetMenu, command);
        const size_t keys = bound.find(L'\t');
        // The popup's own label stays and only the part from the tab on is replaced: "Copy", tab,
        // "Ctrl+C" with "Ctrl+Ins" bound in the sheet's menu becomes "Copy", tab, "Ctrl+Ins". If
        // the sheet's text has no tab, the popup shows no key at all.
        std::wstring text = own.substr(0, own.find(L'\t')) + (keys == std::wstring::npos ? L"" : bound.substr(keys));
        MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_STRING, .dwTypeData = text.data()};
        SetMenuItemInfoW(popup, position, TRUE, &item);
    }
}

} // namespace

PFFilePainter::PFFilePainter(tagThis* context, int kind)
    : m_context(context), m_kind(kind), m_filter(LoadText(text::EditorFileFilter))
{
}

HWND PFFilePainter::Open(const tagLibEntry* entry)
{
    const SheetResources& resources = IsSourceEditor() ? kSourceEditorSheet : kFileEditorSheet;
    const tagSheetCreate request{
        .menuId = resources.menu,
        .acceleratorId = resources.accelerators,
        .backgroundIndex = COLOR_WINDOW,
        .procedure = KZ_WndProc,
        .instance = ThisModule(),
        .kind = resources.kind,
        .iconId = resources.icon,
    };
    // Has to be set before the creation call, since that call already delivers WM_CREATE and the
    // code after it relies on the editor made there.
    g_pWaitingWnd = this;
    if (!KZ_SheetCreateEx(m_context, &request))
        return nullptr;

    // No entry means a new, empty document. The reads of entry below are safe from null because
    // New matches none of their conditions.
    const EntryAction action = entry ? entry->action : EntryAction::New;
    m_readOnly = action == EntryAction::OpenSourceReadOnly;
    m_editor->SetReadOnly(m_readOnly);
    // For a file, the entry's library field holds the path. The close is posted, not sent, so Open
    // finishes its work and returns before the sheet handles it.
    if (action == EntryAction::File && FAILED(m_editor->LoadFile(entry->library)))
        PostMessageW(Sheet(), WM_CLOSE, 0, 0); // the message has been shown; an empty sheet would only mislead
    else if (action == EntryAction::OpenSource || m_readOnly)
        ReadSource(*entry);
    // Follows the loading because the title and the language both come from the document's name.
    UpdateTitle();
    m_editor->ClickAtCaret();
    return Sheet();
}

LRESULT PFFilePainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        OnCreate();
    // Messages that come before WM_CREATE find no editor and take the default path. WM_CREATE
    // itself goes on to the default branch once OnCreate has run.
    if (!m_editor)
        return KZWnd::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_SIZE: m_editor->Move(0, 0, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SETFOCUS: m_editor->SetFocus(); return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION: return wParam == 0 && !MayDiscard();
    case WM_INITMENU: UpdateMenu(KZ_SheetGetMenu(m_context, m_window)); return 0;
    case WM_COMMAND: return OnCommand(LOWORD(wParam));
    case msg::DatabaseChanged: UpdateTitle(); return 0;
    case msg::MicroBarLayout: m_editor->SetMicroBarWidth(m_window, static_cast<int>(wParam)); return 0;
    case msg::ToolbarCommands: return AnswerToolbarQuery(wParam, lParam);
    case msg::ToolbarsChanged:
        // Goes through the same list that answers the toolbar query, so each command offered there
        // gets its state set again.
        for (const CommandId command : ToolbarCommands())
            KZ_ToolBarSetState(m_context, m_window, command, 0);
        return 0;
    case msg::SheetDeactivated: m_editor->CloseFindDialogs(); return 0;
    case msg::GetEntry: return DescribeEntry(*FromParam<tagLibEntry>(lParam));
    case msg::ShowsEntry:
        // Zero says that this sheet shows something else. On a match the sheet is brought to the
        // front and its handle is the answer.
        if (!Shows(*FromParam<tagLibEntry>(lParam)))
            return 0;
        SendMessageW(m_context->hwndClient, WM_MDIACTIVATE, AsParam(Sheet()), 0);
        return AsParam(Sheet());
    // Gives two answers: the context through the pointer in lParam, and the permission to close as
    // the result.
    case msg::MayCloseWorkspace: Answer(FromParam<tagThis*>(lParam), m_context); return MayDiscard();
    default: return KZWnd::WindowProc(message, wParam, lParam);
    }
}

// The order matters: the drag-and-drop service must exist before it is registered and handed to
// the editor, and the editor needs m_window as its parent. The last step fits the editor to the
// client area; later sizes come with WM_SIZE.
void PFFilePainter::OnCreate()
{
    shr_ServiceTableCreateChild(m_context->services, m_services.GetAddressOf());
    dev_CreateSelectionChangeService(m_dragDrop.GetAddressOf());
    m_services->Register(kEditorCallbackService, Identity());
    m_services->Register(__uuidof(IDragDropService), m_dragDrop.Get());

    m_editor = MakeCom<CQN_Editor>(m_context, m_window, EditorRole{.fileEditor = true}, false);
    m_editor->SetCallback(this);
    m_editor->RegisterDropTarget(m_dragDrop.Get());
    MoveTo(m_editor->Window(), ClientRect(m_window));
}

void PFFilePainter::OnDestroy()
{
    m_editor->RevokeDropTarget(m_dragDrop.Get());
    // The editor object is still held by m_editor after the window has gone; without a callback it
    // can no longer call into this sheet.
    m_editor->SetCallback(nullptr);
    m_services->RevokeAll();
}

// Only the file editor offers to open another file; a source editor stays with its entry. The
// fixed edit buttons follow the save command.
std::vector<CommandId> PFFilePainter::ToolbarCommands() const
{
    std::vector<CommandId> commands;
    if (!IsSourceEditor())
        commands.push_back(cmd::OpenTextFile);
    commands.push_back(SaveCommand());
    commands.insert(commands.end(), std::begin(kEditButtons), std::end(kEditButtons));
    return commands;
}

LRESULT PFFilePainter::AnswerToolbarQuery(WPARAM question, LPARAM lParam) const
{
    switch (question) {
    case toolbar::MainBar:
    case toolbar::Palette: return AnswerToolbarCommands(lParam, ToolbarCommands());
    // The single command is passed as a range of length 1, the form in which AnswerToolbarCommands
    // takes the full list above.
    case toolbar::Placeholder: return AnswerToolbarCommands(lParam, {&cmd::ReturnToPainter, 1});
    case toolbar::Picture: return LOWORD(lParam) == cmd::OpenTextFile ? cmd::OpenFilePicture : 0;
    default: return 0;
    }
}

// Returns false for a file that has no path yet, since nothing could identify it.
bool PFFilePainter::DescribeEntry(tagLibEntry& entry) const
{
    if (IsSourceEditor()) {
        entry = m_entry;
        return true;
    }
    if (m_editor->Path().empty())
        return false;
    // The assignment resets the fields not named here, so no old object name is left for Shows to
    // compare.
    entry = {.action = EntryAction::File, .painterCommand = cmd::FileEditor};
    CopyText(entry.library, m_editor->Path());
    return true;
}

// Kind of painter, library and name must agree, ignoring case in the texts, so "c:\a.sql" matches
// "C:\A.SQL". A source editor does not compare the action: an entry open as read-only also answers
// a request to edit it. The comparison relies on DescribeEntry having filled own, hence its place
// at the front.
bool PFFilePainter::Shows(const tagLibEntry& entry) const
{
    tagLibEntry own;
    return DescribeEntry(own) && entry.painterCommand == own.painterCommand && EqualsNoCase(entry.library, own.library)
           && EqualsNoCase(entry.name, own.name) && (IsSourceEditor() || entry.action == EntryAction::File);
}

bool PFFilePainter::IsModified() const
{
    return !m_readOnly && m_editor->IsModified();
}

// For source, the name is put together as if the entry were a file: "w_main" of a kind with
// extension ".srw" gives "w_main.srw", which LanguageOfFile takes for a script. An unknown kind
// adds no extension.
std::wstring PFFilePainter::DocumentName() const
{
    if (!IsSourceEditor())
        return m_editor->FileTitle();
    const ObjectKindInfo* kind = FindPainterKind(m_entry.painterCommand);
    return std::wstring(m_entry.name) + (kind ? kind->sourceExtension : L"");
}

std::wstring PFFilePainter::DisplayName() const
{
    const std::wstring name = DocumentName();
    return name.empty() ? LoadText(text::UntitledScript) : name;
}

std::wstring PFFilePainter::Title() const
{
    if (!IsSourceEditor())
        return FormatText(IsModified() ? text::ModifiedFileEditorTitle : text::FileEditorTitle, DisplayName());
    // The read-only and modified titles cannot compete, because IsModified is false for a
    // read-only sheet.
    const TextId unmodified = m_readOnly ? text::ReadOnlySourceEditorTitle : text::SourceEditorTitle;
    return FormatText(IsModified() ? text::ModifiedSourceEditorTitle : unmodified, m_entry.name, m_entry.library);
}

// Does more than its name says: it also puts the file on the recent list and sets the language
// again, so it belongs after each change of the document's name.
void PFFilePainter::UpdateTitle()
{
    if (!IsSourceEditor() && !m_editor->Path().empty())
        KZ_AddFileToRecentList(m_context, m_editor->Path().c_str());
    ApplyLanguage();
    OnModifiedChanged();
}

HRESULT PFFilePainter::ApplyLanguage()
{
    const TextLanguage language = LanguageOfFile(DocumentName());
    ApplyColoring(m_editor->Control(), language);
    // Plain text gets the script styles' colours, though ApplyColoring has switched its colouring
    // off. Only scripts are indented.
    ApplyStoredColors(m_editor->Control(), language == TextLanguage::Sql);
    return m_editor->SetIndenting(language == TextLanguage::Script);
}

int PFFilePainter::Ask(UINT type, TextId id, const std::wstring& name) const
{
    const wchar_t* caption = IsSourceEditor() ? L"Source Editor" : L"File Editor";
    return _KZ_UtilMsgBox(m_context, nullptr, caption, type, ThisModule(), id, name.c_str());
}

HRESULT PFFilePainter::OnContextMenu()
{
    // A menu loaded from resources is a bar, which cannot pop up itself, so its first submenu is
    // shown. The holder must keep the bar until ShowPopupMenu returns, because destroying it
    // destroys the submenu too.
    const UniqueMenu menu(LoadMenuW(ThisModule(), MAKEINTRESOURCEW(editor_menu::Context)));
    TakeKeyTexts(GetSubMenu(menu.get(), 0), KZ_SheetGetMenu(m_context, m_window));
    UpdateMenu(menu.get());
    POINT cursor{};
    GetCursorPos(&cursor);
    ShowPopupMenu(GetSubMenu(menu.get(), 0), cursor, m_window);
    return S_OK;
}

// Also called by UpdateTitle, so the caption is set in this one place for a new name as well as
// for a changed modified state.
HRESULT PFFilePainter::OnModifiedChanged()
{
    SetWindowTextW(Sheet(), Title().c_str());
    return S_OK;
}

HRESULT PFFilePainter::SetMicroHelp(const wchar_t* text)
{
    KZ_MicroBarSetItem(m_context, m_window, kPositionPane, text);
    return S_OK;
}

// This and the two methods below hand a new colour straight to the open editor, without reading
// the profile as ApplyLanguage does.
HRESULT PFFilePainter::OnTextColorChanged(BOOL useDefault, COLORREF color)
{
    return m_editor->SetDefaultTextColor(useDefault, color);
}

HRESULT PFFilePainter::OnBackColorChanged(BOOL useDefault, COLORREF color)
{
    return m_editor->SetDefaultBackColor(useDefault, color);
}

HRESULT PFFilePainter::OnStyleColorChanged(int style, BOOL useDefault, COLORREF color, BOOL text)
{
    return m_editor->SetStyleColor(style, useDefault, color, text);
}

} // namespace kz
