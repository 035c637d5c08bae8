// The print exports: the run, its job and cancel window, and the dispatch of each entry to the report of its kind.

#include "kz/painters/reports.h"
#include "kz/ravelin/painter.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/system_types.h"
#include "kz/shell/message_boxes.h"
#include "painters/reports/cancel_window.h"
#include "painters/reports/report_kinds.h"
#include "painters/reports/report_resources.h"
#include "painters/surface/runtime_owners.h"
#include "support/text.h"

#include <memory>

namespace kz {
namespace {

constexpr wchar_t kDocumentName[] = L"Korvane Report";

// One kind of entry that has to be loaded and instantiated before it can be printed. The status is
// a format that takes the display name.
struct ObjectKind {
    const wchar_t* extension;
    TypeId kind;
    const wchar_t* status;
    void (*print)(ReportRun&, RuntimeObject*, GroupId, ClassHandle);
};

// User objects and proxies share one report but load under different type ids, so they need
// separate rows.
constexpr ObjectKind kObjectKinds[] = {
    {L".srw", objectkind::Window, L"Window: %s", PrintWindowReport},
    {L".sru", objectkind::UserObject, L"User Object: %s", PrintUserObjectReport},
    {L".srx", systype::RemoteObject, L"Proxy: %s", PrintUserObjectReport},
    {L".srm", objectkind::Menu, L"Menu: %s", PrintMenuReport},
};

// One kind of entry whose report gets only the full entry name, extension included; nothing is
// loaded for it here.
struct SourceKind {
    const wchar_t* extension;
    const wchar_t* status;
    void (*print)(ReportRun&, const std::wstring&);
};

constexpr SourceKind kSourceKinds[] = {
    {L".sra", L"Application:  %s", PrintApplicationReport},
    {L".srf", L"Function:  %s", PrintFunctionReport},
    {L".srq", L"Query:  %s", PrintQueryReport},
    {L".srs", L"Structure:  %s", PrintStructureReport},
    {L".srp", L"Data Pipeline:  %s", PrintPipelineReport},
};

// Indexed by the kind argument of PW_DoPrintReport, whose numbers are not those of ReportKind: 3
// is a user object here but an application there. Slot 0 only fills the place below the first
// valid kind.
constexpr const wchar_t* kKindExtensions[] = {L"", L".srw", L".srm", L".sru", L".sra", L".srf"};

// Serves failures that come before a ReportRun exists; later ones go through
// ReportRun::ReportFailure.
void ShowPrintError(tagThis* context, HWND owner, TextId message)
{
    _KZ_UtilMsgBox(context, owner, LoadText(text::PrintErrorCaption).c_str(), MB_ICONERROR | MB_OK, ThisModule(),
                   message);
}

// The entry's extension, from its last "."; empty without one.
std::wstring Extension(const std::wstring& entry)
{
    const size_t dot = entry.rfind(L'.');
    return dot == entry.npos ? std::wstring() : entry.substr(dot);
}

// Cuts at the last dot only: "a.b.srw" gives "a.b", and a name without a dot stays whole.
std::wstring DisplayName(const std::wstring& entry)
{
    const size_t dot = entry.rfind(L'.');
    return dot == entry.npos ? entry : entry.substr(0, dot);
}

// True to go on with the walk.
bool PrintObject(ReportRun& run, const ObjectKind& kind)
{
    RuntimeSession* session = run.Session();
    const std::wstring& name = run.DisplayName();
    // Declared before the instance, so it is still in place while the instance is created, printed
    // and destroyed.
    const DesignMode mode(session);
    GroupId group = vm_GroupFind(session, run.Library().c_str(), name.c_str(), kind.kind);
    const ClassHandle type =
        group == kNoGroup ? kNoClass : vm_GroupLoad(session, name.c_str(), run.Library().c_str(), &group, kind.kind);
    UniqueInstance instance = type ? CreateInstance(session, type) : nullptr;
    // A group that is not found, a failed load and a failed creation all end here. The false
    // result makes PW_Print give up the rest of the current copy.
    if (!instance) {
        run.ReportFailure();
        return false;
    }
    run.Status(Format(kind.status, name));
    kind.print(run, instance.get(), group, type);
    return !run.Cancelled();
}

// The Ravelin painter prints its objects itself, on this run's job; the walk goes on unless cancelled.
bool PrintRavelinObject(ReportRun& run, const std::wstring& entry)
{
    const std::wstring status = Format(L"Ravelin:  %s", run.DisplayName());
    run.Status(status);
    const HWND cancel = ReportCancelHandle();
    // The header is printed directly from the status text, since ReportKind has no value for this
    // painter and KindHeader could not supply a title.
    run.PageHeader(status);
    rvp_PrintObjectReport(run.Context(), run.Library().c_str(), entry.c_str(), cancel,
                          shr_PrintGetJobHandle(run.Job()));
    return !run.Cancelled();
}

// True to go on with the walk.
bool PrintEntry(ReportRun& run, const PrintListItem& item)
{
    const std::wstring entry = OrEmpty(item.entry);
    const std::wstring extension = Extension(entry);
    // An entry without an extension cannot be dispatched and ends the walk of this copy, whereas
    // an unknown extension prints nothing and lets the walk go on.
    if (extension.empty())
        return false;
    // Has to come before any report: they take the library and the display name from the run, and
    // page numbers start again at 1.
    run.StartEntry(OrEmpty(item.library), DisplayName(entry));
    if (EqualsNoCase(extension, L".srd"))
        return PrintRavelinObject(run, entry);
    for (const ObjectKind& kind : kObjectKinds)
        if (EqualsNoCase(extension, kind.extension))
            return PrintObject(run, kind);
    for (const SourceKind& kind : kSourceKinds)
        if (EqualsNoCase(extension, kind.extension)) {
            run.Status(Format(kind.status, run.DisplayName()));
            kind.print(run, entry);
        }
    return !run.Cancelled();
}

// The job of a run, ended by its owner: sent, or dropped after a cancel or a failure.
class RunJob {
public:
    // When the job does not open, the user is told and Job() stays null. Callers must test it
    // before they build a ReportRun on it.
    RunJob(tagThis* context, HWND owner) : m_job(shr_PrintOpen(owner, kDocumentName))
    {
        if (!m_job) {
            ShowPrintError(context, owner, text::StartPrintFailed);
            return;
        }
        shr_PrintSetScale(m_job, 300);
        m_cancel = std::make_unique<ReportCancelWindow>(context, owner, m_job);
    }
    // Drops a job that End never took over, for instance when an exception leaves the print
    // function. The cancel window was given the job, so it goes only after the abort.
    ~RunJob()
    {
        if (m_job)
            shr_PrintAbort(m_job);
        m_cancel.reset();
    }
    // A copy would end the same job a second time.
    RunJob(const RunJob&) = delete;
    RunJob& operator=(const RunJob&) = delete;

