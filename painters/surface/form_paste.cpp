#include "painters/surface/form_paste.h"

#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "painters/surface/selection.h"
#include "painters/surface/surface_context.h"
#include "support/ravelin_text.h"
#include "support/text.h"

namespace kz {
namespace {

using Reader = HRESULT (*)(IKZ_ServiceTable*, HWND, const wchar_t*, IMT_TypeQuery**);

struct KindTraits {
    InnerKind kind;
    DWORD state;   // besides visible
    bool colors;   // Color, Background.Color, Background.Mode and Border
    bool tabValue; // Tabsequence
    bool font;     // read before the painter library's reader
    bool drawing;  // windowless: drawn by the control
    Reader reader;
};

constexpr KindTraits kTraits[] = {
    {InnerKind::Picture, 0x220, true, true, false, false, rvp_ReadBitmapAttributes},
    {InnerKind::Column, 0x40, true, true, true, false, rvp_ReadEditStyle},
    {InnerKind::Compute, 0x140, true, true, true, false, rvp_ReadComputeAttributes},
    {InnerKind::Oval, 0, false, true, true, true, rvp_ReadEllipseAttributes},
    {InnerKind::Line, 0x80000000, false, false, true, true, rvp_ReadLineAttributes},
    {InnerKind::Rectangle, 0x80000000, false, false, false, true, rvp_ReadRectangleAttributes},
    {InnerKind::RoundRectangle, 0x80000000, false, false, false, true, rvp_ReadRoundRectangleAttributes},
    {InnerKind::StaticText, 0x360, true, false, true, false, rvp_ReadTextAttributes},
};

// The column readers by the copied edit style name.
constexpr std::pair<const wchar_t*, Reader> kStyleReaders[] = {
    {L"editmask", rvp_ReadEditMaskStyle}, {L"edit", rvp_ReadEditStyle},
    {L"richtext", rvp_ReadRichTextStyle}, {L"ddrv", rvp_ReadDropDownRvStyle},
    {L"ddlb", rvp_ReadDropDownListStyle}, {L"radiobuttons", rvp_ReadRadioButtonsStyle},
    {L"checkbox", rvp_ReadCheckBoxStyle}, {L"inkedit", rvp_ReadInkEditStyle},
};

class Describer {
public:
    Describer(HWND control, const std::wstring& name) : m_control(control), m_name(name) {}

