#include "painters/formpainter/object_edits.h"

#include "painters/formpainter/form_text.h"

#include <gtest/gtest.h>

namespace kz::form {
namespace {

TEST(ObjectEdits, PlacesSizesAndStylesAreTabSeparatedAssignments)
{
    using namespace object_kind;
    const struct {
        std::wstring statement;
        const wchar_t* expected;
    } cases[] = {
        {MoveStatement(L"t", Text, {5, 6}, {}), L"t.x='5'\tt.y='6'"},
        {MoveStatement(L"l", Line, {5, 6}, {40, 50}), L"l.x1='5'\tl.x2='40'\tl.y1='6'\tl.y2='50'"},
        {ResizeStatement(L"c", Column, {1, 2, 30, 40}), L"c.x='1'\tc.y='2'\tc.width='30'\tc.height='40'"},
        {ResizeStatement(L"l", Line, {1, 2, 30, 40}), L"l.x1='1'\tl.x2='30'\tl.y1='2'\tl.y2='40'"},
        {BorderStatement(L"c", 2), L"c.border='2'"},
        {LineStyleStatement(L"r", 2, 3), L"r.pen.style='2'\tr.pen.width='3'"},
        {InvertStatement(L"p", true), L"p.invert='1'"},
        {AlignmentStatement(L"t", 2), L"t.alignment='2'"},
        {AlignmentStatement(L"t", 7), L"t.alignment='0'"},
        {TabOrderStatement({{L"a", 10}, {L"b", 5}}), L"a.tabsequence=10\tb.tabsequence=5\t"},
        {ToggleStatement(L"c.criteria.required", L"Yes"), L"c.criteria.required=no"},
        {ToggleStatement(L"c.criteria.required", L"no"), L"c.criteria.required=yes"},
        {ToggleStatement(L"c.criteria.required", L""), L"c.criteria.required=yes"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.statement, row.expected);
}

TEST(ObjectEdits, ColoursByKindWithTransparencyAndTheHatch)
{
    using namespace object_kind;
    const ObjectColors plain{.text = 255, .back = 65280, .pen = 1, .brush = 2, .hatch = kSolidHatch};
    ObjectColors clear = plain;
    clear.back = kTransparent | 65280;
    ObjectColors hatched = plain;
    hatched.hatch = 3;
    hatched.brush = kTransparent;
    EXPECT_EQ(ColorStatement(L"c", Column, plain), L"c.color='255'\tc.background.mode='0'\tc.background.color='65280'");
    EXPECT_EQ(ColorStatement(L"t", Text, clear),
              L"t.color='255'\tt.background.mode='1'\tt.background.color='553648127'");
    EXPECT_EQ(ColorStatement(L"l", Line, plain), L"l.pen.color='1'");
    // A solid shape shows its brush and has its pen behind; a hatched one draws its hatch in the pen's colour.
    EXPECT_EQ(ColorStatement(L"r", Rectangle, plain), L"r.pen.color='1'\tr.brush.color='2'\tr.background.color='1'");
    EXPECT_EQ(ColorStatement(L"o", Oval, hatched),
              L"o.pen.color='1'\to.brush.color='1'\to.background.color='553648127'");
    EXPECT_EQ(ColorStatement(L"p", Picture, plain), L"");
    EXPECT_EQ(GridBandColorStatement(Column, 65280), L"ravelin.detail.color='65280'\travelin.color=65280");
    EXPECT_EQ(GridBandColorStatement(Text, 65280), L"ravelin.header.color='65280'");
    EXPECT_EQ(GridBandColorStatement(Column, clear.back), L"");

    const int hatches[] = {6, 0, 2, 4, 1, 3, 5};
    for (int fill = 0; fill < 7; ++fill)
        EXPECT_EQ(HatchOfFill(fill), hatches[fill]) << fill;
    EXPECT_EQ(HatchOfFill(7), -1);
    EXPECT_EQ(FillStatement(L"r", 6, 1, 2), L"r.brush.hatch='6'\tr.brush.color='2'\tr.background.color='1'");
    EXPECT_EQ(FillStatement(L"r", 0, 1, 2), L"r.brush.hatch='0'\tr.brush.color='1'\tr.background.color='2'");
}

TEST(ObjectEdits, TextsAndFilesAreQuotedSoThatTheEngineReadsThemBackAsTheyStand)
{
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"It's", L"t.text='It~'s'"},
        {L"", L"t.text=''"},
        {L"a~", L"t.text='a~~'"},
        // A tilde inside the text is doubled too: single, the engine would take it for an escape and drop it.
        {L"a~nb", L"t.text='a~~nb'"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(TextStatement(L"t", row.text), row.expected) << row.text;
    EXPECT_EQ(PictureStatement(L"p", L"C:\\a'b.bmp"), L"p.filename='C:\\a~'b.bmp'");
}

TEST(ObjectEdits, AFontIsWrittenWithFamilyAndPitchApart)
{
    LOGFONTW font{};
    wcscpy(font.lfFaceName, L"Arial");
    font.lfHeight = -13;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfPitchAndFamily = FF_SWISS | VARIABLE_PITCH;
    EXPECT_EQ(FontStatement(L"c", font),
              L"c.font.face='Arial'\tc.font.charset='0'\tc.font.height='-13'\tc.font.italic='1'\tc.font.family='32'\t"
              L"c.font.pitch='2'\tc.font.weight='700'\tc.font.underline='0'\tc.font.strikethrough='0'");
}

TEST(ObjectEdits, AColumnsEditStyleIsKnownByItsName)
{
    const struct {
        const wchar_t* described;
        int code;
        bool overrideEdit;
        bool required;
    } cases[] = {
        {L"ddlb\nno\nno", 2, false, false}, {L"editmask\nyes\nno", 32, true, false},
        {L"Edit\nno\nYes", 1, false, true}, {L"ddrv\nno\nno", 16, false, false},
        {L"dropdown", 16, false, false},    {L"checkbox\ny\ny", 4, true, true},
        {L"radiobuttons", 8, false, false}, {L"inkedit", 64, false, false},
        {L"xyz\nyes\nyes", 0, true, true},  {L"", 0, false, false},
    };
    for (const auto& row : cases) {
        const ColumnEdit edit = ReadColumnEdit(row.described);
        EXPECT_EQ(edit.code, row.code) << row.described;
        EXPECT_EQ(edit.overrideEdit, row.overrideEdit) << row.described;
        EXPECT_EQ(edit.required, row.required) << row.described;
    }
}

} // namespace
} // namespace kz::form
