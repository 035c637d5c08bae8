#pragma once

// The description parser: a dispatch interface whose own members the library calls by their place behind IDispatch's.
// A fault is reported as DISP_E_EXCEPTION with an error info whose source is the fault's title and whose description
// is its message.

#include "kz/base.h"

#include <oaidl.h>

namespace kz::wsdl {

// The places 3 to 38, which the library never calls, each made by `slot`.
#define KZ_WSDL_UNUSED_SLOTS(slot)                                                                                     \
    slot(3) slot(4) slot(5) slot(6) slot(7) slot(8) slot(9) slot(10) slot(11) slot(12) slot(13) slot(14) slot(15)      \
        slot(16) slot(17) slot(18) slot(19) slot(20) slot(21) slot(22) slot(23) slot(24) slot(25) slot(26) slot(27)    \
            slot(28) slot(29) slot(30) slot(31) slot(32) slot(33) slot(34) slot(35) slot(36) slot(37) slot(38)
#define KZ_WSDL_DECLARE_UNUSED(n) virtual HRESULT KZ_CALL Reserved##n() = 0;

struct IDescriptionParser : public IDispatch {
    // 1: loads and reads the description at the location.
    virtual HRESULT KZ_CALL Load(BSTR location, VARIANT_BOOL* success) = 0;
    // 2: chooses the service and port of the proxy.
    virtual HRESULT KZ_CALL PrepareProxy(BSTR service, BSTR port, VARIANT_BOOL* success) = 0;
    KZ_WSDL_UNUSED_SLOTS(KZ_WSDL_DECLARE_UNUSED)
    // 39: the proxy object's source for the prepared port, named `proxy`; `found` is false without a prepared port.
    virtual HRESULT KZ_CALL ProxyText(BSTR proxy, BSTR* text, VARIANT_BOOL* found) = 0;
    // 40: the service names, each followed by one blank.
    virtual HRESULT KZ_CALL ServiceList(BSTR* list, VARIANT_BOOL* found) = 0;
    // 41: the port names of a service, in the same form.
    virtual HRESULT KZ_CALL PortList(BSTR service, BSTR* list, VARIANT_BOOL* found) = 0;
    // 42: one structure source per element.
    virtual HRESULT KZ_CALL Structures(SAFEARRAY** sources) = 0;
};

#undef KZ_WSDL_RESERVED

// A new parser with one reference.
HRESULT CreateDescriptionParser(IDescriptionParser** parser);

} // namespace kz::wsdl

__CRT_UUID_DECL(kz::wsdl::IDescriptionParser, 0x4F6ABB63, 0xD637, 0x4B7C, 0x99, 0x6A, 0xC7, 0x9F, 0x2F, 0x67, 0xC1,
                0x1F)
