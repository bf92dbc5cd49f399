// SDeathPunisher: the part of an actor (held by value in SNpc, bound by pool index) that
// settles what its death is worth: which player owns the kill of a monster and for how long,
// the kill experience, the money and items that fall around the body and where. Used on the
// thread of the world core that owns the actor only.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"

class SNpc;
class SPlayer;
struct SItemTemplateId;

class SDeathPunisher {
public:
    // The own actor and every default: no owner, drops around the body, fan 21845, radius 360.
    void Init(int32_t ownIndex);
    void Unit() {}

    void ClearBelong();
    // Drops an owner that is gone, being destroyed or on another map (the countdown stays).
    void ChkBelong();
    // A hit by attackerIndex: the first player (or his pet) to hit a monster or scene object
    // owns its kill; his own and his team mates' hits renew it, others' are ignored.
    void RefreshBelong(int32_t attackerIndex);
    // Once a second: a monster's ownership counts down and ends at 0.
    void Active();
    int32_t GetBelongIdx() const { return m_OwnerIdx; }
    uint32_t GetBelongId() const { return m_OwnerId; }
    int32_t GetBelongTime() const { return m_Countdown; }

    void SetDropObjPosRange(int32_t baseAngle, int32_t span, int32_t radius);
    void ResetDropHit(uint32_t itemRule, int32_t itemMin, int32_t itemMax, uint32_t moneyRule,
                      uint32_t money2Rule, int32_t moneyMin, int32_t moneyMax, int32_t rateMin,
                      int32_t rateMax);

    // The death: a player body in a gaming instance wears its equipment, one elsewhere loses
    // nothing; any other actor gives its kill experience and its drops.
    void DoPulish();
    void DoNpcInstPulish();
    // A dying body's equipment wear (slots 17..27 lose player_common_death_abrade thousandths).
    void DoPlayerPulish();
    // The money and item rolls of one player; the counts are rolls of each rule.
    void DoNpcInstPulishTo(SPlayer* player, SNpc* anchor, int32_t moneyCount, int32_t itemCount,
                           int32_t money2Count, uint32_t moneyRule, uint32_t itemRule, uint32_t money2Rule);
    // count items of a template dropped one by one around the body, each owned by owner when
    // given; extra goes to the ground object. Stops at the first item that finds no place.
    void NpcDrop(const SItemTemplateId& id, int32_t count, SPlayer* owner, int32_t extra);
    // One status object (a status template shown as an object template) around the body, owned
    // by owner when given.
    void NpcDropStatus(uint32_t status, uint32_t objTemplate, int32_t, SPlayer* owner, int32_t);
    // A task item: with the chance percent, countMin..countMax-1 items (cut to the template's
    // holding limit for the player), into the player's bags (direct) or on the ground for him,
    // bound to the task when taskBound.
    void TaskPulish(uint32_t taskId, int32_t genre, int32_t detail, int32_t particular, int32_t level,
                    int32_t countMin, int32_t countMax, int32_t percent, SPlayer* player, uint32_t direct,
                    uint32_t taskBound);
    void ContributeExp(SPlayer* killer, int32_t killExp, int32_t npcLevel);
    // The spot of one dropped object around the body; false when there is none.
    bool FindPlaceToPlaceObj(SLogicVectorBase& out, SNpc* anchor, int32_t radius);

private:
    SNpc* Own() const;
    bool HasScriptedDrop() const { return m_ItemRule != 0 || m_MoneyRule != 0 || m_Money2Rule != 0; }
    // The money of one rule, count rolls, as ground objects of a kind (1 money, 2 second money).
    void DropMoney(uint32_t rule, int32_t count, bool halved, SNpc* anchor, int32_t kind);
    // count rolls of an item rule, each dropping one item of the first row it hits.
    void DropItems(uint32_t rule, int32_t count, bool halved);
    // The anchor of a placement: the killer when valid, else the owner's body, else none.
    SNpc* Anchor(SPlayer* owner) const;
    // A dropped object given to its owner for the drop's ownership time.
    static void GiveTo(int32_t obj, SPlayer* owner);

    int32_t m_Countdown = 0;
    int32_t m_OwnerIdx = -1;
    uint32_t m_OwnerId = 0;
    int32_t m_OwnIdx = -1;
    int32_t m_Mode = 0;
    int32_t m_BaseAngle = 0;
    int32_t m_Span = 21845;
    int32_t m_Radius = 360;  // recorded; placement draws below 360 (every drop passes radius 0)
    int32_t m_Counter = 0;
    uint32_t m_ItemRule = 0;
    int32_t m_ItemMin = 0;
    int32_t m_ItemMax = 0;
    uint32_t m_MoneyRule = 0;
    uint32_t m_Money2Rule = 0;
    int32_t m_MoneyMin = 0;
    int32_t m_MoneyMax = 0;
    int32_t m_RateMin = 0;
    int32_t m_RateMax = 0;
};
