// SPlayerExp: the experience facet of a world player: its 64-bit experience, one bonus
// percentage per reason of a gain, and the experience history (two running sums of what skill
// level-ups cost, from which the history score is derived). It scales, filters, logs and
// counts gains, levels the player up (at once below PlayerCfg key 163, by request from there
// on) with the gains of its profession's level table, and sends the experience (message 6)
// and the history ("Histroy") to the client. The level is the body's level. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"
#include "player/zor_playerproto.h"

// Reasons of a gain (SPlayerExpAddReason).
enum SPlayerExpAddReason : int32_t {
    kExpReasonKill = 0,
    kExpReasonTask = 1,
    kExpReasonLevelFill = 2,
    kExpReasonInstance = 3,
    kExpReasonAchievement = 4,
    kExpReasonPray = 5,
    kExpReasonPrayOther = 6,
    kExpReasonVerify = 7,
    kExpReasonNum = 8
};

constexpr int64_t kExpGainMax = 1000000000;

class SPlayerExp : public SPlayerFacet {
public:
    void Init(int32_t playerIndex);
    // The 2 Hz step of the player pass: sends a changed history.
    void Active() { SyncHistroy(); }

    int64_t GetExp() const { return m_Exp; }
    // The experience as loaded with the base record.
    void SetExp(int64_t exp) { m_Exp = exp; }

    // The bonus percentage of a reason; 0 (get) or ignored (set) for a reason outside 0..7.
    int32_t GetExtPercent(int32_t reason) const;
    void SetExtPercent(int32_t reason, int32_t percent);
    void ModKillExpP(int32_t delta) { m_ExtPercent[kExpReasonKill] += delta; }
    // The server-wide extra percentage: center slot 1 for kills, 0 for tasks (0 when
    // negative), 0 for other reasons.
    static int32_t GetGlobalExpExtPercentage(int32_t reason);

    // A gain of 1..1,000,000,000 scaled by the reason's bonus and the server-wide extra (with
    // applyBonus), then given by DirectAddExp; logArg goes to the log (the task id for tasks).
    void AddExp(int64_t amount, int32_t reason, int32_t logArg, int32_t applyBonus);
    // An unscaled gain: filtered by the play-time limiter, logged, counted, given and, below
    // PlayerCfg key 163, turned into every level-up it pays for.
    void DirectAddExp(int64_t amount, int32_t reason, int32_t logArg);
    // Takes experience; false (nothing taken) for a negative amount or more than there is.
    bool CostExp(int64_t amount);

    // Experience to leave the current level; 0 without its row.
    int64_t GetLvMaxExp() const;
    // The table has a row for level + 1 and level is below PlayerCfg key 279.
    bool IsLvAvailable(int32_t level) const;
    bool IsLvAvailable() const;
    int32_t GetMaxLv() const;
    bool CanLevelUp() const { return IsLvAvailable() && m_Exp >= GetLvMaxExp(); }
    // A level-up asked for by the player (scripts): refused under the play-time limiter's
    // state 2 (system message 2102) or a failed condition status of PlayerCfg key 243.
    void ReqLevelUp();
    // One level step; with consume the level's experience is taken first (nothing when it is
    // missing). Nothing without a body.
    void LevelUp(int32_t consume);
    // Steps up to a level (key 279 at most unless ignoreMax), each step filled with the
    // experience it needs when withExp is set.
    void LevelUpTo(int32_t level, int32_t ignoreMax, int32_t withExp);

    // The history score: (sum a ^ (key 178 / 100) + sum b ^ (key 179 / 100)) x 10, with
    // negative sums taken as 0 and the result kept within the 32-bit range.
    int32_t CalcHistroy() const;
    // The cached score, recomputed first when stale.
    int32_t GetHistroy();
    // The running sums: 0 a (experience and proficiency), 1 b (money); 0 for another index.
    int64_t GetHistroySum(int i) const { return i == 0 ? m_HistroyA : i == 1 ? m_HistroyB : 0; }
    // Adds to the sums (a skill level-up's costs); the score is recomputed and sent later.
    void SkillLvUpContributeHistroy(int64_t exp, int64_t money);
    void OnHistroyLoaded(int64_t exp, int64_t money) { SkillLvUpContributeHistroy(exp, money); }
    // Sends a changed score to the client, the ranking and the shared block.
    void SyncHistroy();

private:
    // The experience changed: shared slots 13 and 14, message 6, save part 16.
    void OnExpChanged();
    // Rank slot 8 and extended slot 6 take the experience.
    void SetExpRankScores();
    int32_t Profession() const;
    int32_t Series() const;

    int64_t m_Exp = 0;
    int32_t m_ExtPercent[kExpReasonNum] = {};
    int64_t m_HistroyA = 0;
    int64_t m_HistroyB = 0;
    uint32_t m_HistroyChanged = 0;  // the score waits to be sent
    uint32_t m_HistroyStale = 0;    // the cached score must be recomputed
    int32_t m_Histroy = 0;
};
