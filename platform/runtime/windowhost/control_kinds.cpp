#include "platform/runtime/windowhost/control_kinds.h"

#include "kz/ravelin/control.h"
#include "kz/ravelin/graph.h"
#include "kz/runtime/control_styles.h"
#include "platform/runtime/windowhost/container_window.h"
#include "platform/runtime/windowhost/control_resources.h"
#include "platform/runtime/windowhost/edit_mask.h"
#include "platform/runtime/windowhost/list_controls.h"
#include "platform/runtime/windowhost/ole_container.h"
#include "platform/runtime/windowhost/painted_control.h"
#include "platform/runtime/windowhost/tab_control.h"
#include "support/bytes.h"
#include "support/file.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr int kDialogUnitsPerCharacter = 4;

RuntimeSession* SessionOf(const ControlRecord& record)
{
    return record.resources->host->session;
}

void ShowPicture(ControlRecord& record, const ControlText& name, const PictureOptions& options = {})
{
    record.resources->picture = Picture::Load(SessionOf(record), name.c_str(), options);
    record.pictureSize = record.resources->picture.Size();
}

void RefreshButton(ControlRecord& record)
{
    const auto& block = record.Block<ButtonBlock>();
    const PictureOptions options{block.picture.maskColor, block.picture.map3DColors};
    ShowPicture(record, block.picture.name, options);
    record.resources->disabledPicture = Picture::Load(SessionOf(record), block.disabledName.c_str(), options);
    SetGlintTip(record, block.picture.glintTipText);
}

void RefreshCheck(ControlRecord& record)
{
    const auto& block = record.Block<CheckBlock>();
    const int state = block.checked ? BST_CHECKED : block.indeterminate ? BST_INDETERMINATE : BST_UNCHECKED;
    SendMessageW(record.window, BM_SETCHECK, state, 0);
}

// The graph takes its colours from the record.
void RefreshGraph(ControlRecord& record)
{
    if (!record.window)
        return;
    GraphSettings settings = record.Block<GraphBlock>().settings;
    settings.textColor = record.textColor;
    settings.backColor = record.backColor;
    rve_GraphSetSettings(record.window, &settings);
}

void RefreshPicture(ControlRecord& record)
{
    const auto& block = record.Block<PictureBlock>();
    ShowPicture(record, block.picture.name, {block.picture.maskColor, block.picture.map3DColors, block.invert});
    SetGlintTip(record, block.picture.glintTipText);
}

void RefreshInkPicture(ControlRecord& record)
{
    ShowPicture(record, record.Block<InkPictureBlock>().pictureFilename);
}

// The frame size in the main header of an AVI file.
SIZE AnimationSize(const std::wstring& path)
{
    constexpr size_t kHeaderTagOffset = 24;
    constexpr size_t kWidthOffset = 64;
    std::string bytes;
    if (FAILED(LoadFile(path, bytes)) || bytes.find("avih") != kHeaderTagOffset)
        return {};
    ByteReader reader(bytes);
    reader.GetBytes(kWidthOffset);
    return reader.Get<SIZE>();
}

void RefreshAnimation(ControlRecord& record)
{
    const auto& block = record.Block<AnimationBlock>();
    const std::wstring path = FindResourceFile(SessionOf(record), block.picture.name.c_str());
    record.pictureSize = AnimationSize(path);
    SendMessageW(record.window, ACM_OPENW, 0, record.HasPicture() ? AsParam(path.c_str()) : 0);
    if (block.autoplay && record.resources->live)
        Animate_Play(record.window, 0, -1, -1);
    SetGlintTip(record, block.picture.glintTipText);
}

void RefreshEdit(ControlRecord& record)
{
    const auto& block = record.Block<EditBlock>();
    SendMessageW(record.window, EM_LIMITTEXT, std::max(block.limit, 0), 0);
    SendMessageW(record.window, EM_SETREADONLY, block.displayOnly, 0);
    const std::vector<int> stops = TabStopsInDialogUnits(block.tabStops);
    SendMessageW(record.window, EM_SETTABSTOPS, stops.size(), AsParam(stops.data()));
    if (record.kind == systype::EditMask)
        RefreshEditMask(record);
}

void RefreshScrollBar(ControlRecord& record)
{
    const auto& block = record.Block<RangeBlock>();
    // Windows disables a bar without a range, and a disabled window could not be picked up on the surface.
    const SCROLLINFO range{sizeof range,
                           SIF_RANGE | SIF_POS,
                           block.minPosition,
                           std::max(block.maxPosition, block.minPosition + 1),
                           0,
                           block.position,
                           0};
    SendMessageW(record.window, SBM_SETSCROLLINFO, TRUE, AsParam(&range));
}

