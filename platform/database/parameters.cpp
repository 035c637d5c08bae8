// Database parameters: the keywords of DBParm, "Key=Value,Other='a value, quoted'".

#include "platform/database/layer_state.h"

#include "kz/shared/memory.h"
#include "support/connect_string.h"
#include "support/text.h"

namespace kz::db {
namespace {

struct Parm {
    std::wstring name;
    std::wstring value;
    bool quoted = false;
};

// Splits at commas outside quotes; a doubled quote inside a quoted value stands for one.
std::vector<Parm> Parse(std::wstring_view text)
{
    std::vector<Parm> parms;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == L',' || iswspace(text[at])))
            ++at;
        if (at >= text.size())
            break;
        const size_t equals = text.find_first_of(L"=,", at);
        Parm parm;
        if (equals == std::wstring_view::npos || text[equals] == L',') {
            const size_t end = equals == std::wstring_view::npos ? text.size() : equals;
            parm.name = Trim(text.substr(at, end - at));
            at = end;
            parms.push_back(std::move(parm));
            continue;
        }
        parm.name = Trim(text.substr(at, equals - at));
        at = equals + 1;
        while (at < text.size() && iswspace(text[at]))
            ++at;
        if (at < text.size() && (text[at] == L'\'' || text[at] == L'"')) {
            const wchar_t quote = text[at++];
            parm.quoted = true;
            while (at < text.size()) {
                if (text[at] == quote) {
                    if (at + 1 < text.size() && text[at + 1] == quote) {
                        parm.value += quote;
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                parm.value += text[at++];
            }
            while (at < text.size() && text[at] != L',')
                ++at;
        } else {
            const size_t end = std::min(text.find(L',', at), text.size());
            parm.value = Trim(text.substr(at, end - at));
            at = end;
        }
        parms.push_back(std::move(parm));
    }
    return parms;
}

std::wstring Write(const std::vector<Parm>& parms)
{
    std::wstring text;
    for (const Parm& parm : parms) {
        if (!text.empty())
            text += L",";
        text += parm.name;
        if (parm.value.empty() && !parm.quoted)
            continue;
        const bool quote = parm.quoted || parm.value.find_first_of(L",'\" ") != std::wstring::npos;
        text += L"=" + (quote ? L"'" + ReplaceAll(parm.value, L"'", L"''") + L"'" : parm.value);
    }
    return text;
}

} // namespace

int DbParmValueNumber(const std::wstring& value)
{
    if (EqualsNoCase(value, L"yes") || EqualsNoCase(value, L"true") || EqualsNoCase(value, L"on"))
        return 1;
    return ParseInt(value).value_or(0);
}

std::optional<int> DbParmNumber(std::wstring_view dbParm, std::wstring_view keyword)
{
    for (const Parm& parm : Parse(dbParm))
        if (EqualsNoCase(parm.name, keyword))
            return DbParmValueNumber(parm.value);
    return std::nullopt;
}

std::wstring DbParmWithoutSecrets(std::wstring_view dbParm)
{
    std::vector<Parm> parms = Parse(dbParm);
    std::erase_if(parms, [](const Parm& parm) { return IsSecretKey(parm.name); });
    for (Parm& parm : parms) {
        if (parm.value.find(L'=') != std::wstring::npos)
            parm.value = WithoutSecrets(parm.value);
    }
    return Write(parms);
}

KZ_API int shr_DbParmParse(tagDBRequest* request, ItemList** parms)
{
    if (!request || !parms)
        return error::Failed;
    *parms = shr_ListCreate(request->heap, 0);
    for (const Parm& parm : Parse(OrEmpty(request->dbParmText))) {
        auto* entry = static_cast<tagDBParm*>(shr_MemAlloc(request->heap, sizeof(tagDBParm)));
        entry->name = shr_StrDup(request->heap, parm.name.c_str());
        entry->value = shr_StrDup(request->heap, parm.value.c_str());
        entry->number = DbParmValueNumber(parm.value);
        shr_ListAppend(*parms, entry);
    }
    return 0;
}

KZ_API void shr_DbParmFree(tagDBRequest* request, ItemList** parms)
{
    if (!request || !parms || !*parms)
        return;
    for (void* item = shr_ListFirst(*parms); item; item = shr_ListNext(*parms)) {
        auto* entry = static_cast<tagDBParm*>(item);
        FreeText(request->heap, entry->name);
        FreeText(request->heap, entry->value);
        shr_MemFree(request->heap, entry);
    }
    shr_ListDestroy(*parms);
    *parms = nullptr;
}

KZ_API BOOL shr_DbParmGet(tagDBRequest*, ItemList* parms, const wchar_t* keyword, tagDBParm** entry)
{
    if (entry)
        *entry = nullptr;
    for (void* item = shr_ListFirst(parms); item && keyword; item = shr_ListNext(parms)) {
        auto* parm = static_cast<tagDBParm*>(item);
        if (EqualsNoCase(OrEmpty(parm->name), keyword)) {
            if (entry)
                *entry = parm;
            return TRUE;
        }
    }
    return FALSE;
}

KZ_API int shr_DbParmSet(tagDBRequest* request, const wchar_t* keyword, const wchar_t* value)
{
    if (!request || !keyword || !*keyword)
        return error::Failed;
    // The keyword keeps its place and its spelling; a second mention of it goes. The value goes in quotes, the
    // others stay as they were written.
    std::vector<Parm> parms;
    bool placed = !value || !*value;
    for (Parm& parm : Parse(OrEmpty(request->dbParmText))) {
        if (!EqualsNoCase(parm.name, keyword)) {
            parms.push_back(std::move(parm));
        } else if (!placed) {
            parms.push_back({std::move(parm.name), value, true});
            placed = true;
        }
    }
    if (!placed)
        parms.push_back({keyword, value, true});
    shr_DbSetText(request, &request->dbParmText, Write(parms).c_str());
    return 0;
}

KZ_API int shr_DbParmValueToInt(const tagDBParm* entry)
{
    return entry ? DbParmValueNumber(OrEmpty(entry->value)) : 0;
}

} // namespace kz::db
