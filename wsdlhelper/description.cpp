#include "wsdlhelper/description.h"

#include "support/xml_tree.h"

#include <windows.h>

#include <memory>

namespace kz::wsdl {
namespace {

constexpr wchar_t kWsdlNamespace[] = L"http://schemas.xmlsoap.org/wsdl/";
constexpr wchar_t kSchemaNamespace[] = L"http://www.w3.org/2001/XMLSchema";
constexpr int kMaxFiles = 64;

using Node = XmlElement;

DescriptionFault Fault(const std::wstring& message)
{
    return {L"Error:", message};
}

std::wstring LocalName(const std::wstring& qualified)
{
    return XmlLocalName(qualified);
}

std::unique_ptr<Node> ReadXml(const std::wstring& path)
{
    XmlDocument document = ReadXmlFile(path);
    switch (document.failure) {
    case XmlFailure::None: return std::move(document.root);
    case XmlFailure::CannotOpen: throw Fault(L"Cannot open " + path);
    case XmlFailure::NoReader: throw Fault(L"The system's XML reader (xmllite.dll) is not available");
    case XmlFailure::CannotRead: throw Fault(L"Cannot read " + path);
    case XmlFailure::Malformed: break;
    }
    throw DescriptionFault{L"Error:", L"Cannot parse the WSDL file"};
}

std::wstring Folder(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A location that names a file in `folder` or below it; empty for anything else (a network address, an absolute
// path, a way out of the folder).
std::wstring LocalFile(const std::wstring& folder, const std::wstring& location)
{
    if (location.empty() || location.find(L':') != std::wstring::npos || location[0] == L'/' || location[0] == L'\\')
        return {};
    size_t start = 0;
    while (start <= location.size()) {
        size_t end = location.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = location.size();
        if (location.compare(start, end - start, L"..") == 0)
            return {};
        start = end + 1;
    }
    return folder + location;
}

class Reader {
public:
    explicit Reader(Description& description) : m_description(description) {}

    void ReadFile(const std::wstring& path, bool top)
    {
        std::wstring key = path;
        CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
        if (!m_files.insert(key).second)
            return;
        if (m_files.size() > kMaxFiles)
            throw Fault(L"The description imports too many files");
        if (top)
            m_root = Folder(path);
        const std::unique_ptr<Node> root = ReadXml(path);
        if (root->ns == kWsdlNamespace && root->name == L"definitions") {
            if (top)
                m_description.targetNamespace = root->Attribute(L"targetNamespace");
            ReadDefinitions(*root, Folder(path));
        } else if (root->ns == kSchemaNamespace && root->name == L"schema" && !top) {
            ReadSchema(*root, Folder(path));
        } else {
            throw DescriptionFault{L"Error:", L"Cannot parse the WSDL file"};
        }
    }

private:
    std::wstring Import(const std::wstring& folder, const std::wstring& location)
    {
        // Locations are taken relative to the importing file, and must stay under the description's folder.
        std::wstring file = LocalFile(folder, location);
        if (file.empty() || file.compare(0, m_root.size(), m_root) != 0)
            throw Fault(L"Only local files beside the description are read: " + location);
        return file;
    }

    void ReadDefinitions(const Node& definitions, const std::wstring& folder)
    {
        for (const auto& child : definitions.children) {
            const Node& node = *child;
            if (node.ns == kWsdlNamespace && node.name == L"import") {
                ReadFile(Import(folder, node.Attribute(L"location")), false);
            } else if (node.ns == kWsdlNamespace && node.name == L"types") {
                for (const auto& schema : node.children)
                    if (schema->ns == kSchemaNamespace && schema->name == L"schema")
                        ReadSchema(*schema, folder);
            } else if (node.ns == kWsdlNamespace && node.name == L"message") {
                auto& parts = m_description.messages[node.Attribute(L"name")];
                for (const auto& part : node.children)
                    if (part->name == L"part")
                        parts.push_back({part->Attribute(L"name"), LocalName(part->Attribute(L"element")),
                                         LocalName(part->Attribute(L"type"))});
            } else if (node.ns == kWsdlNamespace && node.name == L"portType") {
                auto& operations = m_description.portTypes[node.Attribute(L"name")];
                for (const auto& operation : node.children) {
                    if (operation->name != L"operation")
                        continue;
                    Operation made{operation->Attribute(L"name"), {}, {}, {}};
                    for (const auto& io : operation->children) {
                        if (io->name == L"input")
                            made.input = LocalName(io->Attribute(L"message"));
                        else if (io->name == L"output")
                            made.output = LocalName(io->Attribute(L"message"));
                        else if (io->name == L"documentation")
                            made.documentation = io->text;
                    }
                    operations.push_back(made);
                }
            } else if (node.ns == kWsdlNamespace && node.name == L"binding") {
                Binding binding{LocalName(node.Attribute(L"type")), {}};
                for (const auto& detail : node.children)
                    if (detail->name == L"binding" && detail->ns != kWsdlNamespace)
                        binding.style = detail->Attribute(L"style");
                m_description.bindings[node.Attribute(L"name")] = binding;
            } else if (node.ns == kWsdlNamespace && node.name == L"service") {
                Service service{node.Attribute(L"name"), {}};
                for (const auto& port : node.children) {
                    if (port->ns != kWsdlNamespace || port->name != L"port")
                        continue;
                    Port made{port->Attribute(L"name"), LocalName(port->Attribute(L"binding")), {}};
                    for (const auto& address : port->children)
                        if (address->name == L"address")
                            made.address = address->Attribute(L"location");
                    service.ports.push_back(made);
                }
                m_description.services.push_back(service);
            }
        }
    }

    void ReadSchema(const Node& schema, const std::wstring& folder)
    {
        for (const auto& child : schema.children) {
            const Node& node = *child;
            if (node.ns != kSchemaNamespace)
                continue;
            if (node.name == L"import" || node.name == L"include") {
                const std::wstring location = node.Attribute(L"schemaLocation");
                if (!location.empty())
                    ReadFile(Import(folder, location), false);
            } else if (node.name == L"complexType") {
                ReadComplex(node, node.Attribute(L"name"));
            } else if (node.name == L"simpleType") {
                std::wstring base = L"string";
                for (const auto& restriction : node.children)
                    if (restriction->name == L"restriction")
                        base = LocalName(restriction->Attribute(L"base"));
                m_description.simpleTypes[node.Attribute(L"name")] = base;
            } else if (node.name == L"element") {
                const std::wstring name = node.Attribute(L"name");
                const std::wstring type = LocalName(node.Attribute(L"type"));
                if (!type.empty())
                    m_description.elements[name] = type;
                for (const auto& inner : node.children)
                    if (inner->ns == kSchemaNamespace && inner->name == L"complexType")
                        ReadComplex(*inner, name);
            }
        }
    }

    // A field of a sequence, all or choice; an element with an anonymous complex type of its own is a structure
    // named after its owner and the element.
    void ReadParticles(const Node& group, ComplexType& type)
    {
        for (const auto& child : group.children) {
            const Node& node = *child;
            if (node.ns != kSchemaNamespace)
                continue;
            if (node.name == L"sequence" || node.name == L"all" || node.name == L"choice") {
                ReadParticles(node, type);
            } else if (node.name == L"element") {
                Field field{node.Attribute(L"name"), LocalName(node.Attribute(L"type")), false};
                if (field.name.empty())
                    field.name = LocalName(node.Attribute(L"ref"));
                const std::wstring most = node.Attribute(L"maxOccurs");
                field.array = most == L"unbounded" || (!most.empty() && most != L"0" && most != L"1");
                if (field.type.empty()) {
                    for (const auto& inner : node.children) {
                        if (inner->ns == kSchemaNamespace && inner->name == L"complexType") {
                            field.type = type.name + L"_" + field.name;
                            ReadComplex(*inner, field.type);
                        } else if (inner->ns == kSchemaNamespace && inner->name == L"simpleType") {
                            field.type = L"string";
                        }
                    }
                }
                if (field.type.empty())
                    field.type = node.Attribute(L"ref").empty() ? L"anyType" : LocalName(node.Attribute(L"ref"));
                type.fields.push_back(field);
            } else if (node.name == L"attribute") {
                type.fields.push_back({node.Attribute(L"name"), LocalName(node.Attribute(L"type")), false});
                if (type.fields.back().type.empty())
                    type.fields.back().type = L"string";
            }
        }
    }

    void ReadComplex(const Node& node, const std::wstring& name)
    {
        if (name.empty())
            return;
        ComplexType type{name, {}, {}};
        for (const auto& child : node.children) {
            if (child->ns != kSchemaNamespace)
                continue;
            if (child->name == L"complexContent" || child->name == L"simpleContent") {
                for (const auto& derived : child->children) {
                    const std::wstring base = LocalName(derived->Attribute(L"base"));
                    if (base == L"Array") {
                        // An encoded array names its elements' type in an attribute: "xsd:string[]".
                        for (const auto& attribute : derived->children) {
                            const std::wstring arrayType = attribute->Attribute(L"arrayType");
                            if (!arrayType.empty())
                                type.arrayOf = LocalName(arrayType.substr(0, arrayType.find(L'[')));
                            else if (attribute->name == L"sequence")
                                for (const auto& item : attribute->children)
                                    if (item->name == L"element")
                                        type.arrayOf = LocalName(item->Attribute(L"type"));
                        }
                        if (type.arrayOf.empty())
                            type.arrayOf = L"anyType";
                        continue;
                    }
                    if (const ComplexType* ancestor = m_description.FindComplex(base))
                        type.fields = ancestor->fields;
                    else if (child->name == L"simpleContent" && !base.empty())
                        type.fields.push_back({L"value", base, false});
                    ReadParticles(*derived, type);
                }
            }
        }
        ReadParticles(node, type);
        if (!m_description.FindComplex(name))
            m_description.complexTypes.push_back(type);
    }

    Description& m_description;
    std::set<std::wstring> m_files;
    std::wstring m_root;
};

} // namespace

const ComplexType* Description::FindComplex(const std::wstring& name) const
{
    for (const ComplexType& type : complexTypes)
        if (type.name == name)
            return &type;
    return nullptr;
}

const Service* Description::FindService(const std::wstring& name) const
{
    for (const Service& service : services)
        if (service.name == name)
            return &service;
    return nullptr;
}

Description ReadDescription(const std::wstring& path)
{
    Description description;
    Reader(description).ReadFile(path, true);
    return description;
}

} // namespace kz::wsdl
