/*
 * Looks up the prefix for a new control's name in two separate tables. NamePrefix goes by class
 * name and lets the user's profile override its table; DefaultNamePrefix goes by system type and
 * never reads the profile. The types in the first table have the same prefixes in the second, so a
 * change to one has to be made in both to keep them in step.
 */
#include "painters/surface/name_prefixes.h"

#include <map>

#include "kz/runtime/system_types.h"
#include "painters/surface/options.h"
#include "support/profile.h"
#include "support/text.h"

namespace kz {

// The class name serves both as the profile key and as the table key. With btn_ stored under
// CommandButton the result is btn_; with nothing stored it is cb_.
std::wstring NamePrefix(const std::wstring& className)
{
    // Built once, on the first call. The keys are views, which is sound because they point at
    // literals that last as long as the program; a key made from a temporary string would dangle.
    // The order ignores case, so commandbutton finds CommandButton too, and two keys that differ
    // only in case would count as one.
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

    // Read afresh on each call, so a changed setting counts from the next new control on.
    std::wstring prefix = ReadProfileText(kPainterSection, className.c_str());
    // An empty profile value counts as no value, so a user cannot ask for names without a prefix
    // for a class in the table.
    if (const auto found = kBuiltIn.find(className); prefix.empty() && found != kBuiltIn.end())
        prefix = found->second;
    // Still empty for a class that neither the profile nor the table knows, so callers have to
    // cope with that.
    return prefix;
}

// The result points at a literal: it is never null, and the caller must not free it.
const wchar_t* DefaultNamePrefix(TypeId type, bool isTabPage)
{
    using namespace systype;
    // A tab page is a user object by type, so the type alone cannot tell the two apart and the
    // table has no entry for it. For other types isTabPage has no effect.
    if (type == UserObject)
        return isTabPage ? L"tabpage_" : L"uo_";
    // Also covers non-visual types such as Transaction, which the class name table lacks. Prefixes
    // are not unique: OleControl and OleCustomControl both give ole_, so a type cannot be read
    // back from a prefix.
    static const std::map<TypeId, const wchar_t*> kByType = {
        {Function, L"cc_"},
        {Transaction, L"transaction_"},
        {Ravelin, L"rv_"},
        {DataStore, L"datastore_"},
        {DynamicDescriptionArea, L"dynamicdescriptionarea_"},
        {DynamicStagingArea, L"dynamicstagingarea_"},
        {Error, L"error_"},
        {Message, L"message_"},
        {MailSession, L"mailsession_"},
        {Pipeline, L"pipeline_"},
        {systype::OleObject, L"oleobject_"},
        {OleStorage, L"olestorage_"},
        {OleStream, L"olestream_"},
        {OleTxnObject, L"oletxnobject_"},
        {Picture, L"p_"},
        {StaticText, L"st_"},
        {CheckBox, L"cbx_"},
        {CommandButton, L"cb_"},
        {DropDownListBox, L"ddlb_"},
        {DropDownPictureListBox, L"ddplb_"},
        {Graph, L"gr_"},
        {GroupBox, L"gb_"},
        {HProgressBar, L"hpb_"},
        {HScrollBar, L"hsb_"},
        {HTrackBar, L"htb_"},
        {Line, L"ln_"},
        {ListBox, L"lb_"},
        {PictureListBox, L"plb_"},
        {ListView, L"lv_"},
        {MultiLineEdit, L"mle_"},
        {Oval, L"ov_"},
        {OleControl, L"ole_"},
        {OleCustomControl, L"ole_"},
        {RadioButton, L"rb_"},
        {Rectangle, L"r_"},
        {RichTextEdit, L"rte_"},
        {RoundRectangle, L"rr_"},
        {SingleLineEdit, L"sle_"},
        {StaticHyperLink, L"shl_"},
        {Tab, L"tab_"},
        {TreeView, L"tv_"},
        {VProgressBar, L"vpb_"},
        {VScrollBar, L"vsb_"},
        {VTrackBar, L"vtb_"},
        {EditMask, L"em_"},
        {PictureButton, L"pb_"},
        {PictureHyperLink, L"phl_"},
        {Connection, L"connection_"},
        {Profiling, L"profiling_"},
        {TraceTree, L"tracetree_"},
        {TraceFile, L"tracefile_"},
        {InternetResult, L"internetresult_"},
        {Timing, L"timing_"},
        {OcelleOrb, L"ocelleorb_"},
        {SslCallback, L"sslcallback_"},
        {AdoResultSet, L"adoresultset_"},
        {MonthCalendar, L"mc_"},
        {Animation, L"am_"},
        {InkEdit, L"ie_"},
        {InkPicture, L"ip_"},
        {DatePicker, L"dp_"},
        {HttpClient, L"httpclient_"},
        {JsonParser, L"jsonparser_"},
        {JsonGenerator, L"jsongenerator_"},
        {RestClient, L"restclient_"},
        {CoderObject, L"coderobject_"},
        {CrypterObject, L"crypterobject_"},
        {JsonPackage, L"jsonpackage_"},
        {OAuthClient, L"oauthclient_"},
    };
    const auto found = kByType.find(type);
    // A type without an entry gives an empty string, so a newly added system type works unprefixed
    // until it is listed here.
    return found == kByType.end() ? L"" : found->second;
}

} // namespace kz
