// The style bar on an object picked inside a form control: its colours, font and border go into the control's
// object. A grid keeps its columns alike: a colour or border given to one column goes to every column (a heading's to
// every heading), and the band behind them takes the background. Each change is one statement, so the control
// repaints once however many objects it touches, and one undo step.

#include "kz/devservices/undo.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/control_record.h"
#include "kz/shell/toolbars.h"
#include "painters/designobjects/ravelin_control.h"
#include "painters/designobjects/ravelin_inner.h"
#include "painters/formpainter/form_painter.h"
#include "painters/formpainter/form_text.h"
#include "painters/formpainter/object_edits.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/surface_resources.h"
#include "painters/surface/tab_order.h"
#include "support/ravelin_text.h"
#include "support/text.h"

namespace kz {
namespace {

using form::kTransparent;
using form::kTransparentValue;

// The place of a command in this table is the border number that BorderInnerObject passes on to
// form::BorderStatement: BorderNone gives 0, BorderShadowBox 1, BorderRaised 6. Reordering the
// entries would change the border that each command sets.
constexpr CommandId kBorders[] = {cmd::BorderNone,      cmd::BorderShadowBox, cmd::BorderBox,   cmd::BorderResize,
                                  cmd::BorderUnderline, cmd::BorderLowered,   cmd::BorderRaised};

// The engine's answer is read as a decimal number. An empty answer gives the caller's value; text
// that does not begin with a number reads as 0.
DWORD ColorOn(HWND control, const std::wstring& property, DWORD otherwise)
{
    const std::wstring text = RavelinValue(control, property);
    return text.empty() ? otherwise : static_cast<DWORD>(wcstoul(text.c_str(), nullptr, 10));
}

// The engine's word for an object: what its description starts with.
std::wstring KindOn(HWND control, const std::wstring& name)
{
    const std::wstring element = RavelinValue(control, name);
    // Without a parenthesis the search gives npos, so the whole text is the kind;
    // "text(band=header)" gives "text", and an empty description gives an empty kind.
    return element.substr(0, element.find(L'('));
}

// Splits the engine's tab-separated list and keeps its order, which Reorder and the renumbering of
// tab stops rely on.
std::vector<std::wstring> NamesOn(HWND control)
{
    std::vector<std::wstring> names;
    const std::wstring objects = RavelinValue(control, L"ravelin.objects");
    for (size_t start = 0; start < objects.size();) {
        // The minimum turns "not found" into the end of the text, so a last name without a tab
        // after it is taken too. With "a\t\tb" the starts are 0, 2 and 3: "a" is taken, the empty
        // piece is passed over, "b" is taken, and the next start, 5, ends the loop.
        const size_t tab = std::min(objects.find(L'\t', start), objects.size());
        if (tab > start)
            names.push_back(objects.substr(start, tab - start));
        start = tab + 1;
    }
    return names;
}

// These kinds show text: they take a font, and on a grid their background colour goes to the band
// as well.
bool IsTextLike(InnerKind kind)
{
    return kind == InnerKind::Column || kind == InnerKind::Compute || kind == InnerKind::StaticText;
}

// These kinds show their brush as background and their pen as text colour in the style bar.
bool IsFilled(InnerKind kind)
{
    return kind == InnerKind::Oval || kind == InnerKind::Rectangle || kind == InnerKind::RoundRectangle;
}

// Puts a tab between statements so that the engine gets them as one. Empty ones are left out and
// leave no doubled tabs; when all are empty the result is empty, which ApplyToInner takes as
// nothing to do.
std::wstring Joined(const std::vector<std::wstring>& statements)
{
    std::wstring joined;
    for (const std::wstring& statement : statements) {
        if (statement.empty())
            continue;
        if (!joined.empty())
            joined += L'\t';
        joined += statement;
    }
    return joined;
}

// The statement builders in form take an object's kind as a plain number, so the values of
// InnerKind have to agree with the numbers they expect.
int KindNumber(const CDS_RVObject& inner)
{
    return static_cast<int>(inner.m_innerKind);
}

// The names that a change to the picked object reaches: on a grid every object of its kind, else the object alone.
std::vector<std::wstring> Reached(HWND control, const CDS_RVObject& picked, bool grid)
{
    if (!grid)
        return {picked.m_szName};
    // Kinds are compared by the engine's own word, read afresh for each name, so the picked object
    // finds itself in the list too.
    const std::wstring kind = KindOn(control, picked.m_szName);
    std::vector<std::wstring> names;
    for (const std::wstring& name : NamesOn(control)) {
        if (KindOn(control, name) == kind)
            names.push_back(name);
    }
    return names;
}

// The colours that the object shows now. A line and a filled shape keep theirs in their pen and brush.
form::ObjectColors ColorsOn(HWND control, const CDS_RVObject& inner)
{
    const std::wstring& name = inner.m_szName;
    form::ObjectColors colors;
    colors.text = ColorOn(control, name + L".color", GetSysColor(COLOR_WINDOWTEXT));
    // An object without a background colour of its own counts as transparent, while the other
    // colours fall back to those of the system's windows.
    colors.back = ColorOn(control, name + L".background.color", kTransparentValue);
    colors.pen = ColorOn(control, name + L".pen.color", GetSysColor(COLOR_WINDOWTEXT));
    colors.brush = ColorOn(control, name + L".brush.color", GetSysColor(COLOR_WINDOW));
    const std::wstring hatch = RavelinValue(control, name + L".brush.hatch");
    // No hatch given means a solid brush, not hatch number 0.
    colors.hatch = hatch.empty() ? form::kSolidHatch : _wtoi(hatch.c_str());
    return colors;
}

} // namespace

// Goes through FormObject, so the answer is also null when the selection has an inner object but
// its control has no record, content or window. Callers may therefore use its parent, record and
// window unchecked.
CDS_RVObject* CKZWS_FormPainter::PickedInnerObject()
{
    return FormObject(selection.Inner());
}

// The common path of the edits here that make their own undo step. The object must have a parent
// with a window, as FormObject ensures. The statement is applied to the whole control, so it may
// name other objects than the one given.
bool CKZWS_FormPainter::ApplyToInner(CDS_RVObject& inner, const std::wstring& statement)
{
    CDS_Object& control = *inner.m_pParent;
    const HWND window = control.ControlWindow();
    // Nothing to change counts as success, but leaves no undo step and no mark of a change.
    if (statement.empty())
        return true;
    // Read before the statement runs, because the undo step needs the source as it was.
    const std::wstring before = SourceOf(window);
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    const bool applied = ApplyModify(window, statement);
    // Redraw comes back on whether or not the engine took the statement; otherwise a refused edit
    // would leave the control frozen on the screen.
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    // Turning redraw on paints nothing by itself, so the control is invalidated and painted at
    // once, one time for all the objects touched.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // ApplyModify has already shown the error, so a refusal ends here without a mark or an undo
    // step.
    if (!applied)
        return false;
    MarkModified(control);
    RecordEdit(control, before, kz::text::UndoPropertyChange);
    // The properties view shows the object's values as the engine has them now.
    KZWS_PainterSelectedObjects(*this);
    return true;
}

// Accepts null and objects of other types, for which the cast gives null. A result that is not
// null has a parent with a record, content and a window; the methods that take a CDS_RVObject
// reference build on that.
CDS_RVObject* CKZWS_FormPainter::FormObject(CDS_Object* object)
{
    auto* inner = dynamic_cast<CDS_RVObject*>(object);
    const FormRecord* record = inner && inner->m_pParent ? RecordOf(inner->m_pParent) : nullptr;
    return record && record->hasContent && inner->m_pParent->ControlWindow() ? inner : nullptr;
}

// The parent must have a form record, since it is used without a test. The kind is tested as a bit
// because a record's kind can combine several.
std::vector<std::wstring> CKZWS_FormPainter::ReachedBy(const CDS_RVObject& inner)
{
    const bool grid = (RecordOf(inner.m_pParent)->kind & form::kind::Grid) != 0;
    return Reached(inner.m_pParent->ControlWindow(), inner, grid);
}

form::ObjectColors CKZWS_FormPainter::ColorsOf(const CDS_RVObject& inner)
{
    return ColorsOn(inner.m_pParent->ControlWindow(), inner);
}

// Each object reached gets the whole set of colours, not just the one that changed, all in one
// joined statement. The design record is touched only after the engine has accepted it.
bool CKZWS_FormPainter::SetColors(CDS_RVObject& inner, const form::ObjectColors& colors)
{
    std::vector<std::wstring> statements;
    for (const std::wstring& reached : ReachedBy(inner))
        statements.push_back(form::ColorStatement(reached, KindNumber(inner), colors));
    // The band is coloured only for kinds that show text on a grid; a line or a shape there leaves
    // the band as it is.
    if ((RecordOf(inner.m_pParent)->kind & form::kind::Grid) && IsTextLike(inner.m_innerKind))
        statements.push_back(form::GridBandColorStatement(KindNumber(inner), colors.back));
    if (!ApplyToInner(inner, Joined(statements)))
        return false;
    // Inside the control the record keeps the text colour where a window keeps its background.
    if (inner.m_pRecord && IsTextLike(inner.m_innerKind)) {
        inner.m_pRecord->backColor = colors.text;
        inner.m_pRecord->textColor = colors.back;
    }
    return true;
}

void CKZWS_FormPainter::ColorInside(CDS_Object& object, DWORD color, bool textColor)
{
    // The window's background goes on to the freeform fields on it.
    if (object.m_typeId == systype::Window) {
        // A window hands on only its background; a text colour has no meaning for the controls on
        // it.
        if (textColor)
            return;
        // Controls without content or a window are passed over, as there is nothing to send a
        // statement to. The map's keys are const, hence the cast for ApplyEdit, which runs once
        // for each control.
        for (const auto& [control, record] : m_records) {
            if ((record.kind & form::kind::Freeform) && record.hasContent && control->ControlWindow())
                ApplyEdit(*const_cast<CDS_Object*>(control), Format(L"ravelin.color=%lu", color),
                          kz::text::UndoPropertyChange);
        }
        return;
    }
    // A selected grid gives it to the column, computed field or text picked inside it.
    CDS_RVObject* inner = PickedInnerObject();
    // The order of the tests matters. The record is used without a null test, which holds because
    // the picked object has been found to lie in this very control, and PickedInnerObject gives
    // only objects whose control has a record.
    if ((object.m_typeId != systype::Ravelin && object.m_typeId != systype::DataStore) || !inner
        || inner->m_pParent != &object || !IsTextLike(inner->m_innerKind)
        || !(RecordOf(&object)->kind & form::kind::Grid))
        return;
    // Starts from the colours now shown, so that setting one of the pair leaves the other as it
    // was.
    form::ObjectColors colors = ColorsOf(*inner);
    (textColor ? colors.text : colors.back) = color;
    SetColors(*inner, colors);
}

// True means that the picked object was the target, even when the engine refused the font; false
// lets the selection take it. Unlike a colour or border, the font goes to the picked object alone,
// on a grid too.
bool CKZWS_FormPainter::FontInnerObject(const LOGFONTW& chosen)
{
    CDS_RVObject* inner = PickedInnerObject();
    if (!inner || !IsTextLike(inner->m_innerKind))
        return false;
    // The record takes the font only after the engine did, so the two do not drift apart after a
    // refusal.
    if (ApplyToInner(*inner, form::FontStatement(inner->m_szName, chosen)) && inner->m_pRecord)
        inner->m_pRecord->font = chosen;
    return true;
}

// A new text, column or computed field takes the style bar's font, when it shows one.
std::wstring CKZWS_FormPainter::NewObjectFont(const std::wstring& object) const
{
    LOGFONTW font{};
    KZ_ToolBarGetFont(context, windows.painter, &font);
    // An empty face name means that the bar shows no font, and the object then gets none. The
    // leading space lets the result be put straight behind another statement.
    return font.lfFaceName[0] ? L" " + form::FontStatement(object, font) : L"";
}

// Every object selected inside the form controls takes the border, several as one step.
bool CKZWS_FormPainter::BorderInnerObject(CommandId command)
{
    const std::vector<CDS_RVObject*> inner = SelectedFormObjects();
    // A command that is not in the table is no border command, and false hands it back to the
    // caller.
    const auto* found = std::ranges::find(kBorders, command);
    if (inner.empty() || found == std::end(kBorders))
        return false;
    // The group lasts until the method returns, so the steps that SetBorder records one by one
    // become a single undo.
    const UndoGroup group(*undo, LoadText(kz::text::UndoPropertyChange));
    for (CDS_RVObject* object : inner)
        SetBorder(*object, static_cast<int>(found - std::begin(kBorders)));
    return true;
}

// Each object selected inside a form control goes to the front or the back in turn, in the order of selecting.
bool CKZWS_FormPainter::ReorderInnerObject(bool toFront)
{
    const std::vector<CDS_RVObject*> inner = SelectedFormObjects();
    // With A and then B selected, B ends in front of A when they go to the front, and behind A
    // when they go to the back, because each call places its object beyond all the others. Each
    // call also records its own edit.
    for (CDS_RVObject* object : inner)
        Reorder(*object, toFront);
    // Tells whether there was an object to move, not whether the engine agreed.
    return !inner.empty();
}

ObjectList CKZWS_FormPainter::ControlsBesideInner()
{
    ObjectList others = selection.Objects();
    // Works on a copy, so the selection itself stays as it is. A control with several selected
    // objects is erased at the first one, and the later passes find nothing.
    for (const CDS_Object* inner : selection.InnerObjects())
        std::erase(others, inner->m_pParent);
    return others;
}

// Selected inner objects whose control has no content or window are dropped, so the list can be
// shorter than the selection's; its order is kept.
std::vector<CDS_RVObject*> CKZWS_FormPainter::SelectedFormObjects()
{
    std::vector<CDS_RVObject*> objects;
    for (CDS_Object* object : selection.InnerObjects()) {
        if (CDS_RVObject* inner = FormObject(object))
            objects.push_back(inner);
    }
    return objects;
}

// On a grid the objects reached share one joined statement, so the control paints once and records
// one edit. The record takes the new border only when the engine accepted it.
void CKZWS_FormPainter::SetBorder(CDS_RVObject& inner, int border)
{
    std::vector<std::wstring> statements;
    for (const std::wstring& reached : ReachedBy(inner))
        statements.push_back(form::BorderStatement(reached, border));
    if (ApplyToInner(inner, Joined(statements)) && inner.m_pRecord)
        inner.m_pRecord->borderStyle = border;
}

void CKZWS_FormPainter::Reorder(CDS_RVObject& picked, bool toFront)
{
    CDS_RVObject* inner = &picked;
    const HWND window = inner->m_pParent->ControlWindow();
    // The engine draws its objects in the order of its source; one given again goes to its end.
    const auto again = [&](const std::wstring& name) {
        // Gives a piece such as "destroy t_1 create text(...) ". The description is read while the
        // statement is being built, when the object still exists; once destroyed it could not be
        // asked for.
        return L"destroy " + name + L" create " + RavelinValue(window, name) + L" ";
    };
    std::wstring statement;
    if (toFront) {
        statement = again(inner->m_szName);
    } else {
        // An object goes to the back when all the others are given again in their present order.
        // With a, b, c and b picked, a and c are made anew behind it in the source, which leaves
        // b, a, c. For a lone object the statement stays empty and nothing is recorded.
        for (const std::wstring& name : NamesOn(window)) {
            if (!EqualsNoCase(name, inner->m_szName))
                statement += again(name);
        }
    }
    ApplyToInner(*inner, statement);
}

namespace {

// Only columns take part in the tab order; texts, computed fields and shapes are left out.
std::vector<std::wstring> ColumnsOn(HWND control)
{
    std::vector<std::wstring> columns;
    for (const std::wstring& name : NamesOn(control)) {
        if (KindOn(control, name) == L"column")
            columns.push_back(name);
    }
    return columns;
}

// A place of the control's object where the control's window shows it: mirrored in a right-to-left control.
RECT ShownOn(HWND control, const RECT& place)
{
    // Mirroring swaps the sides, so the smaller value is taken as left again; PtInRect would find
    // no point in a rectangle whose left lies beyond its right.
    const int left = rve_WindowX(control, place.left);
    const int right = rve_WindowX(control, place.right);
    return {std::min(left, right), place.top, std::max(left, right), place.bottom};
}

// In the control's window.
RECT RectOn(HWND control, const std::wstring& name)
{
    const auto number = [&](const wchar_t* attribute) {
        // An attribute that the engine does not give reads as 0.
        return _wtoi(RavelinValue(control, name + attribute).c_str());
    };
    const int x = number(L".x");
    const int y = number(L".y");
    // The right and bottom edges are worked out in the object's own coordinates first and mirrored
    // afterwards, since width and height are measured there.
    return ShownOn(control, {x, y, x + number(L".width"), y + number(L".height")});
}

} // namespace

// Remembers the source of each freeform control with content. Besides serving the undo step, the
// keys of this map decide which controls are drawn, clicked and listed while the mode lasts, so it
// has to run before those methods.
void CKZWS_FormPainter::BeginColumnTabOrder()
{
    m_tabColumn = {};
    m_tabDigits.clear();
    m_tabOrderBefore.clear();
    for (const auto& [object, record] : m_records) {
        if ((record.kind & form::kind::Freeform) && record.hasContent && object->ControlWindow())
            m_tabOrderBefore[object] = SourceOf(object->ControlWindow());
    }
}

bool CKZWS_FormPainter::TabOrderClickInside(POINT point)
{
    // The old pick is kept aside because its control must be painted again to lose the mark. A
    // click that hits no column leaves nothing picked.
    const TabColumn previous = std::exchange(m_tabColumn, {});
    // Digits typed so far belong to the column left behind and must not run on into the next
    // number.
    m_tabDigits.clear();
    for (const auto& [object, before] : m_tabOrderBefore) {
        const HWND window = object->ControlWindow();
        // The point comes in the surface's coordinates and is mapped afresh for each control.
        POINT inside = point;
        MapWindowPoints(windows.surface, window, &inside, 1);
        RECT client{};
        if (!window || !IsWindowVisible(window) || !GetClientRect(window, &client) || !PtInRect(&client, inside))
            continue;
        for (const std::wstring& name : ColumnsOn(window)) {
            const RECT box = RectOn(window, name);
            // The search goes on after a hit, so where columns overlap the one later in the
            // engine's list is picked.
            if (PtInRect(&box, inside))
                m_tabColumn = {object, name};
        }
    }
    // Both the control that lost the pick and the one that got it are painted; when they are the
    // same it is simply painted twice.
    for (const CDS_Object* control : {previous.control, m_tabColumn.control}) {
        if (control && control->ControlWindow())
            RedrawWindow(control->ControlWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return m_tabColumn.control != nullptr;
}

std::vector<CKZWS_SharedPainter::InnerTabStop> CKZWS_FormPainter::TabStopsInside() const
{
    std::vector<InnerTabStop> stops;
    // Runs through the document's controls rather than the map, whose order follows addresses, so
    // the stops come in the document's order.
    for (const CDS_Object* object : document.Controls()) {
        const HWND window = object->ControlWindow();
        if (!m_tabOrderBefore.contains(object) || !window || !IsWindowVisible(window))
            continue;
        for (const std::wstring& name : ColumnsOn(window))
            stops.push_back({object, name, _wtoi(RavelinValue(window, name + L".tabsequence").c_str())});
    }
    return stops;
}

// The number is read from the engine at each call, so digits just typed are already in it.
std::optional<CKZWS_SharedPainter::InnerTabStop> CKZWS_FormPainter::TabStopPickedInside() const
{
    const HWND window = m_tabColumn.control ? m_tabColumn.control->ControlWindow() : nullptr;
    if (!window)
        return std::nullopt;
    return InnerTabStop{m_tabColumn.control, m_tabColumn.name,
                        _wtoi(RavelinValue(window, m_tabColumn.name + L".tabsequence").c_str())};
}

// Does what a click does, for a stop already known. A stop without a control clears the pick.
void CKZWS_FormPainter::PickTabStopInside(const InnerTabStop& stop)
{
    const TabColumn previous = std::exchange(m_tabColumn, {stop.control, stop.name});
    m_tabDigits.clear();
    for (const CDS_Object* control : {previous.control, m_tabColumn.control}) {
        if (control && control->ControlWindow())
            RedrawWindow(control->ControlWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

// False means that no column is picked and the key is still free for others; once one is picked,
// the key counts as used even when it changes nothing.
bool CKZWS_FormPainter::TabOrderKeyInside(UINT key)
{
    const HWND window = m_tabColumn.control ? m_tabColumn.control->ControlWindow() : nullptr;
    if (!window)
        return false;
    // As for the controls.
    const std::wstring stored = RavelinValue(window, m_tabColumn.name + L".tabsequence");
    if (!KZWS_TabOrderEditDigits(m_tabDigits, key, _wtoi(stored.c_str())))
        return true;
    // When no digits are left the number is 0, which RenumberColumnTabOrder takes as having no
    // place in the order.
    const int value = m_tabDigits.empty() ? 0 : _wtoi(m_tabDigits.c_str());
    // Applied without an undo step or a mark of a change; RenumberColumnTabOrder makes up for both
    // when it compares the source with the one remembered.
    ApplyModify(window, Format(L"%s.tabsequence=%i", m_tabColumn.name.c_str(), value));
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return true;
}

// Each number stands in the upper right corner of its column, red; the one being typed is blue on red.
void CKZWS_FormPainter::DrawTabOrderInside()
{
    if (!tabOrder.on)
        return;
    const int width = 4 * context->charWidth;
    const int height = context->charHeight;
    for (const auto& [object, before] : m_tabOrderBefore) {
        const HWND window = object->ControlWindow();
        if (!window || !IsWindowVisible(window))
            continue;
        // The numbers are drawn straight over what the engine painted and are no part of the
        // control, so the next paint of the control wipes them.
        const HDC dc = GetDC(window);
        for (const std::wstring& name : ColumnsOn(window)) {
            const RECT column = RectOn(window, name);
            // In a column narrower than four characters the box starts at the column's left edge.
            // With a column from 100 to 120 and a box width of 32, the left is 100 and not 88.
            RECT box{std::max(column.right - width, column.left), column.top, column.right, column.top + height};
            // A control of the window that is being numbered has precedence, so at most one number
            // appears as the one being typed.
            const bool current = !tabOrder.current && m_tabColumn.control == object && m_tabColumn.name == name;
            KZWS_DrawTabValue(dc, box, RavelinValue(window, name + L".tabsequence"), current);
        }
        ReleaseDC(window, dc);
    }
}

void CKZWS_FormPainter::RenumberColumnTabOrder()
{
    // Taking the map empties it, and with it the set of controls that the tab-order methods work
    // on. The sources in it are still needed below.
    const std::map<const CDS_Object*, std::wstring> begun = std::exchange(m_tabOrderBefore, {});
    m_tabColumn = {};
    m_tabDigits.clear();
    for (const auto& [object, record] : m_records) {
        const HWND window = object->ControlWindow();
        if (!(record.kind & form::kind::Freeform) || !record.hasContent || !window)
            continue;
        std::vector<std::pair<int, std::wstring>> stops;
        for (const std::wstring& name : NamesOn(window)) {
            const int value = _wtoi(RavelinValue(window, name + L".tabsequence").c_str());
            // A column with 0 has no place in the order and keeps its 0.
            if (KindOn(window, name) == L"column" && value > 0)
                stops.emplace_back(value, name);
        }
        // A stable sort keeps columns with equal numbers in the order of the engine's list.
        std::ranges::stable_sort(stops, {}, &std::pair<int, std::wstring>::first);
        std::vector<form::TabStop> renumbered;
        for (size_t index = 0; index < stops.size(); ++index) {
            // Stops 5, 20 and 20 become 10, 20 and 30. Only the first and the third differ from
            // what they had, so only those two go into the statement.
            const int value = static_cast<int>(index + 1) * 10;
            if (stops[index].first != value)
                renumbered.push_back({stops[index].second, value});
        }
        const std::wstring statement = form::TabOrderStatement(renumbered);
        // The numbers typed in the mode and the renumbering are one step.
        const auto found = begun.find(object);
        // A control that was not remembered when the mode began is compared with its source as it
        // stands before the renumbering.
        const std::wstring before = found != begun.end() ? found->second : SourceOf(window);
        if (!statement.empty() && !ApplyModify(window, statement))
            continue;
        // The whole source is compared, not just the statement. Numbers typed as 10 and 20 need no
        // renumbering and yet are a change, while a mode left without any edit records nothing.
        if (SourceOf(window) == before)
            continue;
        CDS_Object& control = *const_cast<CDS_Object*>(object);
        MarkModified(control);
        RecordEdit(control, before, kz::text::UndoPropertyChange);
    }
}

// Writes back the numbers that the engine itself reports, zeros included. The form is marked
// changed, but no undo step is recorded.
void CKZWS_FormPainter::WriteColumnTabOrder()
{
    for (const auto& [object, record] : m_records) {
        const HWND window = object->ControlWindow();
        if (!(record.kind & form::kind::Freeform) || !record.hasContent || !window)
            continue;
        std::vector<form::TabStop> stops;
        for (const std::wstring& name : ColumnsOn(window))
            stops.push_back({name, _wtoi(RavelinValue(window, name + L".tabsequence").c_str())});
        if (!stops.empty() && ApplyModify(window, form::TabOrderStatement(stops)))
            MarkModified(*const_cast<CDS_Object*>(object));
    }
}

std::optional<bool> CKZWS_FormPainter::CriteriaSetting(const wchar_t* setting)
{
    CDS_RVObject* inner = PickedInnerObject();
    if (!inner || inner->m_innerKind != InnerKind::Column)
        return std::nullopt;
    const std::wstring value = RavelinValue(inner->m_pParent->ControlWindow(), inner->m_szName + L"." + setting);
    // An answer that begins with y in either case is on. An empty answer means that the setting is
    // off, unlike the empty result above, which means that no column is picked.
    return !value.empty() && std::towlower(value[0]) == L'y';
}

void CKZWS_FormPainter::ToggleCriteria(const wchar_t* setting)
{
    const std::optional<bool> on = CriteriaSetting(setting);
    // An empty setting also covers the case that nothing is picked, so the object can be used
    // below without a test.
    if (!on)
        return;
    ToggleCriteria(*PickedInnerObject(), setting);
}

// Hands the present value to ToggleStatement, which builds the new one from it. The column's
// control must have a window.
void CKZWS_FormPainter::ToggleCriteria(CDS_RVObject& column, const wchar_t* setting)
{
    const std::wstring name = column.m_szName + L"." + setting;
    ApplyToInner(column, form::ToggleStatement(name, RavelinValue(column.m_pParent->ControlWindow(), name)));
}

std::vector<std::wstring> CKZWS_FormPainter::InnerObjectNames(HWND control)
{
    return NamesOn(control);
}

void CKZWS_FormPainter::ShowInnerStyle()
{
    CDS_RVObject* inner = PickedInnerObject();
    if (!inner || inner != selection.Inner())
        return;
    const HWND window = inner->m_pParent->ControlWindow();
    const std::wstring& name = inner->m_szName;
    if (IsTextLike(inner->m_innerKind)) {
        LOGFONTW font{};
        // Starts from the system's dialog font, so that whatever the engine does not give still
        // has a usable value.
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
        if (const std::wstring face = RavelinValue(window, name + L".font.face"); !face.empty())
            wcsncpy_s(font.lfFaceName, face.c_str(), _TRUNCATE);
        // The engine keeps points as a negative height, as the style bar shows them; a positive height is pixels.
        if (const int height = _wtoi(RavelinValue(window, name + L".font.height").c_str()); height < 0) {
            font.lfHeight = height;
        } else if (height > 0) {
            const HDC screen = GetDC(nullptr);
            // Pixels become points by the screen's resolution: a height of 16 at 96 dots per inch
            // gives 16 * 72 / 96 = 12, stored as -12.
            font.lfHeight = -MulDiv(height, 72, GetDeviceCaps(screen, LOGPIXELSY));
            ReleaseDC(nullptr, screen);
        }
        if (const std::wstring weight = RavelinValue(window, name + L".font.weight"); !weight.empty())
            font.lfWeight = _wtoi(weight.c_str());
        font.lfItalic = RavelinValue(window, name + L".font.italic") == L"1";
        font.lfUnderline = RavelinValue(window, name + L".font.underline") == L"1";
        KZ_ToolBarSetFont(context, windows.painter, &font);
    }
    const bool line = inner->m_innerKind == InnerKind::Line;
    const bool filled = IsFilled(inner->m_innerKind);
    // Starts from the colours that the bar has now, which stay where the engine gives none for
    // this object.
    ToolColors colors = tools.Colors(ColorKind::Input);
    colors.text = ColorOn(window, name + (line || filled ? L".pen.color" : L".color"), colors.text);
    // Only a filled shape shows its brush; a line shows its pen as text colour but still its
    // background colour here.
    colors.back = ColorOn(window, name + (filled ? L".brush.color" : L".background.color"), colors.back);
    KZWS_SurfaceSetToolColors(*this, ColorKind::Input, colors);
}

// Every object selected inside the form controls moves, or is sized, by the step; several as one step.
bool CKZWS_FormPainter::NudgeInside(POINT step, bool sizing)
{
    const std::vector<CDS_RVObject*> inner = SelectedFormObjects();
    // A single object needs no group, since its edit is one undo step already.
    if (inner.size() == 1)
        return NudgeObject(*inner.front(), step, sizing);
    if (inner.empty())
        return false;
    const UndoGroup group(*undo, LoadText(kz::text::UndoSizeMove));
    bool moved = false;
    // The |= calls NudgeObject for each object even after one has moved. The result is false only
    // when all of them lie on grids.
    for (CDS_RVObject* object : inner)
        moved |= NudgeObject(*object, step, sizing);
    return moved;
}

bool CKZWS_FormPainter::NudgeObject(CDS_RVObject& picked, POINT step, bool sizing)
{
    // A grid places its columns and headings itself.
    CDS_RVObject* inner = &picked;
    // False tells the caller that the step was not used here.
    if (RecordOf(inner->m_pParent)->kind & form::kind::Grid)
        return false;
    const HWND window = inner->m_pParent->ControlWindow();
    const std::wstring& name = inner->m_szName;
    const auto number = [&](const wchar_t* attribute) { return _wtoi(RavelinValue(window, name + attribute).c_str()); };
    // The step is the one seen in the window; a right-to-left control's object goes the other way across.
    step.x = rve_ObjectX(window, step.x) - rve_ObjectX(window, 0);
    std::wstring statement;
    if (inner->m_innerKind == InnerKind::Line) {
        // A line moves with both its ends; sizing moves its second end.
        const int x1 = number(L".x1") + (sizing ? 0 : step.x);
        const int y1 = number(L".y1") + (sizing ? 0 : step.y);
        const int x2 = number(L".x2") + step.x;
        const int y2 = number(L".y2") + step.y;
        // A step that would take either end off the upper or left edge is dropped whole, but
        // counts as used, so that it does not move something else instead.
        if (std::min({x1, y1, x2, y2}) < 0)
            return true;
        statement = form::MoveStatement(name, form::object_kind::Line, {x1, y1}, {x2, y2});
    } else if (sizing) {
        const int width = number(L".width") + step.x;
        const int height = number(L".height") + step.y;
        // Neither side may shrink below 1; a step that would do so for one side is dropped for
        // both.
        if (width < 1 || height < 1)
            return true;
        statement = Format(L"%s.width='%i'\t%s.height='%i'", name.c_str(), width, name.c_str(), height);
    } else {
        const int x = number(L".x") + step.x;
        const int y = number(L".y") + step.y;
        if (x < 0 || y < 0)
            return true;
        statement = form::MoveStatement(name, KindNumber(*inner), {x, y}, {});
    }
    // A refusal by the engine has been shown by then, and the step still counts as used.
    ApplyToInner(*inner, statement);
    return true;
}

namespace {

// Where the drag shows the object while the button is down.
RECT DraggedRect(RECT start, POINT delta, bool sizing)
{
    // The upper left corner stays and the frame keeps at least one unit each way. With left 10,
    // right 50 and a drag of -60, the right edge is 11 and not -10.
    if (sizing)
        return {start.left, start.top, std::max(start.right + delta.x, start.left + 1),
                std::max(start.bottom + delta.y, start.top + 1)};
    OffsetRect(&start, delta.x, delta.y);
    return start;
}

} // namespace

// Runs its own message loop until the button is released, Escape is pressed or the capture is
// lost. Only a frame moves meanwhile; the object changes once, at the drop, which makes the whole
// drag one undo step. The point is in the coordinates of the control's window.
bool CKZWS_FormPainter::PressInside(CDS_Object& object, POINT point)
{
    CDS_RVObject* inner = PickedInnerObject();
    if (!inner || inner != &object || (RecordOf(inner->m_pParent)->kind & form::kind::Grid))
        return false;
    const HWND window = inner->m_pParent->ControlWindow();
    const std::wstring& name = inner->m_szName;
    const auto number = [&](const wchar_t* attribute) { return _wtoi(RavelinValue(window, name + attribute).c_str()); };
    RECT start{};
    if (inner->m_innerKind == InnerKind::Line) {
        // A line can run in any direction, so its frame is built from the smaller and larger of
        // its ends.
        start = {std::min(number(L".x1"), number(L".x2")), std::min(number(L".y1"), number(L".y2")),
                 std::max(number(L".x1"), number(L".x2")), std::max(number(L".y1"), number(L".y2"))};
    } else {
        start.left = number(L".x");
        start.top = number(L".y");
        start.right = start.left + number(L".width");
        start.bottom = start.top + number(L".height");
    }
    // The object is sized at the corner where it ends, which a right-to-left control shows at the lower left.
    constexpr int kCorner = 5;
    const POINT corner{rve_WindowX(window, start.right), start.bottom};
    // With the corner at 100, 40 a press at 104, 36 sizes the object, while one at 106, 40 moves
    // it.
    const bool sizing = std::abs(point.x - corner.x) <= kCorner && std::abs(point.y - corner.y) <= kCorner;
    SetFocus(windows.surface);
    // The capture brings the mouse messages here even outside the control, and the loop watches it
    // to notice when another window takes the mouse.
    SetCapture(window);
    const HDC dc = GetDC(window);
    RECT shown = ShownOn(window, start);
    // A focus rectangle is drawn by XOR, so drawing the same one again removes it. Each draw below
    // must therefore be matched by a second one with unchanged values.
    DrawFocusRect(dc, &shown);
    POINT delta{};
    bool dropped = false;
    MSG message{};
    while (GetCapture() == window && GetMessageW(&message, nullptr, 0, 0)) {
        if (message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP) {
            POINT now = message.pt;
            ScreenToClient(window, &now);
            delta = {now.x - point.x, now.y - point.y};
            DrawFocusRect(dc, &shown);
            // Subtracting the place of 0 leaves only the direction: if a right-to-left control
            // maps x to 400 - x, a drag of 5 gives 395 - 400 = -5. The delta itself stays as seen
            // on the screen, since NudgeObject makes the same conversion.
            const POINT across{rve_ObjectX(window, delta.x) - rve_ObjectX(window, 0), delta.y};
            shown = ShownOn(window, DraggedRect(start, across, sizing));
            DrawFocusRect(dc, &shown);
            if (message.message == WM_LBUTTONUP) {
                dropped = true;
                break;
            }
            // Mouse moves are used up here and do not reach the control, which would otherwise act
            // on them itself.
            continue;
        }
        // Leaves the loop with dropped still false, so the object stays where it was.
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Removes the last frame, whichever way the loop ended.
    DrawFocusRect(dc, &shown);
    ReleaseDC(window, dc);
    // After a lost capture the mouse belongs to another window, which must keep it.
    if (GetCapture() == window)
        ReleaseCapture();
    // A click without a move only picks the object.
    if (dropped && (std::abs(delta.x) > 1 || std::abs(delta.y) > 1))
        NudgeObject(*inner, delta, sizing);
    return true;
}

// A freeform control's objects are placed one by one, and selected in its place; a grid places its own.
std::optional<ObjectList> CKZWS_FormPainter::InnerObjectsOf(CDS_Object& control)
{
    auto* ravelin = dynamic_cast<CDS_Ravelin*>(&control);
    const FormRecord* record = RecordOf(&control);
    // No value means that this control's objects are not placed one by one; an empty list means
    // that they are, but none was found.
    if (!ravelin || !record || !record->hasContent || (record->kind & form::kind::Grid) || !control.ControlWindow()
        || !control.HasStyle(style_bit::HasInnerObjects))
        return std::nullopt;
    ObjectList objects;
    for (const std::wstring& name : NamesOn(control.ControlWindow())) {
        // A name for which the control has no design object, or one without a type, is left out.
        if (CDS_RVObject* inner = ravelin->InnerObject(name); inner && inner->m_pType)
            objects.push_back(inner);
    }
    return objects;
}

std::optional<Placement> CKZWS_FormPainter::InnerPlacement(const CDS_Object& object)
{
    // The cast is needed only because FormObject takes and returns objects that can be changed;
    // nothing is written here.
    CDS_RVObject* inner = FormObject(const_cast<CDS_Object*>(&object));
    if (!inner)
        return std::nullopt;
    const HWND window = inner->m_pParent->ControlWindow();
    const std::wstring& name = inner->m_szName;
    const auto number = [&](const wchar_t* attribute) { return _wtoi(RavelinValue(window, name + attribute).c_str()); };
    // For a line the last two numbers are its second end, not a size, and the flag tells the
    // reader of the placement so.
    if (inner->m_innerKind == InnerKind::Line)
        return Placement{number(L".x1"), number(L".y1"), number(L".x2"), number(L".y2"), true};
    return Placement{number(L".x"), number(L".y"), number(L".width"), number(L".height"), false};
}

void CKZWS_FormPainter::PlaceInside(CDS_Object& object, const Placement& placement)
{
    CDS_RVObject* inner = FormObject(&object);
    // An unchanged placement ends here and so adds no empty step to the undo list.
    if (!inner || InnerPlacement(*inner) == placement)
        return;
    ApplyToInner(*inner, form::ResizeStatement(inner->m_szName, KindNumber(*inner),
                                               {placement.x, placement.y, placement.width, placement.height}));
}

std::optional<RECT> CKZWS_FormPainter::InnerEdgesShown(const CDS_Object& object)
{
    const std::optional<Placement> placement = InnerPlacement(object);
    if (!placement)
        return std::nullopt;
    const HWND window = object.m_pParent->ControlWindow();
    const RECT edges = EdgesOf(*placement);
    // The ends of a line are mirrored one by one and not sorted, because sorting would change its
    // slope. If x maps to 400 - x, a line from 10, 5 to 60, 25 is shown from 390, 5 to 340, 25;
    // sorted, it would fall the other way.
    if (placement->isLine)
        return RECT{rve_WindowX(window, edges.left), edges.top, rve_WindowX(window, edges.right), edges.bottom};
    return ShownOn(window, edges);
}

} // namespace kz
