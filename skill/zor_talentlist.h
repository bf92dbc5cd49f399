// STalentList: the talents of a world player, a facet of its player record held by value. A
// player has up to two talent styles; each keeps the points spent per talent in the player's
// two talent groups, its unspent points, its main talent group and an equipment suit. The
// statuses of the current style's points are on the player's body. The list is saved as the
// role data "Talent" (saved-data part 9) and shown to the client as message 'a'. It owns its
// styles only; tables, the body and the player are reached through the pools. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "player/zor_playerfacet.h"

class IProcResult;
class SMap;
class SNpc;
class SPlayer;

class STalentList : public SPlayerFacet {
public:
    static constexpr int32_t kMaxStyles = 2;
    static constexpr int32_t kGroupCnt = 2;
    // The saved record never exceeds this.
    static constexpr int32_t kRecordMax = 8192;
    static constexpr uint32_t kAllMsgSize = 617;
    // Statuses given by the points of one talent.
    static constexpr uint32_t kStatusPoints = 5;

    struct STalentData {
        uint32_t points = 0;
    };
    struct STalentGroupData {
        std::map<uint32_t, STalentData> talents;
        int32_t points = 0;  // the sum of the talents' points
    };
    struct STalentSheetSet {
        std::map<uint32_t, STalentGroupData> groups;
        uint32_t mainTalent = 0;
        int32_t leftPoints = 0;
        int32_t suit = -1;
    };

    // ---- lifecycle
    bool Init(int32_t playerIndex);
    void Unit();
    // Queue GetRoleData / SetRoleData of "Talent" with the caller's context; false without a
    // valid player, a record over 8192 bytes or a call that was not queued.
    bool Load(unsigned char* context, uint32_t contextLength);
    bool Save(unsigned char* context, uint32_t contextLength);
    // The answer of Load: false for a missing or failed result or a list already loaded.
    bool OnLoadRet(IProcResult* result);
    // Restores the styles from a record (an empty one loads nothing), then sends 'a'. False for
    // a short or malformed record; the styles read before the fault stay.
    bool LoadFromBuff(const uint8_t* data, int32_t length);
    // The record into buffer: its length, or -1 when it would exceed 8192 bytes or capacity.
    int32_t PackSaveRecord(uint8_t* buffer, int32_t capacity) const;
    bool IsLoaded() const { return m_Loaded != 0; }

    // ---- queries
    int32_t GetTalentStyleCnt() const { return int32_t(m_Styles.size()); }
    int32_t GetCurTalentStyle() const { return m_CurStyle; }
    int32_t GetTalentGroupCnt() const { return kGroupCnt; }
    // The player's n-th talent group (by profession and series); 0 for none.
    uint32_t GetTalentGroupId(int32_t n) const;
    uint32_t GetMainTalent(int32_t style) const;
    uint32_t GetCurMainTalent() const { return GetMainTalent(m_CurStyle); }
    const char* GetCurTalentStyleName() const;
    uint32_t GetTalentP(int32_t style, uint32_t talent) const;
    uint32_t GetCurTalentP(uint32_t talent) const { return GetTalentP(m_CurStyle, talent); }
    int32_t GetTalentGroupArranged(int32_t style, uint32_t group) const;
    int32_t GetTalentLeftPoint(int32_t style) const;
    int32_t GetSuitByTalent(int32_t style) const;
    // The level table's talent points of levels 1 .. level - 1; GetCurTotalTalentPoint stops
    // at the first level without a row.
    int32_t CalcCurLvPoints() const { return SumLvPoints(false); }
    int32_t GetCurTotalTalentPoint() const { return SumLvPoints(true); }
    // The first style's unspent and spent points together.
    int32_t CalcCurTalentPoints() const;

    // ---- changes; each checks the style index and does nothing on a bad one
    bool CanAddTalentStyle(uint32_t group) const;
    bool AddTalentStyle(uint32_t group);
    bool CanAddPoint(int32_t style, uint32_t talent, int32_t points) const;
    // Spends points of the style it checked; the statuses follow when that style is current.
    bool AddPoint(int32_t style, uint32_t talent, int32_t points);
    void AddTalentRes(int32_t points);
    void SwitchStyle(int32_t style, uint32_t tell = 1);
    void ReqSwitchTalentStyle(int32_t style);
    void ClearTalentStyle(int32_t style);
    // Clears the style, then sets its unspent points.
    void FixClearTalentStyle(int32_t style, int32_t points);
    void SaveSuitByTalent(int32_t style, int32_t suit);
    int32_t GetSwitchCDTime() const;
    void ClearSwitchCD();
    bool CanNeedCDSwtTalent() const;
    // Entering a map where the switch cooldown does not apply clears it.
    void OnEnterMap(SMap* map);
    // Message 'a' of every style; the send result.
    bool SyncAll() const;
    // The message into out (kAllMsgSize bytes).
    void PackAll(uint8_t* out) const;

private:
    SPlayer* Player() const;
    SNpc* Body() const;
    bool ValidStyle(int32_t style) const { return style >= 0 && style < int32_t(m_Styles.size()); }
    bool ChkValidGroupId(uint32_t group) const;
    bool DoAddTalentStyle(uint32_t mainTalent);
    void DoAddPoint(int32_t style, uint32_t talent, uint32_t points);
    void DoSwitchStyle(int32_t style);
    void ApplyTalent(uint32_t talent, uint32_t oldPoints, uint32_t added);
    void DeApplayTalent(uint32_t talent, uint32_t points, uint32_t count);
    void ApplyStyle(const STalentSheetSet& style);
    void DeApplyStyle(const STalentSheetSet& style);
    void MarkDirty() const;
    int32_t SumLvPoints(bool stopAtGap) const;

    uint32_t m_Loaded = 0;
    std::vector<STalentSheetSet> m_Styles;
    int32_t m_CurStyle = -1;
};
