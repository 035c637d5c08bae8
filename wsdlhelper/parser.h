#pragma once

// The description parser: a dispatch interface whose own members the library calls by their place behind IDispatch's.
// A fault is reported as DISP_E_EXCEPTION with an error info whose source is the fault's title and whose description
// is its message.

#include "kz/base.h"

#include <oaidl.h>

namespace kz::wsdl {

#define KZ_WSDL_RESERVED(n) virtual HRESULT KZ_CALL Reserved##n() = 0

struct IDescriptionParser : public IDispatch {
    // 1: loads and reads the description at the location.
    virtual HRESULT KZ_CALL Load(BSTR location, VARIANT_BOOL* success) = 0;
    // 2: chooses the service and port of the proxy.
    virtual HRESULT KZ_CALL PrepareProxy(BSTR service, BSTR port, VARIANT_BOOL* success) = 0;
    KZ_WSDL_RESERVED(3);
    KZ_WSDL_RESERVED(4);
    KZ_WSDL_RESERVED(5);
    KZ_WSDL_RESERVED(6);
    KZ_WSDL_RESERVED(7);
    KZ_WSDL_RESERVED(8);
    KZ_WSDL_RESERVED(9);
    KZ_WSDL_RESERVED(10);
    KZ_WSDL_RESERVED(11);
    KZ_WSDL_RESERVED(12);
    KZ_WSDL_RESERVED(13);
    KZ_WSDL_RESERVED(14);
    KZ_WSDL_RESERVED(15);
    KZ_WSDL_RESERVED(16);
    KZ_WSDL_RESERVED(17);
    KZ_WSDL_RESERVED(18);
    KZ_WSDL_RESERVED(19);
    KZ_WSDL_RESERVED(20);
    KZ_WSDL_RESERVED(21);
    KZ_WSDL_RESERVED(22);
    KZ_WSDL_RESERVED(23);
    KZ_WSDL_RESERVED(24);
    KZ_WSDL_RESERVED(25);
    KZ_WSDL_RESERVED(26);
    KZ_WSDL_RESERVED(27);
    KZ_WSDL_RESERVED(28);
    KZ_WSDL_RESERVED(29);
    KZ_WSDL_RESERVED(30);
    KZ_WSDL_RESERVED(31);
    KZ_WSDL_RESERVED(32);
    KZ_WSDL_RESERVED(33);
    KZ_WSDL_RESERVED(34);
    KZ_WSDL_RESERVED(35);
    KZ_WSDL_RESERVED(36);
    KZ_WSDL_RESERVED(37);
    KZ_WSDL_RESERVED(38);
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
