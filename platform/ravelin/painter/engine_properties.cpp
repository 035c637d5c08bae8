// The type descriptions that the properties view shows for the objects of a Ravelin control: each variable is a
// property of the object, described and modified on the control.

#include "platform/ravelin/painter/engine_properties.h"

#include <span>
#include <vector>

#include "kz/devservices/properties.h"
#include "kz/devservices/type_model.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/shared/collections.h"
#include "kz/shared/memory.h"
#include "support/com_object.h"
#include "support/enumerator.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

enum class Kind { Text, Whole, Flag };

// A property: the name the properties view shows, the engine's attribute and how the view edits it.
struct PropertyRow {
    const wchar_t* name;
    const wchar_t* attribute;
    Kind kind;
    const wchar_t* descriptor;     // Group, Label and the like
    const wchar_t* fallback = L""; // shown while the object does not name the property
};

constexpr PropertyRow kPosition[] = {
    {L"X", L"x", Kind::Whole, L"Group=Position\tLabel=X", L"0"},
    {L"Y", L"y", Kind::Whole, L"Group=Position\tLabel=Y", L"0"},
    {L"Width", L"width", Kind::Whole, L"Group=Position\tLabel=Width"},
    {L"Height", L"height", Kind::Whole, L"Group=Position\tLabel=Height"},
};

constexpr PropertyRow kAppearance[] = {
    {L"color", L"color", Kind::Whole, L"Group=General\tStyle=Color\tLabel=Text Color", L"33554432"},
    {L"background.color", L"background.color", Kind::Whole, L"Group=General\tStyle=Color\tLabel=Background Color",
     L"1073741824"},
    {L"Alignment", L"alignment", Kind::Whole,
     L"Group=General\tStyle=SingleChoice\tLabel=Alignment\tItems=Left|Right|Center\tValues=0|1|2", L"0"},
};

constexpr PropertyRow kColumn[] = {
    {L"TabSequence", L"tabsequence", Kind::Whole, L"Group=General\tLabel=Tab Sequence", L"0"},
    {L"Format", L"format", Kind::Text, L"Group=Format\tOrder=0\tStyle=EditMenu\tReplaceSel=true\tLabel=Format"},
    {L"Visible", L"visible", Kind::Flag, L"Group=General\tLabel=Visible", L"yes"},
};

constexpr PropertyRow kEdit[] = {
    {L"Edit.AutoSelection", L"edit.autoselect", Kind::Flag, L"Group=Edit\tLabel=Auto Selection"},
    {L"Edit.Limit", L"edit.limit", Kind::Whole, L"Group=Edit\tLabel=Limit"},
    {L"Edit.Case", L"edit.case", Kind::Text,
     L"Group=Edit\tStyle=SingleChoice\tLabel=Case\tItems=Any|Upper|Lower\tValues=any|upper|lower"},
    {L"Edit.Password", L"edit.password", Kind::Flag, L"Group=Edit\tLabel=Password"},
    {L"Edit.DisplayOnly", L"edit.displayonly", Kind::Flag, L"Group=Edit\tLabel=Display Only"},
    {L"Edit.CodeTable", L"edit.codetable", Kind::Flag, L"Group=Edit\tLabel=Use Code Table"},
    {L"Edit.ValidateCode", L"edit.validatecode", Kind::Flag, L"Group=Edit\tLabel=Validate"},
    {L"Values", L"values", Kind::Text, L"Group=Edit\tLabel=Code Table"},
};

constexpr PropertyRow kDropDownList[] = {
    {L"ddlb.AllowEdit", L"ddlb.allowedit", Kind::Flag, L"Group=Edit\tLabel=Allow Editing"},
    {L"ddlb.ShowList", L"ddlb.showlist", Kind::Flag, L"Group=Edit\tLabel=Always Show List"},
    {L"ddlb.Limit", L"ddlb.limit", Kind::Whole, L"Group=Edit\tLabel=Limit"},
    {L"ddlb.VScrollBar", L"ddlb.vscrollbar", Kind::Flag, L"Group=Edit\tLabel=Vertical Scroll Bar"},
    {L"Values", L"values", Kind::Text, L"Group=Edit\tLabel=Code Table"},
};

