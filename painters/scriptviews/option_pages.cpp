#include "painters/scriptviews/option_pages.h"

#include "kz/shell/help.h"
#include "painters/scriptviews/completion/completion_options.h"
#include "painters/scriptviews/script_events.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"

#include <span>

namespace kz {
namespace {

constexpr UINT kTemplate = 6221;
constexpr UINT kHelpTopic = 371;
constexpr int kTemplatesBox = 7543;
constexpr int kPopupBox = 7546;
constexpr int kReturnTypesBox = 7556;
constexpr int kDelayEdit = 51595;
constexpr TextId kDelayOutOfRange = 51596;
constexpr TextId kCaption = 51597;
constexpr int kMinDelay = 1;
constexpr int kMaxDelay = 1500;

struct OptionBox {
    int control;
    int bits;
};

constexpr OptionBox kAutoScriptBoxes[] = {
    {7550, auto_script::Globals},
    {7549, auto_script::Shared},
    {7538, auto_script::Locals},
    {7539, auto_script::Instance},
    {7548, auto_script::Properties},
    {7547, auto_script::Arguments},
    {7542, auto_script::Functions | auto_script::Events},
    {7544, auto_script::OnlyAfterDot},
};

constexpr OptionBox kTypeBoxes[] = {
    {7551, auto_script_type::DotProperties}, {7540, auto_script_type::DotInstance},
    {7545, auto_script_type::DotMethods},    {7541, auto_script_type::Locals},
    {7552, auto_script_type::Arguments},     {7554, auto_script_type::Properties},
    {7553, auto_script_type::Instance},      {7555, auto_script_type::Methods},
};

class CKZWS_AutoScriptPage : public KZDialog {
public:
    CKZWS_AutoScriptPage(tagThis* context, IKZ_ServiceTable* services)
        : KZDialog(context, ThisModule(), kTemplate), m_events(FindService<ISelectionService>(services))
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: Load(); return TRUE;
        case WM_NOTIFY: return OnNotify(FromParam<NMHDR>(lParam)->code);
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED || (HIWORD(wParam) == EN_CHANGE && GetFocus() == Item(kDelayEdit)))
                PropSheet_Changed(GetParent(m_window), m_window);
            return TRUE;
        default: return FALSE;
        }
    }

private:
    INT_PTR OnNotify(UINT code)
    {
        switch (code) {
        case PSN_KILLACTIVE: return Reply(!ValidateDelay());
        case PSN_APPLY: Save(); return Reply(PSNRET_NOERROR);
        case PSN_HELP: return KZ_HelpForDialogEx(m_context, kHelpTopic);
        default: return FALSE;
        }
    }

    void Load() const
    {
        const CompletionOptions options = CompletionOptions::Read();
        for (const OptionBox& box : kAutoScriptBoxes)
            SetChecked(box.control, options.autoScript & box.bits);
        for (const OptionBox& box : kTypeBoxes)
            SetChecked(box.control, options.autoScriptType & box.bits);
        SetChecked(kReturnTypesBox, options.showReturnTypes);
        SetChecked(kPopupBox, options.automaticPopup);
        SetChecked(kTemplatesBox, options.statementTemplates);
        SetItemText(kDelayEdit, std::to_wstring(options.delay));
    }

    void Save() const
    {
        CompletionOptions options{auto_script::NeedsMatch | CheckedBits(kAutoScriptBoxes),
                                  auto_script_type::NeedsMatch | CheckedBits(kTypeBoxes),
                                  IsChecked(kReturnTypesBox),
                                  IsChecked(kPopupBox),
                                  IsChecked(kTemplatesBox),
                                  Delay()};
        if (options.autoScript & auto_script::AnyList)
            options.autoScript |= auto_script::On;
        if (options.autoScriptType & auto_script_type::AnyDotList)
            options.autoScriptType |= auto_script_type::DotOn;
        options.Write(m_context);
        Publish(*m_events.Get(), nullptr, event::CompletionChanged);
    }

    int CheckedBits(std::span<const OptionBox> boxes) const
    {
        int bits = 0;
        for (const OptionBox& box : boxes)
            bits |= IsChecked(box.control) ? box.bits : 0;
        return bits;
    }

    int Delay() const { return ParseInt(ItemText(kDelayEdit)).value_or(0); }

    bool ValidateDelay() const
    {
        if (Delay() >= kMinDelay && Delay() <= kMaxDelay)
            return true;
        _KZ_UtilMsgBox(m_context, m_window, LoadText(kCaption).c_str(), MB_ICONERROR, m_module, kDelayOutOfRange,
                       kMinDelay, kMaxDelay);
        FocusItem(kDelayEdit);
        return false;
    }

    ComPtr<ISelectionService> m_events;
};

} // namespace

std::vector<PROPSHEETPAGEW> CollectEditorPages(IKZ_ServiceTable* painterServices)
{
    const auto events = FindService<ISelectionService>(painterServices);
    std::vector<PROPSHEETPAGEW> pages;
    for (const EditorPage kind : {EditorPage::General, EditorPage::Font, EditorPage::Coloring}) {
        PROPSHEETPAGEW page{};
        const OptionPageRequest request{&page, kind};
        if (Publish(*events.Get(), nullptr, event::CollectOptionPages, &request))
            pages.push_back(page);
    }
    return pages;
}

std::unique_ptr<KZDialog> KZWS_AutoScriptPageCreate(tagThis* context, IKZ_ServiceTable* painterServices)
{
    return std::make_unique<CKZWS_AutoScriptPage>(context, painterServices);
}

} // namespace kz
