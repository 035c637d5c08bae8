/*
 * Hosts one OLE object, a control or an embedded document, for a control record, and serves as the
 * site that the object calls back. Load reads the object from bytes and Take connects, sizes and
 * activates it; DropObject undoes those connections in turn. Calls from the object end in
 * GetAmbient, which answers with the surroundings' colors and font, or in Tell, which passes
 * notices to the site, the hook or the window. m_designMode decides between a running control that
 * paints itself and one that is drawn here. RefreshOleControl sets this up from the data stored
 * with the record's owner.
 */
#include "platform/runtime/windowhost/ole_container.h"

#include <olectl.h>

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "platform/runtime/windowhost/control_painting.h"
#include "platform/runtime/windowhost/control_resources.h"
#include "support/bytes.h"
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr int kHimetricPerInch = 2540;
constexpr wchar_t kUnavailable[] = L"Not available";

int PixelsPerInch()
{
    // The horizontal resolution of the screen; the conversions below use it for both axes.
    return GetDeviceCaps(WindowDC(nullptr), LOGPIXELSX);
}

TypeId KindOfKey(const std::wstring& key)
{
    const std::wstring extension = ToLower(ExtensionOf(key));
    // Any other extension, or none, is taken as a window.
    return extension == L".udo" ? systype::UserObject : extension == L".apl" ? systype::Application : systype::Window;
}

// The entry "name.bin" holds the data of an object's OLE controls in the order of their BinaryIndex, each after its
// length.
std::string StoredData(RuntimeSession* session, const OleBlock& block)
{
    const std::wstring owner = StemOf(block.binaryKey.c_str());
    const GroupId group =
        owner.empty() ? kNoGroup : vm_GroupFind(session, nullptr, owner.c_str(), KindOfKey(block.binaryKey.c_str()));
    std::string entry;
    if (group != kNoGroup)
        Library(OrEmpty(vm_GroupGetLibrary(session, group)), LibMode::Read).Read(owner + L".bin", entry);
    ByteReader reader(entry);
    std::string_view data;
    // Entries have no index, so all earlier ones are read past. With BinaryIndex 1 and a first
    // entry of 10 bytes, the wanted data begins at byte 18, after two lengths of 4 bytes and those
    // 10. A negative index reads nothing.
    for (int index = 0; index <= block.binaryIndex; ++index)
        data = reader.GetBytes(reader.Get<std::uint32_t>());
    // Copied, because the view points into the local entry.
    return std::string(data);
}

HRESULT AnswerFont(const LOGFONTW& font, VARIANT& value)
{
    constexpr int kCurrencyScale = 10000;
    FONTDESC description{sizeof description,
                         const_cast<wchar_t*>(font.lfFaceName),
                         {},
                         static_cast<SHORT>(font.lfWeight),
                         font.lfCharSet,
                         font.lfItalic,
                         font.lfUnderline,
                         font.lfStrikeOut};
    // A CY counts ten-thousandths, so a height of -12 becomes 120000, which reads as 12. The sign
    // is dropped because LOGFONT heights may be negative.
    description.cySize.int64 = std::abs(font.lfHeight) * kCurrencyScale;
    KZ_RETURN_IF_FAILED(OleCreateFontIndirect(&description, IID_IFontDisp, reinterpret_cast<void**>(&value.pdispVal)));
    value.vt = VT_DISPATCH;
    return S_OK;
}

HRESULT AnswerNumber(LONG number, VARIANT& value)
{
    value.vt = VT_I4;
    value.lVal = number;
    return S_OK;
}

HRESULT AnswerFlag(bool flag, VARIANT& value)
{
    // VARIANT_TRUE is -1, so the bool cannot simply be assigned.
    value.vt = VT_BOOL;
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

} // namespace

