// SWPlayerInstance: the instance state of a world player, a facet of its player record held by
// value; it keeps its owner's pool slot (SPlayerFacet). It asks the center which copy of an
// instance map the player should enter and moves him there when the answer comes (one request
// at a time; one left unanswered for 30 s expires), reports the copies he enters and those the
// center should forget, moves him out of an instance whose entry conditions he no longer
// meets, and keeps the two experience bonus percentages that premium benefits raise. In a game
// instance it scores the player live, pays his experience and results at the game's end and
// runs his two gift rounds. Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "item/zor_itemtemplateid.h"
#include "map/zor_mapproto.h"
#include "player/zor_playerfacet.h"

class SNpc;

class SPlayer;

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
    // The 10 Hz step of the player pass: an unanswered request expires, a changed score percent
    // reaches the client and the extra gift round times out.
    void TimeTrigger10FPS();
    // ---- game scoring and results (zor_instancescore.cpp)
    // Score slots 0 and 1 collect points within 0..kSlotScoreMax; the total s0 + s1 + s2 - s3 is
    // kept within 0..kTotalScoreMax.
    static constexpr int32_t kScoreSlots = 4;
    static constexpr int32_t kSlotScoreMax = 1200;
    static constexpr int32_t kTotalScoreMax = 2400;
    static constexpr int32_t kScoreRankMax = 4;
    // Task value holding the begin time of the player's last game.
    static constexpr uint32_t kGameBeginTask = 40;

    // 1 while the player's body stands on a game instance whose game has not ended.
    int32_t NeedScoreChk() const;
    int32_t CalcTotalScore() const;
    int32_t GetScore(int32_t slot) const { return slot >= 0 && slot < kScoreSlots ? m_Score[slot] : 0; }
    // Slots outside 0..3 change nothing; a change moves the rank and percent along.
    void SetScore(int32_t slot, int32_t value);
    void ModScore(int32_t slot, int32_t delta);
    void SyncScoreRank();
    void SyncScorePercent();
    // The scoring events of combat; each does nothing while scoring is not active (kill and
    // death counts and the largest hit are kept regardless).
    void OnHurtAtk();
    void OnHel(int32_t amount);
    void OnProtKeep();
    void OnRolback();
    void OnFinalKill();
    void OnBreak();
    void OnBreaked();
    void OnMultiKill(int32_t victims);
    void OnImeKill();
    void OnExplode();
    void OnDamaged();
    void OnKilling(SNpc* victim);
    void OnKilled(SNpc* killer);
    // The length of a hit combo that ended: "PlayerEnv".CalcInstP turns it into points.
    void OnClearHit(int32_t hits);
    void OnAttackedTarget(int32_t hits);
    void OnSpecialNpcKilling(SNpc* victim);
    // A game, battle or activity of the map begins: counters and gift cleared, the scores set to
    // the middle of rank 1.
    void OnGameStart();
    // The game ends; finished 1 (a game instance) pays experience, sends the results and opens
    // the gift round, 0 (a battle) only grants the end achievement and reports the ranking.
    void OnGameEnd(uint32_t finished);
    void SendSelfResult(int32_t score0, int32_t score1, int32_t hurtCnt, int32_t seconds);
    void SendGameResult(uint32_t roleId, uint32_t baseExp, uint32_t exp, int32_t rank, int32_t total,
                        int32_t rankBonus, int32_t teamBonus, int32_t marriageBonus, int32_t bonus0,
                        int32_t bonus1);
    void SendSpecialResult();
    // Experience a finished game pays before the dead player's share and the marriage bonus:
    // the rank's bonus R over base B, the level factor of recommended level N against level L
    // with factor K, the team share and the two bonus percentages; 64-bit products clamped to
    // 0..INT32_MAX.
    struct SGameExpArgs {
        int32_t recommend = 1, baseExp = 0, level = 1, lvFactor = 0, rankBonus = 0;
        int32_t teamMembers = 0, teamExpBase = 0, bonus0 = 0, bonus1 = 0;
    };
    static int32_t CalcGameExp(const SGameExpArgs& args);
    // exp less the share deadSeconds / gameSeconds of it (a game of 0 seconds counts as 1).
    static int32_t CalcDeadShare(int32_t exp, int32_t deadSeconds, uint32_t gameSeconds);

    int32_t GetKillCount() const { return m_KillCnt; }
    int32_t GetKillPlayerCount() const { return m_KillPlayerCnt; }
    int32_t GetDeadCount() const { return m_DeadCnt; }
    int32_t GetHighedHitCount() const { return m_HighedHitCnt; }
    int32_t GetHurtedCount() const { return m_HurtedCnt; }
    uint32_t GetGameBeginTime() const { return m_GameBeginTime; }
    int32_t GetScoreRank() const { return m_ScoreRank; }
    int32_t GetScorePercent() const { return m_ScorePercent; }
    bool IsPercentDirty() const { return m_PercentDirty != 0; }
    const std::vector<uint32_t>& GetSpecialKills() const { return m_SpecialKills; }
    // The item of item_inst_lucky_coin: given to ranks 3 and 4, paid for a new draw.
    static bool GetLuckyCoin(SItemTemplateId& coin);
    // Zeroes the per-game counters and scores; the bonus percentages and the gift stay.
    void ClearData();

    // ---- gift rounds (zor_instancegift.cpp)
    // Gift states: none, due after a finished game, the normal round, the extra round.
    static constexpr int32_t kGiftNone = 0;
    static constexpr int32_t kGiftDue = 1;
    static constexpr int32_t kGiftNormal = 3;
    static constexpr int32_t kGiftExtra = 5;
    // The extra round declines by itself after this long without a draw.
    static constexpr uint32_t kGiftTimeoutMs = 7000;
    // The gift on offer; state 0 nothing drawn, 1 drawn and waiting, 2 being accepted.
    struct SGiftStateParam {
        SItemTemplateId item;
        uint32_t bind = 0;
        int32_t colour = 0;
        int32_t exp = 0;
        int32_t money = 0;
        int32_t ib = 0;
        int32_t state = 0;
        void Clear() { *this = SGiftStateParam{}; }
    };
    void BeginGiftRound();
    void SendBeginGiftRound();
    void ReqGenGift();
    void DoGenGift();
    void SendGiftResult();
    void ReqAcptGift(uint32_t accept);
    void SendGiftAcpt();
    void EndGift();
    void SendEndGift();
    void OnLeaveMap();
    void BroadcastState(int32_t state, uint32_t clearGift, uint32_t stamp);
    int32_t EnableTeamState(int32_t state) const;
    // The extra round's time-out against the millisecond clock nowMs.
    void ChkGiftTimeout(uint32_t nowMs);
    void ClearGift();
    int32_t GetGiftState() const { return m_GiftState; }
    const SGiftStateParam& GetGiftParam() const { return m_GiftParam; }
    uint32_t GetGiftTime() const { return m_GiftTime; }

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
    int32_t GetExpP(int32_t i) const { return i >= 0 && i < kExpPNum ? m_InstExpP[i] : 0; }
    void ModExpP(int32_t i, int32_t delta) {
        if (i >= 0 && i < kExpPNum) m_InstExpP[i] += delta;
    }

