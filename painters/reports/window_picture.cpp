// A line drawing of a window or visual user object as it is laid out in the painter: frame, title and menu bar,
// scroll bars and every control as a simple figure with its text.

#include "painters/reports/window_picture.h"

#include "kz/runtime/objects.h"
#include "kz/runtime/session.h"
#include "kz/runtime/system_types.h"
#include "kz/shell/util.h"
#include "painters/reports/property_lines.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

using namespace systype;

constexpr int kPictureFontSlot = 2;
constexpr int kPictureFontSize = 100;

// Controls draws these in its first pass. Rectangle needs its namespace because the Windows
// headers have a function of that name.
bool IsFigure(TypeId type)
{
    return type == Line || type == Oval || type == systype::Rectangle || type == RoundRectangle;
}

// Draws with the print job's boxes, segments and texts. DefineFont must come first, since it sets
// the sizes the other methods measure with, and Place next, since it sets the scale and the frame
// that controls are laid out in; Finish comes last. Controls, Draw and Nested call one another for
// controls inside controls.
class PictureDrawer {
public:
    PictureDrawer(ReportRun& run, ObjectReport& object) : m_run(run), m_object(object), m_job(run.Job()) {}

    void DefineFont()
    {
        wchar_t face[64] = L"";
        // Uses the face from the user's profile; with none set, a fixed-pitch Courier takes its
        // place.
        KZ_UtilGetProfStr(nullptr, L"library", L"NormalFont", L"", face, 64);
        if (*face)
            shr_PrintDefineFont(m_job, kPictureFontSlot, face, kPictureFontSize, 0, 0, 0, FALSE, FALSE);
        else
            shr_PrintDefineFont(m_job, kPictureFontSlot, L"Courier 17cpi", kPictureFontSize, FW_NORMAL, FIXED_PITCH,
                                FF_MODERN, FALSE, FALSE);
        m_fontHeight = shr_PrintSelectFont(m_job, kPictureFontSlot);
        // At least 1, so that boxes and scroll bars keep some width. m_b is one and a half lines,
        // the height of a title bar and the width of the frame's scroll bars: with m_h 20 it is
        // 30.
        m_h = std::max(shr_PrintLineHeight(m_job), 1);
        m_b = m_h + m_h / 2;
    }

    int FontHeight() const { return m_fontHeight; }

    // The object's frame, in page units, below the current position; smaller when it would not fit the page.
    void Place(RuntimeObject* instance)
    {
        const PropertyPrinter fields(m_run, instance, m_object.kind);
        const int x = static_cast<int>(fields.Integer(L"X"));
        const int y = static_cast<int>(fields.Integer(L"Y"));
        const int width = static_cast<int>(fields.Integer(L"Width"));
        const int height = static_cast<int>(fields.Integer(L"Height"));
        const int pageHeight = shr_PrintGetMetric(m_job, PrintMetric::PageHeight);
        // Converts afresh at each call, so the result follows the scale that the loop below has
        // just set. The height includes the current position and two lines to spare.
        const auto fits = [&] {
            return shr_PrintToDevice(m_job, x + width, PrintAxis::Horizontal) <= m_run.PageWidth()
                   && shr_PrintToDevice(m_job, y + height, PrintAxis::Vertical) + shr_PrintGetY(m_job) + 2 * m_h
                          <= pageHeight;
        };
        // Starts from 300, the scale that Finish restores, and goes down in steps of 20: 280, 260
        // and so on to 20. An object that does not fit even at 20 is drawn at that scale.
        for (int scale = 300; scale > 20 && !fits(); scale -= 20)
            shr_PrintSetScale(m_job, scale - 20);
        const int left = shr_PrintToDevice(m_job, x, PrintAxis::Horizontal);
        const int top = shr_PrintToDevice(m_job, y, PrintAxis::Vertical) + shr_PrintGetY(m_job) + m_h;
        // Computed after the loop, so that it uses the final scale. The controls are placed
        // against this rectangle.
        m_object.picture = {left, top, left + shr_PrintToDevice(m_job, width, PrintAxis::Horizontal),
                            top + shr_PrintToDevice(m_job, height, PrintAxis::Vertical)};
    }

