#pragma once

#include "kz/shell/messaging.h"
#include "support/handles.h"
#include "support/string_ptr.h"

#include <deque>

namespace kz {

// One tab of the output window: its list box, and the records that its lines carry.
class OutputTab : NonCopyable {
public:
    OutputTab(std::wstring name, HWND list);
    ~OutputTab();

    const std::wstring& Name() const { return m_name; }
    HWND List() const { return m_list; }
    int Count() const;

    void SetFont(HFONT font, int lineHeight) const;
    // The list does not paint, scroll or measure the line until CatchUp.
    void Add(const wchar_t* text, const OutputLineRecord* record);
    void CatchUp();
    void Clear();

    const OutputLineRecord* SelectedRecord() const;
    void Select(int line) const;
    // Moves the selection forwards or backwards to a line with a record. False when there is none.
    bool SelectRecord(int step) const;

    std::vector<std::wstring> Lines() const;
    // Every line is followed by CR LF.
    std::wstring Text() const;

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    const OutputLineRecord* RecordOf(int line) const;

    std::wstring m_name;
    HWND m_list;
    // The lines' item data point into it.
    std::deque<std::pair<OutputLineRecord, KZStringPtr>> m_records;
    bool m_behind = false;
    // The longest line that has not been measured yet.
    std::wstring m_longest;
    int m_extent = 0;
};

} // namespace kz
