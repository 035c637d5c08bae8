#pragma once

// The request codes of the transaction record (request.h). A driver answers what it serves; a request it cannot
// serve answers error::Failed with a message. Codes that only answer a constant are capability questions of the
// layer: the driver's answer is the capability's value.

namespace kz::db::req {

// Transactions and connections
constexpr int Commit = 1;
constexpr int UseDatabase = 3; // databaseName and lockText of the record
constexpr int Disconnect = 4;
constexpr int ExecuteImmediate = 5; // statementText
constexpr int Rollback = 6;
constexpr int Connect = 35;
constexpr int BeginTransaction = 58;
constexpr int ConnectWithPrompt = 67;
constexpr int Cancel = 71;             // cancel or close the pending command
constexpr int AttachConnection = 116;  // share the connection of the record in data
constexpr int ReapplyParameters = 170; // dbParmText read again
constexpr int CurrentUser = 171;       // into userName
constexpr int CurrentUserAgain = 268;
constexpr int IsConnectionLost = 294; // data3 a native error number; the ODBC driver asks its connection
constexpr int InsideServer = 296;

// Statements
constexpr int Prepare = 21;
constexpr int DescribeResult = 22; // into columnList; argument nonzero keeps the command for fetching
constexpr int FetchNext = 23;
constexpr int BindColumns = 25;
constexpr int RowsAffected = 38;
constexpr int DateTimeLiteral = 49;
constexpr int ClearError = 52;
constexpr int ResultColumnCount = 53;
constexpr int SelectInfo = 54;
constexpr int BindSelectBuffer = 55;
constexpr int FetchSelectBuffer = 56;
constexpr int SelectResultSet = 75;
constexpr int FormatsOnly = 76;
constexpr int ExecuteImmediateAgain = 88;
constexpr int NextResultSet = 96;
constexpr int ShowPlan = 98;
constexpr int LastTimestamp = 99;
constexpr int ReadBlob = 120;
constexpr int WriteBlob = 121;
constexpr int StatementByCursor = 224;
constexpr int Trace = 241; // data: a text for the trace; keeps the previous outcome
constexpr int PrepareWithParameters = 243;
constexpr int BindParameters = 244; // data: item list of tagDBBindParam
constexpr int ExecutePrepared = 245;
constexpr int ClosePrepared = 246; // keeps the previous outcome
constexpr int NotRouted = 247;
constexpr int RemoteProcedureCall = 248;
constexpr int LastIdentity = 276;
constexpr int ServerDateTime = 366;
constexpr int TextResult = 373;
constexpr int BinaryText = 379;

// Catalog
constexpr int ListTables = 7;       // item list of tagDBTableInfo
constexpr int ListTablesByName = 8; // statementText "name" or "owner.name"; ownerName
constexpr int Columns = 9;          // data: tagDBTableInfo; item list of tagDBColumnInfo
constexpr int Indexes = 10;         // data: tagDBTableInfo; item list of tagDBIndexInfo
constexpr int TypeDeclaration = 14; // argument type code; data low word length, high word scale
constexpr int TypeFromNative = 15;
constexpr int TypeMaxLength = 17;
constexpr int CheckIdentifier = 19; // data: the text; errorCode 0 valid, 1 not
constexpr int DatabaseList = 20;
constexpr int AggregateFunctions = 28; // texts ended by an empty text
constexpr int ScalarFunctions = 29;
constexpr int ProcedureArguments = 30;
constexpr int RuntimeType = 37;
constexpr int TypeDefault = 39;
constexpr int IsAttributeTable = 42;
constexpr int EnsureAttributeTables = 43;
constexpr int WriteAttributes = 45;
constexpr int IsAttributeColumn = 47;
constexpr int ObjectId = 59; // statementText name; argument negative: object id, else the table id of a column id
constexpr int DeleteAttributes = 60;
constexpr int PrimaryKeyColumns = 61; // key column block
constexpr int ColumnAttributes = 64;
constexpr int TableWithAttributes = 70;
constexpr int ProcedureList = 73;
constexpr int ProcedureText = 74;
constexpr int OuterJoinText = 84;
constexpr int DisplayFormats = 89;
constexpr int ValidationRules = 90;
constexpr int CatalogOwner = 94;
constexpr int ViewText = 97;
constexpr int ReadAttributes = 107; // data: tagDBTableInfo with its columns
constexpr int TypeCount = 124;
constexpr int DeleteAttributesAgain = 150;
constexpr int TextLimit = 169;
constexpr int QuoteQualifiedName = 172;
constexpr int HasPrimaryKey = 182;
constexpr int OuterJoinSyntax = 183;
constexpr int ComputeKeywords = 184;
constexpr int LockKeywords = 185;
constexpr int PrimaryKey = 199;  // tagDBPrimaryKeyInfo
constexpr int ForeignKeys = 200; // item list of tagDBForeignKeyInfo
constexpr int OuterJoinSyntaxAgain = 207;
constexpr int EditStyles = 215;
constexpr int ParseConditions = 238; // data3 3 where, 4 having; item list of tagDBCondition
constexpr int DataTypes = 252;       // item list of tagDBTypeEntry
constexpr int ProcedureTriggers = 355;
constexpr int TriggerText = 356;
constexpr int DropTrigger = 353;
constexpr int WebServiceProcedures = 349;
// Foreign keys of other tables that refer to the table record in data: item list of tagDBForeignKeyInfo, each
// naming the referencing table at offset 390's record and its owner; the referenced table is the one asked about.
constexpr int ReferencingForeignKeys = 386;
// The connection's dialect into the tagDBDialect record in data (layer.h).
constexpr int Dialect = 387;

// Capabilities and dialect
constexpr int Capabilities = 249; // data: the capability record
constexpr int BlobColumnsAllowed = 192;
constexpr int DateTimeAllowed = 194;
constexpr int DisableBind = 223;
constexpr int StaticBind = 275;
constexpr int FormatArgsAsExp = 295;
constexpr int OwnerAlwaysWritten = 239;
constexpr int TakesFirst = 384;
constexpr int TakesTop = 385;

// Answered by the layer itself, whatever the driver.
constexpr int LoginText = 270;      // result: the connection's login text (DBMS, server, database, user), no password
constexpr int CheckStatement = 273; // statementText; errorCode nonzero with the database's message when wrong
constexpr int ProcedureAlias = 293;

// Administration
constexpr int AdminMenu = 72;
constexpr int CreateObjectEditor = 298;
constexpr int UserList = 300;
constexpr int DropUser = 301;
constexpr int GroupList = 304;
constexpr int DropGroup = 305;
constexpr int LoginList = 308;
constexpr int DropLogin = 309;
constexpr int TableSecurity = 314;
constexpr int CommandSecurity = 315;
constexpr int ChangeOwnPassword = 336; // data: the owner window of the password dialog

// Data sources with structured results
// data: an IKZ_PropertyControl for the options' rows, or null. result: an IKZ_DBXmlOptions (xml_options.h) with a
// reference for the caller; answered by the layer itself for every connected record.
constexpr int XmlOptions = 367;
constexpr int XmlResult = 374;
constexpr int XmlSchema = 375;

} // namespace kz::db::req
