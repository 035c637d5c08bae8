/*
 * Fills a group with system classes, enumerations and event ids from the rows of the system table.
 * Declarations are parsed through ReadRow, which ends the process on a faulty one. The constructor
 * gives the root class and the class of global functions their members at once; other classes just
 * get a pointer to their row, from which ReadSystemMembers can fill their content. The name
 * lookups are filled during construction and not changed afterwards.
 */
#include "platform/runtime/model/system_group.h"

#include "platform/runtime/model/declaration_parser.h"
#include "platform/runtime/model/group.h"

namespace kz::vm {
namespace {

// Enumerations take consecutive ids in table order, the third one 0x4402, so a row inserted in the
// middle shifts the ids of those after it.
constexpr TypeId kFirstEnumeration = 0x4400;

// The table is part of the product, so a fault in it is a defect: say which row, for the test that reads them all.
template <typename Read>
void ReadRow(std::wstring_view text, Read read)
{
    try {
        // Each pass handles one statement, so `read` must consume a whole declaration and leave
        // the reader at its end. A text with two declarations separated by ";" calls it twice.
        for (TokenReader reader(Tokenize(text)); reader.SkipEmptyStatements(); reader.ExpectStatementEnd())
            read(reader);
    } catch (const Diagnostic& error) {
        fwprintf(stderr, L"%ls\n", Format(L"System class table: %s (%s)", error.text, std::wstring(text)).c_str());
        std::abort();
    }
}

void AddEvents(std::wstring_view text, ClassContent& content)
{
    ReadRow(text, [&](TokenReader& reader) {
        content.scripts.push_back({.prototype = ReadEventDecl(reader), .isDeclared = true});
    });
}

void AddFunctions(std::span<const SystemFunction> functions, ClassContent& content)
{
    for (const SystemFunction& function : functions) {
        ReadRow(function.prototype, [&](TokenReader& reader) {
            // The prototype and the function that runs it are stored together, so overloads of one
            // name each keep their own native function.
            content.scripts.push_back(
                {.prototype = ReadSystemFunction(reader), .isDeclared = true, .native = function.run});
        });
    }
}

} // namespace

SystemGroup::SystemGroup(Group& group, const SystemTable& table, const LanguageFunctions& language)
{
    for (const SystemClass& row : table.classes) {
        // The ancestor is searched for in the whole table, so a row may stand before its ancestor.
        // The class keeps the address of its row, so the rows must outlive it.
        const auto ancestor = std::ranges::find(table.classes, row.ancestor, &SystemClass::id);
        group.AddSystemClass(row.id, row.name, ancestor == table.classes.end() ? L"" : ancestor->name).row = &row;
    }

    // The result is used without a check, so the root class has to be in the group by now; the
    // loop above adds it from its row.
    Class& root = *group.ClassAt(kRootClass);
    // Works on a copy and puts it back with Replace, so what the class already held is kept.
    ClassContent rootContent = root.Content();
    AddEvents(Format(L"%s ( ); %s ( )", kCreateScriptName, kDestroyScriptName), rootContent);
    AddFunctions(language.ofRoot, rootContent);
    root.Replace(std::move(rootContent));

    Class& functions = group.AddSystemClass(kSystemFunctionsClass, L"systemfunctions", L"");
    ClassContent functionsContent = functions.Content();
    AddFunctions(language.global, functionsContent);
    AddFunctions(table.functions, functionsContent);
    functions.Replace(std::move(functionsContent));

    TypeId index = kFirstEnumeration;
    for (const SystemEnum& row : table.enums)
        AddEnumeration(group, index++, row);

    for (const SystemEventId& row : table.eventIds) {
        // The index is taken before the prototype is appended and so equals its position, which
        // FindEventId relies on. Each row must therefore yield exactly one prototype.
        m_eventIdIndexes[row.name] = static_cast<EventId>(m_eventIds.size());
        ReadRow(Format(L"type long %s (%s)", row.name, OrEmpty(row.arguments)),
                [&](TokenReader& reader) { m_eventIds.push_back(ReadEventDecl(reader)); });
    }
}

void SystemGroup::AddEnumeration(Group& group, TypeId index, const SystemEnum& row)
{
    Class& enumeration = group.AddSystemClass(index, row.name, L"");
    std::int32_t next = 0;
    for (const std::wstring& item : Split(row.values, L',')) {
        const auto parts = Split(item, L'=');
        // A number given in the table restarts the count: "Left, Center, Right = 4" gives 0, 1 and
        // 4, and a further item would get 5. Text that is not a number falls back to the running
        // count.
        const std::int32_t value = parts.size() > 1 ? ParseInt(parts[1]).value_or(next) : next;
        enumeration.enumerators.push_back({std::wstring(Trim(parts.at(0))), value});
        // Several enumerations may have a value of the same name, so each name leads to a list.
        m_enumerations[enumeration.enumerators.back().name].push_back(&enumeration);
        next = value + 1;
    }
}

std::span<Class* const> SystemGroup::EnumerationsWith(std::wstring_view value) const
{
    const auto found = m_enumerations.find(value);
    // The span looks into the stored list and is valid as long as this SystemGroup lives.
    return found == m_enumerations.end() ? std::span<Class* const>() : found->second;
}

const Prototype* SystemGroup::FindEventId(std::wstring_view name) const
{
    const EventId index = name.empty() ? kNoEventId : IndexOfEventId(name);
    return index == kNoEventId ? nullptr : &m_eventIds[index];
}

void ReadSystemMembers(const SystemClass& row, ClassContent& content)
{
    for (const SystemProperty& property : row.properties) {
        ReadRow(property.declaration,
                [&](TokenReader& reader) { ReadVariables(reader, Access::Public, content.members); });
        // The descriptor goes to the last member in the list, so a declaration that names several
        // variables would give it to the last of them.
        if (*OrEmpty(property.descriptor))
            content.members.back().descriptors.emplace_back(kPropertyDescriptorKey, property.descriptor);
    }
    AddEvents(OrEmpty(row.events), content);
    AddFunctions(row.functions, content);
}

} // namespace kz::vm
