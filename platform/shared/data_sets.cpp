// Data sets read from their XML schema. The schema's data set element (the one marked as a data set, or the one that
// holds a choice of table elements) lists the tables; a table's sequence of elements and its attributes are its
// columns; unique and key constraints whose selector names the table are its keys, the one marked as primary key its
// primary key.

#include "kz/shared/data_sets.h"

#include "support/com_object.h"
#include "support/text.h"
#include "support/xml_tree.h"

#include <memory>
#include <string>
#include <vector>

namespace kz {
namespace {

// Elements are recognised by this namespace and not by a prefix, so a schema may bind it to
// whatever prefix it likes.
constexpr wchar_t kSchemaNs[] = L"http://www.w3.org/2001/XMLSchema";
// The number of characters that the caller's error buffer must hold; Refuse passes it on as the
// buffer's size.
constexpr size_t kErrorTextLength = 256;

// One column of a table. A length, precision or scale of 0 means that the schema sets no such
// limit.
struct Column {
    std::wstring name;
    std::wstring type; // empty when the schema gives none
    int length = 0;
    int precision = 0;
    int scale = 0;
};

// A unique or key constraint, resolved to places in the table's columns: number 1 is columns[0].
// ReadKey stores no key without columns.
struct TableKey {
    std::vector<int> columns; // numbered from 1
    bool primary = false;
};

struct Table {
    std::wstring name;
    std::vector<Column> columns;
    std::vector<TableKey> keys;
};

// Filled by ReadDataSet and const from then on. The COM objects keep references to tables and keys
// inside these vectors, so nothing may be added or removed once such an object exists.
struct DataSet {
    std::vector<Table> tables;
};

bool IsSchema(const XmlElement& element, const wchar_t* name)
{
    return element.ns == kSchemaNs && element.name == name;
}

// Text that does not start with a number gives 0, which a column also has when the facet is
// missing.
int Number(const std::wstring& text)
{
    return static_cast<int>(wcstol(text.c_str(), nullptr, 10));
}

// Searches depth first in document order and takes the first schema. The schema may thus be the
// root or lie anywhere inside a file that also holds other content.
const XmlElement* FindSchema(const XmlElement& element)
{
    if (IsSchema(element, L"schema"))
        return &element;
    for (const auto& child : element.children)
        if (const XmlElement* found = FindSchema(*child))
            return found;
    return nullptr;
}

// Looks at the schema's direct children only, which are what a ref can name.
const XmlElement* TopLevelElement(const XmlElement& schema, const std::wstring& name)
{
    for (const auto& child : schema.children)
        if (IsSchema(*child, L"element") && child->Attribute(L"name") == name)
            return child.get();
    return nullptr;
}

// The elements that a complex type's choice or sequence lists, references resolved at the schema's top level.
std::vector<const XmlElement*> Particles(const XmlElement& schema, const XmlElement& complexType)
{
    // The pointers lead into the document's tree and are good only as long as the document lives.
    std::vector<const XmlElement*> found;
    for (const auto& group : complexType.children) {
        if (!IsSchema(*group, L"choice") && !IsSchema(*group, L"sequence") && !IsSchema(*group, L"all"))
            continue;
        // Elements directly in the group count; a choice or sequence nested within it is passed
        // over with its contents.
        for (const auto& each : group->children) {
            if (!IsSchema(*each, L"element"))
                continue;
            // An element with ref="mstns:orders" is replaced by the top-level element "orders". A
            // reference that finds none is dropped without an error.
            const std::wstring ref = XmlLocalName(each->Attribute(L"ref"));
            const XmlElement* element = ref.empty() ? each.get() : TopLevelElement(schema, ref);
            if (element)
                found.push_back(element);
        }
    }
    return found;
}

// Serves elements and attributes alike, since both give their name and type in the same way. A
// type named by the type attribute is kept by name only; limits are read just from a simpleType
// written inside the element.
Column ReadColumn(const XmlElement& element)
{
    Column column{element.Attribute(L"name"), XmlLocalName(element.Attribute(L"type"))};
    const XmlElement* simple = element.Child(kSchemaNs, L"simpleType");
    const XmlElement* restriction = simple ? simple->Child(kSchemaNs, L"restriction") : nullptr;
    if (!restriction)
        return column;
    // The restriction's base replaces the type read above. A base of "xs:decimal" with totalDigits
    // 10 and fractionDigits 2 gives type "decimal", precision 10 and scale 2.
    column.type = XmlLocalName(restriction->Attribute(L"base"));
    for (const auto& facet : restriction->children) {
        const int value = Number(facet->Attribute(L"value"));
        // An exact length and a maximum length are both kept as length; if both are present, the
        // later one stays.
        if (IsSchema(*facet, L"maxLength") || IsSchema(*facet, L"length"))
            column.length = value;
        else if (IsSchema(*facet, L"totalDigits"))
            column.precision = value;
        else if (IsSchema(*facet, L"fractionDigits"))
            column.scale = value;
    }
    return column;
}

// An element without a complexType written inside it becomes a table with a name and no columns.
Table ReadTable(const XmlElement& schema, const XmlElement& element)
{
    Table table{element.Attribute(L"name")};
    const XmlElement* complexType = element.Child(kSchemaNs, L"complexType");
    if (!complexType)
        return table;
    // Elements come first and attributes after them, wherever they stand in the schema. Two
    // elements and one attribute make the attribute column 3, and the keys' column numbers rest on
    // this order.
    for (const XmlElement* each : Particles(schema, *complexType))
        table.columns.push_back(ReadColumn(*each));
    for (const auto& each : complexType->children)
        if (IsSchema(*each, L"attribute"))
            table.columns.push_back(ReadColumn(*each));
    return table;
}

// The last step of a path, without its prefix or attribute mark: ".//mstns:orders" gives "orders", "@id" gives "id".
std::wstring LastStep(const std::wstring& path)
{
    // Without a slash the whole path is the step. In ".//mstns:orders" the last slash is at index
    // 2, so the step starts at 3 as "mstns:orders".
    std::wstring step = path.substr(path.find_last_of(L"/") == std::wstring::npos ? 0 : path.find_last_of(L"/") + 1);
    // The mark stands before the prefix, so it has to go first: "@mstns:id" becomes "mstns:id" and
    // then "id".
    if (!step.empty() && step[0] == L'@')
        step.erase(0, 1);
    return XmlLocalName(step);
}

// Turns a constraint into a key of the table that its selector names. The tables must already have
// their columns, because the fields are matched against them by name. A constraint without a
// selector, or for a table that is not listed, changes nothing.
void ReadKey(const XmlElement& constraint, std::vector<Table>& tables)
{
    const XmlElement* selector = constraint.Child(kSchemaNs, L"selector");
    if (!selector)
        return;
    const std::wstring tableName = LastStep(selector->Attribute(L"xpath"));
    for (Table& table : tables) {
        if (table.name != tableName)
            continue;
        // The key starts with no columns; a constraint without the PrimaryKey mark still becomes
        // an ordinary key.
        TableKey key{{}, EqualsNoCase(constraint.Attribute(L"PrimaryKey"), L"true")};
        // The key's columns follow the order of the fields, not that of the table. With columns
        // id, line, item and the fields item, id, the key holds 3, 1.
        for (const auto& field : constraint.children) {
            if (!IsSchema(*field, L"field"))
                continue;
            const std::wstring columnName = LastStep(field->Attribute(L"xpath"));
            // A field that names no column adds nothing, so a key can come out shorter than its
            // constraint.
            for (size_t column = 0; column < table.columns.size(); ++column)
                if (table.columns[column].name == columnName)
                    key.columns.push_back(static_cast<int>(column) + 1);
        }
        if (!key.columns.empty())
            table.keys.push_back(std::move(key));
        // Of several tables with the same name, only the first gets the key.
        return;
    }
}

// The element that holds the tables: the named one or the schema's only one.
const XmlElement* FindDataSet(const XmlElement& schema, const std::wstring& name)
{
    // Gathers all the elements that could be the data set before looking at the name, since the
    // number of candidates decides what happens when no name fits.
    std::vector<const XmlElement*> candidates;
    for (const auto& child : schema.children) {
        if (!IsSchema(*child, L"element"))
            continue;
        const XmlElement* complexType = child->Child(kSchemaNs, L"complexType");
        if (EqualsNoCase(child->Attribute(L"IsDataSet"), L"true")
            || (complexType && complexType->Child(kSchemaNs, L"choice")))
            candidates.push_back(child.get());
    }
    for (const XmlElement* each : candidates)
        if (each->Attribute(L"name") == name)
            return each;
    // A sole candidate is taken even if a different name was asked for. With two or more, a name
    // that fits none gives null.
    return candidates.size() == 1 ? candidates.front() : nullptr;
}

// Copies names, types and numbers out of the tree, so the result does not depend on the document
// after this returns.
std::shared_ptr<const DataSet> ReadDataSet(const XmlElement& schema, const XmlElement& element)
{
    auto dataSet = std::make_shared<DataSet>();
    if (const XmlElement* complexType = element.Child(kSchemaNs, L"complexType"))
        for (const XmlElement* each : Particles(schema, *complexType))
            dataSet->tables.push_back(ReadTable(schema, *each));
    // Constraints are read from the data set element itself, and only after all tables are in
    // place, because ReadKey looks up both tables and columns.
    for (const auto& each : element.children)
        if (IsSchema(*each, L"unique") || IsSchema(*each, L"key"))
            ReadKey(*each, dataSet->tables);
    return dataSet;
}

// The caller receives a new BSTR and has to free it. Empty text gives an empty string and not
// null, so null afterwards means that memory ran out.
HRESULT GiveText(const std::wstring& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT GiveCount(size_t value, int* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<int>(value);
    return S_OK;
}

// Numbers from callers count from 1: with three items 1 to 3 pass, and 0 and 4 do not. The test
// against 1 comes first so that a negative number is never cast to size_t.
template <typename Item>
bool InRange(const std::vector<Item>& items, int number)
{
    return number >= 1 && static_cast<size_t>(number) <= items.size();
}

// One key of a table, readable as column numbers or names. It refers to the table and key inside
// the shared data set instead of copying them.
class KeyObject final : public ComObject<DSI_ADOKey> {
public:
    KeyObject(std::shared_ptr<const DataSet> dataSet, const Table& table, const TableKey& key)
        : m_dataSet(std::move(dataSet)), m_table(table), m_key(key)
    {
    }

    HRESULT KZ_CALL ColumnCount(int* count) override { return GiveCount(m_key.columns.size(), count); }

    HRESULT KZ_CALL ColumnNumber(int number, int* column) override
    {
        if (!column)
            return E_POINTER;
        if (!InRange(m_key.columns, number))
            return E_INVALIDARG;
        *column = m_key.columns[number - 1];
        return S_OK;
    }

    HRESULT KZ_CALL ColumnName(int number, BSTR* name) override
    {
        if (!InRange(m_key.columns, number))
            return E_INVALIDARG;
        // Two steps, each from 1: number picks a place in the key, and the value there picks the
        // table's column. For a key holding 3, 1, number 1 gives the name in columns[2].
        return GiveText(m_table.columns[m_key.columns[number - 1] - 1].name, name);
    }

private:
    std::shared_ptr<const DataSet> m_dataSet; // keeps the table and the key alive
    const Table& m_table;
    const TableKey& m_key;
};

// One table, offering its columns and keys through one interface and its column types through the
// other. Its own share of the data set lets it outlive the connection it came from.
class TableObject final : public ComObject<DSI_ADOTable, DSI_ADOColumnTypes> {
public:
    TableObject(std::shared_ptr<const DataSet> dataSet, const Table& table)
        : m_dataSet(std::move(dataSet)), m_table(table)
    {
    }

    HRESULT KZ_CALL Name(BSTR* name) override { return GiveText(m_table.name, name); }

    HRESULT KZ_CALL ColumnCount(int* count) override { return GiveCount(m_table.columns.size(), count); }

    HRESULT KZ_CALL ColumnName(int column, BSTR* name) override
    {
        if (!InRange(m_table.columns, column))
            return E_INVALIDARG;
        return GiveText(m_table.columns[column - 1].name, name);
    }

    // S_FALSE with a null key tells that the table has no primary key, which is not a failure. If
    // several are marked as primary, the first in the schema's order is given.
    HRESULT KZ_CALL PrimaryKey(DSI_ADOKey** key) override
    {
        if (!key)
            return E_POINTER;
        *key = nullptr;
        for (const TableKey& each : m_table.keys)
            if (each.primary) {
                *key = new KeyObject(m_dataSet, m_table, each);
                return S_OK;
            }
        return S_FALSE;
    }

    HRESULT KZ_CALL KeyCount(int* count) override { return GiveCount(m_table.keys.size(), count); }

    // Numbers run through all keys in the order of their constraints, with the primary key among
    // them.
    HRESULT KZ_CALL Key(int number, DSI_ADOKey** key) override
    {
        if (!key)
            return E_POINTER;
        *key = nullptr;
        if (!InRange(m_table.keys, number))
            return E_INVALIDARG;
        *key = new KeyObject(m_dataSet, m_table, m_table.keys[number - 1]);
        return S_OK;
    }

    HRESULT KZ_CALL TypeName(int column, BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        if (!InRange(m_table.columns, column))
            return E_INVALIDARG;
        const std::wstring& type = m_table.columns[column - 1].type;
        // A column without a type answers S_FALSE and leaves the name null, so a caller has to
        // test for S_OK before using the text.
        return type.empty() ? S_FALSE : GiveText(type, name);
    }

    // All three results are required, and none is written unless the column number is valid.
    HRESULT KZ_CALL Size(int column, int* length, int* precision, int* scale) override
    {
        if (!length || !precision || !scale)
            return E_POINTER;
        if (!InRange(m_table.columns, column))
            return E_INVALIDARG;
        const Column& each = m_table.columns[column - 1];
        *length = each.length;
        *precision = each.precision;
        *scale = each.scale;
        return S_OK;
    }

private:
    std::shared_ptr<const DataSet> m_dataSet;
    const Table& m_table;
};

// Lists the tables by number; a name obtained here is what ConnectionObject's GetTable takes.
class SchemaObject final : public ComObject<DSI_ADOSchema> {
public:
    explicit SchemaObject(std::shared_ptr<const DataSet> dataSet) : m_dataSet(std::move(dataSet)) {}

    HRESULT KZ_CALL TableCount(int* count) override { return GiveCount(m_dataSet->tables.size(), count); }

    HRESULT KZ_CALL TableName(int number, BSTR* name) override
    {
        if (!InRange(m_dataSet->tables, number))
            return E_INVALIDARG;
        return GiveText(m_dataSet->tables[number - 1].name, name);
    }

private:
    std::shared_ptr<const DataSet> m_dataSet;
};

// The starting point for callers, leading to the list of tables and to each table by name. It
// keeps no file open, as everything was read before it was made.
class ConnectionObject final : public ComObject<DSI_ADOConnection> {
public:
    explicit ConnectionObject(std::shared_ptr<const DataSet> dataSet) : m_dataSet(std::move(dataSet)) {}

    HRESULT KZ_CALL GetSchema(DSI_ADOSchema** schema) override
    {
        if (!schema)
            return E_POINTER;
        *schema = new SchemaObject(m_dataSet);
        return S_OK;
    }

    HRESULT KZ_CALL GetTable(const wchar_t* name, DSI_ADOTable** table) override
    {
        if (!table)
            return E_POINTER;
        *table = nullptr;
        // Names must match in case as well. A null or unknown name gives E_INVALIDARG with a null
        // table.
        for (const Table& each : m_dataSet->tables)
            if (name && each.name == name) {
                *table = new TableObject(m_dataSet, each);
                return S_OK;
            }
        return E_INVALIDARG;
    }

private:
    std::shared_ptr<const DataSet> m_dataSet;
};

// Lets each failure in shr_AdoConnect report and return in one statement. The text is optional,
// and the result is E_FAIL whatever the reason.
HRESULT Refuse(wchar_t* errorText, const std::wstring& reason)
{
    if (errorText)
        CopyText(errorText, kErrorTextLength, reason);
    return E_FAIL;
}

} // namespace

// Reads the source completely, then finds the schema, finds the data set in it and copies it into
// the connection. A failure after the pointer check leaves the connection null, and those found
// while reading the source also put a sentence into errorText if there is one.
KZ_API HRESULT shr_AdoConnect(const wchar_t* source, const wchar_t* dataSetName, wchar_t* errorText,
                              DSI_ADOConnection** connection)
{
    if (!connection)
        return E_POINTER;
    *connection = nullptr;
    const std::wstring path = source ? source : L"";
    const XmlDocument document = ReadXmlFile(path);
    // Each failure returns here, so the document's root is followed below only after a successful
    // read.
    switch (document.failure) {
    case XmlFailure::None: break;
    case XmlFailure::CannotOpen: return Refuse(errorText, L"The data set source " + path + L" cannot be opened.");
    case XmlFailure::NoReader: return Refuse(errorText, L"The system's XML reader (xmllite.dll) is not available.");
    case XmlFailure::CannotRead:
    case XmlFailure::Malformed: return Refuse(errorText, L"The data set source " + path + L" is not XML.");
    }
    const XmlElement* schema = FindSchema(*document.root);
    if (!schema)
        return Refuse(errorText, L"The data set source " + path + L" holds no XML schema.");
    const std::wstring name = dataSetName ? dataSetName : L"";
    // A missing name was turned into an empty one above; it still finds the data set when the
    // schema describes just one.
    const XmlElement* element = FindDataSet(*schema, name);
    if (!element)
        return Refuse(errorText, L"The schema of " + path + L" describes no data set named " + name + L".");
    *connection = new ConnectionObject(ReadDataSet(*schema, *element));
    return S_OK;
}

KZ_API void shr_AdoDone()
{
    // A data set holds nothing beyond its objects: once the caller has released them, nothing is left to end.
}

} // namespace kz
