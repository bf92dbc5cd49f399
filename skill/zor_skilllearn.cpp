// Learning and levelling the skills of a player body at a trainer, and the pray settings:
// what may be learned, what a step costs, and taking the costs so that a step either passes
// whole or leaves the player as it was.
#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "league/zor_leagueobj.h"
#include "league/zor_playerleague.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_prayer.h"
#include "player/zor_wplayerdbmgr.h"
#include "player/zor_wplayersvruistate.h"
#include "script/zor_scriptconsts.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_skillseries.h"

using Skilldef::skill_learn_common;
using Skilldef::skill_learn_pray;
using Skilldef::skill_lvup_exp;
using Skilldef::skill_lvup_pray;
using Skilldef::skill_lvup_profacient;

namespace {

constexpr unsigned int kSkillIdMaxLearn = 4000;
constexpr int kActStyleProduce = 2;
constexpr int kActStyleMake = 3;
constexpr int kActStyleRide = 4;
constexpr int kActStylePray = 5;
constexpr int kMaxBaseLevel = 99;
// Money reasons of the bound and the unbound part of a learning payment.
constexpr int32_t kReasonBindMoney = 123;
constexpr int32_t kReasonMoney = 124;
constexpr int kStatMoney = 16;
constexpr int kStatBindMoney = 17;
constexpr int kLogEnergyCost = 230;
// Status events on the body.
constexpr int kEventLevelUp = 9;
constexpr int kEventLearn = 11;
constexpr int kEventLearnRide = 12;
constexpr int kEventPrayChg = 17;
constexpr int kCfgSkillLvUpEvent = 201;
// The league's unary attribute that holds its resource.
constexpr int kLeagueAttrRes = 12;

// The level at which the player's league has learned a skill; 0 without a league.
int LeagueSkillLv(const SPlayer* player, unsigned int id) {
    const SLeagueObj* league = player != nullptr ? player->GetLeague().GetLeagueObj() : nullptr;
    return league != nullptr ? league->GetRealySkillLv(id) : 0;
}

// Whether the player's league can pay a step: the player's contribution and the league's
// resource; never without a league.
bool LeagueCanPay(const SPlayer* player, int contribute, int res) {
    const SPlayerLeague& league = player->GetLeague();
    return league.GetLeagueObj() != nullptr && contribute <= league.GetCurContribute() &&
           res <= league.GetLgUnaryAttr(kLeagueAttrRes);
}

}  // namespace

// ---- what the current operation is for

int SNpcSkillList::IsCurLeagueOp() {
    SPlayer* player = OwnerPlayer();
    if (player == nullptr) return 0;
    const SWPlayerSvrUIState& ui = player->GetSvrUIState();
    if (ui.GetCurUIType() == player_svr_ui_praysetting) return ui.GetCurUIParam(0);
    if (ui.GetCurUIType() == player_svr_ui_skilllearn) return ui.GetCurUIParam(2);
    return 0;
}

bool SNpcSkillList::CanComsumeHistroy(unsigned int id) {
    return SSkillAttrQueryer(id).GetInt(skill_attr_learntype) == skill_learn_common;
}

bool SNpcSkillList::NeedLeagueLmt(unsigned int id) {
    return SSkillAttrQueryer(id).GetInt(skill_attr_learntype) != skill_learn_pray;
}

bool SNpcSkillList::InLeague() {
    const SPlayer* player = OwnerPlayer();
    return player != nullptr && player->GetLeague().GetLeagueObj() != nullptr;
}

bool SNpcSkillList::CanEnergyLearn(unsigned int id, int league) {
    SPlayer* player = OwnerPlayer();
    if (player == nullptr || SSkillAttrQueryer(id).GetInt(skill_attr_learntype) != skill_learn_pray)
        return false;
    if (league == -1) league = IsCurLeagueOp();
    // A pray skill is learnable once the pray settings, the league's or the player's own, let
    // it be prayed.
    return league != 0 ? player->GetLeague().CanPray(id) : player->GetPrayer().IsSkillCanPray(id);
}

// ---- costs of the next step

int SNpcSkillList::StepCost(unsigned int id, int (SSkill::*getter)(int) const) {
    if (const SSkill* skill = FindSkill(id)) return (skill->*getter)(skill->GetBaseLevel() + 1);
    SSkill* desc = SGetSkillMgr() != nullptr ? SGetSkillMgr()->GetDescSkill(id) : nullptr;
    if (desc == nullptr) return 0;
    desc->SetBaseLevel(0);
    return (desc->*getter)(1);
}

