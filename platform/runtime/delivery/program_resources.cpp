#include "platform/runtime/delivery/program_resources.h"

#include "support/bytes.h"
#include "support/encoding.h"
#include "support/path.h"
#include "support/text.h"

namespace kz::delivery {
namespace {

// That of the launcher's own resources, which these replace.
constexpr WORD kLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr WORD kUnicodeCodePage = 1200;

std::string Terminated(std::wstring_view text)
{
    return Encode(text, Encoding::Utf16LE).append(sizeof(wchar_t), 0);
}

std::string Padded(std::string bytes)
{
    return bytes.append(-bytes.size() % sizeof(DWORD), 0);
}

enum class ValueKind : WORD { Binary, Text };

std::string VersionNode(std::wstring_view key, ValueKind kind, const std::string& value,
                        const std::string& children = {})
{
    ByteWriter head;
    head.Put<WORD>(0);
    head.Put(static_cast<WORD>(value.size() / (kind == ValueKind::Text ? sizeof(wchar_t) : 1)));
    head.Put(kind);
    head.PutBytes(Terminated(key));
    std::string node = Padded(Padded(head.Bytes()) + value) + children;
    const auto length = static_cast<WORD>(node.size());
    memcpy(node.data(), &length, sizeof length);
    return node;
}

std::pair<DWORD, DWORD> VersionNumber(const std::wstring& text)
{
    std::vector<std::wstring> parts = Split(text, L',');
    parts.resize(4);
    const auto part = [&](size_t index) { return static_cast<WORD>(ParseInt(parts[index]).value_or(0)); };
    return {DWORD{part(0)} << 16 | part(1), DWORD{part(2)} << 16 | part(3)};
}

std::wstring EscapeXml(std::wstring_view text)
{
    return ReplaceAll(ReplaceAll(text, L"&", L"&amp;"), L"<", L"&lt;");
}

#pragma pack(push, 2)
struct IconFileHeader {
    WORD reserved;
    WORD type;
    WORD count;
};

// Followed by the image's offset in a file, and by its resource id in a program.
struct IconImage {
    BYTE width, height, colors, reserved;
    WORD planes, bits;
    DWORD size;
};
#pragma pack(pop)
static_assert(sizeof(IconFileHeader) == 6 && sizeof(IconImage) == 12);

} // namespace

Resource VersionResource(const KZKELP_BuildRequest& request)
{
    const KZKELP_BuildRequest& texts = request;
    const std::wstring fileNumber = texts.fileNumber ? texts.fileNumber : Format(L"1,0,0,%lu", request.buildNumber);
    const std::wstring productNumber = texts.productNumber ? texts.productNumber : fileNumber;
    const std::wstring fileName = FileNameOf(request.output);

    VS_FIXEDFILEINFO fixed{.dwSignature = static_cast<DWORD>(VS_FFI_SIGNATURE),
                           .dwStrucVersion = VS_FFI_STRUCVERSION,
                           .dwFileOS = VOS_NT_WINDOWS32,
                           .dwFileType = VFT_APP};
    std::tie(fixed.dwFileVersionMS, fixed.dwFileVersionLS) = VersionNumber(fileNumber);
    std::tie(fixed.dwProductVersionMS, fixed.dwProductVersionLS) = VersionNumber(productNumber);

    const std::pair<const wchar_t*, const wchar_t*> values[] = {
        {L"CompanyName", texts.company},
        {L"FileDescription", texts.description},
        {L"FileVersion", texts.fileVersion ? texts.fileVersion : fileNumber.c_str()},
        {L"LegalCopyright", texts.copyright},
        {L"OriginalFilename", fileName.c_str()},
        {L"ProductName", texts.product},
        {L"ProductVersion", texts.productVersion ? texts.productVersion : productNumber.c_str()},
    };
    // The whole resource has a 16-bit length.
    constexpr size_t kLongestValue = 4000;
    std::string strings;
    for (const auto& [key, text] : values) {
        if (text && *text)
            strings += VersionNode(key, ValueKind::Text, Terminated(std::wstring_view(text).substr(0, kLongestValue)));
    }

    ByteWriter fixedBytes, translation;
    fixedBytes.Put(fixed);
    translation.Put(kLanguage);
    translation.Put(kUnicodeCodePage);
    const std::string table =
        VersionNode(Format(L"%04X%04X", kLanguage, kUnicodeCodePage), ValueKind::Text, {}, strings);
    const std::string children = VersionNode(L"StringFileInfo", ValueKind::Text, {}, table)
                                 + VersionNode(L"VarFileInfo", ValueKind::Text, {},
                                               VersionNode(L"Translation", ValueKind::Binary, translation.Bytes()));
    return {RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO),
            VersionNode(L"VS_VERSION_INFO", ValueKind::Binary, fixedBytes.Bytes(), children)};
}

Resource ManifestResource(std::wstring_view manifest, bool visualStyles)
{
    std::vector<std::wstring> fields = Split(manifest, L';');
    fields.resize(3);
    const bool raised = fields[1] == L"highestAvailable" || fields[1] == L"requireAdministrator";

    constexpr wchar_t kManifest[] = LR"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <description>%s</description>
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3"><security><requestedPrivileges>
    <requestedExecutionLevel level="%s" uiAccess="%s"/>
  </requestedPrivileges></security></trustInfo>
%s</assembly>
)";
    constexpr wchar_t kCommonControls[] = LR"(  <dependency><dependentAssembly>
    <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                      processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
  </dependentAssembly></dependency>
)";
    return {RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID,
            ToUtf8(Format(kManifest, EscapeXml(fields[0]), raised ? fields[1] : L"asInvoker",
                          fields[2] == L"true" ? L"true" : L"false", visualStyles ? kCommonControls : L""))};
}

std::optional<std::vector<Resource>> IconResources(std::string_view file)
{
    constexpr WORD kIconType = 1;
    ByteReader reader(file);
    const auto header = reader.Get<IconFileHeader>();
    if (header.reserved != 0 || header.type != kIconType || header.count == 0)
        return std::nullopt;

    std::vector<Resource> resources;
    ByteWriter group;
    group.Put(header);
    for (int id = 1; id <= header.count; ++id) {
        const auto image = reader.Get<IconImage>();
        ByteReader data(file);
        data.GetBytes(reader.Get<DWORD>());
        resources.push_back({RT_ICON, MAKEINTRESOURCEW(id), std::string(data.GetBytes(image.size))});
        if (reader.Failed() || data.Failed())
            return std::nullopt;
        group.Put(image);
        group.Put(static_cast<WORD>(id));
    }
    resources.push_back({RT_GROUP_ICON, MAKEINTRESOURCEW(kProgramIcon), group.Bytes()});
    return resources;
}

bool WriteResources(const std::wstring& program, const std::vector<Resource>& resources)
{
    const HANDLE update = BeginUpdateResourceW(program.c_str(), FALSE);
    if (!update)
        return false;
    const bool updated = std::ranges::all_of(resources, [update](const Resource& resource) {
        return UpdateResourceW(update, resource.type, resource.name, kLanguage,
                               const_cast<char*>(resource.bytes.data()), static_cast<DWORD>(resource.bytes.size()));
    });
    return EndUpdateResourceW(update, !updated) && updated;
}

} // namespace kz::delivery
