#pragma once

// What the script views, the script lists and the function painter publish to one another. The data that travels
// with each event is given in brackets; its texts stay the sender's.

#include "kz/painters/events.h"
#include "painters/scriptviews/script_selection.h"

namespace kz {

namespace event {
constexpr EventCode NewScript = 203;           // [NewScriptRequest]
constexpr EventCode ReplaceFunctionText = 208; // [FunctionTextReplay]: the function painter gives a kept text back
constexpr EventCode MembersChanged = 209;      // a declaration section has been compiled
constexpr EventCode ListOrderChanged = 210;    // the setting that sorts events and functions
constexpr EventCode EditorOptionChanged = 212; // [EditorOptionChange]
constexpr EventCode ScriptCommandsReleased = 213;
constexpr EventCode ShowRequestSkipped = 219; // a view kept its restored lists; the others take the next request
constexpr EventCode GetEditorState = 400;     // [EditorState to fill]
constexpr EventCode CommitScript = 401;       // [ScriptCommitRequest]; E_FAIL when it does not compile
constexpr EventCode SaveDialogAccepted = 402; // [LONG 1]: the function is to be saved under the name it now has
constexpr EventCode PasteCall = 403;          // the clipboard holds a call
constexpr EventCode FunctionTextLeft = 404;   // [FunctionTextHandover]: a script view that closes hands its text over
constexpr EventCode GetTypedBody = 412;       // [ScriptDefinition], whose body the view that shows the script replaces
constexpr EventCode RenameFunction = 405;     // [FunctionRename]; E_FAIL when the name is refused
constexpr EventCode CompletionChanged = 406;  // the AutoScript settings
constexpr EventCode SavingFunctionAs = 407;   // [bool]: begins or ends
constexpr EventCode StoreUnchangedSource = 409; // a save: the view with an unchanged function stores it
constexpr EventCode FunctionSourceStored = 410; // the function's text has gone into the runtime to be compiled
constexpr EventCode SuppressPrototype = 411;    // [bool]: the sheet is closing without saving
constexpr EventCode RefreshList = 500;          // [ListRefresh]; the event list follows the class
constexpr EventCode ScriptDeleted = 501;        // [ScriptSelection]
constexpr EventCode ScriptWanted = 502;         // [ScriptSelection]; answered by the view that shows it already
constexpr EventCode DuplicateShown = 503;       // [view code text]: the shown script becomes an untitled copy
constexpr EventCode PrototypeCommitted = 506;   // [PrototypeChange]
constexpr EventCode GetListedClass = 508;       // [ClassHandle to fill]
constexpr EventCode RefreshListOf = 509;        // [ListRefresh]; only for the lists of that class
constexpr EventCode FunctionClassChanged = 611; // [ClassHandle]
constexpr EventCode CreateScript = 701;         // [ScriptDefinitionRecord]; E_FAIL when it cannot be declared
} // namespace event

struct ListRefresh {
    const wchar_t* viewCode = nullptr;
    ClassHandle object = kNoClass;
    BOOL onlyIfOtherClass = FALSE;
};

// Starts a new script in the script view, or finishes the start of a duplicate.
struct NewScriptRequest {
    std::int32_t kind = 0; // new_script::Event or new_script::Function
    std::int32_t painterCode = 0;
    std::int32_t location = 0;
    BOOL isNew = FALSE; // a new script; otherwise the duplicate that the prototype view has made
};

namespace new_script {
constexpr std::int32_t Event = 1;
constexpr std::int32_t Function = 2;
} // namespace new_script

struct EditorState {
    bool modified = false;
    bool hasSearchText = false;
    bool findActive = false;
    bool canUndo = false;
    bool hasSelection = false;
    int textLength = 0;
};

struct ScriptCommitRequest {
    ClassHandle object = kNoClass;
    ScriptIndex routine = kNoScript;
    bool evenIfUnchanged = false;
};

// The function painter takes the text of a script view that closes while the panes are changing, and gives it to the
// script view that shows the function afterwards.
struct FunctionTextHandover {
    LONG taken = FALSE;
    const wchar_t* text = nullptr;
};

struct FunctionTextReplay {
    ClassHandle object = kNoClass;
    ScriptIndex routine = kNoScript;
    const wchar_t* text = nullptr;
};

struct FunctionRename {
    const wchar_t* name = nullptr;
    const wchar_t* library = nullptr;
    BOOL isNew = FALSE; // the function is in no library yet
};

// A signature that has reached the runtime. An event's is told by its index alone: its class is the shown one.
struct PrototypeChange {
    ScriptIndex newIndex = kNoScript;
    ScriptIndex oldIndex = kNoScript; // for an event the same
    ClassHandle object = kNoClass;    // none for an event
    const wchar_t* name = L"";        // empty for an event
    const wchar_t* returnType = L"";
    const wchar_t* library = L""; // a global function's
    std::int32_t mode = kEventMode;
    ScriptKind kind = ScriptKind::None;

    static constexpr std::int32_t kEventMode = 1;
    static constexpr std::int32_t kFunctionMode = 2;

    SectionKind Section() const
    {
        if (mode == kEventMode)
            return SectionKind::Event;
        return kind == ScriptKind::GlobalFunction ? SectionKind::GlobalFunction : SectionKind::ObjectFunction;
    }
};

} // namespace kz
