/*
 * Reads RTF into a Document, and copies a story from one document for use in another. Read goes
 * through the input once: braces push and pop a State, control words change the top state or open
 * a destination, and plain bytes wait in m_bytes until FlushBytes decodes them and Character
 * appends them to the current story. Fields, pictures, headers and footers are completed in Pop,
 * when their group closes. Anything that changes format, group or story must flush the waiting
 * bytes first, or they would land under the new state.
 */
#include "platform/wordproc/transfer.h"

#include <algorithm>
#include <cstdlib>

namespace kz::wp {

namespace {

// Says where the content of a group goes. Groups inside inherit it through the copied state, so a
// skipped group is skipped with all it holds.
enum class Destination { Text, Skip, FontTable, ColorTable, FieldInstruction, Picture };

// What a group can change and its closing brace undoes: each opening brace copies the state and
// each closing one drops the copy. Paragraph format, table cells and code page are members of the
// reader instead and outlast the group.
struct State {
    Destination destination = Destination::Text;
    StoryId story = StoryId::Main;
    CharFormat format;
    int font = 0;
    int skipAfterUnicode = 1;
    int formatIndex = -1; // the format's index in the document while it is unchanged
    // Marks the very group that held \field. Push clears it in the copies, so closing an inner
    // group does not end the field.
    bool fieldGroup = false;
    bool resultGroup = false;
};

struct OpenField {
    Field field;
    size_t depth = 0;
    // Set when the instruction carried a type of its own, which EndField then leaves alone.
    bool typed = false;
    std::wstring instruction;
};

class RtfReader {
public:
    RtfReader(std::string_view rtf, Document& document) : m_in(rtf), m_document(document) {}

    // False means the input does not begin as RTF, and the document is untouched. After that the
    // answer is true, even if the input stops in the middle of a group.
    bool Read()
    {
        SkipBlanks();
        if (!m_in.starts_with("{\\rtf"))
            return false;
        m_document.Clear();
        m_paragraph = ParagraphFormat{};
        // The input starts with a brace, so the first step fills the stack. Reading stops when
        // that outermost group closes, and whatever follows it is ignored.
        while (m_at < m_in.size()) {
            const char c = m_in[m_at++];
            switch (c) {
            case '{': Push(); break;
            case '}': Pop(); break;
            case '\\': ControlWord(); break;
            case '\r':
            case '\n': break;
            default: Byte(static_cast<unsigned char>(c));
            }
            if (m_stack.empty())
                break;
        }
        // Input that breaks off inside a group may leave bytes waiting. After a closing brace Pop
        // has already flushed them, so Character is never reached with an empty stack.
        FlushBytes();
        FinishParagraph(m_document.story(StoryId::Main));
        return true;
    }

private:
    void SkipBlanks()
    {
        while (!m_in.empty() && (m_in[0] == ' ' || m_in[0] == '\r' || m_in[0] == '\n' || m_in[0] == '\t'))
            m_in.remove_prefix(1);
    }

    State& Top() { return m_stack.back(); }

    // Bytes read so far belong to the outer group and are flushed before its state is copied.
    void Push()
    {
        FlushBytes();
        m_stack.push_back(m_stack.empty() ? State{} : Top());
        Top().fieldGroup = Top().resultGroup = false;
        m_ignorable = false;
    }

    // Completes what the closing group held, in a fixed order. EndPicture and EndField write to
    // the story of the top state, so they come before the state is dropped; EndStory returns to
    // the outer story, so it comes after. A closing brace too many does nothing.
    void Pop()
    {
        FlushBytes();
        if (m_stack.empty())
            return;
        const State ended = Top();
        if (ended.destination == Destination::Picture)
            EndPicture();
        // The last font of a table may lack its semicolon.
        if (ended.destination == Destination::FontTable && !m_fontName.empty())
            EndFont();
        if (ended.fieldGroup && !m_fields.empty())
            EndField();
        m_stack.pop_back();
        if (!m_stack.empty() && ended.story != Top().story)
            EndStory(ended.story);
    }

