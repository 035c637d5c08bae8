// Creating and opening an application, and the settings that are kept beside its object.

#include "kz/devservices/application.h"

#include "kz/runtime/session.h"
#include "platform/devservices/application/library_list.h"
#include "platform/devservices/application/texts.h"
#include "support/bytes.h"
#include "support/library.h"
#include "support/path.h"
#include "support/profile.h"
#include "support/shell_site.h"

namespace kz {
namespace {

constexpr wchar_t kApplicationSource[] = LR"(forward
global type NAME from application
end type
global transaction sqlca
global dynamicdescriptionarea sqlda
global dynamicstagingarea sqlsa
global error error
global message message
end forward

global type NAME from application
string appname = "NAME"
end type
global NAME NAME

on NAME.create
appname="NAME"
message=create message
sqlca=create transaction
sqlda=create dynamicdescriptionarea
sqlsa=create dynamicstagingarea
error=create error
end on

on NAME.destroy
destroy(sqlca)
destroy(sqlda)
destroy(sqlsa)
destroy(error)
destroy(message)
end on
)";

constexpr uint32_t kSettingsVersion = 1;
constexpr uint32_t kWindowTextColor = 0x02000000;
constexpr uint32_t kWindowColor = 0x40000000;
constexpr AppFont kDefaultFont{-10, FW_NORMAL, 0, 0, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, L"Tahoma"};
static_assert(sizeof(AppFont) == 74 && sizeof(AppRichText) == 1032);

std::wstring SettingsEntry(const wchar_t* application)
{
    return std::wstring(application) + L".inf";
}

std::string PackSettings(const AppRecord& record)
{
    ByteWriter writer;
    writer.Put(kSettingsVersion);
    writer.PutText(record.icon);
    for (const AppFont& font : record.fonts)
        writer.Put(font);
    writer.Put(record.textColor);
    writer.Put(record.backColor);
    writer.Put(record.richText);
    return writer.Bytes();
}

bool UnpackSettings(std::string_view bytes, AppRecord& record)
{
    ByteReader reader(bytes);
    if (reader.Get<uint32_t>() != kSettingsVersion)
        return false;
    CopyText(record.icon, reader.GetText());
    for (AppFont& font : record.fonts) {
        font = reader.Get<AppFont>();
        font.face[LF_FACESIZE - 1] = 0;
    }
    record.textColor = reader.Get<uint32_t>();
    record.backColor = reader.Get<uint32_t>();
    record.richText = reader.Get<AppRichText>();
    for (auto& text : record.richText.texts)
        *std::rbegin(text) = 0;
    return !reader.Failed();
}

void ResetSettings(AppRecord& record)
{
    record.icon[0] = 0;
    std::ranges::fill(record.fonts, kDefaultFont);
    record.textColor = kWindowTextColor;
    record.backColor = kWindowColor;
    record.richText = {};
}

// The reporting and designer variants work on a library that need not hold an application object.
bool HasApplicationObject(const Library& library, const std::wstring& name)
{
    return library.Has(name + L".sra") || library.Has(name + L".apl");
}

bool HoldsApplication(RuntimeContext* context, const std::wstring& name, const std::wstring& path, bool quiet)
{
    const Library library(path, LibMode::Read);
    if (library && (!context->InMode(mode::Ide) || HasApplicationObject(library, name)))
        return true;
    if (!quiet && library)
        ShowSiteError(text::NoSuchApplication, path, name);
    else if (!quiet)
        ShowSiteError(text::LibraryUnusable, path, DescribeLibStatus(library.Status()));
    return false;
}

// After Save As in the application painter, the target follows the new object.
void RememberApplication(RuntimeContext* context, const std::wstring& name, const std::wstring& library)
{
    const Key store = TargetStore(context);
    const std::wstring folder = TargetFolder(context);
    if (!store) {
        shr_ProfilePutString(L"Application", L"DefLib", library.c_str());
    } else if (!EqualsNoCase(store.Text(L"appname").value_or(L""), name)
               || !EqualsNoCase(MakeAbsolute(store.Text(L"applib").value_or(L""), folder), library)) {
        store.SetText(L"appname", name);
        store.SetText(L"applib", MakeRelative(library, folder));
        FlushTargetStore(context);
    }
}

} // namespace

HRESULT dev_ApplicationOpen(RuntimeContext* context, const wchar_t* name, const wchar_t* library,
                            const wchar_t* libraryList, BOOL quiet, Migration)
{
    // Copies, because the callers may pass the fields of the record that is replaced.
    const std::wstring application = name && *name ? name : L"default";
    const std::wstring stored = library ? library : ReadProfileText(L"Application", L"DefLib");
    const std::wstring path = stored.empty() ? stored : FullPath(stored);
    if (!context->session || !HoldsApplication(context, application, path, quiet))
        return kTargetBadLibrary;
    // A variant's library without the application gets it, so that its forms and windows have the application's
    // transaction and the other global objects to run on; a library that cannot be written opens without it.
    if (!context->InMode(mode::Ide) && !HasApplicationObject(Library(path, LibMode::Read), application))
        (void)dev_ApplicationCreate(application.c_str(), path.c_str());

    SetSessionLibraries(context, libraryList ? libraryList : TargetStore(context).Text(L"liblist").value_or(L""), path);
    // An application whose source is broken still opens, or nobody could repair it.
    vm_ApplicationSet(context->session, path.c_str(), application.c_str());

    if (!context->appRecord)
        context->appRecord = static_cast<AppRecord*>(shr_MemAlloc(context->heap, sizeof(AppRecord)));
    AppRecord& record = *context->appRecord;
    CopyText(record.name, application);
    CopyText(record.library, path);
    record.classHandle = context->session->applicationClass.Pack();
    dev_AppLoadInfo(context, record.name, record.library, &record);
    RememberApplication(context, application, path);
    // The variants have no workspaces to go back to, so they list the applications.
    if (context->InMode(mode::ReportingOrDesigner))
        if (IKZ_ShellSite* site = shr_GetShellSite())
            site->AddApplicationToRecent(context);
    return S_OK;
}

LibStatus dev_ApplicationCreate(const wchar_t* name, const wchar_t* library)
{
    if (const LibStatus created = shr_LibCreate(nullptr, library, nullptr);
        created != LibStatus::Ok && created != LibStatus::Exists)
        return created;

    Library file(library, LibMode::Write);
    const std::wstring entry = std::wstring(name) + L".sra";
    if (file.Has(entry))
        return LibStatus::Exists;
    file.WriteSource(entry, ReplaceAll(ReplaceAll(kApplicationSource, L"\n", L"\r\n"), L"NAME", name));
    return file.Commit();
}

HRESULT dev_AppLoadInfo(RuntimeContext*, const wchar_t* name, const wchar_t* library, AppRecord* record)
{
    std::string bytes;
    const LibStatus status = Library(library, LibMode::Read).Read(SettingsEntry(name), bytes);
    if (status == LibStatus::Ok && UnpackSettings(bytes, *record))
        return S_OK;
    ResetSettings(*record);
    return status == LibStatus::NoEntry ? S_OK : E_FAIL;
}

HRESULT dev_AppStoreInfo(RuntimeContext*, const AppRecord* record)
{
    Library library(record->library, LibMode::Write);
    library.Write(SettingsEntry(record->name), PackSettings(*record));
    return library.Commit() == LibStatus::Ok ? S_OK : E_FAIL;
}

void dev_ContextEnd(RuntimeContext* context)
{
    shr_MemFree(context->heap, std::exchange(context->appRecord, nullptr));
}

} // namespace kz
