#pragma once

#include "kz/base.h"
#include "kz/libaccess/kzkelp.h"

#include <string>

namespace kz::libaccess {

// How a call ended: its code, and the text and argument of the last error. No text leaves that empty.
struct [[nodiscard]] Outcome {
    int code = KZKELP_OK;
    TextId text = 0;
    std::wstring argument;

    bool Failed() const { return code != KZKELP_OK; }
};

#define KZ_RETURN_FAILURE(expression)                                                                                  \
    do {                                                                                                               \
        if (Outcome kzOutcome = (expression); kzOutcome.Failed())                                                      \
            return kzOutcome;                                                                                          \
    } while (false)

// A code and its text; calling it supplies the argument.
struct Failure {
    int code;
    TextId text;

    Outcome operator()(std::wstring argument = {}) const { return {code, text, std::move(argument)}; }
};

namespace failure {
constexpr Failure InvalidArgument{KZKELP_INVALID_ARGUMENT, 0};
constexpr Failure UnsupportedOption{KZKELP_INVALID_ARGUMENT, 1087};
constexpr Failure SourceHoldsNul{KZKELP_INVALID_ARGUMENT, 1096};
constexpr Failure ApplicationAlreadySet{KZKELP_ALREADY_DONE, 1002};
constexpr Failure ListAlreadySet{KZKELP_ALREADY_DONE, 1081};
constexpr Failure ApplicationNotFound{KZKELP_NOT_FOUND, 1003};
constexpr Failure NotFound{KZKELP_NOT_FOUND, 1080};
constexpr Failure CannotOpen{KZKELP_CANNOT_OPEN, 1004};
constexpr Failure DamagedBinarySection{KZKELP_CANNOT_OPEN, 1097};
constexpr Failure NoLibraryList{KZKELP_NO_LIBRARY_LIST, 1005};
constexpr Failure NotInLibraryList{KZKELP_NOT_IN_LIBRARY_LIST, 1006};
constexpr Failure IoError{KZKELP_IO_ERROR, 1007};
constexpr Failure ExportNotWritten{KZKELP_IO_ERROR, 0};
constexpr Failure Exists{KZKELP_EXISTS, 1008};
constexpr Failure ExportExists{KZKELP_EXISTS, 0};
constexpr Failure InvalidLibraryName{KZKELP_INVALID_NAME, 1009};
constexpr Failure InvalidObjectName{KZKELP_INVALID_NAME, 1082};
constexpr Failure BufferTooSmall{KZKELP_BUFFER_TOO_SMALL, 1010};
constexpr Failure CompileFailed{KZKELP_COMPILE_FAILED, 1011};
constexpr Failure LinkFailed{KZKELP_LINK_FAILED, 1012};
constexpr Failure NoApplication{KZKELP_NO_APPLICATION, 1013};
constexpr Failure NoAncestors{KZKELP_NO_ANCESTORS, 1014};
constexpr Failure NoReferences{KZKELP_NO_REFERENCES, 1015};
constexpr Failure FlagCount{KZKELP_FLAG_COUNT, 1016};
constexpr Failure DynamicLibraryFailed{KZKELP_DYNAMIC_LIBRARY_FAILED, 1017};
constexpr Failure NoBuilder{KZKELP_NO_BUILDER, 1019};
constexpr Failure BuilderRefused{KZKELP_BUILDER_REFUSED, 1020};
constexpr Failure BuildFailed{KZKELP_BUILD_FAILED, 1021};
constexpr Failure NotRepresentable{KZKELP_NOT_REPRESENTABLE, 1033};
} // namespace failure

} // namespace kz::libaccess
