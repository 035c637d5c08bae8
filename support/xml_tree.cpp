#include "support/xml_tree.h"

#include <objidl.h>
#include <shlwapi.h>
#include <windows.h>
#include <wrl/client.h>
#include <xmllite.h>

namespace kz {
namespace {

using Microsoft::WRL::ComPtr;
using CreateReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

// The system's XML reader, loaded once.
CreateReader XmlReaderFactory()
{
    static const CreateReader create = [] {
        HMODULE module = LoadLibraryW(L"xmllite.dll");
        return module
                   ? reinterpret_cast<CreateReader>(reinterpret_cast<void*>(GetProcAddress(module, "CreateXmlReader")))
                   : nullptr;
    }();
    return create;
}

std::wstring Given(const wchar_t* text)
{
    return text ? text : L"";
}

} // namespace

std::wstring XmlElement::Attribute(const wchar_t* attribute) const
{
    const auto found = attributes.find(attribute);
    return found == attributes.end() ? std::wstring() : found->second;
}

const XmlElement* XmlElement::Child(const wchar_t* childNs, const wchar_t* childName) const
{
    for (const auto& child : children)
        if (child->ns == childNs && child->name == childName)
            return child.get();
    return nullptr;
}

std::wstring XmlLocalName(const std::wstring& qualified)
{
    const size_t colon = qualified.rfind(L':');
    return colon == std::wstring::npos ? qualified : qualified.substr(colon + 1);
}

XmlDocument ReadXmlFile(const std::wstring& path)
{
    ComPtr<IStream> stream;
    if (FAILED(SHCreateStreamOnFileEx(path.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, FILE_ATTRIBUTE_NORMAL, FALSE,
                                      nullptr, &stream)))
        return {nullptr, XmlFailure::CannotOpen};
    ComPtr<IXmlReader> reader;
    const auto create = XmlReaderFactory();
    if (!create || FAILED(create(__uuidof(IXmlReader), reinterpret_cast<void**>(reader.GetAddressOf()), nullptr)))
        return {nullptr, XmlFailure::NoReader};
    reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
    if (FAILED(reader->SetInput(stream.Get())))
        return {nullptr, XmlFailure::CannotRead};

    std::unique_ptr<XmlElement> root;
    std::vector<XmlElement*> open;
    XmlNodeType type;
    HRESULT hr;
    while ((hr = reader->Read(&type)) == S_OK) {
        const wchar_t* text = nullptr;
        if (type == XmlNodeType_Element) {
            auto element = std::make_unique<XmlElement>();
            reader->GetNamespaceUri(&text, nullptr);
            element->ns = Given(text);
            reader->GetLocalName(&text, nullptr);
            element->name = Given(text);
            const bool empty = reader->IsEmptyElement();
            for (HRESULT more = reader->MoveToFirstAttribute(); more == S_OK; more = reader->MoveToNextAttribute()) {
                const wchar_t* name = nullptr;
                const wchar_t* value = nullptr;
                reader->GetLocalName(&name, nullptr);
                reader->GetValue(&value, nullptr);
                if (name && value)
                    element->attributes[name] = value;
            }
            reader->MoveToElement();
            XmlElement* made = element.get();
            if (open.empty()) {
                if (root)
                    return {nullptr, XmlFailure::Malformed};
                root = std::move(element);
            } else {
                open.back()->children.push_back(std::move(element));
            }
            if (!empty)
                open.push_back(made);
        } else if (type == XmlNodeType_EndElement) {
            if (!open.empty())
                open.pop_back();
        } else if ((type == XmlNodeType_Text || type == XmlNodeType_CDATA) && !open.empty()) {
            reader->GetValue(&text, nullptr);
            open.back()->text += Given(text);
        }
    }
    if (FAILED(hr) || !root)
        return {nullptr, XmlFailure::Malformed};
    return {std::move(root), XmlFailure::None};
}

} // namespace kz
