/*
 * Drives the machine's own PDF and printing tools from a Windows process under Wine and turns what
 * they write into values that a test can compare. Output crosses over in scratch files: a Unix
 * shell writes them under a Unix path, and the Windows side reads the same file through drive Z:.
 * A PrintedPages object remembers which PDF files were there when it was made, so it has to exist
 * before the job is printed; WaitForJob then hands out the later ones. The static readers need
 * only a file's Unix path.
 */
#include "tests/harness/printed_pages.h"

#include "support/encoding.h"
#include "support/file.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/text.h"
#include "tests/harness/wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace kz::test {
namespace {

std::wstring Environment(const wchar_t* name)
{
    return OrEmpty(_wgetenv(name));
}

// A Unix path as the Windows side of Wine reaches it.
std::wstring Reachable(const std::wstring& unixPath)
{
    // "/tmp/a.pdf" becomes "Z:\tmp\a.pdf". Shell command lines take the first form, Windows calls
    // the second.
    return L"Z:" + ReplaceAll(unixPath, L"/", L"\\");
}

// Nothing is escaped, so the text must hold no double quote of its own; the command lines here put
// their paths in single quotes.
std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

std::string ReadWhole(const std::wstring& path)
{
    std::string bytes;
    // A file that cannot be loaded and an empty one look the same to the caller, which
    // RunHostProgram uses to poll for a file that is not there yet.
    if (FAILED(LoadFile(path, bytes)))
        return {};
    return bytes;
}

std::wstring ScratchText()
{
    // The process id keeps test processes apart and the counter keeps calls apart: the second call
    // in process 312 names read-312-2.txt. The file lies beside the KZ_PRINTED folder, not in it.
    static int counter = 0;
    return Environment(L"KZ_PRINTED") + L"/../read-" + std::to_wstring(GetCurrentProcessId()) + L"-"
           + std::to_wstring(++counter) + L".txt";
}

} // namespace

// Gives -1 when the shell cannot be started. After a timeout the program is not stopped, so it may
// still be writing its output.
int RunHostProgram(const std::wstring& commandLine, unsigned timeoutMs)
{
    // Wine does not wait for a program of the machine, so the program's shell leaves its exit code in a file, which
    // appears whole once it is done.
    const std::wstring done = ScratchText();
    // The semicolon lets echo run after a failing command too. The final name comes from a rename
    // within one folder, so the poll below cannot read a half-written number.
    const std::wstring shellLine =
        commandLine + L"; echo $? >'" + done + L".part'; mv '" + done + L".part' '" + done + L"'";
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, hence a string of its own with a writable
    // buffer.
    std::wstring line = L"/bin/sh -c " + Quoted(shellLine);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string code;
    // Even success leaves text, "0" and a line end, so an empty read can only mean that the
    // program is not done. The last read stays in code for atoi, which stops at the line end.
    if (!Eventually([&] { return !(code = ReadWhole(Reachable(done))).empty(); }, timeoutMs))
        return -2;
    DeleteFileW(Reachable(done).c_str());
    return atoi(code.c_str());
}

namespace {

// What a program of the machine writes, given the command line that runs it; a failure is the test's.
std::string OutputOf(const std::wstring& commandLine)
{
    const std::wstring out = ScratchText();
    const int code = RunHostProgram(commandLine + L" >'" + out + L"'");
    // A failing program marks the test as failed but does not end it; the caller still gets
    // whatever text there is, perhaps none.
    EXPECT_EQ(code, 0) << ToUtf8(commandLine);
    std::string text = ReadWhole(Reachable(out));
    DeleteFileW(Reachable(out).c_str());
    return text;
}

} // namespace

PrintedPages::PrintedPages() : m_folder(Environment(L"KZ_PRINTED"))
{
    // Files already in the folder count as seen, so a PDF left by an earlier test is not taken for
    // a new job.
    m_seen = Files();
}

