// Input fields: named placeholders that show the same data wherever they occur, and the exports that manage them.

#include "richtext/exports_internal.h"
#include "support/text.h"

using namespace kz;
using namespace kz::rtc;

namespace {

// The order of a scan, and so the order in which names new to the table get their ids.
constexpr int kParts[] = {part::Header, part::Footer, part::Main};
constexpr size_t kDataLimit = 16000;

// What a field shows for its entry: its data, or its name while names are shown. A hidden field shows nothing when
// its data is written, and a blank when the way fields show changes. Where it would show nothing, the environment
// may ask for a blank.
std::wstring Shown(const tagRTCInstance& instance, const FieldEntry& entry, const std::wstring& data, bool hiddenBlank)
{
    // Hiding wins over showing names: with fields hidden, neither the name nor the data appears,
    // whatever fieldNamesVisible says.
    const CKZTxText& text = instance.text_ctl->text;
    std::wstring shown =
        text.fieldsVisible ? (text.fieldNamesVisible ? entry.name : data) : std::wstring(hiddenBlank ? L" " : L"");
    // Empty data comes here as well as hidden fields. Any value that begins with t or T counts as
    // yes.
    if (shown.empty()) {
        const char* blank = getenv("RTE_REPLACE_NULL_WT_SPACE");
        if (blank && (blank[0] == 't' || blank[0] == 'T'))
            shown = L" ";
    }
    return shown;
}

// Every place of a field shows the text, the last first; the part and field current before are current again.
void ShowEverywhere(CKZTxText& text, const FieldEntry& entry, const std::wstring& shown)
{
    // Read before the loop, which changes both at every place.
    const int part = text.PartAtInput();
    const int field = text.FieldCurrent();
    for (auto position = entry.positions.rbegin(); position != entry.positions.rend(); ++position) {
        // Field ids count only within a part, so the part has to be selected before the field of
        // that id is made current.
        text.HeaderFooterSelect(0);
        text.HeaderFooterSelect(static_cast<int>(*position >> 16));
        text.SetFieldCurrent(static_cast<int>(*position & 0xFFFF));
        const wchar_t* current = text.GetText(L"FieldText");
        if (!current || shown != current)
            text.PutText(L"FieldText", shown.c_str());
    }
    text.HeaderFooterSelect(0);
    text.HeaderFooterSelect(part);
    text.SetFieldCurrent(field);
}

// The name a control field carries: the merge field name for types 7 and 8, else its data.
std::wstring FieldName(CKZTxText& text, int field)
{
    // Types 1, 2 and 4 give an empty name, by which the scan passes them over.
    const int type = text.GetIndexedShort(L"FieldType", field, -1);
    if (type == 1 || type == 2 || type == 4)
        return {};
    if (type == 7 || type == 8)
        return text.GetFieldTypeDataText(field, type);
    return text.GetIndexedText(L"FieldData", field);
}

// Gives -1 for a field that is not in the table. Find then returns null, as no entry has a
// negative id.
int CurrentEntry(tagRTCInstance& instance)
{
    CKZTxText& text = instance.text_ctl->text;
    return instance.fields.AtPosition(text.FieldCurrent(), text.PartAtInput());
}

} // namespace

