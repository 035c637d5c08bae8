// The profile, the registry, and where the product is.

#include "kz/shell/rv_project.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/sheets.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/core/context_blocks.h"
#include "support/key.h"
#include "support/path.h"
#include "support/text.h"

namespace kz {
namespace {

Key ProductKey(const tagThis* context, REFGUID id)
{
    return Key(FindService<IKZ_Key>(context->services, id));
}

// Each name is ended by a 0, and the list by another.
int CopyNames(const std::vector<std::wstring>& names, wchar_t* buffer, int size)
{
    int used = 0;
    for (const std::wstring& name : names) {
        if (size - used > 2)
            used += static_cast<int>(CopyText(buffer + used, size - used - 1, name)) + 1;
    }
    std::fill_n(buffer + used, std::min(2, size - used), 0);
    return std::max(used - 1, 0);
}

BOOL TellSheets(tagThis* context, bool written)
{
    if (written)
        KZ_SheetQuery(context, msg::ProfileChanged, 0);
    return written;
}

} // namespace

int KZ_UtilGetProfInt(tagThis*, const wchar_t* section, const wchar_t* key, int fallback)
{
    return shr_ProfileGetInt(section, key, fallback);
}

int KZ_UtilGetProfStr(tagThis*, const wchar_t* section, const wchar_t* key, const wchar_t* fallback, wchar_t* buffer,
                      int size)
{
    return shr_ProfileGetString(section, key, fallback, buffer, size);
}

BOOL KZ_UtilPutProfStr(tagThis* context, const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    return TellSheets(context, shr_ProfilePutString(section, key, value));
}

int KZ_UtilGetRegStr(tagThis* context, const wchar_t* path, const wchar_t* name, const wchar_t* fallback,
                     wchar_t* buffer, int size)
{
    if (size <= 0)
        return 0;
    const Key key = ProductKey(context, service::UserKeyReadOnly).Open(path);
    if (key && !name)
        return CopyNames(key.ValueNames(), buffer, size);
    return static_cast<int>(CopyText(buffer, size, key.Text(OrEmpty(name)).value_or(OrEmpty(fallback))));
}

int KZ_UtilGetRegInt(tagThis* context, const wchar_t* path, const wchar_t* name, int fallback)
{
    const std::wstring text = RegistryText(context, path, name);
    return text.empty() ? fallback : _wtoi(text.c_str());
}

BOOL KZ_UtilPutRegStr(tagThis* context, const wchar_t* path, const wchar_t* name, const wchar_t* text)
{
    const Key root = ProductKey(context, service::UserKey);
    if (!name)
        return TellSheets(context, SUCCEEDED(root.DeleteKey(path)));
    const Key key = root.Create(path);
    return TellSheets(context, SUCCEEDED(text ? key.SetText(name, text) : key.DeleteValue(name)));
}

wchar_t* KZ_UtilDLLPath(wchar_t* buffer, int size, const wchar_t* fileName)
{
    constexpr size_t kShortName = 12;
    std::wstring path = ModulePath(ThisModule());
    path.erase(path.find_last_of(L"\\:") + 1);
    const std::wstring_view name = OrEmpty(fileName);
    const bool fits = path.size() + std::max(name.size(), kShortName) < static_cast<size_t>(size);
    CopyText(buffer, size, path.append(fits ? name : L"?"));
    return buffer;
}

wchar_t* KZ_UtilExePath(wchar_t* buffer, int size, const wchar_t* fileName)
{
    return KZ_UtilDLLPath(buffer, size, fileName);
}

const wchar_t* KZ_UtilGetCommandLine()
{
    return PathGetArgsW(GetCommandLineW());
}

// The designer's host would name its project here; no host of that kind serves this product, so the designer
// plug-in names the Ravelin project when there is one. The text stays the shell's, valid until the next call.
const wchar_t* KZ_UtilGetKZTargetName()
{
    constexpr size_t kLongest = 1023;
    static std::wstring s_name;
    s_name.clear();
    IKZ_ServiceTable* services = KZ_GetContext();
    const tagThis* context = KZ_GetKzThis();
    const UINT modes = context ? context->modeFlags : 0;
    const bool ownMode = (modes & mode::Ide) || ((modes & mode::Designer) && !(modes & mode::DesignerPlugin));
    if (const auto target = ownMode ? FindService<IKZ_Target>(services) : nullptr)
        s_name = NameOf(target.Get());
    else if (const auto project =
                 modes & mode::Designer ? FindService<IKZ_RVProjectUI>(services, __uuidof(IKZ_RVProject)) : nullptr) {
        KZStringPtr name;
        project->GetName(name.Out());
        s_name = name.ToString();
    }
    if (s_name.size() > kLongest)
        s_name.resize(kLongest);
    return s_name.c_str();
}

const wchar_t* KZ_UtilGetNexmireBaseLibrary()
{
    return L"nxstylecontemp170.kzl";
}

} // namespace kz
