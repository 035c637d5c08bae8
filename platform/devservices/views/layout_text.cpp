#include "platform/devservices/views/layout_text.h"

#include <algorithm>

namespace kz {
namespace {

using Kind = LayoutEntry::Kind;

constexpr std::wstring_view kFloatingCode = L"KZF";
constexpr int kMaxDepth = 32;
constexpr int kMaxDigits = 9;

// A view's state may hold any character: these two are written with the escape in front.
constexpr wchar_t kEscape = L'~';
constexpr wchar_t kClose = L'}';

struct ContainerCode {
    Kind kind;
    std::wstring_view code;
};
constexpr ContainerCode kContainers[] = {{Kind::Columns, L"KZTV"}, {Kind::Rows, L"KZTR"}, {Kind::Tabs, L"KZTB"}};

class LayoutReader {
public:
    explicit LayoutReader(std::wstring_view text) : m_rest(text) {}

    std::optional<Layout> Read()
    {
        Layout layout;
        while (SkipBlanks(), !m_rest.empty()) {
            const std::wstring code = ReadCode();
            const bool ok = code == kFloatingCode ? ReadFloating(layout.floating.emplace_back())
                                                  : !layout.docked && ReadEntry(code, layout.docked.emplace(), 0);
            if (!ok)
                return std::nullopt;
        }
        if (!layout.docked && layout.floating.empty())
            return std::nullopt;
        return layout;
    }

private:
    bool ReadFloating(FloatingEntry& frame)
    {
        int flag = 0, x = 0, y = 0, width = 0, height = 0;
        const bool ok = ReadOpening(flag) && ReadEntry(ReadCode(), frame.content, 1) && Take(kClose) && ReadNumber(x)
                        && ReadNumber(y) && ReadNumber(width) && ReadNumber(height);
        frame.bounds = {x, y, x + width, y + height};
        return ok;
    }

    bool ReadEntry(const std::wstring& code, LayoutEntry& entry, int depth)
    {
        if (code.empty() || depth > kMaxDepth || !ReadOpening(entry.flag))
            return false;
        const auto* container = std::ranges::find(kContainers, code, &ContainerCode::code);
        if (container == std::end(kContainers)) {
            entry.code = code;
            return ReadState(entry.state);
        }
        entry.kind = container->kind;
        for (std::wstring childCode = ReadCode(); !childCode.empty(); childCode = ReadCode()) {
            LayoutEntry& child = entry.children.emplace_back();
            if (!ReadEntry(childCode, child, depth + 1) || (entry.kind != Kind::Tabs && !ReadNumber(child.share)))
                return false;
        }
        if (entry.kind == Kind::Tabs && !ReadNumber(entry.shownTab))
            return false;
        SkipBlanks();
        return Take(kClose);
    }

    bool ReadOpening(int& flag)
    {
        if (!Take(L'{') || !ReadNumber(flag))
            return false;
        Take(L' ');
        return true;
    }

    bool ReadState(std::wstring& state)
    {
        while (!Take(kClose)) {
            Take(kEscape);
            if (m_rest.empty())
                return false;
            state += m_rest.front();
            m_rest.remove_prefix(1);
        }
        return true;
    }

    std::wstring ReadCode()
    {
        SkipBlanks();
        std::wstring code;
        for (; !m_rest.empty() && iswalpha(m_rest.front()); m_rest.remove_prefix(1))
            code += m_rest.front();
        return code;
    }

    bool ReadNumber(int& number)
    {
        SkipBlanks();
        const int sign = Take(L'-') ? -1 : 1;
        int digits = 0;
        for (number = 0; !m_rest.empty() && m_rest.front() >= L'0' && m_rest.front() <= L'9'; m_rest.remove_prefix(1)) {
            if (++digits > kMaxDigits)
                return false;
            number = number * 10 + sign * (m_rest.front() - L'0');
        }
        return digits > 0;
    }

    bool Take(wchar_t character)
    {
        if (!m_rest.starts_with(character))
            return false;
        m_rest.remove_prefix(1);
        return true;
    }

    void SkipBlanks()
    {
        while (Take(L' ')) {}
    }

    std::wstring_view m_rest;
};

void WriteNumber(std::wstring& text, long number)
{
    text += std::to_wstring(number) + L' ';
}

void WriteEntry(std::wstring& text, const LayoutEntry& entry)
{
    const auto* container = std::ranges::find(kContainers, entry.kind, &ContainerCode::kind);
    text += container == std::end(kContainers) ? std::wstring_view(entry.code) : container->code;
    text += L'{';
    WriteNumber(text, entry.flag);
    for (const wchar_t character : entry.state) {
        if (character == kEscape || character == kClose)
            text += kEscape;
        text += character;
    }
    for (const LayoutEntry& child : entry.children) {
        WriteEntry(text, child);
        if (entry.kind != Kind::Tabs)
            WriteNumber(text, child.share);
    }
    if (entry.kind == Kind::Tabs)
        WriteNumber(text, entry.shownTab);
    text += kClose;
}

} // namespace

std::optional<Layout> ParseLayout(std::wstring_view text)
{
    return LayoutReader(text).Read();
}

std::wstring WriteLayout(const Layout& layout)
{
    std::wstring text;
    if (layout.docked)
        WriteEntry(text, *layout.docked);
    for (const auto& [content, bounds] : layout.floating) {
        text += kFloatingCode;
        text += L"{0 ";
        WriteEntry(text, content);
        text += kClose;
        for (const long number : {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top})
            WriteNumber(text, number);
        text.pop_back();
    }
    return text;
}

} // namespace kz
