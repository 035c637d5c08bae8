#pragma once

#include "kz/shell/workspace.h"
#include "platform/library/images.h"
#include "platform/library/lazy_tree.h"
#include "platform/library/objects.h"

namespace kz {

// What an item of the system tree stands for. Each level also has the fields of those above it.
struct TreePlace {
    // In the order of the tree's context menus.
    enum class Level { NoWorkspace, Workspace, Target, Library, Object };

    Level level = Level::NoWorkspace;
    ComPtr<IKZ_Target> target;
    // A library has only its path here.
    LibraryObject object;
};

// Nodes hold no reference to the workspace, whose targets close when its last one goes.
struct WorkspaceNode : TreeNode {
    static List Roots(IKZ_ServiceTable* services, const Images& images, bool workspaceOpen);

    WorkspaceNode(IKZ_ServiceTable* services, const Images& images, TreePlace place);
    List Children() override;

    TreePlace place;

private:
    WorkspaceNode& AddChild(List& children, TreePlace child) const;
    List Targets() const;
    List Libraries() const;
    List Objects() const;

    IKZ_ServiceTable* m_services;
    const Images& m_images;
};

} // namespace kz
