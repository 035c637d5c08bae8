#include "painters/application/application_pages.h"

#include "kz/runtime/classes.h"
#include "kz/shared/font_page.h"
#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "painters/application/application_ids.h"
#include "painters/application/application_painter.h"
#include "painters/application/predefined_globals.h"
#include "painters/framework/painter_dialog.h"
#include "support/window.h"

#include <cstring>

namespace kz {
namespace {

// The record that the pages work on.
class EditedRecord {
public:
    EditedRecord(SurfaceContext& surface, AppRecord& record) : m_surface(surface), m_record(record) {}

    tagThis* Context() const { return m_surface.context; }
    const AppRecord& Get() const { return m_record; }

    // An applied page marks the application changed, whatever it held.
    template <typename Edit>
    void Change(Edit edit) const
    {
        edit(m_record);
        Publish(*m_surface.events, nullptr, event::Modified);
    }

private:
    SurfaceContext& m_surface;
    AppRecord& m_record;
};

class FontPage {
public:
    FontPage(const EditedRecord& record, int font)
        : m_record(record), m_font(font), m_title(LoadText(text::TextFontTitle + font))
    {
        const AppFont& stored = record.Get().fonts[font];
        m_page.size = font_page::RecordSize;
        m_page.options = font_page::ScreenFonts | font_page::Effects | font_page::Colors;
        m_page.font = &m_face;
        m_face = {.lfHeight = stored.height,
                  .lfWeight = stored.weight,
                  .lfItalic = stored.italic != 0,
                  .lfUnderline = stored.underline != 0,
                  .lfCharSet = stored.charSet,
                  .lfPitchAndFamily = stored.pitchAndFamily};
        CopyText(m_face.lfFaceName, stored.face);
        m_page.textColor = m_textColor = record.Get().textColor;
        m_page.backColor = m_backColor = record.Get().backColor;
        m_page.heap = record.Context() ? record.Context()->heap : nullptr;
        m_page.context = record.Context();
        m_page.apply = [](FontPageRecord* page) { return static_cast<FontPage*>(page->owner)->Apply(); };
    }

    PROPSHEETPAGEW AsPropertyPage()
    {
        PROPSHEETPAGEW page{};
        m_page.owner = this;
        shr_FontPageCreate(&page, m_title.c_str(), &m_page, nullptr);
        return page;
    }

private:
    BOOL Apply()
    {
        const LOGFONTW& chosen = m_face;
        m_record.Change([&](AppRecord& record) {
            record.fonts[m_font] = {static_cast<int16_t>(chosen.lfHeight),
                                    static_cast<int16_t>(chosen.lfWeight),
                                    chosen.lfItalic,
                                    chosen.lfUnderline,
                                    chosen.lfCharSet,
                                    chosen.lfPitchAndFamily};
            CopyText(record.fonts[m_font].face, chosen.lfFaceName);
            // The four pages share the colours, so only the page on which one was changed has a say.
            if (std::exchange(m_textColor, m_page.textColor) != m_page.textColor)
                record.textColor = m_textColor;
            if (std::exchange(m_backColor, m_page.backColor) != m_page.backColor)
                record.backColor = m_backColor;
        });
        return TRUE;
    }

    const EditedRecord& m_record;
    int m_font;
    std::wstring m_title;
    FontPageRecord m_page{};
    LOGFONTW m_face{};
    DWORD m_textColor;
    DWORD m_backColor;
};

class RecordPage : public CKZWS_Dialog {
public:
    RecordPage(const EditedRecord& record, UINT templateId)
        : CKZWS_Dialog(record.Context(), templateId), m_record(record)
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        constexpr UINT kHelpTopic = 516;
        const UINT notification = message == WM_NOTIFY ? FromParam<NMHDR>(lParam)->code : 0;
        if (message == WM_INITDIALOG) {
            Load(m_record.Get());
            m_loaded = true;
        } else if (message == WM_COMMAND && m_loaded) {
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == CBN_SELCHANGE)
                PropSheet_Changed(GetParent(m_window), m_window);
        } else if (notification == PSN_APPLY) {
            if (!Validate())
                return Reply(PSNRET_INVALID);
            m_record.Change([this](AppRecord& record) { Store(record); });
            return Reply(PSNRET_NOERROR);
        } else if (notification == PSN_HELP) {
            KZ_HelpForDialogEx(m_context, kHelpTopic);
        }
        return message == WM_INITDIALOG;
    }

protected:
    virtual void Load(const AppRecord& record) = 0;
    virtual void OnCommand(int /*control*/, UINT /*notification*/) {}
    virtual bool Validate() { return true; }
    virtual void Store(AppRecord& record) = 0;

    void LoadEdit(int edit, std::span<const wchar_t> field) const
    {
        SendItem(edit, EM_LIMITTEXT, field.size() - 1);
        SetItemText(edit, field.data());
    }

private:
    const EditedRecord& m_record;
    bool m_loaded = false;
};