constexpr PropertyRow kCheckBox[] = {
    {L"Checkbox.LeftText", L"checkbox.lefttext", Kind::Flag, L"Group=Edit\tLabel=Left Text"},
    {L"Checkbox.Scale", L"checkbox.scale", Kind::Flag, L"Group=Edit\tLabel=Scale Box"},
};

constexpr PropertyRow kRadioButtons[] = {
    {L"RadioButtons.Columns", L"radiobuttons.columns", Kind::Whole, L"Group=Edit\tLabel=Columns Across"},
    {L"RadioButtons.LeftText", L"radiobuttons.lefttext", Kind::Flag, L"Group=Edit\tLabel=Left Text"},
    {L"RadioButtons.Scale", L"radiobuttons.scale", Kind::Flag, L"Group=Edit\tLabel=Scale Circles"},
    {L"Values", L"values", Kind::Text, L"Group=Edit\tLabel=Code Table"},
};

constexpr PropertyRow kDropDownObject[] = {
    {L"ddrv.AllowEdit", L"ddrv.allowedit", Kind::Flag, L"Group=Edit\tLabel=Allow Editing"},
    {L"ddrv.AutoHScroll", L"ddrv.autohscroll", Kind::Flag, L"Group=Edit\tLabel=Auto Horizontal Scroll"},
    {L"ddrv.Limit", L"ddrv.limit", Kind::Whole, L"Group=Edit\tLabel=Limit"},
    {L"ddrv.Case", L"ddrv.case", Kind::Text,
     L"Group=Edit\tStyle=SingleChoice\tLabel=Case\tItems=Any|Upper|Lower\tValues=any|upper|lower"},
    {L"ddrv.Width", L"ddrv.percentwidth", Kind::Whole, L"Group=Edit\tLabel=Width of Drop-down (%)"},
};

constexpr PropertyRow kEditMask[] = {
    {L"Editmask.SpinRange", L"editmask.spinrange", Kind::Text, L"Group=Edit\tLabel=Spin Range"},
    {L"Editmask.SpinIncr", L"editmask.spinincr", Kind::Whole, L"Group=Edit\tLabel=Spin Increment"},
    {L"Editmask.Spin", L"editmask.spin", Kind::Flag, L"Group=Edit\tLabel=Spin Control"},
    {L"Editmask.Codetable", L"editmask.codetable", Kind::Flag, L"Group=Edit\tLabel=Use Code Table"},
    {L"Editmask.ReadOnly", L"editmask.readonly", Kind::Flag, L"Group=Edit\tLabel=Read Only"},
    {L"Editmask.DDCalendar", L"editmask.ddcalendar", Kind::Flag, L"Group=Edit\tLabel=Drop-down Calendar"},
    {L"Editmask.DDCal_AlignRight", L"editmask.ddcal_alignright", Kind::Flag, L"Group=Edit\tLabel=Align Right"},
    {L"Editmask.DDCal_BackColor", L"editmask.ddcal_backcolor", Kind::Whole,
     L"Group=Edit\tStyle=Color\tLabel=Calendar Background"},
    {L"Editmask.DDCal_TextColor", L"editmask.ddcal_textcolor", Kind::Whole,
     L"Group=Edit\tStyle=Color\tLabel=Calendar Text"},
    {L"Editmask.DDCal_TitleBackColor", L"editmask.ddcal_titlebackcolor", Kind::Whole,
     L"Group=Edit\tStyle=Color\tLabel=Title Background"},
    {L"Editmask.DDCal_TitleTextColor", L"editmask.ddcal_titletextcolor", Kind::Whole,
     L"Group=Edit\tStyle=Color\tLabel=Title Text"},
    {L"Editmask.DDCal_TrailingTextColor", L"editmask.ddcal_trailingtextcolor", Kind::Whole,
     L"Group=Edit\tStyle=Color\tLabel=Trailing Text"},
    {L"Values", L"values", Kind::Text, L"Group=Edit\tLabel=Code Table"},
};

