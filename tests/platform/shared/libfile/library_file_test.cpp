/*
 * Tests library files both through the Library class and through the shr_Lib calls on paths and
 * handles. Each test starts from a fresh a.kzl; Store puts one entry into it as one commit, and
 * Load reads one back after shr_Shutdown. No test holds a library open across shr_Shutdown, and a
 * new test should keep to that. The later tests damage the file's bytes or kill writing processes,
 * and check what can still be read.
 */
#include "support/library.h"
#include "support/path.h"
#include "support/text.h"
#include "tests/harness/scratch.h"
#include "tests/harness/wait.h"

#include <random>

namespace kz::test {
namespace {

class LibraryFiles : public testing::Test {
protected:
    // An ASSERT that fails here also keeps the test body from running. The comment about belongs
    // to the library itself and is read back with shr_LibGetComment.
    void SetUp() override { ASSERT_EQ(shr_LibCreate(nullptr, m_path.c_str(), L"about"), LibStatus::Ok); }

    // Makes one commit for each call, so two calls give two states of the file, which the damage
    // tests rely on. The writer closes on return, so the next one is not refused as Busy. A null
    // comment leaves the comment that the entry already has.
    void Store(const std::wstring& name, const std::string& bytes, const wchar_t* comment = nullptr)
    {
        Library library(m_path, LibMode::Write);
        library.Write(name, bytes, comment);
        ASSERT_EQ(library.Commit(), LibStatus::Ok);
    }

    std::string Load(const std::wstring& name)
    {
        shr_Shutdown();
        std::string bytes;
        // An EXPECT, since ASSERT works only in functions that return void. After a failed read
        // the test goes on with whatever bytes holds.
        EXPECT_EQ(Library(m_path, LibMode::Read).Read(name, bytes), LibStatus::Ok);
        return bytes;
    }

    // Must stay above m_path, which is built from it: members are initialized in the order of
    // their declaration.
    const ScratchFolder m_folder;
    const std::wstring m_path = m_folder.Path(L"a.kzl");
};

TEST_F(LibraryFiles, EntriesKeepDataAndCommentAndAreListedByPattern)
{
    Store(L"w_b.srw", "old", L"comment");
    // Names are matched without regard to case, so this replaces the data of w_b.srw and adds no
    // second entry.
    Store(L"W_B.SRW", "new");
    Store(L"w_a.srw", "");
    Store(L"w_a.win", "compiled");
    EXPECT_EQ(Load(L"w_b.srw"), "new");

    const Library library(m_path, LibMode::Read);
    // The pattern takes the endings sru, srv and srw, which leaves out w_a.win. The entries come
    // sorted by name: w_a.srw is first although it was stored later.
    const auto entries = library.Entries(L"^.*\\.sr[u-w]$");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, L"w_a.srw");
    EXPECT_EQ(entries[1].comment, L"comment");
    // The reserved fields start at 1, so the zeros expected below can only come from the call.
    LibCommentRecord comment{{1, 1}, nullptr};
    ASSERT_EQ(shr_LibGetComment(library.Get(), &comment), LibStatus::Ok);
    EXPECT_EQ(std::tuple(comment.reserved[0], comment.reserved[1], std::wstring(comment.text)),
              std::tuple(0u, 0u, std::wstring(L"about")));
    // Creating a library over an existing one is refused, so its entries cannot be lost that way.
    EXPECT_EQ(shr_LibCreate(nullptr, m_path.c_str(), nullptr), LibStatus::Exists);
}

TEST_F(LibraryFiles, DirectoryRecordsHoldCommentTimeSizeAndName)
{
    // Longer than a directory record reports: of the 300 characters, 255 arrive in the listing.
    const std::wstring longComment(300, L'c');
    Store(L"w_a.srw", "source", longComment.c_str());
    Store(L"w_a.win", "compiled!", L"short");
    const Library library(m_path, LibMode::Read);

    std::vector<std::wstring> listed;
    // A lambda without captures, so it converts to the plain callback pointer. The vector to fill
    // travels through the void pointer instead.
    const LibDirCallback collect = [](const LibDirRecord* entry, void* to) {
        static_cast<std::vector<std::wstring>*>(to)->push_back(
            Format(L"%s %u %u", entry->name, entry->size, static_cast<unsigned>(wcslen(entry->comment))));
    };
    EXPECT_EQ(shr_LibDirEnumEx(library.Get(), L"^.*$", collect, &listed), LibStatus::Ok);
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"w_a.srw 6 255", L"w_a.win 9 5"}));

    LibDirRecord record{};
    LibEntryInfo info{};
    // Asked for in capitals, the entry is still reported under the spelling it was stored with.
    ASSERT_EQ(shr_LibEntryGetDirInfo(library.Get(), L"W_A.WIN", &record), LibStatus::Ok);
    ASSERT_EQ(shr_LibEntryGetInfo(library.Get(), L"w_a.win", &info), LibStatus::Ok);
    EXPECT_EQ(std::tuple(std::wstring(record.name), std::wstring(record.comment), record.time),
              std::tuple(std::wstring(L"w_a.win"), std::wstring(L"short"), info.time));
    EXPECT_EQ(shr_LibEntryGetDirInfo(library.Get(), L"w_b.win", &record), LibStatus::NoEntry);
}

