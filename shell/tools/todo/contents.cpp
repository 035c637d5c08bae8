#include "shell/tools/todo/contents.h"

#include "kz/shell/entry.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messages.h"
#include "kz/shell/util.h"
#include "shell/tools/stores.h"
#include "shell/tools/todo/commands.h"
#include "support/file.h"
#include "support/window.h"

namespace kz::todo {
namespace {

constexpr wchar_t kClassName[] = L"CToDoContents";

std::wstring FileFilter()
{
    return ReplaceAll(LoadText(todo_text::FileFilter), L"|", L",");
}

} // namespace

CToDoContents::CToDoContents(tagThis* context) : ItemView(context)
{
    m_autoDelete = false;
}

HRESULT CToDoContents::Open(HWND parent, int id)
{
    RegisterClass(kClassName, CS_DBLCLKS, ThisModule(), nullptr, LoadCursorW(nullptr, IDC_ARROW), -1);
    return Create(kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, 0, parent, id, ThisModule());
}

void CToDoContents::Load(Scope scope)
{
    CloseEditor();
    m_scope = std::move(scope);
    m_showsOwners = m_scope.everything;
    m_items = LoadItems(m_context, m_scope);
    Relayout();
    Select(m_items.selection);
}

void CToDoContents::Save()
{
    CloseEditor();
    SaveItems(m_context, m_items);
}

bool CToDoContents::Holds(IKZ_Target* target) const
{
    return std::ranges::count(m_items.owners, target, &ComPtr<IKZ_Target>::Get) > 0;
}

bool CToDoContents::Add(const std::wstring& text, const std::wstring& link)
{
    if (m_context->InMode(mode::Ide) && !OpenWorkspace(m_context))
        return false;
    ComPtr<IKZ_Target> target = m_scope.everything ? ActiveSheetTarget() : m_scope.target;
    if (m_scope.everything && !target
        && KZ_SelectTargetDlg(m_context->services, nullptr, LoadText(todo_text::ChooseTarget).c_str(), nullptr,
                              target_filter::Every | target_filter::WorkspaceItem, target.GetAddressOf())
               != S_OK)
        return false;
    Append({.text = text, .link = link, .target = target});
    return true;
}

void CToDoContents::Append(tagToDoItem item)
{
    CloseEditor();
    m_items.all.push_back(std::move(item));
    Relayout();
    Select(Count() - 1);
}

bool CToDoContents::OnCommand(CommandId id)
{
    if (id < command::Add || id > command::Check)
        return false;
    CloseEditor();
    if (!IsEnabled(id) && id != command::AddLinked)
        return true;

    const auto confirmed = [this](TextId question) {
        return ShowMessage(m_context, GetParent(m_window), MB_YESNO | MB_ICONQUESTION, question) == IDYES;
    };
    switch (id) {
    case command::Add: AddAndEdit(false); break;
    case command::AddLinked: AddAndEdit(true); break;
    case command::Edit: OpenEditor(); break;
    case command::GoToLink: FollowLink(); break;
    case command::Import: Import(); break;
    case command::Export: Export(); break;
    case command::Check:
        Selected()->checked = !Selected()->checked;
        InvalidateRect(m_window, nullptr, FALSE);
        break;
    case command::Delete:
        DeleteWhere([selected = Selected()](const tagToDoItem& item) { return &item == selected; });
        break;
    case command::DeleteChecked:
        if (confirmed(todo_text::DeleteCheckedQuestion))
            DeleteWhere(&tagToDoItem::checked);
        break;
    case command::DeleteAll:
        if (confirmed(todo_text::DeleteAllQuestion))
            DeleteWhere([](const tagToDoItem&) { return true; });
        break;
    }
    return true;
}

bool CToDoContents::IsEnabled(CommandId id)
{
    const bool hasStore = !m_context->InMode(mode::Ide) || OpenWorkspace(m_context);
    switch (id) {
    case command::Add: return hasStore;
    case command::AddLinked:
        return m_context->hwndActiveSheet && (!ActiveSheetTarget() || Holds(ActiveSheetTarget().Get()));
    case command::GoToLink: return Selected() && !Selected()->link.empty();
    case command::DeleteChecked: return std::ranges::any_of(m_items.all, &tagToDoItem::checked);
    case command::DeleteAll: return Count() > 0;
    case command::Import: return hasStore && !m_scope.everything;
    case command::Export: return Count() > 0 && !m_scope.everything;
    default: return Selected();
    }
}

ComPtr<IKZ_Target> CToDoContents::ActiveSheetTarget() const
{
    tagThis* context = nullptr;
    if (m_context->hwndActiveSheet)
        SendMessageW(m_context->hwndActiveSheet, msg::GetContext, 0, AsParam(&context));
    return FindService<IKZ_Target>(context ? context->services : nullptr);
}

void CToDoContents::AddAndEdit(bool linked)
{
    wchar_t* url = nullptr;
    if (linked && (!IsEnabled(command::AddLinked) || FAILED(KZ_GetActiveEntryURL(m_context, &url)))) {
        ShowMessage(m_context, GetParent(m_window), MB_ICONERROR, todo_text::CannotLink);
        return;
    }
    if (Add(L"", OrEmpty(HeapBlock<wchar_t>(url).get())))
        OpenEditor();
}

void CToDoContents::FollowLink()
{
    const tagToDoItem item = *Selected();
    KZ_Hyperlink(item.target ? ContextOf(item.target.Get()) : m_context, item.link.c_str());
}

// The selection stays on its item, or goes to the next one that is kept.
void CToDoContents::DeleteWhere(const std::function<bool(const tagToDoItem&)>& doomed)
{
    std::vector<tagToDoItem> kept;
    int selection = 0;
    for (const tagToDoItem& item : m_items.all) {
        if (&item == Selected())
            selection = static_cast<int>(kept.size());
        if (!doomed(item))
            kept.push_back(item);
    }
    m_items.all = std::move(kept);
    Relayout();
    Select(selection);
}

void CToDoContents::MoveSelectionTo(int index)
{
    if (!Selected() || index < 0 || index >= Count())
        return;
    tagToDoItem moved = std::move(*Selected());
    m_items.all.erase(m_items.all.begin() + m_items.selection);
    m_items.all.insert(m_items.all.begin() + index, std::move(moved));
    Relayout();
    Select(index);
}

void CToDoContents::Import()
{
    wchar_t path[MAX_PATH] = L"";
    if (!KZ_FileOpenDlg(m_context, m_window, LoadText(todo_text::ImportTitle).c_str(),
                        LoadText(todo_text::FileExtension).c_str(), FileFilter().c_str(), path, nullptr, FALSE))
        return;
    std::wstring text;
    if (FAILED(LoadTextFile(path, text))) {
        ShowMessage(m_context, GetParent(m_window), MB_ICONERROR, todo_text::CannotRead, path);
        return;
    }

    for (tagToDoItem& item : ParseImportText(text)) {
        // A link means something only in the target that it was made for.
        const bool belongsHere = tools::FindTarget(m_context, item.location).Get() == m_scope.target.Get();
        if (!belongsHere)
            item.link.clear();
        item.target = m_scope.target;
        m_items.all.push_back(std::move(item));
    }
    Relayout();
    Select(m_items.selection);
}

void CToDoContents::Export()
{
    wchar_t path[MAX_PATH] = L"";
    if (!KZ_FileSaveDlg(m_context, m_window, LoadText(todo_text::ExportTitle).c_str(),
                        LoadText(todo_text::FileExtension).c_str(), FileFilter().c_str(), path, nullptr))
        return;
    const HRESULT result = SaveTextFile(path, ExportText(m_items.all), Encoding::Utf8);
    if (FAILED(result))
        ShowMessage(m_context, GetParent(m_window), MB_ICONERROR,
                    result == HRESULT_FROM_WIN32(ERROR_DISK_FULL) ? todo_text::CannotWrite : todo_text::CannotCreate,
                    path);
}

void CToDoContents::OpenEditor()
{
    if (!Selected() || m_editor.Window())
        return;
    Select(m_items.selection);
    RECT place = RowRect(m_items.selection);
    place.left = kMargin;
    m_editor.Open(m_window, place, Font(), Selected()->text);
}

void CToDoContents::EndEditing(bool keep)
{
    // Destroying the editor takes the focus from it, which would end the editing again.
    if (!m_editor.Window() || m_closingEditor)
        return;
    const ScopedValue closing(m_closingEditor, true);
    if (keep && Selected())
        Selected()->text = WindowText(m_editor.Window());
    if (GetFocus() == m_editor.Window())
        SetFocus(m_window);
    DestroyWindow(m_editor.Window());
    Relayout();
}

void CToDoContents::OnEditorNotify(WORD code)
{
    if (code == EN_UPDATE && m_editor.Window())
        m_editor.FitToText();
    else if (code == CToDoEdit::Accepted || code == EN_KILLFOCUS || code == CToDoEdit::Cancelled)
        EndEditing(code != CToDoEdit::Cancelled);
}

} // namespace kz::todo
