#pragma once

#include "kz/devservices/editable_session.h"
#include "support/com_object.h"
#include "support/text.h"

#include <map>
#include <string>
#include <vector>

namespace kz {

// Also the order of the completion list's pictures.
enum class ItemKind { Local, Argument, Instance, Property, Shared, Global, Function, Event, Text };

using TypePtr = ComPtr<IMT_TypeQuery>;

// A row that the completion list may offer: a member that a script can name, or a statement template.
struct CompletionItem {
    ItemKind kind = ItemKind::Text;
    std::wstring name;
    std::wstring text = {};       // a method's prototype, or the statement
    TypePtr type = {};            // the one that a method returns
    ComPtr<IUnknown> member = {}; // the variable or method description; none for a statement

    bool IsMethod() const { return kind == ItemKind::Function || kind == ItemKind::Event; }
};

using CompletionItems = std::vector<CompletionItem>;

// What a member is to the script that names it, as code completion marks it.
enum class MemberQualifier {
    None,
    Argument,
    Local,
    ClassField,
    ObjectField,
    ObjectInstance,
    ClassInstance,
    Shared,
    Global,
    ClassEvent,
    ObjectEvent,
    ClassFunction,
    ObjectFunction,
};

// The members of one kind that a script can name, by name. Of the members of one name the first taken in is offered,
// unless one of a nearer scope stands in front of it: a local or an argument of the script before a member of its
// object, and a member of the control whose script is shown before one of the window around it, as the compiler
// reads the name.
class MemberCatalog {
public:
    struct Member {
        std::wstring name;
        ComPtr<IUnknown> item;
        MemberQualifier qualifier = MemberQualifier::None;
    };

    // False when a member of the name and of the same scope is there already.
    bool Add(std::wstring name, ComPtr<IUnknown> item, MemberQualifier qualifier);
    // The member that the name stands for.
    const Member* Find(std::wstring_view name) const;
    void RemoveAll(std::initializer_list<MemberQualifier> qualifiers);
    void Clear();
    // The members that the names stand for, in the order taken in.
    std::vector<const Member*> Offered() const;

private:
    std::vector<Member> m_members;
    std::map<std::wstring, std::vector<size_t>, LessNoCase> m_byName; // positions in m_members
};

std::wstring TypeNameOf(const TypePtr& type);

} // namespace kz
