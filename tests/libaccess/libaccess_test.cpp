/*
 * Drives the exported session calls of the library-access module end to end against real library
 * files in a scratch folder. The fixture builds a small application in a.kzl, leaves b.kzl empty
 * and makes the scratch folder the current directory, so the tests can use bare file names. Tests
 * then act through the session and check the result by another route: the error text, the
 * directory listing, a fresh export, or the library file opened directly. A session takes its
 * library list first and its application second, each once, so a test that needs another
 * combination opens a new session. Compiler and build messages gather in one list that the
 * fixture's calls share.
 */
#include "kz/shell/context.h"
#include "support/encoding.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/library.h"
#include "support/text.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/scratch.h"
#include "tests/libaccess/kelp.h"

namespace kz::test {
namespace {

using OwnedSession = Unique<KZKELP_Session*, [](KZKELP_Session* session) { KELP(SessionClose)(session); }>;

// Both callbacks need the address of a Texts as their user data, because that is where they append
// the text of each reported message. In this fixture it is m_messages.
constexpr auto kCollectMessages = Collect<&KZKELP_CompileMessage::Text, KZKELP_CompileMessage>;
constexpr auto kCollectBuildMessages = Collect<&KZKELP_BuildMessage::Text, KZKELP_BuildMessage>;
// Opening w_main here gives the application a reference to the window. The window must therefore
// be in the library before the application is imported, the reference query finds w_main, and a
// built program has a window to show.
constexpr wchar_t kOpenEvent[] = L"event open;open(w_main)\nend event\n";

// Gives the text the CR LF line ends in which the library keeps source, so that expected and
// stored text can be compared exactly.
std::wstring Stored(const std::wstring& source)
{
    // CR LF is first reduced to LF, or the second step would turn it into CR CR LF. So "a\r\nb\n"
    // becomes "a\nb\n" and then "a\r\nb\r\n", and text that already has CR LF throughout comes out
    // unchanged.
    return ReplaceAll(ReplaceAll(source, L"\r\n", L"\n"), L"\n", L"\r\n");
}

// A session on the libraries a.kzl, with the application "sample" and its window w_main, and b.kzl, which is empty.
class LibraryAccess : public testing::Test {
protected:
    // The order matters: the libraries must exist before they can be listed, the window must be
    // stored before the application that opens it, and the application must be stored before a
    // session can name it as current.
    void SetUp() override
    {
        ResetSettings();
        m_session = KELP(SessionOpen)();
        // The comment "about" is read back by the eight-bit test, which cuts it to "abo".
        for (const wchar_t* library : m_libraries)
            ASSERT_EQ(KELP(LibraryCreate)(m_session, library, L"about"), 0);
        // No application is named yet because "sample" is not in a.kzl at this point. A session
        // with a null application is still able to import.
        Reopen(nullptr);
        ASSERT_EQ(Import(L"w_main", KZKELP_WINDOW, WindowSource(L"w_main"), L"Main Ä"), 0) << Join(m_messages, L"\n");
        ASSERT_EQ(Import(L"sample", KZKELP_APPLICATION, ApplicationSource(kOpenEvent)), 0) << Join(m_messages, L"\n");
        // The current application can be set once in a session, so the session that was opened
        // without one is replaced.
        Reopen(L"sample");
    }

    // Members are destroyed after TearDown, and Windows does not remove a directory that is a
    // process's current one. Leaving the scratch folder here ends that hold before m_folder goes.
    void TearDown() override
    {
        KELP(SessionClose)(m_session);
        SetCurrentDirectoryW(L"\\");
    }

    // Replaces the session, since neither the library list nor the application can be changed once
    // set. Pass null for a session without an application. The ASSERT lines leave this helper on
    // failure but do not stop the test that called it.
    void Reopen(const wchar_t* application)
    {
        KELP(SessionClose)(m_session);
        m_session = KELP(SessionOpen)();
        ASSERT_EQ(KELP(SessionSetLibraryList)(m_session, m_libraries, 2), 0);
        // The library goes along as null when the application is null, so the pair is either
        // wholly given or wholly absent.
        ASSERT_EQ(KELP(SessionSetCurrentAppl)(m_session, application ? kA : nullptr, application), 0);
    }

    // Sends the source as UTF-16, so the session's import encoding has to be UTF-16 at the time.
    // Tests that switch to UTF-8 switch back before they use this helper. Messages are added to
    // m_messages without clearing it, so a test that needs the messages of one call clears the
    // list itself.
    int Import(const wchar_t* name, int type, const std::wstring& source, const wchar_t* comment = nullptr,
               const wchar_t* library = kA)
    {
        const std::wstring text = Stored(source);
        // The size is counted in bytes and leaves out the terminator: "select 1" has 8 characters
        // and is passed as 16 bytes.
        return KELP(CompileEntryImport)(m_session, library, name, type, comment, text.data(),
                                        static_cast<int>(text.size() * sizeof(wchar_t)), kCollectMessages, &m_messages);
    }

    // The caller passes a whole struct, in which members it does not name have their default
    // values. Settings that have to hold together, such as the export and the import encoding,
    // therefore belong in one call.
    void Configure(const KZKELP_SessionConfig& config) { ASSERT_EQ(KELP(ConfigureSession)(m_session, &config), 0); }

    // Reads the text left by the latest call on m_session, so it has to be asked before another
    // call on that session replaces it. An empty text means that call succeeded. The buffer of 300
    // characters is larger than the 255 that the first test allows a text to have.
    std::wstring Error() const
    {
        wchar_t text[300];
        KELP(SessionGetError)(m_session, text, ARRAYSIZE(text));
        return text;
    }

    // Gives one line per listed object as "name type comment". An object without a comment still
    // has the blank after its type, which is why expected values such as "w_two 7 " end in a
    // space.
    Texts Directory(const wchar_t* library) const
    {
        Texts entries;
        // The lambda captures nothing, as it must to convert to a plain callback pointer. The list
        // it fills travels through the user data instead.
        const auto add = [](const KZKELP_EntryRecord* entry, void* list) {
            static_cast<Texts*>(list)->push_back(
                Format(L"%s %d %s", entry->Name, entry->EntryType, &entry->Comment[0]));
        };
        EXPECT_EQ(KELP(LibraryDirectory)(m_session, library, nullptr, 0, add, &entries), 0);
        return entries;
    }