int SNpcSkillList::GetLevelUpMoneyCost(unsigned int id) {
    return StepCost(id, &SSkill::GetLvUpCostMoney);
}
int SNpcSkillList::GetLevelUpExp(unsigned int id) {
    return StepCost(id, &SSkill::GetLvUpCostExp);
}
int SNpcSkillList::GetLevelUpProfeciency(unsigned int id) {
    return StepCost(id, &SSkill::GetLvUpCostProfeciency);
}
int SNpcSkillList::GetLevelUpEnergyP(unsigned int id) {
    return StepCost(id, &SSkill::GetLvUpCostEnergy);
}
int SNpcSkillList::GetLevelUpContribute(unsigned int id) {
    return StepCost(id, &SSkill::GetLvUpCostContribute);
}
int SNpcSkillList::GetLevelUpLeagueRes(unsigned int id) {
    return StepCost(id, &SSkill::GetLvUpLeagueRes);
}

// ---- checks

bool SNpcSkillList::IsLearnableSkill(unsigned int id) {
    SPlayer* player = OwnerPlayer();
    const SMainSeriesRelationSet* series = SGetMainSeriesRelationSet();
    const SSkillAttrQueryer row(id);
    if (player == nullptr || id < 1 || id > kSkillIdMaxLearn || series == nullptr || !row.IsValid())
        return false;
    const unsigned int main = series->GetSeriesOfSkill(id);
    if (main == 0) return false;
    const int style = row.GetInt(skill_attr_act_style);
    if ((style == kActStyleProduce || style == kActStyleMake) && GetActStyleCount(style) != 0) return false;
    if (style == kActStylePray) return CanEnergyLearn(id, -1);
    if (IsCurLeagueOp() != 0 && NeedLeagueLmt(id) && LeagueSkillLv(player, id) == 0) return false;
    if (row.GetInt(skill_attr_talent_req) > 0) return false;
    const SProfSkillMainSeriesRelationSet* prof = SGetProfSkillMainSeriesRelationSet();
    if (prof == nullptr) return false;
    const int count = prof->GetMainSeriesIdNum(player->GetProf(), player->GetSeries());
    for (int k = 0; k < count; ++k)
        if (prof->GetMainSeriesId(player->GetProf(), player->GetSeries(), k) == int(main)) return true;
    return false;
}

bool SNpcSkillList::ChkLearnCond(unsigned int id) {
    const SNpc* owner = Owner();
    SSkillMgr* mgr = SGetSkillMgr();
    return owner != nullptr && mgr != nullptr && IsLearnableSkill(id) &&
           mgr->GetSkillLearnLv(id) <= owner->GetLevel();
}

bool SNpcSkillList::HasMoneyFor(unsigned int id, int cost) {
    const SPlayer* player = OwnerPlayer();
    if (player == nullptr) return false;
    int64_t money = player->GetMoneyInBox();
    if (!SSkillMgr::LearnCostOnlyUnbind(id)) money += player->GetBindMoneyInBox();
    return money >= cost;
}

bool SNpcSkillList::InnerCanLearnSkill(unsigned int id, int kind) {
    SPlayer* player = OwnerPlayer();
    if (player == nullptr || !ChkLearnCond(id) || !HasMoneyFor(id, GetLevelUpMoneyCost(id))) return false;
    // A league operation pays with the player's contribution and the league's resource.
    if (IsCurLeagueOp() != 0 && !LeagueCanPay(player, GetLevelUpContribute(id), GetLevelUpLeagueRes(id)))
        return false;
    // A skill is never learned with proficiency.
    return kind != skill_lvup_profacient && CanPayKind(id, kind);
}

bool SNpcSkillList::ChkLevelUpCond(unsigned int id) {
    SSkill* skill = FindSkill(id);
    const SNpc* owner = Owner();
    if (skill == nullptr) return ChkLearnCond(id);
    if (owner == nullptr) return false;
    const int level = skill->GetBaseLevel();
    int max = skill->GetMaxLevel();
    // For a league the league's learned level of the skill caps it: no league, no level-up.
    if (IsCurLeagueOp() != 0 && NeedLeagueLmt(id)) {
        if (!InLeague()) return false;
        max = LeagueSkillLv(OwnerPlayer(), id);
    }
    if (level + 1 > max || level > kMaxBaseLevel) return false;
    if (skill->GetLvUpReq(level + 1) > owner->GetLevel()) return false;
    return skill->GetStatus() == skill_status_usable;
}

bool SNpcSkillList::InnerCanLevelUpSkill(SSkill* skill, int kind) {
    SPlayer* player = OwnerPlayer();
    if (player == nullptr || skill == nullptr || !ChkLevelUpCond(skill->GetSkillId())) return false;
    const int n = skill->GetBaseLevel() + 1;
    if (IsCurLeagueOp() != 0) {
        if (!LeagueCanPay(player, skill->GetLvUpCostContribute(n), skill->GetLvUpLeagueRes(n))) return false;
    } else if (!HasMoneyFor(skill->GetSkillId(), skill->GetLvUpCostMoney(n))) {
        return false;
    }
    switch (kind) {
        case skill_lvup_exp:
            return player->GetExp().GetExp() >= skill->GetLvUpCostExp(n);
        case skill_lvup_profacient:
            return skill->IsProficiencyAve() &&
                   skill->GetPrficiency() >= skill->GetLvUpCostProfeciency(n);
        case skill_lvup_pray:
            return player->GetEnergyPoint() >= skill->GetLvUpCostEnergy(n);
        default:
            return false;
    }
}

