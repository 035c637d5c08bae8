#include "painters/designobjects/ravelin_control.h"

#include "kz/formpainter/data_source.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/runtime/session.h"
#include "kz/shell/message_boxes.h"
#include "painters/designobjects/ravelin_inner.h"
#include "painters/designobjects/resources.h"
#include "painters/framework/shared_painter.h"
#include "painters/surface/form_paste.h"
#include "painters/surface/handles.h"
#include "painters/surface/ravelin_commands.h"
#include "painters/surface/selection.h"
#include "painters/surface/surface_context.h"
#include "painters/surface/tracking.h"
#include "support/library.h"
#include "support/ravelin_text.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

constexpr FlagProperty kRavelinFlags[] = {
    kHScrollBarFlag,
    kVScrollBarFlag,
    {name::TitleBar, kStyleWord, style_bit::TitleBar, WS_CAPTION},
    {name::ControlMenu, kStyleWord, style_bit::ControlMenu, WS_SYSMENU},
    {name::Resizable, kStyleWord, style_bit::Resizable, WS_THICKFRAME},
    {name::MaxBox, kStyleWord, style_bit::MaxBox, WS_MAXIMIZEBOX},
    {name::MinBox, kStyleWord, style_bit::MinBox, WS_MINIMIZEBOX},
    {name::HSplitScroll, kStateWord, state_bit::SplitScroll, rvs::HSplitScroll},
    {name::LiveScroll, kStateWord, state_bit::LiveScroll, rvs::LiveScroll},
    // The engine mirrors the control's object itself; the window reads from the right and keeps its scroll bar at
    // the left.
    RightToLeftFlag(rvs::RightToLeft, WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR),
};

// The engine lets what lies behind the control show through itself.
void StoreTransparency(CDS_Object& object, IMT_VariableQuery& value)
{
    store::Field<&ControlSettings::transparency>(object, value);
    if (object.m_pRecord->window)
        rve_SetTransparency(object.m_pRecord->window, static_cast<int16_t>(object.m_pRecord->transparency));
}

// The title bar shows the title as soon as it changes.
void StoreTitle(CDS_Object& object, IMT_VariableQuery& value)
{
    store::Field<&ControlSettings::text>(object, value);
    if (const HWND window = object.m_pRecord->window)
        SetWindowTextW(window, object.m_pRecord->text.c_str());
}

// A new object means a new control: the engine takes its object when the window is made.
constexpr PropertyRule kRavelinRules[] = {
    {name::DataObject, store::Field<&RavelinBlock::dataObject>},
    {name::Title, StoreTitle},
    {name::Transparency, StoreTransparency, Effect::None},
};

constexpr ControlClass kRavelinClass{
    .presets = has::Input,
    .traits = trait::Framed | trait::ToolbarBorder,
    .style = WS_CLIPCHILDREN,
    .flags = kRavelinFlags,
    .rules = kRavelinRules,
    // The window keeps its object through a new style: the engine follows the style bits as they change.
    .rebuild = Rebuild::Never,
};

// The rows a control shows at design time, so that its detail band can be seen; a form shows more of them.
constexpr int kDesignRows = 2;
constexpr int kFormDesignRows = 15;

// The kinds of the inner objects, by the word that their statement begins with.
struct InnerStatement {
    const wchar_t* kind;
    InnerKind inner;
};

constexpr InnerStatement kInnerStatements[] = {
    {L"column(", InnerKind::Column},
    {L"compute(", InnerKind::Compute},
    {L"text(", InnerKind::StaticText},
    {L"line(", InnerKind::Line},
    {L"rectangle(", InnerKind::Rectangle},
    {L"ellipse(", InnerKind::Oval},
    {L"roundrectangle(", InnerKind::RoundRectangle},
    {L"bitmap(", InnerKind::Picture},
    {L"report(", InnerKind::Report},
    {L"graph(", InnerKind::Graph},
};

} // namespace

CDS_Ravelin::CDS_Ravelin(IKZ_ServiceTable* services) : CDS_DragObject(services, systype::Ravelin, kRavelinClass) {}

CDS_Ravelin::~CDS_Ravelin()
{
    ForgetInnerObjects();
    if (FormRecord* record = std::exchange(m_formRecord, nullptr))
        PF_FormRVFree(&Surface(), record);
}

void CDS_Ravelin::ForgetInnerObjects()
{
    for (CDS_RVObject* inner : std::exchange(m_innerObjects, {})) {
        Surface().selection.Forget(*inner);
        inner->Release();
    }
}

