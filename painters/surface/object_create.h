// Makes design objects: for a control that is being placed, and for an object that is being opened.
#pragma once

#include "painters/surface/runtime_owners.h"
#include "painters/surface/surface_context.h"
#include "painters/surface/type_access.h"

namespace kz {

constexpr POINT kKeepPosition{-1, -1};

struct NewControl {
    POINT position = kKeepPosition; // in the parent window's pixels
    ClassHandle ancestor = kNoClass;
    ClassHandle container = kNoClass; // the class within which the control's class is declared
    HWND parentWindow = nullptr;
    bool withDefaults = false; // take the painter's font, colours and border, and the kind's usual size
    bool isTabPage = false;
    IMT_TypeQuery* sourceType = nullptr;          // the type of a control to copy the property values of
    const PropertyValues* sourceValues = nullptr; // or the values themselves
    std::wstring name = {};                       // empty: the next free name of the kind
    HWND graph = nullptr; // a new graph takes the axes, texts and look of this graph, which no property holds
};

// Declares a control in the painted object and puts it on the surface, as one undo step. Null when that failed.
CDS_Object* KZWS_ObjectCreate(SurfaceContext& surface, const NewControl& control);

enum class ClassState {
    Compiled,
    Declared,             // it has no definition yet, so its values are those of its ancestor
    DeclaredWithDefaults, // likewise, and the design object then sets its default properties
};

// Appends the design objects of the class's controls to the list, and then that of the class, which it returns.
// The caller may take over the instance that they were read from. Null when the class cannot be instantiated.
CDS_Object* KZWS_CreateDesignObject(SurfaceContext& surface, ObjectList& list, ClassHandle handle, ClassState state,
                                    UniqueInstance* instance = nullptr);

// Makes the design objects of the controls in the instance's Control array, children of the container, and puts them
// in the control list before it. Their classes are those of the container's group; with an ancestor group, the
// instance is of the ancestor, and its controls are bound to the classes of their names.
void KZWS_CreateControlObjects(SurfaceContext& surface, CDS_Object& container, RuntimeObject* instance,
                               GroupId ancestorGroup = kNoGroup);

// Gives each object the design object of its counterpart in the ancestor: one of `ancestors`, or a new one.
// That list is used up.
void KZWS_SurfacePairAncestors(SurfaceContext& surface, ObjectList& ancestors, const ObjectList& objects);

// Creates the windows of the object and of everything in it.
void KZWS_ObjectCreateWindows(SurfaceContext& surface, CDS_Object& object, HWND parentWindow);

bool KZWS_ClassIsNonVisual(tagThis* context, ClassHandle handle);

// The id of the text that names the mouse pointer which a control of this kind starts with.
UINT KZWS_ObjectDefaultPointer(const ControlRecord& record);

} // namespace kz
