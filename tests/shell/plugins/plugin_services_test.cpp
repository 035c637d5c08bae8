// The shell's services for plug-ins, driven through the real host server in the running IDE: by the sample plug-in
// as a third party uses them, and by the test as a plug-in would call them.

#include "examples/plugin/resource.h"
#include "kz/database/profile_service.h"
#include "kz/devservices/images.h"
#include "kz/devservices/selection.h"
#include "kz/plugins/generic.h"
#include "kz/plugins/services.h"
#include "kz/runtime/commands.h"
#include "kz/runtime/toolbar.h"
#include "kz/shared/keys.h"
#include "kz/shared/service_table.h"
#include "kz/shell/docking.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/settings.h"
#include "kz/shell/targets.h"
#include "shell/dialogs/resource_ids.h"
#include "shell/plugins/resource.h"
#include "shell/toolwindows/output_commands.h"
#include "support/collections.h"
#include "support/file.h"
#include "support/library.h"
#include "support/path.h"
#include "support/untyped_dispatch.h"
#include "support/window.h"
#include "tests/harness/input.h"
#include "tests/shell/plugins/sample_plugin.h"
#include "tests/shell/workspace/workspace_fixture.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

// Command numbers that the tests pass to the sample's Exec. They must agree with the numbers the
// sample handles there: a mismatch compiles and shows up only as a test that fails far from here.
constexpr long kWalkWorkspace = 3;
constexpr long kExportSources = 4;
constexpr long kToggleView = 5;
// The same number serves as the dock's id for the sample's view and as the child window id of its
// pane in the frame. That is why GetDockedWindow and GetDlgItem both find the view by it.
constexpr int kViewDockId = 2101;

// A key of another maker: it keeps its names in a store of ours but answers a missing name with 0x80000002 and the
// end of a list with 0x80040401.
class ForeignKey final : public ComObject<IKZ_Key> {
public:
    // Shares ownership of the store, so the wrapper may outlive the pointer it was made from.
    explicit ForeignKey(ComPtr<IKZ_Key> store) : m_store(std::move(store)) {}

    // The store writes its own child key into the caller's pointer first, then Wrapped replaces
    // that pointer's content with a ForeignKey. A child handed out bare would answer with the
    // store's codes, and a property set over it would no longer be tested against the foreign
    // ones.
    HRESULT KZ_CALL CreateKey(IKZ_String* name, REGSAM access, IKZ_Key** key) override
    {
        return Wrapped(m_store->CreateKey(name, access, key), key);
    }
    HRESULT KZ_CALL OpenKey(IKZ_String* name, REGSAM access, IKZ_Key** key) override
    {
        return Wrapped(m_store->OpenKey(name, access, key), key);
    }
    HRESULT KZ_CALL DeleteKey(IKZ_String* name) override { return Missing(m_store->DeleteKey(name)); }
    // The two enumerations report through End instead of Missing, since a caller tells the end of
    // a list from a missing name by the code. With the codes swapped, a loop over the names could
    // not recognise its end.
    HRESULT KZ_CALL EnumKey(int index, IKZ_String** name) override { return End(m_store->EnumKey(index, name)); }
    HRESULT KZ_CALL EnumValue(int index, IKZ_String** name, IKZ_String** text) override
    {
        return End(m_store->EnumValue(index, name, text));
    }
    // Counting and writing pass straight through: a failure here is neither a missing name nor the
    // end of a list, so the store's own code stays.
    HRESULT KZ_CALL CountValues(int* count) override { return m_store->CountValues(count); }
    HRESULT KZ_CALL SetText(IKZ_String* name, IKZ_String* text) override { return m_store->SetText(name, text); }
    HRESULT KZ_CALL SetInt(IKZ_String* name, int value) override { return m_store->SetInt(name, value); }
    HRESULT KZ_CALL SetValue(IKZ_String* name, DWORD type, const void* data, DWORD size) override
    {
        return m_store->SetValue(name, type, data, size);
    }
    HRESULT KZ_CALL GetText(IKZ_String* name, IKZ_String** text) override
    {
        return Missing(m_store->GetText(name, text));
    }
    HRESULT KZ_CALL GetInt(IKZ_String* name, int* value) override { return Missing(m_store->GetInt(name, value)); }
    HRESULT KZ_CALL GetValue(IKZ_String* name, DWORD* type, void* data, DWORD* size) override
    {
        return Missing(m_store->GetValue(name, type, data, size));
    }
    HRESULT KZ_CALL DeleteValue(IKZ_String* name) override { return Missing(m_store->DeleteValue(name)); }

private:
    // Folds each failure into the one code, whatever the store said: E_FAIL and a not-found code
    // both become 0x80000002. Success codes pass unchanged, S_FALSE included, because FAILED looks
    // at the sign bit alone.
    static HRESULT Missing(HRESULT result) { return FAILED(result) ? static_cast<HRESULT>(0x80000002) : result; }
    static HRESULT End(HRESULT result) { return FAILED(result) ? static_cast<HRESULT>(0x80040401) : result; }
    // Turns a child key of the store into a foreign one. On failure the out pointer is left as the
    // store left it and only the code is mapped; dereferencing it would be wrong there, so this
    // test comes first.
    static HRESULT Wrapped(HRESULT result, IKZ_Key** key)
    {
        if (FAILED(result))
            return Missing(result);
        // Attach takes over the reference that the store returned, without adding one. The new
        // wrapper then holds its own reference, inner drops the first on return, and the caller is
        // left owning the wrapper alone.
        ComPtr<IKZ_Key> inner;
        inner.Attach(*key);
        *key = new ForeignKey(inner);
        return result;
    }

    ComPtr<IKZ_Key> m_store;
};

// Gives the fixture its IDE and prepares what the tests rely on: registrations, a database profile
// and a workspace whose library holds three written entries beside the application. The tests
// share the folder and the product key, so what one test writes there is still there for the next
// unless it cleans up.
HostedIde& TheIde()
{
    return HostedIde::Shared([](HostedIde& ide) {
        QuietStartProfile();
        RegisterHostAndSample();
        // LateBoundCallersReachTheServicesByTheirNames looks for this registration under the
        // user's classes, and the calls by name need the type libraries to resolve member names.
        EXPECT_EQ(KZ_RegisterTypeLibraries(), S_OK);
        // The profile that the profile service's test opens by name. It stores DBMS and
        // LogPassword but no Lock, so that test can see a stored value, a refused one and a
        // default in turn.
        const Key profile = ProductKey().Create(L"DatabaseProfiles\\Korvane\\Plugin Test");
        profile.SetText(L"DBMS", L"ODBC");
        profile.SetText(L"LogPassword", L"kept");
        const SampleWorkspace sample(ide.Folder());
        sample.Write(L"w_main.srw", WindowSource(L"w_main"));
        sample.Write(L"d_orders.srq", L"release 17;\nPROCEDURE kzselect(table(name=\"orders\"));\n");
        // The name holds ü and ß so that the export has characters whose byte count depends on the
        // encoding: one byte each in the ANSI code page, two in UTF-8.
        sample.Write(L"f_grüße.srf", L"global function integer f_grüße ();return 1\nend function\n");
        return sample.Arguments();
    });
}

// Owns one BSTR for the length of a scope. Copying is deleted because two owners would free the
// same string twice.
struct Bstr {
    Bstr() = default;
    // Allocates by length, so embedded nulls survive. An empty text gives a real string of length
    // 0 and not a null pointer; a null BSTR comes from the default constructor.
    explicit Bstr(const std::wstring& text) : text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~Bstr() { SysFreeString(text); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    // Frees the old string before lending the address, since a callee that fills an out parameter
    // overwrites it without freeing. One Bstr can therefore serve a row of calls, and after a call
    // that writes nothing it is null and not left with the previous answer.
    BSTR* Out()
    {
        SysFreeString(std::exchange(text, nullptr));
        return &text;
    }
    // Reads the length stored with the string instead of looking for a terminator. Null and
    // zero-length strings both come out empty, so a test that must tell them apart looks at the
    // text field.
    std::wstring String() const { return text ? std::wstring(text, SysStringLen(text)) : L""; }
    // Lends the string without giving up ownership. A temporary such as Bstr(L"Count") lives to
    // the end of the full expression, which covers the call it is passed to but nothing that keeps
    // the pointer afterwards.
    operator BSTR() const { return text; }
    BSTR text = nullptr;
};

// The fixture of all the tests below. It holds no state of its own beyond a reference to the IDE,
// so a test finds the workspace, the registry and the windows as the earlier ones left them;
// several tests put back what they changed for that reason.
class PluginServices : public testing::Test {
protected:
    std::wstring Path(std::wstring_view name) const { return ide.Folder().Path(name); }

    // A service of the shell, as a plug-in finds it through the host.
    template <typename Interface>
    static ComPtr<Interface> Service(tagThis* root, const wchar_t* classId)
    {
        // Two steps: the container is looked up in the shell's own table, then asked for the
        // service by the text of its class id. The answer is taken as IUnknown and queried for the
        // wanted interface, so the same service can be had as its typed interface or as IDispatch.
        const auto container = FindService<IKZPServiceContainer>(root->services, plugin::ServiceContainer);
        ComPtr<IUnknown> service;
        if (container)
            container->GetService(Bstr(classId), service.GetAddressOf());
        return QueryAs<Interface>(service);
    }

    // Reads the sample's description, which the tests use as its log. It begins with a number that
    // counts its greetings, so std::stoi can read it, and goes on with parts such as "; heard ..."
    // and "; built ..." that tell what reached the sample.
    static std::wstring Description(IKZPPluginCommands* plugin)
    {
        Bstr text;
        plugin->GetDescription(text.Out());
        return text.String();
    }

    // Finds a target of the open workspace by its full path. The results of the calls are not
    // looked at: a workspace that is not open and a path that no target has both leave the
    // returned pointer null, and the callers test that.
    static ComPtr<IKZPTarget> SampleTarget(tagThis* root, const std::wstring& path)
    {
        ComPtr<IKZPWorkspace> workspace;
        Service<IKZPWorkspaceService>(root, plugin::kWorkspaceService)->GetWorkspace(&workspace);
        ComPtr<IKZPTarget> target;
        if (workspace)
            workspace->FindTarget(Bstr(path), &target);
        return target;
    }

