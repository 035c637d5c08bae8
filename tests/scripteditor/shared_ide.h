#pragma once

#include "tests/harness/sample_workspace.h"

namespace kz::test {

// The one IDE of this suite. Its workspace has the windows w_base, w_child (inherited from it), w1 and w_of_w1
// (inherited from it), w_a (with a button on a tab page) and w_edited, and the global function
// f_with_a_name_of_more_than_31_letters.
HostedIde& SharedIde();
const SampleWorkspace& Sample();

} // namespace kz::test
