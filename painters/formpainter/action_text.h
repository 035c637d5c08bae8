// The text work of a button's action: the names offered for a window's functions, the call that a clicked script
// makes, and the arguments written into it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kz::form {

// An action that a button can perform: a built-in one or a function of the form's window.
struct FormAction {
    struct Argument {
        std::wstring name;
        std::wstring type;
    };
    std::wstring name; // as offered
    std::wstring call; // empty while arguments are missing
    std::vector<Argument> arguments;
};

// "wf_add_order" is offered as "Wf_Add_Order"; an argument "a_dept_id" is labelled "A Dept Id:".
std::wstring ActionName(std::wstring_view function);
std::wstring ArgumentLabel(std::wstring_view argument);

// The clicked script that performs a call, and the action that a stored script performs (the name before its
// first bracket), empty when the script calls nothing.
std::wstring ClickedScript(std::wstring_view call);
std::wstring CalledAction(std::wstring_view script);
// The call of the stored script, from the action's name through its last closing bracket.
std::wstring StoredCall(std::wstring_view script);

// The values of a call's arguments as written: a quoted value keeps its quotes.
std::vector<std::wstring> CallValues(std::wstring_view call);
// A value typed for a string argument, quoted as a literal unless it already starts with a quote.
std::wstring StringArgument(std::wstring_view typed);
std::wstring CallText(const std::wstring& action, const std::vector<std::wstring>& values);

} // namespace kz::form
