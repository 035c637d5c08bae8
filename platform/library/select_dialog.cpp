/*
 * Lets the user pick a stored object to open, inherit from, place, delete or browse, through one
 * dialog whose caption and extra buttons vary with the purpose. The entry points construct the
 * dialog and call Choose, which runs it and translates the closing button into a status, name,
 * library and kind. While the dialog is up, each change of the name updates the chosen object, and
 * that object decides whether OK and Preview work. Opening may lead on to a second dialog for
 * inheriting, or turn a chosen window into a form.
 */
#include "kz/library/dialogs.h"
#include "kz/library/entries.h"
#include "kz/shared/shell_site.h"
#include "platform/library/object_list_dialog.h"
#include "platform/library/texts.h"
#include "support/library.h"
#include "support/text.h"

namespace kz {
namespace {

// Looks for a companion entry: for a window "w_main" that is "w_main@1" followed by the extension
// of the Ravelin kind.
bool IsForm(const std::wstring& library, const std::wstring& window)
{
    return Library(library, LibMode::Read).Has(window + L"@1" + FindObjectKind(ObjectKind::Ravelin)->sourceExtension);
}

// Lets the user pick an object.
class SelectDialog : public ObjectListDialog {
public:
    // Inherit and Preview share a place: no kind offers both.
    enum Offer { Nothing = 0, OfferNew = 1, OfferInherit = 2, OfferPreview = 4 };

    SelectDialog(RuntimeContext* context, TextId caption, ObjectKind kind, HWND owner, int offers)
        : ObjectListDialog(context, library_dialog::SelectObject, caption, kind, owner), m_offers(offers)
    {
    }

    // Returns the button that ended it.
    INT_PTR Choose(EntryChoice& choice)
    {
        const INT_PTR button = DoModal();
        choice = {.status = ChoiceStatus::Cancelled, .kind = m_kind};
        if (button == object_list::New)
            choice.status = ChoiceStatus::New;
        // The chosen object can be read without a test here, because OnButton lets these two
        // buttons end the dialog only when there is one.
        if (button == IDOK || button == object_list::Preview) {
            CopyText(choice.name, m_chosen->name);
            CopyText(choice.library, m_chosen->library);
            choice.status = button == object_list::Preview ? ChoiceStatus::OpenAndPreview : ChoiceStatus::Chosen;
            // The kind comes from the object itself, since it can differ from the kind the dialog
            // was opened for.
            choice.kind = m_chosen->kind->kind;
        }
        return button;
    }

    // Choose leaves the status at Cancelled for Inherit, so the caller has to look at the button
    // to tell the two apart.
    static bool AsksToInherit(INT_PTR button) { return button == object_list::Inherit; }

private:
    void OnInit() override
    {
        // An index of -1 selects every library in the list box, so the user starts with the
        // objects of all of them.
        SendItem(object_list::Libraries, LB_SETSEL, TRUE, -1);
        ShowItem(object_list::New, m_offers & OfferNew);
        ShowItem(object_list::Inherit, m_offers & OfferInherit);
        ShowItem(object_list::Preview, m_offers & OfferPreview);
    }

    // Of two objects of the typed name, the selected one is meant.
    void OnNameChanged() override
    {
        const auto named = [name = TypedName()](const LibraryObject& object) {
            return EqualsNoCase(object.name, name);
        };
        // With "w_main" in two libraries and the second one selected, the second is taken; with
        // neither selected, the first match in the list is.
        const int row = m_list.Selected();
        const auto found =
            row >= 0 && named(m_objects.at(row)) ? m_objects.begin() + row : std::ranges::find_if(m_objects, named);
        // The pointer leads into m_objects, so it holds only until that list changes and has to be
        // found again afterwards.
        m_chosen = found == m_objects.end() ? nullptr : &*found;
        EnableItem(IDOK, m_chosen);
        EnableItem(object_list::Preview, m_chosen);
    }

    void OnButton(int id) override
    {
        // New and Inherit need no object; OK and Preview do nothing until the name matches one.
        if (id == object_list::New || id == object_list::Inherit
            || ((id == IDOK || id == object_list::Preview) && m_chosen))
            EndDialog(m_window, id);
    }

    int m_offers;
    const LibraryObject* m_chosen = nullptr;
};

} // namespace

void lib_OpenObjectDialog(RuntimeContext* context, ObjectKind kind, HWND owner, EntryChoice* choice)
{
    // A query can also start afresh from the dialog that would open one, or show its rows as it opens.
    const int offers = kind == ObjectKind::Window  ? SelectDialog::OfferNew | SelectDialog::OfferInherit
                       : kind == ObjectKind::Query ? SelectDialog::OfferNew | SelectDialog::OfferPreview
                                                   : 0;
    // The first dialog is a temporary that is gone once this condition has been evaluated, so the
    // two dialogs are never open together.
    if (SelectDialog::AsksToInherit(SelectDialog(context, text::SelectCaption, kind, owner, offers).Choose(*choice))) {
        lib_InheritDialog(context, kind, owner, choice);
        return;
    }
    // A form is stored as a window with its data objects beside it, and its own painter opens and runs it.
    if (kind != ObjectKind::Window && choice->status == ChoiceStatus::Chosen && choice->kind == ObjectKind::Window
        && IsForm(choice->library, choice->name))
        choice->kind = ObjectKind::Form;
}

void lib_InheritDialog(RuntimeContext* context, ObjectKind kind, HWND owner, EntryChoice* choice)
{
    // Only OK changes the status; after Cancel the caller still sees Cancelled.
    if (SelectDialog(context, text::InheritFromCaption, kind, owner, SelectDialog::Nothing).Choose(*choice) == IDOK)
        choice->status = ChoiceStatus::Inherit;
}

void lib_SelectEntryDialog(RuntimeContext* context, ObjectKind kind, HWND owner, EntryChoice* choice)
{
    // New is offered only when a user object is being picked for placing on a window or another
    // user object.
    const bool toPlace = kind == ObjectKind::UserObjectForUserObject || kind == ObjectKind::UserObjectForWindow;
    SelectDialog(context, text::SelectCaption, kind, owner, toPlace ? SelectDialog::OfferNew : SelectDialog::Nothing)
        .Choose(*choice);
}

EntryChoice ChooseObjectToDelete(RuntimeContext* context, ObjectKind kind, HWND owner)
{
    EntryChoice choice;
    SelectDialog(context, text::DeleteCaption, kind, owner, SelectDialog::Nothing).Choose(choice);
    return choice;
}

void lib_BrowserOpen(RuntimeContext* context, HWND owner)
{
    EntryChoice choice;
    lib_SelectEntryDialog(context, ObjectKind::All, owner, &choice);
    IKZ_ShellSite* site = shr_GetShellSite();
    // A cancelled dialog or an absent shell site ends this quietly, with nothing opened.
    if (choice.status == ChoiceStatus::Chosen && site)
        site->OpenEntry(context,
                        LibraryObject{FindObjectKind(choice.kind), choice.name, choice.library}.Url(L"open").c_str());
}

} // namespace kz
