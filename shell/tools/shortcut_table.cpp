#include "shell/tools/shortcut_table.h"

#include "shell/tools/tool_ids.h"
#include "support/bytes.h"
#include "support/text.h"

namespace kz::tools {
namespace {

constexpr int kBuckets = 17;

struct StoredShortcut {
    WORD command;
    WORD key;
    WORD flags;
};
static_assert(sizeof(StoredShortcut) == 6);

int BucketOf(const ACCEL& shortcut)
{
    return shortcut.cmd % kBuckets;
}

ACCEL AsVirtualKey(ACCEL shortcut)
{
    if (shortcut.fVirt & FVIRTKEY)
        return shortcut;
    constexpr SHORT kScanShift = 0x100, kScanControl = 0x200, kScanAlt = 0x400;
    const int letter = shortcut.key + L'@';
    const bool isControlCharacter = letter >= L'A' && letter <= L'Z';
    const SHORT scan = isControlCharacter ? kScanControl | letter : VkKeyScanW(shortcut.key);
    shortcut.fVirt |= FVIRTKEY | (scan & kScanShift ? FSHIFT : 0) | (scan & kScanControl ? FCONTROL : 0)
                      | (scan & kScanAlt ? FALT : 0);
    shortcut.key = LOBYTE(scan);
    return shortcut;
}

std::wstring KeyName(UINT key)
{
    const bool isExtended = key == VK_CANCEL || (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT
                            || key == VK_DELETE || key == VK_DIVIDE || key == VK_NUMLOCK;
    wchar_t name[64] = L"";
    GetKeyNameTextW(MAKELONG(0, MapVirtualKeyW(key, MAPVK_VK_TO_VSC) | (isExtended ? KF_EXTENDED : 0)), name,
                    ARRAYSIZE(name));
    return name;
}

} // namespace

ShortcutTable::ShortcutTable(HACCEL accelerators)
{
    std::vector<ACCEL> entries(accelerators ? CopyAcceleratorTableW(accelerators, nullptr, 0) : 0);
    CopyAcceleratorTableW(accelerators, entries.data(), static_cast<int>(entries.size()));
    for (const ACCEL& entry : entries) {
        if (!Find(entry.cmd))
            Set(entry);
    }
}

ShortcutTable ShortcutTable::FromBytes(std::string_view bytes)
{
    ShortcutTable table;
    for (ByteReader reader(bytes); reader.Remaining() >= sizeof(StoredShortcut);) {
        const auto stored = reader.Get<StoredShortcut>();
        table.Set({static_cast<BYTE>(stored.flags), stored.key, stored.command});
    }
    return table;
}

std::string ShortcutTable::ToBytes(std::span<const ACCEL> records)
{
    ByteWriter writer;
    for (const ACCEL& shortcut : records)
        writer.Put(StoredShortcut{shortcut.cmd, shortcut.key, shortcut.fVirt});
    return writer.Bytes();
}

const ACCEL* ShortcutTable::Find(UINT command) const
{
    const auto found = std::ranges::find(m_shortcuts, command, &ACCEL::cmd);
    return found == m_shortcuts.end() ? nullptr : &*found;
}

const ACCEL* ShortcutTable::FindKey(const ACCEL& shortcut) const
{
    constexpr BYTE kKeyFlags = FVIRTKEY | FSHIFT | FCONTROL | FALT;
    const auto found = std::ranges::find_if(m_shortcuts, [&](const ACCEL& each) {
        return each.key == shortcut.key && (each.fVirt & kKeyFlags) == (shortcut.fVirt & kKeyFlags);
    });
    return found == m_shortcuts.end() ? nullptr : &*found;
}

void ShortcutTable::Set(const ACCEL& shortcut)
{
    if (const auto found = std::ranges::find(m_shortcuts, shortcut.cmd, &ACCEL::cmd); found != m_shortcuts.end())
        *found = shortcut;
    else
        m_shortcuts.insert(std::ranges::upper_bound(m_shortcuts, BucketOf(shortcut), {}, BucketOf), shortcut);
}

void ShortcutTable::Remove(UINT command)
{
    std::erase_if(m_shortcuts, [command](const ACCEL& shortcut) { return shortcut.cmd == command; });
}

HACCEL ShortcutTable::MakeAccelerators() const
{
    std::vector<ACCEL> entries = m_shortcuts;
    return entries.empty() ? nullptr : CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
}

std::wstring KZ_ShortcutKeyText(ACCEL shortcut)
{
    constexpr std::pair<BYTE, UINT> kModifiers[] = {{FCONTROL, VK_CONTROL}, {FALT, VK_MENU}, {FSHIFT, VK_SHIFT}};
    shortcut = AsVirtualKey(shortcut);
    std::wstring text;
    for (const auto& [flag, key] : kModifiers) {
        if (shortcut.fVirt & flag)
            text += KeyName(key) + LoadText(text::ShortcutKeySeparator);
    }
    return shortcut.key ? text + KeyName(shortcut.key) : text;
}

} // namespace kz::tools
