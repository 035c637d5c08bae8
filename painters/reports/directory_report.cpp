// The directory of one library: a section for each kind of object, its entries in name order with their date, time,
// size and comment.

#include "kz/painters/reports.h"
#include "kz/runtime/session.h"
#include "kz/runtime/system_types.h"
#include "kz/shared/library_file.h"
#include "kz/shared/memory.h"
#include "painters/reports/report_kinds.h"
#include "painters/surface/runtime_owners.h"
#include "support/text.h"

#include <algorithm>
#include <vector>

namespace kz {
namespace {

// Prints a library's contents in two passes. The first asks the session for the object names of a
// kind and looks them up by their compiled entries; the second walks the library's own directory,
// where PW_PrintLibDirEnum collects copies of the names that match kEntrySections. Both end in
// Section, which sorts the names and has Entry read the directory record for name plus extension.
// The open library is shared through m_file, which Print sets before the first Section call, and a
// cancel is noticed between kinds and between entries.
constexpr size_t kCommentPiece = 60;

struct KindSection {
    TypeId kind;
    const wchar_t* name;
    const wchar_t* sourceExtension;
    const wchar_t* compiledExtension;
};

// The order here is the order of the printed sections. The compiled entry supplies date, time and
// size, the source entry the comment: for a window w_main these are w_main.win and w_main.srw.
constexpr KindSection kKindSections[] = {
    {objectkind::Application, L"Application", L".sra", L".apl"},
    {systype::Ravelin, L"Ravelin", L".srd", L".rvo"},
    {objectkind::Function, L"Function", L".srf", L".fun"},
    {objectkind::Menu, L"Menu", L".srm", L".men"},
    {objectkind::Structure, L"Structure", L".srs", L".str"},
    {objectkind::UserObject, L"UserObject", L".sru", L".udo"},
    {systype::RemoteObject, L"Proxy", L".srx", L".xxy"},
    {objectkind::Window, L"Window", L".srw", L".win"},
};

// Entries that are listed by the library's own directory.
struct EntrySection {
    const wchar_t* name;
    const wchar_t* extension;
};

// The directory walk and Print both use this table, and both compare the last four characters of a
// name. An extension added here must therefore be four characters long, dot included.
constexpr EntrySection kEntrySections[] = {
    {L"Data Pipeline", L".srp"},
    {L"Project", L".srj"},
    {L"Query", L".srq"},
};

// Owns the open library, so that an early return from Print on a cancel still closes it. A failed
// open leaves Get returning null, and nothing is closed then.
class LibraryHandle {
public:
    LibraryHandle(Heap* heap, const std::wstring& path) : m_library(shr_LibOpen(heap, path.c_str(), LibMode::Read, 0))
    {
    }
    ~LibraryHandle()
    {
        if (m_library)
            shr_LibClose(m_library);
    }
    // A copy would close the same library a second time.
    LibraryHandle(const LibraryHandle&) = delete;
    LibraryHandle& operator=(const LibraryHandle&) = delete;
    LibraryFile* Get() const { return m_library; }

private:
    LibraryFile* m_library;
};

void FormatStamp(std::uint32_t seconds, std::wstring& date, std::wstring& time)
{
    // Seconds since 1970 become 100-nanosecond ticks since 1601, the FILETIME scale; the two
    // starting points lie 11644473600 seconds apart. A stamp of 0 gives 116444736000000000 ticks,
    // which is midnight UTC on 1 January 1970.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(seconds) + 11644473600ULL) * 10000000ULL;
    const FILETIME universal{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    FILETIME local{};
    SYSTEMTIME parts{};
    FileTimeToLocalFileTime(&universal, &local);
    FileTimeToSystemTime(&local, &parts);
    wchar_t buffer[64] = L"";
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &parts, nullptr, buffer, 64);
    date = buffer;
    // Without this, a failing time call could leave the date text in the buffer and have it
    // printed as the time.
    buffer[0] = 0;
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &parts, L"HH':'mm':'ss", buffer, 64);
    time = buffer;
}

class DirectoryReport {
public:
    DirectoryReport(ReportRun& run, const std::wstring& library) : m_run(run), m_library(library)
    {
        // The date column starts where a name of forty W's would end, measured in the font
        // selected at construction. Time and size follow 1000 and 2000 units to its right.
        m_dateColumn = shr_PrintTextWidth(Job(), std::wstring(40, L'W').c_str());
    }

