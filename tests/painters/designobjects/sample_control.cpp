// A small ActiveX control for the tests, served from this DLL once the test has registered it. It shows a caption,
// which it keeps in its stream, and which the test sets as a user would in the control's own property pages.

#include <ocidl.h>
#include <olectl.h>

#include "support/com_object.h"

#include <string>
#include <vector>

namespace kz {
namespace {

// {B7E1C5A2-3D4F-4A61-8C2E-5F9A0D7B1E33}
constexpr CLSID kSampleControl = {0xB7E1C5A2, 0x3D4F, 0x4A61, {0x8C, 0x2E, 0x5F, 0x9A, 0x0D, 0x7B, 0x1E, 0x33}};
constexpr wchar_t kFreshCaption[] = L"Sample";
constexpr int kHimetricPerInch = 2540;
// One inch by half an inch: 2540 by 1270 units of 0.01 mm, which is 96 by 48 pixels at 96 pixels
// per inch.
constexpr LONG kHimetricWidth = kHimetricPerInch, kHimetricHeight = kHimetricPerInch / 2;

class SampleControl;
// Pointers without ownership: a control adds itself when made and removes itself when destroyed,
// so the list never keeps one alive. The order of making is preserved, and the numbering in
// SetSampleCaptions relies on it.
std::vector<SampleControl*> g_live;

// Keeps little more than the state the tests look at: caption, host name, extent and the two
// container interfaces it calls back. The container sets this state through the COM interfaces,
// and the tests reach it through the exported functions below. It makes no window of its own and
// is seen only through Draw.
class SampleControl : public ComObject<IOleObject, IOleControl, IPersistStreamInit, IViewObject> {
public:
    SampleControl() { g_live.push_back(this); }
    ~SampleControl() override { std::erase(g_live, this); }

    const std::wstring& Caption() const { return m_caption; }
    const std::wstring& HostName() const { return m_hostName; }

    void SetCaption(const std::wstring& caption)
    {
        // The new text and the dirty flag are in place before the sink is told, because the sink
        // may draw or ask IsDirty during the call. The index -1 stands for the whole content.
        m_caption = caption;
        m_dirty = true;
        if (m_viewSink)
            m_viewSink->OnViewChange(DVASPECT_CONTENT, -1);
    }

    // As a control does when its user makes it larger or smaller: it asks its container for room.
    void RequestSize(int widthPixels, int heightPixels)
    {
        constexpr int kPixelsPerInch = 96;
        // Extents are in HIMETRIC, so pixels are converted at a fixed 96 per inch: 96 by 48 pixels
        // become 2540 by 1270. The extent is stored before the request, so that a container
        // calling GetExtent from within it reads the new size.
        m_extent = {MulDiv(widthPixels, kHimetricPerInch, kPixelsPerInch),
                    MulDiv(heightPixels, kHimetricPerInch, kPixelsPerInch)};
        if (m_site)
            m_site->RequestNewObjectLayout();
    }

