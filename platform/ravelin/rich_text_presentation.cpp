/*
 * Gives a Ravelin object of the richtext style its presentation, a child window of the rich text
 * library that fills the control's client area. Wanted has to hold before Create, which gathers
 * the object's attributes into one creation record and passes it to the new window. The other
 * methods keep no state: they take the window back as an argument and send it a message when rows
 * arrive, change or are to be printed. A null window makes them do nothing, so a failed Create
 * needs no special care there.
 */
#include "platform/ravelin/rich_text_presentation.h"

#include "kz/runtime/rich_text_record.h"
#include "platform/ravelin/object/ravelin_object.h"
#include "support/text.h"

namespace kz {

namespace {

// Only an absent or empty attribute takes the default. Any text other than "yes" or "1" means no,
// so "true" switches an option off even where the default is on.
bool Yes(const RavelinObject::Element& general, std::wstring_view attribute, bool otherwise)
{
    const std::wstring value = general.Text(attribute);
    return value.empty() ? otherwise : EqualsNoCase(value, L"yes") || value == L"1";
}

} // namespace

bool RichTextPresentation::Wanted(const RavelinObject& object)
{
    const RavelinObject::Element* general = object.Find(L"ravelin");
    return general && EqualsNoCase(general->Text(L"style"), L"richtext");
}

HWND RichTextPresentation::Create(HWND control, const RavelinObject& object)
{
    // The rich text library registers its window class when it is loaded; it stays for the process.
    if (!LoadLibraryW(kRichTextLibrary))
        return nullptr;
    // Dereferenced without a test, which relies on Wanted having found this element.
    const RavelinObject::Element& general = *object.Find(L"ravelin");
    // The record holds only pointers to these texts, so they are kept in variables that last until
    // the window has been created.
    const std::wstring text = general.Text(L"richtext.text");
    const std::wstring header = general.Text(L"richtext.header");
    const std::wstring footer = general.Text(L"richtext.footer");
    tagRTCCreate record{};
    record.ravelin = 1;
    record.vScrollBar = 1;
    record.wordWrap = Yes(general, L"richtext.wordwrap", true);
    record.popMenu = Yes(general, L"richtext.popmenu", true);
    record.inputFieldsVisible = Yes(general, L"richtext.fieldsvisible", true);
    record.displayOnly = Yes(general, L"richtext.displayonly", false);
    record.pictureFrame = Yes(general, L"richtext.pictureframe", false);
    record.controlChars = Yes(general, L"richtext.controlchars", false);
    record.inputFieldNamesVisible = Yes(general, L"richtext.namesvisible", false);
    record.toolBarVisible = Yes(general, L"richtext.toolbar", false);
    record.rulerVisible = Yes(general, L"richtext.ruler", false);
    record.statusBarVisible = Yes(general, L"richtext.statusbar", false);
    // Unless the object says otherwise, headers and footers are on as soon as either has a text.
    record.headerFooter = Yes(general, L"richtext.headerfooter", !header.empty() || !footer.empty());
    record.text = text.c_str();
    record.header = header.c_str();
    record.footer = footer.c_str();
    // Only 2540 is accepted as a different unit; any other number falls back to 1000.
    record.unit = general.Number(L"richtext.unit", 1000) == 2540 ? 2540 : 1000;
    record.backColor = general.Number(L"richtext.color", 0xFFFFFF);
    record.inputFieldBackColor = general.Number(L"richtext.fieldcolor", 0xFFFFFF);
    // How its documents print, as the painter's print settings keep it.
    const std::wstring documentName = general.Text(L"print.documentname");
    record.documentName = documentName.c_str();
    record.marginLeft = general.Number(L"print.margin.left");
    record.marginRight = general.Number(L"print.margin.right");
    record.marginTop = general.Number(L"print.margin.top");
    record.marginBottom = general.Number(L"print.margin.bottom");
    record.paperSize = general.Number(L"print.paper.size");
    record.orientation = general.Number(L"print.orientation");
    RECT client{};
    GetClientRect(control, &client);
    // The record travels as the creation parameter, so the window can read it while it is being
    // created.
    const HWND window = CreateWindowExW(0, kRichTextClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                                        client.right, client.bottom, control, nullptr,
                                        reinterpret_cast<HINSTANCE>(GetModuleHandleW(nullptr)), &record);
    // The document finds its control in its first window word.
    if (window)
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(control));
    return window;
}

void RichTextPresentation::RowsRetrieved(HWND presentation)
{
    if (presentation)
        SendMessageW(presentation, rtcmsg::DataAttached, 0, 0);
}

bool RichTextPresentation::Print(HWND presentation)
{
    // Only a positive answer counts as printed; 0 or a negative one is a failure, as is a missing
    // window.
    return presentation && SendMessageW(presentation, rtcmsg::PrintRows, 0, 1) > 0;
}

void RichTextPresentation::RowsChanged(HWND presentation)
{
    if (presentation)
        SendMessageW(presentation, rtcmsg::RefillRow, 0, 0);
}

} // namespace kz
