// IZorath: the root of every service interface of the server.
// Services are made by SCreate... factories and handed out as interface pointers;
// their lifetime follows AddRef/Release. Thread safety is stated by each service.
#pragma once

#include <cstdint>

class IZorath {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual uint32_t GetRef() = 0;

protected:
    virtual ~IZorath() = default;
};
