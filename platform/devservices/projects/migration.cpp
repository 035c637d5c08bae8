/*
 * Finds library sources stored as ANSI text and writes copies of the libraries with those sources
 * converted. The exported functions build on ReadAnsiSources, where no value means that a library
 * could not be read and an empty map means that it holds nothing to convert. Of the two that write
 * copies, ConvertAsciiKzls carries on past failures and returns a list of the entries found, while
 * ImportAsciiKzl stops at the first failure and otherwise moves the session to the copies and
 * rebuilds.
 */
#include "kz/devservices/migration.h"

#include "kz/runtime/session.h"
#include "kz/shared/memory.h"
#include "support/file.h"
#include "support/library.h"

namespace kz {
namespace {

using Sources = std::map<std::wstring, std::string>;

// Any source has ASCII characters, so as UTF-16 it has a zero byte before its end.
bool IsAnsiText(std::string_view bytes)
{
    // Zeros at the end are dropped first, as an ANSI text may have a terminator: "ab" and a zero
    // leaves two bytes and passes. UTF-16 "ab" still has a zero between its letters and fails. A
    // lone UTF-16 "a" shrinks to one byte, hence the test for more than one.
    bytes = bytes.substr(0, bytes.find_last_not_of('\0') + 1);
    return bytes.size() > 1 && bytes.find('\0') == bytes.npos;
}

std::optional<Sources> ReadAnsiSources(const wchar_t* path)
{
    const Library library(path, LibMode::Read);
    Sources sources;
    for (const LibraryEntry& entry : library.Entries(L"\\.sr.$")) {
        std::string bytes;
        if (library.Read(entry.name, bytes) != LibStatus::Ok)
            return std::nullopt;
        // Going through c_str leaves out the zeros at the end.
        if (IsAnsiText(bytes))
            sources[entry.name] = bytes.c_str();
    }
    return library ? std::optional(sources) : std::nullopt;
}

bool WriteConvertedCopy(const wchar_t* path, const wchar_t* copyPath, const Sources& sources)
{
    std::string bytes;
    // The whole file is copied first so that entries which need no conversion carry over as they
    // are.
    if (FAILED(LoadFile(path, bytes)) || FAILED(SaveFile(copyPath, bytes)))
        return false;
    Library copy(copyPath, LibMode::Write);
    for (const auto& [name, source] : sources)
        copy.WriteSource(name, FromAnsi(source));
    return copy.Commit() == LibStatus::Ok;
}

// The pairs and their texts in one block, the texts behind the array.
MigrationPair* PairBlock(const std::vector<std::pair<std::wstring, std::wstring>>& pairs)
{
    if (pairs.empty())
        return nullptr;
    // The 2 is for the two terminators: the pair "ab" and "c" needs 2 + 1 + 2 = 5 characters
    // behind the array.
    size_t characters = 0;
    for (const auto& [first, second] : pairs)
        characters += first.size() + second.size() + 2;
    auto* block =
        static_cast<MigrationPair*>(shr_New(pairs.size() * sizeof(MigrationPair) + characters * sizeof(wchar_t)));
    if (!block)
        return nullptr;
    auto* text = reinterpret_cast<wchar_t*>(block + pairs.size());
    const auto put = [&](const std::wstring& value) {
        const wchar_t* start = text;
        text = std::copy(value.begin(), value.end(), text);
        *text++ = L'\0';
        return start;
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        block[i].first = put(pairs[i].first);
        block[i].second = put(pairs[i].second);
    }
    return block;
}

} // namespace

KZ_API int fListAnsiEntries(RuntimeSession*, const wchar_t* library, const AnsiEntryList* result)
{
    if (!result || !result->callback)
        return 0;
    // The library is read to the end before the first callback, so an unreadable one reports no
    // entries and gives 0. A readable one gives 1 even with nothing to list.
    const auto sources = ReadAnsiSources(library);
    for (const auto& [name, source] : sources.value_or(Sources()))
        result->callback(name.c_str(), result->userData);
    return sources.has_value();
}

KZ_API MigrationPair* ConvertAsciiKzls(RuntimeSession*, const wchar_t* const* libraries, const wchar_t* const* copies,
                                       int count, int, int, int* failed, MigrationStatus* status, int* pairCount)
{
    MigrationStatus counted{};
    int failures = 0;
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    for (int i = 0; i < count; ++i) {
        const auto sources = ReadAnsiSources(libraries[i]);
        if (!sources) {
            ++failures;
            continue;
        }
        ++counted.libraries;
        // Pairs are noted before the copy is written and stay if that fails. Given one unreadable
        // library, one without ANSI sources and one with two that copies well, failed is 1,
        // libraries 2, copies 1, entries 2 and pairs 2.
        for (const auto& [name, source] : *sources)
            pairs.emplace_back(libraries[i], name);
        if (sources->empty())
            continue;
        if (WriteConvertedCopy(libraries[i], copies[i], *sources)) {
            ++counted.copies;
            counted.entries += static_cast<uint32_t>(sources->size());
        } else {
            ++failures;
        }
    }
    if (failed)
        *failed = failures;
    if (status)
        *status = counted;
    if (pairCount)
        *pairCount = static_cast<int>(pairs.size());
    // Null means either no pairs or no memory; a pair count above zero tells the second case.
    return PairBlock(pairs);
}

KZ_API void ImportAsciiKzl(RuntimeSession* session, const wchar_t* const* libraries, const wchar_t* const* copies,
                           int count, const wchar_t* application, const wchar_t* applicationLibrary, int* result,
                           MigrationStatus* status)
{
    MigrationStatus counted{};
    RebuildOutcome outcome = RebuildOutcome::Clean;
    for (int i = 0; i < count && outcome == RebuildOutcome::Clean; ++i) {
        const auto sources = ReadAnsiSources(libraries[i]);
        // A library with nothing to convert is copied too, because the copies replace the
        // session's whole library list below.
        if (!sources || !WriteConvertedCopy(libraries[i], copies[i], *sources))
            outcome = RebuildOutcome::Failed;
        else
            counted = {counted.libraries + 1,
                       counted.copies + 1,
                       counted.entries + static_cast<uint32_t>(sources->size()),
                       {}};
    }
    if (outcome == RebuildOutcome::Clean) {
        // The rebuild works on the session, so the library list and the application are set before
        // it.
        vm_LibListSet(session, copies, count);
        if (applicationLibrary)
            vm_ApplicationSet(session, applicationLibrary, application);
        outcome = cmp_Rebuild(session, RebuildMode::Migrate, nullptr, nullptr);
    }
    if (result)
        *result = static_cast<int>(outcome);
    // After a failed copy this counts just the libraries finished before it.
    if (status)
        *status = counted;
}

} // namespace kz