    // As a control does when its content changed and should be kept.
    void AskToBeSaved() const
    {
        if (m_site)
            m_site->SaveObject();
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override
    {
        // A null site takes the old one away; from then on RequestSize only stores the extent and
        // AskToBeSaved does nothing.
        m_site = site;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override { return HandOut(m_site.Get(), site); }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR object) override
    {
        // Only the second name, that of the object, is kept for SampleHostNames; null counts as
        // empty.
        m_hostName = object ? object : L"";
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return OLEOBJ_E_NOVERBS; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* id) override
    {
        *id = kSampleControl;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL* extent) override
    {
        m_extent = *extent;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL* extent) override
    {
        *extent = m_extent;
        return S_OK;
    }
    // The sink is not kept, and the connection number is the same for every caller. Changes of the
    // view are told to the sink from SetAdvise instead.
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD* connection) override
    {
        *connection = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    // OLEMISC_SETCLIENTSITEFIRST asks the container to call SetClientSite before it loads or
    // initializes the control, so the site can be there from the start.
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_SETCLIENTSITEFIRST;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

    // IPersistStreamInit: the caption's length in characters, then its characters.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override { return GetUserClassID(id); }
    // S_FALSE is a success code too, so a caller has to compare with S_OK; SUCCEEDED would be true
    // in both cases.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override
    {
        constexpr uint32_t kLongest = 1024;
        uint32_t length = 0;
        ULONG read = 0;
        // A stream may report success with fewer bytes than asked for, so the count is checked
        // too. The length is held to 1024 characters before the string is made, so a damaged
        // stream cannot cause a huge allocation.
        if (FAILED(stream->Read(&length, sizeof length, &read)) || read != sizeof length || length > kLongest)
            return E_FAIL;
        // The characters go into a local string first, so a stream that ends early leaves the
        // caption as it was.
        std::wstring caption(length, L'\0');
        const ULONG size = length * sizeof(wchar_t);
        if (FAILED(stream->Read(caption.data(), size, &read)) || read != size)
            return E_FAIL;
        m_caption = caption;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override
    {
        const auto length = static_cast<uint32_t>(m_caption.size());
        if (FAILED(stream->Write(&length, sizeof length, nullptr))
            || FAILED(stream->Write(m_caption.data(), length * sizeof(wchar_t), nullptr)))
            return STG_E_CANTSAVE;
        // Reached only after both writes worked. The flag falls when the caller asked for it; a
        // copy saved without clearDirty leaves a changed control dirty.
        m_dirty = m_dirty && !clearDirty;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override
    {
        // Matches what Save writes: for Sample, 4 bytes of length and 6 characters of 2 bytes make
        // 16.
        size->QuadPart = sizeof(uint32_t) + m_caption.size() * sizeof(wchar_t);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InitNew() override
    {
        m_caption = kFreshCaption;
        return S_OK;
    }

    // IViewObject: a framed box with the caption in its middle.
    HRESULT STDMETHODCALLTYPE Draw(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                                   BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override
    {
        // FillRect, FrameRect and DrawTextW take a RECT while the bounds come as a RECTL, so the
        // four edges are copied. The brushes below belong to the system and must not be deleted.
        RECT area{bounds->left, bounds->top, bounds->right, bounds->bottom};
        FillRect(dc, &area, GetSysColorBrush(COLOR_INFOBK));
        FrameRect(dc, &area, GetSysColorBrush(COLOR_WINDOWFRAME));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        DrawTextW(dc, m_caption.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override
    {
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD, DWORD, IAdviseSink* sink) override
    {
        // One sink is held at a time: a new one replaces the old and null removes it. The aspect
        // and the flags are not looked at.
        m_viewSink = sink;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD*, DWORD*, IAdviseSink** sink) override
    {
        return HandOut(m_viewSink.Get(), sink);
    }

private:
    ComPtr<IOleClientSite> m_site;
    ComPtr<IAdviseSink> m_viewSink;
    std::wstring m_caption = kFreshCaption;
    std::wstring m_hostName;
    SIZEL m_extent{kHimetricWidth, kHimetricHeight};
    bool m_dirty = false;
};

class SampleFactory : public ComObject<IClassFactory> {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return MakeCom<SampleControl>()->QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// A text of each control alive, each followed by a line end, into the caller's buffer; answers the whole length.
int EachControls(const std::wstring& (SampleControl::*text)() const, wchar_t* out, int capacity)
{
    std::wstring all;
    for (const SampleControl* control : g_live)
        all += (control->*text)() + L"\n";
    // Copies at most capacity - 1 characters and a terminating null, while the length returned is
    // that of the uncut text. For the captions A1 and A2 it is 6 with the line ends; a capacity of
    // 4 receives just A1 and its line end.
    lstrcpynW(out, all.c_str(), capacity);
    return static_cast<int>(all.size());
}

} // namespace
} // namespace kz

using namespace kz;

extern "C" {

__declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID id, REFIID iid, void** factory)
{
    *factory = nullptr;
    if (id != kSampleControl)
        return CLASS_E_CLASSNOTAVAILABLE;
    return MakeCom<SampleFactory>()->QueryInterface(iid, factory);
}

// It stays loaded while the tests run, for their exports.
__declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return S_FALSE;
}

// Gives the controls that are alive, in the order they were made, the caption and their number after it.
__declspec(dllexport) void SetSampleCaptions(const wchar_t* caption)
{
    // Two controls given Box become Box1 and Box2. SetCaption also marks the control dirty and
    // tells its view sink.
    for (size_t index = 0; index < g_live.size(); ++index)
        g_live[index]->SetCaption(caption + std::to_wstring(index + 1));
}

__declspec(dllexport) void RequestSampleSizes(int widthPixels, int heightPixels)
{
    // This calls out to the container while walking the list, so the container must not create or
    // destroy a control before it returns; a change of g_live would invalidate the loop.
    for (SampleControl* control : g_live)
        control->RequestSize(widthPixels, heightPixels);
}

__declspec(dllexport) void AskSamplesToBeSaved()
{
    for (const SampleControl* control : g_live)
        control->AskToBeSaved();
}

// The names that the controls alive were given by their container.
__declspec(dllexport) int SampleHostNames(wchar_t* names, int capacity)
{
    return EachControls(&SampleControl::HostName, names, capacity);
}

// The captions of the controls that are alive.
__declspec(dllexport) int SampleCaptions(wchar_t* captions, int capacity)
{
    return EachControls(&SampleControl::Caption, captions, capacity);
}
}
