/*
 * Checks how database profiles are kept in the registry and how the passwords in them are treated.
 * The tests write a profile, search the raw stored bytes for its secrets and read it back through
 * the store. The fixture resets the settings before each of these tests, as they share one place
 * under the current user. One test also logs in to the PostgreSQL server with a stored profile.
 * The tests at the end need no store and work on DBParm text and connect strings alone.
 */
#include "platform/dts/connections.h"
#include "platform/dts/db_parm.h"
#include "platform/dts/profile_store.h"
#include "support/encoding.h"
#include "support/key.h"
#include "support/path.h"
#include "tests/harness/db_session.h"
#include "tests/harness/scratch.h"
#include "tests/platform/dts/stored_profile.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

using dts::Profile;

// Opens a profile's registry key directly, past the store, so that tests can look at stored values
// and plant their own. It asks for full access because some tests write through it.
Key ProfileKey(const std::wstring& name)
{
    return Key::Registry(HKEY_CURRENT_USER, JoinPath(kProductKey, L"DatabaseProfiles\\Korvane\\" + name),
                         KEY_ALL_ACCESS);
}

class ProfileStore : public testing::Test {
protected:
    // Starts from empty settings, since a profile left by another test would show up in the list
    // of names.
    void SetUp() override { ResetSettings(); }
};

TEST_F(ProfileStore, KeepsPasswordsProtectedAndReadsThemBack)
{
    Profile profile{.name = L"Sales",
                    .dbms = L"ODBC",
                    .serverName = L"127.0.0.1",
                    .logId = L"clerk",
                    .logPassword = L"s3cret-Pässword",
                    .database = L"sales",
                    .databasePassword = L"other-secret",
                    .dbParm = L"ConnectString='Driver=X;Server=127.0.0.1'",
                    .autoCommit = true};
    ASSERT_EQ(dts::WriteProfile(profile), S_OK);

    const std::string stored = StoredProfileBytes(L"Sales");
    EXPECT_FALSE(HoldsSecret(stored, profile.logPassword));
    EXPECT_FALSE(HoldsSecret(stored, profile.databasePassword));
    // Fields that are not secret stay readable in the registry.
    EXPECT_EQ(ProfileKey(L"Sales").Text(L"DBMS"), L"ODBC");

    // The profile was written as Sales; registry key names ignore case, so sales finds it too.
    const auto read = dts::ReadProfile(L"sales");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->logPassword, profile.logPassword);
    EXPECT_EQ(read->databasePassword, profile.databasePassword);
    EXPECT_EQ(read->dbParm, profile.dbParm);
    EXPECT_TRUE(read->autoCommit);
    EXPECT_FALSE(read->prompt);

    // Clearing a password takes it out of the profile.
    profile.databasePassword.clear();
    ASSERT_EQ(dts::WriteProfile(profile), S_OK);
    // The value itself has to be gone; an empty password is not stored as protected empty text.
    EXPECT_FALSE(ProfileKey(L"Sales").Bytes(L"DatabasePassword"));
}

TEST_F(ProfileStore, APasswordWrittenInTheClearIsReadAndProtectedAtTheNextSave)
{
    ProfileKey(L"Old").SetText(L"DBMS", L"ODBC");
    // SetText writes the password as ordinary text, which WriteProfile would not do.
    ProfileKey(L"Old").SetText(L"LogPassword", L"plain");
    // A value that Profile has no member for, to see that saving does not rewrite the whole key.
    ProfileKey(L"Old").SetText(L"NewLogic", L"CVX");
    auto profile = dts::ReadProfile(L"Old");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->logPassword, L"plain");

    ASSERT_EQ(dts::WriteProfile(*profile), S_OK);
    EXPECT_FALSE(HoldsSecret(StoredProfileBytes(L"Old"), L"plain"));
    EXPECT_EQ(dts::ReadProfile(L"Old")->logPassword, L"plain");
    // What the profile does not describe stays.
    EXPECT_EQ(ProfileKey(L"Old").Text(L"NewLogic"), L"CVX");

    // Damaged protected bytes give no password rather than garbage.
    ProfileKey(L"Old").SetBytes(L"LogPassword", "not protected");
    EXPECT_EQ(dts::ReadProfile(L"Old")->logPassword, L"");
}

