#pragma once

#include "shell/tools/todo/items.h"
#include "support/handles.h"
#include "support/winbase/window.h"

namespace kz::todo {

// Lays the items out on a ruled pad, paints them and scrolls. CToDoContents adds the editing.
class ItemView : public KZWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    static constexpr int kMargin = 20;

    explicit ItemView(tagThis* context);

    // Before the rows move on the screen.
    virtual void CloseEditor() = 0;

    int Count() const { return static_cast<int>(m_items.all.size()); }
    tagToDoItem* Selected();

    // After the items have changed.
    void Relayout();
    void Select(int index);
    void PageUp();
    void PageDown();

    // In client coordinates; -1 below the last item.
    int ItemAt(POINT point) const;
    RECT RowRect(int index) const;
    // Sets the colours of the selected item's text, and gives its background.
    HBRUSH UseSelectionColors(HDC dc);
    HFONT Font() const { return m_font.get(); }

    tagThis* const m_context;
    Items m_items;
    // Whether each item says whose it is.
    bool m_showsOwners = false;

private:
    std::wstring DisplayText(const tagToDoItem& item) const;
    void MeasureRows();
    void Paint(HDC dc, const RECT& area) const;
    void PaintItem(HDC dc, int index) const;
    void OnScroll(int request);
    void ScrollTo(int position);
    int ViewHeight() const;

    UniqueFont m_font;
    UniqueFont m_struckFont;
    // Where each row starts in the content, and at the end where the last one stops.
    std::vector<int> m_rowTops{0};
    int m_scroll = 0;
    bool m_measuring = false;
};

} // namespace kz::todo
