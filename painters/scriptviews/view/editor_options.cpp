/*
 * Turns the user's message settings into a flag byte and builds the editor's option pages. Reading
 * the settings also changes the compiler session's options, if the context has a session, so the
 * call matters even when its result is not used. The pages are kept in one slot for each kind.
 */
#include "painters/scriptviews/view/editor_options.h"

#include "kz/compiler/compiler.h"
#include "kz/shell/util.h"
#include "support/window.h"

namespace kz {

BYTE ReadMessageFlags(tagThis* context)
{
    struct MessageOption {
        const wchar_t* key;
        BYTE flag;
        uint32_t suppression;
    };
    constexpr MessageOption kOptions[] = {
        {L"CompilerWarnings", message_flag::CompilerWarnings, 0},
        {L"DatabaseWarnings", message_flag::DatabaseWarnings, 0},
        {L"InformationMessages", message_flag::Information, compileroption::SuppressInformation},
        {L"ObsoleteMessages", message_flag::Obsolete, compileroption::SuppressObsolete},
    };
    BYTE flags = 0;
    for (const MessageOption& option : kOptions) {
        const bool shown = SettingInt(option.key, 1) != 0;
        flags |= shown ? option.flag : 0;
        // Only the option's own bits are touched. The two warning kinds have suppression 0, so the
        // options come out unchanged for them.
        if (CompilerSession* compiler = context->compiler)
            compiler->options =
                shown ? compiler->options & ~option.suppression : compiler->options | option.suppression;
    }
    return flags;
}

bool EditorPages::CreateOptionPage(IQN_Editor& editor, const OptionPageRequest& request, BYTE messageFlags)
{
    // Drops this object's reference to an earlier page of the same kind before the slot is filled
    // again.
    IUnknown** page = m_pages[request.kind].ReleaseAndGetAddressOf();
    const QN_FontPageRequest printerFont{{}, kPrinterFontPage};
    BOOL included = TRUE;
    switch (request.kind) {
    case EditorPage::General:
        editor.CreateGeneralPage(FALSE, FALSE, FALSE, FALSE, FALSE, messageFlags, L"", page, request.page);
        break;
    case EditorPage::Font:
    case EditorPage::PrinterFont:
        request.page->lParam = request.kind == EditorPage::PrinterFont ? AsParam(&printerFont) : 0;
        editor.CreateFontPage(page, request.page);
        break;
    case EditorPage::Coloring: editor.CreateColorPage(L"", TRUE, page, request.page, &included, FALSE, FALSE); break;
    }
    // Only the color page can clear included; for the others the result rests on whether a page
    // was made.
    return included && *page;
}

} // namespace kz
