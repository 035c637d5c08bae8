#pragma once

#include "painters/scriptviews/script_host.h"
#include "support/text.h"

#include <map>
#include <set>

namespace kz {

// The names that the Paste Special commands offer for a script.
class PasteLists {
public:
    using Rows = std::set<std::wstring, LessNoCase>;

    explicit PasteLists(const ScriptHost& host) : m_host(host) {}

    // Whether the command shows one of these lists, and whether its rows are functions.
    static bool HasList(CommandId command);
    static bool ListsFunctions(CommandId command);

    Rows RowsFor(CommandId command, const ScriptSelection& script) const;
    // The name in a row such as "long il_count", as a script has to spell it: an event or a function of a menu names
    // the menu's items through the menu.
    std::wstring NameInRow(CommandId command, const std::wstring& row, bool inRoutine) const;

    // Menus ask this all the time, so the answers are kept until RefreshPasteAvailability.
    bool HasRows(CommandId command, const ScriptSelection& script) const;
    void RefreshPasteAvailability() { m_available.clear(); }

private:
    bool Offers(CommandId command, const ScriptSelection& script) const;
    Rows ScopeVariables(GroupId group, bool shared) const;
    Rows InstanceVariables(ClassHandle object) const;
    Rows Objects() const;
    Rows BuiltinFunctions() const;
    Rows Functions(bool external, ClassHandle object) const;

    const ScriptHost& m_host;
    mutable std::map<CommandId, bool> m_available;
    mutable Rows m_builtinFunctions;
};

} // namespace kz
