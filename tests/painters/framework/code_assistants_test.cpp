// Code assistants of a custom class: added and removed by their menu items, kept in the class's descriptor, and
// asked to check the object after each save.

#include "kz/shared/keys.h"
#include "kz/shell/docking.h"
#include "kz/shell/messaging.h"
#include "support/path.h"
#include "support/services.h"
#include "support/text.h"
#include "tests/painters/painter_fixture.h"

namespace kz::test {
namespace {

constexpr wchar_t kStrict[] = L"{6D3A2F10-4B7C-4E21-9A55-1C0B7E3D9F01}";
constexpr wchar_t kLenient[] = L"{6D3A2F10-4B7C-4E21-9A55-1C0B7E3D9F02}";
// A class id that no registry knows.
constexpr wchar_t kUnknown[] = L"{6D3A2F10-4B7C-4E21-9A55-1C0B7E3D9F03}";
// The descriptor's value is the list of the assistants' class ids, separated by commas, in the
// order in which they were added.
constexpr wchar_t kListDescriptor[] = L"KZ_ObjectCodeAssistants";

// Loaded into the test's own process and kept there, so that the verdict set through this handle
// is the one that the painter's assistants read.
const HMODULE g_assistant = LoadLibraryW(L"checking_assistant.dll");

// The cast has to match the export's parameters, as nothing checks it. With reported left at 0 the
// assistant gives the true number of messages it filled in; any other value is passed on as its
// count.
void SetStrictVerdict(bool attaches, uint32_t findings, uint32_t reported = 0)
{
    reinterpret_cast<void (*)(BOOL, uint32_t, uint32_t)>(GetProcAddress(g_assistant, "SetStrictVerdict"))(
        attaches, findings, reported);
}

// The count covers both assistants and is never reset, so a test compares it with a value it took
// earlier. Refused attachments don't count.
LONG AttachedCount()
{
    return reinterpret_cast<LONG (*)()>(GetProcAddress(g_assistant, "AttachedCount"))();
}

// As an installer would register an assistant of custom classes.
void Register(const wchar_t* id, const wchar_t* name, const wchar_t* createFunction)
{
    const std::wstring key = std::wstring(kProductKey) + L"\\CLSID\\" + id;
    // The library is registered by its full path beside the test program.
    const std::wstring server = JoinPath(FolderOf(ModulePath(nullptr)), L"checking_assistant.dll");
    const auto set = [&](const wchar_t* value, const std::wstring& text) {
        // The size is in bytes and includes the terminating null: the 11 characters of "Style
        // Rules" are stored as 24 bytes.
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), value, REG_SZ, text.c_str(),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    };
    set(nullptr, name);
    set(L"CodeAssistMainNonVisualCustom", L"");
    set(L"InProcServer32", server);
    set(L"CreateFunc", createFunction);
}

// Drives a custom class through its menu items and looks at the results from outside: the checked
// state of an item, the saved source and the lines in the output. The assistant's side is steered
// by SetStrictVerdict.
class CodeAssistants : public PainterTest {
protected:
    static void SetUpTestSuite()
    {
        // The registered name is what the findings are reported under, and the create function
        // decides whether the assistant follows the verdict or passes everything.
        Register(kStrict, L".NET Web Service", L"CreateStrictAssistant");
        Register(kLenient, L"Style Rules", L"CreateLenientAssistant");
    }

    // The verdict lives in the assistant's library and outlasts a test, so each test starts from
    // one that attaches and finds nothing.
    void SetUp() override { SetStrictVerdict(true, 0); }

    PainterDriver NewCustomClass()
    {
        ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=cnv"); });
        return PainterDriver(ide, L"Untitled");
    }

    PainterDriver OpenCustomClass(const std::wstring& name)
    {
        Launch(cmd::UserObjectPainter, EntryAction::Open, name);
        return PainterDriver(ide, name);
    }

