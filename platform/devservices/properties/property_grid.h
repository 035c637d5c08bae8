#pragma once

#include "platform/devservices/properties/cell_editors.h"
#include "platform/devservices/properties/clipped_text_tip.h"
#include "platform/devservices/properties/property_list.h"
#include "platform/devservices/properties/row_painter.h"

#include <set>

namespace kz {

// Shows a property list as rows of label and value under collapsible headings, and edits the values by mouse and by
// keyboard (docs/properties.md). It is a list view control, whose rows it draws.
class PropertyGrid : public KZWnd, PropertyListObserver, EditorOwner {
public:
    PropertyGrid(HWND parent, PropertyList& list);
    ~PropertyGrid() override { m_list.SetObserver(nullptr); }

    // Commits what is being typed. False when the value was refused.
    bool FinishEditing();
    void CancelEditing();
    void UpdateRows();

    // The labels' share of the width.
    int LabelPercent() const { return m_labelPercent; }
    void SetLabelPercent(int percent);

    void OnValuesChanged() override;

private:
    static constexpr UINT kUpdateRowsMessage = WM_APP + 1;
    static constexpr UINT kRefusalMessage = WM_APP + 2;

    void OnRowsChanged() override;
    void OnGroupSelected(const std::wstring& group) override;
    void OnEditorKey(UINT key) override;
    void OnEditorInterrupted() override { FinishEditing(); }
    void OnChoiceMade(const Choice* choice) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnReflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnNotify(NMHDR& header);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    void OnDrawItem(const DRAWITEMSTRUCT& item) const;
    bool HasFocusWithin() const;
    void OnButtonDown(POINT point, bool doubleClick);
    bool OnKeyDown(UINT key);
    void OnChar(wchar_t character);
    bool IsOverDivider() const;
    ShownText TextAt(POINT point) const;
    void FitColumn();

    int CurrentIndex() const;
    const GridRow* CurrentRow() const;
    ComPtr<PropertyItem> EditableItem() const;
    RowParts CurrentParts() const;
    int LabelWidth() const;
    void MoveTo(int index);
    void StepProperty(int step);
    void SetCollapsed(const std::wstring& group, bool collapsed);

    void BeginEditing();
    bool BeginTyping();
    void OpenList();
    void OpenDialog();
    void StepChoice(int step);
    bool Enter(PropertyItem& item, const std::wstring& value);
    void Refuse(const PropertyItem& item, const std::wstring& typed);

    PropertyList& m_list;
    std::vector<GridRow> m_rows;
    bool m_rowsStale = false;
    std::set<std::wstring, LessNoCase> m_collapsedGroups;
    std::wstring m_currentLabel; // stays current from one object to the next
    int m_lastIndex = 0;         // of the row current before, to pass over a divider in the same direction
    int m_labelPercent;
    std::optional<TextEditor> m_textEditor;
    std::optional<ChoiceEditor> m_choiceEditor;
    std::optional<ClippedTextTip> m_clippedTip;
    ComPtr<PropertyItem> m_edited;
    DWORD m_typedSelection = 0; // where a choice goes that replaces only a part of the text
    std::wstring m_refusal;     // waits to be shown

    // What every row of one paint shares.
    struct PaintPass {
        bool focused;
        HTHEME buttons;
    };
    std::optional<PaintPass> m_paintPass;
};

} // namespace kz
