// SPlayerConstellation: the constellation of a world player, a facet of its player record held by value:
// the birthday and its star sign, the daily fortune with its three speed-match signs, and the stamping of
// the stars of the twelve signs (stamps of the day, the running stamp, the stamped counts and the stamp
// level) with the attributes they put on the player's body. Saved as part 11 through GetStarData /
// SetStarData (birthday, fortune time and the record of SConstellTransHelper); the birthday is written
// alone by SetStarBaseInfo. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class IProcResult;

class SPlayerConstellation : public SPlayerFacet {
public:
    static constexpr int32_t kSigns = 12;
    static constexpr int32_t kAttrs = 16;
    static constexpr int32_t kSyncNum = 16;
    // Shown values.
    static constexpr int32_t kSyncExtraMax = 0;
    static constexpr int32_t kSyncUsed = 1;
    static constexpr int32_t kSyncReserve = 2;
    static constexpr int32_t kSyncFirstCount = 3;
    static constexpr int32_t kSyncLevel = 15;
    static constexpr int32_t kReserveMax = 65535;
    static constexpr uint32_t kSpeedMatchMs = 60000;
    static constexpr int32_t kStampSwitch = 4;
    static constexpr uint32_t kRecordBuffer = 8192;

    // What the stored record carries.
    struct SStoredState {
        uint32_t fortune[2] = {};
        int32_t match[3] = {-1, -1, -1};
        int32_t stampLv = 0;
        int32_t stampUsed = 0;
        int32_t stampReserve = 0;
        int32_t stamped[kSigns] = {};
        uint32_t stampEnd = 0;
        uint32_t stampSign = 0;
        uint32_t stampStar = 0;
    };

    // The millisecond and Unix-second clocks of every facet (the process clocks when null); set before
    // players exist.
    using Clock = uint32_t (*)();
    static void SetClocks(Clock ms, Clock unix) {
        s_MsClock = ms;
        s_UnixClock = unix;
    }

    void Init(int32_t playerIndex);
    // Shared integer 17 = own sign.
    void Online();
    // A finished stamp is applied; changed shown values go to the client.
    void Active();
    // Part 11: GetStarData / SetStarData with the caller's context; true when queued.
    bool Load(unsigned char* context, uint32_t contextLength);
    bool Save(unsigned char* context, uint32_t contextLength);
    // The answer of Load: false for a failed procedure or a record that does not read.
    bool OnLoadRet(IProcResult* result);
    // The answer of SetStarBaseInfo (database sub-kind 0).
    void OnDBSetBirthday(IProcResult* result);
    // The premium charge of ReqSpeedFinish succeeded.
    void OnSpeedFinishResult(int32_t hours);
    // Marks part 11 for saving.
    void SetDirtyFlag();

    // Script requests.
    void ReqSetBirthday(int32_t year, int32_t month, int32_t day);
    void ReqRefreshFortune();
    void ResetFortune();
    void ReqSpeedMatch();
    void ReqStampStarEx(int32_t sign, int32_t k);
    void ReqStampStar(int32_t, int32_t, int32_t) {}
    void ReqSpeedFinish(int32_t hours);
    // The premium count of finishing the running stamp now (hours -1) or by that many hours: a
    // tenth of the per-minute cost of each started minute, at least 1.
    int32_t CalcSpeedFinishCostIB(int32_t hours, uint32_t now) const;
    void RefreshStampCnt() { SetSyncAttr(kSyncUsed, 0); }
    void ModStampExtraMaxCnt(int32_t delta) {
        SetSyncAttr(kSyncExtraMax, GetSyncAttr(kSyncExtraMax) + delta);
    }
    void ModStampExtraResidueCnt(int32_t delta) {
        SetSyncAttr(kSyncReserve, GetSyncAttr(kSyncReserve) + delta);
    }
    void GMModStampLv(int32_t delta);
    void GMModStampStarCnt(int32_t sign, int32_t delta);
    int32_t GetTotalStampNum() const;
    int32_t GetStampLv() const { return m_Sync[kSyncLevel]; }
    // 0 when stamping star k of the sign is allowed, else the society result; busy 0 skips the
    // running-stamp test.
    int32_t ChkCanStamp(int32_t sign, int32_t k, int32_t busy) const;

    int32_t GetSyncAttr(int32_t i) const { return i >= 0 && i < kSyncNum ? m_Sync[i] : 0; }
    void SetSyncAttr(int32_t i, int32_t value);
    int32_t GetConstellationIdx() const { return m_Sign; }
    uint32_t GetBirthday() const { return m_Birthday; }
    uint32_t GetFortuneTime() const { return m_FortuneTime; }
    uint32_t GetFortune(int i) const { return i == 0 || i == 1 ? m_Fortune[i] : 0; }
    int32_t GetMatch(int i) const { return i >= 0 && i < 3 ? m_Match[i] : -1; }
    uint32_t GetStampEnd() const { return m_StampEnd; }
    int32_t GetAttrTotal(int32_t attr) const { return attr >= 0 && attr < kAttrs ? m_AttrTotal[attr] : 0; }
    // Remaining stamps today: the day's count left plus the reserve.
    int32_t GetStampsLeft() const;

    // The record's state, read and restored by SConstellTransHelper; restoring sends the fortune and
    // stamp messages and puts all attribute totals on the body.
    SStoredState GetStored() const;
    void RestoreStored(const SStoredState& state);

    // The sign of a date; -1 outside the calendar.
    static int32_t SignOfDate(int32_t month, int32_t day);

private:
    static uint32_t NowMs();
    static uint32_t NowUnix();
    bool CanDrawFortune() const;
    void DrawFortune();
    void DrawSpeedMatch();
    int32_t FortuneStatus() const;
    void SendFortune();
    void SendStampState();
    void SendSyncAttrs();
    void ApplyStamp(uint32_t sign, uint32_t k, int32_t chance);
    int32_t CalcAttrTotal(int32_t attr) const;
    // Puts (sign +1) or takes (-1) the totals of one attribute, or of all when attr is -1, on the body.
    void ApplyTotals(int32_t attr, int32_t sign);
    void RecomputeAll();
    void AfterGMChange();
    void SetSign(int32_t sign);

    static inline Clock s_MsClock = nullptr;
    static inline Clock s_UnixClock = nullptr;

    uint32_t m_Fortune[2] = {};
    int32_t m_Match[3] = {-1, -1, -1};
    uint32_t m_FortuneTime = 0;
    int32_t m_Sign = -1;
    uint32_t m_Birthday = 0;
    uint8_t m_Drawn[kSigns] = {};
    uint32_t m_SpeedMatchTime = 0;
    int32_t m_Sync[kSyncNum] = {};
    int32_t m_AttrTotal[kAttrs] = {};
    uint8_t m_SyncChanged[kSyncNum] = {};
    uint32_t m_StampEnd = 0;
    uint32_t m_StampSign = 0;
    uint32_t m_StampStar = 0;
};
