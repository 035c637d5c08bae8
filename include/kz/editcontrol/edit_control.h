// KZWED170: the "wedit" code editing control and the messages that drive it.
//
// The control also answers the standard edit messages. Their character positions count every
// line break as two (CR LF), exactly as WM_GETTEXT delivers the text.
#pragma once

#include "kz/base.h"

namespace kz {

// Registers and unregisters the window class, which is global to the process.
KZ_API BOOL wed_Attach(HINSTANCE client);
KZ_API BOOL wed_Detach(HINSTANCE client);

namespace wed {

constexpr wchar_t kWindowClass[] = L"wedit";

// The languages are built into the control; these names choose among them.
constexpr wchar_t kScriptColoring[] = L"kzwep170.dll";
constexpr wchar_t kSqlColoring[] = L"kzwes170.dll";
constexpr wchar_t kScriptIndenting[] = L"kzwei170.dll";

constexpr int kScriptStyleCount = 15;
constexpr int kSqlStyleCount = 14;
constexpr int kMarkerMarginWidth = 16;

// As a line or column of a Range: the last line, the end of the line.
constexpr int kEnd = -1;

// Lines and columns count from 0. The end column is the first one outside the range.
struct Range {
    int startLine;
    int startColumn;
    int endLine;
    int endColumn;
};

struct Color {
    BOOL useDefault;
    COLORREF rgb;
};

// Counts include the terminator.
struct TextBuffer {
    wchar_t* text;
    int count;
};

struct LineBuffer {
    int line;
    int column;
    wchar_t* text;
    int count;
};

struct WordAtPoint {
    int x;
    int y;
    wchar_t* text;
    int count;
};

struct NewLine {
    int line;
    const wchar_t* text;
    int length;
};

struct NewText {
    int line;
    int column;
    const wchar_t* text;
    int length;
};

struct LineData {
    int line;
    void* data;
};

// With a column of kEnd the caret stays where it is; otherwise it moves to the line.
struct TopLine {
    int line;
    int reserved;
    int column;
};

struct Replacement {
    const wchar_t* search;
    const wchar_t* replacement;
    int count; // out
};

using NotifyProc = int(KZ_CALL*)(int code, void* data, void* context);

struct NotifyTarget {
    NotifyProc proc;
    void* context;
};

// The data of notify::DrawMarker.
struct MarkerRequest {
    HDC dc;
    RECT bounds;
    int line;
    void* lineData;
};

// The data of the notifications about line data, for a control that leaves it to its owner. This one moves the
// data with the lines by itself, and sends none of them.
struct UserDataNotice {
    LPARAM value;
    void* first;
    void* second;
    void* third;
};

namespace notify {
constexpr int TextChanged = 3; // not sent for WM_SETTEXT and LoadFile
constexpr int DataDiscarded = 4;
constexpr int LineSplit = 5;
constexpr int LinesJoined = 6;
constexpr int DrawMarker = 8;
constexpr int CaretMoved = 9;
constexpr int BeginDrag = 11;
constexpr int LineCopied = 14;
} // namespace notify

namespace search {
constexpr WPARAM RegularExpression = 0x01;
constexpr WPARAM Backwards = 0x02;
constexpr WPARAM IgnoreCase = 0x04;
constexpr WPARAM Wrap = 0x08;
constexpr WPARAM InSelection = 0x10;
} // namespace search

// The encodings of files. All but Ansi begin with a byte order mark.
namespace encoding {
constexpr int Ansi = 2;
constexpr int Utf8 = 4;
constexpr int Utf16LE = 8;
constexpr int Utf16BE = 9;
} // namespace encoding

// Answers of SaveFile.
constexpr LRESULT kSaved = 0;
constexpr LRESULT kCannotCreate = -1;
constexpr LRESULT kNotAnsi = -2;
constexpr LRESULT kCannotWrite = -3;

// Messages, with (wParam, lParam) -> answer.
constexpr UINT LoadFile = 1074;           // (0, path) -> the file's encoding code, 0 on failure
constexpr UINT InsertFile = 1076;         // (0, path) -> success
constexpr UINT SaveFile = 1078;           // (encoding code, path) -> kSaved ...
constexpr UINT HasSelection = 1089;       // -> flag
constexpr UINT InsertAtCaret = 1095;      // (0, text)
constexpr UINT SelectRange = 1104;        // (0, Range)
constexpr UINT GetSelectedRange = 1105;   // (0, out Range)
constexpr UINT GetSelectedText = 1108;    // (0, TextBuffer) -> length
constexpr UINT Deselect = 1109;           //
constexpr UINT DeleteRange = 1110;        // (0, Range)
constexpr UINT SetColoring = 1124;        // (0, language name or empty)
constexpr UINT GetStyleCount = 1125;      // -> count, 1 without coloring
constexpr UINT SetStyleTextColor = 1127;  // (style, Color)
constexpr UINT SetStyleBackColor = 1128;  // (style, Color)
constexpr UINT GetStyleTextColor = 1129;  // (style, out Color)
constexpr UINT GetStyleBackColor = 1130;  // (style, out Color)
constexpr UINT SetBackColor = 1131;       // (0, Color)
constexpr UINT GetCaretLine = 1134;       // -> line
constexpr UINT GetCaretColumn = 1135;     // -> column
constexpr UINT SetCaret = 1136;           // (column, line); keeps what SelectRange just selected
constexpr UINT SetTopLine = 1139;         // (0, TopLine)
constexpr UINT MoveDropCaret = 1141;      // (0, screen x in the high word and y in the low word)
constexpr UINT SetReadOnly = 1146;        // (flag, 0)
constexpr UINT IsReadOnly = 1147;         // -> flag
constexpr UINT SetSearchStart = 1174;     // (position, 0), for search::InSelection
constexpr UINT Find = 1175;               // (search flags, text) -> 1 when found
constexpr UINT ReplaceMatch = 1176;       // (search flags, text) -> 1 when replaced
constexpr UINT ReplaceAll = 1177;         // (search flags, Replacement) -> count
constexpr UINT GetLineCount = 1185;       // -> count
constexpr UINT GetCaretLineLength = 1186; // -> length
constexpr UINT GetLineLength = 1194;      // (0, line) -> length
constexpr UINT GetLineText = 1195;        // (0, LineBuffer) -> length
constexpr UINT DeleteLine = 1196;         // (0, line)
constexpr UINT InsertLine = 1197;         // (0, NewLine)
constexpr UINT InsertText = 1200;         // (0, NewText)
constexpr UINT SetNotifyTarget = 1201;    // (0, NotifyTarget)
constexpr UINT SetTextColor = 1215;       // (0, Color)
constexpr UINT SetLineData = 1225;        // (0, LineData)
constexpr UINT GetLineData = 1226;        // (0, line) -> data
constexpr UINT SetMarginWidth = 1227;     // (pixels, 0)
constexpr UINT SetIndenting = 1274;       // (0, language name or empty)
constexpr UINT SetTabSize = 1294;         // (columns, 0)
constexpr UINT SetIndentSize = 1296;      // (columns, 0)
constexpr UINT SetDropTarget = 1314;      // (flag, 0)
constexpr UINT GetSelectionBounds = 1326; // (0, out RECT on the screen) -> has a selection
constexpr UINT GetCaretPoint = 1333;      // (0, out POINT in the client area)
constexpr UINT BeginSearch = 1334;        //
constexpr UINT GetWordLengthAt = 1335;    // (0, POINT on the screen) -> length
constexpr UINT GetWordAt = 1336;          // (0, WordAtPoint) -> length
constexpr UINT GetCaretWordLength = 1337; // -> length
constexpr UINT GetCaretWord = 1338;       // (0, TextBuffer) -> length
constexpr UINT MarkSaved = 1339;          //
constexpr UINT EndDragStep = 1340;        //

} // namespace wed
} // namespace kz
