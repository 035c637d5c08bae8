// The text control: the document window of the module, with the properties and methods that its container reaches
// by name and the events it fires on its outgoing dispatch interface.

#include "kz/wordproc/word_processor.h"
#include "platform/wordproc/bar_link.h"
#include "platform/wordproc/control_base.h"
#include "platform/wordproc/controls.h"
#include "platform/wordproc/text_view.h"
#include "platform/wordproc/transfer.h"
#include "support/encoding.h"
#include "support/file.h"

#include <commdlg.h>
#include <olectl.h>

#include <map>

namespace kz::wp {

namespace {

// The numbers follow from the order, counting up from ButtonBarHandle = 1, so RulerHandle is 2 and
// StatusBarHandle 3. An entry put in the middle renumbers everything after it, so a new member
// goes at the end. It also needs a row in kMembers to have a name, and a case in
// TextControl::Call, which otherwise answers DISP_E_MEMBERNOTFOUND.
enum Id : DISPID {
    ButtonBarHandle = 1,
    RulerHandle,
    StatusBarHandle,
    BaseLine,
    FontBold,
    FontItalic,
    FontSize,
    FontStrikethru,
    FontUnderline,
    PrintZoom,
    BackStyle,
    BorderStyle,
    ForeColor,
    TextBkColor,
    BackColor,
    Alignment,
    IndentL,
    LineSpacing,
    ViewMode,
    ImageDisplayMode,
    ImageExportFormat,
    ObjectCurrent,
    ObjectScaleX,
    ObjectScaleY,
    EditMode,
    WordWrapMode,
    MousePointer,
    FieldCurrent,
    HeaderFooter,
    HeaderFooterStyle,
    PageHeight,
    PageMarginB,
    PageMarginL,
    PageMarginR,
    PageMarginT,
    PageWidth,
    ScrollPosX,
    ScrollPosY,
    SelLength,
    SelStart,
    ZoomFactor,
    ControlChars,
    HideSelection,
    LockWindowUpdate,
    FormatSelection,
    FieldDeleteable,
    AllowUndo,
    FieldChangeable,
    FontName,
    Text,
    SelText,
    FieldText,
    ScrollBars,
    HWnd,
    CurrentPages,
    FieldEnd,
    FieldStart,
    FieldAtInputPos,
    CanUndo,
    CanRedo,
    TableRowAtInputPos,
    TableAtInputPos,
    CanCopy,
    CanPaste,
    HeaderFooterAtInputPos,
    PrintDevice,
    HeaderFooterPosition,
    FieldEditAttr,
    FieldType,
    FieldData,
    FieldTypeData,
    TableColumns,
    TableCellStart,
    TableCellLength,
    LoadSaveAttribute,
    CurrentInputPosition,
    RTFSelText,
    FontDialog,
    ParagraphDialog,
    Undo,
    Redo,
    ResetContents,
    TableDeleteLines,
    Refresh,
    GetLineCount,
    GetCharFromLine,
    GetLineFromChar,
    PrintPage,
    HeaderFooterActivate,
    HeaderFooterSelect,
    FieldDelete,
    FieldSetInputPos,
    FieldInsert,
    FieldGoto,
    FieldNext,
    ObjectNext,
    ObjectDelete,
    SaveToMemory,
    Save,
    ImageInsertAsChar,
    ObjectInsertAsChar,
    Load,
    LoadFromMemory,
    Clip,
    Find,
    GetTextExtent,
};

// The outward name is the spelling of the enumerator itself, so renaming an entry of Id also
// renames the member that containers ask for.
#define KZ_MEMBER(name)                                                                                                \
    {                                                                                                                  \
        L## #name, name                                                                                                \
    }
// The table goes to the base class in the constructor of TextControl and ties each name to its
// number. The row for hWnd is written out by hand because its outward spelling differs from the
// enumerator HWnd.
constexpr Member kMembers[] = {
    KZ_MEMBER(ButtonBarHandle),
    KZ_MEMBER(RulerHandle),
    KZ_MEMBER(StatusBarHandle),
    KZ_MEMBER(BaseLine),
    KZ_MEMBER(FontBold),
    KZ_MEMBER(FontItalic),
    KZ_MEMBER(FontSize),
    KZ_MEMBER(FontStrikethru),
    KZ_MEMBER(FontUnderline),
    KZ_MEMBER(PrintZoom),
    KZ_MEMBER(BackStyle),
    KZ_MEMBER(BorderStyle),
    KZ_MEMBER(ForeColor),
    KZ_MEMBER(TextBkColor),
    KZ_MEMBER(BackColor),
    KZ_MEMBER(Alignment),
    KZ_MEMBER(IndentL),
    KZ_MEMBER(LineSpacing),
    KZ_MEMBER(ViewMode),
    KZ_MEMBER(ImageDisplayMode),
    KZ_MEMBER(ImageExportFormat),
    KZ_MEMBER(ObjectCurrent),
    KZ_MEMBER(ObjectScaleX),
    KZ_MEMBER(ObjectScaleY),
    KZ_MEMBER(EditMode),
    KZ_MEMBER(WordWrapMode),
    KZ_MEMBER(MousePointer),
    KZ_MEMBER(FieldCurrent),
    KZ_MEMBER(HeaderFooter),
    KZ_MEMBER(HeaderFooterStyle),
    KZ_MEMBER(PageHeight),
    KZ_MEMBER(PageMarginB),
    KZ_MEMBER(PageMarginL),
    KZ_MEMBER(PageMarginR),
    KZ_MEMBER(PageMarginT),
    KZ_MEMBER(PageWidth),
    KZ_MEMBER(ScrollPosX),
    KZ_MEMBER(ScrollPosY),
    KZ_MEMBER(SelLength),
    KZ_MEMBER(SelStart),
    KZ_MEMBER(ZoomFactor),
    KZ_MEMBER(ControlChars),
    KZ_MEMBER(HideSelection),
    KZ_MEMBER(LockWindowUpdate),
    KZ_MEMBER(FormatSelection),
    KZ_MEMBER(FieldDeleteable),
    KZ_MEMBER(AllowUndo),
    KZ_MEMBER(FieldChangeable),
    KZ_MEMBER(FontName),
    KZ_MEMBER(Text),
    KZ_MEMBER(SelText),
    KZ_MEMBER(FieldText),
    KZ_MEMBER(ScrollBars),
    {L"hWnd", HWnd},
    KZ_MEMBER(CurrentPages),
    KZ_MEMBER(FieldEnd),
    KZ_MEMBER(FieldStart),
    KZ_MEMBER(FieldAtInputPos),
    KZ_MEMBER(CanUndo),
    KZ_MEMBER(CanRedo),
    KZ_MEMBER(TableRowAtInputPos),
    KZ_MEMBER(TableAtInputPos),
    KZ_MEMBER(CanCopy),
    KZ_MEMBER(CanPaste),
    KZ_MEMBER(HeaderFooterAtInputPos),
    KZ_MEMBER(PrintDevice),
    KZ_MEMBER(HeaderFooterPosition),
    KZ_MEMBER(FieldEditAttr),
    KZ_MEMBER(FieldType),
    KZ_MEMBER(FieldData),
    KZ_MEMBER(FieldTypeData),
    KZ_MEMBER(TableColumns),
    KZ_MEMBER(TableCellStart),
    KZ_MEMBER(TableCellLength),
    KZ_MEMBER(LoadSaveAttribute),
    KZ_MEMBER(CurrentInputPosition),
    KZ_MEMBER(RTFSelText),
    KZ_MEMBER(FontDialog),
    KZ_MEMBER(ParagraphDialog),
    KZ_MEMBER(Undo),
    KZ_MEMBER(Redo),
    KZ_MEMBER(ResetContents),
    KZ_MEMBER(TableDeleteLines),
    KZ_MEMBER(Refresh),
    KZ_MEMBER(GetLineCount),
    KZ_MEMBER(GetCharFromLine),
    KZ_MEMBER(GetLineFromChar),
    KZ_MEMBER(PrintPage),
    KZ_MEMBER(HeaderFooterActivate),
    KZ_MEMBER(HeaderFooterSelect),
    KZ_MEMBER(FieldDelete),
    KZ_MEMBER(FieldSetInputPos),
    KZ_MEMBER(FieldInsert),
    KZ_MEMBER(FieldGoto),
    KZ_MEMBER(FieldNext),
    KZ_MEMBER(ObjectNext),
    KZ_MEMBER(ObjectDelete),
    KZ_MEMBER(SaveToMemory),
    KZ_MEMBER(Save),
    KZ_MEMBER(ImageInsertAsChar),
    KZ_MEMBER(ObjectInsertAsChar),
    KZ_MEMBER(Load),
    KZ_MEMBER(LoadFromMemory),
    KZ_MEMBER(Clip),
    KZ_MEMBER(Find),
    KZ_MEMBER(GetTextExtent),
};
#undef KZ_MEMBER

// The positions of the model map one to one onto the text the control hands out.
std::wstring OutwardText(std::wstring text)
{
    // One character replaces one character, so the length stays the same and an offset into the
    // result is also an offset into the story. Cells "ab" and "cd" come out as "ab", tab, "cd",
    // tab, with "cd" at 2 + 1 = 3 in both. The parameter is a copy, so the model keeps its cell
    // marks.
    for (auto& c : text)
        if (c == ch::CellEnd)
            c = L'\t';
    return text;
}

// The model holds kAutoColor for "no colour chosen", which means nothing to a container. The
// caller passes the colour to report instead: 0 (black) for text, 0xFFFFFF (white) for the
// background behind it.
COLORREF Shown(COLORREF color, COLORREF automatic)
{
    return color == kAutoColor ? automatic : color;
}

// Builds a zero-based array of 32-bit integers, the form in which positions and extents are handed
// out. It returns null when the array cannot be allocated; otherwise the array belongs to whoever
// receives it.
SAFEARRAY* IntArray(std::initializer_list<int> values)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
    if (!array)
        return nullptr;
    LONG index = 0;
    for (int value : values) {
        LONG copy = value;
        // SafeArrayPutElement reads the element through a pointer and copies it, so a local LONG
        // is enough.
        SafeArrayPutElement(array, &index, &copy);
        ++index;
    }
    return array;
}

// The document in a global memory block, zero-terminated, as the data of an array of bytes.
HRESULT MemoryResult(VARIANT* result, const void* data, size_t size, size_t terminator)
{
    // GMEM_FIXED makes the handle a plain pointer as well, which is why memcpy can write to it
    // without a lock. GMEM_ZEROINIT supplies the terminator: 10 bytes of data with a terminator of
    // 1 take 11 bytes, and the last stays zero.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size + terminator);
    if (!block)
        return E_OUTOFMEMORY;
    std::memcpy(block, data, size);
    SAFEARRAY* array = nullptr;
    // Just the descriptor is allocated, because the data is the block filled above. Until the
    // array points to the block nobody else knows of it, so a failure here has to free it.
    if (FAILED(SafeArrayAllocDescriptorEx(VT_UI1, 1, &array))) {
        GlobalFree(block);
        return E_OUTOFMEMORY;
    }
    array->cbElements = 1;
    // The terminator counts as elements, so a reader that wants the bare document must drop it: 10
    // bytes saved give an array of 11.
    array->rgsabound[0].cElements = static_cast<ULONG>(size + terminator);
    array->pvData = block;
    array->fFeatures |= FADF_STATIC; // the block is the caller's: it frees it with GlobalFree
    // VariantInit overwrites without releasing, so the result must not hold anything that still
    // needs freeing when it comes in.
    VariantInit(result);
    V_VT(result) = VT_ARRAY | VT_UI1;
    V_ARRAY(result) = array;
    return S_OK;
}

// The connection point through which the control's events leave.
class EventPoint : public ComObject<IConnectionPoint> {
public:
    // The container pointer is not counted. The control owns this object through m_events, and a
    // counted pointer back would make a cycle in which neither could be released.
    explicit EventPoint(IConnectionPointContainer* container) : m_container(container) {}

