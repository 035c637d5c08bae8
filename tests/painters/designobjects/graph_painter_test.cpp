// A graph in the window painter: its axes and texts in the properties view, undone, saved and read back.

#include "kz/devservices/view.h"
#include "kz/ravelin/graph.h"
#include "kz/shell/entry.h"
#include "painters/framework/framework_resources.h"
#include "support/text.h"
#include "tests/painters/painter_fixture.h"

namespace kz::test {
namespace {

using GraphPainter = PainterTest;

// The create event of the graph, as the saved source holds it.
std::wstring CreateEventOf(const std::wstring& source)
{
    const size_t start = source.find(L"on gr_1.create");
    const size_t end = start == source.npos ? source.npos : source.find(L"end on", start);
    return end == source.npos ? L"" : source.substr(start, end - start);
}

GraphSettings SettingsOf(const Control& graph)
{
    GraphSettings read;
    EXPECT_TRUE(rve_GraphGetSettings(graph, &read));
    return read;
}

// A choice is found by its first letter in the list that typing opens, and taken with Enter.
void Choose(const PainterDriver& painter, const std::wstring& label, const wchar_t* letter)
{
    // A row that is out of view may take the first click to come into it.
    painter.GoToProperty(label);
    painter.GoToProperty(label);
    Type(letter);
    Press(VK_RETURN);
    Settle(painter.Sheet());
}

TEST_F(GraphPainter, AxisAndTextSettingsAreUndoneSavedAsTheCreateEventAndReadBack)
{
    const std::wstring name = L"w_graph";
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolGraph, {40, 40});
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_1");
    EXPECT_EQ(painter.Property(L"Title"), L"(None)");
    EXPECT_EQ(painter.Property(L"Text Object"), L"Title");
    // Rows of an enumeration, and the parts of a font, take their choices from the runtime's enumerations.
    for (const auto& [row, shown] : {std::pair{L"ScaleType", L"Linear!"},
                                     {L"MajorTic", L"Outside!"},
                                     {L"MajorGridLine", L"Transparent!"},
                                     {L"FontCharSet", L"DefaultCharSet!"}})
        EXPECT_EQ(painter.Property(row), shown) << row;
    // The dividers of the descriptors head their rows; a key passes over them.
    for (const wchar_t* divider : {L"Scale", L"Major Divisions", L"Minor Divisions", L"Line Style"})
        EXPECT_EQ(painter.Property(divider), L"") << divider;

    painter.SetProperty(L"Label", L"Quarter \"Q\"");
    Choose(painter, L"Text Object", L"C");
    EXPECT_BECOMES(painter.Property(L"Text Object"), L"Category Axis Label");
    painter.GoToProperty(L"AutoSize");
    painter.GoToProperty(L"AutoSize");
    Type(L" "); // the size is typed once the text no longer takes it from the graph
    EXPECT_BECOMES(painter.Property(L"AutoSize"), L"false");
    painter.SetProperty(L"TextSize", L"12");
    painter.SetProperty(L"FaceName", L"Arial");
    // The display expression is taken as typed. A graph on a window has no data object whose rows an expression
    // could name: its dialog button leaves the expression as it is.
    painter.SetProperty(L"DisplayExpression", L"value");
    EXPECT_BECOMES(painter.Property(L"DisplayExpression"), L"value");
    painter.GoToProperty(L"DisplayExpression");
    Press(VK_RETURN, {VK_CONTROL});
    ide.Settle();
    EXPECT_FALSE(FindWindowW(nullptr, L"Graph Expression"));
    EXPECT_EQ(painter.Property(L"DisplayExpression"), L"value");
    Press(VK_ESCAPE);
    painter.SetProperty(L"DisplayExpression", L"upper(label)");
    EXPECT_BECOMES(painter.Property(L"DisplayExpression"), L"upper(label)");
    Choose(painter, L"MajorGridLine", L"C");
    // The lists of the line styles and of a text's alignments show a picture of each choice beside its name.
    for (const auto& [row, screenshot] :
         {std::pair{L"MajorGridLine", L"graph-line-styles"}, {L"Alignment", L"graph-alignments"}}) {
        painter.GoToProperty(row);
        painter.GoToProperty(row);
        Press(VK_F4);
        Settle(painter.Sheet());
        SaveScreenshot(screenshot);
        Press(VK_ESCAPE);
        Settle(painter.Sheet());
    }
    Choose(painter, L"GraphType", L"B");
    SaveScreenshot(L"graph-properties");

