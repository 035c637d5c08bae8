#include "platform/shared/key_tree.h"

#include "support/encoding.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr std::wstring_view kFirstLine = L"Korvane keys 1";
constexpr std::wstring_view kLastLine = L"end";
constexpr std::wstring_view kBinaryPrefix = L"hex:";
constexpr size_t kDeepestKey = 64;

// "~" escapes, so that the backslashes of paths stand as they are.
constexpr std::wstring_view kSpecials = L"~\"\r\n\t";
constexpr std::wstring_view kEscapes = L"~\"rnt";

std::wstring Quote(std::wstring_view text)
{
    std::wstring quoted;
    quoted.reserve(text.size() + 2);
    quoted += L'"';
    for (const wchar_t character : text) {
        if (const size_t special = kSpecials.find(character); special == kSpecials.npos) {
            quoted += character;
        } else {
            quoted += L'~';
            quoted += kEscapes[special];
        }
    }
    return quoted += L'"';
}

bool IsPlain(wchar_t character)
{
    // Names are mostly ASCII, which is told apart here without a call for each character.
    if (character < 0x80) {
        const wchar_t lower = character | 0x20;
        return (character >= L'0' && character <= L'9') || (lower >= L'a' && lower <= L'z') || character == L'_'
               || character == L'-' || character == L'.' || character == L'\\';
    }
    return iswalnum(character);
}

// The first of two characters at or after `from`, or npos.
size_t FindEither(std::wstring_view text, size_t from, wchar_t first, wchar_t second)
{
    for (size_t at = from; at < text.size(); ++at) {
        if (text[at] == first || text[at] == second)
            return at;
    }
    return text.npos;
}

std::wstring WriteName(std::wstring_view name)
{
    return !name.empty() && std::ranges::all_of(name, IsPlain) ? std::wstring(name) : Quote(name);
}

std::wstring WriteValue(const KeyValue& value)
{
    const auto text = value.Text();
    if (!text)
        return std::wstring(kBinaryPrefix) + ToHex(value.data);
    return value.type == REG_DWORD ? *text : Quote(*text);
}

void WriteKey(const KeyTree& key, const std::wstring& path, std::wstring& text)
{
    for (const auto& [name, value] : key.values)
        text += WriteName(name) + L" = " + WriteValue(value) + L"\r\n";
    for (const auto& [name, subkey] : key.subkeys) {
        text += L"\r\n[" + WriteName(path + name) + L"]\r\n";
        WriteKey(*subkey, path + name + L'\\', text);
    }
}

// Takes a plain or quoted word, and the blanks around it, off the front of a line, into `word`. A word without
// escapes is copied in one piece: a large file is mostly such words.
bool TakeWord(std::wstring_view& line, std::wstring& word)
{
    line = Trim(line);
    word.clear();
    size_t at = 0;
    if (line.starts_with(L'"')) {
        const size_t plainEnd = FindEither(line, 1, L'"', L'~');
        if (plainEnd != line.npos && line[plainEnd] == L'"') {
            word.assign(line.substr(1, plainEnd - 1));
            at = plainEnd + 1;
        } else {
            for (at = 1; at < line.size() && line[at] != L'"'; ++at) {
                const bool escaped = line[at] == L'~' && at + 1 < line.size();
                const size_t escape = escaped ? kEscapes.find(line[++at]) : 0;
                if (escape == kEscapes.npos)
                    return false;
                word += escaped ? kSpecials[escape] : line[at];
            }
            if (at++ == line.size())
                return false;
        }
    } else {
        while (at < line.size() && IsPlain(line[at]))
            ++at;
        word.assign(line.substr(0, at));
    }
    line = Trim(line.substr(at));
    return at > 0;
}

std::optional<KeyValue> ReadValue(std::wstring_view text, std::wstring& word)
{
    if (text.starts_with(L'"'))
        return TakeWord(text, word) && text.empty() ? std::optional(KeyValue::FromText(word)) : std::nullopt;
    if (text.starts_with(kBinaryPrefix)) {
        const auto bytes = FromHex(text.substr(kBinaryPrefix.size()));
        return bytes ? std::optional(KeyValue{REG_BINARY, *bytes}) : std::nullopt;
    }
    const auto number = ParseInt(text);
    return number ? std::optional(KeyValue::FromInt(*number)) : std::nullopt;
}

// The words of the line being read, kept from line to line so that their room is made once.
struct LineWords {
    std::wstring name;
    std::wstring value;
};

bool ReadLine(std::wstring_view line, const std::shared_ptr<KeyTree>& root, std::shared_ptr<KeyTree>& current,
              LineWords& words)
{
    const bool opensKey = line.starts_with(L'[');
    line.remove_prefix(opensKey);
    if (!TakeWord(line, words.name))
        return false;
    if (opensKey)
        return line == L"]" && (current = Descend(root, words.name, true));

    const auto value = line.starts_with(L'=') ? ReadValue(Trim(line.substr(1)), words.value) : std::nullopt;
    if (value)
        current->Set(words.name, std::move(*value));
    return value.has_value();
}