    void Box(const RECT& rect)
    {
        // The print rectangle takes a width and a height, not the right and bottom edges.
        const PrintRect box{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        shr_PrintBox(m_job, &box, 1);
    }

    void Segment(int x1, int y1, int x2, int y2) { shr_PrintSegment(m_job, {x1, y1}, {x2, y2}, 1); }

    void Centred(const std::wstring& text, const RECT& rect)
    {
        if (text.empty())
            return;
        int x = rect.left + (rect.right - rect.left - shr_PrintTextWidth(m_job, text.c_str())) / 2;
        int y = rect.top + (rect.bottom - rect.top - m_h) / 2;
        // Text wider or higher than the rectangle starts at its edge instead of outside it:
        // between 100 and 200, a width of 60 gives x 120, but a width of 140 would give 80 and is
        // moved to 100.
        if (x < rect.left + 1)
            x = rect.left;
        if (y < rect.top + 1)
            y = rect.top;
        shr_PrintTextAt(m_job, text.c_str(), x, y, -1);
    }

    // A title centred between two edges, as the window's title bar has it.
    void Title(const std::wstring& text, int leftEdge, int rightEdge, int y)
    {
        if (text.empty())
            return;
        const int width = shr_PrintTextWidth(m_job, text.c_str());
        // Centred when a line height stays free on both sides, otherwise begun one line height in.
        // With edges 100 and 500, m_h 20 and a width of 200, x is 200.
        const int x =
            width < rightEdge - leftEdge - 2 * m_h ? leftEdge + (rightEdge - width - leftEdge) / 2 : leftEdge + m_h;
        shr_PrintTextAt(m_job, text.c_str(), x, y, -1);
    }

    // The line under the title (when `across`), the boxes' edges, and the title centred between them.
    void TitleBar(const RECT& frame, bool across, bool controlMenu, bool maxBox, bool minBox, const std::wstring& title)
    {
        int leftEdge = frame.left;
        int rightEdge = frame.right;
        if (across)
            Segment(frame.left, frame.top + m_b, frame.right, frame.top + m_b);
        if (controlMenu) {
            Segment(frame.left + m_b, frame.top, frame.left + m_b, frame.top + m_b);
            leftEdge = frame.left + m_b;
        }
        // The right edge moves inwards box by box, so the order matters: with the frame ending at
        // 500 and m_b 30, the maximize box begins at 470 and the minimize box at 440. The title is
        // centred in what is left.
        if (maxBox) {
            rightEdge -= m_b;
            Segment(rightEdge, frame.top, rightEdge, frame.top + m_b);
        }
        if (minBox) {
            rightEdge -= m_b;
            Segment(rightEdge, frame.top, rightEdge, frame.top + m_b);
        }
        Title(title, leftEdge, rightEdge, frame.top + m_h / 3);
    }

    void MenuBar(const RECT& frame, const std::wstring& menuName)
    {
        // Three line heights are two bars of one and a half: the title's and the menu's. With m_h
        // 20 the line is at 60, the title's text at 6 and the menu's at 36.
        Segment(frame.left, frame.top + 3 * m_h, frame.right, frame.top + 3 * m_h);
        Title(menuName, frame.left, frame.right, frame.top + m_h / 3 + m_h + m_h / 2);
    }

    void ScrollBars(const RECT& frame, int titleArea, bool horizontal, bool vertical)
    {
        if (horizontal) {
            Segment(frame.left, frame.bottom - m_b, frame.right, frame.bottom - m_b);
            Segment(frame.left + m_b, frame.bottom - m_b, frame.left + m_b, frame.bottom);
            // With both bars the end box moves in by another m_b, which leaves the corner to
            // neither: for a right edge of 500 and m_b 30 it begins at 440 instead of 470.
            const int right = frame.right - (vertical ? 2 * m_b : m_b);
            Segment(right, frame.bottom - m_b, right, frame.bottom);
        }
        if (vertical) {
            // The vertical bar starts below the title and menu bars, whose height the caller
            // passes.
            const int top = frame.top + titleArea;
            Segment(frame.right - m_b, top, frame.right - m_b, frame.bottom);
            Segment(frame.right - m_b, top + m_b, frame.right, top + m_b);
            const int bottom = frame.bottom - (horizontal ? 2 * m_b : m_b);
            Segment(frame.right - m_b, bottom, frame.right, bottom);
        }
    }

    void Controls(RuntimeObject* parent, const wchar_t* arrayField, bool firstOnly)
    {
        const std::vector<RuntimeObject*> children = ChildrenOf(m_run, parent, arrayField);
        const size_t count = firstOnly ? std::min<size_t>(children.size(), 1) : children.size();
        // Two passes over the same children: lines, ovals and rectangles first, everything else
        // after them, so that a figure behind other controls does not cover their text.
        for (const bool figures : {true, false})
            for (size_t at = 0; at < count && !m_run.Cancelled(); ++at) {
                const ReportControl control = DescribeControl(m_run, m_object, children[at]);
                if (IsFigure(control.typeCode) == figures)
                    Draw(control);
            }
    }

    void Draw(const ReportControl& control)
    {
        const PropertyPrinter fields(m_run, control.instance, m_object.kind);
        const RECT& r = control.rect;
        const int middle = (r.top + r.bottom) / 2;
        const std::wstring text = fields.Text(L"Text");
        // Also reached by nested controls, so Finish knows the lowest edge of all that was drawn,
        // even where a control hangs out of the frame.
        m_lowest = std::max<int>(m_lowest, r.bottom);
        switch (control.typeCode) {
        case UserObject: {
            Box(r);
            const bool vertical = fields.Integer(L"VScrollBar") != 0;
            const bool horizontal = fields.Integer(L"HScrollBar") != 0;
            if (vertical) {
                Segment(r.right - m_h, r.top, r.right - m_h, r.bottom);
                Segment(r.right - m_h, r.top + m_h, r.right, r.top + m_h);
                // As in ScrollBars, the end box moves in when there are two bars, but these bars
                // are one line height wide and not m_b.
                const int bottom = r.bottom - (horizontal ? 2 * m_h : m_h);
                Segment(r.right - m_h, bottom, r.right, bottom);
            }
            if (horizontal) {
                Segment(r.left, r.bottom - m_h, r.right, r.bottom - m_h);
                Segment(r.left + m_h, r.bottom - m_h, r.left + m_h, r.bottom);
                const int right = r.right - (vertical ? 2 * m_h : m_h);
                Segment(right, r.bottom - m_h, right, r.bottom);
            }
            Nested(control, L"Control", false);
            break;
        }
        case systype::Ravelin: {
            // A window of its own in small: title bar, its data object's name and scroll bars.
            Box(r);
            const bool titleBar = fields.Integer(L"TitleBar") != 0;
            const std::wstring dataObject = fields.Text(L"DataObject");
            TitleBar(r, titleBar, fields.Integer(L"ControlMenu") != 0, fields.Integer(L"MaxBox") != 0,
                     fields.Integer(L"MinBox") != 0, dataObject);
            // The bar starts below the title strip only if that strip was drawn.
            ScrollBars(r, titleBar ? m_b : 0, fields.Integer(L"HScrollBar") != 0, fields.Integer(L"VScrollBar") != 0);
            break;
        }
        case PictureButton: {
            Box({r.left - 1, r.top - 1, r.right + 2, r.bottom + 1});
            shr_PrintPicture(nullptr, m_job, fields.Text(L"PictureName").c_str(), r.left + 10, r.top + 10,
                             r.right - r.left - 10, r.bottom - r.top - 10);
            const int width = shr_PrintTextWidth(m_job, text.c_str());
            const std::wstring across = fields.Text(L"HTextAlign");
            const std::wstring down = fields.Text(L"VTextAlign");
            // The text starts a quarter line from the left. Centre and right alignment apply only
            // when the text is narrower than the button; otherwise its beginning would fall
            // outside on the left.
            int x = r.left + m_h / 4;
            if (width < r.right - r.left) {
                if (StartsWithNoCase(across, L"center"))
                    x = r.left + (r.right - r.left - width) / 2;
                else if (StartsWithNoCase(across, L"right"))
                    x = r.right - m_h / 4 - width;
            }
            // This is the middle of the text line; half a line is taken off when it is printed.
            // For "top" the text thus begins half a line below the button's upper edge.
            const int y = StartsWithNoCase(down, L"top")      ? r.top + m_h
                          : StartsWithNoCase(down, L"bottom") ? r.bottom - m_h
                                                              : middle;
            shr_PrintTextAt(m_job, text.c_str(), x, y - m_h / 2, -1);
            break;
        }
        case Picture:
        case PictureHyperLink:
            // The outline stands in for a picture that could not be printed; a negative result
            // says so.
            if (shr_PrintPicture(nullptr, m_job, fields.Text(L"PictureName").c_str(), r.left + 10, r.top + 10,
                                 r.right - r.left - 10, r.bottom - r.top - 10)
                < 0)
                Box(r);
            break;
        case StaticText:
        case StaticHyperLink: {
            if (fields.Integer(L"Border"))
                Box(r);
            const int width = shr_PrintTextWidth(m_job, text.c_str());
            const std::wstring alignment = fields.Text(L"Alignment");
            int x = r.left + m_h / 4;
            if (width < r.right - r.left) {
                if (StartsWithNoCase(alignment, L"center"))
                    x = r.left + (r.right - r.left - width) / 2;
                else if (StartsWithNoCase(alignment, L"right"))
                    x = r.right - m_h / 4 - width;
            }
            shr_PrintTextAt(m_job, text.c_str(), x, middle - m_h / 2, -1);
            break;
        }
        case CheckBox:
        case RadioButton: {
            const bool leftText = fields.Integer(L"LeftText") != 0;
            // A mark one line high, centred on the control's height, at the right edge when the
            // text is on the left and at the left edge otherwise.
            const PrintRect mark{leftText ? r.right - m_h : r.left, middle - m_h / 2, m_h, m_h};
            if (control.typeCode == CheckBox)
                shr_PrintBox(m_job, &mark, 1);
            else
                shr_PrintEllipse(m_job, &mark, 1);
            shr_PrintTextAt(m_job, text.c_str(), leftText ? r.left : r.left + m_h + m_h / 2, middle - m_h / 2 + m_h / 5,
                            -1);
            break;
        }
        case CommandButton: {
            const PrintRect button{r.left, r.top, r.right - r.left, r.bottom - r.top};
            shr_PrintRoundRect(m_job, &button, 100, 100, 1);
            Centred(text, r);
            break;
        }
        case DropDownListBox:
        case DropDownPictureListBox:
            // Drawn closed: one box of height m_b, however tall the control's rectangle is, with
            // the arrow's strip at its right.
            Box({r.left, r.top, r.right, r.top + m_b});
            Segment(r.right - m_h, r.top, r.right - m_h, r.top + m_b);
            break;
        case GroupBox: {
            const int y = r.top + m_h / 2 + m_h / 4;
            // The outline starts behind the text, runs clockwise and stops before the text,
            // leaving a gap for it. With left 100, m_h 20 and a text 80 wide it starts at 210 and
            // ends at 110, and the text fills 120 to 200. An empty text starts at the corner, so
            // the frame closes.
            const int start = text.empty() ? r.left : r.left + m_h + shr_PrintTextWidth(m_job, text.c_str()) + m_h / 2;
            const POINT frame[] = {{start, y},         {r.right, y}, {r.right, r.bottom},
                                   {r.left, r.bottom}, {r.left, y},  {r.left + m_h / 2, y}};
            shr_PrintLine(m_job, frame, 6, 1);
            shr_PrintTextAt(m_job, text.c_str(), r.left + m_h, r.top + m_h / 2, -1);
            break;
        }
        case HScrollBar:
            Box(r);
            // The arrow boxes are squares with the bar's own height as their side; the vertical
            // bar below does the same with its width.
            Segment(r.left + (r.bottom - r.top), r.top, r.left + (r.bottom - r.top), r.bottom);
            Segment(r.right - (r.bottom - r.top), r.top, r.right - (r.bottom - r.top), r.bottom);
            break;
        case VScrollBar:
            Box(r);
            Segment(r.left, r.top + (r.right - r.left), r.right, r.top + (r.right - r.left));
            Segment(r.left, r.bottom - (r.right - r.left), r.right, r.bottom - (r.right - r.left));
            break;
        case Line: {
            // A line is drawn from its own begin and end points and not from the control's
            // rectangle. They count from the frame, so its corner and the title area are added.
            const auto at = [&](const wchar_t* field, PrintAxis axis) {
                return shr_PrintToDevice(m_job, static_cast<int>(fields.Integer(field)), axis);
            };
            const int left = m_object.picture.left;
            const int top = m_object.picture.top + m_object.titleArea;
            Segment(left + at(L"BeginX", PrintAxis::Horizontal), top + at(L"BeginY", PrintAxis::Vertical),
                    left + at(L"EndX", PrintAxis::Horizontal), top + at(L"EndY", PrintAxis::Vertical));
            break;
        }
        case ListBox:
        case PictureListBox:
            Box(r);
            Segment(r.right - m_h, r.top, r.right - m_h, r.bottom);
            Segment(r.right - m_h, r.top + m_h, r.right, r.top + m_h);
            Segment(r.right - m_h, r.bottom - m_h, r.right, r.bottom - m_h);
            break;
        case Oval: {
            const PrintRect oval{r.left, r.top, r.right - r.left, r.bottom - r.top};
            shr_PrintEllipse(m_job, &oval, 1);
            break;
        }
        case RoundRectangle: {
            const PrintRect round{r.left, r.top, r.right - r.left, r.bottom - r.top};
            shr_PrintRoundRect(m_job, &round, control.cornerWidth, control.cornerHeight, 1);
            break;
        }
        case Tab:
            Box(r);
            Centred(text, r);
            // Only the first page is drawn; the pages share one area and would print over one
            // another.
            Nested(control, L"Control", true);
            break;
        default:
            Box(r);
            Centred(text, r);
            break;
        }
    }

    // Moves the print position two lines below the lowest of the picture and its controls.
    void Finish()
    {
        const int bottom = std::max<int>(m_lowest, m_object.picture.bottom);
        // Printing a blank at the bottom moves the print position there, from which the line
        // breaks below go on.
        shr_PrintTextAt(m_job, L" ", 0, bottom, 0);
        m_run.Text(L"\r\n\n");
        const int y = shr_PrintGetY(m_job);
        // Keeps the text that follows from starting at or above the bottom of the picture.
        shr_PrintTextAt(m_job, L" ", 0, y > m_object.picture.bottom ? y : m_object.picture.bottom + m_h, 0);
        // Place may have reduced the scale; without this the rest of the report, and the next
        // picture's first fit test, would use the reduced one.
        shr_PrintSetScale(m_job, 300);
    }

private:
    // The controls of a user object or the pages of a tab, placed inside the control.
    void Nested(const ReportControl& control, const wchar_t* field, bool firstOnly)
    {
        // The frame and title area belong to the shared report object. They are replaced while the
        // inner controls are laid out and put back afterwards; otherwise the siblings drawn next
        // would be placed against this control.
        const RECT picture = m_object.picture;
        const int titleArea = m_object.titleArea;
        m_object.picture = {control.rect.left, control.rect.top, control.rect.right, control.rect.bottom};
        m_object.titleArea = 0;
        Controls(control.instance, field, firstOnly);
        m_object.picture = picture;
        m_object.titleArea = titleArea;
    }

    ReportRun& m_run;
    ObjectReport& m_object;
    PrintJob* m_job;
    int m_fontHeight = 0;
    int m_h = 1;
    int m_b = 1;
    int m_lowest = 0;
};

} // namespace

