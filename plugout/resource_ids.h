#pragma once

// The plug-out server's resources: its type library and its string table.

#define KZVSX_TYPELIB 1

// Registry scripts: the application identifier's, then one for each class.
#define KZVSX_REGISTRY_APPID 101
#define KZVSX_REGISTRY_PLUGOUT 102
#define KZVSX_REGISTRY_SHEETWINDOW 103
#define KZVSX_REGISTRY_CMDINFO 105
#define KZVSX_REGISTRY_DBPROFILE 107
#define KZVSX_REGISTRY_DIALOGS 112
#define KZVSX_REGISTRY_DBACCESS 113

namespace kz::plugout::text {
constexpr unsigned ServerName = 100;
constexpr unsigned NoProfiles = 101;
constexpr unsigned NoDefaultProfile = 102;
constexpr unsigned CannotConnect = 103;
constexpr unsigned RavelinWizard = 104;
constexpr unsigned ChooseEntry = 105;
constexpr unsigned ChooseEntryLibrary = 106;
constexpr unsigned ChooseEntryName = 107;
constexpr unsigned NoEntries = 108;
constexpr unsigned SyntaxTitle = 109;
constexpr unsigned NoApplication = 110;
constexpr unsigned ApplicationNotOpened = 111;
constexpr unsigned NothingOpened = 112;
constexpr unsigned NoDatabasePainter = 113;
} // namespace kz::plugout::text
