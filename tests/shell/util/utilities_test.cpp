/*
 * Exercises the shell's helpers from outside: registry settings, message boxes, help, status bar,
 * tool registry, file dialog and painter panel. Code that needs the shell's context is handed over
 * as a callback, through ide.Run where the result is read straight after, and through ide.Begin
 * where the call sits in a dialog that the test must answer before it can return. Callbacks
 * without captures share results with the test through function statics. What the shell did is
 * then read from its windows, its services or the registry, and changes that would linger, such as
 * mode flags or a resized frame, are mostly undone at the end of a test.
 */
#include "kz/compiler/compiler.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/session.h"
#include "kz/shared/service_table.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/frame.h"
#include "kz/shell/help.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/tools.h"
#include "kz/shell/util.h"
#include "shell/core/texts.h"
#include "shell/util/tool_icons.h"
#include "support/clipboard.h"
#include "support/com_object.h"
#include "support/encoding.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/input.h"
#include "tests/harness/screenshot.h"
#include "tests/shell/probe_painter.h"

#include <atomic>
#include <dlgs.h>
#include <set>

namespace kz::test {
namespace {

using Utilities = ShellTest;

// Works on a key two levels deep, so that deleting the upper level also shows what happens to the
// values below it.
TEST_F(Utilities, RegistryValuesAreListedDeletedAndAnnounced)
{
    const auto painter = OpenPainter(L"listener");
    ide.Run([&](tagThis* context) {
        // The count is taken as a baseline, because the test needs the difference its two writes
        // make, not the total the listener has seen.
        const int before = painter->received[msg::ProfileChanged];
        // Long enough that a reader with a modest fixed buffer would cut it, which the comparison
        // of the whole text would show.
        const std::wstring longText(3000, L'x');
        EXPECT_TRUE(KZ_UtilPutRegStr(context, L"Probe\\Deep", L"long", longText.c_str()));
        EXPECT_TRUE(KZ_UtilPutRegStr(context, L"Probe\\Deep", L"zero", L"0"));
        EXPECT_EQ(painter->received[msg::ProfileChanged], before + 2);
        EXPECT_EQ(RegistryText(context, L"Probe\\Deep", L"long"), longText);
        // The default of 5 differs from the stored "0", so a stored zero is told apart from a
        // value that was not found.
        EXPECT_EQ(KZ_UtilGetRegInt(context, L"Probe\\Deep", L"zero", 5), 0);

        // The full listing, "long", "zero" and the closing terminator, needs 4+1+4+1+1 = 11
        // characters, so nine are too few.
        wchar_t names[9];
        // With a null name the call lists the value names instead of reading one. The second name
        // is cut to "ze" so that both terminators still fit, and the answer 7 is 4+1+2, the
        // characters ahead of those two.
        EXPECT_EQ(KZ_UtilGetRegStr(context, L"Probe\\Deep", nullptr, L"", names, ARRAYSIZE(names)), 7);
        EXPECT_EQ(std::wstring(names, 9), std::wstring(L"long\0ze\0\0", 9));

        // A null name with a null value removes the key with everything under it: the next read
        // finds no "zero" in the subkey and falls back to its default.
        EXPECT_TRUE(KZ_UtilPutRegStr(context, L"Probe", nullptr, nullptr));
        EXPECT_EQ(KZ_UtilGetRegInt(context, L"Probe\\Deep", L"zero", 5), 5);
    });
}

// The folder is kept whole when a name of up to twelve characters fits behind it; what does not fit is a "?".
TEST_F(Utilities, TheLibrarysFolderIsGivenWithANameOnlyWhereItFits)
{
    wchar_t whole[MAX_PATH];
    KZ_UtilDLLPath(whole, MAX_PATH, nullptr);
    const std::wstring folder = whole;
    // With a null name the call gives the folder alone. The sizes below are counted from its
    // length including the backslash, so the test stops here if that is missing.
    ASSERT_TRUE(folder.ends_with(L'\\')) << folder;
    const int room = static_cast<int>(folder.size());
    // "kzsys170.dll" has 12 characters, so room + 13 holds it with its terminator and room + 12 is
    // one short. The longer name has 22 and needs room + 23: it fails at room + 13 and fits at
    // room + 30. In the failing cases the folder stays and "?" stands for the whole name, never a
    // cut one.
    const struct {
        int size;
        const wchar_t* name;
        std::wstring expected;
    } cases[] = {
        {room + 13, L"kzsys170.dll", folder + L"kzsys170.dll"},
        {room + 12, L"kzsys170.dll", folder + L"?"},
        {room + 13, L"a_much_longer_name.dll", folder + L"?"},
        {room + 30, L"a_much_longer_name.dll", folder + L"a_much_longer_name.dll"},
    };
    for (const auto& [size, name, expected] : cases) {
        // The buffer is one character longer than the size the call is told, and that extra '#'
        // must survive.
        std::vector<wchar_t> buffer(size + 1, L'#');
        KZ_UtilDLLPath(buffer.data(), size, name);
        EXPECT_EQ(std::wstring(buffer.data()), expected) << size << ' ' << ToUtf8(name);
        EXPECT_EQ(buffer[size], L'#') << "written past the buffer";
    }
}

// A height of 100 is brought down to 16 points and 3 is raised to 6, while 8 lies within the
// limits and is taken as it is.
TEST_F(Utilities, TheDisplayFontFollowsItsSettingsWithinLimits)
{
    ide.Run([](tagThis* context) {
        for (const auto& [setting, points] : {std::pair(L"100", 16), {L"3", 6}, {L"8", 8}}) {
            PutSetting(context, L"FontHeight", setting);
            // The change is announced before the font is asked for, and sent rather than posted,
            // so the frame has handled it by the time the next line runs.
            SendMessageW(context->hwndFrame, msg::ProfileChanged, 0, 0);
            LOGFONTW font{};
            GetObjectW(KZ_UtilGetProfFont(context), sizeof font, &font);
            // A negative lfHeight asks for a character height rather than a cell height. At 96
            // dots to the inch, 16 points give -21, 6 give -8 and 8 give -11, as MulDiv rounds to
            // the nearest whole number.
            EXPECT_EQ(font.lfHeight, -MulDiv(points, 96, 72));
        }
    });
}

// Covers both ends of message loading: an identifier without a text still gives a box that names
// the number, and an inserted text of 2001 characters is not cut.
TEST_F(Utilities, AMissingStringIsSaidToBeMissingAndALongOneIsShownWhole)
{
    ide.Begin([](tagThis* context) { ShowError(context, 4242); });
    AnswerDialog(L"Message 4242 not in string table!");

    // The shell's "The help file "%s" is not installed."
    constexpr UINT kWithOneText = text::HelpFileMissing;
    // The path ends in a single 'z' after 2000 'y's, so finding "yz" ahead of the closing quote
    // proves that the end of the path reached the box. It is static because the callback captures
    // nothing.
    static const std::wstring s_path = std::wstring(2000, L'y') + L'z';
    ide.Begin([](tagThis* context) {
        _KZ_UtilMsgBox(context, nullptr, nullptr, MB_OK, context->resInstance, kWithOneText, s_path.c_str());
    });
    AnswerDialog(L"yz\" is not installed.");
}

// The same question is asked twice with the same section and key. The first answer is Yes, given
// with the box ticked, so that the second answer shows whether the default or the remembered
// choice comes back.
TEST_F(Utilities, AnOptionalBoxThatWasTickedAnswersItsDefault)
{
    static int s_answer;
    const auto ask = [](tagThis* context) {
        s_answer = KZ_UtilOptionalMessageBox(context, nullptr, L"Really?", L"Probe",
                                             MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, L"kz", L"Probe");
    };
    ide.Begin(ask);
    const Control box = WaitForDialog(L"Really?");
    // The tick has to be set before the button is pushed, since the push ends the dialog.
    box.WithText(L"Do not show this message again.").SetChecked(true);
    box.Push(L"Yes");
    EXPECT_BECOMES(s_answer, IDYES);
    // Run rather than Begin: no dialog is expected now, so there is nothing to answer and the
    // result can be read at once.
    ide.Run(ask);
    // MB_DEFBUTTON2 makes No the default of a Yes/No box, so the silent answer is IDNO although
    // the user had pushed Yes.
    EXPECT_EQ(s_answer, IDNO);
}

// The captions come in one string, separated by line breaks. The empty entry after "A" takes no
// button, which leaves A, B, the long caption and D as the four shown, and E is dropped.
TEST_F(Utilities, ANonStandardBoxShowsItsFirstFourCaptions)
{
    static int s_answer;
    ide.Begin([](tagThis* context) {
        s_answer = KZ_UtilNonStandardMessageBox(context, nullptr, L"Which?", nullptr,
                                                L"A\n\nB\nA rather long caption\nD\nE", 0);
    });
    const Control box = WaitForDialog(L"Which?");
    EXPECT_EQ(box.AllOfClass(L"Button").size(), 4u);
    box.Push(L"B");
    // The answer counts the buttons shown, from custom_button::First: B is the second of them,
    // hence + 1. Had the empty entry been counted, it would be + 2.
    EXPECT_BECOMES(s_answer, custom_button::First + 1);
}

// Builds a context of its own beside the root one, with its own session and compiler, so that the
// message added here does not land in the running shell's compiler. The context outlives several
// callbacks and is freed in the last one.
TEST_F(Utilities, CompilerMessagesAreCountedAndListedOutsideTheIde)
{
    static tagThis* s_context;
    ide.Run([](tagThis* root) {
        s_context = KZ_CreateSecondaryKZThis(root);
        ASSERT_EQ(KZ_SysCreateSession(s_context, nullptr, nullptr, nullptr, 0, FALSE), S_OK);
        s_context->compiler = cmp_SessionCreate(s_context->session, root->heap, s_context, nullptr, nullptr, 0);
        KZStringPtr status;
        // Asked before a message is added, so this is the status of a compiler that has nothing to
        // report.
        KZ_UtilGetCompStatusMsg(s_context, status.Out());
        EXPECT_EQ(status.View(), L"Succeeded");
        // The line break inside the text is there on purpose: on the clipboard it must come out as
        // a space, "two lines", so that one message stays one line.
        cmp_AddMessage(s_context->compiler, AddedMessage::BuildText, L"place: two\nlines", nullptr);
        s_context->modeFlags = mode::Designer;
    });
    ide.Begin([](tagThis*) { KZ_UtilCompError(s_context, nullptr); });
    const Control dialog = WaitForDialog(L"Compiler Errors");
    // No owner window was passed to the call, yet the box must still be placed over the frame.
    EXPECT_TRUE(IsCentredOver(dialog, ide.Frame()));
    dialog.Push(L"Clipboard");
    dialog.Push(L"OK");
    EXPECT_TRUE(Clipboard(nullptr).GetText().value_or(L"").ends_with(L"two lines\r\n"));
    // Freed after the dialog was closed with OK, because the error list was opened on this
    // context.
    ide.Run([](tagThis*) { KZ_FreeSecondaryKZThis(s_context); });
}

// The shell and the painter libraries each bind their windows and dialogs with a copy of their own, under the same
// names.
TEST_F(Utilities, EachLibraryWithWindowObjectsExportsItsOwnProcedures)
{
    std::set<FARPROC> windowProcedures;
    for (const wchar_t* file : {L"kzsys170.dll", L"kzudo170.dll", L"kzsql170.dll", L"kzscr170.dll"}) {
        const UniqueModule library(LoadLibraryW(file));
        ASSERT_TRUE(library) << file;
        // Checked name by name, since a missing export would put a null in the set below, and a
        // single null would still count as a distinct entry.
        for (const char* name : {"KZ_WndProc", "KZ_DialogBoxProc", "KZ_PropertyPageProc"})
            EXPECT_TRUE(GetProcAddress(library.get(), name)) << file << " " << name;
        windowProcedures.insert(GetProcAddress(library.get(), "KZ_WndProc"));
    }
    // The addresses are gathered in a set, so two libraries that shared one procedure would leave
    // fewer than four.
    EXPECT_EQ(windowProcedures.size(), 4u);
}

// Follows the service through its life: absent before the session is created, found while it runs,
// and cut off from the session when the context is freed.
TEST_F(Utilities, ABlocksRuntimeSessionIsAServiceOfItsTableUntilItEnds)
{
    ide.Run([](tagThis* root) {
        tagThis* context = KZ_CreateSecondaryKZThis(root);
        EXPECT_FALSE(FindService<IKZ_RuntimeSession>(context->services));
        ASSERT_EQ(KZ_SysCreateSession(context, nullptr, nullptr, nullptr, 0, FALSE), S_OK);
        // This reference is kept past the end of the context on purpose, so that the object can
        // still be asked once its session is gone.
        auto kept = FindService<IKZ_RuntimeSession>(context->services);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->GetSession(), context->session);
        EXPECT_EQ(kept->GetSession()->services, context->services);
        KZ_FreeSecondaryKZThis(context);
        // The object outlives the session but no longer points to it, so a holder gets null rather
        // than a pointer to a freed session.
        EXPECT_EQ(kept->GetSession(), nullptr);
        // The ended session holds no reference of its own: this one is the last.
        EXPECT_EQ(kept.Reset(), 0u);
    });
}

// The automation object runs the wizard application's dialogs, and a call that ran answers S_OK with the dialog's own
// result. Without a block to run the application for, it is made all the same and fails.
TEST_F(Utilities, TheAutomationObjectAnswersWithTheResultOfTheWizardApplicationsDialog)
{
    ComPtr<IKZ_ServiceTable> empty;
    ASSERT_EQ(shr_ServiceTableCreate(empty.GetAddressOf()), S_OK);
    ComPtr<IKZ_DevApp> alone;
    ASSERT_EQ(KZ_CreateDevApp(empty.Get(), alone.GetAddressOf()), S_OK);
    // Starts at -1, so the 0 expected below shows that a failed call still writes its result.
    int result = -1;
    EXPECT_EQ(alone->DoDialog(KZStringPtr(L"w_about"), &result), E_FAIL);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(alone->CreateChildWindow(KZStringPtr(L"w_about"), nullptr, &result), E_FAIL);

    // Cancelling is a result and not a failure: IDCANCEL comes back through the result while the
    // call itself answers S_OK, the same as for IDOK.
    const struct {
        UINT button;
        bool asWindow;
        int result;
    } cases[] = {{IDOK, false, IDOK}, {IDCANCEL, false, IDCANCEL}, {IDOK, true, IDOK}};
    for (const auto& [button, asWindow, expected] : cases) {
        // The callback writes this while the test polls it, hence the atomic; E_PENDING stands for
        // a call that has not returned yet.
        std::atomic<HRESULT> status = E_PENDING;
        std::atomic<int> answer = -1;
        ide.Begin([&, asWindow](tagThis* context) {
            const auto automation = FindService<IKZ_DevApp>(context->services);
            int given = 0;
            status = asWindow ? automation->CreateChildWindow(KZStringPtr(L"w_about"), context->hwndFrame, &given)
                              : automation->DoDialog(KZStringPtr(L"w_about"), &given);
            answer = given;
        });
        WaitForDialog(L"A development environment").Command(button);
        EXPECT_EVENTUALLY(status != E_PENDING);
        EXPECT_EQ(status, S_OK) << button;
        EXPECT_EQ(answer, expected) << button;
    }
}

// With the debug setting on, a help request first shows a box with its command and number, and
// after that box goes on to the help file, whose absence brings the second one.
TEST_F(Utilities, HelpSaysWhatItIsAskedAndThatItsFileIsMissing)
{
    shr_ProfilePutString(L"kz", L"DebugHTMLHelp", L"1");
    ide.Command(cmd::HelpWelcome);
    AnswerDialog(L"HELP_CONTEXT 349");
    shr_ProfilePutString(L"kz", L"DebugHTMLHelp", nullptr);
    AnswerDialog(L"kzman170.chm\" is not installed.");
    EXPECT_EQ(KZ_HelpDescriptor(L"ABS_FUNC"), 1000u);
}

// The help file's table holds a topic for each system function and class, numbered in its order.
TEST(HelpTopics, EveryFunctionAndClassOfTheRuntimeHasItsTopic)
{
    // The first and third keys show that numbers follow the position in the table, from 1000 up. A
    // key without a topic gives 0, also when a similar one exists: "commandbutton_control" is in
    // the table and "commandbutton_object" is not.
    constexpr struct {
        const wchar_t* key;
        UINT number;
    } kRows[] = {
        {L"ABS_FUNC", 1000},          {L"accepttext_func", 1001},  {L"AddData_Func_Syn1", 1006},
        {L"end_of_list", 3000},       {L"NoSuchFunction_func", 0}, {L"", 0},
        {L"commandbutton_object", 0}, {L"window_control", 0},
    };
    for (const auto& [key, number] : kRows)
        EXPECT_EQ(KZ_HelpDescriptor(key), number) << key;

    int count = 0;
    const wchar_t* const* keys = vm_SystemHelpTopics(&count);
    const std::set<std::wstring> given(keys, keys + count);
    // Compared one by one without regard to case, since a lookup in the set itself would miss a
    // key that is spelled with other capitals.
    for (const wchar_t* expected :
         {L"AddItem_func", L"classname_func_syn1", L"Open_func", L"commandbutton_control", L"commandbutton_events",
          L"listbox_functions", L"application_object", L"window_properties", L"ravelin_functions", L"ravelin_compute"})
        EXPECT_TRUE(std::ranges::any_of(given, [&](const std::wstring& key) { return EqualsNoCase(key, expected); }))
            << expected;
    // Each number must be greater than the one before, which rules out duplicates as well as a
    // listed key that has no topic, because that would give 0.
    UINT last = 0;
    for (int index = 0; index < count; ++index) {
        const UINT number = KZ_HelpDescriptor(keys[index]);
        EXPECT_GT(number, last) << keys[index];
        last = number;
    }
    EXPECT_LT(last, 3000u);
    EXPECT_EQ(KZ_HelpDescriptor(L"end_of_list"), 3000u);
}

// The status bar at the bottom of the frame is one line of the display font high, and as wide as the frame.
TEST_F(Utilities, TheStatusBarIsOneLineOfTheDisplayFontHigh)
{
    const Control bar = ide.Frame().OfClass(L"KZHELP170");
    // The letters that reach below the line make text cut off at the bottom visible in the
    // screenshot.
    ide.Run([](tagThis* context) { KZ_SetStatusBarText(context, L"Ready, with gjpqy below the line", 0); });
    SaveScreenshot(L"Utilities.StatusBar");
    static int s_lineHeight;
    ide.Run([](tagThis* context) {
        const WindowDC screen(nullptr);
        const SelectedObject font(screen, KZ_UtilGetProfFont(context));
        TEXTMETRICW metrics{};
        GetTextMetricsW(screen, &metrics);
        // Measured with the same font the bar uses, so the expected height follows the font
        // setting: a line of 16 pixels would make a bar of 21.
        s_lineHeight = metrics.tmHeight;
    });
    const RECT area = ClientRect(bar);
    EXPECT_EQ(area.bottom, s_lineHeight + 5);
    EXPECT_EQ(area.right, ClientRect(ide.Frame()).right);
    EXPECT_EQ(RectInParent(bar).bottom, ClientRect(ide.Frame()).bottom);

    // Its size grip is a control of its own at the right end; dragging it sizes the frame.
    const Control grip = bar.OfClass(WC_SCROLLBARW);
    EXPECT_TRUE(GetWindowLongW(grip, GWL_STYLE) & SBS_SIZEGRIP);
    const RECT placed = RectInParent(grip);
    EXPECT_EQ(placed.left, area.right - 12);
    EXPECT_EQ(placed.top, 6);
    EXPECT_EQ(Width(placed), 12);
    EXPECT_EQ(Height(placed), 12);
    const RECT before = ScreenRect(ide.Frame());
    const RECT gripOnScreen = ScreenRect(grip);
    // The middle of the 12 by 12 grip, so that the press lands on the grip and not on the bar
    // beside it.
    const POINT from{gripOnScreen.left + 6, gripOnScreen.top + 6};
    Drag(from, {from.x - 40, from.y - 30});
    const RECT after = ScreenRect(ide.Frame());
    EXPECT_EQ(Width(after), Width(before) - 40);
    EXPECT_EQ(Height(after), Height(before) - 30);
    // Gives the frame back the place and size it had before the drag.
    MoveWindow(ide.Frame(), before.left, before.top, Width(before), Height(before), TRUE);
}

// The plug-out host's callbacks, as far as its help goes: what it was asked to show.
class HostHelp : public ComObject<IDispatch> {
public:
    // One pair for each call, in the order they came: the keyword, empty when none was given, and
    // the topic number.
    std::vector<std::pair<std::wstring, LONG>> shown;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // The name must match exactly, capitals included. The identifier can be any number, because
    // Invoke does not look at it.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        *ids = 10;
        return wcscmp(names[0], L"ContextHelp") == 0 ? S_OK : DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        // The arguments come last first.
        const VARIANT& keyword = parameters->rgvarg[1];
        // Needs a call with two arguments, a string and a long. A null BSTR is a valid empty
        // string, but std::wstring cannot be built from a null pointer, so it is replaced first.
        shown.emplace_back(keyword.bstrVal ? keyword.bstrVal : L"", parameters->rgvarg[0].lVal);
        return S_OK;
    }
};

