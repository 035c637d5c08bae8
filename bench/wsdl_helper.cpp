/*
 * Times loading a generated WSDL description of 500 operations together with producing the proxy
 * text for its one port. The description is written to a scratch folder, loaded once untimed to
 * show that it is accepted, then loaded and read five times for the median.
 */
#include "kz/wsdlhelper/kzspprxy.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/scratch.h"

#include <string>

namespace kz::test {
namespace {

// A description of `count` operations, each with its own request and answer types.
std::string Description(int count)
{
    // Three texts grow side by side because the document needs all types first, then all messages,
    // then the operations inside the port type.
    std::string types, messages, operations;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        types += "<xsd:complexType name=\"Record" + n
                 + "\"><xsd:sequence><xsd:element name=\"id\" type=\"xsd:int\"/>"
                   "<xsd:element name=\"name\" type=\"xsd:string\"/><xsd:element name=\"when\" type=\"xsd:dateTime\"/>"
                   "</xsd:sequence></xsd:complexType>\n";
        messages += "<message name=\"In" + n + "\"><part name=\"id\" type=\"xsd:int\"/></message>\n<message name=\"Out"
                    + n + "\"><part name=\"record\" type=\"tns:Record" + n + "\"/></message>\n";
        // The number ties the parts together: Get7 takes message In7 and answers with Out7, whose
        // part has the type Record7. Changing one of these names means changing its references as
        // well.
        operations += "<operation name=\"Get" + n + "\"><input message=\"tns:In" + n + "\"/><output message=\"tns:Out"
                      + n + "\"/></operation>\n";
    }
    return "<?xml version=\"1.0\"?>\n<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
           "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:tns=\"urn:bench\" targetNamespace=\"urn:bench\">\n<types><xsd:schema targetNamespace=\"urn:bench\">\n"
           + types + "</xsd:schema></types>\n" + messages + "<portType name=\"P\">\n" + operations
           + "</portType>\n<binding name=\"B\" type=\"tns:P\"><soap:binding style=\"rpc\"/></binding>\n"
             "<service name=\"S\"><port name=\"Q\" binding=\"tns:B\"><soap:address location=\"http://localhost:9/\"/>"
             "</port></service>\n</definitions>\n";
}

TEST(WsdlHelper, LoadingADescription)
{
    const ScratchFolder folder;
    const std::wstring path = folder.Write(L"bench.wsdl", Description(500));
    // A description that cannot be loaded ends the test here, before anything is measured.
    ASSERT_EQ(ws_SetWsdlLocation(path.c_str()), 1);
    ReportAtMost("Load a description of 500 operations and read its proxy",
                 MedianSeconds(5,
                               [&] {
                                   // Loading again is part of each timed run. Inside the lambda a
                                   // failed assertion leaves only that run, though the test still
                                   // counts as failed.
                                   ASSERT_EQ(ws_SetWsdlLocation(path.c_str()), 1);
                                   // S and Q must match the service and port names written by
                                   // Description.
                                   ASSERT_GT(ws_GetProxyString(L"S", L"Q", L"n_bench", nullptr), 0);
                               }),
                 1, "s");
}

} // namespace
} // namespace kz::test
