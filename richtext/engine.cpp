#include "richtext/engine.h"

#include "kz/richtext/rich_text.h"
#include "kz/wordproc/word_processor.h"
#include "support/text.h"

#include <ocidl.h>
#include <olectl.h>

#include <algorithm>
#include <cwctype>
#include <span>

namespace kz::rtc {

namespace {

LONG g_wrappers = 0;

void Clear(VARIANT& value)
{
    VariantClear(&value);
}

int ShortOf(const VARIANT& value)
{
    return static_cast<SHORT>(V_I4(&value) & 0xFFFF);
}

// A number as the control takes it: a short, a boolean, an unsigned or (any other type) a long.
VARIANT Scalar(int value, VARTYPE type)
{
    VARIANT argument;
    VariantInit(&argument);
    V_VT(&argument) = type;
    switch (type) {
    case VT_I2: V_I2(&argument) = static_cast<SHORT>(value); break;
    case VT_BOOL: V_BOOL(&argument) = value ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_UI4: V_UI4(&argument) = static_cast<ULONG>(value); break;
    default: V_I4(&argument) = value;
    }
    return argument;
}

// A text the caller frees with Clear.
VARIANT TextValue(const wchar_t* text)
{
    VARIANT argument;
    VariantInit(&argument);
    V_VT(&argument) = VT_BSTR;
    V_BSTR(&argument) = SysAllocString(text ? text : L"");
    return argument;
}

// A property read, or the fallback when the control cannot answer; take turns the answer into the result.
template <typename T, typename Take>
T ReadProperty(CKZTXBase& control, const wchar_t* name, T fallback, Take take, VARIANT* index = nullptr)
{
    VARIANT value;
    if (!control.GetProperty(name, &value, index))
        return fallback;
    T result = take(value);
    Clear(value);
    return result;
}

} // namespace

// The text control's events, turned into notifications of the rich text window.
class CKZTxTextEventsSink final : public IDispatch {
public:
    HRESULT KZ_CALL QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (id == IID_IUnknown || id == IID_IDispatch || id == DIID_WordProcessorEvents) {
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        if (id == IID_IMarshal && m_marshaler)
            return m_marshaler->QueryInterface(id, object);
        return E_NOINTERFACE;
    }
    // The wrapper owns the sink.
    ULONG KZ_CALL AddRef() override { return 1; }
    ULONG KZ_CALL Release() override { return 1; }
    HRESULT KZ_CALL GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

    HRESULT KZ_CALL Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*, UINT*) override
    {
        const UINT count = parameters ? parameters->cArgs : 0;
        // The control lists the arguments last first.
        auto argument = [&](UINT index) -> const VARIANT* {
            return index < count ? &parameters->rgvarg[count - 1 - index] : nullptr;
        };
        auto number = [&](UINT index) {
            const VARIANT* value = argument(index);
            return value ? V_I4(value) : 0;
        };
        auto small = [&](UINT index) {
            const VARIANT* value = argument(index);
            return value ? ShortOf(*value) : 0;
        };
        auto position = [&] { return static_cast<int>(((number(3) & 0xFFFF) << 16) | (number(2) & 0xFFFF)); };
        switch (id) {
        case 1: Forward(event::TextChanged, 0); break;
        case 5: Forward(event::FormatChanged2, 0); break;
        case DISPID_CLICK: Forward(event::Click, 0); break;
        case DISPID_MOUSEDOWN: {
            const int button = small(0);
            if (button == 1 || button == 2 || button == 4)
                Forward(button == 1 ? event::LeftDown : button == 2 ? event::RightDown : event::MiddleDown, position());
            break;
        }
        case DISPID_MOUSEMOVE: Forward(event::MouseMove, position()); break;
        case DISPID_MOUSEUP: {
            const int button = small(0);
            if (button == 1 || button == 2 || button == 4)
                Forward(button == 1 ? event::LeftUp : button == 2 ? event::RightUp : event::MiddleUp, position());
            break;
        }
        case 8: Forward(event::FieldActivated, small(0)); break;
        case 9: Forward(0x1031, small(0)); break;
        case 11: Forward(event::FieldEntered, small(0)); break;
        case 12: Forward(0x1034, small(0)); break;
        case 29: Forward(0x1035, small(0)); break;
        case 30: Forward(event::FieldLeft, small(0)); break;
        case 14: Forward(event::ObjectKind, small(0)); break;
        case 49: Forward(event::PartShown, small(0)); break;
        case 50: Forward(0x1093, small(0)); break;
        case 53: Forward(event::FormatChanged, 0); break;
        case DISPID_ERROREVENT: {
            if (const VARIANT* cancel = argument(6);
                cancel && V_VT(cancel) == (VT_BOOL | VT_BYREF) && V_BOOLREF(cancel))
                *V_BOOLREF(cancel) = VARIANT_TRUE;
            Forward(event::Error, small(0));
            break;
        }
        default: break;
        }
        return S_OK;
    }