// In the plug-out host, topics are the host's to show, by number or by keyword; without its help there is none.
TEST_F(Utilities, InThePlugOutHostHelpIsTheHostsOrNone)
{
    static ComPtr<HostHelp> s_hostHelp;
    ide.Run([](tagThis* context) {
        context->modeFlags |= mode::PlugOut;
        // No host callback is registered yet, so this request has nobody to go to and must leave
        // no trace in the list checked below.
        KZ_HelpCommand(context, HELP_CONTEXT, 349);
        s_hostHelp = MakeCom<HostHelp>();
        context->services->Register(service::HostShellCallback, s_hostHelp.Get());
        KZ_HelpCommand(context, HELP_CONTEXT, 349);
        KZ_HelpCommand(context, HELP_KEY, AsParam(L"Abs_func"));
        // The callback is withdrawn and the mode flag cleared again, so that later help requests
        // do not go to this object.
        context->services->Revoke(service::HostShellCallback);
        context->modeFlags &= ~mode::PlugOut;
    });
    // Two entries for three requests. A request by number arrives with an empty keyword, and one
    // by keyword arrives as it was written, with 0 for the number.
    EXPECT_EQ(s_hostHelp->shown, (std::vector<std::pair<std::wstring, LONG>>{{L"", 349}, {L"Abs_func", 0}}));
    s_hostHelp.Reset();
}

