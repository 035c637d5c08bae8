// The form painter: a window painter whose working area is made of form controls, Ravelin controls named as parts of
// a form. A new form starts as a copy of a style window; each of its form controls gets its object from a SELECT,
// which the engine generates in the form's style. The form's data objects are stored beside the window as library
// entries, and the window's controls name them.
#pragma once

#include "painters/formpainter/action_text.h"
#include "painters/formpainter/form_text.h"
#include "painters/formpainter/object_edits.h"
#include "painters/framework/shared_painter.h"

#include <map>
#include <optional>
#include <vector>

namespace kz {

class CDS_RVObject;
struct tagPDVReply;
class CKZWS_FormExtraProps;

// What the form painter keeps of one form control beside its design object.
struct FormRecord {
    bool needsSave = false;  // to be stored at the next save
    bool tempStale = false;  // to be stored again before the form runs
    int kind = 0;            // form::kind
    std::wstring entry;      // the data object's library entry, without ".rvo"; empty until the first save
    std::wstring tempEntry;  // its entry in the temporary library while it runs unsaved
    bool hasContent = false; // it has been generated, or was loaded with its data object
};

// One style that the New Form dialog offers.
struct FormStyle {
    std::wstring window;
    std::wstring library;
    std::wstring description;
};

class CKZWS_FormPainter : public CKZWS_SharedPainter {
public:
    explicit CKZWS_FormPainter(tagThis* owner);

    HWND Open(int painterCommand, EntryPtr entry) override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool StoreDataObjects(bool final) override;
    bool PlaceTool(POINT point) override;
    // The arrow keys move the object picked inside a form control, or with Shift size it.
    bool NudgeInside(POINT step, bool sizing) override;
    // A drag on the object picked inside a freeform form control moves it; from its lower right corner it sizes it.
    bool PressInside(CDS_Object& inner, POINT point) override;
    // In tab-order mode the columns of a freeform form control show their numbers; a click picks one and the digits
    // typed next are its number.
    bool TabOrderClickInside(POINT point) override;
    bool TabOrderKeyInside(UINT key) override;
    void DrawTabOrderInside() override;
    std::vector<InnerTabStop> TabStopsInside() const override;
    std::optional<ObjectList> InnerObjectsOf(CDS_Object& control) override;
    std::optional<Placement> InnerPlacement(const CDS_Object& inner) override;
    void PlaceInside(CDS_Object& inner, const Placement& placement) override;
    std::optional<RECT> InnerEdgesShown(const CDS_Object& inner) override;
    std::optional<InnerTabStop> TabStopPickedInside() const override;
    void PickTabStopInside(const InnerTabStop& stop) override;
    // A freeform form control follows the window it is on.
    void PaintedWindowResized() override;
    // A form control's menu offers its data source, update and criteria settings.
    UINT ControlMenu(const CDS_Object& control) const override;
    // A grid form's control lets the engine take the mouse over its header; a press makes a form control current.
    bool PassesMouseOn(const CDS_Object& control) const override;
    void ControlPressed(CDS_Object& control) override;

    // For the New Form dialog: the styles, collected once. While they are collected, a style of the library being
    // scanned is added (not beyond 25, nor a second of a name).
    const std::vector<FormStyle>& Styles();
    void AddStyle(FormStyle style);
    void ScanLibrary(const std::wstring& library) { m_scannedLibrary = library; }
    const std::wstring& ScannedLibrary() const { return m_scannedLibrary; }
    int DefaultDataSource() const { return m_defaultDataSource; }
    void StoreDataSource(int dataSource);
    // The style chosen last in the New Form dialog, by its place in Styles().
    void ChooseStyle(size_t style) { m_chosenStyle = style; }
    size_t ChosenStyle() const { return m_chosenStyle; }
    HICON StyleIcon(size_t index) const;
    HICON DataSourceIcon(int dataSource) const;

    // The form record of a design object, or null when it is no form control.
    FormRecord* RecordOf(const CDS_Object* object);
    // A Ravelin control named as a part of a form is set up for design, gets its record when it has none and becomes
    // current; null for another object, and, after a message, for one whose data object could not be loaded.
    FormRecord* LoadFormControl(CDS_Object& object);
    // What the engine is told of every form control that is loaded or given a new table: its definition shown, the
    // painter's help, its own mark of a change taken over, and the empty rows of a design.
    void SetupControl(HWND window, int formKind);
    // The record goes, with the control's temporary entry, as the control's design object goes.
    void FreeRecord(const FormRecord& record);
    CDS_Object* CurrentFormControl() const { return m_current; }
    // A form control becomes the one that the form's commands work on.
    void SetCurrentFormControl(CDS_Object& control) { m_current = &control; }

