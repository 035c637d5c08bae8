/*
 * Fills the property rows of a Ravelin's columns and computed fields and carries the user's edits
 * back into the object. AddExtraProperties opens a style or format context, adds or finds the rows
 * and loads them; the change and dialog handlers then work on those rows and that context, so it
 * has to run first. Edits of a column's style are collected in the struct behind Style() and reach
 * the object through ApplyEditStyle, which also reloads the type description. Validation rules and
 * expressions go straight to the object through Assign, and a refused text is replaced by what the
 * object holds. Columns and computed fields share CDS_RVFormatRows, which has a context of its
 * own.
 */
#include "painters/designobjects/ravelin_column.h"

#include "kz/database/signon.h"
#include "kz/painters/commands.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/object.h"
#include "kz/runtime/session.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "painters/designobjects/ravelin_rules.h"
#include "painters/surface/surface_context.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/ravelin_text.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kValidation[] = L"Validation";
constexpr wchar_t kValidationMsg[] = L"ValidationMsg";
constexpr wchar_t kStyleName[] = L"Edit.Name";
constexpr wchar_t kStyleType[] = L"EditStyle";
constexpr wchar_t kFormat[] = L"Format";
constexpr wchar_t kSample[] = L"SampleFormat";
constexpr wchar_t kExpression[] = L"Expression";

constexpr wchar_t kCodeTable[] = L"Edit.CodeTable";
constexpr wchar_t kValidateCode[] = L"Edit.ValidateCode";
constexpr wchar_t kValues[] = L"Values";
constexpr wchar_t kCheckText[] = L"Checkbox.text";
constexpr wchar_t kCheckOn[] = L"Checkbox.on";
constexpr wchar_t kCheckOff[] = L"Checkbox.off";
constexpr wchar_t kCheckOther[] = L"Checkbox.other";
constexpr wchar_t kThreeStates[] = L"Checkbox.3states";
constexpr wchar_t kAllowEdit[] = L"ddrv.AllowEdit";
constexpr wchar_t kDropName[] = L"ddrv.Name";
constexpr wchar_t kDisplayColumn[] = L"ddrv.DisplayColumn";
constexpr wchar_t kDataColumn[] = L"ddrv.DataColumn";
constexpr wchar_t kMask[] = L"Editmask.Mask";
constexpr wchar_t kSpinMin[] = L"SpinMin";
constexpr wchar_t kSpinMax[] = L"SpinMax";
constexpr wchar_t kSpinRange[] = L"Editmask.SpinRange";
constexpr wchar_t kSpinIncr[] = L"Editmask.SpinIncr";
constexpr wchar_t kSpin[] = L"Editmask.Spin";
constexpr wchar_t kMaskCodeTable[] = L"Editmask.Codetable";
constexpr wchar_t kMaskReadOnly[] = L"Editmask.ReadOnly";
constexpr wchar_t kCalendar[] = L"Editmask.DDCalendar";
constexpr wchar_t kFactoid[] = L"InkEdit.Factoid";

constexpr PropertyRows::Names kDropDownEditRows = {L"ddrv.AutoHScroll", L"ddrv.Limit", L"ddrv.Case"};
constexpr PropertyRows::Names kCalendarRows = {L"Editmask.DDCal_AlignRight",     L"Editmask.DDCal_BackColor",
                                               L"Editmask.DDCal_TextColor",      L"Editmask.DDCal_TitleBackColor",
                                               L"Editmask.DDCal_TitleTextColor", L"Editmask.DDCal_TrailingTextColor"};

// Descriptors are tab-separated key=value pairs, with | between the entries of a list.
constexpr wchar_t kValidationDescriptor[] =
    L"DataType=string\tGroup=Validation\tOrder=0\tStyle=EditDialog\tLabel=Validation Expression\tHelp=";
constexpr wchar_t kValidationMsgDescriptor[] =
    L"DataType=string\tGroup=Validation\tOrder=0\tStyle=Edit\tLabel=Validation Message\tHelp=";
constexpr wchar_t kStyleNameDescriptor[] =
    L"DataType=string\tGroup=Edit\tOrder=1\tSort=true\tStyle=SingleChoice\tLabel=Style Name\tHelp=";
// Items and Values pair up by position: CheckBox stands for 4, DropDownRV for 16, EditMask for 32.
// The row's text is the number, which OnStyleTypeChanged parses as a style flag, so both lists
// must keep the same order.
constexpr wchar_t kStyleTypeDescriptor[] =
    L"DataType=string\tGroup=Edit\tOrder=2\tStyle=SingleChoice\tLabel=&Style Type\tHelp=911\tItems=Edit|CheckBox|"
    L"DropDownRV|DropDownListBox|EditMask|RadioButtons|InkEdit|RichText\tValues=1|4|16|2|32|8|64|128";
constexpr wchar_t kCheckTextDescriptor[] = L"DataType=string\tGroup=Edit\tOrder=0\tStyle=EditText\tLabel=Text\tHelp=";
constexpr wchar_t kCheckOnDescriptor[] =
    L"DataType=string\tGroup=Edit\tOrder=0\tStyle=EditText\tLabel=Data Value for On\tHelp=";
constexpr wchar_t kCheckOffDescriptor[] =
    L"DataType=string\tGroup=Edit\tOrder=0\tStyle=EditText\tLabel=Data Value for Off\tHelp=";
constexpr wchar_t kCheckOtherDescriptor[] =
    L"DataType=string\tGroup=Edit\tOrder=0\tStyle=EditText\tLabel=Other State\tHelp=";
constexpr wchar_t kThreeStatesDescriptor[] =
    L"DataType=boolean\tGroup=Edit\tOrder=4\tStyle=Boolean\ttrue=yes\tfalse=no\tLabel=3 States\tHelp=";
constexpr wchar_t kDropNameDescriptor[] = L"DataType=String\tGroup=Edit\tOrder=0\tStyle=EditDialog\tMultiLine="
                                          L"false\tReadOnly=false\tLabel=Ravelin\tHelp=911";
constexpr wchar_t kDisplayColumnDescriptor[] =
    L"DataType=string\tGroup=Edit\tOrder=0\tStyle=SingleChoice\tLabel=Display Column\tHelp=";