// The user writes the help of a custom command, so a "%" in it is text, not a format.
TEST_F(Utilities, TheMicroHelpOfACustomCommandIsShownAsWritten)
{
    const Control bar = ide.Frame().OfClass(L"KZHELP170");
    ide.Run([](tagThis* context) {
        for (const auto& [name, value] : {std::pair(L"RefCount", L"1"),
                                          {L"Cmd", L"notepad.exe"},
                                          {L"Text", L"Notes"},
                                          {L"Micro", L"Opens 100% of %s and %d notes"}})
            KZ_UtilPutRegStr(context, L"Toolbar\\Command\\2412", name, value);
        _KZ_HelpSetMicro(context, nullptr, 2412, micro::Plain);
    });
    EXPECT_EQ(bar.Text(), L"Opens 100% of %s and %d notes");
    // The flags of a menu that closed, or of a popup, give "Ready" whatever the command.
    for (const UINT flags : {0xFFFFu, static_cast<UINT>(MF_POPUP)}) {
        ide.Run([flags](tagThis* context) { _KZ_HelpSetMicro(context, nullptr, 2412, flags); });
        EXPECT_EQ(bar.Text(), L"Ready") << flags;
        // Puts the custom text back, so that the next round starts from something other than
        // "Ready" and cannot pass on what the last one left.
        ide.Run([](tagThis* context) { _KZ_HelpSetMicro(context, nullptr, 2412, micro::Plain); });
    }
    ide.Run([](tagThis* context) {
        _KZ_HelpSetMicro(context, nullptr, 2414, micro::Plain);
        KZ_UtilPutRegStr(context, L"Toolbar\\Command\\2412", nullptr, nullptr);
    });
    EXPECT_EQ(bar.Text(), L"Ready") << "a custom command that is not defined";
}