    // Generates the content of a form control from a SELECT (SQL or KZSELECT text) and its retrieval arguments,
    // those that the text carries when none are given; a nested one gets the data definitions without objects that
    // show them. One that has content keeps its layout. A plain grid's other form controls follow it. False, after a
    // message, when the engine cannot; the control keeps what it had.
    bool BuildFromSelect(CDS_Object& control, const std::wstring& select,
                         const std::optional<std::vector<form::SelectArgument>>& arguments = std::nullopt,
                         bool nested = false);
    void MarkModified(CDS_Object& control);
    // Lets the user choose a column of the control's data source that it does not show, and shows it: at the point
    // given (in the control's client area), else right of a grid's columns or below a freeform's fields. A beep when
    // the control has no data source yet.
    bool PlaceColumn(CDS_Object& control, std::optional<POINT> at = std::nullopt);
    // What Select Column chose last: the column's place in its control's table (from 1), its name and its database
    // name (table.column).
    struct ChosenColumn {
        int id = 0;
        std::wstring name;
        std::wstring dbName;
    };
    void ChooseColumn(const ChosenColumn& column) { m_chosenColumn = column; }
    // The action whose arguments Specify Action Parameters asks for, as Select Action chose it last.
    std::optional<form::FormAction>& ChosenAction() { return m_chosenAction; }
    // The one selected command or picture button; null when the selection is not one button.
    CDS_Object* SelectedButton();
    // Runs Set Grid Column Text on the text object picked inside a form control.
    void EditGridText();
    CDS_RVObject* PickedText();
    // The object picked inside a form control that has content; null when none is.
    CDS_RVObject* PickedInnerObject();
    bool DeleteInnerObject();
    // The answer of the SQL painter that works on the current control's SELECT.
    void Answer(const tagPDVReply& reply) { ReceiveStatement(m_sqlPainter, reply); }
    void PickInnerObject(CDS_Object& control, const std::wstring& name);
    // Runs the Master/Detail Relationship dialog on the form's master and detail.
    void RelateMasterAndDetail();
    // The form's master and detail, when both have content; else nulls.
    std::pair<CDS_Object*, CDS_Object*> MasterAndDetail();