TEST_F(ProfileStore, APasswordTypedIntoTheConnectStringIsStoredProtectedInstead)
{
    // The profile has no password of its own, so the one in the connect string moves into
    // logPassword. The user and the port stay where they are, and so does the parameter after the
    // quoted string.
    ASSERT_EQ(dts::WriteProfile(Profile{.name = L"Typed",
                                        .dbms = L"ODBC",
                                        .dbParm = L"ConnectString='Driver=PG;Uid=kz;Pwd=t0ps3cret;Port=5432',Async=1"}),
              S_OK);
    EXPECT_FALSE(HoldsSecret(StoredProfileBytes(L"Typed"), L"t0ps3cret"));
    const auto read = dts::ReadProfile(L"Typed");
    EXPECT_EQ(read->dbParm, L"ConnectString='Driver=PG;Uid=kz;Port=5432',Async=1");
    EXPECT_EQ(read->logPassword, L"t0ps3cret");
}

// Connect strings are read by the rules of ODBC: a braced password is taken whole, spaces around a key do not hide
// it, every secret key is taken out, and a LogPass of DBParm is protected too; the stored profile holds no part of
// any of them, and its password is the secret whole.
TEST_F(ProfileStore, EverySecretOfDbParmIsStoredProtectedWhole)
{
    // password and storedDbParm are what reading the profile back has to give after dbParm was
    // written.
    struct Case {
        const wchar_t* dbParm;
        const wchar_t* password;
        const wchar_t* storedDbParm;
        std::vector<const wchar_t*> parts; // none of which may be stored in the clear
    };
    // A semicolon inside braces does not end the password, and }} inside them stands for one
    // brace. Of two secret keys the first gives the password and the second is dropped. A part
    // without an equals sign is skipped and removed. The last case has no secret and must come
    // back unchanged.
    const Case cases[] = {
        {L"ConnectString='DSN=a;PWD={Can;Pass};UID=b'", L"Can;Pass", L"ConnectString='DSN=a;UID=b'", {L"Can", L"Pass"}},
        {L"ConnectString='DSN=a; PWD = {x}}y;z} ;UID=b'", L"x}y;z", L"ConnectString='DSN=a;UID=b'", {L"x}", L"y;z"}},
        {L"ConnectString='DSN=a;password = spaced ;UID=b'", L"spaced", L"ConnectString='DSN=a;UID=b'", {L"spaced"}},
        {L"ConnectString='DSN=a;Password=one;PWD=two'", L"one", L"ConnectString='DSN=a'", {L"one", L"two"}},
        {L"LogPass='s3cret',Release=15", L"s3cret", L"Release=15", {L"s3cret"}},
        {L"ConnectString='DSN=a;NoValue;PWD=after;UID=b'", L"after", L"ConnectString='DSN=a;UID=b'", {L"after"}},
        {L"ConnectString='DSN=a;UID=b'", L"", L"ConnectString='DSN=a;UID=b'", {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(dts::WriteProfile(Profile{.name = L"Braced", .dbms = L"ODBC", .dbParm = c.dbParm}), S_OK);
        const std::string stored = StoredProfileBytes(L"Braced");
        // The pieces on either side of a semicolon or brace are searched for separately, so a
        // password that was cut in two and only half protected is noticed as well.
        for (const wchar_t* part : c.parts)
            EXPECT_FALSE(HoldsSecret(stored, part)) << c.dbParm << " stores " << part;
        const auto read = dts::ReadProfile(L"Braced");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->dbParm, c.storedDbParm) << c.dbParm;
        EXPECT_EQ(read->logPassword, c.password) << c.dbParm;
        // Cases without parts have no password, and only those may still ask for a login.
        EXPECT_EQ(dts::NeedsLogin(*read), c.parts.empty()) << c.dbParm;
        // Removes the profile so that the next case, which uses the same name, cannot read
        // anything left from this one.
        ASSERT_EQ(dts::DeleteProfile(L"Braced"), S_OK);
    }
}

// A secret parameter of the driver's own in DBParm is stored protected and read back into DBParm; a server or database
// name that holds a connect string is stored without its password, which becomes the profile's when it has none.
TEST_F(ProfileStore, TheDriversSecretsAndThoseOfAServerNameAreStoredProtected)
{
    // written is completed with a name and a DBMS in the loop; read holds the fields expected
    // back.
    struct Case {
        Profile written;
        Profile read; // of which the names, DBParm and password are compared
        std::vector<const wchar_t*> parts;
    };
    // The driver's own secrets return to DBParm, but at its end and in quotes, so PWD moves behind
    // Async=1. A quote doubled inside DBParm is searched for in both spellings. A password in the
    // server name becomes logPassword and is preferred to the one in the database name, but it
    // does not replace a logPassword that is already set.
    const Case cases[] = {
        {{.dbParm = L"Release=15,DS_Password='dir''s key'"},
         {.dbParm = L"Release=15,DS_Password='dir''s key'"},
         {L"dir's key", L"dir''s key"}},
        {{.dbParm = L"PWD=in_parm,LogPassword='other',Async=1"},
         {.dbParm = L"Async=1,PWD='in_parm',LogPassword='other'"},
         {L"in_parm", L"other"}},
        {{.serverName = L"DSN=a;UID=b;PWD={p;w}", .database = L"Database=d; Password = dbpw"},
         {.serverName = L"DSN=a;UID=b", .logPassword = L"p;w", .database = L"Database=d"},
         {L"p;w", L"dbpw"}},
        {{.serverName = L"DSN=a;PWD=second", .logPassword = L"typed"},
         {.serverName = L"DSN=a", .logPassword = L"typed"},
         {L"second", L"typed"}},
    };
    for (const Case& c : cases) {
        // Works on a copy, because the cases are constant and leave out the name and the DBMS that
        // a stored profile needs.
        Profile written = c.written;
        written.name = L"Secrets";
        written.dbms = L"QVJ";
        ASSERT_EQ(dts::WriteProfile(written), S_OK);
        const std::string stored = StoredProfileBytes(L"Secrets");
        for (const wchar_t* part : c.parts)
            EXPECT_FALSE(HoldsSecret(stored, part)) << c.written.dbParm << c.written.serverName << " stores " << part;
        const auto read = dts::ReadProfile(L"Secrets");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->serverName, c.read.serverName);
        EXPECT_EQ(read->database, c.read.database);
        EXPECT_EQ(read->dbParm, c.read.dbParm);
        EXPECT_EQ(read->logPassword, c.read.logPassword);
        ASSERT_EQ(dts::DeleteProfile(L"Secrets"), S_OK);
    }
}

