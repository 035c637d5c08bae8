#pragma once

// What the checkout's printer queue made of a job, read back from its PDF file with the system's PDF tools.

#include <string>
#include <vector>

namespace kz::test {

// Runs a shell command line of the machine and gives its exit code, -2 when it does not end in time.
int RunHostProgram(const std::wstring& commandLine, unsigned timeoutMs = 30000);

// The texts of pages one after the other, as one text.
std::string Joined(const std::vector<std::string>& pages);

// A page as laid out: its size and the place of each word, in points from its top left corner.
struct PageLayout {
    struct Word {
        std::string text;
        double left = 0;
        double top = 0;
    };
    double width = 0;
    double height = 0;
    std::vector<Word> words;
};

// The jobs that reach the queue after it is made.
class PrintedPages {
public:
    PrintedPages();

    // The Unix path of the next finished PDF file, or empty when none comes in time.
    std::wstring WaitForJob(unsigned timeoutMs = 30000);
    // The files that arrived and that WaitForJob has not given yet.
    std::vector<std::wstring> Unseen() const;

    // The pages' text as laid out, pages apart.
    static std::vector<std::string> PageTexts(const std::wstring& pdf);
    static std::vector<PageLayout> PageLayouts(const std::wstring& pdf);
    // The pictures that the pages hold, on each of them.
    static std::vector<int> PicturesOnPages(const std::wstring& pdf);
    // How much darker than white the first page comes out at a resolution in dots an inch, its pixels' shortfalls
    // summed; 0 when it cannot be drawn.
    static long long FirstPageInk(const std::wstring& pdf, int resolution = 150);
    // Pictures of the pages at a low resolution, as build/screenshots/<name>-<n>.png; gives how many were made.
    static int SavePictures(const std::wstring& pdf, const std::wstring& name, int resolution = 50);
    // The jobs that wait in the queue, as lpstat lists them.
    static std::string QueuedJobs();

private:
    std::vector<std::wstring> Files() const;

    std::wstring m_folder;
    std::vector<std::wstring> m_seen;
};

} // namespace kz::test
