#include "shell/toolbars/control_table.h"

#include "kz/shell/toolbars.h"

#include <span>

namespace kz {
namespace {

// The commands without a name are those of painters that come with other products.
constexpr auto kIdeTools = Joined({cmd::New,
                                   cmd::Inherit,
                                   cmd::Open,
                                   cmd::RunPreview,
                                   cmd::NextMessage,
                                   cmd::PreviousMessage,
                                   cmd::SystemOptions,
                                   cmd::ToDoList,
                                   cmd::Browser,
                                   cmd::LibraryPainter,
                                   cmd::DatabaseProfile,
                                   cmd::DatabasePainter,
                                   cmd::FileEditor,
                                   cmd::ModellingTool,
                                   cmd::IncrementalBuildWorkspace,
                                   cmd::FullBuildWorkspace,
                                   cmd::DeployWorkspace,
                                   cmd::SkipOperation,
                                   cmd::StopOperation,
                                   cmd::Debug,
                                   cmd::SelectAndDebug,
                                   cmd::Run,
                                   cmd::SelectAndRun},
                                  kWindowAndHelpCommands);
constexpr auto kReportingTools =
    Joined({cmd::New, cmd::Open, cmd::RunPreview, cmd::SelectLibrary, cmd::LibraryList, cmd::ToDoList,
            cmd::DatabaseProfile, cmd::DatabasePainter, cmd::QueryGovernor, cmd::SystemOptions, cmd::FileEditor},
           kWindowAndHelpCommands);
constexpr CommandId kRavelinControls[] = {cmd::ToolSelect,
                                          cmd::ToolCommandButton,
                                          cmd::ToolStaticText,
                                          cmd::ToolPicture,
                                          cmd::ToolGroupBox,
                                          cmd::ToolLine,
                                          cmd::ToolOval,
                                          cmd::ToolRectangle,
                                          cmd::ToolRoundRectangle,
                                          1742,
                                          1738,
                                          cmd::ToolGraph,
                                          1756,
                                          cmd::ToolOle,
                                          1800,
                                          1818,
                                          1798,
                                          1796,
                                          1748,
                                          1744,
                                          1750,
                                          cmd::ToolInkPicture};
constexpr auto kControls = Joined({cmd::ToolSelect}, kControlTools);
constexpr CommandId kFormControls[] = {cmd::ToolSelect,
                                       1742,
                                       1738,
                                       cmd::ToolCommandButton,
                                       cmd::ToolPictureButton,
                                       cmd::ToolStaticText,
                                       cmd::ToolPicture,
                                       cmd::ToolLine,
                                       cmd::ToolOval,
                                       cmd::ToolRectangle,
                                       cmd::ToolRoundRectangle,
                                       1430};
constexpr CommandId kWebControls[] = {cmd::ToolCommandButton,
                                      cmd::ToolCheckBox,
                                      cmd::ToolRadioButton,
                                      cmd::ToolSingleLineEdit,
                                      cmd::ToolMultiLineEdit,
                                      cmd::ToolStaticText,
                                      cmd::ToolDropDownListBox,
                                      cmd::ToolRavelin,
                                      cmd::ToolPicture,
                                      1858,
                                      1866,
                                      2144,
                                      1856,
                                      1860,
                                      1862,
                                      1864};
constexpr CommandId kDatabaseObjects[] = {1676, 1680, 1694, 1678, 1696, 1692, 1698, 1700, 1702};
constexpr CommandId kBorders[] = {cmd::BorderNone,   cmd::BorderUnderline, cmd::BorderBox,   cmd::BorderShadowBox,
                                  cmd::BorderRaised, cmd::BorderLowered,   cmd::BorderResize};
constexpr CommandId kControlBorders[] = {cmd::BorderNone,   cmd::BorderBox,     cmd::BorderShadowBox,
                                         cmd::BorderRaised, cmd::BorderLowered, cmd::BorderResize};
constexpr CommandId kArrangements[] = {cmd::AlignLeft,           cmd::AlignRight,      cmd::AlignHorizontalCenter,
                                       cmd::AlignVerticalCenter, cmd::AlignTop,        cmd::AlignBottom,
                                       cmd::SpaceHorizontally,   cmd::SpaceVertically, cmd::SizeWidth,
                                       cmd::SizeHeight,          cmd::SizeBoth};
constexpr CommandId kSlides[] = {1812, 1804, 1806};

constexpr DWORD kEditStyle = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kFacesStyle =
    WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | CBS_HASSTRINGS;
constexpr DWORD kComboStyle = WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN;

// A palette's entries as the row holds them, 16 bits each.
template <const auto& Commands>
constexpr auto kEntries = [] {
    std::array<WORD, std::size(Commands)> entries{};
    std::ranges::transform(Commands, entries.begin(), [](CommandId command) { return static_cast<WORD>(command); });
    return entries;
}();

constexpr KZ_ToolbarControlRow Palette(CommandId command, std::span<const WORD> entries, int columns, CommandId first)
{
    return {ToolbarControlType::Palette,
            static_cast<WORD>(command),
            nullptr,
            0,
            0,
            0,
            static_cast<WORD>(first),
            static_cast<int>(entries.size()),
            columns,
            entries.data()};
}

constexpr KZ_ToolbarControlRow kRows[] = {
    {ToolbarControlType::Window, cmd::StyleText, WC_EDITW, kEditStyle, 162, 23},
    {ToolbarControlType::Window, cmd::StyleFontName, WC_COMBOBOXW, kFacesStyle, 180, 150},
    {ToolbarControlType::Window, cmd::StyleFontSize, WC_COMBOBOXW, kComboStyle, 54, 150},
    {ToolbarControlType::Window, cmd::ParagraphStyle, WC_COMBOBOXW, kComboStyle, 120, 150},
    {ToolbarControlType::Color, cmd::TextColorTool},
    {ToolbarControlType::Color, cmd::BackColorTool},
    {ToolbarControlType::Color, cmd::BorderColor},
    Palette(cmd::IdePalette, kEntries<kIdeTools>, 4, cmd::New),
    Palette(cmd::ReportingPalette, kEntries<kReportingTools>, 4, cmd::New),
    Palette(cmd::RavelinControlPalette, kEntries<kRavelinControls>, 5, cmd::ToolStaticText),
    Palette(cmd::ControlsTool, kEntries<kControls>, 5, cmd::ToolCommandButton),
    Palette(cmd::FormControlsTool, kEntries<kFormControls>, 3, cmd::ToolCommandButton),
    Palette(cmd::WebControlPalette, kEntries<kWebControls>, 3, cmd::ToolCommandButton),
    Palette(cmd::DatabasePalette, kEntries<kDatabaseObjects>, 2, 1676),
    Palette(cmd::BordersTool, kEntries<kBorders>, 1, cmd::BorderNone),
    Palette(cmd::ControlBordersTool, kEntries<kControlBorders>, 1, cmd::BorderNone),
    Palette(cmd::ArrangeTool, kEntries<kArrangements>, 2, cmd::AlignLeft),
    Palette(cmd::SlidePalette, kEntries<kSlides>, 1, 1812),
    // Never found by its command, which the row of the other modes' tools has first.
    Palette(cmd::ReportingPalette, kEntries<kReportingTools>, 4, cmd::Run),
    {ToolbarControlType::ChangePalette, cmd::ControlChangePalette, L"Palette1"},
};

} // namespace

const KZ_ToolbarControlRow* FindControlRow(CommandId command)
{
    const auto* row = std::ranges::find(kRows, command, &KZ_ToolbarControlRow::command);
    return row != std::end(kRows) ? row : nullptr;
}

} // namespace kz
