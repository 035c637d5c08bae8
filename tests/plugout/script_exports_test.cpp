// The product's wizard scripts inside the plug-out session: they declare the server's exports as external functions
// and reach the host's workspace, shell and Ravelin services through them.

#include "support/encoding.h"
#include "tests/harness/script_session.h"
#include "tests/plugout/plugout_fixture.h"

#include <atomic>
#include <thread>
#include <vector>

namespace kz::test {
namespace {

// Evaluate gets this block along with each script, so an export has to be declared here before a
// script can call it. The line breaks of the raw string separate the declarations. A `ref`
// parameter is one the export writes to, which is how arrays and error texts come back. The
// library is named without a folder, and the server created in SetUp has already loaded it under
// that name.
constexpr wchar_t kExports[] = LR"(function string kzvsx_getworkspacepath () system library "KZVSX_PlugOut170.dll"
function integer kzvsx_get_targets_for_workspace (ref string checked[], ref string titles[], ref string paths[], ref string types[]) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_gettargetinfo (string target, ref string appname, ref string applib, ref string libraries[]) system library "KZVSX_PlugOut170.dll"
function string kzvsx_get_default_target_fullpathname () system library "KZVSX_PlugOut170.dll"
function integer kzvsx_set_current_target (string target, integer unused) system library "KZVSX_PlugOut170.dll"
function string kzvsx_getlibraryobjects (string lib, long kind) system library "KZVSX_PlugOut170.dll"
function string kzvsx_getlibraryobjects2 (string lib, string kind, long comments, long spaces) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_template_kzl_process (string applib, string b, string c, string kind, string keywords[], string values[], long add, string libraries[]) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_template_object_copy (string lib, string kind, string c, string name, string keywords[], string values[], string third[]) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_createworkspace (string path) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_openuntitlededitor (string kind, string classname) system library "KZVSX_PlugOut170.dll"
function string kzvsx_getcommentsforobject (string name, string kind, string lib) system library "KZVSX_PlugOut170.dll"
function boolean kzvsx_isancestor (string name, string savename, string target) system library "KZVSX_PlugOut170.dll"
function boolean kzvsx_isvalidobjectname (string savename) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_getforms (string target, ref string forms[], ref string comments[], ref string objects[], ref string libs[]) system library "KZVSX_PlugOut170.dll"
function boolean kzvsx_is_nx () system library "KZVSX_PlugOut170.dll"
function integer kzvsx_getspecialpath (string kind, ref string path, ref string product) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_debugoutput (string text) system library "KZVSX_PlugOut170.dll"
function string kzvsx_rv_query2kzselect (string name, string lib) system library "KZVSX_PlugOut170.dll"
function string kzvsx_sql_select (string sel) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_init_opendatasource (string arguments) system library "KZVSX_PlugOut170.dll"
function string kzvsx_modifyexpression (string syntax, string expression, string target, integer level) system library "KZVSX_PlugOut170.dll"
function long kzvsx_validatenestrv (string name, long unused) system library "KZVSX_PlugOut170.dll"
subroutine kzvsx_rv_saveoptions (string key, string value) system library "KZVSX_PlugOut170.dll"
function string kzvsx_rv_getoptions (string key) system library "KZVSX_PlugOut170.dll"
function string kzvsx_rv_getstyle (string target, ulong textcolor, ulong textborder, ulong columncolor, ulong columnborder, long label) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_rv_getcolors (ref string names[], ref long colors[]) system library "KZVSX_PlugOut170.dll"
function integer kzvsx_create_rv (string names[], string values[], long open) system library "KZVSX_PlugOut170.dll"
function string kzvsx_syntaxfromsql (string sel, string style, ref string error) system library "KZVSX_PlugOut170.dll"
function string kzvsx_getrvsyntax (string sel, string style, ref string error) system library "KZVSX_PlugOut170.dll")";

// Results are compared as text, so an integer 0 is expected as "0" and a boolean as "true" or
// "false".
struct Case {
    const wchar_t* script;
    const wchar_t* result;
};

// The scripts run in one session per test, while the host behind the exports is the test's own
// shell. Each test can therefore check both what a script got back and what reached the host.
class ScriptExports : public PlugOutHost {
protected:
    void SetUp() override
    {
        PlugOutHost::SetUp();
        // The host's data is filled in before any test connects, so the server finds it complete.
        embedding::HostLibraries& libraries = *m_shell->libraries;
        libraries.workspace = L"C:\\work\\orders.kzw";
        // Titles and paths are parallel: the same index names the same target. The current target
        // is the second one, so answering with the first would show up.
        libraries.targetTitles = {L"orders", L"stock"};
        libraries.targetPaths = {L"C:\\work\\orders.kzt", L"C:\\work\\stock.kzt"};
        libraries.currentTarget = L"C:\\work\\stock.kzt";
        // The two queries differ on purpose: q_staff has a retrieval argument and q_plain has
        // none, which lets a test see whose arguments are kept.
        libraries.objects = {
            {L"orders.kzl", L"w_main", L"window", L"", L"the main window"},
            {L"orders.kzl", L"d_staff", L"ravelin", L"", L""},
            {L"orders.kzl", L"q_staff", L"query",
             L"release 17;\nKZSELECT( VERSION(400) TABLE(NAME=\"employee\") ) "
             L"ARG(NAME = \"dept\" TYPE = number)",
             L""},
            {L"orders.kzl", L"q_plain", L"query", L"release 17;\nKZSELECT( TABLE(NAME=\"product\") )", L""},
        };
    }