// Walks the frame's popups one level deep and pretends to highlight the items. An item without a
// text of its own would leave "Ready" in the status bar.
TEST_F(Utilities, EveryItemOfTheFrameMenusHasMicroHelp)
{
    const Control status = ide.Frame().OfClass(L"KZHELP170");
    const HMENU bar = GetMenu(ide.Frame());
    for (int popup = 0; popup < GetMenuItemCount(bar); ++popup) {
        const HMENU menu = GetSubMenu(bar, popup);
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            const UINT id = GetMenuItemID(menu, position);
            // Separators have the identifier 0, and an item that opens a submenu has no command of
            // its own, so neither is tried.
            if (id == 0 || GetSubMenu(menu, position))
                continue;
            ide.Frame().Send(WM_MENUSELECT, id);
            EXPECT_NE(status.Text(), L"Ready") << id;
        }
    }
    // Flags of 0xFFFF without a menu handle are how Windows reports that the menu was closed.
    ide.Frame().Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF));
    EXPECT_EQ(status.Text(), L"Ready");
}

TEST_F(Utilities, TheWebLinksThatHaveAnAddressComeBeforeAbout)
{
    ide.Run([](tagThis* context) {
        const HMENU help = context->frameBlock->helpMenu;
        std::vector<UINT> items;
        for (int position = 0; position < GetMenuItemCount(help); ++position)
            items.push_back(GetMenuItemID(help, position));
        const auto about = std::ranges::find(items, cmd::About);
        // The slice compared below begins three items ahead of About, so that many must be there.
        ASSERT_GE(about - items.begin(), 3);
        // The first and the fifth link stand side by side, so no other link comes between them.
        // The 0 is the separator ahead of About.
        EXPECT_EQ(std::vector(about - 3, about + 1),
                  (std::vector<UINT>{cmd::FirstWebLink, cmd::FifthWebLink, 0, cmd::About}));
        EXPECT_EQ(MenuItemText(help, cmd::FifthWebLink), L"&Forum");
    });
}

