// SPlayerBattleMan: the battle record of a world player: the battle score (rank score 5), the
// bounded gift score kept here and saved with the base record, the cross-server battle score (task
// value 86, with its season stamp in task value 87), wins and losses per battle type in rank slots
// 39..42, the battle result the database kept for a player who left a battle, and the season
// notice to the client. The battle race rankings know a role by its unique id, so the cross score
// and the ranking search name the role by it. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playercfgcols.h"
#include "player/zor_playerfacet.h"

class IProcResult;

class SPlayerBattleMan : public SPlayerFacet {
public:
    static constexpr int32_t kScoreSlot = 5;
    static constexpr uint32_t kCrossScoreTask = 86;
    static constexpr uint32_t kCrossStampTask = 87;
    static constexpr uint32_t kCrossInitBit = 27;  // of task value 1
    // PlayerCfg keys: the gift score's cap and the score below which losses cost nothing.
    static constexpr int kKeyScoreMax = kPlayerBattleScoreMax;
    static constexpr int kKeyUnaffectScore = kPlayerBattleUnaffectScore;

    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_GiftScore = 0;
    }
    void Unit() {
        SPlayerFacet::Unit();
        m_GiftScore = 0;
    }
    // The battle score of kind 0; 0 for another kind.
    int32_t GetScore(int32_t kind) const;
    void ModBttleScore(int32_t delta);
    int32_t GetGiftScore() const { return m_GiftScore; }
    // Kind 0 only: the gift score is set and the client told ("BtS").
    void ChgGiftScore(int32_t score, int32_t kind);
    // Kind 0 only: the gift score moves by delta within 0..PlayerCfg key 101, with a log record.
    void ModGiftScore(int32_t delta, int32_t kind = 0, int32_t logArg = 0);
    int32_t GetCrossScore() const;
    void ModCrossScore(int32_t delta);
    void ChgCrossScore(int32_t value);
    void RefCrossScoreTimestamp();
    // Once per player: the cross score starts from the battle score.
    void ArrangeCrossScore();
    // A battle's end for the player: a win (delta > 0) or loss of a battle type 0 or 1, or with
    // cross 1 a change of the cross score, reported to the center or written to the database.
    void BattleChg(int32_t delta, int32_t kind, int32_t logArg, int32_t type, int32_t cross);
    // The answer of QueryPlayerLostBattleResult.
    void ProcessBattleResult(IProcResult* result);
    void OnEnterGame();
    void NotifySeasonChg(int32_t season);
    // The player's search of the battle ranking from offset: asked of the center when it keeps
    // the cross ranking, else of the database (its answer comes to ProcDbSrhBattleRank).
    void ReqSrhBattleRank(int32_t offset);
    // The center's answer: total, offset and records of 37 bytes, the player's own first.
    void ProcessSrhBattleRank(const uint8_t* data, int32_t length);
    // The database's answer: at most 13 rows, the player's own first.
    void ProcDbSrhBattleRank(IProcResult* result);

    // One record of a rank answer, as the client's "ProcSrhBR" table shows it.
    struct SRankRecord {
        char name[257] = {};
        int32_t prof = 0, level = 0, rank = 0;
        uint32_t svrId = 0, score = 0;
    };
    static constexpr int32_t kCenterRecordSize = 37;
    static constexpr int32_t kCenterRecordsAt = 10;
    static constexpr uint32_t kMaxDbRows = 13;

private:
    // Sends "ProcSrhBR" with the records, the first as the player's own.
    void SendRank(uint32_t total, int32_t offset, const SRankRecord* records, uint32_t count);
    // The cross score went out: to the center, or the database when the center does not keep it.
    void ReportCrossScore();

    int32_t m_GiftScore = 0;
};
