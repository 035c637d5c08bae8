// What the layout views take as a drop: entries of the library tree, and ActiveX controls by their class id.

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/ole.h"
#include "kz/shell/context.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/layout_view.h"
#include "painters/surface/object_create.h"
#include "painters/surface/placement.h"
#include "painters/typemodel/runtime_list.h"
#include "support/collections.h"
#include "support/encoding.h"
#include "support/library.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr size_t kClassIdLength = 38;

bool IsInLibraryList(RuntimeSession* session, const std::wstring& entry)
{
    return std::ranges::any_of(RuntimeList(vm_LibListGet, session),
                               [&](const wchar_t* library) { return Library(library, LibMode::Read).Has(entry); });
}

FORMATETC InGlobalMemory(UINT format)
{
    return {static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// The text format carries the id in wide or in narrow characters. Empty when it holds none.
std::wstring ReadClassId(IDataObject& data)
{
    FORMATETC format = InGlobalMemory(CF_TEXT);
    STGMEDIUM medium{};
    if (FAILED(data.GetData(&format, &medium)))
        return {};
    std::string bytes;
    if (const void* block = GlobalLock(medium.hGlobal)) {
        bytes.assign(static_cast<const char*>(block), GlobalSize(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    for (const Encoding encoding : {Encoding::Utf16LE, Encoding::Ansi}) {
        const std::wstring text = Decode(bytes, encoding).c_str();
        if (text.size() == kClassIdLength && text.front() == L'{' && text.back() == L'}')
            return text;
    }
    return {};
}

} // namespace

HRESULT CKZWS_LayoutView::DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect)
{
    m_dropKind = DropKind::None;
    if (data && m_surface.mainObject && kind == drag::LibraryEntry)
        m_dropKind = ClassifyEntry(*static_cast<LibraryEntryDrag*>(data));
    else if (data && m_surface.mainObject && kind == drag::OleData)
        m_dropKind = ClassifyOleData(*static_cast<IUnknown*>(data));
    return DragOver(kind, data, keys, x, y, allowed, effect);
}

HRESULT CKZWS_LayoutView::DragOver(DragKind, void*, DWORD, int, int, DWORD allowed, DWORD* effect)
{
    const DWORD preferred = allowed & DROPEFFECT_COPY ? DROPEFFECT_COPY : allowed & DROPEFFECT_LINK;
    return Answer(effect, m_dropKind == DropKind::None ? DROPEFFECT_NONE : preferred);
}

HRESULT CKZWS_LayoutView::Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect)
{
    KZ_RETURN_IF_FAILED(DragOver(kind, data, keys, x, y, allowed, effect));
    if (*effect == DROPEFFECT_NONE)
        return S_OK;
    POINT point{x, y};
    if (!IsOverSurface(point) || !ScreenToClient(m_surface.surfaceWindow, &point))
        point = {};

    CLSID classId{};
    switch (m_dropKind) {
    case DropKind::Ravelin:
        if (CDS_Object* control = PlaceDropped(cmd::ToolRavelin, point))
            control->SetStringProperty(name::DataObject, m_droppedName);
        break;
    case DropKind::VisualUserObject:
        m_surface.placeUserObjectName = m_droppedName;
        PlaceDropped(cmd::ToolUserObject, point);
        break;
    case DropKind::NonVisualUserObject:
        m_surface.placeUserObjectName = m_droppedName;
        Publish(event::AddNonVisualObject, m_droppedName.c_str());
        break;
    default:
        if (SUCCEEDED(CLSIDFromString(m_droppedName.c_str(), &classId))
            && SUCCEEDED(vm_OleCreateControlObject(classId, &m_surface.pendingOleObject)))
            PlaceDropped(cmd::ToolOleControl, point);
    }
    return S_OK;
}

bool CKZWS_LayoutView::IsOverSurface(POINT screenPoint) const
{
    const RECT bounds = ScreenRect(m_surface.surfaceWindow);
    return m_surface.surfaceWindow && PtInRect(&bounds, screenPoint);
}

CKZWS_LayoutView::DropKind CKZWS_LayoutView::ClassifyEntry(const LibraryEntryDrag& entry)
{
    UrlKeys keys = ParseUrl(TextOf(entry.address)).value_or(UrlKeys());
    RuntimeSession* session = m_context->session;
    m_droppedName = keys[L"object"];
    if (!EqualsNoCase(keys[L"service"], L"kzl") || m_droppedName.empty())
        return DropKind::None;
    if (EqualsNoCase(keys[L"type"], L"ravelin") && IsInLibraryList(session, m_droppedName + L".srd"))
        return TakesDroppedControls() ? DropKind::Ravelin : DropKind::None;
    if (!EqualsNoCase(keys[L"type"], L"user object"))
        return DropKind::None;

    const GroupId group = vm_GroupFind(session, nullptr, m_droppedName.c_str(), objectkind::UserObject);
    const ClassHandle type = group == kNoGroup ? kNoClass : vm_ClassFind(session, group, m_droppedName.c_str());
    if (!type || type == m_surface.mainObject->m_hClass)
        return DropKind::None;
    if (KZWS_ClassIsNonVisual(m_context, type))
        return Publish(event::IsViewPresent, view_code::NonVisualList) ? DropKind::NonVisualUserObject : DropKind::None;
    return TakesDroppedControls() ? DropKind::VisualUserObject : DropKind::None;
}

CKZWS_LayoutView::DropKind CKZWS_LayoutView::ClassifyOleData(IUnknown& data)
{
    FORMATETC control = InGlobalMemory(RegisterClipboardFormatW(L"Wickery ActiveX Control"));
    const auto object = QueryAs<IDataObject>(&data);
    if (!object || object->QueryGetData(&control) != S_OK)
        return DropKind::None;
    m_droppedName = ReadClassId(*object.Get());
    return !m_droppedName.empty() && m_surface.surfaceWindow ? DropKind::ActiveX : DropKind::None;
}

bool CKZWS_LayoutView::TakesDroppedControls() const
{
    return m_surface.surfaceWindow
           && (m_surface.painterKind != PainterKind::UserObject
               || m_surface.mainObject->m_typeId == systype::UserObject);
}

// Gives the new control, or null when none was made.
CDS_Object* CKZWS_LayoutView::PlaceDropped(CommandId tool, POINT point)
{
    const size_t countBefore = m_surface.controlList.size();
    m_surface.dragMode = DragMode::Placing;
    m_surface.currentTool = tool;
    KZWS_SurfacePlaceControl(m_surface, 0, point);
    return m_surface.controlList.size() > countBefore ? m_surface.currentObject : nullptr;
}

} // namespace kz