namespace kz::rtc {

bool WriteFieldData(tagRTCInstance& instance, int id, const wchar_t* data)
{
    FieldEntry* entry = instance.fields.Find(id);
    if (!entry)
        return false;
    // The data is kept even while fields are hidden or show their names, so that ApplyFieldNames
    // can bring it back later.
    entry->data = OrEmpty(data);
    ShowEverywhere(instance.text_ctl->text, *entry, Shown(instance, *entry, entry->data, false));
    return true;
}

// Walks the fields of header, footer and main text and records each named one under its entry.
// Without reset, entries keep their ids, and a name no longer in the document stays with its data
// but without places. With reset, only names found in the document come back, with new ids, so
// callers must not keep ids across it.
void ScanDocumentFields(tagRTCInstance& instance, bool reset)
{
    CKZTxText& text = instance.text_ctl->text;
    // Known data survives a scan: a field that shows its name, or nothing, does not show its data.
    std::map<std::wstring, std::wstring> known;
    // Saved by name, not by id, because a reset hands out the ids anew.
    std::map<std::wstring, FieldDefinition> definitions;
    for (const auto& entry : instance.fields.entries) {
        known[entry.name] = entry.data;
        if (entry.definition)
            definitions[entry.name] = *entry.definition;
    }
    if (reset)
        instance.fields.Reset();
    else
        for (auto& entry : instance.fields.entries)
            entry.positions.clear();
    // Page numbers and the pieces around them are found again where they are now.
    for (auto& entry : instance.fields.pageNumbers)
        entry.positions.clear();
    const int part = text.PartAtInput();
    const int current = text.FieldCurrent();
    for (int each : kParts) {
        // A header or footer that cannot be selected is skipped; the main text is scanned whatever
        // the call answers.
        if (!text.SelectHeaderFooter(each, false) && each != part::Main)
            continue;
        // The id is judged as a 16-bit signed number: 65535 becomes -1 and ends the loop just as 0
        // does.
        for (int field = text.FieldNext(0); static_cast<short>(field) > 0; field = text.FieldNext(field)) {
            std::wstring name = FieldName(text, field);
            if (name.empty())
                continue;
            // Page numbers and their text pieces are kept apart from the named fields, so writing
            // a named field's data never overwrites them.
            if (text.GetIndexedShort(L"FieldType", field, -1) == 3 || IsPageNumberPiece(name)) {
                instance.fields.Keyed(IsPageNumberPiece(name) ? 8 : 9, name).positions.push_back(FieldKey(each, field));
                continue;
            }
            // A bare name is brought to the table's form and written back into the control: "city"
            // becomes "{CITY}". The next scan then finds the braces and leaves the field alone.
            if (name[0] != L'{') {
                name = FieldKeyName(name);
                const int type = text.GetIndexedShort(L"FieldType", field, -1);
                // A merge field keeps its code before the name; a field of type 8 holds the name alone.
                if (type == 7)
                    text.SetFieldTypeDataText(field, (L"MERGEFIELD\t" + name).c_str(), true);
                else if (type == 8)
                    text.SetFieldTypeDataText(field, name.c_str(), true);
                else
                    text.PutIndexedText(L"FieldData", field, name.c_str());
            }
            // A second occurrence of a name gets the id of the first, so all its places gather in
            // one entry.
            const int id = instance.fields.Add(name, true);
            if (id <= 9)
                continue;
            instance.fields.AddPosition(id, field, each);
            FieldEntry* entry = instance.fields.Find(id);
            if (const auto defined = definitions.find(entry->name); defined != definitions.end())
                entry->definition = defined->second;
            const auto found = known.find(entry->name);
            if (found != known.end()) {
                entry->data = found->second;
            } else if (text.fieldsVisible && !text.fieldNamesVisible) {
                text.SetFieldCurrent(field);
                const wchar_t* shown = text.GetText(L"FieldText");
                entry->data = shown ? shown : L"";
            }
        }
    }
    text.SelectHeaderFooter(part, false);
    text.SetFieldCurrent(current);
}

bool ChangeFieldData(tagRTCInstance& instance, int id, const wchar_t* data)
{
    // The id 0, which Add gives for an empty name, is refused here. WriteFieldData itself has no
    // limit, so internal callers may write longer values.
    return id && wcslen(OrEmpty(data)) < kDataLimit && WriteFieldData(instance, id, data);
}

// Writes all named fields again after fieldsVisible or fieldNamesVisible has changed. The
// selection is saved first, since ShowEverywhere moves through the document.
void ApplyFieldNames(HWND, tagRTCInstance& instance)
{
    CKZTxText& text = instance.text_ctl->text;
    const int start = text.SelStart();
    const int length = text.SelLength();
    for (const auto& entry : instance.fields.entries)
        if (entry.id >= 10)
            ShowEverywhere(text, entry, Shown(instance, entry, entry.data, true));
    text.SetSelStart(start);
    text.SetSelLength(length);
    text.FieldSetInputPos(2);
}

// With the caret in a named field the whole field goes, not one character of it. Otherwise the
// control deletes, and since fields may have gone with the text, the table is scanned again,
// without reset so that ids and data stay.
void DeleteKey(HWND window, tagRTCInstance& instance)
{
    CKZTxText& text = instance.text_ctl->text;
    const int field = text.GetShort(L"FieldAtInputPos", -1);
    const int id = field > 0 ? instance.fields.AtPosition(field, text.PartAtInput()) : -1;
    if (id >= 10) {
        // In the painter a computed field leaves the object too.
        if (auto* remove = PainterEntry<PRV_RTE_DeleteCompute>(instance, painter_entry::DeleteCompute)) {
            // The painter gets the name without braces and in lower case: "{TOTAL}" is passed as
            // "total".
            const std::wstring& name = instance.fields.Find(id)->name;
            if (instance.fields.Find(id)->definition && name.size() > 2)
                remove(PainterObject(instance), ToLower(name.substr(1, name.size() - 2)).c_str());
        }
        // RTC_IFDeleteCurrent works on the current field, which need not be the one at the caret.
        text.SetFieldCurrent(field);
        RTC_IFDeleteCurrent(window);
        return;
    }
    WithHeldFocus(instance, [&] { text.Clip(4); });
    ScanDocumentFields(instance, false);
}

} // namespace kz::rtc

