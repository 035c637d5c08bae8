#include "shell/toolwindows/output_tab.h"

#include "support/window.h"

namespace kz {

OutputTab::OutputTab(std::wstring name, HWND list) : m_name(std::move(name)), m_list(list) {}

OutputTab::~OutputTab()
{
    DestroyWindow(m_list);
}

LRESULT OutputTab::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return SendMessageW(m_list, message, wParam, lParam);
}

int OutputTab::Count() const
{
    return static_cast<int>(Send(LB_GETCOUNT));
}

void OutputTab::SetFont(HFONT font, int lineHeight) const
{
    Send(WM_SETFONT, AsParam(font), TRUE);
    Send(LB_SETITEMHEIGHT, 0, lineHeight);
}

void OutputTab::Add(const wchar_t* text, const OutputLineRecord* record)
{
    if (!std::exchange(m_behind, true))
        Send(WM_SETREDRAW, FALSE);
    const LRESULT line = Send(LB_ADDSTRING, 0, AsParam(text));
    if (record && line >= 0)
        Send(LB_SETITEMDATA, line, AsParam(&m_records.emplace_back(*record, record->link).first));
    if (wcslen(text) > m_longest.size())
        m_longest = text;
}

void OutputTab::CatchUp()
{
    if (!std::exchange(m_behind, false))
        return;

    // The margin is generous, because the line with the most characters need not be the widest.
    const std::wstring longest = std::exchange(m_longest, {}) + L"WWWWWW";
    const WindowDC dc(m_list);
    const SelectedObject font(dc, FromParam<HFONT__>(Send(WM_GETFONT)));
    SIZE size{};
    GetTextExtentPoint32W(dc, longest.c_str(), static_cast<int>(longest.size()), &size);
    m_extent = std::max<int>(m_extent, size.cx);

    Send(WM_SETREDRAW, TRUE);
    Send(LB_SETHORIZONTALEXTENT, m_extent);
    Send(LB_SETTOPINDEX, Count() - 1);
    InvalidateRect(m_list, nullptr, TRUE);
}

void OutputTab::Clear()
{
    CatchUp();
    Send(LB_RESETCONTENT);
    Send(LB_SETHORIZONTALEXTENT, m_extent = 0);
    m_records.clear();
}

const OutputLineRecord* OutputTab::RecordOf(int line) const
{
    const LRESULT data = line < 0 ? LB_ERR : Send(LB_GETITEMDATA, line);
    return data == LB_ERR ? nullptr : FromParam<OutputLineRecord>(data);
}

const OutputLineRecord* OutputTab::SelectedRecord() const
{
    return RecordOf(static_cast<int>(Send(LB_GETCURSEL)));
}

void OutputTab::Select(int line) const
{
    Send(LB_SETCURSEL, line);
}

bool OutputTab::SelectRecord(int step) const
{
    const int count = Count();
    for (int line = static_cast<int>(Send(LB_GETCURSEL)) + step; line >= 0 && line < count; line += step) {
        if (RecordOf(line)) {
            Select(line);
            return true;
        }
    }
    return false;
}

std::vector<std::wstring> OutputTab::Lines() const
{
    std::vector<std::wstring> lines(Count());
    for (int line = 0; std::wstring & text : lines)
        text = ListBoxText(m_list, line++);
    return lines;
}

std::wstring OutputTab::Text() const
{
    std::wstring text;
    for (const std::wstring& line : Lines())
        text += line + L"\r\n";
    return text;
}

} // namespace kz
