// The parts of an object's source that depend on its kind. The source writer calls for them.
#pragma once

#include <string>

namespace kz {

class CDS_Object;
struct SurfaceContext;

// The whole create event of the painted window or custom visual user object.
std::wstring CDS_WindowWriteCreateEvent(SurfaceContext& surface);
std::wstring CDS_UserObjectWriteCreateEvent(SurfaceContext& surface);

// Append the lines of the properties that differ from the ancestor's.
void CDS_WindowWriteProperties(SurfaceContext& surface, CDS_Object& window, std::wstring& out);
void CDS_UserObjectWriteProperties(SurfaceContext& surface, CDS_Object& userObject, std::wstring& out);

// Append the members to a page's or a tab's type block, store its create and destroy events, and write the type
// blocks of its children. A user object that is not a declared page is left alone.
void CDS_UserObjectWriteControlCreate(SurfaceContext& surface, CDS_Object& page, std::wstring& out);
void CDS_TabWriteCreateEvent(SurfaceContext& surface, CDS_Object& tab, std::wstring& out);

constexpr wchar_t kMdiClientName[] = L"mdi_1";

// Stores the declaration of an MDI frame's client area, making its class when the window has none.
void CDS_MenuWriteTypeDeclaration(SurfaceContext& surface);

// Sets an OLE control's BinaryKey and BinaryIndex before its type block is written.
void CDS_OLEAssignBinaryKey(SurfaceContext& surface, CDS_Object& control);
// The key of the controls whose data is stored with the painted object.
std::wstring PaintedObjectBinaryKey(const SurfaceContext& surface);

} // namespace kz
