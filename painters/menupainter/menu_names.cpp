/*
 * Settles the name of a menu item, either from a name that is asked for or from the item's text.
 * Both ways end in one loop that strips and checks the name, shows a dialog saying what is wrong,
 * and checks the answer in the same way, so the document renames the item only to a name that
 * passed. The item's naming state decides whether dashes may stay, so it must not change before
 * the rename is done.
 */
#include "painters/menupainter/menu_names.h"

#include "kz/library/entries.h"
#include "kz/shell/help.h"
#include "painters/framework/painter_dialog.h"
#include "painters/menupainter/menu_resources.h"
#include "painters/scriptviews/keywords.h"

namespace kz {
namespace {

constexpr size_t kLongestName = 79;

// Each is also the id of the dialog's label for it.
enum Objection {
    // Must stay zero: the loop in SetItemName ends when the objection tests false.
    kNone = 0,
    kInvalidCharacter = menu_name_fix::InvalidCharacter,
    kDuplicateName = menu_name_fix::DuplicateName,
    kReservedWord = menu_name_fix::ReservedWord
};

class CKZWS_MenuNameFixdlg : public CKZWS_Dialog {
public:
    CKZWS_MenuNameFixdlg(tagThis* context, std::wstring itemText, std::wstring refusedName)
        : CKZWS_Dialog(context, menu_res::NameFixDialog),
          m_itemText(std::move(itemText)),
          m_refusedName(std::move(refusedName))
    {
    }

    // It can only be left with OK.
    std::wstring Run(Objection objection, std::wstring suggestion)
    {
        // Both are set before DoModal, because Fill reads them when WM_INITDIALOG arrives.
        m_objection = objection;
        m_name = std::move(suggestion);
        DoModal();
        return m_name;
    }

private:
    enum { kHelpTopic = 93 };

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG) {
            Fill();
        } else if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            m_name = ItemText(menu_name_fix::Name);
            EndDialog(m_window, IDOK);
        } else if (message == WM_COMMAND && LOWORD(wParam) == menu_name_fix::Help) {
            KZ_HelpForDialogEx(m_context, kHelpTopic);
        } else {
            return FALSE;
        }
        return TRUE;
    }

    void Fill() const
    {
        SetItemText(menu_name_fix::ItemText, m_itemText);
        SetItemText(menu_name_fix::RefusedName, m_refusedName);
        SetItemText(menu_name_fix::Name, m_name);
        SendItem(menu_name_fix::Name, EM_LIMITTEXT, kLongestName);
        for (const Objection label : {kInvalidCharacter, kDuplicateName, kReservedWord})
            ShowItem(label, label == m_objection);
    }

    std::wstring m_itemText;
    std::wstring m_refusedName;
    std::wstring m_name;
    Objection m_objection = kNone;
};

// False when it had to remove something.
bool KeepAllowedCharacters(std::wstring& itemName, const CKZWS_MenuItemInfo& item)
{
    // A new item loses its dashes: "Save-As" becomes "SaveAs", while an unlocked item keeps
    // "Save-As".
    const bool dashes = item.naming != CKZWS_MenuItemInfo::Naming::New;
    return std::erase_if(itemName,
                         [dashes](wchar_t character) {
                             return !iswalnum(character) && !wcschr(L"_$%#", character)
                                    && !(dashes && character == L'-');
                         })
           == 0;
}

Objection Check(const CKZWS_MenuDocument& document, const CKZWS_MenuItemInfo& item, std::wstring& itemName)
{
    // Stripping comes first, so that the tests below see the name as it would be used. "m_a b"
    // becomes "m_ab" and is refused for its character, but as a duplicate if "m_ab" is already
    // taken.
    const bool wasClean = KeepAllowedCharacters(itemName, item);
    if (IsKeyword(itemName))
        return kReservedWord;
    if (!document.IsNameUnique(itemName, &item))
        return kDuplicateName;
    return wasClean && lib_IsValidName(document.Surface().context, itemName.c_str(), 0, FALSE) ? kNone
                                                                                               : kInvalidCharacter;
}

std::wstring Numbered(const CKZWS_MenuDocument& document, const CKZWS_MenuItemInfo& item, const std::wstring& stem)
{
    std::wstring candidate = stem;
    // The bare prefix counts as taken even if no item has it. With the prefix "m_" and "m_0" in
    // use, the stem "m_" gives "m_1".
    for (int number = 0; EqualsNoCase(candidate, document.Prefix()) || !document.IsNameUnique(candidate, &item);
         ++number)
        candidate = stem + std::to_wstring(number);
    return candidate;
}

} // namespace

bool SetItemName(CKZWS_MenuDocument& document, CKZWS_MenuItemInfo& item, std::wstring requested)
{
    if (requested.empty())
        return false;
    // A typed name keeps its letters' case; only names made from the text are lower-cased.
    std::wstring itemName = requested.substr(0, kLongestName);
    // The bare prefix is what a separator's text gives, and needs no question.
    if (EqualsNoCase(itemName, document.Prefix()))
        itemName = Numbered(document, item, document.Prefix());

    // Check strips itemName in place, so requested keeps the unstripped name for the dialog to
    // show as refused. The answer is the next name to be checked, and only a name without an
    // objection ends the loop.
    for (requested = itemName; const Objection objection = Check(document, item, itemName); requested = itemName) {
        CKZWS_MenuNameFixdlg dialog(document.Surface().context, item.GetDisplayText(), requested);
        // When stripping left nothing, the item's present name is suggested instead.
        itemName = dialog.Run(objection, itemName.empty() ? item.Name() : Numbered(document, item, itemName));
    }
    document.RenameItem(item, itemName);
    return true;
}

void FollowText(CKZWS_MenuDocument& document, CKZWS_MenuItemInfo& item)
{
    using Naming = CKZWS_MenuItemInfo::Naming;
    if (item.naming == Naming::Locked)
        return;
    std::wstring label = item.GetDisplayText();
    // Stripped before the prefix goes on, so that the characters of a label raise no question:
    // "Save As..." with the prefix "m_" gives "m_saveas".
    KeepAllowedCharacters(label, item);
    SetItemName(document, item, ToLower(document.Prefix() + label));
    if (item.naming == Naming::New)
        item.naming = Naming::Locked;
}

} // namespace kz
