#include "painters/scriptviews/completion/statement_templates.h"

#include "painters/scriptviews/completion/completion_options.h"
#include "support/text.h"

#include <algorithm>

namespace kz {
namespace {

struct StatementTemplate {
    CommandId command;
    TextId lowercase;
    TextId capitals;
    TextId name; // in the completion list
};

constexpr StatementTemplate kStatements[] = {
    {4738, 50090, 51620, 51540},  // if then
    {4739, 50091, 51621, 51539},  // if then else
    {4740, 50092, 51622, 51538},  // if then elseif
    {4741, 50093, 51623, 51537},  // if then elseif else
    {4742, 50069, 51628, 51546},  // for next
    {4743, 50070, 51629, 51545},  // for next step
    {4744, 50025, 51624, 51544},  // do until
    {4745, 50026, 51625, 51543},  // do while
    {4746, 50027, 51626, 51542},  // do loop until
    {4747, 50028, 51627, 51541},  // do loop while
    {4748, 50011, 51630, 51548},  // choose case
    {4749, 50012, 51631, 51547},  // choose case else
    {40355, 51557, 51632, 51551}, // try catch
    {40356, 51558, 51633, 51550}, // try finally
    {40357, 51559, 51634, 51549}, // try catch finally
};

// The keywords follow the names in the string table, in the same order.
constexpr TextId kNameToKeyword = 51573 - 51537;

constexpr CommandId kFirstPreprocessorCommand = 40360;
constexpr CommandId kLastPreprocessorCommand = 40369;
constexpr TextId kFirstLowercaseDirective = 51640;
constexpr TextId kFirstCapitalDirective = 51650;

std::wstring TextOf(const StatementTemplate& statement)
{
    return LoadText(PastesLowercase() ? statement.lowercase : statement.capitals);
}

} // namespace

std::vector<CommandId> TemplateCommands()
{
    std::vector<CommandId> commands;
    for (const StatementTemplate& statement : kStatements)
        commands.push_back(statement.command);
    for (CommandId command = kFirstPreprocessorCommand; command <= kLastPreprocessorCommand; ++command)
        commands.push_back(command);
    return commands;
}

std::optional<std::wstring> TemplateOfCommand(CommandId command)
{
    if (command >= kFirstPreprocessorCommand && command <= kLastPreprocessorCommand) {
        const TextId first = PastesLowercase() ? kFirstLowercaseDirective : kFirstCapitalDirective;
        return LoadText(first + command - kFirstPreprocessorCommand);
    }
    const auto* statement = std::ranges::find(kStatements, command, &StatementTemplate::command);
    return statement == std::end(kStatements) ? std::nullopt : std::optional(TextOf(*statement));
}

CompletionItems TemplatesStartingWith(std::wstring_view typed)
{
    CompletionItems items;
    for (const StatementTemplate& statement : kStatements) {
        if (!typed.empty() && StartsWithNoCase(LoadText(statement.name + kNameToKeyword), typed))
            items.push_back({ItemKind::Text, LoadText(statement.name), TextOf(statement)});
    }
    return items;
}

std::wstring IndentLike(std::wstring_view statement, std::wstring_view line)
{
    return ReplaceAll(statement, L"\n", L'\n' + std::wstring(line.substr(0, line.find_first_not_of(L" \t"))));
}

} // namespace kz
