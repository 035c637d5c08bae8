#pragma once

#include "kz/scripteditor/editor.h"
#include "painters/scriptviews/option_pages.h"
#include "support/com_object.h"

#include <functional>
#include <map>

namespace kz {

// The data of event::EditorOptionChanged: what each script view of the painter is to do to its editor.
using EditorOptionChange = std::function<HRESULT(IQN_Editor&)>;

// The kinds of compiler message that the user wants to see. The compiler is told to keep back the others.
BYTE ReadMessageFlags(tagThis* context);

// The editor's option pages, which must outlive the property sheet that shows them.
class EditorPages {
public:
    bool CreateOptionPage(IQN_Editor& editor, const OptionPageRequest& request, BYTE messageFlags);

private:
    std::map<EditorPage, ComPtr<IUnknown>> m_pages;
};

} // namespace kz