TEST_F(LibraryFiles, ACopiedOrMovedEntryKeepsItsCommentAndOnlyAMoveLeavesItsLibrary)
{
    Store(L"w_a.srw", "source", L"comment");
    const std::wstring other = m_folder.Path(L"b.kzl");
    ASSERT_EQ(shr_LibCreate(nullptr, other.c_str(), nullptr), LibStatus::Ok);
    // Asks in capitals for an entry stored in small letters. The answer is 1 or 0, not a
    // LibStatus.
    const auto holds = [&](const std::wstring& library) {
        return shr_LibPathHasEntry(nullptr, L"W_A.SRW", library.c_str());
    };

    EXPECT_EQ(shr_LibEntryCopy(nullptr, L"w_a.srw", 0, m_path.c_str(), other.c_str()), LibStatus::Ok);
    EXPECT_EQ(std::pair(holds(m_path), holds(other)), std::pair(1, 1)) << "a copy stays in its own library";
    // Deleting and creating the library again gives an empty one, so the move further down cannot
    // pass on the strength of the copy made above.
    ASSERT_EQ(shr_LibDelete(nullptr, other.c_str()), LibStatus::Ok);
    ASSERT_EQ(shr_LibCreate(nullptr, other.c_str(), nullptr), LibStatus::Ok);
    EXPECT_EQ(holds(other), 0);

    // Source and target are the same library here. A move that wrote the entry and then deleted
    // its source would lose it, so the data is read back each time.
    for (const auto transfer : {shr_LibEntryCopy, shr_LibEntryMove}) {
        EXPECT_EQ(transfer(nullptr, L"w_a.srw", 0, m_path.c_str(), m_path.c_str()), LibStatus::Ok);
        EXPECT_EQ(Load(L"w_a.srw"), "source");
    }
    EXPECT_EQ(shr_LibEntryMove(nullptr, L"w_a.srw", 0, m_path.c_str(), other.c_str()), LibStatus::Ok);
    EXPECT_EQ(std::pair(holds(m_path), holds(other)), std::pair(0, 1));
    const auto moved = Library(other, LibMode::Read).Entries();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(std::pair(moved[0].name, moved[0].comment),
              std::pair(std::wstring(L"w_a.srw"), std::wstring(L"comment")));
    // The entry has left m_path, so both calls must report that, even though the target holds an
    // entry of this name.
    for (const auto transfer : {shr_LibEntryCopy, shr_LibEntryMove})
        EXPECT_EQ(transfer(nullptr, L"w_a.srw", 0, m_path.c_str(), other.c_str()), LibStatus::NoEntry);
    // A library that does not exist counts as one without the entry.
    EXPECT_EQ(shr_LibPathHasEntry(nullptr, L"w_a.srw", m_folder.Path(L"none.kzl").c_str()), 0);
}