// A braced password that holds the separator and a brace is kept whole, and the profile connects with it.
TEST_F(ProfileStore, AProfileWithABracedPasswordConnectsWithItWhole)
{
    const ScratchFolder folder;
    DbSession admin(Backend::PostgreSQL, folder.Path());
    ASSERT_EQ(admin.Connect(), 0) << admin.Message();
    // A run that stopped at an ASSERT leaves the role behind, and creating it again would fail.
    admin.Exec(L"drop role if exists kz_braced");
    // The role's password has a single closing brace; the connect string below has to write it
    // twice inside its braces.
    ASSERT_EQ(admin.Exec(L"create role kz_braced login password 'Can;Pa}ss'"), 0) << admin.Message();
    ASSERT_EQ(dts::WriteProfile(Profile{.name = L"Braced server",
                                        .dbms = L"ODBC",
                                        .dbParm = L"ConnectString='DSN=KZ PostgreSQL;UID=kz_braced;PWD={Can;Pa}}ss}'"}),
              S_OK);
    EXPECT_FALSE(HoldsSecret(StoredProfileBytes(L"Braced server"), L"Pa}ss"));
    const auto read = dts::ReadProfile(L"Braced server");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->logPassword, L"Can;Pa}ss");
    const dts::Attempt attempt = dts::Connect(nullptr, *read);
    ASSERT_NE(attempt.connection, nullptr) << attempt.message;
    // Asks the server who is logged in, which shows that the profile's user and password were used
    // and not a login that the DSN may bring along.
    EXPECT_EQ(QueryOn(static_cast<db::tagDBRequest*>(attempt.connection), L"select current_user"),
              (std::vector<Row>{{L"kz_braced"}}));
    dts::Disconnect(attempt.connection);
    EXPECT_EQ(admin.Exec(L"drop role kz_braced"), 0) << admin.Message();
}

