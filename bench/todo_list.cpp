/*
 * Times the import of a generated text file of 2,000 lines into the To Do List of a running IDE.
 */
#include "kz/runtime/commands.h"
#include "shell/tools/todo/commands.h"
#include "tests/harness/benchmark.h"
#include "tests/harness/sample_workspace.h"

namespace kz::test {
namespace {

TEST(ToDoList, Import)
{
    Ide ide;
    std::string lines;
    for (int i = 0; i < 2000; ++i)
        lines += "n\tLook at the order window once more, number " + std::to_string(i) + "\r\n";
    const std::wstring path = ide.Folder().Write(L"items.txt", lines);
    ide.Start(SampleWorkspace(ide.Folder()).Arguments());
    ide.Command(cmd::ToDoList);
    const Control list = WaitForWindow(L"To Do List");

    // Untimed preparation: the import dialog is opened and the path typed, so that the measurement
    // starts with the Enter key that accepts the file.
    const auto chooseFile = [&] {
        list.Command(todo::command::Import);
        WaitForDialog(L"Import To Do List");
        Type(path);
    };
    ReportAtMost("Import 2,000 to-do items",
                 MedianSeconds(
                     1, [] { Press(VK_RETURN); }, chooseFile),
                 0.5, "s");
}

} // namespace
} // namespace kz::test