    bool MakeMarshaler() { return SUCCEEDED(CoCreateFreeThreadedMarshaler(this, m_marshaler.GetAddressOf())); }

    bool Advise(IDispatch* control)
    {
        if (m_point)
            return false;
        ComPtr<IConnectionPointContainer> container;
        if (!control
            || FAILED(control->QueryInterface(IID_IConnectionPointContainer,
                                              reinterpret_cast<void**>(container.GetAddressOf()))))
            return false;
        if (FAILED(container->FindConnectionPoint(DIID_WordProcessorEvents, m_point.GetAddressOf()))
            || FAILED(m_point->Advise(this, &m_cookie))) {
            m_point.Reset();
            return false;
        }
        return true;
    }

    virtual ~CKZTxTextEventsSink()
    {
        if (m_point)
            m_point->Unadvise(m_cookie);
    }

    HWND window = nullptr;

private:
    void Forward(int code, int value)
    {
        if (window)
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(kTextControlId, code), value);
    }

    ComPtr<IConnectionPoint> m_point;
    DWORD m_cookie = 0;
    ComPtr<IUnknown> m_marshaler;
};

// CKZTXBase

CKZTXBase::CKZTXBase()
{
    if (InterlockedIncrement(&g_wrappers) == 1)
        OleInitialize(nullptr);
    m_text.reserve(512);
}

CKZTXBase::~CKZTXBase()
{
    m_dispatch.Reset();
    if (InterlockedDecrement(&g_wrappers) == 0)
        CoUninitialize();
}

void CKZTXBase::Attach(IDispatch* dispatch)
{
    m_dispatch = dispatch;
    valid = dispatch != nullptr;
}

namespace {

bool Lookup(IDispatch* dispatch, const wchar_t* name, DISPID& id)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    return SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
}

} // namespace

bool CKZTXBase::GetPropertyWithArguments(const wchar_t* name, VARIANT* result, VARIANT* arguments, UINT count)
{
    DISPID id;
    if (!valid || !Lookup(m_dispatch.Get(), name, id))
        return false;
    DISPPARAMS parameters{arguments, nullptr, count, 0};
    VariantInit(result);
    return SUCCEEDED(m_dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &parameters, result,
                                        nullptr, nullptr));
}

bool CKZTXBase::GetProperty(const wchar_t* name, VARIANT* result, VARIANT* argument)
{
    return GetPropertyWithArguments(name, result, argument, argument ? 1 : 0);
}

bool CKZTXBase::PutProperty(const wchar_t* name, VARIANT* values, UINT count)
{
    DISPID id;
    if (!valid || !Lookup(m_dispatch.Get(), name, id))
        return false;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{values, &named, count, 1};
    EXCEPINFO exception{};
    UINT error = static_cast<UINT>(-1);
    const WORD flags = V_VT(&values[0]) == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    return SUCCEEDED(m_dispatch->Invoke(id, IID_NULL, 0, flags, &parameters, nullptr, &exception, &error));
}

bool CKZTXBase::CallMethod(const wchar_t* name, VARIANT* arguments, UINT count, VARIANT* result)
{
    DISPID id;
    if (!valid || !Lookup(m_dispatch.Get(), name, id))
        return false;
    if (result)
        VariantInit(result);
    DISPPARAMS parameters{count ? arguments : nullptr, nullptr, count, 0};
    EXCEPINFO exception{};
    UINT error = static_cast<UINT>(-1);
    return SUCCEEDED(m_dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, result, &exception, &error));
}