// A click that does not select the control picks the object inside it, as long as nothing is being placed. The
// control never activates itself, takes no focus and runs no timer at design time; it scrolls, and repaints once
// after a sideways scroll; a repainted frame keeps the selection handles. A grid form's control lets the engine have
// the mouse and the cursor over its header.
LRESULT CDS_Ravelin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    SurfaceContext& surface = Surface();
    switch (message) {
    case WM_MOUSEACTIVATE: return DefWindowProcW(Window(), message, wParam, lParam);
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_TIMER: return 0;
    case WM_HSCROLL: {
        SendMessageW(Window(), WM_SETREDRAW, FALSE, 0);
        const LRESULT result = KZWnd::WindowProc(message, wParam, lParam);
        SendMessageW(Window(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Window(), nullptr, TRUE);
        return result;
    }
    case WM_VSCROLL: return KZWnd::WindowProc(message, wParam, lParam);
    case WM_PAINT:
    case WM_NCPAINT: {
        // The selection handles lie on the frame and around the objects selected inside, which this paints over.
        const LRESULT result = CDS_DragObject::WindowProc(message, wParam, lParam);
        KZWS_SurfacePaintHandles(surface, Window());
        return result;
    }
    case WM_SETCURSOR:
        if (FormHit() && KZWS_SurfaceOverEngineHeader(surface, *this))
            return KZWnd::WindowProc(message, wParam, lParam);
        SetCursor(surface.mouseDrag.cursor);
        return 0;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        KZWS_SurfaceMouseMove(surface, Window(), lParam, message);
        return PassesMouseOn() ? KZWnd::WindowProc(message, wParam, lParam) : 0;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        KZWS_SurfaceButtonUp(surface, Window());
        return PassesMouseOn() ? KZWnd::WindowProc(message, wParam, lParam) : 0;
    case WM_NCLBUTTONDOWN:
        if (FormHit())
            return KZWnd::WindowProc(message, wParam, lParam);
        KZWS_SurfaceButtonDown(surface, Window(), message, lParam);
        return 0;
    case WM_LBUTTONDOWN: return OnLeftButtonDown(wParam, lParam);
    default: return CDS_DragObject::WindowProc(message, wParam, lParam);
    }
}

LRESULT CDS_Ravelin::OnLeftButtonDown(WPARAM wParam, LPARAM lParam)
{
    SurfaceContext& surface = Surface();
    const bool placing = surface.mouseDrag.mode == DragMode::Placing;
    const bool picking = surface.selection.Single() == this && surface.tools.current == cmd::ToolSelect;
    // A painter that moves the objects inside its controls drags the one under the pointer rather than the control.
    if (picking && !surface.tabOrder.on) {
        if (CDS_RVObject* inner = InnerObjectAtPointer()) {
            const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ShowInnerObject(*inner);
            if (KZWS_SurfacePressInside(surface, *inner, point))
                return 0;
        }
    }
    const CDS_Object* hit = KZWS_SurfaceButtonDown(surface, Window(), WM_LBUTTONDOWN, lParam);
    if (surface.painter)
        surface.painter->ControlPressed(*this);
    if (picking) {
        // Where the click finds no object, it picks the control itself.
        if (CDS_RVObject* inner = InnerObjectAtPointer())
            ShowInnerObject(*inner);
        else if (surface.selection.Inner() && surface.selection.Single() == this) {
            surface.selection.ShowInner(nullptr);
            KZWS_PainterSelectedObjects(surface);
        }
    }
    return hit && !placing && FormHit() ? KZWnd::WindowProc(WM_LBUTTONDOWN, wParam, lParam) : 0;
}

bool CDS_Ravelin::PassesMouseOn() const
{
    const SurfaceContext& surface = Surface();
    return surface.painter && surface.painter->PassesMouseOn(*this);
}

// The engine has the mouse only while the surface shows its own cursor: not over a sizing handle, nor while a
// control is being placed.
bool CDS_Ravelin::FormHit() const
{
    return PassesMouseOn() && Surface().mouseDrag.cursor == LoadCursorW(nullptr, IDC_CROSS);
}

CDS_RVObject* CDS_Ravelin::InnerObjectAtPointer()
{
    const HWND control = ControlWindow();
    wchar_t hit[400] = L"";
    if (!control || rve_GetObjectAtPointer(control, hit, static_cast<int>(std::size(hit))) <= 0)
        return nullptr;
    CDS_RVObject* inner = InnerObject(std::wstring(hit, wcscspn(hit, L"\t")));
    return inner && inner->m_pType ? inner : nullptr;
}

void CDS_Ravelin::ShowInnerObject(CDS_RVObject& inner)
{
    SurfaceContext& surface = Surface();
    if (surface.selection.Inner() == &inner)
        return;
    surface.selection.ShowInner(&inner);
    KZWS_PainterSelectedObjects(surface);
}