    PrintJob* Job() const { return m_job; }
    // True when the job was sent.
    bool End()
    {
        // Gives the job up first, so that the destructor does not abort a job that is already
        // closed or aborted here.
        PrintJob* job = std::exchange(m_job, nullptr);
        if (shr_PrintIsCancelled(job)) {
            shr_PrintAbort(job);
            return false;
        }
        return shr_PrintClose(job) != FALSE;
    }

private:
    PrintJob* m_job;
    std::unique_ptr<ReportCancelWindow> m_cancel;
};

} // namespace

// Prints the whole list once per copy. An entry that returns false ends only the inner loop, so
// the next copy starts again from the first entry. The result is 0 on every path and says nothing
// about the outcome.
KZ_API int PW_Print(tagThis* context, HWND owner, const PrintList* list, int copies)
{
    // A root context has no runtime session to load objects with.
    if (!context || !context->session || !list)
        return 0;
    RunJob job(context, owner);
    if (!job.Job())
        return 0;
    ReportRun run(context, owner, job.Job());
    for (int copy = 0; copy < copies && !run.Cancelled(); ++copy)
        for (int at = 0; at < list->count && !run.Cancelled(); ++at) {
            // Lets each entry begin on a fresh page without leaving an empty one before the first.
            run.NewPageIfUsed();
            if (!PrintEntry(run, list->items[at]))
                break;
        }
    job.End();
    return 0;
}

// Prints a single entry as a list of one. Kinds 1 to 5 add their extension, so "w_main" with kind
// 1 becomes "w_main.srw"; with another kind the name must already carry it.
KZ_API int PW_DoPrintReport(tagThis* context, const wchar_t* name, const wchar_t* library, int kind, int copies)
{
    if (!context)
        return 0;
    const std::wstring entry = std::wstring(OrEmpty(name)) + (kind >= 1 && kind <= 5 ? kKindExtensions[kind] : L"");
    // The item points into entry, which has to live until PW_Print returns.
    const PrintListItem item{library, entry.c_str()};
    const PrintList list{&item, 1};
    return PW_Print(context, context->hwndFrame, &list, copies);
}

KZ_API int PW_PrintLibrary(tagThis* context, HWND owner, const wchar_t* library)
{
    if (!context || !context->session || !library)
        return 0;
    RunJob job(context, owner);
    if (!job.Job())
        return 0;
    ReportRun run(context, owner, job.Job());
    run.StartEntry(library, L"");
    run.Status(Format(L"Directory:  %s", library));
    PrintDirectoryReport(run, library);
    // Unlike PW_Print, this export tells the caller whether the job was sent.
    return job.End() ? 1 : 0;
}

} // namespace kz
