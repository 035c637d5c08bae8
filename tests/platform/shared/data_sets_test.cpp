// Data sets read from their XML schema, as the data set page of the SQL painter reads them.

#include "kz/shared/data_sets.h"
#include "support/com_object.h"
#include "tests/harness/scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz::test {
namespace {

// Two tables: one with element columns and a primary key, one declared at the schema's top level with a column
// held in an attribute and a unique key that is no primary key.
constexpr char kOrders[] = R"(<?xml version="1.0" standalone="yes"?>
<xs:schema id="Orders" xmlns="" xmlns:xs="http://www.w3.org/2001/XMLSchema"
           xmlns:msdata="urn:schemas-microsoft-com:xml-msdata" xmlns:mstns="urn:orders">
  <xs:element name="customer">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="code" type="xs:string"/>
      </xs:sequence>
      <xs:attribute name="region" type="xs:short"/>
    </xs:complexType>
  </xs:element>
  <xs:element name="Orders" msdata:IsDataSet="true">
    <xs:complexType>
      <xs:choice minOccurs="0" maxOccurs="unbounded">
        <xs:element name="order">
          <xs:complexType>
            <xs:sequence>
              <xs:element name="id" type="xs:int"/>
              <xs:element name="note" minOccurs="0">
                <xs:simpleType><xs:restriction base="xs:string"><xs:maxLength value="40"/></xs:restriction></xs:simpleType>
              </xs:element>
              <xs:element name="amount" minOccurs="0">
                <xs:simpleType>
                  <xs:restriction base="xs:decimal"><xs:totalDigits value="10"/><xs:fractionDigits value="2"/></xs:restriction>
                </xs:simpleType>
              </xs:element>
              <xs:element name="line" type="xs:int"/>
              <xs:element name="anything" minOccurs="0"/>
            </xs:sequence>
          </xs:complexType>
        </xs:element>
        <xs:element ref="customer"/>
      </xs:choice>
    </xs:complexType>
    <xs:unique name="Constraint1" msdata:PrimaryKey="true">
      <xs:selector xpath=".//mstns:order"/>
      <xs:field xpath="mstns:line"/>
      <xs:field xpath="mstns:id"/>
    </xs:unique>
    <xs:unique name="Constraint2">
      <xs:selector xpath=".//customer"/>
      <xs:field xpath="@region"/>
    </xs:unique>
  </xs:element>
</xs:schema>
)";

// Takes over the BSTR: the text is copied first and then freed, so a caller must not use or free
// its pointer afterwards. A null BSTR gives an empty string, and SysFreeString accepts null.
std::wstring Taken(BSTR text)
{
    std::wstring copy = text ? text : L"";
    SysFreeString(text);
    return copy;
}

// Opens a data set and hands back the connection, null on failure. Each call checks that the
// result code and the pointer agree, so a caller needs to test only the pointer. The text buffer
// starts zeroed, so error comes back empty when the call writes no message.
ComPtr<DSI_ADOConnection> Connect(const std::wstring& source, const wchar_t* name, std::wstring* error = nullptr)
{
    ComPtr<DSI_ADOConnection> connection;
    wchar_t text[256] = {};
    const HRESULT result = shr_AdoConnect(source.c_str(), name, text, &connection);
    EXPECT_EQ(SUCCEEDED(result), connection != nullptr);
    if (error)
        *error = text;
    return connection;
}

// What the column interfaces report about one column. The defaulted comparison covers all five
// members, so comparing two vectors checks names, types, sizes and column order at once.
struct ColumnSeen {
    std::wstring name;
    std::wstring type;
    int length, precision, scale;
    bool operator==(const ColumnSeen&) const = default;
};

// Reads each column through two interfaces of the same object: the table gives count and name,
// DSI_ADOColumnTypes gives type and size. Both number the columns alike, which lets one index
// serve for all three calls.
std::vector<ColumnSeen> Columns(DSI_ADOTable* table)
{
    ComPtr<DSI_ADOColumnTypes> types;
    EXPECT_EQ(table->QueryInterface(__uuidof(DSI_ADOColumnTypes), reinterpret_cast<void**>(types.GetAddressOf())),
              S_OK);
    int count = 0;
    table->ColumnCount(&count);
    std::vector<ColumnSeen> seen;
    // Columns count from 1, so the loop includes count itself.
    for (int column = 1; column <= count; ++column) {
        BSTR name = nullptr;
        BSTR type = nullptr;
        // Starts at zero, so a size that is not filled in compares as 0 and not as a leftover of
        // the column before.
        ColumnSeen each{};
        table->ColumnName(column, &name);
        types->TypeName(column, &type);
        types->Size(column, &each.length, &each.precision, &each.scale);
        each.name = Taken(name);
        each.type = Taken(type);
        seen.push_back(each);
    }
    return seen;
}

