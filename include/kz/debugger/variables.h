#pragma once

// The types and the variable nodes that a debug session shows at a stop.
//
// Engine objects are not reference counted. Types live as long as their session; a node lives until the stop ends,
// whatever is asked of the session meanwhile, a child as long as its parent, and the thrown object of an exception
// break as long as the break. GetKind says to which interface a node may be cast.

#include "kz/base.h"

namespace kz {

struct IKZX_DebugSession;

struct IKZX_DebuggeeBase {
    virtual IKZX_DebugSession* KZ_CALL GetSession() = 0;
};

// A session has one object per type, so they may be compared by address.
struct IKZX_Type : IKZX_DebuggeeBase {
    virtual IKZX_Type* KZ_CALL GetAncestor() = 0;
    virtual bool KZ_CALL IsClass() = 0;
    virtual bool KZ_CALL IsSystemType() = 0;
    virtual const wchar_t* KZ_CALL GetName() = 0;
    virtual const wchar_t* KZ_CALL GetFullName() = 0;
    // Only the session that made the type destroys it, when it ends.
    virtual void KZ_CALL Destroy() = 0;
};

enum class VariableKind : int { Simple, Object, Array, Expression, SharedHeader, InstantiatedType };
// As a preference, Any means none.
enum class VariableScope : int { Any, Global, Shared, Local, This, Parent, Expression, Instance };
enum class VariableStorage : int { Root, List, Field, Element };

struct IKZX_Variable : IKZX_DebuggeeBase {
    virtual VariableKind KZ_CALL GetKind() = 0;
    virtual VariableScope KZ_CALL GetScope() = 0;
    virtual VariableStorage KZ_CALL GetStorage() = 0;
    virtual bool KZ_CALL IsConstant() = 0;
    virtual bool KZ_CALL IsUnevaluated() = 0;
    virtual const wchar_t* KZ_CALL GetName() = 0;
    virtual IKZX_Type* KZ_CALL GetType() = 0;
    virtual bool KZ_CALL IsNull() = 0;
    virtual bool KZ_CALL HasChildren() = 0;
    // The value when the node was made; null for an object. Ask for the node again after changing it.
    virtual const wchar_t* KZ_CALL GetValueText() = 0;
    // The class that declares a listed shared variable, else null.
    virtual IKZX_Type* KZ_CALL GetOwnerType() = 0;
    // Frees the node and its children; the session then forgets it.
    virtual void KZ_CALL Destroy() = 0;
};

struct IKZX_SimpleVariable : IKZX_Variable {
    virtual bool KZ_CALL CanModify() = 0;
    // Both give 0, or -1 when nothing was written.
    virtual int KZ_CALL SetValue(const wchar_t* text) = 0;
    virtual int KZ_CALL SetNull() = 0;
    // The whole text of a string, else null.
    virtual const wchar_t* KZ_CALL GetStringValue() = 0;
};

// Dimensions and elements count from 0.
struct IKZX_ArrayVariable : IKZX_Variable {
    virtual int KZ_CALL GetDimensionCount() = 0;
    virtual int KZ_CALL GetLowerBound(int dimension) = 0;
    virtual int KZ_CALL GetUpperBound(int dimension) = 0;
    virtual int KZ_CALL GetElementCount() = 0;
    virtual IKZX_Variable* KZ_CALL GetElement(int index) = 0;
};

struct IKZX_ObjectVariable : IKZX_Variable {
    virtual bool KZ_CALL IsValid() = 0;
    virtual int KZ_CALL GetChildCount() = 0;
    virtual IKZX_Variable* KZ_CALL GetChild(int index) = 0;
    virtual IKZX_Variable* KZ_CALL FindChild(const wchar_t* name) = 0;
    virtual VariableStorage KZ_CALL GetChildStorage() = 0;
};

struct IKZX_Expression : IKZX_Variable {};

// The shared variables of one class.
struct IKZX_SharedHeader : IKZX_Variable {
    virtual int KZ_CALL GetChildCount() = 0;
    virtual IKZX_Variable* KZ_CALL GetChild(int index) = 0;
};

// The live instances of one class.
struct IKZX_InstantiatedType : IKZX_Variable {
    virtual int KZ_CALL GetChildCount() = 0;
    virtual IKZX_Variable* KZ_CALL GetChild(int index) = 0;
};

} // namespace kz