int CKZTXBase::GetInt(const wchar_t* name, int fallback)
{
    return ReadProperty(*this, name, fallback, [](VARIANT& value) { return static_cast<int>(V_I4(&value)); });
}

short CKZTXBase::GetShort(const wchar_t* name, short fallback)
{
    return ReadProperty(*this, name, fallback, [](VARIANT& value) { return static_cast<short>(V_I2(&value)); });
}

bool CKZTXBase::GetBool(const wchar_t* name, bool nonzero)
{
    return ReadProperty(*this, name, false, [nonzero](VARIANT& value) {
        const short result = V_I2(&value);
        return nonzero ? result != 0 : result == VARIANT_TRUE;
    });
}

const wchar_t* CKZTXBase::KeepText(BSTR text)
{
    m_text.assign(text ? text : L"", text ? SysStringLen(text) : 0);
    return m_text.c_str();
}

const wchar_t* CKZTXBase::GetText(const wchar_t* name)
{
    return ReadProperty(*this, name, static_cast<const wchar_t*>(nullptr), [this](VARIANT& value) {
        return KeepText(V_VT(&value) == VT_BSTR ? V_BSTR(&value) : nullptr);
    });
}

bool CKZTXBase::PutInt(const wchar_t* name, int value, VARTYPE type)
{
    VARIANT argument = Scalar(value, type);
    return PutProperty(name, &argument, 1);
}

void CKZTXBase::PutText(const wchar_t* name, const wchar_t* text)
{
    VARIANT argument = TextValue(text);
    PutProperty(name, &argument, 1);
    Clear(argument);
}

// CallArguments

void CallArguments::Push(const VARIANT& value)
{
    m_values.insert(m_values.begin(), value);
}

CallArguments& CallArguments::Int(int value, VARTYPE type)
{
    Push(Scalar(value, type));
    return *this;
}

CallArguments& CallArguments::Bool(bool value)
{
    Push(Scalar(value, VT_BOOL));
    return *this;
}

CallArguments& CallArguments::Text(const wchar_t* text)
{
    Push(TextValue(text));
    return *this;
}

CallArguments::~CallArguments()
{
    for (auto it = m_values.rbegin(); it != m_values.rend(); ++it)
        if (V_VT(&*it) == VT_BSTR)
            VariantClear(&*it);
}

// CKZTxText

CKZTxText::CKZTxText() = default;

CKZTxText::~CKZTxText()
{
    delete m_sink;
}

const CLSID& CKZTxText::GetClassId() const
{
    return CLSID_WordProcessorText;
}

bool CKZTxText::ConnectEvents()
{
    m_sink = new (std::nothrow) CKZTxTextEventsSink;
    if (!m_sink)
        return true; // the control works without events
    if (!m_sink->MakeMarshaler())
        return false;
    return m_sink->Advise(m_dispatch.Get());
}

bool CKZTxText::SetEventWindow(HWND window)
{
    if (!m_sink || !window)
        return false;
    m_sink->window = window;
    return true;
}

int CKZTxText::SelStart()
{
    // The control answers 0 for an empty text itself, so the whole text need not be read first: reading it on
    // every caret question made typing in a long document slow.
    return GetInt(L"SelStart", -1);
}

void CKZTxText::WriteScrollBars(short mode)
{
    int before = -1;
    if (mode == 1 || mode == 3)
        before = GetShort(L"ScrollBars", -1);
    PutInt(L"ScrollBars", mode, VT_I2);
    if ((mode == 1 || mode == 3) && before != 1 && before != 3)
        PutInt(L"ScrollPosX", 0, VT_I4);
}

bool CKZTxText::HeaderFooterSelect(int part)
{
    return CallBool(L"HeaderFooterSelect", {part});
}

bool CKZTxText::ActivateHeaderFooter(int part)
{
    if (part != 0) {
        switchingParts = true;
        CallBool(L"HeaderFooterActivate", {0});
        switchingParts = false;
    }
    return CallBool(L"HeaderFooterActivate", {part});
}

