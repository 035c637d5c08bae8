// Functions that the tests' scripts declare as external: each shape of argument and result has one.

#include "kz/runtime/debug.h"
#include "kz/runtime/external_calls.h"

#include <cwctype>
#include <string>

using namespace kz;

// Floating arguments where x64 passes them in vector registers (second, third) and on the stack (sixth).
extern "C" __declspec(dllexport) double __stdcall ext_mix(int a, double b, float c, long long d, int e, double f)
{
    return a + b + c + static_cast<double>(d) + e + f;
}

extern "C" __declspec(dllexport) float __stdcall ext_half(float x)
{
    return x / 2;
}

extern "C" __declspec(dllexport) short __cdecl ext_negate(short x)
{
    return static_cast<short>(-x);
}

// Upper-cases the text in its place, and gives its length through `length`.
extern "C" __declspec(dllexport) int __stdcall ext_shout(wchar_t* text, int* length)
{
    int n = 0;
    for (; text[n]; ++n)
        text[n] = static_cast<wchar_t>(std::towupper(text[n]));
    *length = n;
    return n;
}

extern "C" __declspec(dllexport) const wchar_t* __stdcall ext_greet(const wchar_t* name)
{
    static std::wstring greeting;
    if (!name)
        return nullptr;
    greeting = L"hello, " + std::wstring(name);
    return greeting.c_str();
}

// (string name, long count, string parts[], ref string echo, ref string pieces[]): gives "name/count/parts joined",
// puts the name with "!" into `echo` and the parts reversed into `pieces`. A null name gives a null result.
extern "C" __declspec(dllexport) int __stdcall ext_describe(tagExternalCall* call, int count)
{
    if (count != 5)
        return 0;
    bool nameIsNull = false;
    bool countIsNull = false;
    const wchar_t* text = vm_ValueGetString(call, &nameIsNull);
    const std::wstring name = text ? text : L"";
    const std::int32_t number = vm_ValueGetLong(call, &countIsNull);
    const tagValueCell partsValue = vm_ValueGetArray(call);
    int elements = 0;
    RuntimeArray* parts = vm_ArrayFromValue(&partsValue, &elements);
    tagValueRef echo;
    tagValueRef pieces;
    if (!vm_ValueGetRefTarget(call, &echo) || !vm_ValueGetRefTarget(call, &pieces))
        return 0;

    std::wstring joined;
    RuntimeArray* reversed = vm_ArrayCreate(call->session, ClassHandle{kNoGroup, datatype::String}, nullptr);
    for (int i = 1; i <= elements; ++i) {
        const tagValueCell part = vm_ArrayGetValue(call->session, parts, i);
        joined += part.text ? part.text : L"";
        vm_ArrayElementAt(call->session, reversed, elements - i, &part);
    }
    vm_RefSetString(call, &echo, (name + L"!").c_str(), 0);
    vm_RefSetArray(call, &pieces, reversed);

    const std::wstring described = name + L"/" + std::to_wstring(number) + L"/" + joined;
    tagValueCell result;
    result.type = datatype::String;
    result.text = described.c_str();
    result.isNull = nameIsNull || countIsNull;
    vm_SetReturnValue(call, &result);
    return 1;
}

extern "C" __declspec(dllexport) int __stdcall ext_refuse(tagExternalCall*, int)
{
    return 0;
}

// (ref window w, any parameter): opens the window, made from the variable's class when it holds none, with the
// parameter in the Message object.
extern "C" __declspec(dllexport) int __stdcall ext_open(tagExternalCall* call, int count)
{
    return vm_OpenWithParm(call->session, count);
}