// Takes the object over from the caller. An empty one is refused before anything changes, so the
// present content stays.
HRESULT OleContainer::Take(OleObject object)
{
    if (!object.object)
        return E_INVALIDARG;
    // Must come before m_content and m_connection are overwritten, as the old object is
    // disconnected with them.
    DropObject();
    m_content = std::move(object);
    IOleObject& taken = *Object();
    taken.SetClientSite(this);
    taken.SetHostNames(L"Korvane", m_hostName.c_str());
    taken.Advise(this, &m_connection);
    SetAspect(m_content.aspect);
    Activate();
    return S_OK;
}

void OleContainer::NameAfter(ClassHandle owner)
{
    // The name reaches the object in Take, so it has to be set before; an object already taken is
    // not told.
    if (m_record)
        m_hostName = OrEmpty(vm_ClassGetName(m_record->resources->host->session, owner));
}

HRESULT OleContainer::Load(std::string bytes)
{
    OleObject loaded;
    if (const HRESULT result = loaded.Load(bytes); FAILED(result)) {
        DropObject();
        // Bytes that do not load are kept, so that Save can give them back unchanged. They are
        // stored after DropObject, which clears them.
        m_unloaded = std::move(bytes);
        return result;
    }
    loaded.aspect = Block().displayType == OleDisplayType::Icon ? DVASPECT_ICON : DVASPECT_CONTENT;
    return Take(std::move(loaded));
}

HRESULT OleContainer::Save(std::string& bytes) const
{
    // With neither an object nor kept bytes, the answer is empty and still a success.
    bytes = m_unloaded;
    return Object() ? m_content.Save(bytes) : S_OK;
}

void OleContainer::DropObject()
{
    m_unloaded.clear();
    m_open = false;
    // The member is emptied first, so that calls the object makes while it closes find no content
    // here. The local keeps the object alive until the last step.
    const OleObject dropped = std::exchange(m_content, {});
    if (!dropped.object)
        return;
    if (const auto view = QueryAs<IViewObject>(dropped.object))
        view->SetAdvise(dropped.aspect, 0, nullptr);
    if (const auto inPlace = QueryAs<IOleInPlaceObject>(dropped.object))
        inPlace->InPlaceDeactivate();
    dropped.object->Unadvise(m_connection);
    // Unsaved changes are discarded; whoever wants them calls Save before.
    dropped.object->Close(OLECLOSE_NOSAVE);
    dropped.object->SetClientSite(nullptr);
}

void OleContainer::Clear()
{
    DropObject();
    Tell(OleNotice::Cleared);
}

void OleContainer::Close()
{
    // Cleared before the object is dropped, so that nothing it reports on closing reaches the
    // owner. Unlike Clear, this sends no notice. The record goes last, and GetAmbient refuses from
    // then on.
    notify = nullptr;
    site = nullptr;
    DropObject();
    m_record = nullptr;
}

// Without an object or a window it does nothing, so Take may come before the window exists. Only a
// control outside design mode is activated in place; other content is just repainted.
void OleContainer::Activate()
{
    if (!Object() || !Window())
        return;
    FitToWindow();
    const RECT area = ClientRect(Window());
    if (CanInPlaceActivate() == S_OK)
        Object()->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, Window(), &area);
    InvalidateRect(Window(), nullptr, TRUE);
}

void OleContainer::SetDesignMode(bool designMode)
{
    // Set before the object is told, since it may ask for the user mode at once and GetAmbient
    // answers from this field.
    m_designMode = designMode;
    if (const auto inPlace = designMode ? QueryAs<IOleInPlaceObject>(Object()) : nullptr)
        inPlace->InPlaceDeactivate();
    OnAmbientChanged();
    Activate();
}

void OleContainer::SetAspect(DWORD aspect)
{
    m_content.aspect = aspect;
    // A view object keeps a single advise connection, so this replaces the one for the former
    // aspect.
    if (const auto view = QueryAs<IViewObject>(Object()))
        view->SetAdvise(aspect, 0, this);
    if (Window())
        InvalidateRect(Window(), nullptr, TRUE);
}

