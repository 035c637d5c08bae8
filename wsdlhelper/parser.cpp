/*
 * Answers COM calls on a web service description and hands back text made from it. Load fills the
 * held description, PrepareProxy stores a service and a port name, and the later calls build their
 * answers from these three fields each time, keeping no made text. The methods with a real body
 * check their out pointers, set them to null or false, and then work inside Guarded, which turns
 * exceptions into result codes.
 */
#include "wsdlhelper/parser.h"

#include "support/untyped_dispatch.h"
#include "wsdlhelper/description.h"

#include <memory>
#include <optional>

namespace kz::wsdl {
namespace {

// The interface declares these places as pure virtual, so the class can only be created when each
// of them has a body.
#define KZ_WSDL_ANSWER_UNUSED(n)                                                                                       \
    HRESULT KZ_CALL Reserved##n() override                                                                             \
    {                                                                                                                  \
        return E_NOTIMPL;                                                                                              \
    }

// Sets the error info of a fault and gives DISP_E_EXCEPTION.
HRESULT Raise(const std::wstring& title, const std::wstring& message)
{
    // Failing to build the error info is tolerated: the caller then gets the same code, only
    // without a title and message.
    ComPtr<ICreateErrorInfo> create;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetSource(const_cast<LPOLESTR>(title.c_str()));
        create->SetDescription(const_cast<LPOLESTR>(message.c_str()));
        ComPtr<IErrorInfo> info;
        if (SUCCEEDED(create.As(&info)))
            SetErrorInfo(0, info.Get());
    }
    return DISP_E_EXCEPTION;
}

// Runs the body of a COM method so that no C++ exception crosses the interface, where the caller
// could not catch it.
template <typename Body>
HRESULT Guarded(Body body)
{
    try {
        // Clears what an earlier call left on this thread, so that error info found after a
        // failure belongs to this call.
        SetErrorInfo(0, nullptr);
        return body();
    } catch (const DescriptionFault& fault) {
        return Raise(fault.title, fault.message);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Passes the length along, so the text is not cut at an embedded null character. An empty text
// gives an allocated empty BSTR, and null is left only when allocation fails.
HRESULT GiveText(const std::wstring& text, BSTR* out)
{
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Callers reach it through its table, as the shared base of dual interfaces without type information answers.
class DescriptionParser final : public UntypedDispatch<IDescriptionParser> {
public:
    HRESULT KZ_CALL Load(BSTR location, VARIANT_BOOL* success) override
    {
        if (!success)
            return E_POINTER;
        *success = VARIANT_FALSE;
        return Guarded([&] {
            // The old state goes first. If reading then throws, the parser holds no description
            // rather than the previous one, and the port has to be prepared again after every
            // Load.
            m_description.reset();
            m_service.clear();
            m_port.clear();
            // A null BSTR counts as an empty string. Neither is an error: the call succeeds with
            // `success` false.
            if (!location || !*location)
                return S_OK;
            m_description = std::make_unique<Description>(ReadDescription(location));
            *success = VARIANT_TRUE;
            return S_OK;
        });
    }

    HRESULT KZ_CALL PrepareProxy(BSTR service, BSTR port, VARIANT_BOOL* success) override
    {
        if (!success)
            return E_POINTER;
        *success = VARIANT_FALSE;
        return Guarded([&] {
            // The names are kept even when they match nothing; ProxyText then finds no source for
            // them either.
            m_service = service ? service : L"";
            m_port = port ? port : L"";
            // Making the whole source with the default name serves as the test that both the
            // service and the port exist.
            if (m_description && !ProxySource(*m_description, m_service, m_port, L"").empty())
                *success = VARIANT_TRUE;
            return S_OK;
        });
    }

    // The places in the table follow the order of declaration in the interface, not the order of
    // the bodies here.
    KZ_WSDL_UNUSED_SLOTS(KZ_WSDL_ANSWER_UNUSED)
    HRESULT KZ_CALL ProxyText(BSTR proxy, BSTR* text, VARIANT_BOOL* found) override
    {
        if (!text || !found)
            return E_POINTER;
        *text = nullptr;
        *found = VARIANT_FALSE;
        return Guarded([&] {
            const std::wstring source =
                m_description ? ProxySource(*m_description, m_service, m_port, proxy ? proxy : L"") : L"";
            *found = source.empty() ? VARIANT_FALSE : VARIANT_TRUE;
            return GiveText(source, text);
        });
    }

    HRESULT KZ_CALL ServiceList(BSTR* list, VARIANT_BOOL* found) override
    {
        if (!list || !found)
            return E_POINTER;
        *list = nullptr;
        *found = VARIANT_FALSE;
        return Guarded([&] {
            std::wstring names;
            if (m_description)
                for (const Service& service : m_description->services)
                    names += service.name + L" ";
            *found = names.empty() ? VARIANT_FALSE : VARIANT_TRUE;
            return GiveText(names, list);
        });
    }

    HRESULT KZ_CALL PortList(BSTR serviceName, BSTR* list, VARIANT_BOOL* found) override
    {
        if (!list || !found)
            return E_POINTER;
        *list = nullptr;
        *found = VARIANT_FALSE;
        return Guarded([&] {
            std::wstring names;
            const Service* service =
                m_description ? m_description->FindService(serviceName ? serviceName : L"") : nullptr;
            // Here `found` tells whether the service exists, so a service without ports gives an
            // empty list and true.
            if (service)
                for (const Port& port : service->ports)
                    names += port.name + L" ";
            *found = service ? VARIANT_TRUE : VARIANT_FALSE;
            return GiveText(names, list);
        });
    }

    HRESULT KZ_CALL Structures(SAFEARRAY** sources) override
    {
        if (!sources)
            return E_POINTER;
        *sources = nullptr;
        return Guarded([&] {
            const std::vector<std::wstring> texts =
                m_description ? StructureSources(*m_description) : std::vector<std::wstring>();
            // Without a description or structures this is an array of zero elements, not a null
            // pointer.
            SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
            if (!array)
                return E_OUTOFMEMORY;
            for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
                BSTR text = SysAllocStringLen(texts[i].data(), static_cast<UINT>(texts[i].size()));
                const HRESULT put = text ? SafeArrayPutElement(array, &i, text) : E_OUTOFMEMORY;
                // SafeArrayPutElement stores its own copy of the string, so this one is freed
                // whether or not the call worked. Freeing null does nothing.
                SysFreeString(text);
                if (FAILED(put)) {
                    // Also frees the strings already put in. The caller's pointer is set only
                    // after the last element, so it never sees a half-filled array.
                    SafeArrayDestroy(array);
                    return put;
                }
            }
            *sources = array;
            return S_OK;
        });
    }

    DescriptionParser() = default;

private:
    std::unique_ptr<Description> m_description;
    std::wstring m_service;
    std::wstring m_port;
};

#undef KZ_WSDL_RESERVED

} // namespace

HRESULT CreateDescriptionParser(IDescriptionParser** parser)
{
    if (!parser)
        return E_POINTER;
    *parser = nullptr;
    try {
        *parser = new DescriptionParser();
        return S_OK;
    } catch (...) {
        // The caller's pointer is still null here, since it is assigned only after the constructor
        // has finished.
        return E_OUTOFMEMORY;
    }
}

} // namespace kz::wsdl