constexpr wchar_t kDataColumnDescriptor[] =
    L"DataType=string\tGroup=Edit\tOrder=0\tStyle=SingleChoice\tLabel=Data Column\tItems=\tHelp=";
constexpr wchar_t kMaskDescriptor[] = L"DataType=string\tGroup=Edit\tOrder=2\tStyle=EditMenu\tLabel=&Mask\tHelp=911";
constexpr wchar_t kComputeFormatDescriptor[] =
    L"DataType=string\tGroup=Format\tOrder=0\tStyle=EditMenu\tReplaceSel=true\tLabel=Format\tItems=%s";
constexpr wchar_t kSampleDescriptor[] =
    L"DataType=string\tGroup=Format\tOrder=0\tStyle=StaticText\tLabel=Sample\thelp=";

// The readers of a style's type description, by the first style bit that is set.
struct StyleReader {
    // A single bit of the style's flag word; option bits beside it do not matter to the lookup.
    DWORD flag;
    HRESULT (*read)(IKZ_ServiceTable*, HWND, const wchar_t*, IMT_TypeQuery**);
};

// The order decides when several type bits are set: a style with both DropDownList and EditMask is
// read as a drop-down list. AddExtraProperties follows the same precedence when it leaves out the
// edit mask rows for such a style.
constexpr StyleReader kReaders[] = {
    {rves::Edit, rvp_ReadEditStyle},
    {rves::RichText, rvp_ReadRichTextStyle},
    {rves::InkEdit, rvp_ReadInkEditStyle},
    {rves::CheckBox, rvp_ReadCheckBoxStyle},
    {rves::DropDownObject, rvp_ReadDropDownRvStyle},
    {rves::DropDownList, rvp_ReadDropDownListStyle},
    {rves::EditMask, rvp_ReadEditMaskStyle},
    {rves::RadioButtons, rvp_ReadRadioButtonsStyle},
};

// Gives a pointer into kReaders, so two flag words are of the same kind exactly when their
// pointers are equal; OnObjectRestored relies on this. Null when no type bit is set.
const StyleReader* ReaderOf(DWORD flags)
{
    const auto* reader =
        std::ranges::find_if(kReaders, [&](const StyleReader& row) { return (flags & row.flag) != 0; });
    return reader == std::end(kReaders) ? nullptr : reader;
}

bool Is(IKZ_String* property, std::wstring_view name)
{
    return EqualsNoCase(KZStringPtr(property).View(), name);
}

std::wstring ItemName(IKZ_PropertyItem& item)
{
    KZStringPtr name;
    item.GetName(name.Out());
    return name.ToString();
}

std::wstring ItemText(IKZ_PropertyItem& item)
{
    KZStringPtr text;
    item.GetText(text.Out());
    return text.ToString();
}

void AddRow(PropertyRows& rows, IKZ_PropertyList& list, const wchar_t* name, const wchar_t* descriptor)
{
    rows.AddDescribed(list, name, descriptor);
}

// The painter's transaction; null without one.
db::tagDBRequest* TransactionOf(const tagThis* context)
{
    return context ? static_cast<db::tagDBRequest*>(context->transaction) : nullptr;
}

// With clear set to false the entry is appended, which lets a caller build a list over several
// calls. A row that is absent or has no choice list is skipped.
void SetChoices(const PropertyRows& rows, std::wstring_view name, const std::wstring& choices, bool clear = true)
{
    if (const auto list = QueryAs<IKZ_PropertyChoices>(rows.Row(name))) {
        if (clear)
            list->Clear();
        list->AddEntry(choices.c_str(), FALSE);
    }
}

std::wstring Text(const wchar_t* text)
{
    return text ? text : L"";
}

// An empty text becomes null, so emptying a row unsets the style's field. Other texts are
// duplicated on the given heap, because the row's own string ends with the handler.
wchar_t* Copy(Heap* heap, const std::wstring& text)
{
    return text.empty() ? nullptr : shr_StrDup(heap, text.c_str());
}

} // namespace

// Format rows -------------------------------------------------------------------------------------------------

void CDS_RVFormatRows::Add(CDS_RVObject& owner, IKZ_PropertyList& list, int column, bool addFormat)
{
    m_pOwner = &owner;
    // Column 0 stands for a computed field; CDS_RVColumn passes -1 here.
    m_computed = column == 0;
    m_rows.Clear();
    if (addFormat)
        AddRow(m_rows, list, kFormat, kComputeFormatDescriptor);
    else
        m_rows.Find(list, kFormat);
    // The old context must be freed before the assignment below overwrites it, or its heap would
    // be lost.
    rvp_FormatFree(&m_context);
    // The object name is borrowed from the owner's m_szName, so the context is good only while
    // that string stays unchanged. Members not named here start out empty, the format among them.
    m_context = {.context = owner.Surface().context,
                 .control = owner.m_pParent ? owner.m_pParent->ControlWindow() : nullptr,
                 .object = owner.m_szName.c_str(),
                 .column = column};
    // Without a context there is no sample row, and the format row keeps the text it has.
    if (!rvp_FormatBegin(&m_context))
        return;
    AddRow(m_rows, list, kSample, kSampleDescriptor);
    Refresh();
}

void CDS_RVFormatRows::Refresh()
{
    const std::wstring current = Text(m_context.format);
    // The display formats of the connected database; without a connection, or when they cannot be read, the short
    // list.
    std::vector<rvrules::DisplayFormat> formats;
    if (m_context.context && m_context.heap) {
        RavelinDisplayFormat* read = nullptr;
        // A count of zero or less leaves the vector empty.
        const int count = rvp_ReadDisplayFormats(TransactionOf(m_context.context), m_context.heap, &read);
        for (int index = 0; index < count; ++index)
            formats.push_back({read[index].name, read[index].format, read[index].kind});
    }
    // The kind narrows the choices to the column's data type, and is asked for anew on each
    // refresh because the type may have changed.
    SetChoices(m_rows, kFormat, rvrules::FormatChoices(formats, Kind(), current));
    m_rows.SetText(kFormat, current);
    m_rows.SetText(kSample, Sample());
}

