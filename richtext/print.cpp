// Printing: the document's pages, the same as the screen shows them, onto a printer device context.

#include "richtext/exports_internal.h"
#include "richtext/resource.h"

#include <winspool.h>

using namespace kz;
using namespace kz::rtc;

namespace {

bool g_cancel = false;

// "2-3,5": pages and ranges of pages; what is read before a mistake counts.
std::vector<std::pair<int, int>> ReadPages(const std::wstring& text)
{
    std::vector<std::pair<int, int>> pages;
    size_t at = 0;
    auto skip = [&] {
        while (at < text.size() && text[at] == L' ')
            ++at;
    };
    auto number = [&](int& value) {
        skip();
        if (at >= text.size() || !iswdigit(text[at]))
            return false;
        value = 0;
        while (at < text.size() && iswdigit(text[at]))
            value = value * 10 + (text[at++] - L'0');
        return true;
    };
    int from = 0;
    while (number(from)) {
        skip();
        int to = from;
        if (at < text.size() && text[at] == L'-') {
            ++at;
            if (!number(to))
                break;
            skip();
            if (at < text.size() && text[at] != L',') {
                break;
            }
        }
        pages.emplace_back(from, to);
        if (at < text.size() && text[at] == L',')
            ++at;
    }
    return pages;
}

} // namespace

BOOL __stdcall RTC_PrtAbortProc(HDC, int)
{
    MSG message;
    while (!g_cancel && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            g_cancel = true;
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return !g_cancel;
}

int RTC_Print(HWND window, HDC given, const tagRTCPrintSettings* block, int silent)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    PrintSettings settings = instance->print;
    bool inJob = false;
    if (block) {
        settings.range = block->range ? block->range : L"";
        settings.documentName = block->documentName ? block->documentName : L"";
        settings.copies = block->copies;
        settings.collate = block->collate;
        settings.options[1] = block->parity;
        inJob = given && block->options[0];
    }
    HDC dc = given;
    bool own = false;
    if (!dc) {
        wchar_t name[256];
        DWORD size = 256;
        if (!GetDefaultPrinterW(name, &size))
            return -1;
        dc = CreateDCW(L"WINSPOOL", name, nullptr, nullptr);
        own = true;
        if (!dc)
            return -1;
    }
    instance->printing = true;
    g_cancel = false;
    SetAbortProc(dc, RTC_PrtAbortProc);
    const std::wstring document = settings.documentName.empty() ? L"RichTextDocument" : settings.documentName;
    DOCINFOW info{sizeof info, document.c_str()};
    // A job that cannot start prints nothing and says so.
    if (!inJob && StartDocW(dc, &info) <= 0) {
        if (own)
            DeleteDC(dc);
        instance->printing = false;
        return -1;
    }
    const auto pages = ReadPages(settings.range);
    const int copies = std::max<int>(1, settings.copies);
    const int documentRepeats = settings.collate ? copies : 1;
    const int pageRepeats = settings.collate ? 1 : copies;
    int result = 1;
    for (int repeat = 0; repeat < documentRepeats && !g_cancel; ++repeat) {
        // The window can go while messages are pumped between pages: stop then.
        if (!IsWindow(window) || !WithText(window))
            break;
        const int total = RTC_PageCount(window);
        for (int page = 1; page <= total && !g_cancel; ++page) {
            const int parity = block ? block->parity : 0;
            if ((parity == 1 && page % 2) || (parity == 2 && page % 2 == 0))
                continue;
            if (!pages.empty() && std::none_of(pages.begin(), pages.end(), [&](auto range) {
                    return range.first <= page && page <= range.second;
                }))
                continue;
            for (int copy = 0; copy < pageRepeats && !g_cancel; ++copy) {
                if (!IsWindow(window) || !WithText(window)) {
                    g_cancel = true;
                    break;
                }
                instance->print_page = page;
                if (!inJob && StartPage(dc) <= 0) {
                    g_cancel = true;
                    result = -1;
                    break;
                }
                CKZTxText& text = instance->text_ctl->text;
                text.PutInt(L"PrintDevice", static_cast<int>(reinterpret_cast<INT_PTR>(dc)), VT_I4);
                text.CallInt(L"PrintPage", {page}, 0, VT_I2);
                if (!inJob)
                    EndPage(dc);
                RTC_PrtAbortProc(dc, 0);
            }
        }
    }
    if (!inJob) {
        if (g_cancel)
            AbortDoc(dc);
        else
            EndDoc(dc);
    }
    if (own)
        DeleteDC(dc);
    if (IsWindow(window))
        if (tagRTCInstance* still = InstanceOf(window))
            still->printing = false;
    (void)silent;
    return result;
}
