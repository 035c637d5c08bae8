// The design objects of static texts and static hyperlinks.
#pragma once

#include "painters/designobjects/drag_object.h"

namespace kz {

// Pointer name that a static hyperlink gets as its default. The hyperlink class below derives from
// the static text, which takes the type id as a parameter so that both share one constructor and
// one set of rules.
constexpr wchar_t kHyperLinkPointer[] = L"HyperLink!";

class CDS_StaticText : public CDS_DragObject {
public:
    explicit CDS_StaticText(IKZ_ServiceTable* services, TypeId type = systype::StaticText);

    HRESULT ApplyStyle(const ControlSettings& previous) override;
    HRESULT ReadStyle(ControlRecord* record) override;
    HRESULT SetDefaultProperties() override;
};

class CDS_StaticHyperLink : public CDS_StaticText {
public:
    explicit CDS_StaticHyperLink(IKZ_ServiceTable* services) : CDS_StaticText(services, systype::StaticHyperLink) {}

    HRESULT SetDefaultProperties() override;
};

} // namespace kz