CDS_RVObject* CDS_Ravelin::InnerObject(const std::wstring& name)
{
    const HWND control = ControlWindow();
    if (!control || name.empty())
        return nullptr;
    for (CDS_RVObject* inner : m_innerObjects) {
        if (EqualsNoCase(inner->m_szName, name))
            return inner;
    }
    const std::wstring statement = RavelinValue(control, name);
    const auto* kind = std::ranges::find_if(
        kInnerStatements, [&](const InnerStatement& row) { return StartsWithNoCase(statement, row.kind); });
    if (kind == std::end(kInnerStatements))
        return nullptr;
    const InnerObjectSource source{control, this, &m_innerObjects, name, RavelinValue(control, name + L".edit.style")};
    return KZWS_FormRecreateObject(Surface(), source, kind->inner, false);
}

bool CDS_Ravelin::StoreObject(const std::wstring& library)
{
    const HWND control = ControlWindow();
    const std::wstring name(m_pRecord ? m_pRecord->Block<RavelinBlock>().dataObject.c_str() : L"");
    if (!m_objectChanged || !control || name.empty())
        return true;
    std::wstring target = library;
    int count = 0;
    const wchar_t** libraries = vm_LibListGet(m_pSession, &count);
    for (int index = 0; libraries && index < count; ++index) {
        const Library candidate(libraries[index], LibMode::Read);
        if (candidate && candidate.Has(name + L".rvo")) {
            target = libraries[index];
            break;
        }
    }
    const std::wstring source = RavelinValue(control, L"ravelin.syntax");
    RavelinObject* stored = source.empty() ? nullptr : rve_ObjectCreate(source.c_str(), nullptr, 0);
    const bool objectStored =
        stored && rve_ObjectSaveToLibrary(stored, target.c_str(), (name + L".rvo").c_str(), nullptr);
    rve_ObjectDestroy(stored);
    Library file(target, LibMode::Write);
    if (!objectStored || !file || file.WriteSource(name + L".srd", source) != LibStatus::Ok
        || file.Commit() != LibStatus::Ok) {
        ShowMessage(Surface().context, Surface().windows.painter, MB_OK | MB_ICONSTOP, text::RavelinStoreFailed, name,
                    target);
        return false;
    }
    rve_FreeString(rve_Modify(control, L"ravelin.syntax.modified=no"));
    m_objectChanged = false;
    KZWS_AnnounceRVObjectSaved(Surface().context, target, name);
    // This painter's own control shows the object already.
    Surface().savedRavelinObject.clear();
    return true;
}

HRESULT CDS_Ravelin::CreateControl(HWND parent)
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::CreateControl(parent));
    const std::wstring kept = std::exchange(m_keptSource, {});
    const HWND control = m_pRecord->window;
    if (!control)
        return S_OK;
    if (!kept.empty()) {
        wchar_t* error = rve_Modify(control, (L"ravelin.syntax=" + TildeQuoted(kept, L'"')).c_str());
        const bool restored = !error;
        rve_FreeString(error);
        if (restored && !m_keptMarked)
            rve_FreeString(rve_Modify(control, L"ravelin.syntax.modified=no"));
        if (restored) {
            for (CDS_RVObject* inner : m_innerObjects)
                inner->OnObjectRestored();
        }
    }
    // A form's control is loaded by its painter first, which sets it up as a part of the form.
    if (Surface().painterKind == PainterKind::Form)
        PF_FormRVLoad(&Surface(), this, 0);
    PrepareForDesign(control);
    return S_OK;
}

// The layout's windows go with its pane, and when an undone deletion takes the control away; the next window shows
// what this one did, when that is more than the stored object holds: changes not yet saved, an object not yet
// stored, or a form's object, whose changes its painter keeps apart.
HRESULT CDS_Ravelin::DestroyControl()
{
    if (const HWND control = ControlWindow()) {
        const bool marked = EqualsNoCase(RavelinValue(control, L"ravelin.syntax.modified"), L"yes");
        const bool unstored = !*m_pRecord->Block<RavelinBlock>().dataObject.c_str();
        if (marked || unstored || m_objectChanged || Surface().painterKind == PainterKind::Form) {
            m_keptSource = RavelinValue(control, L"ravelin.syntax");
            m_keptMarked = marked;
        }
    }
    return CDS_DragObject::DestroyControl();
}

