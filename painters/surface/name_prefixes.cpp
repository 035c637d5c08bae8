#include "painters/surface/name_prefixes.h"

#include <map>

#include "painters/surface/options.h"
#include "support/profile.h"
#include "support/text.h"

namespace kz {

std::wstring NamePrefix(const std::wstring& className)
{
    static const std::map<std::wstring_view, const wchar_t*, LessNoCase> kBuiltIn = {
        {L"Animation", L"am_"},
        {L"CheckBox", L"cbx_"},
        {L"CommandButton", L"cb_"},
        {L"DatePicker", L"dp_"},
        {L"DropDownListBox", L"ddlb_"},
        {L"DropDownPictureListBox", L"ddplb_"},
        {L"EditMask", L"em_"},
        {L"function_object", L"cc_"}, // a computed field inside a Ravelin control
        {L"Graph", L"gr_"},
        {L"GroupBox", L"gb_"},
        {L"HProgressBar", L"hpb_"},
        {L"HScrollBar", L"hsb_"},
        {L"HTrackBar", L"htb_"},
        {L"InkEdit", L"ie_"},
        {L"InkPicture", L"ip_"},
        {L"Line", L"ln_"},
        {L"ListBox", L"lb_"},
        {L"ListView", L"lv_"},
        {L"MonthCalendar", L"mc_"},
        {L"MultiLineEdit", L"mle_"},
        {L"OleControl", L"ole_"},
        {L"OleCustomControl", L"ole_"},
        {L"Oval", L"ov_"},
        {L"Picture", L"p_"},
        {L"PictureButton", L"pb_"},
        {L"PictureHyperLink", L"phl_"},
        {L"PictureListBox", L"plb_"},
        {L"RadioButton", L"rb_"},
        {L"Ravelin", L"rv_"},
        {L"Rectangle", L"r_"},
        {L"RichTextEdit", L"rte_"},
        {L"RoundRectangle", L"rr_"},
        {L"SingleLineEdit", L"sle_"},
        {L"StaticHyperLink", L"shl_"},
        {L"StaticText", L"st_"},
        {L"Tab", L"tab_"},
        {kTabPageKey, L"tabpage_"},
        {L"TreeView", L"tv_"},
        {L"UserObject", L"uo_"},
        {L"VProgressBar", L"vpb_"},
        {L"VScrollBar", L"vsb_"},
        {L"VTrackBar", L"vtb_"},
    };

    std::wstring prefix = ReadProfileText(kPainterSection, className.c_str());
    if (const auto found = kBuiltIn.find(className); prefix.empty() && found != kBuiltIn.end())
        prefix = found->second;
    return prefix;
}

} // namespace kz
