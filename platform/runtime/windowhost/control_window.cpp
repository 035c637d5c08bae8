// Makes a record's window, keeps it in step with the record, and gives it its colours.
#include <map>

#include "kz/ravelin/control.h"
#include "kz/ravelin/graph.h"
#include "kz/runtime/control_styles.h"
#include "kz/runtime/rich_text_record.h"
#include "kz/runtime/run.h"
#include "kz/runtime/session.h"
#include "platform/runtime/windowhost/control_kinds.h"
#include "platform/runtime/windowhost/control_resources.h"
#include "platform/runtime/windowhost/list_controls.h"
#include "platform/runtime/windowhost/ole_container.h"
#include "platform/runtime/windowhost/tab_control.h"
#include "support/handles.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::vm {
namespace {

constexpr int kPointsPerInch = 72;

const wchar_t* RecordProperty()
{
    static const ATOM atom = GlobalAddAtomW(L"KZControlRecord");
    return MAKEINTATOM(atom);
}

HWND CreateChild(const ControlRecord& record, const wchar_t* windowClass, HWND parent, HINSTANCE module)
{
    const POINT scrolled = ContentScroll(parent);
    // A combo box draws its own border. Every control is a group of its own, as radio buttons group by their box.
    const bool framed = !IsDropDown(record.kind);
    DWORD style = (framed ? record.style : record.style & ~WS_BORDER) | WS_GROUP;
    if (DrawsOwnBorder(record.kind) && record.borderStyle == border::Box)
        style |= BS_FLAT;
    if (IsTabControl(parent))
        style &= ~WS_VISIBLE;
    return CreateWindowExW(framed ? record.exStyle : shr_BorderAdjustExStyle(record.exStyle, border::None), windowClass,
                           record.text.c_str(), style, record.x - scrolled.x, record.y - scrolled.y, record.width,
                           record.height, parent, nullptr, module, nullptr);
}

// The library registers the window class when it is loaded. Without the two, a box keeps the control's place.
HWND CreateExternal(WindowHost* host, ControlRecord& record, HWND parent)
{
    const auto& block = record.Block<UserObjectBlock>();
    UniqueModule& library = record.resources->library;
    if (!block.libraryName.empty())
        library.reset(LoadLibraryW(FindResourceFile(host->session, block.libraryName.c_str()).c_str()));
    const HWND window = CreateChild(record, block.className.c_str(), parent, library.get());
    return window ? window : CreateChild(record, kPaintedClass, parent, ThisModule());
}

// The object that the control names, from the session's libraries; without one the control shows an empty grid.
HWND CreateRavelin(WindowHost* host, const ControlRecord& record, HWND parent)
{
    int count = 0;
    const wchar_t** libraries = vm_LibListGet(host->session, &count);
    const ScopeExit release([&] { vm_MemFree(host->session, libraries); });
    const std::wstring name(record.Block<RavelinBlock>().dataObject.c_str());
    RavelinObject* object = name.empty() ? nullptr : rve_ObjectLoad(libraries, count, name.c_str());
    if (!object)
        object = rve_ObjectCreate(L"ravelin(style=grid) header(height=20) detail(height=21)", nullptr, 0);
    const POINT scrolled = ContentScroll(parent);
    const HWND window =
        rve_CreateControl(kRavelinControlClass, record.exStyle, record.style | WS_GROUP, record.x - scrolled.x,
                          record.y - scrolled.y, record.width, record.height, parent, 0, ThisModule(), object);
    if (!window)
        rve_ObjectDestroy(object);
    else if (!record.text.empty())
        SetWindowTextW(window, record.text.c_str());
    return window;
}

// A rich text edit is a window of the rich text library, which registers its class when it is loaded. Without the
// library a box keeps the control's place.
HWND CreateRichText(const ControlRecord& record, HWND parent)
{
    static const HMODULE library = LoadLibraryW(kRichTextLibrary);
    if (!library)
        return nullptr;
    const auto& block = record.Block<RichTextBlock>();
    tagRTCCreate create{};
    create.inputFieldBackColor = static_cast<int32_t>(block.inputFieldBackColor);
    create.hScrollBar = block.hScrollBar;
    create.vScrollBar = block.vScrollBar;
    create.modified = block.modified;
    create.wordWrap = 1;
    create.pictureFrame = block.picturesAsFrame;
    create.returnsVisible = block.returnsVisible;
    create.spacesVisible = block.spacesVisible;
    create.controlChars = block.tabsVisible;
    create.inputFieldsVisible = block.inputFieldsVisible;
    create.inputFieldNamesVisible = block.inputFieldNamesVisible;
    create.rulerVisible = block.rulerBar;
    create.statusBarVisible = block.tabBar;
    create.toolBarVisible = block.toolBar;
    create.headerFooter = block.headerFooter;
    create.popMenu = block.popMenu;
    create.backColor = static_cast<int32_t>(block.backColor);
    create.undoDepth = block.undoDepth;
    create.unit = 1000;
    create.displayOnly = block.displayOnly;
    create.marginLeft = block.leftMargin;
    create.marginTop = block.topMargin;
    create.marginRight = block.rightMargin;
    create.marginBottom = block.bottomMargin;
    create.file = block.documentName.empty() ? nullptr : block.documentName.c_str();
    // The window takes the size in points from the height.
    LOGFONTW font = record.font;
    font.lfHeight = std::abs(font.lfHeight);
    create.font = font.lfFaceName[0] ? &font : nullptr;
    const POINT scrolled = ContentScroll(parent);
    return CreateWindowExW(record.exStyle, kRichTextClass, L"", (record.style & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CHILD,
                           record.x - scrolled.x, record.y - scrolled.y, record.width, record.height, parent, nullptr,
                           ThisModule(), &create);
}

HWND CreateGraph(const ControlRecord& record, HWND parent)
{
    const POINT scrolled = ContentScroll(parent);
    return rve_GraphCreateControl(record.exStyle, record.style | WS_GROUP, record.x - scrolled.x, record.y - scrolled.y,
                                  record.width, record.height, parent, 0);
}

// These show their parent's background round their edges, and have no colour of their own.
bool TakesParentColor(TypeId kind)
{
    return kind == systype::CommandButton || kind == systype::Animation;
}

bool KeepsSystemColors(TypeId kind)
{
    return kind == systype::HScrollBar || kind == systype::VScrollBar || kind == systype::DatePicker;
}

} // namespace

ControlRecord* RecordOf(HWND window)
{
    return static_cast<ControlRecord*>(GetPropW(window, RecordProperty()));
}

ControlResources& ResourcesOf(WindowHost* host, ControlRecord& record)
{
    if (!record.resources) {
        record.resources = new ControlResources;
        record.resources->host = host;
    }
    return *record.resources;
}

void AdoptWindow(WindowHost* host, ControlRecord& record, HWND window)
{
    ReleaseWindow(record);
    record.window = window;
    SetPropW(window, RecordProperty(), &record);
    ResourcesOf(host, record).font.reset();
    record.resources->tip.reset();
    record.resources->treeItems.clear();
    vm_ControlUpdate(host, &record);
    vm_ControlRefresh(host, &record);
}

HWND ReleaseWindow(ControlRecord& record)
{
    const HWND window = std::exchange(record.window, nullptr);
    if (RecordOf(window) != &record)
        return nullptr;
    RemovePropW(window, RecordProperty());
    return window;
}

SharedFont FontFor(LOGFONTW description)
{
    static std::map<std::string, std::weak_ptr<HFONT__>> fonts;
    const size_t faceLength = wcsnlen(description.lfFaceName, LF_FACESIZE);
    std::string key(reinterpret_cast<const char*>(&description),
                    offsetof(LOGFONTW, lfFaceName) + faceLength * sizeof(wchar_t));
    std::weak_ptr<HFONT__>& known = fonts[std::move(key)];
    if (SharedFont font = known.lock())
        return font;

    const int pixelsPerInch = GetDeviceCaps(WindowDC(nullptr), LOGPIXELSY);
    description.lfHeight = -MulDiv(std::abs(description.lfHeight), pixelsPerInch, kPointsPerInch);
    const SharedFont font(CreateFontIndirectW(&description), DeleteObject);
    known = font;
    return font;
}

POINT ContentScroll(HWND container)
{
    const ControlRecord* record = RecordOf(container);
    if (!record)
        return {};
    const ControlResources& resources = *record->resources;
    return {resources.scrolled.x - resources.toolbarRoom.left, resources.scrolled.y - resources.toolbarRoom.top};
}

RECT ContentRect(const ControlRecord& container)
{
    const RECT client = ClientRect(container.window);
    const RECT& room = container.resources->toolbarRoom;
    return {client.left + room.left, client.top + room.top,
            std::max(client.right - room.right, client.left + room.left),
            std::max(client.bottom - room.bottom, client.top + room.top)};
}

HBRUSH BackgroundBrush(const ControlRecord& record)
{
    ControlResources& resources = *record.resources;
    const COLORREF wanted = vm_ColorToRGB(record.backColor);
    if (std::exchange(resources.brushColor, wanted) != wanted)
        resources.brush.reset(CreateSolidBrush(wanted));
    return resources.brush.get();
}

void PaintBackground(const ControlRecord& record, HDC dc)
{
    const RECT client = ClientRect(record.window);
    FillRect(dc, &client, BackgroundBrush(record));
    if (color::IsTransparent(record.backColor) && (record.style & WS_CHILD))
        SendMessageW(GetParent(record.window), msg::PaintBackground, AsParam(dc), AsParam(record.window));
}

void SetGlintTip(ControlRecord& record, const ControlText& tipText)
{
    UniqueWindow& tip = record.resources->tip;
    tip.reset();
    if (tipText.empty() || !record.window || !record.resources->live)
        return;
    tip.reset(CreateWindowW(TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0, record.window, nullptr,
                            nullptr, nullptr));
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = record.window;
    tool.uId = AsParam(record.window);
    tool.lpszText = const_cast<wchar_t*>(tipText.c_str());
    SendMessageW(tip.get(), TTM_ADDTOOLW, 0, AsParam(&tool));
}

} // namespace kz::vm

