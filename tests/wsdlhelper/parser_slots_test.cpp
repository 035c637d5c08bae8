// The parser's members sit where a caller of the dispatch interface looks for them: own member n is the vtable entry
// 6 + n, behind IUnknown's and IDispatch's seven.

#include "support/com_object.h"
#include "tests/harness/scratch.h"
#include "wsdlhelper/parser.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using wsdl::IDescriptionParser;

// IUnknown has three entries and IDispatch four, so they fill 0 to 6 and own member 1 is entry 7.
// Nothing checks the function type given here: its parameters and calling convention must match
// the member exactly.
template <typename Function>
Function Slot(IDescriptionParser* parser, int member)
{
    // A COM object begins with the pointer to its table of functions.
    void** table = *reinterpret_cast<void***>(parser);
    return reinterpret_cast<Function>(table[6 + member]);
}

// Takes over the string: it copies the text, then frees it. Null gives an empty text. The variable
// passed in still holds the old pointer, so it may only be used again as the target of a new call.
std::wstring Take(BSTR text)
{
    std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return taken;
}

TEST(DescriptionParser, AnswersAtItsSlots)
{
    const ScratchFolder folder;
    const std::wstring path = folder.Write(
        L"one.wsdl",
        R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <types><xsd:schema><xsd:complexType name="Item"><xsd:sequence><xsd:element name="id" type="xsd:int"/>
  </xsd:sequence></xsd:complexType></xsd:schema></types>
  <portType name="T"/><binding name="B" type="T"/>
  <service name="Shop"><port name="Front" binding="B"/><port name="Back" binding="B"/></service>
</definitions>)");
    ComPtr<IDescriptionParser> parser;
    ASSERT_EQ(wsdl::CreateDescriptionParser(parser.GetAddressOf()), S_OK);
    IDescriptionParser* p = parser.Get();

    // The members expect a BSTR with its length stored before the text, so a plain literal will
    // not do. The test owns these input strings and frees them at the end.
    BSTR location = SysAllocString(path.c_str());
    VARIANT_BOOL success = VARIANT_FALSE;
    EXPECT_EQ(Slot<HRESULT(KZ_CALL*)(IDescriptionParser*, BSTR, VARIANT_BOOL*)>(p, 1)(p, location, &success), S_OK);
    EXPECT_EQ(success, VARIANT_TRUE);

    BSTR list = nullptr;
    VARIANT_BOOL found = VARIANT_FALSE;
    EXPECT_EQ(Slot<HRESULT(KZ_CALL*)(IDescriptionParser*, BSTR*, VARIANT_BOOL*)>(p, 40)(p, &list, &found), S_OK);
    // The names come as one text with a space after each, the last included.
    EXPECT_EQ(Take(list), L"Shop ");
    BSTR shop = SysAllocString(L"Shop");
    EXPECT_EQ(Slot<HRESULT(KZ_CALL*)(IDescriptionParser*, BSTR, BSTR*, VARIANT_BOOL*)>(p, 41)(p, shop, &list, &found),
              S_OK);
    EXPECT_EQ(Take(list), L"Front Back ");

    SAFEARRAY* structures = nullptr;
    EXPECT_EQ(Slot<HRESULT(KZ_CALL*)(IDescriptionParser*, SAFEARRAY**)>(p, 42)(p, &structures), S_OK);
    ASSERT_NE(structures, nullptr);
    // The start value of -1 keeps a failed query from passing as the expected bound of 0.
    LONG upper = -1;
    SafeArrayGetUBound(structures, 1, &upper);
    EXPECT_EQ(upper, 0);
    SafeArrayDestroy(structures);

    BSTR front = SysAllocString(L"Front");
    // Member 2 chooses the service and the port. It has to come before member 39, which is given
    // only the name for the proxy.
    EXPECT_EQ(Slot<HRESULT(KZ_CALL*)(IDescriptionParser*, BSTR, BSTR, VARIANT_BOOL*)>(p, 2)(p, shop, front, &success),
              S_OK);
    EXPECT_EQ(success, VARIANT_TRUE);
    BSTR name = SysAllocString(L"n_shop");
    EXPECT_EQ(Slot<HRESULT(KZ_CALL*)(IDescriptionParser*, BSTR, BSTR*, VARIANT_BOOL*)>(p, 39)(p, name, &list, &found),
              S_OK);
    EXPECT_TRUE(Take(list).starts_with(L"$KZExportHeader$n_shop.sru\r\n"));
    for (BSTR text : {location, shop, front, name})
        SysFreeString(text);
}

} // namespace
} // namespace kz::test
