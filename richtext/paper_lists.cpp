/*
 * Asks the default printer for its papers and bins and turns the answers into lists of names and
 * codes, or into one paper's size in twips. The printer is looked up afresh on each call and
 * nothing is kept in between. Without a printer the lists hold just their default entry, with code
 * 0, and the size lookup fails.
 */
#include "richtext/paper_lists.h"
#include "richtext/resource.h"

#include <algorithm>

namespace kz::rtc {

namespace {

constexpr int kLastNamedPaper = 118;

std::wstring DefaultPrinter()
{
    wchar_t name[256];
    DWORD size = 256;
    return GetDefaultPrinterW(name, &size) ? std::wstring(name) : std::wstring();
}

std::wstring Text(HINSTANCE module, UINT id)
{
    wchar_t text[128] = {};
    LoadStringW(module, id, text, 128);
    return text;
}

// The first call gets the count, the second fills the items. Item must have the exact size of the
// capability's element, or the printer's data would overrun the vector.
template <typename Item>
std::vector<Item> Capability(const std::wstring& printer, WORD capability)
{
    const int count =
        printer.empty() ? -1 : DeviceCapabilitiesW(printer.c_str(), nullptr, capability, nullptr, nullptr);
    if (count <= 0)
        return {};
    std::vector<Item> items(static_cast<size_t>(count));
    DeviceCapabilitiesW(printer.c_str(), nullptr, capability, reinterpret_cast<LPWSTR>(items.data()), nullptr);
    return items;
}

} // namespace

std::vector<PaperEntry> PaperSizes(HINSTANCE module)
{
    std::vector<PaperEntry> list{{Text(module, IDS_RTC_DEFAULT), 0}};
    for (const WORD code : Capability<WORD>(DefaultPrinter(), DC_PAPERS)) {
        if (code < 1 || code > kLastNamedPaper)
            continue;
        std::wstring name = Text(module, IDS_RTC_PAPER_BASE + code);
        if (!name.empty())
            list.push_back({std::move(name), static_cast<short>(code)});
    }
    return list;
}

std::vector<PaperEntry> PaperSources(HINSTANCE module)
{
    std::vector<PaperEntry> list{{Text(module, IDS_RTC_DEFAULT), 0}};
    const std::wstring printer = DefaultPrinter();
    const auto bins = Capability<WORD>(printer, DC_BINS);
    struct Name {
        wchar_t text[24];
    };
    const auto names = Capability<Name>(printer, DC_BINNAMES);
    // A bin name that fills all 24 characters has no terminator, hence the bounded length.
    for (size_t index = 0; index < bins.size(); ++index)
        list.push_back({index < names.size() ? std::wstring(names[index].text, wcsnlen(names[index].text, 24)) : L"",
                        static_cast<short>(bins[index])});
    return list;
}

bool PaperSizeTwips(int code, int& width, int& height)
{
    const std::wstring printer = DefaultPrinter();
    const auto codes = Capability<WORD>(printer, DC_PAPERS);
    const auto sizes = Capability<POINT>(printer, DC_PAPERSIZE);
    const auto found = std::find(codes.begin(), codes.end(), static_cast<WORD>(code));
    // The two lists run in parallel: a paper's size stands at the index of its code.
    const auto at = static_cast<size_t>(found - codes.begin());
    if (found == codes.end() || at >= sizes.size() || sizes[at].x <= 0 || sizes[at].y <= 0)
        return false;
    // Tenths of a millimetre, as thousandths of a centimetre, to twips.
    width = static_cast<int>(sizes[at].x * 10 * 0.3937 * 1.44 + 0.5);
    height = static_cast<int>(sizes[at].y * 10 * 0.3937 * 1.44 + 0.5);
    return true;
}

} // namespace kz::rtc