    // A change of a row of its own is one undo step, among those of the properties; redo brings them back.
    ExpectUndoneAndRedone(
        painter, {{L"MajorGridLine", L"Transparent!", L"Continuous!"}, {L"GraphType", L"ColGraph!", L"BarGraph!"}});

    painter.Command(cmd::Save);
    painter.AnswerSaveDialog(name);
    ide.Sheet(name);
    const std::wstring saved = Source(name);
    const std::wstring create = CreateEventOf(saved);
    EXPECT_CONTAINS(create, L"Category = create grAxis");
    EXPECT_CONTAINS(create, L"Category.Label=\"Quarter ~\"Q~\"\"");
    EXPECT_CONTAINS(create, L"Category.LabelDispAttr.TextSize=-12");
    EXPECT_CONTAINS(create, L"Category.LabelDispAttr.FaceName=\"Arial\"");
    EXPECT_CONTAINS(create, L"Category.LabelDispAttr.DisplayExpression=\"upper(label)\"");
    EXPECT_CONTAINS(create, L"Category.MajorGridLine=Continuous!");
    EXPECT_EQ(create.find(L"TitleDispAttr."), create.npos) << create; // the title keeps its defaults
    EXPECT_CONTAINS(saved, L"on gr_1.destroy");
    EXPECT_CONTAINS(saved, L"BarGraph!");
    painter.Close();

    const PainterDriver reopened = OpenWindow(name);
    EXPECT_EVENTUALLY(!reopened.Sheet().AllOfClass(kRavelinGraphClass).empty());
    const Control graph = reopened.Sheet().OfClass(kRavelinGraphClass);
    graph.Click();
    EXPECT_BECOMES(reopened.Property(L"Label"), L"Quarter \"Q\"");
    EXPECT_EQ(reopened.Property(L"MajorGridLine"), L"Continuous!");
    Choose(reopened, L"Text Object", L"C");
    EXPECT_BECOMES(reopened.Property(L"TextSize"), L"12");
    EXPECT_EQ(reopened.Property(L"FaceName"), L"Arial");
    GraphSettings settings;
    ASSERT_TRUE(rve_GraphGetSettings(graph, &settings));
    EXPECT_EQ(settings.type, GraphType::BarGraph);
    reopened.Command(cmd::Save);
    EXPECT_EQ(Source(name), saved);
    reopened.Close();
}

// A copy of a graph takes its axes and texts, which are no properties of the control, and keeps them when saved.
TEST_F(GraphPainter, ADuplicatedGraphKeepsTheAxesAndTextsOfItsSource)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolGraph, {40, 40});
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_1");
    painter.SetProperty(L"Label", L"Region");
    painter.Sheet().OfClass(kRavelinGraphClass).Click(); // the layout view duplicates
    painter.Command(cmd::Duplicate);
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_2");
    EXPECT_BECOMES(painter.Property(L"Label"), L"Region");
    const auto graphs = painter.Sheet().AllOfClass(kRavelinGraphClass);
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(SettingsOf(graphs.front()).Axis(GraphAxisKind::Category).label,
              SettingsOf(graphs.back()).Axis(GraphAxisKind::Category).label);

    painter.Command(cmd::Save);
    painter.AnswerSaveDialog(L"w_graphs");
    ide.Sheet(L"w_graphs");
    const std::wstring saved = Source(L"w_graphs");
    const size_t second = saved.find(L"on gr_2.create");
    ASSERT_NE(second, saved.npos) << saved;
    EXPECT_CONTAINS(saved.substr(second, saved.find(L"end on", second) - second), L"Category.Label=\"Region\"");
    painter.Close();
}