    std::wstring SaveClassAs(const std::wstring& name) { return SaveAs(name, cmd::SaveUserObjectAs, L".sru"); }
    std::wstring ClassSource(const std::wstring& name) { return Source(name, L".sru"); }

    // Read from the menu: the save item is greyed while there is nothing to save.
    bool IsModified() { return !(MenuState(cmd::SaveObject) & MF_GRAYED); }

    // The lines of the output's tab that the compiler's messages went to.
    std::vector<std::wstring> OutputLines()
    {
        HWND pane = nullptr;
        ide.Run(
            [&](tagThis* context) { FindService<IKZ_Dock>(context->services)->GetDockedWindow(dock::Output, &pane); });
        std::vector<std::wstring> lines;
        for (const Control& list : Control(pane).AllOfClass(WC_LISTBOXW))
            std::ranges::copy(list.Items(), std::back_inserter(lines));
        return lines;
    }

    static bool IsHeading(const std::wstring& line) { return line.starts_with(L"Assistants: The object"); }

    // The assistants' lines from the last heading on.
    std::vector<std::wstring> Findings()
    {
        // Each heading discards what was collected before it, so only the latest report remains.
        // The heading is then added itself, because it starts with the same prefix; a report of
        // two findings gives three lines.
        std::vector<std::wstring> lines;
        for (const std::wstring& line : OutputLines()) {
            if (IsHeading(line))
                lines.clear();
            if (line.starts_with(L"Assistants:"))
                lines.push_back(line);
        }
        return lines;
    }

    // Grows by one with each report, which lets a test show that a save reported nothing.
    size_t Headings() { return std::ranges::count_if(OutputLines(), IsHeading); }

    // Looks once and does not wait. Before expecting false, let the IDE settle, or a box that is
    // still to come would be missed.
    static bool MessageBoxShows(const std::wstring& text)
    {
        return std::ranges::any_of(TopLevelWindows(), [&](const Control& window) {
            return window.IsDialog() && window.AllText().find(text) != std::wstring::npos;
        });
    }

    // Saved with the strict assistant, then stored again with the list replaced.
    void StoreClassListing(const std::wstring& name, const std::wstring& list, const std::wstring& more = L"")
    {
        // The class is first saved with the strict assistant so that its source holds a descriptor
        // to replace. The painter is closed before the source is written, so that the next opening
        // reads the new list.
        const PainterDriver painter = NewCustomClass();
        painter.Command(cmd::WebServiceAssistant);
        std::wstring source = SaveClassAs(name);
        painter.Close();
        const std::wstring listed = Descriptor(kListDescriptor, kStrict);
        const size_t at = source.find(listed);
        // A failure here leaves only this helper, and the calling test goes on. The text in more
        // follows the descriptor on the same line, so it has to bring its own leading space.
        ASSERT_NE(at, source.npos);
        source.replace(at, listed.size(), Descriptor(kListDescriptor, list) + more);
        s_workspace->Write(name + L".sru", source);
    }

