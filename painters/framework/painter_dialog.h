#pragma once

#include "support/text.h"
#include "support/winbase/dialog.h"

namespace kz {

// A dialog whose template lies in the painters' library.
class CKZWS_Dialog : public KZDialog {
public:
    explicit CKZWS_Dialog(tagThis* context, UINT templateId = 0) : KZDialog(context, ThisModule(), templateId) {}
};

} // namespace kz