// A new graph is a column graph with the usual title, legend, sorts and view of depth; its window is made with the
// spacing of -1, which draws the usual gap, while the Spacing property shows 100.
TEST_F(GraphPainter, ANewGraphStartsWithItsDefaults)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolGraph, {40, 40});
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_1");
    for (const auto& [row, shown] : {std::pair{L"GraphType", L"ColGraph!"},
                                     {L"Title", L"(None)"},
                                     {L"Legend", L"AtBottom!"},
                                     {L"SeriesSort", L"Ascending!"},
                                     {L"CategorySort", L"Ascending!"},
                                     {L"OverlapPercent", L"0"},
                                     {L"Spacing", L"100"},
                                     {L"Elevation", L"20"},
                                     {L"Rotation", L"-20"},
                                     {L"Perspective", L"2"},
                                     {L"Depth", L"100"},
                                     {L"Render3D", L"false"},
                                     {L"PlotNullData", L"false"},
                                     {L"FocusRectangle", L"false"}})
        EXPECT_EQ(painter.Property(row), shown) << row;
    const GraphSettings settings = SettingsOf(painter.Sheet().OfClass(kRavelinGraphClass));
    EXPECT_EQ(settings.type, GraphType::ColGraph);
    EXPECT_EQ(settings.spacing, -1);
}

// A graph's text and background colours, typed in the properties view, are the graph's at once; its value axis
// of numbers shows that it rounds to a number.
TEST_F(GraphPainter, AGraphShowsItsNewColoursAtOnce)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolGraph, {40, 40});
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_1");
    const Control graph = painter.Sheet().OfClass(kRavelinGraphClass);
    const auto settings = [&] { return SettingsOf(graph); };
    const struct {
        const wchar_t* row;
        const wchar_t* typed;
        RuntimeColor GraphSettings::*field;
        RuntimeColor color;
    } cases[] = {{L"TextColor", L"10, 20, 30", &GraphSettings::textColor, RGB(10, 20, 30)},
                 {L"BackColor", L"200, 100, 50", &GraphSettings::backColor, RGB(200, 100, 50)}};
    for (const auto& [row, typed, field, color] : cases) {
        painter.SetProperty(row, typed);
        EXPECT_BECOMES(painter.Property(row), typed);
        EXPECT_EVENTUALLY(settings().*field == color) << row;
    }
    SaveScreenshot(L"graph-new-colours");
    // Partly transparent, the graph lets the surface show through its colours.
    painter.SetProperty(L"Transparency", L"50");
    EXPECT_EVENTUALLY(GetPixel(WindowDC(graph), 4, 4) != RGB(200, 100, 50));
    SaveScreenshot(L"graph-half-transparent");

    // A value axis of numbers rounds to a number: its unit is shown so. The axis is chosen in the row above Label,
    // whose label is that of its group too.
    painter.GoToProperty(L"Label");
    Press(VK_UP);
    Type(L"V");
    Press(VK_RETURN);
    Settle(painter.Sheet());
    // A new axis is of the default data type, which is none of the types that can be chosen.
    EXPECT_EQ(painter.Property(L"DataType"), L"");
    painter.GoToProperty(L"DataType");
    painter.GoToProperty(L"DataType");
    Press(VK_F4);
    Settle(painter.Sheet());
    Press(VK_HOME);
    Press(VK_RETURN);
    Settle(painter.Sheet());
    EXPECT_BECOMES(painter.Property(L"DataType"), L"adtDouble!");
    EXPECT_BECOMES(painter.Property(L"RoundToUnit"), L"rndNumber!");
}