bool CDS_RVFormatRows::OnChanged(IKZ_PropertyItem& item)
{
    // False tells the caller that the item is not the format row. Without a heap there is no open
    // context to write to, so the change is left alone too.
    if (!m_rows.Is(item, kFormat) || !m_context.heap)
        return false;
    // The format is stored first, then handed over by rvp_FormatEnd, and the sample is drawn last
    // because Sample reads m_context.format. An emptied row gives null, for which Sample takes the
    // default format of the kind.
    m_context.format = Copy(m_context.heap, ItemText(item));
    rvp_FormatEnd(&m_context);
    m_rows.SetText(kSample, Sample());
    return true;
}

int CDS_RVFormatRows::Kind() const
{
    const HWND control = m_context.control;
    // 0 means that no kind is known; Sample then shows the format instead of a formatted value.
    if (!control || !m_pOwner)
        return 0;
    // The type is asked of the live control, so a computed field gets the type its current
    // expression yields.
    const std::wstring type = RavelinDescribe(control, m_pOwner->m_szName + L".coltype");
    return rvrules::FormatKind(type, m_computed);
}

namespace {

// The format made ready for the kind by the database layer; null when it cannot be, and then the sample is shown
// unformatted. A heap text of the context.
wchar_t* PreparedFormat(const RavelinFormatContext& context, const std::wstring& format, int kind)
{
    // The library and its export are looked up once, on the first call. A failed lookup is kept as
    // well, so every later call returns null without trying again.
    static const auto prepare =
        FindExport<decltype(db::dts_GetColumnInfo)>(LoadProductLibrary(L"kzdts170.dll"), "dts_GetColumnInfo");
    return prepare && context.heap ? prepare(context.context, format.c_str(), kind, context.heap, L"form") : nullptr;
}

} // namespace

// A fixed value of the kind, shown with the format; of another kind the format itself.
std::wstring CDS_RVFormatRows::Sample() const
{
    const int kind = Kind();
    const std::wstring format = m_context.format && *m_context.format ? m_context.format : rvrules::DefaultFormat(kind);
    wchar_t* prepared = PreparedFormat(m_context, format, kind);
    // This test comes before the one for kind 0, so a format that cannot be prepared shows the
    // sample text whatever the kind.
    if (!prepared)
        return rvrules::SampleText(kind);
    // Covers both returns below; the prepared format is on the context's heap and has to go back
    // to that same heap.
    const ScopeExit freePrepared([&] { shr_MemFree(m_context.heap, prepared); });
    if (kind == 0)
        return format;
    struct Sampled {
        RavelinType type;
        const wchar_t* value;
    };
    // The fixed value is picked by kind: 82 formats 2034-01-02 as a date, 83 formats 01:02:34 as a
    // time. A kind outside 81 to 84 is formatted as a string, from the sample text of that kind.
    const Sampled sampled = kind == 81   ? Sampled{RavelinType::Number, L"1234.5678"}
                            : kind == 82 ? Sampled{RavelinType::Date, L"2034-01-02"}
                            : kind == 83 ? Sampled{RavelinType::Time, L"01:02:34"}
                            : kind == 84 ? Sampled{RavelinType::DateTime, L"2034-01-02 05:06:07"}
                                         : Sampled{RavelinType::String, rvrules::SampleText(kind)};
    wchar_t* shown = rve_FormatValue(sampled.type, sampled.value, prepared);
    // The result is copied before rve_FreeString releases it; a value that cannot be formatted
    // falls back to the plain sample text.
    std::wstring text = shown ? shown : rvrules::SampleText(kind);
    rve_FreeString(shown);
    return text;
}

// Column ------------------------------------------------------------------------------------------------------

CDS_RVColumn::~CDS_RVColumn()
{
    rvp_EditStyleFree(&m_context);
}

bool CDS_RVColumn::BeginStyle()
{
    // Starting over throws away the previous context, and with it the style struct and its texts.
    // A pointer taken from Style() before this call must not be used after it. The new context
    // borrows m_szName, so that string has to stay put while it is open.
    rvp_EditStyleFree(&m_context);
    m_context = {.context = Surface().context,
                 .control = ParentControl(),
                 .column = m_szName.c_str(),
                 .owner = Surface().windows.painter};
    return rvp_EditStyleBegin(&m_context);
}

void CDS_RVColumn::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    // With several objects selected there are no extra rows, and the handlers return early in the
    // same way.
    if (several)
        return;
    m_rows.Clear();
    AddRow(m_rows, list, kValidation, kValidationDescriptor);
    AddRow(m_rows, list, kValidationMsg, kValidationMsgDescriptor);
    // The validation rows are filled before the style is opened, so they work even when BeginStyle
    // fails. OnExtraPropertyChanged makes the matching exception for them.
    LoadValidation();
    AddRow(m_rows, list, kStyleName, kStyleNameDescriptor);
    AddRow(m_rows, list, kStyleType, kStyleTypeDescriptor);
    if (!BeginStyle())
        return;
    // Zero means that no type has been recorded yet. A recorded value is kept, since
    // OnObjectRestored compares the style with it to see whether the kind has changed.
    if (!m_typeFlags)
        m_typeFlags = Style()->flags;
    // The named styles of the connected database that suit the column's type; the column's own name stays a
    // choice when the database does not hold it.
    bool cleared = false;
    // Set once a stored style bears the column's own style name, so that the name is not added a
    // second time after the loop.
    bool named = false;
    const RavelinEditStyle* current = Style();
    RavelinStoredStyle* stored = nullptr;
    const int count = rvp_ReadEditStyles(TransactionOf(m_context.context), m_context.heap, &stored);
    for (int index = 0; index < count; ++index) {
        // Styles that do not suit the column's data type are passed over.
        if (!rvrules::OffersStyle(stored[index].type, Text(stored[index].dataType), current->dataType))
            continue;
        // Only the first suitable style clears the list. If the second and third of three styles
        // suit, the second clears and enters itself, and the third is appended; if none suits, the
        // list is not cleared here.
        SetChoices(m_rows, kStyleName, stored[index].name, !cleared);
        cleared = true;
        named = named || Text(stored[index].name) == current->styleName;
    }
    if (current->styleName[0] && !named)
        SetChoices(m_rows, kStyleName, current->styleName, !cleared);
    m_rows.SetText(kStyleName, Style()->styleName);
    m_rows.SetText(kStyleType, rvrules::StyleTypeValue(Style()->flags));
    // BeginStyle has just read the style afresh, so a three-states choice made in the rows is put
    // back. This must precede the reading of the flags below, which AddCheckBoxProperties turns
    // into yes or no.
    if (m_threeStatesOn)
        Style()->flags |= rves::ThreeStates;

    // Edit is tested apart from the chain, the other types exclude one another. Drop-down lists,
    // radio buttons and rich text get no extra rows of their own.
    const DWORD flags = Style()->flags;
    if (flags & rves::Edit)
        AddEditProperties(list);
    if (flags & rves::InkEdit)
        AddInkEditProperties(list);
    else if (flags & rves::CheckBox)
        AddCheckBoxProperties(list);
    else if (flags & rves::DropDownObject)
        AddDropDownProperties(list);
    else if ((flags & rves::EditMask) && !(flags & rves::DropDownList))
        AddEditMaskProperties(list);
    // The format rows come last. A column already has a Format row in the list, so it is looked up
    // and not added.
    m_format.Add(*this, list, -1, false);
}

