/*
 * Decides under which name, library and comment an object is saved, asking the user when the
 * caller wants that or when the object has no entry yet. The entry point looks up the stored
 * entry, runs the dialog on a local object and copies the result into the caller's choice. The
 * dialog changes that object only after a name has passed all its checks, so until then it still
 * describes the entry the object came from. Once the choice is filled, the shell is told of the
 * save.
 */
#include "kz/devservices/application.h"
#include "kz/library/dialogs.h"
#include "kz/library/entries.h"
#include "platform/library/object_list_dialog.h"
#include "platform/library/texts.h"
#include "support/shell_site.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

// Asks under which name, and in which library, an object is saved.
class SaveDialog : public ObjectListDialog {
public:
    // The object holds the proposals, and after OK the answers. Its own entry, if it has one, is replaced unasked.
    SaveDialog(RuntimeContext* context, ObjectKind kind, HWND owner, LibraryObject& object, bool isStored)
        : ObjectListDialog(context, library_dialog::SaveObject, text::SaveCaption, kind, owner),
          m_object(object),
          m_isStored(isStored)
    {
    }

private:
    void OnInit() override
    {
        KZStringPtr fallback;
        dev_GetDefaultLibrary(m_runtime, fallback.Out());
        // Later selections override earlier ones: the first row, then the default library, then
        // the object's own library. A name that is not in the list leaves the previous selection
        // standing.
        SendItem(object_list::Libraries, LB_SETCURSEL, 0);
        for (const std::wstring& wanted : {fallback.ToString(), m_object.library}) {
            for (size_t i = 0; i < m_libraries.size(); ++i) {
                if (EqualsNoCase(m_libraries[i], wanted))
                    SendItem(object_list::Libraries, LB_SETCURSEL, i);
            }
        }
        SetItemText(object_list::Name, m_object.name);
        SetItemText(object_list::Comment, m_object.comment);
        // The limit is one less than the field of SaveChoice, which leaves room for the
        // terminating null.
        SendItem(object_list::Comment, EM_LIMITTEXT, std::size(SaveChoice().comment) - 1);
    }

    // OnButton relies on this state: OK is enabled only with a name typed and at least one library
    // listed.
    void OnNameChanged() override { EnableItem(IDOK, !TypedName().empty() && !m_libraries.empty()); }

    void OnObjectSelected(const LibraryObject& object) override
    {
        SetItemText(object_list::Name, object.name);
        SetItemText(object_list::Comment, object.comment);
    }

    void OnButton(int id) override
    {
        if (id != IDOK || !IsWindowEnabled(Item(IDOK)))
            return;
        // Names are stored in lower case: "W_Main" becomes "w_main".
        const LibraryObject wanted{m_object.kind, ToLower(TypedName()), SelectedLibraries().at(0),
                                   ItemText(object_list::Comment)};
        if (IsAcceptable(wanted)) {
            m_object = wanted;
            EndDialog(m_window, IDOK);
        } else {
            FocusItem(object_list::Name);
        }
    }

    template <typename... Arguments>
    bool Refuse(TextId message, const Arguments&... arguments) const
    {
        ShowSiteText(m_window, MB_ICONEXCLAMATION, message, arguments...);
        return false;
    }

    bool Confirm(TextId question, const LibraryObject& other) const
    {
        // No is the default button, so pressing Enter without reading replaces nothing.
        return ShowSiteText(m_window, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2, question, other.kind->name,
                            other.name, other.library)
               == IDYES;
    }

    bool IsAcceptable(const LibraryObject& wanted) const
    {
        if (!lib_IsValidName(m_runtime, wanted.name.c_str(), 0, TRUE))
            return Refuse(text::InvalidObjectName, wanted.name);
        // The library is opened for writing only to learn whether it can be. It is closed at the
        // end of this statement, before the libraries are listed below.
        if (const Library library(wanted.library, LibMode::Write); !library)
            return Refuse(text::CannotWriteLibrary, wanted.library, DescribeLibStatus(library.Status()));

        // Each clash is settled on its own, in every listed library: the same name and kind in two
        // other libraries brings two questions. The first refusal ends the search.
        for (const std::wstring& library : m_libraries) {
            for (const LibraryObject& other : ListObjects(library)) {
                if (EqualsNoCase(other.name, wanted.name) && !IsOwnEntry(other) && !MayCoexistOrReplace(wanted, other))
                    return false;
            }
        }
        return true;
    }

    // Compares with m_object, so m_object must keep its old values until IsAcceptable has
    // returned.
    bool IsOwnEntry(const LibraryObject& other) const
    {
        return m_isStored && other.kind == m_object.kind && EqualsNoCase(other.name, m_object.name)
               && EqualsNoCase(other.library, m_object.library);
    }

    // Objects of all kinds share one set of names.
    bool MayCoexistOrReplace(const LibraryObject& wanted, const LibraryObject& other) const
    {
        if (other.kind != wanted.kind)
            return Refuse(text::NameTakenByOtherKind, other.name, other.kind->name, other.library);
        return Confirm(other.library == wanted.library ? text::AskReplaceObject : text::AskSaveDuplicate, other);
    }

    LibraryObject& m_object;
    bool m_isStored;
};

void AnnounceSave(const LibraryObject& object)
{
    if (IKZ_ShellSite* site = shr_GetShellSite())
        site->ObjectSaved(object.name.c_str(), object.library.c_str(), object.kind->painterCommand);
}

} // namespace

void lib_SaveObjectDialog(RuntimeContext* context, ObjectKind kind, HWND owner, const wchar_t* name,
                          const wchar_t* library, BOOL plainSave, SaveChoice* choice)
{
    LibraryObject object{StoredKinds(kind).front(), OrEmpty(name), OrEmpty(library)};
    LibraryEntry stored;
    // Without a name or library there is nothing to look up, which counts as a new object. The
    // stored comment then stays empty.
    const LibStatus status =
        object.name.empty() || object.library.empty()
            ? LibStatus::NoEntry
            : Library(object.library, LibMode::Read).Find(object.name + object.kind->sourceExtension, stored);
    object.comment = stored.comment;

    // A library that cannot be opened is for the save itself to report.
    const bool asks = !plainSave || status == LibStatus::NoEntry;
    *choice = {.status = ChoiceStatus::Cancelled};
    // A plain save of an entry that exists skips the dialog, because the left side is tested
    // first. On Cancel the choice keeps the status set above.
    if (asks && SaveDialog(context, kind, owner, object, status == LibStatus::Ok).DoModal() != IDOK)
        return;
    // The default library follows the user's answer in the dialog; a plain save without questions
    // leaves it alone.
    if (asks)
        dev_SetDefaultLibrary(context, object.library.c_str());
    CopyText(choice->comment, object.comment);
    CopyText(choice->name, object.name);
    CopyText(choice->library, object.library);
    choice->status = ChoiceStatus::Chosen;
    AnnounceSave(object);
}

} // namespace kz
