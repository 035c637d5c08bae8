/*
 * Carries out a save in one pass: KZWS_GroupCommit settles what to save and where, and GroupSaver
 * asks the views, writes the source, moves the group if its name or library changes, compiles it
 * and binds the design objects to the resulting classes. The painted object carries the target's
 * name and library meanwhile, and gets the old ones back when a step fails. A commit outcome
 * exists only once the commit was tried. After a full save KZWS_LiveEditBuild may build the
 * component project that the object names, with its progress in the output window.
 */
#include "painters/surface/group_save.h"

#include "kz/compiler/compiler.h"
#include "kz/devservices/application.h"
#include "kz/devservices/editable_session.h"
#include "kz/devservices/projects.h"
#include "kz/devservices/undo.h"
#include "kz/library/dialogs.h"
#include "kz/painters/document.h"
#include "kz/painters/events.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/shared/collections.h"
#include "kz/shared/output_window.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/help.h"
#include "painters/application/application_source.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/object_source.h"
#include "painters/designobjects/resources.h"
#include "painters/framework/shared_painter.h"
#include "painters/surface/captions.h"
#include "painters/surface/control_list.h"
#include "painters/surface/group_move.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/object_names.h"
#include "painters/surface/ole_data.h"
#include "painters/surface/painter_traits.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/source_writer.h"
#include "painters/surface/surface_resources.h"
#include "painters/surface/window_frame.h"
#include "support/library.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz {
namespace {

// First and Renaming take the object to another place and so need a free target and a GroupMove;
// the other two work on the group where it is.
enum class SaveKind {
    Preview, // compiles the object where it is, and writes nothing
    InPlace,
    First,    // gives an untitled object its name
    Renaming, // continues on a copy of the group; the stored original stays as it is
};

struct SaveTarget {
    SaveKind kind = SaveKind::Preview;
    std::wstring name;
    std::wstring library;
    std::wstring comment;
};

// Nothing when the user cancels or the name is refused.
std::optional<SaveTarget> AskForTarget(SurfaceContext& surface, bool saveAs)
{
    const CDS_Object& painted = *surface.document.Main();
    const bool untitled = painted.m_szName.empty();
    SaveChoice choice{};
    lib_SaveObjectDialog(surface.context, TraitsOf(surface).dialogKind, surface.windows.painter,
                         untitled ? nullptr : painted.m_szName.c_str(),
                         untitled ? nullptr : painted.m_pszLibrary.c_str(), !untitled && !saveAs, &choice);
    if (choice.status != ChoiceStatus::Chosen)
        return std::nullopt;
    if (!KZWS_ObjectNameIsValid(surface, choice.name)) {
        Warn(surface, text::InvalidObjectName, choice.name);
        return std::nullopt;
    }

    SaveTarget target{SaveKind::First, ToLower(choice.name), choice.library, choice.comment};
    if (IsApplication(surface) && !EndsWithNoCase(target.library, L".kzl"))
        target.library += L".kzl";
    if (!untitled) {
        // Both have to match for a save in place; the same name in another library is a renaming
        // too.
        const bool same =
            EqualsNoCase(target.name, painted.m_szName) && IsSamePath(target.library, painted.m_pszLibrary);
        target.kind = same ? SaveKind::InPlace : SaveKind::Renaming;
    }
    return target;
}

// One save, from the moment its target is known. When it fails the painter is back on the object as it was.
class GroupSaver {
public:
    // The old name, library and class are copied here because the painted object is changed in
    // place during the save.
    GroupSaver(SurfaceContext& surface, SaveTarget target)
        : m_surface(surface),
          m_painted(*surface.document.Main()),
          m_session(SessionOf(surface)),
          m_target(std::move(target)),
          m_oldName(m_painted.m_szName),
          m_oldLibrary(m_painted.m_pszLibrary),
          m_oldClass(m_painted.m_hClass),
          m_newClass(m_oldClass)
    {
    }

