// The XML options of a statement: how its rows are to be delivered as XML, read from and written as its options
// clause, and shown as rows of a property list control.

#include "platform/database/layer_state.h"

#include "kz/database/layer.h"
#include "kz/database/sql_scanner.h"
#include "kz/database/types.h"
#include "kz/database/xml_options.h"
#include "kz/devservices/properties.h"
#include "kz/shared/item_list.h"
#include "kz/shared/memory.h"
#include "support/com_object.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <cwctype>
#include <optional>
#include <string>
#include <vector>

namespace kz::db {
namespace {

struct XmlDelivery {
    bool on = false;
    std::wstring root = L"rows"; // empty: no root element
    std::wstring row = L"row";
    bool attributes = false; // columns as attributes of the row, else as its elements
    bool schema = false;
};

// Letters, digits, "_", "-" and "."; a letter or "_" first. Namespaces are not the options' business.
bool IsXmlName(std::wstring_view name)
{
    if (name.empty() || !(std::iswalpha(name[0]) || name[0] == L'_'))
        return false;
    return std::ranges::all_of(name, [](wchar_t c) { return std::iswalnum(c) || c == L'_' || c == L'-' || c == L'.'; });
}

std::wstring Quoted(const std::wstring& name)
{
    return L"'" + name + L"'";
}

std::wstring WriteClause(const XmlDelivery& delivery)
{
    if (!delivery.on)
        return {};
    return L"for xml root=" + (delivery.root.empty() ? std::wstring(L"no") : Quoted(delivery.root)) + L" row="
           + Quoted(delivery.row) + L" columns=" + (delivery.attributes ? L"attributes" : L"elements") + L" schema="
           + (delivery.schema ? L"yes" : L"no");
}

// One "key=value" word of the clause; a quoted value is an XML name.
struct Setting {
    std::wstring key;
    std::wstring value;
    bool quoted = false;
};

std::optional<std::vector<Setting>> SplitSettings(std::wstring_view text)
{
    std::vector<Setting> settings;
    size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && std::iswspace(text[at]))
            ++at;
    };
    for (skipBlanks(); at < text.size(); skipBlanks()) {
        const size_t equals = text.find(L'=', at);
        if (equals == std::wstring_view::npos)
            return std::nullopt;
        Setting setting{ToLower(Trim(text.substr(at, equals - at)))};
        at = equals + 1;
        if (at < text.size() && text[at] == L'\'') {
            const size_t close = text.find(L'\'', at + 1);
            if (close == std::wstring_view::npos)
                return std::nullopt;
            setting.value = text.substr(at + 1, close - at - 1);
            setting.quoted = true;
            at = close + 1;
        } else {
            size_t end = at;
            while (end < text.size() && !std::iswspace(text[end]))
                ++end;
            setting.value = ToLower(text.substr(at, end - at));
            at = end;
        }
        if (setting.key.empty() || setting.value.empty())
            return std::nullopt;
        settings.push_back(std::move(setting));
    }
    return settings;
}

// Nothing for a clause that is not one this object writes.
std::optional<XmlDelivery> ReadClause(std::wstring_view text)
{
    text = Trim(text);
    constexpr std::wstring_view kFor = L"for";
    constexpr std::wstring_view kXml = L"xml";
    if (!StartsWithNoCase(text, kFor))
        return std::nullopt;
    text = text.substr(kFor.size());
    if (text.empty() || !std::iswspace(text[0]))
        return std::nullopt;
    text = Trim(text);
    if (!StartsWithNoCase(text, kXml) || (text.size() > kXml.size() && !std::iswspace(text[kXml.size()])))
        return std::nullopt;
    const auto settings = SplitSettings(text.substr(kXml.size()));
    if (!settings)
        return std::nullopt;
    XmlDelivery delivery;
    delivery.on = true;
    for (const Setting& setting : *settings) {
        if (setting.key == L"root" && setting.quoted && IsXmlName(setting.value))
            delivery.root = setting.value;
        else if (setting.key == L"root" && !setting.quoted && setting.value == L"no")
            delivery.root.clear();
        else if (setting.key == L"row" && setting.quoted && IsXmlName(setting.value))
            delivery.row = setting.value;
        else if (setting.key == L"columns" && !setting.quoted
                 && (setting.value == L"elements" || setting.value == L"attributes"))
            delivery.attributes = setting.value == L"attributes";
        else if (setting.key == L"schema" && !setting.quoted && (setting.value == L"yes" || setting.value == L"no"))
            delivery.schema = setting.value == L"yes";
        else
            return std::nullopt;
    }
    return delivery;
}

