/*
 * Asks the login manager for its client; without a manager, null.
 */
#include "login/zor_payment.h"

#include "login/zor_centerloginmgr.h"

IPayment* SGetCenterPayment() {
    SCenterLoginMgr* mgr = SGetCenterLoginMgr();
    return mgr != nullptr ? mgr->GetPayment() : nullptr;
}
