#include "login/zor_payment.h"

IPayment* SGetCenterPayment() {
    return nullptr;
}