void CDS_RVColumn::LoadValidation()
{
    m_rows.SetText(kValidation, Describe(L"validation"));
    m_rows.SetText(kValidationMsg, Describe(L"validationmsg"));
}

// The rule goes into the object as typed; when the object refuses it the row shows what the object holds.
void CDS_RVColumn::OnValidationChanged(IKZ_PropertyItem& item, const std::wstring& value)
{
    // The row's name in lower case is the attribute's name: ValidationMsg becomes validationmsg,
    // the one LoadValidation reads.
    const std::wstring attribute = ToLower(ItemName(item));
    if (!Assign(attribute, value))
        item.SetText(Describe(attribute).c_str());
}

void CDS_RVColumn::OnExtraPropertyChanged(IKZ_PropertyList&, IKZ_PropertyItem& item, bool several)
{
    if (several)
        return;
    // Lives until the handler returns, so it spans every change made below; keep it ahead of the
    // first one.
    const RowEdit edit(*this, item);
    const std::wstring name = ItemName(item);
    if (m_rows.Is(item, kStyleType)) {
        OnStyleTypeChanged();
        return;
    }
    // The validation rows need no style; the branches for the style's rows below use Style()
    // without a test of their own and depend on this one.
    if (!Style() && !m_rows.Is(item, kValidation) && !m_rows.Is(item, kValidationMsg))
        return;
    if (m_rows.Is(item, kAllowEdit)) {
        m_rows.Enable(kDropDownEditRows, IsYes(kAllowEdit));
    } else if (m_rows.Is(item, kDropName)) {
        // The object's name goes into the style first, because OnDropDownChanged may apply the
        // style at once.
        Style()->dropDownObject = Copy(m_context.heap, ItemText(item));
        OnDropDownChanged(kDropName);
    } else if (m_rows.Is(item, kDisplayColumn) || m_rows.Is(item, kDataColumn)) {
        OnDropDownChanged(name);
    } else if (m_rows.Is(item, kValidation) || m_rows.Is(item, kValidationMsg)) {
        OnValidationChanged(item, ItemText(item));
    } else if (m_rows.Is(item, kCheckText) || m_rows.Is(item, kCheckOn) || m_rows.Is(item, kCheckOff)
               || m_rows.Is(item, kCheckOther)) {
        // The four texts share one attribute string, so a change to one of them rewrites all.
        OnCheckBoxChanged();
    } else if (m_rows.Is(item, kThreeStates)) {
        // Remembered outside the style, which is discarded at the next BeginStyle;
        // AddExtraProperties puts the flag back from here.
        m_threeStatesOn = IsYes(kThreeStates);
        SetStyleFlag(rves::ThreeStates, kThreeStates);
        UpdateOtherState();
    } else if (EqualsNoCase(name, kCodeTable)) {
        OnCodeTableChanged();
    } else if (EqualsNoCase(name, kMaskCodeTable)) {
        OnEditMaskFlagChanged(kMaskCodeTable);
        ApplyEditStyle();
    } else if (m_rows.Is(item, kValues) && (Style()->flags & rves::EditMask)) {
        // For an edit mask the attributes hold the code table's values.
        Style()->attributes = Copy(m_context.heap, ItemText(item));
    } else if (m_rows.Is(item, kSpinMin) || m_rows.Is(item, kSpinMax)) {
        OnSpinRangeChanged();
    } else if (m_rows.Is(item, kSpin)) {
        // The flag is set here because OnEditMaskFlagChanged sets one itself only for the code
        // table; for spin and calendar it just updates the rows.
        SetStyleFlag(rves::Spin, kSpin);
        OnEditMaskFlagChanged(kSpin);
    } else if (m_rows.Is(item, kCalendar)) {
        SetStyleFlag(rves::DropDownCalendar, kCalendar);
        OnEditMaskFlagChanged(kCalendar);
    } else if (m_rows.Is(item, kSpinIncr)) {
        // Text that is not a number counts as an increment of 0.
        Style()->spinIncrement = ParseInt(ItemText(item)).value_or(0);
    } else if (m_rows.Is(item, kMask)) {
        // An emptied mask row is ignored and the style keeps its last mask.
        if (const std::wstring mask = ItemText(item); !mask.empty()) {
            Style()->mask = Copy(m_context.heap, mask);
            ApplyEditStyle();
        }
    } else if (m_rows.Is(item, kStyleName)) {
        OnStyleNameChanged();
        ApplyEditStyle();
    } else {
        m_format.OnChanged(item);
    }
}

