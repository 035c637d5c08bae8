// A rich text edit on a window of a running application, used as a person would.

#include "kz/richtext/rich_text.h"
#include "tests/harness/control.h"
#include "tests/harness/input.h"
#include "tests/harness/running_window.h"
#include "tests/harness/sample_workspace.h"
#include "tests/harness/scratch.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/script_session.h"
#include "tests/harness/ui_thread.h"
#include "tests/harness/wait.h"
#include "tests/harness/window_sources.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// Runs a window with one rich text edit on it, on a thread of its own as the runtime runs applications.
class RunningRichText {
public:
    // With the controls given beside the edit.
    explicit RunningRichText(std::vector<ObjectSource> beside = {})
    {
        // The edit is the window's first child, and the controls given in beside are moved in
        // after it.
        ObjectSource window{L"w_main",
                            L"window",
                            At(40, 40, 640, 420) + L"boolean titlebar = true\nstring title = \"Letters\"",
                            L"",
                            {{L"rte_1", L"richtextedit",
                              At(8, 8, 600, 320)
                                  + L"boolean init_toolbar = true\nboolean init_rulerbar = true\n"
                                    L"boolean init_tabbar = true\nboolean init_vscrollbar = true\n"
                                    L"boolean init_inputfieldsvisible = true"}}};
        for (ObjectSource& control : beside)
            window.children.push_back(std::move(control));
        const Control& shown = m_running.Start(window, L"Letters");
        // The window is built on the application's thread, so the edit may not be there on the
        // first look. The condition stores what it finds, so once it holds, rich is the edit's
        // handle and the tests can send to it.
        WaitFor(L"the rich text window", [&] { return (rich = FindRichText(shown)) != nullptr; });
    }

