#pragma once

#include "kz/devservices/editable_session.h"
#include "support/com_object.h"

#include <map>
#include <string>
#include <vector>

namespace kz {

// Also the order of the completion list's pictures.
enum class ItemKind { Local, Argument, Instance, Property, Shared, Global, Function, Event, Text };

using TypePtr = ComPtr<IMT_TypeQuery>;

// Something that a script can name, or a statement template.
struct CompletionItem {
    ItemKind kind = ItemKind::Text;
    std::wstring name;
    std::wstring text = {}; // a method's prototype, or the statement
    TypePtr type = {};      // of a variable, or the one that a method returns

    bool IsMethod() const { return kind == ItemKind::Function || kind == ItemKind::Event; }
};

using CompletionItems = std::vector<CompletionItem>;

// The members that the scripts of a class may use, read from the type descriptions once and kept until Forget.
class MemberCatalog {
public:
    // Without hidden members and the private ones of ancestors; variables first.
    const CompletionItems& MembersOf(const TypePtr& type);
    void Forget() { m_members.clear(); }

private:
    struct Entry {
        TypePtr type; // keeps the key alive
        CompletionItems members;
    };

    std::map<IMT_TypeQuery*, Entry> m_members;
};

std::wstring TypeNameOf(const TypePtr& type);

} // namespace kz