namespace row_name {
constexpr wchar_t Deliver[] = L"XmlDeliver";
constexpr wchar_t Root[] = L"XmlRoot";
constexpr wchar_t Row[] = L"XmlRow";
constexpr wchar_t Columns[] = L"XmlColumns";
constexpr wchar_t Schema[] = L"XmlSchema";
} // namespace row_name

struct RowDescription {
    const wchar_t* name;
    const wchar_t* descriptor;
};

constexpr RowDescription kRows[] = {
    {row_name::Deliver, L"Group=XML Result\tOrder=1\tStyle=Boolean\tLabel=Rows as XML\t"
                        L"Help=The statement delivers its rows as an XML document"},
    {row_name::Root, L"Group=XML Result\tOrder=2\tLabel=Root element\tMax=128\t"
                     L"Help=The element around all rows; empty for none"},
    {row_name::Row, L"Group=XML Result\tOrder=3\tLabel=Row element\tMax=128\tHelp=The element of each row"},
    {row_name::Columns, L"Group=XML Result\tOrder=4\tStyle=SingleChoice\tLabel=Columns as\tItems=Elements|Attributes\t"
                        L"Values=elements|attributes\tHelp=How a row holds its columns"},
    {row_name::Schema, L"Group=XML Result\tOrder=5\tStyle=Boolean\tLabel=Include schema\t"
                       L"Help=The document begins with the schema of its rows"},
};

std::wstring TextOfItem(IKZ_PropertyItem& item)
{
    KZStringPtr text;
    item.GetText(text.Out());
    return text.ToString();
}

class XmlOptions final : public ComObject<IKZ_DBXmlOptions> {
public:
    explicit XmlOptions(IKZ_PropertyControl* control) : m_control(control)
    {
        if (!m_control)
            return;
        for (const RowDescription& row : kRows) {
            ComPtr<IKZ_PropertyItem> item;
            m_control->AddProperty(KZStringPtr(row.name), KZStringPtr(row.descriptor), &item);
            m_items.push_back(std::move(item));
        }
        ShowRows();
    }

    HRESULT KZ_CALL Load(IKZ_String* options, BOOL forXml) override
    {
        const std::wstring text(Trim(TextOf(options)));
        m_kept.clear();
        m_delivery = {};
        if (text.empty()) {
            m_delivery.on = forXml != FALSE;
        } else if (std::optional<XmlDelivery> read = ReadClause(text)) {
            m_delivery = *read;
        } else {
            m_delivery.on = true;
            m_kept = text;
        }
        ShowRows();
        return S_OK;
    }

    HRESULT KZ_CALL GetOptions(IKZ_String** options) override
    {
        return ReturnText(m_kept.empty() ? WriteClause(m_delivery) : m_kept, options);
    }

    HRESULT KZ_CALL ApplyChange(IKZ_PropertyItem* item, IKZ_String** refusal) override
    {
        if (refusal)
            *refusal = nullptr;
        if (!item)
            return E_INVALIDARG;
        KZStringPtr name;
        item->GetName(name.Out());
        XmlDelivery changed = m_delivery;
        std::wstring reason;
        if (EqualsNoCase(name.View(), row_name::Deliver)) {
            BOOL on = FALSE;
            item->GetBool(&on);
            changed.on = on != FALSE;
        } else if (EqualsNoCase(name.View(), row_name::Root)) {
            changed.root = Trim(TextOfItem(*item));
            if (!changed.root.empty() && !IsXmlName(changed.root))
                reason = Format(L"\"%s\" is not an element name: it begins with a letter or \"_\" and holds only "
                                L"letters, digits, \"_\", \"-\" and \".\".",
                                changed.root);
        } else if (EqualsNoCase(name.View(), row_name::Row)) {
            changed.row = Trim(TextOfItem(*item));
            if (changed.row.empty())
                reason = L"Each row needs an element: give it a name.";
            else if (!IsXmlName(changed.row))
                reason = Format(L"\"%s\" is not an element name: it begins with a letter or \"_\" and holds only "
                                L"letters, digits, \"_\", \"-\" and \".\".",
                                changed.row);
        } else if (EqualsNoCase(name.View(), row_name::Columns)) {
            changed.attributes = TextOfItem(*item) == L"attributes";
        } else if (EqualsNoCase(name.View(), row_name::Schema)) {
            BOOL on = FALSE;
            item->GetBool(&on);
            changed.schema = on != FALSE;
        } else {
            return S_FALSE;
        }
        if (!reason.empty()) {
            ShowRows();
            if (refusal)
                ReturnText(reason, refusal);
            return S_FALSE;
        }
        // Whatever the clause was, it is now the options as shown.
        if (changed.row.empty())
            changed.row = XmlDelivery{}.row;
        m_delivery = changed;
        m_kept.clear();
        ShowRows();
        return S_OK;
    }

private:
    void ShowRows()
    {
        if (m_items.size() != std::size(kRows))
            return;
        for (const auto& item : m_items) {
            if (!item)
                return;
        }
        m_items[0]->SetBool(m_delivery.on);
        m_items[1]->SetText(m_delivery.root.c_str());
        m_items[2]->SetText(m_delivery.row.c_str());
        m_items[3]->SetText(m_delivery.attributes ? L"attributes" : L"elements");
        m_items[4]->SetBool(m_delivery.schema);
        // The settings of a statement that delivers no XML wait until it does.
        for (size_t index = 1; index < m_items.size(); ++index)
            m_items[index]->Enable(m_delivery.on);
    }