namespace kz {

using namespace vm;

HWND vm_ControlCreate(WindowHost* host, ControlRecord* record, HWND parent)
{
    RegisterWindowClasses();
    ResourcesOf(host, *record);
    const wchar_t* windowClass = KindOf(record->kind).windowClass;
    if (!windowClass)
        return nullptr;
    const bool external = record->kind == systype::UserObject
                          && record->Block<UserObjectBlock>().objectType == UserObjectType::ExternalVisual;
    HWND window = record->kind == systype::RichTextEdit ? CreateRichText(*record, parent) : nullptr;
    if (!window)
        window = external                           ? CreateExternal(host, *record, parent)
                 : record->kind == systype::Ravelin ? CreateRavelin(host, *record, parent)
                 : record->kind == systype::Graph   ? CreateGraph(*record, parent)
                                                    : CreateChild(*record, windowClass, parent, ThisModule());
    if (!window)
        return nullptr;
    AdoptWindow(host, *record, window);
    if (record->kind == systype::Graph)
        KindOf(record->kind).refresh(*record);
    if (IsTabControl(parent))
        AppendPage(parent, *record);
    return window;
}

void vm_ControlUpdate(WindowHost* host, ControlRecord* record)
{
    const HWND window = record->window;
    if (RecordOf(window) != record)
        return;
    ControlResources& resources = ResourcesOf(host, *record);
    resources.seeThrough.reset();
    if (record->font.lfHeight != 0) {
        // The window lets go of the old font before that is deleted.
        if (const SharedFont font = FontFor(record->font); font != resources.font) {
            SendMessageW(window, WM_SETFONT, AsParam(font.get()), FALSE);
            resources.font = font;
        }
    }
    UpdateListLook(*record);
    if (record->kind == systype::MonthCalendar || record->kind == systype::Tab)
        KindOf(record->kind).refresh(*record);
    if (record->ole)
        record->ole->OnAmbientChanged();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void vm_ControlRefresh(WindowHost* host, ControlRecord* record)
{
    ResourcesOf(host, *record);
    if (const auto refresh = KindOf(record->kind).refresh)
        refresh(*record);
    if (record->window)
        InvalidateRect(record->window, nullptr, TRUE);
}

HWND vm_ControlReleaseWindow(ControlRecord* record)
{
    return ReleaseWindow(*record);
}

void vm_ControlDestroy(WindowHost*, ControlRecord* record)
{
    if (OleContainer* container = std::exchange(record->ole, nullptr)) {
        container->Close();
        container->Release();
    }
    if (const HWND window = ReleaseWindow(*record))
        DestroyWindow(window);
    delete std::exchange(record->resources, nullptr);
}

HBRUSH vm_ControlDispatch(WindowHost* host, ControlRecord* record, HDC dc)
{
    if (KeepsSystemColors(record->kind))
        return nullptr;
    const ControlResources& resources = ResourcesOf(host, *record);
    SetTextColor(dc, vm_ColorToRGB(record->textColor));
    SetBkColor(dc, vm_ColorToRGB(record->backColor));
    if (record->backBrush)
        return record->backBrush;
    if (TakesParentColor(record->kind)) {
        const ControlRecord* parent = RecordOf(GetParent(record->window));
        if (parent)
            SetBkColor(dc, vm_ColorToRGB(parent->backColor));
        return parent ? BackgroundBrush(*parent) : nullptr;
    }
    if (!color::IsTransparent(record->backColor))
        return BackgroundBrush(*record);
    const HBRUSH behind = resources.seeThrough ? resources.seeThrough.get() : vm_ControlCaptureBackground(record);
    SetBkMode(dc, TRANSPARENT);
    return behind;
}

bool vm_ControlEraseBackground(WindowHost*, ControlRecord* record, HDC dc)
{
    // Windows leaves the inside of a group box alone; a tree view knows no transparent colour.
    const bool seeThroughTree = record->kind == systype::TreeView && color::IsTransparent(record->backColor);
    if ((record->kind != systype::GroupBox && !seeThroughTree) || RecordOf(record->window) != record)
        return false;
    PaintBackground(*record, dc);
    return true;
}

HBRUSH vm_ControlCaptureBackground(ControlRecord* record)
{
    if (RecordOf(record->window) != record)
        return nullptr;
    const RECT client = ClientRect(record->window);
    const WindowDC screen(nullptr);
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen, std::max(Width(client), 1), std::max(Height(client), 1)));
    {
        const UniqueDC dc(CreateCompatibleDC(screen));
        const SelectedObject selected(dc.get(), bitmap.get());
        FillRect(dc.get(), &client, GetSysColorBrush(COLOR_BTNFACE));
        SendMessageW(GetParent(record->window), msg::PaintBackground, AsParam(dc.get()), AsParam(record->window));
    }
    record->resources->seeThrough.reset(CreatePatternBrush(bitmap.get()));
    return record->resources->seeThrough.get();
}

} // namespace kz