    HostedIde& ide = TheIde();
};

// Follows one walk through both places where it shows: the sample's description, where the lines
// are joined by " | ", and the output window, where each is a line of its own.
TEST_F(PluginServices, TheSampleWalksTargetsLibrariesAndEntriesIntoTheOutputWindow)
{
    std::wstring description;
    ide.Run([&](tagThis* root) {
        const auto sample = Sample(root);
        ASSERT_TRUE(sample);
        ASSERT_EQ(sample->Exec(kWalkWorkspace, Bstr(L"service"), nullptr), S_OK);
        description = Description(sample.Get());
    });
    // The whole heading is compared, with full paths for the library and its target, so an entry
    // listed under another library would not match.
    const std::wstring library = L"Library " + Path(L"sample.kzl") + L" of " + Path(L"sample.kzt");
    EXPECT_TRUE(Contains(description, library + L" |   sample (a) |   f_grüße (f) |   d_orders (q) |   w_main (w)"))
        << description;
    // Lets the IDE finish its pending work before the list is read, so that lines still on their
    // way are there.
    ide.Settle();
    const std::vector<std::wstring> lines = OutputList(ide).Items();
    EXPECT_NE(std::ranges::find(lines, library), lines.end()) << Join(lines, L"\n");
    EXPECT_NE(std::ranges::find(lines, L"  w_main (w)"), lines.end());
}

TEST_F(PluginServices, TheSampleExportsEachEntryAsAnAnsiFile)
{
    // The folder is passed with its closing backslash and made beforehand.
    const std::wstring folder = Path(L"exported") + L"\\";
    CreateFolder(folder);
    std::wstring description;
    ide.Run([&](tagThis* root) {
        const auto sample = Sample(root);
        ASSERT_EQ(sample->Exec(kExportSources, Bstr(folder), nullptr), S_OK);
        description = Description(sample.Get());
    });
    EXPECT_TRUE(Contains(description, L"exported 4 entries")) << description;
    // The expected bytes are FC for ü and DF for ß. The literal below is split after \xDF because
    // a hex escape takes in all hex digits that follow: joined, the "e" of the name would be read
    // as part of the escape. The source was written with \n, and the exported file is expected
    // with \r\n.
    const std::string function = ide.Folder().Read(L"exported\\f_grüße.srf");
    // One byte a character in the ANSI code page, and none cut off.
    EXPECT_EQ(function, "global function integer f_gr\xFC\xDF"
                        "e ();return 1\r\nend function\r\n");
    EXPECT_FALSE(ide.Folder().Read(L"exported\\d_orders.srq").empty());
    EXPECT_FALSE(ide.Folder().Read(L"exported\\w_main.srw").empty());

    // An entry whose name would leave the folder is refused, and the export says so; the others are written.
    const std::wstring odd = Path(L"odd.kzl");
    // Made outside the workspace, so the sample's library keeps its four entries for the tests
    // that count them.
    shr_LibCreate(nullptr, odd.c_str(), L"");
    {
        // The inner block ends the write access before the shell opens the library for the export.
        Library library(odd, LibMode::Write);
        // One plain name and three that lead elsewhere, each by another character: a backslash, a
        // drive colon and a slash. A check that knew only the backslash would let the other two
        // through.
        for (const wchar_t* name : {L"f_fine.srf", L"sub\\f_out.srf", L"c:f_drive.srf", L"up/f_up.srf"})
            ASSERT_EQ(library.WriteSource(name, L"global function integer f ();return 1\nend function\n"),
                      LibStatus::Ok)
                << name;
        ASSERT_EQ(library.Commit(), LibStatus::Ok);
    }
    const std::wstring oddFolder = Path(L"odd") + L"\\";
    CreateFolder(oddFolder);
    // The subfolder exists on purpose. Without it, a missing sub\f_out.srf could mean just that
    // there was no folder to write to, and would prove nothing about the refusal.
    CreateFolder(oddFolder + L"sub");
    ide.Run([&](tagThis* root) {
        const auto application = Service<IKZPApplicationService>(root, plugin::kApplicationService);
        // E_FAIL does not mean that nothing was written: the plain entry is checked on disk right
        // after. A caller has to read the code as "not all of it".
        EXPECT_EQ(application->ExportLibrarySources(Bstr(Path(L"sample.kzt")), Bstr(odd), Bstr(oddFolder)), E_FAIL);
    });
    EXPECT_FALSE(ide.Folder().Read(L"odd\\f_fine.srf").empty());
    for (const wchar_t* written : {L"odd\\sub\\f_out.srf", L"odd\\up\\f_up.srf", L"odd\\f_out.srf"})
        EXPECT_FALSE(FileExists(Path(written))) << written;

    // A library or a target that is not there ends the export quietly, with nothing written.
    const std::wstring emptyFolder = Path(L"nothing") + L"\\";
    // A folder of its own, so that a file found in it could come from these two calls alone.
    CreateFolder(emptyFolder);
    ide.Run([&](tagThis* root) {
        const auto application = Service<IKZPApplicationService>(root, plugin::kApplicationService);
        EXPECT_EQ(
            application->ExportLibrarySources(Bstr(Path(L"sample.kzt")), Bstr(Path(L"absent.kzl")), Bstr(emptyFolder)),
            S_OK);
        EXPECT_EQ(
            application->ExportLibrarySources(Bstr(Path(L"none.kzt")), Bstr(Path(L"sample.kzl")), Bstr(emptyFolder)),
            S_OK);
    });
    EXPECT_FALSE(FileExists(emptyFolder + L"w_main.srw"));
}

TEST_F(PluginServices, SavingTellsThePluginAndItsSinkTheSourceType)
{
    std::wstring description;
    ide.Run([&](tagThis* root) {
        // The entry is cleared and then given the three fields that matter here. The painter's
        // command picks the kind of object: the window painter leads to service "Window" and type
        // "srw" in the URL checked below.
        tagLibEntry entry{};
        entry.painterCommand = cmd::WindowPainter;
        wcscpy(entry.name, L"w_main");
        wcscpy(entry.library, Path(L"sample.kzl").c_str());
        KZ_NotifyPluginsObjectSaved(root, &entry, 0);
        // A database profile has no source: the sink hears of it without a URL.
        entry.painterCommand = cmd::DatabaseProfile;
        KZ_NotifyPluginsObjectSaved(root, &entry, 0);
        // Read after both notifications, so this one text holds the window's URL and the profile's
        // "(none)". It is also the yardstick for the third call, which must leave the description
        // exactly as it is.
        description = Description(Sample(root).Get());
        // An object of no service is told to nobody.
        entry.painterCommand = 0;
        KZ_NotifyPluginsObjectSaved(root, &entry, 0);
        EXPECT_EQ(Description(Sample(root).Get()), description);
    });
    // Cuts the first URL out of the log. The marker "; heard " is 8 characters long: found at 100
    // with the next one at 180, the URL is the 72 characters from 108 on. Were there no second
    // marker, the length would be huge and substr would stop at the end of the text.
    const size_t heard = description.find(L"; heard ");
    ASSERT_NE(heard, std::wstring::npos) << description;
    const size_t next = description.find(L"; heard ", heard + 1);
    const auto keys = ParseUrl(description.substr(heard + 8, next - heard - 8));
    ASSERT_TRUE(keys) << description;
    EXPECT_EQ(keys->at(L"type"), L"srw");
    EXPECT_EQ(keys->at(L"service"), L"Window");
    EXPECT_EQ(keys->at(L"entry"), L"w_main");
    EXPECT_EQ(keys->at(L"target"), Path(L"sample.kzt"));
    EXPECT_TRUE(Contains(description, L"; heard (none)")) << description;
}

TEST_F(PluginServices, TargetsAreFoundByTheirExactPathAndKeepTheirValues)
{
    ide.Run([&](tagThis* root) {
        // Windows itself would open the upper-case path as the same file, but the workspace
        // compares the text. A plug-in has to pass the path in the spelling the workspace uses.
        EXPECT_FALSE(SampleTarget(root, ToUpper(Path(L"sample.kzt"))));
        const auto target = SampleTarget(root, Path(L"sample.kzt"));
        ASSERT_TRUE(target);
        Bstr text;
        EXPECT_EQ(target->GetTypeName(text.Out()), S_OK);
        EXPECT_EQ(text.String(), L"KZTarget");
        EXPECT_EQ(target->GetName(text.Out()), S_OK);
        EXPECT_EQ(text.String(), L"sample");
        EXPECT_EQ(target->GetProperty(Bstr(L"appname"), text.Out()), S_OK);
        EXPECT_EQ(text.String(), L"sample");
        EXPECT_EQ(target->Reserved1(), E_NOTIMPL);

        // A path value is stored relative to the base file and read back whole.
        const Bstr base(Path(L"sample.kzt"));
        // The base is the target file itself and not its folder; the stored "notes\a.txt" is
        // relative to the folder that holds it.
        ASSERT_EQ(target->SetPathProperty(Bstr(L"PluginNote"), base, Bstr(Path(L"notes\\a.txt"))), S_OK);
        EXPECT_EQ(target->GetProperty(Bstr(L"PluginNote"), text.Out()), S_OK);
        EXPECT_EQ(text.String(), L"notes\\a.txt");
        EXPECT_EQ(target->GetPathProperty(Bstr(L"PluginNote"), base, text.Out()), S_OK);
        EXPECT_EQ(text.String(), Path(L"notes\\a.txt"));

        ComPtr<IKZPTargetObject> library;
        // The library is found by its full path too, and comes back as a target object, the same
        // interface that KZP_CreateTargetObject gives for a bare file.
        EXPECT_EQ(target->FindObject(Bstr(Path(L"sample.kzl")), &library), S_OK);
        ASSERT_TRUE(library);
        long size = 0;
        EXPECT_EQ(library->GetSize(&size), S_OK);
        EXPECT_GT(size, 0);
        DATE modified = 0;
        EXPECT_EQ(library->GetModified(&modified), S_OK);
        // A DATE counts days from the end of 1899, so a file written in a test run lies beyond
        // 45000. A zero left untouched, or a time in other units that are smaller, would fail.
        EXPECT_GT(modified, 45000.0);

        // Skip stops at the end; NextMany fills what there is and says it ran out.
        ComPtr<IKZPEnumKZObjects> entries;
        ASSERT_EQ(library->GetObjects(&entries), S_OK);
        // The library holds four entries at this point, so skipping two leaves two. The test that
        // adds f_new.srf comes later in the file; run before this one, it would change the counts
        // here and in the export.
        EXPECT_EQ(entries->Skip(2), S_OK);
        IKZPKZObject* items[4] = {};
        ULONG fetched = 0;
        // Four places are offered and two are filled. S_FALSE is a success code, so a caller must
        // take the number from fetched and not from the result alone.
        EXPECT_EQ(entries->NextMany(4, items, &fetched), S_FALSE);
        EXPECT_EQ(fetched, 2u);
        // The caller owns each object it was given. The array was cleared at the start, so the
        // places that were not filled are null and are passed over.
        for (IKZPKZObject* item : items) {
            if (item)
                item->Release();
        }
        // The enumeration is at its end after the last fetch, so even one more step is too many.
        EXPECT_EQ(entries->Skip(1), S_FALSE);
        EXPECT_EQ(entries->NextMany(0, items, &fetched), E_INVALIDARG);
    });
    // Read from the file and not through the target: the value has reached the disk, in its
    // relative form.
    EXPECT_EQ(ReadKeyFile(Path(L"sample.kzt")).Text(L"PluginNote"), L"notes\\a.txt");
}

TEST_F(PluginServices, WritingEntriesAndLibrariesReportsWhatFailed)
{
    ide.Run([&](tagThis* root) {
        const auto target = SampleTarget(root, Path(L"sample.kzt"));
        ASSERT_TRUE(target);
        ComPtr<IKZPTargetObject> library;
        target->FindObject(Bstr(Path(L"sample.kzl")), &library);
        ASSERT_TRUE(library);
        // The result on disk is read back after the run, which makes this the entry that shows the
        // writing itself and not just its answer.
        EXPECT_EQ(library->WriteEntry(Bstr(L"f_new.srf"), Bstr(L"global function integer f_new ();return 2\n")), S_OK);
        EXPECT_TRUE(FAILED(library->WriteEntry(Bstr(L""), Bstr(L"x"))));

        EXPECT_EQ(target->CreateLibrary(Bstr(Path(L"made.kzl")), 1), S_OK);
        EXPECT_TRUE(FileExists(Path(L"made.kzl")));
        // The second call names the library that the first one made, so an existing file is
        // refused and not replaced. The next call fails for another reason: its folder does not
        // exist.
        EXPECT_TRUE(FAILED(target->CreateLibrary(Bstr(Path(L"made.kzl")), 1)));
        EXPECT_TRUE(FAILED(target->CreateLibrary(Bstr(Path(L"nofolder\\x.kzl")), 1)));

        // A library of no target's file cannot be written.
        ComPtr<IKZPTargetObject> orphan;
        // A target object can be made for a file that does not exist and with no target. Making it
        // succeeds, and the failure comes with the first use that needs the file.
        ASSERT_EQ(KZP_CreateTargetObject(root->services, nullptr, KZStringPtr(Path(L"nofolder\\y.kzl")), &orphan),
                  S_OK);
        EXPECT_TRUE(FAILED(orphan->WriteEntry(Bstr(L"f_x.srf"), Bstr(L"x"))));
    });
    std::wstring source;
    // Opens the library directly and not through the shell, so the text must have been stored by
    // the time the plug-in's call returned.
    EXPECT_EQ(Library(Path(L"sample.kzl"), LibMode::Read).ReadSource(L"f_new.srf", source), LibStatus::Ok);
    EXPECT_TRUE(Contains(source, L"return 2"));
}

TEST_F(PluginServices, ImportingAnApplicationNeedsItsSourceEntryAndKeepsTheOldOneOnFailure)
{
    const std::wstring library = Path(L"imported.kzl");
    ide.Run([&](tagThis* root) {
        const auto application = Service<IKZPApplicationService>(root, plugin::kApplicationService);
        const Bstr target(Path(L"sample.kzt")), path(library), name(L"imported");
        // The sample's application source with its name replaced throughout, so the imported one
        // is whole and differs from a valid application in nothing but its name.
        const Bstr source(ReplaceAll(ApplicationSource(), L"sample", L"imported"));
        // The first call differs from the next valid one only in the entry's extension, .srw for
        // .sra. The library must not exist afterwards: the name is judged before anything is
        // created.
        EXPECT_EQ(application->ImportApplication(target, path, Bstr(L"imported.srw"), name, source), E_FAIL);
        EXPECT_FALSE(FileExists(library));
        EXPECT_EQ(application->ImportApplication(target, path, Bstr(L"imported.sra"), name, source), S_OK);
        // A source that does not make an application is written but does not load.
        const Bstr other(Path(L"broken.kzl")), broken(L"broken");
        // A different library, so that this failure cannot disturb the import just made, which is
        // still looked for after the run.
        EXPECT_EQ(application->ImportApplication(target, other, Bstr(L"broken.sra"), broken,
                                                 Bstr(L"global type broken from nothing\r\nend typo\r\n")),
                  E_FAIL);
    });
    EXPECT_TRUE(Library(library, LibMode::Read).Has(L"imported.sra"));
}

TEST_F(PluginServices, PropertySetsAnswerMissingKeysAndValuesWithFalse)
{
    ide.Run([&](tagThis* root) {
        ComPtr<IKZPPropertySet> settings;
        // These settings lie on the product's key, as the last line of the test shows by reading
        // the number from there.
        ASSERT_EQ(Service<IKZPApplicationService>(root, plugin::kApplicationService)->GetSettings(&settings), S_OK);
        ComPtr<IKZPPropertySet> set, missing;
        ASSERT_EQ(settings->CreateSubSet(Bstr(L"PluginTest"), &set), S_OK);
        // "Not there" is S_FALSE with a null pointer. SUCCEEDED holds for it, so a caller that
        // tests with SUCCEEDED and goes on would use a null set; compare with S_OK instead.
        EXPECT_EQ(settings->OpenSubSet(Bstr(L"NoSuchSet"), &missing), S_FALSE);
        EXPECT_FALSE(missing);
        EXPECT_EQ(set->SetInteger(Bstr(L"Count"), 42), S_OK);
        EXPECT_EQ(set->SetString(Bstr(L"Name"), Bstr(L"sample")), S_OK);
        long number = 0;
        EXPECT_EQ(set->GetInteger(Bstr(L"Count"), &number), S_OK);
        EXPECT_EQ(number, 42);
        EXPECT_EQ(set->GetInteger(Bstr(L"Absent"), &number), S_FALSE);
        Bstr name, text;
        EXPECT_EQ(set->GetString(Bstr(L"Absent"), text.Out()), S_FALSE);
        // The set was given two values, Count and Name, at indexes 0 and 1, so 2 is the first
        // index past the end.
        EXPECT_EQ(set->EnumValues(2, name.Out(), text.Out()), S_FALSE);
        EXPECT_EQ(set->DeleteValue(Bstr(L"Absent")), S_FALSE);
        EXPECT_EQ(settings->EnumSubSets(100000, name.Out()), S_FALSE);
    });
    EXPECT_EQ(ProductKey().Open(L"PluginTest").Int(L"Count"), 42);
}

TEST_F(PluginServices, AStreamWritesItsFileBackEvenWithoutCommit)
{
    // Plain bytes under a library's extension: the stream deals in the file's bytes and does not
    // ask for a real library.
    const std::wstring file = ide.Folder().Write(L"stream.kzl", "0123456789");
    ide.Run([&](tagThis* root) {
        ComPtr<IKZPTargetObject> object;
        ASSERT_EQ(KZP_CreateTargetObject(root->services, nullptr, KZStringPtr(file), &object), S_OK);
        ComPtr<IStream> stream;
        ASSERT_EQ(object->OpenStream(STGM_READWRITE | STGM_SHARE_DENY_READ, &stream), S_OK);
        // Others may write but not read while it is open.
        const UniqueHandle reader(AdoptFile(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                        nullptr, OPEN_EXISTING, 0, nullptr)));
        // The reader offers to share both reading and writing, so its own demands cannot be what
        // fails. The refusal comes from the sharing that the open stream allows.
        EXPECT_FALSE(reader);
        char bytes[4] = {};
        ULONG read = 0;
        EXPECT_EQ(stream->Read(bytes, 4, &read), S_OK);
        EXPECT_EQ(std::string(bytes, read), "0123");
        ULARGE_INTEGER size{};
        size.QuadPart = 6;
        // Traced: the read of 4 leaves the position at 4, the new size of 6 cuts the content to
        // "012345", and "ab" written at 4 gives "0123ab". The file is compared with that once the
        // run is over and the stream is released; no Commit is called for it.
        EXPECT_EQ(stream->SetSize(size), S_OK);
        EXPECT_EQ(stream->Write("ab", 2, nullptr), S_OK);

        ComPtr<IKZPTargetObject> pathless;
        ComPtr<IStream> memory;
        // An object without a path has a stream as well, but with no file behind it. Writing
        // works, while Commit and GetModified answer S_FALSE because there is nothing to save to
        // or to ask.
        ASSERT_EQ(KZP_CreateTargetObject(root->services, nullptr, nullptr, &pathless), S_OK);
        ASSERT_EQ(pathless->OpenStream(STGM_READWRITE, &memory), S_OK);
        EXPECT_EQ(memory->Write("x", 1, nullptr), S_OK);
        EXPECT_EQ(memory->Commit(STGC_DEFAULT), S_FALSE);
        DATE modified = 0;
        EXPECT_EQ(pathless->GetModified(&modified), S_FALSE);
    });
    EXPECT_EQ(ide.Folder().Read(L"stream.kzl"), "0123ab");
}

TEST_F(PluginServices, OutputLinesLoseTheirBreaksAndProfilesKeepTheirPasswords)
{
    ide.Run([&](tagThis* root) {
        ComPtr<IKZPMessageOutput> output, again;
        const auto messages = Service<IKZPMessageService>(root, plugin::kMessageService);
        ASSERT_EQ(messages->GetOutput(0, 0, &output), S_OK);
        ASSERT_EQ(messages->GetOutput(0, 0, &again), S_OK);
        // Repeated calls give the one object, so an operation begun through one pointer is the
        // operation that all holders of the output see.
        EXPECT_EQ(output.Get(), again.Get());
        // The user asks the output window to skip the work: the answer is 1, not the automation true of -1; an
        // operation that begins starts without the request.
        VARIANT cancelled;
        EXPECT_EQ(output->BeginOperation(Bstr(L"Plug-in test"), nullptr), S_OK);
        // Sent and not posted, so the output window has dealt with the request before IsCancelled
        // is asked.
        SendMessageW(ide.Frame().Item(dock::Output), WM_COMMAND, output_command::Skip, 0);
        EXPECT_EQ(output->IsCancelled(0, &cancelled), S_OK);
        EXPECT_EQ(cancelled.vt, VT_BOOL);
        EXPECT_EQ(cancelled.boolVal, 1);
        EXPECT_EQ(output->EndOperation(), S_OK);
        // The second operation begins with the skip of the first still the last thing the user
        // asked for. BeginOperation has to clear it, or new work would be cancelled before it
        // starts.
        EXPECT_EQ(output->BeginOperation(Bstr(L"Plug-in test"), nullptr), S_OK);
        // Line feed, tab and carriage return each become one space, so the text is later looked
        // for as "one two three " with the blank at its end.
        EXPECT_EQ(output->AddMessage(Bstr(L"one\ntwo\tthree\r"), nullptr), S_OK);
        EXPECT_EQ(output->IsCancelled(0, &cancelled), S_OK);
        EXPECT_EQ(cancelled.vt, VT_BOOL);
        EXPECT_EQ(cancelled.boolVal, 0);
        EXPECT_EQ(output->EndOperation(), S_OK);

        // The status text and the message box are further interfaces of the message service's
        // object and are reached by a query, not by a lookup of their own.
        EXPECT_TRUE(QueryAs<IKZPStatusText>(messages));
        EXPECT_TRUE(QueryAs<IKZPMessageBox>(messages));

        ComPtr<IKZPDBProfileManager> profiles;
        ASSERT_EQ(Service<IKZPProfileService>(root, plugin::kProfileService)->GetDBProfileManager(&profiles), S_OK);
        ComPtr<IKZPProfile> profile;
        EXPECT_EQ(profiles->GetProfile(Bstr(L""), &profile), E_INVALIDARG);
        EXPECT_TRUE(FAILED(profiles->GetProfile(Bstr(L"No Such Profile"), &profile)));
        EXPECT_FALSE(profile) << "an unknown name writes no object";
        ASSERT_EQ(profiles->GetProfile(Bstr(L"Plugin Test"), &profile), S_OK);
        Bstr text;
        // With no default given, a stored value is returned as it is. The profile has no Lock, so
        // the next call returns the default "RU" that it passes in.
        EXPECT_EQ(profile->GetValue(Bstr(L"DBMS"), nullptr, text.Out()), S_OK);
        EXPECT_EQ(text.String(), L"ODBC");
        EXPECT_EQ(profile->GetValue(Bstr(L"Lock"), Bstr(L"RU"), text.Out()), S_OK);
        EXPECT_EQ(text.String(), L"RU");
        // The password is in the profile, put there when the IDE was prepared. The refusal is
        // therefore about the name of the value and not about a value that is missing.
        EXPECT_EQ(profile->GetValue(Bstr(L"LogPassword"), nullptr, text.Out()), E_ACCESSDENIED);
        // Set on the profile object and then saved under another name: the registry check at the
        // end finds Database in the copy.
        EXPECT_EQ(profile->SetValue(Bstr(L"Database"), Bstr(L"orders")), S_OK);
        EXPECT_EQ(profile->SaveAs(Bstr(L"Plugin Copy")), S_OK);
        long count = 0;
        BSTR* names = nullptr;
        EXPECT_EQ(profiles->GetProfileNames(&count, nullptr), E_INVALIDARG);
        // The caller receives an array of strings and owns both levels: each string goes back with
        // SysFreeString and the array itself with CoTaskMemFree, in this order, as the array is
        // needed to reach the strings.
        ASSERT_EQ(profiles->GetProfileNames(&count, &names), S_OK);
        std::vector<std::wstring> listed;
        for (long index = 0; index < count; ++index) {
            listed.emplace_back(names[index]);
            SysFreeString(names[index]);
        }
        CoTaskMemFree(names);
        EXPECT_NE(std::ranges::find(listed, L"Plugin Copy"), listed.end());
        EXPECT_NE(std::ranges::find(listed, L"Plugin Test"), listed.end());
    });
    ide.Settle();
    const std::vector<std::wstring> lines = OutputList(ide).Items();
    EXPECT_NE(std::ranges::find(lines, L"one two three "), lines.end()) << Join(lines, L"\n");
    EXPECT_EQ(ProductKey().Open(L"DatabaseProfiles\\Korvane\\Plugin Copy").Text(L"Database"), L"orders");
}