constexpr PropertyRow kInkEdit[] = {
    {L"InkEdit.Factoid", L"inkedit.factoid", Kind::Text, L"Group=Edit\tStyle=EditMenu\tLabel=Factoid"},
    {L"Ink.FitToCurve", L"inkedit.fittocurve", Kind::Flag, L"Group=Edit\tLabel=Fit to Curve"},
    {L"InkEdit.ZoomFactor", L"inkedit.zoomfactor", Kind::Whole, L"Group=Edit\tLabel=Zoom Factor"},
    {L"InkEdit.EditBar", L"inkedit.editbar", Kind::Flag, L"Group=Edit\tLabel=Edit Bar"},
    {L"InkEdit.Case", L"inkedit.case", Kind::Text,
     L"Group=Edit\tStyle=SingleChoice\tLabel=Case\tItems=Any|Upper|Lower\tValues=any|upper|lower"},
    {L"InkEdit.AutoHScroll", L"inkedit.autohscroll", Kind::Flag, L"Group=Edit\tLabel=Auto Horizontal Scroll"},
    {L"InkEdit.AutoVScroll", L"inkedit.autovscroll", Kind::Flag, L"Group=Edit\tLabel=Auto Vertical Scroll"},
};

constexpr PropertyRow kRichText[] = {
    {L"RichText.DisplayOnly", L"richtext.displayonly", Kind::Flag, L"Group=Edit\tLabel=Display Only"},
    {L"RichText.WordWrap", L"richtext.wordwrap", Kind::Flag, L"Group=Edit\tLabel=Word Wrap"},
};

constexpr PropertyRow kCompute[] = {
    {L"Expression", L"expression", Kind::Text, L"Group=General\tStyle=EditDialog\tLabel=Expression"},
};

constexpr PropertyRow kText[] = {
    {L"Text", L"text", Kind::Text, L"Group=General\tLabel=Text"},
};

constexpr PropertyRow kBitmap[] = {
    {L"FileName", L"filename", Kind::Text, L"Group=General\tStyle=File\tLabel=File Name"},
    {L"Invert", L"invert", Kind::Whole, L"Group=General\tLabel=Invert"},
};

constexpr PropertyRow kLine[] = {
    {L"X1", L"x1", Kind::Whole, L"Group=Position\tLabel=X1"},
    {L"Y1", L"y1", Kind::Whole, L"Group=Position\tLabel=Y1"},
    {L"X2", L"x2", Kind::Whole, L"Group=Position\tLabel=X2"},
    {L"Y2", L"y2", Kind::Whole, L"Group=Position\tLabel=Y2"},
    {L"pen.color", L"pen.color", Kind::Whole, L"Group=General\tStyle=Color\tLabel=Line Color"},
    {L"pen.width", L"pen.width", Kind::Whole, L"Group=General\tLabel=Line Width"},
    {L"pen.style", L"pen.style", Kind::Whole, L"Group=General\tLabel=Line Style"},
};

// The control's own settings, for the properties view of a form control.
constexpr PropertyRow kWholeControl[] = {
    {L"Pointer", L"pointer", Kind::Text,
     L"Group=Other\tOrder=10\tStyle=File\tFilter=Cursors|*.cur;*.ani"
     L"\tItems=Arrow!|IBeam!|Cross!|HourGlass!|HyperLink!|UpArrow!|Size!|SizeNS!|SizeWE!|SizeNESW!|SizeNWSE!"},
    {L"color", L"color", Kind::Whole, L"Group=General\tStyle=Color\tLabel=Background Color", L"1073741824"},
};

constexpr PropertyRow kShape[] = {
    {L"pen.color", L"pen.color", Kind::Whole, L"Group=General\tStyle=Color\tLabel=Line Color"},
    {L"pen.width", L"pen.width", Kind::Whole, L"Group=General\tLabel=Line Width"},
    {L"brush.color", L"brush.color", Kind::Whole, L"Group=General\tStyle=Color\tLabel=Fill Color"},
    {L"background.color", L"background.color", Kind::Whole, L"Group=General\tStyle=Color\tLabel=Background"},
};

const wchar_t* TypeName(Kind kind)
{
    switch (kind) {
    case Kind::Whole: return L"long";
    case Kind::Flag: return L"boolean";
    default: return L"string";
    }
}