TEST_F(ProfileStore, NamesAreKeysAndDeletingTheCurrentOneForgetsIt)
{
    for (const wchar_t* name : {L"beta", L"Alpha", L"gamma"})
        ASSERT_EQ(dts::WriteProfile(Profile{.name = name, .dbms = L"ODBC"}), S_OK);
    // The names come back in alphabetical order, not in the order of writing.
    EXPECT_EQ(dts::ProfileNames(), (std::vector<std::wstring>{L"Alpha", L"beta", L"gamma"}));

    // Empty and blank names are refused, and so is a backslash, which would separate keys in a
    // registry path. Reading refuses them as well as writing.
    for (const wchar_t* bad : {L"", L"  ", L"a\\b"}) {
        EXPECT_EQ(dts::WriteProfile(Profile{.name = bad}), E_INVALIDARG) << bad;
        EXPECT_FALSE(dts::ReadProfile(bad)) << bad;
    }
    EXPECT_FALSE(dts::IsValidProfileName(std::wstring(201, L'x')));
    EXPECT_FALSE(dts::ReadProfile(L"delta"));

    // Makes beta current first, so that deleting it has a current name to clear.
    dts::SetCurrentProfileName(L"beta");
    ASSERT_EQ(dts::DeleteProfile(L"beta"), S_OK);
    EXPECT_EQ(dts::CurrentProfileName(), L"");
    EXPECT_EQ(dts::ProfileNames(), (std::vector<std::wstring>{L"Alpha", L"gamma"}));
}

TEST(DbParm, ReadsAndWritesQuotedParameters)
{
    // Names are matched without regard to case. Inside quotes a comma does not separate and ''
    // means one quote; a missing closing quote lets the value run to the end. A parameter without
    // a value is passed over, and a name that is not there gives empty text.
    constexpr struct {
        const wchar_t *text, *name, *value;
    } kReads[] = {
        {L"ConnectString='DSN=a;UID=b',Async=1", L"connectstring", L"DSN=a;UID=b"},
        {L"ConnectString='DSN=a;UID=b',Async=1", L"Async", L"1"},
        {L"A = 'it''s, here' , B=2", L"A", L"it's, here"},
        {L"A = 'it''s, here' , B=2", L"B", L"2"},
        {L"Flag,B=3", L"B", L"3"},
        {L"A='unterminated", L"A", L"unterminated"},
        {L"", L"A", L""},
    };
    for (const auto& read : kReads)
        EXPECT_EQ(dts::DbParmValue(read.text, read.name), read.value) << read.text << L" " << read.name;

    // A parameter that is missing is added at the end, in quotes and with its own quotes doubled.
    EXPECT_EQ(dts::WithDbParmValue(L"Async=1", L"ConnectString", L"DSN=x;PWD=it's"),
              L"Async=1,ConnectString='DSN=x;PWD=it''s'");
    // One that exists is replaced where it stands, keeping its neighbours and the spelling of its
    // name.
    EXPECT_EQ(dts::WithDbParmValue(L"Flag,ConnectString='a',B=2", L"connectstring", L"b"),
              L"Flag,ConnectString='b',B=2");
    EXPECT_EQ(dts::WithoutDbParmValue(L"ConnectString='a',B=2", L"ConnectString"), L"B=2");
}

TEST(ConnectStrings, APasswordAnywhereMeansNoLogInAndIsNeverShown)
{
    // A password in the profile or in the connect string makes the login unnecessary, unless
    // prompt asks for it anyway. PWD= with nothing after it counts as no password.
    constexpr struct {
        const wchar_t* dbParm;
        const wchar_t* password;
        bool prompt;
        bool needsLogin;
    } kCases[] = {
        {L"", L"", false, true},
        {L"", L"x", false, false},
        {L"", L"x", true, true},
        {L"ConnectString='DSN=a;PWD=b'", L"", false, false},
        {L"ConnectString='DSN=a; password =b'", L"", false, false},
        {L"ConnectString='DSN=a;UID=b'", L"", false, true},
        {L"ConnectString='DSN=a;PWD={x;y}'", L"", false, false},
        {L"ConnectString='DSN=a;PWD='", L"", false, true},
    };
    for (const auto& each : kCases) {
        const Profile profile{.logPassword = each.password, .dbParm = each.dbParm, .prompt = each.prompt};
        EXPECT_EQ(dts::NeedsLogin(profile), each.needsLogin) << each.dbParm << L" " << each.password;
    }
    EXPECT_EQ(dts::ShownConnectString(L"Driver=PG;PWD=secret;Server=h;Password=x"), L"Driver=PG;Server=h");
    // The Server=b inside the braces belongs to the password and must vanish with it; the real
    // Server=h stays, along with the closing semicolon.
    EXPECT_EQ(dts::ShownConnectString(L"Driver=PG; PWD ={a;Server=b};Server=h;"), L"Driver=PG;Server=h;");
    // Braces around a value that is not secret are kept, and the semicolon in them does not split
    // it.
    EXPECT_EQ(dts::ShownConnectString(L"Driver={PG;x};Server=h"), L"Driver={PG;x};Server=h");
}

} // namespace
} // namespace kz::test
