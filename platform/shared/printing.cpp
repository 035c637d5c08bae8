#include "kz/shared/printing.h"

#include "kz/shared/memory.h"
#include "platform/shared/default_printer.h"
#include "support/handles.h"
#include "support/text.h"

#include <commdlg.h>
#include <winspool.h>

namespace kz {
namespace {

constexpr int kTabColumns = 4;

// The user's choice of printer, kept between jobs.
PRINTDLGW g_printer{sizeof g_printer};

UniqueDC OpenChosenPrinter()
{
    if (!g_printer.hDevNames) {
        g_printer.Flags = PD_RETURNDEFAULT;
        if (!PrintDlgW(&g_printer) || !g_printer.hDevNames)
            return nullptr;
    }
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(g_printer.hDevNames));
    const auto* mode = static_cast<const DEVMODEW*>(GlobalLock(g_printer.hDevMode));
    UniqueDC printer(CreateDCW(nullptr, reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset, nullptr, mode));
    GlobalUnlock(g_printer.hDevMode);
    GlobalUnlock(g_printer.hDevNames);
    return printer;
}

// Null for null.
HGLOBAL Duplicate(HGLOBAL block)
{
    const SIZE_T size = block ? GlobalSize(block) : 0;
    const HGLOBAL copy = size ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
    if (!copy)
        return nullptr;
    memcpy(GlobalLock(copy), GlobalLock(block), size);
    GlobalUnlock(block);
    GlobalUnlock(copy);
    return copy;
}

void Free(HGLOBAL& block)
{
    if (block)
        GlobalFree(std::exchange(block, nullptr));
}

} // namespace

struct PrinterCopy {
    HGLOBAL names;
    HGLOBAL mode;
};

struct PrintJob {
public:
    explicit PrintJob(UniqueDC printer) : m_printer(std::move(printer))
    {
        const int marginX = GetDeviceCaps(DC(), LOGPIXELSX) / 2;
        const int marginY = GetDeviceCaps(DC(), LOGPIXELSY) / 2;
        m_page = {marginX, marginY, GetDeviceCaps(DC(), HORZRES) - marginX, GetDeviceCaps(DC(), VERTRES) - marginY};
        m_at = {m_page.left, m_page.top};
        SelectFont(L"Courier New", 10, FW_NORMAL, false, RGB(0, 0, 0));
    }

    void SelectFont(const wchar_t* face, int points, int weight, bool italic, COLORREF color)
    {
        LOGFONTW description{.lfHeight = -MulDiv(points, GetDeviceCaps(DC(), LOGPIXELSY), 72),
                             .lfWeight = weight,
                             .lfItalic = italic,
                             .lfCharSet = DEFAULT_CHARSET};
        CopyText(description.lfFaceName, face);
        UniqueFont font(CreateFontIndirectW(&description));
        SelectObject(DC(), font.get());
        m_font = std::move(font);
        SetTextColor(DC(), color);
        GetTextMetricsW(DC(), &m_metrics);
    }

    bool Print(std::wstring_view text)
    {
        while (!text.empty() && !m_failed) {
            const size_t run = std::min(text.find_first_of(L"\r\n\t"), text.size());
            text.remove_prefix(run > 0 ? PrintWhatFits(text.substr(0, run)) : Control(text.front()));
        }
        return !m_failed;
    }

    bool Finish()
    {
        EndOpenPage();
        return (m_failed ? AbortDoc(DC()) : EndDoc(DC())) > 0 && !m_failed;
    }

private:
    HDC DC() const { return m_printer.get(); }

    size_t PrintWhatFits(std::wstring_view run)
    {
        int count = 0;
        SIZE size{};
        GetTextExtentExPointW(DC(), run.data(), static_cast<int>(run.size()), std::max(m_page.right - m_at.x, 0L),
                              &count, nullptr, &size);
        if (count == 0 && m_at.x == m_page.left)
            count = 1;
        if (!std::exchange(m_pageOpen, true))
            m_failed = StartPage(DC()) <= 0;
        TextOutW(DC(), m_at.x, m_at.y, run.data(), count);
        m_at.x += size.cx;
        if (static_cast<size_t>(count) < run.size())
            NewLine();
        return count;
    }

    size_t Control(wchar_t character)
    {
        const LONG tab = std::max(kTabColumns * m_metrics.tmAveCharWidth, 1L);
        if (character == L'\t')
            m_at.x += tab - (m_at.x - m_page.left) % tab;
        else if (character == L'\n')
            NewLine();
        return 1;
    }

    void NewLine()
    {
        m_at = {m_page.left, m_at.y + m_metrics.tmHeight};
        if (m_at.y + m_metrics.tmHeight > m_page.bottom) {
            EndOpenPage();
            m_at.y = m_page.top;
        }
    }

    void EndOpenPage()
    {
        if (std::exchange(m_pageOpen, false) && EndPage(DC()) <= 0)
            m_failed = true;
    }

    UniqueFont m_font;
    UniqueDC m_printer;
    TEXTMETRICW m_metrics{};
    RECT m_page{};
    POINT m_at{};
    bool m_pageOpen = false;
    bool m_failed = false;
};

UniqueDC DefaultPrinter()
{
    wchar_t name[MAX_PATH];
    DWORD size = MAX_PATH;
    return UniqueDC(GetDefaultPrinterW(name, &size) ? CreateICW(nullptr, name, nullptr, nullptr) : nullptr);
}

KZ_API PrintJob* shr_PrintOpen(HWND owner, const wchar_t* documentName)
{
    UniqueDC printer = OpenChosenPrinter();
    if (!printer) {
        MessageBoxW(owner, L"No printer is available.", L"Print", MB_ICONEXCLAMATION);
        return nullptr;
    }
    const DOCINFOW document{sizeof document, documentName ? documentName : L"Korvane"};
    return StartDocW(printer.get(), &document) > 0 ? new PrintJob(std::move(printer)) : nullptr;
}

KZ_API void shr_PrintSelectFont(PrintJob* job, const wchar_t* face, int points, int weight, BOOL italic, COLORREF color)
{
    if (job)
        job->SelectFont(OrEmpty(face), points, weight, italic, color);
}

KZ_API BOOL shr_PrintText(PrintJob* job, const wchar_t* text)
{
    return job && job->Print(OrEmpty(text));
}

KZ_API BOOL shr_PrintClose(PrintJob* job)
{
    return job && std::unique_ptr<PrintJob>(job)->Finish();
}

KZ_API PrinterCopy* shr_PrinterGetDevMode(Heap* heap)
{
    auto* copy = static_cast<PrinterCopy*>(shr_MemAlloc(heap, sizeof(PrinterCopy)));
    if (copy)
        *copy = {Duplicate(g_printer.hDevNames), Duplicate(g_printer.hDevMode)};
    return copy;
}

KZ_API void shr_RunStateFree(PrinterCopy* copy)
{
    if (!copy)
        return;
    Free(g_printer.hDevNames);
    Free(g_printer.hDevMode);
    g_printer.hDevNames = std::exchange(copy->names, nullptr);
    g_printer.hDevMode = std::exchange(copy->mode, nullptr);
}

KZ_API BOOL shr_PrinterSetup(HWND owner)
{
    g_printer.hwndOwner = owner;
    g_printer.Flags = PD_PRINTSETUP;
    return PrintDlgW(&g_printer);
}

} // namespace kz
