// Web service descriptions read through the helper's exports, and the sources it makes compiled by the compiler.

#include "kz/shared/host_mode.h"
#include "kz/wsdlhelper/kzspprxy.h"
#include "support/encoding.h"
#include "tests/harness/scratch.h"
#include "tests/harness/script_session.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// Included by the description below as schemas/lines.xsd. Status is a plain int under another
// name, and product-code has a hyphen, which the expected script source replaces.
constexpr char kTypes[] = R"(<?xml version="1.0" encoding="utf-8"?>
<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:orders" xmlns:tns="urn:orders">
  <xsd:simpleType name="Status">
    <xsd:restriction base="xsd:int"/>
  </xsd:simpleType>
  <xsd:complexType name="Line">
    <xsd:sequence>
      <xsd:element name="product-code" type="xsd:string"/>
      <xsd:element name="quantity" type="xsd:short"/>
      <xsd:element name="price" type="xsd:decimal"/>
    </xsd:sequence>
  </xsd:complexType>
</xsd:schema>
)";

// Puts the cases that need care into one description: an included schema, a field called end, a
// repeated element, a SOAP array, an operation with an empty answer, and one whose parameters come
// from an element. Two services share a binding, so ports and addresses have to be kept apart.
constexpr char kDescription[] = R"(<?xml version="1.0" encoding="utf-8"?>
<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"
    xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:soapenc="http://schemas.xmlsoap.org/soap/encoding/"
    xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" xmlns:tns="urn:orders" targetNamespace="urn:orders">
  <types>
    <xsd:schema targetNamespace="urn:orders">
      <xsd:include schemaLocation="schemas/lines.xsd"/>
      <xsd:complexType name="Order">
        <xsd:sequence>
          <xsd:element name="number" type="xsd:long"/>
          <xsd:element name="end" type="xsd:dateTime"/>
          <xsd:element name="status" type="tns:Status"/>
          <xsd:element name="lines" type="tns:Line" maxOccurs="unbounded"/>
          <xsd:element name="notes" type="tns:ArrayOfString"/>
        </xsd:sequence>
      </xsd:complexType>
      <xsd:element name="Find">
        <xsd:complexType>
          <xsd:sequence>
            <xsd:element name="customer" type="xsd:string"/>
            <xsd:element name="since" type="xsd:date"/>
          </xsd:sequence>
        </xsd:complexType>
      </xsd:element>
      <xsd:complexType name="ArrayOfString">
        <xsd:complexContent>
          <xsd:restriction base="soapenc:Array">
            <xsd:attribute ref="soapenc:arrayType" wsdl:arrayType="xsd:string[]"/>
          </xsd:restriction>
        </xsd:complexContent>
      </xsd:complexType>
    </xsd:schema>
  </types>
  <message name="GetOrderIn"><part name="number" type="xsd:long"/></message>
  <message name="GetOrderOut"><part name="order" type="tns:Order"/></message>
  <message name="CancelIn"><part name="number" type="xsd:long"/><part name="reason" type="xsd:string"/></message>
  <message name="CancelOut"/>
  <message name="FindIn"><part name="parameters" element="tns:Find"/></message>
  <message name="FindOut"><part name="count" type="xsd:unsignedInt"/></message>
  <portType name="OrdersType">
    <operation name="GetOrder"><input message="tns:GetOrderIn"/><output message="tns:GetOrderOut"/></operation>
    <operation name="Cancel"><input message="tns:CancelIn"/><output message="tns:CancelOut"/></operation>
    <operation name="Find"><input message="tns:FindIn"/><output message="tns:FindOut"/></operation>
  </portType>
  <binding name="OrdersBinding" type="tns:OrdersType">
    <soap:binding style="rpc" transport="http://schemas.xmlsoap.org/soap/http"/>
  </binding>
  <service name="Orders">
    <port name="OrdersSoap" binding="tns:OrdersBinding"><soap:address location="http://localhost:9/orders"/></port>
    <port name="OrdersSoap12" binding="tns:OrdersBinding"><soap:address location="http://localhost:9/orders12"/></port>
  </service>
  <service name="Archive">
    <port name="ArchiveSoap" binding="tns:OrdersBinding"><soap:address location="http://localhost:9/archive"/></port>
  </service>