class IconPage : public RecordPage {
public:
    explicit IconPage(const EditedRecord& record) : RecordPage(record, application_res::IconPage) {}

private:
    void Load(const AppRecord& record) override { LoadEdit(icon_page::Path, record.icon); }
    void Store(AppRecord& record) override { CopyText(record.icon, Trim(ItemText(icon_page::Path))); }

    void OnCommand(int control, UINT) override
    {
        wchar_t path[MAX_PATH] = L"";
        if (control == icon_page::Browse
            && KZ_FileOpenDlg(m_context, m_window, nullptr, L"ico", LoadText(text::IconFilter).c_str(), path, nullptr,
                              FALSE))
            SetItemText(icon_page::Path, path);
    }
};

class VariableTypesPage : public RecordPage {
public:
    explicit VariableTypesPage(const EditedRecord& record) : RecordPage(record, application_res::VariableTypesPage) {}

private:
    std::wstring TypeOf(const PredefinedGlobal& global) const
    {
        return std::wstring(Trim(ItemText(global.editControl)));
    }

    void Load(const AppRecord& record) override
    {
        for (const PredefinedGlobal& global : kPredefinedGlobals)
            LoadEdit(global.editControl, record.*global.type);
    }

    bool Validate() override
    {
        RuntimeSession* session = m_context->session;
        for (const PredefinedGlobal& global : kPredefinedGlobals) {
            if (vm_ClassGetType(session, vm_ClassFindGlobal(session, TypeOf(global).c_str(), nullptr)) == global.base)
                continue;
            const std::wstring message =
                FormatText(text::IllegalVariableType, global.name, TypeOf(global), global.baseName);
            KZWS_AppMessage(m_context, m_window, text::ApplicationCaption, 0, message.c_str(), MB_ICONWARNING);
            FocusItem(global.editControl);
            return false;
        }
        return true;
    }

    void Store(AppRecord& record) override
    {
        for (const PredefinedGlobal& global : kPredefinedGlobals)
            CopyText(record.*global.type, TypeOf(global));
    }
};

// Which editor the application's rich text controls use, and which of sixteen texts they hand it.
class RichTextPage : public RecordPage {
public:
    explicit RichTextPage(const EditedRecord& record) : RecordPage(record, application_res::RichTextPage) {}

private:
    void Load(const AppRecord& record) override
    {
        m_settings = record.richText;
        m_settings.textIndex = std::clamp<int>(m_settings.textIndex, 0, std::size(m_settings.texts) - 1);
        for (const std::wstring& editor : Split(LoadText(text::RichTextEditors), L'|'))
            SendItem(rich_text_page::Editors, CB_ADDSTRING, 0, AsParam(editor.c_str()));
        for (size_t number = 1; number <= std::size(m_settings.texts); ++number)
            SendItem(rich_text_page::Texts, CB_ADDSTRING, 0, AsParam(std::to_wstring(number).c_str()));
        SendItem(rich_text_page::Editors, CB_SETCURSEL, m_settings.editor);
        SendItem(rich_text_page::Texts, CB_SETCURSEL, m_settings.textIndex);
        LoadEdit(rich_text_page::Text, m_settings.texts[m_settings.textIndex]);
    }

    void OnCommand(int control, UINT notification) override
    {
        if (control == rich_text_page::Text && notification == EN_CHANGE) {
            CopyText(m_settings.texts[m_settings.textIndex], ItemText(rich_text_page::Text));
        } else if (notification == CBN_SELCHANGE) {
            const auto choice = std::max(0, static_cast<int>(SendItem(control, CB_GETCURSEL)));
            (control == rich_text_page::Editors ? m_settings.editor : m_settings.textIndex) = choice;
            LoadEdit(rich_text_page::Text, m_settings.texts[m_settings.textIndex]);
        }
    }

    void Store(AppRecord& record) override { record.richText = m_context->appRecord->richText = m_settings; }

    AppRichText m_settings{};
};

} // namespace

void ShowApplicationProperties(SurfaceContext& surface, AppRecord& record, int onlyPage)
{
    const EditedRecord edited(surface, record);
    FontPage fonts[] = {{edited, AppRecord::TextFont},
                        {edited, AppRecord::ColumnFont},
                        {edited, AppRecord::HeaderFont},
                        {edited, AppRecord::LabelFont}};
    IconPage icon(edited);
    VariableTypesPage variableTypes(edited);
    RichTextPage richText(edited);

    std::vector<PROPSHEETPAGEW> pages;
    for (FontPage& font : fonts)
        pages.push_back(font.AsPropertyPage());
    PROPSHEETPAGEW typesPage = variableTypes.AsPropertyPage();
    typesPage.dwFlags |= PSP_HASHELP; // the one page with a help topic
    pages.insert(pages.end(), {icon.AsPropertyPage(), typesPage, richText.AsPropertyPage()});
    if (onlyPage >= 0 && static_cast<size_t>(onlyPage) < pages.size())
        pages = {pages[static_cast<size_t>(onlyPage)]};
    ShowPropertySheet(surface.context->DialogOwner(), LoadText(text::ApplicationCaption), pages);
}

} // namespace kz
