/*
 * The script page of the editor options, covering tab size, indenting, compiler messages, dashes
 * in names and list order. OnInit shows the stored settings, IsValid checks the tab size, and
 * Apply stores what has changed and passes it on: to the editor's host through its callback, and
 * to the running compiler session in the context. m_scope says which groups the page offers, and
 * m_messageFlags follows the message boxes from one Apply to the next.
 */
#include "scripteditor/editor/general_page.h"

#include "kz/compiler/compiler.h"
#include "kz/shell/context.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messages.h"
#include "kz/shell/util.h"
#include "scripteditor/editor/editor_settings.h"
#include "scripteditor/editor/resources.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr int kLargestTabSize = 100;
constexpr wchar_t kDashesKey[] = L"DashesInIdentifiers";

// The flag stands for showing a kind of message, suppressOption for holding it back in the
// compiler, so the two are opposites. 0 means the session's options are left alone.
struct MessageOption {
    int box;
    const wchar_t* key;
    BYTE flag;
    uint32_t suppressOption;
};

constexpr MessageOption kMessageOptions[] = {
    {script_page::CompilerWarnings, L"CompilerWarnings", message_flag::CompilerWarnings, 0},
    {script_page::Information, L"InformationMessages", message_flag::Information, compileroption::SuppressInformation},
    {script_page::Obsolete, L"ObsoleteMessages", message_flag::Obsolete, compileroption::SuppressObsolete},
    {script_page::DatabaseWarnings, L"DatabaseWarnings", message_flag::DatabaseWarnings, 0},
};

constexpr std::pair<const wchar_t*, uint32_t> kLanguageOptions[] = {
    {kDashesKey, compileroption::DashesInIdentifiers},
    {L"AndOrShortCircuiting", compileroption::ShortCircuit},
    {L"RationalVarSearch", compileroption::RationalVariableSearch},
};

} // namespace

GeneralPageServiceImp::GeneralPageServiceImp(CQN_Editor& editor, Scope scope, BYTE messageFlags)
    : EditorOptionPage(editor, dialog::ScriptPage, kEditorOptionsHelpTopic, msg::ScriptOptionsChanged),
      m_scope(scope),
      m_messageFlags(messageFlags)
{
}

void GeneralPageServiceImp::OnInit()
{
    // A box that is not offered is greyed and also cleared, whatever the setting says, so its
    // state must not be taken for the stored value.
    const auto offer = [this](int box, bool offered, bool checked) {
        EnableItem(box, offered);
        SetChecked(box, offered && checked);
    };
    SetItemText(script_page::TabSize, std::to_wstring(TabSizeSetting()));
    offer(script_page::Indenting, m_scope.indenting, IsIndentingOn());
    offer(script_page::Dashes, m_scope.compiler, SettingInt(kDashesKey, 0));
    for (const MessageOption& option : kMessageOptions)
        offer(option.box, m_scope.compiler, m_messageFlags & option.flag);
    const int order = ListOrderSetting();
    offer(script_page::ScriptedFirst, m_scope.compiler, order & list_order::ScriptedFirst);
    // The opposite of ScriptedFirst and no setting of its own, which is why ApplyListOrder does
    // not read it.
    offer(script_page::Alphabetical, m_scope.compiler, !(order & list_order::ScriptedFirst));
    offer(script_page::InheritedLast, m_scope.compiler, order & list_order::InheritedLast);
}

// Text that is not a number gives 0, which IsValid turns down as being below 1.
int GeneralPageServiceImp::TabSize() const
{
    return ParseInt(ItemText(script_page::TabSize)).value_or(0);
}

bool GeneralPageServiceImp::IsValid()
{
    if (TabSize() >= 1 && TabSize() <= kLargestTabSize)
        return true;
    _KZ_UtilMsgBox(m_context, m_window, m_scope.caption, MB_ICONERROR, ThisModule(), text::BadTabSize);
    FocusItem(script_page::TabSize);
    return false;
}

void GeneralPageServiceImp::Apply()
{
    IQN_EditorCB* host = m_editor->Callback();
    // The setting is stored before host is looked at, so it is kept even when nobody is there to
    // be told.
    if (StoreIfChanged(script_page::Indenting, setting::Indenting, IsIndentingOn()) && host)
        host->OnIndentingChanged(IsChecked(script_page::Indenting));
    if (TabSize() != TabSizeSetting()) {
        PutSettingInt(m_context, setting::TabSize, TabSize());
        if (host)
            host->OnTabSizeChanged(TabSize());
    }
    // When these boxes are not offered, OnInit has cleared them, and applying them would switch
    // off settings the user never saw.
    if (m_scope.compiler) {
        ApplyMessageOptions();
        ApplyDashes();
        ApplyListOrder();
    }
}

void GeneralPageServiceImp::ApplyMessageOptions()
{
    for (const MessageOption& option : kMessageOptions) {
        if (!StoreIfChanged(option.box, option.key, m_messageFlags & option.flag))
            continue;
        // The box is known to differ from the flag here, so flipping the bit makes them agree, and
        // a second Apply finds nothing to do.
        m_messageFlags ^= option.flag;
        if (CompilerSession* compiler = m_context->compiler) {
            // Cleared first and then set again if the box is clear: unticking Information adds
            // SuppressInformation, ticking it takes the option away.
            compiler->options &= ~option.suppressOption;
            compiler->options |= IsChecked(option.box) ? 0 : option.suppressOption;
        }
    }
}

// The language options are fixed when a compiler session is made.
void GeneralPageServiceImp::ApplyDashes()
{
    // Stores the setting even when there is no session; the next session made here reads it from
    // there.
    if (!StoreIfChanged(script_page::Dashes, kDashesKey, SettingInt(kDashesKey, 0)) || !m_context->compiler)
        return;
    // Taken from the old session before it ends. The two suppress options carry over, while the
    // language options are read afresh from the settings, among them the dashes value stored just
    // above.
    uint32_t options =
        m_context->compiler->options & (compileroption::SuppressInformation | compileroption::SuppressObsolete);
    for (const auto& [key, option] : kLanguageOptions)
        options |= SettingInt(key, 0) ? option : 0;
    cmp_SessionEnd(m_context->compiler);
    // Replaces the session in the context, so a pointer to the old one kept elsewhere no longer
    // holds.
    m_context->compiler =
        cmp_SessionCreate(m_context->session, m_context->heap, m_context, SignonBlock, KZ_Signoff, options);
}

void GeneralPageServiceImp::ApplyListOrder()
{
    const int order = (IsChecked(script_page::ScriptedFirst) ? list_order::ScriptedFirst : 0)
                      | (IsChecked(script_page::InheritedLast) ? list_order::InheritedLast : 0);
    // Without a change nothing is written and the host is not made to sort its lists again.
    if (order == ListOrderSetting())
        return;
    PutSettingInt(m_context, setting::ListOrder, order);
    if (IQN_EditorCB* host = m_editor->Callback())
        host->OnListOrderChanged(order);
}

} // namespace kz
