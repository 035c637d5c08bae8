/*
 * Gives the object painters one number per command, so that menus, accelerators, toolbars and the
 * code that handles them agree on it. The values are compile-time constants copied into whatever
 * includes them, so a changed number needs all of its users rebuilt together. They are distinct
 * within this list, which lets one switch take them all, but nothing here checks them against ids
 * declared elsewhere.
 */
#pragma once

// The menu, accelerator and toolbar commands of the object painters, beside those that the shell knows.

#include "kz/runtime/commands.h"

namespace kz::cmd {

// File
constexpr CommandId SaveWindowAs = 40165;
constexpr CommandId InheritWindow = 40163;
constexpr CommandId OpenKeptEntry = 2300;
// Not the number that opens the user object painter: that is 1022, the painterCommand of its row
// in kObjectKinds.
constexpr CommandId NewUserObject = 2304;
constexpr CommandId SaveUserObjectAs = 40159;
constexpr CommandId UserObjectAttributes = 40160;
constexpr CommandId SaveMenu = 40026;
constexpr CommandId PrintMenu = 40024;
constexpr CommandId CloseMenu = 40017;

// Edit
constexpr CommandId Duplicate = 40056;
constexpr CommandId PasteAtPoint = 40079;
constexpr CommandId DeleteTabPage = 40153;
constexpr CommandId CopyTabPage = 40154;
constexpr CommandId CutTabPage = 40155;
constexpr CommandId Escape = 40041;

// Scripts
constexpr CommandId EditCurrentScript = 40147;
constexpr CommandId ToggleBreakpoint = 6225;
constexpr CommandId EnableBreakpoint = 6223;
constexpr CommandId DropObjectList = 40199;
constexpr CommandId DropScriptList = 40200;
constexpr CommandId DropAncestorList = 40201;
constexpr CommandId DeclareInstanceVariables = 40049;
constexpr CommandId InsertEvent = 40266;
constexpr CommandId InsertFunction = 40265;
constexpr CommandId InsertStructure = 40033;
constexpr CommandId RevertScript = 40354;
constexpr CommandId ActivateAutoScript = 40353;

// View
constexpr CommandId ViewVariables = 6253;
// From here to ViewServices the ids run without a gap, 40249 to 40262. ViewVariables (6253) and
// ViewNonVisualList (40306) lie outside, so a range test over the run misses both.
constexpr CommandId ViewLayout = 40249;
constexpr CommandId ViewRavelin = 40250;
constexpr CommandId ViewMenuBar = 40251;
constexpr CommandId ViewMenuTree = 40252;
constexpr CommandId ViewStructure = 40253;
constexpr CommandId ViewScript = 40254;
constexpr CommandId ViewProperties = 40255;
constexpr CommandId ViewControlList = 40256;
constexpr CommandId ViewEventList = 40257;
constexpr CommandId ViewFunctionList = 40258;
constexpr CommandId ViewStructureList = 40259;
constexpr CommandId ViewPrototype = 40260;
constexpr CommandId ViewBrowser = 40261;
constexpr CommandId ViewServices = 40262;
constexpr CommandId ViewNonVisualList = 40306;
constexpr CommandId TabProperties = 40070;
constexpr CommandId ObjectProperties = 40139;
constexpr CommandId ControlProperties = 40141;

// The control tools. Each is also the id of its picture.

// Arranging
constexpr CommandId TabPageTabOrder = 40078;

// One control
constexpr CommandId InsertTabPage = 40068;
constexpr CommandId InsertUserObjectPage = 40069;
// The five OLE ids fill 40073 to 40077, and 40078 is already TabPageTabOrder, so the run cannot
// grow upwards.
constexpr CommandId OleControlProperties = 40073;
constexpr CommandId OleClear = 40074;
constexpr CommandId OleInsert = 40075;
constexpr CommandId OleOpen = 40076;
constexpr CommandId OlePasteSpecial = 40077;
constexpr CommandId ModifyRavelin = 40111;

// Design
constexpr CommandId CustomColors = 40044;
constexpr CommandId ShowInvisibles = 40326;
// The assistants' ids are no range: ShowInvisibles (40326) lies between ComAssistant and
// WebServiceAssistant.
constexpr CommandId OcelleAssistant = 40323;
constexpr CommandId ComAssistant = 40324;
constexpr CommandId WebServiceAssistant = 40358;

// Posted by the painters to themselves
constexpr CommandId SelectionSettled = 40001;
constexpr CommandId RebindClasses = 40057;
constexpr CommandId SetFormStyle = 40064;
constexpr CommandId CheckDuplicateNames = 40143;
constexpr CommandId ReloadRavelinControls = 40144;

} // namespace kz::cmd