bool CKZTxText::SelectHeaderFooter(int part, bool leave)
{
    HeaderFooterSelect(0);
    const bool result = HeaderFooterSelect(part);
    if (leave)
        HeaderFooterSelect(0);
    return result;
}

void CKZTxText::PaintInputFields()
{
    const int start = SelStart();
    const int length = SelLength();
    const int field = FieldCurrent();
    const int part = PartAtInput();
    for (int each : {part::Header, part::Footer, part::Main}) {
        HeaderFooterSelect(0);
        HeaderFooterSelect(each);
        for (int id = FieldNext(0); static_cast<short>(id) > 0; id = FieldNext(id)) {
            SetFieldCurrent(id);
            SetSelStart(FieldStart() - 1);
            SetSelLength(FieldEnd() - FieldStart() + 1);
            PutInt(L"TextBkColor", static_cast<int>(inputFieldBackColor), VT_UI4);
            SetSelLength(0);
        }
    }
    HeaderFooterSelect(0);
    HeaderFooterSelect(part);
    SetFieldCurrent(field);
    SetSelStart(start);
    SetSelLength(length);
}

void CKZTxText::SetInputFieldBackColor(COLORREF color)
{
    inputFieldBackColor = color;
    PaintInputFields();
}

namespace {

// Loads or pastes over a whole selected or empty main text by way of a placeholder character, which is taken out
// afterwards, so that what comes in keeps its own formats.
class Placeholder {
public:
    explicit Placeholder(CKZTxText& text) : m_text(text)
    {
        const int start = text.SelStart();
        const int length = text.SelLength();
        const int end = text.CaretToEnd();
        if (start == 0 && length == end) {
            Place();
            text.SetSelStart(0);
            text.SetSelLength(length);
            text.PutText(L"SelText", L"a");
            text.SetSelStart(0);
            return;
        }
        text.SetSelStart(0);
        text.SetSelLength(end);
        const wchar_t* selected = text.GetText(L"SelText");
        if (selected && *selected) {
            text.SetSelStart(start);
            text.SetSelLength(length);
            return;
        }
        Place();
        text.PutText(L"SelText", L"a");
        text.SetSelStart(0);
    }

    // A load that failed takes the placeholder back by undoing it, so that the text it stood over comes back.
    void Failed() { m_failed = true; }

    ~Placeholder()
    {
        if (!m_placed)
            return;
        if (m_failed) {
            m_text.CallMethod(L"Undo", nullptr, 0, nullptr);
            m_text.PutInt(L"LockWindowUpdate", m_locked ? 1 : 0, VT_I4);
            return;
        }
        m_text.SetSelStart(-1);
        const int end = m_text.SelStart();
        m_text.SetSelStart(end - 1);
        m_text.SetSelLength(1);
        m_text.PutText(L"SelText", L"");
        m_text.SetSelStart(-1);
        m_text.PutInt(L"LockWindowUpdate", m_locked ? 1 : 0, VT_I4);
    }

private:
    void Place()
    {
        m_locked = m_text.GetBool(L"LockWindowUpdate");
        m_text.PutInt(L"LockWindowUpdate", 1, VT_I4);
        m_placed = true;
    }

    CKZTxText& m_text;
    bool m_placed = false;
    bool m_locked = false;
    bool m_failed = false;
};

} // namespace

int CKZTxText::Load(const wchar_t* path, int value, int format, int intoSelection)
{
    CallArguments arguments;
    arguments.Text(path).Int(value).Int(format, VT_INT).Bool(intoSelection != 0);
    VARIANT result;
    bool called = false;
    {
        std::optional<Placeholder> placeholder;
        if (intoSelection == 1 && PartAtInput() == part::Main)
            placeholder.emplace(*this);
        called = CallMethod(L"Load", arguments.Data(), arguments.Count(), &result);
        if (placeholder && (!called || V_I4(&result) == -1))
            placeholder->Failed();
    }
    PaintInputFields();
    if (!called)
        return -1;
    const int answer = V_I4(&result);
    Clear(result);
    return answer;
}

