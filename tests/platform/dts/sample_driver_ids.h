#pragma once

// The page of the sample database interface, which its resource script reads too.

#define kNetworkPage 9100
#define kPacketSize 9101
#define kKeepAlive 9102
#define kLock 9103
#define kAppName 9104
