#include "kz/ravelin/control.h"
#include "painters/structure/structure_resources.h"
#include "support/clipboard.h"
#include "support/text.h"
#include "tests/painters/painter_fixture.h"

namespace kz::test {
namespace {

using Texts = std::vector<std::wstring>;

class StructurePainter : public PainterTest {
protected:
    void Open(const std::wstring& name = L"")
    {
        Launch(cmd::StructurePainter, name.empty() ? EntryAction::New : EntryAction::Open, name);
        ide.Sheet(L"- Structure");
    }

    Control Grid() const { return ide.Sheet().OfClass(kRavelinControlClass); }
    POINT RowButton(int row) const { return Grid().ToScreen({10, 10 + 21 * row}); }

    // "type name comment" for each row, the entry row as its type alone.
    Texts Rows() const
    {
        const Control grid = Grid();
        Texts rows(grid.Send(rvm::GetRowCount));
        ide.Run([&](tagThis*) {
            for (int row = 0; std::wstring & text : rows) {
                ++row;
                for (const int column : {1, 2, 3}) {
                    wchar_t item[100];
                    rve_GetItemString(grid, row, column, item, std::size(item));
                    text = Trim(text + L' ' + item);
                }
            }
        });
        return rows;
    }

    std::wstring Stored(const std::wstring& name) const
    {
        ide.Settle();
        return s_workspace->Read(name + L".srs");
    }
};

TEST_F(StructurePainter, MembersAreTypedSavedAndShownAgain)
{
    Open();
    Press(VK_TAB, {VK_SHIFT});
    Type(L"int\tcount\n");
    ide.Command(cmd::SaveStructure);
    PainterDriver::AnswerSaveDialog(L"s_a");
    EXPECT_EQ(Stored(L"s_a"), L"global type s_a from structure\r\n\tinteger\t\tcount\r\nend type\r\n");

    Press(VK_TAB, {VK_SHIFT});
    Type(L"decimal {2}\tprices[3]\t\"net\" ~ gross\t");
    SaveScreenshot(L"structure-painter");
    Press('S', {VK_CONTROL});
    ide.Command(cmd::CloseStructure);
    EXPECT_BECOMES(ide.Sheets().size(), 0u);
    Open(L"s_a");
    EXPECT_EQ(Rows(), (Texts{L"integer count", L"decimal { 2 } prices[3] \"net\" ~ gross", L"decimal { 2 }"}));
}

TEST_F(StructurePainter, NothingIsSavedWithTwoEqualNamesOrAnUnknownType)
{
    const std::wstring source = L"global type s_b from structure\r\n\tlong\t\tsame\r\nend type\r\n";
    s_workspace->Write(L"s_b.srs", source);
    Open(L"s_b");
    Type(L"same\n");
    ide.Command(cmd::SaveStructure);
    EXPECT_CONTAINS(ide.Frame().AllText(), L"Duplicate variable name.");

    Type(L"other");
    Press(VK_TAB, {VK_SHIFT});
    Type(L"nonsense\n");
    ide.Command(cmd::SaveStructure);
    EXPECT_EQ(Stored(L"s_b"), source);
    EXPECT_CONTAINS(ide.Sheet().Text(), L"s_b *");
}

TEST_F(StructurePainter, AStructureIsSavedBeforeItIsPrintedAndServesScripts)
{
    Open();
    Type(L"label\n");
    ide.Command(cmd::PrintStructure);
    AnswerDialog(L"must be saved prior to printing");
    PainterDriver::AnswerSaveDialog(L"s_used");
    AnswerDialog(L"not installed");

    s_workspace->Write(
        L"w_user.srw",
        WindowSource(L"w_user", L"event open;s_used used\nused.label = 'Used'\nTitle = used.label\nend event\n"));
    s_workspace->Write(L"sample.sra", ApplicationSource(L"event open;Open(w_user)\nend event\n"));
    ide.Command(cmd::Run);
    WaitForWindow(L"Used").Post(WM_CLOSE);
    EXPECT_EVENTUALLY(!IsIconic(ide.Frame()));
}

TEST_F(StructurePainter, RowsAreCopiedPastedDraggedAndUndone)
{
    Open();
    Type(L"one\ntwo\n");
    const Texts start{L"string one", L"string two", L"string"};
    ClickAt(RowButton(1));
    ide.Command(cmd::Copy);
    EXPECT_EQ(Clipboard(nullptr).GetText(RegisterClipboardFormatW(L"STRUCTURECLIP170")), L"string\tone\t\t");
    ide.Command(cmd::Paste);
    EXPECT_EQ(Rows(), (Texts{L"string one", L"string two", L"string one", L"string"}));
    ide.Command(cmd::Undo);

    Drag(RowButton(2), RowButton(1));
    EXPECT_EQ(Rows(), (Texts{L"string two", L"string one", L"string"}));
    ClickAt(RowButton(2));
    ide.Command(cmd::InsertRow);
    Type(L"between\n");
    EXPECT_EQ(Rows(), (Texts{L"string two", L"string between", L"string", L"string one"}));
    for (int step = 0; step < 3; ++step)
        ide.Command(cmd::Undo);
    EXPECT_EQ(Rows(), start);
}

TEST_F(StructurePainter, ANestedStructureSurvivesDeleteAndUndoAndABadName)
{
    const PainterDriver painter = OpenWindow();
    painter.Command(cmd::ViewStructureList);
    painter.Command(cmd::InsertStructure);
    Type(L"str_line\tdecimal\tamount\tin cents\t");
    const Texts members{L"decimal amount in cents", L"decimal"};
    SaveScreenshot(L"structure-nested");

    painter.Command(cmd::DeleteStructure);
    EXPECT_EQ(Rows(), Texts{L"string"});
    painter.Command(cmd::Undo);
    EXPECT_EQ(Rows(), members);

    const auto rename = [&](const std::wstring& name) {
        painter.Sheet()
            .OfClass(L"CKZWS_StructureView")
            .Find(L"the name field",
                  [](const Control& field) { return field.ClassName() == WC_EDITW && field.Text() == L"str_line"; })
            .Click();
        painter.Command(cmd::SelectAll);
        Type(name + L'\t');
    };
    rename(L"w_main");
    rename(L"str_row");
    const std::wstring source = SaveAs(L"w_structured");
    EXPECT_CONTAINS(source,
                    L"type str_row from structure\r\n\tdecimal\t\tamount\t\tdescriptor \"comment\" = \"in cents\"\r\n");
    EXPECT_EQ(source.find(L"str_line"), source.npos);
    painter.Close();

    const PainterDriver reopened = OpenWindow(L"w_structured");
    reopened.Command(cmd::ViewStructureList);
    reopened.Pane(L"Structure List").OfClass(WC_LISTVIEWW).Select(L"str_row");
    reopened.Command(cmd::Cut);
    reopened.Command(cmd::Paste);
    EXPECT_EQ(Rows(), members);
}

} // namespace
} // namespace kz::test
