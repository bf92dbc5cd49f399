// IZorath: the root of every service interface of the server.
// Services are made by SCreate... factories and handed out as interface pointers;
// their lifetime follows AddRef/Release: the Release that drops the last reference
// destroys the object. The destructor is protected and not virtual, so that no one
// deletes a service through an interface pointer and the interfaces' virtual slots are
// exactly their members in order, as an outside host built against them calls them.
// Thread safety is stated by each service.
#pragma once

#include <cstdint>

class IZorath {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t GetRef() = 0;

protected:
    ~IZorath() = default;
};