</definitions>
)";

// Asks twice: without a buffer the export gives the length, then it fills the text and its second
// answer sets the final size. An answer of 0 gives an empty text.
std::wstring Text(int (*give)(short, wchar_t*), short index)
{
    std::wstring text(static_cast<size_t>(give(index, nullptr)), L'#');
    text.resize(static_cast<size_t>(give(index, text.data())));
    return text;
}

// Works like Text, but with room for one character more than the reported length; the second
// answer cuts the text back to what was written.
std::wstring ErrorString()
{
    std::wstring text(static_cast<size_t>(ws_GetErrorString(nullptr)) + 1, L'#');
    text.resize(static_cast<size_t>(ws_GetErrorString(text.data())));
    return text;
}

// The same two calls for a port, which needs the name of its service beside the index.
std::wstring PortName(const wchar_t* service, short index)
{
    std::wstring text(static_cast<size_t>(ws_GetPortName(service, index, nullptr)) + 1, L'#');
    text.resize(static_cast<size_t>(ws_GetPortName(service, index, text.data())));
    return text;
}

// Drops the export header's two lines, as a library entry holds the source.
std::wstring Entry(const std::wstring& exported)
{
    // Each round moves to just after the next line feed, so after two rounds the rest begins at
    // the third line. The text must have both line ends: npos + 1 wraps to 0 and would start the
    // search over.
    size_t start = 0;
    for (int line = 0; line < 2; ++line)
        start = exported.find(L'\n', start) + 1;
    return exported.substr(start);
}

class WsdlHelper : public testing::Test {
protected:
    void SetUp() override
    {
        // The schema goes into a subfolder because the description names it by a path relative to
        // itself.
        folder.Write(L"schemas/lines.xsd", kTypes);
        path = folder.Write(L"orders.wsdl", kDescription);
    }

    ScratchFolder folder;
    std::wstring path;
};