void RefreshProgressBar(ControlRecord& record)
{
    const auto& block = record.Block<RangeBlock>();
    SendMessageW(record.window, PBM_SETRANGE32, block.minPosition, block.maxPosition);
    SendMessageW(record.window, PBM_SETSTEP, block.setStep, 0);
    SendMessageW(record.window, PBM_SETPOS, block.position, 0);
}

void RefreshTrackBar(ControlRecord& record)
{
    const auto& block = record.Block<RangeBlock>();
    SendMessageW(record.window, TBM_SETRANGEMIN, FALSE, block.minPosition);
    SendMessageW(record.window, TBM_SETRANGEMAX, FALSE, block.maxPosition);
    SendMessageW(record.window, TBM_SETTICFREQ, block.tickFrequency, 0);
    if (block.pageSize > 0)
        SendMessageW(record.window, TBM_SETPAGESIZE, 0, block.pageSize);
    if (block.lineSize > 0)
        SendMessageW(record.window, TBM_SETLINESIZE, 0, block.lineSize);
    if (block.sliderSize > 0)
        SendMessageW(record.window, TBM_SETTHUMBLENGTH, block.sliderSize, 0);
    SendMessageW(record.window, TBM_SETPOS, TRUE, block.position);
}

void RefreshMonthCalendar(ControlRecord& record)
{
    const auto& block = record.Block<MonthCalendarBlock>();
    CalendarColors colors = block.colors;
    colors.text = record.textColor;
    SetCalendarColors(record.window, MCM_SETCOLOR, colors);
    MonthCal_SetColor(record.window, MCSC_BACKGROUND, vm_ColorToRGB(record.backColor));
    MonthCal_SetFirstDayOfWeek(record.window, block.firstDayOfWeek);
    MonthCal_SetMaxSelCount(record.window, std::max(block.maxSelectCount, 1));
    MonthCal_SetMonthDelta(record.window, block.scrollRate);
}

void RefreshDatePicker(ControlRecord& record)
{
    const auto& block = record.Block<DatePickerBlock>();
    const HWND window = record.window;
    const bool custom = block.format == DateFormat::Custom && !block.customFormat.empty();
    SendMessageW(window, DTM_SETFORMATW, 0, custom ? AsParam(block.customFormat.c_str()) : 0);

    SYSTEMTIME range[] = {block.minDate, block.maxDate};
    range[1].wHour = 23;
    range[1].wMinute = range[1].wSecond = 59;
    SendMessageW(window, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, AsParam(range));
    // Without a value of its own a running picker shows today, and so does one whose source stores none.
    const bool storesValue = MomentOf(block.value) != 0;
    if (block.valueSet || (!record.resources->live && storesValue))
        SendMessageW(window, DTM_SETSYSTEMTIME, GDT_VALID, AsParam<const SYSTEMTIME>(&block.value));

    SetCalendarColors(window, DTM_SETMCCOLOR, block.colors);
    const SharedFont font = FontFor(block.font);
    SendMessageW(window, DTM_SETMCFONT, AsParam(font.get()), FALSE);
    record.resources->secondFont = font;
    SendMessageW(window, DTM_SETMCSTYLE, 0, CalendarStyle(block));
}

