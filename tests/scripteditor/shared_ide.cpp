/*
 * Sets up the one IDE that the tests of this suite share, together with the sample workspace it
 * opens. SharedIde passes a setup function that creates the workspace in the IDE's folder, writes
 * the sources, builds them and returns the arguments for the start. The workspace is kept in a
 * file-level optional, which is empty until that setup has run. Sample therefore goes through
 * SharedIde before it reads the optional.
 */
#include "tests/scripteditor/shared_ide.h"

#include <optional>

namespace kz::test {
namespace {

// The button lies two levels below the window, inside a tab page of a tab control. The forward
// part names every type before the bodies that refer to it.
constexpr wchar_t kTabbedWindow[] = LR"(forward
global type w_a from window
end type
type tab_1 from tab within w_a
end type
type tabpage_1 from userobject within tab_1
end type
type cb_1 from commandbutton within tabpage_1
end type
type tabpage_1 from userobject within tab_1
cb_1 cb_1
end type
type tab_1 from tab within w_a
tabpage_1 tabpage_1
end type
type st_1 from statictext within w_a
end type
end forward

global type w_a from window
tab_1 tab_1
st_1 st_1
end type
global w_a w_a

type tab_1 from tab within w_a
tabpage_1 tabpage_1
end type

type tabpage_1 from userobject within tab_1
cb_1 cb_1
end type

type cb_1 from commandbutton within tabpage_1
end type

type st_1 from statictext within w_a
end type
)";

constexpr wchar_t kBaseScripts[] = LR"(forward prototypes
public function long of_total (long al_row, string as_names[])
end prototypes

public function long of_total (long al_row, string as_names[]);return al_row
end function

event resize;title = "sized"
end event
)";

constexpr wchar_t kFunction[] = LR"(global type f_with_a_name_of_more_than_31_letters from function_object
end type

forward prototypes
global subroutine f_with_a_name_of_more_than_31_letters ()
end prototypes

global subroutine f_with_a_name_of_more_than_31_letters ();return
end subroutine
)";

std::optional<SampleWorkspace> g_sample;

} // namespace

HostedIde& SharedIde()
{
    return HostedIde::Shared([](HostedIde& ide) {
        // The workspace needs the IDE's folder, so it can only be created here and not at program
        // start.
        const SampleWorkspace& sample = g_sample.emplace(ide.Folder());
        sample.Write(L"w_base.srw",
                     WindowSource(L"w_base", kBaseScripts, L"event clicked;text = \"a\"\ntext = \"b\"\nend event\n"));
        sample.Write(L"w_child.srw", DescendantWindowSource(L"w_child", L"w_base"));
        sample.Write(L"w1.srw", WindowSource(L"w1", kBaseScripts));
        sample.Write(L"w_of_w1.srw", DescendantWindowSource(L"w_of_w1", L"w1"));
        sample.Write(L"w_edited.srw", WindowSource(L"w_edited"));
        sample.Write(L"w_a.srw", kTabbedWindow);
        sample.Write(L"f_with_a_name_of_more_than_31_letters.srf", kFunction);
        // Building comes after the last write, so that it covers all the sources.
        sample.Build();
        return sample.Arguments();
    });
}

const SampleWorkspace& Sample()
{
    // Called for its effect: without it the optional could still be empty, and reading it would be
    // undefined.
    SharedIde();
    return *g_sample;
}

} // namespace kz::test
