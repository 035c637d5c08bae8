/*
 * Builds svn command lines, runs them and turns what comes back into values the client can use. A
 * path goes through WorkingCopyRoot and RelativeTo to a root-relative form, which PathArgument
 * makes into an argument and which has the same shape as the keys of ParseSvnStatus. RunSvn adds
 * the global options around the caller's arguments, and SvnErrorCode reads the error text of its
 * result. The functions share no mutable state.
 */
#include "platform/vcsclient/svn/svn_program.h"

#include "kz/vcsclient/svn_client.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

#include <algorithm>
#include <regex>

namespace kz::vcs {
namespace {

std::string Unescape(std::string text)
{
    // "&amp;" has to come last: "&amp;lt;" stands for the text "&lt;", and decoding the ampersand
    // first would turn it into "<".
    static const std::pair<const char*, char> kEntities[] = {
        {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
    for (const auto& [entity, character] : kEntities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, strlen(entity), 1, character);
    return text;
}

std::string Attribute(const std::string& element, const char* name)
{
    // The value ends at the next double quote, so entities are decoded after the match. A missing
    // attribute and an empty one both give an empty string.
    const std::regex pattern(std::string("\\b") + name + "=\"([^\"]*)\"");
    std::smatch match;
    return std::regex_search(element, match, pattern) ? Unescape(match[1]) : std::string();
}

int32_t KindOf(const std::string& item)
{
    static const std::pair<const char*, int32_t> kKinds[] = {
        {"none", KZSVN_NONE},         {"unversioned", KZSVN_UNVERSIONED},
        {"normal", KZSVN_NORMAL},     {"added", KZSVN_ADDED},
        {"missing", KZSVN_MISSING},   {"deleted", KZSVN_DELETED},
        {"replaced", KZSVN_REPLACED}, {"modified", KZSVN_MODIFIED},
        {"merged", KZSVN_MERGED},     {"conflicted", KZSVN_CONFLICTED},
        {"ignored", KZSVN_IGNORED},   {"obstructed", KZSVN_OBSTRUCTED},
        {"external", KZSVN_EXTERNAL}, {"incomplete", KZSVN_INCOMPLETE}};
    // A word that is not in the table counts as KZSVN_NONE.
    for (const auto& [name, kind] : kKinds)
        if (item == name)
            return kind;
    return KZSVN_NONE;
}

} // namespace

std::vector<std::string> ProxyOptions(const std::wstring& server, int port)
{
    return {"servers:global:http-proxy-host=" + ToUtf8(server),
            "servers:global:http-proxy-port=" + std::to_string(port)};
}

ProgramResult RunSvn(const SvnCall& call)
{
    ProgramRun run;
    run.folder = call.folder;
    run.arguments = {"svn",
                     "--non-interactive",
                     "--no-auth-cache",
                     "--config-option",
                     "config:auth:password-stores=",
                     "--config-option",
                     "servers:global:store-passwords=no",
                     "--config-option",
                     "config:miscellany:enable-auto-props=no"};
    for (const auto& option : call.proxyOptions)
        run.arguments.insert(run.arguments.end(), {"--config-option", option});
    // The password goes through standard input, so it does not show in the process's command line.
    // Without a user name neither option is passed.
    if (call.credentials && !call.credentials->user.empty()) {
        run.arguments.insert(run.arguments.end(),
                             {"--username", ToUtf8(call.credentials->user), "--password-from-stdin"});
        run.input = ToUtf8(call.credentials->password) + "\n";
    }
    run.arguments.insert(run.arguments.end(), call.arguments.begin(), call.arguments.end());
    // The C locale keeps messages untranslated, which SvnErrorCode's pattern relies on for
    // "warning: ". The no-op editor and ssh's batch mode keep child programs from waiting for an
    // answer.
    run.environment = {{"LC_ALL", "C"}, {"LANGUAGE", "C"}, {"SVN_EDITOR", ":"}, {"SVN_SSH", "ssh -o BatchMode=yes"}};
    return RunProgram(run);
}

int SvnErrorCode(const ProgramResult& result)
{
    // Cancellation is tested first, so it wins over any error text the run left behind.
    if (result.cancelled)
        return -303;
    static const std::regex pattern(R"(svn: (?:warning: )?[EW](\d{6}):)");
    std::smatch match;
    if (result.started && std::regex_search(result.errors, match, pattern))
        return std::stoi(match[1]);
    return -1;
}

SvnStatusMap ParseSvnStatus(const std::string& xml)
{
    SvnStatusMap map;
    // The text is scanned, not parsed as a document. An entry without its closing tag ends the
    // loop and keeps the entries read so far.
    for (size_t at = xml.find("<entry"); at != std::string::npos; at = xml.find("<entry", at + 1)) {
        const size_t end = xml.find("</entry>", at);
        if (end == std::string::npos)
            break;
        const std::string entry = xml.substr(at, end - at);
        // Cutting at the first ">" keeps the search inside the entry's own tag, away from
        // attributes of nested elements.
        std::string path = Attribute(entry.substr(0, entry.find('>') + 1), "path");
        std::replace(path.begin(), path.end(), '\\', '/');
        if (path == ".")
            path.clear();
        const size_t statusAt = entry.find("<wc-status");
        if (statusAt == std::string::npos)
            continue;
        const std::string status = entry.substr(statusAt, entry.find('>', statusAt) - statusAt + 1);
        SvnEntry item;
        // A tree conflict outranks the item's own word, which may still be "normal".
        item.kind =
            Attribute(status, "tree-conflicted") == "true" ? KZSVN_CONFLICTED : KindOf(Attribute(status, "item"));
        // A lock inside the working copy's status is one held by this working copy.
        const size_t closeAt = entry.find("</wc-status>", statusAt);
        // Without a lock, find returns npos, which is less than nothing, so the result is false.
        item.lockedHere = entry.find("<lock>", statusAt) < closeAt;
        map[path] = item;
    }
    return map;
}

std::wstring WorkingCopyRoot(const std::wstring& path)
{
    // A path that is not an existing folder, such as a file's, starts at the folder above it.
    std::wstring folder = FolderExists(path) ? path : FolderOf(path);
    std::wstring root;
    while (!folder.empty()) {
        if (FolderExists(JoinPath(folder, L".svn")))
            root = folder;
        const std::wstring up = FolderOf(folder);
        // FolderOf returning its own input marks the top of the drive and ends the climb.
        if (up == folder || !root.empty())
            break;
        folder = up;
    }
    return root;
}

std::optional<std::string> RelativeTo(const std::wstring& root, const std::wstring& path)
{
    std::wstring full = FullPath(path);
    std::replace(full.begin(), full.end(), L'/', L'\\');
    // Three characters are kept so that "C:\" does not shrink to "C:", which means something else.
    while (full.size() > 3 && full.back() == L'\\')
        full.pop_back();
    if (EqualsNoCase(full, root))
        return std::string();
    // The separator in the prefix keeps "C:\wc2" from counting as inside "C:\wc". The root must
    // not be empty, as its last character is read.
    const std::wstring prefix = root.back() == L'\\' ? root : root + L"\\";
    if (!StartsWithNoCase(full, prefix))
        return std::nullopt;
    std::wstring relative = full.substr(prefix.size());
    // Paths into ".svn" are refused as well. With root "C:\wc", "C:\wc\src\a.c" passes and becomes
    // "src/a.c".
    for (const auto& step : Split(relative, L'\\'))
        if (step.empty() || step == L"." || step == L".." || EqualsNoCase(step, L".svn"))
            return std::nullopt;
    std::replace(relative.begin(), relative.end(), L'\\', L'/');
    return ToUtf8(relative);
}

std::string PathArgument(const std::string& relative)
{
    return (relative.empty() ? std::string(".") : relative) + "@";
}

} // namespace kz::vcs
