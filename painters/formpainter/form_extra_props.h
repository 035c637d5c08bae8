// The form painter's callback for the properties view: the design objects shown add their rows, the window's
// settings that a form does not use are hidden, and a change made there on a form control marks the form changed.
#pragma once

#include "painters/framework/extra_props.h"

namespace kz {

class CKZWS_FormPainter;

class CKZWS_FormExtraProps final : public CKZWS_WinExtraProps {
public:
    explicit CKZWS_FormExtraProps(CKZWS_FormPainter& painter);

    HRESULT KZ_CALL PropertyChanged(IKZ_PropertyItem* item) override;

private:
    void Bind(PropertiesViewRecord& record) override;

    CKZWS_FormPainter& m_painter;
};

} // namespace kz