bool IsYes(std::wstring_view value)
{
    return EqualsNoCase(value, L"yes") || EqualsNoCase(value, L"true") || value == L"1";
}

// The built-in type of a variable, for the properties view to choose its editor.
class SimpleType final : public ComObject<IMT_TypeQuery> {
public:
    explicit SimpleType(const wchar_t* name) : m_name(name) {}
    HRESULT KZ_CALL GetName(IKZ_String** name) override { return m_name.CopyTo(name); }

private:
    KZStringPtr m_name;
};

class EngineType;

class EngineVariable final : public ComObject<IMT_VariableQuery, IMT_VariableModify, IMT_Notify, IKZ_PropertySet> {
public:
    EngineVariable(const EngineObject& object, const PropertyRow& row, EngineType* owner)
        : m_object(object), m_row(row), m_name(row.name), m_owner(owner)
    {
        m_type = MakeCom<SimpleType>(TypeName(row.kind));
        shr_CollectionCreate(&m_attributes);
        std::wstring descriptor = Format(L"DataType=%s\t%s", TypeName(row.kind), row.descriptor);
        if (row.kind == Kind::Flag)
            descriptor += L"\ttrue=yes\tfalse=no";
        m_attributes->Put(KZStringPtr(kPropertyDescriptorKey), KZStringPtr(descriptor));
    }

    void Orphan() { m_owner = nullptr; }

    HRESULT KZ_CALL GetName(IKZ_String** name) override { return m_name.CopyTo(name); }
    HRESULT KZ_CALL QueryType(REFIID iid, void** type) override { return m_type->QueryInterface(iid, type); }
    HRESULT KZ_CALL GetValue(IKZ_String** value) override { return KZStringPtr(Value()).CopyTo(value); }
    HRESULT KZ_CALL GetInteger(int32_t* value) override
    {
        if (!value)
            return E_POINTER;
        *value = static_cast<int32_t>(std::wcstol(Value().c_str(), nullptr, 10));
        return S_OK;
    }
    HRESULT KZ_CALL GetBoolean(int32_t* value) override
    {
        if (!value)
            return E_POINTER;
        *value = IsYes(Value()) ? 1 : 0;
        return S_OK;
    }
    HRESULT KZ_CALL QueryOwner(REFIID iid, void** owner) override;

    HRESULT KZ_CALL SetName(IKZ_String*) override { return E_NOTIMPL; }
    HRESULT KZ_CALL SetFromString(IKZ_String* value) override { return Set(KZStringPtr(value).ToString()); }
    HRESULT KZ_CALL SetInteger(int32_t value) override { return Set(std::to_wstring(value)); }
    HRESULT KZ_CALL SetBoolean(int32_t value) override { return Set(value ? L"yes" : L"no"); }

    HRESULT KZ_CALL Advise(REFIID, IUnknown* sink, Cookie* cookie) override
    {
        const auto callback = QueryAs<IMT_VariableCallback>(sink);
        if (!callback || !cookie)
            return E_NOINTERFACE;
        m_sinks.push_back(callback.Get());
        *cookie = callback.Get();
        return S_OK;
    }
    HRESULT KZ_CALL Unadvise(Cookie cookie) override
    {
        return std::erase(m_sinks, static_cast<IMT_VariableCallback*>(cookie)) ? S_OK : E_FAIL;
    }

    HRESULT KZ_CALL Get(IKZ_String* key, IKZ_String** value) override { return m_attributes->Get(key, value); }
    HRESULT KZ_CALL Put(IKZ_String* key, IKZ_String* value) override { return m_attributes->Put(key, value); }
    HRESULT KZ_CALL Remove(IKZ_String* key) override { return m_attributes->Remove(key); }
    HRESULT KZ_CALL EnumerateKeys(IEnumUnknown** keys) override { return m_attributes->EnumerateKeys(keys); }
    HRESULT KZ_CALL GetInt(IKZ_String* key, int* value) override { return m_attributes->GetInt(key, value); }
    HRESULT KZ_CALL PutInt(IKZ_String* key, int value) override { return m_attributes->PutInt(key, value); }
    HRESULT KZ_CALL GetObjectValue(IKZ_String* key, IUnknown** value) override
    {
        return m_attributes->GetObjectValue(key, value);
    }
    HRESULT KZ_CALL PutObjectValue(IKZ_String* key, IUnknown* value) override
    {
        return m_attributes->PutObjectValue(key, value);
    }

private:
    bool IsColor() const { return std::wstring_view(m_row.descriptor).find(L"Style=Color") != std::wstring_view::npos; }
    bool IsBackground() const { return std::wstring_view(m_row.attribute) == L"background.color"; }

