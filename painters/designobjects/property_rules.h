// Most properties only go into the control record and make the control show it. Each design object lists those in
// a table of rules.
#pragma once

#include "painters/designobjects/control_services.h"
#include "painters/designobjects/design_object.h"
#include "support/text.h"

namespace kz {

// What follows the storing of the value.
enum class Effect {
    Restyle, // ApplyStyle, with the record as it was
    None,
    Update,  // the host applies the font and the colours
    Repaint, // the window is invalidated
};

struct PropertyRule {
    InternedName property;
    void (*store)(CDS_Object& object, IMT_VariableQuery& value);
    Effect effect = Effect::Restyle;
    unsigned tools = 0; // the tool_flag bits of the style-bar tools that show the property
};

template <class T>
void ReadValue(IMT_VariableQuery& value, T& field)
{
    if constexpr (std::is_same_v<T, bool>)
        field = CDS_Object::GetFlag(value);
    else if constexpr (std::is_same_v<T, ControlText>)
        field = CDS_Object::GetText(value).c_str();
    else if constexpr (std::is_same_v<T, TextList>)
        field = KZWS_ParseItemList(CDS_Object::GetText(value));
    else if constexpr (std::is_same_v<T, IntList>)
        field = KZWS_ParseIntList(CDS_Object::GetText(value));
    else if constexpr (std::is_same_v<T, double>)
        field = wcstod(CDS_Object::GetText(value).c_str(), nullptr);
    else
        field = static_cast<T>(CDS_Object::GetLong(value));
}

// The ways to store a value.
namespace store {

template <auto... Path>
void Field(CDS_Object& object, IMT_VariableQuery& value)
{
    ReadValue(value, FieldOf<Path...>(*object.m_pRecord));
}

template <UnitConversion Conversion, auto... Path>
void Pixels(CDS_Object& object, IMT_VariableQuery& value)
{
    FieldOf<Path...>(*object.m_pRecord) = vm_PixelsToUnits(CDS_Object::GetShort(value), Conversion);
}

// Sets the bits of a word of the record when the value is `When`, and clears them otherwise.
template <DWORD Mask, bool When, auto... Path>
void Bits(CDS_Object& object, IMT_VariableQuery& value)
{
    SetBits(FieldOf<Path...>(*object.m_pRecord), Mask, CDS_Object::GetFlag(value) == When);
}

template <DWORD Mask, bool When = true>
constexpr auto WindowStyle = Bits<Mask, When, &ControlSettings::style>;

template <DWORD Mask>
constexpr auto WindowExStyle = Bits<Mask, true, &ControlSettings::exStyle>;

template <auto Member>
void ObjectText(CDS_Object& object, IMT_VariableQuery& value)
{
    object.*Member = CDS_Object::GetText(value);
}

// The parts of a LOGFONTW, which the path leads to.
template <auto... Path>
struct Font {
    static constexpr BYTE kPitchBits = 0x07;
    static constexpr int kFamilyShift = 4;

    template <auto Member>
    static void Number(CDS_Object& object, IMT_VariableQuery& value)
    {
        ReadValue(value, Of(object).*Member);
    }
    template <auto Member>
    static void Flag(CDS_Object& object, IMT_VariableQuery& value)
    {
        Of(object).*Member = CDS_Object::GetFlag(value);
    }
    static void Pitch(CDS_Object& object, IMT_VariableQuery& value)
    {
        BYTE& both = Of(object).lfPitchAndFamily;
        both = static_cast<BYTE>((both & ~kPitchBits) | (CDS_Object::GetLong(value) & kPitchBits));
    }
    static void Family(CDS_Object& object, IMT_VariableQuery& value)
    {
        BYTE& both = Of(object).lfPitchAndFamily;
        both = static_cast<BYTE>((both & kPitchBits) | CDS_Object::GetLong(value) << kFamilyShift);
    }
    static void Face(CDS_Object& object, IMT_VariableQuery& value)
    {
        CopyText(Of(object).lfFaceName, CDS_Object::GetText(value));
    }

private:
    static LOGFONTW& Of(CDS_Object& object) { return FieldOf<Path...>(*object.m_pRecord); }
};

} // namespace store

inline bool NameIsAnyOf(IKZ_String* property, std::initializer_list<InternedName> names)
{
    return std::ranges::any_of(names, [&](InternedName name) { return NameEquals(property, name); });
}

} // namespace kz
