// The library list of the variants without targets: a property sheet of one page with the list and a Browse button.

#include "kz/devservices/application.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/session.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/help.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/settings.h"
#include "kz/shell/util.h"
#include "kz/shell/workspace.h"
#include "shell/workspace/texts.h"
#include "support/path.h"
#include "support/result.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

// What a page shows and where its list goes: the IDE's application list, the reporting styles' list, or the list of
// the queries that the reporting and designer variants open without an application.
enum class ListPage { Library, Style, Query };

// Ties a page procedure to its list. The helpTopic goes to KZ_HelpForDialogEx when the user asks
// for help, and the page picks the branch in InitialList, Apply and Store.
struct PageRow {
    ListPage page;
    UINT helpTopic;
};
constexpr PageRow kLibraryPage{ListPage::Library, 6};
constexpr PageRow kStylePage{ListPage::Style, 7};
constexpr PageRow kQueryPage{ListPage::Query, 8};

// The folder of the application's library, where relative entries of the list are looked for.
std::wstring ApplicationFolder(const tagThis* context)
{
    // Empty without an application, which EnterFolder takes as "leave the current directory
    // alone".
    return context->appRecord ? FolderOf(context->appRecord->library) : std::wstring();
}

// Reads the session's own list into strings of ours. Without a session, or when the runtime
// returns no array, the result is an empty list and not an error.
std::vector<std::wstring> RuntimeList(const tagThis* context)
{
    int count = 0;
    std::vector<std::wstring> list;
    // The texts are copied before the array is given back to the session's memory, so the order of
    // the next two calls matters.
    if (const wchar_t** libraries = context->session ? vm_LibListGet(context->session, &count) : nullptr) {
        list.assign(libraries, libraries + count);
        vm_MemFree(context->session, libraries);
    }
    return list;
}

// Each library gets its own ';', the last one too: aa and bb become "aa;bb;". InitialList relies
// on that when it joins this text to another.
std::wstring ListText(const std::vector<std::wstring>& libraries)
{
    std::wstring text;
    for (const std::wstring& library : libraries)
        text += library + L";";
    return text;
}

// The reporting styles' list: the user edits the middle, and the first and the last library of the runtime's list
// stay where they are around it, even when the edit left them out.
std::wstring StyleList(const std::vector<std::wstring>& runtime, std::wstring edited)
{
    // Without a runtime list there is nothing to put around the edit, and it is returned
    // unchanged.
    if (runtime.empty())
        return edited;
    // The separator is added only where it is missing, so that the last edited library does not
    // run into the runtime's last one. With the runtime's aa, bb, cc and the edit "dd" the result
    // is "aa;dd;cc;", and with an empty edit "aa;cc;".
    if (!edited.empty() && edited.back() != L';')
        edited += L";";
    return runtime.front() + L";" + edited + runtime.back() + L";";
}

// The one page class behind all three procedures. Fill loads the list into the edit control
// through dev_LibListEditDialog, Browse lets that same function change it, and Apply has it
// validated before Store writes it where the page's kind says. The text lives in the control
// between these calls, not in a member. RunPage creates the object for WM_INITDIALOG and deletes
// it with the window.
class LibraryListPage final : public KZDialog {
public:
    LibraryListPage(tagThis* context, const PageRow& row)
        : KZDialog(context, ThisModule(), library_list_page::Template), m_row(row)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: Fill(); return TRUE;
        case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_COMMAND:
            // The button is answered here and not passed on to the base class. Every other command
            // goes there.
            if (LOWORD(wParam) == library_list_page::Browse) {
                Browse();
                return TRUE;
            }
            return KZDialog::DialogProc(message, wParam, lParam);
        default: return KZDialog::DialogProc(message, wParam, lParam);
        }
    }