    // The views are asked first, while nothing has been touched yet. Announce runs only after
    // success, so a refused or failed save sends no AfterSave event.
    bool Run()
    {
        // A view refuses when its script does not compile.
        if (Notify(event::BeforeSave) < 0)
            return false;

        const WaitCursor wait;
        if (IsMoving() && !TargetIsFree())
            return false;
        if (!WriteAndStore())
            return false;
        Announce();
        return true;
    }

    // Nothing when the save stopped before the commit.
    std::optional<CommitOutcome> Outcome() const { return m_outcome; }

private:
    bool IsMoving() const { return m_target.kind == SaveKind::First || m_target.kind == SaveKind::Renaming; }
    TypeId ObjectKind() const { return TraitsOf(m_surface).objectKind; }

    // Until MoveGroup succeeds m_newClass is the old class, so BeforeSave carries the old group
    // and AfterSave the resulting one. The string pointers belong to m_target.
    LONG Notify(EventCode code) const
    {
        const SaveNotification notification{m_target.kind == SaveKind::First,
                                            m_target.kind == SaveKind::Renaming,
                                            m_newClass.group,
                                            m_newClass,
                                            m_target.name.c_str(),
                                            m_target.library.c_str()};
        return PublishToViews(m_surface, code, &notification);
    }

    bool TargetIsFree() const
    {
        const GroupId present = vm_GroupFind(m_session, m_target.library.c_str(), m_target.name.c_str(), ObjectKind());
        // An existing group is refused only while it is open for reading; one that is merely
        // present does not stop the save here.
        if (present != kNoGroup && vm_GroupIsOpenForRead(m_session, present)) {
            Warn(m_surface, TraitsOf(m_surface).alreadyOpen, LoadText(TraitsOf(m_surface).kindWord), m_target.name);
            return false;
        }
        return !IsApplication(m_surface) || KZWS_AppEnsureLibrary(m_surface, m_target.library);
    }

    bool WriteAndStore()
    {
        // The history holds the classes of deleted controls, which must not reach the compiler.
        m_surface.undo->Clear();
        const UndoSuspension unrecorded(*m_surface.undo);
        const ScopedValue modified = m_surface.document.KeepModified();
        const StoredWindowSize storedSize(m_surface);
        // Gathered before the identity and the classes change, and written only after a successful
        // commit that stores.
        const OleDataByControl oleData = CollectOleData(m_surface);

        // Declared after the guards above, so it is destroyed before them. Any return before Keep
        // makes its destructor put the group back.
        std::optional<GroupMove> move;
        if (IsMoving())
            move.emplace(m_session, m_oldClass, ObjectKind(), m_target.kind == SaveKind::First);
        SetIdentity(m_target.name, m_target.library);
        // A form stores its data objects first, since its controls' source names them.
        if (!m_surface.painter->StoreDataObjects(m_target.kind != SaveKind::Preview)) {
            SetIdentity(m_oldName, m_oldLibrary);
            return false;
        }
        // A new form that kept the title it was made with takes its name as the title.
        if (m_surface.painterKind == PainterKind::Form && m_target.kind == SaveKind::First
            && m_painted.StringProperty(name::Title) == LoadText(text::UntitledWindow))
            m_painted.SetStringProperty(name::Title, m_target.name);
        KZWS_WriteObjectSource(m_surface);
        // Without a move the compile follows directly; a failed move keeps the compile from being
        // tried, which leaves the outcome empty.
        if ((move && !MoveGroup(*move)) || !KZWS_GroupCompileAndSave()) {
            SetIdentity(m_oldName, m_oldLibrary);
            if (move && IsApplication(m_surface))
                RestoreApplication();
            return false;
        }
        if (m_target.kind != SaveKind::Preview)
            KZWS_SaveOleBinaryData(m_surface, oleData);
        FollowSavedGroup();
        // Comes last, since from here on the destructor of the move drops the backup instead of
        // restoring it.
        if (move)
            move->Keep();
        return true;
    }