// Another DataObject is another object, which only a new window takes; the same name in another case is the same
// object, and the control keeps its window and what it shows.
HRESULT CDS_Ravelin::ApplyStyle(const ControlSettings& previous)
{
    const HWND before = m_pRecord->window;
    if (previous.block.Settings() && m_pRecord->block.Settings()) {
        RavelinBlock& block = m_pRecord->Block<RavelinBlock>();
        const RavelinBlock& kept = previous.Block<RavelinBlock>();
        if (!(block == kept) && EqualsNoCase(block.dataObject.c_str(), kept.dataObject.c_str()))
            block.dataObject = kept.dataObject;
    }
    if (previous.block == m_pRecord->block) {
        KZ_RETURN_IF_FAILED(CDS_DragObject::ApplyStyle(previous));
        MirrorChildWindows();
    } else {
        ForgetInnerObjects();
        StoreStyles(previous);
        RebuildControl();
    }
    if (m_pRecord->window && m_pRecord->window != before)
        PrepareForDesign(m_pRecord->window);
    return S_OK;
}

// An object of the kinds that lay out their own parts is mirrored as a whole when it reads from the right, rather
// than aligning and reading its text from the right.
bool CDS_Ravelin::MirrorsLayout() const
{
    constexpr int kMirroredKinds[] = {8, 9};
    const HWND control = ControlWindow();
    const RavelinObject* object = control ? rve_GetObjectHandle(control) : nullptr;
    return object && std::ranges::find(kMirroredKinds, rve_GetStyleKind(object)) != std::end(kMirroredKinds);
}

WindowStyles CDS_Ravelin::ComposeStyles() const
{
    WindowStyles styles = CDS_DragObject::ComposeStyles();
    if (HasState(state_bit::RightToLeft) && MirrorsLayout()) {
        styles.exStyle &= ~(WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR);
        styles.exStyle |= WS_EX_LAYOUTRTL;
    }
    return styles;
}

// Such an object split into panes lays each pane out the control's way.
void CDS_Ravelin::MirrorChildWindows() const
{
    const HWND control = ControlWindow();
    if (!control || !HasState(state_bit::SplitScroll) || !MirrorsLayout())
        return;
    const bool mirrored = HasState(state_bit::RightToLeft);
    for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR exStyle = GetWindowLongPtrW(child, GWL_EXSTYLE);
        SetWindowLongPtrW(child, GWL_EXSTYLE, mirrored ? exStyle | WS_EX_LAYOUTRTL : exStyle & ~WS_EX_LAYOUTRTL);
    }
}

std::wstring CDS_Ravelin::ObjectSource() const
{
    return ControlWindow() ? RavelinValue(ControlWindow(), L"ravelin.syntax") : L"";
}

bool CDS_Ravelin::RestoreObjectSource(const std::wstring& source)
{
    const HWND control = ControlWindow();
    if (!control || source.empty())
        return false;
    const LRESULT rows = SendMessageW(control, rvm::GetRowCount, 0, 0);
    wchar_t* error = rve_Modify(control, (L"ravelin.syntax=" + TildeQuoted(source, L'"')).c_str());
    const bool restored = !error;
    rve_FreeString(error);
    if (!restored)
        return false;
    KZWS_KeepDesignRows(control, rows);
    for (CDS_RVObject* inner : m_innerObjects)
        inner->OnObjectRestored();
    MarkObjectChanged();
    Surface().document.MarkModified();
    PostMessageW(Surface().windows.painter, WM_COMMAND, cmd::SelectionSettled, 0);
    return true;
}

void CDS_Ravelin::PrepareForDesign(HWND control) const
{
    const int rows = Surface().painterKind == PainterKind::Form ? kFormDesignRows : kDesignRows;
    for (int row = 1; row <= rows; ++row)
        SendMessageW(control, rvm::InsertRow, 0, row);
    SendMessageW(control, rvm::DesignTime, 0, 0);
    if (m_pRecord->transparency > 0)
        rve_SetTransparency(control, static_cast<int16_t>(m_pRecord->transparency));
    rve_ControlReady(control);
    for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        EnableWindow(child, FALSE);
}

// A new control takes the painter's border, is 150 by 100 pixels, scrolls as its thumb is dragged and shows the
// text it was made with as its title.
HRESULT CDS_Ravelin::SetDefaultProperties()
{
    KZ_RETURN_IF_FAILED(CDS_DragObject::SetDefaultProperties());
    KZ_RETURN_IF_FAILED(SetBoolProperty(name::LiveScroll, true));
    if (!m_pRecord->text.empty())
        KZ_RETURN_IF_FAILED(SetStringProperty(name::Title, m_pRecord->text.c_str()));
    KZ_RETURN_IF_FAILED(SetShortProperty(name::Width, vm_PixelsToUnits(150, UnitConversion::XToUnits)));
    return SetShortProperty(name::Height, vm_PixelsToUnits(100, UnitConversion::YToUnits));
}

} // namespace kz
