#pragma once

#include "support/handles.h"

#include <span>
#include <string>
#include <vector>

namespace kz::tools {

// At most one key combination for each command.
class ShortcutTable {
public:
    ShortcutTable() = default;
    // Of several entries for one command, the first counts.
    explicit ShortcutTable(HACCEL accelerators);

    // As the registry keeps it: command, key and flags, 16 bits each.
    static ShortcutTable FromBytes(std::string_view bytes);
    static std::string ToBytes(std::span<const ACCEL> records);
    std::span<const ACCEL> Records() const { return m_shortcuts; }

    const ACCEL* Find(UINT command) const;
    // The entry with the same key and modifiers.
    const ACCEL* FindKey(const ACCEL& shortcut) const;
    void Set(const ACCEL& shortcut);
    void Remove(UINT command);

    // Null for an empty table.
    HACCEL MakeAccelerators() const;

private:
    // Grouped by the command's remainder by 17. The order decides which of two commands gets a key that both have.
    std::vector<ACCEL> m_shortcuts;
};

// "Ctrl+Shift+F5", in the words of the keyboard layout.
std::wstring KZ_ShortcutKeyText(ACCEL shortcut);

} // namespace kz::tools