// Choosing the style type whose flag word the column has changes nothing; a style with option bits set (three
// states, spin, code table, calendar) chosen again becomes the bare type. The defaults of a new edit mask or ink
// edit apply only in the reporting modes and only to a style that bears no name of the database.
void CDS_RVColumn::OnStyleTypeChanged()
{
    RavelinEditStyle* style = Style();
    // The row's text is a number from the Values list: choosing DropDownRV gives 16. Text that
    // does not parse ends the change here.
    const std::optional<int> chosen = ParseInt(m_rows.Text(kStyleType).value_or(L""));
    if (!style || !chosen)
        return;
    const DWORD type = static_cast<DWORD>(*chosen);
    constexpr DWORD kTypes[] = {rves::Edit,           rves::DropDownList, rves::CheckBox, rves::RadioButtons,
                                rves::DropDownObject, rves::EditMask,     rves::InkEdit,  rves::RichText};
    // Only a bare type is accepted, never a combination of bits.
    if (std::ranges::find(kTypes, type) == std::end(kTypes) || type == style->flags)
        return;
    const DWORD old = style->flags;
    // The attributes mean something different for each type, such as the texts of a check box or
    // the values of a code table, so those of the old type must not carry over.
    style->attributes = nullptr;
    const bool fromMask = (old & rves::EditMask) != 0;
    const bool designMode = Surface().context && Surface().context->InMode(mode::Reporting) && !style->styleName[0];
    switch (type) {
    case rves::DropDownList:
        if (fromMask)
            Modify(m_szName + L".ddlb.showlist='no'");
        break;
    case rves::RadioButtons:
        if (fromMask)
            Modify(m_szName + L".radiobuttons.lefttext='no'");
        break;
    case rves::DropDownObject:
        // A display column of blanks counts as missing, whereas a data column is replaced only
        // when it is null.
        if (Trim(Text(style->displayColumn)).empty())
            style->displayColumn = shr_StrDup(m_context.heap, L"none");
        if (!style->dataColumn)
            style->dataColumn = shr_StrDup(m_context.heap, L"none");
        // The new drop-down starts without an object, so AddDropDownProperties hides the two
        // column rows until one is picked.
        style->dropDownObject = nullptr;
        break;
    case rves::EditMask:
        // Spin is not switched off here but in ReadStyleType, after the mask style has been
        // applied to the object.
        m_spinOffPending = true;
        // The defaults go in only when these three colors are all zero, so colors chosen earlier
        // survive. By the rows of AddEditMaskProperties the indexes are 0 title background, 1
        // title text, 2 trailing text, 3 background and 4 text.
        if (designMode && !style->calendarColors[0] && !style->calendarColors[3] && !style->calendarColors[4]) {
            style->calendarColors[3] = 0x40000000;
            style->calendarColors[0] = 0x2000000;
            style->calendarColors[4] = 0x800000D;
            style->calendarColors[1] = 0x800000E;
            style->calendarColors[2] = 0x8000011;
        }
        break;
    case rves::InkEdit:
        if (designMode) {
            constexpr int32_t kInkDefaults[] = {0, 1, 53, 0, 65549, 0, 2000, 2, 0xA0001};
            std::ranges::copy(kInkDefaults, style->ink);
            // This branch sets the flags and applies the style itself, because the assignment
            // after the switch would drop the Spin bit.
            style->flags = rves::Spin | rves::InkEdit;
            ApplyEditStyle();
            return;
        }
        break;
    default: break;
    }
    style->flags = type;
    ApplyEditStyle();
}

void CDS_RVColumn::OnStyleNameChanged()
{
    // The named style of the database, when it can be read, becomes the column's; otherwise the column keeps its
    // own style and name.
    const std::wstring name = m_rows.Text(kStyleName).value_or(L"");
    // Reading a named style needs the painter's transaction, so without a connection nothing is
    // loaded.
    if (!Style() || name.empty() || !TransactionOf(m_context.context))
        return;
    rvp_EditStyleLoad(&m_context, TransactionOf(m_context.context), name.c_str());
}

void CDS_RVColumn::ApplyEditStyle(bool refresh)
{
    RavelinEditStyle* style = Style();
    if (!style)
        return;
    // The style is written to the object first, since ReadStyleType below reads the type
    // description back from the control. The context stays open afterwards: the flags are still
    // taken from it.
    rvp_EditStyleEnd(&m_context);
    Surface().document.MarkModified();
    MarkParentChanged();
    ReadStyleType(style->flags);
    // Posted and not sent, so the painter handles it after the current handler has returned and
    // its row is no longer in use. Callers pass false for refresh when the rows can stay as they
    // are.
    if (refresh)
        PostMessageW(Surface().windows.painter, WM_COMMAND, cmd::SelectionSettled, 0);
}

void CDS_RVColumn::ReadStyleType(DWORD flags)
{
    m_typeFlags = flags;
    // The variables of the old description are let go before it is released, and those of the new
    // one are taken up at the end. When no reader fits or the reading fails, m_pType may stay
    // null, which OnSpinRangeChanged allows for.
    UnadviseVariables();
    m_pType.Reset();
    if (const StyleReader* reader = ReaderOf(flags)) {
        // Done before the reader runs, so that the new description already sees spin switched off.
        // The mark is cleared, so this happens once for each change to an edit mask.
        if (reader->flag == rves::EditMask && m_spinOffPending) {
            Modify(m_szName + L".editmask.spin='no'");
            m_spinOffPending = false;
        }
        reader->read(m_pServices.Get(), ParentControl(), m_szName.c_str(), m_pType.ReleaseAndGetAddressOf());
    }
    AdviseVariables();
}

// A column whose style kind stayed keeps its type description, whose variables the undo items of its rows hold.
void CDS_RVColumn::OnObjectRestored()
{
    // The restored object may hold another style, so it is read afresh. Readers are compared and
    // not flag words: a check box that only gained or lost three states has the same reader and
    // keeps its description.
    if (BeginStyle() && ReaderOf(Style()->flags) != ReaderOf(m_typeFlags))
        ReadStyleType(Style()->flags);
}

void CDS_RVColumn::OnExtraPropertyDialog(IKZ_PropertyList&, IKZ_PropertyItem& item, bool several, bool, IKZ_String**)
{
    if (several)
        return;
    if (m_rows.Is(item, kValidation) || m_rows.Is(item, kValidationMsg)) {
        wchar_t text[2048];
        CopyText(text, ItemText(item));
        const HWND control = ParentControl();
        // A result of 0 means the dialog was accepted; any other result leaves the rule as it was.
        if (control
            && rve_ValidationDialog(control, GetParent(control), m_szName.c_str(), text,
                                    static_cast<int>(std::size(text)), 1)
                   == 0) {
            // The row takes the text first, because OnValidationChanged puts the held rule back
            // into it when the object refuses the new one.
            item.SetText(text);
            OnValidationChanged(item, text);
        }
        return;
    }
    if (m_rows.Is(item, kDropName)) {
        wchar_t name[390];
        CopyText(name, m_rows.Text(kDropName).value_or(L""));
        if (!rvp_SelectRavelinObject(Surface().windows.painter, Surface().context, name,
                                     static_cast<int>(std::size(name))))
            return;
        // The row must hold the name before FillDropDownColumns runs, which takes the object to
        // load from that row.
        m_rows.SetText(kDropName, name);
        const bool named = name[0] != 0;
        if (named)
            FillDropDownColumns();
        m_rows.Show({kDataColumn, kDisplayColumn}, named);
    }
}