private:
    bool InDesigner() const { return m_context->InMode(mode::Designer); }
    const wchar_t* ApplicationLibrary() const { return m_context->appRecord ? m_context->appRecord->library : L""; }
    const wchar_t* ApplicationName() const { return m_context->appRecord ? m_context->appRecord->name : nullptr; }

    // Null: the editor's own, the session's list.
    std::optional<std::wstring> InitialList() const
    {
        // Each page starts from another source: the application's stored list, the session's list,
        // or the default library followed by the session's list.
        switch (m_row.page) {
        case ListPage::Library: {
            wchar_t* list = dev_LibListGet(m_context, ApplicationLibrary(), ApplicationName());
            const std::wstring text = list ? list : L"";
            // The text has been copied by now, so the list can go back to the shared heap it came
            // from.
            if (list)
                shr_MemFree(m_context->heap, list);
            return text;
        }
        case ListPage::Style: return ListText(RuntimeList(m_context));
        case ListPage::Query:
        default: {
            if (InDesigner())
                return std::nullopt;
            // Where new queries go first, then the rest of what the session reads.
            KZStringPtr first;
            // A failed call and an empty default library are treated alike: the list then starts
            // with the session's first library.
            std::wstring list = SUCCEEDED(dev_GetDefaultLibrary(m_context, first.Out())) && !first.View().empty()
                                    ? first.ToString() + L";"
                                    : std::wstring();
            // The default library is usually in the session's list as well, and KZ_LibDedupList
            // keeps the first of equal entries, so it stays in front. The blank at the end is a
            // piece of one character, which that function drops.
            list += ListText(RuntimeList(m_context)) + L" ";
            KZ_LibDedupList(m_context, list.data());
            // The duplicates were removed inside the string's own buffer, which leaves its size as
            // it was. Without the resize the old tail would still belong to the string.
            list.resize(wcslen(list.c_str()));
            return list;
        }
        }
    }

    void Fill()
    {
        // The folder is entered before the list is loaded, because relative entries are looked for
        // from the current directory.
        EnterFolder();
        const std::optional<std::wstring> initial = InitialList();
        dev_LibListEditDialog(m_context, LibListEdit::Fill, m_window, Item(library_list_page::ListEdit),
                              initial ? initial->c_str() : nullptr, nullptr);
        // The text is read back from the control, since the editor may have filled in a list of
        // its own. Only its length is needed, to put the caret at the end.
        const std::wstring list = ItemText(library_list_page::ListEdit);
        // Objects of other libraries than the application's that painters hold keep the list as it is.
        int inUse = m_context->session ? vm_GroupCountInUse(m_context->session) : 0;
        // The application's own library does not count as foreign. If its group, the low 16 bits
        // of the class handle, is open for reading, it is taken off: a count of 1 that is only the
        // application's becomes 0, and the list stays editable.
        if (inUse > 0 && m_context->appRecord
            && vm_GroupIsOpenForRead(m_context->session,
                                     static_cast<GroupId>(m_context->appRecord->classHandle & 0xFFFF)))
            --inUse;
        // The disabled edit control is also the signal to Apply that there is nothing to store.
        EnableItem(library_list_page::ListEdit, inUse <= 0);
        EnableItem(library_list_page::Browse, inUse <= 0);
        FocusItem(library_list_page::ListEdit);
        // An equal start and end select nothing and only move the caret behind the last character;
        // the next message scrolls it into view.
        SendItem(library_list_page::ListEdit, EM_SETSEL, list.size(), list.size());
        SendItem(library_list_page::ListEdit, EM_SCROLLCARET);
    }

    INT_PTR OnNotify(const NMHDR& header)
    {
        // Help, cancelling and applying can all leave the process in another directory, so the
        // application's folder is entered again on the way out. FALSE as the reply to
        // PSN_QUERYCANCEL lets the sheet close.
        switch (header.code) {
        case PSN_HELP:
            KZ_HelpForDialogEx(m_context, m_row.helpTopic);
            EnterFolder();
            return TRUE;
        case PSN_QUERYCANCEL: EnterFolder(); return Reply(FALSE);
        case PSN_APPLY: {
            const LRESULT result = Apply();
            // The designer's query page is the exception: there the current directory stays as
            // Apply left it.
            if (!(m_row.page == ListPage::Query && InDesigner()))
                EnterFolder();
            return Reply(result);
        }
        default: return FALSE;
        }
    }

    LRESULT Apply()
    {
        // When Fill has disabled the list, the page reports success without validating or storing,
        // so that the sheet's other pages can still be applied.
        if (IsWindowEnabled(Item(library_list_page::ListEdit))) {
            // Queries need a library to go into; the editor says itself why it refuses a list.
            if (m_row.page == ListPage::Query && !InDesigner() && Trim(ItemText(library_list_page::ListEdit)).empty()) {
                // PSNRET_INVALID keeps the sheet open and brings the user back to this page, here
                // as after a refused or unsaved list.
                ShowMessage(m_context, m_window, MB_ICONWARNING | MB_OK, text::LibraryListEmpty);
                return PSNRET_INVALID;
            }
            BOOL ok = FALSE;
            wchar_t* edited = dev_LibListEditDialog(m_context, LibListEdit::Validate, m_window,
                                                    Item(library_list_page::ListEdit), nullptr, &ok);
            if (!ok || !edited)
                return PSNRET_INVALID;
            // A copy is taken so that the editor's block can be freed before Store, whatever Store
            // then returns.
            const std::wstring list = edited;
            shr_MemFree(m_context->heap, edited);
            if (FAILED(Store(list)))
                return PSNRET_INVALID;
        }
        // Reached only when the list was stored or could not be edited. The sheet then no longer
        // counts this page as changed.
        PropSheet_UnChanged(GetParent(m_window), m_window);
        return PSNRET_NOERROR;
    }

    // Sends the validated list to its place. The branches that call dev_LibListPrepare do so
    // before dev_LibListSet and stop when it fails, so a list that could not be prepared is not
    // set.
    HRESULT Store(const std::wstring& list) const
    {
        const wchar_t* library = ApplicationLibrary();
        switch (m_row.page) {
        case ListPage::Library:
            KZ_RETURN_IF_FAILED(dev_LibListPrepare(m_context, library, ApplicationName(), list.c_str()));
            return dev_LibListSet(m_context, library, ApplicationName(), list.c_str(), FALSE);
        case ListPage::Style: {
            // The runtime's list is read anew at this point, so the first and last library are
            // those of the moment of storing, not those from when the page was filled.
            const std::wstring built = StyleList(RuntimeList(m_context), list);
            KZ_RETURN_IF_FAILED(dev_LibListPrepare(m_context, library, ApplicationName(), built.c_str()));
            return dev_LibListSet(m_context, library, ApplicationName(), built.c_str(), FALSE);
        }
        case ListPage::Query:
        default:
            // Outside the designer the query list belongs to no application and has a call of its
            // own.
            if (!InDesigner())
                return dev_SetLibListNoApp(m_context, list.c_str());
            // An empty list is a success that changes nothing. It also means that the Split below
            // has text to work on.
            if (list.empty())
                return S_OK;
            KZ_RETURN_IF_FAILED(dev_LibListPrepare(m_context, library, nullptr, list.c_str()));
            // Without an application the list's own first library leads it.
            const std::wstring leading = *library ? std::wstring(library) : Split(list, L';').front();
            // With an application its library leads. Without one, "aa;bb" is set under aa. The
            // application name is null in both cases.
            return dev_LibListSet(m_context, leading.c_str(), nullptr, list.c_str(), TRUE);
        }
    }

    void Browse()
    {
        // Starts as FALSE, so the sheet's Apply button is enabled only when the editor reports a
        // change.
        BOOL changed = FALSE;
        dev_LibListEditDialog(m_context, LibListEdit::Browse, m_window, Item(library_list_page::ListEdit), nullptr,
                              &changed);
        if (changed)
            PropSheet_Changed(GetParent(m_window), m_window);
    }

    void EnterFolder() const
    {
        // The current directory belongs to the whole process, so this reaches beyond the page.
        // Without an application nothing is done, and a folder that cannot be entered is passed
        // over silently.
        if (const std::wstring folder = ApplicationFolder(m_context); !folder.empty())
            SetCurrentDirectoryW(folder.c_str());
    }

    PageRow m_row;
};