bool CKZTxText::LoadFromMemory(const std::wstring& data, int format, int intoSelection)
{
    CallArguments arguments;
    arguments.Text(data.c_str()).Int(format, VT_INT).Bool(intoSelection != 0);
    VARIANT result;
    bool called = false;
    {
        std::optional<Placeholder> placeholder;
        if (intoSelection == 1 && PartAtInput() == part::Main)
            placeholder.emplace(*this);
        called = CallMethod(L"LoadFromMemory", arguments.Data(), arguments.Count(), &result);
        if (placeholder && !called)
            placeholder->Failed();
        const short bars = GetShort(L"ScrollBars", -1);
        if (bars != 1 && bars != 3)
            PutInt(L"ScrollPosX", 0, VT_I4);
    }
    if (called)
        Clear(result);
    PaintInputFields();
    return called;
}

void CKZTxText::Clip(short operation)
{
    CallArguments arguments;
    arguments.Int(operation, VT_I2);
    std::optional<Placeholder> placeholder;
    if (operation == 3 && PartAtInput() == part::Main)
        placeholder.emplace(*this);
    CallMethod(L"Clip", arguments.Data(), arguments.Count(), nullptr);
}

int CKZTxText::Find(const wchar_t* text, int start, int flags)
{
    const int savedLength = SelLength();
    const int savedStart = SelStart();
    auto search = [&](int from, int& position) {
        CallArguments arguments;
        arguments.Text(text).Int(from).Int(flags & 0x1F);
        VARIANT result;
        if (!CallMethod(L"Find", arguments.Data(), arguments.Count(), &result))
            return false;
        position = V_I4(&result);
        return true;
    };
    int position = -1;
    if (!search(start, position))
        return -1;
    if (!(flags & 0x20))
        return position;
    // Whole words: a match must have no letter or digit on either side.
    while (true) {
        if (position < 0) {
            if (position == -1) {
                SetSelStart(savedStart);
                SetSelLength(savedLength);
            }
            return position;
        }
        const int length = SelLength();
        const int matchStart = SelStart();
        auto characterAt = [&](int at) -> wchar_t {
            if (at < 0)
                return 0;
            SetSelStart(at);
            SetSelLength(1);
            const wchar_t* selected = GetText(L"SelText");
            return selected && *selected ? selected[0] : 0;
        };
        const wchar_t after = characterAt(matchStart + length);
        const wchar_t before = matchStart > 0 ? characterAt(matchStart - 1) : 0;
        SetSelStart(matchStart);
        SetSelLength(length);
        if (!std::iswalnum(after) && !std::iswalnum(before))
            return position;
        const int from = (flags & 1) ? matchStart : matchStart + length;
        if (!search(from, position))
            return -1;
    }
}

HGLOBAL CKZTxText::SaveToMemory(int format, bool selectionOnly)
{
    CallArguments arguments;
    arguments.Int(format, VT_INT).Bool(selectionOnly);
    VARIANT result;
    if (!CallMethod(L"SaveToMemory", arguments.Data(), arguments.Count(), &result))
        return nullptr;
    HGLOBAL block = nullptr;
    if ((V_VT(&result) & VT_ARRAY) && V_ARRAY(&result)) {
        SAFEARRAY* array = V_ARRAY(&result);
        block = static_cast<HGLOBAL>(array->pvData);
        array->pvData = nullptr; // the data is ours now; the descriptor goes
        SafeArrayDestroyDescriptor(array);
    } else {
        Clear(result);
    }
    return block;
}

int CKZTxText::Save(const wchar_t* path, int format)
{
    CallArguments arguments;
    arguments.Text(path).Int(0).Int(format, VT_INT).Bool(false);
    VARIANT result;
    if (!CallMethod(L"Save", arguments.Data(), arguments.Count(), &result))
        return -1;
    return V_I4(&result);
}

int CKZTxText::GetIndexedShort(const wchar_t* name, int id, short fallback)
{
    VARIANT index = Scalar(id, VT_I2);
    return ReadProperty(
        *this, name, static_cast<int>(fallback),
        [](VARIANT& value) { return V_VT(&value) == VT_I2 ? V_I2(&value) : static_cast<int>(V_I4(&value)); }, &index);
}

