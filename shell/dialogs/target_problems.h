#pragma once

// What a workspace does about the targets that it cannot open.

#include "kz/shell/context.h"
#include "kz/shell/target.h"
#include "support/com_object.h"

#include <list>
#include <string>

namespace kz {

struct TargetProblem {
    enum class State { Settled, NotFound, NeedsMigration, CannotOpen };

    // Opens the target, and sets the state by the result.
    HRESULT Open(IKZ_ServiceTable* services, Migration migration);

    std::wstring path;
    State state = State::Settled;
    ComPtr<IKZ_Target> target;
};

using TargetProblems = std::list<TargetProblem>;

// Shows a dialog for each kind of problem, in which the user settles its records or drops them. False when the user
// cancelled one.
bool SettleTargetProblems(tagThis* context, TargetProblems& problems);

} // namespace kz