// Gives Unix paths built the same way each time, so they can be compared with m_seen as plain
// strings. The sort makes the order that of the names, not of arrival.
std::vector<std::wstring> PrintedPages::Files() const
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((Reachable(m_folder) + L"\\*.pdf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do
        files.push_back(m_folder + L"/" + found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    std::ranges::sort(files);
    return files;
}

std::wstring PrintedPages::WaitForJob(unsigned timeoutMs)
{
    std::wstring arrived;
    const bool came = Eventually(
        [&] {
            // When several new files are there at once, the first by name is taken; the others
            // stay for the next call and for Unseen.
            for (const std::wstring& file : Files())
                if (std::ranges::find(m_seen, file) == m_seen.end()) {
                    arrived = file;
                    return true;
                }
            return false;
        },
        timeoutMs);
    if (!came)
        return {};
    // CUPS-PDF writes the file in one go once the job is converted; the queue then lets the job go.
    Eventually([] { return QueuedJobs().empty(); }, timeoutMs);
    // Marked only now, so a call that times out changes nothing. The outcome of the wait for the
    // queue is not looked at: the file is given even if jobs remain.
    m_seen.push_back(arrived);
    return arrived;
}

std::vector<std::wstring> PrintedPages::Unseen() const
{
    std::vector<std::wstring> unseen;
    for (const std::wstring& file : Files())
        if (std::ranges::find(m_seen, file) == m_seen.end())
            unseen.push_back(file);
    return unseen;
}

std::string Joined(const std::vector<std::string>& pages)
{
    std::string all;
    for (const std::string& page : pages)
        all += page;
    return all;
}

// pdftotext ends each page with a form feed, so "a\f\fb\f" gives three texts, the middle one
// empty. Blank pages keep their place and an index stays a page number less one.
std::vector<std::string> PrintedPages::PageTexts(const std::wstring& pdf)
{
    const std::string text = OutputOf(L"/usr/bin/pdftotext -layout '" + pdf + L"' -");
    std::vector<std::string> pages;
    size_t start = 0;
    for (size_t feed; (feed = text.find('\f', start)) != std::string::npos; start = feed + 1)
        pages.push_back(text.substr(start, feed - start));
    // What follows the last form feed is a page only if it holds more than blanks and line ends.
    if (start < text.size() && text.find_first_not_of(" \r\n", start) != std::string::npos)
        pages.push_back(text.substr(start));
    return pages;
}

std::vector<PageLayout> PrintedPages::PageLayouts(const std::wstring& pdf)
{
    const std::string text = OutputOf(L"/usr/bin/pdftotext -bbox '" + pdf + L"' -");
    // <page width="612.000000" height="792.000000"> <word xMin="36.0" yMin="40.1" xMax=".." yMax="..">text</word>
    const auto number = [&](size_t from, const char* name) {
        // Skips the name, the equals sign and the quote; atof stops at the closing quote, so
        // width="612.000000" gives 612. The search is not bounded by the tag, so the tag must
        // carry the attribute.
        const size_t at = text.find(std::string(name) + "=\"", from);
        return at == std::string::npos ? 0.0 : atof(text.c_str() + at + strlen(name) + 2);
    };
    std::vector<PageLayout> pages;
    for (size_t at = text.find("<page "); at != std::string::npos;) {
        // On the last page this is npos, which is above any word's position, so the loop below
        // takes all remaining words and the outer loop ends.
        const size_t next = text.find("<page ", at + 1);
        PageLayout page{number(at, "width"), number(at, "height"), {}};
        for (size_t word = text.find("<word ", at); word != std::string::npos && word < next;
             word = text.find("<word ", word + 1)) {
            const size_t open = text.find('>', word);
            const size_t close = text.find("</word>", open);
            if (open == std::string::npos || close == std::string::npos)
                break;
            page.words.push_back({text.substr(open + 1, close - open - 1), number(word, "xMin"), number(word, "yMin")});
        }
        pages.push_back(std::move(page));
        at = next;
    }
    // The words are placed as the page is shown, but its size is the paper's before the page's turn.
    const std::string details = OutputOf(L"/usr/bin/pdfinfo -f 1 -l 100000 '" + pdf + L"'");
    for (size_t page = 0; page < pages.size(); ++page) {
        // pdfinfo pads the page number to four places: page 7 needs three blanks more, page 12
        // two. The min keeps the unsigned subtraction from wrapping at five digits.
        const std::string label = "Page " + std::string(4 - std::min<size_t>(std::to_string(page + 1).size(), 4), ' ')
                                  + std::to_string(page + 1) + " rot:";
        const size_t at = details.find(label);
        const int turn = at == std::string::npos ? 0 : atoi(details.c_str() + at + label.size());
        // Turns of 90 and 270 both leave 90 here, while 0 and 180 leave 0. A 612 by 792 page
        // turned by 90 becomes 792 by 612. A page without a label counts as unturned.
        if (turn % 180 == 90)
            std::swap(pages[page].width, pages[page].height);
    }
    return pages;
}

std::vector<int> PrintedPages::PicturesOnPages(const std::wstring& pdf)
{
    const std::string text = OutputOf(L"/usr/bin/pdfimages -list '" + pdf + L"'");
    // Two heading lines, then a line a picture that begins with its page's number.
    std::vector<int> pictures;
    size_t line = 0;
    for (size_t start = 0; start < text.size(); ++line) {
        // A last line without a line end gives npos, which the min brings back to the end of the
        // text.
        const size_t end = std::min(text.find('\n', start), text.size());
        if (line >= 2) {
            const int page = atoi(text.c_str() + start);
            if (page >= 1) {
                // Grows the list with zeros up to this page: pictures on pages 1 and 3 give {1, 0,
                // 1}. Pages after the last picture have no entry, so the size is not the page
                // count.
                pictures.resize(std::max<size_t>(pictures.size(), page));
                ++pictures[page - 1];
            }
        }
        start = end + 1;
    }
    return pictures;
}

// A blank white page also gives 0, so a test that expects 0 cannot tell it from a picture that
// failed.
long long PrintedPages::FirstPageInk(const std::wstring& pdf, int resolution)
{
    // A grey picture: "P5", its width, height and largest value, one white space, then a byte a pixel.
    const std::string picture = OutputOf(L"/usr/bin/pdftoppm -gray -singlefile -f 1 -l 1 -r "
                                         + std::to_wstring(resolution) + L" '" + pdf + L"'");
    if (picture.rfind("P5", 0) != 0)
        return 0;
    size_t at = 2;
    long long fields[3] = {};
    for (long long& field : fields) {
        while (at < picture.size() && isspace(static_cast<unsigned char>(picture[at])))
            ++at;
        const size_t start = at;
        while (at < picture.size() && isdigit(static_cast<unsigned char>(picture[at])))
            ++at;
        if (at == start)
            return 0;
        field = atoll(picture.c_str() + start);
    }
    const auto [width, height, largest] = fields;
    // The increment steps over the one white space after the header. The pixels must then fill the
    // rest exactly, so a picture that was cut short gives 0 and not a smaller sum.
    if (largest != 255 || ++at + width * height != picture.size())
        return 0;
    long long ink = 0;
    // White adds nothing and black 255: pixels of 255, 200 and 0 sum to 310.
    for (size_t i = at; i < picture.size(); ++i)
        ink += 255 - static_cast<unsigned char>(picture[i]);
    return ink;
}

int PrintedPages::SavePictures(const std::wstring& pdf, const std::wstring& name, int resolution)
{
    const std::wstring folder = Environment(L"KZ_SCREENSHOTS_UNIX");
    // Without the folder in the environment no picture is drawn, and the test goes on.
    if (folder.empty())
        return 0;
    const std::wstring prefix = folder + L"/" + name;
    RunHostProgram(L"/usr/bin/pdftoppm -png -r " + std::to_wstring(resolution) + L" '" + pdf + L"' '" + prefix + L"'");
    int count = 0;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((Reachable(prefix) + L"-*.png").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do
            ++count;
        while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return count;
}

std::string PrintedPages::QueuedJobs()
{
    const std::wstring out = ScratchText();
    // Errors are joined to the output, so a complaint from lpstat reads as a queue that is not
    // empty, and WaitForJob keeps waiting. The exit code is left aside, where OutputOf would fail
    // the test.
    RunHostProgram(L"/usr/bin/lpstat -o >'" + out + L"' 2>&1");
    std::string text = ReadWhole(Reachable(out));
    DeleteFileW(Reachable(out).c_str());
    return text;
}

} // namespace kz::test