// What the graph cannot take is refused with the reason, and the row shows the value it kept: a round-to that is
// no number, and fixed bounds out of order. The bounds show only once the axis no longer scales itself. Bold is
// weight 700, and its undo step gives the text back the weight it had.
TEST_F(GraphPainter, RefusedEntriesKeepTheirValuesAndBoldIsUndoneToItsWeight)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolGraph, {40, 40});
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_1");
    const Control graph = painter.Sheet().OfClass(kRavelinGraphClass);
    const auto settings = [&] { return SettingsOf(graph); };
    // A graph in two dimensions has no series axis; the value axis takes no texts (nullptr takes the first choice,
    // an empty text only looks).
    const Control view = painter.Sheet().OfClass(L"KZPropertiesView");
    const auto choices = [&](const wchar_t* row, const wchar_t* typed) {
        // The axis is chosen in the row above Label, whose label is that of its group too.
        painter.GoToProperty(row);
        painter.GoToProperty(row);
        if (std::wstring_view(row) == L"Label")
            Press(VK_UP);
        Press(VK_F4);
        Settle(painter.Sheet());
        const std::vector<std::wstring> offered = view.OfClass(WC_COMBOBOXW).Items();
        if (!typed)
            Press(VK_HOME);
        else if (*typed)
            Type(typed);
        Press(!typed || *typed ? VK_RETURN : VK_ESCAPE);
        Settle(painter.Sheet());
        return offered;
    };
    // The category axis takes texts: its choice is taken out and put back as the axis is shown.
    EXPECT_EQ(choices(L"DataType", L"").back(), L"adtText!");
    EXPECT_EQ(choices(L"Label", L"V"), (std::vector<std::wstring>{L"Category", L"Value"}));
    EXPECT_EQ(choices(L"DataType", nullptr),
              (std::vector<std::wstring>{L"adtDouble!", L"adtDateTime!", L"adtDate!", L"adtTime!"}));
    EXPECT_BECOMES(painter.Property(L"DataType"), L"adtDouble!");
    const std::wstring roundTo = painter.Property(L"RoundTo");
    painter.GoToProperty(L"RoundTo");
    painter.SetProperty(L"RoundTo", L"12x");
    EXPECT_CONTAINS(AnswerDialog(L"Entry '12x' not valid!"), L"Entry '12x' not valid!");
    EXPECT_BECOMES(painter.Property(L"RoundTo"), roundTo);

    ASSERT_EQ(painter.Property(L"AutoScale"), L"true");
    EXPECT_EQ(painter.Property(L"MinimumValue"), L"");
    EXPECT_EQ(painter.Property(L"MaximumValue"), L"");
    painter.GoToProperty(L"AutoScale");
    painter.GoToProperty(L"AutoScale");
    Type(L" ");
    EXPECT_BECOMES(painter.Property(L"AutoScale"), L"false");
    const std::wstring minimum = painter.Property(L"MinimumValue"), maximum = painter.Property(L"MaximumValue");
    EXPECT_NE(minimum, L"");
    EXPECT_NE(maximum, L"");
    const struct {
        const wchar_t* row;
        const wchar_t* typed;
        const wchar_t* reason;
        const std::wstring& kept;
    } refusals[] = {
        {L"MinimumValue", L"99999", L"Minimum Value must be a valid value less than Maximum Value.", minimum},
        {L"MaximumValue", L"-99999", L"Maximum Value must be a valid value greater than Minimum Value.", maximum},
    };
    for (const auto& [row, typed, reason, kept] : refusals) {
        painter.SetProperty(row, typed);
        const std::wstring said = AnswerDialog(reason);
        EXPECT_CONTAINS(said, Format(L"Entry '%s' not valid!", typed));
        EXPECT_CONTAINS(said, reason);
        EXPECT_BECOMES(painter.Property(row), kept) << row;
    }
    SaveScreenshot(L"graph-fixed-bounds");

    // A size is a number of points: what is none is refused, quoted as it was typed.
    painter.GoToProperty(L"AutoSize");
    painter.GoToProperty(L"AutoSize");
    Type(L" ");
    EXPECT_BECOMES(painter.Property(L"AutoSize"), L"false");
    const std::wstring size = painter.Property(L"TextSize");
    painter.GoToProperty(L"TextSize");
    painter.SetProperty(L"TextSize", L"big");
    EXPECT_CONTAINS(AnswerDialog(L"Entry 'big' not valid!"), L"Entry 'big' not valid!");
    EXPECT_BECOMES(painter.Property(L"TextSize"), size);

    const LONG weight = settings().titleText.font.lfWeight;
    ASSERT_NE(weight, FW_BOLD);
    painter.GoToProperty(L"Bold");
    painter.GoToProperty(L"Bold");
    Type(L" ");
    EXPECT_BECOMES(painter.Property(L"Bold"), L"true");
    EXPECT_EVENTUALLY(settings().titleText.font.lfWeight == FW_BOLD);
    EXPECT_EQ(UndoText(), L"&Undo Property Change");
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(painter.Property(L"Bold"), L"false");
    EXPECT_EQ(settings().titleText.font.lfWeight, weight);
}

