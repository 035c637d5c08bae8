// The dialogs as their templates lay them out: each can be worked by the keyboard alone.
#include "support/label.h"
#include "support/text.h"
#include "tests/harness/looks.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kz::test {
namespace {

// One control of a template, reduced to what the checks below ask for. The class is a name such as
// "Edit", a "#" and a number for an ordinal outside the known six, or the product's own class
// name.
struct Item {
    DWORD style = 0;
    DWORD id = 0;
    // In dialog units, relative to the dialog; the size is not kept.
    POINT at{};
    std::wstring windowClass; // a predefined class as its name
    std::wstring text;
};

struct Dialog {
    DWORD style = 0;
    std::vector<Item> items;
};

// Reads the extended templates that the resource compiler writes for DIALOGEX.
class TemplateReader {
public:
    // The reader holds a position and no length. It relies on the counts and terminators inside
    // the template, and the bytes must outlive it.
    explicit TemplateReader(const BYTE* bytes) : m_at(bytes) {}

    template <typename T>
    T Get()
    {
        // Copied rather than read through a cast pointer, so a field may lie at an address that is
        // not aligned for T.
        T value;
        memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }

    // A string, or an ordinal after 0xFFFF.
    std::wstring NameOrOrdinal(const wchar_t* const* ordinalNames = nullptr)
    {
        const auto first = Get<WORD>();
        // 0xFFFF announces an ordinal in the next word. With the class names given, 0x0082 picks
        // index 2, "Static"; without them the same ordinal, 130, becomes "#130".
        if (first == 0xFFFF) {
            const auto ordinal = Get<WORD>();
            return ordinalNames && ordinal >= 0x80 && ordinal <= 0x85 ? ordinalNames[ordinal - 0x80]
                                                                      : L"#" + std::to_wstring(ordinal);
        }
        std::wstring text;
        // The word already read is the first character, so an empty string, a lone zero, ends the
        // loop without a further read. Otherwise the terminator is consumed too, and the position
        // is just past the string.
        for (WORD each = first; each; each = Get<WORD>())
            text += static_cast<wchar_t>(each);
        return text;
    }

    void AlignTo(size_t boundary)
    {
        const auto address = reinterpret_cast<uintptr_t>(m_at);
        // The outer remainder keeps an aligned position where it is. For a boundary of 4, an
        // address that leaves 2 moves on by 2, and one that leaves 0 moves by (4 - 0) % 4 = 0.
        m_at += (boundary - address % boundary) % boundary;
    }