TEST_F(Utilities, ASynchronizerThatCannotStartIsNamed)
{
    ide.Run([](tagThis* context) { PutSetting(context, L"Synchronizer", L"C:\\nowhere\\sync.exe /all"); });
    ide.Begin([](tagThis* context) { SendMessageW(context->hwndFrame, WM_COMMAND, cmd::Synchronizer, 0); });
    // The message names the whole setting, arguments included. The full stop inside the quotes
    // belongs to the message, as the setting has none.
    AnswerDialog(L"Could not start application \"C:\\nowhere\\sync.exe /all.\"");
}

TEST_F(Utilities, TheToolRegistryListsToolsInOrderWithPictures)
{
    ide.Run([](tagThis* context) {
        const auto tools = FindService<IKZ_ComponentRegistry>(context->services);
        std::vector<std::wstring> names;
        GUID tool;
        // The number of tools is not asked for: the index rises until the call fails, which marks
        // the end of the list.
        for (int index = 0; SUCCEEDED(tools->EnumTools(KZStringPtr(L"ObjectTool"), index, &tool)); ++index) {
            KZStringPtr name;
            // Starts at -1, so a tool whose picture is not filled in fails the check below.
            int image = -1;
            tools->GetToolInfo(tool, name.Out(), &image);
            EXPECT_GE(image, 0);
            names.push_back(name.ToString());
        }
        ASSERT_EQ(names.size(), 13u);
        EXPECT_EQ(names[0], L"Custom Class");
        EXPECT_EQ(names[5], L"Window");

        tools->EnumTools(KZStringPtr(L"LibraryTool"), 0, &tool);
        BOOL applies = FALSE;
        tools->HasMark(tool, KZStringPtr(L"KZTarget"), &applies);
        EXPECT_TRUE(applies);
        Key key;
        tools->OpenToolKey(tool, key.Out());
        EXPECT_EQ(key.Text(L"AppWindow"), L"kz_newlibrary/0");
        // The minus sign after the comma marks a resource identifier rather than a position among
        // the library's icons. The "%2" is still a placeholder in the stored text.
        EXPECT_EQ(key.Text(L"DefaultIcon"), L"%2\\kzsys170.dll,-" + std::to_wstring(tool_icon::Library));
    });
}