// The units that an axis's round-to value counts in follow the type of its values: parts of a date for dates, and
// only the number itself for numbers.
TEST_F(GraphPainter, AnAxisRoundsInTheUnitsOfItsDataType)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolGraph, {40, 40});
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_1");
    const Control view = painter.Sheet().OfClass(L"KZPropertiesView");
    // Opens the row's list, takes the choice that many steps down from its top, and gives what it offered.
    const auto choose = [&](const wchar_t* row, int steps, bool above = false) {
        painter.GoToProperty(row);
        painter.GoToProperty(row);
        if (above)
            Press(VK_UP);
        Press(VK_F4);
        Settle(painter.Sheet());
        const std::vector<std::wstring> offered = view.OfClass(WC_COMBOBOXW).Items();
        Press(VK_HOME);
        for (int step = 0; step < steps; ++step)
            Press(VK_DOWN);
        Press(VK_RETURN);
        Settle(painter.Sheet());
        return offered;
    };
    // The value axis, chosen in the row above Label, scales itself and so rounds.
    EXPECT_EQ(choose(L"Label", 1, true), (std::vector<std::wstring>{L"Category", L"Value"}));
    EXPECT_EQ(choose(L"DataType", 2),
              (std::vector<std::wstring>{L"adtDouble!", L"adtDateTime!", L"adtDate!", L"adtTime!"}));
    EXPECT_BECOMES(painter.Property(L"DataType"), L"adtDate!");
    EXPECT_EQ(choose(L"RoundToUnit", 2),
              (std::vector<std::wstring>{L"rndDefault!", L"rndYears!", L"rndMonths!", L"rndDays!"}));
    EXPECT_BECOMES(painter.Property(L"RoundToUnit"), L"rndMonths!");
    choose(L"DataType", 0);
    EXPECT_BECOMES(painter.Property(L"DataType"), L"adtDouble!");
    EXPECT_BECOMES(painter.Property(L"RoundToUnit"), L"rndNumber!");
}

// A graph inherited as it is has no create event of its own; once changed, its create event calls the ancestor's and
// sets only what differs from the ancestor's graph. Its destroy event stays the ancestor's.
TEST_F(GraphPainter, AnInheritedGraphWritesOnlyWhatDiffersFromItsAncestor)
{
    const PainterDriver base = NewWindow();
    base.Place(cmd::ToolGraph, {40, 40});
    EXPECT_BECOMES(base.Property(L"Name"), L"gr_1");
    base.SetProperty(L"Label", L"Quarter");
    EXPECT_CONTAINS(SaveAs(L"w_graph_base"), L"Category.Label=\"Quarter\"");
    base.Close();

    Launch(cmd::WindowPainter, EntryAction::Inherit, L"w_graph_base");
    const PainterDriver heir(ide, L"inherited from w_graph_base");
    const std::wstring unchanged = SaveAs(L"w_graph_heir");
    EXPECT_EQ(unchanged.find(L"on gr_1.create"), unchanged.npos) << unchanged;
    EXPECT_EQ(unchanged.find(L"on gr_1.destroy"), unchanged.npos) << unchanged;

    EXPECT_EVENTUALLY(!heir.Sheet().AllOfClass(kRavelinGraphClass).empty());
    heir.Sheet().OfClass(kRavelinGraphClass).Click();
    EXPECT_BECOMES(heir.Property(L"Label"), L"Quarter");
    heir.GoToProperty(L"Label");
    heir.SetProperty(L"Label", L"Month");
    heir.Command(cmd::Save);
    const std::wstring changed = Source(L"w_graph_heir");
    const std::wstring create = CreateEventOf(changed);
    EXPECT_CONTAINS(create, L"call super::create");
    EXPECT_CONTAINS(create, L"Category.Label=\"Month\"");
    EXPECT_EQ(create.find(L"create grAxis"), create.npos) << create;
    EXPECT_EQ(std::ranges::count(create, L'='), 1) << create;
    EXPECT_EQ(changed.find(L"on gr_1.destroy"), changed.npos) << changed;
    heir.Close();

    // Reopened, it shows its own change over its ancestor's settings, and saves as it was.
    const PainterDriver reopened = OpenWindow(L"w_graph_heir");
    EXPECT_EVENTUALLY(!reopened.Sheet().AllOfClass(kRavelinGraphClass).empty());
    reopened.Sheet().OfClass(kRavelinGraphClass).Click();
    EXPECT_BECOMES(reopened.Property(L"Label"), L"Month");
    reopened.Command(cmd::Save);
    EXPECT_EQ(Source(L"w_graph_heir"), changed);
    reopened.Close();
}

