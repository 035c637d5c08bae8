/*
 * Carries the result of an operation, with what is needed to word its error, from the place of
 * failure up to the exported function. A failing step calls one of the constants in the failure
 * namespace with its argument, usually a path or an object name, and returns the Outcome this
 * gives. Callers pass it upwards with KZ_RETURN_FAILURE, which leaves the function on failure and
 * otherwise goes on. A default Outcome means success, so "return {}" is the normal ending.
 */
#pragma once

#include "kz/base.h"
#include "kz/libaccess/kzkelp.h"
#include "libaccess/texts.h"

#include <string>

namespace kz::libaccess {

// How a call ended: its code, and the text and argument of the last error. No text leaves that empty.
struct [[nodiscard]] Outcome {
    int code = KZKELP_OK;
    TextId text = 0;
    std::wstring argument;
    std::wstring detail; // a second argument, for texts that take one

    // Only the code decides; a text without a failing code does not make a failure.
    bool Failed() const { return code != KZKELP_OK; }
};

// Evaluates the expression once and returns its Outcome from the enclosing function, which must
// therefore return Outcome itself. The do-while makes it a single statement, so it can stand under
// an if without braces. The expression must not use a variable named kzOutcome, as the one
// declared here would hide it.
#define KZ_RETURN_FAILURE(expression)                                                                                  \
    do {                                                                                                               \
        if (Outcome kzOutcome = (expression); kzOutcome.Failed())                                                      \
            return kzOutcome;                                                                                          \
    } while (false)

// A code and its text; calling it supplies the argument.
struct Failure {
    int code;
    TextId text;

    // The values are given in the order in which Outcome declares its members, so reordering those
    // would break this. For example, failure::CannotOpen(path) gives KZKELP_CANNOT_OPEN, its text,
    // the path as argument and an empty detail.
    Outcome operator()(std::wstring argument = {}, std::wstring detail = {}) const
    {
        return {code, text, std::move(argument), std::move(detail)};
    }
};

namespace failure {
// A text of 0, as here and in ExportNotWritten and ExportExists, gives the caller a code without a
// text. Several constants share a code and differ only in their text: this one, UnsupportedOption,
// SourceHoldsNul and SourceNotUtf8 all return KZKELP_INVALID_ARGUMENT.
constexpr Failure InvalidArgument{KZKELP_INVALID_ARGUMENT, 0};
constexpr Failure UnsupportedOption{KZKELP_INVALID_ARGUMENT, libaccess_text::UnsupportedOption};
constexpr Failure SourceHoldsNul{KZKELP_INVALID_ARGUMENT, libaccess_text::SourceHoldsNul};
constexpr Failure SourceNotUtf8{KZKELP_INVALID_ARGUMENT, libaccess_text::SourceNotUtf8};
constexpr Failure ApplicationAlreadySet{KZKELP_ALREADY_DONE, libaccess_text::ApplicationAlreadySet};
constexpr Failure ListAlreadySet{KZKELP_ALREADY_DONE, libaccess_text::ListAlreadySet};
constexpr Failure ApplicationNotFound{KZKELP_NOT_FOUND, libaccess_text::ApplicationNotFound};
constexpr Failure NotFound{KZKELP_NOT_FOUND, libaccess_text::NotFound};
constexpr Failure CannotOpen{KZKELP_CANNOT_OPEN, libaccess_text::CannotOpen};
constexpr Failure DamagedBinarySection{KZKELP_CANNOT_OPEN, libaccess_text::DamagedBinarySection};
constexpr Failure NoLibraryList{KZKELP_NO_LIBRARY_LIST, libaccess_text::NoLibraryList};
constexpr Failure NotInLibraryList{KZKELP_NOT_IN_LIBRARY_LIST, libaccess_text::NotInLibraryList};
constexpr Failure IoError{KZKELP_IO_ERROR, libaccess_text::IoError};
constexpr Failure ExportNotWritten{KZKELP_IO_ERROR, 0};
constexpr Failure Exists{KZKELP_EXISTS, libaccess_text::Exists};
constexpr Failure ExportExists{KZKELP_EXISTS, 0};
constexpr Failure InvalidLibraryName{KZKELP_INVALID_NAME, libaccess_text::InvalidLibraryName};
constexpr Failure InvalidObjectName{KZKELP_INVALID_NAME, libaccess_text::InvalidObjectName};
constexpr Failure BufferTooSmall{KZKELP_BUFFER_TOO_SMALL, libaccess_text::BufferTooSmall};
constexpr Failure CompileFailed{KZKELP_COMPILE_FAILED, libaccess_text::CompileFailed};
constexpr Failure LinkFailed{KZKELP_LINK_FAILED, libaccess_text::LinkFailed};
constexpr Failure NoApplication{KZKELP_NO_APPLICATION, libaccess_text::NoApplication};
constexpr Failure NoAncestors{KZKELP_NO_ANCESTORS, libaccess_text::NoAncestors};
constexpr Failure NoReferences{KZKELP_NO_REFERENCES, libaccess_text::NoReferences};
constexpr Failure FlagCount{KZKELP_FLAG_COUNT, libaccess_text::FlagCount};
constexpr Failure DynamicLibraryFailed{KZKELP_DYNAMIC_LIBRARY_FAILED, libaccess_text::DynamicLibraryFailed};
constexpr Failure NoBuilder{KZKELP_NO_BUILDER, libaccess_text::NoBuilder};
constexpr Failure BuilderRefused{KZKELP_BUILDER_REFUSED, libaccess_text::BuilderRefused};
constexpr Failure BuildFailed{KZKELP_BUILD_FAILED, libaccess_text::BuildFailed};
constexpr Failure NotRepresentable{KZKELP_NOT_REPRESENTABLE, libaccess_text::NotRepresentable};
} // namespace failure

} // namespace kz::libaccess
