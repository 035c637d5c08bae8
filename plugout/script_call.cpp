#include "plugout/script_call.h"

#include "kz/runtime/debug.h"

namespace kz::plugout {
namespace {

tagValueCell Cell(TypeId type)
{
    tagValueCell cell;
    cell.type = type;
    return cell;
}

constexpr ClassHandle ElementType(TypeId type)
{
    return {kNoGroup, type};
}

} // namespace

ScriptText ScriptCall::Text()
{
    bool isNull = false;
    const wchar_t* text = vm_ValueGetString(m_call, &isNull);
    m_anyNull |= isNull;
    return isNull ? ScriptText() : ScriptText(text ? text : L"");
}

std::int32_t ScriptCall::Long()
{
    bool isNull = false;
    return vm_ValueGetLong(m_call, &isNull);
}

std::uint32_t ScriptCall::ULong()
{
    bool isNull = false;
    return vm_ValueGetULong(m_call, &isNull);
}

std::int16_t ScriptCall::Int()
{
    bool isNull = false;
    return vm_ValueGetInt(m_call, &isNull);
}

ScriptStrings ScriptCall::Strings()
{
    const tagValueCell value = vm_ValueGetArray(m_call);
    int count = 0;
    RuntimeArray* array = vm_ArrayFromValue(&value, &count);
    if (!array)
        return std::nullopt;
    std::vector<ScriptText> texts;
    for (int i = 1; i <= count; ++i) {
        const tagValueCell element = vm_ArrayGetValue(m_call->session, array, i);
        texts.push_back(element.isNull || !element.text ? ScriptText() : ScriptText(element.text));
    }
    return texts;
}

tagValueRef ScriptCall::Reference()
{
    tagValueRef reference;
    vm_ValueGetRefTarget(m_call, &reference);
    m_anyNull |= (reference.flags & kValueRefNull) != 0;
    return reference;
}

void ScriptCall::ReturnText(const ScriptText& text, bool markNull)
{
    tagValueCell cell = Cell(datatype::String);
    cell.text = text ? text->c_str() : nullptr;
    cell.isNull = markNull || !text;
    vm_SetReturnValue(m_call, &cell);
}

void ScriptCall::ReturnStatus(int status, bool markNull)
{
    tagValueCell cell = Cell(datatype::Integer);
    cell.integer = static_cast<std::int16_t>(status);
    cell.isNull = markNull;
    vm_SetReturnValue(m_call, &cell);
}

void ScriptCall::ReturnYesNo(bool yes)
{
    tagValueCell cell = Cell(datatype::Boolean);
    cell.integer = yes ? 1 : 0;
    vm_SetReturnValue(m_call, &cell);
}

void ScriptCall::ReturnNumber(std::int32_t number)
{
    tagValueCell cell = Cell(datatype::Long);
    cell.integer = number;
    vm_SetReturnValue(m_call, &cell);
}

void ScriptCall::SetText(const tagValueRef& reference, const std::wstring& text)
{
    vm_RefSetString(m_call, &reference, text.c_str(), 0);
}

void ScriptCall::SetArray(const tagValueRef& reference, TypeId type, size_t count, auto&& cellAt)
{
    RuntimeArray* array = vm_ArrayCreate(m_call->session, ElementType(type), nullptr);
    if (!array)
        return;
    for (size_t i = 0; i < count; ++i) {
        const tagValueCell cell = cellAt(i);
        vm_ArrayElementAt(m_call->session, array, static_cast<int>(i), &cell);
    }
    vm_RefSetArray(m_call, &reference, array);
}

void ScriptCall::SetStrings(const tagValueRef& reference, const std::vector<std::wstring>& texts)
{
    SetArray(reference, datatype::String, texts.size(), [&](size_t i) {
        tagValueCell cell = Cell(datatype::String);
        cell.text = texts[i].c_str();
        return cell;
    });
}

void ScriptCall::SetYesNos(const tagValueRef& reference, const std::vector<LONG>& answers)
{
    SetArray(reference, datatype::Boolean, answers.size(), [&](size_t i) {
        tagValueCell cell = Cell(datatype::Boolean);
        cell.integer = answers[i] != 0;
        return cell;
    });
}

void ScriptCall::SetNumbers(const tagValueRef& reference, const std::vector<LONG>& numbers)
{
    SetArray(reference, datatype::Long, numbers.size(), [&](size_t i) {
        tagValueCell cell = Cell(datatype::Long);
        cell.integer = numbers[i];
        return cell;
    });
}

std::vector<std::wstring> Present(const std::vector<ScriptText>& texts)
{
    std::vector<std::wstring> present;
    for (const ScriptText& text : texts)
        present.push_back(text.value_or(L""));
    return present;
}

std::optional<std::vector<std::wstring>> TakeStrings(SAFEARRAY*& array)
{
    if (!array)
        return std::nullopt;
    std::vector<std::wstring> texts = StringsOf(array);
    SafeArrayDestroy(std::exchange(array, nullptr));
    return texts;
}

std::optional<std::vector<LONG>> TakeLongs(SAFEARRAY*& array)
{
    if (!array)
        return std::nullopt;
    std::vector<LONG> numbers = LongsOf(array);
    SafeArrayDestroy(std::exchange(array, nullptr));
    return numbers;
}

} // namespace kz::plugout
