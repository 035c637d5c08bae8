// The undo items of the surface. The caller hands the new item to the undo service.
#pragma once

#include "kz/devservices/undo.h"
#include "painters/surface/surface_context.h"
#include "support/com_object.h"

namespace kz {

struct IMT_VariableModify;

// Either value may be null. A run of changes of one property combines into one step.
ComPtr<IKZ_Undo> KZWS_UndoPropertyCreate(IKZ_ServiceTable* services, IMT_VariableModify* property, IKZ_String* oldValue,
                                         IKZ_String* newValue);

ComPtr<IKZ_Undo> KZWS_UndoClassNameCreate(SurfaceContext& surface, CDS_Object& control, std::wstring oldName,
                                          std::wstring newName);
ComPtr<IKZ_Undo> KZWS_UndoNVOClassNameCreate(SurfaceContext& surface, IMT_TypeQuery* object, std::wstring oldName,
                                             std::wstring newName);

// The two brackets round the geometry changes of a move or resize, which make the window move only once.
ComPtr<IKZ_Undo> KZWS_UndoDeferWindowPosCreate(CDS_Object& object, bool opening);

// An item for Added records what has been done. Making an item for Delete does the deleting: the object lives on
// under a hidden name for as long as the item can bring it back.
enum class ListChange { Delete, Added };

ComPtr<IKZ_Undo> KZWS_UndoControlCreate(SurfaceContext& surface, CDS_Object& control, ListChange change);
ComPtr<IKZ_Undo> KZWS_UndoNVOCreate(SurfaceContext& surface, IMT_TypeQuery* object, ListChange change);

} // namespace kz
