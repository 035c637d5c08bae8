// The editor's window, fonts, colours and option pages.
#include "kz/shell/help.h"
#include "scripteditor/editor/color_page.h"
#include "scripteditor/editor/editor.h"
#include "scripteditor/editor/editor_settings.h"
#include "scripteditor/editor/font_page.h"
#include "scripteditor/editor/general_page.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {

HRESULT CQN_Editor::SetFocus()
{
    // The method hides the Win32 function of the same name, so the call below needs its leading
    // ::. Without a window the caller gets E_FAIL.
    if (!m_window)
        return E_FAIL;
    ::SetFocus(m_window);
    return S_OK;
}

HRESULT CQN_Editor::Move(int left, int top, int right, int bottom)
{
    // The caller gives edges, but MoveWindow wants a size: left 10 and right 110 make a width of
    // 100.
    MoveWindow(m_window, left, top, right - left, bottom - top, TRUE);
    return S_OK;
}

HRESULT CQN_Editor::Show(int command)
{
    // ShowWindow returns whether the window was visible before, not an error, so there is no
    // failure to pass on.
    ShowWindow(m_window, command);
    return S_OK;
}

HRESULT CQN_Editor::Enable(BOOL enable)
{
    EnableWindow(m_window, enable);
    return S_OK;
}

HRESULT CQN_Editor::IsEnabled(BOOL* enabled)
{
    return Answer(enabled, IsWindowEnabled(m_window));
}

HRESULT CQN_Editor::SetReadOnly(BOOL readOnly)
{
    return Send(wed::SetReadOnly, readOnly);
}

HRESULT CQN_Editor::SetRedraw(BOOL redraw)
{
    return Send(WM_SETREDRAW, redraw);
}

HRESULT CQN_Editor::Invalidate(const RECT* area, BOOL erase)
{
    // InvalidateRect with a null window would repaint all windows on the desktop. A null area
    // means the whole client area.
    if (m_window)
        InvalidateRect(m_window, area, erase);
    return S_OK;
}

HRESULT CQN_Editor::GetCaretScreenPosition(POINT* point)
{
    // When the control reports selection bounds, their corner goes out unconverted; only the caret
    // point is in client coordinates and needs ClientToScreen.
    if (RECT selection; Control().SendRecord(wed::GetSelectionBounds, selection))
        return Answer(point, POINT{selection.left, selection.top});
    *point = Control().CaretPoint();
    ClientToScreen(m_window, point);
    return S_OK;
}

HRESULT CQN_Editor::ClickAtCaret()
{
    const POINT caret = Control().CaretPoint();
    Control().Click(MAKELPARAM(caret.x, caret.y));
    return S_OK;
}

HRESULT CQN_Editor::SetMicroBarWidth(HWND host, int width)
{
    // With a width of 600 the first value is 600 - 150 - 2 = 448, and the pane runs from 450 to
    // the right edge.
    constexpr int kPositionWidth = 150;
    constexpr int kGap = 2;
    // The status text keeps the left of the bar; a pane over it would hide it.
    auto* layout = static_cast<tagMicroBar*>(shr_MemAlloc(m_context->heap, sizeof(tagMicroBar)));
    *layout = {width - kPositionWidth - kGap, 1, {{width - kPositionWidth, kPositionWidth}}};
    KZ_MicroBarSetSize(m_context, host, layout);
    ReportCaret();
    return S_OK;
}

HRESULT CQN_Editor::SetFont(HFONT font)
{
    LOGFONTW description;
    if (!GetObjectW(font, sizeof description, &description))
        return S_OK;
    // The control gets a copy made from the description, so the caller keeps its own handle.
    // Appending the copy leaves the previous font alive while the control still uses it, and makes
    // the last entry the current font, which GetFont relies on.
    return Send(WM_SETFONT, AsParam(m_fonts.emplace_back(CreateFontIndirectW(&description)).get()), TRUE);
}

HRESULT CQN_Editor::GetFont(HFONT* font)
{
    return Answer(font, m_fonts.empty() ? nullptr : m_fonts.back().get());
}

