// Sheets opened and closed through the embedding host give back what they took.

#include "tests/harness/benchmark.h"
#include "tests/harness/heap_blocks.h"
#include "tests/harness/sample_workspace.h"
#include "tests/plugout/plugout_fixture.h"

#include <array>

namespace kz::test {
namespace {

constexpr wchar_t kDocumentClass[] = L"KorvaneBenchDocument";

int CountThreadWindows()
{
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM counted) {
            auto& total = *reinterpret_cast<int*>(counted);
            ++total;
            EnumChildWindows(
                window, [](HWND, LPARAM inner) { return ++*reinterpret_cast<int*>(inner), TRUE; }, counted);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

class PlugOutSheets : public PlugOutHost {
protected:
    void SetUp() override
    {
        PlugOutHost::SetUp();
        m_shell->libraries->currentTarget = m_folder.Path(L"sample.kzt");
        m_shell->libraries->applicationName = L"sample";
        m_shell->libraries->applicationLibrary = m_sample.LibraryPath();
        const WNDCLASSW document{
            .lpfnWndProc = DefWindowProcW, .hInstance = GetModuleHandleW(nullptr), .lpszClassName = kDocumentClass};
        RegisterClassW(&document);
        Connect();
    }

    // The host makes a document window for the sheet, and closes it by destroying that window.
    void OpenAndClose()
    {
        const HWND document = CreateWindowW(kDocumentClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, m_top, nullptr,
                                            GetModuleHandleW(nullptr), nullptr);
        ComPtr<IKZVSX_SheetWindow> sheet;
        const embedding::Bstr url(L"window://?action=new");
        if (SUCCEEDED(m_server->OpenWindow(Handle(document), url.Get(), sheet.GetAddressOf())) && sheet) {
            sheet->put_VSWindow(m_window.Get());
            sheet->Attach(Handle(document));
            sheet->Size(600, 400);
            Pump();
            sheet->put_VSWindow(nullptr);
        } else {
            ADD_FAILURE() << "no sheet";
        }
        sheet = nullptr;
        DestroyWindow(document);
        Pump();
    }

    ScratchFolder m_folder;
    SampleWorkspace m_sample{m_folder};
};

TEST_F(PlugOutSheets, Leaks)
{
    const auto cycle = [this](int times, BlocksBySize& blocks) {
        for (int round = 0; round < times; ++round)
            OpenAndClose();
        blocks = BusyHeapBlocks();
        return std::array{CountThreadWindows(), CountGdiObjects(), static_cast<int>(TotalBlocks(blocks))};
    };
    BlocksBySize blocksBefore, blocksAfter;
    const auto before = cycle(20, blocksBefore);
    const auto after = cycle(100, blocksAfter);
    for (int kind = 0; const std::string name : {"windows", "GDI objects", "process heap blocks"}) {
        printf("%s: %d\n", name.c_str(), before[kind]);
        ReportAtMost(name + " left by 100 sheets through the host", after[kind] - before[kind], 0, "");
        ++kind;
    }
    if (after.back() > before.back())
        printf("grown: %s\n", GrownBlocks(blocksBefore, blocksAfter).c_str());
}

} // namespace
} // namespace kz::test
