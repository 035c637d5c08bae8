#pragma once

// The editor's settings in the profile.

#include "kz/runtime/units.h"
#include "scripteditor/editor/edit_control.h"

#include <optional>

namespace kz {

struct tagThis;

namespace setting {
constexpr wchar_t TabSize[] = L"EditorTabSize";
constexpr wchar_t Coloring[] = L"EditorColoring";
constexpr wchar_t Indenting[] = L"EditorIndenting";
constexpr wchar_t EditorColor[] = L"EditorColor";
constexpr wchar_t PrinterColor[] = L"PrinterColor";
constexpr wchar_t ListOrder[] = L"SortAlphabeticallyByText";
} // namespace setting

// The bits of setting::ListOrder.
namespace list_order {
constexpr int ScriptedFirst = 1;
constexpr int InheritedLast = 2;
} // namespace list_order

// The help topic of every page of the editor's options, the debugger's font page among them.
constexpr UINT kEditorOptionsHelpTopic = 280;

enum class TextLanguage { Plain, Script, Sql };

TextLanguage LanguageOfFile(const std::wstring& path);

int TabSizeSetting();
int ListOrderSetting();
bool IsColoringOn();
bool IsIndentingOn();

struct StoredColors {
    std::optional<RuntimeColor> text;
    std::optional<RuntimeColor> back;
};

StoredColors ReadColors(const std::wstring& key);
void WriteColors(tagThis* context, const std::wstring& key, RuntimeColor text, RuntimeColor back);
std::wstring StyleColorKey(bool sql, int style);
int StyleCount(bool sql);

// The window's own text and background colours become the control's defaults.
wed::Color AsTextColor(RuntimeColor value);
wed::Color AsBackColor(RuntimeColor value);

void ApplyColoring(const EditControl& control, TextLanguage language);
void ApplyStoredColors(const EditControl& control, bool sql);

// The height is negative, in points or in pixels. The stock font gives what the profile lacks.
LOGFONTW ReadEditorFont(bool inPoints, bool printer, int stockFont = DEVICE_DEFAULT_FONT);
void WriteEditorFont(tagThis* context, const LOGFONTW& font, bool printer);

} // namespace kz
