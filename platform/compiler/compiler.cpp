/*
 * Turns diagnostics into the numbered messages of a compiler session. Both forms of Report build a
 * text for each diagnostic and pass it to Add; for a whole group the text also names the place and
 * ends with a tab and a link. Messages hold bare pointers to strings in m_texts, so the two lists
 * are filled and cleared together. The list that Messages gives out holds until the next Add or
 * Clear.
 */
#include "platform/compiler/compiler.h"

#include "kz/library/object_kinds.h"
#include "support/collections.h"

namespace kz::vm {
namespace {

// A text so broken that every line is wrong says nothing more after these.
constexpr size_t kMaxMessagesPerText = 100;

std::wstring NumberText(int number)
{
    return Format(L"C%04d", number);
}

std::wstring Describe(const Diagnostic& diagnostic)
{
    // A tab would start the link.
    return Format(L"%s %s: %s", diagnostic.kind == MessageKind::Error ? L"Error" : L"Warning",
                  NumberText(static_cast<int>(diagnostic.fault)), ReplaceAll(diagnostic.text, L"\t", L" "));
}

std::wstring SectionName(const Finding& finding)
{
    switch (finding.section) {
    case Section::Outline: return L"source";
    case Section::Type: return L"type";
    case Section::InstanceVariables: return L"variables";
    case Section::SharedVariables: return L"shared";
    case Section::GlobalVariables: return L"global";
    case Section::Prototypes: return L"prototypes";
    default: return finding.script;
    }
}

std::wstring LinkTo(const Group& group, const Finding& finding)
{
    const std::wstring extension = SourceEntryName({}, group.Kind());
    const auto kind =
        std::ranges::find_if(kObjectKinds, [&](const ObjectKindInfo& row) { return extension == row.sourceExtension; });
    // These places are opened as source instead of in a painter view.
    const bool isGenerated = finding.section == Section::Outline || finding.section == Section::Type
                             || finding.script == kCreateScriptName || finding.script == kDestroyScriptName;
    UrlKeys keys{{L"service", kind->service},
                 {L"path", group.LibraryPath()},
                 {L"entry", group.Name()},
                 {L"action", isGenerated ? L"opensource" : L"open"}};
    // Among the places opened as source, only the outline passes its line on. The line of a type
    // block or a create or destroy script is left out of the link.
    if (!isGenerated || finding.section == Section::Outline)
        keys[L"line"] = std::to_wstring(finding.diagnostic.line);
    if (isGenerated)
        return FormatUrl(keys);

    if (!finding.nestedClass.empty())
        keys[L"control"] = finding.nestedClass;
    if (finding.section == Section::Event || finding.section == Section::Function)
        keys[finding.section == Section::Event ? L"event" : L"function"] = finding.script;
    else
        keys[L"view"] = finding.section == Section::InstanceVariables ? L"INSTANCE" : L"SHARED";
    return FormatUrl(keys);
}

} // namespace

std::wstring Describe(const Group& group, const Finding& finding)
{
    const std::wstring owner = finding.nestedClass.empty() ? group.Name() : group.Name() + L'.' + finding.nestedClass;
    return Format(L"%s.%s.%d: %s", owner, SectionName(finding), finding.diagnostic.line, Describe(finding.diagnostic));
}

void Compiler::Report(const Diagnostics& diagnostics)
{
    // With 250 diagnostics only the first 100 are added; the minimum keeps first() within the list
    // when there are fewer.
    for (const Diagnostic& item : std::span(diagnostics).first(std::min(diagnostics.size(), kMaxMessagesPerText))) {
        const int line = std::max(item.line, 1);
        Add(item.kind, static_cast<int>(item.fault), Format(L"(%04d): %s", line, Describe(item)), line, item.column);
    }
}

void Compiler::Report(const Group& group, const Findings& findings)
{
    for (const Finding& finding : findings) {
        const Diagnostic& item = finding.diagnostic;
        Add(item.kind, static_cast<int>(item.fault), Describe(group, finding) + L'\t' + LinkTo(group, finding),
            item.line, item.column);
    }
}

void Compiler::Add(MessageKind kind, int number, std::wstring text, int line, int column)
{
    // A deque leaves its strings where they are when it grows at the end, so the pointers stay
    // valid. In a vector, growth would move the strings, and short ones keep their characters
    // inside the object.
    const wchar_t* numberText = m_texts.emplace_back(NumberText(number)).c_str();
    m_messages.push_back({kind, numberText, m_texts.emplace_back(std::move(text)).c_str(), column, line});
}

void Compiler::Clear()
{
    m_messages.clear();
    m_texts.clear();
}

const CompilerMessages* Compiler::Messages()
{
    // Filled anew on each call, because adding a message can move the array.
    m_list = {m_messages.data(), static_cast<int>(m_messages.size())};
    return m_messages.empty() ? nullptr : &m_list;
}

} // namespace kz::vm
