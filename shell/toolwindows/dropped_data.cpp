#include "shell/toolwindows/dropped_data.h"

#include "support/encoding.h"
#include "support/handles.h"
#include "support/text.h"

#include <shellapi.h>

namespace kz {
namespace {

class Medium : NonCopyable {
public:
    Medium(IDataObject& data, CLIPFORMAT format)
    {
        FORMATETC request{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        if (FAILED(data.GetData(&request, &m_medium)))
            m_medium = {};
    }
    ~Medium() { ReleaseStgMedium(&m_medium); }

    HGLOBAL Block() const { return m_medium.tymed == TYMED_HGLOBAL ? m_medium.hGlobal : nullptr; }

    std::string Bytes() const
    {
        const auto* bytes = static_cast<const char*>(GlobalLock(Block()));
        const ScopeExit unlock([this] { GlobalUnlock(Block()); });
        return bytes ? std::string(bytes, GlobalSize(Block())) : std::string();
    }

private:
    STGMEDIUM m_medium{};
};

} // namespace

std::vector<std::wstring> DroppedFiles(IDataObject& data)
{
    const Medium medium(data, CF_HDROP);
    const auto drop = static_cast<HDROP>(medium.Block());
    std::vector<std::wstring> paths(drop ? DragQueryFileW(drop, UINT_MAX, nullptr, 0) : 0);
    for (UINT i = 0; i < paths.size(); ++i) {
        paths[i].resize(DragQueryFileW(drop, i, nullptr, 0));
        DragQueryFileW(drop, i, paths[i].data(), static_cast<UINT>(paths[i].size() + 1));
    }
    return paths;
}

std::optional<std::wstring> DroppedText(IDataObject& data)
{
    for (const auto& [format, encoding] : {std::pair(CF_UNICODETEXT, Encoding::Utf16LE), {CF_TEXT, Encoding::Ansi}}) {
        if (const Medium medium(data, static_cast<CLIPFORMAT>(format)); medium.Block())
            return Decode(medium.Bytes(), encoding).c_str();
    }
    return std::nullopt;
}

std::wstring DecodeCharacterReferences(std::wstring_view text)
{
    constexpr int kFirstDecoded = 160;
    constexpr int kLastDecoded = 65510;
    constexpr size_t kMaxDigits = 5;

    std::wstring decoded;
    while (!text.empty()) {
        const size_t end = text.starts_with(L"&#") ? text.find_first_not_of(L"0123456789", 2) : std::wstring_view::npos;
        const bool closed = end <= 2 + kMaxDigits && text[end] == L';';
        const int code = closed ? ParseInt(text.substr(2, end - 2)).value_or(0) : 0;
        const bool isReference = code >= kFirstDecoded && code <= kLastDecoded;
        decoded += isReference ? static_cast<wchar_t>(code) : text.front();
        text.remove_prefix(isReference ? end + 1 : 1);
    }
    return decoded;
}

} // namespace kz