void OleContainer::FitToWindow()
{
    if (!m_content.IsControl())
        return;
    const RECT area = ClientRect(Window());
    // OLE measures in hundredths of a millimetre: a window 192 pixels wide at 96 pixels per inch
    // gives 192 * 2540 / 96 = 5080.
    SIZEL extent{MulDiv(area.right, kHimetricPerInch, PixelsPerInch()),
                 MulDiv(area.bottom, kHimetricPerInch, PixelsPerInch())};
    Object()->SetExtent(DVASPECT_CONTENT, &extent);
    if (const auto inPlace = QueryAs<IOleInPlaceObject>(Object()))
        inPlace->SetObjectRects(&area, &area);
}

// The reverse of the conversion in FitToWindow, for the object's own size. Empty without an
// object.
RECT OleContainer::Extent() const
{
    SIZEL extent{};
    if (Object())
        Object()->GetExtent(m_content.aspect, &extent);
    return {0, 0, MulDiv(extent.cx, PixelsPerInch(), kHimetricPerInch),
            MulDiv(extent.cy, PixelsPerInch(), kHimetricPerInch)};
}

// Some controls do not tell their class; the storage that they live in names it all the same.
std::wstring OleContainer::TypeName() const
{
    CLSID classId{};
    wchar_t* name = nullptr;
    const bool known = Object()
                       && (SUCCEEDED(Object()->GetUserClassID(&classId))
                           || SUCCEEDED(ReadClassStg(m_content.storage.Get(), &classId)));
    if (!known || FAILED(OleRegGetUserType(classId, USERCLASSTYPE_FULL, &name)))
        return {};
    // Frees the name that OLE allocated, after the return value has copied it.
    const Unique<wchar_t*, CoTaskMemFree> owned(name);
    return name;
}

void OleContainer::Draw(HDC dc, const RECT& area) const
{
    // A running control paints in its own window, so it is drawn here only in design mode.
    if (!HasObject() || (m_content.IsControl() && !m_designMode))
        return;
    const RECT extent = Extent();
    // Otherwise the object keeps its own size; one that tells no size fills the area too.
    const bool fills = m_content.IsControl() || Block().sizeMode == OleSizeMode::Stretch || IsRectEmpty(&extent);
    if (!Object() || FAILED(OleDraw(Object(), m_content.aspect, dc, fills ? &area : &extent)))
        vm::DrawPlaceholder(dc, area, Object() ? TypeName().c_str() : kUnavailable);
}

HRESULT OleContainer::ShowPropertyPages(HWND owner)
{
    const auto specify = QueryAs<ISpecifyPropertyPages>(Object());
    CAUUID pages{};
    KZ_RETURN_IF_FAILED(specify ? specify->GetPages(&pages) : OLEOBJ_E_NOVERBS);
    // GetPages allocates the array and leaves it to the caller to free.
    const Unique<GUID*, CoTaskMemFree> owned(pages.pElems);
    IUnknown* control = Object();
    return OleCreatePropertyFrame(owner, 0, 0, TypeName().c_str(), 1, &control, pages.cElems, pages.pElems,
                                  LOCALE_USER_DEFAULT, 0, nullptr);
}

HRESULT OleContainer::Open(HWND owner)
{
    if (!Object())
        return OLE_E_BLANK;
    if (m_content.IsControl())
        return m_designMode ? ShowPropertyPages(owner) : S_FALSE;
    const RECT area = ClientRect(Window());
    return Object()->DoVerb(OLEIVERB_OPEN, nullptr, this, 0, owner, &area);
}

void OleContainer::OnAmbientChanged()
{
    if (const auto control = QueryAs<IOleControl>(Object()))
        control->OnAmbientPropertyChange(DISPID_UNKNOWN);
}

// A control speaks to the site, and the server of an embedded object to the hook.
void OleContainer::Tell(OleNotice notice, const RECT& rectangle)
{
    int status = 0;
    // The site has no call for each notice: a new size becomes a request, a changed view a
    // repaint, and the rest a change of content. Without site or hook the window is simply
    // repainted.
    if (site && m_content.IsControl()) {
        if (notice == OleNotice::Resized)
            site->RequestSize(&rectangle, &status);
        else if (notice == OleNotice::ViewChanged || notice == OleNotice::Shown)
            site->Repaint(&status);
        else
            site->ContentChanged(&status);
    } else if (notify) {
        OleNotification notification{notice, 0, rectangle};
        notify(&notification, m_record);
    } else if (Window()) {
        InvalidateRect(Window(), nullptr, TRUE);
    }
}

