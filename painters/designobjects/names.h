// Ready-made string objects for the names of built-in types (type_name::Integer), of the attributes of descriptions
// and their values (qualifier::IsInherited, qualifier::True) and of properties (name::Width). They exist while any
// painter is open: the first editable session builds the tables and the last one frees them.
#pragma once

#include "kz/base.h"
#include "painters/designobjects/name_lists.h"

namespace kz {

struct IKZ_String;

enum class NameTable : std::uint16_t { Type, Qualifier, Property };

struct InternedName {
    NameTable table;
    std::uint16_t index;

    // The table keeps the reference.
    operator IKZ_String*() const;
    const wchar_t* Text() const;
};

#define KZ_NAME_INDEX(id, ...) id,
#define KZ_NAME_CONSTANT(id, ...) constexpr InternedName id{kTable, static_cast<std::uint16_t>(Index::id)};
#define KZ_NAME_TABLE(space, table, LIST)                                                                              \
    namespace space {                                                                                                  \
    constexpr NameTable kTable = NameTable::table;                                                                     \
    enum class Index { LIST(KZ_NAME_INDEX, KZ_NAME_INDEX) };                                                           \
    LIST(KZ_NAME_CONSTANT, KZ_NAME_CONSTANT)                                                                           \
    }

KZ_NAME_TABLE(type_name, Type, KZ_TYPE_NAMES)
KZ_NAME_TABLE(qualifier, Qualifier, KZ_QUALIFIER_NAMES)
KZ_NAME_TABLE(name, Property, KZ_PROPERTY_NAMES)

// Names ignore case, as they do in scripts.
bool NameEquals(IKZ_String* name, InternedName other);

void CDS_InitTypeNames();
void CDS_InitQualifierNames();
void CDS_InitPropertyNames();
void CDS_FreeTypeNames();
void CDS_FreeQualifierNames();
void CDS_FreePropertyNames();

} // namespace kz