// A user object that is a graph creates and destroys its non-visual objects in the graph's own events, before their
// end.
TEST_F(GraphPainter, AGraphUserObjectMakesItsNonVisualObjectsInItsOwnEvents)
{
    const PainterDriver painter = NewStandardVisualUserObject(ide, L"graph");
    painter.Command(cmd::InsertTransaction);
    ide.Settle();
    painter.Command(cmd::SaveObject);
    painter.AnswerSaveDialog(L"u_chart_held");
    ide.Sheet(L"u_chart_held");
    const std::wstring source = s_workspace->Read(L"u_chart_held.sru");
    const auto event = [&](const wchar_t* header) {
        const size_t start = source.find(header);
        return start == source.npos ? std::wstring() : source.substr(start, source.find(L"end on", start) - start);
    };
    const std::wstring create = event(L"on u_chart_held.create");
    const std::wstring destroy = event(L"on u_chart_held.destroy");
    EXPECT_CONTAINS(create, L"Values = create grAxis");
    EXPECT_CONTAINS(create, L"=create transaction");
    EXPECT_CONTAINS(destroy, L"destroy Values");
    EXPECT_CONTAINS(destroy, L"destroy(this.transaction");
    // Inserting brought the list of non-visual objects to the front, where the next painter would find it.
    painter.Command(cmd::DefaultLayout);
    painter.Close();
}

// An undo puts a value back on the axis that it was changed on, also while the rows show another axis, which
// they go on showing as they were.
TEST_F(GraphPainter, AnUndoOnAnAxisNotShownLeavesTheRowsAsTheyAre)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolGraph, {40, 40});
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_1");
    const Control graph = painter.Sheet().OfClass(kRavelinGraphClass);
    const auto label = [&](GraphAxisKind axis) { return std::wstring(SettingsOf(graph).Axis(axis).label.c_str()); };
    // The axis is chosen in the row above Label.
    const auto showAxis = [&](const wchar_t* letter) {
        painter.GoToProperty(L"Label");
        painter.GoToProperty(L"Label");
        Press(VK_UP);
        Press(VK_F4);
        Settle(painter.Sheet());
        Type(letter);
        Press(VK_RETURN);
        Settle(painter.Sheet());
    };
    painter.SetProperty(L"Label", L"Quarter");
    EXPECT_EVENTUALLY(label(GraphAxisKind::Category) == L"Quarter");
    showAxis(L"V");
    EXPECT_BECOMES(painter.Property(L"Label"), L"");
    painter.GoToProperty(L"Label");
    painter.SetProperty(L"Label", L"Amount");
    EXPECT_EVENTUALLY(label(GraphAxisKind::Value) == L"Amount");
    showAxis(L"C");
    EXPECT_BECOMES(painter.Property(L"Label"), L"Quarter");

    painter.Command(cmd::Undo);
    EXPECT_EVENTUALLY(label(GraphAxisKind::Value).empty());
    EXPECT_EQ(painter.Property(L"Label"), L"Quarter");
    painter.Command(cmd::Redo);
    EXPECT_EVENTUALLY(label(GraphAxisKind::Value) == L"Amount");
    EXPECT_EQ(painter.Property(L"Label"), L"Quarter");
    EXPECT_EQ(label(GraphAxisKind::Category), L"Quarter");
}