// Tells whether the sample's menu is on the bar, which is how the tests see that the plug-ins are
// on. The text is compared with its mnemonic sign, as the menu stores it.
bool HasSamplePopup(HWND frame)
{
    const HMENU bar = GetMenu(frame);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        if (MenuItemText(bar, static_cast<UINT>(position), true) == L"Sa&mple")
            return true;
    }
    return false;
}

// Whether Toolbars... and Keyboard Shortcuts... are grey in the frame's menu as it opens.
bool ToolbarCommandsGrey(HostedIde& ide)
{
    // Sends the message that a frame gets when its menu is about to open, since that is when it
    // sets the states of the items. Read without it, the states would be those of the last
    // opening. The answer is true only if both commands are grey.
    bool grey = true;
    ide.Run([&](tagThis* root) {
        const HMENU bar = GetMenu(root->hwndFrame);
        SendMessageW(root->hwndFrame, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
        for (const UINT command : {cmd::Toolbars, cmd::KeyboardShortcuts})
            grey = grey && (GetMenuState(bar, command, MF_BYCOMMAND) & MF_GRAYED);
    });
    return grey;
}

// The command of a menu item with that text, in the menu or its popups; 0 when there is none.
UINT MenuCommand(HMENU menu, const std::wstring& text)
{
    // Searches depth first and goes into each popup before the items behind it. Popups are entered
    // but their own titles are not compared, so the text of a popup is never found as a command.
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        if (const HMENU popup = GetSubMenu(menu, position)) {
            if (const UINT found = MenuCommand(popup, text))
                return found;
        } else if (MenuItemText(menu, static_cast<UINT>(position), true) == text) {
            return GetMenuItemID(menu, position);
        }
    }
    return 0;
}

// A plug-in's command runs from its menu item. The key that the plug-in names for it is no key of the IDE: only the
// sheet's and the frame's tables translate keys.
TEST_F(PluginServices, TheSamplesCommandRunsFromItsMenuNotByItsKeyAndItsComboBoxListsTheGreetings)
{
    // The description from before the test's two attempts. The key must leave its leading number
    // alone and the menu item must raise it by one.
    std::wstring before;
    std::vector<std::wstring> greetings;
    ide.Run([&](tagThis* root) {
        before = Description(Sample(root).Get());
        const auto service = FindService<IKZPPluginService>(root->services, plugin::Service);
        const WORD* toolbar = nullptr;
        // The service answers with a row of words. The first is checked as the count before the
        // fourth is read, and the words behind it are the commands; the one read here belongs to
        // the combo box.
        service->GetToolbar(0, &toolbar);
        ASSERT_TRUE(toolbar && toolbar[0] == 4);
        const HWND combo = vm_ToolbarFirstWindow(root->toolThis, root->hwndFrame, toolbar[3]);
        ASSERT_TRUE(combo) << "the greetings are on the frame's toolbar";
        greetings = Control(combo).Items();
    });
    EXPECT_EQ(greetings, (Texts{L"Hello", L"Good morning", L"Good evening"}));
    // While a plug-in's toolbar shows, the toolbars and the shortcuts are not the user's to change.
    EXPECT_TRUE(ToolbarCommandsGrey(ide));

    // Simulated keys go to the window in front, so the frame has to be there first. Otherwise the
    // count would stay the same simply because the key never arrived, and the check would prove
    // nothing.
    SetForegroundWindow(ide.Frame());
    Press('H', {VK_CONTROL, VK_SHIFT});
    ide.Settle();
    ide.Run([&](tagThis* root) { EXPECT_EQ(std::stoi(Description(Sample(root).Get())), std::stoi(before)); });
    const UINT hello = MenuCommand(GetMenu(ide.Frame()), L"Say &Hello");
    ASSERT_NE(hello, 0u);
    // Posted, the way a choice from a menu arrives, so the IDE takes it from its queue. Settle
    // then waits for it to be handled before the count is read.
    ide.Frame().Post(WM_COMMAND, hello);
    ide.Settle();
    ide.Run([&](tagThis* root) {
        const std::wstring after = Description(Sample(root).Get());
        EXPECT_EQ(std::stoi(after), std::stoi(before) + 1) << after;
        EXPECT_TRUE(Contains(after, L"the last 1 from \"service\"")) << after;
    });
}

// The state of the sample's view button, as the frame shows it once a menu opens.
bool ViewButtonChecked(HostedIde& ide)
{
    // Reads the view button, the second command of the sample's toolbar, after making the frame
    // refresh its states. The check on the first word guards the read of the third.
    bool checked = false;
    ide.Run([&](tagThis* root) {
        const auto service = FindService<IKZPPluginService>(root->services, plugin::Service);
        const WORD* toolbar = nullptr;
        service->GetToolbar(0, &toolbar);
        ASSERT_TRUE(toolbar && toolbar[0] > 2);
        SendMessageW(root->hwndFrame, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(root->hwndFrame)), 0);
        checked = vm_ToolbarGetState(root->toolThis, root->hwndFrame, toolbar[2]) & button_state::Checked;
    });
    return checked;
}

TEST_F(PluginServices, TheSampleDocksItsViewAndTakesItAway)
{
    // The test starts from a hidden view, and the command only toggles. A test before this one
    // that leaves the view showing would turn both halves round.
    EXPECT_FALSE(ViewButtonChecked(ide));
    ide.Run([&](tagThis* root) { ASSERT_EQ(Sample(root)->Exec(kToggleView, Bstr(L"service"), nullptr), S_OK); });
    ide.Settle();
    EXPECT_TRUE(ViewButtonChecked(ide)) << "the sample's Refresh saw its view, and its QueryState checks the button";
    const Control pane = ide.Frame().Item(kViewDockId);
    EXPECT_EQ(pane.ClassName(), L"CPluginWnd");
    EXPECT_TRUE(IsWindowVisible(pane));
    const auto style = static_cast<DWORD>(GetWindowLongW(pane, GWL_STYLE));
    // The three style bits are masked out and compared as a set, so all of them must be present
    // while other bits of the window are free.
    EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN), WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    const Control list = pane.OfClass(L"ListBox");
    EXPECT_EQ(list.Items(), (Texts{L"The sample plug-in's view", L"Docked as SampleView"}));
    RECT area{};
    GetClientRect(list, &area);
    EXPECT_GT(area.right, 50) << "the view fills its pane";
    SaveScreenshot(L"PluginServices.SampleView");

    // The same command a second time takes the view away, which also leaves the dock as this test
    // found it.
    ide.Run([&](tagThis* root) { ASSERT_EQ(Sample(root)->Exec(kToggleView, Bstr(L"service"), nullptr), S_OK); });
    ide.Settle();
    // IsWindowVisible is false for a null handle too, so this holds whether the dock hides the
    // pane or destroys it.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(ide.Frame(), kViewDockId)));
    EXPECT_FALSE(ViewButtonChecked(ide));
}

// The user's way in: the Sample menu and the sample's toolbar, with the mouse.
TEST_F(PluginServices, TheSamplesMenuAndButtonsWorkWithTheMouse)
{
    const HWND frame = ide.Frame();
    SetForegroundWindow(frame);
    // The number of greetings so far, read afresh at each call. The test compares differences,
    // because earlier tests have already raised it.
    const auto runs = [&] {
        int count = 0;
        ide.Run([&](tagThis* root) { count = std::stoi(Description(Sample(root).Get())); });
        return count;
    };
    const int before = runs();
    const HMENU bar = GetMenu(frame);
    int sample = -1;
    // Finds the popup's position, which both the rectangle and the submenu are asked for. The
    // position depends on what else is on the bar, so it is not fixed in the test.
    for (int index = 0; index < GetMenuItemCount(bar); ++index) {
        wchar_t text[64] = L"";
        if (GetMenuStringW(bar, index, text, 64, MF_BYPOSITION) && std::wstring(text) == L"Sa&mple")
            sample = index;
    }
    ASSERT_GE(sample, 0) << "the plug-in's menu is on the frame's menu bar";
    RECT item{};
    // The rectangle comes in screen coordinates, which is what a mouse click needs; the click goes
    // to its middle.
    ASSERT_TRUE(GetMenuItemRect(frame, bar, sample, &item));
    ClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    ide.Settle();
    SaveScreenshot(L"PluginServices.SampleMenuByMouse");
    // The open popup has a window of its own that the test does not know. With a null window,
    // GetMenuItemRect finds it from the menu handle, so the popup must be showing by now.
    ASSERT_TRUE(GetMenuItemRect(nullptr, GetSubMenu(bar, sample), 0, &item));
    ClickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    ide.Settle();
    EXPECT_EQ(runs(), before + 1) << "Say Hello from the menu";

    // The toolbar: Say Hello, then the view's button, which shows the view and is checked while it shows.
    HWND toolbar = nullptr;
    ide.Run([&](tagThis* root) {
        // Walks the frame's bars and keeps the one that a plug-in filled. Its position among the
        // IDE's own bars does not matter then.
        for (ToolbarId each = vm_ToolbarFirstBar(root->toolThis); each;
             each = vm_ToolbarNextBar(root->toolThis, each)) {
            KZ_ToolbarInfo info{};
            if (vm_ToolbarGetInfo(root->toolThis, each, &info) && info.fromPlugin)
                toolbar = vm_ToolbarGetWindow(root->toolThis, each);
        }
    });
    ASSERT_TRUE(IsWindowVisible(toolbar));
    constexpr int kGrip = 8, kButton = 24;
    // The grip takes the first 8 pixels and each button 24. The middle of the first button is at 8
    // + 12 = 20 and of the second at 8 + 24 + 12 = 44, both 12 down. A change of the toolbar's
    // measures has to be carried over to these two constants.
    ClickAt(Control(toolbar).ToScreen({kGrip + kButton / 2, kButton / 2}));
    ide.Settle();
    EXPECT_EQ(runs(), before + 2) << "Say Hello from its button";
    // The view may be showing or not when the test gets here, so the button is checked against
    // this state and not against a fixed one.
    const bool shown = IsWindowVisible(GetDlgItem(frame, kViewDockId));
    ClickAt(Control(toolbar).ToScreen({kGrip + kButton + kButton / 2, kButton / 2}));
    ide.Settle();
    EXPECT_NE(IsWindowVisible(GetDlgItem(frame, kViewDockId)), shown);
    EXPECT_EQ(ViewButtonChecked(ide), !shown);
    SaveScreenshot(L"PluginServices.SampleButtons");
    // The second click brings back the state from before, so the tests that follow find the view
    // as it was.
    ClickAt(Control(toolbar).ToScreen({kGrip + kButton + kButton / 2, kButton / 2}));
    ide.Settle();
    EXPECT_EQ(ViewButtonChecked(ide), shown);
}

// The frame's toolbars that plug-ins filled.
int PluginBars(tagThis* root)
{
    // Each bar adds 1 when its information could be read and says it came from a plug-in,
    // otherwise 0. The && keeps the cleared record from being trusted when the call fails.
    int count = 0;
    for (ToolbarId bar = vm_ToolbarFirstBar(root->toolThis); bar; bar = vm_ToolbarNextBar(root->toolThis, bar)) {
        KZ_ToolbarInfo info{};
        count += vm_ToolbarGetInfo(root->toolThis, bar, &info) && info.fromPlugin;
    }
    return count;
}

// The one user plug-in's item in the Plug-in Manager, checked or not, and OK or Cancel.
void SwitchPlugins(HostedIde& ide, bool enabled, const wchar_t* button = L"OK")
{
    // Noted before the dialog opens, both to compare with while it is open and to name the
    // screenshot.
    const bool shown = HasSamplePopup(ide.Frame());
    ide.Command(cmd::PluginManager);
    const Control manager = WaitForDialog(L"Plug-in Manager");
    const Control tree = manager.Item(IDC_PLUGIN_LIST);
    // The dialog can be found before its tree is filled, and setting the check of an item that is
    // not there yet would be lost.
    WaitFor(L"the sample's item", [&] { return TreeView_GetRoot(tree) != nullptr; });
    // Open, the manager leaves the menu bar as it was: the plug-ins' popups change only with OK.
    EXPECT_EQ(HasSamplePopup(ide.Frame()), shown);
    SaveScreenshot(shown ? L"PluginServices.PluginManager" : L"PluginServices.PluginManagerWithThePluginsOff");
    // Acts on the first item of the tree. The callers therefore make sure that the sample is the
    // only user plug-in registered, or this would switch something else.
    TreeView_SetCheckState(tree, TreeView_GetRoot(tree), enabled);
    manager.Push(button);
    ide.Settle();
}

// The items of the Plug-in Manager's tree, each with its check.
std::vector<std::pair<std::wstring, bool>> ManagerItems(const Control& tree)
{
    // The list is flat, so the walk follows the siblings of the first item and looks for no
    // children.
    std::vector<std::pair<std::wstring, bool>> items;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t text[260] = L"";
        TVITEMW record{TVIF_TEXT, item};
        record.pszText = text;
        record.cchTextMax = static_cast<int>(std::size(text));
        TreeView_GetItem(tree, &record);
        // The check state can also be -1, for an item without a box. Comparing with 1 keeps that
        // from counting as checked.
        items.emplace_back(text, TreeView_GetCheckState(tree, item) == 1);
    }
    return items;
}

