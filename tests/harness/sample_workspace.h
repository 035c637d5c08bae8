#pragma once

#include "tests/harness/ide.h"

#include <string>
#include <string_view>

namespace kz::test {

// A workspace with one target, "sample", whose one library is filled from source texts. A suite that uses it imports
// kzvm170 and kzcmp170.
class SampleWorkspace {
public:
    // It starts with an application object that has no scripts.
    explicit SampleWorkspace(const ScratchFolder& folder);

    const std::wstring& LibraryPath() const { return m_library; }
    const std::wstring& WorkspacePath() const { return m_workspace; }

    // Entries are named as in "w_main.srw". Lines of the source may end in a bare "\n".
    void Write(const std::wstring& entry, std::wstring_view source) const;
    // Empty for an entry that is missing.
    std::wstring Read(const std::wstring& entry) const;
    // Compiles what was written. An error ends the test.
    void Build() const;

    // Command lines for the IDE: the workspace alone, with an entry in its painter, and with a new object.
    std::wstring Arguments() const;
    std::wstring ArgumentsToOpen(const std::wstring& entry) const;
    std::wstring ArgumentsForNew(const std::wstring& painter) const;

    // Adds the window `name` (WindowSource), builds, and starts the IDE with it open in its painter.
    void StartWithWindow(Ide& ide, const std::wstring& name) const;

private:
    std::wstring m_library;
    std::wstring m_workspace;
};

// Source texts for Write. `blocks` are declaration sections, functions and events, as they are stored.
std::wstring ApplicationSource(std::wstring_view blocks = L"");
// A window with the button cb_1, whose text is "Push".
std::wstring WindowSource(const std::wstring& name, std::wstring_view blocks = L"",
                          std::wstring_view buttonEvents = L"");
// Inherits from such a window and changes nothing.
std::wstring DescendantWindowSource(const std::wstring& name, const std::wstring& ancestor);

} // namespace kz::test