int SNpcSkillList::CanLevelUpSkill(unsigned int id, int kind) {
    SSkill* skill = FindSkill(id);
    if (skill != nullptr) return InnerCanLevelUpSkill(skill, kind) ? 1 : 0;
    return IsLearnableSkill(id) ? 1 : 0;
}

// ---- the costs

bool SNpcSkillList::CanPayKind(unsigned int id, int kind) {
    SPlayer* player = OwnerPlayer();
    if (player == nullptr) return false;
    switch (kind) {
        case skill_lvup_exp:
            return GetLevelUpExp(id) <= 0 || player->GetExp().GetExp() >= GetLevelUpExp(id);
        case skill_lvup_profacient: {
            if (!SSkillMgr::IsProficientcyAve(id)) return false;
            const int prof = GetLevelUpProfeciency(id);
            const SSkill* skill = FindSkill(id);
            return prof <= 0 || (skill != nullptr && skill->GetPrficiency() >= prof);
        }
        case skill_lvup_pray:
            return GetLevelUpEnergyP(id) <= 0 || player->GetEnergyPoint() >= GetLevelUpEnergyP(id);
        default:
            return false;
    }
}

int SNpcSkillList::ConsumeUpdateCost(unsigned int id, int kind, unsigned int unionPay) {
    SPlayer* player = OwnerPlayer();
    if (player == nullptr || !SSkillAttrQueryer(id).IsValid()) return 0;
    // A league operation pays with the player's contribution and the league's resource
    // instead of money.
    const bool leagueOp = IsCurLeagueOp() != 0;
    const int contribute = leagueOp ? GetLevelUpContribute(id) : 0;
    const int res = leagueOp ? GetLevelUpLeagueRes(id) : 0;
    if (leagueOp && !LeagueCanPay(player, contribute, res)) return 0;
    if (!CanPayKind(id, kind)) return 0;
    const int money = GetLevelUpMoneyCost(id);
    const int exp = kind == skill_lvup_exp ? GetLevelUpExp(id) : 0;
    const int prof = kind == skill_lvup_profacient ? GetLevelUpProfeciency(id) : 0;
    const int energy = kind == skill_lvup_pray ? GetLevelUpEnergyP(id) : 0;
    int32_t paid = 0, bindPaid = 0;
    if (leagueOp) {
        if (!player->GetLeague().CostContribute(contribute)) return 0;
    } else if (SSkillMgr::LearnCostOnlyUnbind(id)) {
        if (!player->Pay(money, kReasonMoney, 0)) return 0;
        paid = money;
    } else if (unionPay != 0) {
        if (!player->UnionPay(money, kReasonBindMoney, 0, kReasonMoney, 0, paid, bindPaid)) return 0;
    } else if (!player->UnionPayEx(money, kReasonBindMoney, 0, kReasonMoney, 0, paid, bindPaid)) {
        return 0;
    }
    // The only cost that can still fail is the experience: what was paid goes back exactly then
    // (a negative contribution cost gives it back), and the league resource is not asked for.
    if (exp > 0 && !player->GetExp().CostExp(exp)) {
        if (contribute > 0) player->GetLeague().CostContribute(-contribute);
        if (paid > 0) player->Earn(paid, kReasonMoney, 0, 1);
        if (bindPaid > 0) player->BindEarn(bindPaid, kReasonBindMoney, 0, 1);
        return 0;
    }
    if (res > 0) player->GetLeague().ModLgUnaryAttr(kLeagueAttrRes, -res);
    if (prof > 0) ModSkillProf(id, -prof);
    if (energy > 0) {
        player->ModEnergyPoint(-energy);
        SLogicLogHelper::LogPlayerComEvent(player->GetIndex(), kLogEnergyCost, energy, 0, 0, nullptr);
    }
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) {
        stat->ConcurrencyComChg(kStatMoney, paid);
        if (bindPaid > 0) stat->ConcurrencyComChg(kStatBindMoney, bindPaid);
    }
    if (CanComsumeHistroy(id)) {
        player->GetExp().SkillLvUpContributeHistroy(0, money);
        if (exp > 0) player->GetExp().SkillLvUpContributeHistroy(exp, 0);
        if (prof > 0) player->GetExp().SkillLvUpContributeHistroy(prof, 0);
    }
    return 1;
}

// ---- learning and levelling