    std::optional<std::wstring> Text(std::wstring_view property) const
    {
        const std::wstring value = RavelinDescribe(m_control, m_name + L"." + std::wstring(property));
        return value.starts_with(L'?') ? std::nullopt : std::optional(value);
    }
    // The leading number of the value (a position may carry an expression after a tab); 0 when there is none.
    long Number(std::wstring_view property) const
    {
        const auto text = Text(property);
        return text ? std::wcstol(text->c_str(), nullptr, 10) : 0;
    }

private:
    HWND m_control;
    const std::wstring& m_name;
};

void ReadColors(const Describer& describe, ControlRecord& record)
{
    // The record's two colour words are the other way round inside a control (see CDS_RVObject).
    record.backColor = static_cast<RuntimeColor>(describe.Number(L"Color"));
    record.textColor = static_cast<RuntimeColor>(describe.Number(L"Background.Color"));
    if (describe.Text(L"Background.Mode").value_or(L"").starts_with(L'1'))
        record.textColor = color::Transparent;
    const std::wstring border = describe.Text(L"Border").value_or(L"0");
    record.borderStyle = border.empty() ? 0 : border[0] - L'0';
}

} // namespace

void KZWS_FormReadFont(SurfaceContext& surface, CDS_Object& object, ControlRecord& record, HWND control,
                       const std::wstring& name)
{
    object.m_style |= style_bit::HasFont;
    const Describer describe(control, name);
    LOGFONTW& font = record.font;
    font.lfHeight = 0;
    if (describe.Text(L"Font.Height")) {
        const long height = describe.Number(L"Font.Height");
        if (height > 0) {
            const HDC dc = GetDC(surface.windows.painter);
            font.lfHeight = -MulDiv(static_cast<int>(height), 72, GetDeviceCaps(dc, LOGPIXELSY));
            ReleaseDC(surface.windows.painter, dc);
        } else {
            font.lfHeight = height;
        }
    }
    if (describe.Text(L"Font.Weight"))
        font.lfWeight = describe.Number(L"Font.Weight");
    const auto byte = [&](const wchar_t* property, BYTE& field) {
        if (describe.Text(property))
            field = static_cast<BYTE>(describe.Number(property));
    };
    byte(L"Font.Italic", font.lfItalic);
    byte(L"Font.Charset", font.lfCharSet);
    byte(L"Font.Underline", font.lfUnderline);
    byte(L"Font.Strikethrough", font.lfStrikeOut);
    font.lfPitchAndFamily = static_cast<BYTE>(describe.Number(L"Font.Pitch") | describe.Number(L"Font.Family"));
    CopyText(font.lfFaceName, describe.Text(L"Font.Face").value_or(L"").substr(0, LF_FACESIZE - 1));
}

CDS_RVObject* KZWS_FormRecreateObject(SurfaceContext& surface, const InnerObjectSource& source, InnerKind kind,
                                      bool select)
{
    const auto* traits = std::ranges::find(kTraits, kind, &KindTraits::kind);
    CDS_RVObject* object = nullptr;
    if (!source.control || !source.owner || source.name.empty() || traits == std::end(kTraits)
        || FAILED(CDS_CreateRVObject(kind, surface.services, &object)))
        return nullptr;
    if (source.objects)
        source.objects->push_back(object);
    object->m_pParent = source.owner;
    if (kind == InnerKind::Column)
        object->m_formValue = source.formValue;
    object->m_hClass = kNoClass;
    object->m_style |= style_bit::Visible;
    if (traits->drawing)
        object->m_style &= ~style_bit::Windowless;
    object->m_state |= traits->state | state_bit::InnerObject;
    object->m_szName = source.name.substr(0, 389);
    auto* record = new ControlRecord;
    object->m_pRecord = record;

    const Describer describe(source.control, object->m_szName);
    if (kind == InnerKind::Line) {
        record->x = describe.Number(L"X1");
        record->y = describe.Number(L"Y1");
        record->width = describe.Number(L"X2");
        record->height = describe.Number(L"Y2");
    } else {
        record->x = describe.Number(L"X");
        record->y = describe.Number(L"Y");
        record->width = describe.Number(L"Width");
        record->height = describe.Number(L"Height");
    }
    if (traits->colors)
        ReadColors(describe, *record);
    const bool tabAfterReader = kind == InnerKind::Oval;
    const auto readTab = [&] {
        const long tab = describe.Number(L"Tabsequence");
        record->tabOrder = tab < 0 || tab > 32000 ? 0 : static_cast<int>(tab);
    };
    if (traits->tabValue && !tabAfterReader)
        readTab();
    if (kind == InnerKind::StaticText)
        record->text = source.name.c_str();
    const bool fontLast = kind == InnerKind::Oval || kind == InnerKind::Line;
    if (traits->font && !fontLast)
        KZWS_FormReadFont(surface, *object, *record, source.control, object->m_szName);

    Reader reader = traits->reader;
    if (kind == InnerKind::Column) {
        reader = nullptr;
        for (const auto& [style, read] : kStyleReaders) {
            if (EqualsNoCase(source.editStyle, style))
                reader = read;
        }
    }
    ComPtr<IMT_TypeQuery> type;
    if (reader)
        reader(surface.services, source.control, object->m_szName.c_str(), &type);
    object->SetTypeQuery(type.Get());
    if (traits->tabValue && tabAfterReader)
        readTab();
    if (traits->font && fontLast)
        KZWS_FormReadFont(surface, *object, *record, source.control, object->m_szName);

    object->AdviseVariables();
    if (select)
        KZWS_SelectObject(&surface, object, true);
    return object;
}

void KZWS_FormPastePicture(SurfaceContext& surface, const InnerObjectSource& source)
{
    KZWS_FormRecreateObject(surface, source, InnerKind::Picture, true);
}

void KZWS_FormPasteColumn(SurfaceContext& surface, const InnerObjectSource& source)
{
    KZWS_FormRecreateObject(surface, source, InnerKind::Column, true);
}

void KZWS_FormPasteCompute(SurfaceContext& surface, const InnerObjectSource& source)
{
    KZWS_FormRecreateObject(surface, source, InnerKind::Compute, true);
}

void KZWS_FormPasteOval(SurfaceContext& surface, const InnerObjectSource& source)
{
    KZWS_FormRecreateObject(surface, source, InnerKind::Oval, true);
}

void KZWS_FormPasteLine(SurfaceContext& surface, const InnerObjectSource& source)
{
    KZWS_FormRecreateObject(surface, source, InnerKind::Line, true);
}

void KZWS_FormPasteRectangle(SurfaceContext& surface, const InnerObjectSource& source)
{
    KZWS_FormRecreateObject(surface, source, InnerKind::Rectangle, true);
}

void KZWS_FormPasteRoundRectangle(SurfaceContext& surface, const InnerObjectSource& source)
{
    KZWS_FormRecreateObject(surface, source, InnerKind::RoundRectangle, true);
}

void KZWS_FormPasteText(SurfaceContext& surface, const InnerObjectSource& source)
{
    KZWS_FormRecreateObject(surface, source, InnerKind::StaticText, true);
}

} // namespace kz
