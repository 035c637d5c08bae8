/*
 * Turns an open painter into one line of text and back, and decides whether it is worth
 * remembering. Format and Parse must agree on the order of the fields.
 */
#include "shell/workspace/painter_record.h"

#include "support/collections.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kSeparator = L';';

auto PositionFields(auto& placement)
{
    // Writing and reading share this list, which keeps their order the same. The rectangle goes
    // top, left, bottom, right, unlike RECT itself.
    return std::array{&placement.ptMinPosition.x,         &placement.ptMinPosition.y,
                      &placement.ptMaxPosition.x,         &placement.ptMaxPosition.y,
                      &placement.rcNormalPosition.top,    &placement.rcNormalPosition.left,
                      &placement.rcNormalPosition.bottom, &placement.rcNormalPosition.right};
}

// The length, the flags and the show command come first.
constexpr size_t kNumberCount = 11;

} // namespace

std::wstring PainterRecord::Format() const
{
    // Escaping the URL's separators lets Parse take the first part as the whole URL.
    std::wstring text = kz::Format(L"%s;%s;%d;%d;%d", ReplaceAll(url, L";", L"%3B"), targetPath, placement.length,
                                   placement.flags, placement.showCmd);
    for (const LONG* field : PositionFields(placement))
        text += kSeparator + std::to_wstring(*field);
    return text;
}

// The numbers are counted from the right, because the path between them and the URL may hold separators.
std::optional<PainterRecord> PainterRecord::Parse(std::wstring_view text)
{
    const std::vector<std::wstring> parts = Split(text, kSeparator);
    if (parts.size() < kNumberCount + 2)
        return std::nullopt;

    const size_t firstNumber = parts.size() - kNumberCount;
    // With the path "C:\a;b" there are 14 parts, so the numbers start at 3 and parts 1 and 2 are
    // joined again.
    PainterRecord record{parts.front(), Join(std::span(parts).subspan(1, firstNumber - 1), L";")};
    // The extra 1 skips the stored length, as the placement sets its own. An unreadable number
    // becomes 0.
    auto next = [part = parts.begin() + firstNumber + 1]() mutable { return ParseInt(*part++).value_or(0); };
    record.placement.flags = next();
    record.placement.showCmd = next();
    for (LONG* field : PositionFields(record.placement))
        *field = next();
    return record;
}

bool PainterRecord::CanReopen() const
{
    UrlKeys keys = ParseUrl(url).value_or(UrlKeys());
    const std::wstring service = ToLower(keys[L"service"]);
    // Checked first, so no service is accepted without a target.
    if (targetPath.empty() || service == L"kzp")
        return false;
    if (service == L"library" || service == L"fileedit" || service == L"database")
        return true;
    if (service == L"web" && !keys[L"path"].empty())
        return true;
    return !keys[L"entry"].empty();
}

} // namespace kz