    // Reads at most 511 characters and a terminator, and longer text comes back cut. The zeroed
    // buffer makes an unanswered message read as empty text.
    std::wstring Text() const
    {
        wchar_t text[512] = {};
        SendMessageW(rich, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
        return text;
    }

    const Control& Window() const { return m_running.Window(); }

    // The edit's handle, set by the constructor's wait. It is only borrowed: the window belongs to
    // the application's thread.
    HWND rich = nullptr;

private:
    // EnumChildWindows also visits the children of children, so the edit is found at any depth.
    // Null means that it is not there yet, which keeps the constructor waiting.
    static HWND FindRichText(HWND parent)
    {
        HWND found = nullptr;
        EnumChildWindows(
            parent,
            [](HWND child, LPARAM result) {
                wchar_t name[32];
                GetClassNameW(child, name, 32);
                if (wcscmp(name, kRichTextClass) != 0)
                    return TRUE;
                *reinterpret_cast<HWND*>(result) = child;
                // FALSE ends the enumeration, so the first match is the one kept.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    RunningWindow m_running;
};

// The first window types, formats and saves, and its block ends before the second window is built.
// What the second one shows can therefore come only from the file.
TEST(RunningRichText, TypedTextFormatsAndFieldsAreKeptBySaveAndReopen)
{
    const ScratchFolder scratch;
    const std::wstring file = scratch.Path(L"letter.rtf");
    {
        RunningRichText running;
        RECT box;
        GetWindowRect(running.rich, &box);
        // The click gives the edit the focus, which the typed keys need to reach it.
        ClickAt({box.left + 200, box.top + 160});
        Type(L"Dear reader ");
        EXPECT_BECOMES(running.Text(), L"Dear reader ");
        // Ctrl+B bolds the word the keys selected.
        Press(VK_LEFT, {VK_CONTROL, VK_SHIFT});
        // The caret stands after the trailing space, so the selection runs back over it to the
        // start of "reader".
        Press('B', {VK_CONTROL});
        EXPECT_EQ(SendMessageW(running.rich, rtcmsg::GetAttribute, rtcattr::Bold, 0), 1) << "reader is bold";
        // End drops the selection and puts the caret behind the text. Otherwise the field would go
        // in where the bold word is still selected.
        Press(VK_END);
        // The application's script drives the window by its messages.
        SendMessageW(running.rich, rtcmsg::InsertField, 0, reinterpret_cast<LPARAM>(L"name"));
        // Positions count from 0, so start 0 and length 4 select "Dear".
        SendMessageW(running.rich, rtcmsg::SetSelStart, 0, 0);
        SendMessageW(running.rich, rtcmsg::SetSelLength, 4, 0);
        SendMessageW(running.rich, rtcmsg::SetAttribute, rtcattr::Bold, 1);
        // The application's thread paints what the messages changed before the picture is taken.
        RedrawWindow(running.rich, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SaveScreenshot(L"RunningRichText.Typed");
        // SendMessageW returns only when the edit has handled the message, so the save has
        // finished before the window goes away. The rest of the test needs the file, hence the
        // assertion.
        ASSERT_EQ(SendMessageW(running.rich, rtcmsg::SaveDocument, 0, reinterpret_cast<LPARAM>(file.c_str())), 1);
    }
    RunningRichText reopened;
    ASSERT_EQ(SendMessageW(reopened.rich, rtcmsg::InsertDocument, 3, reinterpret_cast<LPARAM>(file.c_str())), 1);
    EXPECT_EQ(reopened.Text().substr(0, 12), L"Dear reader ");
    EXPECT_EQ(reopened.Text().size(), 14u) << "the field shows its data, ??";
    // Start 1 and length 2 select "ea", inside the first bold word and away from its edges.
    SendMessageW(reopened.rich, rtcmsg::SetSelStart, 1, 0);
    SendMessageW(reopened.rich, rtcmsg::SetSelLength, 2, 0);
    EXPECT_EQ(SendMessageW(reopened.rich, rtcmsg::GetAttribute, rtcattr::Bold, 0), 1) << "Dear is bold";
    // Start 6 and length 5 select "eader".
    SendMessageW(reopened.rich, rtcmsg::SetSelStart, 6, 0);
    SendMessageW(reopened.rich, rtcmsg::SetSelLength, 5, 0);
    EXPECT_EQ(SendMessageW(reopened.rich, rtcmsg::GetAttribute, rtcattr::Bold, 0), 1) << "reader is bold";
    // Position 4 is the space between the two words, which was never made bold. It shows that the
    // bold came back on its own ranges and not on the whole text.
    SendMessageW(reopened.rich, rtcmsg::SetSelStart, 4, 0);
    SendMessageW(reopened.rich, rtcmsg::SetSelLength, 1, 0);
    EXPECT_EQ(SendMessageW(reopened.rich, rtcmsg::GetAttribute, rtcattr::Bold, 0), 0);
}

// The application's script saves the edit's document to a file of each kind, and reads a file back in place of what
// the edit holds; a file that is not there gives -1 and leaves the text as it is.
TEST(RunningRichText, AScriptSavesTheDocumentAndReadsItBack)
{
    const ScratchFolder scratch;
    const std::wstring docx = scratch.Path(L"letter.docx"), text = scratch.Path(L"letter.txt");
    // The caption is also the text by which the test finds the button later.
    const auto button = [](const wchar_t* name, int x, const wchar_t* caption, const std::wstring& script) {
        return ObjectSource{name, L"commandbutton", At(x, 340, 120, 28) + L"string text = \"" + caption + L"\"",
                            Event(L"clicked", script)};
    };
    // Each script changes the window's title only when both of its calls return what is expected.
    // The title is thus how the test learns the results of calls made on the application's thread.
    RunningRichText running({
        button(L"cb_save", 8, L"Save",
               L"if rte_1.SaveDocument(\"" + docx + L"\") = 1 and rte_1.SaveDocument(\"" + text
                   + L"\") = 1 then\r\n\tparent.title = \"Saved\"\r\nend if"),
        button(L"cb_read", 140, L"Read",
               L"if rte_1.InsertDocument(\"" + scratch.Path(L"none.docx")
                   + L"\", true) = -1 and rte_1.InsertDocument(\"" + docx
                   + L"\", true) = 1 then\r\n\tparent.title = \"Read\"\r\nend if"),
    });
    RECT box;
    GetWindowRect(running.rich, &box);
    ClickAt({box.left + 200, box.top + 160});
    Type(L"Dear reader");
    EXPECT_BECOMES(running.Text(), L"Dear reader");
    running.Window().WithText(L"Save").Click();
    // The title is set after both saves, so once it reads "Saved" the two files can be read.
    EXPECT_BECOMES(running.Window().Text(), L"Saved");
    EXPECT_EQ(scratch.Read(L"letter.docx").substr(0, 2), "PK") << "a zipped word-processing document";
    EXPECT_NE(scratch.Read(L"letter.txt").find("Dear reader"), std::string::npos);

    // The button took the focus, so the edit is clicked again. The click may land anywhere in the
    // text, and Ctrl+End makes sure that the addition goes behind it.
    ClickAt({box.left + 300, box.top + 160});
    Press(VK_END, {VK_CONTROL});
    Type(L", and more");
    EXPECT_BECOMES(running.Text(), L"Dear reader, and more");
    running.Window().WithText(L"Read").Click();
    EXPECT_BECOMES(running.Window().Text(), L"Read");
    EXPECT_EQ(running.Text().substr(0, 11), L"Dear reader");
    EXPECT_EQ(running.Text().find(L"and more"), std::wstring::npos) << "the file took the place of the edit's text";
}

} // namespace
} // namespace kz::test
