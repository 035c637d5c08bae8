// The design object of a graph control. Its axes and texts are no properties of the control: the properties view
// edits them in two groups of their own, "Axis" (one axis at a time) and "Text" (one text at a time), each change
// an undo step, and the create event of the control sets them when the window runs.
#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

class CDS_Graph : public CDS_DragObject {
public:
    // The graph's own rows, in the order of their descriptors.
    enum Row : int {
        AxisRow,
        LabelRow,
        AutoScaleRow,
        DataTypeRow,
        RoundToRow,
        RoundToUnitRow,
        MinimumValueRow,
        MaximumValueRow,
        ScaleTypeRow,
        MajorDivisionsRow,
        MajorTicRow,
        MajorGridLineRow,
        DropLinesRow,
        DisplayEveryNLabelsRow,
        ShadeBackEdgeRow,
        MinorDivisionsRow,
        MinorTicRow,
        MinorGridLineRow,
        PrimaryLineRow,
        SecondaryLineRow,
        OriginLineRow,
        FrameRow,
        TextObjectRow,
        FaceNameRow,
        TextSizeRow,
        WeightRow,
        ItalicRow,
        UnderLineRow,
        TextColorRow,
        BackColorRow,
        EscapementRow,
        FontCharSetRow,
        FontPitchRow,
        FontFamilyRow,
        AlignmentRow,
        DisplayExpressionRow,
        AutoSizeRow,
        FormatRow,
        RowCount,
    };

    explicit CDS_Graph(IKZ_ServiceTable* services);

    HRESULT CreateControl(HWND parent) override;
    HRESULT ApplyStyle(const ControlSettings& previous) override;
    // A transparent graph that moves shows the container's background at its new place.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT ReadStyle(ControlRecord* record) override;
    HRESULT SetDefaultProperties() override;
    HRESULT OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property) override;
    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override;
    void OnExtraPropertyDialog(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several, bool button,
                               IKZ_String** value) override;

    GraphSettings& Settings() { return m_pRecord->Block<GraphBlock>().settings; }
    const GraphSettings& Settings() const { return m_pRecord->Block<GraphBlock>().settings; }
    // What the create event leaves out: the settings of the ancestor's graph, or those of a new graph.
    GraphSettings Reference() const;

    // A row's value as the undo history keeps it, for the axis or text given.
    std::wstring StoredValue(Row row, GraphAxisKind axis, GraphText text) const;
    // Sets it, as typed or from the history. False, and nothing changed, when it is not a value of the row.
    bool SetStoredValue(Row row, GraphAxisKind axis, GraphText text, const std::wstring& value);

    GraphAxisKind SelectedAxis() const { return m_axis; }
    GraphText SelectedText() const { return m_text; }
    // Selects the axis or text that the two groups show.
    void Select(GraphAxisKind axis, GraphText text);

    // Applies a value kept by an undo item: the selection of that time, then the value, then the rows.
    struct Change {
        Row row;
        GraphAxisKind axis;
        GraphText text;
        std::wstring value;
    };
    static void ApplyChange(CDS_Object& graph, const Change& change);

private:
    const wchar_t* RowName(Row row) const;
    IKZ_PropertyItem* Item(Row row) const;
    bool AddRow(Row row, TextId descriptor);
    void RebuildRow(Row row, TextId descriptor);
    bool Shown() const;
    void RefreshAll();
    void RefreshAxisRows();
    void EnableAxisRows();
    void RefreshTextRows();
    void LoadFormatChoices();
    void ShowRow(Row row);
    void ShowTextSize();
    void Refused(const std::wstring& typed, const std::wstring& reason);
    void Redraw();
    // The value of the row's item, in the form the history keeps.
    std::optional<std::wstring> TypedValue(Row row) const;

    ComPtr<IKZ_PropertyList> m_list;
    PropertyRows m_rows;
    bool m_axisGroupShown = true;
    GraphAxisKind m_axis = GraphAxisKind::Category;
    GraphText m_text = GraphText::Title;
    bool m_showing = false; // the rows are being filled, not changed by the user
    TextId m_descriptors[RowCount] = {};
};

// Writes the create and destroy events of a graph control.
void CDS_GraphWriteCreateEvent(SurfaceContext& surface, CDS_Object& graph);

} // namespace kz
