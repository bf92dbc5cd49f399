// SWPlayerInstance: the instance state of a world player, a facet of its player record held by
// value; it keeps its owner's pool slot (SPlayerFacet). It asks the center which copy of an
// instance map the player should enter and moves him there when the answer comes (one request
// at a time; one left unanswered for 30 s expires), reports the copies he enters and those the
// center should forget, moves him out of an instance whose entry conditions he no longer
// meets, and keeps the two experience bonus percentages that premium benefits raise.
// Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerInstance : public SPlayerFacet {
public:
    // An unanswered request is dropped after this many seconds.
    static constexpr uint32_t kEnterPendingSeconds = 30;
    // A player who no longer meets his instance's conditions leaves it after this long.
    static constexpr int32_t kCondLeaveDelayMs = 30000;
    // The entry conditions NotifyInstanceCondChged checks: the template's team requirement.
    static constexpr uint32_t kCondMask = 9;

    // A new owner starts without bonuses and without a pending entry.
    void Init(int32_t playerIndex);
    // The 10 Hz step of the player pass: an unanswered request expires.
    void TimeTrigger10FPS();
    // The length of a hit combo that ended.
    void OnClearHit(int32_t) {}
    // A skill's damage hit the player in a gaming instance.
    void OnDamaged() {}
    // The honors of the player's hits in a gaming instance, which add to its score.
    void OnHurtAtk() {}
    void OnHel(int32_t) {}
    void OnBreak() {}
    void OnBreaked() {}
    void OnExplode() {}
    void OnProtKeep() {}
    void OnFinalKill() {}
    void OnMultiKill(int32_t) {}
    void OnImeKill() {}
    void OnRolback() {}

    // Asks the center for the copy of the template's instance map at level lv the player should
    // enter (creating one when create is set); the revive row (0: the template's entry row) and
    // transParam are kept for the move. The creation values are val0..3 with ownValues set, else
    // the current map's data slots. 1 when the request went out; 0 while another is pending,
    // when the player may not enter or the request could not be sent.
    int32_t EnterInstance(uint32_t templateId, int32_t lv, int32_t mode, uint32_t create,
                          uint32_t reviveId = 0, uint32_t transParam = 0, uint32_t ownValues = 0,
                          int32_t val0 = 0, int32_t val1 = 0, int32_t val2 = 0, int32_t val3 = 0);
    // Sends ReqInstanceID; false when it could not be queued.
    bool ReqInstanceId(uint32_t templateId, int32_t lv, int32_t mode, uint32_t create, int32_t curMapIdx,
                       uint32_t ownValues, int32_t val0, int32_t val1, int32_t val2, int32_t val3) const;
    // The center's answer to the pending request (0: no copy); without one it is ignored.
    void ProcessCenterInstanceID(uint32_t templateId, uint32_t instanceId);
    // Moves the player into a registered copy at a revive row of its template; 1 when the move
    // started. mode is the check mask of the arrival check.
    int32_t DoEnterIntanceByID(uint32_t templateId, uint32_t instanceId, int32_t lv, int32_t mode,
                               uint32_t reviveId, uint32_t transParam);
    // The center keeps (ReqRecordInstance) or forgets (ResetInstance) the player's copy.
    void ReqRecordInstance(uint32_t templateId, uint32_t instanceId) const;
    void ReqResetInstance(uint32_t templateId) const;
    // The player's level, team or league changed: on an instance whose team requirement he no
    // longer meets he is moved to his revive position 30 s later.
    void NotifyInstanceCondChged();

    bool IsEnterPending() const { return m_EnterPending != 0; }

    // Experience bonus percentage i (0 or 1); other indexes read 0 and change nothing.
    static constexpr int32_t kExpPNum = 2;
    int32_t GetExpP(int32_t i) const { return i >= 0 && i < kExpPNum ? m_ExpP[i] : 0; }
    void ModExpP(int32_t i, int32_t delta) {
        if (i >= 0 && i < kExpPNum) m_ExpP[i] += delta;
    }

private:
    // Drops a request the center has not answered within kEnterPendingSeconds.
    void ExpirePending();

    int32_t m_ExpP[kExpPNum] = {};
    int32_t m_EnterPending = 0;
    uint32_t m_EnterTime = 0;  // Unix seconds when the pending request was sent
    uint32_t m_EnterRevive = 0;
    int32_t m_EnterLv = 0;
    int32_t m_EnterMode = 0;
    uint32_t m_EnterTransParam = 0;
};
