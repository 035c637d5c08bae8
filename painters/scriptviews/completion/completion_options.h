#pragma once

// The AutoScript settings of the profile.

namespace kz {

struct tagThis;

// "AutoScript": what is offered for a partly typed name.
namespace auto_script {
constexpr int Globals = 0x0001;
constexpr int Shared = 0x0002;
constexpr int Locals = 0x0004;
constexpr int Instance = 0x0008;
constexpr int Properties = 0x0010;
constexpr int Arguments = 0x0040;
constexpr int Functions = 0x0100;
constexpr int Events = 0x0200;
constexpr int AnyList = 0x035F;
constexpr int NeedsMatch = 0x0400;
constexpr int OnlyAfterDot = 0x2000;
constexpr int On = 0x8000;
} // namespace auto_script

// "AutoScriptType": what is offered after a dot, and where the text gives no context.
namespace auto_script_type {
constexpr int DotProperties = 0x0001;
constexpr int DotInstance = 0x0002;
constexpr int DotMethods = 0x0004;
constexpr int AnyDotList = 0x0007;
constexpr int Locals = 0x0040;
constexpr int Arguments = 0x0080;
constexpr int Properties = 0x0100;
constexpr int Instance = 0x0200;
constexpr int Methods = 0x0400;
constexpr int AnyPlainList = 0x07C0;
constexpr int NeedsMatch = 0x6000;
constexpr int DotOn = 0x8000;
} // namespace auto_script_type

// Until the user switches it on in the options, the script views offer nothing.
struct CompletionOptions {
    int autoScript = 0;
    int autoScriptType = 0;
    bool showReturnTypes = false;
    bool automaticPopup = false;
    bool statementTemplates = false;
    int delay = 1000; // milliseconds

    // What the options page shows before anything is chosen: every list, each only where a typed name matches.
    static constexpr int kSuggestedAutoScript = auto_script::AnyList | auto_script::NeedsMatch;
    static constexpr int kSuggestedAutoScriptType =
        auto_script_type::AnyDotList | auto_script_type::AnyPlainList | auto_script_type::NeedsMatch;

    // The values stored in the profile, and `standard` for those that are not.
    static CompletionOptions Read(const CompletionOptions& standard);
    static CompletionOptions Read() { return Read(CompletionOptions()); }
    void Write(tagThis* context) const;
};

// Whether pasted statements and completions are in lower case.
bool PastesLowercase();

} // namespace kz