    void Print()
    {
        m_run.NewPageIfUsed();
        const LibraryHandle library(m_run.Context()->heap, m_library);
        if (!library.Get())
            return;
        // Borrowed from the local handle, so it is valid only while Print runs.
        m_file = library.Get();
        Header();
        for (const KindSection& kind : kKindSections) {
            int count = 0;
            const wchar_t** names = vm_LibraryListObjects(m_run.Session(), kind.kind, &count, m_library.c_str());
            // A null result gives an empty list whatever the count says. The names are copied into
            // strings, so the array can be freed before the section is printed.
            std::vector<std::wstring> list(names, names + (names ? count : 0));
            vm_MemFree(m_run.Session(), names);
            Section(kind.name, list, kind.compiledExtension, kind.sourceExtension);
            if (m_run.Cancelled())
                return;
        }
        std::vector<std::wstring> entries;
        if (ItemList* collected = shr_ListCreate(m_run.Context()->heap, 0)) {
            PrintLibDirNames walk{collected, m_run.Context()};
            shr_LibDirEnum(m_file, L".*", PW_PrintLibDirEnum, &walk);
            // The callback's copies belong to this loop, which frees them as it goes. It has no
            // cancel check, since leaving early would leak the remaining names.
            for (auto* name = static_cast<wchar_t*>(shr_ListFirst(collected)); name;
                 name = static_cast<wchar_t*>(shr_ListNext(collected))) {
                entries.emplace_back(name);
                shr_MemFree(m_run.Context()->heap, name);
            }
            shr_ListDestroy(collected);
        }
        for (const EntrySection& section : kEntrySections) {
            std::vector<std::wstring> names;
            // "load.srp" is listed as "load" under Data Pipeline. An entry named just ".srp"
            // passes the callback but is dropped here, as it would leave an empty name.
            for (const std::wstring& entry : entries)
                if (entry.size() > 4
                    && EqualsNoCase(std::wstring_view(entry).substr(entry.size() - 4), section.extension))
                    names.push_back(entry.substr(0, entry.size() - 4));
            Section(section.name, names, section.extension, nullptr);
        }
    }

private:
    PrintJob* Job() const { return m_run.Job(); }

    void Header()
    {
        m_run.NewPageIfUsed();
        shr_PrintTextAt(Job(), L"Directory Report.", 0, 0, 0);
        const std::wstring page = Format(L"Page:  %i", m_run.PageNumber());
        // Right-aligns the page number: a text 900 units wide on a page of 8000 starts at 7100.
        // The lower bound of 0 keeps a text wider than the page from starting at a negative
        // position.
        shr_PrintTextAt(Job(), page.c_str(), std::max(m_run.PageWidth() - shr_PrintTextWidth(Job(), page.c_str()), 0),
                        0, 0);
        m_run.Text(L"\r\nLibrary: " + m_library + L"\r\n");
        m_run.Text(L"Date:  " + m_run.Date() + L"    Time:  " + m_run.Time() + L"\r\n\r\n");
    }

    void RoomCheck(int lines)
    {
        // Header does not come back through this check, so printing it here cannot recurse.
        if (m_run.RoomCheck(ReportKind::None, lines))
            Header();
    }

    void At(const std::wstring& text, int x) { shr_PrintTextAt(Job(), text.c_str(), x, shr_PrintGetY(Job()), -1); }

