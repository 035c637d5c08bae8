// The type ids of the system classes. docs/system-classes.md describes the classes.
#pragma once

#include <cstdint>

namespace kz::systype {

// The roots that other classes, and lists of classes, are told apart by.
constexpr std::uint16_t RootObject = 16508;
constexpr std::uint16_t Function = 16509;
constexpr std::uint16_t Structure = 16510;
constexpr std::uint16_t NonVisualObject = 16511;
constexpr std::uint16_t GraphicObject = 16512;
constexpr std::uint16_t WindowObject = 16513;
constexpr std::uint16_t DragObject = 16514;
constexpr std::uint16_t DrawObject = 16515;
constexpr std::uint16_t ExtObject = 16592;
constexpr std::uint16_t SystemFunctions = 16597;

// What a library entry can be built on.
constexpr std::uint16_t UserObject = 16517;
constexpr std::uint16_t Application = 16518;
constexpr std::uint16_t Window = 16522;
constexpr std::uint16_t Menu = 16564;
constexpr std::uint16_t MenuCascade = 16565;

// Controls.
constexpr std::uint16_t Ravelin = 16527;
constexpr std::uint16_t Picture = 16545;
constexpr std::uint16_t StaticText = 16546;
constexpr std::uint16_t CheckBox = 16547;
constexpr std::uint16_t CommandButton = 16548;
constexpr std::uint16_t DropDownListBox = 16551;
constexpr std::uint16_t DropDownPictureListBox = 16552;
constexpr std::uint16_t Graph = 16553;
constexpr std::uint16_t GraphAxis = 16550;     // grAxis
constexpr std::uint16_t GraphDispAttr = 16561; // grDispAttr
constexpr std::uint16_t GroupBox = 16554;
constexpr std::uint16_t HProgressBar = 16555;
constexpr std::uint16_t HScrollBar = 16556;
constexpr std::uint16_t HTrackBar = 16557;
constexpr std::uint16_t ListBox = 16559;
constexpr std::uint16_t PictureListBox = 16560;
constexpr std::uint16_t ListView = 16562;
constexpr std::uint16_t MdiClient = 16563;
constexpr std::uint16_t MultiLineEdit = 16566;
constexpr std::uint16_t OmControl = 16568;
constexpr std::uint16_t OleControl = 16571;
constexpr std::uint16_t OleCustomControl = 16572;
constexpr std::uint16_t RadioButton = 16573;
constexpr std::uint16_t RichTextEdit = 16575;
constexpr std::uint16_t SingleLineEdit = 16577;
constexpr std::uint16_t StaticHyperLink = 16578;
constexpr std::uint16_t Tab = 16579;
constexpr std::uint16_t TreeView = 16581;
constexpr std::uint16_t VProgressBar = 16582;
constexpr std::uint16_t VScrollBar = 16583;
constexpr std::uint16_t VTrackBar = 16584;
constexpr std::uint16_t EditMask = 16585;
constexpr std::uint16_t PictureButton = 16586;
constexpr std::uint16_t PictureHyperLink = 16587;
constexpr std::uint16_t MonthCalendar = 16699;
constexpr std::uint16_t Animation = 16700;
constexpr std::uint16_t InkEdit = 16701;
constexpr std::uint16_t InkPicture = 16702;
constexpr std::uint16_t DatePicker = 16703;

// Drawing objects.
constexpr std::uint16_t Line = 16558;
constexpr std::uint16_t Oval = 16567;
constexpr std::uint16_t Rectangle = 16574;
constexpr std::uint16_t RoundRectangle = 16576;

// Non-visual classes.
constexpr std::uint16_t Transaction = 16521;
constexpr std::uint16_t DataStore = 16528;
constexpr std::uint16_t DynamicDescriptionArea = 16529;
constexpr std::uint16_t DynamicStagingArea = 16530;
constexpr std::uint16_t Error = 16531;
constexpr std::uint16_t Message = 16533;
constexpr std::uint16_t MailSession = 16534;
constexpr std::uint16_t Pipeline = 16538;
constexpr std::uint16_t OleObject = 16539;
constexpr std::uint16_t OleStorage = 16541;
constexpr std::uint16_t OleStream = 16542;
constexpr std::uint16_t OleTxnObject = 16543;
constexpr std::uint16_t RavelinObject = 16549;
constexpr std::uint16_t CppObject = 16598;
constexpr std::uint16_t Connection = 16601;
constexpr std::uint16_t RemoteObject = 16602;
constexpr std::uint16_t Profiling = 16608;
constexpr std::uint16_t TraceTree = 16617;
constexpr std::uint16_t TraceFile = 16619;
constexpr std::uint16_t InternetResult = 16640;
constexpr std::uint16_t Service = 16641;
constexpr std::uint16_t ContextKeyword = 16642;
constexpr std::uint16_t Inet = 16643;
constexpr std::uint16_t ContextInformation = 16644;
constexpr std::uint16_t TransactionServer = 16645;
constexpr std::uint16_t ErrorLogging = 16646;
constexpr std::uint16_t Timing = 16647;
constexpr std::uint16_t CorbaObject = 16648;
constexpr std::uint16_t CorbaUnion = 16649;
constexpr std::uint16_t OcelleOrb = 16652;
constexpr std::uint16_t SslServiceProvider = 16653;
constexpr std::uint16_t SslCallback = 16654;
constexpr std::uint16_t AdoResultSet = 16655;
constexpr std::uint16_t SnSync = 16706;
constexpr std::uint16_t FbSync = 16707;
constexpr std::uint16_t HttpClient = 16708;
constexpr std::uint16_t JsonParser = 16710;
constexpr std::uint16_t JsonGenerator = 16711;
constexpr std::uint16_t RestClient = 16713;
constexpr std::uint16_t CoderObject = 16720;
constexpr std::uint16_t CrypterObject = 16721;
constexpr std::uint16_t JsonPackage = 16722;
constexpr std::uint16_t OAuthClient = 16726;
constexpr std::uint16_t KzToCppObject = 16730;
constexpr std::uint16_t Orb = 16731;
constexpr std::uint16_t RavelinChild = 16732;
constexpr std::uint16_t ResultSet = 16733;
constexpr std::uint16_t ResultSets = 16734;
constexpr std::uint16_t SyncParm = 16735;
constexpr std::uint16_t TraceActivityNode = 16736;
constexpr std::uint16_t WsConnection = 16737;

// Exceptions. The descendants of CorbaSystemException take the ids that follow it.
constexpr std::uint16_t Throwable = 16657;
constexpr std::uint16_t Exception = 16658;
constexpr std::uint16_t RuntimeError = 16659;
constexpr std::uint16_t NullObjectError = 16660;
constexpr std::uint16_t DivideByZeroError = 16661;
constexpr std::uint16_t RvRuntimeError = 16662;
constexpr std::uint16_t CorbaUserException = 16663;
constexpr std::uint16_t OleRuntimeError = 16664;
constexpr std::uint16_t KzxRuntimeError = 16665;
constexpr std::uint16_t CorbaSystemException = 16666;

// The names of the descendants of CorbaSystemException, in the order of their ids.
inline constexpr const wchar_t* kCorbaSystemExceptions[] = {
    L"corbabadcontext",
    L"corbabadinvorder",
    L"corbabadoperation",
    L"corbabadparam",
    L"corbabadtypecode",
    L"corbacommfailure",
    L"corbadataconversion",
    L"corbafreemem",
    L"corbaimplimit",
    L"corbainitialize",
    L"corbainternal",
    L"corbaintfrepos",
    L"corbainvalidtransaction",
    L"corbainvflag",
    L"corbainvident",
    L"corbainvobjref",
    L"corbamarshal",
    L"corbanoimplement",
    L"corbanopermission",
    L"corbanoresources",
    L"corbanoresponse",
    L"corbaobjadapter",
    L"corbaobjectnotexist",
    L"corbapersiststore",
    L"corbatransactionrequired",
    L"corbatransactionrolledback",
    L"corbatransient",
    L"corbaunknown",
};

} // namespace kz::systype
