#pragma once

// A web service description read from its file and the local files that it imports or includes, and the source texts
// made from it.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kz::wsdl {

// A fault while reading: its title and message reach the caller as they stand.
struct DescriptionFault {
    std::wstring title;
    std::wstring message;
};

struct Field {
    std::wstring name;
    std::wstring type; // a name of the description (without prefix) or of the schema language
    bool array = false;
};

// A named complex type, or an element declared with a complex type of its own.
struct ComplexType {
    std::wstring name;
    std::vector<Field> fields;
    std::wstring arrayOf; // not empty for an array type: the type of its elements
};

struct Part {
    std::wstring name;
    std::wstring element; // the element that it carries, or empty
    std::wstring type;    // the type that it carries, or empty
};

struct Operation {
    std::wstring name;
    std::wstring input; // message names
    std::wstring output;
    std::wstring documentation;
};

struct Port {
    std::wstring name;
    std::wstring binding;
    std::wstring address;
};

struct Service {
    std::wstring name;
    std::vector<Port> ports;
};

struct Binding {
    std::wstring type; // the port type
    std::wstring style;
};

struct Description {
    std::wstring targetNamespace;
    std::vector<Service> services;
    std::map<std::wstring, Binding> bindings;
    std::map<std::wstring, std::vector<Operation>> portTypes;
    std::map<std::wstring, std::vector<Part>> messages;
    std::vector<ComplexType> complexTypes;            // in the order of the files
    std::map<std::wstring, std::wstring> simpleTypes; // name: base type
    std::map<std::wstring, std::wstring> elements;    // element name: its named type

    const ComplexType* FindComplex(const std::wstring& name) const;
    const Service* FindService(const std::wstring& name) const;
};

// Reads the description at `path` and what it imports and includes. Imports are read only from files in the
// description's folder or below it. Throws DescriptionFault when a file is missing, is no XML or holds no description.
Description ReadDescription(const std::wstring& path);

// The exported source of a structure for each complex type that is no array.
std::vector<std::wstring> StructureSources(const Description& description);
// The exported source of a proxy object for a port; empty when the service has no such port.
std::wstring ProxySource(const Description& description, const std::wstring& service, const std::wstring& port,
                         const std::wstring& proxy);

// A name that the script language takes: letters, digits and "_", not starting with a digit, no reserved word.
std::wstring ScriptName(const std::wstring& name);

} // namespace kz::wsdl