// Only user plug-ins are listed, all with the state they share; a checked one whose service is not there is reported
// and writes nothing, and the last item written decides.
TEST_F(PluginServices, TheManagerListsUserPluginsAndTheLastItemWrittenDecides)
{
    // Registers a second user plug-in whose class id belongs to no service. It is held in an
    // optional so that the test can withdraw it halfway with reset, and it goes away by itself if
    // the test stops early.
    std::optional<UserPluginRegistration> missing(std::in_place, L"ZZMissing.Plugin", L"Missing plug-in",
                                                  L"{00000000-1111-2222-3333-444444444444}");
    // Opens the manager and hands it back once both items are there with their checks. The size is
    // tested before the second item is read, so the condition holds up while the tree is still
    // being filled.
    const auto open = [&] {
        ide.Command(cmd::PluginManager);
        const Control manager = WaitForDialog(L"Available Plug-ins");
        const Control tree = manager.Item(IDC_PLUGIN_LIST);
        WaitFor(L"both items checked", [&] { return ManagerItems(tree).size() == 2 && ManagerItems(tree)[1].second; });
        EXPECT_EQ(ManagerItems(tree),
                  (std::vector<std::pair<std::wstring, bool>>{{L"Sample plug-in", true}, {L"Missing plug-in", true}}));
        return manager;
    };
    open().Push(L"OK");
    const std::wstring said = AnswerDialog(L"Please install Missing plug-in");
    EXPECT_TRUE(Contains(said, L"Plug-in Manager")) << said;
    ide.Settle();
    // The missing plug-in is checked too but writes nothing, so the 1 comes from the sample's
    // item.
    EXPECT_EQ(ProductKey().Open(L"kzplugins\\Draftholm").Int(L"State"), 1);
    EXPECT_TRUE(HasSamplePopup(ide.Frame()));

    const Control manager = open();
    const Control tree = manager.Item(IDC_PLUGIN_LIST);
    // The first item stays checked and the second is cleared. Written in order, the sample's 1 is
    // followed by the second item's 0 in the same value, and 0 is what remains for both.
    TreeView_SetCheckState(tree, TreeView_GetNextSibling(tree, TreeView_GetRoot(tree)), FALSE);
    manager.Push(L"OK");
    ide.Settle();
    EXPECT_EQ(ProductKey().Open(L"kzplugins\\Draftholm").Int(L"State"), 0) << "the unchecked last item decides";
    EXPECT_FALSE(HasSamplePopup(ide.Frame()));

    // Withdrawn before SwitchPlugins is used, which expects the sample to be the one item in the
    // list. That call also turns the plug-ins on again after the 0 just stored.
    missing.reset();
    SwitchPlugins(ide, true);
    EXPECT_EQ(ProductKey().Open(L"kzplugins\\Draftholm").Int(L"State"), 1);
    EXPECT_TRUE(HasSamplePopup(ide.Frame()));
    // Back in the menu bar, the plug-in's items are drawn as the environment draws its own.
    const HMENU bar = GetMenu(ide.Frame());
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        if (MenuItemText(bar, static_cast<UINT>(position), true) != L"Sa&mple")
            continue;
        // Asks for the type of the popup's first item alone, which stands for the rest.
        MENUITEMINFOW item{sizeof item, MIIM_FTYPE};
        ASSERT_TRUE(GetMenuItemInfoW(GetSubMenu(bar, position), 0, TRUE, &item));
        EXPECT_TRUE(item.fType & MFT_OWNERDRAW);
    }

    // As a user's first start leaves it, with the choice not made: the manager shows the plug-ins off, and its OK
    // stores the choice that the user makes.
    ASSERT_EQ(ProductKey().Open(L"kzplugins\\Draftholm", KEY_ALL_ACCESS).Get()->DeleteValue(KZStringPtr(L"State")),
              S_OK);
    // The stored choice is gone while the plug-ins still run in this session, so the dialog has to
    // go by the stored value to show them off.
    ide.Command(cmd::PluginManager);
    const Control unset = WaitForDialog(L"Plug-in Manager");
    const Control unsetTree = unset.Item(IDC_PLUGIN_LIST);
    WaitFor(L"the sample's item", [&] { return TreeView_GetRoot(unsetTree) != nullptr; });
    // The wait above proves that the item exists. Settle lets the rest of the opening finish
    // before its check is read.
    ide.Settle();
    EXPECT_EQ(ManagerItems(unsetTree), (std::vector<std::pair<std::wstring, bool>>{{L"Sample plug-in", false}}));
    TreeView_SetCheckState(unsetTree, TreeView_GetRoot(unsetTree), TRUE);
    unset.Push(L"OK");
    ide.Settle();
    EXPECT_EQ(ProductKey().Open(L"kzplugins\\Draftholm").Int(L"State"), 1);
    EXPECT_TRUE(HasSamplePopup(ide.Frame()));
}

TEST_F(PluginServices, DisablingThePluginsInTheManagerTakesTheirViewSheetsAndToolsAway)
{
    // Kept outside the run: the window is looked at again after the plug-ins are switched off,
    // when it must no longer exist.
    HWND sheet = nullptr;
    ide.Run([&](tagThis* root) {
        // The command toggles, so it is run only if the view is not showing already; run blindly,
        // it could hide the view that this test needs. The failure check comes first because the
        // pane is meaningless without a success.
        HWND pane = nullptr;
        if (FAILED(FindService<IKZ_Dock>(root->services)->GetDockedWindow(kViewDockId, &pane))
            || !IsWindowVisible(pane))
            Sample(root)->Exec(kToggleView, Bstr(L"service"), nullptr);
        ASSERT_EQ(Sample(root)->Exec(kOpenSheet, Bstr(L"service"), nullptr), S_OK);
        // The shell finds the sheet as the sample's.
        LONG_PTR found = 0;
        const auto application = Service<IKZPApplicationService>(root, plugin::kApplicationService);
        EXPECT_EQ(application->FindPluginSheet(Bstr(L"KZSample.Plugin"), Bstr(L"Greetings"), &found), S_OK);
        sheet = reinterpret_cast<HWND>(found);
        LONG_PTR other = 0;
        // An entry that no sheet has is answered with S_OK and a null window, not with a failure.
        // The caller has to look at the handle.
        EXPECT_EQ(application->FindPluginSheet(Bstr(L"KZSample.Plugin"), Bstr(L"Other"), &other), S_OK);
        EXPECT_EQ(other, 0) << "no sheet's link names that entry";
        // The sample's sheet is no database painter, and no other sheet is open.
        LONG_PTR painter = 0;
        EXPECT_EQ(application->GetDatabasePainterWindow(&painter), S_OK);
        EXPECT_EQ(painter, 0);
        EXPECT_EQ(application->GetDatabasePainterWindow(nullptr), E_POINTER);
    });
    ide.Settle();
    ASSERT_TRUE(IsWindowVisible(GetDlgItem(ide.Frame(), kViewDockId)));
    ASSERT_TRUE(IsWindow(sheet));
    EXPECT_EQ(Control(sheet).Text(), L"Sample Sheet");
    // The sheet's own menu, with the frame's Window and Help; its command reaches the sample.
    Texts bar;
    // While the sample's sheet is active, the frame's menu bar is the one made for that sheet, so
    // the frame is asked and not the sheet.
    const HMENU menu = GetMenu(ide.Frame());
    for (int index = 0; index < GetMenuItemCount(menu); ++index) {
        wchar_t text[64] = L"";
        if (GetMenuStringW(menu, index, text, 64, MF_BYPOSITION) > 0)
            bar.emplace_back(text);
    }
    EXPECT_EQ(bar, (Texts{L"&File", L"&Greetings", L"&Window", L"&Help"}));
    SendMessageW(sheet, WM_COMMAND, IDM_SHEET_HELLO, 0);
    const Control greetings = Control(sheet).OfClass(L"ListBox");
    EXPECT_EQ(greetings.Items().back(), L"Hello from the sample's sheet");
    SaveScreenshot(L"PluginServices.SampleSheet");
    // The File popup has the frame's commands in place of its placeholders.
    const HMENU file = GetSubMenu(menu, 0);
    // The text is cleared for each item, so a separator reads as empty; its first character is
    // then an empty string, and the comparison passes.
    for (int index = 0; index < GetMenuItemCount(file); ++index) {
        wchar_t text[64] = L"";
        GetMenuStringW(file, index, text, 64, MF_BYPOSITION);
        EXPECT_NE(std::wstring(text).substr(0, 1), L"G") << text;
    }
    SetForegroundWindow(ide.Frame());
    Press('F', {VK_MENU});
    ide.Settle();
    SaveScreenshot(L"PluginServices.SampleSheetFile");
    // The first Escape closes the popup and the second leaves the menu bar. With one alone the
    // frame would still be in its menu mode when the manager is opened next.
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    ide.Settle();

    // Cancel changes nothing.
    SwitchPlugins(ide, false, L"Cancel");
    // The check in the dialog was cleared, but Cancel leaves the stored state, the open sheet and
    // the toolbar alone.
    EXPECT_EQ(ProductKey().Open(L"kzplugins\\Draftholm").Int(L"State"), 1);
    EXPECT_TRUE(IsWindow(sheet));
    ide.Run([&](tagThis* root) { EXPECT_EQ(PluginBars(root), 1); });

    SwitchPlugins(ide, false);
    EXPECT_FALSE(HasSamplePopup(ide.Frame()));
    // With no plug-in toolbar left, the toolbars and the shortcuts are the user's again, with no painter open.
    EXPECT_TRUE(ide.Sheets().empty());
    // The counterpart of the greeting test, where the two commands are grey because the sample's
    // bar shows.
    EXPECT_FALSE(ToolbarCommandsGrey(ide));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(ide.Frame(), kViewDockId)));
    EXPECT_FALSE(IsWindow(sheet)) << "the plug-in's sheet closes with it";
    ide.Run([&](tagThis* root) { EXPECT_EQ(PluginBars(root), 0); });
    EXPECT_EQ(ProductKey().Open(L"kzplugins\\Draftholm").Int(L"State"), 0);
    ide.Run([&](tagThis* root) {
        EXPECT_FALSE(KZ_IsWTAvailable());
        // Starts with a valid address that is not null, so the last check can tell an out pointer
        // left alone from one that was set to null on failure.
        void* untouched = root;
        EXPECT_TRUE(
            FAILED(KZ_GetGenericService(root->services, generic::ApplicationService, IID_IUnknown, &untouched)));
        EXPECT_EQ(untouched, root);
    });

    // Enabled again, the sample's tools come back, with the shell's services in their table.
    SwitchPlugins(ide, true);
    EXPECT_TRUE(HasSamplePopup(ide.Frame()));
    ide.Run([&](tagThis* root) { EXPECT_EQ(PluginBars(root), 1); });
    // The greying returns with the bar, which shows that it follows the toolbar and is not decided
    // once at the start.
    EXPECT_TRUE(ToolbarCommandsGrey(ide));
    EXPECT_EQ(ProductKey().Open(L"kzplugins\\Draftholm").Int(L"State"), 1);
    ide.Run([&](tagThis* root) {
        EXPECT_TRUE(KZ_IsWTAvailable());
        // Greets through the tools component's path, which needs the generic services that were
        // refused a moment ago.
        EXPECT_EQ(Sample(root)->Exec(kToolsHello, Bstr(L"service"), nullptr), S_OK);
    });
}

TEST_F(PluginServices, TheRunMenuOffersAttachingToADotNetProcessOnlyForSuchATarget)
{
    ide.Run([&](tagThis* root) {
        SendMessageW(root->hwndFrame, WM_INITMENU, reinterpret_cast<WPARAM>(GetMenu(root->hwndFrame)), 0);
        const UINT state = GetMenuState(GetMenu(root->hwndFrame), cmd::AttachToProcess, MF_BYCOMMAND);
        // GetMenuState answers -1 for a command that the menu does not have, and -1 has the grey
        // bit set like all others. Without this check a missing command would pass as a grey one.
        ASSERT_NE(state, static_cast<UINT>(-1)) << "the menu carries the command";
        EXPECT_TRUE(state & MF_GRAYED) << "the sample target is no .NET target";
    });
}

// Invokes a member by its name, with the arguments in their written order.
HRESULT CallByName(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments, VARIANT* result)
{
    // Does what a script host does: the name is turned into a member number, and the number is
    // invoked. An unknown name returns before the result is touched, so callers assert on the
    // answer before they read it.
    DISPID member = 0;
    auto* text = const_cast<LPOLESTR>(name);
    KZ_RETURN_IF_FAILED(object->GetIDsOfNames(IID_NULL, &text, 1, 0, &member));
    // Invoke expects the last argument first. SetInteger with a name and 7 is written in that
    // order by the caller and becomes the array 7, name here. The vector was passed by value, so
    // the caller's order is not disturbed.
    std::reverse(arguments.begin(), arguments.end());
    DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    // Initialises the result without clearing it. A variant that still owns something would lose
    // it, so the callers use fresh ones and clear them afterwards.
    VariantInit(result);
    return object->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &parameters, result, nullptr, nullptr);
}

// Borrows the string and does not copy it. The Bstr it came from must live through the call, which
// is why callers keep named ones, and the variant must not be cleared, or the string would be
// freed twice.
VARIANT Text(BSTR text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = text;
    return value;
}

