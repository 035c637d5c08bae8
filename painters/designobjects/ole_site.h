// Answers for an OLE control's container while the control lies on the design surface.
#pragma once

#include "kz/painters/exports.h"
#include "kz/runtime/ole.h"
#include "support/com_object.h"

namespace kz {

// The site for vm_OleSetSite. The record outlives its container, and so the site.
class KZROIControlSite_DT : public ComObject<IROIControlSite> {
public:
    // Only a reference is kept. Later edits to the record show in the next answer without any
    // refresh, and the site has nothing to copy back.
    explicit KZROIControlSite_DT(ControlRecord& record) : m_record(record) {}

    // Redraws the whole control at once, background included, rather than waiting for the next
    // paint message. A control whose window does not exist yet reports success.
    HRESULT KZ_CALL Repaint(int* status) override;
    // The argument is ignored, so a request that names something particular still repaints the
    // whole control.
    HRESULT KZ_CALL RepaintWith(ULONG_PTR, int* status) override { return Repaint(status); }
    // This method, ContentReplacedWith and ContentUpdated all end in ContentChanged. It looks at
    // what the container holds now, not at which call arrived, so an override added for one of
    // them must still lead there to keep the object's state bit right.
    HRESULT KZ_CALL ContentChangedWith(ULONG_PTR, int* status) override { return ContentChanged(status); }
    HRESULT KZ_CALL ContentReplacedWith(ULONG_PTR, int* status) override { return ContentChanged(status); }
    HRESULT KZ_CALL ContentChanged(int* status) override;
    // Only the width and height of the rectangle count; its position is ignored, so the control
    // does not move. A rectangle from (5, 5) to (105, 55) asks for 100 by 50 pixels. The pointer
    // is read without a null test, so the caller must pass a rectangle.
    HRESULT KZ_CALL RequestSize(const RECT* rectangle, int* status) override;
    HRESULT KZ_CALL ContentUpdated(int* status) override { return ContentChanged(status); }
    HRESULT KZ_CALL GetWindow(HWND* window, int* status) override;
    // Built from the record's position and size, not asked of the window, so it can be answered
    // before a window exists.
    HRESULT KZ_CALL GetRectangle(RECT* rectangle, int* status) override;
    // Stores 1 and yet returns E_NOTIMPL. A caller that tests the HRESULT sees a refusal, while
    // one that reads only the value finds the flag on.
    HRESULT KZ_CALL GetAmbientFlag(int* value, int* status) override;
    HRESULT KZ_CALL GetTextColor(RuntimeColor* value, int* status) override;
    HRESULT KZ_CALL GetBackColor(RuntimeColor* value, int* status) override;
    // Hands out a pointer into the record. The caller must not free it, and sees later changes of
    // the font through it.
    HRESULT KZ_CALL GetFont(const LOGFONTW** font, int* status) override;
    // Taken from the OLE block of the record, so the record must belong to a control that has such
    // a block.
    HRESULT KZ_CALL GetAlignment(Alignment* alignment, int* status) override;
    // Deletes the site directly when asked to, whatever references are still counted. The record
    // is untouched, as the site does not own it.
    void KZ_CALL Destroy(BOOL free) override;

    // What a container at design time does without.
    HRESULT KZ_CALL Reserved4(int* status) override { return Unsupported(status); }
    // The parameters stay unnamed because nothing reads them. The numbers have gaps, and
    // `override` makes the compiler check each signature against the interface, so a method here
    // can't drift from its declaration unnoticed.
    HRESULT KZ_CALL Reserved5(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved6(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved7(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved11(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved12(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved13(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved14(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved15(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved16(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved17(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved18(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved19(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved20(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved21(ULONG_PTR, ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved22(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved23(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved24(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved25(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved26(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved27(int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved30(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved32(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved33(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved34(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved35(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved36(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved37(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved38(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved39(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved40(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved42(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved43(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved44(ULONG_PTR, ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved45(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved47(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved48(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved49(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved50(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved51(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved52(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved53(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved54(ULONG_PTR, int* status) override { return Unsupported(status); }
    HRESULT KZ_CALL Reserved60(ULONG_PTR, int* status) override { return Unsupported(status); }

private:
    // Clears the status and refuses through the HRESULT, so the refusal is not mistaken for an
    // error raised by the call. It is static because the answer depends on nothing in the record.
    static HRESULT Unsupported(int* status)
    {
        *status = 0;
        return E_NOTIMPL;
    }

    // Not owned. Being a reference, it can't be pointed at another record, so a site serves one
    // control for its whole life.
    ControlRecord& m_record;
};

} // namespace kz
