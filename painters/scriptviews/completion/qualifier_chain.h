#pragma once

#include "painters/scriptviews/completion/member_catalog.h"

#include <string_view>

namespace kz {

// Gives the names in a line of script their types. Null means unknown, or no type with members.
class NameResolver {
public:
    virtual TypePtr ThisType() = 0;
    virtual TypePtr TypeOfName(std::wstring_view name) = 0;
    virtual TypePtr TypeOfMember(const TypePtr& owner, std::wstring_view name) = 0;
    virtual bool IsTypeName(std::wstring_view name) = 0;

protected:
    ~NameResolver() = default;
};

// What the text in front of the caret asks for.
struct CompletionContext {
    bool offersLists = false;
    bool afterDot = false;    // the caret stands right behind a dot
    TypePtr qualifier;        // whose members are meant; null for the names in scope
    std::wstring_view prefix; // the typed start of the name
};

// Follows "parent.tab_1.of_page(2).ti" from the start of the line to the caret.
CompletionContext AnalyseQualifierChain(std::wstring_view lineToCaret, NameResolver& names);

} // namespace kz