HRESULT CQN_Editor::LoadFontSettings(LOGFONTW* font, BOOL keepPoints, BOOL printer)
{
    return Answer(font, ReadEditorFont(keepPoints, printer));
}

HRESULT CQN_Editor::SetColoring(BOOL script, BOOL sql)
{
    // Script wins when both flags are set. CreateColorPage ranks them the other way round.
    const TextLanguage language = script ? TextLanguage::Script : sql ? TextLanguage::Sql : TextLanguage::Plain;
    ApplyColoring(Control(), language);
    return S_OK;
}

HRESULT CQN_Editor::SetIndenting(BOOL on)
{
    // The caller's flag and the user's setting must both be on before the script indenting is
    // sent.
    Control().SendText(wed::SetIndenting, on && IsIndentingOn() ? wed::kScriptIndenting : L"");
    return S_OK;
}

HRESULT CQN_Editor::SetTabSize(int size)
{
    Control().SetTabSize(size);
    return S_OK;
}

HRESULT CQN_Editor::SetStyleColor(int style, BOOL useDefault, COLORREF color, BOOL text)
{
    Control().SendRecord(text ? wed::SetStyleTextColor : wed::SetStyleBackColor, wed::Color{useDefault, color}, style);
    return S_OK;
}

HRESULT CQN_Editor::SetDefaultTextColor(BOOL useDefault, COLORREF color)
{
    Control().SendRecord(wed::SetTextColor, wed::Color{useDefault, color});
    return S_OK;
}

HRESULT CQN_Editor::SetDefaultBackColor(BOOL useDefault, COLORREF color)
{
    Control().SendRecord(wed::SetBackColor, wed::Color{useDefault, color});
    return S_OK;
}

HRESULT CQN_Editor::CreateGeneralPage(BOOL fileEditor, BOOL select, BOOL databaseAdministration,
                                      BOOL withoutMessageOptions, BOOL function, BYTE messageFlags, const wchar_t* path,
                                      IUnknown** page, PROPSHEETPAGEW* record)
{
    // The role takes its flags in another order than the parameters. They are all plain bools, so
    // the compiler would not notice a swap.
    const EditorRole role{databaseAdministration != 0, fileEditor != 0, select != 0, function != 0};
    // In a file editor the file's name decides and the other flags have no say in this.
    const bool script =
        fileEditor ? LanguageOfFile(OrEmpty(path)) == TextLanguage::Script : !databaseAdministration && !select;
    const auto object = MakeCom<GeneralPageServiceImp>(
        *this, GeneralPageServiceImp::Scope{role.Caption(), script, script && !withoutMessageOptions}, messageFlags);
    *record = object->Record();
    return HandOut(object.Get(), page);
}

HRESULT CQN_Editor::CreateFontPage(IUnknown** page, PROPSHEETPAGEW* record)
{
    // The record is input as well as output: its lParam may carry a request, which must be read
    // before the record is overwritten below.
    const auto* request = FromParam<QN_FontPageRequest>(record->lParam);
    const auto object = MakeCom<FontPageServiceImp>(*this, request && (request->flags & kPrinterFontPage));
    *record = object->Record();
    return HandOut(object.Get(), page);
}

HRESULT CQN_Editor::CreateColorPage(const wchar_t* path, BOOL script, IUnknown** page, PROPSHEETPAGEW* record,
                                    BOOL* included, BOOL fileEditor, BOOL sql)
{
    TextLanguage language = sql ? TextLanguage::Sql : script ? TextLanguage::Script : TextLanguage::Plain;
    // A file editor ignores both language flags and goes by the path.
    if (fileEditor)
        language = LanguageOfFile(OrEmpty(path));
    const auto object = MakeCom<ColorPageServiceImp>(*this, language == TextLanguage::Sql);
    *included = language != TextLanguage::Plain;
    // For plain text the page object is still handed out, but the record stays as the caller left
    // it, so the caller must look at included before using it.
    if (*included)
        *record = object->Record();
    return HandOut(object.Get(), page);
}

} // namespace kz
