/*
 * Loads or creates the object that a painter edits and brings up the painter's tools and views
 * around it. Control runs in one line from KZWS_CreatePaintSurface: ObtainClass gets a class
 * handle for the creation mode, BuildDesignObjects turns it into design objects, and only then are
 * caption, tools, layout and selection set up. The steps share the SurfaceContext, whose document
 * holds the objects and the modified flag. Views come after the main object is set, because
 * introducing them reads document.Main().
 */
#include "kz/painters/surface.h"

#include "kz/devservices/application.h"
#include "kz/devservices/undo.h"
#include "kz/devservices/view.h"
#include "kz/painters/events.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/shell/util.h"
#include "painters/framework/shared_painter.h"
#include "painters/surface/captions.h"
#include "painters/surface/nvo_list.h"
#include "painters/surface/object_create.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/object_names.h"
#include "painters/surface/object_services.h"
#include "painters/surface/open_object.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "support/services.h"

namespace kz {
namespace {

// A graph writes its source from its window, so an object that has one needs a layout view.
constexpr wchar_t kFloatingLayoutView[] = L"KZF{0 WSL{0 }}19 70 609 472";

bool IsStored(CreationMode mode)
{
    return mode == CreationMode::Open || mode == CreationMode::OpenAndRun;
}

// Two modes fix the kind themselves; the others take the kind that the caller passed in the
// source.
TypeId NewObjectKind(CreationMode mode, const SurfaceSource& source)
{
    switch (mode) {
    case CreationMode::NewExternalVisual: return systype::UserObject;
    case CreationMode::NewCustomClass: return systype::NonVisualObject;
    default: return source.ancestorKind;
    }
}

// Opening, inheriting and copying start from a named entry, while the remaining modes make a new
// class in the default library. Returns kNoClass for CreationMode::None or when there is no
// default library to be had.
ClassHandle ObtainClass(SurfaceContext& surface, const SurfaceSource& source)
{
    if (IsStored(surface.creationMode))
        return KZWS_SurfaceOpenObject(surface, OrEmpty(source.name), OrEmpty(source.library));
    if (surface.creationMode == CreationMode::Inherit)
        return KZWS_SurfaceInheritObject(surface, OrEmpty(source.name), OrEmpty(source.library));
    if (surface.creationMode == CreationMode::Copy)
        return KZWS_SurfaceCopyObject(surface, OrEmpty(source.name), OrEmpty(source.library));

    KZStringPtr library;
    if (surface.creationMode == CreationMode::None || FAILED(dev_GetDefaultLibrary(surface.context, library.Out())))
        return kNoClass;
    // Set before the call, which gets just the surface and the library and no kind as an argument.
    surface.newObjectKind = NewObjectKind(surface.creationMode, source);
    return KZWS_SurfaceNewObject(surface, library.ToString());
}

// Sets document.Main() when it succeeds.
bool BuildDesignObjects(SurfaceContext& surface, ClassHandle handle)
{
    // An opened or copied class counts as compiled. An inherited one is merely declared, and a new
    // one is declared with defaults as well.
    const bool compiled = IsStored(surface.creationMode) || surface.creationMode == CreationMode::Copy;
    const ClassState state = compiled                                        ? ClassState::Compiled
                             : surface.creationMode == CreationMode::Inherit ? ClassState::Declared
                                                                             : ClassState::DeclaredWithDefaults;
    UniqueInstance instance;
    ObjectList created;
    CDS_Object* painted = KZWS_CreateDesignObject(surface, created, handle, state, &instance);
    // The document adopts the list before the result is tested, so whatever was created on a
    // failed build is handed over too.
    surface.document.Adopt(created);
    if (!painted)
        return false;

    // The ancestor is built as a second set of design objects, which is used for pairing and is
    // not adopted by the document.
    ObjectList ancestors;
    UniqueInstance ancestorInstance;
    if (!KZWS_CreateDesignObject(surface, ancestors, vm_ClassGetAncestor(SessionOf(surface), handle),
                                 ClassState::Compiled, &ancestorInstance))
        return false;

    NonVisualObjects(surface).Attach(handle, painted->m_pType.Get(), instance.get(), ancestorInstance.get());
    KZWS_SurfacePairAncestors(surface, ancestors, surface.document.Snapshot());
    // Comes last, so a failure in any step above returns before the main object is set.
    surface.document.SetMain(painted);
    return true;
}

bool LoadPaintedObject(SurfaceContext& surface, const SurfaceSource& source)
{
    // Building the design objects is not an edit by the user, so it must leave no undo steps.
    const UndoSuspension suspended(*surface.undo);
    const DesignMode mode(SessionOf(surface));
    const ClassHandle handle = ObtainClass(surface, source);
    if (!handle || !BuildDesignObjects(surface, handle))
        return false;

    CDS_Object& painted = *surface.document.Main();
    if (vm_GroupOpen(SessionOf(surface), handle.group, true))
        painted.m_ancestorGroup = handle.group;

    // Reading is no change, but removing what the ancestor has lost is one.
    // A form opened to run it is not drawn while it is marked.
    const bool quiet = surface.creationMode == CreationMode::OpenAndRun && surface.windows.sheet;
    if (quiet)
        SendMessageW(surface.windows.sheet, WM_SETREDRAW, FALSE, 0);
    // Overrides whatever building the objects did to the flag: an inherited object starts as
    // modified, the other modes as unmodified.
    surface.document.MarkModified(surface.creationMode == CreationMode::Inherit);
    if (quiet)
        SendMessageW(surface.windows.sheet, WM_SETREDRAW, TRUE, 0);
    // Runs after the flag is set, so a change marked during this check is not wiped out by the
    // line above.
    KZWS_SurfaceCheckDuplicateNames(surface, true);
    // New, inherited and copied objects start without a name of their own; an opened one keeps the
    // name it was stored under.
    if (!IsStored(surface.creationMode))
        painted.m_szName.clear();
    return true;
}

void ShowTools(SurfaceContext& surface)
{
    KZWS_SurfaceRefreshScriptTool(surface);
    KZWS_PainterResetFontTools(surface);
    // The form painter sets its own tools.
    if (surface.painterKind == PainterKind::Form)
        return;
    EnableControlTools(surface, CanHoldControls(surface));
    EnableStyleTools(surface, !PaintedObjectIs(surface, kind_bit::NonVisual | kind_bit::ExternalVisual));
}

// Takes the stored layout, or the painter's default, and loads it. A painter without a value name
// for its layout gets no views here.
void CreateViews(SurfaceContext& surface)
{
    const auto [valueName, defaultLayout] = surface.painter->GetLayoutInfo();
    if (!valueName)
        return;
    std::wstring layout = surface.painter->StoredLayout(valueName, defaultLayout);

    const auto isGraph = [](const CDS_Object* object) { return object->m_typeId == systype::Graph; };
    const bool holdsGraphs =
        surface.painterKind == PainterKind::Window
        || (surface.painterKind == PainterKind::UserObject && surface.painterSubKind == PainterSubKind::Visual);
    // The floating view is added only if the layout lacks a layout view and at least one control
    // is a graph. A window with one graph and a layout of other views thus gets it, while the same
    // window without the graph does not.
    if (holdsGraphs && layout.find(view_code::Layout) == layout.npos
        && std::ranges::any_of(surface.document.Controls(), isGraph))
        layout += kFloatingLayoutView;

    // Making the controls' windows sets properties, such as the size of a tab's pages.
    const UndoSuspension suspended(*surface.undo);
    // Restores the modified flag when the function ends, so making the views does not turn a
    // freshly opened object into a changed one.
    const ScopedValue unchanged = surface.document.KeepModified();
    if (const auto views = FindService<IViewService>(surface.services))
        views->LoadLayout(layout.c_str());
}

// Sets the initial selection, then tells the views what is there. Needs document.Main(), so it may
// run only after a successful load.
void IntroduceToViews(SurfaceContext& surface)
{
    if (surface.painterKind == PainterKind::Application)
        KZWS_PainterSelectedObjects(surface);
    else
        KZWS_UtilSelectObject(&surface, nullptr, selecting::RefreshStatus);

    // Giving the script view its first script brings it forward, and the layout is what the user came to see.
    if (PublishToViews(surface, event::IsViewPresent, view_code::Script) > 0)
        KZWS_ScriptInvoke(&surface, &surface.document.Main()->m_hClass);
    if (surface.windows.layout)
        FindService<IViewService>(surface.services)->ShowView(view_code::Layout, ViewPlacement::Main, nullptr);

    // Passed by address as the event's argument, so the receivers can rely on it only during the
    // call.
    constexpr BOOL kNewObject = TRUE;
    PublishToViews(surface, event::ControlsChanged, &kNewObject);
    PublishToViews(surface, event::SelectionChanged);
}

} // namespace

// The meaning of data depends on the mode: a pointer to the entry's name for Inherit, Copy, Open
// and OpenAndRun, otherwise a type id in the low word.
void KZWS_CreatePaintSurface(SurfaceContext* handle, CreationMode mode, UINT_PTR data, const wchar_t* library)
{
    SurfaceContext& surface = *handle;
    const bool named = mode == CreationMode::Inherit || IsStored(mode) || mode == CreationMode::Copy;
    const SurfaceSource source{named ? TypeId{} : static_cast<TypeId>(LOWORD(data)),
                               named ? reinterpret_cast<const wchar_t*>(data) : nullptr, library};
    const WaitCursor wait;
    surface.creationMode = mode;
    if (!LoadPaintedObject(surface, source)) {
        // Clears the flag first, so the sheet closes with nothing marked as changed.
        surface.document.MarkModified(false);
        surface.windows.CloseSheet();
        return;
    }

    RefreshCaption(surface);
    ShowTools(surface);
    CreateViews(surface);
    IntroduceToViews(surface);
    surface.painter->CodeAssistants().LoadAssistants();
    KZWS_UtilStatusReset(&surface);
    // Posted rather than sent, so the form runs from the message loop after this function has
    // finished setting up the painter.
    if (mode == CreationMode::OpenAndRun)
        PostMessageW(surface.windows.painter, WM_COMMAND, cmd::RunForm, 0);
}

} // namespace kz