    // Reads the word after a backslash: letters, an optional signed number and one blank that
    // belongs to the word. From "\fs24 Hi" come "fs", 24 and the text "Hi", and a second blank
    // would be text.
    void ControlWord()
    {
        if (m_at >= m_in.size())
            return;
        const char c = m_in[m_at];
        if (!IsLetter(c)) {
            ++m_at;
            Symbol(c);
            return;
        }
        const size_t nameStart = m_at;
        while (m_at < m_in.size() && IsLetter(m_in[m_at]))
            ++m_at;
        const std::string_view word = m_in.substr(nameStart, m_at - nameStart);
        bool hasValue = false;
        int value = 0;
        if (m_at < m_in.size() && (m_in[m_at] == '-' || IsDigit(m_in[m_at]))) {
            const size_t numberStart = m_at;
            ++m_at;
            while (m_at < m_in.size() && IsDigit(m_in[m_at]))
                ++m_at;
            value = std::atoi(std::string(m_in.substr(numberStart, m_at - numberStart)).c_str());
            hasValue = true;
        }
        if (m_at < m_in.size() && m_in[m_at] == ' ')
            ++m_at;
        // Raw data follows this word and may contain braces and backslashes, so it must be stepped
        // over before the main loop sees it.
        if (word == "bin" && hasValue) {
            Binary(value);
            return;
        }
        Word(word, hasValue, value);
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Handles a backslash followed by something other than a letter. Escaped braces and
    // backslashes go on as ordinary bytes.
    void Symbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}': Byte(static_cast<unsigned char>(c)); break;
        case '~': Character(0x00A0); break;
        case '_': Character(0x2011); break;
        // The mark holds for the next word only: Word takes it up and Push clears it.
        case '*': m_ignorable = true; break;
        // Two hex digits give one byte in the document's code page, so \'e9 is 0xE9. It waits with
        // the plain bytes, as a character may take two of them.
        case '\'': {
            if (m_at + 2 > m_in.size())
                return;
            const std::string digits(m_in.substr(m_at, 2));
            m_at += 2;
            const auto byte = static_cast<unsigned char>(std::strtol(digits.c_str(), nullptr, 16));
            if (Top().destination == Destination::Picture) {
                return;
            }
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            m_bytes += static_cast<char>(byte);
            break;
        }
        case '\r':
        case '\n': Paragraph(); break;
        default: break;
        }
    }

    void Binary(int count)
    {
        // A count beyond the rest of the input ends at its last byte, and a negative one reads
        // nothing.
        count = std::clamp(count, 0, static_cast<int>(m_in.size() - m_at));
        if (Top().destination == Destination::Picture)
            m_pictureBytes.append(m_in.substr(m_at, count));
        m_at += count;
    }