// The built-in tree as the export hands it out, before start-up merges it with the machine's key.
TEST_F(Utilities, TheBuiltInToolTreeHoldsTheProvidersAndATreeOfTools)
{
    EXPECT_EQ(KZ_SysApplyToolRegistry(nullptr), E_POINTER);
    Key root;
    ASSERT_EQ(KZ_SysApplyToolRegistry(root.Out()), S_OK);
    struct Case {
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"Browser\\file", L"CLSID", L"{00e541b8-af00-11d1-bb3e-000086095dda}"},
        {L"Browser\\kzl", L"", L"Library Provider"},
        {L"CLSID\\{bb0dd536-b36e-11d1-bb47-000086095dda}", L"URL", L"window://?action=new"},
        {L"CLSID\\{bb0dd545-b36e-11d1-bb47-000086095dda}", L"AppWindow", L"k01_genericapplication/0"},
        {L"CLSID\\{70e5d400-94ba-11d0-98a8-00805f8a0da5}", L"KZObjectType", L"0"},
        {L"CLSID\\{1A2A6035-D948-11d1-988E-0060B01AC697}", L"CreateFunc", L"PL_CreateLibraryProvider"},
        {L"CLSID\\{bb0dd54a-b36e-11d1-bb47-000086095dda}", L"IconText", L"Corvex"},
    };
    // A value that is absent reads as "(none)", so a failure tells it apart from one with the
    // wrong text.
    for (const Case& c : cases)
        EXPECT_EQ(root.Open(c.key).Text(c.value).value_or(L"(none)"), c.text) << c.key;
    EXPECT_EQ(root.Open(L"CLSID").KeyNames().size(), 79u) << "one key for each tool";
}