    // The profile is forgotten once the server has disconnected. This runs after every test, also
    // after those that chose no profile.
    void TearDown() override
    {
        PlugOutHost::TearDown();
        ForgetProfile();
    }

    // The cases share the session and the host and run in the order given, so a later script sees
    // what an earlier one changed. A mismatch is reported with its script and the rest still run.
    void Expect(std::initializer_list<Case> cases)
    {
        for (const auto& [script, result] : cases)
            EXPECT_EQ(m_session.Evaluate(script, L"", kExports), result) << ToUtf8(script);
    }

    // Members are destroyed in reverse order, so the session ends before the folder that holds the
    // copy of the database.
    ScratchFolder m_folder;
    ScriptSession m_session;
};

TEST_F(ScriptExports, WalkTheHostsWorkspaceAndLibraries)
{
    Connect();
    // Script arrays count from 1. In the targets' case t[2] is "stock", c[1] + c[2] is "01"
    // because the second target is the current one, and the closing 2 is the number of titles.
    // Among the object kinds 10 lists windows, 7 queries and 11 all objects. A missing object's
    // comment is null, not empty. "-10C:\\..." reads as -1 for the null target, 0 for the accepted
    // one, then the new default path.
    Expect({
        {L"return kzvsx_getworkspacepath()", L"C:\\work\\orders.kzw"},
        {L"string c[], t[], p[], k[]\nkzvsx_get_targets_for_workspace(c, t, p, k)\nreturn t[2] + ' ' + p[1] + ' ' + "
         L"c[1] + c[2] + k[1] + String(UpperBound(t))",
         L"stock C:\\work\\orders.kzt 01kz2"},
        {L"return kzvsx_get_default_target_fullpathname()", L"C:\\work\\stock.kzt"},
        {L"string n = 'x', l = 'y', libs[]\nlong r = kzvsx_gettargetinfo('C:\\work\\stock.kzt', n, l, libs)\n"
         L"return String(r) + '[' + n + '][' + l + ']' + String(UpperBound(libs))",
         L"0[][]0"},
        {L"return kzvsx_getlibraryobjects('orders.kzl', 10) + kzvsx_getlibraryobjects('orders.kzl', 7)",
         L"w_main\nq_staff\nq_plain\n"},
        {L"return kzvsx_getlibraryobjects('orders.kzl', 11)", L"w_main\nd_staff\nq_staff\nq_plain\n"},
        {L"return kzvsx_getlibraryobjects2('orders.kzl', 'window', 1, 0)", L"w_main\tthe main window\n"},
        {L"return kzvsx_getcommentsforobject('w_main', 'window', 'orders.kzl')", L"the main window"},
        {L"return IsNull(kzvsx_getcommentsforobject('w_gone', 'window', 'orders.kzl'))", L"true"},
        {L"return String(kzvsx_isvalidobjectname('w_new')) + String(kzvsx_isvalidobjectname('9 lives'))", L"truefalse"},
        {L"return kzvsx_isancestor('w_main', 'w_new', 'C:\\work\\orders.kzt')", L"false"},
        {L"string f[], c[], o[], l[]\nreturn String(kzvsx_getforms('t', f, c, o, l)) + String(UpperBound(f))", L"00"},
        {L"string none; SetNull(none)\nreturn String(kzvsx_set_current_target(none, 0)) + "
         L"String(kzvsx_set_current_target('C:\\work\\orders.kzt', 0)) + kzvsx_get_default_target_fullpathname()",
         L"-10C:\\work\\orders.kzt"},
        {L"return kzvsx_createworkspace('C:\\work\\new.kzw') + kzvsx_openuntitlededitor('window', '')", L"0"},
    });
    // The last case replaced the workspace, which is why the path is read at the top of the list
    // and not after it.
    EXPECT_EQ(m_shell->libraries->workspace, L"C:\\work\\new.kzw");
    const auto& calls = m_shell->libraries->calls;
    // The numeric kind 7 reaches the host as the word "query".
    EXPECT_NE(std::ranges::find(calls, L"GetLibraryObjects/query"), calls.end());
}

TEST_F(ScriptExports, TemplatesGoToTheHostOnlyWhenTheirArgumentsAreThere)
{
    Connect();
    // Three outcomes are kept apart: 0 when the host was asked, -3 for empty keyword arrays, and a
    // null result when a string argument is null. Each call names a different library, so that a
    // call passed on by mistake can be told from the others.
    Expect({
        {L"string k[] = {'appname', 'x'}, v[] = {'orders'}, l[]\n"
         L"return kzvsx_template_kzl_process('C:\\work\\o.kzl', 'b', '', 'kz', k, v, 1, l)",
         L"0"},
        {L"string k[], v[], l[]\nreturn kzvsx_template_kzl_process('C:\\work\\e.kzl', 'b', '', 'kz', k, v, 1, l)",
         L"-3"},
        {L"string k[] = {'a'}, v[] = {'b'}, l[], none\nSetNull(none)\n"
         L"return IsNull(kzvsx_template_kzl_process('C:\\work\\n.kzl', none, '', 'kz', k, v, 1, l))",
         L"true"},
        {L"string k[] = {'name'}, v[] = {'w_copy'}, t[]\n"
         L"return kzvsx_template_object_copy('orders.kzl', 'window', 'w_main', 'w_copy', k, v, t)",
         L"0"},
    });
    // Only o.kzl is listed: the calls for e.kzl and n.kzl were turned down before they reached the
    // host.
    EXPECT_EQ(m_shell->libraries->createdTargets, std::vector<std::wstring>{L"kz/C:\\work\\o.kzl"});
    EXPECT_EQ(m_shell->libraries->createdObjects, std::vector<std::wstring>{L"orders.kzl/w_copy/window"});
}

TEST_F(ScriptExports, TheShellCallbackAnswers)
{
    // The shell is connected with reporting set to 1 here, where the other tests leave it at 0.
    Connect(1);
    // Right(p, 9) keeps just "Templates", which is 9 letters long, so the folder in front of it
    // doesn't matter. The old value of p has to be replaced. "0-1" is 0 for the text that was
    // passed on, followed by -1 for the null one.
    Expect({
        {L"return kzvsx_is_nx()", L"true"},
        {L"string p = 'old', q\nkzvsx_getspecialpath('Templates', p, q)\nreturn Right(p, 9) + '/' + q",
         L"Templates/Embedding example"},
        {L"string none; SetNull(none)\nreturn String(kzvsx_debugoutput('step 1')) + String(kzvsx_debugoutput(none))",
         L"0-1"},
    });
    // The null text left no entry in the host's output.
    EXPECT_EQ(m_shell->debugOutput, std::vector<std::wstring>{L"step 1"});
}

TEST_F(ScriptExports, AHostWithoutAWorkspaceGivesTheDefaults)
{
    // Withdrawn before Connect, so the server never gets a workspace from this host.
    m_shell->offersLibraries = false;
    Connect();
    // The stale title must be gone: the four upper bounds add up to 0, which follows the return
    // value 0. The path is null and not an empty string. The template call has proper arguments
    // this time and still gives -3, because there is no host library service to take it.
    Expect({
        {L"string c[], t[] = {'stale'}, p[], k[]\nlong r = kzvsx_get_targets_for_workspace(c, t, p, k)\n"
         L"return String(r) + String(UpperBound(c) + UpperBound(t) + UpperBound(p) + UpperBound(k))",
         L"00"},
        {L"return IsNull(kzvsx_getworkspacepath())", L"true"},
        {L"string k[] = {'a'}, v[] = {'b'}, l[]\nreturn kzvsx_template_kzl_process('x', 'b', '', 'kz', k, v, 1, l)",
         L"-3"},
    });
}

TEST_F(ScriptExports, RavelinWizardsBuildSyntaxAndObjectsInTheHost)
{
    // The profile is chosen before connecting, and the database is a copy in the test's own
    // folder, so the sample itself stays unchanged.
    UseProfile(SampleDatabaseCopy(m_folder));
    Connect();
    // The "release 17;" line in front of the query's source is dropped and the rest is returned as
    // it stands.
    Expect({
        {L"return kzvsx_rv_query2kzselect('q_staff', 'orders.kzl')",
         L"KZSELECT( VERSION(400) TABLE(NAME=\"employee\") ) ARG(NAME = \"dept\" TYPE = number)"},
        // A query without arguments keeps those of the one before.
        {L"return kzvsx_rv_query2kzselect('q_plain', 'orders.kzl')", L"KZSELECT( TABLE(NAME=\"product\") )"},
        {L"string n[] = {'name'}, v[] = {'d_new'}\nreturn kzvsx_create_rv(n, v, 0)", L"0"},
    });
    // The script passed only "name"; the second pair was added from the arguments of q_staff,
    // which reading q_plain did not replace.
    EXPECT_EQ(m_shell->ravelin->createdNames, (std::vector<std::wstring>{L"name", L"RVArgs"}));
    EXPECT_EQ(m_shell->ravelin->createdValues,
              (std::vector<std::wstring>{L"d_new", L" ARG(NAME = \"dept\" TYPE = number)"}));

    // A script that brings its own arguments must not get the saved ones as well. The second call
    // has no names at all and is refused with -3.
    Expect({
        {L"string n[] = {'name', 'rvargs'}, v[] = {'d_new', ' ARG(NAME = \"x\" TYPE = string)'}\n"
         L"return kzvsx_create_rv(n, v, 1)",
         L"0"},
        {L"string n[], v[]\nreturn kzvsx_create_rv(n, v, 1)", L"-3"},
    });
    // The host gets one place more than the script's array. It stays empty here, because "rvargs"
    // in lower case already counts as the script's own arguments. The refused call left this list
    // untouched.
    EXPECT_EQ(m_shell->ravelin->createdNames, (std::vector<std::wstring>{L"name", L"rvargs", L""}));

    // On success the error text is emptied, as 'x' shows; on failure the syntax has length 0 and
    // the text says why. Option names ignore case, a value such as "yes" reads back as "0", and an
    // unknown option is null. "White167772152" is the second name, its colour 16777215, and the
    // count 2.
    Expect({
        {L"string e = 'x'\nreturn kzvsx_syntaxfromsql('select 1', 'form', e) + '|' + e",
         L"ravelin(style=form)\ntable(select=\"select 1\")|"},
        {L"string e\nreturn String(Len(kzvsx_syntaxfromsql('', '', e))) + e", L"0no SELECT"},
        {L"return kzvsx_sql_select('select emp_id from employee')", L"select emp_id from employee"},
        {L"return kzvsx_modifyexpression('syntax', 'expr', 't', 1)", L"syntax expr"},
        {L"return String(kzvsx_validatenestrv('d_staff', 0)) + String(kzvsx_validatenestrv('', 0))", L"10"},
        {L"kzvsx_rv_saveoptions('previewretrieve', '1')\nreturn kzvsx_rv_getoptions('PreviewRetrieve')", L"1"},
        {L"kzvsx_rv_saveoptions('PreviewRetrieve', 'yes')\nreturn kzvsx_rv_getoptions('previewretrieve')", L"0"},
        {L"return IsNull(kzvsx_rv_getoptions('Other'))", L"true"},
        {L"string n[]; long c[]\nkzvsx_rv_getcolors(n, c)\nreturn n[2] + String(c[2]) + String(UpperBound(c))",
         L"White167772152"},
    });
}

TEST_F(ScriptExports, StylesComeFromTheTargetsFonts)
{
    Connect();
    // The numbers after the target are the text's colour and border, then the column's: 0 and 1
    // end up in the text part, 255 and 2 in the column part. The fonts are not passed by the
    // script but come from the host.
    Expect({
        {L"return kzvsx_rv_getstyle('t', 0, 1, 255, 2, 0)",
         L"text(font.height= -10 font.weight=700 font.italic=0 font.underline=0 font.strikethrough=0 font.charset=0 "
         L"font.pitch=2 font.family=32 font.face=\"Arial\" color=0 background.mode=1 background.color=536870912 "
         L"border=1) column(font.height= -8 font.weight=400 font.italic=0 font.underline=0 font.strikethrough=0 "
         L"font.charset=0 font.pitch=2 font.family=32 font.face=\"Tahoma\" color=255 background.mode=1 "
         L"background.color=536870912 border=2)"},
    });
    // The pitch is 2 for the "System" face whatever its byte says, else the byte's low bits when they are 0 to 2; the
    // family is the high bits when they are 0x10 to 0x50.
    struct FontCase {
        const wchar_t* face;
        unsigned char pitch;
        const wchar_t* reported;
    };
    // 0x31 has the low bits 1, but the face forces 2, and 0x30 is family 48; "system" in lower
    // case counts as the face too. 0x03 has the low bits 3, out of range, so the pitch is 0. 0x61
    // keeps pitch 1, but 0x60 lies above 0x50, so the family is 0. 0x50 is pitch 0 and family 80.
    for (const auto& [face, pitch, reported] : {FontCase{L"system", 0x31, L"font.pitch=2 font.family=48"},
                                                FontCase{L"Arial", 0x03, L"font.pitch=0 font.family=0"},
                                                FontCase{L"Arial", 0x61, L"font.pitch=1 font.family=0"},
                                                FontCase{L"Arial", 0x50, L"font.pitch=0 font.family=80"}}) {
        // Changed while connected: the server has to ask the host for the font on each call and
        // not keep the first answer.
        m_shell->ravelin->textFace = face;
        m_shell->ravelin->textPitch = pitch;
        const std::wstring style = m_session.Evaluate(L"return kzvsx_rv_getstyle('t', 0, 1, 255, 2, 1)", L"", kExports);
        // The cut ends at the first font.face, so only the text part is compared and the column's
        // font plays no role.
        EXPECT_EQ(style.substr(0, style.find(L" font.face")).substr(style.find(L"font.pitch")), reported)
            << ToUtf8(face) << " " << int(pitch);
    }

    // Without a host the font attributes are left out, while colours and borders, which come from
    // the script, remain. TearDown disconnects once more, so a second Disconnect has to be
    // accepted.
    m_server->Disconnect();
    Expect({
        {L"return kzvsx_rv_getstyle('t', 0, 1, 255, 2, 1)",
         L"text(color=0 background.mode=1 background.color=536870912 border=1) column(color=255 background.mode=1 "
         L"background.color=536870912 border=2)"},
    });
}

// The painter keeps the arguments of the data source that a wizard opens; a new object and the syntax made for a
// SELECT take them, unless a query's own arguments were saved since.
TEST_F(ScriptExports, TheDataSourceArgumentsReachTheNewObjectAndItsSyntax)
{
    UseProfile(SampleDatabaseCopy(m_folder));
    Connect();
    // Creates an object without arguments of its own and returns the last value the host received.
    // That is the place added for the kept arguments, so the result is exactly what the painter
    // holds at that moment, or an empty text when it holds none.
    const auto createdArguments = [&] {
        EXPECT_EQ(m_session.Evaluate(L"string n[] = {'name'}, v[] = {'d_new'}\nreturn kzvsx_create_rv(n, v, 0)", L"",
                                     kExports),
                  L"0");
        return m_shell->ravelin->createdValues.empty() ? std::wstring() : m_shell->ravelin->createdValues.back();
    };
    // Cuts the first argument out of the syntax. The search for the closing bracket starts 24
    // characters after "arguments=" begins; for ("dept", number) it stands at offset 26, so 27
    // characters are returned. A shorter name or type could put the bracket before that start. The
    // leading e must have become empty, or the result would begin with x.
    constexpr wchar_t kSyntaxArguments[] =
        L"string e = 'x', s\ns = kzvsx_getrvsyntax('select emp_id from employee where dept_id = :dept', 'Grid', e)\n"
        L"return e + Mid(s, Pos(s, 'arguments='), Pos(s, ')', Pos(s, 'arguments=') + 24) - Pos(s, 'arguments=') + 1)";

    // The groups differ in spacing and case on purpose, and the third has a type that is not
    // known.
    Expect({{L"return kzvsx_init_opendatasource(' ARG(NAME = \"dept\" TYPE = number) arg(name=\"who\" "
             L"type=StringList) ARG(NAME = \"at\" TYPE = moment)')",
             L"1"}});
    // The arguments come back in one form: keywords in capitals, spaces around the equals sign,
    // types in lower case. The unknown type "moment" leaves its place empty, but the argument
    // itself is kept.
    EXPECT_EQ(createdArguments(),
              L" ARG(NAME = \"dept\" TYPE = number) ARG(NAME = \"who\" TYPE = stringlist) ARG(NAME = \"at\" TYPE = )");

    // Each opening replaces the arguments of the one before, so "who" and "at" are gone from the
    // syntax.
    Expect({
        {L"return kzvsx_init_opendatasource(' ARG(NAME = \"dept\" TYPE = number)')", L"1"},
        {kSyntaxArguments, L"arguments=((\"dept\", number)"},
        // A retrieval's values are passed over, and what follows the groups is not read.
        {L"return kzvsx_init_opendatasource(' ARG(NAME = \"dept\" TYPE = number VALUE = 100) ARG(NAME = \"who\" "
         L"TYPE = string VALUE = \"Smith ~~\" Jones\") ) ORDER(NAME=\"x\")')",
         L"1"},
    });
    // Name and type survive without the values, and the quote inside the second value did not end
    // it early.
    EXPECT_EQ(createdArguments(), L" ARG(NAME = \"dept\" TYPE = number) ARG(NAME = \"who\" TYPE = string)");
    Expect({
        // A text that holds a group it cannot read leaves no arguments.
        {L"return kzvsx_init_opendatasource(' ARG(NAME = \"dept\" TYPE = number) ARG(NAME = \"x\"')", L"-1"},
    });
    // Not even "dept", which was readable, is kept, nor are the arguments of the previous opening.
    EXPECT_EQ(createdArguments(), L"");

    // A saved query's arguments are handed to the painter before it makes the syntax; opening a data source
    // forgets them.
    Expect({
        {L"return Len(kzvsx_rv_query2kzselect('q_staff', 'orders.kzl')) > 0", L"true"},
        {L"return kzvsx_init_opendatasource('')", L"1"},
        {L"return Len(kzvsx_rv_query2kzselect('q_staff', 'orders.kzl')) > 0", L"true"},
        {kSyntaxArguments, L"arguments=((\"dept\", number)"},
        {L"return kzvsx_init_opendatasource('')", L"1"},
    });
    // The last opening cleared both stores: the query's saved arguments and those already handed
    // to the painter for the syntax.
    EXPECT_EQ(createdArguments(), L"");

    // A failure gives a null syntax and a text in e. For the unknown table only the length of that
    // text is checked, since its wording comes from the database. In the success case e is emptied
    // again, and emp_id_t is the label that belongs to the column emp_id.
    Expect({
        {L"string e\nreturn String(IsNull(kzvsx_getrvsyntax('select emp_id from employee', 'pie', e))) + e",
         L"trueThe style \"pie\" is not known."},
        {L"string e\nreturn String(IsNull(kzvsx_getrvsyntax('', 'grid', e))) + e",
         L"trueThere is no SELECT to make the object of."},
        {L"string e\nreturn String(IsNull(kzvsx_getrvsyntax('select nothing from nowhere', 'tabular', e))) + "
         L"String(Len(e) > 0)",
         L"truetrue"},
        {L"string e = 'x', s\ns = kzvsx_getrvsyntax('select emp_id, last_name from employee', 'freeform', e)\n"
         L"return e + String(Pos(s, 'text(band=detail name=emp_id_t') > 0) + String(Pos(s, 'name=last_name') > 0)",
         L"truetrue"},
    });
}

// Answers every message box of the process from a second thread, noting each one's caption and text, until a box
// with `lastCaption` has been answered.
class MessageBoxes {
public:
    // The thread starts while the object is still being built and uses `seen` and `m_stop` at
    // once. That works because both are declared before `m_thread` and so are ready by then.
    explicit MessageBoxes(std::wstring lastCaption)
        : m_thread([this, lastCaption = std::move(lastCaption)] {
              // After 30 seconds the thread gives up, so a box that never appears or never closes
              // cannot hang it.
              const DWORD until = GetTickCount() + 30000;
              while (GetTickCount() < until && !m_stop) {
                  HWND box = FindWindowW(L"#32770", nullptr);
                  DWORD process = 0;
                  if (box)
                      GetWindowThreadProcessId(box, &process);
                  // The dialog class is common to all programs, so a box of another process, or
                  // one not yet visible, is left alone and looked for again 50 ms later.
                  if (!box || process != GetCurrentProcessId() || !IsWindowVisible(box)) {
                      Sleep(50);
                      continue;
                  }
                  wchar_t caption[128] = L"", text[512] = L"";
                  GetWindowTextW(box, caption, 128);
                  // A message box's text is its static with the id 0xFFFF.
                  GetDlgItemTextW(box, 0xFFFF, text, 512);
                  // The vector has no lock: while the thread runs, it alone may touch it.
                  seen.push_back(std::wstring(caption) + L": " + text);
                  // Posted and not sent, so this thread does not wait inside the box's own
                  // handling of the click.
                  PostMessageW(box, WM_COMMAND, IDOK, 0);
                  // Waits until the box is gone; otherwise the next search could find it again and
                  // note it twice.
                  while (IsWindow(box) && GetTickCount() < until)
                      Sleep(50);
                  if (lastCaption == caption)
                      return;
              }
          })
    {
    }
    ~MessageBoxes() { Finish(); }
    // Stops the search and waits for the thread. A second call does nothing more, since a joined
    // thread is no longer joinable; so the destructor may follow an explicit call.
    void Finish()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // To be read only after Finish, when the thread has ended.
    std::vector<std::wstring> seen;

private:
    std::atomic<bool> m_stop = false;
    // Has to stay the last member, so that everything the thread uses exists before it starts.
    std::thread m_thread;
};

// Without the database the two wizard calls that need it say so in their own box and set no result.
TEST_F(ScriptExports, AFailedSignOnSaysSoAndSetsNoResult)
{
    // A driver that does not exist makes the sign-on fail without any database being touched.
    UseProfile(L"Driver=No such driver;Database=C:\\nowhere.db;PWD=none");
    Connect();
    for (const wchar_t* script : {L"return IsNull(kzvsx_rv_query2kzselect('q_staff', 'orders.kzl'))",
                                  L"return IsNull(kzvsx_sql_select('select emp_id from employee'))"}) {
        // Declared outside the block, so that both outlive the helper and can be checked after its
        // thread has ended.
        std::vector<std::wstring> seen;
        std::wstring result;
        {
            // Must be listening before the script runs: the box holds up Evaluate until somebody
            // answers it.
            MessageBoxes boxes(L"Ravelin Wizard");
            result = m_session.Evaluate(script, L"", kExports);
            boxes.Finish();
            seen = boxes.seen;
        }
        EXPECT_EQ(result, L"true") << ToUtf8(script);
        // Ends the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(seen.empty()) << ToUtf8(script);
        // Other boxes may come first; only the last one has to be the wizard's own.
        EXPECT_EQ(seen.back(), L"Ravelin Wizard: Error connecting to the database.") << ToUtf8(script);
    }
    // No object was created in the host by either failed call.
    EXPECT_TRUE(m_shell->ravelin->createdNames.empty());
}

} // namespace
} // namespace kz::test