HRESULT OleContainer::GetAmbient(DISPID id, VARIANT& value)
{
    if (!m_record)
        return E_UNEXPECTED;
    int status = 0;
    RuntimeColor textColor = m_record->textColor;
    RuntimeColor backColor = m_record->backColor;
    const LOGFONTW* font = &m_record->font;
    Alignment alignment = Block().alignment;
    // The record's own values stand as defaults, and the site, if there is one, may replace them.
    if (site) {
        site->GetTextColor(&textColor, &status);
        site->GetBackColor(&backColor, &status);
        site->GetFont(&font, &status);
        site->GetAlignment(&alignment, &status);
    }
    switch (id) {
    case DISPID_AMBIENT_USERMODE: return AnswerFlag(!m_designMode, value);
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_SHOWHATCHING: return AnswerFlag(false, value);
    case DISPID_AMBIENT_FORECOLOR: return AnswerNumber(vm_ColorToRGB(textColor), value);
    case DISPID_AMBIENT_BACKCOLOR: return AnswerNumber(vm_ColorToRGB(backColor), value);
    // The ambient property keeps 0 for general alignment, so the values here are moved up by one:
    // 0 is answered as 1.
    case DISPID_AMBIENT_TEXTALIGN: return AnswerNumber(static_cast<LONG>(alignment) + 1, value);
    // A height of 0 counts as no font, and the control then falls back on its own.
    case DISPID_AMBIENT_FONT: return font->lfHeight != 0 ? AnswerFont(*font, value) : DISP_E_MEMBERNOTFOUND;
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT OleContainer::SaveObject()
{
    std::string bytes;
    // The bytes only show that saving works; a receiver of the notice gets them through Save.
    KZ_RETURN_IF_FAILED(Save(bytes));
    Tell(OleNotice::Saved);
    return S_OK;
}

HRESULT OleContainer::OnShowWindow(BOOL shown)
{
    m_open = shown;
    Tell(OleNotice::Shown);
    return S_OK;
}

HRESULT OleContainer::RequestNewObjectLayout()
{
    Tell(OleNotice::Resized, Extent());
    return S_OK;
}

HRESULT OleContainer::GetWindow(HWND* window)
{
    *window = Window();
    return *window ? S_OK : E_FAIL;
}

HRESULT OleContainer::CanInPlaceActivate()
{
    // Activate asks this too, so the container and the object go by the same rule.
    return m_content.IsControl() && !m_designMode ? S_OK : S_FALSE;
}

// The container itself serves as the frame, and a null document window means that there is none
// apart from it. The size field of the frame info is set by the caller and kept.
HRESULT OleContainer::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                       RECT* clip, OLEINPLACEFRAMEINFO* frameInfo)
{
    *document = nullptr;
    *position = *clip = ClientRect(Window());
    *frameInfo = {frameInfo->cb, FALSE, GetAncestor(Window(), GA_ROOT), nullptr, 0};
    return HandOut(this, frame);
}

HRESULT OleContainer::OnPosRectChange(const RECT*)
{
    FitToWindow();
    return S_OK;
}

void OleContainer::OnViewChange(DWORD, LONG)
{
    Tell(OleNotice::ViewChanged);
}

void vm::RefreshOleControl(ControlRecord& record)
{
    // An existing container is left as it is, so repeated calls are harmless.
    if (record.ole || !record.window)
        return;
    record.ole = new OleContainer(record);
    // The mode is set before Load, whose activation depends on it.
    record.ole->SetDesignMode(!record.resources->live);
    if (std::string bytes = StoredData(record.resources->host->session, record.Block<OleBlock>()); !bytes.empty())
        record.ole->Load(std::move(bytes));
}

} // namespace kz
