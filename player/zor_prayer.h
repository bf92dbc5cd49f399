// SPrayer: prayer of a world player, a facet of its player record held by value. A player who sits
// still prays, alone or with a partner nearby, and gains experience and energy points every
// interval; on returning after a while offline it may collect the offline experience, free or
// multiplied for premium currency. It keeps the prayable skills, one per main series, saved as the
// record "PrayData" and shown to the client. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "actor/zor_npcvalidater.h"
#include "league/zor_praydata.h"
#include "player/zor_playerproto.h"
#include "player/zor_rolerecord.h"

class SNpc;
class SItem;
struct SItemTemplateId;

// Pray states (synced attribute 9).
enum SPrayState : int32_t { kPrayNone = 0, kPraySingle = 1, kPrayTwin = 2 };

class SPrayer : public SRoleRecordKeeper {
public:
    static constexpr int32_t kSaveSize = 4096;
    // The global function switch of offline experience.
    static constexpr uint32_t kFuncOfflineExp = 38;

    void Init(int32_t playerIndex);
    // Takes the saved record and shows it to the client; no data is an empty record, a record
    // that does not read whole fails.
    bool Load(const uint8_t* data, uint32_t size);
    bool IsSkillCanPray(uint32_t skill) const { return m_PrayData.CanPray(skill); }
    // Makes a skill prayable (on non-zero) or not: at most one skill of a main series, each paid
    // with PlayerCfg key 215; the client hears "OnPrayChg" after a change. Called by the skill
    // list's prayer request.
    void ChgSkillPrayable(uint32_t skill, uint32_t on);
    // Message 21 with the record (at most 4095 bytes of it).
    bool SendPrayAll() const;

    int32_t GetPrayState() const;
    // A body that is not busy, not praying, and flag 8 (may pray) set.
    bool CanPray() const;
    // The body casts the single prayer skill on itself; the skill begins the prayer.
    void ReqSinglePray();
    void BeginSinglePray();
    void EndSinglePray() { CancelSinglePray(); }
    void CancelSinglePray();
    // Asks a praying player nearby to pray together.
    void ReqTwinPray(uint32_t partnerId);
    void BeginTwinPray(SNpc* partner);
    void CancelTwinPray();
    // The body's action changed or the player left the map: the prayer ends.
    void OnInterrupt();
    // The once-a-second step: the grants of single and twin prayer; without a prayer, the
    // automatic prayer of a body that has stood still long enough.
    void Active() { Active(NowMs()); }
    void Active(uint32_t nowMs);
    void OnMove();
    void ModDeltaExpP(int32_t delta) { m_ExtraExpP += delta; }
    void ModDeltaEnergyP(int32_t delta) { m_ExtraEnergyP += delta; }
    // Buys n energy points with money while the prayer point purchase window is open.
    void ReqBuyEnergyPoint(uint32_t n);
    // The offline prayer item chosen (synced attribute 10), saved with the base record.
    void ResetOfflinePrayItem(int32_t i);
    int32_t GetCurSeledPrayItemIdx() const;
    // The offline prayer item i (0..2) of the item rules as a description item whose count is
    // how many of it the bag holds; null for another i, an unreadable entry or no player.
    SItem* GetOfflinePrayItem(int32_t i) const;
    // The durability left in the bag's unexpired offline prayer items of kind i; 0 without.
    int32_t GetTotalAveOfflineTime(int32_t i) const;
    void ReqApplyOfflinePray();
    // Entering the game: the offline experience waiting, and the applied offline prayer.
    void Online();
    // Collects the offline experience: mode 0 free, 1 and 2 multiplied for premium currency.
    void ReqGainOfflineExp(int32_t mode);
    void OnGainOfflineExpResult(uint32_t success, int32_t mode);
    void DoGainOfflineExp(int32_t mode);
    // The offline experience of a time offline, and the premium currency a mode costs for it.
    int32_t CalcOfflineGainExp(int32_t seconds) const;
    static int32_t CalcGainOfflineExpCostIB(int32_t seconds, int32_t mode);
    int32_t GetOfflineExp() const { return m_OfflineExp; }
    int32_t GetOfflineSeconds() const { return m_OfflineSeconds; }
    // Experience and energy per hour of prayer at the player's level.
    int32_t GetSinglePrayExpSpeed() const;
    int32_t GetSinglePrayEnergyPSpeed() const;
    int32_t GetTwinPrayExpSpeed() const;
    int32_t GetTwinPrayEnergyPSpeed() const;
    // Grants elapsed milliseconds of prayer at a percentage; the amounts given through exp and energy.
    void TimeGive(uint32_t elapsedMs, int32_t percent, bool offline, int64_t* exp, int64_t* energy);

private:
    static uint32_t NowMs();
    SNpc* Body() const;
    void ActiveSinglePray(uint32_t nowMs, int32_t percent);
    void ActiveTwinPray(uint32_t nowMs);
    void ActiveAutoPray();
    bool TwinPrayChk() const;
    void ChkCommonEvents(uint32_t nowMs);
    void SetState(int32_t state);
    // The record's bytes follow the prayable skills after a change.
    void StorePrayData();

    uint32_t m_LastGiveTime = 0;  // millisecond clock of the last grant
    int32_t m_ExtraExpP = 0;
    int32_t m_ExtraEnergyP = 0;
    SNpcValidater m_Partner;      // the partner's body during a twin prayer
    uint32_t m_LongRewarded = 0;  // 1 once the long-prayer status was granted in this login
    uint32_t m_PrayStart = 0;     // millisecond clock when the prayer began
    uint32_t m_LastMove = 0;      // Unix seconds
    // The template of offline prayer item i, false for an i outside 0..2 or an unreadable entry.
    static bool PrayItemTemplate(int32_t i, SItemTemplateId& id);
    int32_t m_OfflineExp = 0;
    int32_t m_OfflineSeconds = 0;
    SPrayData m_PrayData;
};
