#pragma once

// How a statement's rows are to be delivered as XML: the options object that the data layer answers request 367
// with (request_codes.h). Its options travel as the statement's options clause, a text that it reads and writes:
//
//     for xml root='rows' row='row' columns=elements schema=no
//
// root='name' or root=no (no root element), row='name', columns=elements or attributes, schema=yes or no. An empty
// text delivers no XML. A clause it cannot read is kept as it stands until the user changes an option.

#include "kz/base.h"

namespace kz {

struct IKZ_PropertyItem;
struct IKZ_String;

struct IKZ_DBXmlOptions : IUnknown {
    // The options of a clause, or the defaults for an empty or null text. With `forXml` an empty text delivers XML
    // with the defaults. Fills the rows of the property list control that the request named.
    virtual HRESULT KZ_CALL Load(IKZ_String* options, BOOL forXml) = 0;
    // The clause of the current options; empty when no XML is delivered.
    virtual HRESULT KZ_CALL GetOptions(IKZ_String** options) = 0;
    // A row of the control was changed. A value that no option can take leaves the option, shows it again and
    // answers S_FALSE with the reason in `refusal` (which may be null).
    virtual HRESULT KZ_CALL ApplyChange(IKZ_PropertyItem* item, IKZ_String** refusal) = 0;
};
KZ_INTERFACE_ID(IKZ_DBXmlOptions, "{2158515F-5598-4E6A-909D-317793B2C60D}")

} // namespace kz
