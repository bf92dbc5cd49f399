/*
 * Holds the player's current sign-up project with its start time, and passes a player's going
 * offline on to the sign-up managers.
 */
#include "center/zor_cplayersignuper.h"

#include "center/zor_centersignupmgr.h"
#include "center/zor_signupcall.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_time.h"

void SCPlayerSignuper::Init(SCPlayer* owner) {
    m_Owner = owner;
    m_SignupTime = 0;
    m_Project = 0;
    ClearParam();
    m_Remote = 0;
}

void SCPlayerSignuper::Unit() {
    m_Owner = nullptr;
    m_Project = 0;
    m_Remote = 0;
}

void SCPlayerSignuper::Signup(uint32_t project) {
    m_Project = project;
    if (project != 0) m_SignupTime = SGetMilliSecondes();
}

void SCPlayerSignuper::Quit() {
    m_Project = 0;
    ClearParam();
    m_SignupTime = 0;
}

uint32_t SCPlayerSignuper::GetCurSignupWaitTime() const {
    // Zero start time means not waiting; a start at 5000 read at 8000 gives 3000.
    return m_SignupTime != 0 ? SGetMilliSecondes() - m_SignupTime : 0;
}

void SCPlayerSignuper::PassiveQuit() {
    if (m_Owner == nullptr) return;
    // Nonzero m_Remote adds a call to the parent, by role name; the local manager is told either
    // way.
    if (m_Remote != 0)
        SCrossCallParent<signupcall::kRoom>("CCrossSignupMgr:OnPlayerOffline", m_Owner->GetRoleName());
    if (SCenterSignupMgr* mgr = SGetCenterSignupMgr()) mgr->OnPlayerOffline(m_Owner);
}