std::wstring_view TrimEntry(std::wstring_view entry)
{
    // A text of blanks and tabs alone has no first character to keep. Leaving here also guarantees
    // that the search from the end finds something.
    const size_t first = entry.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return {};
    // The length counts both ends: in " ab " the first is at 1 and the last at 2, so 2 - 1 + 1 = 2
    // characters remain. The view still points into the caller's text.
    return entry.substr(first, entry.find_last_not_of(L" \t") - first + 1);
}

} // namespace

// Rewrites the list in place, trimmed and without repeats, and keeps the order and spelling of the
// first occurrence. "aa.x; AA.x ;bb.x" becomes "aa.x;bb.x;". The context is not used, and a null
// list is ignored.
void KZ_LibDedupList(tagThis*, wchar_t* list)
{
    if (!list)
        return;
    std::vector<std::wstring> kept;
    std::wstring result;
    for (const std::wstring& piece : Split(list, L';')) {
        // The length is tested before trimming, so "a" is dropped while " a" is kept as "a". The
        // empty pieces between or after separators go here too.
        if (piece.size() < 2)
            continue;
        const std::wstring entry(TrimEntry(piece));
        if (entry.empty()
            || std::ranges::any_of(kept, [&](const std::wstring& other) { return EqualsNoCase(other, entry); }))
            continue;
        kept.push_back(entry);
        result += entry + L";";
    }
    // The copy goes over the caller's text, which holds no more than its own length: only a last entry without its
    // ';' can make the result longer, and then it stays without one.
    if (result.size() > wcslen(list))
        result.pop_back();
    wcscpy(list, result.c_str());
}

