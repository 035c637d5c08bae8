#pragma once

// The ids of todo.rc.

#include "kz/base.h"

namespace kz::todo::command {

constexpr CommandId Add = 8002;
constexpr CommandId AddLinked = 8003;
constexpr CommandId Delete = 8004;
constexpr CommandId DeleteChecked = 8005;
constexpr CommandId DeleteAll = 8006;
constexpr CommandId Import = 8007;
constexpr CommandId Export = 8008;
constexpr CommandId Edit = 8009;
constexpr CommandId GoToLink = 8010;
constexpr CommandId Check = 8011;

} // namespace kz::todo::command

namespace kz::todo::todo_text {

constexpr TextId Title = 10212;
constexpr TextId DeleteCheckedQuestion = 10213;
constexpr TextId DeleteAllQuestion = 10214;
constexpr TextId ImportTitle = 10215;
constexpr TextId FileFilter = 10216;
constexpr TextId FileExtension = 10217;
constexpr TextId ExportTitle = 10218;
constexpr TextId CannotCreate = 10219;
constexpr TextId CannotWrite = 10220;
constexpr TextId CannotRead = 10221;
constexpr TextId CannotLink = 10222;
constexpr TextId ChooseTarget = 10314;

} // namespace kz::todo::todo_text

namespace kz::todo::todo_menu {

constexpr UINT Items = 431;

} // namespace kz::todo::todo_menu
