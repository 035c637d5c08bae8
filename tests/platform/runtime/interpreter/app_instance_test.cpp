// An application instance that runs an application of its own, beside the session's, and is called from outside.

#include "kz/runtime/debug.h"
#include "kz/runtime/form_run.h"
#include "kz/shared/memory.h"
#include "support/handles.h"
#include "tests/harness/script_session.h"

namespace kz::test {
namespace {

// Its open event and functions write down what ran; a function posts an event, which waits for the call's end.
constexpr wchar_t kHelper[] = LR"(forward
global type helper from application
end type
global message message
end forward

global variables
string gs_seen
end variables

global type helper from application
event ue_later ( )
end type
global helper helper

public function integer of_twice (string as_text);gs_seen = gs_seen + "call;"
this.PostEvent("ue_later")
return Len(as_text) * 2
end function

public function string of_seen ();return gs_seen
end function

on helper.create
appname="helper"
message=create message
end on

on helper.destroy
destroy(message)
end on

event open;gs_seen = gs_seen + "open " + commandline + ";"
end event

event ue_later;gs_seen = gs_seen + "later;"
end event
)";

tagValueCell Text(const wchar_t* text)
{
    tagValueCell cell;
    cell.text = text;
    cell.type = datatype::String;
    return cell;
}

class AppInstances : public ::testing::Test {
protected:
    AppInstances()
    {
        m_session.Write(L"helper.sra", kHelper);
        EXPECT_EQ(m_session.Rebuild(), L"");
    }
    ~AppInstances() override
    {
        if (m_instance)
            vm_ReleaseRecord(m_instance);
    }

    bool Create(const wchar_t* application)
    {
        const wchar_t* libraries[] = {L"C:\\no\\such\\library.kzl", m_session.LibraryPath()};
        return vm_AppInstanceCreate(nullptr, application, libraries, 2, m_heap.get(), 0, m_session, &m_instance);
    }

    // The result of the application object's function, as vm_MethodInvoke gives it.
    std::optional<tagValueCell> Call(const wchar_t* function, const tagValueCell* arguments, int count) const
    {
        RuntimeSession* session = vm_AppSession(m_instance);
        const tagCallTarget target{.object = vm_VariableFind(m_instance, L"helper")};
        tagValueCell result;
        if (!target.object || !vm_MethodFind(session, function, &target, arguments, count, 0, true)
            || !vm_MethodInvoke(session, &result))
            return std::nullopt;
        return result;
    }

    std::wstring Seen() const
    {
        const auto seen = Call(L"of_seen", nullptr, 0);
        return seen ? seen->text : L"(no call)";
    }

    ScriptSession m_session;
    UniqueHeap m_heap{shr_HeapCreate(L"instances")};
    AppInstance* m_instance = nullptr;
};

// Beside the session's application the instance runs its own, from the first library of its list that holds it: it
// is opened by its event, called from outside, and what its scripts post runs once the caller says the call is done.
TEST_F(AppInstances, AnotherApplicationRunsInASessionOfItsOwnAndIsCalledFromOutside)
{
    ASSERT_TRUE(Create(L"helper"));
    EXPECT_NE(vm_AppSession(m_instance), static_cast<RuntimeSession*>(m_session));
    const tagValueCell commandLine = Text(L"x");
    EXPECT_FALSE(vm_AppTriggerEvent(m_instance, app_event::Open, &commandLine, 1))
        << "a disabled instance runs nothing";
    vm_AppEnable(m_instance, TRUE);
    EXPECT_TRUE(vm_AppTriggerEvent(m_instance, app_event::Open, &commandLine, 1));
    EXPECT_FALSE(vm_AppTriggerEvent(m_instance, 99, nullptr, 0));

    const tagValueCell text = Text(L"abc");
    const auto twice = Call(L"of_twice", &text, 1);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->integer, 6);
    EXPECT_EQ(Seen(), L"open x;call;");
    vm_AppCallDone(m_instance);
    EXPECT_EQ(Seen(), L"open x;call;later;");
    EXPECT_FALSE(Call(L"of_absent", &text, 1)) << "a function that the application lacks";

    // The session's own application is not callable from outside while it does not stand at a stop.
    const tagCallTarget outside{.object = vm_VariableFind(m_instance, L"helper")};
    EXPECT_FALSE(vm_MethodFind(m_session, L"of_seen", &outside, nullptr, 0, 0, true));
}

TEST_F(AppInstances, AnApplicationThatNoLibraryHoldsMakesNoInstance)
{
    EXPECT_FALSE(Create(L"nowhere"));
    EXPECT_EQ(m_instance, nullptr);
}

} // namespace
} // namespace kz::test