// Lists a key's columns in the key's own order, each as its number in the table and its name. The
// two orders can differ: the primary key of order gives 4, line before 1, id.
std::vector<std::pair<int, std::wstring>> KeyColumns(DSI_ADOKey* key)
{
    int count = 0;
    key->ColumnCount(&count);
    std::vector<std::pair<int, std::wstring>> columns;
    for (int number = 1; number <= count; ++number) {
        int column = 0;
        BSTR name = nullptr;
        key->ColumnNumber(number, &column);
        // Takes the place within the key, like the call above it, not the column number which that
        // call returned.
        key->ColumnName(number, &name);
        columns.emplace_back(column, Taken(name));
    }
    return columns;
}

TEST(DataSets, TablesColumnsAndKeysComeFromTheSchema)
{
    const ScratchFolder folder;
    auto connection = Connect(folder.Write(L"orders.xsd", kOrders), L"Orders");
    ASSERT_TRUE(connection);
    ComPtr<DSI_ADOSchema> schema;
    ASSERT_EQ(connection->GetSchema(&schema), S_OK);
    int tables = 0;
    schema->TableCount(&tables);
    ASSERT_EQ(tables, 2);
    BSTR first = nullptr, second = nullptr;
    schema->TableName(1, &first);
    schema->TableName(2, &second);
    // Tables follow the order of the data set's choice, not of the declarations: customer is
    // declared first in the schema but is only referred to after order, so it comes second.
    EXPECT_EQ(Taken(first), L"order");
    EXPECT_EQ(Taken(second), L"customer");

    ComPtr<DSI_ADOTable> order;
    ASSERT_EQ(connection->GetTable(L"order", &order), S_OK);
    // Types lose their xs: prefix. A maxLength of 40 becomes the length; totalDigits 10 and
    // fractionDigits 2 become precision and scale. A column with no type still counts and has an
    // empty type name.
    EXPECT_EQ(Columns(order.Get()), (std::vector<ColumnSeen>{{L"id", L"int", 0, 0, 0},
                                                             {L"note", L"string", 40, 0, 0},
                                                             {L"amount", L"decimal", 0, 10, 2},
                                                             {L"line", L"int", 0, 0, 0},
                                                             {L"anything", L"", 0, 0, 0}}));
    ComPtr<DSI_ADOKey> key;
    ASSERT_EQ(order->PrimaryKey(&key), S_OK);
    // The fields stand in the constraint as line, then id, and that order is kept although id is
    // column 1 and line is column 4.
    EXPECT_EQ(KeyColumns(key.Get()), (std::vector<std::pair<int, std::wstring>>{{4, L"line"}, {1, L"id"}}));

    ComPtr<DSI_ADOTable> customer;
    ASSERT_EQ(connection->GetTable(L"customer", &customer), S_OK);
    // Attribute columns are numbered with the element columns: code is 1 and region, held in an
    // attribute, is 2.
    EXPECT_EQ(Columns(customer.Get()),
              (std::vector<ColumnSeen>{{L"code", L"string", 0, 0, 0}, {L"region", L"short", 0, 0, 0}}));
    ComPtr<DSI_ADOKey> none;
    // S_FALSE is a success code, so a caller that tests only SUCCEEDED would go on with a null
    // key. The pointer has to be tested too.
    EXPECT_EQ(customer->PrimaryKey(&none), S_FALSE);
    EXPECT_FALSE(none);
    int keys = 0;
    customer->KeyCount(&keys);
    ASSERT_EQ(keys, 1);
    ComPtr<DSI_ADOKey> unique;
    ASSERT_EQ(customer->Key(1, &unique), S_OK);
    // The field's xpath is @region, but the key names the column without the at sign and gives it
    // the same number as the table does.
    EXPECT_EQ(KeyColumns(unique.Get()), (std::vector<std::pair<int, std::wstring>>{{2, L"region"}}));

    ComPtr<DSI_ADOTable> missing;
    // Table names are matched by case: the table is called order.
    EXPECT_TRUE(FAILED(connection->GetTable(L"Order", &missing)));
    EXPECT_FALSE(missing);
    // The objects keep what they read after the connection has gone.
    ComPtr<DSI_ADOColumnTypes> types;
    order.As(&types);
    connection.Reset();
    schema.Reset();
    BSTR type = nullptr;
    EXPECT_EQ(types->TypeName(2, &type), S_OK);
    EXPECT_EQ(Taken(type), L"string");
    // The table has five columns, so 6 is the first number past the end.
    EXPECT_EQ(types->TypeName(6, &type), E_INVALIDARG);
    shr_AdoDone();
}

