#include "painters/scriptviews/completion/statement_templates.h"

#include "painters/scriptviews/completion/completion_ids.h"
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
    {cmd::PasteIfThen, text::IfThenTemplate, text::IfThenCapitalTemplate, text::IfThenName},
    {cmd::PasteIfThenElse, text::IfThenElseTemplate, text::IfThenElseCapitalTemplate, text::IfThenElseName},
    {cmd::PasteIfThenElseIf, text::IfThenElseIfTemplate, text::IfThenElseIfCapitalTemplate, text::IfThenElseIfName},
    {cmd::PasteIfThenElseIfElse, text::IfThenElseIfElseTemplate, text::IfThenElseIfElseCapitalTemplate,
     text::IfThenElseIfElseName},
    {cmd::PasteForNext, text::ForNextTemplate, text::ForNextCapitalTemplate, text::ForNextName},
    {cmd::PasteForNextStep, text::ForNextStepTemplate, text::ForNextStepCapitalTemplate, text::ForNextStepName},
    {cmd::PasteDoUntil, text::DoUntilTemplate, text::DoUntilCapitalTemplate, text::DoUntilName},
    {cmd::PasteDoWhile, text::DoWhileTemplate, text::DoWhileCapitalTemplate, text::DoWhileName},
    {cmd::PasteDoLoopUntil, text::DoLoopUntilTemplate, text::DoLoopUntilCapitalTemplate, text::DoLoopUntilName},
    {cmd::PasteDoLoopWhile, text::DoLoopWhileTemplate, text::DoLoopWhileCapitalTemplate, text::DoLoopWhileName},
    {cmd::PasteChooseCase, text::ChooseCaseTemplate, text::ChooseCaseCapitalTemplate, text::ChooseCaseName},
    {cmd::PasteChooseCaseElse, text::ChooseCaseElseTemplate, text::ChooseCaseElseCapitalTemplate,
     text::ChooseCaseElseName},
    {cmd::PasteTryCatch, text::TryCatchTemplate, text::TryCatchCapitalTemplate, text::TryCatchName},
    {cmd::PasteTryFinally, text::TryFinallyTemplate, text::TryFinallyCapitalTemplate, text::TryFinallyName},
    {cmd::PasteTryCatchFinally, text::TryCatchFinallyTemplate, text::TryCatchFinallyCapitalTemplate,
     text::TryCatchFinallyName},
};

// The keywords follow the names in the string table, in the same order.
constexpr TextId kNameToKeyword = text::IfThenElseIfElseKeyword - text::IfThenElseIfElseName;

constexpr CommandId kFirstPreprocessorCommand = cmd::PasteIfDefined;
constexpr CommandId kLastPreprocessorCommand = 40369;
constexpr TextId kFirstLowercaseDirective = text::IfDefinedTemplate;
constexpr TextId kFirstCapitalDirective = text::IfDefinedCapitalTemplate;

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
            items.push_back({ItemKind::Text, LoadText(statement.name), LoadText(statement.lowercase)});
    }
    return items;
}

std::wstring IndentLike(std::wstring_view statement, std::wstring_view line)
{
    return ReplaceAll(statement, L"\n", L'\n' + std::wstring(line.substr(0, line.find_first_not_of(L" \t"))));
}

} // namespace kz
