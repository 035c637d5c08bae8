/*
 * Puts the shared font page to work on the editor's or the printer's settings. The constructor
 * loads font and colours into a description, Record makes a property page over it, and
 * PE_FontCallback leads back to Apply, which stores the choices and tells the editor's host.
 */
#include "scripteditor/editor/font_page.h"

#include "kz/shell/help.h"
#include "scripteditor/editor/editor_settings.h"

namespace kz {

FontPageServiceImp::FontPageServiceImp(CQN_Editor& editor, bool printer) : m_editor(&editor), m_printer(printer)
{
    const auto [text, back] = ReadColors(ColorKey());
    m_font = ReadEditorFont(true, printer);
    // The description points at m_font and at this object, so both must stay in place for as long
    // as the page is in use.
    m_description = {
        .size = font_page::RecordSize,
        .backColor = back.value_or(color::Window),
        .options =
            (printer ? font_page::PrinterFonts : font_page::ScreenFonts) | font_page::Effects | font_page::Colors,
        .textColor = text.value_or(color::WindowText),
        .font = &m_font,
        .heap = editor.Context() ? editor.Context()->heap : nullptr,
        .context = editor.Context(),
        .owner = this,
        .apply = PE_FontCallback,
    };
}

const wchar_t* FontPageServiceImp::ColorKey() const
{
    return m_printer ? setting::PrinterColor : setting::EditorColor;
}

PROPSHEETPAGEW FontPageServiceImp::Record()
{
    PROPSHEETPAGEW record;
    shr_FontPageCreate(
        &record, m_printer ? L"Printer Font" : L"Editor Font", &m_description,
        [](FontPageRecord* description) { KZ_HelpForDialogEx(description->context, kEditorOptionsHelpTopic); });
    return record;
}

void FontPageServiceImp::Apply() const
{
    // Stored first, because the screen font is read back from the settings below.
    WriteEditorFont(m_description.context, m_font, m_printer);
    WriteColors(m_description.context, ColorKey(), m_description.textColor, m_description.backColor);
    IQN_EditorCB* host = m_editor->Callback();
    if (!host)
        return;
    // The host hears of the screen font from either page; the printer's colours are not the screen's.
    const LOGFONTW font = ReadEditorFont(false, false);
    // The font is a temporary that goes when this statement ends, so the host may rely on the
    // handle only during the call.
    host->OnFontChanged(UniqueFont(CreateFontIndirectW(&font)).get());
    if (m_printer)
        return;
    const wed::Color text = AsTextColor(m_description.textColor);
    const wed::Color back = AsBackColor(m_description.backColor);
    host->OnTextColorChanged(text.useDefault, text.rgb);
    host->OnBackColorChanged(back.useDefault, back.rgb);
}

BOOL PE_FontCallback(FontPageRecord* description)
{
    // The cast holds because the constructor put this same type into owner.
    static_cast<FontPageServiceImp*>(description->owner)->Apply();
    return TRUE;
}

} // namespace kz
