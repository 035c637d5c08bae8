#pragma once

// Work that is done while the message queue is empty.

#include "kz/base.h"

namespace kz {

struct IKZ_IdleRequest : IUnknown {
    // `count` is the number of idle steps since the last message. S_FALSE asks for another step.
    virtual HRESULT KZ_CALL OnIdle(UINT count) = 0;
};
KZ_INTERFACE_ID(IKZ_IdleRequest, "{00E541B2-AF00-11D1-BB3E-000086095DDA}")

struct IKZ_IdleService : IUnknown {
    virtual HRESULT KZ_CALL Subscribe(IKZ_IdleRequest* request) = 0;
    virtual HRESULT KZ_CALL Unsubscribe(IKZ_IdleRequest* request) = 0;
    virtual HRESULT KZ_CALL UnsubscribeAll() = 0;
    // One step for every request. Fails when none of them wants another.
    virtual HRESULT KZ_CALL DoIdle(UINT count) = 0;
};
KZ_INTERFACE_ID(IKZ_IdleService, "{00E541B1-AF00-11D1-BB3E-000086095DDA}")

KZ_API HRESULT dev_CreateIdleService(IKZ_IdleService** service);

} // namespace kz
