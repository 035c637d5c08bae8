#pragma once

// The ids of the properties view's texts and dialogs.

#include "kz/base.h"

namespace kz::text {

constexpr TextId UndoPropertyChange = 23100;
constexpr TextId PropertiesCaption = 23101;
constexpr TextId PropertiesOfObject = 23102;
constexpr TextId PropertiesOfSeveral = 23103;
constexpr TextId ServicesCaption = 23104;
constexpr TextId ValueRefused = 23105;
constexpr TextId NumberRange = 23106;
constexpr TextId UntitledObject = 23107;
constexpr TextId AllFiles = 23108;

} // namespace kz::text

namespace kz::dialog {

constexpr UINT PropertyText = 23100;
constexpr UINT PropertyDate = 23101;
constexpr UINT PropertyTable = 23102;

} // namespace kz::dialog
