// An object of a Ravelin control as the painter library sees it: its properties are described and modified on the
// control, by the object's name.
#pragma once

#include <array>
#include <string>

#include "kz/base.h"

namespace kz {

class EngineObject {
public:
    EngineObject(HWND control, std::wstring name) : m_control(control), m_name(std::move(name)) {}

    // Empty for a property that the object does not have.
    std::wstring Describe(std::wstring_view attribute) const;
    bool Exists() const;
    // One assignment; false, with the object unchanged, when the engine refuses it.
    bool Modify(std::wstring_view attribute, std::wstring_view value) const;

    HWND Control() const { return m_control; }
    const std::wstring& Name() const { return m_name; }

private:
    HWND m_control;
    std::wstring m_name;
};

// A check box's attribute text: "text\ton/text\toff", and "/text\tother" with three states; a "/" inside a value
// is doubled, and a text that begins with "/" gets a blank before it.
std::wstring CheckBoxText(const std::array<std::wstring, 4>& values, bool withOther);
// Text, on, off and other; what the text lacks is empty.
std::array<std::wstring, 4> ParseCheckBoxText(std::wstring_view text);

} // namespace kz