// VT_I4 is the variant type of the long that SetInteger takes, so the type library needs no
// conversion.
VARIANT Number(long number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

TEST_F(PluginServices, LateBoundCallersReachTheServicesByTheirNames)
{
    EXPECT_TRUE(Key::Registry(HKEY_CURRENT_USER,
                              L"Software\\Classes\\TypeLib\\{EDE44767-46BB-4C77-8E25-58084D5FC3CE}\\17.2", KEY_READ))
        << "registered for the user";
    ide.Run([&](tagThis* root) {
        // The same service that other tests take by its typed interface, here as nothing more than
        // IDispatch, which is all a late-bound caller has.
        const auto application = Service<IDispatch>(root, plugin::kApplicationService);
        ASSERT_TRUE(application);
        UINT count = 0;
        EXPECT_EQ(application->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 1u);
        ComPtr<ITypeInfo> info;
        UINT infos = 0;
        EXPECT_EQ(application->GetTypeInfoCount(&infos), S_OK);
        EXPECT_EQ(infos, 1u);
        EXPECT_EQ(application->GetTypeInfo(0, 0, &info), S_OK);
        EXPECT_TRUE(info);
        // One type description is reported, so index 0 is the only valid one and 1 is already out
        // of range.
        EXPECT_EQ(application->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);

        VARIANT title;
        ASSERT_EQ(CallByName(application.Get(), L"GetTitle", {}, &title), S_OK);
        ASSERT_EQ(title.vt, VT_BSTR);
        // The out parameter of the C++ method comes back as the result of the call, as a string
        // that the caller owns and frees with VariantClear.
        EXPECT_STREQ(title.bstrVal, root->sheetBlock->title);
        VariantClear(&title);

        VARIANT settings, set, ignored, number;
        ASSERT_EQ(CallByName(application.Get(), L"GetSettings", {}, &settings), S_OK);
        ASSERT_EQ(settings.vt, VT_DISPATCH);
        const Bstr name(L"LateBound"), count_(L"Count");
        // The result of one call is the object of the next, so the chain from the application to
        // the sets works without a typed interface on the way.
        ASSERT_EQ(CallByName(settings.pdispVal, L"CreateSubSet", {Text(name)}, &set), S_OK);
        ASSERT_EQ(set.vt, VT_DISPATCH);
        EXPECT_EQ(CallByName(set.pdispVal, L"SetInteger", {Text(count_), Number(7)}, &ignored), S_OK);
        ASSERT_EQ(CallByName(set.pdispVal, L"GetInteger", {Text(count_)}, &number), S_OK);
        EXPECT_EQ(number.vt, VT_I4);
        EXPECT_EQ(number.lVal, 7);
        VariantClear(&set);
        VariantClear(&settings);

        // The generic library describes the generic property set.
        ComPtr<IPropertySet> generic;
        // Made over the product's own key, so OpenSubSet finds a key that exists in any case in
        // these tests: the one that holds the plug-ins' state.
        ASSERT_EQ(KZ_CreatePropertySet(root->services, ProductKey().Get(), &generic), S_OK);
        VARIANT text;
        const Bstr plugins(L"kzplugins");
        EXPECT_EQ(CallByName(generic.Get(), L"OpenSubSet", {Text(plugins)}, &text), S_OK);
        EXPECT_EQ(text.vt, VT_DISPATCH);
        VariantClear(&text);
        EXPECT_EQ(KZ_CreatePropertySet(root->services, nullptr, &generic), E_INVALIDARG);
    });
    // The number went in by late binding and is read here through the typed key.
    EXPECT_EQ(ProductKey().Open(L"LateBound").Int(L"Count"), 7);
}

TEST_F(PluginServices, TheWorkspaceShowsItsTargetsToToolsComponents)
{
    ide.Run([&](tagThis* root) {
        // The workspace in the shell's table also answers the tools components' interface, so both
        // views are one object with one list of targets.
        const auto workspace = QueryAs<IWorkspace>(FindService<IKZ_Workspace>(root->services));
        ASSERT_TRUE(workspace);
        ComPtr<ITarget> target;
        EXPECT_EQ(workspace->GetTargetByName(Bstr(L"Sample"), &target), E_FAIL) << "names are compared exactly";
        ASSERT_EQ(workspace->GetTargetByName(Bstr(L"sample"), &target), S_OK);
        Bstr text;
        EXPECT_EQ(target->GetType(text.Out()), S_OK);
        EXPECT_EQ(text.String(), L"KZTarget");
        EXPECT_EQ(target->GetPath(text.Out()), S_OK);
        EXPECT_EQ(text.String(), Path(L"sample.kzt"));
        // This kind of target has no root folder to name. The web target further down answers the
        // same call with one.
        EXPECT_EQ(target->GetRoot(text.Out()), E_UNEXPECTED);

        ComPtr<IEnumTargets> targets;
        ASSERT_EQ(workspace->GetTargets(0, &targets), S_OK);
        ITarget* all[3] = {};
        ULONG fetched = 0;
        // Three places for one target: S_FALSE, with fetched telling how many to use. The tests
        // that add a target to the workspace come later and take it out again.
        EXPECT_EQ(targets->NextArray(3, all, &fetched), S_FALSE);
        EXPECT_EQ(fetched, 1u);
        for (ITarget* item : all) {
            if (item)
                item->Release();
        }

        // The target is found through the library in "path"; the same entry in a library that no
        // target lists, as in stray, finds none.
        const std::wstring entry = L"window://?action=open&path=" + Path(L"sample.kzl") + L"&entry=w_main";
        ComPtr<ITarget> owner;
        ASSERT_EQ(workspace->GetTargetForObject(Bstr(entry), &owner), S_OK);
        EXPECT_EQ(owner->GetName(text.Out()), S_OK);
        EXPECT_EQ(text.String(), L"sample");
        const std::wstring stray = L"window://?action=open&path=" + Path(L"elsewhere.kzl") + L"&entry=w_main";
        EXPECT_EQ(workspace->GetTargetForObject(Bstr(stray), &owner), E_FAIL);

        // By name, as a script would call it.
        VARIANT found;
        const Bstr name(L"sample");
        ASSERT_EQ(CallByName(workspace.Get(), L"GetTargetByName", {Text(name)}, &found), S_OK);
        ASSERT_EQ(found.vt, VT_DISPATCH);
        VARIANT type;
        ASSERT_EQ(CallByName(found.pdispVal, L"GetType", {}, &type), S_OK);
        EXPECT_STREQ(type.bstrVal, L"KZTarget");
        VariantClear(&type);
        VariantClear(&found);
    });
}

// A tools component's table with a web build service, as the web tools would register them.
class WebFiles final : public UntypedDispatch<IGSFileService> {
public:
    // This method and the others that return at once fill out the interface; the test relies on
    // Open, which takes notes, and on GetFilter.
    HRESULT KZ_CALL CreateView(BSTR, IOleWindow*, long, IGSView** view) override
    {
        *view = nullptr;
        return E_NOTIMPL;
    }
    HRESULT KZ_CALL CanOpen(ITargetObject*, long* can) override
    {
        *can = 1;
        return S_OK;
    }
    HRESULT KZ_CALL Close(ITargetObject*) override { return S_OK; }
    HRESULT KZ_CALL Open(ITargetObject* file, BSTR* text) override
    {
        // Notes the full path, so the test can see that the web target turned the relative name it
        // was given into a file below its root.
        Bstr path;
        file->GetPath(path.Out());
        opened.push_back(path.String());
        *text = SysAllocString(L"opened");
        return S_OK;
    }
    HRESULT KZ_CALL GetFilter(long, BSTR* filter) override
    {
        // The text has nulls inside: 10 characters, a null, 6 characters, a null and the
        // terminator make 19, all of them passed on by the explicit length. SysAllocString would
        // stop after "HTML files". The shell's filter is expected as the first 18 with commas for
        // the nulls.
        constexpr wchar_t kTexts[] = L"HTML files\0*.html\0";
        *filter = SysAllocStringLen(kTexts, static_cast<UINT>(std::size(kTexts)));
        return S_OK;
    }
    // Filled by Open and read by the test after the shell has made the call.
    std::vector<std::wstring> opened;
};

size_t Occurrences(std::wstring_view text, std::wstring_view part)
{
    // Continues behind each match, so overlapping ones are not counted. The part must not be
    // empty, since the search would then stay where it is and never end.
    size_t count = 0;
    for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Under a service id of the tools component's table, for as long as it lives.
class TableEntry {
public:
    // Puts a service of the test into the table that the shell asks for the tools component's
    // services. If there is no such table, nothing is registered and the object tests false, which
    // the tests assert on before they go on.
    TableEntry(tagThis* root, REFGUID id, IDispatch* service)
        : m_table(FindService<IGSServiceTable>(root->services, generic::ServiceTable)), m_id(GuidText(id))
    {
        if (m_table)
            m_table->RegisterService(m_id, service);
    }
    // Withdraws the service when the scope ends, also when an ASSERT leaves the test early.
    // Otherwise the shell could go on calling an object that belongs to a finished test.
    ~TableEntry()
    {
        if (m_table)
            m_table->RevokeService(m_id);
    }
    explicit operator bool() const { return m_table != nullptr; }

private:
    static std::wstring GuidText(REFGUID id)
    {
        // The text form with braces is 38 characters and a terminator, so 40 places are enough.
        wchar_t text[40] = {};
        StringFromGUID2(id, text, 40);
        return text;
    }

    ComPtr<IGSServiceTable> m_table;
    Bstr m_id;
};

// An object of a library that two targets list: the user is asked which target it belongs to, and a cancel gives
// none.
TEST_F(PluginServices, AnObjectOfALibraryThatTwoTargetsListAsksForItsTarget)
{
    const std::wstring second = Path(L"second.kzt");
    // A copy of the target file lists the same libraries, which makes sample.kzl belong to both.
    ASSERT_TRUE(CopyFileW(Path(L"sample.kzt").c_str(), second.c_str(), FALSE));
    ide.Run([&](tagThis* root) { ASSERT_EQ(KZ_AddTargetToWorkspace(KZStringPtr(second), root->services), S_OK); });
    const std::wstring entry = L"window://?action=open&path=" + Path(L"sample.kzl") + L"&entry=w_main";
    // Starts as a success, so the E_FAIL at the end must have been written by the call.
    HRESULT answer = S_OK;
    // Begin and not Run: the call stays in its dialog until someone answers it, and the test has
    // to go on to be that someone. The result and the strings live in the test, outside the work,
    // because both are used while the work is still going.
    ide.Begin([&](tagThis* root) {
        ComPtr<ITarget> owner;
        answer = QueryAs<IWorkspace>(FindService<IKZ_Workspace>(root->services))
                     ->GetTargetForObject(Bstr(entry), owner.GetAddressOf());
    });
    const Control dialog = WaitForDialog(L"Select the target to use for the object to be edited.");
    // Read while the dialog is still there, since the list goes with it.
    const Texts offered = dialog.OfClass(L"ListBox").Items();
    dialog.Push(L"Cancel");
    // Takes the second target out again, so that later tests find one target for the sample's
    // library and are not asked.
    ide.Run([&](tagThis* root) {
        const auto workspace = FindService<IKZ_Workspace>(root->services);
        ComPtr<IKZ_Target> added;
        if (SUCCEEDED(workspace->FindTarget(KZStringPtr(second), &added)) && added)
            workspace->RemoveTarget(added.Get());
    });
    EXPECT_EQ(answer, E_FAIL);
    EXPECT_EQ(offered.size(), 2u) << "both targets that list the library";
}

// The open dialog offers a web target's files from its folder, and asks before one from elsewhere.
TEST_F(PluginServices, TheOpenDialogOffersAWebTargetsFilesAndAsksAboutOthers)
{
    ide.Folder().Write(L"pages\\index.html", "<html></html>");
    const std::wstring outside = ide.Folder().Write(L"outside.txt", "x");
    const std::wstring file =
        ide.Folder().Write(L"pages.kzt", "Korvane keys 1\ntype = \"web\"\nroot = \"pages\"\nend\n");
    ide.Run([&](tagThis* root) { ASSERT_EQ(KZ_AddTargetToWorkspace(KZStringPtr(file), root->services), S_OK); });
    // Posted for the same reason: the command opens a modal dialog, and a sent message would not
    // come back until it closed.
    ide.Frame().Post(WM_COMMAND, cmd::Open, 0);
    const Control dialog = WaitForDialog(L"Look In");
    // The combo box is filled some time after the dialog appears, so the value is waited for and
    // not read once.
    EXPECT_BECOMES(dialog.Item(IDC_OPEN_LOOK_IN).SelectedItem(), L"pages");
    dialog.Item(IDC_OPEN_NAME).SetText(outside);
    dialog.Push(L"OK");
    const Control warning = WaitForDialog(L"File Not in Web Target");
    // The tick is stored even though the warning is then cancelled, as the registry check below
    // shows.
    warning.Item(IDC_OUTSIDE_SOURCE_NOT_AGAIN).SetChecked(true);
    warning.Push(L"Cancel");
    EXPECT_BECOMES(IsWindow(warning), FALSE);
    EXPECT_TRUE(IsWindow(dialog)) << "the file was left out, and nothing else was chosen";
    dialog.Push(L"Cancel");
    // The target's path becomes the name of a single key, and a backslash would split it into
    // several. Each one is replaced by $, so C:\t\pages.kzt would be kept as C:$t$pages.kzt.
    EXPECT_EQ(ProductKey().Open(L"Target").Open(ReplaceAll(file, L"\\", L"$")).Text(L"NoWarningWhenOutsideSourcePath"),
              L"1");

    ide.Run([&](tagThis* root) {
        const auto workspace = FindService<IKZ_Workspace>(root->services);
        ComPtr<IKZ_Target> added;
        if (SUCCEEDED(workspace->FindTarget(KZStringPtr(file), &added)) && added)
            workspace->RemoveTarget(added.Get());
    });
}

TEST_F(PluginServices, AWebTargetWalksItsFilesAndBuildsEachEnabledConfigurationThroughTheWebTools)
{
    // Two files that belong to the site and two that do not, one in a folder whose name begins
    // with a dot and one in a folder that is hidden by its attribute.
    ide.Folder().Write(L"site\\index.html", "<html></html>");
    ide.Folder().Write(L"site\\css\\a.css", "body {}");
    ide.Folder().Write(L"site\\.svn\\entries", "x");
    ide.Folder().Write(L"site\\secret\\key.txt", "x");
    SetFileAttributesW(Path(L"site\\secret").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    const std::wstring file = ide.Folder().Write(L"web.kzt", "Korvane keys 1\ntype = \"web\"\nroot = \"site\"\nend\n");
    const auto opener = MakeCom<WebFiles>();
    std::wstring description;
    ide.Run([&](tagThis* root) {
        // The sample builds; the test opens the files.
        EXPECT_TRUE(KZ_IsWTAvailable()) << "the sample is a tools component";
        // Taken before the build, because earlier builds may be in the log; the test counts one
        // more "; built " than here.
        description = Description(Sample(root).Get());
        const TableEntry fileService(root, generic::FileService, static_cast<IGSFileService*>(opener.Get()));
        ASSERT_TRUE(fileService);
        ComPtr<IKZ_Target> made;
        // The target is made directly and is not part of the workspace. It is therefore ended with
        // Close at the bottom and needs no removal.
        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(file), root->services, &made, Migration::Refuse), S_OK);
        const auto target = QueryAs<ITarget>(made);
        ASSERT_TRUE(target);
        Bstr text;
        EXPECT_EQ(target->GetType(text.Out()), S_OK);
        EXPECT_EQ(text.String(), L"WebTarget");
        EXPECT_EQ(target->GetRoot(text.Out()), S_OK);
        // The file says "site"; the target answers with the full path, taken from the folder of
        // its file.
        EXPECT_EQ(text.String(), Path(L"site"));

        // Hidden folders and those whose names begin with a dot hold nothing of the site.
        ComPtr<IEnumTargetObjects> files;
        ASSERT_EQ(target->GetObjects(&files), S_OK);
        Texts names;
        ComPtr<ITargetObject> object;
        // Each pass releases the object of the one before as it hands out the address, so the one
        // variable serves the whole walk.
        while (files->NextObject(object.ReleaseAndGetAddressOf()) == S_OK) {
            object->GetRelativeName(text.Out());
            names.push_back(text.String());
        }
        // Sorted before comparing, so the test does not depend on the order in which the walk
        // meets files and folders.
        std::ranges::sort(names);
        EXPECT_EQ(names, (Texts{L"\\css\\a.css", L"\\index.html"}));

        // A source that is no stream leaves the file as it was.
        EXPECT_EQ(target->AddFile(Bstr(L"\\index.html"), target.Get(), nullptr), E_INVALIDARG);
        ComPtr<IStream> source;
        ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &source), S_OK);
        // The stream is left at position 4, its end. The file still has to receive all of "made",
        // so AddFile cannot simply read on from where the stream stands.
        source->Write("made", 4, nullptr);
        ComPtr<ITargetObject> added;
        // The folder js does not exist before this call and has to be made with the file.
        ASSERT_EQ(target->AddFile(Bstr(L"\\js\\b.js"), source.Get(), &added), S_OK);
        long below = 0;
        EXPECT_EQ(target->FileExists(Bstr(L"\\js\\b.js"), &below), S_OK);
        EXPECT_EQ(target->FileExists(Bstr(L"\\js\\none.js"), &below), S_FALSE);

        // Two configurations, one enabled: the build service gets that one, with the files.
        for (const wchar_t* name : {L"release", L"draft"}) {
            ComPtr<IDispatch> configuration;
            // Asking for a configuration by a new name makes it. "file" selects the store in the
            // target file, in contrast to the user's own "local" ones used further down.
            ASSERT_EQ(target->GetConfiguration(Bstr(L"Build"), Bstr(L"file"), Bstr(name), &configuration), S_OK);
            ComPtr<IPropertySet> properties;
            QueryAs<IGSConfiguration>(configuration)->GetProperties(&properties);
            // The switch is a text, "1" or "0", and not a number.
            properties->SetString(Bstr(L"Enabled"), Bstr(name == std::wstring(L"release") ? L"1" : L"0"));
            properties->SetString(Bstr(L"Output"), Bstr(std::wstring(L"out-") + name));
        }
        EXPECT_EQ(made->BuildFull(), S_OK);
        const std::wstring built = Description(Sample(root).Get());
        // Exactly one more: the disabled draft must not reach the build service, not even to be
        // refused there.
        EXPECT_EQ(Occurrences(built, L"; built "), Occurrences(description, L"; built ") + 1) << built;
        // The three files are index.html, css\a.css and the js\b.js added above, so the count also
        // shows that the new file is part of the walk.
        EXPECT_TRUE(Contains(built, L"; built Built web: 3 files into out-release")) << built;
        const std::vector<std::wstring> lines = OutputList(ide).Items();
        EXPECT_NE(std::ranges::find(lines, L"Built web: 3 files into out-release"), lines.end()) << Join(lines, L" | ");

        // Removes the enabled configuration and leaves the disabled draft. A build with nothing to
        // do answers S_OK, and the log is compared whole to see that nothing was built.
        EXPECT_EQ(target->RemoveConfiguration(Bstr(L"Build"), Bstr(L"file"), Bstr(L"release")), S_OK);
        EXPECT_EQ(made->BuildIncremental(), S_OK);
        EXPECT_EQ(Description(Sample(root).Get()), built) << "nothing is enabled";

        // Opening a file and the filter of the files that open are the file service's.
        const auto web = QueryAs<IKZ_WebTarget>(made);
        EXPECT_EQ(web->OpenFile(KZStringPtr(L"\\index.html")), S_OK);
        EXPECT_EQ(opener->opened, Texts{Path(L"site\\index.html")});
        KZStringPtr filter;
        EXPECT_EQ(KZ_GetWebOpenFilter(root, filter.Out()), S_OK);
        EXPECT_EQ(filter.ToString(), L"HTML files,*.html,");
        EXPECT_EQ(made->Debug(), S_FALSE) << "no debug configuration";

        EXPECT_EQ(made->Close(), S_OK);
    });

    EXPECT_EQ(ide.Folder().Read(L"site\\index.html"), "<html></html>");
    EXPECT_EQ(ide.Folder().Read(L"site\\js\\b.js"), "made");
    // What is left in the file after Close is the one configuration that was not removed.
    EXPECT_EQ(ReadKeyFile(file).Open(L"Build").Text(L"Order"), L"draft");
}

// The web tools' deploy, debug and migration services, as a tools component offers them: each notes what it was given.
std::wstring LabelOf(IGSConfiguration* configuration)
{
    // Gives an empty text when there is no configuration or no properties, so a service called
    // without one leaves a visible gap in its notes and does not crash the IDE.
    ComPtr<IPropertySet> properties;
    Bstr label;
    if (configuration && SUCCEEDED(configuration->GetProperties(&properties)))
        properties->GetString(Bstr(L"Label"), label.Out());
    return label.String();
}

