#pragma once

#include "kz/shell/workspace.h"
#include "platform/library/images.h"
#include "platform/library/lazy_tree.h"
#include "platform/library/objects.h"

namespace kz {

// What an item of the system tree stands for. Each level also has the fields of those above it.
struct TreePlace {
    // In the order of the tree's context menus. A Ravelin project stands where a workspace would, its libraries
    // below it without a target.
    enum class Level { NoWorkspace, Workspace, Target, Library, Object, Project };

    Level level = Level::NoWorkspace;
    ComPtr<IKZ_Target> target;
    // A library has only its path here.
    LibraryObject object;
};

// Nodes hold no reference to the workspace, whose targets close when its last one goes.
struct IKZ_RVProject;

struct WorkspaceNode : TreeNode {
    static List Roots(IKZ_ServiceTable* services, const Images& images, bool workspaceOpen);
    static List ProjectRoot(IKZ_ServiceTable* services, const Images& images, IKZ_RVProject* project);

    WorkspaceNode(IKZ_ServiceTable* services, const Images& images, TreePlace place);
    List Children() override;

    TreePlace place;

private:
    WorkspaceNode& AddChild(List& children, TreePlace child) const;
    List Targets() const;
    List LibraryNodes(const std::vector<std::wstring>& paths, const ComPtr<IKZ_Target>& target,
                      const std::wstring& homeFolder) const;
    List Libraries() const;
    List ProjectLibraries() const;
    List Objects() const;

    IKZ_ServiceTable* m_services;
    const Images& m_images;
};

} // namespace kz
