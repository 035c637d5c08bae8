// The reports of windows and user objects: the header, the picture, the object's own lines and scripts, and then
// every control with its lines and scripts.

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/system_types.h"
#include "kz/shell/util.h"
#include "painters/reports/property_lines.h"
#include "painters/reports/report_kinds.h"
#include "painters/reports/script_sections.h"
#include "painters/reports/window_picture.h"
#include "painters/surface/object_create.h"
#include "support/text.h"

namespace kz {
namespace {

using L = LineKind;

// Prints windows and user objects in a fixed order: page header, picture, heading, property lines,
// scripts and child controls, with the run's options choosing among them. An ObjectReport built at
// the start carries the instance, class and body font through these steps. DefineFonts has to run
// before Heading, which selects the bold font it defines. WriteOne and WriteChildren call each
// other to go down through tabs and their pages, and a cancel is checked between the larger steps
// and between controls.
constexpr PropertyLine kWindowLines[] = {
    {L::Integer, L"X"},
    {L::Integer, L"Y"},
    {L::Integer, L"Width"},
    {L::Integer, L"Height"},
    {L::NonZero, L"UnitsPerLine"},
    {L::NonZero, L"LinesPerPage"},
    {L::NonZero, L"UnitsPerColumn"},
    {L::NonZero, L"ColumnsPerPage"},
    {L::Flag, L"Visible"},
    {L::Flag, L"Enabled"},
    {L::Flag, L"TitleBar"},
    {L::Text, L"Title", nullptr, L"TitleBar"},
    {L::Text, L"MenuName"},
    {L::Flag, L"ControlMenu"},
    {L::Flag, L"MinBox"},
    {L::Flag, L"MaxBox"},
    {L::Flag, L"HScrollBar"},
    {L::Flag, L"VScrollBar"},
    {L::Flag, L"Resizable"},
    {L::Flag, L"Border", nullptr, nullptr, L"Resizable"},
    {L::Enumerated, L"WindowType"},
    {L::Enumerated, L"WindowState"},
    {L::Unsigned, L"BackColor"},
    {L::Text, L"Icon"},
    {L::Text, L"Pointer"},
};

// Used for custom visual user objects. A standard visual one is written as a control instead, and
// a non-visual one gets no property lines.
constexpr PropertyLine kUserObjectLines[] = {
    {L::Integer, L"X"},
    {L::Integer, L"Y"},
    {L::Integer, L"Width"},
    {L::Integer, L"Height"},
    {L::Integer, L"TabOrder"},
    {L::Flag, L"Visible"},
    {L::Flag, L"Enabled"},
    {L::Flag, L"HScrollBar"},
    {L::Flag, L"VScrollBar"},
    {L::Flag, L"DragAuto"},
    {L::Flag, L"Border"},
    {L::Text, L"Text"},
    {L::Text, L"DragIcon"},
    {L::Text, L"Pointer"},
    {L::Text, L"Tag"},
    {L::Text, L"ClassName"},
    {L::Text, L"LibraryName"},
    {L::Unsigned, L"BackColor"},
    {L::Enumerated, L"ObjectType"},
    {L::NonZeroUnsigned, L"Style"},
    {L::NonZero, L"UnitsPerLine"},
    {L::NonZero, L"LinesPerPage"},
    {L::NonZero, L"UnitsPerColumn"},
    {L::NonZero, L"ColumnsPerPage"},
};

// The variant decides which parts of a user object's report exist: picture, heading, property
// lines and children.
enum class Variant { Window, CustomVisual, NonVisual, StandardVisual };

// The font and picture fields keep their defaults here, so bodyFont stays 0 until DefineFonts has
// run.
ObjectReport MakeReport(ReportRun& run, RuntimeObject* instance, GroupId group, ClassHandle type, ReportKind kind)
{
    ObjectReport report;
    report.name = OrEmpty(vm_GroupGetName(run.Session(), group));
    report.instance = instance;
    report.group = group;
    report.type = type;
    report.kind = kind;
    return report;
}

// Slot 1 is the "NormalFont" of the profile when there is one, slot 3 the headings' bold.
void DefineFonts(ReportRun& run, ObjectReport& report, bool window)
{
    PrintJob* job = run.Job();
    // Selecting font 0 also yields the size that both definitions below take over, so the body and
    // the headings match it.
    const int size = shr_PrintSelectFont(job, 0);
    wchar_t face[32] = L"";
    KZ_UtilGetProfStr(nullptr, L"library", L"NormalFont", L"", face, 32);
    // With no face in the profile, slot 1 is not defined and the body stays on font 0.
    if (*face) {
        // The italic setting is read for windows only; a user object's body font is upright.
        const bool italic = window && KZ_UtilGetProfInt(nullptr, L"library", L"NormalFontItalic", 0) != 0;
        shr_PrintDefineFont(job, 1, face, size, 0, 0, 0, italic, FALSE);
        report.bodyFont = 1;
    }
    shr_PrintDefineFont(job, 3, L"", size, FW_BOLD, 0, 0, FALSE, FALSE);
    // The job and the run must be told the same slot. This also undoes the selection of font 0
    // made above to get the size.
    shr_PrintSelectFont(job, report.bodyFont);
    run.SetBodyFont(report.bodyFont);
}

// Needs the fonts from DefineFonts. It leaves the body font selected, so that what follows is not
// printed in bold.
void Heading(ReportRun& run, const ObjectReport& report, const wchar_t* what)
{
    RuntimeSession* session = run.Session();
    shr_PrintSelectFont(run.Job(), 3);
    // Column mode may still be on from earlier property lines, and the heading is written outside
    // it.
    run.SetColumnMode(false);
    std::wstring heading = L"\r\n\n" + std::wstring(what) + L": " + report.name;
    if (vm_ClassIsInherited(session, report.type))
        heading += L" inherited from "
                   + std::wstring(OrEmpty(vm_ClassGetName(session, vm_ClassGetAncestor(session, report.type))));
    run.Text(heading + L"\r\n");
    shr_PrintSelectFont(run.Job(), report.bodyFont);
}

// The lines stay in column mode; what follows begins a line of its own.
void PropertyLines(ReportRun& run, const ObjectReport& report, std::span<const PropertyLine> lines)
{
    run.SetColumnMode(true);
    PropertyPrinter(run, report.instance, report.kind).Print(lines);
}

void Scripts(ReportRun& run, const ObjectReport& report)
{
    PrintDeclarations(run, report.group, report.type, report.kind);
    PrintEventScripts(run, report.type, report.kind);
    run.RoomCheck(report.kind, 5);
    PrintFunctions(run, report.type, report.kind);
    PrintLocalStructures(run, report.group, report.kind);
}

void WriteChildren(ReportRun& run, const ObjectReport& report, RuntimeObject* parent, bool followTabs);

// Writes one control and, for a tab with followTabs set, what lies inside it. For a tab tab_1 with
// a page page_1 holding cb_ok, the order is tab_1, page_1, cb_ok.
void WriteOne(ReportRun& run, const ObjectReport& report, RuntimeObject* instance, bool followTabs)
{
    const ReportControl control = DescribeControl(run, report, instance);
    // The option governs just the property lines; the control is passed on for its heading either
    // way.
    WriteControl(run, control, report, run.Has(report_option::WindowObjects), HeadingForm::Nested);
    // Children of other controls are not followed, so a user object placed directly on a window is
    // written without its contents.
    if (!followTabs || control.typeCode != systype::Tab)
        return;
    // A tab's pages, and what a page holds; a tab among those has its pages followed again.
    for (RuntimeObject* page : ChildrenOf(run, instance, L"Control")) {
        if (run.Cancelled())
            return;
        const ReportControl pageControl = DescribeControl(run, report, page);
        WriteControl(run, pageControl, report, run.Has(report_option::WindowObjects), HeadingForm::Nested);
        // Pages of another type are written themselves but not entered. Passing true keeps nested
        // tabs open at further levels.
        if (pageControl.typeCode == systype::UserObject)
            WriteChildren(run, report, page, true);
    }
}

void WriteChildren(ReportRun& run, const ObjectReport& report, RuntimeObject* parent, bool followTabs)
{
    for (RuntimeObject* child : ChildrenOf(run, parent, L"Control")) {
        if (run.Cancelled())
            return;
        WriteOne(run, report, child, followTabs);
    }
}

// The title bar, its boxes, the title and the menu name are read for windows; for a user object
// they keep the defaults of PictureFrame.
PictureFrame ReadFrame(ReportRun& run, const ObjectReport& report, bool window)
{
    const PropertyPrinter fields(run, report.instance, report.kind);
    PictureFrame frame;
    frame.horizontalScrollBar = fields.Integer(L"HScrollBar") != 0;
    frame.verticalScrollBar = fields.Integer(L"VScrollBar") != 0;
    if (window) {
        frame.titleBar = fields.Integer(L"TitleBar") != 0;
        frame.controlMenu = fields.Integer(L"ControlMenu") != 0;
        frame.minBox = fields.Integer(L"MinBox") != 0;
        frame.maxBox = fields.Integer(L"MaxBox") != 0;
        frame.title = fields.Text(L"Title");
        frame.menuName = fields.Text(L"MenuName");
    }
    return frame;
}

} // namespace

void PrintWindowReport(ReportRun& run, RuntimeObject* instance, GroupId group, ClassHandle type)
{
    ObjectReport report = MakeReport(run, instance, group, type, ReportKind::Window);
    // The page header is printed in font 0, and the font that was selected before is put back
    // afterwards.
    const int current = shr_PrintGetMetric(run.Job(), PrintMetric::CurrentFont);
    shr_PrintSelectFont(run.Job(), 0);
    run.PageHeader(L"Window: " + run.DisplayName());
    shr_PrintSelectFont(run.Job(), current);
    if (run.Cancelled())
        return;
    // The picture comes before DefineFonts, so it is drawn while report.bodyFont is still 0.
    if (run.Has(report_option::WindowPicture)) {
        DrawObjectPicture(run, report, ReadFrame(run, report, true));
        if (run.Cancelled())
            return;
    }
    DefineFonts(run, report, true);
    run.RoomCheck(ReportKind::Window, 5);
    // The heading is wanted for either option, since it stands above the window's own lines and
    // above those of its controls.
    if (run.Has(report_option::WindowAttributes) || run.Has(report_option::WindowObjects))
        Heading(run, report, L"Window");
    if (run.Has(report_option::WindowAttributes))
        PropertyLines(run, report, kWindowLines);
    if (run.Has(report_option::WindowScripts))
        Scripts(run, report);
    // Not tied to an option here: WriteOne and WriteControl decide how much is printed for a
    // control.
    if (!run.Cancelled())
        WriteChildren(run, report, instance, true);
}

void PrintUserObjectReport(ReportRun& run, RuntimeObject* instance, GroupId group, ClassHandle type)
{
    ObjectReport report = MakeReport(run, instance, group, type, ReportKind::UserObject);
    RuntimeSession* session = run.Session();
    // The order of the tests matters: a class of the plain user object type is custom visual
    // without asking further, and what is neither that nor non-visual counts as standard visual.
    const Variant variant = vm_ClassGetType(session, type) == systype::UserObject ? Variant::CustomVisual
                            : KZWS_ClassIsNonVisual(run.Context(), type)          ? Variant::NonVisual
                                                                                  : Variant::StandardVisual;
    const int current = shr_PrintGetMetric(run.Job(), PrintMetric::CurrentFont);
    shr_PrintSelectFont(run.Job(), 0);
    run.PageHeader(L"User Object: " + run.DisplayName());
    shr_PrintSelectFont(run.Job(), current);
    if (run.Cancelled())
        return;
    // A non-visual object has nothing to draw. A standard visual one is drawn as a single control,
    // a custom one as a frame with its contents.
    if (run.Has(report_option::WindowPicture) && variant != Variant::NonVisual) {
        if (variant == Variant::StandardVisual)
            DrawControlPicture(run, report);
        else
            DrawObjectPicture(run, report, ReadFrame(run, report, false));
        if (run.Cancelled())
            return;
    }
    DefineFonts(run, report, false);
    run.RoomCheck(ReportKind::UserObject, 10);
    const bool headed = run.Has(report_option::WindowAttributes) || run.Has(report_option::WindowObjects);
    // A standard visual object is left out because WriteControl prints its heading further down,
    // in the top-level form.
    if (headed && variant != Variant::StandardVisual)
        Heading(run, report, L"User Object");
    if (run.Has(report_option::WindowAttributes)) {
        if (variant == Variant::CustomVisual) {
            PropertyLines(run, report, kUserObjectLines);
        } else if (variant == Variant::StandardVisual) {
            // The description is made as for a control on a window, then the type text and name
            // are replaced so that the heading names the user object itself.
            ReportControl control = DescribeControl(run, report, instance);
            control.typeText = L"User Object";
            control.name = report.name;
            // The properties are passed as wanted outright, because the attributes option was
            // tested above and the objects option does not apply to the object itself.
            WriteControl(run, control, report, true, HeadingForm::TopLevel);
        }
    }
    if (run.Has(report_option::WindowScripts))
        Scripts(run, report);
    // Only the custom variant has its child controls listed. With false, a tab among them is
    // written as one control and its pages are not followed, unlike in a window's report.
    if (variant == Variant::CustomVisual && !run.Cancelled())
        WriteChildren(run, report, instance, false);
}

} // namespace kz
