#pragma once

// An XML file read whole into a tree of elements through the system's XML reader. Document type declarations are
// refused, so nothing that a file names is fetched.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kz {

struct XmlElement {
    std::wstring ns;                                 // the namespace's URI
    std::wstring name;                               // the local name
    std::map<std::wstring, std::wstring> attributes; // by local name
    std::vector<std::unique_ptr<XmlElement>> children;
    std::wstring text;

    // Empty when the element has no such attribute.
    std::wstring Attribute(const wchar_t* attribute) const;
    // The first child of that namespace and local name, or null.
    const XmlElement* Child(const wchar_t* childNs, const wchar_t* childName) const;
};

enum class XmlFailure {
    None,
    CannotOpen, // the file does not open for reading
    NoReader,   // the system has no XML reader
    CannotRead, // the reader takes no input from the file
    Malformed,  // not well-formed XML, or no single root element
};

struct XmlDocument {
    std::unique_ptr<XmlElement> root; // null on failure
    XmlFailure failure = XmlFailure::None;
};

XmlDocument ReadXmlFile(const std::wstring& path);

// "tns:Order" gives "Order".
std::wstring XmlLocalName(const std::wstring& qualified);

} // namespace kz
