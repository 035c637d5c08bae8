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
    return iswalnum(character) || std::wstring_view(L"_-.\\").find(character) != std::wstring_view::npos;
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
        const size_t plainEnd = line.find_first_of(L"\"~", 1);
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

} // namespace

void KeyTree::Set(std::wstring_view name, KeyValue value)
{
    values.Put(name, std::move(value));
}

std::shared_ptr<KeyTree> Descend(std::shared_ptr<KeyTree> tree, std::wstring_view path, bool create)
{
    std::vector<std::wstring> steps = Split(path, L'\\');
    std::erase(steps, L"");
    if (steps.size() > kDeepestKey)
        return nullptr;

    for (const std::wstring& step : steps) {
        if (const auto* found = tree->subkeys.Find(step))
            tree = *found;
        else if (create)
            tree = tree->subkeys.Add(step, std::make_shared<KeyTree>());
        else
            return nullptr;
    }
    return tree;
}

std::string WriteKeyText(const KeyTree& root)
{
    std::wstring text = std::wstring(kFirstLine) + L"\r\n";
    WriteKey(root, L"", text);
    return ToUtf8(text.append(L"\r\n").append(kLastLine).append(L"\r\n"));
}

std::shared_ptr<KeyTree> ReadKeyText(std::string_view bytes)
{
    if (TakeByteOrderMark(bytes).value_or(Encoding::Utf8) != Encoding::Utf8)
        return nullptr;
    std::wstring text;
    const int length = bytes.size() < INT_MAX ? MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                                                    static_cast<int>(bytes.size()), nullptr, 0)
                                              : 0;
    const bool isUtf8 = length > 0;
    if (isUtf8) {
        text.resize(static_cast<size_t>(length));
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    }
    std::wstring_view body = Trim(text);
    const size_t firstBreak = body.find_first_of(L"\r\n");
    const size_t lastBreak = body.find_last_of(L"\r\n");
    if (!isUtf8 || firstBreak == body.npos || body.substr(0, firstBreak) != kFirstLine
        || body.substr(lastBreak + 1) != kLastLine)
        return nullptr;

    const auto root = std::make_shared<KeyTree>();
    auto current = root;
    LineWords words;
    for (body = body.substr(firstBreak, lastBreak - firstBreak); !body.empty();) {
        const size_t end = std::min(body.find_first_of(L"\r\n"), body.size());
        const std::wstring_view line = Trim(body.substr(0, end));
        body.remove_prefix(std::min(end + 1, body.size()));
        if (!line.empty() && !ReadLine(line, root, current, words))
            return nullptr;
    }
    return root;
}

} // namespace kz
