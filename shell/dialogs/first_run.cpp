// Prepares a user's folders, profile and demo database profiles, the first time that the user starts the product.

#include "kz/plugins/generic.h"
#include "kz/shared/paths.h"
#include "kz/shared/profile.h"
#include "kz/shell/workspace.h"
#include "shell/plugins/plugin_host.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/key.h"
#include "support/path.h"
#include "support/profile.h"
#include "support/secret.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <shlobj.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>

namespace kz {
namespace {

constexpr wchar_t kMarkerFile[] = L"InitFDCC.ini";

void TouchFile(const std::wstring& path)
{
    const UniqueHandle file = AdoptFile(CreateFileW(
        path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file)
        return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    SetFileTime(file.get(), nullptr, nullptr, &now);
}
constexpr wchar_t kInitPathValue[] = L"InitPath";
constexpr wchar_t kUserSubfolder[] = L"Orlwick\\Korvane 17.0";
constexpr wchar_t kDataSources[] = L"Software\\ODBC\\ODBC.INI\\";
constexpr wchar_t kDriverName[] = L"Tidemark 16";
constexpr wchar_t kServerProgram[] = L"tmeng16.exe";
constexpr wchar_t kDemoName[] = L"CVX Demo DB V170";
constexpr wchar_t kDemoUser[] = L"dba";

struct DemoDatabase {
    const wchar_t* suffix;
    const wchar_t* file;
    const wchar_t* database;
};

constexpr DemoDatabase kReportingDemos[] = {
    {L" NX", L"cvxdemo170.db", L"cvxdemo170nx"},
    {L" NX Unicode", L"cvxdemo170u.db", L"cvxdemo170nxu"},
};

// The passwords with which the demo database is shipped. An installation that changes them says so in the profile.
std::wstring DataSourcePassword()
{
    return ReadProfileText(L"DemoDatabase", L"DataSourcePassword", L"zjq");
}

std::wstring ProfilePassword()
{
    return ReadProfileText(L"DemoDatabase", L"ProfilePassword", L"9f3c71e0b4d82a65c0e7f19b3d5a4c28");
}

std::wstring ShellFolder(int id)
{
    wchar_t folder[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, id | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}

std::wstring ProductFolderOf(ProductFolder kind)
{
    wchar_t folder[MAX_PATH] = {};
    return shr_GetProductFolder(folder, MAX_PATH, kind) ? folder : L"";
}

bool CopyInto(const std::wstring& from, const std::wstring& name, const std::wstring& to)
{
    const std::wstring source = JoinPath(from, name);
    return FileExists(source) && CreateFolder(to) && CopyFileW(source.c_str(), JoinPath(to, name).c_str(), FALSE);
}

int CopyTree(const std::wstring& from, const std::wstring& to)
{
    int copied = 0;
    for (const FolderItem& item : ListFolder(from))
        copied += item.isFolder ? CopyTree(JoinPath(from, item.name), JoinPath(to, item.name))
                                : CopyInto(from, item.name, to);
    return copied;
}

Key UserKey(const std::wstring& path)
{
    return Key::Registry(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS);
}

std::wstring DatabaseProfilesPath()
{
    return JoinPath(kProductKey, L"DatabaseProfiles\\Korvane");
}

// The password goes into the profile protected, as the sign-on library keeps it, and not into its connect string.
void WriteDatabaseProfile(const std::wstring& name)
{
    const Key profile = UserKey(JoinPath(DatabaseProfilesPath(), name));
    const std::wstring connectString = Format(L"DSN=%s;UID=%s", name, kDemoUser);
    const auto password = ProtectSecret(ProfilePassword());
    if (!password || FAILED(profile.SetText(L"DBMS", L"ODBC"))
        || FAILED(profile.SetText(L"DBParm", Format(L"ConnectString='%s'", ReplaceAll(connectString, L"'", L"''"))))
        || FAILED(profile.SetText(L"LogId", kDemoUser)) || FAILED(profile.SetBytes(L"LogPassword", *password)))
        return;
    profile.SetText(L"NewLogic", L"CVX");
}

// The machine's data sources, as the driver manager lists them: on Windows those of the machine's registry, on a
// bridge to another system's driver manager that system's. Loaded only here, so that a start without a first run
// does not load it.
std::vector<std::wstring> MachineDataSources()
{
    const UniqueModule driverManager(LoadLibraryW(L"odbc32.dll"));
    const auto allocate = FindExport<decltype(SQLAllocHandle)>(driverManager.get(), "SQLAllocHandle");
    const auto setAttribute = FindExport<decltype(SQLSetEnvAttr)>(driverManager.get(), "SQLSetEnvAttr");
    const auto next = FindExport<decltype(SQLDataSourcesW)>(driverManager.get(), "SQLDataSourcesW");
    const auto release = FindExport<decltype(SQLFreeHandle)>(driverManager.get(), "SQLFreeHandle");
    std::vector<std::wstring> names;
    SQLHENV environment = SQL_NULL_HENV;
    if (!allocate || !setAttribute || !next || !release
        || !SQL_SUCCEEDED(allocate(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return names;
    setAttribute(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1] = {};
    SQLWCHAR driver[256] = {};
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT driverLength = 0;
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST_SYSTEM;
         SQL_SUCCEEDED(next(environment, direction, name, static_cast<SQLSMALLINT>(std::size(name)), &nameLength,
                            driver, static_cast<SQLSMALLINT>(std::size(driver)), &driverLength));
         direction = SQL_FETCH_NEXT)
        names.emplace_back(reinterpret_cast<const wchar_t*>(name));
    release(SQL_HANDLE_ENV, environment);
    return names;
}

void WriteDataSource(const std::wstring& name, const std::wstring& file, const wchar_t* database)
{
    const Key source = UserKey(kDataSources + name);
    source.SetText(L"DataBaseFile", file);
    source.SetText(L"DataBaseName", database);
    source.SetText(L"EngineName", L"CVXDemoDB170");
    source.SetText(L"UID", kDemoUser);
    source.SetText(L"PWD", DataSourcePassword());

    const std::wstring driverKey = JoinPath(L"Software\\ODBC\\ODBCINST.INI", kDriverName);
    const auto driver = Key::Registry(HKEY_LOCAL_MACHINE, driverKey, KEY_READ | KEY_WOW64_64KEY).Text(L"Driver");
    if (driver && SUCCEEDED(source.SetText(L"Driver", *driver))
        && SUCCEEDED(source.SetText(L"Start", JoinPath(FolderOf(*driver), kServerProgram))))
        UserKey(std::wstring(kDataSources) + L"ODBC Data Sources").SetText(name, kDriverName);
}

// The development edition's demo databases are those installed for the whole machine, or none.
void MatchProfilesToMachine()
{
    const std::vector<std::wstring> machine = MachineDataSources();
    for (const std::wstring& name : {std::wstring(kDemoName), kDemoName + std::wstring(L" Unicode")}) {
        if (std::ranges::any_of(machine, [&](const std::wstring& known) { return EqualsNoCase(known, name); }))
            WriteDatabaseProfile(name);
        else
            UserKey(DatabaseProfilesPath()).DeleteKey(name);
    }
}

void SetUpReportingTutorial(const std::wstring& tutorial)
{
    shr_ProfilePutString(L"Application", L"WorkingDir", tutorial.c_str());
    shr_ProfilePutString(L"Application", L"DefLib", JoinPath(tutorial, L"tutor_nx.kzl").c_str());
    for (const DemoDatabase& demo : kReportingDemos) {
        const std::wstring name = kDemoName + std::wstring(demo.suffix);
        const std::wstring file = JoinPath(tutorial, demo.file);
        if (FileExists(file)) {
            WriteDataSource(name, file, demo.database);
            WriteDatabaseProfile(name);
        }
    }
}

bool PrepareDotNetEnvironment(const std::wstring& install, const std::wstring& documents)
{
    const Key environment = UserKey(L"Software\\Orlwick\\Korvane .NET");
    environment.DeleteKey(L"17.0");
    environment.DeleteKey(L"17.0_Config");
    const Key general = environment.Create(L"17.0\\General");
    const bool stored = SUCCEEDED(general.SetInt(L"UILanguage", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)))
                        && SUCCEEDED(general.SetInt(L"UILanguageFromSetup", 0));

    const std::wstring visualizers = JoinPath(documents, L"Orlwick\\Korvane .NET\\17.0\\Visualizers");
    return CopyInto(install, L"Orlwick.Korvane.TypeVisualizer.dll", visualizers) && stored;
}

class FirstRun {
public:
    FirstRun(HINSTANCE module, const std::wstring& product, const std::wstring& localData)
        : m_edition(product.substr(0, 2)),
          m_localData(localData),
          m_user(JoinPath(localData, kUserSubfolder)),
          m_program(FolderOf(ModulePath(module))),
          m_install(ProductFolderOf(ProductFolder::Install))
    {
        if (m_install.empty())
            m_install = m_program;
    }

    int Run() const
    {
        // Once set up, a folder that the user has chosen for the profile stays; only a lost one is put back.
        if (FileExists(JoinPath(m_user, kMarkerFile))) {
            KZStringPtr initPath;
            if (!shr_RegGetProductString(kInitPathValue, initPath.Out()))
                shr_RegSetProductString(kInitPathValue, m_user.c_str());
            return 0;
        }

        shr_RegSetProductString(kInitPathValue, m_user.c_str());
        int done = WriteMarker();
        done += CopyConfiguration();
        done += CreateProfile();
        done += CopySamples();
        if (IsDevelopmentEdition()) {
            MatchProfilesToMachine();
            // Registrations, not files: they leave the count alone.
            RegisterPluginHost(m_program);
            KZ_RegisterTypeLibraries();
        }
        return done;
    }

private:
    bool IsDevelopmentEdition() const { return m_edition == L"kz"; }

    bool WriteMarker() const
    {
        const std::wstring marker = JoinPath(m_user, kMarkerFile);
        const bool written = CreateFolder(m_user) && SUCCEEDED(SaveFile(marker, "Installed\r\n"));
        SetFileAttributesW(marker.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
        return written;
    }

    int CopyConfiguration() const
    {
        return CopyInto(m_install, L"kzodb170.ini", m_user) + CopyInto(m_install, L"kzlab170.ini", m_user)
               + CopyInto(m_install, L"HelpClient.cfg", JoinPath(m_localData, L"Microsoft\\HelpLibrary"))
               + (IsDevelopmentEdition() && CopyInto(m_install, L"WCFAttributes.xml", m_user));
    }

    // The profile's time tells when the user last started the product.
    bool CreateProfile() const
    {
        const std::wstring name = m_edition + L".ini";
        const std::wstring profile = JoinPath(m_user, name);
        const bool made =
            !FileExists(profile) && (CopyInto(m_program, name, m_user) || SUCCEEDED(SaveFile(profile, "[kz]\r\n")));
        TouchFile(profile);
        return made;
    }

    int CopySamples() const
    {
        const std::wstring documents = ShellFolder(CSIDL_PERSONAL);
        const std::wstring samples = ProductFolderOf(ProductFolder::Samples);
        if (documents.empty() || samples.empty())
            return 0;

        const bool prepared = IsDevelopmentEdition() && PrepareDotNetEnvironment(m_install, documents);
        const std::wstring tutorial = JoinPath(documents, L"Tutorial");
        const int copied = CopyTree(JoinPath(samples, L"Tutorial"), tutorial);
        if (copied > 0 && m_edition == L"nx")
            SetUpReportingTutorial(tutorial);
        return prepared + copied;
    }

    std::wstring m_edition;
    std::wstring m_localData;
    std::wstring m_user;
    std::wstring m_program;
    std::wstring m_install;
};

} // namespace

int CheckFirstTimeUser(HINSTANCE module, const wchar_t* product)
{
    const std::wstring localData = ShellFolder(CSIDL_LOCAL_APPDATA);
    if (localData.empty() || ProductFolderOf(ProductFolder::Product).empty())
        return 0;
    return FirstRun(module, OrEmpty(product), localData).Run();
}

} // namespace kz