TEST(DataSets, ADataSetFileHoldingItsSchemaOpensAndTheNameChoosesAmongSeveral)
{
    const ScratchFolder folder;
    // The search for the schema element skips the XML declaration of kOrders, which may stand only
    // at the very start of a document. What results is a data file whose root holds the schema and
    // then one row.
    const std::string inlineSchema = std::string(R"(<?xml version="1.0"?><Orders>)") + strstr(kOrders, "<xs:schema")
                                     + "<order><id>1</id></order></Orders>";
    // The file declares one data set, so it opens although the name given matches nothing.
    EXPECT_TRUE(Connect(folder.Write(L"orders.xml", inlineSchema), L"anything"));

    const std::wstring two = folder.Write(L"two.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
        xmlns:msdata="urn:schemas-microsoft-com:xml-msdata">
      <xs:element name="A" msdata:IsDataSet="true"><xs:complexType><xs:choice>
        <xs:element name="ta"/></xs:choice></xs:complexType></xs:element>
      <xs:element name="B" msdata:IsDataSet="true"><xs:complexType><xs:choice>
        <xs:element name="tb1"/><xs:element name="tb2"/></xs:choice></xs:complexType></xs:element>
    </xs:schema>)");
    // B has two tables and A has one, so the table count below tells which of them was opened.
    const auto b = Connect(two, L"B");
    ASSERT_TRUE(b);
    ComPtr<DSI_ADOSchema> schema;
    b->GetSchema(&schema);
    int tables = 0;
    schema->TableCount(&tables);
    EXPECT_EQ(tables, 2);
    std::wstring error;
    // With several data sets an unknown name is refused, and no first one is taken in its place.
    EXPECT_FALSE(Connect(two, L"C", &error));
    EXPECT_NE(error.find(L"no data set named C"), std::wstring::npos) << error;
}

TEST(DataSets, ASourceThatIsNoDataSetIsRefusedWithItsReason)
{
    const ScratchFolder folder;
    // A source to open and a part of the message that its refusal must contain.
    struct Case {
        std::wstring source;
        const wchar_t* reason;
    };
    // Each source gets one step further than a missing file: text that is no XML, a schema element
    // left unclosed, good XML without a schema, and a schema that declares no data set. The last
    // has a document type declaration and is reported as not XML.
    const Case cases[] = {
        {folder.Path(L"absent.xsd"), L"cannot be opened"},
        {folder.Write(L"text.xsd", "not xml at all"), L"is not XML"},
        {folder.Write(L"broken.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"), L"is not XML"},
        {folder.Write(L"plain.xml", "<orders><order/></orders>"), L"holds no XML schema"},
        {folder.Write(L"empty.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"), L"no data set"},
        {folder.Write(L"dtd.xsd", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>"), L"not XML"},
    };
    for (const Case& each : cases) {
        std::wstring error;
        EXPECT_FALSE(Connect(each.source, L"Orders", &error)) << each.source;
        EXPECT_NE(error.find(each.reason), std::wstring::npos) << error;
    }
    ComPtr<DSI_ADOConnection> connection;
    // The message buffer is optional: a null source fails with E_FAIL even when there is nowhere
    // to put the reason.
    EXPECT_EQ(shr_AdoConnect(nullptr, nullptr, nullptr, &connection), E_FAIL);
    // A missing place for the connection has a code of its own, apart from the E_FAIL above.
    EXPECT_EQ(shr_AdoConnect(L"x", nullptr, nullptr, nullptr), E_POINTER);
}

} // namespace
} // namespace kz::test
