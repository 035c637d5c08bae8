#pragma once

// The ids of prototype.rc.

#include "kz/base.h"

namespace kz {

namespace text {
constexpr TextId TooManyArguments = 26000;
constexpr TextId HidesGlobal = 50000;
constexpr TextId HidesProperty = 50001;
constexpr TextId HidesShared = 50002;
constexpr TextId RegenerateEventCallers = 50031;
constexpr TextId InvalidArgumentName = 50037;
constexpr TextId InvalidName = 50038;
constexpr TextId InvalidReturnType = 50039;
constexpr TextId InvalidArgumentType = 50040;
constexpr TextId DuplicateArgument = 50041;
constexpr TextId ReservedArgumentName = 50052;
constexpr TextId ReservedFunctionName = 50053;
constexpr TextId UnknownReturnType = 50054;
constexpr TextId UnknownArgumentType = 50060;
constexpr TextId RegenerateFunctionCallers = 50071;
constexpr TextId OverloadedByPassing = 50074;
constexpr TextId OverloadedByReturnType = 50075;
constexpr TextId ExistsInLibrary = 50078;
constexpr TextId ExistsInObject = 50079;
constexpr TextId DuplicateEvent = 51146;
constexpr TextId ExternalLabel = 51314;
constexpr TextId EventIdLabel = 51315;
constexpr TextId AccessChange = 51359;
constexpr TextId ReturnTypeChange = 51360;
constexpr TextId NameChange = 51361;
constexpr TextId PassByChange = 51362;
constexpr TextId ArgumentTypeChange = 51363;
constexpr TextId ArgumentNameChange = 51364;
constexpr TextId ExternalChange = 51365;
constexpr TextId EventIdChange = 51366;
constexpr TextId RowAddedChange = 51367;
constexpr TextId RowInsertedChange = 51368;
constexpr TextId RowDeletedChange = 51369;
constexpr TextId EventPrefix = 51370;
constexpr TextId FunctionPrefix = 51371;
constexpr TextId AccessLabel = 51389;
constexpr TextId ReturnTypeLabel = 51390;
constexpr TextId FunctionNameLabel = 51391;
constexpr TextId EventNameLabel = 51392;
constexpr TextId PassByLabel = 51393;
constexpr TextId ArgumentTypeLabel = 51394;
constexpr TextId ArgumentNameLabel = 51395;
constexpr TextId ArgumentNameTooLong = 51532;
constexpr TextId ThrowsLabel = 51560;
constexpr TextId NoException = 51561;
constexpr TextId InvalidExceptionName = 51562;
constexpr TextId ThrowsChange = 51563;
constexpr TextId DuplicateException = 51566;
constexpr TextId ReservedEventName = 51590;
constexpr TextId ExceptionMissing = 51593;
constexpr TextId ArgumentNameEmpty = 51662;

// The type names that the return type and argument type lists offer, in their order.
constexpr TextId TypeAdoresultset = 5101;
constexpr TextId TypeAnimation = 5102;
constexpr TextId TypeAny = 5103;
constexpr TextId TypeApplication = 5104;
constexpr TextId TypeBlob = 5105;
constexpr TextId TypeBoolean = 5106;
constexpr TextId TypeByte = 5107;
constexpr TextId TypeCharacter = 5108;
constexpr TextId TypeCheckbox = 5109;
constexpr TextId TypeCommandbutton = 5110;
constexpr TextId TypeConnection = 5111;
constexpr TextId TypeCorbaobject = 5112;
constexpr TextId TypeCorbaunion = 5113;
constexpr TextId TypeCplusplus = 5114;
constexpr TextId TypeDatastore = 5115;
constexpr TextId TypeRavelin = 5116;
constexpr TextId TypeDate = 5117;
constexpr TextId TypeDatepicker = 5118;
constexpr TextId TypeDatetime = 5119;
constexpr TextId TypeDecimal = 5120;
constexpr TextId TypeDouble = 5121;
constexpr TextId TypeDragobject = 5122;
constexpr TextId TypeDrawobject = 5123;
constexpr TextId TypeDropdownlistbox = 5124;
constexpr TextId TypeDropdownpicturelistbox = 5125;
constexpr TextId TypeRavelinchild = 5126;
constexpr TextId TypeDynamicdescriptionarea = 5127;
constexpr TextId TypeDynamicstagingarea = 5128;
constexpr TextId TypeEditmask = 5129;
constexpr TextId TypeError = 5130;
constexpr TextId TypeExtobject = 5131;
constexpr TextId TypeFunctionObject = 5132;
constexpr TextId TypeGraph = 5133;
constexpr TextId TypeGraphicobject = 5134;
constexpr TextId TypeGroupbox = 5135;
constexpr TextId TypeHprogressbar = 5136;
constexpr TextId TypeHscrollbar = 5137;
constexpr TextId TypeHtrackbar = 5138;
constexpr TextId TypeInkedit = 5139;
constexpr TextId TypeInkpicture = 5140;
constexpr TextId TypeInteger = 5141;
constexpr TextId TypeInternetresult = 5142;
constexpr TextId TypeLine = 5143;
constexpr TextId TypeListbox = 5144;
constexpr TextId TypeListview = 5145;
constexpr TextId TypeLong = 5146;
constexpr TextId TypeLonglong = 5147;
constexpr TextId TypeMailsession = 5148;
constexpr TextId TypeMenu = 5149;
constexpr TextId TypeSnsync = 5150;
constexpr TextId TypeMonthcalendar = 5151;
constexpr TextId TypeMultilineedit = 5152;
constexpr TextId TypeNonvisualobject = 5153;
constexpr TextId TypeOlecontrol = 5154;
constexpr TextId TypeOlecustomcontrol = 5155;
constexpr TextId TypeOlestorage = 5156;
constexpr TextId TypeOlestream = 5157;
constexpr TextId TypeOrb = 5158;
constexpr TextId TypeOval = 5159;
constexpr TextId TypeKztocppobject = 5160;
constexpr TextId TypePicture = 5161;
constexpr TextId TypePicturebutton = 5162;
constexpr TextId TypePicturelistbox = 5163;
constexpr TextId TypePipeline = 5164;
constexpr TextId TypeRootling = 5165;
constexpr TextId TypeRadiobutton = 5166;
constexpr TextId TypeReal = 5167;
constexpr TextId TypeRectangle = 5168;
constexpr TextId TypeRemoteobject = 5169;
constexpr TextId TypeResultset = 5170;
constexpr TextId TypeResultsets = 5171;
constexpr TextId TypeRichtextedit = 5172;
constexpr TextId TypeRoundrectangle = 5173;
constexpr TextId TypeService = 5174;
constexpr TextId TypeSinglelineedit = 5175;
constexpr TextId TypeSslcallback = 5176;
constexpr TextId TypeStatictext = 5177;
constexpr TextId TypeString = 5178;
constexpr TextId TypeStructure = 5179;
constexpr TextId TypeSyncparm = 5180;
constexpr TextId TypeTab = 5181;
constexpr TextId TypeThrowable = 5182;
constexpr TextId TypeTime = 5183;
constexpr TextId TypeTiming = 5184;
constexpr TextId TypeTraceactivitynode = 5185;
constexpr TextId TypeTransaction = 5186;
constexpr TextId TypeTreeview = 5187;
constexpr TextId TypeUnsignedinteger = 5188;
constexpr TextId TypeUnsignedlong = 5189;
constexpr TextId TypeFbsync = 5190;
constexpr TextId TypeUserobject = 5191;
constexpr TextId TypeVprogressbar = 5192;
constexpr TextId TypeVscrollbar = 5193;
constexpr TextId TypeVtrackbar = 5194;
constexpr TextId TypeWindow = 5195;
constexpr TextId TypeWindowobject = 5196;
constexpr TextId TypeWsconnection = 5197;
constexpr TextId TypeHttpclient = 5198;
constexpr TextId TypeJsonparser = 5199;
constexpr TextId TypeJsongenerator = 5200;
constexpr TextId TypeRestclient = 5201;
constexpr TextId TypeLongptr = 5202;
constexpr TextId TypeCoderobject = 5203;
constexpr TextId TypeCrypterobject = 5204;
constexpr TextId TypeJsonpackage = 5205;
constexpr TextId TypeOauthclient = 5206;
} // namespace text

// The context menus of the pane, in the object painters and in the function painter.
namespace prototype_menu {
constexpr UINT Object = 6208;
constexpr UINT FunctionPainter = 6210;
} // namespace prototype_menu

} // namespace kz
