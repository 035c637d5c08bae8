/*
 * Builds the system tree one level at a time. Roots picks the top node: the open workspace, else
 * the designer's project, else a node that says nothing is open. From there Children uses the
 * node's level to choose which list to make, and hands the target down inside each new TreePlace
 * so that an object still knows its target. Services are looked up again at each call, so a node
 * keeps just the service table and the images, and both must outlive it.
 */
#include "platform/library/workspace_nodes.h"

#include "kz/shell/rv_project.h"
#include "kz/shell/targets.h"
#include "platform/library/texts.h"
#include "support/path.h"

namespace kz {

using Level = TreePlace::Level;

WorkspaceNode::WorkspaceNode(IKZ_ServiceTable* services, const Images& images, TreePlace place)
    : place(std::move(place)), m_services(services), m_images(images)
{
    // The parameter place was moved from above, so the member is read through this. A project,
    // workspace, target or library counts as a branch before its children are read, even if it
    // turns out to have none.
    isBranch = this->place.level != Level::NoWorkspace && this->place.level != Level::Object;
}

TreeNode::List WorkspaceNode::Roots(IKZ_ServiceTable* services, const Images& images, bool workspaceOpen)
{
    // The project is looked for below only when no workspace is found, so a workspace wins where
    // both services exist.
    const auto workspace = workspaceOpen ? FindService<IKZ_Workspace>(services) : nullptr;
    if (const auto project = workspaceOpen && !workspace ? FindService<IKZ_RVProject>(services) : nullptr)
        return ProjectRoot(services, images, project.Get());
    auto root =
        std::make_unique<WorkspaceNode>(services, images, TreePlace{workspace ? Level::Workspace : Level::NoWorkspace});
    const tagThis* context = ContextOf(services);
    const bool designer = context && context->InMode(mode::Designer);
    root->key = root->label =
        workspace ? TitleOf(workspace.Get()) : LoadText(designer ? text::NoProject : text::NoWorkspace);
    root->image = images.IndexOf(Images::WorkspaceIcon);
    List roots;
    roots.push_back(std::move(root));
    return roots;
}

// The designer's project, by its title and with its icon, its libraries below it.
TreeNode::List WorkspaceNode::ProjectRoot(IKZ_ServiceTable* services, const Images& images, IKZ_RVProject* project)
{
    auto root = std::make_unique<WorkspaceNode>(services, images, TreePlace{Level::Project});
    const auto ui = QueryAs<IKZ_RVProjectUI>(project);
    root->key = root->label = detail::AskText(ui.Get(), &IKZ_RVProjectUI::GetTitle);
    int icon = -1;
    // A project without the UI interface, a failed call and a negative index all end in the
    // workspace's icon.
    if (!ui || FAILED(ui->GetIconIndex(&icon)) || icon < 0)
        icon = images.IndexOf(Images::WorkspaceIcon);
    root->image = icon;
    List roots;
    roots.push_back(std::move(root));
    return roots;
}

TreeNode::List WorkspaceNode::Children()
{
    switch (place.level) {
    case Level::Project: return ProjectLibraries();
    case Level::Workspace: return Targets();
    case Level::Target: return Libraries();
    case Level::Library: return Objects();
    default: return {};
    }
}

WorkspaceNode& WorkspaceNode::AddChild(List& children, TreePlace child) const
{
    children.push_back(std::make_unique<WorkspaceNode>(m_services, m_images, std::move(child)));
    // The list owns the node through a pointer, so this reference stays good when later children
    // make the list grow.
    return static_cast<WorkspaceNode&>(*children.back());
}

TreeNode::List WorkspaceNode::Targets() const
{
    List children;
    const auto workspace = FindService<IKZ_Workspace>(m_services);
    const auto current = CurrentTargetOf(workspace.Get());
    for (const auto& target : TargetsOf(workspace.Get())) {
        WorkspaceNode& node = AddChild(children, {Level::Target, target});
        // The address tells apart two targets with the same title. It means something only while
        // that target is open.
        node.key = Format(L"%p", target.Get());
        node.label = TitleOf(target.Get());
        node.image = IconOf(target.Get());
        node.isBold = target.Get() == current.Get();
    }
    return children;
}

// A library's node is labelled with its file name, and with its folder too where that is not the home folder of
// the target or project that lists it.
TreeNode::List WorkspaceNode::LibraryNodes(const std::vector<std::wstring>& paths, const ComPtr<IKZ_Target>& target,
                                           const std::wstring& homeFolder) const
{
    List children;
    for (const std::wstring& path : paths) {
        WorkspaceNode& node = AddChild(children, {Level::Library, target, {.library = path}});
        node.key = path;
        node.label = FileNameOf(path);
        // With the home folder C:\app, C:\app\main.lib is shown as "main.lib" and
        // C:\shared\base.lib as "base.lib (C:\shared)". The folders are compared without regard to
        // case.
        if (const std::wstring folder = FolderOf(path); !EqualsNoCase(folder, homeFolder))
            node.label += L" (" + folder + L")";
        node.image = m_images.IndexOf(Images::LibraryIcon);
    }
    return children;
}

TreeNode::List WorkspaceNode::Libraries() const
{
    return LibraryNodes(LibrariesOf(place.target.Get()), place.target, FolderOf(PathOf(place.target.Get())));
}

TreeNode::List WorkspaceNode::ProjectLibraries() const
{
    const auto project = FindService<IKZ_RVProject>(m_services);
    // A project's libraries have no target, so their places and those of their objects carry a
    // null one.
    return LibraryNodes(SplitLibraryList(detail::AskText(project.Get(), &IKZ_RVProject::GetLibraryList)), nullptr,
                        FolderOf(detail::AskText(project.Get(), &IKZ_RVProject::GetPath)));
}

TreeNode::List WorkspaceNode::Objects() const
{
    List children;
    for (LibraryObject& object : ListObjects(place.object.library)) {
        // The object is moved into the node, so the lines below read it from the node's place and
        // no longer from the loop variable.
        WorkspaceNode& node = AddChild(children, {Level::Object, place.target, std::move(object)});
        const LibraryObject& shown = node.place.object;
        // The extension is part of the key because objects of different kinds may share a name.
        node.key = shown.name + shown.kind->sourceExtension;
        node.label = shown.name;
        node.image = m_images.IndexOf(*shown.kind);
    }
    return children;
}

} // namespace kz
