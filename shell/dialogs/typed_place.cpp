#include "shell/dialogs/typed_place.h"

#include "support/text.h"

#include <algorithm>

namespace kz {

TypedPlace ReadTypedName(std::wstring path, std::wstring application, const std::wstring& typed)
{
    if (path.ends_with(L'\\'))
        path.pop_back();
    if (typed.starts_with(L'\\'))
        path = path.substr(0, std::min(path.find(L'\\'), path.size()));
    const std::vector<std::wstring> parts = Split(typed, L'\\');
    bool first = true;
    for (const std::wstring& part : parts) {
        if (part.empty())
            continue;
        if (part == L".") {
            application.clear();
        } else if (part == L"..") {
            if (const size_t slash = path.rfind(L'\\'); slash != std::wstring::npos)
                path.erase(slash);
            application.clear();
        } else if (part.ends_with(L':')) {
            if (!first)
                break;
            path = part;
        } else if (first && FindNoCase(part, L".kzt") != std::wstring::npos) {
            const size_t slash = path.rfind(L'\\');
            path = (slash == std::wstring::npos ? L"" : path.substr(0, slash + 1)) + part;
        } else {
            path += L'\\' + part;
            application.clear();
        }
        first = false;
    }
    if (path.find(L'\\') == std::wstring::npos)
        path += L'\\';
    return {path, application};
}

} // namespace kz