    // Gives a form control a source it had before, as undo and redo do. False, after a message, when the engine
    // refuses it.
    bool RestoreSource(CDS_Object& control, const std::wstring& source);
    static std::wstring SourceOf(HWND window);
    // The style bar's colour, font and border for the object picked inside a form control. False when none is
    // picked, so that the selection takes them.
    void ColorInside(CDS_Object& object, DWORD color, bool textColor) override;
    bool FontInnerObject(const LOGFONTW& font);
    bool BorderInnerObject(CommandId command);
    // Brings the picked object in front of the others of its control, or sends it behind them. False when none is
    // picked, so that the selection is moved.
    bool ReorderInnerObject(bool toFront);
    // The objects selected inside the form controls, in the order of selecting.
    std::vector<CDS_RVObject*> SelectedFormObjects();
    // Moves or sizes one object inside a form control by the step; false for a grid's, which the grid places.
    bool NudgeObject(CDS_RVObject& inner, POINT step, bool sizing);
    // The selected controls that hold none of the objects selected inside form controls.
    ObjectList ControlsBesideInner();
    void Reorder(CDS_RVObject& inner, bool toFront);
    // The colours that the object shows, and new ones for it (on a grid for every object of its kind, and for the
    // band behind them).
    form::ObjectColors ColorsOf(const CDS_RVObject& inner);
    bool SetColors(CDS_RVObject& inner, const form::ObjectColors& colors);
    // On a grid every object of the kind gets the border.
    void SetBorder(CDS_RVObject& inner, int border);
    // Destroys an object inside a form control; a grid's column takes its heading (the text at its x) with it.
    void DeleteInside(CDS_RVObject& inner);
    // The object, when it lies inside a form control that has content; else null.
    CDS_RVObject* FormObject(CDS_Object* object);
    // Applied with the control's redraw off and painted once afterwards; marks the form changed; one undo step.
    // False when the control refuses it.
    bool ApplyToInner(CDS_RVObject& inner, const std::wstring& statement);
    // On a grid, every object of the kind of the one given, else that object alone.
    std::vector<std::wstring> ReachedBy(const CDS_RVObject& inner);
    void ShowFormControlMenu();
    // A freeform control spans the painted window's inside and half its height, or stands one pixel square while a
    // plain grid fills the sheet; its detail band is as high as it. Only its window moves: its stored place stays,
    // and so does the engine's mark of a change.
    void FitToWindow(const CDS_Object& control, const FormRecord& record);
    // The style bar shows the font and colours of the object picked inside a form control.
    void ShowInnerStyle();
    // Turns a yes-or-no criteria setting of the picked column over ("criteria.required", "criteria.override_edit").
    void ToggleCriteria(const wchar_t* setting);
    void ToggleCriteria(CDS_RVObject& column, const wchar_t* setting);
    // Whether that setting of the picked column is on; empty while no column is picked.
    std::optional<bool> CriteriaSetting(const wchar_t* setting);
    // The columns of a freeform control that have a place in the tab order are numbered again by tens, in their
    // order, when the tab order is set.
    void RenumberColumnTabOrder();
    // The tab values of the columns of every freeform control are written into its object as one statement.
    void WriteColumnTabOrder();
    // Takes over what the engine says of the form controls' objects: one changed on its own, through the
    // properties view or the control's own dialogs, marks the form changed.
    void SyncModified();
    // Each form control shows the form's type in the properties view; a freeform one, when the form has no plain
    // grid, shows it for the window too.
    void AttachTypes();

    // Makes the table the one that the control's Update writes to, with its key; refused, with a message to the
    // owner when one is given, for a table whose key the control does not read whole.
    bool SetUpdateTable(CDS_Object& control, const std::wstring& table, HWND owner);

    // Records the edit just made to a form control, from the source it had before, as one undo step.
    void RecordEdit(CDS_Object& control, const std::wstring& before, TextId description);
    // Applies the statement to the control with its redraw off and paints it once, then marks the painter modified
    // and records the edit as one undo step; false when the control refuses it, which a box on the owner (or on the
    // active window) shows.
    bool ApplyEdit(CDS_Object& control, const std::wstring& statement, TextId description, HWND owner = nullptr);

private:
    LRESULT Initialize() override;
    void Terminate() override;
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    TextId QuestionCaption() const override;
    void UpdateMenus() override;

    bool EnsureConnection();
    void OpenKeptEntry();
    bool WaitsForLibrary() const;
    int SessionLibraries() const;
    void OnLibraryWait();
    void NewFromStyle();
    void ClearRelation();
    bool ResolvesDataObject(HWND control) const;
    void AttachFormControls();
    void ForgetRecords();
    static void DetachRecord(const CDS_Object& object);
    bool HasFormControl() const;
    // The window of a plain grid form fills the painter, less room for the scroll bars.
    void FitWindowToPainter();
    // False when the user cancels the choice of master or detail.
    bool ChooseCurrent(bool askMasterOrDetail = false);
    void EditDataSource();
    void AbandonNewForm();
    std::optional<std::wstring> StatementFromQuery();
    std::optional<std::wstring> QuickSelect(bool multiTable);
    CDS_Object* FirstFormControl(int kindBits) const;
    CDS_Object* LastFormControl(int kindBits) const;
    CDS_Object* CriteriaControl() const;
    bool HasPlainGrid() const;
    void BuildBesideGrid(CDS_Object& grid, const std::wstring& select,
                         const std::vector<form::SelectArgument>& arguments, const std::wstring& table);
    bool BuildNewForm(const std::wstring& statement, const std::optional<std::wstring>& detailStatement);
    void OpenSqlPainter(const std::wstring& select);
    void ReceiveStatement(HWND sender, const tagPDVReply& reply);
    // The SQL of a KZSELECT text; empty, after a message, when it cannot be read.
    std::optional<std::wstring> SqlOf(const std::wstring& select);
    // Gives a control a new SELECT and keeps what it shows.
    void ReplaceSelect(CDS_Object& control, const std::wstring& select);
    // What a new SELECT must not take from a form control: the table that its Update writes to and its columns'
    // code tables.
    struct CodeTable {
        std::wstring column;
        std::wstring values;
        bool spinOff = false; // an edit mask that does not spin
    };
    struct UpdateSettings {
        std::optional<std::wstring> table; // empty when the control had none
        std::vector<CodeTable> codeTables;
    };
    UpdateSettings KeepUpdateSettings(CDS_Object& control);
    void RestoreUpdateSettings(CDS_Object& control, const UpdateSettings& kept);
    static std::vector<std::wstring> InnerObjectNames(HWND control);
    bool PutSource(CDS_Object& control, const std::wstring& source, bool generated);
    std::wstring NewObjectFont(const std::wstring& object) const;
    void WarnUnlessUpdatable(HWND control);
    std::wstring StyleSpecFor(const CDS_Object& control, int kind) const;
    void WriteOpenScript();
    // Whether a control of the form retrieves rows when it opens.
    bool RetrievesRows();
    bool WriteTempObjects();
    void DeleteTempObject(FormRecord& record);
    void DeleteTempObjects();

