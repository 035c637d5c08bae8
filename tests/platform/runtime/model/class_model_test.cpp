// Creating, editing, saving and reopening objects as the painters do.

#include "kz/runtime/objects.h"
#include "kz/runtime/system_types.h"
#include "support/encoding.h"
#include "support/text.h"
#include "tests/harness/script_session.h"

namespace kz::test {
namespace {

// Each test gets its own session holding window w_a and its descendant w_b, edits groups and
// classes in memory, then compiles, saves or instantiates them to see what took effect. Source
// goes in through session.Write or the vm_ setters and is read back through SourceOf, the
// workspace file or a property of a new instance. Handles and script indexes taken early are used
// again after renames, updates and releases, so the tests also rely on these keeping their
// meaning. What is only in memory and what is stored are kept apart throughout, which makes the
// order of open, save, close and release matter.
class ClassModel : public testing::Test {
protected:
    void SetUp() override
    {
        // The script lands on the control cb_1, not on the window: tests below look up clicked on
        // w_a`cb_1 and expect code there.
        session.Write(L"w_a.srw", WindowSource(L"w_a", L"", L"event clicked;Text = 'a'\nend event\n"));
        session.Write(L"w_b.srw", DescendantWindowSource(L"w_b", L"w_a"));
    }

    // The text is copied into the result before the temporary block goes at the end of the
    // statement. The constructor needs a non-null pointer, so the group must have source.
    std::wstring SourceOf(GroupId group) { return HeapBlock<wchar_t>(vm_GroupGetSource(session, group)).get(); }

    // A failed compile is recorded with its messages but does not stop the save, and the result
    // tells only whether the save succeeded.
    bool CompileAndSave(GroupId group)
    {
        EXPECT_TRUE(cmp_CompileGroup(session.Compiler(), group)) << ToUtf8(session.Messages());
        return vm_GroupSave(session, group, session.LibraryPath(), L"saved");
    }

    // Of a field of a control of a new instance.
    std::wstring InitialValue(ClassHandle window, const wchar_t* control, const wchar_t* field)
    {
        RuntimeObject* instance = vm_ObjectCreate(session, window);
        // Declared ahead of the blocks below, so it runs after they are released, and after the
        // returned string has been built.
        const ScopeExit destroy([&] { vm_ObjectDestroy(session, instance); });
        // A control is a field of the window whose value is an object of its own, so the lookup
        // takes two steps. The control itself must exist, as member is used unchecked; only a
        // missing property gives "(absent)".
        const HeapBlock<tagVariableInfo> member(vm_ObjectFindField(session, instance, control));
        RuntimeObject* nested = vm_ObjectFieldObject(session, member.get());
        const HeapBlock<tagVariableInfo> property(vm_ObjectFindField(session, nested, field));
        return property ? vm_ObjectGetString(session, nested, property->id) : L"(absent)";
    }