    HRESULT KZ_CALL GetConnectionInterface(IID* id) override
    {
        if (!id)
            return E_POINTER;
        *id = DIID_WordProcessorEvents;
        return S_OK;
    }
    // The pointer handed out carries a reference for the caller. Once Detach has run there is no
    // container left to name, and the call gives null with E_UNEXPECTED.
    HRESULT KZ_CALL GetConnectionPointContainer(IConnectionPointContainer** container) override
    {
        if (!container)
            return E_POINTER;
        *container = m_container;
        if (m_container)
            m_container->AddRef();
        return m_container ? S_OK : E_UNEXPECTED;
    }
    // A sink is asked first for the event interface and then for plain IDispatch, since Fire needs
    // nothing but Invoke. Cookies count up from 1, so a cookie of 0 can stand for "not connected",
    // and a number given back through Unadvise is not handed out to the next sink.
    HRESULT KZ_CALL Advise(IUnknown* sink, DWORD* cookie) override
    {
        if (!sink || !cookie)
            return E_POINTER;
        ComPtr<IDispatch> events;
        if (FAILED(sink->QueryInterface(DIID_WordProcessorEvents, reinterpret_cast<void**>(events.GetAddressOf())))
            && FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(events.GetAddressOf()))))
            return CONNECT_E_CANNOTCONNECT;
        *cookie = ++m_lastCookie;
        m_sinks[*cookie] = events;
        return S_OK;
    }
    // Erasing the entry drops the reference held on the sink. An unknown cookie, or one already
    // given back, erases nothing and is answered with CONNECT_E_NOCONNECTION.
    HRESULT KZ_CALL Unadvise(DWORD cookie) override { return m_sinks.erase(cookie) ? S_OK : CONNECT_E_NOCONNECTION; }
    HRESULT KZ_CALL EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // A client may hold the connection point longer than the control lives. The destructor of the
    // control calls this so that the uncounted pointer does not dangle.
    void Detach() { m_container = nullptr; }

    // The arguments must already be in the reversed order that DISPPARAMS wants; FireEvent sees to
    // that. All sinks get the same array, so what one writes through a by-reference argument is
    // there for the next. The result of Invoke is dropped, and a sink that fails does not keep the
    // others from being told.
    void Fire(DISPID id, std::span<VARIANT> arguments)
    {
        // The copy holds its own reference on each sink. One that calls Unadvise from inside its
        // handler changes m_sinks but not the map being walked, and stays alive until the round is
        // over.
        const auto sinks = m_sinks; // a sink may leave while it is told
        for (const auto& [cookie, sink] : sinks) {
            DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
            sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
        }
    }

private:
    IConnectionPointContainer* m_container;
    std::map<DWORD, ComPtr<IDispatch>> m_sinks;
    DWORD m_lastCookie = 0;
};

// The control adds little state of its own: the document, selection and layout sit in m_view, the
// attached bars in m_bars and the listeners in m_events. Calls by name come in through Call, which
// works on the view or passes them to one of the four group methods. Events go the other way, from
// the view through the sink set in the constructor to FireEvent and on to EventPoint.
class TextControl : public ComExtension<ControlBase, IConnectionPointContainer> {
public:
    TextControl() : ComExtension(CLSID_WordProcessorText, kMembers)
    {
        m_events = MakeCom<EventPoint>(this);
        // The lambda keeps a bare pointer to the control, and the view keeps a bare pointer to
        // m_bars below. Both hold because the destructor clears the sink and takes the view down
        // before the members go away.
        m_view.SetEventSink([this](int id, std::span<const int> arguments) { FireEvent(id, arguments); });
        m_view.bars = &m_bars;
    }