    void Skip(size_t count) { m_at += count; }

private:
    const BYTE* m_at;
};

Dialog ReadDialog(const BYTE* bytes)
{
    static const wchar_t* const kClasses[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar", L"ComboBox"};
    TemplateReader reader(bytes);
    Dialog dialog;
    // The version word comes first, then the signature, and || keeps that order of reading. A
    // template that is not an extended one gives a dialog with style 0 and no items.
    if (reader.Get<WORD>() != 1 || reader.Get<WORD>() != 0xFFFF)
        return dialog;
    // The help id and the extended style come before the style.
    reader.Skip(2 * sizeof(DWORD));
    dialog.style = reader.Get<DWORD>();
    const auto count = reader.Get<WORD>();
    reader.Skip(4 * sizeof(short));
    // Menu, window class and title. Their lengths vary, so they have to be read to find what
    // follows, even though the results are dropped.
    reader.NameOrOrdinal();
    reader.NameOrOrdinal();
    reader.NameOrOrdinal();
    // The font is present only if the style says so: size and weight as words, italic and
    // character set as bytes, then the face name. Reading it when it is absent, or missing it when
    // it is there, would misplace all the items.
    if (dialog.style & (DS_SETFONT | DS_SHELLFONT)) {
        reader.Skip(2 * sizeof(WORD) + 2);
        reader.NameOrOrdinal();
    }
    for (WORD index = 0; index < count; ++index) {
        // The strings and the extra data before an item may end off a DWORD boundary, while each
        // item starts on one.
        reader.AlignTo(sizeof(DWORD));
        Item item;
        reader.Skip(2 * sizeof(DWORD));
        item.style = reader.Get<DWORD>();
        item.at.x = reader.Get<short>();
        item.at.y = reader.Get<short>();
        reader.Skip(2 * sizeof(short));
        item.id = reader.Get<DWORD>();
        item.windowClass = reader.NameOrOrdinal(kClasses);
        item.text = reader.NameOrOrdinal();
        // The creation data of the control: its length in bytes, then the bytes. The length is
        // read before the skip starts, so the skip counts from behind it.
        reader.Skip(reader.Get<WORD>());
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

bool IsButtonOfKind(const Item& item, std::span<const DWORD> kinds)
{
    // The kinds are numbers, not flags, so the masked value is compared as a whole:
    // BS_AUTOCHECKBOX is 3, which has the bits of both BS_DEFPUSHBUTTON, 1, and BS_CHECKBOX, 2.
    return EqualsNoCase(item.windowClass, L"Button") && std::ranges::count(kinds, item.style & BS_TYPEMASK) > 0;
}

// A button with a picture, or one that its dialog draws, shows no text of its own.
bool ShowsItsText(const Item& item)
{
    // A control that starts disabled or hidden counts as showing no text either.
    const bool isDrawnButton = EqualsNoCase(item.windowClass, L"Button") && (item.style & BS_TYPEMASK) == BS_OWNERDRAW;
    return !(item.style & (BS_ICON | BS_BITMAP)) && !isDrawnButton && !(item.style & WS_DISABLED)
           && (item.style & WS_VISIBLE);
}

bool HasLetters(const std::wstring& text)
{
    // Texts such as "..." offer no letter to underline. An empty text gives false as well, and
    // TextsWithoutMnemonic relies on that before it looks at the last character.
    return std::ranges::any_of(text, [](wchar_t each) { return std::iswalpha(each); });
}

// Texts that the product has always shown without a key; they stay as they are.
constexpr std::wstring_view kTextsWithoutKey[] = {
    L"Expression:",
    L"Exceptions list:",
    L"Text:",
    L"Tab Size:",
    L"Enable Auto Indenting",
    L"Allow Dashes in Identifiers",
    L"Display Compiler Warnings",
    L"Display Database Warnings",
    L"Display Information Messages",
    L"Display Obsolete Messages",
    L"Enable Syntax Coloring",
    L"Current toolbar:",
    L"Disable database connection when compiling and building",
    L"Use 1-byte structure member alignment in external function",
    L"None",
    L"Clock",
    L"Process",
    L"Thread",
    L"Add/Update Description :",
};

// What the user must be able to reach with Alt and a letter.
std::vector<std::wstring> TextsWithoutMnemonic(const Dialog& dialog)
{
    constexpr DWORD kLabelled[] = {BS_PUSHBUTTON,  BS_DEFPUSHBUTTON,   BS_CHECKBOX, BS_AUTOCHECKBOX,
                                   BS_RADIOBUTTON, BS_AUTORADIOBUTTON, BS_3STATE,   BS_AUTO3STATE};
    std::vector<std::wstring> missing;
    for (size_t index = 0; index < dialog.items.size(); ++index) {
        const Item& item = dialog.items[index];
        // The exceptions are compared as whole texts, case and spaces included, so rewording one
        // in a template brings it back under the check.
        if (item.text.find(L'&') != std::wstring::npos || !HasLetters(item.text) || !ShowsItsText(item)
            || std::ranges::count(kTextsWithoutKey, std::wstring_view(item.text)) > 0)
            continue;
        // Enter and Esc already reach these two.
        const bool isClosingButton = item.id == IDOK || item.id == IDCANCEL;
        const bool isButton = IsButtonOfKind(item, kLabelled);
        // A label names the field after it; a label of a field that is only read needs no key.
        const Item* field = index + 1 < dialog.items.size() ? &dialog.items[index + 1] : nullptr;
        // Alt and the letter of a static text move the focus to the next control that takes it,
        // hence the look at the following item. "Name:" before an edit field with a tab stop needs
        // a key; the same text before a check box does not.
        const bool isLabel = (EqualsNoCase(item.windowClass, L"Static") || item.windowClass == kLabelClass)
                             && item.text.back() == L':' && field && (field->style & WS_TABSTOP)
                             && !EqualsNoCase(field->windowClass, L"Button")
                             && !(EqualsNoCase(field->windowClass, L"Edit") && (field->style & ES_READONLY));
        if ((isButton && !isClosingButton) || isLabel)
            missing.push_back(item.text);
    }
    return missing;
}

// Message boxes place and choose their buttons when they open.
bool IsLaidOutWhenShown(const Dialog& dialog)
{
    // Also true of a dialog without items; the caller asks for a push button first.
    return std::ranges::all_of(dialog.items, [](const Item& item) { return item.at.x == 0 && item.at.y == 0; });
}

bool HasButtonOfKind(const Dialog& dialog, std::span<const DWORD> kinds)
{
    return std::ranges::any_of(dialog.items, [&](const Item& item) { return IsButtonOfKind(item, kinds); });
}

// Called once for each dialog resource; found carries the address of the caller's vector. The
// texts are copied out of the resource, so the results stay valid after the module is freed.
// Returning TRUE goes on to the next one.
BOOL CALLBACK CollectDialog(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR found)
{
    const HRSRC resource = FindResourceW(module, name, RT_DIALOG);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    const std::wstring id = IS_INTRESOURCE(name) ? std::to_wstring(reinterpret_cast<UINT_PTR>(name)) : name;
    reinterpret_cast<std::vector<std::pair<std::wstring, Dialog>>*>(found)->emplace_back(id, ReadDialog(bytes));
    return TRUE;
}

TEST(DialogTemplates, EveryDialogHasMnemonicsAndAModalOneADefaultButton)
{
    // Loaded as data, the libraries give up their resources without any of their code being run.
    for (const wchar_t* file : {L"kzsys170.dll", L"kzscr170.dll", L"kzlib170.dll", L"kzshr170.dll"}) {
        const HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(module) << file;
        std::vector<std::pair<std::wstring, Dialog>> dialogs;
        EnumResourceNamesW(module, RT_DIALOG, CollectDialog, reinterpret_cast<LONG_PTR>(&dialogs));
        EXPECT_FALSE(dialogs.empty()) << file;
        for (const auto& [id, dialog] : dialogs) {
            EXPECT_EQ(TextsWithoutMnemonic(dialog), std::vector<std::wstring>{}) << file << " dialog " << id;
            // A template does not say how it will be run, so a popup with a caption that is not a
            // child is taken for a modal dialog.
            const bool isModal = (dialog.style & WS_POPUP) && (dialog.style & WS_CAPTION) && !(dialog.style & WS_CHILD);
            constexpr DWORD kPush[] = {BS_PUSHBUTTON, BS_DEFPUSHBUTTON}, kDefault[] = {BS_DEFPUSHBUTTON};
            if (isModal && HasButtonOfKind(dialog, kPush) && !IsLaidOutWhenShown(dialog)) {
                EXPECT_TRUE(HasButtonOfKind(dialog, kDefault)) << file << " dialog " << id;
            }
        }
        FreeLibrary(module);
    }
}

// A copy of its own, because ShowAlone changes the style in place and the resource itself is not
// to be written to.
struct RawTemplate {
    std::wstring id;
    std::vector<DWORD> words; // the bytes, aligned as a template must be
};

BOOL CALLBACK CollectRawTemplate(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR found)
{
    const HRSRC resource = FindResourceW(module, name, RT_DIALOG);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    RawTemplate raw{IS_INTRESOURCE(name) ? std::to_wstring(reinterpret_cast<UINT_PTR>(name)) : name};
    // Rounded up to whole words: 10 bytes take 3 words, and the last 2 bytes stay zero.
    raw.words.resize((SizeofResource(module, resource) + sizeof(DWORD) - 1) / sizeof(DWORD));
    memcpy(raw.words.data(), bytes, SizeofResource(module, resource));
    reinterpret_cast<std::vector<RawTemplate>*>(found)->push_back(std::move(raw));
    return TRUE;
}

// Shows the dialog on its own, as a window of this process. Controls of classes that only the product registers are
// left out.
HWND ShowAlone(RawTemplate& raw)
{
    // Counted in DWORDs: version and signature share word 0, then come the help id, the extended
    // style and the style.
    constexpr size_t kStyleWord = 3;
    auto& style = raw.words.at(kStyleWord);
    // A child could not be created without a parent, so the dialog becomes a popup.
    // DS_NOFAILCREATE lets it open even when one of its controls cannot be made.
    style = (style & ~WS_CHILD) | WS_POPUP | WS_VISIBLE | DS_NOFAILCREATE;
    // Modeless, so the call returns while the dialog stands; the caller destroys it. The procedure
    // handles nothing and leaves each message to the default.
    return CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(raw.words.data()), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
}

TEST(DialogTemplates, EveryDialogShowsItsTextsWhole)
{
    // Registers the common control classes that the templates name; without it those controls
    // would be missing from the dialogs shown.
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    for (const wchar_t* file : {L"kzsys170.dll", L"kzscr170.dll", L"kzlib170.dll", L"kzshr170.dll", L"kzudo170.dll",
                                L"kzdev170.dll", L"kzvm170.dll"}) {
        const HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(module) << file;
        std::vector<RawTemplate> templates;
        EnumResourceNamesW(module, RT_DIALOG, CollectRawTemplate, reinterpret_cast<LONG_PTR>(&templates));
        // A dialog of a class of its own cannot be shown alone.
        size_t shown = 0;
        for (RawTemplate& raw : templates) {
            const HWND dialog = ShowAlone(raw);
            if (!dialog)
                continue;
            ++shown;
            EXPECT_EQ(CutTexts(dialog), std::vector<std::wstring>{}) << file << " dialog " << raw.id;
            DestroyWindow(dialog);
        }
        // Keeps the test from passing because hardly anything opened: of 7 templates at least 4
        // must show. A module without dialogs fails too, as 0 is not greater than 0.
        EXPECT_GT(shown, templates.size() / 2) << file;
        FreeLibrary(module);
    }
}

} // namespace
} // namespace kz::test
