/*
 * Times work on a library of 5,000 generated functions: import, full rebuild, listing, export, and
 * a rebuild after one change. GeneratedTarget owns the session and a library file in a scratch
 * folder, and its constructor leaves the application as the library's sole entry. ImportAll has to
 * come before the other steps, which count on its objects. A target of half the size is measured
 * first, to show how the cost grows.
 */
#include "support/text.h"
#include "tests/harness/benchmark.h"
#include "tests/libaccess/kelp.h"

#include <psapi.h>

namespace kz::test {
namespace {

constexpr wchar_t kApplication[] = L"global type big from application\r\nend type\r\nglobal big big\r\n";

// A function of a hundred lines. Every tenth stands alone, and the others call it.
std::wstring FunctionSource(int number, int variant = 0)
{
    // The header is used twice, as the prototype and as the start of the body. The variant is the
    // starting value of total, so two variants of a function differ in source but not in
    // signature.
    const std::wstring header = Format(L"global function long f_%d (long a)", number);
    std::wstring source =
        Format(L"global type f_%d from function_object\r\nend type\r\n\r\nforward prototypes\r\n%s\r\n"
               L"end prototypes\r\n\r\n%s;long total = %d\r\n",
               number, header, header, variant);
    // Eight lines come before these 90 and two after, which makes 100 a function and 500,000 for
    // 5,000 of them.
    for (int line = 0; line < 90; ++line)
        source += Format(L"if a > %d then total = total + a * %d\r\n", line, line);
    // Function 37 calls f_30, as 37 / 10 * 10 is 30 in whole numbers, while f_30 itself calls
    // nothing. No chain of calls is therefore longer than one step.
    return source + (number % 10 ? Format(L"return total + f_%d(a)", number / 10 * 10) : L"return total")
           + L"\r\nend function\r\n";
}

class GeneratedTarget {
public:
    explicit GeneratedTarget(int objects) : m_objects(objects)
    {
        // The application cannot be made current before it is in the library. The first Open
        // therefore goes without one, Import adds it, and the second Open starts a new session
        // that names it.
        Open(nullptr);
        Import(L"big", KZKELP_APPLICATION, kApplication);
        Open(L"big");
    }
    ~GeneratedTarget() { KELP(SessionClose)(m_session); }

    void ImportAll() const
    {
        Texts names, sources;
        std::vector<const void*> data;
        std::vector<int> sizes;
        for (int i = 0; i < m_objects; ++i) {
            names.push_back(Format(L"f_%d", i));
            data.push_back(sources.emplace_back(FunctionSource(i)).data());
            // The size is in bytes and leaves out the terminator: 3,700 characters are passed as
            // 7,400.
            sizes.push_back(static_cast<int>(sources.back().size() * sizeof(wchar_t)));
        }
        // The functions go in as parallel arrays of m_objects elements. Those built within the
        // call are temporaries, which last until the whole expression has ended, so their pointers
        // hold for the call.
        ASSERT_EQ(KELP(CompileEntryImportList)(
                      m_session, std::vector(m_objects, m_library.c_str()).data(), Pointers(names).data(),
                      std::vector<int>(m_objects, KZKELP_FUNCTION).data(), std::vector<KZKELP_Text>(m_objects).data(),
                      data.data(), sizes.data(), m_objects, nullptr, nullptr),
                  0);
    }

    void Import(const wchar_t* name, int type, const std::wstring& source) const
    {
        ASSERT_EQ(KELP(CompileEntryImport)(m_session, m_library.c_str(), name, type, nullptr, source.data(),
                                           static_cast<int>(source.size() * sizeof(wchar_t)), nullptr, nullptr),
                  0);
    }

    void List() const
    {
        Texts names;
        KELP(LibraryDirectory)
        (m_session, m_library.c_str(), nullptr, 0, Collect<&KZKELP_EntryRecord::Name, KZKELP_EntryRecord>, &names);
        // The application is listed beside the functions, so 5,000 objects give 5,001 names.
        ASSERT_EQ(names.size(), m_objects + 1u);
    }

    void ExportAll() const
    {
        // A source has fewer than 4,000 characters, so it fits even at two bytes each.
        char buffer[20'000];
        for (int i = 0; i < m_objects; ++i)
            ASSERT_EQ(KELP(LibraryEntryExport)(m_session, m_library.c_str(), Format(L"f_%d", i).c_str(),
                                               KZKELP_FUNCTION, buffer, sizeof buffer),
                      0);
    }

    void Rebuild(int type) const { ASSERT_EQ(KELP(ApplicationRebuild)(m_session, type, nullptr, nullptr), 0); }

private:
    void Open(const wchar_t* application)
    {
        const wchar_t* library = m_library.c_str();
        // The new session is opened and stored first, and the one it replaces is closed after
        // that. On the first call the old value is null.
        KELP(SessionClose)(std::exchange(m_session, KELP(SessionOpen)()));
        KELP(LibraryCreate)(m_session, library, L"");
        KELP(SessionSetLibraryList)(m_session, &library, 1);
        ASSERT_EQ(KELP(SessionSetCurrentAppl)(m_session, application ? library : nullptr, application), 0);
    }

    const int m_objects;
    const ScratchFolder m_folder;
    // Built from the folder's path, so it has to be declared after m_folder, as members are
    // initialised in the order of their declaration.
    const std::wstring m_library = m_folder.Path(L"big.kzl");
    KZKELP_Session* m_session = nullptr;
};

double SecondsToImportAndRebuild(int objects)
{
    const GeneratedTarget target(objects);
    return MedianSeconds(1, [&] {
        target.ImportAll();
        target.Rebuild(KZKELP_REBUILD_FULL);
    });
}

TEST(LibraryAccess, FiveThousandObjects)
{
    // Import and rebuild are timed as one here and apart below, which is why the two are added
    // before the comparison.
    const double half = SecondsToImportAndRebuild(2500);
    const GeneratedTarget target(5000);
    const double import = MedianSeconds(1, [&] { target.ImportAll(); });
    const double rebuild = MedianSeconds(1, [&] { target.Rebuild(KZKELP_REBUILD_FULL); });
    ReportAtMost("Import 5,000 objects of 500,000 lines", import, 30, "s");
    ReportAtMost("Rebuild them in full", rebuild, 10, "s");
    // A cost in proportion to the objects gives 2: 20 s and 5 s against 12.5 s. The bound of 2.3
    // leaves some room, while a quadratic cost would come near 4.
    ReportAtMost("Import and rebuild twice the objects", (import + rebuild) / half, 2.3, "times");
    ReportAtMost("List them", MedianSeconds(5, [&] { target.List(); }), 0.2, "s");
    ReportAtMost("Export them", MedianSeconds(3, [&] { target.ExportAll(); }), 2, "s");

    int variant = 0;
    // The functions f_1 to f_9 call f_0, so the change touches something others depend on. The
    // growing variant makes the source differ from the stored one before each run.
    const auto change = [&] { target.Import(L"f_0", KZKELP_FUNCTION, FunctionSource(0, ++variant)); };
    ReportAtMost("Rebuild them after one change",
                 MedianSeconds(
                     3, [&] { target.Rebuild(KZKELP_REBUILD_INCREMENTAL); }, change),
                 0.5, "s");

    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    // The peak covers the whole life of the process, so the target of half the size and tests run
    // earlier count as well.
    ReportAtMost("Peak memory for all that", memory.PeakWorkingSetSize / 1e6, 500, "MB");
}

} // namespace
} // namespace kz::test