    HRESULT KZ_CALL EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    // The output is cleared first, so a refused request leaves null and not an old pointer. There
    // is one event interface, and any other id finds no connection point. QueryInterface adds the
    // reference the caller has to release.
    HRESULT KZ_CALL FindConnectionPoint(REFIID id, IConnectionPoint** point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        if (id != DIID_WordProcessorEvents)
            return CONNECT_E_NOCONNECTION;
        return m_events->QueryInterface(IID_IConnectionPoint, reinterpret_cast<void**>(point));
    }

protected:
    // The order matters. The bars are detached while the view is still there, and the sink is
    // cleared before Destroy so that nothing fired on the way down reaches a control that is half
    // gone. The event point comes last, because a client may still hold it.
    ~TextControl() override
    {
        m_bars.Detach();
        m_view.SetEventSink(nullptr);
        m_view.Destroy();
        m_events->Detach();
    }

    // An existing window is returned as it is, and the parent and bounds are then not looked at. A
    // new one takes its size from the bounds and starts at the corner of its parent: bounds from
    // (10, 20) to (210, 120) give a rectangle of 200 by 100 at (0, 0).
    HWND CreateIn(HWND parent, const RECT& bounds) override
    {
        if (!m_view.Window())
            m_view.Create(parent, {0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top});
        return m_view.Window();
    }

    // Unlike the destructor this leaves the event sink and the connection point in place, since
    // the control outlives its window here.
    void DestroyWindowOf() override
    {
        m_bars.Detach();
        m_view.Destroy();
    }

    HRESULT Call(DISPID id, WORD flags, const Arguments& a, VARIANT* result) override;

private:
    // Turns the plain integers of the view into the variants of the event interface. Error has a
    // fixed list of seven arguments that is built by hand; any other event carries its values over
    // one for one.
    void FireEvent(int id, std::span<const int> values)
    {
        // Arguments go last first, in the types the event interface gives them.
        std::vector<VARIANT> arguments(values.size());
        // The by-reference arguments of Error point to these two locals. They stand at the level
        // of the method and not in the branch because they must still exist when Fire runs at the
        // end.
        VARIANT_BOOL cancel = VARIANT_FALSE;
        BSTR empty = nullptr;
        if (id == event::Error) {
            // The list has seven entries however many values came in, and the value initialisation
            // leaves the numbers not set below at zero. Index 6 is the first parameter and index 0
            // the last. When Load fires {53}, arguments[6] holds 53 and arguments[0] refers to the
            // cancel flag.
            arguments.assign(7, VARIANT{});
            for (auto& argument : arguments)
                VariantInit(&argument);
            V_VT(&arguments[6]) = VT_I2;
            V_I2(&arguments[6]) = static_cast<SHORT>(values.empty() ? 0 : values[0]);
            V_VT(&arguments[5]) = VT_BSTR | VT_BYREF;
            V_BSTRREF(&arguments[5]) = &empty;
            V_VT(&arguments[4]) = VT_I4;
            V_VT(&arguments[3]) = VT_BSTR | VT_BYREF;
            V_BSTRREF(&arguments[3]) = &empty;
            V_VT(&arguments[2]) = VT_BSTR | VT_BYREF;
            V_BSTRREF(&arguments[2]) = &empty;
            V_VT(&arguments[1]) = VT_I4;
            V_VT(&arguments[0]) = VT_BOOL | VT_BYREF;
            V_BOOLREF(&arguments[0]) = &cancel;
        } else {
            for (size_t i = 0; i < values.size(); ++i) {
                // Mirrors the index: of four values, value 0 goes to slot 3 and value 3 to slot 0.
                VARIANT& argument = arguments[values.size() - 1 - i];
                VariantInit(&argument);
                // From the third value on, the mouse events carry 32-bit numbers. Everything else
                // travels as 16 bits and is cut to fit, so 70000 would arrive as 4464.
                const bool wide = (id == event::MouseDown || id == event::MouseMove || id == event::MouseUp) && i >= 2;
                V_VT(&argument) = wide ? VT_I4 : VT_I2;
                if (wide)
                    V_I4(&argument) = values[i];
                else
                    V_I2(&argument) = static_cast<SHORT>(values[i]);
            }
        }
        // A handler may release the last reference to the control, and m_events would go with it.
        // The local reference keeps the event point alive until Fire has returned.
        const ComPtr<EventPoint> events = m_events;
        events->Fire(id, arguments);
    }

    // Counts the story being edited, which need not be the main text. Text, SelText and the line
    // members work on that same story.
    int Length() { return m_view.ActiveStory().Length(); }

    // Call sends each group of ids here. CallField, CallDocument and CallTable answer an id they
    // do not know with DISP_E_MEMBERNOTFOUND, but CallFormat answers S_OK, so an id routed to it
    // without a case of its own would quietly do nothing.
    HRESULT CallFormat(DISPID id, const Arguments& a, VARIANT* result);
    HRESULT CallField(DISPID id, const Arguments& a, VARIANT* result);
    HRESULT CallDocument(DISPID id, const Arguments& a, VARIANT* result);
    HRESULT CallTable(DISPID id, const Arguments& a, VARIANT* result);

    TextView m_view;
    BarLink m_bars;
    ComPtr<EventPoint> m_events;
    // Belongs to the container, which sets it through PrintDevice. It is used by PrintPage and not
    // released here, so the container must keep it valid as long as it prints.
    HDC m_printDevice = nullptr;
    int m_printZoom = 100;
    int m_headerFooterStyle = 0;
    int m_imageExportFormat = 0;
    // The three maps share their keys and are written together by LoadSaveAttribute. A key found
    // in this one is therefore present in the other two.
    std::map<int, int> m_loadSaveAttributes;
    std::map<int, std::wstring> m_loadSaveTexts;
    std::map<int, VARTYPE> m_loadSaveKinds; // an attribute reads back as the kind it was written
};