namespace {

// A page of the exported procedures takes the context block as its parameter; its object lives as long as its
// window.
INT_PTR RunPage(const PageRow& row, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only this message carries the page's record, whose lParam is still the context that
    // KZ_LibPropertySheet put there. Without a context no object is made, and later messages find
    // none either.
    if (message == WM_INITDIALOG) {
        const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
        auto* context = record ? reinterpret_cast<tagThis*>(record->lParam) : nullptr;
        if (!context)
            return FALSE;
        // The record is copied so that the sheet's own stays as it is. In the copy the new page
        // object takes the context's place, and the copy is needed only during the call below.
        PROPSHEETPAGEW bound = *record;
        bound.dwSize = sizeof bound;
        // The cast to the base comes first because the pointer is read back as a KZDialog* from
        // the window; both sides must use the same type.
        bound.lParam = reinterpret_cast<LPARAM>(static_cast<KZDialog*>(new LibraryListPage(context, row)));
        return KZ_PropertyPageProc(window, message, wParam, reinterpret_cast<LPARAM>(&bound));
    }
    auto* page = reinterpret_cast<KZDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    // Windows sends some messages before WM_INITDIALOG, when no object is attached yet.
    if (!page)
        return FALSE;
    const INT_PTR handled = KZ_PropertyPageProc(window, message, wParam, lParam);
    // This is the last message a window gets. The slot is cleared before the object is deleted, so
    // that no stale pointer stays in the window, and the object is not used afterwards.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        delete page;
    }
    return handled;
}

} // namespace

INT_PTR CALLBACK KZ_LibLibraryPage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunPage(kLibraryPage, window, message, wParam, lParam);
}

INT_PTR CALLBACK KZ_LibStylePage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunPage(kStylePage, window, message, wParam, lParam);
}

INT_PTR CALLBACK KZ_LibQueryPage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunPage(kQueryPage, window, message, wParam, lParam);
}

// Builds the sheet for the mode the context is in: one library page in the IDE, the style and
// query pages for reporting, and otherwise the query page alone. The result is that of
// shr_PropertySheet, or 0 without a context.
INT_PTR KZ_LibPropertySheet(tagThis* context)
{
    if (!context)
        return 0;
    struct Page {
        DLGPROC procedure;
        TextId title;
        bool titled;
    };
    std::vector<Page> pages;
    if (context->InMode(mode::Ide))
        pages = {{KZ_LibLibraryPage, 0, false}};
    else if (context->InMode(mode::Reporting))
        pages = {{KZ_LibStylePage, text::LibraryListStyle, true}, {KZ_LibQueryPage, text::LibraryListQuery, true}};
    else
        pages = {{KZ_LibQueryPage, 0, true}};
    std::vector<std::wstring> titles;
    // The records keep pointers into these strings. If the vector had to grow, its strings would
    // move, and a short text stored inside the string object would leave its record with a
    // dangling pointer.
    titles.reserve(pages.size());
    std::vector<PROPSHEETPAGEW> records;
    for (const Page& page : pages) {
        titles.push_back(page.title ? LoadText(page.title) : std::wstring());
        PROPSHEETPAGEW record{sizeof record};
        // An untitled page shows the caption of the dialog template. A titled one whose title is 0
        // gets an empty text instead, which hides that caption.
        record.dwFlags = PSP_HASHELP | (page.titled ? PSP_USETITLE : 0);
        record.hInstance = ThisModule();
        record.pszTemplate = MAKEINTRESOURCEW(library_list_page::Template);
        record.pfnDlgProc = page.procedure;
        record.pszTitle = titles.back().c_str();
        record.lParam = reinterpret_cast<LPARAM>(context);
        records.push_back(record);
    }
    // Only the pages' own: the sheet keeps its caption's help button.
    const std::wstring caption = LoadText(text::LibraryListTitle);
    PROPSHEETHEADERW sheet{sizeof sheet, PSH_PROPSHEETPAGE, context->hwndFrame};
    sheet.pszCaption = caption.c_str();
    sheet.nPages = static_cast<UINT>(records.size());
    sheet.ppsp = records.data();
    return shr_PropertySheet(&sheet);
}

} // namespace kz