    // Returns the exported bytes in whatever encoding the session is configured for, so callers
    // decode them. An entry of more than 100,000 bytes does not fit and fails the expectation.
    std::string Export(const wchar_t* library, const wchar_t* name, int type) const
    {
        std::string bytes(100'000, 0);
        int size = 0;
        EXPECT_EQ(KELP(LibraryEntryExportEx)(m_session, library, name, type, bytes.data(), 100'000, &size), 0);
        // The buffer is far longer than the entry, so it is cut to the reported size. That size
        // does not count a terminator, which makes two exports comparable byte for byte.
        return bytes.substr(0, size);
    }

    // Builds out.exe in the current directory. The vector holds one flag per library of the list,
    // in the same order: {0, 1} packs a.kzl into the executable and leaves b.kzl to a dynamic
    // library. Its length is passed on as it is, so a test can give a wrong count.
    int CreateExecutable(std::vector<int> dynamic, const wchar_t* icon = L"", DWORD flags = 0,
                         const wchar_t* resources = nullptr)
    {
        return KELP(ExecutableCreate)(m_session, L"out.exe", icon, resources, kCollectBuildMessages, &m_messages,
                                      dynamic.data(), static_cast<int>(dynamic.size()), flags, nullptr);
    }

    // Writes an entry into the library file directly, past the session and its compiler. That
    // makes states an import would refuse or not produce: a source without a compiled form,
    // eight-bit source, arbitrary bytes or an entry name with a path in it.
    static void Store(const wchar_t* path, const wchar_t* entry, std::string_view bytes)
    {
        Library library(path, LibMode::Write);
        library.Write(entry, bytes);
        // The written entry reaches the file with the commit, so a failure here would make the
        // rest of the test meaningless.
        ASSERT_EQ(library.Commit(), LibStatus::Ok);
    }

    // Starts the program, waits for its first top-level window, looks for a control with the given
    // text and closes the window again. It returns after the windows have gone, so the program
    // does not disturb a later check.
    static void ExpectProgramShows(const std::wstring& program, const std::wstring& control)
    {
        // WinExec answers with a value above 31 on success and an error number otherwise. The
        // quotes keep a path with blanks together as one program name.
        ASSERT_GT(WinExec(ToAnsi(L'"' + program + L'"').c_str(), SW_SHOW), 31u);
        Control window;
        WaitFor(L"the program's window", [&] {
            const auto windows = TopLevelWindows();
            // The assignment is also the result: while there is no window, an empty Control is
            // stored and counts as "not yet", so the wait goes on. Once a window appears it is
            // kept for the lines below.
            return window = windows.empty() ? Control() : windows.front();
        });
        window.WithText(control);
        window.Post(WM_CLOSE);
        EXPECT_EVENTUALLY(TopLevelWindows().empty());
    }

    static constexpr const wchar_t* kA = L"a.kzl";
    static constexpr const wchar_t* kB = L"b.kzl";
    // Declared before m_inFolder because members are initialized in the order of their
    // declaration: the folder must exist before it can become the current directory. Both happen
    // before SetUp creates libraries by relative name.
    const ScratchFolder m_folder;
    const BOOL m_inFolder = SetCurrentDirectoryW(m_folder.Path().c_str());
    // The order counts: flags for a build are matched to it by position, and passing a length of 1
    // means a.kzl alone.
    const wchar_t* m_libraries[2] = {kA, kB};
    KZKELP_Session* m_session = nullptr;
    Texts m_messages;
};

TEST_F(LibraryAccess, FailuresHaveTheirCodeAndText)
{
    // The call under test is an argument, so it has finished before the body asks for the error
    // text. The text compared is thus the one that this very call left.
    const auto expect = [this](int code, int expected, const wchar_t* text) {
        EXPECT_EQ(code, expected) << text;
        EXPECT_EQ(Error(), text);
    };
    // Eight bytes hold four UTF-16 characters, too few for the window's source, which brings out
    // the buffer error below.
    char buffer[8];
    expect(KELP(LibraryCreate)(m_session, kA, L""), -8, L"Library 'a.kzl' already exists");
    expect(KELP(LibraryCreate)(m_session, L"a?.kzl", L""), -9, L"'a?.kzl' is an invalid library name");
    // SetUp has already given this session its list, so even a shorter list that would be valid in
    // itself is refused.
    expect(KELP(SessionSetLibraryList)(m_session, m_libraries, 1), -2, L"Library list has already been set");
    expect(KELP(LibraryCommentModify)(m_session, L"c.kzl", L""), -4, L"Library 'c.kzl' failed to open");
    // The text names the stored entry, with the suffix that the type gives it, and not just the
    // object.
    expect(KELP(LibraryEntryDelete)(m_session, kA, L"w_x", KZKELP_WINDOW), -3, L"'w_x.srw' was not found");
    expect(KELP(LibraryEntryExport)(m_session, kA, L"w_main", KZKELP_WINDOW, buffer, sizeof buffer), -10,
           L"Buffer size for 'w_main' is insufficent");
    expect(Import(L"w_x", KZKELP_WINDOW, L"x", nullptr, L"c.kzl"), -6, L"Library 'c.kzl' is not in library list");
    // The names stand for four ways to be invalid: a leading digit, a path, a word of the language
    // and nothing at all.
    for (const wchar_t* name : {L"1x", L"..\\x", L"if", L""})
        expect(Import(name, KZKELP_WINDOW, L"x"), -9, L"Invalid object name");
    // The list has two libraries, so three flags do not match it.
    expect(CreateExecutable({0, 0, 0}), -16, L"Number of KZD flags must match number of libraries in list");
    // A successful call empties the error text, so a failure before it does not linger.
    expect(KELP(LibraryCommentModify)(m_session, kA, L"fine"), 0, L"");

    // A name of 400 characters would make the message longer than a caller's usual buffer. The
    // text has to stay within 255 characters, which leaves room for a terminator in 256.
    KELP(LibraryDelete)(m_session, std::wstring(400, L'x').c_str());
    EXPECT_LE(Error().size(), 255u);
}

TEST_F(LibraryAccess, TheLibraryListComesBeforeTheApplicationAndEachIsSetOnce)
{
    // The fixture's session has both its list and its application already, so the order of the
    // calls is tried on a new one.
    const OwnedSession owner(KELP(SessionOpen)());
    KZKELP_Session* session = owner.get();
    const auto expect = [session](int code, int expected, const wchar_t* text) {
        wchar_t error[300];
        KELP(SessionGetError)(session, error, ARRAYSIZE(error));
        EXPECT_EQ(code, expected) << text;
        EXPECT_STREQ(error, text);
    };
    const wchar_t* withMissing[] = {kA, L"missing.kzl"};
    const wchar_t* list[] = {kA};
    expect(KELP(SessionSetCurrentAppl)(session, kA, L"sample"), -5, L"Library list must be set prior to this call");
    // A list that fails does not count as set: one unreadable library refuses the whole list, and
    // the next call may still set a good one.
    expect(KELP(SessionSetLibraryList)(session, withMissing, 2), -4, L"Library 'missing.kzl' failed to open");
    expect(KELP(SessionSetLibraryList)(session, list, 1), 0, L"");
    expect(KELP(SessionSetLibraryList)(session, m_libraries, 2), -2, L"Library list has already been set");
    expect(KELP(SessionSetCurrentAppl)(session, kB, L"sample"), -6, L"Library 'b.kzl' is not in library list");
    // Library names are matched without regard to case, so A.KZL finds a.kzl and the failure is
    // about the application. As with the list, the failed call leaves the application open to be
    // set by the next one.
    expect(KELP(SessionSetCurrentAppl)(session, L"A.KZL", L"nope"), -3, L"Application 'nope' not found in library");
    expect(KELP(SessionSetCurrentAppl)(session, L"A.KZL", L"sample"), 0, L"");
    expect(KELP(SessionSetCurrentAppl)(session, kA, L"sample"), -2, L"Current application has already been set");
}

// Either setting of .\kz.ini names the type-definition library, where the types that no library of the list holds
// are looked for.
TEST_F(LibraryAccess, TheLocalSettingsNameATypeDefinitionLibrary)
{
    {
        // The inner block closes this session before the fixture's session is reopened. The type
        // library is a library like others, filled by an ordinary import, but it stays out of the
        // list of the session that uses it.
        const OwnedSession types(KELP(SessionOpen)());
        const wchar_t* list[] = {L"_typdef.kzl"};
        ASSERT_EQ(KELP(LibraryCreate)(types.get(), list[0], L""), 0);
        ASSERT_EQ(KELP(SessionSetLibraryList)(types.get(), list, 1), 0);
        ASSERT_EQ(KELP(SessionSetCurrentAppl)(types.get(), nullptr, nullptr), 0);
        const std::wstring shape = Stored(L"global type n_shape from nonvisualobject\nend type\n");
        ASSERT_EQ(KELP(CompileEntryImport)(types.get(), list[0], L"n_shape", KZKELP_USER_OBJECT, nullptr, shape.data(),
                                           static_cast<int>(shape.size() * sizeof(wchar_t)), kCollectMessages,
                                           &m_messages),
                  0)
            << Join(m_messages, L"\n");
    }
    // The function declares a variable of type n_shape, which neither a.kzl nor b.kzl holds. It
    // compiles when the type-definition library is searched and fails otherwise, so the import's
    // result tells whether the setting worked.
    const std::wstring user = L"global type f_use from function_object\nend type\n\nglobal function long f_use ();"
                              L"n_shape s\nreturn 0\nend function\n";
    for (const auto& [setting, found] : {std::pair(L"", false), std::pair(L"readBuiltTypedef", true),
                                         std::pair(L"buildTypedef", true), std::pair(L"readBuiltTypedef", false)}) {
        // Each case starts without the file, so a setting written by an earlier case cannot decide
        // a later one.
        DeleteFileW(L"kz.ini");
        // The empty name stands for no settings file at all. Otherwise the path needs its ".\",
        // because Windows looks for a bare profile name in its own directory and not in the
        // current one.
        if (*setting)
            WritePrivateProfileStringW(L"kz", setting, found ? L"YES" : L"no", L".\\kz.ini");
        // The settings have just changed, so a new session is opened for them to apply to.
        Reopen(L"sample");
        EXPECT_EQ(Import(L"f_use", KZKELP_FUNCTION, user) == 0, found) << testing::PrintToString(setting);
    }
}

TEST_F(LibraryAccess, AListingShowsOnlyCompiledObjectsAndTheSourcesThatHaveNoCompiledForm)
{
    // This library is not in the session's list, and it can be listed all the same.
    ASSERT_EQ(KELP(LibraryCreate)(m_session, L"c.kzl", L""), 0);
    for (const wchar_t* entry : {L"w_new.srw", L"x.bin", L"x.prp", L"x.SRW", L"x.WIN", L"plain", L"s_a.str", L"w_c.win",
                                 L"w_c.srw", L"p_a.srp", L"j_a.srj"})
        Store(L"c.kzl", entry, "data");
    // Of the windows, w_c is listed once although source and compiled form are both there, while
    // w_new has source alone and is left out. The query-like types without a compiled form, p_a
    // and j_a, show by their source. The entries named x do not appear, those with upper-case
    // suffixes included. The result is in name order, not in the order of storing.
    EXPECT_EQ(Directory(L"c.kzl"), (Texts{L"j_a 9 ", L"p_a 8 ", L"s_a 5 ", L"w_c 7 "}));
}

TEST_F(LibraryAccess, NullArgumentsAreRefusedAndChangeNothing)
{
    // The raw bytes of the library are kept, to show at the end that no refused call wrote to it.
    const std::string before = m_folder.Read(kA);
    // Fails on purpose, since a.kzl exists, and so leaves a known error text. That text must still
    // be there after the refused calls, which shows that a null argument does not touch the
    // session's error.
    KELP(LibraryCreate)(m_session, kA, L"");
    const std::wstring error = Error();

    // Called with a null session and with a real one, and zeros for everything else.
    using AnyExport =
        int WINAPI(KZKELP_Session*, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR);
    for (const char* name : {"CompileEntryImport",
                             "CompileEntryImportList",
                             "CompileEntryRegenerate",
                             "ConfigureSession",
                             "ConvertUnicode",
                             "ConvertUnicodeSource",
                             "DynamicLibraryCreate",
                             "ExecutableCreate",
                             "ImportKZeXtension",
                             "LibraryCommentModify",
                             "LibraryCreate",
                             "LibraryDelete",
                             "LibraryDirectory",
                             "LibraryEntryCopy",
                             "LibraryEntryDelete",
                             "LibraryEntryExport",
                             "LibraryEntryExportEx",
                             "LibraryEntryInformation",
                             "LibraryEntryMove",
                             "ListAnsiEntries",
                             "ObjectQueryHierarchy",
                             "ObjectQueryReference",
                             "PropertiesCopy",
                             "SessionSetLibraryList",
                             "SetExeInfo"}) {
        // One function type serves for all these exports. INT_PTR is as wide as a pointer, so a
        // zero can stand for a null pointer as well as for a number, and on 64-bit Windows the
        // caller releases the stack, so surplus arguments do not unbalance it.
        const auto function = FindExport<AnyExport>(KelpModule(), (std::string("KZKELP_") + name).c_str());
        ASSERT_TRUE(function) << name;
        for (KZKELP_Session* session : {m_session, static_cast<KZKELP_Session*>(nullptr)})
            EXPECT_EQ(function(session, 0, 0, 0, 0, 0, 0, 0, 0, 0), -1) << name;
    }
    EXPECT_EQ(Error(), error);
    // These two are called through their own signatures, with a real session. The rebuild gets a
    // type outside its range instead of a null.
    EXPECT_EQ(KELP(BuildProject)(m_session, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(KELP(ApplicationRebuild)(m_session, 4, nullptr, nullptr), -1);
    EXPECT_EQ(m_folder.Read(kA), before);
}

TEST_F(LibraryAccess, ListsCompiledObjectsOnceAndKeepsBadSourceUnlisted)
{
    EXPECT_EQ(Import(L"q_list", KZKELP_QUERY, L"select 1"), 0);
    // The import fails with -11, yet the source is stored, as the check of w_bad.srw shows. With
    // no compiled form beside it, the window stays out of the listing below.
    EXPECT_EQ(Import(L"w_bad", KZKELP_WINDOW, WindowSource(L"w_bad", L"event open;nonsense(\nend event\n")), -11);
    EXPECT_EQ(Error(), L"'w_bad' failed to compile");
    EXPECT_FALSE(m_messages.empty());
    EXPECT_TRUE(Library(kA, LibMode::Read).Has(L"w_bad.srw"));
    EXPECT_EQ(Directory(kA), (Texts{L"q_list 4 ", L"sample 0 ", L"w_main 7 Main Ä"}));

    // The walk's exported step, called with the session while no walk runs, adds nothing to a later listing.
    const auto step = FindExport<void(const LibDirRecord*, void*)>(KelpModule(), "KZKELP_EntryList");
    // The names cover both shapes that a listing tells apart: a source together with its compiled
    // form, and a source alone.
    for (const wchar_t* name : {L"w_stray.srw", L"w_stray.win", L"w_other.srw"}) {
        const LibDirRecord stray{L"a comment", 0, 0, name};
        step(&stray, m_session);
    }
    EXPECT_EQ(Directory(kA), (Texts{L"q_list 4 ", L"sample 0 ", L"w_main 7 Main Ä"}));
}

// The source holds an event that does not compile as a window, so the zero from both calls shows
// that no compiler ran. The entry gets the .srw suffix and can be exported again with the same
// unknown type.
TEST_F(LibraryAccess, AnUnknownTypeIsStoredUnderTheWindowsNameButNotCompiled)
{
    constexpr int kUnknown = 42;
    const std::wstring source = WindowSource(L"w_odd", L"event open;nonsense(\nend event\n");
    EXPECT_EQ(Import(L"w_odd", kUnknown, source), 0) << Join(m_messages, L"\n");
    EXPECT_EQ(KELP(CompileEntryRegenerate)(m_session, kA, L"w_odd", kUnknown, kCollectMessages, &m_messages), 0);
    EXPECT_TRUE(m_messages.empty());
    const Library library(kA, LibMode::Read);
    EXPECT_TRUE(library.Has(L"w_odd.srw"));
    EXPECT_FALSE(library.Has(L"w_odd.win"));
    EXPECT_EQ(Decode(Export(kA, L"w_odd", kUnknown), Encoding::Utf16LE), Stored(source));
}

TEST_F(LibraryAccess, ExportSurvivesAnImportInEveryEncoding)
{
    // The binary entry is long and made of a byte outside ASCII, so the export has to carry it
    // through each text encoding without loss.
    Store(kA, L"w_main.bin", std::string(5000, '\xC4'));
    for (const int encoding : {KZKELP_UTF16, KZKELP_UTF8, KZKELP_ASCII, KZKELP_CODE_PAGE}) {
        // Both directions use the same encoding, so that the text exported from a.kzl can be
        // handed back as it is.
        Configure({.ExportEncoding = encoding,
                   .ExportHeaders = TRUE,
                   .ExportIncludeBinary = TRUE,
                   .ImportEncoding = encoding});
        const std::string text = Export(kA, L"w_main", KZKELP_WINDOW);
        KZKELP_EntryInfo info{};
        KELP(LibraryEntryInformation)(m_session, kA, L"w_main", KZKELP_WINDOW, &info);
        // The announced size may exceed the real one but must not fall short, since a caller may
        // size its buffer by it before exporting.
        EXPECT_GE(info.ExportSize, text.size());

        EXPECT_EQ(KELP(CompileEntryImport)(m_session, kB, L"w_main", KZKELP_WINDOW, info.Comment, text.data(),
                                           static_cast<int>(text.size()), nullptr, nullptr),
                  0);
        // Equal bytes from the second library show that header, comment, source and binary section
        // all survived the round trip.
        EXPECT_EQ(Export(kB, L"w_main", KZKELP_WINDOW), text) << encoding;
        std::wstring source;
        Library(kB, LibMode::Read).ReadSource(L"w_main.srw", source);
        // The header lines belong to the exported text alone: the source stored in b.kzl is the
        // plain source without them.
        EXPECT_EQ(source, Stored(WindowSource(L"w_main")));
        // Deleting the window takes its source, compiled and binary entries together, as the empty
        // library shows. The next encoding therefore starts from an empty b.kzl.
        EXPECT_EQ(KELP(LibraryEntryDelete)(m_session, kB, L"w_main", KZKELP_WINDOW), 0);
        EXPECT_TRUE(Library(kB, LibMode::Read).Entries().empty());
    }
}

// A window with a data presentation control and a graph whose axes and texts its create event sets, as the window
// painter saves it.
constexpr wchar_t kChartWindow[] = LR"(forward
global type w_chart from window
end type
type dw_1 from ravelin within w_chart
end type
type gr_1 from graph within w_chart
end type
end forward

global type w_chart from window
integer width = 2000
integer height = 1400
boolean titlebar = true
string title = "Chart"
dw_1 dw_1
gr_1 gr_1
end type
global w_chart w_chart

on w_chart.create
this.dw_1=create dw_1
this.gr_1=create gr_1
this.Control[]={this.dw_1,&
this.gr_1}
end on

on w_chart.destroy
destroy(this.dw_1)
destroy(this.gr_1)
end on

type dw_1 from ravelin within w_chart
integer x = 40
integer y = 40
integer width = 1200
integer height = 500
string DataObject = "d_staff"
end type

type gr_1 from graph within w_chart
integer x = 40
integer y = 600
integer width = 1200
integer height = 600
grGraphType GraphType = BarGraph!
string Title = "Pay ~"by~" team"
end type

on gr_1.create
TitleDispAttr = create grDispAttr
LegendDispAttr = create grDispAttr
PieDispAttr = create grDispAttr
Series = create grAxis
Series.DispAttr = create grDispAttr
Series.LabelDispAttr = create grDispAttr
Category = create grAxis
Category.DispAttr = create grDispAttr
Category.LabelDispAttr = create grDispAttr
Values = create grAxis
Values.DispAttr = create grDispAttr
Values.LabelDispAttr = create grDispAttr
Category.Label="Team ~"A~""
Category.LabelDispAttr.TextSize=-12
Category.LabelDispAttr.FaceName="Ar~~ial"
Values.AutoScale=false
Values.MaximumValue=50
Values.DisplayEveryNLabels=2
Values.RoundToUnit=rndYears!
end on

on gr_1.destroy
destroy TitleDispAttr
destroy LegendDispAttr
destroy PieDispAttr
destroy Series.DispAttr
destroy Series.LabelDispAttr
destroy Series
destroy Category.DispAttr
destroy Category.LabelDispAttr
destroy Category
destroy Values.DispAttr
destroy Values.LabelDispAttr
destroy Values
end on
)";

// The object that dw_1 of the chart window names in its DataObject. The column ids follow the
// order of the table: 1 is id and 2 is name.
constexpr wchar_t kStaffObject[] = LR"(ravelin(style=grid)
header(height=20)
detail(height=20)
table(column=(type=long name=id key=yes)
      column=(type=char(20) name=name update=yes)
      updatetable=staff)
column(band=detail id=1 name=id x=0 width=40)
column(band=detail id=2 name=name x=40 width=120))";

// Sends the data object and the window through export and import with headers in UTF-8. The
// window's text has escaped quotes, doubled tildes and a continued line, details that a careless
// rewrite of the source would alter.
TEST_F(LibraryAccess, AWindowWithADataPresentationControlAndAGraphIsExportedAndImportedWhole)
{
    // The data object goes in first, before the window that refers to it. The loop below keeps the
    // same order for b.kzl.
    ASSERT_EQ(Import(L"d_staff", KZKELP_RAVELIN, kStaffObject), 0) << Join(m_messages, L"\n");
    ASSERT_EQ(Import(L"w_chart", KZKELP_WINDOW, kChartWindow), 0) << Join(m_messages, L"\n");
    Configure({.ExportEncoding = KZKELP_UTF8, .ExportHeaders = TRUE, .ImportEncoding = KZKELP_UTF8});
    for (const auto& [name, type] : {std::pair(L"d_staff", KZKELP_RAVELIN), std::pair(L"w_chart", KZKELP_WINDOW)}) {
        const std::string text = Export(kA, name, type);
        ASSERT_FALSE(text.empty()) << name;
        KZKELP_EntryInfo info{};
        KELP(LibraryEntryInformation)(m_session, kA, name, type, &info);
        // Clears what earlier imports reported, so a failure prints the messages of this import
        // alone.
        m_messages.clear();
        EXPECT_EQ(KELP(CompileEntryImport)(m_session, kB, name, type, info.Comment, text.data(),
                                           static_cast<int>(text.size()), kCollectMessages, &m_messages),
                  0)
            << Join(m_messages, L"\n");
        EXPECT_EQ(Export(kB, name, type), text) << name;
    }
    std::wstring source;
    ASSERT_EQ(Library(kB, LibMode::Read).ReadSource(L"w_chart.srw", source), LibStatus::Ok);
    // The first comparison sets one export against another. This one sets the stored source
    // against the text the test began with, so a change made alike on both ways would show.
    EXPECT_EQ(source, Stored(kChartWindow));
    EXPECT_TRUE(Library(kB, LibMode::Read).Entries().size() >= 2);
}

TEST_F(LibraryAccess, ImportRemovesTheExportHeaderLines)
{
    // Position decides. A comment line in second place is removed together with the line before
    // it, whatever that is, so "first" goes too. A header line in first place with no comment line
    // after it goes alone. A header line in second place is ordinary source and stays. Text
    // without either line is stored as it came.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"$KZExportHeader$q.srq\n$KZExportComments$x\nthird", L"third"},
        {L"first\n$KZExportComments$x\nthird", L"third"},
        {L"$KZExportHeader$q.srq\nsecond\nthird", L"second\r\nthird"},
        {L"first\n$KZExportHeader$q.srq\nthird", L"first\r\n$KZExportHeader$q.srq\r\nthird"},
        {L"select 1 from t", L"select 1 from t"},
    };
    for (const auto& [source, stored] : cases) {
        ASSERT_EQ(Import(L"q", KZKELP_QUERY, source), 0) << source;
        EXPECT_EQ(Decode(Export(kA, L"q", KZKELP_QUERY), Encoding::Utf16LE), stored) << source;
    }
}

TEST_F(LibraryAccess, ImportKeepsTheWholeSourceOrRefusesIt)
{
    using namespace std::string_literals;
    struct Case {
        int encoding;
        std::string bytes;
        int code;
        const wchar_t* stored;
    };
    // A NUL with text after it refuses the source, while NULs at the very end are dropped: "select
    // 1" followed by two of them is stored as "select 1". The s suffix on the literals keeps the
    // embedded NULs, which a plain C string would end at.
    const Case cases[] = {
        {KZKELP_UTF16, Encode(L"select 1\0 from t"s, Encoding::Utf16LE), -1, nullptr},
        {KZKELP_UTF8, "select 1\0 from t"s, -1, nullptr},
        {KZKELP_UTF16, Encode(L"select 1\0\0"s, Encoding::Utf16LE), 0, L"select 1"},
        {KZKELP_UTF8, "select \xC3\x84\0"s, 0, L"select \x00C4"},
    };
    for (const Case& test : cases) {
        Configure({.ImportEncoding = test.encoding});
        // Removes what the previous case stored, so that a missing entry afterwards proves that
        // this case stored nothing. On the first pass there is nothing to delete, and the result
        // is ignored.
        KELP(LibraryEntryDelete)(m_session, kA, L"q", KZKELP_QUERY);
        EXPECT_EQ(KELP(CompileEntryImport)(m_session, kA, L"q", KZKELP_QUERY, nullptr, test.bytes.data(),
                                           static_cast<int>(test.bytes.size()), nullptr, nullptr),
                  test.code)
            << test.bytes;
        std::wstring source;
        const LibStatus status = Library(kA, LibMode::Read).ReadSource(L"q.srq", source);
        if (test.stored)
            EXPECT_EQ(source, test.stored);
        else
            EXPECT_EQ(status, LibStatus::NoEntry);
    }
    // The last case succeeded, so the text left by the earlier refusals is gone.
    EXPECT_EQ(Error(), L"");
    Configure({.ImportEncoding = KZKELP_UTF8});
    // The size is given as 3 so that the call sees the b behind the NUL.
    KELP(CompileEntryImport)(m_session, kA, L"q", KZKELP_QUERY, nullptr, "a\0b", 3, nullptr, nullptr);
    EXPECT_EQ(Error(), L"The source of 'q' holds a NUL character before its end");
}

// UTF-8 that is not well formed is refused with the offset of its first bad byte, and the source stored before stays;
// the longest and the edge forms that are well formed are stored as they are.
TEST_F(LibraryAccess, ImportRefusesBytesThatAreNotUtf8AndNamesWhere)
{
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        int offset; // -1: well formed
        const wchar_t* stored;
    };
    // Offsets count bytes from zero. In "ab\xE0\x80\xAF" two good bytes come before the bad
    // sequence, so the answer is 2, and a byte order mark counts as its three bytes, so the \xFF
    // after it is at 3. The mark itself is not stored. Characters past U+FFFF are stored as a
    // surrogate pair, so U+10FFFF becomes \xDBFF\xDFFF.
    const Case cases[] = {
        {"select '\xED\xA0\x80'"s, 8, nullptr},             // an encoded surrogate
        {"select '\xED\xBF\xBF'"s, 8, nullptr},             // the last surrogate
        {"\xC0\xAF"s, 0, nullptr},                          // an overlong slash
        {"ab\xE0\x80\xAF"s, 2, nullptr},                    // overlong in three bytes
        {"\xF0\x80\x80\xAF"s, 0, nullptr},                  // overlong in four
        {"x\xF4\x90\x80\x80"s, 1, nullptr},                 // past U+10FFFF
        {"x\xF5\x80\x80\x80"s, 1, nullptr},                 // no such lead
        {"select \xC3"s, 7, nullptr},                       // cut at the end
        {"select \xE2\x82 x"s, 7, nullptr},                 // cut inside
        {"select \x80"s, 7, nullptr},                       // a continuation alone
        {"\xEF\xBB\xBF\xFF"s, 3, nullptr},                  // after the mark, counted from the first byte
        {"\xC3\x84\xFE"s, 2, nullptr},                      // after a good one
        {"\xED\x9F\xBF\xEE\x80\x80"s, -1, L"\xD7FF\xE000"}, // around the surrogates
        {"\xF4\x8F\xBF\xBF"s, -1, L"\xDBFF\xDFFF"},         // U+10FFFF
        {"\xEF\xBB\xBF\xF0\x9F\x98\x80"s, -1, L"\xD83D\xDE00"},
    };
    for (const Case& test : cases) {
        Configure({.ImportEncoding = KZKELP_UTF16});
        // Puts a known source under the name, so that a refused import can be seen to leave it
        // alone. The helper sends UTF-16, hence the change of encoding before it and the change
        // back after it.
        ASSERT_EQ(Import(L"q", KZKELP_QUERY, L"kept"), 0);
        Configure({.ImportEncoding = KZKELP_UTF8});
        const int code = KELP(CompileEntryImport)(m_session, kA, L"q", KZKELP_QUERY, nullptr, test.bytes.data(),
                                                  static_cast<int>(test.bytes.size()), nullptr, nullptr);
        std::wstring source;
        EXPECT_EQ(Library(kA, LibMode::Read).ReadSource(L"q.srq", source), LibStatus::Ok);
        // A negative offset marks a well-formed case: it has to be stored and skips the checks for
        // a refusal.
        if (test.offset < 0) {
            EXPECT_EQ(code, 0) << test.bytes << ": " << Error();
            EXPECT_EQ(source, test.stored) << test.bytes;
            continue;
        }
        EXPECT_EQ(code, KZKELP_INVALID_ARGUMENT) << test.bytes;
        EXPECT_EQ(Error(),
                  Format(L"The source of 'q' is not valid UTF-8 at byte offset %d; nothing was stored", test.offset))
            << test.bytes;
        EXPECT_EQ(source, L"kept") << test.bytes;
    }

    // In a list, a source that is not UTF-8 keeps the well-formed ones before it out of the library too.
    Configure({.ImportEncoding = KZKELP_UTF16});
    ASSERT_EQ(Import(L"q", KZKELP_QUERY, L"kept"), 0);
    Configure({.ImportEncoding = KZKELP_UTF8});
    // The offset reported is counted within the bad source, not over the whole list: the eight
    // bytes of "select '" come before the surrogate, and the message names r, the second entry.
    const std::string good = "select 'new'", bad = "select '\xED\xA0\x80'";
    const KZKELP_Text libraries[] = {kA, kA}, names[] = {L"q", L"r"}, comments[] = {nullptr, nullptr};
    const int types[] = {KZKELP_QUERY, KZKELP_QUERY};
    const void* sources[] = {good.data(), bad.data()};
    const int sizes[] = {static_cast<int>(good.size()), static_cast<int>(bad.size())};
    EXPECT_EQ(
        KELP(CompileEntryImportList)(m_session, libraries, names, types, comments, sources, sizes, 2, nullptr, nullptr),
        KZKELP_INVALID_ARGUMENT);
    EXPECT_EQ(Error(), L"The source of 'r' is not valid UTF-8 at byte offset 8; nothing was stored");
    std::wstring source;
    EXPECT_EQ(Library(kA, LibMode::Read).ReadSource(L"q.srq", source), LibStatus::Ok);
    EXPECT_EQ(source, L"kept");
    EXPECT_FALSE(Library(kA, LibMode::Read).Has(L"r.srq"));

    // A source that could not be stored anyway fails for that reason first.
    EXPECT_EQ(KELP(CompileEntryImport)(m_session, L"c.kzl", L"q", KZKELP_QUERY, nullptr, bad.data(),
                                       static_cast<int>(bad.size()), nullptr, nullptr),
              KZKELP_NOT_IN_LIBRARY_LIST);
    EXPECT_EQ(Error(), L"Library 'c.kzl' is not in library list");
    EXPECT_EQ(KELP(CompileEntryImport)(m_session, kA, L"1q", KZKELP_QUERY, nullptr, bad.data(),
                                       static_cast<int>(bad.size()), nullptr, nullptr),
              KZKELP_INVALID_NAME);
    EXPECT_EQ(Error(), L"Invalid object name");
}

TEST_F(LibraryAccess, EightBitExportWithoutTheSizeAlwaysEndsWithATerminator)
{
    Import(L"q", KZKELP_QUERY, L"\x00C4\x00C4");
    Configure({.ExportEncoding = KZKELP_UTF8});
    struct Case {
        int bufferSize;
        bool toldSize;
        int code;
        std::string text;
    };
    const std::string encoded = "\xC3\x84\xC3\x84";
    // The encoded text is 4 bytes. Without a size to return, the caller can find the end by the
    // terminator alone, so 4 bytes of room are too few and 5 are enough. With a size, 4 bytes are
    // filled exactly, and a fifth takes a terminator that the size does not count.
    for (const Case& test : {Case{4, false, -10, ""}, Case{5, false, 0, encoded + '\0'}, Case{4, true, 0, encoded},
                             Case{5, true, 0, encoded + '\0'}}) {
        // Filled with x and larger than the size passed, so that a zero found after the text was
        // written by the call and was not there before.
        std::string buffer(8, 'x');
        int size = -1;
        EXPECT_EQ(KELP(LibraryEntryExportEx)(m_session, kA, L"q", KZKELP_QUERY, buffer.data(), test.bufferSize,
                                             test.toldSize ? &size : nullptr),
                  test.code)
            << test.bufferSize;
        EXPECT_EQ(buffer.substr(0, test.text.size()), test.text) << test.bufferSize;
        // The variable keeps its -1 when no pointer to it was passed.
        EXPECT_EQ(size, test.toldSize ? 4 : -1);
    }
}

TEST_F(LibraryAccess, OverlongLibraryPathsAreRefusedQuietly)
{
    // Repeats the part until the path has at least the wanted length, then adds the file name. A
    // part of one letter makes a single huge folder name, and "segment\" makes a deep path of
    // short ones. The lengths lie past 260 characters, the classic Windows limit, and the largest
    // also past the 32,767 of extended paths.
    const auto pathOf = [this](size_t length, const wchar_t* part) {
        std::wstring path = m_folder.Path(L"");
        while (path.size() < length)
            path += part;
        return path + L"\\a.kzl";
    };
    for (const std::wstring& path : {pathOf(300, L"x"), pathOf(1'100, L"x"), pathOf(1'100, L"segment\\"),
                                     pathOf(40'000, L"x"), pathOf(40'000, L"segment\\")}) {
        const size_t length = path.size();
        const wchar_t* list[] = {path.c_str()};
        KZKELP_Session* session = KELP(SessionOpen)();
        EXPECT_EQ(KELP(SessionSetLibraryList)(session, list, 1), -4) << length;
        // The list was refused just before, so the session still has none, and the answer is about
        // the missing list instead of the path.
        EXPECT_EQ(KELP(SessionSetCurrentAppl)(session, path.c_str(), L"sample"), -5) << length;
        KELP(SessionClose)(session);
        // The fixture's session does have a list, so here the same path is reported as not being
        // in it.
        EXPECT_EQ(Import(L"q", KZKELP_QUERY, L"select 1", nullptr, path.c_str()), -6) << length;
        EXPECT_EQ(KELP(ImportKZeXtension)(m_session, path.c_str(), L"none.dll"), -7) << length;
    }
}

TEST_F(LibraryAccess, ExportToAFileHonoursTheOverwriteModeAndStaysInItsFolder)
{
    // The export goes to a file in the given folder, so no buffer is passed. The settings are sent
    // anew before each call because the overwrite mode is among them.
    const auto exportWith = [this](int mode, const wchar_t* name, int type = KZKELP_WINDOW) {
        Configure({.OverwriteMode = mode, .ExportCreateFile = TRUE, .ExportDirectory = L"out"});
        return KELP(LibraryEntryExport)(m_session, kA, name, type, nullptr, 0);
    };
    const std::wstring file = m_folder.Write(L"out\\w_main.srw", "old");
    // A read-only file separates the modes: one that replaces writable files has to refuse it, and
    // so does the default. Only the mode that overwrites in every case goes through.
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    for (const int mode : {KZKELP_OVERWRITE_NEVER, KZKELP_OVERWRITE_WRITABLE, KZKELP_OVERWRITE_DEFAULT})
        EXPECT_EQ(exportWith(mode, L"w_main"), -8);
    EXPECT_EQ(m_folder.Read(L"out\\w_main.srw"), "old");
    EXPECT_EQ(exportWith(KZKELP_OVERWRITE_ALWAYS, L"w_main"), 0);
    // The file begins with the UTF-16 little-endian byte order mark and then the first letter of
    // the source. The literal is split because f is a hexadecimal digit and would otherwise be
    // read as part of the escape before it.
    EXPECT_TRUE(m_folder.Read(L"out\\w_main.srw")
                    .starts_with("\xFF\xFE"
                                 "f"));

    // w_main has no binary entry here, so the call fails, and it must not leave an empty file
    // behind.
    EXPECT_EQ(exportWith(KZKELP_OVERWRITE_ALWAYS, L"w_main", KZKELP_BINARY), -3);
    EXPECT_FALSE(FileExists(L"out\\w_main.bin"));
    // An import would refuse this name, so the entry is written directly. Exported under its own
    // name it would land outside the folder, and the call answers that the name is invalid.
    Store(kA, L"..\\escape.srw", "x");
    EXPECT_EQ(exportWith(KZKELP_OVERWRITE_ALWAYS, L"..\\escape"), -9);
}

TEST_F(LibraryAccess, EightBitSessionConvertsArgumentsAndRecords)
{
    // A session opened with SessionOpenA reads its text arguments as eight-bit strings although
    // the parameters are declared as wide ones. The cast changes the type alone; the bytes stay as
    // they are.
    const auto ansi = [](const char* text) { return reinterpret_cast<KZKELP_Text>(text); };
    const OwnedSession owner(KELP(SessionOpenA)());
    KZKELP_Session* session = owner.get();

    // The layout in which an eight-bit session hands over an entry record. The callback is
    // declared with the wide record and casts to this one, so the order and the sizes of the
    // members have to agree with what the module writes.
    struct Record {
        char comment[256];
        DWORD time, size;
        const char* name;
        int type;
    };
    std::string listed;
    const auto add = [](const KZKELP_EntryRecord* entry, void* text) {
        const auto& record = *reinterpret_cast<const Record*>(entry);
        *static_cast<std::string*>(text) += record.name + std::to_string(record.type) + record.comment + ';';
    };
    // The size passed counts characters, here of one byte each: four places take "abo" and the
    // terminator, and the rest of "about" is cut off.
    char comment[4];
    EXPECT_EQ(KELP(LibraryDirectory)(session, ansi("a.kzl"), reinterpret_cast<wchar_t*>(comment), 4, add, &listed), 0);
    EXPECT_STREQ(comment, "abo");
    EXPECT_EQ(listed, "sample0;w_main7" + ToAnsi(L"Main Ä;"));

    // The names of earlier records are still readable from a later callback of the same call.
    struct Kept {
        std::vector<const char*> names;
        std::string seen;
    } kept;
    const auto keep = [](const KZKELP_EntryRecord* entry, void* to) {
        auto& all = *static_cast<Kept*>(to);
        all.names.push_back(reinterpret_cast<const Record*>(entry)->name);
        // The text is built again from all kept pointers at each callback, so the final value was
        // read through the first record's name during the last callback.
        all.seen.clear();
        for (const char* name : all.names)
            all.seen += std::string(name) + ';';
    };
    EXPECT_EQ(KELP(LibraryDirectory)(session, ansi("a.kzl"), nullptr, 0, keep, &kept), 0);
    EXPECT_EQ(kept.seen, "sample;w_main;");

    // The list names b.kzl alone. The export below still reads from a.kzl, whereas the import
    // needs its library to be in the list.
    const KZKELP_Text libraries[] = {ansi("b.kzl")};
    char text[4000];
    int size = 0;
    KELP(SessionSetLibraryList)(session, libraries, 1);
    KELP(SessionSetCurrentAppl)(session, nullptr, nullptr);
    EXPECT_EQ(
        KELP(LibraryEntryExportEx)(session, ansi("a.kzl"), ansi("w_main"), KZKELP_WINDOW, text, sizeof text, &size), 0);
    EXPECT_EQ(KELP(CompileEntryImport)(session, libraries[0], ansi("w_main"), KZKELP_WINDOW, nullptr, text, size,
                                       nullptr, nullptr),
              0);
    EXPECT_EQ(Export(kB, L"w_main", KZKELP_WINDOW), Export(kA, L"w_main", KZKELP_WINDOW));

    // Stored through the wide session. The eight-bit session then answers -33 for this character
    // instead of returning a text.
    Import(L"q", KZKELP_QUERY, L"\x4E2D");
    EXPECT_EQ(KELP(LibraryEntryExport)(session, ansi("a.kzl"), ansi("q"), KZKELP_QUERY, text, sizeof text), -33);
}

TEST_F(LibraryAccess, MovesCopiesAndQueriesObjects)
{
    ASSERT_EQ(Import(L"w_two", KZKELP_WINDOW, DescendantWindowSource(L"w_two", L"w_main")), 0);
    // Moving an entry onto its own library must not delete it: the next move still finds w_two in
    // a.kzl.
    EXPECT_EQ(KELP(LibraryEntryMove)(m_session, kA, kA, L"w_two", KZKELP_WINDOW), 0);
    EXPECT_EQ(KELP(LibraryEntryMove)(m_session, kA, kB, L"w_two", KZKELP_WINDOW), 0);
    EXPECT_EQ(KELP(LibraryEntryCopy)(m_session, kA, kB, L"w_main", KZKELP_WINDOW), 0);
    // The copy left w_main in place and the move took w_two away. The comment of w_main went along
    // with the copy.
    EXPECT_EQ(Directory(kA), (Texts{L"sample 0 ", L"w_main 7 Main Ä"}));
    EXPECT_EQ(Directory(kB), (Texts{L"w_main 7 Main Ä", L"w_two 7 "}));

    Texts names;
    constexpr auto kAncestors = Collect<&KZKELP_HierarchyInfo::AncestorName, KZKELP_HierarchyInfo>;
    EXPECT_EQ(KELP(ObjectQueryHierarchy)(m_session, kB, L"w_two", KZKELP_WINDOW, kAncestors, &names), 0);
    // w_main comes straight from the built-in window type, so the query finds no ancestor to
    // report and adds nothing to the list.
    EXPECT_EQ(KELP(ObjectQueryHierarchy)(m_session, kA, L"w_main", KZKELP_WINDOW, kAncestors, &names), -14);
    EXPECT_EQ(KELP(ObjectQueryReference)(m_session, kA, L"sample", KZKELP_APPLICATION,
                                         Collect<&KZKELP_ReferenceInfo::Name, KZKELP_ReferenceInfo>, &names),
              0);
    // The first w_main is the ancestor of w_two, the second is the window that the application's
    // open event refers to.
    EXPECT_EQ(names, (Texts{L"w_main", L"w_main"}));
}

TEST_F(LibraryAccess, MoveStopsAtTheFailingEntryAndKeepsWhatItMovedBefore)
{
    // The compiled entry is missing: the source entry is moved, then the move fails naming the compiled entry.
    Store(kA, L"w_new.srw", "source w_new");
    EXPECT_EQ(KELP(LibraryEntryMove)(m_session, kA, kB, L"w_new", KZKELP_WINDOW), -3);
    EXPECT_EQ(Error(), L"'w_new.win' was not found");
    EXPECT_FALSE(Library(kA, LibMode::Read).Has(L"w_new.srw"));
    EXPECT_TRUE(Library(kB, LibMode::Read).Has(L"w_new.srw"));

    // A damaged compiled entry stays where it is, and the message names the library that holds it.
    Store(kA, L"w_main.win", "compiled w_main");
    // The recognizable text just stored can be found in the raw file, and flipping one bit of it
    // damages that entry's data while the rest of the file stays as it was.
    std::string damaged = m_folder.Read(kA);
    damaged[damaged.find("compiled w_main")] ^= 1;
    m_folder.Write(kA, damaged);

    EXPECT_EQ(KELP(LibraryEntryMove)(m_session, kA, kB, L"w_main", KZKELP_WINDOW), -7);
    EXPECT_EQ(Error(), L"Probable I/O error processing library 'a.kzl'");
    // The source entry is moved first and arrived in b.kzl. The compiled entry could not be read
    // and is what remains in a.kzl.
    const std::vector<LibraryEntry> left = Library(kA, LibMode::Read).Entries(L"^w_main\\.");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, L"w_main.win");
    EXPECT_TRUE(Library(kB, LibMode::Read).Has(L"w_main.srw"));
    EXPECT_EQ(KELP(LibraryEntryMove)(m_session, L"missing.kzl", kB, L"w_main", KZKELP_WINDOW), -7);
    EXPECT_EQ(Error(), L"Probable I/O error processing library 'missing.kzl'");
}

TEST_F(LibraryAccess, DamagedFilesAreNamedAsDamaged)
{
    std::string damaged = m_folder.Read(kA);
    std::wstring source;
    Library(kA, LibMode::Read).ReadSource(L"w_main.srw", source);
    // Finds the window's source in the raw file by its first eight characters, as UTF-16, and
    // flips one bit of the first.
    damaged[damaged.find(Encode(source.substr(0, 8), Encoding::Utf16LE))] ^= 1;
    m_folder.Write(kA, damaged);
    // The session is opened again after the file was altered behind its back, so that it works
    // from the damaged file.
    Reopen(L"sample");
    // The new window goes into the undamaged b.kzl, so the failure comes from its ancestor in
    // a.kzl, and the message names that file by its full path.
    EXPECT_EQ(Import(L"w_two", KZKELP_WINDOW, DescendantWindowSource(L"w_two", L"w_main"), nullptr, kB), -11);
    EXPECT_TRUE(m_messages.front().ends_with(L"The ancestor w_main cannot be read: " + FullPath(kA) + L" is damaged."));

    Store(kB, L"w_two.bin", "binary");
    Configure({.ExportIncludeBinary = TRUE});
    std::string text = Export(kB, L"w_two", KZKELP_WINDOW);
    // Cuts the last eight bytes off the exported text, where the binary section stands, so the
    // section is incomplete.
    text.erase(text.size() - 8);
    EXPECT_EQ(KELP(CompileEntryImport)(m_session, kB, L"w_two", KZKELP_WINDOW, nullptr, text.data(),
                                       static_cast<int>(text.size()), nullptr, nullptr),
              -4);
    EXPECT_EQ(Error(), L"The binary data section of 'w_two' is damaged");
}

TEST_F(LibraryAccess, RebuildPrintsProgressAndReportsABrokenDescendant)
{
    ASSERT_EQ(Import(L"w_two", KZKELP_WINDOW, DescendantWindowSource(L"w_two", L"w_main")), 0);
    testing::internal::CaptureStdout();
    // Without a callback the progress goes to standard output, which is why it is captured. The
    // last argument is a number passed as a pointer, not an address.
    EXPECT_EQ(KELP(ApplicationRebuild)(m_session, KZKELP_REBUILD_FULL, nullptr, reinterpret_cast<void*>(1)), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(printed.starts_with("\tCreating compilation list...\n")) << printed;
    EXPECT_NE(printed.find(ToAnsi(L"\tStage2 for w_two(" + FullPath(kA) + L")...\n")), printed.npos) << printed;
    EXPECT_TRUE(printed.ends_with("\tRebuild complete.\n")) << printed;

    // w_two loses its ancestor, so the rebuild cannot compile it. The error text names
    // 'Application' and not the window at fault.
    KELP(LibraryEntryDelete)(m_session, kA, L"w_main", KZKELP_WINDOW);
    EXPECT_EQ(KELP(ApplicationRebuild)(m_session, KZKELP_REBUILD_INCREMENTAL, nullptr, nullptr), -11);
    EXPECT_EQ(Error(), L"'Application' failed to compile");
}

// Global because ApplicationRebuild takes a number as its user data, so the callback has no other
// way to reach a list. It outlives a test, so a test that uses it clears it first.
Texts g_rebuildMessages;

void CALLBACK CollectRebuildMessage(const KZKELP_CompileMessage* message, void*)
{
    g_rebuildMessages.push_back(message->Text);
}

TEST_F(LibraryAccess, RebuildWarnsOfUnusedVariablesWhenAskedEvenByACallThatCannotRun)
{
    ASSERT_EQ(Import(L"f_alone", KZKELP_FUNCTION,
                     L"global type f_alone from function_object\nend type\n\nglobal function long f_alone ();long "
                     L"ll_unused\nreturn 0\nend function\n"),
              0)
        << Join(m_messages, L"\n");
    // The user data is read as a number here, so the messages go elsewhere.
    Texts& warnings = g_rebuildMessages;
    warnings.clear();
    const KZKELP_CompileCallback collect = CollectRebuildMessage;
    // With null as the user data no warning is asked for, and the unused variable goes
    // unmentioned.
    EXPECT_EQ(KELP(ApplicationRebuild)(m_session, KZKELP_REBUILD_FULL, collect, nullptr), 0);
    EXPECT_TRUE(warnings.empty()) << Join(warnings, L"\n");

    // A rebuild type out of range answers -1, yet the option it asked for holds for the next rebuild.
    EXPECT_EQ(KELP(ApplicationRebuild)(m_session, 4, collect, reinterpret_cast<void*>(10)), -1);
    // The arguments are the same as in the first rebuild, which was silent. The warning now comes
    // from the option that the refused call left behind.
    EXPECT_EQ(KELP(ApplicationRebuild)(m_session, KZKELP_REBUILD_FULL, collect, nullptr), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(L"ll_unused"), std::wstring::npos) << warnings[0];
}

TEST_F(LibraryAccess, ExecutableHasItsVersionAndRunsWithADynamicLibrary)
{
    // The window goes to b.kzl, which becomes the dynamic library, so the program at the end can
    // show it only by loading b.kzd.
    KELP(LibraryEntryMove)(m_session, kA, kB, L"w_main", KZKELP_WINDOW);
    const KZKELP_ExeInfo info{.CompanyName = L"Acme",
                              .ProductName = L"Anvil",
                              .Description = L"Drops anvils",
                              .Copyright = L"(c) Acme",
                              .FileVersion = L"first",
                              .FileVersionNumber = L"1,0,0,1",
                              .ProductVersion = L"second",
                              .ProductVersionNumber = L"2.0"};
    KELP(SetExeInfo)(m_session, &info);
    // files.txt lists the files to pack, one to a line. The same list serves the executable and
    // the dynamic library.
    m_folder.Write(L"logo.bmp", "picture");
    m_folder.Write(L"files.txt", "logo.bmp\r\n");
    ASSERT_EQ(CreateExecutable({0, 1}, L"", 0, L"files.txt"), 0) << Join(m_messages, L"\n");
    // The blanks around the file name are deliberate: the name must still be found.
    ASSERT_EQ(KELP(DynamicLibraryCreate)(m_session, kB, L" files.txt ", 0, nullptr), 0);
    // A dynamic library carries compiled entries without their source, so no entry with a source
    // suffix may be in it.
    EXPECT_TRUE(Library(L"b.kzd", LibMode::Read).Entries(L"\\.sr.$").empty());
    EXPECT_TRUE(Library(L"b.kzd", LibMode::Read).Has(L"logo.bmp"));
    // The executable can itself be opened as a library, since the packed entries are part of the
    // file.
    EXPECT_TRUE(Library(L"out.exe", LibMode::Read).Has(L"logo.bmp"));

    // VerQueryValueW returns pointers into this block, so it has to outlive the values read from
    // it below.
    char version[4000];
    VS_FIXEDFILEINFO* numbers = nullptr;
    wchar_t* company = nullptr;
    UINT size = 0;
    ASSERT_TRUE(GetFileVersionInfoW(L"out.exe", 0, sizeof version, version));
    ASSERT_TRUE(VerQueryValueW(version, L"\\", reinterpret_cast<void**>(&numbers), &size));
    ASSERT_TRUE(
        VerQueryValueW(version, L"\\StringFileInfo\\040904B0\\CompanyName", reinterpret_cast<void**>(&company), &size));
    // Each half packs two numbers of 16 bits: 1,0,0,1 gives 1 * 0x10000 + 0 in the upper half and
    // 0 * 0x10000 + 1 in the lower. The product version shows the same numbers, as its own text
    // "2.0" was not taken.
    EXPECT_EQ(std::pair(numbers->dwFileVersionMS, numbers->dwFileVersionLS), std::pair(0x10000ul, 1ul));
    EXPECT_EQ(std::pair(numbers->dwProductVersionMS, numbers->dwProductVersionLS), std::pair(0x10000ul, 1ul))
        << "a product number that is no version number is left out";
    EXPECT_STREQ(company, L"Acme");
    // Each text reaches the program in its own place.
    for (const auto& [key, expected] : {std::pair(L"ProductName", L"Anvil"),
                                        {L"FileDescription", L"Drops anvils"},
                                        {L"LegalCopyright", L"(c) Acme"},
                                        {L"FileVersion", L"first"},
                                        {L"ProductVersion", L"second"}}) {
        wchar_t* value = nullptr;
        ASSERT_TRUE(VerQueryValueW(version, (std::wstring(L"\\StringFileInfo\\040904B0\\") + key).c_str(),
                                   reinterpret_cast<void**>(&value), &size))
            << key;
        EXPECT_STREQ(value, expected) << key;
    }

    // With the source libraries gone, the program has to run from out.exe and b.kzd alone.
    DeleteFileW(kA);
    DeleteFileW(kB);
    ExpectProgramShows(m_folder.Path(L"out.exe"), L"Push");
}

TEST_F(LibraryAccess, FailedBuildLeavesTheOldOutput)
{
    m_folder.Write(L"out.exe", "old");
    m_folder.Write(L"a.kzd", "old");
    Configure({.OverwriteMode = KZKELP_OVERWRITE_WRITABLE});
    // Three builds fail for three reasons: machine code is asked for, the icon is a library file,
    // and the list of files does not exist. Each adds one message, and the old out.exe has to
    // survive them all.
    EXPECT_EQ(CreateExecutable({0, 0}, L"", KZKELP_MACHINE_CODE), -12);
    EXPECT_EQ(CreateExecutable({0, 0}, kB), -12);
    EXPECT_EQ(CreateExecutable({0, 0}, L"", 0, L"missing.txt"), -12);
    EXPECT_EQ(m_messages.size(), 3u);

    Configure({.OverwriteMode = KZKELP_OVERWRITE_NEVER});
    // Now the build is refused before it starts because the output exists, for the executable and
    // for the dynamic library alike.
    EXPECT_EQ(CreateExecutable({0, 0}), -8);
    EXPECT_EQ(KELP(DynamicLibraryCreate)(m_session, kA, nullptr, 0, nullptr), -8);
    EXPECT_EQ(m_folder.Read(L"out.exe") + m_folder.Read(L"a.kzd"), "oldold");

    // The listed files go into a dynamic library once it is built: one that cannot be packed fails the call.
    Configure({.OverwriteMode = KZKELP_OVERWRITE_WRITABLE});
    EXPECT_EQ(KELP(DynamicLibraryCreate)(m_session, kA, L"missing.txt", 0, nullptr), -17);
    m_folder.Write(L"files.txt", "absent.bmp\r\n");
    EXPECT_EQ(KELP(DynamicLibraryCreate)(m_session, kA, L"files.txt", 0, nullptr), -17);
    EXPECT_FALSE(Library(L"a.kzd", LibMode::Read).Has(L"absent.bmp"));
}

TEST_F(LibraryAccess, BuildsApplicationProjectsAndRefusesOtherKinds)
{
    // A project's source is a set of key and value lines. The Type line decides whether
    // BuildProject takes it on, as the web project shows further down.
    Import(L"p_app", KZKELP_PROJECT, L"Type=application\nExecutable=app.exe\nDynamicLibraries=b.kzl");
    Import(L"p_web", KZKELP_PROJECT, L"Type=web");
    CreateFolder(m_folder.Path(L"out"));
    // The folder is made first and then named as the reference directory. The relative output
    // names of the project end up in it, not in the current directory.
    KELP(SetReferenceDirectory)(m_session, m_folder.Path(L"out").c_str());
    EXPECT_EQ(KELP(BuildProject)(m_session, kA, L"p_app", kCollectBuildMessages, &m_messages), 0);
    EXPECT_EQ(m_messages.back(), L"U>Creating " + m_folder.Path(L"out\\app.exe"));
    EXPECT_TRUE(FileExists(L"out\\app.exe") && FileExists(L"out\\b.kzd"));

    // An application project can be deployed through this call too, and its messages come through
    // a record type of their own.
    EXPECT_EQ(KELP(DeployWinFormProject)(m_session, kA, L"p_app", nullptr,
                                         Collect<&KZKELP_DeployMessage::Text, KZKELP_DeployMessage>, &m_messages),
              0);
    EXPECT_TRUE(m_messages.back().starts_with(L"Creating "));
    EXPECT_EQ(KELP(BuildProject)(m_session, kA, L"p_web", nullptr, nullptr), -20);
    EXPECT_EQ(KELP(BuildProjectEx)(m_session, kA, L"p_app", L"server", 0, nullptr, nullptr), -1);

    // The shell's block for the builds goes with the session, and the shell forgets it.
    const UniqueModule shell(LoadLibraryW(L"kzsys170.dll"));
    const auto currentBlock = FindExport<decltype(KZ_GetKzThis)>(shell.get(), "KZ_GetKzThis");
    EXPECT_NE(currentBlock(), nullptr);
    // The new session is opened before the old one is closed, and m_session already holds it by
    // then, so TearDown closes the right one. The block is gone even though another session is
    // open.
    KELP(SessionClose)(std::exchange(m_session, KELP(SessionOpen)()));
    EXPECT_EQ(currentBlock(), nullptr);
    // The new session was given no library list, and that is what the call reports.
    EXPECT_EQ(KELP(BuildProject)(m_session, kA, L"p_app", nullptr, nullptr), -5);
}

// The user data has to be a vector of wide strings, to which a copy of each entry name is added.
void CALLBACK CollectAnsiEntry(const wchar_t* entry, void* to)
{
    static_cast<std::vector<std::wstring>*>(to)->push_back(entry);
}

TEST_F(LibraryAccess, ConvertsEightBitSourceAndIgnoresStaleCopies)
{
    const std::wstring source = Stored(WindowSource(L"w_old"));
    // An import would store the source as UTF-16, so the eight-bit text is written directly.
    Store(kB, L"w_old.srw", ToAnsi(source));
    // Has the name of the working copy for a.kzl, the library's name after "~t", with content that
    // is no library. A leftover from an earlier run must not be taken for a fresh copy.
    m_folder.Write(L"~ta.kzl", "stale");
    std::vector<std::wstring> listed;
    const KZKELP_AnsiEntries receiver{CollectAnsiEntry, &listed};
    EXPECT_EQ(KELP(ListAnsiEntries)(m_session, kB, &receiver), 0);
    EXPECT_EQ(listed, std::vector<std::wstring>{L"w_old.srw"});
    const KZKELP_AnsiEntries noCallback{nullptr, nullptr};
    EXPECT_EQ(KELP(ListAnsiEntries)(m_session, kB, &noCallback), -1);
    const std::string sound = m_folder.Read(kA);
    EXPECT_EQ(KELP(ConvertUnicodeSource)(m_session, m_libraries, 2, nullptr), 0);
    // a.kzl has no eight-bit source, so converting leaves its bytes alone, and the report below
    // does not mention it.
    EXPECT_EQ(m_folder.Read(kA), sound);
    EXPECT_EQ(Decode(Export(kB, L"w_old", KZKELP_WINDOW), Encoding::Utf16LE), source);
    EXPECT_EQ(m_folder.Read(L"~~olwMigrate.txt"), "1\nb.kzl\nw_old.srw\n");

    // A library that cannot be read makes the answer a failure, but what was converted is kept and reported.
    Store(kB, L"w_older.srw", ToAnsi(source));
    const wchar_t* const withMissing[] = {kB, L"missing.kzl"};
    EXPECT_EQ(KELP(ConvertUnicodeSource)(m_session, withMissing, 2, nullptr), -7);
    EXPECT_EQ(Decode(Export(kB, L"w_older", KZKELP_WINDOW), Encoding::Utf16LE), source);
    // The report is written anew by each run: w_old, converted by the earlier call, is no longer
    // in it.
    EXPECT_EQ(m_folder.Read(L"~~olwMigrate.txt"), "1\nb.kzl\nw_older.srw\n");
    EXPECT_FALSE(FileExists(L"~tb.kzl") || FileExists(L"~tmissing.kzl"));

    Store(kB, L"w_bad.srw", "nonsense");
    const std::string unconverted = m_folder.Read(kB);
    // Unlike the call before, this one leaves b.kzl byte for byte as it was when an entry fails to
    // compile, and it removes its working copies, the stale one from the start included.
    EXPECT_EQ(KELP(ConvertUnicode)(m_session, L"sample", kA, m_libraries, 2, nullptr), -11);
    EXPECT_EQ(m_folder.Read(kB), unconverted);
    EXPECT_FALSE(FileExists(L"~ta.kzl") || FileExists(L"~tb.kzl"));
}

TEST_F(LibraryAccess, ImportsTheObjectsOfAnExtension)
{
    const std::wstring extension = JoinPath(FolderOf(ModulePath(nullptr)), L"sample_extension.dll");
    // The library does not exist before, so the call creates it. The extension is expected beside
    // the test program.
    EXPECT_EQ(KELP(ImportKZeXtension)(m_session, L"new.kzl", extension.c_str()), 0);
    // The imported object carries the file name of the extension as its comment.
    EXPECT_EQ(Directory(L"new.kzl"), Texts{L"s_point 5 sample_extension.dll"});
    // a.kzl exists but is no extension module, so the call has nothing to import from.
    EXPECT_EQ(KELP(ImportKZeXtension)(m_session, L"new.kzl", kA), -3);
}

TEST_F(LibraryAccess, ExampleProgramRunsOutsideTheIde)
{
    ExpectProgramShows(FullPath(JoinPath(InstallFolder(), L"..\\examples\\orders.exe")), L"Add");
}

// The example that builds an application says nothing when the build succeeds, and when it fails shows the
// compiler's messages that tell why, not only that the application was not found.
TEST_F(LibraryAccess, TheBuildExampleShowsTheCompilersMessagesOnlyWhenItFails)
{
    const std::wstring program = FullPath(JoinPath(InstallFolder(), L"..\\examples\\build_library.exe"));
    m_folder.Write(L"w_main.srw", ToUtf8(Stored(WindowSource(L"w_main"))));
    m_folder.Write(L"sample.sra", ToUtf8(Stored(ApplicationSource(kOpenEvent))));
    // The pair holds what the program wrote to its error stream and its exit code: nothing and
    // zero when the build succeeds.
    EXPECT_EQ(OutputOf(program, L"sample sample.sra w_main.srw", Stream::Error), std::pair(std::string(), DWORD{0}));
    EXPECT_TRUE(FileExists(L"sample.exe"));

    // Without the window's source the application does not compile.
    const auto [said, exitCode] = OutputOf(program, L"sample sample.sra", Stream::Error);
    EXPECT_EQ(exitCode, DWORD{EXIT_FAILURE});
    EXPECT_NE(said.find("w_main"), std::string::npos) << said;
    EXPECT_NE(said.find("Application 'sample' not found"), std::string::npos) << said;
    // The cause has to come before its consequence, so that a reader meets the compiler's message
    // about the window first.
    EXPECT_LT(said.find("w_main"), said.find("Application 'sample' not found")) << said;

    // A library of objects alone: the same.
    const auto [alone, aloneCode] = OutputOf(program, L"objects.kzl sample.sra", Stream::Error);
    EXPECT_EQ(aloneCode, DWORD{EXIT_FAILURE});
    EXPECT_NE(alone.find("w_main"), std::string::npos) << alone;
}

} // namespace
} // namespace kz::test