    // A flag reads "yes" or "no", whatever spelling the object holds. A transparent colour, which the object keeps
    // with every colour bit set, reads as the view's transparent colour, as does a background the object leaves
    // transparent.
    std::wstring Value() const
    {
        std::wstring value = m_object.Describe(m_row.attribute);
        if (value.empty())
            value = m_row.fallback;
        if (IsColor()
            && ((std::wcstoul(value.c_str(), nullptr, 10) & kTransparentBit)
                || (IsBackground() && m_object.Describe(L"background.mode") == L"1")))
            return std::to_wstring(kTransparentBit);
        return m_row.kind == Kind::Flag ? (IsYes(value) ? L"yes" : L"no") : value;
    }

    // The object takes the value first; a sink that refuses it gets the old value back. A background is drawn or
    // left transparent as its colour says.
    HRESULT Set(const std::wstring& value)
    {
        std::wstring stored = m_row.kind == Kind::Flag ? (IsYes(value) ? L"yes" : L"no") : value;
        const bool transparent = IsColor() && (std::wcstoul(value.c_str(), nullptr, 10) & kTransparentBit);
        if (transparent)
            stored = std::to_wstring(kTransparentValue);
        const std::wstring before = m_object.Describe(m_row.attribute);
        const std::wstring modeBefore = IsBackground() ? m_object.Describe(L"background.mode") : L"";
        for (IMT_VariableCallback* sink : std::vector(m_sinks))
            sink->OnChanging(this);
        if (!m_object.Modify(m_row.attribute, stored))
            return E_FAIL;
        if (IsColor() && IsBackground())
            m_object.Modify(L"background.mode", transparent ? L"1" : L"0");
        for (IMT_VariableCallback* sink : std::vector(m_sinks)) {
            if (sink->OnValueChanged(this) != S_OK) {
                m_object.Modify(m_row.attribute, before);
                if (!modeBefore.empty())
                    m_object.Modify(L"background.mode", modeBefore);
                return E_FAIL;
            }
        }
        return S_OK;
    }

    // The view's transparent colour, and the engine's way of writing one.
    static constexpr unsigned long kTransparentBit = 0x20000000;
    static constexpr unsigned long kTransparentValue = 0x20FFFFFF;

    EngineObject m_object;
    const PropertyRow& m_row;
    KZStringPtr m_name;
    EngineType* m_owner; // the type holds the variable; it orphans it when it goes
    ComPtr<IMT_TypeQuery> m_type;
    ComPtr<IKZ_PropertySet> m_attributes;
    std::vector<IMT_VariableCallback*> m_sinks;
};

class EngineType final : public ComObject<IMT_TypeQuery> {
public:
    EngineType(const EngineObject& object, std::span<const std::span<const PropertyRow>> groups) : m_name(object.Name())
    {
        for (const auto& group : groups) {
            for (const PropertyRow& row : group) {
                if (!Find(row.name))
                    m_variables.push_back(MakeCom<EngineVariable>(object, row, this));
            }
        }
    }
    ~EngineType() override
    {
        for (const auto& variable : m_variables)
            variable->Orphan();
    }

