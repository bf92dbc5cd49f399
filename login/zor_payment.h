// IPayment: the client of the payment and account platform, reached through the center's
// login manager. The center has no payment client: SGetCenterPayment gives none.
// Center core thread only.
#pragma once

#include <cstdint>

class IPayment {
public:
    // The platform's role-purchase-rank request; 0 when there is no link or it was not sent.
    virtual int32_t RolePurchaseRank(const char* account, uint32_t gameId, const char* roleName, int32_t a,
                                     int32_t b, uint32_t context) = 0;

protected:
    ~IPayment() = default;
};

// The login manager's payment client; null when the center has none.
IPayment* SGetCenterPayment();
