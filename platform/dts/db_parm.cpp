#include "platform/dts/db_parm.h"

#include "support/text.h"

#include <vector>

namespace kz::dts {
namespace {

struct Parameter {
    std::wstring name;
    std::wstring value;
    bool hasValue = true;
};

std::vector<Parameter> Parse(std::wstring_view text)
{
    std::vector<Parameter> parameters;
    size_t at = 0;
    while (at < text.size()) {
        const size_t equals = text.find(L'=', at);
        const size_t comma = text.find(L',', at);
        if (equals == std::wstring_view::npos || (comma != std::wstring_view::npos && comma < equals)) {
            // A word without a value.
            const size_t end = comma == std::wstring_view::npos ? text.size() : comma;
            if (!Trim(text.substr(at, end - at)).empty())
                parameters.push_back({std::wstring(Trim(text.substr(at, end - at))), L"", false});
            at = end + 1;
            continue;
        }
        Parameter parameter{std::wstring(Trim(text.substr(at, equals - at))), L""};
        at = equals + 1;
        while (at < text.size() && iswspace(text[at]))
            ++at;
        if (at < text.size() && text[at] == L'\'') {
            for (++at; at < text.size(); ++at) {
                if (text[at] != L'\'') {
                    parameter.value += text[at];
                } else if (at + 1 < text.size() && text[at + 1] == L'\'') {
                    parameter.value += L'\'';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
            const size_t next = text.find(L',', at);
            at = next == std::wstring_view::npos ? text.size() : next + 1;
        } else {
            const size_t end = text.find(L',', at);
            parameter.value = Trim(text.substr(at, (end == std::wstring_view::npos ? text.size() : end) - at));
            at = end == std::wstring_view::npos ? text.size() : end + 1;
        }
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

std::wstring Quoted(const std::wstring& value)
{
    return L"'" + ReplaceAll(value, L"'", L"''") + L"'";
}

std::wstring Write(const std::vector<Parameter>& parameters)
{
    std::wstring text;
    for (const Parameter& parameter : parameters) {
        if (!text.empty())
            text += L",";
        text += parameter.hasValue ? parameter.name + L"=" + Quoted(parameter.value) : parameter.name;
    }
    return text;
}

} // namespace

std::wstring DbParmValue(const std::wstring& dbParm, const std::wstring& name)
{
    for (const Parameter& parameter : Parse(dbParm)) {
        if (EqualsNoCase(parameter.name, name))
            return parameter.value;
    }
    return L"";
}

std::wstring WithDbParmValue(const std::wstring& dbParm, const std::wstring& name, const std::wstring& value)
{
    std::vector<Parameter> parameters;
    bool replaced = false;
    for (Parameter& parameter : Parse(dbParm)) {
        if (!EqualsNoCase(parameter.name, name)) {
            parameters.push_back(std::move(parameter));
        } else if (!replaced && !value.empty()) {
            parameters.push_back({std::move(parameter.name), value});
            replaced = true;
        }
    }
    if (!replaced && !value.empty())
        parameters.push_back({name, value});
    return Write(parameters);
}

std::wstring WithoutDbParmValue(const std::wstring& dbParm, const std::wstring& name)
{
    return WithDbParmValue(dbParm, name, L"");
}

} // namespace kz::dts