    HRESULT KZ_CALL GetName(IKZ_String** name) override { return m_name.CopyTo(name); }
    void Rename(const wchar_t* name) { m_name.AssignText(name); }
    HRESULT KZ_CALL GetVariable(IKZ_String* name, REFIID iid, void** variable) override
    {
        if (!variable)
            return E_POINTER;
        *variable = nullptr;
        EngineVariable* found = Find(KZStringPtr(name).View());
        return found ? found->QueryInterface(iid, variable) : E_FAIL;
    }
    HRESULT KZ_CALL EnumVariables(REFIID iid, IEnumUnknown** variables) override
    {
        if (!variables)
            return E_POINTER;
        ObjectVector items;
        for (const auto& variable : m_variables) {
            ComPtr<IUnknown> item;
            variable->QueryInterface(iid, reinterpret_cast<void**>(item.GetAddressOf()));
            items.push_back(item);
        }
        *variables = new SnapshotEnumerator(std::move(items));
        return S_OK;
    }

private:
    EngineVariable* Find(std::wstring_view name) const
    {
        for (const auto& variable : m_variables) {
            KZStringPtr candidate;
            variable->GetName(candidate.Out());
            if (EqualsNoCase(candidate.View(), name))
                return variable.Get();
        }
        return nullptr;
    }

    KZStringPtr m_name;
    std::vector<ComPtr<EngineVariable>> m_variables;
};

HRESULT EngineVariable::QueryOwner(REFIID iid, void** owner)
{
    if (!owner)
        return E_POINTER;
    *owner = nullptr;
    return m_owner ? m_owner->QueryInterface(iid, owner) : E_FAIL;
}

HRESULT ReadType(HWND control, const wchar_t* name, std::span<const std::span<const PropertyRow>> groups,
                 IMT_TypeQuery** type)
{
    if (!type)
        return E_POINTER;
    *type = nullptr;
    if (!control || !name)
        return E_INVALIDARG;
    const EngineObject object(control, name);
    if (!object.Exists())
        return E_FAIL;
    *type = new EngineType(object, groups);
    return S_OK;
}

template <size_t... Sizes>
HRESULT ReadWith(HWND control, const wchar_t* name, IMT_TypeQuery** type, const PropertyRow (&... rows)[Sizes])
{
    const std::span<const PropertyRow> groups[] = {rows...};
    return ReadType(control, name, groups, type);
}

HRESULT ReadColumn(HWND control, const wchar_t* name, IMT_TypeQuery** type, std::span<const PropertyRow> style)
{
    const std::span<const PropertyRow> groups[] = {kPosition, kAppearance, kColumn, style};
    return ReadType(control, name, groups, type);
}

} // namespace

std::wstring EngineObject::Describe(std::wstring_view attribute) const
{
    wchar_t* answer = rve_Describe(m_control, (m_name + L"." + std::wstring(attribute)).c_str());
    std::wstring value = answer ? answer : L"?";
    rve_FreeString(answer);
    if (value.starts_with(L'?'))
        return {};
    if (const size_t end = value.find_first_of(L"\r\n"); end != value.npos)
        value.erase(end);
    return value;
}

bool EngineObject::Exists() const
{
    wchar_t* answer = rve_Describe(m_control, m_name.c_str());
    const bool exists = answer && answer[0] && answer[0] != L'?';
    rve_FreeString(answer);
    return exists;
}

bool EngineObject::Modify(std::wstring_view attribute, std::wstring_view value) const
{
    const std::wstring statement = m_name + L"." + std::wstring(attribute) + L"=" + TildeQuoted(value);
    wchar_t* error = rve_Modify(m_control, statement.c_str());
    const bool applied = !error;
    rve_FreeString(error);
    return applied;
}

std::wstring CheckBoxText(const std::array<std::wstring, 4>& values, bool withOther)
{
    const auto escaped = [](const std::wstring& value) { return ReplaceAll(value, L"/", L"//"); };
    std::wstring text = escaped(values[0]);
    if (text.starts_with(L'/'))
        text.insert(0, 1, L' ');
    std::wstring result = text + L"\t" + escaped(values[1]) + L"/" + text + L"\t" + escaped(values[2]);
    if (withOther)
        result += L"/" + text + L"\t" + escaped(values[3]);
    return result;
}