    // The name and library that the source is written with.
    void SetIdentity(const std::wstring& name, const std::wstring& library)
    {
        // The key is read once before and once after the fields change; read later, the old and
        // the new key would be the same.
        const std::wstring oldKey = PaintedObjectBinaryKey(m_surface);
        m_painted.m_szName = name;
        m_painted.m_pszLibrary = library;
        if (m_target.kind != SaveKind::Renaming)
            return;
        ReplaceBinaryKeys(m_surface, oldKey, PaintedObjectBinaryKey(m_surface));
        if (IsApplication(m_surface))
            m_painted.SetStringProperty(KZStringPtr(L"AppName"), name);
    }

    bool MoveGroup(GroupMove& move)
    {
        // Done before the group moves; RestoreApplication sets the old application again if a
        // later step fails.
        if (IsApplication(m_surface))
            KZWS_AppAddToLibraryList(m_surface, m_oldName, m_oldLibrary, m_target.name, m_target.library);
        // An empty handle means failure. In a first save the same class comes back under its new
        // name.
        m_newClass = move.To(m_target.name, m_target.library);
        if (!m_newClass)
            Warn(m_surface, text::InternalError);
        return !!m_newClass;
    }

    bool KZWS_GroupCompileAndSave() const
    {
        const bool stores = m_target.kind != SaveKind::Preview;
        // A null library makes this a commit that compiles without storing, which is what a
        // preview needs.
        const CommitOutcome outcome =
            CommitGroup(m_surface.context, {m_newClass.group, stores ? m_target.library.c_str() : nullptr,
                                            m_target.comment.c_str(), m_surface.windows.painter});
        if (outcome != CommitOutcome::CompileFailed)
            vm_SessionRefreshClasses(m_session);
        // Kept for the caller, who has to tell a failed compile from a save that stopped earlier;
        // mutable because this method is const.
        m_outcome = outcome;
        if (outcome == CommitOutcome::WriteFailed)
            Warn(m_surface, text::SaveFailed);
        return outcome == CommitOutcome::Saved;
    }

    void FollowSavedGroup()
    {
        if (const auto types = FindService<IDS_EditableSession>(m_surface.services))
            types->RefreshTypes(m_oldClass, m_newClass);
        // Only a renaming brings another group, so only then are the objects below rebound as
        // well.
        if (m_newClass.group != m_oldClass.group)
            KZWS_SubtreeRebindClass(m_surface, m_painted, m_oldClass.group, m_newClass.group);
        m_painted.BindClass(m_newClass, {m_oldClass.group, m_newClass.group, m_newClass});
        m_painted.m_ancestorGroup = m_newClass.group;
        // A preview runs under the group's name, while the object's own name may be empty. Left in
        // place, the group's name would make AskForTarget take an untitled object for a stored
        // one.
        if (m_target.kind == SaveKind::Preview)
            m_painted.m_szName = m_oldName;
    }

    void RestoreApplication() const
    {
        // The list is read under the target's name and stored under the old one; when none is
        // found, only the application itself is set back.
        const HeapBlock<wchar_t> libraries(
            dev_LibListGet(m_surface.context, m_target.library.c_str(), m_target.name.c_str()));
        if (libraries)
            dev_LibListSet(m_surface.context, m_oldLibrary.c_str(), m_oldName.c_str(), libraries.get(), FALSE);
        vm_ApplicationSet(m_session, m_oldLibrary.c_str(), m_oldName.c_str());
    }

    void Announce() const
    {
        Notify(event::AfterSave);
        // The painted object's variables are new ones, so the properties view has to look again.
        PostMessageW(m_surface.windows.painter, WM_COMMAND, cmd::SelectionSettled, 0);
        // A preview stores nothing, so the object keeps its modified state and no project is
        // built.
        if (m_target.kind == SaveKind::Preview)
            return;

        if (!m_painted.m_szClassText.empty() && m_painted.HasKind(kind_bit::CustomClass))
            Warn(m_surface, text::ProxySaveFailed); // the runtime has no proxies
        // The result is ignored: a failed project build does not undo a save that is already
        // stored.
        if (m_surface.painter->CodeAssistants().CheckObject())
            KZWS_LiveEditBuild(m_surface, true);
        if (IsApplication(m_surface))
            KZWS_AppStoreInfo(m_surface);
        m_surface.document.MarkModified(false);
        RefreshCaption(m_surface);
    }

