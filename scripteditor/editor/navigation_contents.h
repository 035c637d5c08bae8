#pragma once

#include "kz/runtime/types.h"

#include <string>
#include <vector>

namespace kz {

struct tagThis;

// One entry of any of the three navigation lists.
struct ScriptEntry {
    std::wstring text;
    ClassHandle type;
    ScriptIndex script = kNoScript;
    bool hasCode = false;
    bool inherited = false;

    bool operator==(const ScriptEntry&) const = default;
};

enum class ScriptMark { None, Here, HereAndInAncestor, InAncestor };

struct NavigationSettings {
    bool menu = false;
    bool application = false;
    bool globalFunction = false;
    bool showAncestorCode = false;
};

// Works out what the navigation lists hold, from the runtime's class model.
class NavigationContents {
public:
    NavigationContents(const tagThis* context, NavigationSettings settings);

    std::vector<ScriptEntry> Objects(ClassHandle edited, ScriptIndex current) const;
    // Empty for a class without an event list; otherwise led by "(New Event)".
    std::vector<ScriptEntry> Events(ClassHandle type) const;
    std::vector<ScriptEntry> Functions(ClassHandle type) const;
    std::vector<ScriptEntry> Sections() const;
    // The class and those of its ancestors that have the script, or all for a section. Empty when it stands alone.
    std::vector<ScriptEntry> Ancestors(ClassHandle type, ScriptIndex script, bool section) const;

    ScriptIndex ChooseDefaultEvent(ClassHandle type) const;
    ScriptMark ChooseScriptMark(ClassHandle type, ScriptIndex script, bool function) const;
    ScriptMark ChooseSectionMark(ClassHandle type, const std::wstring& section) const;

private:
    std::wstring ObjectName(ClassHandle type) const;
    std::wstring BuildNestedName(ClassHandle type) const;
    ClassHandle MainClass(GroupId group) const;
    ScriptEntry Describe(ClassHandle type, ScriptIndex script, const wchar_t* eventId) const;
    bool FunctionHasBody(ClassHandle type, ScriptIndex script) const;
    bool DeclarationHasText(ClassHandle type, const std::wstring& section) const;
    template <typename HasCode>
    ScriptMark MarkOf(ClassHandle type, HasCode hasCode) const;

    RuntimeSession* m_session;
    NavigationSettings m_settings;
};

bool IsGlobalSection(const std::wstring& section);

// Where a script belongs among those listed after the placeholder; -1 when its text is there already.
int FindInsertPosition(const std::vector<ScriptEntry>& entries, const ScriptEntry& entry, int listOrder);

} // namespace kz
