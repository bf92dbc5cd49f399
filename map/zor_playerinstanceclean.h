// SPlayerInstanceClean: the instance sweep of a world player, a facet of its player record held by
// value. A sweep completes a number of runs of an instance map without entering it: it is paid in
// money (sweep type 0) or in IB through the player's IB agent (type 1), waits a time that grows with
// the runs and then gives the runs' experience and items; it may be finished early for finishing
// items or IB, or stopped for a share of the experience. The sweep is the saved record "InstClean"
// (player part 19, 16 bytes) and keeps counting while the player is away. Items taken before an IB
// payment are given back when the payment is refused or fails. Called on the owning world core's
// thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class IProcResult;
class SItem;
struct SItemTemplateId;

class SPlayerInstanceClean : public SPlayerFacet {
public:
    static constexpr int32_t kSaveSize = 16;
    static constexpr int32_t kMaxRuns = 65535;
    // Sweep types.
    static constexpr int32_t kTypeMoney = 0;
    static constexpr int32_t kTypeIB = 1;
    // The IB payment the sweep waits for.
    static constexpr int32_t kPayNone = 0;
    static constexpr int32_t kPayStart = 4;
    static constexpr int32_t kPayFinish = 5;
    // The global function switch of sweeps.
    static constexpr uint32_t kFuncSwitch = 8;

    // ChkInstClean's and ChkSpeedInstClean's result codes.
    enum SCleanCode : int32_t {
        kCleanOk = 0,
        kCleanInvalid = 1,
        kCleanRunning = 2,
        kCleanNotRunning = 3,
        kCleanLowLevel = 4,
        kCleanLowFightVal = 5,
        kCleanNoMoney = 6,
        kCleanNoIB = 7,
        kCleanNoFatigue = 8,
        kCleanOverLimit = 9,
        kCleanNoExpItem = 10,
        kCleanNoRoom = 11,
        kCleanCannotFinish = 12,
        kCleanWrongMap = 13,
    };

    void Init(int32_t playerIndex);
    void Active();
    void Unit() { SPlayerFacet::Unit(); }
    void ClearInstCleanInfo();

    int32_t IsInstCleaning() const;
    // Seconds left of a running sweep (negative once over); 0 without one.
    int32_t CalcInstCleanResidueTime() const;
    // The price of finishing now, in finishing items or IB (the same figure): at least 1.
    int32_t CalcSpeedFshCleanNeedItemCnt() const;
    int32_t CalcSpeedFshCleanNeedIB() const { return CalcSpeedFshCleanNeedItemCnt(); }
    // Tells the client to open its sweep window ("OpenIC").
    void OpenInstClean() const;

    // ---- the sweep settings, for the sweep and its window's scripts
    // Extra experience percent of a member level 0..2; 0 for any other level or an unset one.
    static int32_t GetInstCleanMemAddExpPro(int32_t memberLv);
    // Finishing price per remaining minute, in tenths of an item or IB unit.
    static int32_t GetInstCleanFshExchangeCfg();
    // Description items of the finishing and the experience item settings; null when unset.
    static SItem* GetInstCleanFshItem();
    static SItem* GetInstCleanAddExpProItem();

    // ---- the sweep table through the template's rule; 0 for a bad template, level, type or rule
    static int32_t GetInstCleanCostMoney(uint32_t templateId, int32_t lv, int32_t type);
    static int32_t GetInstCleanCostTime(uint32_t templateId, int32_t lv, int32_t type);
    static int32_t GetInstCleanNeedFightVal(uint32_t templateId, int32_t lv, int32_t type);
    // Experience per run: the type's factor in tenths of the level's base experience, clamped to
    // 32 bits.
    static int32_t GetInstCleanGainExp(uint32_t templateId, int32_t lv, int32_t type);
    static int32_t GetInstCleanFshStatusId(uint32_t templateId, int32_t lv);
    static int32_t CanCleanInstanceLv(uint32_t templateId, int32_t lv);
    // Description item of award item k (0..3); null when it is unset or anything is out of range.
    static SItem* GetInstCleanGainItem(uint32_t templateId, int32_t lv, int32_t type, int32_t k);

    // ---- requests (scripts) and their steps
    int32_t ChkInstClean(uint32_t templateId, int32_t lv, int32_t type, int32_t count,
                         int32_t expItemCnt) const;
    void ReqStartInstClean(uint32_t templateId, int32_t lv, int32_t type, int32_t count, int32_t expItemCnt);
    void DoStartInstClean(uint32_t templateId, int32_t lv, int32_t type, int32_t count, int32_t expItemCnt);
    // The IB agent's answer to the start payment (ok 1 paid); a failed one gives the experience
    // items back.
    void OnInstanceCleanResult(uint32_t ok, uint32_t templateId, int32_t lv, int32_t type, int32_t count,
                               int32_t expItemCnt);
    int32_t ChkSpeedInstClean() const;
    void ReqSpeedFshInstClean();
    // The IB agent's answer to the finishing payment; a failed one gives the finishing items back.
    void OnFshInstanceCleanResult(uint32_t ok);
    void DoFinishInstClean();
    void ReqStopInstClean();
    void DoStopInstClean();
    // Gives the sweep's experience (and with partial 0 its items); exp returns the experience given.
    void DoInstCleanAward(int32_t& exp, uint32_t partial);

    // ---- persistence
    // 1 for an empty record (no sweep) or a whole one, 0 for 1..15 bytes.
    int32_t LoadFromBuff(const uint8_t* blob, int32_t length);
    // The answer of a GetRoleData "InstClean": LoadFromBuff of its record, an answer without a
    // row as an empty record; false for a failed call or a damaged record.
    bool OnLoadRet(IProcResult* result);
    // The 16-byte record.
    void WriteBuff(uint8_t* out) const;
    // Queues SetRoleData "InstClean" with the caller's context; false without a valid player.
    bool Save(unsigned char* context, uint32_t contextLength) const;
    void SetDirtyFlag() const;

    uint32_t GetCleanMapTmpId() const { return m_CleanMapTmpId; }
    int32_t GetCleanLv() const { return m_CleanLv; }
    int32_t GetCleanType() const { return m_CleanType; }
    int32_t GetCleanCnt() const { return m_CleanCnt; }
    int32_t GetExpItemCnt() const { return m_ExpItemCnt; }
    uint32_t GetCleanStartTime() const { return m_CleanStartTime; }
    int32_t GetCleanDuration() const { return m_CleanDuration; }
    int32_t GetPendingPay() const { return m_PendingPay; }

private:
    // Sends a call with the seven values of the sweep.
    void SendState(const char* name) const;
    // Gives count units of an item back to the bag (dropped beside the player for him alone when
    // the bag is full).
    void GiveBack(const SItemTemplateId& item, int32_t count) const;
    void GiveAwardItem(const SItemTemplateId& item) const;

    uint32_t m_CleanMapTmpId = 0;
    int32_t m_CleanLv = -1;
    int32_t m_CleanType = -1;
    int32_t m_CleanCnt = 0;
    int32_t m_ExpItemCnt = 0;
    uint32_t m_CleanStartTime = 0;
    int32_t m_CleanDuration = -1;  // not saved; from the table at load
    int32_t m_PendingPay = kPayNone;
    // The finishing items taken for the pending finishing payment, given back when it fails.
    int32_t m_PendingFshItems = 0;
};