void CKZTxText::PutIndexedShort(const wchar_t* name, int id, int value)
{
    // The value first, the index after it: the control takes its arguments last first.
    VARIANT values[2] = {Scalar(value, VT_I2), Scalar(id, VT_I2)};
    PutProperty(name, values, 2);
}

std::wstring CKZTxText::GetIndexedText(const wchar_t* name, int id)
{
    VARIANT index = Scalar(id, VT_I2);
    return ReadProperty(
        *this, name, std::wstring(),
        [](VARIANT& value) {
            std::wstring text;
            if (V_VT(&value) == VT_BSTR && V_BSTR(&value))
                text.assign(V_BSTR(&value), SysStringLen(V_BSTR(&value)));
            return text;
        },
        &index);
}

void CKZTxText::PutIndexedText(const wchar_t* name, int id, const wchar_t* text)
{
    VARIANT values[2] = {TextValue(text), Scalar(id, VT_I2)};
    PutProperty(name, values, 2);
    Clear(values[0]);
}

namespace {

// A method called with numbers of one type, or the fallback when the control cannot answer.
template <typename T, typename Take>
T CallWithNumbers(CKZTxText& control, const wchar_t* name, std::initializer_list<int> values, VARTYPE type, T fallback,
                  Take take)
{
    CallArguments arguments;
    for (int value : values)
        arguments.Int(value, type);
    VARIANT result;
    if (!control.CallMethod(name, arguments.Data(), arguments.Count(), &result))
        return fallback;
    T answer = take(result);
    Clear(result);
    return answer;
}

} // namespace

bool CKZTxText::CallBool(const wchar_t* name, std::initializer_list<int> values, VARTYPE type)
{
    return CallWithNumbers(*this, name, values, type, false,
                           [](VARIANT& result) { return V_BOOL(&result) == VARIANT_TRUE; });
}

int CKZTxText::CallShort(const wchar_t* name, std::initializer_list<int> values, int fallback)
{
    return CallWithNumbers(*this, name, values, VT_I2, fallback,
                           [](VARIANT& result) { return static_cast<int>(static_cast<short>(V_I2(&result))); });
}

int CKZTxText::CallInt(const wchar_t* name, std::initializer_list<int> values, int fallback, VARTYPE type)
{
    return CallWithNumbers(*this, name, values, type, fallback,
                           [](VARIANT& result) { return static_cast<int>(V_I4(&result)); });
}

bool CKZTxText::FieldInsert(const wchar_t* text)
{
    CallArguments arguments;
    arguments.Text(text);
    VARIANT result;
    if (!CallMethod(L"FieldInsert", arguments.Data(), arguments.Count(), &result))
        return false;
    return static_cast<short>(V_I2(&result)) == -1;
}

bool CKZTxText::FieldDelete(bool withText)
{
    CallArguments arguments;
    arguments.Bool(withText);
    VARIANT result;
    if (!CallMethod(L"FieldDelete", arguments.Data(), arguments.Count(), &result))
        return false;
    return V_BOOL(&result) == VARIANT_TRUE;
}

bool CKZTxText::FieldSetInputPos(int position)
{
    return CallBool(L"FieldSetInputPos", {position}, VT_I2);
}

bool CKZTxText::ReadInputPosition(int position[3])
{
    VARIANT value;
    if (!GetProperty(L"CurrentInputPosition", &value))
        return false;
    bool read = false;
    if (V_VT(&value) == (VT_ARRAY | VT_I4) && V_ARRAY(&value) && SafeArrayGetDim(V_ARRAY(&value)) == 1) {
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(V_ARRAY(&value), 1, &lower);
        SafeArrayGetUBound(V_ARRAY(&value), 1, &upper);
        read = upper - lower >= 2;
        for (LONG i = 0; read && i < 3; ++i) {
            LONG index = lower + i;
            LONG element = 0;
            read = SUCCEEDED(SafeArrayGetElement(V_ARRAY(&value), &index, &element));
            position[i] = element;
        }
    }
    Clear(value);
    return read;
}

bool CKZTxText::WriteInputPosition(const int position[3])
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 3);
    if (!array)
        return false;
    for (LONG i = 0; i < 3; ++i) {
        LONG element = position[i];
        SafeArrayPutElement(array, &i, &element);
    }
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_ARRAY | VT_I4;
    V_ARRAY(&value) = array;
    const bool written = PutProperty(L"CurrentInputPosition", &value, 1);
    VariantClear(&value);
    return written;
}

