/*
 * Wraps one object from kzLib170.dll for the length of a scope: the constructor has the exported
 * factory make it by kind, and the destructor releases it.
 */
#pragma once

// The library manager's source-control objects, made for one call and released after it.

#include "kz/sourcecontrol/library_manager.h"
#include "support/handles.h"
#include "support/path.h"

namespace kz::scc {

template <typename Interface>
class LibraryManagerInterface : NonCopyable {
public:
    // The kind has to name an object that implements Interface, because nothing checks the cast
    // below.
    explicit LibraryManagerInterface(int kind)
    {
        // Static, so each Interface type looks the export up once and keeps the outcome, a null
        // one too.
        static const auto create = FindExport<decltype(CreateSourceControlInterface)>(
            LoadProductLibrary(L"kzLib170.dll"), "CreateSourceControlInterface");
        if (create)
            m_object = static_cast<Interface*>(create(kind));
    }
    ~LibraryManagerInterface()
    {
        if (m_object)
            m_object->Release();
    }
    // Test this first: the arrow does not check, and the pointer stays null when the factory was
    // not found or made nothing.
    explicit operator bool() const { return m_object != nullptr; }
    Interface* operator->() const { return m_object; }

private:
    Interface* m_object = nullptr;
};

} // namespace kz::scc
