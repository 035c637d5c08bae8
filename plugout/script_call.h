#pragma once

// The shape that every kzvsx_ export shares: it reads its arguments from the calling script in order, asks one of the
// host's interfaces, and hands the answer back as the script's result and `ref` arguments.

#include "kz/plugout/exports.h"
#include "kz/runtime/external_calls.h"
#include "kz/shell/context.h"
#include "plugout/automation.h"
#include "support/services.h"

#include <optional>

#define KZVSX_EXPORT extern "C" int __stdcall

namespace kz::plugout {

using ScriptText = std::optional<std::wstring>;
// An array argument: absent, or its elements, each of them perhaps null.
using ScriptStrings = std::optional<std::vector<ScriptText>>;

class ScriptCall {
public:
    ScriptCall(tagExternalCall* call, int count) : m_call(call), m_count(count) {}

    // Readers, in the order of the arguments. Each notes a null string or reference.
    ScriptText Text();
    std::int32_t Long();
    std::uint32_t ULong();
    std::int16_t Int();
    ScriptStrings Strings();
    tagValueRef Reference();
    bool AnyNull() const { return m_anyNull; }

    // The result: a text (null when none), a 16-bit status, a yes/no answer or a 32-bit number. `markNull` gives it
    // the null mark.
    void ReturnText(const ScriptText& text, bool markNull = false);
    void ReturnStatus(int status, bool markNull = false);
    void ReturnYesNo(bool yes);
    void ReturnNumber(std::int32_t number);

    void SetText(const tagValueRef& reference, const std::wstring& text);
    // Arrays are always set, empty when there is nothing to give.
    void SetStrings(const tagValueRef& reference, const std::vector<std::wstring>& texts);
    void SetYesNos(const tagValueRef& reference, const std::vector<LONG>& answers);
    void SetNumbers(const tagValueRef& reference, const std::vector<LONG>& numbers);

    tagExternalCall* Record() const { return m_call; }
    int Count() const { return m_count; }

private:
    void SetArray(const tagValueRef& reference, TypeId type, size_t count, auto&& cellAt);

    tagExternalCall* m_call;
    int m_count;
    bool m_anyNull = false;
};

// A host interface that Connect registered; null when the host gave none.
template <typename Interface>
ComPtr<Interface> HostService(REFGUID id)
{
    tagThis* context = KZ_GetKzThis();
    return context ? FindService<Interface>(context->services, id) : nullptr;
}

// A text for the host: null stays null.
inline Bstr HostText(const ScriptText& text)
{
    return text ? Bstr(*text) : Bstr();
}

// A host array with its place for nulls: the elements that are not null, at their places.
std::vector<std::wstring> Present(const std::vector<ScriptText>& texts);

// Takes over a host array; null gives none.
std::optional<std::vector<std::wstring>> TakeStrings(SAFEARRAY*& array);
std::optional<std::vector<LONG>> TakeLongs(SAFEARRAY*& array);

} // namespace kz::plugout
