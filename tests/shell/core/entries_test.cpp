#include "kz/shared/memory.h"
#include "kz/shell/frame.h"
#include "kz/shell/target.h"
#include "kz/shell/util.h"
#include "shell/core/command_line.h"
#include "support/key.h"
#include "support/library.h"
#include "support/path.h"
#include "support/window.h"
#include "tests/shell/probe_painter.h"

namespace kz::test {
namespace {

using Entries = ShellTest;
using enum EntryAction;

TEST_F(Entries, TheCommandLineNamesAnEntry)
{
    const struct {
        const wchar_t* line;
        EntryRequest expected;
    } cases[] = {
        {L"/p window", {cmd::WindowPainter, New}},
        {L"/P Win /L \"C:\\a b\\x/y.kzl\" /o w_main  /unknown",
         {cmd::WindowPainter, Open, L"C:\\a b\\x\\y.kzl", L"w_main"}},
        {L"/ menu /i m_base /a \"ab\"\"c~\"d\"", {cmd::MenuPainter, Inherit, L"", L"m_base", L"abc\"d"}},
        {L"/p function /o f /a one~/two /r", {cmd::FunctionPainter, EntryAction::Run, L"", L"f", L"one/two"}},
        {L"/p query /o q /runonly", {cmd::QueryPainter, EntryAction::Run, L"", L"q"}},
        {L"/p report /o r /ro", {cmd::RunReport, Open, L"", L"r"}},
        {L"/p WebScript", {cmd::WebScriptPainter, New}},
        {L"/p systemtree", {cmd::SystemTree, New}},
        {L"C:\\sales.kzw", {cmd::ReportPainter, File, L"C:\\sales.kzw"}},
        {L"/p nothing /o x", {}},
        {L"/p window /run", {}},
        {L"/a \"unterminated /p window", {}},
    };
    const auto fields = [](const EntryRequest& e) {
        return std::tuple(e.painterCommand, e.action, e.library, e.name, e.argument);
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(fields(KZ_SysParseCommandLine(Context(), line).entry.value_or(EntryRequest())), fields(expected))
            << line;
}

TEST_F(Entries, TheOtherSwitches)
{
    const StartupRequest request =
        KZ_SysParseCommandLine(Context(), L"/w ws.kzw /fullbuild /sdi /project p /output log.txt");
    EXPECT_EQ(request.workspace, FullPath(L"ws.kzw"));
    EXPECT_EQ(request.output, FullPath(L"log.txt"));
    EXPECT_EQ(request.url, L"system://?action=fullbuild");
    EXPECT_EQ(request.addedModes, mode::SingleSheet);
    EXPECT_FALSE(request.entry);
    EXPECT_EQ(KZ_SysParseCommandLine(Context(), L"/pr").print, StartupRequest::Print::Product);
    EXPECT_EQ(KZ_SysParseCommandLine(Context(), L"-EMBEDDING").addedModes, mode::Embedding);
}

TEST_F(Entries, AnEntrySurvivesItsUrl)
{
    ide.Run([](tagThis* context) {
        tagLibEntry* original =
            KZ_EntryCreate(context, cmd::MenuPainter, OpenSource, L"C:\\a & b?\\\u00e9.kzl", L"m_main");
        original->argument = shr_StrDup(context->heap, L"no url");
        wchar_t* url = nullptr;
        tagLibEntry copy;
        ASSERT_EQ(KZ_EntryToURL(context, original, &url), S_OK);
        ASSERT_EQ(KZ_URLToEntry(context, url, &copy), S_OK);
        EXPECT_STREQ(copy.library, original->library);
        EXPECT_STREQ(copy.name, original->name);
        EXPECT_EQ(copy.action, OpenSource);
        EXPECT_EQ(copy.painterCommand, cmd::MenuPainter);
        EXPECT_STREQ(copy.argument, url);
    });
}

TEST_F(Entries, WhatOpensNothingIsFreedExactlyOnce)
{
    ide.Run([](tagThis* context) {
        const size_t blocks = shr_HeapBlockCount(context->heap);
        for (const wchar_t* url : {L"nothing://x", L"window://?action=new", L"system://?action=none", L"database://",
                                   L"project://a.kzl?entry=p&action=run", L"debug://"}) {
            HWND window = context->hwndFrame;
            EXPECT_EQ(KZ_OpenWindow(context, url, &window), E_FAIL) << url;
            EXPECT_EQ(window, nullptr);
            EXPECT_EQ(shr_HeapBlockCount(context->heap), blocks) << url;
        }
    });
}

// The painter has taken the entry when the shell refuses its sheet: while the debugger runs, or when too many objects
// are open.
TEST_F(Entries, ARefusedOpenFreesItsEntry)
{
    const std::wstring url = L"fileedit://" + ide.Folder().Write(L"refused.txt", "text") + L"?action=dosfile";
    const auto refused = [&](const wchar_t* message) {
        const size_t sheets = ide.Sheets().size();
        size_t before = 0;
        ide.Run([&](tagThis* context) { before = shr_HeapBlockCount(context->heap); });
        ide.Begin([&](tagThis* context) { KZ_Hyperlink(context, url.c_str()); });
        AnswerDialog(message);
        ide.Run([&](tagThis* context) { EXPECT_EQ(shr_HeapBlockCount(context->heap), before) << message; });
        EXPECT_EQ(ide.Sheets().size(), sheets) << message;
    };
    OpenPainter(L"debugger")->isDebugger = true;
    refused(L"Painters cannot be invoked when the Debugger is active.");
    ide.Command(cmd::CloseSheet);
    ASSERT_NO_FATAL_FAILURE(OpenTooManyToolbars());
    refused(L"Too many objects open. Please close some before proceeding.");
}

// A link that opens something of a library has the library manager look at the library first, whether or not it names
// an entry: one that cannot be read is refused before any painter opens.
TEST_F(Entries, ALinkIntoALibraryThatCannotBeReadOpensNothing)
{
    const std::wstring library = ide.Folder().Write(L"damaged.kzl", "not a library at all");
    const size_t sheets = ide.Sheets().size();
    ide.Begin([&](tagThis* context) { KZ_Hyperlink(context, (L"window://" + library + L"?action=open").c_str()); });
    EXPECT_NE(AnswerDialog(L"Could not open the library").find(L"damaged.kzl"), std::wstring::npos);
    EXPECT_EQ(ide.Sheets().size(), sheets);
}

// Each variant has its own names, in its own order: a lookup takes the first row that fits.
TEST_F(Entries, EachVariantHasItsServiceNames)
{
    using Row = std::pair<const wchar_t*, CommandId>;
    const std::vector<Row> ide = {
        {L"Application", 1000}, {L"Database", 1014},   {L"DBProfile", 1054},     {L"DataPipeline", 1064},
        {L"Ravelin", 1006},     {L"Debug", 1026},      {L"FileEdit", 1052},      {L"Function", 1018},
        {L"Library", 1020},     {L"Menu", 1004},       {L"Pipeline", 1064},      {L"Project", 1076},
        {L"Query", 1032},       {L"Report", 1034},     {L"RunReport", 1060},     {L"RunWindow", 1050},
        {L"Structure", 1008},   {L"UserObject", 1022}, {L"Window", 1002},        {L"Wizard", 8017},
        {L"Http", 8018},        {L"Https", 8018},      {L"Ftp", 8019},           {L"Mailto", 8020},
        {L"Execute", 8021},     {L"Workspace", 8023},  {L"Target", 8024},        {L"Web", 1200},
        {L"WebScript", 1202},   {L"WebDebug", 1205},   {L"HTML", 1201},          {L"CSS", 1203},
        {L"Frameset", 1204},    {L"System", 8028},     {L"SystemOptions", 1010}, {L"Kzp", 1150},
        {L"Insert", 1274},      {L"Update", 1274},     {L"Delete", 1274},        {L"SelectInto", 1274},
        {L"DBView", 1274},      {L"SQL", 1274},        {L"SystemTree", 1124}};
    const std::vector<Row> reporting = {
        {L"Application", 1000}, {L"Database", 1014}, {L"DBProfile", 1054}, {L"DataPipeline", 1064}, {L"FileEdit", 1052},
        {L"Environment", 1036}, {L"Form", 1030},     {L"Pipeline", 1064},  {L"Query", 1032},        {L"Report", 1034},
        {L"RunReport", 1060},   {L"Wizard", 8017},   {L"Http", 8018},      {L"Ftp", 8019},          {L"Mailto", 8020},
        {L"Execute", 8021},     {L"Library", 1020},  {L"SQL", 1274}};
    const std::vector<Row> designer = {{L"Application", 1000},  {L"Database", 1014}, {L"DBProfile", 1054},
                                       {L"DataPipeline", 1064}, {L"FileEdit", 1052}, {L"Pipeline", 1064},
                                       {L"Query", 1032},        {L"Ravelin", 1006},  {L"Report", 1034},
                                       {L"RunReport", 1060},    {L"Wizard", 8017},   {L"Http", 8018},
                                       {L"Ftp", 8019},          {L"Mailto", 8020},   {L"Execute", 8021},
                                       {L"Library", 1020},      {L"Project", 8043},  {L"SystemTree", 1124}};
    const std::vector<Row> all[] = {ide, reporting, designer};
    const UINT modes[] = {mode::Ide, mode::Reporting, mode::Designer};

    this->ide.Run([&](tagThis* context) {
        const UINT saved = context->modeFlags;
        for (size_t variant = 0; variant < std::size(modes); variant++) {
            context->modeFlags = modes[variant];
            const std::vector<Row>& rows = all[variant];
            for (const auto& [name, command] : rows) {
                EXPECT_EQ(KZ_PainterServiceCommand(context, name, FALSE), command) << name << " " << variant;
                const auto first = std::ranges::find(rows, command, &Row::second);
                EXPECT_STREQ(KZ_PainterServiceName(context, command), first->first) << variant;
            }
            for (const auto& [name, command] : ide) {
                if (std::ranges::find(rows, std::wstring_view(name), &Row::first) == rows.end()) {
                    EXPECT_EQ(KZ_PainterServiceCommand(context, name, FALSE), 0) << name << " " << variant;
                }
            }
            // An empty name is a prefix of every row's, and finds the first.
            EXPECT_EQ(KZ_PainterServiceCommand(context, L"", TRUE), 1000) << variant;
        }
        context->modeFlags = mode::Ide;
        EXPECT_EQ(KZ_PainterServiceCommand(context, L"W", TRUE), cmd::WindowPainter);
        EXPECT_EQ(KZ_PainterServiceCommand(context, L"SystemTreeView", TRUE), cmd::SystemService);
        context->modeFlags = saved;
    });
}

TEST_F(Entries, APainterCommandIsRememberedForTheOpenAndRunDialogs)
{
    ide.Run([](tagThis* context) {
        PutSetting(context, L"InheritSelection", L"7");
        const struct {
            CommandId command;
            const wchar_t *open, *run;
        } cases[] = {
            {cmd::ReportPainter, L"1", L"0"}, {cmd::PluginPainter, L"10", L"0"}, {cmd::HttpService, L"10", L"0"}};
        for (const auto& [command, open, run] : cases) {
            KZ_SysPainterCmd(context, command, 0, nullptr);
            EXPECT_EQ(SettingText(L"OpenSelection"), open) << command;
            EXPECT_EQ(SettingText(L"RunSelection"), run) << command;
            EXPECT_EQ(SettingText(L"InheritSelection"), L"7") << command;
        }
    });
}

TEST_F(Entries, AnEntryThatIsShownIsNotOpenedAgain)
{
    const auto painter = OpenPainter(L"notes.txt");
    painter->answers[msg::ShowsEntry] = AsParam(painter->Sheet());
    constexpr wchar_t kUrl[] = L"fileedit://notes.txt?action=dosfile";
    ide.Run([&](tagThis* context) {
        HWND window = nullptr;
        EXPECT_EQ(KZ_OpenWindow(context, kUrl, &window), S_OK);
        EXPECT_EQ(window, painter->Sheet());
        // The entry is gone by now; the last one keeps its own text.
        EXPECT_STREQ(context->lastEntry->argument, kUrl);
        // Handed to the frame, the entry takes the same road; the frame answers nothing of it.
        tagLibEntry* entry = KZ_EntryCreate(context, cmd::FileEditor, File, L"notes.txt", nullptr);
        EXPECT_EQ(SendMessageW(context->hwndFrame, msg::OpenEntry, cmd::FileEditor, AsParam(entry)), 0);
    });
    EXPECT_EQ(ide.Sheets().size(), 1u);
}

TEST_F(Entries, FilesAreKnownByTheirExtension)
{
    ide.Run([](tagThis*) {
        EXPECT_TRUE(KZ_OpenFile(L"C:\\x.KZW", FALSE));
        EXPECT_TRUE(KZ_OpenFile(L"u_base.sru", FALSE));
        EXPECT_FALSE(KZ_OpenFile(L"C:\\a.b\\readme", FALSE));
        EXPECT_FALSE(KZ_OpenFile(L"x.unheard-of", FALSE));
    });
    const std::wstring notes = ide.Folder().Write(L"notes.sru", "a user object's source, for the file editor");
    ide.Run([&](tagThis*) { EXPECT_TRUE(KZ_OpenFile(notes.c_str(), TRUE)); });
    EXPECT_NE(ide.Sheet(L"notes.sru").AllText().find(L"for the file editor"), std::wstring::npos);
    ide.Command(cmd::CloseSheet);
}

TEST_F(Entries, MalformedRequestsOfOtherProcessesAreRefused)
{
    wchar_t text[] = L"/p report /o r";
    COPYDATASTRUCT unterminated = {cmd::ReportPainter, sizeof text - sizeof(wchar_t), text};
    EXPECT_FALSE(ide.Frame().Send(WM_COPYDATA, 0, AsParam(&unterminated)));
    EXPECT_FALSE(KZ_SysInitReport(L"/p window /o w"));
    EXPECT_TRUE(KZ_SysInitReport(text));
    ide.Settle();
    EXPECT_STREQ(Context()->lastEntry->name, L"r");

    // The designer takes a project, a library and an entry, separated by tabs.
    static wchar_t s_fields[] = L"C:\\p.rvp\tC:\\l.kzl\te";
    static COPYDATASTRUCT s_project = {msg::OpenEntry, sizeof s_fields, s_fields};
    ide.Run([](tagThis* context) {
        context->modeFlags |= mode::Designer;
        wchar_t twoFields[] = L"C:\\p.rvp\tC:\\l.kzl";
        const COPYDATASTRUCT shortOfOne = {msg::OpenEntry, sizeof twoFields, twoFields};
        EXPECT_FALSE(SendMessageW(context->hwndFrame, WM_COPYDATA, 0, AsParam(&shortOfOne)));
    });
    ide.Begin([](tagThis* context) { SendMessageW(context->hwndFrame, WM_COPYDATA, 0, AsParam(&s_project)); });
    AnswerDialog(L"The specified project cannot be opened.");
    ide.Run([](tagThis* context) { context->modeFlags &= ~mode::Designer; });
}

TEST_F(Entries, TheProjectListIsRewrittenWithoutGaps)
{
    const std::wstring path = ide.Folder().Path(L"projects.kzl");
    shr_LibCreate(nullptr, path.c_str(), nullptr);
    Library library(path, LibMode::Write);
    library.WriteSource(L"p_kept.srj", L"");
    ASSERT_EQ(library.Commit(), LibStatus::Ok);
    ide.Run([&](tagThis* root) {
        Key store;
        shr_KeyFileOpen(L"", KEY_ALL_ACCESS, store.Out());
        const Key projects = store.Create(L"Projects");
        projects.SetText(L"0", L"1&p_gone&projects.kzl");
        projects.SetText(L"1", L"1&p_kept&other.kzl");
        projects.SetText(L"2", L"0&p_kept&projects.kzl");
        tagThis* context = KZ_CreateSecondaryKZThis(root);
        context->services->Register(service::TargetStoreWrite, store.Get());
        KZ_sync_registry_to_liblist(context, (L"C:\\missing.kzl;" + path + L";").c_str());
        KZ_FreeSecondaryKZThis(context);
        EXPECT_EQ(projects.NumberedTexts(), std::vector<std::wstring>{L"0&p_kept&projects.kzl"});
        EXPECT_EQ(projects.ValueNames().size(), 1u);
    });
}

} // namespace
} // namespace kz::test