// The blanks that Trim takes off, at both ends of UTF-8 bytes.
std::string_view TrimBytes(std::string_view bytes)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = bytes.find_first_not_of(kSpace);
    if (first == bytes.npos)
        return bytes.substr(bytes.size());
    return bytes.substr(first, bytes.find_last_not_of(kSpace) - first + 1);
}

// Whether the bytes are that line of ASCII.
bool IsLine(std::string_view bytes, std::wstring_view line)
{
    return std::ranges::equal(bytes, line, [](char byte, wchar_t character) { return byte == character; });
}

// One line of UTF-8 into `wide`; false for bytes that are no UTF-8. A line of ASCII, as most are, is copied a byte a
// character.
bool Widen(std::string_view line, std::wstring& wide)
{
    wide.resize(line.size());
    size_t at = 0;
    while (at < line.size() && static_cast<unsigned char>(line[at]) < 0x80) {
        wide[at] = static_cast<wchar_t>(line[at]);
        ++at;
    }
    if (at == line.size())
        return true;
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, line.data(), static_cast<int>(line.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(std::max(length, 0)));
    return length > 0;
}

// How many lines follow before the next key's line: at most as many values as the key is about to read.
size_t LinesOfKey(std::string_view body)
{
    size_t lines = 0;
    for (size_t at = 0; at < body.size(); ++lines) {
        size_t first = at;
        while (first < body.size() && (body[first] == ' ' || body[first] == '\t' || body[first] == '\r'))
            ++first;
        if (first < body.size() && body[first] == '[')
            break;
        const size_t end = body.find('\n', at);
        at = end == body.npos ? body.size() : end + 1;
    }
    return lines;
}

} // namespace

void KeyTree::Set(std::wstring_view name, KeyValue value)
{
    values.Put(name, std::move(value));
}

std::shared_ptr<KeyTree> Descend(std::shared_ptr<KeyTree> tree, std::wstring_view path, bool create)
{
    // The steps between backslashes, empty ones left out; a path too deep is refused before any step is made.
    const auto forEachStep = [path](const auto& take) {
        for (size_t at = 0; at <= path.size();) {
            const size_t end = std::min(path.find(L'\\', at), path.size());
            const std::wstring_view step = path.substr(at, end - at);
            at = end + 1;
            if (!step.empty() && !take(step))
                return false;
        }
        return true;
    };
    size_t steps = 0;
    forEachStep([&steps](std::wstring_view) { return ++steps <= kDeepestKey; });
    if (steps > kDeepestKey)
        return nullptr;

    const bool found = forEachStep([&](std::wstring_view step) {
        if (const auto* subkey = tree->subkeys.Find(step))
            tree = *subkey;
        else if (create)
            tree = tree->subkeys.Add(step, std::make_shared<KeyTree>());
        else
            return false;
        return true;
    });
    return found ? tree : nullptr;
}

std::string WriteKeyText(const KeyTree& root)
{
    std::wstring text = std::wstring(kFirstLine) + L"\r\n";
    WriteKey(root, L"", text);
    return ToUtf8(text.append(L"\r\n").append(kLastLine).append(L"\r\n"));
}

std::shared_ptr<KeyTree> ReadKeyText(std::string_view bytes)
{
    // The text is taken a line at a time, each line widened into one buffer: line breaks and the blanks that are
    // trimmed are single bytes in UTF-8, and no character's bytes hold them.
    if (TakeByteOrderMark(bytes).value_or(Encoding::Utf8) != Encoding::Utf8 || bytes.size() >= INT_MAX)
        return nullptr;
    std::string_view body = TrimBytes(bytes);
    const size_t firstBreak = body.find_first_of("\r\n");
    const size_t lastBreak = body.find_last_of("\r\n");
    if (firstBreak == body.npos || !IsLine(body.substr(0, firstBreak), kFirstLine)
        || !IsLine(body.substr(lastBreak + 1), kLastLine))
        return nullptr;

    const auto root = std::make_shared<KeyTree>();
    auto current = root;
    LineWords words;
    std::wstring wide;
    for (body = body.substr(firstBreak, lastBreak - firstBreak); !body.empty();) {
        size_t end = 0;
        while (end < body.size() && body[end] != '\r' && body[end] != '\n')
            ++end;
        const std::string_view line = TrimBytes(body.substr(0, end));
        body.remove_prefix(std::min(end + 1, body.size()));
        if (!line.empty() && (!Widen(line, wide) || !ReadLine(wide, root, current, words)))
            return nullptr;
        // A key's values are read into room made for them at once, where a growing list would take fresh memory
        // again and again.
        if (line.starts_with('[') && current->values.size() == 0)
            current->values.Reserve(LinesOfKey(body));
    }
    return root;
}

} // namespace kz