size_t CountFiles(IEnumTargetObjects* files)
{
    // Counts by walking, which uses the enumeration up. Each service gets its own and calls this
    // once; a null one counts as 0.
    size_t count = 0;
    ComPtr<ITargetObject> file;
    while (files && files->NextObject(file.ReleaseAndGetAddressOf()) == S_OK)
        ++count;
    return count;
}

class WebDeploy final : public UntypedDispatch<IGSDeployService> {
public:
    HRESULT KZ_CALL Prepare(ITarget*) override { return S_OK; }
    HRESULT KZ_CALL Deploy(ITarget*, IGSConfiguration* configuration, long, IEnumTargetObjects* files, long) override
    {
        // One note per call, made of the label and the number of files, such as "local-mine 2".
        // The order of the notes is the order of the calls, which is what the test is after.
        calls.push_back(LabelOf(configuration) + L" " + std::to_wstring(CountFiles(files)));
        return S_OK;
    }
    Texts calls;
};

class WebDebug final : public UntypedDispatch<IGSDebugService> {
public:
    HRESULT KZ_CALL Prepare(ITarget*) override { return S_OK; }
    HRESULT KZ_CALL Attach(ITarget*, IGSConfiguration*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Debug(ITarget*, IGSConfiguration* configuration) override
    {
        // The verb in front keeps the two ways of starting apart in the one list.
        calls.push_back(L"debug " + LabelOf(configuration));
        return S_OK;
    }
    HRESULT KZ_CALL Stop(ITarget*) override { return S_OK; }
    HRESULT KZ_CALL Run(ITarget*, IGSConfiguration* configuration) override
    {
        calls.push_back(L"run " + LabelOf(configuration));
        return S_OK;
    }
    Texts calls;
};

class WebMigrate final : public UntypedDispatch<IGSMigrationService> {
public:
    HRESULT KZ_CALL Prepare(ITarget*) override { return S_OK; }
    HRESULT KZ_CALL Migrate(ITarget*, long, IEnumTargetObjects* files, long) override
    {
        calls.push_back(L"migrate " + std::to_wstring(CountFiles(files)));
        return S_OK;
    }
    Texts calls;
};

TEST_F(PluginServices, AWebTargetDeploysDebugsAndMigratesThroughTheWebTools)
{
    ide.Folder().Write(L"pages\\index.html", "<html></html>");
    ide.Folder().Write(L"pages\\about.html", "<html></html>");
    const std::wstring file =
        ide.Folder().Write(L"pages.kzt", "Korvane keys 1\ntype = \"web\"\nroot = \"pages\"\nend\n");
    // Held outside the run, so they live longer than the table entries that point the shell to
    // them and can still be asked after each call.
    const auto deploy = MakeCom<WebDeploy>();
    const auto debug = MakeCom<WebDebug>();
    const auto migrate = MakeCom<WebMigrate>();
    ide.Run([&](tagThis* root) {
        const TableEntry deploying(root, generic::DeployService, static_cast<IGSDeployService*>(deploy.Get()));
        const TableEntry debugging(root, generic::DebugService, static_cast<IGSDebugService*>(debug.Get()));
        const TableEntry migrating(root, generic::MigrationService, static_cast<IGSMigrationService*>(migrate.Get()));
        ASSERT_TRUE(deploying);
        ComPtr<IKZ_Target> made;
        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(file), root->services, &made, Migration::Refuse), S_OK);
        const auto target = QueryAs<ITarget>(made);
        // No enabled deployment yet: the output window says so.
        made->Deploy();
        // With no configuration at all the service must not be called; the one trace of the
        // attempt is the line in the output window.
        EXPECT_TRUE(deploy->calls.empty());
        const std::vector<std::wstring> lines = OutputList(ide).Items();
        EXPECT_NE(std::ranges::find(lines, L"There are no enabled deployment configurations for this target."),
                  lines.end())
            << Join(lines, L" | ");

        // Makes one configuration and labels it with its store and name, for example
        // "file-shared", so that a note tells which store it came from. An ASSERT that fails in
        // here leaves the lambda and not the test.
        const auto configure = [&](const wchar_t* kind, const wchar_t* store, const wchar_t* name, bool enabled) {
            ComPtr<IDispatch> configuration;
            ASSERT_EQ(target->GetConfiguration(Bstr(kind), Bstr(store), Bstr(name), &configuration), S_OK);
            ComPtr<IPropertySet> properties;
            QueryAs<IGSConfiguration>(configuration)->GetProperties(&properties);
            properties->SetString(Bstr(L"Enabled"), Bstr(enabled ? L"1" : L"0"));
            properties->SetString(Bstr(L"Label"), Bstr(std::wstring(store) + L"-" + name));
        };
        // The user's own configurations come first, then the target file's.
        configure(L"Deploy", L"file", L"shared", true);
        configure(L"Deploy", L"local", L"mine", true);
        configure(L"Deploy", L"local", L"off", false);
        EXPECT_EQ(made->Deploy(), S_OK);
        // Made in the order shared, mine, off. The calls come as mine and then shared, so the
        // store decides and not the order of making; off is left out. The 2 counts the two pages.
        EXPECT_EQ(deploy->calls, (Texts{L"local-mine 2", L"file-shared 2"}));
        const std::vector<std::wstring> deployed = OutputList(ide).Items();
        EXPECT_NE(std::ranges::find(deployed, L"mine:"), deployed.end()) << Join(deployed, L" | ");

        // Debugging takes the first enabled configuration of the target file over the user's.
        configure(L"Debug", L"local", L"mine", true);
        // The user's configuration is made first on purpose: were the first one made the winner,
        // or the user's store preferred as in the deployment, the notes would say local-mine.
        configure(L"Debug", L"file", L"shared", true);
        EXPECT_EQ(made->Debug(), S_OK);
        EXPECT_EQ(made->Run(), S_OK);
        EXPECT_EQ(debug->calls, (Texts{L"debug file-shared", L"run file-shared"}));

        // With no selection given, the migration gets the whole site, both pages.
        EXPECT_EQ(QueryAs<IKZ_WebTarget>(made)->MigrateSelection(nullptr), S_OK);
        EXPECT_EQ(migrate->calls, Texts{L"migrate 2"});
        EXPECT_EQ(made->Close(), S_OK);
    });
    // The user's own configurations, mine and off, are not written to the target file, which
    // others may share.
    EXPECT_EQ(ReadKeyFile(file).Open(L"Deploy").Text(L"Order"), L"shared");
}

// Without a tools component the web tools are absent: a web target's file is refused, and a target made before
// says in the output window why its build does nothing.
TEST_F(PluginServices, WithoutTheWebToolsWebTargetsSaySoAndBuildNothing)
{
    ide.Folder().Write(L"bare\\index.html", "<html></html>");
    const std::wstring file = ide.Folder().Write(L"bare.kzt", "Korvane keys 1\ntype = \"web\"\nroot = \"bare\"\nend\n");
    // Outlives the first run on purpose: this target is made while the tools are there and used
    // after they are gone. It is set to null inside a later run, so its last release happens there
    // as well.
    ComPtr<IKZ_Target> made;
    ide.Run([&](tagThis* root) {
        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(file), root->services, &made, Migration::Refuse), S_OK);
        ComPtr<IDispatch> configuration;
        ASSERT_EQ(
            QueryAs<ITarget>(made)->GetConfiguration(Bstr(L"Build"), Bstr(L"file"), Bstr(L"release"), &configuration),
            S_OK);
        ComPtr<IPropertySet> properties;
        QueryAs<IGSConfiguration>(configuration)->GetProperties(&properties);
        // Both kinds are enabled before the tools go. When the build and the debugger then do
        // nothing, it cannot be for lack of an enabled configuration.
        properties->SetString(Bstr(L"Enabled"), Bstr(L"1"));
        ComPtr<IDispatch> debugging;
        ASSERT_EQ(QueryAs<ITarget>(made)->GetConfiguration(Bstr(L"Debug"), Bstr(L"file"), Bstr(L"trial"), &debugging),
                  S_OK);
        QueryAs<IGSConfiguration>(debugging)->GetProperties(properties.ReleaseAndGetAddressOf());
        properties->SetString(Bstr(L"Enabled"), Bstr(L"1"));
    });
    const std::wstring before = [&] {
        std::wstring text;
        ide.Run([&](tagThis* root) { text = Description(Sample(root).Get()); });
        return text;
    }();
    // The sample is the tools component here, so switching the plug-ins off takes the web tools
    // away.
    SwitchPlugins(ide, false);

    // Starts as TRUE, so the FALSE seen later was written by the call.
    BOOL opened = TRUE;
    ide.Begin([&](tagThis*) { opened = KZ_OpenFile(file.c_str(), TRUE); });
    EXPECT_TRUE(Contains(AnswerDialog(L"Web Targets are not supported."), L"Web Targets are not supported."));
    HRESULT built = S_OK;
    ide.Run([&](tagThis*) {
        EXPECT_FALSE(opened);
        built = made->BuildFull();
        EXPECT_EQ(made->Debug(), S_FALSE) << "no debug service, so no configuration was used";
        EXPECT_EQ(made->Run(), S_FALSE);
        EXPECT_EQ(made->Close(), S_OK);
        made = nullptr;
    });
    // Without the build service neither walk looks at a configuration: both fail with the lookup's status.
    EXPECT_TRUE(FAILED(built)) << "a build that no one ran is no success";
    ide.Settle();
    const std::vector<std::wstring> lines = OutputList(ide).Items();
    EXPECT_NE(std::ranges::find(lines, L"Web Targets are not supported."), lines.end()) << Join(lines, L" | ");

    // Restores the plug-ins for the tests that follow, and the sample's log is compared by its
    // number of builds.
    SwitchPlugins(ide, true);
    ide.Run([&](tagThis* root) {
        EXPECT_EQ(Occurrences(Description(Sample(root).Get()), L"; built "), Occurrences(before, L"; built "));
    });
}

// A copy of the sample target of another type.
std::wstring TargetOfType(const ScratchFolder& folder, const std::wstring& type)
{
    // Writes the copy beside the sample, so the relative library names in it still lead to the
    // same files, and then changes the type. Flush brings the change to the file; without it the
    // target would be made from a plain copy.
    const std::wstring path = folder.Write(type + L".kzt", folder.Read(L"sample.kzt"));
    const Key target = ReadKeyFile(path);
    target.SetText(L"type", type);
    target.Flush();
    return path;
}

TEST_F(PluginServices, ComponentAndDotNetTargetsRunThroughProjectsAndKeepTheirAssemblies)
{
    // Two copies that differ in their type alone, so what they answer differently comes from the
    // type.
    const std::wstring component = TargetOfType(ide.Folder(), L"cvx");
    const std::wstring dotnet = TargetOfType(ide.Folder(), L"dnwin");
    ComPtr<IKZ_Target> made;
    ide.Run([&](tagThis* root) {
        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(component), root->services, &made, Migration::Refuse), S_OK);
        TargetKind kind{};
        made->GetKind(&kind);
        EXPECT_EQ(kind, TargetKind::Component);
        const auto projects = QueryAs<IKZ_ProjectTarget>(made);
        ASSERT_TRUE(projects);
        EXPECT_STREQ(QueryAs<IKZ_KZTarget>(made)->GetNewProjectWindow(), L"k04_ocelle_component/2");
        KZStringPtr name, library;
        // The count and the flag start with values that the call is not expected to give, so 0 and
        // FALSE must have been written by it.
        int count = -1;
        BOOL found = TRUE;
        EXPECT_EQ(projects->GetRunProject(name.Out(), library.Out(), &count, &found), S_OK);
        EXPECT_EQ(count, 0) << "no project painter here reads the kinds of projects";
        EXPECT_FALSE(found);
        EXPECT_EQ(projects->GetRunProject(nullptr, library.Out(), &count, &found), E_INVALIDARG);
    });
    // Without a runnable project, running offers to make one.
    ide.Begin([&](tagThis*) { made->Run(); });
    // Answering No ends the run there, with no project made.
    const std::wstring asked = AnswerDialog(L"no runnable projects", L"No");
    EXPECT_TRUE(Contains(asked, L"Do you want to create one now?")) << asked;
    ide.Run([&](tagThis* root) {
        EXPECT_EQ(made->Close(), S_OK);
        made = nullptr;

        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(dotnet), root->services, &made, Migration::Refuse), S_OK);
        const auto assemblies = QueryAs<IKZ_DNTarget>(made);
        ASSERT_TRUE(assemblies);
        const auto list = MakeList();
        list->Add(KZStringPtr(L"orders.dll"));
        list->Add(KZStringPtr(L"shared.dll"));
        // The texts are set from one list and read into another, so the comparison sees what the
        // target keeps and not the list that was passed in.
        ASSERT_EQ(assemblies->SetAssemblies(list.Get()), S_OK);
        const auto read = MakeList();
        ASSERT_EQ(assemblies->GetAssemblies(read.Get()), S_OK);
        Texts items;
        for (const auto& item : ItemsOf<IKZ_String>(read.Get()))
            items.emplace_back(TextOf(item.Get()));
        EXPECT_EQ(items, (Texts{L"orders.dll", L"shared.dll"}));
        ComPtr<IKZ_List> texts, again;
        assemblies->GetTextList(&texts);
        // Setting the list that was just taken from the target must not replace it: the target
        // still gives the same object, which holders of the earlier pointer go on seeing.
        EXPECT_EQ(assemblies->SetTextList(texts.Get()), S_OK);
        assemblies->GetTextList(&again);
        EXPECT_EQ(texts.Get(), again.Get());
        EXPECT_TRUE(QueryAs<IKZ_ProjectTarget>(made)) << "a .NET target is a component target too";
        EXPECT_EQ(made->Close(), S_OK);
        made = nullptr;
    });
    // After Close the file holds the texts under numbers, in the order in which they were added.
    EXPECT_EQ(ReadKeyFile(dotnet).Open(L"DNAssemblies").NumberedTexts(), (Texts{L"orders.dll", L"shared.dll"}));
}

TEST_F(PluginServices, RavelinSourceIsCheckedByTheRavelinEngine)
{
    ide.Run([&](tagThis* root) {
        const auto application = Service<IKZPApplicationService>(root, plugin::kApplicationService);
        Bstr error;
        EXPECT_EQ(application->CheckRavelinSyntax(
                      Bstr(L"ravelin(style=grid)\ndetail(height=20)\ntable(column=(type=long name=id key=yes))\n"
                           L"column(band=detail id=1 name=id x=0 width=40)\n"),
                      error.Out()),
                  S_OK);
        // The pointer itself is tested. Good source leaves it null, so an empty string would fail
        // here, while String could not tell the two apart.
        EXPECT_FALSE(error.text) << "nothing to say of good source";
        // The source stops in the middle of its table, so the engine has to report it and not wait
        // for more. Out has freed and cleared the text by then, so the message is from this call.
        EXPECT_EQ(application->CheckRavelinSyntax(Bstr(L"ravelin(style=grid)\ntable(column=("), error.Out()), E_FAIL);
        EXPECT_FALSE(error.String().empty());
    });
}