TEST_F(WsdlHelper, ListsServicesPortsAndStructuresThatCompile)
{
    // The helper keeps the loaded description between calls, so the questions below are answered
    // from this load.
    ASSERT_EQ(ws_SetWsdlLocation(path.c_str()), 1) << ToUtf8(ErrorString());
    EXPECT_EQ(ws_GetErrorString(nullptr), 0);

    ASSERT_EQ(ws_GetServiceCount(), 2);
    // The length is counted without a terminator: "Orders" has 6 letters.
    EXPECT_EQ(ws_GetServiceName(0, nullptr), 6);
    EXPECT_EQ(Text(ws_GetServiceName, 0), L"Orders");
    EXPECT_EQ(Text(ws_GetServiceName, 1), L"Archive");
    ASSERT_EQ(ws_GetPortCount(L"Orders"), 2);
    EXPECT_EQ(PortName(L"Orders", 0), L"OrdersSoap");
    EXPECT_EQ(PortName(L"Orders", 1), L"OrdersSoap12");
    EXPECT_EQ(ws_GetPortCount(L"Archive"), 1);
    EXPECT_EQ(ws_GetPortCount(L"Nowhere"), 0);

    // The included file's type comes first; the array type is no structure of its own, an element's own type is.
    ASSERT_EQ(ws_GetStructCount(), 3);
    EXPECT_EQ(Text(ws_GetStructName, 0), L"Line");
    EXPECT_EQ(Text(ws_GetStructName, 1), L"Order");
    EXPECT_EQ(Text(ws_GetStructName, 2), L"Find");
    const std::wstring order = Text(ws_GetStructDefinition, 1);
    EXPECT_TRUE(order.starts_with(L"$KZExportHeader$Order.srs\r\n")) << ToUtf8(order);
    // An xsd:long has 64 bits and becomes longlong, while an xsd:int becomes long.
    EXPECT_NE(order.find(L"\tlonglong\t\tnumber\r\n"), std::wstring::npos) << ToUtf8(order);
    // The field is called end in the schema; the underscore keeps it apart from the keyword of the
    // script language.
    EXPECT_NE(order.find(L"\tdatetime\t\tend_\r\n"), std::wstring::npos) << ToUtf8(order);
    // The type is followed through Status to the xsd:int it restricts, so no type called Status
    // appears.
    EXPECT_NE(order.find(L"\tlong\t\tstatus\r\n"), std::wstring::npos) << ToUtf8(order);
    // maxOccurs="unbounded" turns the field into an array of the structure.
    EXPECT_NE(order.find(L"\tLine\t\tlines[]\r\n"), std::wstring::npos) << ToUtf8(order);
    // ArrayOfString is replaced by an array of its item type.
    EXPECT_NE(order.find(L"\tstring\t\tnotes[]\r\n"), std::wstring::npos) << ToUtf8(order);
    EXPECT_NE(Text(ws_GetStructDefinition, 0).find(L"\tstring\t\tproduct_code\r\n"), std::wstring::npos);

    const wchar_t* proxyName = L"n_orders";
    // The first call gives only the length. A length of 0 means failure, and the error text then
    // goes into the test's message.
    std::wstring proxy(static_cast<size_t>(ws_GetProxyString(L"Orders", L"OrdersSoap", proxyName, nullptr)), L'#');
    ASSERT_FALSE(proxy.empty()) << ToUtf8(ErrorString());
    proxy.resize(static_cast<size_t>(ws_GetProxyString(L"Orders", L"OrdersSoap", proxyName, proxy.data())));
    EXPECT_TRUE(proxy.starts_with(L"$KZExportHeader$n_orders.sru\r\n")) << ToUtf8(proxy);
    // The one part of the answer becomes the return type, here the structure Order.
    EXPECT_NE(proxy.find(L"public function Order GetOrder (longlong number);"), std::wstring::npos) << ToUtf8(proxy);
    // CancelOut has no parts, so the operation returns nothing and becomes a subroutine.
    EXPECT_NE(proxy.find(L"public subroutine Cancel (longlong number, string reason);"), std::wstring::npos);
    // The message has a single part that points to the element Find. Its two child elements become
    // the parameters, not one structure.
    EXPECT_NE(proxy.find(L"public function unsignedlong Find (string customer, date since);"), std::wstring::npos);
    // The closing quote matters: without it the address of the other port, which ends in orders12,
    // would match too.
    EXPECT_NE(proxy.find(L"\"http://localhost:9/orders\""), std::wstring::npos);

    ScriptSession session;
    // The proxy uses the structures by name, so they are all written beside it before the build.
    for (short i = 0; i < ws_GetStructCount(); ++i)
        session.Write(Text(ws_GetStructName, i) + L".srs", Entry(Text(ws_GetStructDefinition, i)));
    session.Write(L"n_orders.sru", Entry(proxy));
    // An empty answer means that the compiler had nothing to report about the generated sources.
    EXPECT_EQ(session.Rebuild(), L"");
}

TEST_F(WsdlHelper, RefusesWhatIsNoDescription)
{
    // Text that is no XML, well-formed XML with another root element, and the right root cut off
    // in the middle all give the same message.
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"just some words", L"Cannot parse the WSDL file"},
        {"<?xml version=\"1.0\"?><catalog><book/></catalog>", L"Cannot parse the WSDL file"},
        {"<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"><types>", L"Cannot parse the WSDL file"},
    };
    for (const auto& [bytes, message] : cases) {
        // A good description is loaded first in each round, so the zeros below show that the
        // failed load cleared it.
        ASSERT_EQ(ws_SetWsdlLocation(path.c_str()), 1);
        const std::wstring bad = folder.Write(L"bad.wsdl", bytes);
        EXPECT_EQ(ws_SetWsdlLocation(bad.c_str()), 0) << bytes;
        EXPECT_EQ(ErrorString(), message) << bytes;
        // Nothing of the description before stays.
        EXPECT_EQ(ws_GetServiceCount(), 0);
        EXPECT_EQ(ws_GetStructCount(), 0);
        EXPECT_EQ(ws_GetPortCount(L"Orders"), 0);
    }
    EXPECT_EQ(ws_SetWsdlLocation(folder.Path(L"missing.wsdl").c_str()), 0);
    // A file that is not there is reported by name, unlike one that cannot be parsed.
    EXPECT_NE(ErrorString().find(L"missing.wsdl"), std::wstring::npos) << ToUtf8(ErrorString());
}

