#pragma once

// A web target's automation object and the objects it hands out: the files below the root, and the configurations.

#include "kz/plugins/generic.h"
#include "kz/shell/target.h"

#include <memory>
#include <string>

namespace kz {

struct IKZ_Key;

class CGS_Target;

struct WebTargetAutomationDeleter {
    void operator()(CGS_Target* automation) const;
};
using WebTargetAutomationPtr = std::unique_ptr<CGS_Target, WebTargetAutomationDeleter>;

// Lives inside the web target, whose identity and count it has.
WebTargetAutomationPtr CreateWebTargetAutomation(IKZ_WebTarget* outer);
// The target's own table, once the target is open.
void SetAutomationServices(CGS_Target& automation, IKZ_ServiceTable* services);
// Without a reference of its own.
ITarget* AutomationInterface(CGS_Target& automation);

// Walks every file below the root, depth first, holding one open search a folder; or, with a selection, the files of
// its items, a folder item standing for all its files.
HRESULT CreateWebFileEnumerator(IKZ_ServiceTable* services, ITarget* owner, const std::wstring& root,
                                IEnumTargetObjects* selection, IEnumTargetObjects** files);
HRESULT CreateWebTargetObject(IKZ_ServiceTable* services, ITarget* owner, const std::wstring& root,
                              const std::wstring& path, ITargetObject** object);
// Over a configuration's key and its second key: the user's own values, or the same key for a local one.
HRESULT CreateWebConfiguration(IKZ_ServiceTable* services, IKZ_Key* key, IKZ_Key* userKey,
                               IGSConfiguration** configuration);

} // namespace kz