// Whether a property is written or read is decided by a.Put(), not by the flags. A read names the
// variant type where it matters to the container, so many small numbers go out as VT_I2 and
// colours as VT_UI4.
HRESULT TextControl::Call(DISPID id, WORD flags, const Arguments& a, VARIANT* result)
{
    const bool put = a.Put();
    TextView& v = m_view;
    const int value = a.ValueInt();
    switch (id) {
    case ButtonBarHandle:
    case RulerHandle:
    case StatusBarHandle: {
        const auto kind = id == ButtonBarHandle ? BarLink::Buttons
                          : id == RulerHandle   ? BarLink::Ruler
                                                : BarLink::Status;
        if (put) {
            // Window handles travel as 32-bit numbers. Windows keeps the significant part of a
            // handle within 32 bits, so widening through INT_PTR restores it on a 64-bit system as
            // well.
            m_bars.Set(kind, reinterpret_cast<HWND>(static_cast<INT_PTR>(value)), &m_view);
            // Tells the bars about the selection at once, so that a newly attached one need not
            // wait for the next move of the caret.
            m_bars.SelectionChanged(m_view);
        } else {
            SetInt(result, static_cast<int>(reinterpret_cast<INT_PTR>(m_bars.Window(kind))));
        }
        return S_OK;
    }
    case BaseLine:
    case FontBold:
    case FontItalic:
    case FontSize:
    case FontStrikethru:
    case FontUnderline:
    case ForeColor:
    case TextBkColor:
    case FontName:
    case Alignment:
    case IndentL:
    case LineSpacing: return CallFormat(id, a, result);
    case PrintZoom:
        if (put)
            m_printZoom = value;
        else
            SetInt(result, m_printZoom, VT_I2);
        return S_OK;
    // A setting that just changes how the page is painted asks for a repaint with Invalidate.
    // Those that move or scale what is shown, such as ZoomFactor, ScrollBars and the scroll
    // positions, go through Refresh.
    case BackStyle:
        if (put) {
            v.backStyle = value;
            v.Invalidate();
        } else {
            SetInt(result, v.backStyle, VT_I2);
        }
        return S_OK;
    case BorderStyle:
        if (put)
            v.borderStyle = value;
        else
            SetInt(result, v.borderStyle, VT_I2);
        return S_OK;
    case BackColor:
        if (put) {
            // Keeps the three colour bytes and drops the top one, which can carry flags in a
            // COLORREF: 0x02112233 becomes 0x112233.
            v.backColor = static_cast<COLORREF>(value) & 0xFFFFFF;
            v.Invalidate();
        } else {
            SetInt(result, static_cast<int>(v.backColor), VT_UI4);
        }
        return S_OK;
    case ViewMode:
        if (put) {
            v.viewMode = value;
            v.Invalidate();
        } else {
            SetInt(result, v.viewMode, VT_I2);
        }
        return S_OK;
    case ImageDisplayMode:
        if (put) {
            v.imageDisplayMode = value;
            v.Invalidate();
        } else {
            SetInt(result, v.imageDisplayMode, VT_I2);
        }
        return S_OK;
    case ImageExportFormat:
        if (put)
            m_imageExportFormat = value;
        else
            SetInt(result, m_imageExportFormat, VT_I2);
        return S_OK;
    case EditMode:
        if (put)
            v.editMode = value;
        else
            SetInt(result, v.editMode, VT_I2);
        return S_OK;
    case WordWrapMode:
        if (put)
            v.wordWrapMode = value;
        else
            SetInt(result, v.wordWrapMode, VT_I2);
        return S_OK;
    case MousePointer:
        if (put)
            v.mousePointer = value;
        else
            SetInt(result, v.mousePointer, VT_I2);
        return S_OK;
    case ZoomFactor:
        if (put) {
            // Values outside the range are pulled to its nearer end without an error: 5 becomes 10
            // and 1000 becomes 400. The zoom can thus never become zero or negative through this
            // property.
            v.zoom = std::clamp(value, 10, 400);
            v.Refresh();
        } else {
            SetInt(result, v.zoom, VT_I2);
        }
        return S_OK;
    case ControlChars:
        if (put) {
            // A true VARIANT_BOOL is -1 and some callers send 1, so a switch is tested against
            // zero and not against one particular value.
            v.controlChars = value != 0;
            v.Invalidate();
        } else {
            SetBool(result, v.controlChars);
        }
        return S_OK;
    case HideSelection:
        if (put) {
            v.hideSelection = value != 0;
            v.Invalidate();
        } else {
            SetBool(result, v.hideSelection);
        }
        return S_OK;
    case LockWindowUpdate:
        if (put) {
            v.lockUpdate = value != 0;
            // Work put off while the window was locked is made up for when the lock goes: one
            // Refresh and one format notification, however many changes were made. With nothing
            // pending a repaint is enough.
            if (!v.lockUpdate && v.RefreshPending()) {
                v.Refresh();
                v.NotifyFormat();
            }
            v.Invalidate();
        } else {
            SetBool(result, v.lockUpdate);
        }
        return S_OK;
    case FormatSelection:
        if (put)
            v.formatSelection = value != 0;
        else
            SetBool(result, v.formatSelection);
        return S_OK;
    case AllowUndo:
        if (put)
            v.document().SetUndoEnabled(value != 0);
        else
            SetBool(result, v.document().UndoEnabled());
        return S_OK;
    case ScrollBars:
        if (put) {
            // Two bits are kept, one for each of two choices: 7 is stored as 3, and 4 as 0.
            v.scrollBars = value & 3;
            v.Refresh();
        } else {
            SetInt(result, v.scrollBars, VT_I2);
        }
        return S_OK;
    case ScrollPosX:
    case ScrollPosY: {
        // Bound by reference so that both directions share the code below. A negative position is
        // raised to 0 before the view is refreshed.
        int& position = id == ScrollPosX ? v.scrollX : v.scrollY;
        if (put) {
            position = std::max(0, value);
            v.Refresh();
        } else {
            SetInt(result, position);
        }
        return S_OK;
    }
    // Writing the start collapses the selection. A container has to set SelStart first and
    // SelLength after it: 10 and then 5 selects 10 to 15, while the other order ends with an empty
    // selection at 10.
    case SelStart:
        if (put)
            v.Select(value, 0);
        else
            SetInt(result, v.selection().Start());
        return S_OK;
    case SelLength:
        if (put)
            v.Select(v.selection().Start(), value);
        else
            SetInt(result, v.selection().Length());
        return S_OK;
    case Text:
        if (put) {
            // Replaces everything by selecting the whole active story and taking the same path as
            // SelText. While a header or footer is being edited, its text is replaced and the main
            // text stays.
            v.Select(0, Length());
            v.ReplaceSelectionText(a.ValueText());
        } else {
            SetText(result, OutwardText(v.ActiveStory().text));
        }
        return S_OK;
    case SelText:
        if (put) {
            v.ReplaceSelectionText(a.ValueText());
        } else {
            const Selection s = v.selection();
            SetText(result, OutwardText(v.ActiveStory().text.substr(s.Start(), s.Length())));
        }
        return S_OK;
    case RTFSelText: {
        std::string bytes;
        std::wstring wide;
        v.SaveData(5, true, bytes, wide);
        // The saved document is a string of bytes, and a BSTR holds wide characters, so it is
        // widened on the way out. The wide buffer is there because SaveData takes both.
        SetText(result, FromAnsi(bytes));
        return S_OK;
    }
    case HWnd: SetInt(result, static_cast<int>(reinterpret_cast<INT_PTR>(v.Window()))); return S_OK;
    case CurrentPages:
        // Brings the layout up to date first; the count would otherwise describe the text before
        // the latest edits. Pages are counted in the main story even while another one is active.
        v.EnsureLaidOut();
        SetInt(result, v.LayoutOf(StoryId::Main).PageCount());
        return S_OK;
    // These four answer 1 for yes as a 16-bit number, not the -1 of a VARIANT_BOOL.
    case CanUndo: SetInt(result, v.document().CanUndo() ? 1 : 0, VT_I2); return S_OK;
    case CanRedo: SetInt(result, v.document().CanRedo() ? 1 : 0, VT_I2); return S_OK;
    case CanCopy: SetInt(result, v.selection().Length() > 0 ? 1 : 0, VT_I2); return S_OK;
    case CanPaste: SetInt(result, v.CanPaste() ? 1 : 0, VT_I2); return S_OK;
    case HeaderFooterAtInputPos: SetInt(result, v.PartAtInput(), VT_I2); return S_OK;
    case HeaderFooter:
        if (put) {
            v.document().headerFooter = value != 0;
            // Switching headers and footers off also leaves the part being edited, so that the
            // caret does not stay in a story that is no longer shown.
            if (!v.document().headerFooter)
                v.SelectPart(0, false);
            v.document().Touch();
            v.Refresh();
        } else {
            // Any non-zero value switches the feature on, but it reads back as 5, not as the
            // number written.
            SetInt(result, v.document().headerFooter ? 5 : 0);
        }
        return S_OK;
    case HeaderFooterStyle:
        if (put)
            m_headerFooterStyle = value;
        else
            SetInt(result, m_headerFooterStyle);
        return S_OK;
    case HeaderFooterPosition:
        if (put) {
            // The first argument picks the part. part::Header and 2 set the distance of the
            // header, and any other number sets that of the footer.
            const int part = a.Int(0);
            (part == part::Header || part == 2 ? v.document().page.headerDistance : v.document().page.footerDistance) =
                value;
            v.document().Touch();
            v.Refresh();
        }
        return S_OK;
    case PageWidth:
    case PageHeight:
    case PageMarginL:
    case PageMarginR:
    case PageMarginT:
    case PageMarginB: {
        PageSetup& page = v.document().page;
        int& field = id == PageWidth     ? page.width
                     : id == PageHeight  ? page.height
                     : id == PageMarginL ? page.marginLeft
                     : id == PageMarginR ? page.marginRight
                     : id == PageMarginT ? page.marginTop
                                         : page.marginBottom;
        if (put) {
            // Every change lays all pages out again, so one that changes nothing is not made.
            const int wanted = std::clamp(value, 0, 31680 * 2);
            // The comparison is made after the clamp, so an out-of-range value written twice costs
            // one layout: 70000 is stored as 63360, and writing 70000 again finds nothing to do.
            if (field == wanted)
                return S_OK;
            field = wanted;
            // All stories are marked, not just the active one, because the page dimensions are
            // shared by the whole document.
            for (int story = 0; story < kStoryCount; ++story)
                v.LayoutOf(static_cast<StoryId>(story)).ChangedAll();
            v.document().Touch();
            v.Refresh();
        } else {
            SetInt(result, field);
        }
        return S_OK;
    }
    case PrintDevice:
        if (put)
            m_printDevice = reinterpret_cast<HDC>(static_cast<INT_PTR>(value));
        return S_OK;
    case PrintPage:
        // Containers count pages from 1 and the view from 0, so page 1 is rendered as 0. A page of
        // 0 or less also gives the first one. Without a print device the call fails.
        if (m_printDevice)
            v.RenderPage(m_printDevice, std::max(0, a.Int(0) - 1), false);
        return m_printDevice ? S_OK : E_FAIL;
    case ObjectCurrent:
    case ObjectScaleX:
    case ObjectScaleY:
    case ObjectNext:
    case ObjectDelete:
    case ImageInsertAsChar:
    case ObjectInsertAsChar:
    case SaveToMemory:
    // Save and Load are written with Id:: so that the name is looked up in the enumeration and
    // cannot resolve to a class member called the same.
    case Id::Save:
    case Id::Load:
    case LoadFromMemory:
    case LoadSaveAttribute:
    case GetTextExtent: return CallDocument(id, a, result);
    case FieldCurrent:
    case FieldDeleteable:
    case FieldChangeable:
    case FieldText:
    case FieldEnd:
    case FieldStart:
    case FieldAtInputPos:
    case FieldEditAttr:
    case FieldType:
    case FieldData:
    case FieldTypeData:
    case FieldDelete:
    case FieldSetInputPos:
    case FieldInsert:
    case FieldGoto:
    case FieldNext: return CallField(id, a, result);
    case TableRowAtInputPos:
    case TableAtInputPos:
    case TableColumns:
    case TableCellStart:
    case TableCellLength:
    case TableDeleteLines: return CallTable(id, a, result);
    case CurrentInputPosition:
        if (put) {
            // The value is an array of three numbers: page, line, column.
            const VARIANT* value = a.Value();
            // The type has to match exactly; an array of variants or one passed by reference is
            // refused as a mismatch and not converted.
            if (!value || V_VT(value) != (VT_ARRAY | VT_I4) || !V_ARRAY(value))
                return DISP_E_TYPEMISMATCH;
            // The elements are read at indices 0 to 2. An array that starts at 1, or has fewer
            // than three elements, ends in DISP_E_BADINDEX before the caret has moved; anything
            // after the third element is ignored.
            LONG values[3] = {1, 1, 0};
            for (LONG i = 0; i < 3; ++i)
                if (FAILED(SafeArrayGetElement(V_ARRAY(value), &i, &values[i])))
                    return DISP_E_BADINDEX;
            v.SetInputPosition(values[0], values[1], values[2]);
        } else {
            // Gives the three numbers in the order in which the put takes them, so a container can
            // keep the array and write it back later.
            const auto position = v.InputPosition();
            VariantInit(result);
            V_VT(result) = VT_ARRAY | VT_I4;
            V_ARRAY(result) = IntArray({position[0], position[1], position[2]});
        }
        return S_OK;
    case FontDialog: {
        CharFormat format = v.CurrentFormat();
        LOGFONTW font{};
        // Converts half points to pixels at 96 per inch: 24 half points are 12 points, and 24 * 96
        // / 144 = 16. The minus sign asks for the height of the characters and not of the whole
        // line cell.
        font.lfHeight = -MulDiv(format.sizeHalfPoints, 96, 144);
        font.lfWeight = format.bold ? FW_BOLD : FW_NORMAL;
        font.lfItalic = format.italic;
        font.lfUnderline = format.underline;
        font.lfStrikeOut = format.strike;
        lstrcpynW(font.lfFaceName, format.font.c_str(), LF_FACESIZE);
        CHOOSEFONTW choose{sizeof choose};
        choose.hwndOwner = v.Window();
        choose.lpLogFont = &font;
        choose.Flags = CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_SCREENFONTS;
        // The dialog needs a real colour, so an automatic one is shown as black.
        choose.rgbColors = Shown(format.color, 0);
        const bool chosen = ChooseFontW(&choose);
        // Nothing is changed when the dialog is cancelled. When it is confirmed, font, size, style
        // and colour are all written, so a mixed selection becomes uniform in these. An automatic
        // colour becomes a fixed one, while baseline and background keep their values.
        if (chosen)
            v.ApplyFormat([&](CharFormat& f) {
                f.font = font.lfFaceName;
                // The dialog reports tenths of a point: 120 gives 24 half points and 105 gives 21,
                // which is 10.5 points. The floor of 2 stands for one point.
                f.sizeHalfPoints = std::max(2, choose.iPointSize / 5);
                f.bold = font.lfWeight >= FW_BOLD;
                f.italic = font.lfItalic;
                f.underline = font.lfUnderline;
                f.strike = font.lfStrikeOut;
                f.color = choose.rgbColors;
            });
        SetBool(result, chosen);
        return S_OK;
    }
    case ParagraphDialog: SetBool(result, false); return S_OK;
    case Undo: SetBool(result, v.Undo()); return S_OK;
    case Redo: SetBool(result, v.Redo()); return S_OK;
    case ResetContents:
        v.Reset();
        SetBool(result, true);
        return S_OK;
    case Refresh:
        v.Refresh();
        // UpdateWindow paints before the call returns instead of leaving it to the message loop.
        // It is skipped while the control has no window.
        if (v.Window())
            UpdateWindow(v.Window());
        return S_OK;
    case GetLineCount:
        v.EnsureLaidOut();
        SetInt(result, static_cast<int>(v.ActiveLayout().Lines().size()));
        return S_OK;
    case GetCharFromLine: {
        v.EnsureLaidOut();
        const auto& lines = v.ActiveLayout().Lines();
        const int line = a.Int(0);
        // Lines are counted from 0 in the active story. An index outside the list gives -1, which
        // cannot be a character position.
        SetInt(result, line >= 0 && line < static_cast<int>(lines.size()) ? lines[line].start : -1);
        return S_OK;
    }
    case GetLineFromChar:
        v.EnsureLaidOut();
        // The position is pulled into 0 to Length(), both included, so the place after the last
        // character still belongs to a line.
        SetInt(result, v.ActiveLayout().LineOf(std::clamp(a.Int(0), 0, Length())));
        return S_OK;
    case HeaderFooterActivate:
    // The two members differ just in the second argument, which is true for HeaderFooterActivate.
    case HeaderFooterSelect: SetBool(result, v.SelectPart(a.Int(0), id == HeaderFooterActivate)); return S_OK;
    case Clip: v.Clip(a.Int(0)); return S_OK;
    case Find: SetInt(result, v.Find(a.Text(0), a.Int(1, -1), a.Int(2))); return S_OK;
    default: (void)flags; return DISP_E_MEMBERNOTFOUND;
    }
}

