#include "painters/scriptviews/option_pages.h"

#include "kz/shell/help.h"
#include "painters/scriptviews/completion/completion_options.h"
#include "painters/scriptviews/script_events.h"
#include "painters/scriptviews/script_resources.h"
#include "support/services.h"
#include "support/text.h"
#include "support/window.h"

#include <cstdlib>
#include <span>

namespace kz {
namespace {

constexpr UINT kHelpTopic = 371;
constexpr int kMinDelay = 1;
constexpr int kMaxDelay = 1500;

struct OptionBox {
    int control;
    int bits;     // written when the box is checked
    int readBits; // check the box; the bits written, where that is 0
};

constexpr OptionBox kAutoScriptBoxes[] = {
    {autoscript_page::Globals, auto_script::Globals},
    {autoscript_page::Shared, auto_script::Shared},
    {autoscript_page::Locals, auto_script::Locals},
    {autoscript_page::Instance, auto_script::Instance},
    {autoscript_page::Properties, auto_script::Properties},
    {autoscript_page::Arguments, auto_script::Arguments},
    // Methods are offered by the functions' bit; checking the box offers the events too.
    {autoscript_page::Methods, auto_script::Functions | auto_script::Events, auto_script::Functions},
    {autoscript_page::OnlyAfterDot, auto_script::OnlyAfterDot},
};

constexpr OptionBox kTypeBoxes[] = {
    {autoscript_page::DotProperties, auto_script_type::DotProperties},
    {autoscript_page::DotInstance, auto_script_type::DotInstance},
    {autoscript_page::DotMethods, auto_script_type::DotMethods},
    {autoscript_page::NoContextLocals, auto_script_type::Locals},
    {autoscript_page::NoContextArguments, auto_script_type::Arguments},
    {autoscript_page::NoContextProperties, auto_script_type::Properties},
    {autoscript_page::NoContextInstance, auto_script_type::Instance},
    {autoscript_page::NoContextMethods, auto_script_type::Methods},
};

class CKZWS_AutoScriptPage : public KZDialog {
public:
    CKZWS_AutoScriptPage(tagThis* context, IKZ_ServiceTable* services)
        : KZDialog(context, ThisModule(), script_menu::AutoScriptPage),
          m_events(FindService<ISelectionService>(services))
    {
    }

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_INITDIALOG: Load(); return TRUE;
        case WM_NOTIFY: return OnNotify(FromParam<NMHDR>(lParam)->code);
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED
                || (HIWORD(wParam) == EN_CHANGE && GetFocus() == Item(autoscript_page::Delay)))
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
        const CompletionOptions options = CompletionOptions::Read(
            {CompletionOptions::kSuggestedAutoScript, CompletionOptions::kSuggestedAutoScriptType});
        for (const OptionBox& box : kAutoScriptBoxes)
            SetChecked(box.control, options.autoScript & (box.readBits ? box.readBits : box.bits));
        for (const OptionBox& box : kTypeBoxes)
            SetChecked(box.control, options.autoScriptType & box.bits);
        SetChecked(autoscript_page::ReturnTypes, options.showReturnTypes);
        SetChecked(autoscript_page::Popup, options.automaticPopup);
        SetChecked(autoscript_page::Templates, options.statementTemplates);
        SetItemText(autoscript_page::Delay, std::to_wstring(options.delay));
    }

    void Save() const
    {
        CompletionOptions options{auto_script::NeedsMatch | CheckedBits(kAutoScriptBoxes),
                                  auto_script_type::NeedsMatch | CheckedBits(kTypeBoxes),
                                  IsChecked(autoscript_page::ReturnTypes),
                                  IsChecked(autoscript_page::Popup),
                                  IsChecked(autoscript_page::Templates),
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

    // As many digits as the edit's first nine characters begin with; none reads as 0.
    int Delay() const { return _wtoi(ItemText(autoscript_page::Delay).substr(0, 9).c_str()); }

    bool ValidateDelay() const
    {
        if (Delay() >= kMinDelay && Delay() <= kMaxDelay)
            return true;
        _KZ_UtilMsgBox(m_context, m_window, LoadText(text::AutoScriptCaption).c_str(), MB_ICONERROR, m_module,
                       text::DelayOutOfRange, kMinDelay, kMaxDelay);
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
