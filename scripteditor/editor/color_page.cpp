#include "scripteditor/editor/color_page.h"

#include "kz/shared/font_page.h"
#include "kz/shell/messages.h"
#include "scripteditor/editor/editor_settings.h"
#include "scripteditor/editor/resources.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr UINT kHelpTopic = 281;

} // namespace

ColorPageServiceImp::ColorPageServiceImp(CQN_Editor& editor, bool sql)
    : EditorOptionPage(editor, dialog::ColoringPage, kHelpTopic, msg::EditorColorsChanged), m_sql(sql)
{
    for (int style = 0; style < StyleCount(sql); ++style)
        m_styles.push_back(ReadStyle(style));
}

ColorPageServiceImp::StyleColors ColorPageServiceImp::ReadStyle(int style) const
{
    const auto shown = [&](UINT message, RuntimeColor byDefault) {
        wed::Color color{TRUE, 0};
        m_editor->Control().SendRecord(message, color, style);
        return color.useDefault ? byDefault : color.rgb;
    };
    const auto [text, back] = ReadColors(StyleColorKey(m_sql, style));
    return {text.value_or(shown(wed::GetStyleTextColor, color::WindowText)),
            back.value_or(shown(wed::GetStyleBackColor, color::Window))};
}

INT_PTR ColorPageServiceImp::DialogProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MEASUREITEM: shr_ColorComboMeasureItem(m_window, FromParam<MEASUREITEMSTRUCT>(lParam)); return TRUE;
    case WM_DRAWITEM: OnDrawItem(*FromParam<DRAWITEMSTRUCT>(lParam)); return TRUE;
    case WM_COMMAND:
        static_assert(LBN_SELCHANGE == CBN_SELCHANGE);
        if (HIWORD(wParam) == LBN_SELCHANGE)
            OnSelectionChanged(LOWORD(wParam));
        break;
    }
    return EditorOptionPage::DialogProc(message, wParam, lParam);
}

void ColorPageServiceImp::OnInit()
{
    SetChecked(coloring_page::Coloring, IsColoringOn());
    shr_ColorComboInit(Item(coloring_page::TextColorList));
    shr_ColorComboInit(Item(coloring_page::BackColorList));
    for (const std::wstring& name : Split(LoadText(m_sql ? text::SqlStyleNames : text::ScriptStyleNames), L';'))
        SendItem(coloring_page::StyleList, LB_ADDSTRING, 0, AsParam(name.c_str()));
    ShowItem(m_sql ? coloring_page::ScriptNote : coloring_page::SqlNote, false);
    SendItem(coloring_page::StyleList, LB_SETCURSEL, 0);
    OnSelectionChanged(coloring_page::StyleList);
}

void ColorPageServiceImp::OnSelectionChanged(int list)
{
    if (list == coloring_page::StyleList) {
        m_current = std::max<LRESULT>(SendItem(coloring_page::StyleList, LB_GETCURSEL), 0);
        shr_ColorComboSelect(Item(coloring_page::TextColorList), m_styles[m_current].text);
        shr_ColorComboSelect(Item(coloring_page::BackColorList), m_styles[m_current].back);
    } else {
        m_styles[m_current] = {shr_ColorComboGet(Item(coloring_page::TextColorList)),
                               shr_ColorComboGet(Item(coloring_page::BackColorList))};
    }
    InvalidateRect(Item(coloring_page::Sample), nullptr, FALSE);
}

void ColorPageServiceImp::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.CtlID == coloring_page::Sample)
        shr_DrawTextSample(&item, nullptr, m_styles[m_current].text, m_styles[m_current].back);
    else
        shr_ColorComboDrawItem(&item);
}

void ColorPageServiceImp::Apply()
{
    IQN_EditorCB* host = m_editor->Callback();
    if (StoreIfChanged(coloring_page::Coloring, setting::Coloring, IsColoringOn()) && host)
        host->OnColoringChanged(!m_sql, m_sql);
    if (m_editor->Control().Send(wed::GetStyleCount) == StyleCount(m_sql)) {
        for (int style = 0; style < StyleCount(m_sql); ++style) {
            const auto [text, back] = m_styles[style];
            WriteColors(m_context, StyleColorKey(m_sql, style), text, back);
            if (host) {
                host->OnStyleColorChanged(style, AsTextColor(text).useDefault, AsTextColor(text).rgb, TRUE);
                host->OnStyleColorChanged(style, AsBackColor(back).useDefault, AsBackColor(back).rgb, FALSE);
            }
        }
    }
    InvalidateRect(m_editor->Control().Window(), nullptr, TRUE);
}

} // namespace kz
