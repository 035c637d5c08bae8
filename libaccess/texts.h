#pragma once

// The texts of libaccess.rc: the messages of the failures that the library access functions report.

#include "kz/base.h"

namespace kz::libaccess::libaccess_text {

constexpr TextId ApplicationAlreadySet = 1002;
constexpr TextId ApplicationNotFound = 1003;
constexpr TextId CannotOpen = 1004;
constexpr TextId NoLibraryList = 1005;
constexpr TextId NotInLibraryList = 1006;
constexpr TextId IoError = 1007;
constexpr TextId Exists = 1008;
constexpr TextId InvalidLibraryName = 1009;
constexpr TextId BufferTooSmall = 1010;
constexpr TextId CompileFailed = 1011;
constexpr TextId LinkFailed = 1012;
constexpr TextId NoApplication = 1013;
constexpr TextId NoAncestors = 1014;
constexpr TextId NoReferences = 1015;
constexpr TextId FlagCount = 1016;
constexpr TextId DynamicLibraryFailed = 1017;
constexpr TextId NoBuilder = 1019;
constexpr TextId BuilderRefused = 1020;
constexpr TextId BuildFailed = 1021;
constexpr TextId SccFailed = 1022;
constexpr TextId SccNoProperties = 1023;
constexpr TextId SccNoProvider = 1024;
constexpr TextId SccNotInitialized = 1025;
constexpr TextId SccNoProject = 1026;
constexpr TextId TargetNotFound = 1027;
constexpr TextId TargetUnreadable = 1028;
constexpr TextId InterfaceUnavailable = 1029;
constexpr TextId OfflineNeedsImportOnly = 1030;
constexpr TextId OfflineExcludeNeedsProperties = 1031;
constexpr TextId OfflineExcludeNeedsPkc = 1032;
constexpr TextId NotRepresentable = 1033;
constexpr TextId NotFound = 1080;
constexpr TextId ListAlreadySet = 1081;
constexpr TextId InvalidObjectName = 1082;
constexpr TextId RefreshOptionsExclusive = 1083;
constexpr TextId UnsupportedOption = 1087;
constexpr TextId ExportHeaderTag = 1088;
constexpr TextId ExportCommentsTag = 1089;
constexpr TextId InvalidProject = 1090;
constexpr TextId ProjectDoesNotBuild = 1091;
constexpr TextId ProjectBuildOption = 1092;
constexpr TextId ProjectLibraryList = 1093;
constexpr TextId GeneratorFailed = 1094;
constexpr TextId ProjectUnreadable = 1095;
constexpr TextId SourceHoldsNul = 1096;
constexpr TextId DamagedBinarySection = 1097;
constexpr TextId SourceNotUtf8 = 1098;

} // namespace kz::libaccess::libaccess_text