// The type list is given as pairs of label and pattern, all separated by commas, and the box must
// show the two labels without their patterns.
TEST_F(Utilities, AFileDialogStartsAtTheGivenNameAndListsTheCommaSeparatedTypes)
{
    static wchar_t s_path[MAX_PATH] = L"start.kzt";
    // Starts as TRUE, so that the FALSE awaited after Cancel can only come from the call.
    static BOOL s_chosen = TRUE;
    ide.Begin([](tagThis* context) {
        s_chosen = KZ_FileOpenDlg(context, nullptr, L"Pick a target", L"kzt",
                                  L"Target Files (*.kzt),*.kzt,Text Files (*.txt),*.txt,", s_path, nullptr, FALSE);
    });
    const Control dialog = WaitForDialog(L"Pick a target");
    EXPECT_EQ(dialog.Item(cmb1).Items(), (std::vector<std::wstring>{L"Target Files (*.kzt)", L"Text Files (*.txt)"}));
    EXPECT_NE(dialog.AllText().find(L"start.kzt"), std::wstring::npos);
    dialog.Push(L"Cancel");
    EXPECT_BECOMES(s_chosen, FALSE);
}

// The library's exit procedure is there for the callers that look for it, and does nothing.
TEST_F(Utilities, TheLibraryHasAnExitProcedure)
{
    using ExitProcedure = void (*)();
    const auto procedure = reinterpret_cast<ExitProcedure>(GetProcAddress(GetModuleHandleW(L"kzsys170.dll"), "WEP"));
    ASSERT_NE(procedure, nullptr);
    // There is no result to check: it is enough that the call returns.
    procedure();
}