TEST_F(WsdlHelper, ReadsImportsOnlyFromTheDescriptionsFolder)
{
    // Schemas that include each other are read once.
    std::string cycle = kTypes;
    // The line is put before the first type, so lines.xsd now includes more.xsd, which includes
    // lines.xsd in turn.
    cycle.insert(cycle.find("  <xsd:simpleType"), "  <xsd:include schemaLocation=\"more.xsd\"/>\n");
    folder.Write(L"schemas/lines.xsd", cycle);
    std::string more = kTypes;
    // Replacing 0 characters is an insertion.
    more.replace(more.find("  <xsd:simpleType"), 0, "  <xsd:include schemaLocation=\"lines.xsd\"/>\n");
    folder.Write(L"schemas/more.xsd", more);
    EXPECT_EQ(ws_SetWsdlLocation(path.c_str()), 1) << ToUtf8(ErrorString());
    // Both files define Line, and the count still stays at Line, Order and Find.
    EXPECT_EQ(ws_GetStructCount(), 3);

    std::string outside = kDescription;
    // A path up and out of the folder, a web address and an absolute path are refused alike.
    for (const char* location : {"../lines.xsd", "http://localhost:9/lines.xsd", "C:/lines.xsd"}) {
        std::string text = outside;
        // 17 is the length of "schemas/lines.xsd", so the whole old location is replaced.
        text.replace(text.find("schemas/lines.xsd"), 17, location);
        const std::wstring file = folder.Write(L"outside.wsdl", text);
        EXPECT_EQ(ws_SetWsdlLocation(file.c_str()), 0) << location;
        EXPECT_TRUE(ErrorString().starts_with(L"Only local files beside the description are read")) << location;
    }
}

TEST_F(WsdlHelper, LoadsADescriptionWithoutServices)
{
    std::string text = kDescription;
    // Cuts from the first service up to the closing tag, so both services go. The positions are
    // worked out before the text changes.
    text.erase(text.find("  <service name=\"Orders\">"), text.find("</definitions>") - text.find("  <service name"));
    const std::wstring file = folder.Write(L"types.wsdl", text);
    // The load counts as a success even though an error text is set, so a caller cannot take a
    // text as proof of failure. The structures can still be read.
    EXPECT_EQ(ws_SetWsdlLocation(file.c_str()), 1);
    EXPECT_EQ(ErrorString(), L"No Service is defined");
    EXPECT_EQ(ws_GetServiceCount(), 0);
    EXPECT_EQ(ws_GetStructCount(), 3);
}

// Names in the script language do not differ by case, so Total and total would be the same field,
// and Order and order the same structure. The later one gets a number: total_2 and order_2.
TEST_F(WsdlHelper, NamesThatMeetInTheScriptLanguageStayApart)
{
    const std::wstring file = folder.Write(
        L"cases.wsdl",
        R"(<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <types><xsd:schema>
    <xsd:complexType name="Order"><xsd:sequence><xsd:element name="Total" type="xsd:int"/>
      <xsd:element name="total" type="xsd:double"/><xsd:element name="to-tal" type="xsd:string"/></xsd:sequence>
    </xsd:complexType>
    <xsd:complexType name="order"><xsd:sequence><xsd:element name="head" type="Order"/></xsd:sequence>
    </xsd:complexType>
  </xsd:schema></types>
</definitions>)");
    ASSERT_EQ(ws_SetWsdlLocation(file.c_str()), 1);
    ASSERT_EQ(ws_GetStructCount(), 2);
    EXPECT_EQ(Text(ws_GetStructName, 0), L"Order");
    EXPECT_EQ(Text(ws_GetStructName, 1), L"order_2");
    const std::wstring order = Text(ws_GetStructDefinition, 0);
    // The hyphen in to-tal becomes an underscore. That gives to_tal, which meets no other name and
    // so gets no number.
    EXPECT_NE(order.find(L"\tlong\t\tTotal\r\n\tdouble\t\ttotal_2\r\n\tstring\t\tto_tal\r\n"), std::wstring::npos)
        << ToUtf8(order);
    // The reference is matched by its exact case and leads to the first structure, not to order_2
    // itself.
    EXPECT_NE(Text(ws_GetStructDefinition, 1).find(L"\tOrder\t\thead\r\n"), std::wstring::npos);

    ScriptSession session;
    for (short i = 0; i < ws_GetStructCount(); ++i)
        session.Write(Text(ws_GetStructName, i) + L".srs", Entry(Text(ws_GetStructDefinition, i)));
    // The build is the real test of the names, since fields or structures that meet would not
    // compile.
    EXPECT_EQ(session.Rebuild(), L"");
}

