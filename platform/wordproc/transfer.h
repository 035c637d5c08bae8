#pragma once

// Documents in and out: RTF, plain text, HTML and zipped XML word-processing packages each both ways; binary
// word-processing files in.

#include "platform/wordproc/document.h"

#include <string>
#include <string_view>

namespace kz::wp {

// What to write: the whole document (page, header, footer and main text) or a range of one story.
struct Extent {
    StoryId story = StoryId::Main;
    int start = 0;
    int length = -1; // -1: the whole document
    bool Whole() const { return length < 0; }
};

std::string WriteRtf(const Document& document, const Extent& extent = {});
// Fills an empty document; false when the bytes are not RTF.
bool ReadRtf(std::string_view rtf, Document& into);

// A story of one document made ready to go into a story of another: formats interned and pictures added there.
Fragment TakeStory(const Document& from, StoryId story, Document& to);

std::wstring WritePlainText(const Document& document, const Extent& extent = {});
Fragment PlainTextFragment(Document& document, std::wstring_view text, uint16_t format);

std::string WriteHtml(const Document& document, const Extent& extent = {});
// Fills an empty document from a page in the code page or UTF-8; false when the bytes hold no markup.
bool ReadHtml(std::string_view html, Document& into);

// Fills an empty document from a package of the zipped XML word-processing format; false when it is none or damaged.
bool ReadDocx(std::string_view package, Document& into);
std::string WriteDocx(const Document& document, const Extent& extent = {});
// A field's type and data from the instruction a file gives it: a merge field keeps its name and further parts,
// tab-separated, without its switches; any other keeps the instruction.
void TakeInstruction(Field& field, std::wstring_view instruction);
// Fills an empty document from a binary word-processing file (a compound file with a piece table); false when it is
// none, is damaged or is encrypted.
bool ReadBinaryDocument(std::string_view file, Document& into);

// The pixel size of PNG, JPEG and BMP data; false for anything else.
bool ReadPictureSize(std::string_view bytes, PictureKind& kind, int& width, int& height);

} // namespace kz::wp
