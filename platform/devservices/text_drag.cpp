/*
 * Runs an OLE drag of a single text from start to end. One object answers the drop target's
 * requests for the data, as Unicode text in global memory, and also tells OLE when to go on, drop
 * or cancel. The call returns when the drag is over, and it needs a thread on which OLE is
 * initialised.
 */
#include "kz/devservices/drag_drop.h"
#include "support/com_object.h"

#include <shlobj.h>

#include <string>

namespace kz {
namespace {

constexpr FORMATETC kTextFormat = {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

// Both the data and the source of an OLE drag of one text.
class TextDrag : public ComObject<IDataObject, IDropSource> {
public:
    // Copies the text, so the caller's buffer is not needed later.
    explicit TextDrag(const wchar_t* text) : m_text(text) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        // Other formats are refused before the medium is touched.
        KZ_RETURN_IF_FAILED(QueryGetData(format));
        // The terminating null is part of the data: "abc" takes 4 characters, or 8 bytes.
        const size_t bytes = (m_text.size() + 1) * sizeof(wchar_t);
        *medium = {};
        // OLE expects movable memory here. The medium names no other owner, so the receiver frees
        // it.
        medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (!medium->hGlobal)
            return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        memcpy(GlobalLock(medium->hGlobal), m_text.c_str(), bytes);
        GlobalUnlock(medium->hGlobal);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        // The media in tymed are bit flags, so a request that names several passes as long as
        // global memory is among them.
        return format->cfFormat == kTextFormat.cfFormat && (format->tymed & kTextFormat.tymed) ? S_OK : DV_E_FORMATETC;
    }

    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override
    {
        // Formats are listed only for reading, since SetData takes nothing.
        return direction == DATADIR_GET ? SHCreateStdEnumFmtEtc(1, &kTextFormat, formats) : E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keys) override
    {
        if (escapePressed)
            return DRAGDROP_S_CANCEL;
        // Either button keeps the drag going; the drop comes once both are up.
        return keys & (MK_LBUTTON | MK_RBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }

    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    std::wstring m_text;
};

} // namespace

HRESULT dev_DragText(const wchar_t* text, DWORD allowed, DWORD* effect)
{
    if (!text)
        return E_POINTER;
    DWORD performed = DROPEFFECT_NONE;
    const auto drag = MakeCom<TextDrag>(text);
    const HRESULT result = DoDragDrop(drag.Get(), drag.Get(), allowed, &performed);
    // The effect is written after a cancelled or failed drag too, and tells the caller whether,
    // say, a move calls for deleting the source text.
    if (effect)
        *effect = performed;
    return result;
}

} // namespace kz
