#pragma once

#include "shell/workspace/application_target.h"

namespace kz {

// A component target (for an application server), whose application runs through a runnable project of its libraries.
class CKZ_ProjectTarget : public ComExtension<CKZ_KZTarget, IKZ_ProjectTarget> {
public:
    CKZ_ProjectTarget(IKZ_ServiceTable* parent, TargetKind kind);

    HRESULT KZ_CALL Debug() override;
    HRESULT KZ_CALL Run() override;
    HRESULT KZ_CALL IsDeployableProject(LibraryFile* library, IKZ_String* project, IKZ_String* libraryPath,
                                        BOOL* deployable) override;
    const wchar_t* KZ_CALL GetNewProjectWindow() override;
    const wchar_t* KZ_CALL GetPropertySheetName() override;

    HRESULT KZ_CALL GetProjects(IKZ_List* projects) override;
    HRESULT KZ_CALL GetRunProject(IKZ_String** name, IKZ_String** library, int* count, BOOL* found) override;
    HRESULT KZ_CALL RunProject(IKZ_String* name, IKZ_String* library, BOOL debug) override;

protected:
    CKZ_ProjectTarget(IKZ_ServiceTable* parent, TargetKind kind, REFGUID iconKey, UINT iconId);
    HRESULT RunOrDebug(bool debug);
    // Whether a library of the list has project entries.
    bool HoldsProjects();
};

// A .NET target: a component target with its assemblies, and what the .NET tools keep with it.
class CKZ_DNTarget : public ComExtension<CKZ_ProjectTarget, IKZ_DNTarget> {
public:
    CKZ_DNTarget(IKZ_ServiceTable* parent, TargetKind kind);

    HRESULT KZ_CALL IsDeployableProject(LibraryFile* library, IKZ_String* project, IKZ_String* libraryPath,
                                        BOOL* deployable) override;
    const wchar_t* KZ_CALL GetNewProjectWindow() override;
    const wchar_t* KZ_CALL GetPropertySheetName() override;

    HRESULT KZ_CALL GetAssemblies(IKZ_List* assemblies) override;
    HRESULT KZ_CALL SetAssemblies(IKZ_List* assemblies) override;
    HRESULT KZ_CALL GetTextList(IKZ_List** list) override;
    HRESULT KZ_CALL SetTextList(IKZ_List* list) override;
    HRESULT KZ_CALL GetValueSet(IKZ_Collection** values) override;
    HRESULT KZ_CALL ShowAssembliesPage() override;

private:
    ComPtr<IKZ_List> m_texts;
    ComPtr<IKZ_Collection> m_values;
};

// The target kind of a target file's "type", for the kinds that run through projects.
std::optional<TargetKind> ProjectTargetKind(std::wstring_view type);

} // namespace kz
