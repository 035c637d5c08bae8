#pragma once

#include "painters/scriptviews/completion/member_catalog.h"

#include <optional>
#include <string_view>

namespace kz {

// Gives the names in a line of script their types. A name that is found may still have no type with members.
class NameResolver {
public:
    virtual TypePtr ThisType() = 0;
    // A name that stands alone: a variable of the script's scope.
    virtual std::optional<TypePtr> TypeOfName(std::wstring_view name) = 0;
    // A variable of the type, else what its first method of the name returns.
    virtual std::optional<TypePtr> TypeOfMember(const TypePtr& owner, std::wstring_view name) = 0;
    virtual bool IsTypeName(std::wstring_view name) = 0;

protected:
    ~NameResolver() = default;
};

// What the text in front of the caret asks for.
struct CompletionContext {
    bool offersLists = false;
    bool afterDot = false;  // the last token is a dot
    TypePtr qualifier;      // whose members are meant; null for the names in scope
    std::wstring_view word; // the name being typed, whole, also where it goes on past the caret
    size_t wordStart = 0;
    size_t wordEnd = 0;
};

// Follows "parent.tab_1.of_page(2).ti" from the start of the line to the caret; a word that the caret stands in is
// read whole.
CompletionContext AnalyseQualifierChain(std::wstring_view line, size_t caret, NameResolver& names);

} // namespace kz