// A write goes through ApplyParagraph or ApplyFormat with a function that changes one field, so
// the other attributes of mixed text stay as they are. A read takes the current format as the view
// reports it.
HRESULT TextControl::CallFormat(DISPID id, const Arguments& a, VARIANT* result)
{
    TextView& v = m_view;
    const int value = a.ValueInt();
    if (a.Put()) {
        switch (id) {
        case Alignment:
            // A number that is no alignment, such as 4, is ignored and still answered with S_OK.
            // The check has to come before the cast, which would accept any number.
            if (value >= 0 && value <= 3)
                v.ApplyParagraph([&](ParagraphFormat& p) { p.align = static_cast<Align>(value); });
            return S_OK;
        case IndentL: v.ApplyParagraph([&](ParagraphFormat& p) { p.leftIndent = std::max(0, value); }); return S_OK;
        case LineSpacing:
            v.ApplyParagraph([&](ParagraphFormat& p) { p.lineSpacing = std::clamp(value, 50, 1000); });
            return S_OK;
        default: break;
        }
        // Fetched once outside the function, which may be run for more than one format.
        const std::wstring text = a.ValueText();
        v.ApplyFormat([&](CharFormat& f) {
            switch (id) {
            // The sign is what counts: 30 raises the text, -5 lowers it and 0 puts it back on the
            // line.
            case BaseLine: f.baseline = value > 0 ? 1 : value < 0 ? -1 : 0; break;
            case FontBold: f.bold = value != 0; break;
            case FontItalic: f.italic = value != 0; break;
            // Sizes come in whole points and are held in half points: 12 becomes 24. The clamp
            // comes before the doubling, so 0 gives 2 and 2000 gives 3276.
            case FontSize: f.sizeHalfPoints = std::clamp(value, 1, 1638) * 2; break;
            case FontStrikethru: f.strike = value != 0; break;
            case FontUnderline: f.underline = value != 0; break;
            case ForeColor: f.color = static_cast<COLORREF>(value) & 0xFFFFFF; break;
            case TextBkColor:
                // White is stored as the automatic background, which the read below turns back
                // into white. ForeColor has no such rule: black written there stays an explicit
                // black.
                f.back = (static_cast<COLORREF>(value) & 0xFFFFFF) == 0xFFFFFF
                             ? kAutoColor
                             : static_cast<COLORREF>(value) & 0xFFFFFF;
                break;
            case FontName:
                // An empty name leaves the font as it is.
                if (!text.empty())
                    f.font = text;
                break;
            default: break;
            }
        });
        return S_OK;
    }
    const CharFormat f = v.CurrentFormat();
    const ParagraphFormat p = v.CurrentParagraph();
    switch (id) {
    case BaseLine: SetInt(result, f.baseline, VT_I2); break;
    case FontBold: SetInt(result, f.bold, VT_I2); break;
    case FontItalic: SetInt(result, f.italic, VT_I2); break;
    // The division drops a half point, so a size of 21 reads as 10.
    case FontSize: SetInt(result, f.sizeHalfPoints / 2, VT_I2); break;
    case FontStrikethru: SetInt(result, f.strike, VT_I2); break;
    case FontUnderline: SetInt(result, f.underline, VT_I2); break;
    case ForeColor: SetInt(result, static_cast<int>(Shown(f.color, 0)), VT_UI4); break;
    case TextBkColor: SetInt(result, static_cast<int>(Shown(f.back, 0xFFFFFF)), VT_UI4); break;
    case FontName: SetText(result, f.font); break;
    case Alignment: SetInt(result, static_cast<int>(p.align), VT_I2); break;
    case IndentL: SetInt(result, p.leftIndent, VT_I2); break;
    case LineSpacing: SetInt(result, p.lineSpacing, VT_I2); break;
    default: break;
    }
    return S_OK;
}