private:
    // Drops a request the center has not answered within kEnterPendingSeconds.
    void ExpirePending();

    // The player of the facet when he stands on a map (with or without a body), else null.
    SPlayer* MapPlayer() const;
    // Who hears the team's results and gifts: every member of the player's team on this world
    // (none while the team's registry is unknown here), or the player alone without a team.
    std::vector<int32_t> TeamReceivers() const;

    int32_t m_KillCnt = 0;
    int32_t m_KillPlayerCnt = 0;
    int32_t m_DeadCnt = 0;
    uint32_t m_GameBeginTime = 0;
    int32_t m_Score[kScoreSlots] = {};
    int32_t m_HighedHitCnt = 0;
    int32_t m_HurtedCnt = 0;
    int32_t m_ScorePercent = 0;
    uint8_t m_PercentDirty = 0;
    int32_t m_ScoreRank = 0;
    std::vector<uint32_t> m_SpecialKills;
    int32_t m_GiftState = 0;
    SGiftStateParam m_GiftParam;
    uint32_t m_GiftTime = 0;
    int32_t m_InstExpP[kExpPNum] = {};
    int32_t m_EnterPending = 0;
    uint32_t m_EnterTime = 0;  // Unix seconds when the pending request was sent
    uint32_t m_EnterRevive = 0;
    int32_t m_EnterLv = 0;
    int32_t m_EnterMode = 0;
    uint32_t m_EnterTransParam = 0;
};
