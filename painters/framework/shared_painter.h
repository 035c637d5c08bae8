#pragma once

#include "kz/painters/reports.h"
#include "kz/painters/surface.h"
#include "painters/framework/code_assistant_frame.h"
#include "painters/framework/painter.h"
#include "painters/surface/geometry.h"
#include "support/handles.h"

#include <string>

namespace kz {

struct tagPDVReply;

// The base of the painters that edit an object on a design surface or share its frame: window, user object,
// application and menu. It is the surface's context too.
class CKZWS_SharedPainter : public ComExtension<CKZWS_Painter, IKZWS_Surface, IKZ_PaintedDocument>,
                            public SurfaceContext {
public:
    CKZWS_SharedPainter(tagThis* owner, PainterKind kind);

    SurfaceContext* KZ_CALL GetSurface() override { return this; }
    IKZ_ServiceTable* KZ_CALL GetServices() override { return services; }
    CDS_Object* KZ_CALL GetMainObject() override { return document.Main(); }
    int KZ_CALL GetControlCount() override { return static_cast<int>(document.Count()); }
    CDS_Object* KZ_CALL GetControl(int index) override;
    int KZ_CALL GetSelectedCount() override
    {
        return static_cast<int>(selection.Count() + selection.InnerObjects().size());
    }
    CDS_Object* KZ_CALL GetSelected(int index) override;
    int KZ_CALL GetNonVisualCount() override;
    IMT_TypeQuery* KZ_CALL GetNonVisual(int index) override;
    HBITMAP KZ_CALL GetArrangingPicture(CommandId command) override;
    void KZ_CALL PlaceNext(CommandId tool, OleObject* chosen) override;
    CDS_Object* KZ_CALL GetPickedInner() override { return selection.Inner(); }
    // The painted object as a document; the question names it with QuestionCaption.
    BOOL KZ_CALL IsModified() override { return document.Main() && document.Modified(); }
    HRESULT KZ_CALL GetTitle(IKZ_String** title) override;
    HRESULT KZ_CALL GetQuestionCaption(IKZ_String** caption) override;
    HRESULT KZ_CALL Save(BOOL askName, CommitOutcome* outcome) override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The value under "Layout\Default" that keeps this kind of painter's panes, and the panes that it starts with.
    struct LayoutInfo {
        const wchar_t* valueName;
        const wchar_t* defaultLayout;
    };
    LayoutInfo GetLayoutInfo() const;
    // Where the panes are kept when the sheet closes: a user object's by its painted object being non-visual.
    const wchar_t* StoredLayoutName() const;

    // Called by the save once the painted object has its name and library, before its source is written: `final`
    // for a save into the library, else for a run. False stops the save.
    virtual bool StoreDataObjects(bool /*final*/) { return true; }
    // Called when a click places the current tool, with the point in the surface's pixels; true when the painter
    // has placed it itself.
    virtual bool PlaceTool(POINT /*point*/) { return false; }
    // An arrow key that moves the selection by the step given, or with `sizing` sizes it; true when the painter has
    // moved something of its own instead.
    virtual bool NudgeInside(POINT /*step*/, bool /*sizing*/) { return false; }
    // The button went down on an object picked inside a control, at a point of the control's client area; true when
    // the painter has tracked the mouse itself (a drag that moves or sizes the object), so the control stays put.
    virtual bool PressInside(CDS_Object& /*inner*/, POINT /*point*/) { return false; }
    // In tab-order mode: a click at a point of the surface that picks an object inside a control (true, the painter
    // numbers it), a key that gives the picked one its number (true when taken), and the numbers drawn over the
    // controls that hold such objects.
    virtual bool TabOrderClickInside(POINT /*point*/) { return false; }
    virtual bool TabOrderKeyInside(UINT /*key*/) { return false; }
    virtual void DrawTabOrderInside() {}
    // The objects inside controls that the Tab key reaches in tab-order mode, with their numbers, control by control;
    // the one picked now; and picking one (a stop without a control drops the pick).
    struct InnerTabStop {
        const CDS_Object* control = nullptr;
        std::wstring name;
        int value = 0;
    };
    virtual std::vector<InnerTabStop> TabStopsInside() const { return {}; }
    virtual std::optional<InnerTabStop> TabStopPickedInside() const { return std::nullopt; }
    virtual void PickTabStopInside(const InnerTabStop& /*stop*/) {}
    // The painted window has been given its size, or another one.
    virtual void PaintedWindowResized() {}
    // The objects inside a control that are selected in its place (Select All, the rubber band), when it is a
    // control whose objects are placed one by one; otherwise none, and the control is selected itself.
    virtual std::optional<ObjectList> InnerObjectsOf(CDS_Object& /*control*/) { return std::nullopt; }
    // Where an object inside a control lies, in the pixels of the control's object (a line by its two end points),
    // and the object placed there as one step; none for an object that the painter does not place.
    virtual std::optional<Placement> InnerPlacement(const CDS_Object& /*inner*/) { return std::nullopt; }
    virtual void PlaceInside(CDS_Object& /*inner*/, const Placement& /*placement*/) {}
    // The edges of an object inside a control as its control's window shows them, in that window's client pixels.
    virtual std::optional<RECT> InnerEdgesShown(const CDS_Object& /*inner*/) { return std::nullopt; }
    // The right-button menu of a control, when the painter has one of its own for it; else 0.
    virtual UINT ControlMenu(const CDS_Object& /*control*/) const { return 0; }
    // True when the mouse and cursor messages of a control go on to the engine that shows its content (a grid form's
    // control: the engine answers for its header).
    virtual bool PassesMouseOn(const CDS_Object& /*control*/) const { return false; }
    // The left button went down on a control.
    virtual void ControlPressed(CDS_Object& /*control*/) {}
    // A colour chosen on the style bar reaches an object of the selection; what the painter's own content takes of it
    // (the fields of a form) goes there, in the same undo step.
    virtual void ColorInside(CDS_Object& /*object*/, DWORD /*color*/, bool /*textColor*/) {}

    // The painted object's library entry; empty while it is untitled.
    std::wstring ObjectName() const;

    CKZ_CodeAssistFr& CodeAssistants() const { return *m_assistants.Get(); }

    void InsertEvent();
    void InsertFunction();
    void InsertStructure();

    // These apply a choice of the style bar to the selection, or to the painted object when nothing is selected.
    void SetSelectionBorder(CommandId command);
    void SetSelectionColor(DWORD color, bool textColor);
    void SetSelectionFont(const LOGFONTW& font);
    void SetSelectionAlignment(CommandId command);
    void SetSelectionText(HWND textBox);

protected:
    LRESULT Initialize() override;
    void Terminate() override;
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    bool CanReplayHistory() const override { return !tabOrder.on; }
    virtual void UpdateMenus();
    void UpdateSaveItem();

    // Paints another object in place of the present one, and goes to the location, which may be null.
    void ShowObject(CreationMode mode, const SurfaceSource& source, const wchar_t* location = nullptr);
    // Asks "Save changes to ...?" and gives the button.
    int AskSaveChanges(TextId caption, UINT buttons, const std::wstring* subject = nullptr) const;
    // The caption of the questions about saving, such as "Window".
    virtual TextId QuestionCaption() const = 0;
    // The report of the saved object (print_kind::).
    void PrintReport(int kind) const;
    // Fills the lParam of the shell's messages that ask for the painter's context.
    void StoreContext(LPARAM place) const;
    // How a painter whose document it saves itself answers the frame's, the workspace's and the host's questions
    // before a close; the rest goes to WindowProc. The questions before a run are the painter's own.
    LRESULT AnswerCloseQuestions(UINT message, WPARAM wParam, LPARAM lParam);

    HMENU m_menu = nullptr; // of the last WM_INITMENU
    std::wstring m_captionText;

private:
    static constexpr wchar_t kShowInvisiblesKey[] = L"ShowInvisibles";

    void UpdateStyleBar();
    void UpdateBorderTool(const CDS_Object& object);
    void UpdateColorTools(const CDS_Object& object);
    void UpdateFontTools(const CDS_Object& object);
    void UpdateAlignTool(const CDS_Object& object);
    void UpdateTextTool(const CDS_Object& object);
    void UpdateAutosizeTool(const CDS_Object& object);

    void OnActivate(UINT message);
    void OnInitMenu(HMENU menu);
    void OnNcDestroy();
    void OnNotify(const NMHDR& header);
    void OnShellNotice(UINT message, WPARAM wParam, LPARAM lParam);
    void BeginPlacing(const wchar_t* className);
    void OnLinkedSheetText(HWND sender, const tagPDVReply* reply);
    bool DescribeEntry(tagLibEntry& entry);
    HWND ShowIfEdited(const tagLibEntry& entry);
    CommandId EntryPainterCommand() const;
    void DiscardObject();

    bool RunStyleCommand(CommandId command, HWND control, UINT notification);
    void RunPainterCommand(CommandId command, HWND control, UINT notification);
    void OpenSelectedScript();
    void ShowProperties();
    void ToggleShowInvisibles();
    void OnEscape();

    ComPtr<CKZ_CodeAssistFr> m_assistants;
    HWND m_partnerSheet = nullptr; // hidden while this painter works for it
    LONG_PTR m_savedWorkData = 0;
    UniquePen m_selectionPen;
    bool m_captionShowsModified = false;
    bool m_fillingTextTool = false;
};

// Opens the script, declaration section or structure that an entry URL names, at its line.
void KZWS_PainterGotoLocation(SurfaceContext& surface, const wchar_t* location);

// Turns over whether the selected columns, computed fields and texts take their height from their contents.
void KZWS_SelectionAutoHeight(CKZWS_SharedPainter& painter);

// Takes the surface down and deletes its objects.
void KZWS_SurfaceCloseLayout(SurfaceContext& surface);

} // namespace kz
