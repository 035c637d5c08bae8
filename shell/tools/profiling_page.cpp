/*
 * Edits the profiling options that the frame block holds in memory. Load() shows them; Apply()
 * changes that shared object and writes the same values to the settings. The activities pass
 * through one table that maps check boxes to bits, and the buttons for default and all activities
 * change only the boxes until the page is applied.
 */
#include "kz/shared/memory.h"
#include "kz/shell/frame.h"
#include "kz/shell/settings_dialogs.h"
#include "kz/shell/util.h"
#include "shell/tools/option_ids.h"
#include "shell/tools/option_page.h"
#include "support/text.h"

namespace kz::tools {
namespace {

constexpr UINT kHelpTopic = 335;
// The radio buttons of the timer kinds 1 to 4 follow each other.
constexpr int kTimerKinds = 4;

// shownBit decides whether a box appears checked, and bits is what a checked box stores. Object
// lifetimes are shown by 32 alone but stored as 32 | 64 = 96.
constexpr struct {
    int control;
    UINT shownBit;
    UINT bits;
} kActivities[] = {
    {profiling_page::RoutineEntries, 2, 2},          {profiling_page::RoutineLines, 4, 4},
    {profiling_page::EmbeddedSql, 16, 16},           {profiling_page::ObjectLifetimes, 32, 32 | 64},
    {profiling_page::UserActivities, 128, 128},      {profiling_page::SystemErrors, 256, 256},
    {profiling_page::GarbageCollection, 1024, 1024},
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
        SetChecked(profiling_page::Enable, m_options.enabled);
        SetChecked(profiling_page::Prompt, m_options.askBeforeOverwrite);
        SetItemText(profiling_page::File, OrEmpty(m_options.fileName));
        SetItemText(profiling_page::Label, OrEmpty(m_options.label));
        // Leaves room for the terminating null in a MAX_PATH buffer. The limit holds for typing,
        // not for text set by code.
        for (const int edit : {profiling_page::File, profiling_page::Label})
            SendItem(edit, EM_LIMITTEXT, MAX_PATH - 1);
        for (int kind = 1; kind <= kTimerKinds; ++kind)
            SetChecked(profiling_page::NoTimer + kind - 1, kind == m_options.timerKind);
        ShowActivities(m_options.activities);
    }

    bool Apply() override
    {
        // Counts down from 4 to the checked button: with ProcessTimer (1006) checked, kind 4 tests
        // 1007, then kind 3 tests 1004 + 3 - 1 = 1006 and stops. If none is checked, kind 1
        // remains.
        m_options.timerKind = kTimerKinds;
        while (m_options.timerKind > 1 && !IsChecked(profiling_page::NoTimer + m_options.timerKind - 1))
            --m_options.timerKind;
        m_options.activities = 0;
        for (const auto& activity : kActivities)
            m_options.activities |= IsChecked(activity.control) ? activity.bits : 0;

        PutSettingInt(m_context, L"ProfEnable", m_options.enabled = IsChecked(profiling_page::Enable));
        PutSettingInt(m_context, L"ProfOverwrite", m_options.askBeforeOverwrite = IsChecked(profiling_page::Prompt));
        StoreText(profiling_page::File, L"ProfFileName", m_options.fileName);
        StoreText(profiling_page::Label, L"ProfLabel", m_options.label);
        PutSettingInt(m_context, L"ProfTimerKind", m_options.timerKind);
        PutSettingInt(m_context, L"ProfTraceActivities", m_options.activities);
        return true;
    }

    void OnClicked(int control) override
    {
        if (control == profiling_page::Browse) {
            BrowseForOutputFile(profiling_page::File, text::ProfileFileTitle, text::ProfileFileExtension,
                                text::ProfileFileFilter);
        } else if (control == profiling_page::Default || control == profiling_page::All) {
            // ~0u checks every box of the table, yet Apply() stores only the table's own bits,
            // 1526 in sum.
            ShowActivities(control == profiling_page::All ? ~0u : kDefaultActivities);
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
        // The copy is made before the exchange and the old text is freed after it, so field never
        // points to freed memory. Both texts must belong to the root context's heap.
        shr_MemFree(heap, std::exchange(field, shr_StrDup(heap, ItemText(edit).c_str())));
        PutSetting(m_context, key, field);
    }

    // A reference, so the frame block must outlive the page.
    ProfilingOptions& m_options;
};

} // namespace

KZ_API INT_PTR CALLBACK KZ_SysOptProfiling(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RunOptionPage<ProfilingPage>(page, message, wParam, lParam);
}

} // namespace kz::tools
