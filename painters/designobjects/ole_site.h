// Answers for an OLE control's container while the control lies on the design surface.
#pragma once

#include "kz/painters/exports.h"
#include "kz/runtime/ole.h"
#include "support/com_object.h"

namespace kz {

// The site for vm_OleSetSite. The record outlives its container, and so the site.
class KZROIControlSite_DT : public ComObject<IROIControlSite> {
public:
    explicit KZROIControlSite_DT(ControlRecord& record) : m_record(record) {}

    HRESULT KZ_CALL Repaint(int* status) override;
    HRESULT KZ_CALL ContentChanged(int* status) override;
    HRESULT KZ_CALL RequestSize(const RECT* rectangle, int* status) override;
    HRESULT KZ_CALL GetWindow(HWND* window, int* status) override;
    HRESULT KZ_CALL GetRectangle(RECT* rectangle, int* status) override;
    HRESULT KZ_CALL GetTextColor(RuntimeColor* value, int* status) override;
    HRESULT KZ_CALL GetBackColor(RuntimeColor* value, int* status) override;
    HRESULT KZ_CALL GetFont(const LOGFONTW** font, int* status) override;
    HRESULT KZ_CALL GetAlignment(Alignment* alignment, int* status) override;

private:
    ControlRecord& m_record;
};

} // namespace kz