TEST_F(WsdlHelper, AnswersZeroOutsideTheLists)
{
    ASSERT_EQ(ws_SetWsdlLocation(path.c_str()), 1);
    wchar_t buffer[8] = L"kept";
    // The description has two services, three structures and two ports for Orders. Index 3 is thus
    // the first past the structures, and the other two values are the lowest below zero and the
    // highest a short can hold.
    for (const short index : {short(-1), short(3), short(32767)}) {
        EXPECT_EQ(ws_GetServiceName(index, buffer), 0);
        EXPECT_EQ(ws_GetStructName(index, buffer), 0);
        EXPECT_EQ(ws_GetStructDefinition(index, buffer), 0);
        EXPECT_EQ(ws_GetPortName(L"Orders", index, buffer), 0);
    }
    // A refused index leaves the caller's buffer as it was.
    EXPECT_STREQ(buffer, L"kept");
    // The port exists, but it belongs to Archive, so the pair of service and port is refused.
    EXPECT_EQ(ws_GetProxyString(L"Orders", L"ArchiveSoap", L"", nullptr), 0);
    EXPECT_EQ(ErrorString(), L"Cannot load/parse the WSDL file");
    // A null location fails like a bad file does, and it also clears the description loaded
    // before.
    EXPECT_EQ(ws_SetWsdlLocation(nullptr), 0);
    EXPECT_EQ(ws_GetServiceCount(), 0);
}

// A copy of the library, loaded apart, starts its own parser by the product mode of the moment.
TEST_F(WsdlHelper, TheDesignerHasNoParser)
{
    wchar_t built[MAX_PATH] = L"";
    // The path of the library this test already uses is the source of the copies.
    GetModuleFileNameW(GetModuleHandleW(L"kzspprxy.dll"), built, MAX_PATH);
    for (const int product : {kDesignerProduct, 0}) {
        // Windows gives back the module already loaded for the same path, so each round needs a
        // file of its own. Only then does the library start afresh with its own state.
        const std::wstring copy = folder.Path(product ? L"designer.dll" : L"environment.dll");
        ASSERT_TRUE(CopyFileW(built, copy.c_str(), FALSE));
        HMODULE library = LoadLibraryW(copy.c_str());
        ASSERT_NE(library, nullptr);
        ASSERT_NE(library, GetModuleHandleW(L"kzspprxy.dll"));
        // The type is taken from the header's declaration, so the pointer follows a change of the
        // signature. GetProcAddress gives an untyped function pointer that has to be cast.
        const auto load = reinterpret_cast<decltype(&ws_SetWsdlLocation)>(
            reinterpret_cast<void*>(GetProcAddress(library, "ws_SetWsdlLocation")));
        const auto error = reinterpret_cast<decltype(&ws_GetErrorString)>(
            reinterpret_cast<void*>(GetProcAddress(library, "ws_GetErrorString")));
        // The mode is set just around the load, where the parser is started. It is put back before
        // the checks, so a failed one cannot leave it set for other tests.
        shr_SetProductMode(product);
        const unsigned char loaded = load(path.c_str());
        shr_SetProductMode(0);
        wchar_t message[128] = L"";
        error(message);
        EXPECT_EQ(loaded, product ? 0 : 1) << product;
        EXPECT_STREQ(message, product ? L"The web service description parser is not available" : L"");
        // Windows does not delete the file of a loaded library, so the copy is unloaded before the
        // scratch folder ends its life.
        FreeLibrary(library);
    }
}

} // namespace
} // namespace kz::test