    ComPtr<IKZ_PropertyControl> m_control;
    std::vector<ComPtr<IKZ_PropertyItem>> m_items;
    XmlDelivery m_delivery;
    std::wstring m_kept; // a clause of another form, as it was given
};

} // namespace

void MakeXmlOptions(tagDBRequest* request)
{
    ComPtr<IKZ_PropertyControl> control;
    if (request->data)
        reinterpret_cast<IUnknown*>(request->data)->QueryInterface(IID_PPV_ARGS(&control));
    auto* options = new XmlOptions(control.Get());
    request->result = reinterpret_cast<intptr_t>(static_cast<IKZ_DBXmlOptions*>(options));
}

namespace {

constexpr int kNullIndicator = -1;

// The statement's result as texts: its columns, then its rows, a null as nothing.
struct Fetched {
    std::vector<std::wstring> names;
    std::vector<int> types;
    std::vector<std::vector<std::optional<std::wstring>>> rows;
};

int Run(tagDBRequest* request, int code, intptr_t argument)
{
    request->requestCode = code;
    request->argument = argument;
    return shr_DbRequest(request);
}

// Runs the SELECT on the record, which keeps its own statement text.
bool Fetch(tagDBRequest* request, std::wstring select, Fetched& fetched)
{
    wchar_t* kept = request->statementText;
    request->statementText = select.data();
    const bool described = Run(request, req::Prepare, 0) == 0 && Run(request, req::DescribeResult, 1) == 0
                           && Run(request, req::BindColumns, 0) == 0;
    auto* columns = static_cast<ItemList*>(request->columnList);
    for (void* item = described ? shr_ListFirst(columns) : nullptr; item; item = shr_ListNext(columns)) {
        const auto* column = static_cast<const tagDBColumnInfo*>(item);
        fetched.names.emplace_back(column->name ? column->name : L"");
        fetched.types.push_back(column->runtimeType);
    }
    while (described && Run(request, req::FetchNext, 0) == 0) {
        auto& row = fetched.rows.emplace_back();
        for (void* item = shr_ListFirst(columns); item; item = shr_ListNext(columns)) {
            const auto* column = static_cast<const tagDBColumnInfo*>(item);
            if (column->indicator && *column->indicator == kNullIndicator) {
                row.emplace_back();
                continue;
            }
            wchar_t* text = nullptr;
            shr_DbValueToText(request, column->dataBuffer, column->runtimeType, &text);
            row.emplace_back(text ? text : L"");
            shr_MemFree(request->heap, text);
        }
    }
    const bool fetchedAll = described && request->errorCode == error::NoMoreRows;
    const int errorCode = request->errorCode;
    const std::wstring message = request->messageText;
    shr_DbStatementReset(request);
    request->statementText = kept;
    request->errorCode = fetchedAll ? 0 : errorCode;
    CopyText(request->messageText, message);
    return fetchedAll;
}

// Text as XML character data or an attribute value. Line breaks and tabs stay: they are the value's own.
std::wstring Escaped(std::wstring_view text)
{
    std::wstring escaped;
    for (const wchar_t c : text) {
        switch (c) {
        case L'&': escaped += L"&amp;"; break;
        case L'<': escaped += L"&lt;"; break;
        case L'>': escaped += L"&gt;"; break;
        case L'"': escaped += L"&quot;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

// A column's name as an element or attribute name: what no name may hold becomes "_".
std::wstring ElementName(const std::wstring& column)
{
    std::wstring name = column.empty() ? L"_" : column;
    for (wchar_t& c : name) {
        if (!(std::iswalnum(c) || c == L'_' || c == L'-' || c == L'.'))
            c = L'_';
    }
    if (!(std::iswalpha(name[0]) || name[0] == L'_'))
        name.insert(0, 1, L'_');
    return name;
}

const wchar_t* SchemaType(int runtimeType)
{
    switch (runtimeType) {
    case rt::Integer: return L"xs:short";
    case rt::UnsignedInteger: return L"xs:unsignedShort";
    case rt::Long: return L"xs:int";
    case rt::UnsignedLong: return L"xs:unsignedInt";
    case rt::LongLong: return L"xs:long";
    case rt::UnsignedLongLong: return L"xs:unsignedLong";
    case rt::Decimal:
    case rt::Money: return L"xs:decimal";
    case rt::Double:
    case rt::Real: return L"xs:double";
    case rt::Date: return L"xs:date";
    case rt::Time: return L"xs:time";
    case rt::DateTime:
    case rt::Timestamp: return L"xs:dateTime";
    case rt::Boolean: return L"xs:boolean";
    case rt::Byte: return L"xs:unsignedByte";
    case rt::Blob: return L"xs:base64Binary";
    default: return L"xs:string";
    }
}

std::wstring WriteSchema(const XmlDelivery& delivery, const Fetched& fetched)
{
    std::wstring columns;
    for (size_t i = 0; i < fetched.names.size(); ++i) {
        const std::wstring name = ElementName(fetched.names[i]);
        columns += delivery.attributes
                       ? L"<xs:attribute name=\"" + name + L"\" type=\"" + SchemaType(fetched.types[i]) + L"\"/>"
                       : L"<xs:element name=\"" + name + L"\" type=\"" + SchemaType(fetched.types[i])
                             + L"\" minOccurs=\"0\"/>";
    }
    const std::wstring rowType = delivery.attributes
                                     ? L"<xs:complexType>" + columns + L"</xs:complexType>"
                                     : L"<xs:complexType><xs:sequence>" + columns + L"</xs:sequence></xs:complexType>";
    const std::wstring row = L"<xs:element name=\"" + delivery.row + L"\""
                             + (delivery.root.empty() ? L"" : L" minOccurs=\"0\" maxOccurs=\"unbounded\"") + L">"
                             + rowType + L"</xs:element>";
    const std::wstring top = delivery.root.empty()
                                 ? row
                                 : L"<xs:element name=\"" + delivery.root + L"\"><xs:complexType><xs:sequence>" + row
                                       + L"</xs:sequence></xs:complexType></xs:element>";
    return L"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">" + top + L"</xs:schema>";
}

std::wstring WriteRows(const XmlDelivery& delivery, const Fetched& fetched)
{
    std::wstring text;
    if (!delivery.root.empty())
        text += L"<" + delivery.root + L">";
    if (delivery.schema)
        text += WriteSchema(delivery, fetched);
    for (const auto& row : fetched.rows) {
        std::wstring attributes;
        std::wstring elements;
        for (size_t i = 0; i < row.size() && i < fetched.names.size(); ++i) {
            if (!row[i])
                continue;
            const std::wstring name = ElementName(fetched.names[i]);
            if (delivery.attributes)
                attributes += L" " + name + L"=\"" + Escaped(*row[i]) + L"\"";
            else
                elements += L"<" + name + L">" + Escaped(*row[i]) + L"</" + name + L">";
        }
        text += delivery.attributes ? L"<" + delivery.row + attributes + L"/>"
                                    : L"<" + delivery.row + L">" + elements + L"</" + delivery.row + L">";
    }
    if (!delivery.root.empty())
        text += L"</" + delivery.root + L">";
    return text;
}

} // namespace

void MakeXmlResult(tagDBRequest* request, bool schema)
{
    std::wstring select = request->statementText ? request->statementText : L"";
    XmlDelivery delivery;
    delivery.on = true;
    wchar_t* clause = nullptr;
    if (shr_SqlFindOptions(request, select.c_str(), &clause) && clause) {
        const std::wstring options = clause;
        shr_MemFree(request->heap, clause);
        if (const size_t at = select.rfind(options); at != std::wstring::npos)
            select.resize(at);
        const auto read = ReadClause(options);
        if (!read) {
            SetFailure(request, L"The statement's options do not say how to deliver its rows as XML: " + options);
            return;
        }
        delivery = *read;
    }
    Fetched fetched;
    if (!Fetch(request, select, fetched))
        return;
    const std::wstring text = schema ? WriteSchema(delivery, fetched) : WriteRows(delivery, fetched);
    request->result = reinterpret_cast<intptr_t>(shr_StrDup(request->heap, text.c_str()));
    Remember(request, reinterpret_cast<void*>(request->result), Handed::Block);
}

} // namespace kz::db
