#include "kz/compiler/compiler.h"
#include "kz/devservices/application.h"
#include "kz/runtime/session.h"
#include "kz/shared/output_window.h"
#include "kz/shared/profile.h"
#include "platform/devservices/application/library_list.h"
#include "platform/devservices/application/texts.h"
#include "support/library.h"
#include "support/services.h"
#include "support/shell_site.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

// Runs the compiler over a target's libraries, and tells the output window what it does and finds.
class TargetBuild {
public:
    explicit TargetBuild(RuntimeContext* context)
        : m_context(context),
          m_site(shr_GetShellSite()),
          m_messaging(FindService<IKZ_MessagingService>(context->services)),
          m_view(View(OutputTab::Default))
    {
    }

    bool Run(bool full)
    {
        if (!LibrariesAreReadable()) {
            Say(FormatText(text::BuildFailed, L""));
            return false;
        }

        vm_SessionRefresh(m_context->session);
        struct Progress : RebuildProgress {
            TargetBuild* build;
        };
        const Progress progress{{{0, 0},
                                 [](const RebuildStep* step) {
                                     return static_cast<const Progress*>(step->progress)->build->OnStep(*step) ? 1 : 0;
                                 }},
                                this};
        const RebuildOutcome outcome =
            cmp_Rebuild(m_context->session, full ? RebuildMode::Full : RebuildMode::Incremental, &progress, nullptr);
        ShowMessages();
        if (!m_interrupted)
            Summarize(outcome);
        cmp_CompileEnd(m_context->compiler);
        SetSiteStatus(m_context, nullptr);
        return outcome != RebuildOutcome::Failed;
    }

private:
    // Often enough for Stop to feel immediate.
    static constexpr DWORD kPollInterval = 30;

    ComPtr<IKZ_MessagingView> View(OutputTab tab) const
    {
        ComPtr<IKZ_MessagingView> view;
        if (m_messaging && m_site)
            m_messaging->GetView(KZStringPtr(m_site->OutputTabName(tab)), nullptr, &view);
        return view;
    }

    void Say(const std::wstring& line) const
    {
        if (m_view)
            m_view->AddLine(KZStringPtr(line));
    }

    bool LibrariesAreReadable() const
    {
        bool readable = true;
        for (const std::wstring& path : SessionLibraries(m_context)) {
            const Library library(path, LibMode::Read);
            if (library)
                continue;
            readable = false;
            if (const auto errors = View(OutputTab::Errors))
                errors->AddLine(
                    KZStringPtr(FormatText(text::LibraryUnusable, path, DescribeLibStatus(library.Status()))));
        }
        return readable;
    }

    bool OnStep(const RebuildStep& step)
    {
        if (*OrEmpty(step.entry)) {
            m_compiled = step.total;
            if (m_announced.insert(step.library).second)
                Say(FormatText(text::BuildingLibrary, step.library));
        }
        if (m_view && GetTickCount() - m_lastPoll >= kPollInterval) {
            SetSiteStatus(m_context, OrEmpty(step.entry));
            // Stop asks for Skip too.
            m_view->IsSkipRequested(&m_interrupted);
            m_lastPoll = GetTickCount();
        }
        return !m_interrupted;
    }

    // Added to what the tabs hold: an operation of their own would clear the messages of the targets built before.
    void ShowMessages() const
    {
        const CompilerMessages* messages = cmp_GetErrors(m_context->compiler);
        if (!messages)
            return;
        if (!m_view) {
            if (m_site)
                m_site->ShowCompilerMessages(m_context, nullptr);
            return;
        }
        if (shr_ProfileGetInt(L"kz", L"OutputToDefaultTabAlso", 0)) {
            for (const CompilerMessage& message : *messages)
                AddMessage(*m_view.Get(), message);
        }
        for (const bool errors : {false, true}) {
            const auto view = View(errors ? OutputTab::Errors : OutputTab::Warnings);
            for (const CompilerMessage& message : *messages) {
                if (message.IsError() == errors)
                    AddMessage(*view.Get(), message);
            }
        }
    }

    void AddMessage(IKZ_MessagingView& view, const CompilerMessage& message) const
    {
        const std::wstring line = ReplaceAll(ReplaceAll(message.text, L"\r", L" "), L"\n", L" ");
        const size_t tab = line.find(L'\t');
        view.AddLinkedLine(KZStringPtr(line.substr(0, tab)),
                           KZStringPtr(tab == std::wstring::npos ? L"" : line.substr(tab + 1)), m_context);
    }

    void Summarize(RebuildOutcome outcome) const
    {
        KZStringPtr status;
        if (m_site)
            m_site->CompilerStatus(m_context, status.Out());
        if (outcome == RebuildOutcome::Failed)
            Say(FormatText(text::BuildFailed, status.ToString()));
        else
            Say(m_compiled ? FormatText(text::BuildSummary, m_compiled, status.ToString())
                           : LoadText(text::BuildUpToDate));
    }

    RuntimeContext* m_context;
    IKZ_ShellSite* m_site;
    ComPtr<IKZ_MessagingService> m_messaging;
    ComPtr<IKZ_MessagingView> m_view;
    std::set<std::wstring> m_announced;
    int m_compiled = 0;
    DWORD m_lastPoll = 0;
    BOOL m_interrupted = FALSE;
};

} // namespace

BOOL dev_BuildTarget(RuntimeContext* context, BOOL full, int)
{
    // A build runs the pending messages, and one of them may ask for another.
    static bool building = false;
    if (building || !context->appRecord || !context->compiler)
        return FALSE;
    const ScopedValue guard(building, true);
    return TargetBuild(context).Run(full);
}

} // namespace kz
