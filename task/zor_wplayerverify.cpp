/*
 * Holds at most one open picture challenge for a player, with a nonzero m_Tries marking it open.
 * SendVerificationToClient stores the tries and continuation, then RspShowVerify picks a random
 * picture and keeps its codes. RspVerification compares the answer with those codes, and Finish
 * settles the outcome and clears the state.
 */
#include "task/zor_wplayerverify.h"

#include <cstring>

#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerexp.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcore.h"
#include "task/zor_playertask.h"
#include "task/zor_worldverifymgr.h"

void SWPlayerVerify::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    for (uint32_t& code : m_Expected) code = 0;
    // Starting the interval here also refuses a show in the first second after Init.
    m_LastOp = SGetMilliSecondes();
    ClearVerifyData();
}

void SWPlayerVerify::Unit() {
    ClearVerifyData();
    SPlayerFacet::Unit();
}

SPlayer* SWPlayerVerify::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// m_LastOp is left alone, so closing a challenge does not shorten the wait for the next one.
void SWPlayerVerify::ClearVerifyData() {
    m_Tries = 0;
    m_Text[0] = '\0';
    m_Mode = kModeRun;
}

bool SWPlayerVerify::ChkOpTime() {
    const uint32_t now = SGetMilliSecondes();
    // Unsigned subtraction stays right when the millisecond counter wraps. A gap of exactly 1000
    // is still refused, 1001 passes.
    if (now - m_LastOp <= kOpIntervalMs) return false;
    m_LastOp = now;
    return true;
}

void SWPlayerVerify::SendVerificationToClient(int32_t tries, const char* text, uint32_t mode) {
    // ChkOpTime comes last because it restarts the interval when it passes; a request refused for
    // another reason must not do that.
    if (Player() == nullptr || IsVerified() != 0 || m_Tries != 0 || !ChkOpTime()) return;
    m_Tries = tries;
    std::strncpy(m_Text, text != nullptr ? text : "", kTextMax);
    m_Text[kTextMax] = '\0';
    m_Mode = mode;
    RspShowVerify();
}

void SWPlayerVerify::RspShowVerify() {
    const SWorldVerifyMgr* pictures = SGetWorldVerifyMgr();
    const uint32_t count = pictures != nullptr ? pictures->GetBmpNum() : 0;
    const SVerifyBmpInfo* bmp =
        count != 0 ? pictures->GetVerifyBmpInfo(uint32_t(SLogicRand(int32_t(count)))) : nullptr;
    if (bmp == nullptr) {
        // Without a picture the challenge must end, or the nonzero m_Tries would block later ones.
        ClearVerifyData();
        return;
    }
    // Overwrites the codes of the picture before, so only the latest one can be answered; the
    // tries left stay as they are.
    std::memcpy(m_Expected, bmp->codes, sizeof m_Expected);
    uint8_t msg[quizproto::kClientBmpLen];
    if (SWriteVerifyBmp(msg, sizeof msg, m_Tries, *bmp) != 0)
        SSendMsgToPlayer(m_PlayerIndex, msg, sizeof msg, 1);
}

void SWPlayerVerify::RspChgBmp() {
    if (ChkOpTime()) RspShowVerify();
}

void SWPlayerVerify::RspClose() {
    ClearVerifyData();
}

void SWPlayerVerify::RspVerification(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3) {
    SPlayer* player = Player();
    if (m_Tries <= 0 || player == nullptr) return;
    const uint32_t answer[kCodeNum] = {c0, c1, c2, c3};
    if (std::memcmp(answer, m_Expected, sizeof answer) == 0) {
        ChgVerified(1);
        // Widened to 64 bits before multiplying. With awards 100 and 2000, level 50 gives 3000 and
        // level 10 gives -1000, so nothing.
        const int64_t exp = int64_t(player->GetLevel()) * SPlayerCommonVar(kPlayerCommonVerifyAward0) -
                            SPlayerCommonVar(kPlayerCommonVerifyAward1);
        // A reward below 0 would take experience away: it gives none.
        if (const int32_t amount = int32_t(exp); amount > 0)
            player->GetExp().AddExp(amount, kExpReasonVerify, 0, 1);
        Finish(1, m_Tries);
        return;
    }
    // From 2 tries, the first wrong answer leaves 1 and keeps the same picture; the second reaches
    // 0 and finishes.
    if (--m_Tries > 0) {
        SSendClientCall(m_PlayerIndex, "VeriRes", uint32_t(0), m_Tries, "");
        return;
    }
    Finish(0, 0);
}

void SWPlayerVerify::Finish(uint32_t right, int32_t tries) {
    const char* text = "";
    if (m_Mode == kModeRun) {
        if (IScriptEnv* env = SGetScriptEnv(); env != nullptr && m_Text[0] != '\0') env->DoString(m_Text);
    } else {
        text = m_Text;
    }
    SSendClientCall(m_PlayerIndex, "VeriRes", right, tries, text);
    ClearVerifyData();
}

int32_t SWPlayerVerify::IsVerified() const {
    SPlayer* player = Player();
    return player != nullptr && player->GetTask().GetTaskValBit(kTaskValVerified, kVerifiedBit) ? 1 : 0;
}

void SWPlayerVerify::ChgVerified(uint32_t verified) {
    if (SPlayer* player = Player())
        player->GetTask().ChgTaskValBit(kTaskValVerified, kVerifiedBit, verified != 0 ? 1 : 0);
}