    SurfaceContext& m_surface;
    CDS_Object& m_painted;
    RuntimeSession* m_session;
    SaveTarget m_target;
    std::wstring m_oldName;
    std::wstring m_oldLibrary;
    ClassHandle m_oldClass;
    ClassHandle m_newClass;
    mutable std::optional<CommitOutcome> m_outcome;
};

} // namespace

std::optional<CommitOutcome> KZWS_GroupCommit(SurfaceContext& surface, bool saveAs, bool full)
{
    const CDS_Object* painted = surface.document.Main();
    if (!painted)
        return std::nullopt;
    // A menu name may still be waiting in the properties view.
    PublishToViews(surface, event::CommitPendingEdits);
    // Checked after the pending edits are committed, so that a menu name just typed counts.
    if (painted->HasKind(kind_bit::AnyMdiFrame) && painted->m_szMenuName.empty()) {
        Warn(surface, text::MenuRequired);
        return std::nullopt;
    }

    const auto target = full ? AskForTarget(surface, saveAs)
                             : SaveTarget{SaveKind::Preview, painted->m_szGroupName, painted->m_pszLibrary, L""};
    if (!target)
        return std::nullopt;
    ShowStatus(surface.context, micro::Plain, TraitsOf(surface).saving);
    GroupSaver saver(surface, *target);
    // The compiler's messages tell what kept the object from being saved.
    saver.Run();
    ShowReady(surface.context);
    return saver.Outcome();
}

bool KZWS_GroupSave(SurfaceContext* handle, bool saveAs, bool full)
{
    SurfaceContext& surface = *handle;
    // An empty outcome compares unequal to Saved, so a cancelled save gives false like a failed
    // one.
    return KZWS_GroupCommit(surface, saveAs, full) == CommitOutcome::Saved;
}

namespace {

constexpr GUID kCustomClassComponent = MakeGuid("DF93F2A2-E504-11D1-B30A-006008925BD4");
constexpr int kMostBuildMessages = 25;

// The project's step in the output window, and its job when no job runs there.
class ProjectBuildOutput {
public:
    ProjectBuildOutput(const SurfaceContext& surface, const std::wstring& project)
    {
        // Without the view both flags stay false, so the destructor does not touch the null
        // pointer.
        const auto messaging = FindService<IKZ_MessagingService>(surface.services);
        if (!messaging || FAILED(messaging->GetView(KZStringPtr(L"Default"), nullptr, m_view.GetAddressOf())))
            return;
        BOOL running = FALSE;
        m_view->IsInOperation(&running);
        if (!running) {
            m_view->BeginOperation(KZStringPtr(L"Build of ocelle project " + project), nullptr);
            m_ownsJob = true;
        }
        BOOL stepping = FALSE;
        m_view->IsInStep(&stepping);
        if (!stepping) {
            // In a job that was already running the step carries the project's name; a job begun
            // here has it in its own title.
            m_view->BeginStep(KZStringPtr(L"Build"),
                              m_ownsJob ? nullptr : KZStringPtr(L"Building ocelle project " + project).Get());
            m_ownsStep = true;
        }
    }

    ~ProjectBuildOutput()
    {
        // Ends only what was begun here, and the step before the job that holds it.
        if (m_ownsStep)
            m_view->EndStep();
        if (m_ownsJob)
            m_view->EndOperation();
    }

