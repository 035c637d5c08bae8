#pragma once

#include "painters/scriptviews/completion/completion_options.h"
#include "painters/scriptviews/completion/local_declarations.h"
#include "painters/scriptviews/completion/qualifier_chain.h"
#include "support/text.h"

#include <span>

namespace kz {

class ScriptHost;

// The code completion engine: knows what the shown script can name, and which of it the settings let be offered.
// The items that it hands out stay valid until its next operation.
class CDS_IntelliSenseHelper : private NameResolver {
public:
    using Offers = std::vector<const CompletionItem*>;

    struct Lists {
        std::wstring_view prefix;
        Offers items; // those that begin with the prefix
    };

    CDS_IntelliSenseHelper(const ScriptHost& host, const CompletionOptions& options);

    // Turns to a script of a class. With kNoScript there are no arguments.
    void LoadArguments(ClassHandle object, ScriptIndex script);
    void UpdateLocals(std::wstring_view textToCaret);
    // Some class has gained or lost members.
    void Reset()
    {
        m_catalog.Forget();
        m_locals.Forget();
    }
    // Reads ahead what the script can name, which the first list would otherwise wait for.
    void Prepare(std::wstring_view script);

    Lists GetCompletionLists(std::wstring_view lineToCaret);
    Offers GetNoContextLists();

private:
    // A kind of item, and the option bit that lets it be offered.
    using Rule = std::pair<ItemKind, int>;

    TypePtr ThisType() override;
    TypePtr TypeOfName(std::wstring_view name) override;
    TypePtr TypeOfMember(const TypePtr& owner, std::wstring_view name) override;
    bool IsTypeName(std::wstring_view name) override { return TypeNamed(name).Get() != nullptr; }

    TypePtr ClassType(ClassHandle handle) const;
    const TypePtr& TypeNamed(std::wstring_view name);
    // Everything that an unqualified name can mean, nearest first.
    Offers NamesInScope();
    static Offers Filter(const Offers& items, std::span<const Rule> rules, int options, std::wstring_view prefix);

    const ScriptHost& m_host;
    const CompletionOptions& m_options;
    ComPtr<IDS_EditableSession> m_types;
    MemberCatalog m_catalog;
    LocalDeclarationCache m_locals;
    ClassHandle m_object = kNoClass;
    ScriptIndex m_script = kNoScript;
    CompletionItems m_variables; // the script's locals, then its arguments
    std::map<std::wstring, TypePtr, LessNoCase> m_typesByName;
};

} // namespace kz