int CKZTxText::GetLineFromChar(int position)
{
    if (position < 1)
        return 0;
    return CallInt(L"GetLineFromChar", {position}, -1);
}

int CKZTxText::InsertObject(const wchar_t* path, int position, int scaleX, int scaleY, int mode)
{
    CallArguments arguments;
    arguments.Int(0)
        .Text(path)
        .Int(position)
        .Int(scaleX, VT_I2)
        .Int(scaleY, VT_I2)
        .Int(mode, VT_I2)
        .Int(1, VT_I2)
        .Int(0, VT_I2);
    VARIANT result;
    if (!CallMethod(L"ObjectInsertAsChar", arguments.Data(), arguments.Count(), &result))
        return 0;
    return static_cast<short>(V_I2(&result));
}

namespace {

// The attribute ids of loading and saving that hold each kind of value.
constexpr int kLoadSaveInts[] = {0, 1, 2, 3, 4, 5, 7, 10, 33, 35, 50};
constexpr int kLoadSaveShorts[] = {9, 13, 14, 30};
constexpr int kLoadSaveFlags[] = {15, 16, 34, 36, 37, 38, 39, 40, 51, 52};
constexpr int kLoadSaveTexts[] = {6, 8, 11, 12, 17, 28, 29, 31, 32};

bool HoldsKind(std::span<const int> ids, int attribute)
{
    return std::ranges::find(ids, attribute) != ids.end();
}

} // namespace

bool CKZTxText::SetLoadSaveInt(int attribute, int value)
{
    if (!HoldsKind(kLoadSaveInts, attribute))
        return false;
    VARIANT values[2] = {Scalar(value, VT_I4), Scalar(attribute, VT_I2)};
    return PutProperty(L"LoadSaveAttribute", values, 2);
}

bool CKZTxText::SetLoadSaveShort(int attribute, short value)
{
    if (!HoldsKind(kLoadSaveShorts, attribute))
        return false;
    VARIANT values[2] = {Scalar(value, VT_I2), Scalar(attribute, VT_I2)};
    return PutProperty(L"LoadSaveAttribute", values, 2);
}

bool CKZTxText::SetLoadSaveFlag(int attribute, bool value)
{
    if (!HoldsKind(kLoadSaveFlags, attribute))
        return false;
    VARIANT values[2] = {Scalar(value, VT_BOOL), Scalar(attribute, VT_I2)};
    return PutProperty(L"LoadSaveAttribute", values, 2);
}

bool CKZTxText::SetLoadSaveText(int attribute, const wchar_t* value)
{
    if (!HoldsKind(kLoadSaveTexts, attribute))
        return false;
    VARIANT values[2] = {TextValue(value), Scalar(attribute, VT_I2)};
    const bool written = PutProperty(L"LoadSaveAttribute", values, 2);
    Clear(values[0]);
    return written;
}

int CKZTxText::GetLoadSaveInt(int attribute)
{
    VARIANT index = Scalar(attribute, VT_I4);
    return ReadProperty(
        *this, L"LoadSaveAttribute", -1,
        [](VARIANT& value) { return V_VT(&value) == VT_I4 ? static_cast<int>(V_I4(&value)) : -1; }, &index);
}

int CKZTxText::GetLoadSaveShort(int attribute)
{
    VARIANT index = Scalar(attribute, VT_I4);
    return ReadProperty(
        *this, L"LoadSaveAttribute", -1,
        [](VARIANT& value) { return V_VT(&value) == VT_I2 ? static_cast<int>(V_I2(&value)) : -1; }, &index);
}

bool CKZTxText::GetLoadSaveFlag(int attribute, bool* isFlag)
{
    VARIANT index = Scalar(attribute, VT_I4);
    bool flag = false;
    const bool value = ReadProperty(
        *this, L"LoadSaveAttribute", false,
        [&flag](VARIANT& read) {
            flag = V_VT(&read) == VT_BOOL;
            return V_VT(&read) == VT_BOOL ? V_BOOL(&read) != VARIANT_FALSE : V_I4(&read) != 0;
        },
        &index);
    if (isFlag)
        *isFlag = flag;
    return value;
}

