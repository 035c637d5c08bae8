#pragma once

// The word processor's document: three stories of formatted text, the fields and pictures in them, the page, and the
// undo history. Every change goes through Replace or SetParagraphFormats, which are what undo records.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kz::wp {

// Characters with a meaning of their own in a story's text.
namespace ch {
constexpr wchar_t Paragraph = L'\n';
constexpr wchar_t LineBreak = 0x000B;
constexpr wchar_t PageBreak = 0x000C;
constexpr wchar_t CellEnd = 0x0007;
constexpr wchar_t Object = 0xFFFC;
} // namespace ch

constexpr COLORREF kAutoColor = 0xFF000000;

struct CharFormat {
    std::wstring font = L"Arial";
    int sizeHalfPoints = 20;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool protect = false;
    int baseline = 0; // 1 superscript, -1 subscript
    COLORREF color = kAutoColor;
    COLORREF back = kAutoColor;
    int object = -1; // index of the picture that this character stands for

    bool operator==(const CharFormat&) const = default;
};

enum class Align { Left, Right, Center, Justify };

struct ParagraphFormat {
    Align align = Align::Left;
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 100; // percent of single spacing
    // A table row: its cells are the parts of the paragraph between CellEnd characters, their right edges here.
    std::vector<int> cellRight;

    bool IsTableRow() const { return !cellRight.empty(); }
    bool operator==(const ParagraphFormat&) const = default;
};

// A field covers [start, end) of its story's text; the range follows edits around and inside it.
struct Field {
    int id = 0;
    int type = 0;
    std::wstring data;
    int start = 0;
    int end = 0;
    bool editable = true;
    bool operator==(const Field&) const = default;
};

enum class PictureKind { Png, Jpeg, Bitmap };

struct Picture {
    PictureKind kind = PictureKind::Png;
    std::string bytes;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int width = 0; // twips, before scaling
    int height = 0;
    int scaleX = 100;
    int scaleY = 100;
    bool operator==(const Picture&) const = default;
};

enum class StoryId { Main = 0, Header = 1, Footer = 2 };
constexpr int kStoryCount = 3;

// What Replace puts in and takes out: text with its formats, the formats of the paragraphs that end inside it, and
// the fields that lie wholly inside it (with offsets from its start).
struct Fragment {
    std::wstring text;
    std::vector<uint16_t> formats;
    std::vector<ParagraphFormat> paragraphs;
    std::vector<Field> fields;
};

struct Story {
    std::wstring text;
    std::vector<uint16_t> formats;           // one a character
    std::vector<ParagraphFormat> paragraphs; // one more than the paragraph marks
    std::vector<int> paragraphStarts;
    std::vector<Field> fields;

    Story() : paragraphs(1), paragraphStarts(1, 0) {}
    int Length() const { return static_cast<int>(text.size()); }
    int ParagraphCount() const { return static_cast<int>(paragraphs.size()); }
    int ParagraphAt(int position) const;
    int ParagraphEnd(int paragraph) const; // position of its mark, or the story's length for the last
    Field* FieldById(int id);
    const Field* FieldAt(int position) const;
};

struct PageSetup {
    int width = 12240; // twips: US letter
    int height = 15840;
    int marginLeft = 1440;
    int marginRight = 1440;
    int marginTop = 1440;
    int marginBottom = 1440;
    int headerDistance = 720;
    int footerDistance = 720;
    bool operator==(const PageSetup&) const = default;
};

class Document {
public:
    Document();

    Story& story(StoryId id) { return m_stories[static_cast<int>(id)]; }
    const Story& story(StoryId id) const { return m_stories[static_cast<int>(id)]; }

    const CharFormat& format(uint16_t index) const { return m_formats[index]; }
    uint16_t Intern(const CharFormat& format);
    int FormatCount() const { return static_cast<int>(m_formats.size()); }

    std::vector<Picture>& pictures() { return m_pictures; }
    const std::vector<Picture>& pictures() const { return m_pictures; }
    int AddPicture(Picture picture);

    PageSetup page;
    CharFormat defaultFormat;
    // Whether header and footer are shown and printed.
    bool headerFooter = false;

    // Replaces [position, position + length) of a story and answers what was there.
    Fragment Replace(StoryId id, int position, int length, const Fragment& inserted);
    Fragment Copy(StoryId id, int position, int length) const;
    // The paragraphs that the text's marks end take the format of the one it goes into.
    Fragment MakeText(std::wstring_view text, uint16_t format) const;
    void SetFormats(StoryId id, int position, int length, const std::vector<uint16_t>& formats);
    void SetParagraphFormat(StoryId id, int first, int last, const ParagraphFormat& format);

    // Undo: changes made between BeginGroup and EndGroup undo as one. Each typed key is a step of its own, so that a
    // container can take back the last one.
    void BeginGroup();
    void EndGroup();
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // Answers the caret position after the step, or -1 when there was nothing to undo.
    int Undo(StoryId* story = nullptr);
    int Redo(StoryId* story = nullptr);
    void ClearUndo();
    void SetUndoEnabled(bool enabled);
    bool UndoEnabled() const { return m_undoEnabled; }

    int NewFieldId();
    void Clear();
    // Counts every change, so that views know when to lay out again.
    unsigned Version() const { return m_version; }
    // Told of each change: paragraphs [first, first + removed] became [first, first + added]; first -1 is all.
    std::function<void(StoryId, int first, int removed, int added)> onEdit;
    void Touch() { ++m_version; }

private:
    struct Step {
        enum Kind { Text, Paragraphs } kind = Text;
        StoryId story = StoryId::Main;
        int position = 0;
        int length = 0; // of what went in
        Fragment removed;
        std::vector<ParagraphFormat> oldParagraphs;
        int firstParagraph = 0;
    };
    struct Group {
        std::vector<Step> steps;
    };

    void Record(Step step);
    Step Apply(const Step& step);
    int Replay(std::vector<Group>& from, std::vector<Group>& to, StoryId* story);

    Story m_stories[kStoryCount];
    std::vector<CharFormat> m_formats;
    std::vector<Picture> m_pictures;
    std::vector<Group> m_undo;
    std::vector<Group> m_redo;
    int m_groupDepth = 0;
    bool m_groupOpen = false;
    bool m_undoEnabled = true;
    bool m_replaying = false;
    int m_nextFieldId = 1;
    unsigned m_version = 0;
};

} // namespace kz::wp
