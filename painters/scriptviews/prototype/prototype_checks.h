#pragma once

#include "painters/scriptviews/script_prototype.h"
#include "painters/scriptviews/script_selection.h"

#include <optional>

namespace kz {

class ScriptHost;

// The message that says what is wrong with a prototype, and the text that it names.
// A refusal without a message is one that the user can see already, such as an argument without a name.
constexpr TextId kUnreported = 0;

struct Refusal {
    TextId message;
    std::wstring argument = {};
};
using Verdict = std::optional<Refusal>;

// Checks what was typed into the prototype pane against the language and the class that is to hold it.
class PrototypeChecks {
public:
    // `committed` is the prototype that the runtime has for the script; it is empty for a new one.
    PrototypeChecks(const ScriptHost& host, const ScriptSelection& script, const ScriptPrototype& committed);

    // The first fault. A prototype without a name is checked as far as it goes.
    Verdict ValidateAll(const ScriptPrototype& prototype) const;

    // The checks of single fields, as the developer leaves them.
    Verdict ValidateName(const ScriptPrototype& prototype) const;
    Verdict ValidateReturnType(const ScriptPrototype& prototype) const;
    Verdict ValidateArgumentName(const ArgumentList& arguments, size_t row) const;
    Verdict ValidateArgumentType(const std::wstring& type) const;
    Verdict ValidateThrows(const std::wstring& list) const;

private:
    Verdict FindExistingFunction(const ScriptPrototype& prototype) const;
    Verdict FindExistingGlobalFunction(const std::wstring& name) const;
    Verdict ValidateException(const std::wstring& name) const;
    bool IsDeclarableException(const std::wstring& name) const;
    ClassHandle FindType(const std::wstring& name) const;

    const ScriptHost& m_host;
    const ScriptSelection& m_script;
    const ScriptPrototype& m_committed;
};

bool IsExceptionClass(RuntimeSession* session, ClassHandle type);

} // namespace kz
