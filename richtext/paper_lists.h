#pragma once

// The paper sizes and paper sources of the default printer, for the print settings and the page size.

#include <windows.h>

#include <string>
#include <vector>

namespace kz::rtc {

struct PaperEntry {
    std::wstring name;
    short code = 0; // the printer's paper or bin code; 0 for "Default"
};

// "Default" first, then each paper size the printer offers that has a name here.
std::vector<PaperEntry> PaperSizes(HINSTANCE module);
// "Default" first, then the printer's bins.
std::vector<PaperEntry> PaperSources(HINSTANCE module);
// The size of a paper of the default printer in twips; false when the printer does not offer it.
bool PaperSizeTwips(int code, int& width, int& height);

} // namespace kz::rtc