TEST_F(Utilities, ThePainterPanelPostsTheChosenCommand)
{
    ide.Begin(KZ_SysShowPanel);
    const Control panel = WaitForDialog(L"Brindlepad");
    // Each row's picture is the command's, drawn on a light grey square of the list's own.
    const Control list = panel.OfClass(WC_LISTVIEWW);
    const auto images = reinterpret_cast<HIMAGELIST>(list.Send(LVM_GETIMAGELIST, LVSIL_SMALL));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), list.Send(LVM_GETITEMCOUNT));
    const UniqueIcon picture(ImageList_GetIcon(images, 0, ILD_NORMAL));
    const WindowDC screen(nullptr);
    const UniqueDC dc(CreateCompatibleDC(screen));
    const UniqueBitmap canvas(CreateCompatibleBitmap(screen, 16, 16));
    {
        const SelectedObject selected(dc.get(), canvas.get());
        // The canvas is made white first, so the light grey found in the corner must come from the
        // picture itself and not from what lay under it.
        PatBlt(dc.get(), 0, 0, 16, 16, WHITENESS);
        DrawIconEx(dc.get(), 0, 0, picture.get(), 16, 16, 0, nullptr, DI_NORMAL);
        EXPECT_EQ(GetPixel(dc.get(), 0, 0), RGB(192, 192, 192));
    }
    list.Select(L"File Editor");
    EXPECT_NE(panel.AllText().find(L"Edit a text file"), std::wstring::npos);
    panel.Push(L"OK");
    // One open sheet shows that the chosen row's command was carried out after the panel closed;
    // the sheet is then closed again.
    EXPECT_BECOMES(ide.Sheets().size(), 1u);
    ide.Command(cmd::CloseSheet);
}

} // namespace
} // namespace kz::test
