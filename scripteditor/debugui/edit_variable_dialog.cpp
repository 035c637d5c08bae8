#include "scripteditor/debugui/edit_variable_dialog.h"

#include "kz/debugger/session.h"
#include "kz/shell/context.h"
#include "kz/shell/util.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/variable_text.h"
#include "support/text.h"
#include "support/winbase/dialog.h"

namespace kz {
namespace {

constexpr std::pair<const wchar_t*, int> kLongestValues[] = {{L"string", 0}, {L"character", 1}, {L"boolean", 5}};
constexpr int kLongestOtherValue = 64;

bool HasType(IKZX_Variable& variable, const wchar_t* name)
{
    return variable.GetType() == variable.GetSession()->FindType(name);
}

class PDEditVarDialog : public KZDialog {
public:
    PDEditVarDialog(tagThis* context, const PDTreeNode& node)
        : KZDialog(context, ThisModule(),
                   HasType(*node.variable, L"string") ? dialog::ModifyString : dialog::ModifyVariable),
          m_variable(*AsSimple(node.variable)),
          m_name(NameOf(node)),
          m_value(node.valueText ? node.valueText : L"")
    {
    }

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit() const;
    void OnOk() const;

    // An element is named after its array.
    static std::wstring NameOf(const PDTreeNode& node)
    {
        constexpr size_t kLongestLabel = 254;
        const bool element = node.variable->GetStorage() == VariableStorage::Element;
        if (!element)
            return std::wstring(node.Label());
        const PDTreeNode* array = node.parent && node.parent->level >= 0 ? node.parent : nullptr;
        return array ? std::wstring(array->Label().substr(0, kLongestLabel)) + std::wstring(node.Label())
                     : std::wstring(node.Label().substr(0, kLongestLabel));
    }

    IKZX_SimpleVariable& m_variable;
    std::wstring m_name;
    std::wstring m_value;
};

INT_PTR PDEditVarDialog::DialogProc(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        OnInit();
        KZ_UtilDlgBoxCenter(m_context, m_window);
    } else if (message != WM_COMMAND)
        return FALSE;
    else if (wParam == IDOK)
        OnOk();
    else if (wParam == IDCANCEL)
        EndDialog(m_window, IDCANCEL);
    return TRUE;
}

void PDEditVarDialog::OnInit() const
{
    SetItemText(modify_variable::Name, m_name);
    SetItemText(modify_variable::CurrentValue, m_value);

    int longest = kLongestOtherValue;
    for (const auto& [type, length] : kLongestValues)
        longest = HasType(m_variable, type) ? length : longest;
    SendItem(modify_variable::NewValue, EM_LIMITTEXT, longest);
    // A string is edited as it stands, without the quotes of its value text.
    if (!m_variable.IsNull())
        SetItemText(modify_variable::NewValue,
                    HasType(m_variable, L"string") ? OrEmpty(m_variable.GetStringValue()) : m_value.c_str());
    SetChecked(modify_variable::Null, m_variable.IsNull());
}

void PDEditVarDialog::OnOk() const
{
    if ((IsChecked(modify_variable::Null) ? m_variable.SetNull()
                                          : m_variable.SetValue(ItemText(modify_variable::NewValue).c_str()))
        == 0)
        EndDialog(m_window, IDOK);
    else
        MessageBeep(MB_OK);
}

} // namespace

bool EditVariable(tagThis* context, HWND owner, const PDTreeNode& node)
{
    PDEditVarDialog dialog(context, node);
    dialog.SetOwner(GetAncestor(owner, GA_ROOT));
    return dialog.DoModal() == IDOK;
}

} // namespace kz