    // Applies a control word according to the destination of its group. Words not known here are
    // passed over.
    void Word(std::string_view word, bool hasValue, int value)
    {
        FlushBytes();
        State& state = Top();
        // The word may change the format, so the next character looks its index up again.
        state.formatIndex = -1;
        const bool ignorable = m_ignorable;
        m_ignorable = false;
        // A switch without a number or with one other than 0 is on: \b and \b1 set bold, \b0 ends
        // it.
        const bool on = !hasValue || value != 0;
        CharFormat& f = state.format;

        if (Destinations(word, ignorable))
            return;
        if (state.destination == Destination::Skip)
            return;
        // The parts of a COLORREF are set one by one, with red in the lowest byte, so
        // \red255\green0\blue0 gives 0x0000FF. The entry is stored when Byte meets its semicolon.
        if (state.destination == Destination::ColorTable) {
            if (word == "red")
                m_color = (m_color & 0xFFFF00) | (value & 0xFF);
            else if (word == "green")
                m_color = (m_color & 0xFF00FF) | ((value & 0xFF) << 8);
            else if (word == "blue")
                m_color = (m_color & 0x00FFFF) | ((value & 0xFF) << 16);
            return;
        }
        // The number names the font whose name follows, and EndFont stores it. Other words of the
        // table are not used.
        if (state.destination == Destination::FontTable) {
            if (word == "f")
                m_fontNumber = value;
            return;
        }
        if (state.destination == Destination::Picture) {
            PictureWord(word, value);
            return;
        }
        if (state.destination == Destination::FieldInstruction) {
            if (word == "kzfldtype" && !m_fields.empty()) {
                m_fields.back().field.type = value;
                m_fields.back().typed = true;
            } else if (word == "kzfldedit" && !m_fields.empty()) {
                m_fields.back().field.editable = value != 0;
            } else if (word == "tab" && !m_fields.empty()) {
                m_fields.back().instruction += L'\t';
            }
            return;
        }

        // From here on the words act on the text itself. Indents, spacing and page measures are
        // stored as the twips they come in, while \sl is turned into percent of a 240-twip line,
        // so \sl360 gives 150, kept between 50 and 1000, and \sl0 gives 100.
        if (word == "par")
            Paragraph();
        else if (word == "line")
            Character(ch::LineBreak);
        else if (word == "page")
            Character(ch::PageBreak);
        else if (word == "tab")
            Character(L'\t');
        else if (word == "cell")
            Character(ch::CellEnd);
        else if (word == "row")
            Row();
        else if (word == "emdash")
            Character(0x2014);
        else if (word == "endash")
            Character(0x2013);
        else if (word == "bullet")
            Character(0x2022);
        else if (word == "lquote")
            Character(0x2018);
        else if (word == "rquote")
            Character(0x2019);
        else if (word == "ldblquote")
            Character(0x201C);
        else if (word == "rdblquote")
            Character(0x201D);
        else if (word == "u" && hasValue)
            Unicode(value);
        else if (word == "uc")
            state.skipAfterUnicode = std::max(0, value);
        else if (word == "plain") {
            // Everything about the characters returns to its default, at 24 half-points in the
            // document's default font.
            const int font = m_defaultFont;
            f = CharFormat{};
            f.sizeHalfPoints = 24;
            SetFont(font);
        } else if (word == "b")
            f.bold = on;
        else if (word == "i")
            f.italic = on;
        else if (word == "ul")
            f.underline = on;
        else if (word == "ulnone")
            f.underline = false;
        else if (word == "strike")
            f.strike = on;
        else if (word == "protect")
            f.protect = on;
        else if (word == "super")
            f.baseline = 1;
        else if (word == "sub")
            f.baseline = -1;
        else if (word == "nosupersub")
            f.baseline = 0;
        else if (word == "fs")
            f.sizeHalfPoints = std::clamp(value, 2, 3276);
        else if (word == "f")
            SetFont(value);
        else if (word == "cf")
            f.color = Color(value);
        else if (word == "cb" || word == "highlight" || word == "chcbpat")
            f.back = Color(value);
        else if (word == "deff")
            m_defaultFont = value;
        else if (word == "ansicpg")
            m_codePage = static_cast<UINT>(value);
        else if (word == "pard") {
            // Resets the paragraph and leaves the table, so a paragraph inside a cell must say
            // \intbl again after this word.
            m_paragraph = ParagraphFormat{};
            m_inTable = false;
        } else if (word == "intbl")
            m_inTable = true;
        else if (word == "trowd")
            m_cells.clear();
        else if (word == "cellx")
            m_cells.push_back(value);
        else if (word == "ql")
            m_paragraph.align = Align::Left;
        else if (word == "qr")
            m_paragraph.align = Align::Right;
        else if (word == "qc")
            m_paragraph.align = Align::Center;
        else if (word == "qj")
            m_paragraph.align = Align::Justify;
        else if (word == "li")
            m_paragraph.leftIndent = value;
        else if (word == "ri")
            m_paragraph.rightIndent = value;
        else if (word == "fi")
            m_paragraph.firstIndent = value;
        else if (word == "sb")
            m_paragraph.spaceBefore = value;
        else if (word == "sa")
            m_paragraph.spaceAfter = value;
        else if (word == "sl")
            m_paragraph.lineSpacing = value == 0 ? 100 : std::clamp(std::abs(value) * 100 / 240, 50, 1000);
        else if (word == "paperw")
            m_document.page.width = value;
        else if (word == "paperh")
            m_document.page.height = value;
        else if (word == "margl")
            m_document.page.marginLeft = value;
        else if (word == "margr")
            m_document.page.marginRight = value;
        else if (word == "margt")
            m_document.page.marginTop = value;
        else if (word == "margb")
            m_document.page.marginBottom = value;
        else if (word == "headery")
            m_document.page.headerDistance = value;
        else if (word == "footery")
            m_document.page.footerDistance = value;
    }