    // The form as a painted document: what its controls changed counts, and the question names it by its name alone.
    BOOL KZ_CALL IsModified() override;
    HRESULT KZ_CALL GetTitle(IKZ_String** title) override;
    HRESULT KZ_CALL Save(BOOL askName, CommitOutcome* outcome) override;
    // Asks about saving the changed form, in the form's own words.
    bool MayClose(UINT buttons);
    bool Save(bool saveAs);
    void Run();

    int Message(UINT type, TextId text, const std::wstring& argument = {}) const;

    ComPtr<CKZWS_FormExtraProps> m_extraProps;
    EntryPtr m_keptEntry;
    std::map<const CDS_Object*, FormRecord> m_records;
    CDS_Object* m_current = nullptr;
    int m_defaultDataSource = 0;
    int m_chosenDataSource = 0;
    size_t m_chosenStyle = 0;
    std::optional<std::vector<FormStyle>> m_styles;
    std::wstring m_scannedLibrary;
    std::vector<HICON> m_styleIcons;
    std::vector<HICON> m_sourceIcons;
    HWND m_sqlPainter = nullptr; // the sheet that works on the current control's SELECT
    // Tab-order mode: the column being numbered, the digits typed for it, and each control's source when the mode
    // began, so that leaving it is one undo step.
    struct TabColumn {
        const CDS_Object* control = nullptr;
        std::wstring name;
    };
    TabColumn m_tabColumn;
    std::wstring m_tabDigits;
    std::map<const CDS_Object*, std::wstring> m_tabOrderBefore;
    void BeginColumnTabOrder();
    bool m_building = false;
    std::optional<ChosenColumn> m_chosenColumn;
    std::optional<form::FormAction> m_chosenAction;
    bool m_fillsSheet = false; // the painted window was fitted to the painter for its plain grid
};

// Applies a modify statement to a form control. An error is shown as the engine gave it, then the statement, each in
// a box of its own over the owner (the active window when none is given); false then.
bool ApplyModify(HWND control, const std::wstring& statement, HWND owner = nullptr);

// The settings for new objects inside form controls ("new_form_text_color" and the like); empty when unset.
std::wstring ProfileText(const wchar_t* key);
// The colour that such a setting gives, else the one given.
unsigned long ProfileColor(const wchar_t* key, unsigned long otherwise);

// Lets the user choose what a button of the form does when it is clicked.
INT_PTR RunActionDialog(CKZWS_FormPainter& painter, CDS_Object& button);

// Sets the height of the detail band (rows) or of the header band of a form control.
// The band is the detail when the picked object is a column, else the header.
INT_PTR RunBandHeightDialog(CKZWS_FormPainter& painter, CDS_Object& control, const CDS_RVObject* current);

// Asks whether the master (IDYES) or the detail (IDNO) is meant; IDCANCEL when neither.
INT_PTR RunDataSourceChoice(CKZWS_FormPainter& painter);

// Runs the New Form dialog; IDOK when a style and a data source were chosen, which the painter then holds.
INT_PTR RunNewFormDialog(CKZWS_FormPainter& painter);

// The library of the standard styles, beside the product.
std::wstring StandardStyleLibrary();

} // namespace kz