// Gives the objects in the parent's array field, in array order. A missing field or array gives an
// empty vector, and empty elements are left out, so a position here need not match the array
// index.
std::vector<RuntimeObject*> ChildrenOf(ReportRun& run, RuntimeObject* parent, const wchar_t* arrayField)
{
    std::vector<RuntimeObject*> children;
    tagVariableInfo* field = vm_ObjectFindField(run.Session(), parent, arrayField);
    int count = 0;
    RuntimeArray* array = field ? vm_ObjectGetArray(run.Session(), parent, field->id, &count) : nullptr;
    // The field information is released only after its id has been used to fetch the array.
    vm_MemFree(run.Session(), field);
    // The runtime's arrays count from 1, so the last element is `count` itself.
    for (int number = 1; array && number <= count; ++number) {
        const tagValueCell cell = vm_ArrayGetElement(run.Session(), array, number);
        if (cell.object && !cell.isNull)
            children.push_back(cell.object);
    }
    return children;
}

void DrawObjectPicture(ReportRun& run, ObjectReport& object, const PictureFrame& frame)
{
    PictureDrawer drawer(run, object);
    drawer.DefineFont();
    drawer.Place(object.instance);
    const int f = drawer.FontHeight();
    // Must be set before the scroll bars and controls are drawn, since both are placed below it.
    // With a font height of 20 it is 30 for a title bar and 60 with a menu bar as well; without a
    // title bar it is 0, even if there is a menu name.
    object.titleArea = frame.titleBar ? (frame.menuName.empty() ? f + f / 2 : 2 * (f + f / 2)) : 0;
    drawer.Box(object.picture);
    if (frame.titleBar) {
        drawer.TitleBar(object.picture, true, frame.controlMenu, frame.maxBox, frame.minBox, frame.title);
        if (!frame.menuName.empty())
            drawer.MenuBar(object.picture, frame.menuName);
    }
    drawer.ScrollBars(object.picture, object.titleArea, frame.horizontalScrollBar, frame.verticalScrollBar);
    drawer.Controls(object.instance, L"Control", false);
    drawer.Finish();
}

// Draws an object that is itself a single control, without window frame or title bar.
void DrawControlPicture(ReportRun& run, ObjectReport& object)
{
    PictureDrawer drawer(run, object);
    drawer.DefineFont();
    drawer.Place(object.instance);
    ReportControl control = DescribeControl(run, object, object.instance);
    // The object is not inside a parent here, so the frame from Place becomes its rectangle.
    control.rect = object.picture;
    drawer.Draw(control);
    drawer.Finish();
}

} // namespace kz
