#pragma once

// Value conversion between the client libraries' types, shared by cs_convert and by the fetch of bound columns.

#include "kz/clientlib/client_library.h"

namespace kz::cl {

// sourceLength: bytes of source, or kNullTerminated for a terminated text. utf8: narrow texts are UTF-8, else the
// ANSI code page. Answers Succeed, or Fail when the value does not convert or does not fit (what fits is written).
RetCode ConvertValue(const DataFormat& sourceFormat, const void* source, int32_t sourceLength,
                     const DataFormat& targetFormat, void* target, int32_t* targetLength, bool utf8);

bool IsTextType(int32_t type);
bool IsBinaryType(int32_t type);
bool IsIntegerType(int32_t type);
bool IsDateType(int32_t type);

// A whole number into one of the integer types, as ConvertValue writes it: Fail when it is out of the type's range.
RetCode PutInteger(int64_t number, int32_t type, void* target, int32_t* targetLength);

} // namespace kz::cl