// The projects of a component target are told apart by the project painter, which comes with another product: the
// user is told it is missing. The development services' project service selects a project to run it; one that is
// no project it can select runs nothing and answers a failure.
TEST_F(PluginServices, ProjectsOfAComponentTargetSayWhatIsMissingToRunThem)
{
    const std::wstring projects = Path(L"projects.kzl");
    ASSERT_EQ(shr_LibCreate(nullptr, projects.c_str(), nullptr), LibStatus::Ok);
    {
        // Closed at the end of the block, so the write access is over before the target opens the
        // library.
        Library library(projects, LibMode::Write);
        ASSERT_EQ(library.WriteSource(L"p_orders.srj", L"release 17;\nPROJECT p_orders\n"), LibStatus::Ok);
        ASSERT_EQ(library.Commit(), LibStatus::Ok);
    }
    const std::wstring file = TargetOfType(ide.Folder(), L"cvx");
    const Key store = ReadKeyFile(file);
    // The libraries are named relative to the target file and separated by semicolons. The added
    // one holds the project that the run below asks for.
    store.SetText(L"liblist", L"sample.kzl;projects.kzl");
    store.Flush();
    ComPtr<IKZ_Target> made;
    ide.Run([&](tagThis* root) {
        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(file), root->services, &made, Migration::Refuse), S_OK);
        KZStringPtr name, library;
        int count = -1;
        BOOL found = TRUE;
        EXPECT_EQ(QueryAs<IKZ_ProjectTarget>(made)->GetRunProject(name.Out(), library.Out(), &count, &found), S_OK);
        // The library does hold a project, and the count is still 0, since the project painter
        // that would recognise it is not there. The later dialog says just this.
        EXPECT_EQ(count, 0);
    });
    // Both start as successes, so the failures checked at the end must have been written by the
    // two calls.
    HRESULT ran = S_OK, runProject = S_OK;
    ide.Begin([&](tagThis*) { ran = made->Run(); });
    EXPECT_TRUE(Contains(AnswerDialog(L"kzapl170.dll"), L"which of them can run is not known"));
    ide.Begin([&](tagThis*) {
        runProject = QueryAs<IKZ_ProjectTarget>(made)->RunProject(KZStringPtr(L"p_orders").Detach(),
                                                                  KZStringPtr(projects).Detach(), FALSE);
    });
    ide.Settle();
    // Looks for any window of the standard dialog class without an owner to narrow it down. A
    // message box for the failed selection would be found, and it would also hold up the next run.
    EXPECT_FALSE(FindWindowW(L"#32770", nullptr)) << "a project that cannot be selected is not run";
    ide.Run([&](tagThis*) {
        EXPECT_EQ(ran, HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)) << "no success for a run that did not happen";
        EXPECT_TRUE(FAILED(runProject));
        EXPECT_EQ(made->Close(), S_OK);
        made = nullptr;
    });
    // A project that did not run must not be remembered as the one to run the next time.
    EXPECT_FALSE(ReadKeyFile(file).Text(L"RunProjectName"));
}

TEST_F(PluginServices, TheShellMakesWindowObjectsOfItsOwn)
{
    ide.Run([&](tagThis* root) {
        ComPtr<IOleWindow> window;
        // Wraps a window handle in the interface that plug-ins pass around. It gives the same
        // handle back and offers no help mode.
        ASSERT_EQ(KZ_CreateOleWindow(root->services, root->hwndFrame, &window), S_OK);
        HWND frame = nullptr;
        EXPECT_EQ(window->GetWindow(&frame), S_OK);
        EXPECT_EQ(frame, root->hwndFrame);
        EXPECT_EQ(window->ContextSensitiveHelp(TRUE), E_NOTIMPL);
        EXPECT_EQ(KZ_CreateOleWindow(nullptr, root->hwndFrame, &window), E_INVALIDARG);
        EXPECT_EQ(KZP_CreateToolbar(root->hwndFrame), E_FAIL) << "the frame is no sheet";
    });
}

// A sink of the tools component's class path event.
class ClassPathSink final : public UntypedDispatch<IGSClassPathEvents> {
public:
    HRESULT KZ_CALL OnClassPathChanged() override
    {
        // Counts the events, so the test can see one call for one publication and none missed or
        // doubled.
        ++heard;
        return S_OK;
    }
    int heard = 0;
};

template <typename Interface>
ComPtr<Interface> GenericService(tagThis* root, REFGUID id)
{
    // Asks for the interface by its own id, so the untyped pointer that is filled really has the
    // type it is read as. The result is not returned; a service that cannot be had leaves the
    // pointer null for the caller to test.
    ComPtr<Interface> service;
    KZ_GetGenericService(root->services, id, __uuidof(Interface), reinterpret_cast<void**>(service.GetAddressOf()));
    return service;
}

TEST_F(PluginServices, TheSampleAsAToolsComponentReachesTheShellsGenericServices)
{
    std::wstring frameTitle;
    ide.Run([&](tagThis* root) {
        // Copied out, because the line that the sample writes contains the title and is looked for
        // after the run has ended.
        frameTitle = root->sheetBlock->title;
        ASSERT_TRUE(KZ_IsWTAvailable());
        // With the output window open, whichever test opened it first, the greeting is a line of it.
        ASSERT_EQ(FindService<IKZ_Dock>(root->services)->SetVisible(dock::Output, TRUE), S_OK);
        ASSERT_EQ(Sample(root)->Exec(kToolsHello, Bstr(L"service"), nullptr), S_OK);

        const auto application = GenericService<IGSApplicationService>(root, generic::ApplicationService);
        ASSERT_TRUE(application);
        Bstr title;
        EXPECT_EQ(application->GetTitle(title.Out()), S_OK);
        EXPECT_EQ(title.String(), root->sheetBlock->title);
        ComPtr<ITypeInfo> info;
        // The generic service describes itself with one type as well, so index 1 is out of range
        // as it was for the plug-ins' one.
        EXPECT_EQ(application->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
        VARIANT byName;
        ASSERT_EQ(CallByName(application.Get(), L"GetTitle", {}, &byName), S_OK) << "from the generic type library";
        EXPECT_STREQ(byName.bstrVal, root->sheetBlock->title);
        VariantClear(&byName);
        ComPtr<IOleWindow> frame;
        ASSERT_EQ(application->GetOleWindow(&frame), S_OK);
        HWND window = nullptr;
        frame->GetWindow(&window);
        EXPECT_EQ(window, root->hwndFrame);

        // The registry: missing keys answer S_FALSE, and are made on request.
        ComPtr<IPropertySet> registry, set;
        ASSERT_EQ(application->GetRegistry(&registry), S_OK);
        // Clears what an earlier run may have left; otherwise the next call would open the old set
        // and not answer S_FALSE. Its own result does not matter, as there may be nothing to
        // delete.
        registry->DeleteSubSet(Bstr(L"GenericTest"));
        EXPECT_EQ(registry->OpenSubSet(Bstr(L"GenericTest"), &set), S_FALSE);
        EXPECT_FALSE(set);
        ASSERT_EQ(registry->CreateSubSet(Bstr(L"GenericTest"), &set), S_OK);
        EXPECT_EQ(set->SetInteger(Bstr(L"Count"), 3), S_OK);
        long count = 0;
        EXPECT_EQ(set->GetInteger(Bstr(L"Count"), &count), S_OK);
        EXPECT_EQ(count, 3);
        Bstr name;
        EXPECT_EQ(set->EnumSubSets(0, name.Out()), S_FALSE);
        EXPECT_EQ(KZ_CreatePropertySet(root->services, nullptr, &set), E_INVALIDARG);

        // Over a key of another maker, its own codes for a missing name and the end of a list are answers too.
        ComPtr<IKZ_Key> store;
        ASSERT_EQ(shr_KeyFileOpen(L"", KEY_ALL_ACCESS, &store), S_OK);
        ComPtr<IKZ_Key> foreign;
        // The new wrapper comes with one reference, which Attach takes over. Assigning it in the
        // usual way would add a second that no one releases.
        foreign.Attach(new ForeignKey(store));
        ComPtr<IPropertySet> other, sub;
        ASSERT_EQ(KZ_CreatePropertySet(root->services, foreign.Get(), &other), S_OK);
        // The path of one answer: the store fails, ForeignKey turns the failure into 0x80000002,
        // and the property set has to take that for "not there" and answer S_FALSE. A set that
        // knew the store's code alone would pass the foreign one on as an error.
        EXPECT_EQ(other->OpenSubSet(Bstr(L"Absent"), &sub), S_FALSE);
        EXPECT_FALSE(sub);
        EXPECT_EQ(other->DeleteSubSet(Bstr(L"Absent")), S_FALSE);
        Bstr text, valueName, valueText;
        EXPECT_EQ(other->GetString(Bstr(L"Absent"), text.Out()), S_FALSE);
        EXPECT_EQ(other->GetInteger(Bstr(L"Absent"), &count), S_FALSE);
        EXPECT_EQ(other->DeleteValue(Bstr(L"Absent")), S_FALSE);
        EXPECT_EQ(other->EnumSubSets(0, name.Out()), S_FALSE);
        EXPECT_EQ(other->EnumValues(0, valueName.Out(), valueText.Out()), S_FALSE);
        // The new subset lies over a wrapped child key, so its enumeration ends with the foreign
        // code too. It has one value: index 0 gives it, and 1 is the end.
        ASSERT_EQ(other->CreateSubSet(Bstr(L"Made"), &sub), S_OK);
        EXPECT_EQ(sub->SetString(Bstr(L"Name"), Bstr(L"kept")), S_OK);
        EXPECT_EQ(sub->EnumValues(0, valueName.Out(), valueText.Out()), S_OK);
        EXPECT_EQ(valueText.String(), L"kept");
        EXPECT_EQ(sub->EnumValues(1, valueName.Out(), valueText.Out()), S_FALSE);
        ComPtr<IKZPPropertySet> plugin, pluginSub;
        // The plug-ins' property set is another object with the same duty, and it is put over the
        // same foreign key. That key has the one subset Made at index 0, so 1 is past the end.
        ASSERT_EQ(KZ_CreatePluginPropertySet(root->services, foreign.Get(), &plugin), S_OK);
        EXPECT_EQ(plugin->OpenSubSet(Bstr(L"Absent"), &pluginSub), S_FALSE);
        EXPECT_EQ(plugin->GetInteger(Bstr(L"Absent"), &count), S_FALSE);
        EXPECT_EQ(plugin->EnumSubSets(1, name.Out()), S_FALSE);

        // Messages: one output, its lines without breaks; the box and the status text are parts of the service.
        const auto messages = GenericService<IGSMessageService>(root, generic::MessageService);
        ASSERT_TRUE(messages);
        ComPtr<IGSMessageOutput> output, again;
        ASSERT_EQ(messages->GetMessageOutput(0, 0, &output), S_OK);
        messages->GetMessageOutput(0, 0, &again);
        EXPECT_EQ(output, again);
        // Each of the three breaks becomes one space: one for the tab and two for \r\n. The line
        // is looked for below as "generic line  one", with two blanks before the last word.
        EXPECT_EQ(output->WriteLine(Bstr(L"generic\tline\r\none"), nullptr), S_OK);
        VARIANT cancelled;
        EXPECT_EQ(output->IsCancelled(0, &cancelled), S_OK);
        EXPECT_EQ(cancelled.vt, VT_BOOL);
        EXPECT_EQ(cancelled.boolVal, 0);
        ComPtr<IDispatch> progress;
        // Progress is not offered by the output or by the progress service; both exist and say
        // E_NOTIMPL, so a component can ask without a failure of the lookup.
        EXPECT_EQ(output->GetProgress(&progress), E_NOTIMPL);
        EXPECT_TRUE(QueryAs<IGSMessageBox>(messages));
        const auto status = QueryAs<IGSStatusText>(messages);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->SetText(Bstr(L""), 0), S_OK);
        const auto steps = GenericService<IGSMessageProgress>(root, generic::MessageProgressService);
        ASSERT_TRUE(steps);
        EXPECT_EQ(steps->Begin(Bstr(L"work"), 3), E_NOTIMPL);

        // The workspace, as the tools component's own view of it.
        const auto workspaces = GenericService<IGSWorkspaceService>(root, generic::WorkspaceService);
        ComPtr<IDispatch> open;
        ASSERT_EQ(workspaces->GetWorkspace(&open), S_OK);
        ComPtr<ITarget> target;
        EXPECT_EQ(QueryAs<IWorkspace>(open)->GetTargetByName(Bstr(L"sample"), &target), S_OK);

        // A saved object and a changed class path reach the sinks through the shell's events.
        tagLibEntry entry{};
        entry.painterCommand = cmd::WindowPainter;
        wcscpy(entry.name, L"w_main");
        wcscpy(entry.library, Path(L"sample.kzl").c_str());
        const auto events = FindService<ISelectionService>(root->services, service::ShellEvents);
        // Goes through the shell's event and not through KZ_NotifyPluginsObjectSaved, so this is
        // the way by which a saved entry reaches the tools component's sink.
        Publish(*events.Get(), nullptr, event::EntrySaved, &entry);
        const auto classPath = MakeCom<ClassPathSink>();
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(
            QueryAs<IConnectionPointContainer>(application)->FindConnectionPoint(__uuidof(IGSClassPathEvents), &point),
            S_OK);
        DWORD cookie = 0;
        // The sink is connected around a single publication and then withdrawn with the cookie it
        // was given. Left connected, it would be called by later tests after its own test is over.
        ASSERT_EQ(point->Advise(static_cast<IGSClassPathEvents*>(classPath.Get()), &cookie), S_OK);
        Publish(*events.Get(), nullptr, event::ClassPathChanged);
        EXPECT_EQ(point->Unadvise(cookie), S_OK);
        EXPECT_EQ(classPath->heard, 1);
    });
    const std::wstring description = [&] {
        std::wstring text;
        ide.Run([&](tagThis* root) { text = Description(Sample(root).Get()); });
        return text;
    }();
    // Cuts the URL out of the log as the saving test does. This marker has 14 characters: found at
    // 50 with the next semicolon at 120, the URL is the 56 characters from 64 on. The search
    // starts at heard + 1, or it would find the marker's own semicolon.
    const size_t heard = description.find(L"; tools heard ");
    ASSERT_NE(heard, std::wstring::npos) << description;
    const auto keys = ParseUrl(description.substr(heard + 14, description.find(L';', heard + 1) - heard - 14));
    ASSERT_TRUE(keys) << description;
    EXPECT_EQ(keys->at(L"service"), L"Window");
    EXPECT_EQ(keys->at(L"entry"), L"w_main");
    EXPECT_EQ(keys->at(L"path"), Path(L"sample.kzl"));
    EXPECT_FALSE(keys->contains(L"type")) << "the generic event names no source type";

    ide.Settle();
    const std::vector<std::wstring> lines = OutputList(ide).Items();
    EXPECT_NE(std::ranges::find(lines, L"Hello from the sample tools component in " + frameTitle), lines.end())
        << Join(lines, L"\n");
    EXPECT_NE(std::ranges::find(lines, L"generic line  one"), lines.end());

    // The sample's menu, as the user opens it.
    SetForegroundWindow(ide.Frame());
    // Alt with M, the letter marked in "Sa&mple", opens the popup from the keyboard.
    Press('M', {VK_MENU});
    ide.Settle();
    SaveScreenshot(L"PluginServices.SampleMenu");
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    ide.Settle();

    // A skip asked for in the output window while an operation runs answers 1, not the automation true of -1.
    ide.Run([&](tagThis* root) {
        // Two services share the one output window: the operation is begun and ended through the
        // plug-ins' output, and the generic output is asked whether it was cancelled. The request
        // has to be seen across both.
        ComPtr<IGSMessageOutput> output;
        ASSERT_EQ(GenericService<IGSMessageService>(root, generic::MessageService)->GetMessageOutput(0, 0, &output),
                  S_OK);
        ComPtr<IKZPMessageOutput> operation;
        ASSERT_EQ(Service<IKZPMessageService>(root, plugin::kMessageService)->GetOutput(0, 0, &operation), S_OK);
        EXPECT_EQ(operation->BeginOperation(Bstr(L"Generic test"), nullptr), S_OK);
        SendMessageW(ide.Frame().Item(dock::Output), WM_COMMAND, output_command::Skip, 0);
        VARIANT cancelled;
        EXPECT_EQ(output->IsCancelled(0, &cancelled), S_OK);
        EXPECT_EQ(cancelled.vt, VT_BOOL);
        EXPECT_EQ(cancelled.boolVal, 1);
        EXPECT_EQ(operation->EndOperation(), S_OK);
    });
}

// What the shell writes to the debugger while it lives.
class DebuggerTrace {
public:
    // Output for the debugger is raised as an exception first, and a vectored handler at the head
    // of the chain hears it. The handler is in place before m_lines is built, so s_lines is set
    // here in the body, when the list exists; until then Heard finds null and keeps nothing.
    DebuggerTrace() : m_handler(AddVectoredExceptionHandler(1, Heard)) { s_lines = &m_lines; }
    ~DebuggerTrace()
    {
        // The handler goes first and the pointer after it, so no message can arrive for a list
        // that is about to be destroyed. There is one static pointer, so one trace can live at a
        // time; the tests keep each in its own scope.
        RemoveVectoredExceptionHandler(m_handler);
        s_lines = nullptr;
    }
    DebuggerTrace(const DebuggerTrace&) = delete;
    DebuggerTrace& operator=(const DebuggerTrace&) = delete;

    bool Holds(const std::wstring& line) const { return std::ranges::find(m_lines, line) != m_lines.end(); }
    // Joined with nothing between, since the expected lines carry their own line ends.
    std::wstring All() const { return Join(m_lines, L""); }

private:
    static constexpr DWORD kNarrowText = 0x40010006;
    static constexpr DWORD kWideText = 0x4001000A;