    // Answers true when the word opened a destination.
    bool Destinations(std::string_view word, bool ignorable)
    {
        // The lambda below changes the state of the group the word stands in, so the destination
        // lasts until that group closes.
        State& state = Top();
        auto open = [&](Destination destination) {
            FlushBytes();
            state.destination = destination;
            return true;
        };
        if (word == "fonttbl")
            return open(Destination::FontTable);
        if (word == "colortbl") {
            m_color = 0;
            return open(Destination::ColorTable);
        }
        if (word == "pict") {
            m_picture = Picture{};
            m_pictureBytes.clear();
            m_pictureKnown = false;
            m_pictureHex.clear();
            return open(Destination::Picture);
        }
        if (word == "header" || word == "headerl" || word == "headerr" || word == "headerf") {
            // All kinds of header share the one Header story.
            FlushBytes();
            BeginStory(StoryId::Header);
            return true;
        }
        if (word == "footer" || word == "footerl" || word == "footerr" || word == "footerf") {
            FlushBytes();
            BeginStory(StoryId::Footer);
            return true;
        }
        if (word == "field") {
            FlushBytes();
            // The field covers the text from this point unless a \fldrslt moves its start, and Pop
            // closes it with this group.
            state.fieldGroup = true;
            OpenField field;
            field.depth = m_stack.size();
            field.field.start = CurrentStory().Length();
            m_fields.push_back(field);
            return true;
        }
        if (word == "fldinst" && !m_fields.empty())
            return open(Destination::FieldInstruction);
        if (word == "fldrslt" && !m_fields.empty()) {
            FlushBytes();
            state.resultGroup = true;
            // The field's range is to cover the result alone, so it starts where the result does.
            m_fields.back().field.start = CurrentStory().Length();
            return true;
        }
        // This word usually comes after \*, so it must be caught before the test for ignorable
        // words below, which would skip the picture inside it.
        if (word == "shppict")
            return true;
        // Groups whose content is not taken as text of the document.
        static constexpr std::string_view kSkipped[] = {"stylesheet",   "info",
                                                        "nonshppict",   "object",
                                                        "listtable",    "listoverridetable",
                                                        "rsidtbl",      "generator",
                                                        "themedata",    "colorschememapping",
                                                        "latentstyles", "datastore",
                                                        "xmlnstbl",     "pgdsctbl",
                                                        "filetbl",      "revtbl",
                                                        "footnote"};
        // A word marked with \* and not recognised above hides its whole group. Known destinations
        // were tested first, so the mark does them no harm.
        if (ignorable || std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped))
            return open(Destination::Skip);
        return false;
    }

    Story& CurrentStory() { return m_document.story(Top().story); }

    void BeginStory(StoryId id)
    {
        // The outer story's paragraph format is put aside, because words in the header or footer
        // work on the same m_paragraph. EndStory brings it back.
        m_saved[static_cast<int>(Top().story)] = m_paragraph;
        Top().story = id;
        m_paragraph = ParagraphFormat{};
        m_document.headerFooter = true;
    }

    void EndStory(StoryId ended)
    {
        // The ended story's last paragraph still needs its own m_paragraph, so it is finished
        // before the outer format returns.
        FinishParagraph(m_document.story(ended));
        m_paragraph = m_saved[static_cast<int>(Top().story)];
    }

    // The number is kept even when the font is not known yet, and EndFont can then fill in the
    // name.
    void SetFont(int number)
    {
        Top().font = number;
        const auto found = m_fontNames.find(number);
        if (found != m_fontNames.end())
            Top().format.font = found->second;
    }

    COLORREF Color(int index) const
    {
        // Index 0 is the automatic colour and the stored ones count from 1, so \cf1 reads
        // m_colors[0].
        if (index <= 0 || index > static_cast<int>(m_colors.size()))
            return kAutoColor;
        return m_colors[index - 1];
    }

    void Byte(unsigned char byte)
    {
        const Destination destination = Top().destination;
        if (destination == Destination::Skip)
            return;
        if (destination == Destination::Picture) {
            // The digits are only collected here and paired up in EndPicture, so line ends between
            // them do no harm.
            m_pictureHex += static_cast<char>(byte);
            return;
        }
        if (destination == Destination::ColorTable) {
            if (byte == ';') {
                // The first semicolon closes entry 0, the automatic colour, which is not stored.
                // In {\colortbl;\red255;} the second one stores red as colour 1.
                if (m_colorSeen)
                    m_colors.push_back(m_color);
                m_colorSeen = true;
                m_color = 0;
            }
            return;
        }
        if (destination == Destination::FontTable) {
            if (byte == ';')
                EndFont();
            else
                m_fontName += static_cast<char>(byte);
            return;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        m_bytes += static_cast<char>(byte);
    }

    // Stores the collected name under the number last given by \f in the table.
    void EndFont()
    {
        std::wstring name = Decode(m_fontName);
        while (!name.empty() && name.front() == L' ')
            name.erase(0, 1);
        m_fontNames[m_fontNumber] = name;
        // The open groups were started before the name was known. Text that never chooses a font
        // would otherwise go without the default one.
        if (m_fontNumber == m_defaultFont && m_stack.size() > 0)
            for (auto& state : m_stack)
                if (state.font == m_fontNumber)
                    state.format.font = name;
        m_fontName.clear();
    }

    std::wstring Decode(std::string_view bytes) const
    {
        if (bytes.empty())
            return {};
        // The first call only asks for the length. The bytes are converted together, so that a
        // character made of two bytes in the code page comes out whole.
        const int length = MultiByteToWideChar(m_codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        std::wstring text(length, L'\0');
        MultiByteToWideChar(m_codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
        if (length == 0) // an unknown code page: take the bytes as Latin-1
            for (char c : bytes)
                text += static_cast<wchar_t>(static_cast<unsigned char>(c));
        return text;
    }

    void FlushBytes()
    {
        if (m_bytes.empty())
            return;
        const std::wstring text = Decode(m_bytes);
        // Cleared before the characters are added, because Character decodes any bytes still
        // waiting and would add them a second time.
        m_bytes.clear();
        for (wchar_t c : text)
            Character(c);
    }

    void Unicode(int value)
    {
        FlushBytes();
        Character(static_cast<wchar_t>(static_cast<uint16_t>(value)));
        m_skip = Top().skipAfterUnicode;
    }

    // Sends one character to the field instruction or the story and drops it for any other
    // destination.
    void Character(wchar_t c)
    {
        if (!m_bytes.empty() && c != 0) {
            // Characters that arrive as words must come after the bytes before them.
            std::string pending;
            pending.swap(m_bytes);
            for (wchar_t d : Decode(pending))
                Character(d);
        }
        State& state = Top();
        if (state.destination == Destination::FieldInstruction) {
            if (!m_fields.empty())
                m_fields.back().instruction += c;
            return;
        }
        if (state.destination != Destination::Text)
            return;
        if (c == L'\r' || c == L'\n')
            return;
        // The index is looked up once and reused until a word resets it, so a stretch of text does
        // not search the formats for each character.
        if (state.formatIndex < 0)
            state.formatIndex = m_document.Intern(state.format);
        Append(c, static_cast<uint16_t>(state.formatIndex));
    }

    // Text and formats grow together: each character of a story has exactly one format index at
    // the same position.
    void Append(wchar_t c, uint16_t format)
    {
        Story& story = CurrentStory();
        story.text += c;
        story.formats.push_back(format);
    }

    // Inside a table the break becomes a line break, because a paragraph mark would end the row.
    void Paragraph()
    {
        FlushBytes();
        if (Top().destination != Destination::Text)
            return;
        if (m_inTable) { // a paragraph inside a cell: cells hold one paragraph here
            Append(ch::LineBreak, m_document.Intern(Top().format));
            return;
        }
        EndParagraph(m_paragraph);
    }

    void Row()
    {
        FlushBytes();
        if (Top().destination != Destination::Text)
            return;
        Story& story = CurrentStory();
        // The row's last cell is closed by the paragraph mark instead, as LayOut expects. Cells a
        // and b are stored as a, CellEnd, b and the mark. The size test makes sure that the
        // CellEnd belongs to this row and not to an earlier paragraph.
        if (!story.text.empty() && story.text.back() == ch::CellEnd
            && story.text.size() > static_cast<size_t>(story.paragraphStarts.back())) {
            story.text.pop_back();
            story.formats.pop_back();
        }
        ParagraphFormat row = m_paragraph;
        // The edges come from \cellx and stay for the following rows until \trowd clears them.
        // Without any, the row has one cell 2880 wide.
        row.cellRight = m_cells.empty() ? std::vector<int>{2880} : m_cells;
        EndParagraph(row);
        m_inTable = false;
    }

    // The last entry of the paragraph list is always the one being written. It gets its format
    // here, and a new one is opened behind the mark with the same format, which RTF carries on
    // until \pard.
    void EndParagraph(const ParagraphFormat& format)
    {
        Story& story = CurrentStory();
        story.paragraphs.back() = format;
        story.text += ch::Paragraph;
        story.formats.push_back(m_document.Intern(Top().format));
        story.paragraphs.push_back(format);
        story.paragraphStarts.push_back(story.Length());
    }

    // RTF ends a story with the mark of its last paragraph, which the model does not keep.
    void FinishParagraph(Story& story)
    {
        // When the text ends with a mark, the empty paragraph opened behind it goes together with
        // the mark. Otherwise the last paragraph was never closed and takes its format now. An
        // empty story keeps its single paragraph.
        if (story.ParagraphCount() > 1 && story.text.size() == static_cast<size_t>(story.paragraphStarts.back())) {
            story.text.pop_back();
            story.formats.pop_back();
            story.paragraphs.pop_back();
            story.paragraphStarts.pop_back();
        } else if (story.ParagraphCount() > 0) {
            story.paragraphs.back() = m_paragraph;
        }
    }

    // Takes the innermost open field and closes its range at the current end of the story. A field
    // without text becomes an empty range.
    void EndField()
    {
        OpenField open = std::move(m_fields.back());
        m_fields.pop_back();
        Field field = open.field;
        field.end = std::max(field.start, CurrentStory().Length());
        std::wstring instruction = open.instruction;
        while (!instruction.empty() && instruction.front() == L' ')
            instruction.erase(0, 1);
        while (!instruction.empty() && instruction.back() == L' ')
            instruction.pop_back();
        // A merge field without its own type is brought to one form, with a tab before the name: "
        // MERGEFIELD City " becomes MERGEFIELD, a tab and City. The 10 is the length of the
        // keyword.
        if (!open.typed && instruction.starts_with(L"MERGEFIELD")) {
            field.type = 7;
            std::wstring name = instruction.substr(10);
            while (!name.empty() && (name.front() == L' ' || name.front() == L'\t'))
                name.erase(0, 1);
            instruction = L"MERGEFIELD\t" + name;
        }
        field.data = instruction;
        field.id = m_document.NewFieldId();
        CurrentStory().fields.push_back(field);
    }

    // Sizes ending in goal are twips, \picw and \pich are kept as pixels and the scales are
    // percent. Only the three kinds named here set m_pictureKnown, and a picture of another kind
    // is left out of the text.
    void PictureWord(std::string_view word, int value)
    {
        if (word == "pngblip") {
            m_picture.kind = PictureKind::Png;
            m_pictureKnown = true;
        } else if (word == "jpegblip") {
            m_picture.kind = PictureKind::Jpeg;
            m_pictureKnown = true;
        } else if (word == "dibitmap") {
            m_picture.kind = PictureKind::Bitmap;
            m_pictureKnown = true;
        } else if (word == "picw")
            m_picture.pixelWidth = value;
        else if (word == "pich")
            m_picture.pixelHeight = value;
        else if (word == "picwgoal")
            m_picture.width = value;
        else if (word == "pichgoal")
            m_picture.height = value;
        else if (word == "picscalex")
            m_picture.scaleX = value;
        else if (word == "picscaley")
            m_picture.scaleY = value;
    }

    void EndPicture()
    {
        std::string bytes = m_pictureBytes;
        int high = -1;
        // Two digits make a byte, so "4d" is 0x4D. Anything that is not a digit is passed over,
        // and a single digit left at the end is dropped.
        for (char c : m_pictureHex) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                continue;
            if (high < 0) {
                high = digit;
            } else {
                bytes += static_cast<char>(high * 16 + digit);
                high = -1;
            }
        }
        if (!m_pictureKnown || bytes.empty())
            return;
        if (m_picture.kind == PictureKind::Bitmap && bytes.size() >= 40) {
            // Give the bitmap its file header back.
            const uint32_t size = static_cast<uint32_t>(bytes.size() + 14);
            const uint32_t header = *reinterpret_cast<const uint32_t*>(bytes.data());
            // The pixels begin after the 14-byte file header, the information header and the
            // palette of four bytes a colour. A colour count of 0 means all that the depth allows:
            // with 8 bits and a 40-byte header, 14 + 40 + 1024 = 1078.
            uint32_t offset = 14 + header;
            const uint16_t bits = *reinterpret_cast<const uint16_t*>(bytes.data() + 14);
            const uint32_t used = *reinterpret_cast<const uint32_t*>(bytes.data() + 32);
            if (bits <= 8)
                offset += 4 * (used ? used : (1u << bits));
            std::string file = "BM";
            file.append(reinterpret_cast<const char*>(&size), 4);
            file.append(4, '\0');
            file.append(reinterpret_cast<const char*>(&offset), 4);
            bytes = file + bytes;
        }
        PictureKind kind;
        int width = 0, height = 0;
        // The size found in the picture's own data takes the place of the one the RTF words gave.
        if (ReadPictureSize(bytes, kind, width, height)) {
            m_picture.pixelWidth = width;
            m_picture.pixelHeight = height;
        }
        // Without a wanted size a pixel counts as 15 twips, which is 96 pixels an inch, so 200
        // pixels become 3000.
        if (m_picture.width <= 0)
            m_picture.width = m_picture.pixelWidth * 15;
        if (m_picture.height <= 0)
            m_picture.height = m_picture.pixelHeight * 15;
        m_picture.bytes = std::move(bytes);
        // The picture's character takes its format from the group around \pict. Its object index
        // is what ties the character to the picture, and LayOut takes the width from there.
        CharFormat format = m_stack.size() >= 2 ? m_stack[m_stack.size() - 2].format : CharFormat{};
        format.object = m_document.AddPicture(m_picture);
        m_stack.back().destination = Destination::Text;
        Append(ch::Object, m_document.Intern(format));
    }

    std::string_view m_in;
    size_t m_at = 0;
    Document& m_document;
    std::vector<State> m_stack;
    std::vector<OpenField> m_fields;
    std::string m_bytes;
    int m_skip = 0;
    bool m_ignorable = false;
    // Used until \ansicpg names another.
    UINT m_codePage = 1252;
    int m_defaultFont = 0;
    std::map<int, std::wstring> m_fontNames;
    int m_fontNumber = 0;
    std::string m_fontName;
    std::vector<COLORREF> m_colors;
    COLORREF m_color = 0;
    // True once the table's first semicolon has passed.
    bool m_colorSeen = false;
    ParagraphFormat m_paragraph;
    // One place for each story, filled by BeginStory under the story it leaves.
    ParagraphFormat m_saved[kStoryCount];
    bool m_inTable = false;
    // Right edges of the cells in the current row definition, in twips.
    std::vector<int> m_cells;
    Picture m_picture;
    bool m_pictureKnown = false;
    std::string m_pictureHex;
    std::string m_pictureBytes;
};

} // namespace

