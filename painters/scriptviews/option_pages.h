#pragma once

// The pages that the script views add to a painter's Options sheet.

#include "support/winbase/dialog.h"

#include <memory>
#include <vector>

namespace kz {

struct IKZ_ServiceTable;

enum class EditorPage { General, Font, PrinterFont, Coloring };

// The data of event::CollectOptionPages. A script view that fills the record answers, and keeps the page alive.
struct OptionPageRequest {
    PROPSHEETPAGEW* page;
    EditorPage kind;
};

// The editor's Script, Font and Coloring pages; none when the painter has no script view.
std::vector<PROPSHEETPAGEW> CollectEditorPages(IKZ_ServiceTable* painterServices);

// The page of the code completion settings. Add its AsPropertyPage() to the sheet.
std::unique_ptr<KZDialog> KZWS_AutoScriptPageCreate(tagThis* context, IKZ_ServiceTable* painterServices);

} // namespace kz