// An entry is read and written in pieces through the one entry that its handle has open.
TEST_F(LibraryFiles, AnOpenEntryIsReadAndWrittenInPieces)
{
    // At 24 bytes this is longer than the 8 written next, so a tail left over from the old data
    // would show in the size.
    Store(L"w_a.srw", "an older and longer text", L"kept");
    {
        LibraryFile* file = shr_LibOpen(nullptr, m_path.c_str(), LibMode::Write, 0);
        ASSERT_TRUE(file);
        ASSERT_EQ(shr_LibEntryOpen(file, L"w_a.srw", LibMode::Write, nullptr), LibStatus::Ok);
        // The second open is refused while the first stays usable: the writes that follow still go
        // to w_a.srw.
        EXPECT_EQ(shr_LibEntryOpen(file, L"w_b.srw", LibMode::Write, nullptr), LibStatus::Busy) << "one at a time";
        // Returns the number of bytes taken, and the next write goes on behind them.
        EXPECT_EQ(shr_LibEntryWrite(file, "new ", 4), 4u);
        EXPECT_EQ(shr_LibEntryWrite(file, "text", 4), 4u);
        EXPECT_EQ(shr_LibEntryClose(file), LibStatus::Ok);
        const LibCommentRecord comment{{0, 0}, L"given"};
        ASSERT_EQ(shr_LibEntryOpen(file, L"w_b.srw", LibMode::Write, &comment), LibStatus::Ok);
        EXPECT_EQ(shr_LibEntryWrite(file, "left open", 9), 9u);
        // The open entry is finished and kept, not dropped: its 9 bytes and its comment are found
        // again below.
        EXPECT_EQ(shr_LibClose(file), LibStatus::Ok) << "closing the library closes the entry";
    }
    shr_Shutdown();
    LibraryFile* file = shr_LibOpen(nullptr, m_path.c_str(), LibMode::Read, 0);
    ASSERT_TRUE(file);
    std::vector<std::wstring> listed;
    shr_LibDirEnum(
        file, L"^.*$",
        [](const LibDirEntry* entry, void* to) {
            static_cast<std::vector<std::wstring>*>(to)->push_back(Format(L"%s %u", entry->name, entry->size));
        },
        &listed);
    // The pieces of 4 and 4 bytes make one entry of 8.
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"w_a.srw 8", L"w_b.srw 9"}));
    LibDirRecord record{};
    ASSERT_EQ(shr_LibEntryGetDirInfo(file, L"w_a.srw", &record), LibStatus::Ok);
    // The entry was opened for writing with no comment record, which keeps the old comment.
    EXPECT_STREQ(record.comment, L"kept");
    ASSERT_EQ(shr_LibEntryGetDirInfo(file, L"w_b.srw", &record), LibStatus::Ok);
    EXPECT_STREQ(record.comment, L"given");

    // The library was opened for reading, and that limits how its entries may be opened.
    EXPECT_EQ(shr_LibEntryOpen(file, L"w_a.srw", LibMode::Write, nullptr), LibStatus::ReadOnly);
    EXPECT_EQ(shr_LibEntryOpen(file, L"w_none.srw", LibMode::Read, nullptr), LibStatus::NoEntry);
    ASSERT_EQ(shr_LibEntryOpen(file, L"W_A.SRW", LibMode::Read, nullptr), LibStatus::Ok);
    char piece[5] = {};
    EXPECT_EQ(shr_LibEntryWrite(file, "x", 1), 0u) << "opened for reading";
    // The refused write has not moved the position: the 8 bytes of new text are read as 5, then 3,
    // then 0 at the end.
    EXPECT_EQ(shr_LibEntryRead(file, piece, 5), 5u);
    EXPECT_EQ(std::string(piece, 5), "new t");
    EXPECT_EQ(shr_LibEntryRead(file, piece, 5), 3u) << "the rest";
    EXPECT_EQ(shr_LibEntryRead(file, piece, 5), 0u);
    EXPECT_EQ(shr_LibEntryClose(file), LibStatus::Ok);
    EXPECT_EQ(shr_LibEntryRead(file, piece, 5), 0u) << "nothing open";
    shr_LibClose(file);
}

// One text is read into again and again, so each read must replace all of what the last one left.
TEST_F(LibraryFiles, ASourceReadReplacesTheWholeText)
{
    // Stored bytes are UTF-16 with the low byte first. The lengths are given because a string
    // built from the bare literal would end at its first zero byte.
    const struct {
        std::string stored;
        std::wstring read;
    } cases[] = {
        {std::string("a\0b\0c\0", 6), L"abc"},
        {std::string("a\0b\0c", 5), L"ab"},    // an odd last byte is no character
        {std::string("a\0\0\0\0\0", 6), L"a"}, // padding after the text
        {"", L""},
    };
    // Declared outside the loop, so each case starts with the text of the one before. The last one
    // must turn a into an empty text.
    std::wstring text = L"what an earlier and longer read left behind";
    for (const auto& [stored, read] : cases) {
        Store(L"f.srf", stored);
        shr_Shutdown();
        EXPECT_EQ(Library(m_path, LibMode::Read).ReadSource(L"f.srf", text), LibStatus::Ok);
        EXPECT_EQ(text, read);
    }
    EXPECT_EQ(Library(m_path, LibMode::Read).ReadSource(L"none.srf", text), LibStatus::NoEntry);
}

