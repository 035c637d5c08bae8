// The XML options of a statement: how its rows are to be delivered as XML, read from and written as its options
// clause, and shown as rows of a property list control.

#include "platform/database/layer_state.h"

#include "kz/database/xml_options.h"
#include "kz/devservices/properties.h"
#include "support/com_object.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <cwctype>
#include <optional>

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

} // namespace kz::db
