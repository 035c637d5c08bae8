#include "support/clipboard.h"

#include "support/encoding.h"

namespace kz {

Clipboard::Clipboard(HWND owner)
{
    // Programs that watch the clipboard hold it for a moment after each change.
    constexpr int kAttempts = 10;
    constexpr DWORD kPauseMs = 10;
    for (int attempt = 1; !(m_open = OpenClipboard(owner)) && attempt < kAttempts; ++attempt)
        Sleep(kPauseMs);
}

Clipboard::~Clipboard()
{
    if (m_open)
        CloseClipboard();
}

bool Clipboard::Empty()
{
    return m_open && EmptyClipboard();
}

bool Clipboard::Put(UINT format, std::string_view bytes)
{
    Unique<HGLOBAL, GlobalFree> block(m_open ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size()) : nullptr);
    auto* data = static_cast<char*>(block ? GlobalLock(block.get()) : nullptr);
    if (!data)
        return false;
    bytes.copy(data, bytes.size());
    GlobalUnlock(block.get());
    return SetClipboardData(format, block.get()) && block.release();
}

bool Clipboard::PutText(std::wstring_view text, UINT format)
{
    return Put(format, Encode(text, Encoding::Utf16LE).append(sizeof(wchar_t), 0));
}

std::optional<std::string> Clipboard::Get(UINT format) const
{
    const HANDLE block = m_open ? GetClipboardData(format) : nullptr;
    const auto* data = static_cast<const char*>(block ? GlobalLock(block) : nullptr);
    if (!data)
        return std::nullopt;
    const ScopeExit unlock([&] { GlobalUnlock(block); });
    return std::string(data, GlobalSize(block));
}

std::optional<std::wstring> Clipboard::GetText(UINT format) const
{
    const auto bytes = Get(format);
    if (!bytes)
        return std::nullopt;
    return Decode(*bytes, Encoding::Utf16LE).c_str();
}

bool CopyTextToClipboard(HWND owner, std::wstring_view text)
{
    Clipboard clipboard(owner);
    return clipboard.Empty() && clipboard.PutText(text);
}

} // namespace kz