HRESULT CDS_RVColumn::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    if (Is(property, L"TabSequence")) {
        // The tab order is kept in the control's record and goes no further; the base class does
        // not see this property.
        if (m_pRecord)
            m_pRecord->tabOrder = GetShort(variable);
        return S_OK;
    }
    if (OnTextProperty(variable, property))
        return S_OK;
    return CDS_RVObject::OnPropertyChanged(variable, property);
}

bool CDS_RVColumn::IsYes(std::wstring_view row) const
{
    // A missing row counts as no, and the comparison is exact: Yes or YES would not match.
    return m_rows.Text(row).value_or(L"") == L"yes";
}

void CDS_RVColumn::SetStyleFlag(DWORD flag, std::wstring_view row)
{
    if (RavelinEditStyle* style = Style())
        style->flags = IsYes(row) ? style->flags | flag : style->flags & ~flag;
}

// Edit ----------------------------------------------------------------------------------------------------------

void CDS_RVColumn::AddEditProperties(IKZ_PropertyList& list)
{
    // These rows are looked up in the list, not added; then their visibility is brought in line
    // with the code table setting.
    m_rows.Find(list, {kCodeTable, kValidateCode, kValues});
    OnCodeTableChanged();
}

void CDS_RVColumn::OnCodeTableChanged()
{
    const bool codeTable = IsYes(kCodeTable);
    m_rows.Show({kValidateCode, kValues}, codeTable);
    // Switching the code table off also discards its values, in the row and in the style.
    if (!codeTable) {
        m_rows.SetText(kValues, L"");
        if (RavelinEditStyle* style = Style())
            style->attributes = nullptr;
    }
}

// Check box -----------------------------------------------------------------------------------------------------

void CDS_RVColumn::AddCheckBoxProperties(IKZ_PropertyList& list)
{
    AddRow(m_rows, list, kCheckText, kCheckTextDescriptor);
    AddRow(m_rows, list, kCheckOn, kCheckOnDescriptor);
    AddRow(m_rows, list, kCheckOff, kCheckOffDescriptor);
    AddRow(m_rows, list, kCheckOther, kCheckOtherDescriptor);
    AddRow(m_rows, list, kThreeStates, kThreeStatesDescriptor);
    m_rows.Show(kCheckText, true);
    // UpdateOtherState reads this row, so it must be filled first.
    m_rows.SetText(kThreeStates, Style()->flags & rves::ThreeStates ? L"yes" : L"no");
    UpdateOtherState();
    ReadCheckBoxText();
}

void CDS_RVColumn::UpdateOtherState()
{
    // The remembered choice counts as well as the row. Other styles have no three-states row, and
    // then nothing is done.
    if (m_rows.Row(kThreeStates))
        m_rows.Show(kCheckOther, IsYes(kThreeStates) || m_threeStatesOn);
}

void CDS_RVColumn::ReadCheckBoxText()
{
    // The order is text, on, off, other, the same as in OnCheckBoxChanged. A value left null shows
    // as an empty row. The texts are read with a null heap and so are freed with a null heap.
    wchar_t* values[4] = {};
    rvp_CheckBoxTextRead(nullptr, Style()->attributes, values);
    const wchar_t* rows[] = {kCheckText, kCheckOn, kCheckOff, kCheckOther};
    for (size_t index = 0; index < std::size(rows); ++index) {
        m_rows.SetText(rows[index], Text(values[index]));
        shr_MemFree(nullptr, values[index]);
    }
}

void CDS_RVColumn::OnCheckBoxChanged()
{
    // The visibility of the fourth row is settled first, because it is queried next and tells the
    // writer whether the other state counts.
    UpdateOtherState();
    BOOL otherShown = FALSE;
    if (IKZ_PropertyItem* other = m_rows.Row(kCheckOther))
        other->IsShown(&otherShown);
    const std::wstring texts[] = {m_rows.Text(kCheckText).value_or(L""), m_rows.Text(kCheckOn).value_or(L""),
                                  m_rows.Text(kCheckOff).value_or(L""), m_rows.Text(kCheckOther).value_or(L"")};
    // These pointers lead into texts, which must stay alive until the attribute string is written.
    const wchar_t* values[] = {texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str()};
    Style()->attributes = rvp_CheckBoxTextWrite(m_context.heap, values, otherShown);
    // No refresh is asked for: the rows already show what was typed.
    ApplyEditStyle(false);
}

// Drop-down object ------------------------------------------------------------------------------------------------

void CDS_RVColumn::AddDropDownProperties(IKZ_PropertyList& list)
{
    m_rows.Find(list, {kAllowEdit, L"ddrv.AutoHScroll", L"ddrv.Limit", L"ddrv.Case"});
    // The edit options apply only when the drop-down allows editing.
    m_rows.Show(kDropDownEditRows, IsYes(kAllowEdit));
    AddRow(m_rows, list, kDropName, kDropNameDescriptor);
    AddRow(m_rows, list, kDisplayColumn, kDisplayColumnDescriptor);
    AddRow(m_rows, list, kDataColumn, kDataColumnDescriptor);
    const std::wstring name = Text(Style()->dropDownObject);
    m_rows.SetText(kDropName, name);
    if (!name.empty())
        FillDropDownColumns();
    else
        m_rows.Show({kDataColumn, kDisplayColumn}, false);
}

