// The walk of an object's bands, the objects in them and the columns of its table, for painters that load an
// object's parts one by one.

#include <vector>

#include "kz/ravelin/object.h"
#include "platform/ravelin/engine_text.h"
#include "platform/ravelin/object/ravelin_object.h"
#include "support/text.h"

namespace kz {

// Borrows the object: the element and value pointers lead into its source, so the object must
// outlive the iterator and stay unchanged while it is open. The position in the band's objects
// starts anew with each band, while the position in the table's columns is independent of the
// bands.
struct RavelinIterator {
    const RavelinObject* object;
    std::vector<std::wstring> bands;
    std::vector<const ravelin::Element*> objects; // of the current band
    std::vector<const ravelin::Value*> columns;   // of the table block
    size_t band = 0;
    size_t item = 0;
    size_t column = 0;
};
namespace {

using ravelin::Element;

// The kinds of the objects in bands, numbered as the painters' inner-object factory numbers them.
struct ObjectKind {
    const wchar_t* statement;
    int kind;
};

// The numbers leave through rve_IterObjectKind, so changing one changes what callers see. The
// table is also the filter of ReadBand: an element whose statement is not listed here does not
// appear in the walk.
constexpr ObjectKind kKinds[] = {
    {L"bitmap", 0},    {L"column", 1},         {L"compute", 2}, {L"ellipse", 3}, {L"line", 4},
    {L"rectangle", 5}, {L"roundrectangle", 6}, {L"text", 7},    {L"graph", 9},   {L"report", 11},
};

// The header, each group's header from the outermost in, the detail, the groups' trailers from the innermost out,
// the summary and the footer.
std::vector<std::wstring> BandsOf(const RavelinObject& object)
{
    std::vector<int> levels;
    // A group without a level gets its place among the groups, counted from 1: for the third group
    // two levels are already stored, so it gets 3.
    for (const Element* group : object.OfKind(L"group"))
        levels.push_back(group->Number(L"level", static_cast<int>(levels.size()) + 1));
    std::ranges::sort(levels);
    std::vector<std::wstring> bands{L"header"};
    for (const int level : levels)
        bands.push_back(Format(L"header.%d", level));
    bands.push_back(L"detail");
    // Running backwards closes the innermost group first. Levels 1 and 2 give header, header.1,
    // header.2, detail, trailer.2, trailer.1, summary, footer.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        bands.push_back(Format(L"trailer.%d", *level));
    bands.push_back(L"summary");
    bands.push_back(L"footer");
    return bands;
}

bool IsInBand(const Element& element)
{
    // The statement must match exactly, whereas ReadBand compares the band's name without regard
    // to case.
    return std::ranges::any_of(kKinds, [&](const ObjectKind& row) { return element.kind == row.statement; });
}

// Collects the current band's objects in the order of the source, not by their position on the
// page. Whoever changes the band index must call this, or the list still shows the band before.
void ReadBand(RavelinIterator& iterator)
{
    iterator.objects.clear();
    iterator.item = 0;
    if (iterator.band >= iterator.bands.size())
        return;
    for (const Element& element : iterator.object->source.elements) {
        if (IsInBand(element) && EqualsNoCase(element.Text(L"band"), iterator.bands[iterator.band]))
            iterator.objects.push_back(&element);
    }
}

// The one bounds check for the current object. Null means no iterator, a band without objects, or
// a walk in which no band has been read yet.
const Element* CurrentObject(const RavelinIterator* iterator)
{
    return iterator && iterator->item < iterator->objects.size() ? iterator->objects[iterator->item] : nullptr;
}

// Null says that the attribute is missing; an attribute that is present but empty gives an empty
// string, which must be freed like any other.
wchar_t* TextOrNull(const Element& element, const wchar_t* attribute)
{
    return attribute && element.Has(attribute) ? ravelin::NewString(element.Text(attribute)) : nullptr;
}

} // namespace

RavelinIterator* rve_IterOpen(const RavelinObject* object)
{
    if (!object)
        return nullptr;
    // No band is read here: the object list stays empty until rve_IterFirstBand, while the columns
    // below are ready at once.
    auto* iterator = new RavelinIterator{object, BandsOf(*object), {}, {}};
    if (const Element* table = object->Table()) {
        for (const ravelin::Attribute* column : table->All(L"column"))
            iterator->columns.push_back(&column->value);
    }
    return iterator;
}

void rve_IterClose(RavelinIterator* iterator)
{
    delete iterator;
}

// An object without a "ravelin" element still succeeds, with colour 0 and a null pointer text. A
// text that is returned comes from NewString and goes back through rve_FreeString.
BOOL rve_IterGetGeneral(RavelinIterator* iterator, uint32_t* color, wchar_t** pointer)
{
    if (!iterator || !color || !pointer)
        return FALSE;
    const Element* general = iterator->object->Find(L"ravelin");
    *color = general ? static_cast<uint32_t>(std::wcstoul(general->Text(L"color").c_str(), nullptr, 10)) : 0;
    *pointer = general ? TextOrNull(*general, L"pointer") : nullptr;
    return TRUE;
}

BOOL rve_IterFirstBand(RavelinIterator* iterator)
{
    if (!iterator)
        return FALSE;
    iterator->band = 0;
    ReadBand(*iterator);
    return !iterator->bands.empty();
}

// At the last band this answers FALSE and moves nothing, so the last band and its objects stay
// readable.
BOOL rve_IterNextBand(RavelinIterator* iterator)
{
    if (!iterator || iterator->band + 1 >= iterator->bands.size())
        return FALSE;
    ++iterator->band;
    ReadBand(*iterator);
    return TRUE;
}

wchar_t* rve_IterBandName(RavelinIterator* iterator)
{
    return iterator && iterator->band < iterator->bands.size() ? ravelin::NewString(iterator->bands[iterator->band])
                                                               : nullptr;
}

// Goes back to the start of the list already read; FALSE means that the current band has no
// objects.
BOOL rve_IterFirstObject(RavelinIterator* iterator)
{
    if (!iterator)
        return FALSE;
    iterator->item = 0;
    return !iterator->objects.empty();
}

BOOL rve_IterNextObject(RavelinIterator* iterator)
{
    // Adding 1 to the index, rather than taking 1 from the size, matters for an empty band: 0 - 1
    // would wrap to the largest size_t and the step would be allowed.
    if (!iterator || iterator->item + 1 >= iterator->objects.size())
        return FALSE;
    ++iterator->item;
    return TRUE;
}

int rve_IterObjectKind(RavelinIterator* iterator)
{
    const Element* object = CurrentObject(iterator);
    const auto* kind =
        object ? std::ranges::find_if(kKinds, [&](const ObjectKind& row) { return object->kind == row.statement; })
               : std::end(kKinds);
    // The list holds only elements that passed the same table, so -1 means that there is no
    // current object.
    return kind == std::end(kKinds) ? -1 : kind->kind;
}

wchar_t* rve_IterObjectText(RavelinIterator* iterator, const wchar_t* attribute)
{
    const Element* object = CurrentObject(iterator);
    return object ? TextOrNull(*object, attribute) : nullptr;
}

// The columns were gathered when the iterator was opened, so this walk needs no band and does not
// disturb the walk of the objects.
BOOL rve_IterFirstColumn(RavelinIterator* iterator)
{
    if (!iterator)
        return FALSE;
    iterator->column = 0;
    return !iterator->columns.empty();
}

BOOL rve_IterNextColumn(RavelinIterator* iterator)
{
    if (!iterator || iterator->column + 1 >= iterator->columns.size())
        return FALSE;
    ++iterator->column;
    return TRUE;
}

wchar_t* rve_IterColumnText(RavelinIterator* iterator, const wchar_t* attribute)
{
    if (!iterator || !attribute || iterator->column >= iterator->columns.size())
        return nullptr;
    // The first attribute of the name wins, compared without regard to case. Without one the
    // answer is null, as in TextOrNull.
    for (const ravelin::Attribute& item : iterator->columns[iterator->column]->list) {
        if (EqualsNoCase(item.name, attribute))
            return ravelin::NewString(item.value.text);
    }
    return nullptr;
}

} // namespace kz
