// Printing where Wine finds no printer at all: CTest runs this program with the queue out of reach.
#include "kz/painters/reports.h"
#include "kz/shared/printing.h"
#include "kz/shared/profile.h"
#include "kz/shell/entry.h"
#include "support/encoding.h"
#include "support/path.h"
#include "tests/harness/control.h"
#include "tests/harness/ide.h"
#include "tests/harness/input.h"
#include "tests/harness/sample_workspace.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

TEST(PrintLayerWithoutPrinter, OpeningAJobFails)
{
    wchar_t name[256] = L"";
    EXPECT_FALSE(shr_PrinterGetDefault(name, 256)) << ToUtf8(name);
    EXPECT_EQ(shr_PrintOpen(nullptr, L"Nowhere"), nullptr);
}

HostedIde& SharedIde()
{
    return HostedIde::Shared([&](HostedIde& hosted) {
        shr_ProfilePutString(L"kz", L"StartDialog", L"0");
        const SampleWorkspace sample(hosted.Folder());
        sample.Write(L"w_main.srw", WindowSource(L"w_main", L"", L"event clicked;Close(Parent)\nend event\n"));
        sample.Build();
        return sample.ArgumentsToOpen(L"w_main.srw");
    });
}

// File > Print, from the keyboard, says so and leaves the painter as it was.
TEST(PainterPrintWithoutPrinter, FilePrintSaysStartPrintFailed)
{
    HostedIde& ide = SharedIde();
    const Control sheet = ide.Sheet(L"w_main");
    SetForegroundWindow(ide.Frame());
    ide.Settle();
    Press('F', {VK_MENU});
    Press('P');
    const std::wstring said = AnswerDialog(L"Start print failed - check the printer");
    EXPECT_NE(said.find(L"Start print failed - check the printer"), std::wstring::npos) << ToUtf8(said);
    ide.Settle();
    EXPECT_TRUE(IsWindow(sheet)) << "the painter closed";
    EXPECT_TRUE(ide.Frame().IsEnabled()) << "the frame stayed disabled";
}

// The file editor's Print says so too, and its text stays.
TEST(PainterPrintWithoutPrinter, TheFileEditorsPrintSaysStartPrintFailed)
{
    HostedIde& ide = SharedIde();
    const std::wstring file = ide.Folder().Write(L"print.txt", "some text");
    ide.Run([&](tagThis* context) {
        KZ_SysPainterCmd(context, cmd::FileEditor, 0,
                         KZ_EntryCreate(context, cmd::FileEditor, EntryAction::File, file.c_str(), L""));
    });
    const Control sheet = ide.Sheet(L"File Editor");
    ide.Command(cmd::Print);
    AnswerDialog(L"Start print failed - check the printer");
    ide.Settle();
    EXPECT_EQ(sheet.Text(), FullPath(file) + L" - File Editor");
    sheet.Post(WM_CLOSE);
    EXPECT_EVENTUALLY(!IsWindow(sheet));
}

} // namespace
} // namespace kz::test