// The names offered are those of the drop-down object's columns and computed fields, band by band, then its table
// columns that no band shows; each once.
void CDS_RVColumn::FillDropDownColumns()
{
    const auto display = QueryAs<IKZ_PropertyChoices>(m_rows.Row(kDisplayColumn));
    const auto data = QueryAs<IKZ_PropertyChoices>(m_rows.Row(kDataColumn));
    if (display)
        display->Clear();
    if (data)
        data->Clear();
    // The style's present columns are entered first and selected, even when the object does not
    // have them or cannot be loaded. The loop below leaves them out so that they do not appear
    // twice.
    const std::wstring currentDisplay = Text(Style()->displayColumn);
    const std::wstring currentData = Text(Style()->dataColumn);
    if (display)
        display->AddEntry(currentDisplay.c_str(), TRUE);
    if (data)
        data->AddEntry(currentData.c_str(), TRUE);

    int count = 0;
    const wchar_t** libraries = m_pSession ? vm_LibListGet(m_pSession, &count) : nullptr;
    const ScopeExit freeList([&] { vm_MemFree(m_pSession, libraries); });
    const std::wstring objectName = m_rows.Text(kDropName).value_or(L"");
    RavelinObject* object = rve_ObjectLoad(libraries, count, objectName.c_str());
    // An object that cannot be loaded leaves just the present columns to choose from.
    if (!object)
        return;
    std::vector<std::wstring> offered;
    // Takes over the text and frees it right after copying. Empty names are dropped, and names are
    // compared without case, so amount after Amount is not offered again.
    const auto offer = [&](wchar_t* text) {
        const std::wstring name = OrEmpty(text);
        rve_FreeString(text);
        if (name.empty()
            || std::ranges::any_of(offered, [&](const std::wstring& seen) { return EqualsNoCase(seen, name); }))
            return;
        offered.push_back(name);
        if (display && !EqualsNoCase(name, currentDisplay))
            display->AddEntry(name.c_str(), FALSE);
        if (data && !EqualsNoCase(name, currentData))
            data->AddEntry(name.c_str(), FALSE);
    };
    constexpr int kColumnKind = 1;
    constexpr int kComputeKind = 2;
    RavelinIterator* walk = rve_IterOpen(object);
    for (BOOL band = rve_IterFirstBand(walk); band; band = rve_IterNextBand(walk)) {
        for (BOOL item = rve_IterFirstObject(walk); item; item = rve_IterNextObject(walk)) {
            const int kind = rve_IterObjectKind(walk);
            // Other kinds of object in a band are passed over.
            if (kind == kColumnKind || kind == kComputeKind)
                offer(rve_IterObjectText(walk, L"name"));
        }
    }
    // Runs after the bands, so a table column already seen there is dropped by the duplicate test
    // and the rest end up at the bottom of the list.
    for (BOOL column = rve_IterFirstColumn(walk); column; column = rve_IterNextColumn(walk))
        offer(rve_IterColumnText(walk, L"name"));
    // The walk goes through the object, so it is closed before the object is destroyed.
    rve_IterClose(walk);
    rve_ObjectDestroy(object);
}

void CDS_RVColumn::OnDropDownChanged(std::wstring_view item)
{
    if (EqualsNoCase(item, kDropName)) {
        // Without a name there is nothing to choose columns from, so the two rows are hidden and
        // the style is not applied.
        const bool named = !m_rows.Text(kDropName).value_or(L"").empty();
        m_rows.Show({kDataColumn, kDisplayColumn}, named);
        if (named) {
            FillDropDownColumns();
            ApplyEditStyle();
        }
        return;
    }
    const std::wstring dataColumn = m_rows.Text(kDataColumn).value_or(L"");
    const std::wstring displayColumn = m_rows.Text(kDisplayColumn).value_or(L"");
    // The columns are applied as a pair: a data column picked while the display column is still
    // empty leaves the style untouched.
    if (dataColumn.empty() || displayColumn.empty())
        return;
    RavelinEditStyle& style = *Style();
    style.dropDownObject = Copy(m_context.heap, m_rows.Text(kDropName).value_or(L""));
    style.dataColumn = Copy(m_context.heap, dataColumn);
    style.displayColumn = Copy(m_context.heap, displayColumn);
    ApplyEditStyle();
}

// Edit mask -------------------------------------------------------------------------------------------------------

void CDS_RVColumn::AddEditMaskProperties(IKZ_PropertyList& list)
{
    RavelinEditStyle& style = *Style();
    m_rows.Find(list, {kValues, kMaskCodeTable, kMaskReadOnly, kCalendar});
    m_rows.Find(list, kCalendarRows);
    m_rows.SetBool(L"Editmask.DDCal_AlignRight", style.calendarAlignRight & 1);
    // The index order of calendarColors differs from that of the rows; OnStyleTypeChanged fills
    // its defaults by the same indexes.
    m_rows.SetInt(L"Editmask.DDCal_BackColor", static_cast<int>(style.calendarColors[3]));
    m_rows.SetInt(L"Editmask.DDCal_TextColor", static_cast<int>(style.calendarColors[4]));
    m_rows.SetInt(L"Editmask.DDCal_TitleBackColor", static_cast<int>(style.calendarColors[0]));
    m_rows.SetInt(L"Editmask.DDCal_TitleTextColor", static_cast<int>(style.calendarColors[1]));
    m_rows.SetInt(L"Editmask.DDCal_TrailingTextColor", static_cast<int>(style.calendarColors[2]));
    m_rows.Find(list, kSpinRange);
    // The range is one text in the style; its own row is hidden and the Spin Min and Spin Max rows
    // added below stand in for it.
    m_rows.Show(kSpinRange, false);
    m_rows.Find(list, {kSpinIncr, kSpin});

    AddRow(m_rows, list, kMask, kMaskDescriptor);
    const rvrules::MaskChoices& choices = rvrules::MaskChoicesFor(style.dataType);
    SetChoices(m_rows, kMask, choices.choices);
    // A default mask is taken only when the style has none and the data type offers one that is
    // not empty.
    if (!style.mask && *choices.defaultMask)
        style.mask = shr_StrDup(m_context.heap, choices.defaultMask);
    m_rows.SetText(kMask, Text(style.mask));
    if (style.dataType == rvdt::Text)
        m_rows.Show(kSpinIncr, false);
    // Both bounds use one descriptor, which differs only in its label.
    const std::wstring spinMax = ReplaceAll(choices.spinDescriptor, L"Label=Spin Min", L"Label=Spin Max");
    AddRow(m_rows, list, kSpinMin, choices.spinDescriptor);
    AddRow(m_rows, list, kSpinMax, spinMax.c_str());
    // An edit mask keeps its spin range in displayColumn, the field in which a drop-down object
    // keeps a column name.
    ReadSpinRange(Text(style.displayColumn));
    // These calls need the rows to be filled, as each reads the others' settings. The calendar
    // goes last and has the final word on whether Spin is enabled: on a date column with Spin no
    // and the calendar yes, Spin ends up disabled.
    OnEditMaskFlagChanged(kMaskCodeTable);
    OnEditMaskFlagChanged(kSpin);
    OnEditMaskFlagChanged(kCalendar);
}