    ScriptSession session;
};

TEST_F(ClassModel, WritesBackWhatItRead)
{
    const auto sources = ExampleSources();
    // Everything is written before the first class is looked up, so an entry may refer to one that
    // comes later.
    for (const auto& [entry, source] : sources)
        session.Write(entry, source);
    for (const auto& [entry, source] : sources)
        EXPECT_EQ(SourceOf(session.Class(entry.substr(0, entry.find(L'.'))).group), source);
}

TEST_F(ClassModel, ANewObjectIsSavedUnderItsFinalName)
{
    const GroupId group = vm_GroupCreate(session, session.LibraryPath(), L"w123", objectkind::Window);
    const ClassHandle window = vm_ClassCreate(session, group, L"w123", objectkind::Window, kNoType);
    const ClassHandle button =
        vm_ClassCreateInherited(session, group, L"cb_1", session.Class(L"commandbutton"), window.index);
    // None of the declarations set below names this control, which is why it must be missing from
    // the saved text.
    vm_ClassCreateInherited(session, group, L"cb_deleted", session.Class(L"commandbutton"), window.index);
    const wchar_t* clicked = L"event cb_1::clicked;parent.Title = cb_1.Text\r\nend event\r\n";
    EXPECT_TRUE(cmp_CompileScript(session.Compiler(), button, clicked));
    // Only "cb_1." with its dot is replaced, so the stored text becomes "event
    // cb_1::clicked;parent.Title = Text". The header still carries the old name, and the check for
    // "event cb_ok::clicked;" proves that it follows the rename.
    vm_ScriptSetSource(session, button, vm_LastCompiledScript(session), ReplaceAll(clicked, L"cb_1.", L"").c_str());
    ASSERT_TRUE(vm_ClassRename(session, button, L"cb_ok"));

    // The declarations already say w_new while the group and window are still called w123, so both
    // renames must come before the compile.
    vm_GroupSetScriptSource(
        session, group,
        L"global type w_new from window\r\nend type\r\ntype cb_ok from commandbutton within w_new\r\nend type\r\n");
    vm_GroupSetSource(session, window,
                      L"global type w_new from window\r\ncb_ok cb_ok\r\nend type\r\nglobal w_new w_new\r\n");
    vm_ClassSetCreateSource(session, window, L"on w_new.create\r\nthis.cb_ok=create cb_ok\r\nend on\r\n");
    // In the script language ~" stands for a quote inside a string, so the property's value is
    // O"K, as a new instance shows below.
    vm_GroupSetSource(session, button,
                      L"type cb_ok from commandbutton within w_new\r\nstring text = \"O~\"K\"\r\nend type\r\n");
    ASSERT_TRUE(vm_GroupRename(session, group, L"W_New") && vm_ClassRename(session, window, L"W_New"));
    ASSERT_TRUE(CompileAndSave(group));

    const std::wstring stored = session.Workspace().Read(L"w_new.srw");
    EXPECT_NE(stored.find(L"event cb_ok::clicked;"), stored.npos);
    EXPECT_EQ(stored.find(L"cb_deleted"), stored.npos);
    EXPECT_EQ(vm_LibraryFindEntry(session, session.LibraryPath(), L"w_new.win"), 0);
    // With the group destroyed, the checks that follow work on what is read back from the library,
    // and the old handles and group id must still name the same things.
    vm_GroupDestroy(session, group);
    EXPECT_EQ(session.Class(L"w_new`cb_ok"), button);
    EXPECT_EQ(InitialValue(window, L"cb_ok", L"text"), L"O\"K");
    EXPECT_EQ(SourceOf(group), stored);
}

TEST_F(ClassModel, ADescendantRefinesItsAncestorsControls)
{
    const GroupId group = vm_GroupCreate(session, session.LibraryPath(), L"w_c", objectkind::Window);
    const ClassHandle window = vm_ClassCreateInherited(session, group, L"w_c", session.Class(L"w_b"), kNoType);
    // Nobody created this control: inheriting from w_b brought it along. Its chain runs w_c`cb_1,
    // w_b`cb_1, w_a`cb_1, and only the last is not an inherited control.
    const ClassHandle button = vm_ClassFind(session, group, L"cb_1");
    const ClassHandle original = session.Class(L"w_a`cb_1");
    EXPECT_TRUE(vm_ClassIsInherited(session, button));
    EXPECT_FALSE(vm_ClassIsInherited(session, original));
    EXPECT_STREQ(vm_ClassGetFullName(session, vm_ClassGetAncestor(session, button)), L"w_b`cb_1");
    // An index found on the original control is good for its descendants too. There the script
    // exists but has no code of its own.
    const ScriptIndex clicked = vm_ScriptFindByName(session, original, L"clicked");
    EXPECT_TRUE(vm_ClassHasScript(session, button, clicked) && !vm_ScriptHasCode(session, button, clicked));

    // Only text is overridden, so width still comes from the ancestors, and w_a keeps its own
    // text.
    vm_GroupSetSource(session, button, L"type cb_1 from w_b`cb_1 within w_c\r\nstring text = \"Mine\"\r\nend type\r\n");
    EXPECT_EQ(InitialValue(window, L"cb_1", L"text"), L"Mine");
    EXPECT_EQ(InitialValue(window, L"cb_1", L"width"), L"400");
    EXPECT_EQ(InitialValue(session.Class(L"w_a"), L"cb_1", L"text"), L"Push");
}

TEST_F(ClassModel, ADescendantFollowsControlsThatComeAndGo)
{
    // Looked up before w_a changes, so that w_b is already built around cb_1 and becomes outdated.
    const ClassHandle descendant = session.Class(L"w_b");
    session.Write(L"w_a.srw", ReplaceAll(WindowSource(L"w_a"), L"cb_1", L"cb_2"));
    // The refresh notices the new source but leaves the descendant outdated; vm_ClassUpdate is
    // what brings in cb_2.
    vm_SessionRefresh(session);
    EXPECT_TRUE(vm_ClassNeedsUpdate(session, descendant));
    vm_ClassUpdate(session, descendant);
    EXPECT_TRUE(vm_ClassIsInherited(session, session.Class(L"w_b`cb_2")));

    int count = 0;
    // The descendant's cb_1 lost its ancestor when w_a dropped it. It is kept as an orphan until
    // deleted explicitly, and a control that still has its ancestor, such as cb_2, is refused.
    const HeapBlock<NamedClass> orphans(vm_GroupListOrphans(session, descendant.group, &count));
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(orphans->name, L"cb_1");
    EXPECT_EQ(InitialValue(descendant, L"cb_2", L"text"), L"Push");
    EXPECT_FALSE(vm_ClassDeleteOrphan(session, session.Class(L"w_b`cb_2")));
    EXPECT_TRUE(vm_ClassDeleteOrphan(session, orphans->handle));
}

TEST_F(ClassModel, AnInstanceIsRefusedWhenAControlLostItsUserObject)
{
    // No u_button exists yet, so creation must return null and set the session's error instead of
    // giving a window without its button.
    session.Write(L"w_a.srw", ReplaceAll(WindowSource(L"w_a"), L"commandbutton", L"u_button"));
    EXPECT_EQ(vm_ObjectCreate(session, session.Class(L"w_a")), nullptr);
    EXPECT_TRUE(static_cast<RuntimeSession*>(session)->error);

    session.WriteObject(L"u_button", L"commandbutton", L"");
    // The answer is the class the control was first made from, not the next control up: for
    // w_b`cb_1 it is u_button, although its direct ancestor is w_a`cb_1.
    EXPECT_EQ(vm_ClassGetInheritedFrom(session, session.Class(L"w_b`cb_1")), session.Class(L"u_button"));
    EXPECT_TRUE(vm_ClassIsInheritedControl(session, session.Class(L"w_a`cb_1")));
    EXPECT_EQ(InitialValue(session.Class(L"w_b"), L"cb_1", L"text"), L"Push");
}

TEST_F(ClassModel, UnsavedChangesLastOnlyWhileTheGroupIsOpen)
{
    const ClassHandle button = session.Class(L"w_a`cb_1");
    const ScriptIndex clicked = vm_ScriptFindByName(session, button, L"clicked");
    ASSERT_TRUE(vm_GroupOpen(session, button.group, true));
    EXPECT_FALSE(vm_GroupOpen(session, button.group, true));
    // Only w_a was opened. Its descendant counts as open for modification through it, yet is not
    // itself open in write mode.
    EXPECT_TRUE(vm_GroupIsOpenForModify(session, session.Class(L"w_b").group, GroupMode::Write));
    EXPECT_FALSE(vm_GroupIsOpenInMode(session, session.Class(L"w_b").group, GroupMode::Write));

    vm_ScriptClearSource(session, button, clicked);
    // While the group is open, neither a release nor a rebuild may bring the cleared script back.
    vm_SessionReleaseUnused(session);
    EXPECT_EQ(session.Rebuild(), L"");
    EXPECT_FALSE(vm_ScriptHasCode(session, button, clicked));

    // Once the group is closed, the same release discards the unsaved change, and the stored
    // script is there again.
    vm_GroupClose(session, button.group);
    vm_SessionReleaseUnused(session);
    EXPECT_TRUE(vm_ScriptHasCode(session, button, clicked));
}

TEST_F(ClassModel, SaveAsTouchesTheLibraryOnlyWhenTheCopyIsSaved)
{
    const GroupId original = session.Class(L"w_a").group;
    const std::wstring stored = session.Workspace().Read(L"w_b.srw");
    // This exists only in memory, so finding it at the end shows that the backup was restored and
    // the group not just read again.
    vm_GroupSetSharedVariablesSource(session, original, L"shared variables\r\nlong sl_unsaved\r\nend variables");
    // The target name is already taken by the stored descendant w_b. The copy occupies that name
    // in memory while the file has to stay as it was.
    ASSERT_TRUE(vm_GroupSaveAs(session, original, L"w_b", session.LibraryPath()));
    vm_GroupBackup(session, original);
    const GroupId copy = vm_GroupFind(session, session.LibraryPath(), L"w_b", objectkind::Window);
    EXPECT_TRUE(vm_ClassRename(session, vm_ClassFind(session, copy, L"w_a"), L"w_b"));
    // Its declaration still names w_a, so it could not be read back.
    EXPECT_FALSE(vm_GroupSave(session, copy, session.LibraryPath(), nullptr));

    vm_GroupDestroy(session, copy);
    vm_SessionReleaseUnused(session);
    vm_GroupBackupRestore(session);
    EXPECT_NE(vm_GroupGetSharedVariablesText(session, original), nullptr);
    EXPECT_EQ(session.Workspace().Read(L"w_b.srw"), stored);
    // The copy was made from w_a, so an inherited w_b means that the stored descendant is back
    // under its name.
    EXPECT_TRUE(vm_ClassIsInherited(session, session.Class(L"w_b")));
}

TEST_F(ClassModel, AControlThatWaitsForUndoKeepsItsScripts)
{
    const ClassHandle deleted = session.Class(L"w_a`cb_1");
    // A second control takes the name while the first still exists. Lookup by name prefers the
    // newer one, which starts without the older one's script; deleting it gives the name back to
    // the first handle.
    const ClassHandle placed =
        vm_ClassCreateInherited(session, deleted.group, L"cb_1", session.Class(L"commandbutton"), kNoType);
    EXPECT_EQ(vm_ClassFind(session, deleted.group, L"cb_1"), placed);
    EXPECT_FALSE(vm_ClassHasDefaultEvent(session, placed));
    vm_ClassDelete(session, placed);
    EXPECT_EQ(vm_ClassFind(session, deleted.group, L"cb_1"), deleted);
    EXPECT_TRUE(vm_ClassHasDefaultEvent(session, deleted));
}

TEST_F(ClassModel, UserEventsKeepTheirIndexAndScriptWhenRenamed)
{
    const ClassHandle window = session.Class(L"w_a");
    // The brackets are part of the name given here, but come back separately in bounds. The return
    // type is normalised as well, from int to integer.
    const ArgumentInfo argument{L"values[]", L"long", Passing::Reference};
    EventDeclaration event{.name = L"ue_one", .returnType = L"int", .arguments = &argument, .argumentCount = 1};
    const ScriptIndex index =
        vm_EventDeclareWithSource(session, window, &event, L"event ue_one;return values[1]\r\nend event");
    // A second declaration under a name already in use is refused.
    EXPECT_EQ(vm_EventDeclare(session, window, &event), kNoScript);
    event.name = L"ue_two";
    ASSERT_TRUE(vm_EventUpdate(session, window, index, &event));

    ScriptInfo info;
    // The index from w_a is used on w_b, where it must give the renamed event, marked as
    // inherited.
    const HeapBlock<ArgumentInfo> arguments(vm_ScriptGetInfo(session, session.Class(L"w_b"), index, &info));
    EXPECT_EQ(Format(L"%s %s %s", info.returnType, info.name, arguments->bounds), L"integer ue_two []");
    EXPECT_TRUE(info.inherited);
    EXPECT_NE(SourceOf(window.group).find(L"event ue_two;return values[1]"), std::wstring::npos);

    int count = 0;
    const HeapBlock<EventEntry> entries(vm_ClassListEventEntries(session, window, &count));
    // The fixed entries come first, the last of them being destroy. Only one entry in the whole
    // list is declared by the window: the renamed event.
    EXPECT_STREQ(entries.get()[kFirstEventEntry - 1].name, L"destroy");
    EXPECT_EQ(std::ranges::count(entries.get(), entries.get() + count, window, &EventEntry::declaringClass), 1);
}

// A painter changes the kind of a nested class by declaring it again from the other system class; an ancestor that
// does not exist fails the compile and is named.
TEST_F(ClassModel, AClassDeclaredFromAnotherAncestorTakesItsKindAndKeepsItsScripts)
{
    session.Write(L"m_kinds.srm", L"forward\nglobal type m_kinds from menu\nend type\n"
                                  L"type m_open from menu within m_kinds\nend type\nend forward\n\n"
                                  L"global type m_kinds from menu\nm_open m_open\nend type\nglobal m_kinds m_kinds\n\n"
                                  L"on m_kinds.create\nthis.m_open=create m_open\nthis.Item[]={this.m_open}\nend on\n\n"
                                  L"type m_open from menu within m_kinds\nstring text = \"&Open\"\nend type\n\n"
                                  L"event clicked;Text = 'opened'\nend event\n");
    const ClassHandle item = session.Class(L"m_kinds`m_open");
    const ScriptIndex clicked = vm_ScriptFindByName(session, item, L"clicked");
    // Open for writing, so that the edits below stay in memory until the group is closed.
    ASSERT_TRUE(vm_GroupOpen(session, item.group, true));
    EXPECT_EQ(vm_ClassGetType(session, item), systype::Menu);

    // The kind changes as soon as the source is set, before any compile, and the handle and its
    // script stay valid.
    vm_GroupSetSource(session, item, L"type m_open from menucascade within m_kinds\r\nend type\r\n");
    EXPECT_EQ(vm_ClassGetType(session, item), systype::MenuCascade);
    EXPECT_STREQ(vm_ClassGetName(session, vm_ClassGetAncestor(session, item)), L"menucascade");
    EXPECT_TRUE(vm_ScriptHasCode(session, item, clicked));
    ASSERT_TRUE(CompileAndSave(item.group));
    EXPECT_NE(session.Workspace().Read(L"m_kinds.srm").find(L"type m_open from menucascade within m_kinds"),
              std::wstring::npos);

    vm_GroupSetSource(session, item, L"type m_open from m_nowhere within m_kinds\r\nend type\r\n");
    EXPECT_FALSE(cmp_CompileGroup(session.Compiler(), item.group));
    EXPECT_NE(session.Messages().find(L"m_nowhere"), std::wstring::npos) << ToUtf8(session.Messages());
    vm_GroupClose(session, item.group);
    vm_SessionReleaseUnused(session);
    // The failed declaration was never saved, so closing and releasing returns to the last save:
    // menucascade, not the menu that the file began with.
    EXPECT_EQ(vm_ClassGetType(session, session.Class(L"m_kinds`m_open")), systype::MenuCascade);
}

TEST_F(ClassModel, AnArrayOfSeveralDimensionsIsMarked)
{
    session.WriteObject(L"n_grid", L"nonvisualobject",
                        L"type variables\ninteger ii_row[3]\ninteger ii_grid[2,3]\ninteger ii_open[]\nend variables\n");
    ASSERT_EQ(session.Rebuild(), L"");
    RuntimeObject* instance = vm_ObjectCreate(session, session.Class(L"n_grid"));
    const ScopeExit destroy([&] { vm_ObjectDestroy(session, instance); });
    int count = 0;
    const HeapBlock<tagVariableInfo> fields(vm_ObjectListVariables(session, instance, &count));
    // Looking up a name that was not listed inserts 0, which matches none of the expected marks,
    // so a missing variable fails too.
    std::map<std::wstring, std::uint32_t> marks;
    for (const tagVariableInfo& field : std::span(fields.get(), count))
        marks[field.name] = field.flags & (variableflag::Array | variableflag::MultiDimensional);
    EXPECT_EQ(marks[L"ii_row"], variableflag::Array);
    EXPECT_EQ(marks[L"ii_open"], variableflag::Array);
    EXPECT_EQ(marks[L"ii_grid"], variableflag::Array | variableflag::MultiDimensional);
}

} // namespace
} // namespace kz::test