constexpr ControlKind kKinds[] = {
    {systype::CommandButton, WC_BUTTONW, nullptr},
    {systype::PictureButton, WC_BUTTONW, RefreshButton},
    {systype::CheckBox, WC_BUTTONW, RefreshCheck},
    {systype::RadioButton, WC_BUTTONW, RefreshCheck},
    {systype::GroupBox, WC_BUTTONW, nullptr},
    {systype::Picture, kPaintedClass, RefreshPicture},
    {systype::PictureHyperLink, kPaintedClass, RefreshPicture},
    {systype::InkPicture, kPaintedClass, RefreshInkPicture},
    {systype::Animation, ANIMATE_CLASSW, RefreshAnimation},
    {systype::SingleLineEdit, WC_EDITW, RefreshEdit},
    {systype::MultiLineEdit, WC_EDITW, RefreshEdit},
    {systype::EditMask, kEditMaskClass, RefreshEdit},
    {systype::InkEdit, WC_EDITW, nullptr},
    {systype::ListBox, WC_LISTBOXW, RefreshList},
    {systype::PictureListBox, WC_LISTBOXW, RefreshList},
    {systype::DropDownListBox, WC_COMBOBOXW, RefreshList},
    {systype::DropDownPictureListBox, WC_COMBOBOXW, RefreshList},
    {systype::ListView, WC_LISTVIEWW, RefreshListView},
    {systype::TreeView, WC_TREEVIEWW, RefreshTreeView},
    {systype::HScrollBar, WC_SCROLLBARW, RefreshScrollBar},
    {systype::VScrollBar, WC_SCROLLBARW, RefreshScrollBar},
    {systype::HProgressBar, PROGRESS_CLASSW, RefreshProgressBar},
    {systype::VProgressBar, PROGRESS_CLASSW, RefreshProgressBar},
    {systype::HTrackBar, TRACKBAR_CLASSW, RefreshTrackBar},
    {systype::VTrackBar, TRACKBAR_CLASSW, RefreshTrackBar},
    {systype::MonthCalendar, MONTHCAL_CLASSW, RefreshMonthCalendar},
    {systype::DatePicker, DATETIMEPICK_CLASSW, RefreshDatePicker},
    {systype::OleControl, kPaintedClass, RefreshOleControl},
    {systype::OleCustomControl, kPaintedClass, RefreshOleControl},
    {systype::Tab, kTabClass, RefreshTab},
    {systype::Ravelin, kRavelinControlClass, nullptr},
    {systype::Graph, kRavelinGraphClass, RefreshGraph},
    {systype::UserObject, kUserObjectWindowClass, RefreshPage},
    {systype::Window, kWindowClass, nullptr},
    {systype::MdiClient, nullptr, nullptr},
    {systype::Line, nullptr, nullptr},
    {systype::Oval, nullptr, nullptr},
    {systype::Rectangle, nullptr, nullptr},
    {systype::RoundRectangle, nullptr, nullptr},
};

// Static texts, and the controls whose engine is absent: a plain box.
constexpr ControlKind kPaintedKind{0, kPaintedClass, nullptr};

void Register(const wchar_t* name, WNDPROC procedure, int extraBytes = 0)
{
    const WNDCLASSW windowClass{
        CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, procedure, 0,       extraBytes, ThisModule(), nullptr,
        LoadCursorW(nullptr, IDC_ARROW),      nullptr,   nullptr, name};
    RegisterClassW(&windowClass);
}

// Gives the procedure of the base class.
WNDPROC Superclass(const wchar_t* base, const wchar_t* name, WNDPROC procedure)
{
    WNDCLASSW windowClass{};
    GetClassInfoW(nullptr, base, &windowClass);
    const WNDPROC baseProcedure = std::exchange(windowClass.lpfnWndProc, procedure);
    windowClass.style = (windowClass.style & ~CS_GLOBALCLASS) | CS_DBLCLKS;
    windowClass.hInstance = ThisModule();
    windowClass.lpszClassName = name;
    RegisterClassW(&windowClass);
    return baseProcedure;
}

} // namespace

const ControlKind& KindOf(TypeId type)
{
    const auto* kind = std::ranges::find(kKinds, type, &ControlKind::type);
    return kind == std::end(kKinds) ? kPaintedKind : *kind;
}

void RegisterWindowClasses()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // A host that shows a window in its frame keeps its words with the window.
    Register(kWindowClass, ContainerProc, 2 * sizeof(LONG_PTR));
    Register(kUserObjectWindowClass, ContainerProc);
    Register(kPaintedClass, PaintedControlProc);
    g_baseEditProc = Superclass(WC_EDITW, kEditMaskClass, EditMaskProc);
    g_baseTabProc = Superclass(WC_TABCONTROLW, kTabClass, TabControlProc);
}

std::vector<int> TabStopsInDialogUnits(const IntList& characters)
{
    std::vector<int> stops;
    for (const int stop : characters)
        stops.push_back(stop * kDialogUnitsPerCharacter);
    return stops;
}

void SetCalendarColors(HWND window, UINT message, const CalendarColors& colors)
{
    SendMessageW(window, message, MCSC_TEXT, vm_ColorToRGB(colors.text));
    SendMessageW(window, message, MCSC_MONTHBK, vm_ColorToRGB(colors.back));
    SendMessageW(window, message, MCSC_TITLETEXT, vm_ColorToRGB(colors.titleText));
    SendMessageW(window, message, MCSC_TITLEBK, vm_ColorToRGB(colors.titleBack));
    SendMessageW(window, message, MCSC_TRAILINGTEXT, vm_ColorToRGB(colors.trailingText));
}

} // namespace kz::vm