TEST_F(LibraryFiles, OnlyACommitIsSeenAndAReaderKeepsItsState)
{
    Store(L"a.srw", "first");
    // The writer goes away without a Commit, so the deletion is dropped and the reader opened next
    // still finds the entry.
    Library(m_path, LibMode::Write).Delete(L"a.srw");
    const Library reader(m_path, LibMode::Read);
    // Twenty commits of 50,000 bytes pile up a million bytes while the reader is open. The space
    // of first must not be used again or cut off as long as that reader can ask for it.
    for (int round = 0; round < 20; ++round)
        Store(L"a.srw", std::string(50'000, 'x'));

    std::string bytes;
    EXPECT_EQ(reader.Read(L"a.srw", bytes), LibStatus::Ok);
    EXPECT_EQ(bytes, "first");
}

TEST_F(LibraryFiles, SecondWriterAndReadOnlyFileAreRefused)
{
    {
        // Lives only in this block. Were it still open below, the last check would get Busy
        // instead of ReadOnly.
        const Library first(m_path, LibMode::Write);
        EXPECT_EQ(Library(m_path, LibMode::Write).Status(), LibStatus::Busy);
    }
    SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(Library(m_path, LibMode::Write).Status(), LibStatus::ReadOnly);
}

// A recorded revision is read back only through a clear: Ok while one is kept, NoEntry once it is gone.
TEST_F(LibraryFiles, RevisionsAreKeptWithTheirEntries)
{
    Store(L"w_a.srw", "a");
    Store(L"w_b.srw", "b");
    const wchar_t* path = m_path.c_str();
    EXPECT_EQ(shr_LibEntryClearRevision(nullptr, path, L"w_a.srw"), LibStatus::NoEntry) << "none recorded yet";
    // A revision needs an entry to belong to, and none is created for it.
    EXPECT_EQ(shr_LibEntrySetRevision(nullptr, path, L"w_none.srw", L"7"), LibStatus::NoEntry);
    ASSERT_EQ(shr_LibEntrySetRevision(nullptr, path, L"w_a.srw", L"7"), LibStatus::Ok);
    // Through a new write of the entry and a directory made into one record again.
    Store(L"W_A.SRW", "a2");
    // The lengths run from 0 to 39, so the last commit leaves the 39 letters that the end of the
    // test expects.
    for (int round = 0; round < 40; ++round)
        Store(L"w_b.srw", std::string(round, 'b'));
    shr_Shutdown();
    EXPECT_EQ(Load(L"w_a.srw"), "a2");
    EXPECT_EQ(shr_LibEntryClearRevision(nullptr, path, L"w_b.srw"), LibStatus::NoEntry) << "only its own entry has one";
    EXPECT_EQ(shr_LibEntryClearRevision(nullptr, path, L"w_a.srw"), LibStatus::Ok);
    shr_Shutdown();
    // The first clear removed the revision, and after the shutdown it is still gone, so a clear is
    // stored in the file as well.
    EXPECT_EQ(shr_LibEntryClearRevision(nullptr, path, L"w_a.srw"), LibStatus::NoEntry);
    EXPECT_EQ(Load(L"w_b.srw"), std::string(39, 'b'));
}

TEST_F(LibraryFiles, DeadSpaceIsReclaimed)
{
    Store(L"kept.srw", "kept");
    // A hundred rounds of 20,000 bytes and a hundred of 10 write 2,001,000 bytes in all, of which
    // 10 stay in use beside the 4 of kept.srw.
    for (int round = 0; round < 200; ++round)
        Store(L"a.srw", std::string(round < 100 ? 20'000 : 10, static_cast<char>(round)));
    // Far below what was written, but with room for some dead space: the file need not be compact
    // after each commit.
    EXPECT_LT(m_folder.Read(L"a.kzl").size(), 120'000u);
    EXPECT_EQ(Load(L"kept.srw"), "kept");
    EXPECT_EQ(Load(L"a.srw"), std::string(10, static_cast<char>(199)));
}

TEST_F(LibraryFiles, DamageIsReportedAndNeverGivesOtherData)
{
    Store(L"a.srw", "old");
    // A second commit, so that there is an older state to fall back to.
    Store(L"a.srw", "the data");
    const std::string sound = m_folder.Read(L"a.kzl");
    // Tries every byte of the file twice: once with its top bit flipped and once with the file cut
    // off just before it. At 0 the cut leaves an empty file.
    for (size_t at = 0; at < sound.size(); ++at) {
        std::string flipped = sound;
        flipped[at] ^= 0x80;
        for (const std::string& damaged : {flipped, sound.substr(0, at)}) {
            shr_Shutdown();
            std::string bytes;
            // The damaged copy goes to b.kzl, so a.kzl stays as it was. Any other status fails the
            // test, NoEntry among them: damage must not look like an entry that was never there.
            const LibStatus status = Library(m_folder.Write(L"b.kzl", damaged), LibMode::Read).Read(L"a.srw", bytes);
            // A damaged commit falls back to the one before it.
            EXPECT_TRUE(status == LibStatus::Damaged
                        || (status == LibStatus::Ok && (bytes == "the data" || bytes == "old")))
                << at;
        }
    }
}

TEST_F(LibraryFiles, OneDamagedPlaceLosesOnlyWhatItHeld)
{
    // Three commits, so each entry has a directory record of its own that can be damaged alone.
    Store(L"a.srw", "first");
    Store(L"b.srw", "second");
    Store(L"c.srw", "third");
    const std::string sound = m_folder.Read(L"a.kzl");
    // Gives the offset of the first match, or npos, which is checked before it is used as an
    // index.
    const auto at = [&](const std::string& text) { return sound.find(text); };
    // A name as the bytes it has in the file: five characters of two bytes make 10.
    const auto name = [](const wchar_t* text) { return std::string(reinterpret_cast<const char*>(text), 10); };
    struct Case {
        const char* what;
        size_t damaged;
        std::map<std::wstring, LibStatus> reads;
    };
    constexpr LibStatus ok = LibStatus::Ok;
    // A damaged record hides its entry, so the read says NoEntry. Damaged data leaves the entry
    // known, so the read says Damaged.
    const Case cases[] = {
        {"an older record", at(name(L"b.srw")), {{L"a.srw", ok}, {L"b.srw", LibStatus::NoEntry}, {L"c.srw", ok}}},
        {"the newest record", at(name(L"c.srw")), {{L"a.srw", ok}, {L"b.srw", ok}, {L"c.srw", LibStatus::NoEntry}}},
        {"one entry's data", at("second"), {{L"a.srw", ok}, {L"b.srw", LibStatus::Damaged}, {L"c.srw", ok}}},
    };
    for (const Case& test : cases) {
        ASSERT_NE(test.damaged, sound.npos) << test.what;
        std::string damaged = sound;
        // Flips one bit of the first byte found: the s of second, 0x73, becomes 0x33.
        damaged[test.damaged] ^= 0x40;
        m_folder.Write(L"a.kzl", damaged);
        shr_Shutdown();
        const Library library(m_path, LibMode::Read);
        for (const auto& [entry, expected] : test.reads) {
            std::string bytes;
            EXPECT_EQ(library.Read(entry, bytes), expected)
                << test.what << ' ' << std::string(entry.begin(), entry.end());
        }
        // True for the first two cases. In the third, b.srw reads as Damaged, which means that its
        // record was still readable.
        const bool recordDamaged = test.reads.at(L"a.srw") == ok && test.reads.at(L"b.srw") != LibStatus::Damaged;
        // A writer is turned away while a record is damaged, but may open the library when only an
        // entry's data is.
        EXPECT_EQ(Library(m_path, LibMode::Write).Status(), recordDamaged ? LibStatus::Damaged : ok) << test.what;
        // Neither the reads nor the attempt to open for writing may repair or otherwise change the
        // file.
        EXPECT_EQ(m_folder.Read(L"a.kzl"), damaged) << test.what;
    }
}

// library_writer.exe stores the same bytes in two entries, over and over. Two of them run at once.
TEST_F(LibraryFiles, KilledWritersLeaveAWholeCommit)
{
    // Both entries start out equal, since the test compares them after each round.
    Store(L"a.srw", "start");
    Store(L"a.win", "start");
    // The fixed seed gives the same waits of 0 to 39 ms on every run, though where a writer stands
    // at the kill still varies.
    std::mt19937 random(1);
    for (int round = 0; round < 12; ++round) {
        const std::string before = Load(L"a.srw");
        std::vector<UniqueHandle> writers;
        for (int writer = 0; writer < 2; ++writer)
            writers.push_back(StartProgram(L"library_writer.exe a.kzl", m_folder.Path()));
        // Without this wait the kill could come before either writer had committed anything, and
        // the round would prove nothing.
        WaitFor(L"a commit", [&] { return Load(L"a.srw") != before; });
        // The moment of the kill.
        Sleep(random() % 40);
        for (const UniqueHandle& writer : writers) {
            // TerminateProcess returns before the process has ended. The wait that follows makes
            // sure that no writer changes the file between the two loads below.
            TerminateProcess(writer.get(), 1);
            WaitForSingleObject(writer.get(), INFINITE);
        }
        // Not EXPECT_EQ, which would print both texts of more than 30,000 characters on a failure.
        EXPECT_TRUE(Load(L"a.srw") == Load(L"a.win"));
    }
}

} // namespace
} // namespace kz::test