    static std::wstring Descriptor(const std::wstring& name, const std::wstring& value)
    {
        return Format(L"descriptor \"%s\" = \"%s\"", name, value);
    }
};

TEST_F(CodeAssistants, TheMenuItemAddsTheAssistantWhichTheClassThenKeepsUntilItIsRemoved)
{
    const PainterDriver painter = NewCustomClass();
    EXPECT_EQ(MenuState(cmd::WebServiceAssistant) & (MF_CHECKED | MF_GRAYED), 0u);
    const LONG attached = AttachedCount();
    painter.Command(cmd::WebServiceAssistant);
    EXPECT_BECOMES(MenuState(cmd::WebServiceAssistant) & MF_CHECKED, UINT(MF_CHECKED));
    // Only growth is expected, not an exact number, so the painter may attach an assistant more
    // than once.
    EXPECT_GT(AttachedCount(), attached);
    EXPECT_CONTAINS(SaveClassAs(L"n_checked"), Descriptor(kListDescriptor, kStrict));
    painter.Close();

    // Taken after the save, so that the next comparison counts only attachments made by opening
    // the class again.
    const LONG saved = AttachedCount();
    const PainterDriver reopened = OpenCustomClass(L"n_checked");
    EXPECT_BECOMES(MenuState(cmd::WebServiceAssistant) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_GT(AttachedCount(), saved);
    // Attaching the listed assistants on opening must not count as a change to the class.
    EXPECT_FALSE(IsModified());
    reopened.Command(cmd::WebServiceAssistant);
    EXPECT_BECOMES(MenuState(cmd::WebServiceAssistant) & MF_CHECKED, 0u);
    EXPECT_TRUE(IsModified());
    reopened.Command(cmd::SaveObject);
    EXPECT_EVENTUALLY(!IsModified());
    // Only the descriptor's name is searched for: with the last assistant gone, the whole
    // descriptor goes, not just its value.
    EXPECT_EQ(ClassSource(L"n_checked").find(kListDescriptor), std::wstring::npos);
}

// Neither is added, so the class stays as it was and neither item is checked.
TEST_F(CodeAssistants, AnAssistantThatRefusesTheClassOrIsNotInstalledIsNotAdded)
{
    const PainterDriver painter = NewCustomClass();
    // Saved first, so that the class is unmodified and a wrongly added assistant would show as a
    // change.
    SaveClassAs(L"n_refused");
    SetStrictVerdict(false, 0);
    painter.Command(cmd::WebServiceAssistant);
    // The built-in COM/MTS assistant is registered, but its library has no create function.
    painter.Command(cmd::ComAssistant);
    // The expected state is also the state before the commands, so waiting for it would succeed at
    // once; the commands must have been handled first.
    ide.Settle();
    EXPECT_EQ(MenuState(cmd::WebServiceAssistant) & MF_CHECKED, 0u);
    EXPECT_FALSE(IsModified());
    // The same command works once the assistant accepts the class, so it was the refusal that kept
    // it out.
    SetStrictVerdict(true, 0);
    painter.Command(cmd::WebServiceAssistant);
    EXPECT_BECOMES(MenuState(cmd::WebServiceAssistant) & MF_CHECKED, UINT(MF_CHECKED));
}

TEST_F(CodeAssistants, WhatIsNoClassIdIsDroppedFromTheListAndTheOtherIdsAreKept)
{
    // Of the four entries, the first is no id and the second is empty; both go at the next save.
    // The unknown id is well formed and stays, though no assistant can be created for it.
    StoreClassListing(L"n_listed", Format(L"not an id,,%s,%s", kUnknown, kStrict));
    const PainterDriver painter = OpenCustomClass(L"n_listed");
    EXPECT_BECOMES(MenuState(cmd::WebServiceAssistant) & MF_CHECKED, UINT(MF_CHECKED));
    painter.Command(cmd::WebServiceAssistant);
    painter.Command(cmd::SaveObject);
    EXPECT_BECOMES(IsModified(), false);
    // The expected text includes both quotes, so the unknown id must be the entire list.
    EXPECT_CONTAINS(ClassSource(L"n_listed"), Descriptor(kListDescriptor, kUnknown));

    // Adding the assistant again puts it at the end, behind the id that stayed.
    painter.Command(cmd::WebServiceAssistant);
    painter.Command(cmd::SaveObject);
    EXPECT_BECOMES(IsModified(), false);
    EXPECT_CONTAINS(ClassSource(L"n_listed"), Descriptor(kListDescriptor, Format(L"%s,%s", kUnknown, kStrict)));
}

// An assistant that no longer takes the class is not asked to check it, and nothing is reported for it.
TEST_F(CodeAssistants, AnAssistantThatNoLongerTakesTheClassReportsNothing)
{
    StoreClassListing(L"n_untaken", kStrict);
    const PainterDriver painter = OpenCustomClass(L"n_untaken");
    EXPECT_BECOMES(MenuState(cmd::WebServiceAssistant) & MF_CHECKED, UINT(MF_CHECKED));
    const size_t before = Headings();
    // Had it been asked, it would have given two findings. The refusal comes after it was attached
    // on opening, so a save has to try the attachment anew.
    SetStrictVerdict(false, 2);
    painter.Command(cmd::SaveObject);
    ide.Settle();
    EXPECT_EQ(Headings(), before);
    // The refusal did not take the assistant off the list: the next save, with no edit in between,
    // asks it again.
    SetStrictVerdict(true, 1);
    painter.Command(cmd::SaveObject);
    EXPECT_BECOMES(Findings(), (std::vector<std::wstring>{L"Assistants: The object does not meet these checks:",
                                                          L"Assistants: .NET Web Service: finding 1"}));
}

// The class names a component project, which is built after a save that every assistant passed.
TEST_F(CodeAssistants, ASaveIsFollowedByTheBuildOnlyWhenEveryAssistantPasses)
{
    // Part of the message given when the named project is missing. No such project exists at
    // first, so this box is the sign that a build was attempted.
    constexpr wchar_t kNoProject[] = L"could not be found in any of the libraries";
    // The lenient one comes last, so that its verdict is the last one given.
    StoreClassListing(L"n_project", Format(L"%s,%s", kStrict, kLenient),
                      L" " + Descriptor(L"QN_OcelleProject", L"p_none"));
    const PainterDriver painter = OpenCustomClass(L"n_project");
    EXPECT_BECOMES(MenuState(cmd::WebServiceAssistant) & MF_CHECKED, UINT(MF_CHECKED));

    SetStrictVerdict(true, 2);
    painter.Command(cmd::SaveObject);
    EXPECT_BECOMES(Findings(), (std::vector<std::wstring>{L"Assistants: The object does not meet these checks:",
                                                          L"Assistants: .NET Web Service: finding 1",
                                                          L"Assistants: .NET Web Service: finding 2"}));
    // The findings may appear before a build would start, so the box is looked for only once the
    // IDE is idle.
    ide.Settle();
    EXPECT_FALSE(MessageBoxShows(kNoProject));

    // It says that it filled in more than it was given room for.
    SetStrictVerdict(true, 40, 40);
    painter.Command(cmd::SaveObject);
    // The assistant has room for 32 messages, fills those and reports 40. The report has to stop
    // at the room given: one heading and 32 findings make 33 lines.
    EXPECT_BECOMES(Findings().size(), 33u);
    EXPECT_EQ(Findings().back(), L"Assistants: .NET Web Service: finding 32");
    ide.Settle();
    EXPECT_FALSE(MessageBoxShows(kNoProject));

    // Now both assistants pass, so the save goes on to the build, which looks for the project.
    SetStrictVerdict(true, 0);
    painter.Command(cmd::SaveObject);
    AnswerDialog(kNoProject);

    // Once the project is there, the project service says why it builds nothing for the class.
    for (const auto& [project, refusal] :
         {std::pair{L"", L"\"p_none\" is not an Corvex/Application Server Component Project."},
          {L"Type=component\r\n", L"Error creating the Component Generator for project \"p_none\"."},
          {L"Type=application\r\n", L"The project \"p_none\" does not have \"Live Editing\" enabled."},
          {L"Type=application\r\nExecutable=p_none.exe\r\n",
           L"The project \"p_none\" does not build this custom class user object."}}) {
        // The verdict still passes, so every save reaches the build. Each project gets further
        // than the one before: a component project fails at its generator, an application lacks
        // "Live Editing", and one with an executable is refused because of the class itself.
        s_workspace->Write(L"p_none.srj", project);
        painter.Command(cmd::SaveObject);
        AnswerDialog(refusal);
    }
}

} // namespace
} // namespace kz::test
