// What the layout views take as a drop: entries of the library tree, and ActiveX controls by their class id.

#include "kz/runtime/ole.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/layout_view.h"
#include "support/encoding.h"
#include "support/window.h"

namespace kz {
namespace {

// The text form of a class id: 32 hexadecimal digits, 4 hyphens and 2 braces.
constexpr size_t kClassIdLength = 38;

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
        // The whole block is copied before it is unlocked and released; it may be larger than the
        // text that it holds.
        bytes.assign(static_cast<const char*>(block), GlobalSize(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    for (const Encoding encoding : {Encoding::Utf16LE, Encoding::Ansi}) {
        // Taking c_str() cuts the text at its first null and so drops whatever follows in the
        // block. An id of 38 narrow characters read as UTF-16 gives about 19 characters, fails the
        // length test and is recognized in the second round.
        const std::wstring text = Decode(bytes, encoding).c_str();
        if (text.size() == kClassIdLength && text.front() == L'{' && text.back() == L'}')
            return text;
    }
    return {};
}

// The registered format only marks the data as a control; the id itself is read from the text
// format. Without the mark or a well-formed id the entry has the kind None.
DroppedEntry ClassifyOleData(IUnknown& data)
{
    FORMATETC control = InGlobalMemory(RegisterClipboardFormatW(L"Wickery ActiveX Control"));
    const auto object = QueryAs<IDataObject>(&data);
    const std::wstring classId = object && object->QueryGetData(&control) == S_OK ? ReadClassId(*object.Get()) : L"";
    return {classId.empty() ? DropKind::None : DropKind::ActiveX, classId};
}

} // namespace

HRESULT CKZWS_LayoutView::DragEnter(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect)
{
    // Classifies the data once for the whole drag. DragOver and Drop rely on m_dropped and don't
    // look at the data again, so it is cleared first to lose what an earlier drag left.
    m_dropped = {};
    if (data && kind == drag::LibraryEntry)
        m_dropped = ClassifyEntry(m_surface, *static_cast<LibraryEntryDrag*>(data));
    else if (data && kind == drag::OleData)
        m_dropped = ClassifyOleData(*static_cast<IUnknown*>(data));
    // A refused entry is replaced by an empty one, so the effect computed from it no longer
    // reflects what was dragged.
    if (!Accepts(m_dropped.kind))
        m_dropped = {};
    return DragOver(kind, data, keys, x, y, allowed, effect);
}

HRESULT CKZWS_LayoutView::DragOver(DragKind, void*, DWORD, int, int, DWORD allowed, DWORD* effect)
{
    return Answer(effect, m_dropped.Effect(allowed));
}

HRESULT CKZWS_LayoutView::Drop(DragKind kind, void* data, DWORD keys, int x, int y, DWORD allowed, DWORD* effect)
{
    // Asks for the effect again, since the allowed effects are passed anew with the drop.
    KZ_RETURN_IF_FAILED(DragOver(kind, data, keys, x, y, allowed, effect));
    if (*effect == DROPEFFECT_NONE)
        return S_OK;
    POINT point{x, y};
    // The point arrives in screen coordinates. A drop outside the surface, or without a surface
    // window, is placed at (0, 0).
    if (!IsOverSurface(point) || !ScreenToClient(m_surface.windows.surface, &point))
        point = {};

    CLSID classId{};
    switch (m_dropped.kind) {
    case DropKind::Ravelin:
        if (CDS_Object* control = PlaceDropped(m_surface, cmd::ToolRavelin, point))
            control->SetStringProperty(name::DataObject, m_dropped.name);
        break;
    case DropKind::VisualUserObject:
        // Set before the placing, because PlaceDropped is given only the tool and the point.
        m_surface.tools.userObjectName = m_dropped.name;
        PlaceDropped(m_surface, cmd::ToolUserObject, point);
        break;
    case DropKind::NonVisualUserObject: Publish(event::AddNonVisualObject, m_dropped.name.c_str()); break;
    default: {
        OleObject* created = nullptr;
        // Here the entry's name is the text of a class id. If it can't be converted or the control
        // can't be created, nothing is placed and the drop still returns S_OK.
        if (SUCCEEDED(CLSIDFromString(m_dropped.name.c_str(), &classId))
            && SUCCEEDED(vm_OleCreateControlObject(classId, &created))) {
            // From here on pendingOle owns the created object.
            m_surface.tools.pendingOle.reset(created);
            PlaceDropped(m_surface, cmd::ToolOleControl, point);
        }
    }
    }
    return S_OK;
}

bool CKZWS_LayoutView::IsOverSurface(POINT screenPoint) const
{
    const RECT bounds = ScreenRect(m_surface.windows.surface);
    return m_surface.windows.surface && PtInRect(&bounds, screenPoint);
}

// A non-visual object needs no surface, only a view that answers for the non-visual list; other
// kinds depend on whether the surface takes controls.
bool CKZWS_LayoutView::Accepts(DropKind kind)
{
    return kind == DropKind::NonVisualUserObject ? Publish(event::IsViewPresent, view_code::NonVisualList) != 0
                                                 : TakesDroppedControls(m_surface);
}

} // namespace kz