// Once the text is read, brings every field back inside its story.
bool ReadRtf(std::string_view rtf, Document& into)
{
    RtfReader reader(rtf, into);
    if (!reader.Read())
        return false;
    for (const StoryId story : {StoryId::Main, StoryId::Header, StoryId::Footer})
        for (auto& field : into.story(story).fields) {
            // A field may have closed before FinishParagraph took the last mark away, which leaves
            // its end one past the text.
            field.end = std::min(field.end, into.story(story).Length());
            field.start = std::min(field.start, field.end);
        }
    into.ClearUndo();
    into.Touch();
    return true;
}

// Copies a whole story out of one document in a form that the other can take in. Format and
// picture numbers mean something only within their own document, so both are translated.
Fragment TakeStory(const Document& from, StoryId id, Document& to)
{
    Fragment fragment = from.Copy(id, 0, from.story(id).Length());
    // Each format of the source is translated once, so a format that carries a picture adds that
    // picture a single time however many characters use it.
    std::map<uint16_t, uint16_t> mapped;
    for (auto& format : fragment.formats) {
        auto found = mapped.find(format);
        if (found == mapped.end()) {
            CharFormat f = from.format(format);
            if (f.object >= 0 && f.object < static_cast<int>(from.pictures().size()))
                f.object = to.AddPicture(from.pictures()[f.object]);
            found = mapped.emplace(format, to.Intern(f)).first;
        }
        format = found->second;
    }
    // The ids were given out by the source document and are not carried over.
    for (auto& field : fragment.fields)
        field.id = 0;
    // The last paragraph's format goes with the fragment too, for whoever takes the whole story.
    fragment.paragraphs.push_back(from.story(id).paragraphs.back());
    return fragment;
}

} // namespace kz::wp