// Some members work on the current field and others on the field whose id is the first argument.
// Both are found in the active story, so a field of another story is out of reach until that one
// is active. The pointer in current may be null and leads into the story, so an edit of the text
// or the field list can make it stale.
HRESULT TextControl::CallField(DISPID id, const Arguments& a, VARIANT* result)
{
    TextView& v = m_view;
    Story& story = v.ActiveStory();
    const bool put = a.Put();
    Field* current = v.CurrentField();
    auto byId = [&]() { return story.FieldById(a.Int(0)); };
    switch (id) {
    case FieldCurrent:
        // An id that is not in the story is stored as 0, which means no current field.
        if (put)
            v.currentField = story.FieldById(a.ValueInt()) ? a.ValueInt() : 0;
        else
            SetInt(result, current ? current->id : 0, VT_I2);
        return S_OK;
    case FieldDeleteable:
        if (put)
            v.fieldDeletable = a.ValueInt() != 0;
        else
            SetBool(result, v.fieldDeletable);
        return S_OK;
    case FieldChangeable:
        if (put)
            v.fieldChangeable = a.ValueInt() != 0;
        else
            SetBool(result, v.fieldChangeable);
        return S_OK;
    case FieldText:
        if (put) {
            if (!current)
                return E_FAIL;
            v.SetFieldText(*current, a.ValueText());
        } else {
            if (!current)
                return E_FAIL;
            SetText(result, OutwardText(story.text.substr(current->start, current->end - current->start)));
        }
        return S_OK;
    // The field covers start up to but not including end. The outward numbers count characters
    // from 1 with both ends included, so a field held as 5 to 9 reads as 6 and 9. Without a
    // current field both give -1.
    case FieldStart: SetInt(result, current ? current->start + 1 : -1); return S_OK;
    case FieldEnd: SetInt(result, current ? current->end : -1); return S_OK;
    case FieldAtInputPos: SetInt(result, v.FieldAtCaret(), VT_I2); return S_OK;
    case FieldEditAttr:
    case FieldType:
    case FieldData:
    case FieldTypeData: {
        Field* field = byId();
        // An unknown id fails the call for reads as well as writes, unlike FieldGoto, which
        // answers false.
        if (!field)
            return DISP_E_BADINDEX;
        if (put) {
            // The lowest bit decides: 3 makes the field editable and 2 does not. It reads back as
            // 1 or 0.
            if (id == FieldEditAttr)
                field->editable = (a.ValueInt() & 1) != 0;
            else if (id == FieldType)
                field->type = a.ValueInt();
            else if (id == FieldData || field->type == 7 || field->type == 8
                     || (a.ValueText() != std::to_wstring(a.ValueInt())))
                field->data = a.ValueText();
            else
                field->data = std::to_wstring(a.ValueInt());
            if (id == FieldTypeData && field->type == 3) // a page number field shows its number
                v.SetFieldText(*field, field->data);
            v.document().Touch();
        } else if (id == FieldEditAttr) {
            SetInt(result, field->editable ? 1 : 0, VT_I2);
        } else if (id == FieldType) {
            SetInt(result, field->type, VT_I2);
        } else if (id == FieldTypeData && (field->type == 3 || field->type == 5 || field->type == 6)) {
            // The data is always held as text, and for these types it is handed out as a number:
            // "12" reads as 12, and text that does not begin with a number as 0.
            SetInt(result, _wtoi(field->data.c_str()));
        } else {
            SetText(result, field->data);
        }
        return S_OK;
    }
    case FieldDelete: {
        if (!current || !v.fieldDeletable) {
            SetBool(result, false);
            return S_OK;
        }
        // A copy, because deleting the text and erasing from the list below can both move or
        // remove the field that current points to.
        const Field field = *current;
        // A non-zero argument removes the text along with the field. Otherwise the text stays in
        // the story and merely stops being a field.
        if (a.Int(0)) {
            v.Select(field.start, field.end - field.start);
            v.DeleteSelection();
        }
        // Erased by id and not by position, so it does no harm if deleting the text has already
        // taken the field away.
        story.fields.erase(
            std::remove_if(story.fields.begin(), story.fields.end(), [&](const Field& f) { return f.id == field.id; }),
            story.fields.end());
        v.currentField = 0;
        v.document().Touch();
        v.Changed();
        SetBool(result, true);
        return S_OK;
    }
    case FieldSetInputPos:
        if (!current) {
            SetBool(result, false);
            return S_OK;
        }
        // An argument of 1 puts the caret behind the field; any other value puts it before the
        // first character.
        v.Select(a.Int(0) == 1 ? current->end : current->start, 0);
        SetBool(result, true);
        return S_OK;
    case FieldInsert: {
        const int field = v.InsertField(a.Text(0));
        // Answers -1 for success and 0 for failure, not the number InsertField returned.
        SetInt(result, field ? -1 : 0, VT_I2);
        return S_OK;
    }
    case FieldGoto: {
        Field* field = story.FieldById(a.Int(0));
        if (field) {
            v.currentField = field->id;
            v.Select(field->start, 0);
        }
        SetBool(result, field != nullptr);
        return S_OK;
    }
    case FieldNext: {
        const int after = a.Int(0);
        int next = 0;
        // Walks the fields in the order of the list, not by id. With ids 4, 2, 9 an argument of 0
        // gives 4, 4 gives 2, and 9 gives 0 for the end. An id that is not in the list gives 0
        // too.
        bool passed = after <= 0;
        for (const Field& field : story.fields) {
            if (passed) {
                next = field.id;
                break;
            }
            passed = field.id == after;
        }
        SetInt(result, next, VT_I2);
        return S_OK;
    }
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

// The tables are worked out afresh from the paragraphs on every call, so their numbers fit the
// text as it is now. A number kept by the container can mean another table once an earlier one is
// added or removed.
HRESULT TextControl::CallTable(DISPID id, const Arguments& a, VARIANT* result)
{
    TextView& v = m_view;
    const Story& story = v.ActiveStory();
    // Tables are runs of row paragraphs, numbered from 1 in the story.
    std::vector<std::vector<int>> tables;
    for (int p = 0; p < story.ParagraphCount(); ++p) {
        if (!story.paragraphs[p].IsTableRow())
            continue;
        // A row opens a new table unless the paragraph before it is a row too. Paragraphs of text,
        // row, row, text, row give the tables {1, 2} and {4}. The tests in front keep p - 1 from
        // going below 0.
        if (tables.empty() || p == 0 || !story.paragraphs[p - 1].IsTableRow())
            tables.emplace_back();
        tables.back().push_back(p);
    }
    const int caretParagraph = story.ParagraphAt(v.selection().caret);
    // Both stay 0 when the caret is outside any table, and that 0 is what the container reads.
    int table = 0, row = 0;
    for (size_t t = 0; t < tables.size(); ++t)
        for (size_t r = 0; r < tables[t].size(); ++r)
            if (tables[t][r] == caretParagraph) {
                table = static_cast<int>(t) + 1;
                row = static_cast<int>(r) + 1;
            }
    // Finds the text of a cell by table, row and column, all counted from 1. An unknown table or
    // row gives 0 for both start and length.
    auto cellRange = [&](int t, int r, int c, int& start, int& length) {
        start = length = 0;
        if (t < 1 || t > static_cast<int>(tables.size()) || r < 1 || r > static_cast<int>(tables[t - 1].size()))
            return;
        const int p = tables[t - 1][r - 1];
        int at = story.paragraphStarts[p];
        const int end = story.ParagraphEnd(p);
        // Steps over c - 1 cell marks. In a row "ab", mark, "cde", mark that starts at 100, column
        // 2 moves past the mark at 102 and gives start 103 and length 3. The tests against end
        // keep the search inside the row, and a column past the last one gives length 0.
        for (int cell = 1; cell < c && at <= end; ++cell) {
            while (at < end && story.text[at] != ch::CellEnd)
                ++at;
            ++at;
        }
        int stop = at;
        while (stop < end && story.text[stop] != ch::CellEnd)
            ++stop;
        start = at;
        length = stop - at;
    };
    switch (id) {
    case TableAtInputPos: SetInt(result, table, VT_I2); return S_OK;
    case TableRowAtInputPos: SetInt(result, row, VT_I2); return S_OK;
    case TableColumns: {
        const int t = a.Int(0);
        // The first row speaks for the whole table. It is always there, since a table enters the
        // list together with its first row. An unknown table has 0 columns.
        const int columns = t >= 1 && t <= static_cast<int>(tables.size())
                                ? static_cast<int>(story.paragraphs[tables[t - 1][0]].cellRight.size())
                                : 0;
        SetInt(result, columns, VT_I2);
        return S_OK;
    }
    case TableCellStart:
    case TableCellLength: {
        int start = 0, length = 0;
        cellRange(a.Int(0), a.Int(1), a.Int(2), start, length);
        SetInt(result, id == TableCellStart ? start : length);
        return S_OK;
    }
    case TableDeleteLines: {
        // The row with the caret is the one deleted; outside a table nothing is touched and the
        // answer is false.
        if (!table) {
            SetBool(result, false);
            return S_OK;
        }
        const int start = story.paragraphStarts[caretParagraph];
        int end = story.ParagraphEnd(caretParagraph);
        // The row goes with its mark; the last paragraph takes the mark before it.
        int from = start;
        // With a story of 50 characters, a row from 10 to its mark at 20 is selected as 10 to 21.
        // If the row runs from 40 to the end at 50, the selection is 39 to 50. A row that is the
        // whole story has no mark on either side to take.
        if (end < story.Length())
            ++end;
        else if (from > 0)
            --from;
        v.Select(from, end - from);
        v.DeleteSelection();
        SetBool(result, true);
        return S_OK;
    }
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

// Objects are known outside by a number that is one more than their index in the picture list,
// which leaves 0 free for "none". The searches below cover the active story.
HRESULT TextControl::CallDocument(DISPID id, const Arguments& a, VARIANT* result)
{
    TextView& v = m_view;
    Document& document = v.document();
    Story& story = v.ActiveStory();
    // Looks for the character that stands for the object. The character is tested first, because
    // the object index is of interest only on such a character. The answer is a position, or -1 if
    // the number does not occur.
    auto objectAt = [&](int object) {
        for (int i = 0; i < story.Length(); ++i)
            if (story.text[i] == ch::Object && document.format(story.formats[i]).object + 1 == object)
                return i;
        return -1;
    };
    // An object counts as current when it alone is selected. A caret beside it, or a longer
    // selection that includes it, gives 0.
    auto currentObject = [&]() {
        const Selection s = v.selection();
        if (s.Length() == 1 && story.text[s.Start()] == ch::Object)
            return document.format(story.formats[s.Start()]).object + 1;
        return 0;
    };
    switch (id) {
    case ObjectCurrent:
        if (a.Put()) {
            const int at = objectAt(a.ValueInt());
            if (at >= 0)
                v.Select(at, 1);
        } else {
            SetInt(result, currentObject(), VT_I2);
        }
        return S_OK;
    case ObjectScaleX:
    case ObjectScaleY: {
        const int object = currentObject();
        if (!object) {
            // With no object selected a read succeeds and gives -1, while a write fails.
            SetInt(result, -1, VT_I2);
            return a.Put() ? E_FAIL : S_OK;
        }
        Picture& picture = document.pictures()[object - 1];
        int& scale = id == ObjectScaleX ? picture.scaleX : picture.scaleY;
        if (a.Put()) {
            scale = std::clamp(a.ValueInt(), 1, 1000);
            const Selection s = v.selection();
            // The scale alters the size of the line but not the text, so no edit reports the
            // change. The paragraph has to be named to the layout here, or it would keep its old
            // measure.
            v.ActiveLayout().Changed(story.ParagraphAt(s.Start()), 0, 0);
            document.Touch();
            v.Changed();
        } else {
            SetInt(result, scale, VT_I2);
        }
        return S_OK;
    }
    case ObjectNext: {
        const int after = a.Int(0);
        int next = 0;
        // Follows the order of the text. With objects 3, 1, 2 an argument of 0 gives 3, 3 gives 1,
        // and 2 gives 0 for the end. The test for a match comes after the one for a hit, so the
        // object asked about is not returned itself.
        bool passed = after <= 0;
        for (int i = 0; i < story.Length() && !next; ++i) {
            if (story.text[i] != ch::Object)
                continue;
            const int object = document.format(story.formats[i]).object + 1;
            if (passed)
                next = object;
            passed = passed || object == after;
        }
        SetInt(result, next, VT_I2);
        return S_OK;
    }
    case ObjectDelete: {
        const int at = objectAt(a.Int(0));
        if (at >= 0) {
            v.Select(at, 1);
            v.DeleteSelection();
        }
        SetBool(result, at >= 0);
        return S_OK;
    }
    case ImageInsertAsChar:
        // Arguments left out become -1 for the second and 100 for the last two.
        SetInt(result, v.InsertPicture(a.Text(0), a.Int(1, -1), a.Int(2, 100), a.Int(3, 100)), VT_I2);
        return S_OK;
    case ObjectInsertAsChar: {
        // The same insertion with its arguments one place further on, as the file name is the
        // second one here.
        const int object = v.InsertPicture(a.Text(1), a.Int(2, -1), a.Int(3, 100), a.Int(4, 100));
        SetInt(result, object, VT_I2);
        return S_OK;
    }
    case SaveToMemory: {
        std::string bytes;
        std::wstring wide;
        const int format = a.Int(0);
        if (!v.SaveData(format, a.Int(1) != 0, bytes, wide))
            return E_FAIL;
        // Format 6 is delivered in the wide buffer and all others in the byte buffer. The
        // terminator is one character of the kind in question, so two bytes here and one below.
        if (format == 6)
            return MemoryResult(result, wide.data(), wide.size() * sizeof(wchar_t), sizeof(wchar_t));
        return MemoryResult(result, bytes.data(), bytes.size(), 1);
    }
    case Id::Save: {
        std::string bytes;
        std::wstring wide;
        const int format = a.Int(2);
        // A failure is reported as -1 in the result of a call that succeeds, whereas SaveToMemory
        // fails the call itself.
        if (!v.SaveData(format, a.Int(3) != 0, bytes, wide)) {
            SetInt(result, -1);
            return S_OK;
        }
        // Puts the mark of little-endian UTF-16 in front, by which Load recognises the file. A
        // wchar_t is two bytes on Windows, so "Hi" is written as 2 + 4 = 6 bytes.
        if (format == 6)
            bytes = std::string("\xFF\xFE") + std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
        SetInt(result, SUCCEEDED(SaveFile(a.Text(0), bytes)) ? 0 : -1);
        return S_OK;
    }
    case Id::Load: {
        std::string bytes;
        // A file that cannot be read raises the Error event first and then gives -1. A handler
        // thus runs before the container sees the result.
        if (FAILED(LoadFile(a.Text(0), bytes))) {
            v.Fire(event::Error, {53}); // the file is not there
            SetInt(result, -1);
            return S_OK;
        }
        int format = a.Int(2);
        std::wstring wide;
        if (format == 1 || format == 6) {
            // A text file says by its mark how it is written.
            std::string_view rest = bytes;
            // Takes the mark off the front of rest, so it does not become part of the text. A file
            // without one is read as ANSI. The text is then in wide whichever of the two formats
            // was asked for, which is why the format becomes 6.
            const auto encoding = TakeByteOrderMark(rest);
            wide = Decode(rest, encoding.value_or(Encoding::Ansi));
            format = 6;
        }
        SetInt(result, v.LoadData(bytes, wide, format, a.Int(3) != 0) ? 0 : -1);
        return S_OK;
    }
    case LoadFromMemory: {
        const std::wstring data = a.Text(0);
        const int format = a.Int(1);
        // The data arrives as a string in any case. For the byte formats it is narrowed to the
        // bytes it stands for, and for format 6 the wide text is used as it is. No byte order mark
        // is looked for here, unlike in Load.
        const std::string bytes = format == 6 ? std::string{} : ToAnsi(data);
        if (!v.LoadData(bytes, data, format, a.Int(2) != 0))
            return E_FAIL;
        SetBool(result, true);
        return S_OK;
    }
    case LoadSaveAttribute: {
        const int attribute = a.Int(0);
        const PageSetup& page = document.page;
        if (a.Put()) {
            // Attributes 2 to 5 are the margins of the page and are read from it directly below. A
            // write to them is accepted and changes nothing; the PageMargin properties are the way
            // to set them.
            if (attribute == 2 || attribute == 3 || attribute == 4 || attribute == 5)
                return S_OK;
            // The number and the text are both kept, along with the type, so that the read can
            // choose. A string written as "abc" comes back as a string, and True as a boolean. A
            // write without a value counts as VT_I4.
            m_loadSaveAttributes[attribute] = a.ValueInt();
            m_loadSaveTexts[attribute] = a.ValueText();
            m_loadSaveKinds[attribute] = a.Value() ? V_VT(a.Value()) : VARTYPE{VT_I4};
            return S_OK;
        }
        switch (attribute) {
        case 2: SetInt(result, page.marginLeft); return S_OK;
        case 3: SetInt(result, page.marginTop); return S_OK;
        case 4: SetInt(result, page.marginRight); return S_OK;
        case 5: SetInt(result, page.marginBottom); return S_OK;
        default: break;
        }
        const auto found = m_loadSaveAttributes.find(attribute);
        // An attribute that was never written reads as 0 and is not an error.
        if (found == m_loadSaveAttributes.end()) {
            SetInt(result, 0);
            return S_OK;
        }
        switch (m_loadSaveKinds[attribute]) {
        case VT_BSTR: SetText(result, m_loadSaveTexts[attribute]); break;
        case VT_BOOL: SetBool(result, found->second != 0); break;
        case VT_I2: SetInt(result, found->second, VT_I2); break;
        default: SetInt(result, found->second);
        }
        return S_OK;
    }
    case GetTextExtent: {
        v.EnsureLaidOut();
        const Layout& layout = v.LayoutOf(StoryId::Main);
        const auto& lines = layout.Lines();
        int height = 0;
        // Pages are stacked on top of each other: a line on page 1, counted from 0, with an area
        // height of 12000, a top of 500 and a height of 240 ends at 12740. Taking the largest
        // value does not depend on the last line being the lowest, and without lines the height is
        // 0.
        for (const auto& line : lines)
            height = std::max(height, line.page * layout.AreaHeight() + line.top + line.height);
        VariantInit(result);
        V_VT(result) = VT_ARRAY | VT_I4;
        // The width is that of the column between the margins, not of the longest line: a page of
        // 12240 with margins of 1440 on both sides gives 9360.
        V_ARRAY(result) =
            IntArray({document.page.width - document.page.marginLeft - document.page.marginRight, height});
        return S_OK;
    }
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace

// QueryInterface takes the reference for the caller, and the local one goes at the end. If the
// interface is not supported that was the last reference, so the control is destroyed again and
// the error is passed on.
HRESULT MakeTextControl(REFIID id, void** object)
{
    auto control = MakeCom<TextControl>();
    return control->QueryInterface(id, object);
}

} // namespace kz::wp
