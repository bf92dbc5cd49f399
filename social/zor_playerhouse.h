// SPlayerHouse: the house of a world player, a facet of its player record held by value. It gives the
// player a house (an actor of template 659 saved as an NPC record of the role) at the configured level,
// keeps the best-ranked house record's id found at login, links the house actor while it is in the
// owner's sight, raises the house's four levels for league contribution with a cooldown on the house
// that item-bill currency may clear, and renames the house and sets its signature. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>


class IProcResult;
class SNpc;
class SPlayer;

class SPlayerHouse {
public:
    static constexpr uint32_t kHouseTemplateId = 659;
    static constexpr uint32_t kCoolDownStatus = 1060;
    static constexpr uint32_t kHouseIdLen = 50;
    static constexpr uint32_t kOpIntervalMs = 200;
    // The value block of a house record: version, a byte, six value slots, two further values.
    static constexpr uint32_t kValueBlockLen = 34;

    SPlayerHouse() { m_HouseId[0] = '\0'; }
    void Init(int32_t playerIndex);
    void Unit() {
        m_PlayerIndex = -1;
        m_Loaded = 0;
    }

    // ---- loading (the player's persistence facet)
    // Queues GetRoleHouse with the caller's context; true when queued.
    bool Load(unsigned char* context, uint32_t contextLength);
    // The answer of Load: keeps the best-ranked record and deletes the others; false for a
    // failed procedure.
    bool OnLoadRet(IProcResult* result);
    void OnPlayerLvUp();
    // An actor came into or went out of the player's sight (-1: all actors).
    void OnNpcCome(int32_t npcIndex);
    void OnNpcLeave(int32_t npcIndex);
    void Active() {}
    void GMHouseLevelUp(int32_t /*n*/) {}

    // ---- queries (0 or empty without a valid house actor unless noted)
    uint32_t GetHouseTemplateId() const { return kHouseTemplateId; }
    int32_t HasHouse() const { return m_HouseId[0] != '\0' ? 1 : 0; }
    const char* GetHouseId() const { return m_HouseId; }
    uint32_t IsLoaded() const { return m_Loaded; }
    SNpc* GetHouseNpc() const;
    int32_t GetHouseLevel() const;
    int32_t GetPlantLandLv() const;
    int32_t GetOutputAdditionLv() const;
    int32_t GetExtPlantLv() const;
    int32_t GetLevelByType(int32_t kind) const;
    const char* GetHouseName() const;
    const char* GetHouseSignature() const;
    int32_t GetPlantLandNum() const;
    int32_t GetOutputAddition() const;
    const char* GetExtPlant() const;
    int32_t GetHouseLevelLmt() const;
    int32_t GetPlantLandNumLmt() const;
    int32_t GetOutputAdditionLmt() const;
    const char* GetEnablePlantLmt() const;

    // ---- raises
    int32_t IsLevelUpLmt(int32_t kind) const;
    int32_t GetUpLvCostContribute(int32_t kind) const;
    int32_t GetUpLvPreConditions(int32_t kind) const;
    int32_t GetLevelUpCost() const;
    int32_t GetHouseUpLvRes() const;
    int32_t GetPlantLandUpLvRes() const;
    int32_t GetOutputUpLvRes() const;
    const char* GetExtPlantUpLvRes() const;
    // Seconds of a raise's cooldown: level x cooldown0 + cooldown1 of the kind; 0 for another kind.
    int32_t GetUpLvCoolDown(int32_t kind) const;
    // 0 when the raise may start, else the society code (shown when notify is non-zero).
    int32_t CanLevelUp(int32_t kind, int32_t notify) const;
    void ReqLevelUp(int32_t kind);
    // The running raise's cooldown in whole seconds; 0 without.
    int32_t GetHouseLvUpCD() const;
    // One item-bill unit per started six minutes; 0 below 1 second.
    static int32_t GetHouseLvUpIBCost(int32_t seconds) { return seconds >= 1 ? (seconds + 359) / 360 : 0; }
    // 1 without a house actor, 135 without a cooldown, else 0.
    int32_t ChkClearCDTime() const;
    void ReqClearCDTime();
    void OnClearCDTimeResult() { ClearLvUpCD(); }
    void ClearLvUpCD();
    void UpdateHouseLvUpCD(int32_t remaining, int32_t total);
    // Renames need 200 ms between them.
    bool ChkOpTime() const;
    void ReqChgName(const char* name);
    void ReqChgSignature(const char* text);
    void HouseLvUpLog(int32_t kind);

private:
    SPlayer* Owner() const;
    void GainHouse();
    // The rename and signature gate: the house actor, a text, and the interval; shows code 2.
    SNpc* RenameGate(const char* text);

    int32_t m_PlayerIndex = -1;
    int32_t m_HouseNpcIndex = -1;
    char m_HouseId[kHouseIdLen];
    uint32_t m_Loaded = 0;
    uint32_t m_LastOpTime = 0;
};