    static LONG CALLBACK Heard(EXCEPTION_POINTERS* pointers)
    {
        const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
        // The text's address is the second parameter of both exceptions, so a record with fewer
        // has none to read. Other exceptions pass through here as well and are left alone.
        if (!s_lines || record.NumberParameters < 2)
            return EXCEPTION_CONTINUE_SEARCH;
        if (record.ExceptionCode == kWideText)
            s_lines->emplace_back(reinterpret_cast<const wchar_t*>(record.ExceptionInformation[1]));
        else if (record.ExceptionCode == kNarrowText)
            s_lines->push_back(Widen(reinterpret_cast<const char*>(record.ExceptionInformation[1])));
        // Heard listens and does not handle: the search goes on in each case, so the code that
        // raised the exception behaves as it does without a trace.
        return EXCEPTION_CONTINUE_SEARCH;
    }

    static std::wstring Widen(const char* text)
    {
        std::wstring wide;
        // One character for each byte. The step through unsigned char keeps high bytes positive:
        // FC becomes 00FC, where a signed char would be extended to FFFC.
        for (; *text; ++text)
            wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
        return wide;
    }

    // Static because the handler is a plain callback that gets no pointer to the object.
    static inline std::vector<std::wstring>* s_lines = nullptr;
    void* m_handler;
    std::vector<std::wstring> m_lines;
};

// A library file's icon is its kind's registered icon; where the registration falls short, the trace says where.
TEST_F(PluginServices, ATargetObjectsIconComesFromItsFileKindOrTheTraceSaysWhyNot)
{
    // Makes a class key and sets its default value, where the shell looks up the kind of an
    // extension and the icon of a kind.
    const auto classes = [](const std::wstring& key, const wchar_t* text) {
        HKEY made = nullptr;
        ASSERT_EQ(RegCreateKeyW(HKEY_CLASSES_ROOT, key.c_str(), &made), ERROR_SUCCESS);
        RegSetValueW(made, nullptr, REG_SZ, text, static_cast<DWORD>(wcslen(text) * sizeof(wchar_t)));
        RegCloseKey(made);
    };
    // Each extension breaks off at another step: the first names a kind that has no key, the
    // second a kind whose icon has no comma and number, and the third has all of it. The fourth
    // case, .kzunknown, is left unregistered.
    classes(L".kzicona", L"KzIconTest.Missing");
    classes(L".kziconb", L"KzIconTest.NoComma");
    classes(L"KzIconTest.NoComma\\DefaultIcon", L"shell32.dll");
    classes(L".kziconc", L"KzIconTest.Shown");
    classes(L"KzIconTest.Shown\\DefaultIcon", L"shell32.dll,3");
    struct Case {
        const wchar_t* extension;
        HRESULT result;
        std::wstring trace;
    };
    const std::wstring unknown = Path(L"notes.kzunknown");
    // The rows hold the exact text of the trace, with its line end, because Holds compares whole
    // lines.
    const Case kCases[] = {
        {L".kzunknown", E_FAIL, L"get_Icon: RegOpenKey failed, file=" + unknown + L", ext=.kzunknown\n"},
        {L".kzicona", E_FAIL, L"get_Icon: RegOpenKey failed, szValue=KzIconTest.Missing\n"},
        {L".kziconb", E_FAIL, L"get_Icon: !pszStart || !pszComma\n"},
        {L".kziconc", S_OK, L""},
    };
    ide.Run([&](tagThis* root) {
        for (const Case& item : kCases) {
            // None of these files is written. The icon is found from the extension alone, so the
            // object's file need not exist.
            const std::wstring file = Path(std::wstring(L"notes") + item.extension);
            ComPtr<IKZPTargetObject> object;
            ASSERT_EQ(KZP_CreateTargetObject(root->services, nullptr, KZStringPtr(file), &object), S_OK);
            // Begun after the object is made, so the trace hears GetIcon and nothing of the
            // making. It ends with each pass, before the next one starts its own.
            const DebuggerTrace trace;
            ComPtr<IPicture> icon;
            EXPECT_EQ(object->GetIcon(&icon), item.result) << item.extension;
            EXPECT_EQ(icon != nullptr, item.result == S_OK) << item.extension;
            // An empty text in the table means that no line is asked for; it does not claim that
            // the trace is silent.
            if (!item.trace.empty()) {
                EXPECT_TRUE(trace.Holds(item.trace)) << item.extension << ": " << trace.All();
            }
        }
        ComPtr<IKZPTargetObject> pathless;
        ASSERT_EQ(KZP_CreateTargetObject(root->services, nullptr, KZStringPtr(L""), &pathless), S_OK);
        ComPtr<IPicture> icon;
        EXPECT_EQ(pathless->GetIcon(&icon), E_FAIL);
        EXPECT_EQ(pathless->GetIcon(nullptr), E_INVALIDARG);

        // A container that finds the icon's image but has no image list to draw it from: no picture, E_FAIL, and
        // no trace of the picture's own steps.
        ComPtr<IKZ_ServiceTable> bare;
        // A service table with a single service: enough to find the icon's image, and nothing to
        // draw it from. This isolates the last step of GetIcon, which the full table cannot make
        // fail.
        ASSERT_EQ(shr_ServiceTableCreate(&bare), S_OK);
        const auto registryImages = FindService<IKZ_RegistryImageService>(root->services);
        ASSERT_TRUE(registryImages);
        ASSERT_EQ(bare->Register(__uuidof(IKZ_RegistryImageService), registryImages.Get()), S_OK);
        ComPtr<IKZPTargetObject> undrawn;
        ASSERT_EQ(KZP_CreateTargetObject(bare.Get(), nullptr, KZStringPtr(Path(L"notes.kziconc")), &undrawn), S_OK);
        const DebuggerTrace trace;
        EXPECT_EQ(undrawn->GetIcon(&icon), E_FAIL);
        EXPECT_FALSE(icon);
        EXPECT_EQ(trace.All(), L"") << "the plug-ins' picture writes no trace";
    });
}

// A web target's objects by path: one under a separator stands below the root, any other path as it is; a pathless
// one's stream holds nothing and commits to no file; the file walk refuses to fill no places.
TEST_F(PluginServices, AWebTargetsObjectsTakeTheirPathsAsGiven)
{
    ide.Folder().Write(L"paths\\index.html", "<html></html>");
    const std::wstring file =
        ide.Folder().Write(L"paths.kzt", "Korvane keys 1\ntype = \"web\"\nroot = \"paths\"\nend\n");
    ide.Run([&](tagThis* root) {
        ComPtr<IKZ_Target> made;
        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(file), root->services, &made, Migration::Refuse), S_OK);
        const auto target = QueryAs<ITarget>(made);
        // Gives the path that an object reports for a given one, or an empty text if the object
        // cannot be had, which none of the expected paths equals.
        const auto pathOf = [&](const std::wstring& given) {
            ComPtr<ITargetObject> object;
            Bstr path;
            if (SUCCEEDED(target->GetObject(Bstr(given), &object)))
                object->GetPath(path.Out());
            return path.String();
        };
        EXPECT_EQ(pathOf(L"\\index.html"), Path(L"paths") + L"\\index.html");
        // The slash is recognised as a separator and is also kept, not turned into a backslash.
        EXPECT_EQ(pathOf(L"/index.html"), Path(L"paths") + L"/index.html");
        EXPECT_EQ(pathOf(L"C:\\elsewhere\\page.html"), L"C:\\elsewhere\\page.html");

        ComPtr<ITargetObject> pathless;
        // The empty path is accepted here and the consequences come later: an empty stream that
        // can be written but has no file to commit to.
        ASSERT_EQ(target->GetObject(Bstr(L""), &pathless), S_OK);
        ComPtr<IStream> stream;
        ASSERT_EQ(pathless->OpenStream(STGM_READWRITE, &stream), S_OK);
        char byte = 0;
        // Starts as 1, so the 0 below must have been written by Read, which answers S_OK even at
        // the end of the stream.
        ULONG read = 1;
        EXPECT_EQ(stream->Read(&byte, 1, &read), S_OK);
        EXPECT_EQ(read, 0u);
        EXPECT_EQ(stream->Write("x", 1, nullptr), S_OK);
        EXPECT_EQ(stream->Commit(STGC_DEFAULT), S_FALSE);

        ComPtr<IEnumTargetObjects> files;
        ASSERT_EQ(target->GetObjects(&files), S_OK);
        ITargetObject* none[1] = {};
        // Asking for no objects is refused, and the enumeration still stands at its start, as the
        // next call shows by returning the one file.
        EXPECT_EQ(files->Next(0, none, nullptr), E_INVALIDARG);
        ULONG fetched = 0;
        ITargetObject* first[2] = {};
        EXPECT_EQ(files->Next(2, first, &fetched), S_FALSE);
        EXPECT_EQ(fetched, 1u);
        if (first[0])
            first[0]->Release();
        EXPECT_EQ(made->Close(), S_OK);
    });
}

// Removing a configuration that "Order" lists twice takes out its first mention only, and its key.
TEST_F(PluginServices, RemovingAConfigurationListedTwiceTakesOutItsFirstMention)
{
    ide.Folder().Write(L"twice\\index.html", "<html></html>");
    const std::wstring file = ide.Folder().Write(
        L"twice.kzt", "Korvane keys 1\ntype = \"web\"\nroot = \"twice\"\n\n[Build]\nOrder = \"draft,release,draft\"\n\n"
                      "[Build\\draft]\nEnabled = \"1\"\n\n[Build\\release]\nEnabled = \"0\"\n\nend\n");
    ide.Run([&](tagThis* root) {
        ComPtr<IKZ_Target> made;
        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(file), root->services, &made, Migration::Refuse), S_OK);
        const auto target = QueryAs<ITarget>(made);
        // Taking the configuration makes the user's counterpart of it, which goes with it.
        ComPtr<IDispatch> configuration;
        ASSERT_EQ(target->GetConfiguration(Bstr(L"Build"), Bstr(L"file"), Bstr(L"draft"), &configuration), S_OK);
        // The name is given in capitals while the file has it in small letters, so names of
        // configurations are compared without regard to case.
        EXPECT_EQ(target->RemoveConfiguration(Bstr(L"Build"), Bstr(L"file"), Bstr(L"DRAFT")), S_OK);
        EXPECT_EQ(made->Close(), S_OK);
    });
    const Key build = ReadKeyFile(file).Open(L"Build");
    // From "draft,release,draft" the first mention goes and "release,draft" remains. The second
    // mention stays although the key [Build\draft] is gone, so a name in Order need not have a key
    // behind it.
    EXPECT_EQ(build.Text(L"Order"), L"release,draft");
    EXPECT_FALSE(build.Open(L"draft"));
    EXPECT_TRUE(build.Open(L"release"));
}

// A web target's file object without a path has no icon, and the trace says so.
TEST_F(PluginServices, AWebTargetsFileWithoutAPathHasNoIconAndTheTraceSaysWhy)
{
    ide.Folder().Write(L"bare\\index.html", "<html></html>");
    const std::wstring file = ide.Folder().Write(L"bare.kzt", "Korvane keys 1\ntype = \"web\"\nroot = \"bare\"\nend\n");
    ide.Run([&](tagThis* root) {
        ComPtr<IKZ_Target> made;
        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(file), root->services, &made, Migration::Refuse), S_OK);
        ComPtr<ITargetObject> nameless;
        ASSERT_EQ(QueryAs<ITarget>(made)->GetObject(Bstr(L""), &nameless), S_OK);
        // Begun just before the call, so the line it holds is from this GetIcon.
        const DebuggerTrace trace;
        ComPtr<IPicture> icon;
        EXPECT_EQ(nameless->GetIcon(&icon), E_FAIL);
        EXPECT_FALSE(icon);
        EXPECT_TRUE(trace.Holds(L"get_Icon: file is null or empty\n")) << trace.All();
        EXPECT_EQ(made->Close(), S_OK);
    });
}

// While a plug-in holds a web file's stream, others may open the file only as the mode's sharing bits allow: none
// with 0x10, reading with 0x20, else writing.
TEST_F(PluginServices, AWebFilesStreamSharesTheFileAsItsModeSays)
{
    ide.Folder().Write(L"shared\\page.html", "<html></html>");
    const std::wstring page = Path(L"shared\\page.html");
    const std::wstring file =
        ide.Folder().Write(L"shared.kzt", "Korvane keys 1\ntype = \"web\"\nroot = \"shared\"\nend\n");
    struct Case {
        long mode;
        bool othersRead;
        bool othersWrite;
    };
    // STGM_SHARE_DENY_READ is 0x30 and so contains both bits; the row expects no sharing at all,
    // so 0x10 must be tested before 0x20. STGM_SHARE_DENY_NONE is 0x40 and contains neither, so
    // despite its name others may write but not read, just as with mode 0.
    const Case kCases[] = {
        {0, false, true},
        {STGM_SHARE_EXCLUSIVE, false, false},
        {STGM_SHARE_DENY_WRITE, true, false},
        {STGM_SHARE_DENY_READ, false, false},
        {STGM_WRITE | STGM_SHARE_DENY_NONE, false, true},
    };
    // Tries to open the page and closes it at once. It offers to share everything itself, so a
    // refusal comes from the stream that is open, and its own handle does not stand in the way of
    // the next try.
    const auto opens = [&](DWORD access) {
        return static_cast<bool>(UniqueHandle(AdoptFile(CreateFileW(
            page.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr))));
    };
    ide.Run([&](tagThis* root) {
        ComPtr<IKZ_Target> made;
        ASSERT_EQ(KZ_CreateTarget(KZStringPtr(file), root->services, &made, Migration::Refuse), S_OK);
        ComPtr<ITargetObject> object;
        ASSERT_EQ(QueryAs<ITarget>(made)->GetObject(Bstr(L"\\page.html"), &object), S_OK);
        for (const Case& row : kCases) {
            SCOPED_TRACE(row.mode);
            // Declared inside the loop, so each row's stream is released before the next opens the
            // file with other sharing.
            ComPtr<IStream> stream;
            ASSERT_EQ(object->OpenStream(row.mode, &stream), S_OK);
            EXPECT_EQ(opens(GENERIC_READ), row.othersRead);
            EXPECT_EQ(opens(GENERIC_WRITE), row.othersWrite);
        }
        EXPECT_EQ(made->Close(), S_OK);
    });
}

TEST_F(PluginServices, TheURLServiceTellsMissingFilesAndRemembersWhatItChecked)
{
    const std::wstring page = ide.Folder().Write(L"site\\start.html", "<html></html>");
    ide.Run([&](tagThis* root) {
        const auto links = GenericService<IGSURLService>(root, generic::URLService);
        ASSERT_TRUE(links);
        // The call is expected to succeed for each link; what it found is in the status, which
        // starts as -1 so that an unwritten one shows.
        const auto check = [&](const std::wstring& url) {
            long status = -1;
            EXPECT_EQ(links->CheckURL(0, nullptr, Bstr(url), 0, &status), S_OK);
            return status;
        };
        const std::wstring link = L"file:///" + page;
        // 0 stands for a link with nothing to complain of and 2 for one that leads nowhere. The
        // window link answers 0 without a path in it, while a text that is no link is treated like
        // a missing file.
        const std::pair<std::wstring, long> kCases[] = {
            {link, 0},
            {L"file:///" + Path(L"site\\missing.html"), 2},
            {L"window://?action=open&entry=w_main", 0},
            {L"no link at all", 2},
        };
        for (const auto& [url, status] : kCases)
            EXPECT_EQ(check(url), status) << url;

        // With the cache, an answer stays until the cache ends; the oldest of 101 is forgotten.
        EXPECT_EQ(links->BeginCache(), S_OK);
        EXPECT_EQ(check(link), 0);
        // The file is deleted behind the cache's back. The next check still answers 0, where a
        // look at the disk would say 2.
        DeleteFileW(page.c_str());
        EXPECT_EQ(check(link), 0) << "from the cache";
        // A hundred other links make 101 with the first. The 2 that follows shows that the first
        // was pushed out and looked up on the disk again, so the cache keeps 100. A change of that
        // size has to be matched here.
        for (int index = 0; index < 100; ++index)
            check(L"file:///" + Path(L"site\\other" + std::to_wstring(index) + L".html"));
        EXPECT_EQ(check(link), 2) << "dropped from the full cache";
        EXPECT_EQ(links->EndCache(), S_OK);
        EXPECT_EQ(links->Reserved1(), E_NOTIMPL);
        EXPECT_EQ(links->Reserved4(), S_OK);
    });
}

} // namespace
} // namespace kz::test