    ProjectBuildOutput(const ProjectBuildOutput&) = delete;
    ProjectBuildOutput& operator=(const ProjectBuildOutput&) = delete;

private:
    ComPtr<IKZ_MessagingView> m_view;
    bool m_ownsJob = false;
    bool m_ownsStep = false;
};

TextId RefusalText(ProjectStatus status)
{
    switch (status) {
    case ProjectStatus::NotAProject: return text::NotAComponentProject;
    case ProjectStatus::NoGenerator: return text::ProjectGeneratorFailed;
    case ProjectStatus::WrongObject: return text::ProjectBuildsOtherObject;
    case ProjectStatus::WrongLibraryList: return text::ProjectLibraryListDiffers;
    case ProjectStatus::WrongBuildOption: return text::ProjectLiveEditOff;
    // Also covers Unreadable, the value that the status starts with in KZWS_LiveEditBuild.
    default: return text::ProjectUnreadable;
    }
}

// False when the build failed; its messages are then in the output window.
bool BuildProject(SurfaceContext& surface, IKZ_ComponentBuilder& builder)
{
    IKZ_BuildMessage* messages[kMostBuildMessages] = {};
    int count = 0;
    const bool built = SUCCEEDED(builder.Build(kMostBuildMessages, messages, &count));
    CompilerSession* compiler = surface.context->compiler;
    // The count comes from the builder and is clamped so that the span stays inside the array: 40
    // is taken as 25, and -1 as 0. Messages are released after a good build too, though their text
    // is not used then.
    for (IKZ_BuildMessage* message : std::span(messages, std::clamp(count, 0, kMostBuildMessages))) {
        const wchar_t* text = nullptr;
        if (!built && SUCCEEDED(message->GetText(&text)))
            cmp_AddMessage(compiler, AddedMessage::BuildText, OrEmpty(text), nullptr);
        message->Release();
    }
    if (!built && count > 0)
        KZ_UtilCompMessages(surface.context, surface.windows.painter);
    return built;
}

} // namespace

bool KZWS_LiveEditBuild(SurfaceContext& surface, bool build)
{
    KZStringPtr project;
    if (const auto descriptors = QueryAs<IKZ_PropertySet>(surface.document.Main()->m_pType))
        descriptors->Get(KZStringPtr(L"QN_OcelleProject"), project.Out());
    // An absent property, or a value with a length of at most 1, counts as no project: the result
    // is false, with no warning.
    if (project.Length() <= 1)
        return false;
    const std::wstring name = project.ToString();

    RuntimeSession* session = SessionOf(surface);
    const auto libraries = TakeList(session, [&](int* count) { return vm_LibListGet(session, count); });
    // The first library in list order that has the project wins; a project named orders is looked
    // up as orders.srj. The iterator points into libraries, which has to live until Initialize is
    // called.
    const auto holder = std::ranges::find_if(
        libraries, [&](const wchar_t* library) { return Library(library, LibMode::Read).Has(name + L".srj"); });
    if (holder == libraries.end()) {
        Warn(surface, text::ProjectNotFound, name);
        return false;
    }

    // Made before the builder is asked for, so that the job and step span both checking and
    // building and end on every return.
    const ProjectBuildOutput output(surface, name);
    ComPtr<IKZ_PropertySet> options;
    shr_CollectionCreate(options.GetAddressOf());
    if (options)
        options->Put(KZStringPtr(L"LiveEdit"), KZStringPtr(L"TRUE"));
    ComPtr<IKZ_ComponentBuilder> builder;
    if (FAILED(dev_QueryService(surface.services, IID_IKZ_ComponentBuilder,
                                reinterpret_cast<void**>(builder.GetAddressOf())))) {
        Warn(surface, text::ProjectGeneratorFailed, name);
        return false;
    }
    // Starts as Unreadable, so that a builder that fails without setting it still leads to a
    // fitting warning.
    ProjectStatus status = ProjectStatus::Unreadable;
    const bool ready =
        SUCCEEDED(builder->Initialize(KZStringPtr(*holder), project.Get(), &kCustomClassComponent,
                                      KZStringPtr(surface.document.Main()->m_szName), options.Get(), &status));
    // A project without live editing gets it from the build that follows.
    if (!ready)
        Warn(surface, RefusalText(status), name);
    // WrongBuildOption alone goes on after its warning; when no build is wanted, the result is
    // then true.
    if (!ready && status != ProjectStatus::WrongBuildOption)
        return false;
    return !build || BuildProject(surface, *builder.Get());
}

} // namespace kz
