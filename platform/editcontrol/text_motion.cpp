/*
 * Finds the neighbouring character, word or line boundary for a position in a document. Word steps
 * sort characters into blanks, word characters and punctuation and skip runs of one class. Runs
 * stay within a line; only a step from a line's end or start crosses to the next or previous line.
 */
#include "platform/editcontrol/text_motion.h"

namespace kz::wed {

namespace {

enum class CharacterClass { Blank, Word, Punctuation };

CharacterClass ClassOf(wchar_t character)
{
    if (IsBlank(character))
        return CharacterClass::Blank;
    return IsWordCharacter(character) ? CharacterClass::Word : CharacterClass::Punctuation;
}

int SkipRight(std::wstring_view text, int column, CharacterClass skipped)
{
    while (column < static_cast<int>(text.size()) && ClassOf(text[column]) == skipped)
        ++column;
    return column;
}

int SkipLeft(std::wstring_view text, int column, CharacterClass skipped)
{
    while (column > 0 && ClassOf(text[column - 1]) == skipped)
        --column;
    return column;
}

} // namespace

bool IsWordCharacter(wchar_t c)
{
    // Both halves of a surrogate pair count as word characters, so skipping a run cannot stop
    // between them.
    if (c >= 0x80)
        return IS_HIGH_SURROGATE(c) || IS_LOW_SURROGATE(c) || IsCharAlphaNumericW(c);
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'#'
           || c == L'$' || c == L'%';
}

bool IsBlank(wchar_t character)
{
    return character == L' ' || character == L'\t';
}

std::wstring_view Indentation(std::wstring_view line)
{
    return line.substr(0, SkipRight(line, 0, CharacterClass::Blank));
}

Position NextCharacter(const TextDocument& document, Position position)
{
    const std::wstring& text = document.LineText(position.line);
    const int column = position.column;
    // For the last character, column + 1 reads the terminating null, so the step is one.
    if (column < document.LineLength(position.line))
        return {position.line, column + (IS_SURROGATE_PAIR(text[column], text[column + 1]) ? 2 : 1)};
    return document.HasLine(position.line + 1) ? Position{position.line + 1, 0} : position;
}

Position PreviousCharacter(const TextDocument& document, Position position)
{
    // One column back may land inside a surrogate pair; Clamp then moves back over its first half.
    if (position.column > 0)
        return document.Clamp({position.line, position.column - 1});
    return position.line > 0 ? document.LineEnd(position.line - 1) : position;
}

Position NextWord(const TextDocument& document, Position position)
{
    if (position == document.LineEnd(position.line))
        return NextCharacter(document, position);
    const std::wstring& text = document.LineText(position.line);
    // Skips the run under the position, then the blanks after it: in "foo  bar" column 0 leads to
    // 5, and in "foo+bar" to 3.
    const int end = SkipRight(text, position.column, ClassOf(text[position.column]));
    return {position.line, SkipRight(text, end, CharacterClass::Blank)};
}

Position PreviousWord(const TextDocument& document, Position position)
{
    if (position.column == 0)
        return PreviousCharacter(document, position);
    const std::wstring& text = document.LineText(position.line);
    const int end = SkipLeft(text, position.column, CharacterClass::Blank);
    // With only blanks to the left, end is 0 and there is no character before it to classify.
    return {position.line, end == 0 ? 0 : SkipLeft(text, end, ClassOf(text[end - 1]))};
}

Span WordAround(const TextDocument& document, Position position)
{
    const std::wstring& text = document.LineText(position.line);
    // Looks both ways from the position, so a caret right after a word still finds it. Between
    // blanks or punctuation neither side moves and the span is empty.
    return {{position.line, SkipLeft(text, position.column, CharacterClass::Word)},
            {position.line, SkipRight(text, position.column, CharacterClass::Word)}};
}

Span WholeLine(const TextDocument& document, int line)
{
    // From the end of the line one step reaches the start of the next; on the last line it stays
    // put, so the span ends with the text.
    return {{line, 0}, NextCharacter(document, document.LineEnd(line))};
}

} // namespace kz::wed
