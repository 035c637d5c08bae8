#include "shell/toolwindows/messaging_view.h"

#include "kz/runtime/toolbar.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/entry.h"
#include "kz/shell/frame.h"
#include "kz/shell/targets.h"
#include "kz/shell/util.h"
#include "shell/toolwindows/output_window.h"
#include "shell/toolwindows/panes.h"
#include "shell/toolwindows/texts.h"
#include "support/encoding.h"

#include <ctime>

namespace kz {
namespace {

bool ClearsByItself()
{
    return SettingInt(L"AutoClearOutput", 1);
}

std::wstring TimeStamp()
{
    wchar_t stamp[MAX_PATH] = {};
    if (const std::time_t now = std::time(nullptr); SettingInt(L"OutputWindowTimestampEnd", 1))
        std::wcsftime(stamp, MAX_PATH, L"   (%X)", std::localtime(&now));
    return stamp;
}

std::optional<std::wstring> OptionalText(IKZ_String* text)
{
    return text ? std::optional<std::wstring>(TextOf(text)) : std::nullopt;
}

} // namespace

OutputLogFile::OutputLogFile(const wchar_t* path)
    : m_file(AdoptFile(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr)))
{
}

void OutputLogFile::WriteLine(std::wstring_view text) const
{
    const std::string line = ToUtf8(text) + "\r\n";
    if (DWORD written = 0; m_file)
        WriteFile(m_file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

CKZ_MessagingView::CKZ_MessagingView(IKZ_ServiceTable* services, std::wstring tabName,
                                     std::shared_ptr<OutputLogFile> log)
    : m_services(services), m_tabName(std::move(tabName)), m_log(std::move(log))
{
}

COutput* CKZ_MessagingView::AttachedWindow() const
{
    return m_attached ? COutput::Find(m_services.Get()) : nullptr;
}

COutput* CKZ_MessagingView::Attach()
{
    COutput* window = COutput::Find(m_services.Get());
    m_attached = window != nullptr;
    return window;
}

HRESULT CKZ_MessagingView::Write(IKZ_String* text, const OutputLineRecord* record)
{
    if (!text)
        return S_OK;
    const bool logging = m_log && m_log->IsOpen();
    COutput* window = m_attached || logging ? AttachedWindow() : Attach();
    if (window)
        window->AddLineToTab(TextOf(text).data(), record, m_tabName);
    if (logging)
        m_log->WriteLine(TextOf(text));
    return window || logging ? S_OK : E_FAIL;
}

void CKZ_MessagingView::WriteSeparator(const std::wstring& text)
{
    AddLine(KZStringPtr(L" ---------- " + text));
}

HRESULT CKZ_MessagingView::AddLine(IKZ_String* text)
{
    return Write(text, nullptr);
}

HRESULT CKZ_MessagingView::AddLinkedLine(IKZ_String* text, IKZ_String* link, RuntimeContext* context)
{
    const OutputLineRecord record{OutputLineRecord::Kind::Linked, context, link};
    return Write(text, &record);
}

HRESULT CKZ_MessagingView::AddDataLine(IKZ_String* text, int value)
{
    const OutputLineRecord record{.kind = OutputLineRecord::Kind::Data, .value = value};
    return Write(text, &record);
}

// What is shown is what is emptied, and only while this view writes to the window.
HRESULT CKZ_MessagingView::Clear()
{
    if (COutput* window = AttachedWindow())
        window->ClearTab(window->CurrentTab());
    return S_OK;
}

// A line may outlive the target that it was written for.
tagThis* CKZ_MessagingView::ContextForLink(RuntimeContext* stored) const
{
    const auto targets = TargetsOf(FindService<IKZ_Workspace>(m_services.Get()).Get());
    const bool alive = stored == ContextOf(m_services.Get()) || std::ranges::any_of(targets, [&](const auto& target) {
                           return ContextOf(target.Get()) == stored;
                       });
    return alive ? static_cast<tagThis*>(stored) : KZ_GetKzThis();
}

HRESULT CKZ_MessagingView::OpenLink(const OutputLineRecord* line, BOOL editSource)
{
    if (!line || line->kind != OutputLineRecord::Kind::Linked)
        return S_OK;
    std::wstring url(TextOf(line->link));
    if (std::optional<UrlKeys> keys = ParseUrl(url); keys && editSource) {
        (*keys)[L"action"] = L"opensource";
        url = FormatUrl(*keys);
    }
    return KZ_Hyperlink(ContextForLink(line->context), url.c_str());
}

HRESULT CKZ_MessagingView::IsSkipRequested(BOOL* requested)
{
    KZ_MessagingLoop();
    const COutput* window = AttachedWindow();
    return window ? Answer(requested, window->skipRequested) : S_OK;
}

HRESULT CKZ_MessagingView::IsStopRequested(BOOL* requested)
{
    KZ_MessagingLoop();
    const COutput* window = AttachedWindow();
    return window ? Answer(requested, window->stopRequested) : S_OK;
}

HRESULT CKZ_MessagingView::GetTabName(IKZ_String** name)
{
    return ReturnText(m_tabName, name);
}

bool CKZ_MessagingView::IsDefaultTab() const
{
    return m_tabName == KZ_UtilGetDefaultMessageTabName();
}

void CKZ_MessagingView::RefreshCommands() const
{
    tagThis* context = ContextOf(m_services.Get());
    ResetFrameMenus(context);
    vm_ToolbarRefresh(context->toolThis, FALSE);
}

HRESULT CKZ_MessagingView::BeginOperation(IKZ_String* title, IKZ_String* subtitle)
{
    m_operation = {true, std::wstring(TextOf(title))};
    const auto dock = FindService<IKZ_Dock>(m_services.Get());
    if (!dock)
        return E_FAIL;
    dock->SetVisible(dock::Output, TRUE);
    HWND shown = nullptr;
    KZ_RETURN_IF_FAILED(dock->GetDockedWindow(dock::Output, &shown));
    COutput* window = Attach();
    if (!window)
        return E_FAIL;

    window->skipRequested = window->stopRequested = false;
    window->Attach(this);
    OutputTab& tab = window->SelectOrMakeTab(m_tabName);
    if (ClearsByItself()) {
        window->ClearTab(tab);
        if (IsDefaultTab())
            ClearMessageTabs(*window);
    }
    RefreshCommands();

    m_operation.subject = OptionalText(subtitle);
    if (m_operation.subject)
        WriteSeparator(m_operation.title + L": " + *m_operation.subject + TimeStamp());
    m_beginLine = tab.Count() - 1;
    return S_OK;
}

void CKZ_MessagingView::ClearMessageTabs(COutput& window) const
{
    for (const wchar_t* name : {KZ_UtilGetErrorMessageTabName(), KZ_UtilGetWarningMessageTabName(),
                                KZ_UtilGetUnsupportedFeatureMessageTabName()}) {
        if (OutputTab* tab = window.FindTab(name))
            window.ClearTab(*tab);
    }
}

HRESULT CKZ_MessagingView::EndOperation()
{
    const Bracket operation = std::exchange(m_operation, {});
    if (!operation.open)
        return S_OK;
    RefreshCommands();

    COutput* window = AttachedWindow();
    if (operation.subject) {
        WriteSeparator(LoadText(window && window->stopRequested ? text::WorkStopped : text::WorkFinished)
                       + *operation.subject + TimeStamp());
    }
    if (window)
        ShowOutcome(*window);
    m_attached = false;
    return S_OK;
}

// Next then starts at the operation's first message.
void CKZ_MessagingView::ShowOutcome(COutput& window) const
{
    window.CurrentTab().Select(m_beginLine);
    window.CurrentTab().CatchUp();
}

HRESULT CKZ_MessagingView::IsInOperation(BOOL* running)
{
    return Answer(running, m_operation.open);
}

HRESULT CKZ_MessagingView::GetOperationTitle(IKZ_String** title)
{
    return ReturnText(m_operation.title, title);
}

HRESULT CKZ_MessagingView::BeginStep(IKZ_String* title, IKZ_String* detail)
{
    m_step = {true, std::wstring(TextOf(title)), OptionalText(detail)};
    if (COutput* window = AttachedWindow())
        window->skipRequested = false;
    if (m_step.subject)
        WriteSeparator(*m_step.subject);
    return S_OK;
}

HRESULT CKZ_MessagingView::EndStep()
{
    if (const Bracket step = std::exchange(m_step, {}); step.subject) {
        const COutput* window = AttachedWindow();
        const TextId outcome = !window                 ? text::WorkDone
                               : window->stopRequested ? text::WorkStopped
                               : window->skipRequested ? text::WorkSkipped
                                                       : text::WorkDone;
        WriteSeparator(LoadText(outcome) + *step.subject);
    }
    return S_OK;
}

HRESULT CKZ_MessagingView::IsInStep(BOOL* running)
{
    return Answer(running, m_step.open);
}

HRESULT CKZ_MessagingView::GetStepTitle(IKZ_String** title)
{
    return ReturnText(m_step.title, title);
}

HRESULT CKZ_MessagingView::UpdateNavigationMenu()
{
    EnableMessageNavigation(ContextOf(m_services.Get()), m_hasLinks);
    return S_OK;
}

HRESULT CKZ_MessagingView::SetHasLinks(BOOL hasLinks)
{
    m_hasLinks = hasLinks;
    return S_OK;
}

HRESULT CKZ_MessagingView::Prepare()
{
    return Attach() && ClearsByItself() ? Clear() : S_OK;
}

} // namespace kz
