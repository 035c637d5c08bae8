// Reads an instance's properties as the values that a control record holds.
#pragma once

#include "kz/runtime/control_blocks.h"
#include "platform/runtime/model/object.h"

namespace kz::vm {

// A property that the class lacks reads as 0, false or empty.
class PropertyReader {
public:
    // One row of the table given to Bits. With `when` false, the row adds its bits while the
    // property is off, which suits a style that takes something away.
    struct StyleBits {
        const wchar_t* property;
        DWORD bits;
        bool when = true;
    };

    // Only a reference is kept, so the instance has to outlive the reader.
    explicit PropertyReader(const Object& instance) : m_instance(instance) {}

    bool Has(std::wstring_view name) const { return m_instance.FindField(name) >= 0; }
    const Value& Get(std::wstring_view name) const { return m_instance.Get(name); }
    int Int(std::wstring_view name) const { return Get(name).AsInt(); }
    bool Flag(std::wstring_view name) const { return Get(name).AsBoolean(); }
    ControlText Text(std::wstring_view name) const { return Get(name).AsText().c_str(); }
    RuntimeColor Color(std::wstring_view name) const { return static_cast<RuntimeColor>(Get(name).AsWhole()); }
    // Across is for x positions and widths, Down for y positions and heights; the two axes are
    // converted separately and need not share a scale.
    int Across(std::wstring_view name) const { return vm_PixelsToUnits(Int(name), UnitConversion::XToPixels); }
    int Down(std::wstring_view name) const { return vm_PixelsToUnits(Int(name), UnitConversion::YToPixels); }

    // The number is cast without a range check; Choose is the one that checks.
    template <class Enum>
    Enum As(std::wstring_view name) const
    {
        return static_cast<Enum>(Int(name));
    }

    // The entry that an enumerated property chooses; 0 when its value is out of range.
    DWORD Choose(std::wstring_view name, std::span<const DWORD> choices) const
    {
        // A negative number turns into a huge size_t, so one comparison rejects both ends: with
        // three choices, -1 and 3 both give 0.
        const auto index = static_cast<size_t>(Int(name));
        return index < choices.size() ? choices[index] : 0;
    }

    // The bits of the Boolean properties that have the value `when`.
    DWORD Bits(std::initializer_list<StyleBits> rows) const
    {
        DWORD bits = 0;
        // A property that the class lacks reads as false, so a row with `when` false still adds
        // its bits.
        for (const StyleBits& row : rows)
            bits |= Flag(row.property) == row.when ? row.bits : 0;
        return bits;
    }

    // A view into the instance's own array, not a copy: it must not be kept past a change to that
    // array. A property without an array gives an empty view.
    std::span<const Value> Elements(std::wstring_view name) const
    {
        const Array* array = Get(name).AsArray();
        return array ? std::span<const Value>(array->items) : std::span<const Value>();
    }

    TextList Texts(std::wstring_view name) const
    {
        return List<ControlText>(name, [](const Value& element) { return element.AsText().c_str(); });
    }

    IntList Ints(std::wstring_view name) const
    {
        return List<int>(name, [](const Value& element) { return element.AsInt(); });
    }

private:
    template <class T, class Convert>
    ControlList<T> List(std::wstring_view name, Convert convert) const
    {
        std::vector<T> values;
        std::ranges::transform(Elements(name), std::back_inserter(values), convert);
        // The vector is only a stopover, so its elements are moved into the list.
        return {std::make_move_iterator(values.begin()), std::make_move_iterator(values.end())};
    }

    const Object& m_instance;
};

} // namespace kz::vm
