#include "kz/shell/entry.h"
#include "tests/painters/surface/surface_fixture.h"

namespace kz::test {
namespace {

using StyleBar = SurfaceTest;

TEST_F(StyleBar, ABorderChosenForSeveralControlsIsOneStep)
{
    const PainterDriver painter = NewWindowWithTwoTexts();
    painter.Command(cmd::BorderLowered);
    EXPECT_EQ(UndoText(), L"&Undo Property Change");
    painter.Command(cmd::Undo);
    EXPECT_EQ(UndoText(), L"&Undo Control Add");
    // A static text has no resizable border; the window takes it.
    painter.Command(cmd::BorderResize);
    painter.Command(cmd::BorderLowered);

    const std::wstring source = SaveAs(L"w_lowered");
    for (const wchar_t* text : {L"st_1", L"st_2"}) {
        const std::wstring declaration = Declaration(source, text);
        EXPECT_CONTAINS(declaration, L"BorderStyle = Lowered!");
        EXPECT_EQ(declaration.find(L"Resizable"), declaration.npos) << declaration;
    }

    painter.ClickSurface(kEmpty);
    painter.Command(cmd::BorderNone);
    std::wstring window = Declaration(Save(L"w_lowered"), L"w_lowered");
    EXPECT_EQ(window.find(L"Resizable"), window.npos) << window;
    EXPECT_CONTAINS(window, L"boolean Border = false");
    painter.Command(cmd::BorderResize);
    window = Declaration(Save(L"w_lowered"), L"w_lowered");
    EXPECT_CONTAINS(window, L"boolean Resizable = true");
    EXPECT_EQ(window.find(L"Border"), window.npos) << window;
}

// With nothing selected the style bar's font goes to the object being painted: here the command button that is the
// whole user object.
TEST_F(StyleBar, AFontChosenWithNothingSelectedGoesToThePaintedObject)
{
    const PainterDriver painter = NewStandardVisualUserObject(ide, L"commandbutton");
    ide.Command(cmd::StyleItalic);
    EXPECT_EQ(UndoText(), L"&Undo Property Change");
    painter.Command(cmd::SaveObject);
    painter.AnswerSaveDialog(L"u_italic");
    ide.Sheet(L"u_italic");
    EXPECT_CONTAINS(s_workspace->Read(L"u_italic.sru"), L"Italic = true");
}

// The style bar's boxes say what they are where the mouse rests, as its buttons do: a combo box's edit field too.
TEST_F(StyleBar, ItsBoxesShowTheirTips)
{
    NewWindow();
    HWND last = nullptr;
    for (const auto& [command, tip] :
         {std::pair{cmd::StyleFontName, L"Font Name"}, {cmd::StyleFontSize, L"Font Size"}}) {
        const POINT at = ide.Frame().Item(command).Center();
        MoveMouseTo(at);
        MoveMouseTo({at.x + 2, at.y});
        last = WindowFromPoint(at);
        EXPECT_BECOMES(ShownTip(last), tip);
    }
    MoveMouseTo(ide.Frame().Center());
    EXPECT_BECOMES(ShownTip(last), L"");
}

} // namespace
} // namespace kz::test
