/*
 * Creates the toolbar manager, supplies the frame's toolbars with commands and reacts to what
 * toolbars report. KZ_ToolBarCreateManager comes first: it puts the manager into
 * context->toolThis, which the other functions pass on, and sets it up from the stored settings
 * before attaching it to the frame. Requests for commands are answered from fixed lists chosen by
 * the running mode and filtered by availability, or from a plug-in's list. Reports come back on
 * two paths: KZ_ToolBarNotify saves options and placements or opens dialogs, and KZ_FrameNotify
 * opens the drop-downs of buttons.
 */
#include "shell/toolbars/frame_toolbars.h"

#include "kz/shell/help.h"
#include "kz/shell/util.h"
#include "shell/core/outside_libraries.h"
#include "shell/core/sheet.h"
#include "shell/core/texts.h"
#include "shell/plugins/plugin_frame.h"
#include "shell/toolbars/command_texts.h"
#include "shell/toolbars/control_table.h"
#include "shell/toolbars/toolbar_layout.h"
#include "shell/toolbars/toolkit.h"
#include "shell/util/micro_help.h"
#include "support/handles.h"

namespace kz {
namespace {

// The defaults fill the frame's first toolbar, with separators between the groups. Each list is
// filtered by IsCommandAvailable before use, so an entry here is an offer and no promise that the
// button appears.
constexpr CommandId kIdeDefault[] = {cmd::New,
                                     cmd::Inherit,
                                     cmd::Open,
                                     cmd::RunPreview,
                                     cmd::Separator,
                                     cmd::SystemTree,
                                     cmd::OutputWindow,
                                     cmd::Separator,
                                     cmd::NextMessage,
                                     cmd::PreviousMessage,
                                     cmd::Separator,
                                     cmd::ToDoList,
                                     cmd::Browser,
                                     cmd::ClipWindow,
                                     cmd::LibraryPainter,
                                     cmd::DatabaseProfile,
                                     cmd::DatabasePainter,
                                     cmd::FileEditor,
                                     cmd::ModellingTool,
                                     cmd::Separator,
                                     cmd::IncrementalBuildWorkspace,
                                     cmd::FullBuildWorkspace,
                                     cmd::DeployWorkspace,
                                     cmd::SkipOperation,
                                     cmd::StopOperation,
                                     cmd::Separator,
                                     cmd::Debug,
                                     cmd::SelectAndDebug,
                                     cmd::Run,
                                     cmd::SelectAndRun,
                                     cmd::Separator,
                                     cmd::Exit};
// What the user may choose from when customizing. It goes beyond the default toolbar, with the
// three target builds and the system options for example.
constexpr auto kIdePalette = Joined({cmd::IdePalette,
                                     cmd::New,
                                     cmd::Inherit,
                                     cmd::Open,
                                     cmd::RunPreview,
                                     cmd::SystemTree,
                                     cmd::OutputWindow,
                                     cmd::NextMessage,
                                     cmd::PreviousMessage,
                                     cmd::SystemOptions,
                                     cmd::ToDoList,
                                     cmd::Browser,
                                     cmd::ClipWindow,
                                     cmd::LibraryPainter,
                                     cmd::DatabaseProfile,
                                     cmd::DatabasePainter,
                                     cmd::FileEditor,
                                     cmd::ModellingTool,
                                     cmd::IncrementalBuildWorkspace,
                                     cmd::FullBuildWorkspace,
                                     cmd::DeployWorkspace,
                                     cmd::IncrementalBuildTarget,
                                     cmd::FullBuildTarget,
                                     cmd::DeployTarget,
                                     cmd::SkipOperation,
                                     cmd::StopOperation,
                                     cmd::Debug,
                                     cmd::SelectAndDebug,
                                     cmd::Run,
                                     cmd::SelectAndRun},
                                    kWindowAndHelpCommands);
constexpr CommandId kReportingDefault[] = {
    cmd::New,       cmd::Open,     cmd::RunPreview,     cmd::Separator,       cmd::SelectLibrary,   cmd::LibraryList,
    cmd::Separator, cmd::ToDoList, cmd::LibraryPainter, cmd::DatabaseProfile, cmd::DatabasePainter, cmd::Separator,
    cmd::Exit};
constexpr auto kReportingPalette =
    Joined({cmd::ReportingPalette, cmd::New, cmd::Open, cmd::RunPreview, cmd::SelectLibrary, cmd::LibraryList,
            cmd::ToDoList, cmd::LibraryPainter, cmd::DatabaseProfile, cmd::DatabasePainter, cmd::QueryGovernor,
            cmd::SystemOptions, cmd::FileEditor},
           kWindowAndHelpCommands);
constexpr CommandId kDesignerDefault[] = {
    cmd::New,      cmd::Open,           cmd::RunPreview,      cmd::Separator,       cmd::SystemTree, cmd::Separator,
    cmd::ToDoList, cmd::LibraryPainter, cmd::DatabaseProfile, cmd::DatabasePainter, cmd::FileEditor, cmd::Separator,
    cmd::Exit};
constexpr auto kDesignerPalette =
    Joined({cmd::ReportingPalette, cmd::New, cmd::Open, cmd::RunPreview, cmd::SystemTree, cmd::ToDoList,
            cmd::LibraryPainter, cmd::DatabaseProfile, cmd::DatabasePainter, cmd::FileEditor, cmd::SystemOptions},
           kWindowAndHelpCommands);

// These limits apply to the size read from the settings when the manager is created, not to the
// sizes given to SetToolbarFont.
constexpr int kSmallestFont = 6;
constexpr int kLargestFont = 16;
constexpr int kContemporaryPoints = 6;
constexpr const wchar_t* kContemporaryFace = L"Small Fonts";

// The Ide mode is tested before Reporting, and every other mode gets the designer's lists. The
// spans point into constant arrays with static lifetime, so the caller may keep them.
std::span<const CommandId> FrameCommands(const tagThis* context, bool palette)
{
    using Commands = std::span<const CommandId>;
    // The two lists have different types, so one side is converted to a span explicitly to give
    // the conditional a common type.
    if (context->InMode(mode::Ide))
        return palette ? Commands(kIdePalette) : kIdeDefault;
    if (context->InMode(mode::Reporting))
        return palette ? Commands(kReportingPalette) : kReportingDefault;
    return palette ? Commands(kDesignerPalette) : kDesignerDefault;
}

CommandList KZ_FilterAvailableCommands(tagThis* context, std::span<const CommandId> commands)
{
    CommandList available;
    // The order and any repeated entries, such as separators, are kept.
    std::ranges::copy_if(commands, std::back_inserter(available),
                         [=](CommandId id) { return IsCommandAvailable(context, id); });
    return available;
}

TextId HelpFor(UINT item)
{
    // In the order of ToolbarMenuHelp.
    constexpr TextId kTexts[] = {text::Ready,        text::ShowToolbarHelp, text::MoveToolbarHelp, text::CustomizeHelp,
                                 text::ShowTextHelp, text::NewToolbarHelp,  text::ShowTipsHelp};
    // There are seven texts, so item 3 gives CustomizeHelp, while item 7 or above falls back to
    // the first, Ready.
    return kTexts[item < std::size(kTexts) ? item : 0];
}

void DropPalette(tagThis* context, const ToolbarDropDown& request, const KZ_ToolbarControlRow& row)
{
    const tagSheet* sheet = ActiveSheet(context);
    // A negative entry count is taken as an empty list, since it would otherwise put the end
    // pointer before the start.
    const std::vector<CommandId> offered(row.entries, row.entries + std::max(row.entryCount, 0));
    const CommandList commands = KZ_FilterAvailableCommands(context, offered);
    // Made at full size before the loop, because the entries keep pointers into these strings.
    // Growing the vector along the way could move the strings and leave earlier pointers dangling.
    std::vector<std::wstring> texts(commands.size());
    std::vector<ToolbarPaletteEntry> entries;
    for (const CommandId command : commands) {
        // One entry is added per command, so the number of entries so far is also the index of the
        // next text.
        std::wstring& text = texts[entries.size()];
        text = KZ_ToolBarCommandString(context, sheet ? sheet->instance : nullptr, command, CommandString::Button);
        entries.push_back({command, text.c_str()});
    }
    // The entries and their texts are local and last only until this function returns.
    vm_ToolbarDropPalette(context->toolThis, &request, entries.data(), static_cast<int>(entries.size()), row.columns);
}

} // namespace

// The frame's later toolbars whose items the user has not stored show the plug-ins' toolbars, in order.
long PluginToolbarIndex(tagThis* context, WPARAM kind)
{
    long index = 0;
    // Counts the unstored kinds between the first kind and this one. If the kind right after the
    // first is stored and the next is not, the one following them gets index 1: the stored toolbar
    // uses up no plug-in toolbar.
    for (WORD earlier = toolbar::FirstFrameKind + 1; earlier < kind; ++earlier) {
        if (!IsStoredLayout(context, {Number(SheetKind::Frame), earlier, context->hwndFrame}))
            ++index;
    }
    return index;
}

int PixelHeight(HWND window, int points)
{
    constexpr int kPointsPerInch = 72;
    // A negative height asks Windows for the character height without the internal leading, which
    // is how point sizes are meant. At 96 pixels per inch 9 points give -12, and 0 points give 0.
    return -MulDiv(points, GetDeviceCaps(WindowDC(window), LOGPIXELSY), kPointsPerInch);
}

void SetContemporaryToolbarFont(tagThis* context, const wchar_t* face, int points)
{
    // The face must not be null, as its first character is read; an empty string selects the face
    // above. A size below 1 point becomes 6 points, which is -8 pixels at 96 per inch.
    vm_ToolbarSetContemporaryFont(context->toolThis, *face ? face : kContemporaryFace,
                                  PixelHeight(nullptr, points < 1 ? kContemporaryPoints : points));
}

void SetToolbarFont(tagThis* context, const wchar_t* face, int points)
{
    SetContemporaryToolbarFont(context, face, points);
    // Here an empty face is passed as null and 0 points as height 0, unlike the flat look's font,
    // which gets its own face and size in those cases.
    vm_ToolbarSetFont(context->toolThis, *face ? face : nullptr, PixelHeight(nullptr, points), nullptr);
}

void KZ_ToolBarCreateManager(tagThis* context, int statusHeight)
{
    if (!context->InMode(mode::Reporting))
        ImportToolkitToolbar(context);
    // From here on context->toolThis is set. KZ_ToolBarNotify tests it, since a report may come
    // while there is no manager.
    fn_toolthis* manager = context->toolThis = vm_ToolbarCreate(context->hwndFrame, context->hwndClient, statusHeight);
    vm_SetObjectFlags(manager, toolbar_option::NotifiesFrame);
    const HMENU shared[] = {context->frameBlock->runMenu, context->frameBlock->toolsMenu};
    vm_ToolbarSetCommandMenus(manager, shared, static_cast<int>(std::size(shared)));
    const int points = SettingInt(L"ToolbarFontHeight", 0);
    // 0 leaves the manager its own font.
    const int height = points ? PixelHeight(context->hwndFrame, std::clamp(points, kSmallestFont, kLargestFont)) : 0;
    const std::wstring face = SettingText(L"ToolbarFontName");
    // The sample text depends on the mode, and an empty face name is passed as null.
    vm_ToolbarSetFont(manager, face.empty() ? nullptr : face.c_str(), height,
                      LoadText(context->InMode(mode::Ide) ? text::IdeToolbarSample : text::ToolbarSample).c_str());
    vm_ToolbarShowText(manager, SettingInt(L"ToolbarText", 0));
    vm_ToolbarShowTips(manager, SettingInt(L"ToolbarTips", 1));
    // The flat look reads the same two settings but with its own defaults. A height worked out
    // above is used again, limits included: a setting of 40 points was cut to 16 and stays 16
    // here. Only when that height is 0 does the look's own size of 6 points come in.
    if (SettingInt(L"XPStyleTB", 1)) {
        vm_ToolbarSetContemporary(manager, GetSysColor(COLOR_MENUBAR), GetSysColor(COLOR_HOTLIGHT));
        const std::wstring ownFace = SettingText(L"ToolbarFontName", kContemporaryFace);
        const int ownPoints = SettingInt(L"ToolbarFontHeight", kContemporaryPoints);
        vm_ToolbarSetContemporaryFont(
            manager, ownFace.empty() ? kContemporaryFace : ownFace.c_str(),
            height ? height : PixelHeight(context->hwndFrame, ownPoints > 0 ? ownPoints : kContemporaryPoints));
    }
    // With a single sheet the frame gets no toolbars of its own, but the manager is still attached
    // below.
    if (!context->InMode(mode::SingleSheet)) {
        for (WORD kind = toolbar::FirstFrameKind; kind <= toolbar::LastFrameKind; ++kind)
            CreateStoredToolbar(context, {Number(SheetKind::Frame), kind, context->hwndFrame});
        KZ_ToolBarApplyToolkit(context);
    }
    // Attached last, when the fonts, the options and the frame's toolbars are in place.
    vm_ToolbarAttach(manager, context->hwndFrame, TRUE);
}

LRESULT KZ_ToolBarFrameDefault(tagThis* context, WPARAM request, LPARAM buffer)
{
    // The kinds after the first have no built-in commands. In the Ide mode they show a plug-in's
    // toolbar, in other modes they are answered with an empty list.
    if (request > toolbar::FirstFrameKind && request <= toolbar::LastFrameKind) {
        const WORD* commands =
            context->InMode(mode::Ide) ? PluginToolbar(context, PluginToolbarIndex(context, request)) : nullptr;
        // The first word is the length of the array, itself included: {4, a, b, c} gives a, b and
        // c, and a length of 1 gives nothing. Without a plug-in toolbar both ends are null and the
        // list is empty.
        const std::vector<CommandId> listed(commands ? commands + 1 : nullptr,
                                            commands ? commands + commands[0] : nullptr);
        return AnswerToolbarCommands(buffer, listed);
    }
    // Only the first kind and the palette are left to answer. Any other request gets 0.
    if (request != toolbar::FirstFrameKind && request != toolbar::Palette)
        return 0;
    return AnswerToolbarCommands(
        buffer, KZ_FilterAvailableCommands(context, FrameCommands(context, request == toolbar::Palette)));
}

void KZ_ToolBarNotify(tagThis* context, UINT value, ToolbarNotification notification)
{
    using enum ToolbarNotification;
    // What the value means depends on the notification: an on or off flag for ShowText and
    // ShowTips, a menu item for MenuHelp, and a toolbar's id for those that use this variable.
    const auto toolbar = static_cast<ToolbarId>(value);
    KZ_ToolbarInfo info{};
    if (!context->toolThis)
        return;
    switch (notification) {
    case ShowText:
    case ShowTips:
        // Stored as 0 or 1, the form in which KZ_ToolBarCreateManager reads it at the next start.
        PutSettingInt(context, notification == ShowText ? L"ToolbarText" : L"ToolbarTips", value != 0);
        break;
    case MenuHelp: ShowStatus(context, micro::Plain, HelpFor(value)); break;
    case OpenDialog: KZ_ToolBarOpenShowDlg(context, toolbar); break;
    case NewToolbar: KZ_ToolBarNew(context, context->hwndFrame); break;
    case Customize:
        // The info starts zeroed, so if nothing is filled in its set is 0 and KZ_ToolBarCustomize
        // turns the request down.
        vm_ToolbarGetInfo(context->toolThis, toolbar, &info);
        KZ_ToolBarCustomize(context, context->hwndFrame, toolbar, info);
        break;
    case DragStarted:
        SendMessageW(context->hwndFrame, msg::ReleaseFocus, 0, 0);
        if (vm_ToolbarGetInfo(context->toolThis, toolbar, &info))
            ShowStatus(context, micro::Plain, text::DragToolbar, info.title);
        break;
    case DragEnded: ShowReady(context); break;
    default:
        // The placements are the values up to LastPlacement and share this code. Later values
        // without a case of their own are ignored.
        if (notification > LastPlacement)
            break;
        // A toolbar whose set is 0 has no key to store its place under, so it is not written.
        if (vm_ToolbarGetInfo(context->toolThis, toolbar, &info) && info.set != 0)
            KZ_ToolBarWriteInfo(context, {info.set, info.kind, info.owner}, info.place);
        // A toolbar docked at the bottom must not cover it.
        if (const HWND microHelp = FindWindowExW(context->hwndFrame, nullptr, kMicroHelpClass, nullptr))
            SetWindowPos(microHelp, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

bool KZ_FrameNotify(tagThis* context, const NMHDR& header)
{
    const auto dropDown = static_cast<UINT>(ToolbarNotification::DropDown);
    // The control table is searched only for a drop-down. For other codes the row stays null and
    // none of the branches below runs.
    const KZ_ToolbarControlRow* row =
        header.code == dropDown ? FindControlRow(static_cast<CommandId>(header.idFrom)) : nullptr;
    // The larger structure exists only for a drop-down notification. The reference is made for
    // every header but used only when a row was found, which implies that code.
    const auto& request = reinterpret_cast<const ToolbarDropDown&>(header);
    // Three kinds of drop-down: the commands listed in the row, a palette named by the row's class
    // name, and for any other row the colours.
    if (row && row->type == ToolbarControlType::Palette)
        DropPalette(context, request, *row);
    else if (row && row->type == ToolbarControlType::ChangePalette)
        vm_ToolbarDropNamedPalette(context->toolThis, &request, row->className);
    else if (row)
        vm_ToolbarDropColors(context->toolThis, &request);
    // The answer rests on the code alone, so a drop-down without a row in the table still counts
    // as a toolbar's.
    return header.code >= static_cast<UINT>(ToolbarNotification::Placed) && header.code <= dropDown;
}

} // namespace kz