std::optional<std::wstring> CKZTxText::GetLoadSaveText(int attribute)
{
    VARIANT index = Scalar(attribute, VT_I4);
    return ReadProperty(
        *this, L"LoadSaveAttribute", std::optional<std::wstring>(),
        [](VARIANT& value) -> std::optional<std::wstring> {
            if (V_VT(&value) != VT_BSTR)
                return std::nullopt;
            return std::wstring(V_BSTR(&value) ? V_BSTR(&value) : L"", SysStringLen(V_BSTR(&value)));
        },
        &index);
}

std::vector<int> CKZTxText::GetTextExtent()
{
    VARIANT extent;
    if (!CallMethod(L"GetTextExtent", nullptr, 0, &extent))
        return {};
    std::vector<int> values;
    if (V_VT(&extent) == (VT_ARRAY | VT_I4) && V_ARRAY(&extent) && SafeArrayGetDim(V_ARRAY(&extent)) == 1) {
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(V_ARRAY(&extent), 1, &lower);
        SafeArrayGetUBound(V_ARRAY(&extent), 1, &upper);
        for (LONG index = lower; index <= upper; ++index) {
            LONG element = 0;
            SafeArrayGetElement(V_ARRAY(&extent), &index, &element);
            values.push_back(element);
        }
    }
    Clear(extent);
    return values;
}

namespace {

bool HasNumberData(int type)
{
    return type == 3 || type == 5 || type == 6;
}

// "MERGEFIELD", a tab, the name and perhaps further parts: the name ends at a tab that lies neither inside braces
// nor inside quotes.
std::wstring MergeFieldName(const std::wstring& data)
{
    const size_t tab = data.find(L'\t');
    if (tab == std::wstring::npos || !EqualsNoCase(data.substr(0, tab), L"MERGEFIELD"))
        return data;
    std::wstring rest = data.substr(tab + 1);
    const size_t open = rest.find(L'{'), close = rest.rfind(L'}');
    const size_t first = rest.find(L'"'), last = rest.rfind(L'"');
    size_t next = rest.find(L'\t');
    while (next != std::wstring::npos && open != std::wstring::npos && close != std::wstring::npos && next > open
           && next < close)
        next = rest.find(L'\t', next + 1);
    while (next != std::wstring::npos && first != std::wstring::npos && first != last && next > first && next < last)
        next = rest.find(L'\t', next + 1);
    if (next != std::wstring::npos)
        rest.erase(next);
    return rest;
}

} // namespace

int CKZTxText::GetFieldTypeDataNumber(int field)
{
    if (!HasNumberData(GetIndexedShort(L"FieldType", field, -1)))
        return -1;
    VARIANT index = Scalar(field, VT_I2);
    return ReadProperty(
        *this, L"FieldTypeData", -1,
        [](VARIANT& value) { return V_VT(&value) == VT_I4 ? static_cast<int>(V_I4(&value)) : -1; }, &index);
}

void CKZTxText::SetFieldTypeDataNumber(int field, int value)
{
    if (!HasNumberData(GetIndexedShort(L"FieldType", field, -1)))
        return;
    VARIANT values[2] = {Scalar(value, VT_I4), Scalar(field, VT_I2)};
    PutProperty(L"FieldTypeData", values, 2);
}

std::wstring CKZTxText::GetFieldTypeDataText(int field, int type)
{
    if (type != 1 && type != 2 && type != 4 && type != 7 && type != 8)
        return {};
    const std::wstring data = GetIndexedText(L"FieldTypeData", field);
    return type == 7 ? MergeFieldName(data) : data;
}

void CKZTxText::SetFieldTypeDataText(int field, const wchar_t* text, bool checkType)
{
    if (checkType) {
        const int type = GetIndexedShort(L"FieldType", field, -1);
        if (type == 7 || type == 8)
            PutIndexedShort(L"FieldType", field, type);
        else if (type != 1 && type != 2 && type != 4)
            return;
    }
    PutIndexedText(L"FieldTypeData", field, text);
}

} // namespace kz::rtc
