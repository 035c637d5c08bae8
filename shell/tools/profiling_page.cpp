#include "kz/shared/memory.h"
#include "kz/shell/frame.h"
#include "kz/shell/settings_dialogs.h"
#include "kz/shell/util.h"
#include "shell/tools/option_page.h"
#include "support/text.h"

namespace kz::tools {
namespace {

constexpr UINT kHelpTopic = 335;
constexpr TextId kFileTitle = 10088;
constexpr TextId kFileExtension = 10089;
constexpr TextId kFileFilter = 10095;

enum Control {
    kBrowse = 404,
    kEnable = 1000,
    kPrompt = 1001,
    kFile = 1002,
    kDefault = 1015,
    kAll = 1016,
    kLabel = 1017
};

// The radio buttons of the timer kinds 1 to 4 follow each other.
constexpr int kNoTimerButton = 1004;
constexpr int kTimerKinds = 4;

constexpr struct {
    int control;
    UINT shownBit;
    UINT bits;
} kActivities[] = {
    {1008, 2, 2},     {1009, 4, 4},     {1010, 16, 16},     {1011, 32, 32 | 64},
    {1012, 128, 128}, {1013, 256, 256}, {1014, 1024, 1024},
};
constexpr UINT kDefaultActivities = 2 | 16 | 1024;

class ProfilingPage final : public OptionPage {
public:
    explicit ProfilingPage(tagThis* context)
        : OptionPage(context, kHelpTopic), m_options(context->frameBlock->profiling)
    {
    }

private:
    void Load() override
    {
        SetChecked(kEnable, m_options.enabled);
        SetChecked(kPrompt, m_options.askBeforeOverwrite);
        SetItemText(kFile, OrEmpty(m_options.fileName));
        SetItemText(kLabel, OrEmpty(m_options.label));
        for (const int edit : {kFile, kLabel})
            SendItem(edit, EM_LIMITTEXT, MAX_PATH - 1);
        for (int kind = 1; kind <= kTimerKinds; ++kind)
            SetChecked(kNoTimerButton + kind - 1, kind == m_options.timerKind);
        ShowActivities(m_options.activities);
    }

    bool Apply() override
    {
        m_options.timerKind = kTimerKinds;
        while (m_options.timerKind > 1 && !IsChecked(kNoTimerButton + m_options.timerKind - 1))
            --m_options.timerKind;
        m_options.activities = 0;
        for (const auto& activity : kActivities)
            m_options.activities |= IsChecked(activity.control) ? activity.bits : 0;

        PutSettingInt(m_context, L"ProfEnable", m_options.enabled = IsChecked(kEnable));
        PutSettingInt(m_context, L"ProfOverwrite", m_options.askBeforeOverwrite = IsChecked(kPrompt));
        StoreText(kFile, L"ProfFileName", m_options.fileName);
        StoreText(kLabel, L"ProfLabel", m_options.label);
        PutSettingInt(m_context, L"ProfTimerKind", m_options.timerKind);
        PutSettingInt(m_context, L"ProfTraceActivities", m_options.activities);
        return true;
    }

    void OnClicked(int control) override
    {
        if (control == kBrowse) {
            BrowseForOutputFile(kFile, kFileTitle, kFileExtension, kFileFilter);
        } else if (control == kDefault || control == kAll) {
            ShowActivities(control == kAll ? ~0u : kDefaultActivities);
            MarkChanged();
        }
    }

    void ShowActivities(UINT bits) const
    {
        for (const auto& activity : kActivities)
            SetChecked(activity.control, bits & activity.shownBit);
    }

    void StoreText(int edit, const wchar_t* key, wchar_t*& field) const
    {
        Heap* heap = RootContext(m_context)->heap;
        shr_MemFree(heap, std::exchange(field, shr_StrDup(heap, ItemText(edit).c_str())));
        PutSetting(m_context, key, field);
    }

    ProfilingOptions& m_options;
};

} // namespace

KZ_API INT_PTR CALLBACK KZ_SysOptProfiling(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunOptionPage<ProfilingPage>(page, message, wParam, lParam);
}

} // namespace kz::tools
