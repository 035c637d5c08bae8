#include "painters/scriptviews/completion/statement_templates.h"

#include "painters/scriptviews/completion/completion_options.h"
#include "painters/scriptviews/script_commands.h"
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
    {cmd::PasteIfThen, 50090, 51620, 51540},           // if then
    {cmd::PasteIfThenElse, 50091, 51621, 51539},       // if then else
    {cmd::PasteIfThenElseIf, 50092, 51622, 51538},     // if then elseif
    {cmd::PasteIfThenElseIfElse, 50093, 51623, 51537}, // if then elseif else
    {cmd::PasteForNext, 50069, 51628, 51546},          // for next
    {cmd::PasteForNextStep, 50070, 51629, 51545},      // for next step
    {cmd::PasteDoUntil, 50025, 51624, 51544},          // do until
    {cmd::PasteDoWhile, 50026, 51625, 51543},          // do while
    {cmd::PasteDoLoopUntil, 50027, 51626, 51542},      // do loop until
    {cmd::PasteDoLoopWhile, 50028, 51627, 51541},      // do loop while
    {cmd::PasteChooseCase, 50011, 51630, 51548},       // choose case
    {cmd::PasteChooseCaseElse, 50012, 51631, 51547},   // choose case else
    {cmd::PasteTryCatch, 51557, 51632, 51551},         // try catch
    {cmd::PasteTryFinally, 51558, 51633, 51550},       // try finally
    {cmd::PasteTryCatchFinally, 51559, 51634, 51549},  // try catch finally
};

// The keywords follow the names in the string table, in the same order.
constexpr TextId kNameToKeyword = 51573 - 51537;

constexpr CommandId kFirstPreprocessorCommand = cmd::PasteIfDefined;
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