void CDS_RVColumn::ReadSpinRange(std::wstring_view text)
{
    // A text that is not a range leaves both rows as they are.
    if (const auto bounds = rvrules::ParseSpinRange(text)) {
        m_rows.SetText(kSpinMin, bounds->first);
        m_rows.SetText(kSpinMax, bounds->second);
    }
}

void CDS_RVColumn::OnSpinRangeChanged()
{
    // The bounds are joined by two tildes, so 1 and 10 give 1~~10.
    const std::wstring range = m_rows.Text(kSpinMin).value_or(L"") + L"~~" + m_rows.Text(kSpinMax).value_or(L"");
    Style()->displayColumn = shr_StrDup(m_context.heap, range.c_str());
    // The type description has its own variable for the range, which must follow the style;
    // without a description the style alone is changed.
    if (m_pType) {
        ComPtr<IMT_VariableModify> spinRange;
        if (SUCCEEDED(m_pType->GetVariable(KZStringPtr(kSpinRange), IID_PPV_ARGS(&spinRange))))
            spinRange->SetFromString(KZStringPtr(range));
    }
    // The rows are loaded back from the joined text, so they show the range as it is parsed.
    ReadSpinRange(range);
}

void CDS_RVColumn::OnEditMaskFlagChanged(std::wstring_view item)
{
    const int type = Style()->dataType;
    // Only these types may have a drop-down calendar.
    const bool dateLike = type == rvdt::DateTime || type == rvdt::Date || type == 6;
    const PropertyRows::Names bounds = {kSpinMin, kSpinMax, kSpinIncr};
    if (EqualsNoCase(item, kMaskCodeTable)) {
        // A code table and spin bounds exclude each other: yes shows the values and disables the
        // bounds, no brings the bounds back if Spin is on and the type is not text.
        SetStyleFlag(rves::CodeTable, kMaskCodeTable);
        if (!IsYes(kMaskCodeTable)) {
            m_rows.Show(kValues, false);
            if (IsYes(kSpin) && type != rvdt::Text)
                m_rows.Enable(bounds, true);
            m_rows.SetText(kValues, L"");
        } else {
            m_rows.Show(kValues, true);
            m_rows.Enable(bounds, false);
        }
    } else if (EqualsNoCase(item, kSpin)) {
        // Without spin, the bounds and the code table rows are disabled. With it, the calendar is
        // disabled unless it is already on, and a text column still gets no bounds.
        if (!IsYes(kSpin)) {
            m_rows.Enable(bounds, false);
            m_rows.Enable({kMaskCodeTable, kMaskReadOnly}, false);
            if (dateLike)
                m_rows.Enable(kCalendar, true);
        } else {
            if (!IsYes(kCalendar))
                m_rows.Enable(kCalendar, false);
            m_rows.Enable({kMaskCodeTable, kMaskReadOnly}, true);
            if (type != rvdt::Text)
                m_rows.Enable(bounds, true);
        }
    } else if (EqualsNoCase(item, kCalendar)) {
        if (!dateLike) {
            m_rows.Enable(kCalendar, false);
        } else if (IsYes(kSpin)) {
            // Spin takes precedence over the calendar when both are yes: the calendar is disabled
            // and Spin stays open to change.
            m_rows.Enable(kCalendar, false);
            m_rows.Enable(kSpin, true);
        } else {
            m_rows.Enable(kCalendar, true);
            m_rows.Enable(kSpin, !IsYes(kCalendar));
        }
        // The color and alignment rows matter only while the calendar is on.
        m_rows.Enable(kCalendarRows, IsYes(kCalendar));
    }
}

// Ink edit --------------------------------------------------------------------------------------------------------

void CDS_RVColumn::AddInkEditProperties(IKZ_PropertyList& list)
{
    m_rows.Find(list, kFactoid);
    SetChoices(m_rows, kFactoid, rvrules::FactoidChoices());
}

// Computed field --------------------------------------------------------------------------------------------------

void CDS_RVCompute::AddExtraProperties(IKZ_PropertyList& list, bool several)
{
    if (several)
        return;
    m_rows.Clear();
    m_rows.Find(list, kExpression);
    m_rows.SetText(kExpression, Describe(L"expression"));
    // Column 0 marks a computed field, and true adds the Format row with its own descriptor, where
    // a column only looks it up.
    m_format.Add(*this, list, 0, true);
}

// An expression that the object refuses is not shown as if it were the field's.
bool CDS_RVCompute::SetExpression(const std::wstring& expression)
{
    // The result tells OnExtraPropertyDialog whether to show the new text; after a refusal the row
    // already holds the object's own expression again.
    if (Assign(L"expression", expression))
        return true;
    m_rows.SetText(kExpression, Describe(L"expression"));
    return false;
}

void CDS_RVCompute::OnExtraPropertyChanged(IKZ_PropertyList&, IKZ_PropertyItem& item, bool several)
{
    if (several)
        return;
    const RowEdit edit(*this, item);
    if (EqualsNoCase(ItemName(item), kExpression))
        SetExpression(ItemText(item));
    else
        m_format.OnChanged(item);
}

void CDS_RVCompute::OnExtraPropertyDialog(IKZ_PropertyList&, IKZ_PropertyItem& item, bool several, bool, IKZ_String**)
{
    const HWND control = ParentControl();
    // Only the expression row has a dialog here.
    if (several || !control || !EqualsNoCase(ItemName(item), kExpression))
        return;
    wchar_t text[2048];
    CopyText(text, ItemText(item));
    // A result other than 0 means the dialog was not accepted, and nothing changes.
    if (rve_ExpressionDialog(control, GetParent(control), m_szName.c_str(), text, static_cast<int>(std::size(text)), 1)
        != 0)
        return;
    if (SetExpression(text))
        m_rows.SetText(kExpression, text);
    // A new expression can yield another type, and with it another set of format choices and
    // another sample.
    m_format.Refresh();
}

HRESULT CDS_RVCompute::OnPropertyChanged(IMT_VariableQuery& variable, IKZ_String* property)
{
    if (OnTextProperty(variable, property))
        return S_OK;
    return CDS_RVObject::OnPropertyChanged(variable, property);
}

} // namespace kz
