// The library's one state: the parser and the lists of the last description, read out an item at a time.

#include "kz/shared/host_mode.h"
#include "kz/wsdlhelper/kzspprxy.h"

#include "support/com_object.h"
#include "wsdlhelper/parser.h"

#include <new>
#include <string>
#include <vector>

namespace kz::wsdl {
namespace {

// The parser class; when it is not registered, the one built into this library serves.
constexpr CLSID kParserClass = {0x5234C3C3, 0x03E4, 0x410E, {0x91, 0x99, 0x91, 0xA8, 0xA0, 0x3F, 0x09, 0x27}};
constexpr DWORD kParserContext = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

constexpr wchar_t kErrorTitle[] = L"Error:";
constexpr wchar_t kUnknown[] = L"Unknown exception found";

struct State {
    bool started = false;
    bool comStarted = false;
    ComPtr<IDescriptionParser> parser;
    std::wstring currentService;
    std::vector<std::wstring> services;
    std::vector<std::wstring> ports;
    std::vector<std::wstring> structureNames;
    std::vector<std::wstring> structureDefinitions;
    std::wstring errorTitle;
    std::wstring errorMessage;
};

State& TheState()
{
    static State* state = new State(); // lives until the library is unloaded
    return *state;
}

void SetError(const std::wstring& title, const std::wstring& message)
{
    TheState().errorTitle = title;
    TheState().errorMessage = message;
}

// COM and the parser are started by the first call, on the caller's thread, never while the library loads. The
// designer has no use for web services: there is no parser in it.
IDescriptionParser* Parser()
{
    State& state = TheState();
    if (!state.started) {
        state.started = true;
        if (shr_GetProductMode(nullptr) == kDesignerProduct)
            return nullptr;
        const HRESULT init = CoInitialize(nullptr);
        state.comStarted = SUCCEEDED(init);
        HRESULT made = CoCreateInstance(kParserClass, nullptr, kParserContext, __uuidof(IDescriptionParser),
                                        reinterpret_cast<void**>(state.parser.ReleaseAndGetAddressOf()));
        if (made == REGDB_E_CLASSNOTREG)
            made = CreateDescriptionParser(state.parser.ReleaseAndGetAddressOf());
        if (FAILED(made))
            state.parser.Reset();
    }
    return state.parser.Get();
}

// A failed parser call: the fault's title and message, or the unknown exception's.
bool Succeeded(HRESULT hr)
{
    if (SUCCEEDED(hr))
        return true;
    ComPtr<IErrorInfo> info;
    BSTR source = nullptr;
    BSTR description = nullptr;
    if (hr == DISP_E_EXCEPTION && GetErrorInfo(0, &info) == S_OK && info) {
        info->GetSource(&source);
        info->GetDescription(&description);
    }
    if (description && *description)
        SetError(source ? source : kErrorTitle, description);
    else
        SetError(kErrorTitle, kUnknown);
    SysFreeString(source);
    SysFreeString(description);
    return false;
}

class Bstr {
public:
    explicit Bstr(const wchar_t* text) : m_text(SysAllocString(text ? text : L"")) {}
    Bstr() = default;
    ~Bstr() { SysFreeString(m_text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR* Out() { return &m_text; }
    BSTR Get() const { return m_text; }
    std::wstring Text() const { return m_text ? std::wstring(m_text, SysStringLen(m_text)) : std::wstring(); }

private:
    BSTR m_text = nullptr;
};

// Names each followed by a blank; what follows the last blank is not a name.
std::vector<std::wstring> SplitList(const std::wstring& list)
{
    std::vector<std::wstring> items;
    size_t start = 0;
    for (size_t blank = list.find(L' '); blank != std::wstring::npos; blank = list.find(L' ', start)) {
        if (blank > start)
            items.push_back(list.substr(start, blank - start));
        start = blank + 1;
    }
    return items;
}

// The source file that a structure's export header names, without ".srs"; the whole text when there is none.
std::wstring StructureName(const std::wstring& text)
{
    const size_t dollar = text.find(L'$', 2);
    const size_t extension = text.find(L".srs");
    if (dollar == std::wstring::npos || extension == std::wstring::npos || dollar >= extension)
        return text;
    return text.substr(dollar + 1, extension - dollar - 1);
}

int Give(const std::wstring& text, wchar_t* buffer)
{
    if (buffer)
        text.copy(buffer, text.size()), buffer[text.size()] = L'\0';
    return static_cast<int>(text.size());
}

int GiveItem(const std::vector<std::wstring>& items, short index, wchar_t* buffer)
{
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return 0;
    return Give(items[static_cast<size_t>(index)], buffer);
}

// Reads the structure array into `out`, an element at a time.
bool ReadStructures(IDescriptionParser* parser, bool names, std::vector<std::wstring>& out)
{
    out.clear();
    SAFEARRAY* array = nullptr;
    const HRESULT hr = parser->Structures(&array);
    if (!Succeeded(hr))
        return false;
    if (!array) {
        SetError(kErrorTitle, kUnknown);
        return false;
    }
    LONG lower = 0;
    LONG upper = -1;
    bool read = SUCCEEDED(SafeArrayGetLBound(array, 1, &lower)) && SUCCEEDED(SafeArrayGetUBound(array, 1, &upper));
    for (LONG i = lower; read && i <= upper; ++i) {
        Bstr element;
        if (FAILED(SafeArrayGetElement(array, &i, element.Out()))) {
            read = false;
            break;
        }
        out.push_back(names ? StructureName(element.Text()) : element.Text());
    }
    SafeArrayDestroy(array);
    if (!read)
        SetError(kErrorTitle, L"Cannot structure element");
    return read;
}

std::vector<std::wstring>& ReadPorts(const wchar_t* service)
{
    State& state = TheState();
    state.currentService = service ? service : L"";
    state.ports.clear();
    IDescriptionParser* parser = Parser();
    if (!parser)
        return state.ports;
    Bstr name(service);
    Bstr list;
    VARIANT_BOOL found = VARIANT_FALSE;
    if (Succeeded(parser->PortList(name.Get(), list.Out(), &found)))
        state.ports = SplitList(list.Text());
    return state.ports;
}

template <typename Result, typename Body>
Result Guard(Result failed, Body body)
{
    try {
        return body();
    } catch (...) {
        return failed;
    }
}

} // namespace
} // namespace kz::wsdl

using namespace kz::wsdl;

unsigned char __cdecl ws_SetWsdlLocation(const wchar_t* location)
{
    return Guard<unsigned char>(0, [&]() -> unsigned char {
        State& state = TheState();
        state.services.clear();
        state.ports.clear();
        state.structureNames.clear();
        state.structureDefinitions.clear();
        SetError(L"", L"");
        IDescriptionParser* parser = Parser();
        if (!parser) {
            SetError(kErrorTitle, L"The web service description parser is not available");
            return 0;
        }
        Bstr path(location);
        VARIANT_BOOL loaded = VARIANT_FALSE;
        if (!Succeeded(parser->Load(path.Get(), &loaded)))
            return 0;
        if (!loaded) {
            SetError(kErrorTitle, L"Cannot parse the WSDL file");
            return 0;
        }
        Bstr list;
        VARIANT_BOOL found = VARIANT_FALSE;
        if (!Succeeded(parser->ServiceList(list.Out(), &found)))
            return 0;
        state.services = SplitList(list.Text());
        if (!ReadStructures(parser, true, state.structureNames)
            || !ReadStructures(parser, false, state.structureDefinitions))
            return 0;
        if (state.services.empty())
            SetError(kErrorTitle, L"No Service is defined");
        return 1;
    });
}

short __cdecl ws_GetServiceCount(void)
{
    return static_cast<short>(TheState().services.size());
}

int __cdecl ws_GetServiceName(short index, wchar_t* buffer)
{
    return Guard(0, [&] { return GiveItem(TheState().services, index, buffer); });
}

short __cdecl ws_GetPortCount(const wchar_t* service)
{
    return Guard<short>(0, [&] { return static_cast<short>(ReadPorts(service).size()); });
}

int __cdecl ws_GetPortName(const wchar_t* service, short index, wchar_t* buffer)
{
    return Guard(0, [&] { return GiveItem(ReadPorts(service), index, buffer); });
}

short __cdecl ws_GetStructCount(void)
{
    return static_cast<short>(TheState().structureNames.size());
}

int __cdecl ws_GetStructName(short index, wchar_t* buffer)
{
    return Guard(0, [&] { return GiveItem(TheState().structureNames, index, buffer); });
}

int __cdecl ws_GetStructDefinition(short index, wchar_t* buffer)
{
    return Guard(0, [&] { return GiveItem(TheState().structureDefinitions, index, buffer); });
}

int __cdecl ws_GetProxyString(const wchar_t* service, const wchar_t* port, const wchar_t* proxy, wchar_t* buffer)
{
    return Guard(0, [&] {
        IDescriptionParser* parser = Parser();
        if (!parser)
            return 0;
        Bstr first(service);
        Bstr second(port);
        VARIANT_BOOL prepared = VARIANT_FALSE;
        if (!Succeeded(parser->PrepareProxy(first.Get(), second.Get(), &prepared)))
            return 0;
        if (!prepared) {
            SetError(kErrorTitle, L"Cannot load/parse the WSDL file");
            return 0;
        }
        Bstr third(proxy);
        Bstr text;
        VARIANT_BOOL found = VARIANT_FALSE;
        if (!Succeeded(parser->ProxyText(third.Get(), text.Out(), &found)))
            return 0;
        return Give(text.Text(), buffer);
    });
}

int __cdecl ws_GetErrorString(wchar_t* buffer)
{
    return Guard(-1, [&] { return Give(TheState().errorMessage, buffer); });
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // On FreeLibrary the parser is let go and COM ended; at process exit the system tears both down.
    if (reason == DLL_PROCESS_DETACH && !reserved) {
        State& state = TheState();
        if (state.parser) {
            state.parser.Reset();
        }
        if (state.comStarted)
            CoUninitialize();
        state.started = state.comStarted = false;
    }
    return TRUE;
}