int SNpcSkillList::LearnSkill(unsigned int id, int kind, unsigned int unionPay) {
    if (!InnerCanLearnSkill(id, kind)) return 0;
    // The add is made ready before any cost: a list or pool without room refuses here.
    if (m_Skills.size() >= kNpcSkillMax || m_Skills.count(id) != 0) return 0;
    SSkill* skill = SSkillMgr::CreateSkill(id, SSkillMgr::GetSkillInitStatus(id));
    if (skill == nullptr) return 0;
    if (ConsumeUpdateCost(id, kind, unionPay) == 0) {
        SSkillMgr::DestorySkill(skill);
        return 0;
    }
    AttachSkill(skill);
    SendAddSkill(id, skill->GetStatus());
    MarkSave(FindSkill(id));
    if (SNpc* owner = Owner()) {
        owner->GetStatusList().OnCommonEvent(kEventLearn, int(id), 0);
        if (SSkillAttrQueryer(id).GetInt(skill_attr_act_style) == kActStyleRide)
            owner->GetStatusList().OnCommonEvent(kEventLearnRide, int(id), 0);
    }
    return 1;
}

int SNpcSkillList::ExcLevelUp(SSkill* skill) {
    SNpc* owner = Owner();
    if (skill == nullptr || owner == nullptr) return 0;
    const int n = skill->GetBaseLevel() + 1;
    ChgSkillLv(skill, n);
    if (skill->IsProficiencyAve()) skill->SetSyncAttr(skill_sync_proficiency, 0);
    const unsigned int id = skill->GetSkillId();
    owner->GetStatusList().OnCommonEvent(kEventLevelUp, int(id), 0);
    // The status scripts may have changed the list: the skill is looked up again.
    skill = FindSkill(id);
    if (skill == nullptr) return 1;
    if (skill->GetActStyle() == kActStylePray) m_PrayDirty = 1;
    MarkSave(skill);
    if (const int status = SPlayerCommonVar(kCfgSkillLvUpEvent); status > 0)
        owner->AddStatusTo(owner, uint32_t(status), 0, 0, 0, 0, 0);
    for (int k = 0; k < 5; ++k) {
        const int other = skill->GetConnectSkill(k);
        if (other == 0) break;
        if (SSkill* connected = FindSkill(unsigned(other))) ChgSkillLv(connected, n);
    }
    return 1;
}

int SNpcSkillList::LevelUpSkill(unsigned int id, int kind, unsigned int unionPay) {
    SPlayer* player = OwnerPlayer();
    SNpc* owner = Owner();
    if (player == nullptr || player->GetSvrUIState().GetCurUIType() != player_svr_ui_skilllearn) return 0;
    if (owner->IsCasting()) {
        SWorldSendSkillMsg(player->GetIndex(), skill_string_commonfailed);
        return 0;
    }
    SSkill* skill = FindSkill(id);
    if (skill == nullptr) return LearnSkill(id, kind, unionPay);
    if (!InnerCanLevelUpSkill(skill, kind)) {
        SWorldSendSkillMsg(player->GetIndex(), skill_string_commonfailed);
        return 0;
    }
    if (ConsumeUpdateCost(id, kind, unionPay) == 0) return 0;
    if (ExcLevelUp(skill) == 0) {
        SWorldSendSkillMsg(player->GetIndex(), skill_string_commonfailed);
        return 0;
    }
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->CommonSkillLvupChg(id, owner->GetLevel());
    return SendSkillLevelUp(id, kind, 1);
}

int SNpcSkillList::SendSkillLevelUp(unsigned int id, int, unsigned int) {
    const int32_t player = OwnerPlayerIndex();
    return player >= 0 && SSendClientCall(player, "SkillLvUp", uint32_t(id)) ? 1 : 0;
}

// The pray settings, the league's or the player's own, check the change, take its costs and
// answer the client; here the request is let through from the pray-setting window only, and a
// league's only for a position that may change the league's practice.
void SNpcSkillList::ReqChgPray(unsigned int id, int enable) {
    SPlayer* player = OwnerPlayer();
    if (player == nullptr || player->GetSvrUIState().GetCurUIType() != player_svr_ui_praysetting) return;
    Owner()->GetStatusList().OnCommonEvent(kEventPrayChg, 0, 0);
    const uint32_t on = enable != 0 ? 1 : 0;
    if (IsCurLeagueOp() == 0) {
        player->GetPrayer().ChgSkillPrayable(id, on);
        return;
    }
    SPlayerLeague& league = player->GetLeague();
    if (!league.HavePower(Leaguedef::league_power_modpractice)) return;
    const SMainSeriesRelationSet* series = SGetMainSeriesRelationSet();
    const bool inRange = id >= 1 && id <= kSkillIdMaxLearn && series != nullptr;
    league.ChgPryable(inRange ? series->GetSeriesOfSkill(id) : 0, id, on);
}
