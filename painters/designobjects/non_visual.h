// The design objects of everything that has no control record. Most of them add nothing but their identity.
#pragma once

#include "painters/designobjects/design_object.h"
#include "painters/designobjects/property_rows.h"

namespace kz {

// Base of the objects that are known by their class text and kind alone. Both defaults of the
// constructor let a derived class inherit it and be built from the service table only.
class CDS_NonVisualObject : public CDS_Object {
public:
    // The kind comes before the type here, while CDS_Object takes the type first. Mind the order
    // when passing both.
    explicit CDS_NonVisualObject(IKZ_ServiceTable* services, DWORD kind = kind_bit::StandardClass,
                                 TypeId type = kNoType)
        : CDS_Object(services, type, kind)
    {
    }

    // Replaces the class text only when the instance supplies one that is neither null nor empty,
    // and marks the object as a standard class unless it is nested.
    HRESULT OnClassAttached(RuntimeObject* instance) override;
};

// A custom class. It offers the class's AutoInstantiate setting.
class CDS_NonVisual : public CDS_NonVisualObject {
public:
    explicit CDS_NonVisual(IKZ_ServiceTable* services) : CDS_NonVisualObject(services, kind_bit::CustomClass) {}

    // Runs the base version first, then corrects the kind it set and reads AutoInstantiate from
    // the class and from its ancestor.
    HRESULT OnClassAttached(RuntimeObject* instance) override;
    // Shows the values that OnClassAttached read, so a class has to be attached before the row
    // means anything.
    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
    void OnExtraPropertyChanged(IKZ_PropertyList& list, IKZ_PropertyItem& item, bool several) override;

private:
    // Adds no undo step itself, because the undo record's callback calls it too; the step is added
    // by OnExtraPropertyChanged.
    void SetAutoInstantiate(bool autoInstantiate);

    // Rows are found again by name: AddExtraProperties adds the row, and the change handler and
    // the setter look it up with the same constant.
    PropertyRows m_rows;
};

// Differs from its base only in also taking a library text, from field 2 of the instance, when its
// class is attached.
class CDS_CPP : public CDS_NonVisualObject {
public:
    using CDS_NonVisualObject::CDS_NonVisualObject;

    HRESULT OnClassAttached(RuntimeObject* instance) override;
};

// The runtime fills in where and why an error happened, so those properties cannot be edited.
class CDS_RuntimeError : public CDS_NonVisualObject {
public:
    using CDS_NonVisualObject::CDS_NonVisualObject;

    void AddExtraProperties(IKZ_PropertyList& list, bool several) override;
};

// Fixes its system type in the constructor. The kind has to be spelled out, though it equals the
// default, because the type parameter follows it.
class CDS_DataStore : public CDS_NonVisualObject {
public:
    explicit CDS_DataStore(IKZ_ServiceTable* services)
        : CDS_NonVisualObject(services, kind_bit::StandardClass, systype::DataStore)
    {
    }
};

// Derives from CDS_Object directly and passes neither type nor kind, so the nonvisual handling of
// class text and kind bits does not apply to it.
class CDS_Application : public CDS_Object {
public:
    explicit CDS_Application(IKZ_ServiceTable* services) : CDS_Object(services) {}
};

// An object whose members live outside the runtime.
class CDS_ExtObject : public CDS_Object {
public:
    // Carries the StandardClass bit without being a CDS_NonVisualObject: it shares the kind, but
    // not the step that reads the class text from the instance.
    explicit CDS_ExtObject(IKZ_ServiceTable* services) : CDS_Object(services, kNoType, kind_bit::StandardClass) {}
};

// The Menu bit, 0x40000, lies outside kind_bit::NonVisual (0xA000) and WithoutLayout (0xB400), so
// tests for those masks do not cover menus.
class CDS_MenuObject : public CDS_Object {
public:
    explicit CDS_MenuObject(IKZ_ServiceTable* services) : CDS_Object(services, kNoType, kind_bit::Menu) {}
};

// Declares a class that has an identity of its own but no behaviour: it inherits the constructors
// and every override of its base. The closing semicolon is left to each use.
#define KZ_DESCRIPTOR_CLASS(Class, Base)                                                                               \
    class Class : public Base {                                                                                        \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    }

KZ_DESCRIPTOR_CLASS(CDS_Menu, CDS_MenuObject);
KZ_DESCRIPTOR_CLASS(CDS_RavelinObject, CDS_ExtObject);
KZ_DESCRIPTOR_CLASS(CDS_OMObject, CDS_ExtObject);
// A base has to be declared on an earlier line than its descendants. This chain runs through
// CDS_OMObject to CDS_ExtObject, which gives all of them the StandardClass kind.
KZ_DESCRIPTOR_CLASS(CDS_OLEObject, CDS_OMObject);
KZ_DESCRIPTOR_CLASS(CDS_OLETxnObject, CDS_OLEObject);
KZ_DESCRIPTOR_CLASS(CDS_ConnectObject, CDS_NonVisualObject);
// Reaches CDS_NonVisualObject through CDS_ConnectObject and so still gets its class text when the
// class is attached.
KZ_DESCRIPTOR_CLASS(CDS_Connection, CDS_ConnectObject);
KZ_DESCRIPTOR_CLASS(CDS_OMStorage, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_OLEStorage, CDS_OMStorage);
KZ_DESCRIPTOR_CLASS(CDS_OMStream, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_OLEStream, CDS_OMStream);
KZ_DESCRIPTOR_CLASS(CDS_AdoResultSet, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_CoderObject, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_ContextInformation, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_ContextKeywork, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_CorbaUnion, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_CrypterObject, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_DynamicDescriptionArea, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_DynamicStagingArea, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_Error, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_ErrorLogging, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_Exception, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_FbSync, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_HttpClient, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_Internet, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_InternetResult, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_JsonGenerator, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_JsonPackage, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_JsonParser, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_MailSession, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_Message, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_OAuthClient, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_OcelleOrb, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_PipeLine, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_Profile, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_RemoteObject, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_RestClient, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_Service, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_SnSync, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_SslCallback, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_SslServiceProvider, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_Throwable, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_Timing, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_TraceFile, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_TraceTree, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_Transaction, CDS_NonVisualObject);
KZ_DESCRIPTOR_CLASS(CDS_TransactionServer, CDS_NonVisualObject);

#undef KZ_DESCRIPTOR_CLASS

} // namespace kz