int RTC_IFInsert(HWND window, int flags, const wchar_t* name)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !name)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    // With the caret inside a field, the new one goes after that field's end instead of into it.
    if (text.GetShort(L"FieldAtInputPos", -1) > 0) {
        const int end = text.FieldEnd();
        if (end > 0) {
            text.SetSelStart(end);
            text.FieldSetInputPos(2);
            text.SetSelStart(end);
        }
    }
    // The comparison is exact: "pageno" becomes an ordinary field named "{PAGENO}". A page number
    // gets type 3 and no named entry.
    if (std::wstring_view(name) == L"PAGENO") {
        if (text.FieldInsert(L"a")) {
            text.PutIndexedShort(L"FieldType", text.FieldCurrent(), 3);
            text.FieldSetInputPos(2);
        }
        return -1;
    }
    const std::wstring key = FieldKeyName(name);
    const int id = instance->fields.Add(key, true);
    if (id == 0)
        return -1;
    FieldEntry* entry = instance->fields.Find(id);
    if (!text.FieldInsert((text.fieldNamesVisible ? key : entry->data).c_str()))
        return -1;
    const int field = text.FieldCurrent();
    text.PutIndexedShort(L"FieldEditAttr", field, 17);
    // The flag 0x10 makes a merge field of type 7, whose name follows its code. Otherwise the name
    // goes where FieldName will look for it.
    if (flags & 0x10) {
        text.PutIndexedShort(L"FieldType", field, 7);
        text.SetFieldTypeDataText(field, (L"MERGEFIELD\t" + key).c_str(), false);
        text.PutIndexedText(L"FieldData", field, key.c_str());
    } else if (const int type = text.GetIndexedShort(L"FieldType", field, -1);
               type == 1 || type == 2 || type == 4 || type == 7 || type == 8) {
        text.SetFieldTypeDataText(field, key.c_str(), true);
    } else {
        text.PutIndexedText(L"FieldData", field, key.c_str());
    }
    // Must come before the column value is written below: WriteFieldData reaches only places that
    // the table knows.
    instance->fields.AddPosition(id, field, text.PartAtInput());
    if (!text.fieldsVisible)
        text.PutText(L"FieldText", L" ");
    // A field of a column of shared data shows the column of the first row.
    if (instance->shared_data && entry->column > 0) {
        WriteFieldData(*instance, id, RavelinCell(*instance, 1, entry->column).c_str());
        text.FieldSetInputPos(2);
    }
    // The caret goes on after the field, so that what is typed next is not part of it.
    text.SetSelStart(text.FieldEnd());
    text.SetSelLength(0);
    text.CallMethod(L"Refresh", nullptr, 0, nullptr);
    return 1;
}

// Moves the caret to a field of the part it is in: the next (1), the previous (2), the first (3)
// or the last (4). Without a name any field will do. Answers 1 when it moved and -1 when there was
// none.
int RTC_IFLocate(HWND window, int mode, const wchar_t* name)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    const int at = text.GetShort(L"FieldAtInputPos", -1);
    text.SetSelLength(0);
    const int caret = text.SelStart();
    const int current = text.FieldCurrent();
    const int part = text.PartAtInput();
    std::vector<int> candidates;
    const FieldEntry* entry = nullptr;
    if (name) {
        // Add without making an entry gives 0 for an unknown name, and Find(0) gives null.
        entry = instance->fields.Find(instance->fields.Add(FieldKeyName(name), false));
        if (!entry)
            return -1;
    }
    for (int field = text.FieldNext(0); static_cast<short>(field) > 0; field = text.FieldNext(field))
        if (!entry
            || std::find(entry->positions.begin(), entry->positions.end(), FieldKey(part, field))
                   != entry->positions.end())
            candidates.push_back(field);
    int found = 0;
    // Makes the field current as a side effect, which is why the current field is set again after
    // the search. FieldStart counts from 1 and the selection from 0: a field start of 6 is caret
    // position 5.
    auto startOf = [&](int field) {
        text.SetFieldCurrent(field);
        return text.FieldStart() - 1;
    };
    if (!candidates.empty()) {
        if (mode == 3)
            found = candidates.front();
        else if (mode == 4)
            found = candidates.back();
        else if (mode == 1) {
            // The field around the caret is passed over. With fields starting at 5, 20 and 40 and
            // the caret at 22 inside the second, mode 1 finds 40 and mode 2 finds 5, not 20.
            for (int field : candidates)
                if (field != at && startOf(field) > caret) {
                    found = field;
                    break;
                }
        } else if (mode == 2) {
            for (auto field = candidates.rbegin(); field != candidates.rend(); ++field)
                if (*field != at && startOf(*field) < caret) {
                    found = *field;
                    break;
                }
        }
    }
    if (found) {
        text.SetFieldCurrent(found);
        text.SetSelStart(text.FieldStart() - 1);
    } else {
        text.SetFieldCurrent(current);
    }
    // The user goes on typing where the caret now is: the text takes the focus.
    instance->text_ctl->internalFocus = true;
    // SetFocus delivers its focus messages before it returns, so the flag marks just those as the
    // window's own doing.
    SetFocus(instance->hwnd_text);
    instance->text_ctl->internalFocus = false;
    return found ? 1 : -1;
}