    // `sourceExtension` gives the entry that holds the comment; without one it is the listed entry itself.
    void Section(const wchar_t* name, std::vector<std::wstring> names, const wchar_t* suffix,
                 const wchar_t* sourceExtension)
    {
        // In designer mode the section listed by compiled application entries is left out, heading
        // included.
        if (m_run.Context()->InMode(mode::Designer)
            && std::wstring_view(suffix).find(L"apl") != std::wstring_view::npos)
            return;
        if (names.empty())
            return;
        // Sorts by character code, so "Zeta" comes before "alpha". The vector was taken by value,
        // which leaves the caller's list in its own order.
        std::ranges::sort(names);
        RoomCheck(6);
        m_run.Text(L"\r\n\n*----------------------------------*\r\n");
        m_run.Text(std::wstring(name) + L" entries.");
        m_run.Text(L"\r\n*----------------------------------*\r\n");
        At(L"Name", 0);
        At(L"Date", m_dateColumn);
        At(L"Time", m_dateColumn + 1000);
        At(L"Size", m_dateColumn + 2000);
        m_run.Text(L"\r\n");
        for (const std::wstring& entry : names) {
            if (m_run.Cancelled())
                return;
            RoomCheck(2);
            Entry(entry, suffix, sourceExtension);
        }
    }

    void Entry(const std::wstring& name, const wchar_t* suffix, const wchar_t* sourceExtension)
    {
        shr_PrintTextAtColumn(Job(), 0, name.c_str(), 0);
        LibDirRecord info{};
        // When the record can't be read, the name still stands in the list with the other columns
        // blank.
        if (shr_LibEntryGetDirInfo(m_file, (name + suffix).c_str(), &info) == LibStatus::Ok) {
            std::wstring date, time;
            FormatStamp(info.time, date, time);
            At(date, m_dateColumn);
            At(time, m_dateColumn + 1000);
            At(Format(L"(%lu)", static_cast<unsigned long>(info.size)), m_dateColumn + 2000);
            // Starts as the listed entry's record, which serves when there is no source extension.
            // If a source extension is given but its entry can't be read, no comment is printed.
            LibDirRecord source = info;
            if (!sourceExtension
                || shr_LibEntryGetDirInfo(m_file, (name + sourceExtension).c_str(), &source) == LibStatus::Ok)
                Comment(std::wstring(Trim(source.comment)));
        }
        m_run.Text(L"\r\n");
    }

    void Comment(const std::wstring& comment)
    {
        if (comment.empty())
            return;
        m_run.Text(L"\r\n    Comments: ");
        // A comment of 130 characters is printed as pieces of 60, 60 and 10. The cut goes by
        // length alone and may fall inside a word.
        for (size_t at = 0; at < comment.size(); at += kCommentPiece) {
            // Fourteen spaces match the length of "    Comments: ", so later pieces are indented
            // by as many characters as the first.
            if (at > 0)
                m_run.Text(L"\r\n" + std::wstring(14, L' '));
            m_run.Text(comment.substr(at, kCommentPiece));
        }
    }

    ReportRun& m_run;
    std::wstring m_library;
    LibraryFile* m_file = nullptr;
    int m_dateColumn = 0;
};

} // namespace

void PrintDirectoryReport(ReportRun& run, const std::wstring& library)
{
    DirectoryReport(run, library).Print();
}

// Called for the entries of the directory walk, with the PrintLibDirNames record that Print
// passes. Entries that don't belong in kEntrySections are passed over without a trace.
void PW_PrintLibDirEnum(const LibDirEntry* entry, void* names)
{
    auto* walk = static_cast<PrintLibDirNames*>(names);
    if (!entry || !entry->name || !walk || !walk->names)
        return;
    constexpr size_t kNameMax = 259;
    // The cut comes before the extension test, so a longer name is judged by its characters 256 to
    // 259.
    const std::wstring name = std::wstring(entry->name).substr(0, kNameMax);
    if (name.size() < 4)
        return;
    const std::wstring_view extension = std::wstring_view(name).substr(name.size() - 4);
    if (!std::ranges::any_of(kEntrySections,
                             [&](const EntrySection& section) { return EqualsNoCase(extension, section.extension); }))
        return;
    // The copy outlives the callback and comes from the heap that Print later frees it to; if it
    // can't be made, the entry is missing from the report.
    if (wchar_t* copy = shr_StrDup(walk->context ? walk->context->heap : nullptr, name.c_str()))
        shr_ListAppend(walk->names, copy);
}

} // namespace kz
