// The dialog that asks for another name when a pasted object's name is taken.

#include "kz/library/entries.h"
#include "kz/runtime/classes.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/designobjects/design_object.h"
#include "painters/surface/captions.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/surface_resources.h"
#include "support/ravelin_text.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kLongestName = 40;

// The buffer has the size of the record's name field, so the text read here also fits when Accept
// copies it back. Longer text is cut off and still terminated.
std::wstring EditText(HWND dialog)
{
    wchar_t text[std::size(PasteNameRecord{}.name)] = {};
    GetDlgItemTextW(dialog, paste_name::Name, text, static_cast<int>(std::size(text)));
    return text;
}

// The name's trailing number after its last underscore, which the user most likely changes.
void SelectTrailingNumber(HWND edit, const std::wstring& name)
{
    // For "dw_12" the last underscore is at 2, so characters 3 up to 5 are selected and typing
    // replaces just the "12". A name such as "dw_1a" is left unselected.
    const size_t underscore = name.rfind(L'_');
    if (underscore == std::wstring::npos)
        return;
    if (!std::all_of(name.begin() + underscore + 1, name.end(), iswdigit))
        return;
    SendMessageW(edit, EM_SETSEL, underscore + 1, name.size());
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    SetFocus(edit);
}

// An object of a data presentation control of the form has the name.
bool IsFormObjectName(const SurfaceContext& surface, const std::wstring& name)
{
    return std::ranges::any_of(surface.document.Controls(), [&](const CDS_Object* object) {
        return object->m_typeId == systype::Ravelin && object->ControlWindow()
               && !RavelinValue(object->ControlWindow(), name + L".type").empty();
    });
}

// The id of the message that refuses the name, or 0.
TextId ObjectionTo(const SurfaceContext& surface, const std::wstring& name, const std::wstring& oldName)
{
    // The old name is refused whatever its case, since it is the one that was found to be taken.
    if (!lib_IsValidName(surface.context, name.c_str(), 0, TRUE) || EqualsNoCase(name, oldName))
        return text::InvalidObjectName;
    RuntimeSession* session = SessionOf(surface);
    for (const CDS_Object* object : surface.document.Controls()) {
        if (EqualsNoCase(object->m_szName, name))
            return text::DuplicateObjectName;
        // A control's inherited class may bear another name than the control itself; that name is
        // refused too.
        const ClassHandle counterpart = vm_ClassGetInheritedFrom(session, object->m_hClass);
        if (counterpart != kNoClass && EqualsNoCase(OrEmpty(vm_ClassGetName(session, counterpart)), name))
            return text::InvalidObjectName;
    }
    if (surface.painterKind == PainterKind::Form && IsFormObjectName(surface, name))
        return text::DuplicateObjectName;
    return 0;
}

// Stores the record in the dialog's user data, where the later messages find it.
void Initialize(HWND dialog, PasteNameRecord& record)
{
    SetWindowLongPtrW(dialog, DWLP_USER, AsParam(&record));
    KZ_UtilDlgBoxCenter(record.surface->context, dialog);
    const HWND edit = GetDlgItem(dialog, paste_name::Name);
    SetWindowTextW(edit, record.name);
    // Limits what the user types; a longer name set from the record is not cut by it.
    SendMessageW(edit, EM_LIMITTEXT, kLongestName, 0);
    SelectTrailingNumber(edit, record.name);
}

void Accept(HWND dialog, PasteNameRecord& record)
{
    const SurfaceContext& surface = *record.surface;
    const std::wstring name = EditText(dialog);
    // The record takes the text even when it is refused below, so its name is settled only once
    // the dialog ends with IDOK.
    CopyText(record.name, name);
    if (const TextId objection = ObjectionTo(surface, name, record.oldName)) {
        const std::wstring caption = KZWS_PainterTitle(surface).substr(0, 80);
        _KZ_UtilMsgBox(surface.context, GetActiveWindow(), caption.c_str(), MB_ICONEXCLAMATION, ThisModule(), objection,
                       name.c_str());
        // The dialog stays open with the text as typed, so the user can correct it.
        return;
    }
    EndDialog(dialog, IDOK);
}

} // namespace

INT_PTR CALLBACK KZWS_ClipNameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the record. Messages such as WM_SETFONT arrive before
    // that, hence the test of record below.
    auto* record = FromParam<PasteNameRecord>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        Initialize(dialog, *FromParam<PasteNameRecord>(lParam));
        // FALSE keeps the system from setting the default focus over the one that
        // SelectTrailingNumber may have set.
        return FALSE;
    }
    if (message != WM_COMMAND || !record)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: Accept(dialog, *record); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case paste_name::Help: KZ_HelpForDialogEx(record->surface->context, paste_name::HelpTopic); return TRUE;
    default: return FALSE;
    }
}

} // namespace kz