std::array<std::wstring, 4> ParseCheckBoxText(std::wstring_view text)
{
    std::array<std::wstring, 4> values;
    if (text.starts_with(L'/'))
        text.remove_prefix(1);
    size_t at = 0;
    // Up to the stop character; "//" is one "/".
    const auto take = [&](wchar_t stop, std::wstring* into) {
        while (at < text.size()) {
            const wchar_t c = text[at];
            if (c == L'/' && at + 1 < text.size() && text[at + 1] == L'/') {
                if (into)
                    *into += L'/';
                at += 2;
                continue;
            }
            if (c == stop)
                break;
            if (into)
                *into += c;
            ++at;
        }
    };
    take(L'\t', &values[0]);
    for (size_t value = 1; value < values.size() && at < text.size(); ++value) {
        ++at; // the tab
        take(L'/', &values[value]);
        if (at >= text.size())
            break;
        ++at; // the slash
        take(L'\t', nullptr);
    }
    return values;
}

HRESULT rvp_CreateFormTypeQuery(IKZ_ServiceTable*, HWND control, const wchar_t* name, IMT_TypeQuery** type)
{
    if (!type)
        return E_POINTER;
    *type = nullptr;
    if (!control || !IsWindow(control))
        return E_INVALIDARG;
    // The settings of the whole control are described and modified under "ravelin.".
    const std::span<const PropertyRow> groups[] = {kWholeControl};
    EngineType* made = new EngineType(EngineObject(control, L"ravelin"), groups);
    made->Rename(name ? name : L"");
    *type = made;
    return S_OK;
}

// Each reader describes the named object through the rows of its kind: a column's edit style adds its rows to those
// of every column.
#define KZ_RVP_READER(reader, read, ...)                                                                               \
    HRESULT reader(IKZ_ServiceTable*, HWND control, const wchar_t* name, IMT_TypeQuery** type)                         \
    {                                                                                                                  \
        return read(control, name, type, __VA_ARGS__);                                                                 \
    }

KZ_RVP_READER(rvp_ReadEditStyle, ReadColumn, kEdit)
KZ_RVP_READER(rvp_ReadDropDownListStyle, ReadColumn, kDropDownList)
KZ_RVP_READER(rvp_ReadCheckBoxStyle, ReadColumn, kCheckBox)
KZ_RVP_READER(rvp_ReadRadioButtonsStyle, ReadColumn, kRadioButtons)
KZ_RVP_READER(rvp_ReadDropDownRvStyle, ReadColumn, kDropDownObject)
KZ_RVP_READER(rvp_ReadEditMaskStyle, ReadColumn, kEditMask)
KZ_RVP_READER(rvp_ReadInkEditStyle, ReadColumn, kInkEdit)
KZ_RVP_READER(rvp_ReadRichTextStyle, ReadColumn, kRichText)
KZ_RVP_READER(rvp_ReadComputeAttributes, ReadWith, kPosition, kAppearance, kCompute, kColumn)
KZ_RVP_READER(rvp_ReadTextAttributes, ReadWith, kText, kPosition, kAppearance)
KZ_RVP_READER(rvp_ReadBitmapAttributes, ReadWith, kBitmap, kPosition)
KZ_RVP_READER(rvp_ReadLineAttributes, ReadWith, kLine)
KZ_RVP_READER(rvp_ReadEllipseAttributes, ReadWith, kPosition, kShape)
KZ_RVP_READER(rvp_ReadRectangleAttributes, ReadWith, kPosition, kShape)
KZ_RVP_READER(rvp_ReadRoundRectangleAttributes, ReadWith, kPosition, kShape)

#undef KZ_RVP_READER

} // namespace kz

namespace kz {

wchar_t* rvp_CheckBoxTextWrite(Heap* heap, const wchar_t* const values[4], BOOL threeStates)
{
    std::array<std::wstring, 4> texts;
    for (size_t index = 0; values && index < texts.size(); ++index)
        texts[index] = values[index] ? values[index] : L"";
    return shr_StrDup(heap, CheckBoxText(texts, threeStates != FALSE).c_str());
}

void rvp_CheckBoxTextRead(Heap* heap, const wchar_t* text, wchar_t* values[4])
{
    const std::array<std::wstring, 4> texts = ParseCheckBoxText(text ? text : L"");
    for (size_t index = 0; values && index < texts.size(); ++index)
        values[index] = shr_StrDup(heap, texts[index].c_str());
}

} // namespace kz