int RTC_IFDeleteAll(HWND window, const wchar_t* name)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !name)
        return -1;
    FieldEntry* entry = instance->fields.Find(instance->fields.Add(FieldKeyName(name), false));
    if (!entry)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    const int caret = text.SelStart();
    const int length = text.SelLength();
    const int part = text.PartAtInput();
    // A copy, because RemovePosition erases from the entry's own list during the loop.
    const auto positions = entry->positions;
    // The entry itself stays in the table with its data, so a field inserted later under this name
    // shows that data again.
    const int id = entry->id;
    for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
        const int field = static_cast<int>(*position & 0xFFFF);
        const int in = static_cast<int>(*position >> 16);
        if (field > 0 && instance->fields.RemovePosition(id, field, in)) {
            text.SelectHeaderFooter(in, false);
            text.SetFieldCurrent(field);
            text.FieldDelete(true);
        }
    }
    text.SelectHeaderFooter(part, false);
    text.SetSelStart(caret);
    text.SetSelLength(length);
    return 1;
}

// Removes one place only; the name, its data and its other places stay. Field and part are read
// before the deletion, since the table is searched by them afterwards.
int RTC_IFDeleteCurrent(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    CKZTxText& text = instance->text_ctl->text;
    const int field = text.FieldCurrent();
    const int part = text.PartAtInput();
    const int id = instance->fields.AtPosition(field, part);
    if (id >= 0) {
        const bool deleted = text.FieldDelete(true);
        const bool removed = instance->fields.RemovePosition(id, field, part);
        return deleted && removed ? 1 : -1;
    }
    // The page numbers of a computed value and the text pieces around them are the table's fields too.
    for (auto& entry : instance->fields.pageNumbers) {
        const auto found = std::find(entry.positions.begin(), entry.positions.end(), FieldKey(part, field));
        if (found == entry.positions.end())
            continue;
        const bool deleted = text.FieldDelete(true);
        // Erasing ends the use of the iterator; the function returns without going on through the
        // list.
        entry.positions.erase(found);
        return deleted ? 1 : -1;
    }
    return -1;
}

// Gives the name in lower case without braces. Outside a named field the buffer is left empty and
// the answer is still 1.
int RTC_IFGetCurrentName(HWND window, wchar_t* buffer)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !buffer)
        return -1;
    buffer[0] = 0;
    const FieldEntry* entry = instance->fields.Find(CurrentEntry(*instance));
    if (entry && entry->id >= 10 && entry->name.size() >= 2)
        wcscpy(buffer, ToLower(entry->name.substr(1, entry->name.size() - 2)).c_str());
    return 1;
}

int RTC_IFGetCurrentNameLength(HWND window)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance)
        return -1;
    const FieldEntry* entry = instance->fields.Find(CurrentEntry(*instance));
    // Counts the braces: "{CITY}" gives 6, which covers the four letters that RTC_IFGetCurrentName
    // writes and the closing null.
    return entry && entry->id >= 10 ? static_cast<int>(entry->name.size()) : 0;
}

// The answer is the length without the closing null. It is 0 both for empty data and for an
// unknown name; RTC_IFGetDataLength tells them apart with -1 for the unknown one.
int RTC_IFGetData(HWND window, const wchar_t* name, wchar_t* buffer)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !name || !buffer)
        return -1;
    buffer[0] = 0;
    const FieldEntry* entry = instance->fields.Find(instance->fields.Add(FieldKeyName(name), false));
    if (!entry)
        return 0;
    wcscpy(buffer, entry->data.c_str());
    return static_cast<int>(entry->data.size());
}

int RTC_IFGetDataLength(HWND window, const wchar_t* name)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !name)
        return -1;
    const FieldEntry* entry = instance->fields.Find(instance->fields.Add(FieldKeyName(name), false));
    return entry ? static_cast<int>(entry->data.size()) : -1;
}

int RTC_IFChangeData(HWND window, const wchar_t* name, const wchar_t* data)
{
    tagRTCInstance* instance = WithText(window);
    if (!instance || !name)
        return -1;
    // An unknown name is entered here, so data can be set before the field is first inserted;
    // RTC_IFInsert then shows it.
    return ChangeFieldData(*instance, instance->fields.Add(FieldKeyName(name), true), data) ? 1 : -1;
}