// The bounds of an axis of dates are written as date-times while the axis keeps a fixed scale, a date with no time
// as the start of the day, and come back as they were; once the axis scales itself again it writes none.
TEST_F(GraphPainter, AnAxisOfDatesWritesItsFixedBoundsAsDateTimes)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolGraph, {40, 40});
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_1");
    std::wstring source = SaveAs(L"w_graph_days");
    painter.Close();
    const std::wstring eol = source.find(L"\r\n") != source.npos ? L"\r\n" : L"\n";
    const std::wstring bounds = L"Category.AutoScale=false" + eol + L"Category.DataType=adtDate!" + eol
                                + L"Category.MinValDateTime=DateTime(2020-01-05,00:00:00)" + eol
                                + L"Category.MaxValDateTime=DateTime(2020-03-01,00:00:00)" + eol;
    const size_t create = source.find(L"on gr_1.create");
    ASSERT_NE(create, source.npos);
    source.insert(source.find(L"end on", create), bounds);
    s_workspace->Write(L"w_graph_dated.srw", ReplaceAll(source, L"w_graph_days", L"w_graph_dated"));

    const PainterDriver reopened = OpenWindow(L"w_graph_dated");
    EXPECT_EVENTUALLY(!reopened.Sheet().AllOfClass(kRavelinGraphClass).empty());
    reopened.Sheet().OfClass(kRavelinGraphClass).Click();
    EXPECT_BECOMES(reopened.Property(L"Name"), L"gr_1");
    // The category axis of a scatter graph has a scale of its own.
    Choose(reopened, L"GraphType", L"S");
    EXPECT_BECOMES(reopened.Property(L"GraphType"), L"ScatterGraph!");
    EXPECT_BECOMES(reopened.Property(L"MinimumValue"), L"2020-01-05");
    EXPECT_EQ(reopened.Property(L"MaximumValue"), L"2020-03-01");
    reopened.Command(cmd::Save);
    EXPECT_CONTAINS(CreateEventOf(Source(L"w_graph_dated")), bounds);

    reopened.GoToProperty(L"AutoScale");
    reopened.GoToProperty(L"AutoScale");
    Type(L" ");
    EXPECT_BECOMES(reopened.Property(L"AutoScale"), L"true");
    reopened.Command(cmd::Save);
    const std::wstring scaled = CreateEventOf(Source(L"w_graph_dated"));
    EXPECT_CONTAINS(scaled, L"Category.DataType=adtDate!");
    EXPECT_EQ(scaled.find(L"ValDateTime"), scaled.npos) << scaled;
    reopened.Close();
}

// A pie graph has no axes, whose group the properties view hides, and offers labels of its own, which the graph
// places itself; another type brings the axes back.
TEST_F(GraphPainter, APieGraphHidesTheAxesAndOffersItsLabels)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolGraph, {40, 40});
    EXPECT_BECOMES(painter.Property(L"Name"), L"gr_1");
    EXPECT_EQ(painter.Property(L"Axis"), L""); // the group's heading
    Choose(painter, L"GraphType", L"P");
    EXPECT_BECOMES(painter.Property(L"GraphType"), L"PieGraph!");
    EXPECT_BECOMES(painter.Property(L"Axis"), L"(no such row)");
    Choose(painter, L"Text Object", L"P");
    EXPECT_BECOMES(painter.Property(L"Text Object"), L"Pie Graph Labels");
    EXPECT_EQ(painter.Property(L"Alignment"), L"Auto");
    Choose(painter, L"GraphType", L"C");
    EXPECT_BECOMES(painter.Property(L"GraphType"), L"ColGraph!");
    EXPECT_BECOMES(painter.Property(L"Axis"), L"");
    // Pie labels are no text of a column graph: the title is shown again.
    EXPECT_EQ(painter.Property(L"Text Object"), L"Title");
}

} // namespace
} // namespace kz::test
