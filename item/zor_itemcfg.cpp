#include "item/zor_itemcfg.h"

#include <cstdio>
#include <initializer_list>

#include "server/zor_logicrand.h"

SItemCfgCreator SItemCfg::m_Creator;
SItemExCfgCreator SItemExCfg::m_Creator;
SRandomItemCreator SRandomItemCfg::m_Creator;

namespace {

constexpr int kStrLen = 63;  // 64 bytes with the terminator
constexpr int kColours = 6;
constexpr int kBatches = 10;
constexpr int kValueEntries = 118;
constexpr int64_t kWideMax = int64_t(1) << 60;

enum SKeyType { kInt, kStr };

void Dec(SIniConfigCreator& c, SKeyType type, const char* name) {
    if (type == kStr) {
        c.DecKeyStr(name, kStrLen);
    } else {
        c.DecKeyInt(name);
    }
}

void DecInts(SIniConfigCreator& c, std::initializer_list<const char*> names) {
    for (const char* name : names) c.DecKeyInt(name);
}

// fmt with %d = first .. first + count - 1.
void DecNumbered(SIniConfigCreator& c, SKeyType type, const char* fmt, int count) {
    char name[96];
    for (int i = 0; i < count; ++i) {
        snprintf(name, sizeof(name), fmt, i);
        Dec(c, type, name);
    }
}

// For each number the pair a, b.
void DecPairs(SIniConfigCreator& c, SKeyType typeA, const char* fmtA, SKeyType typeB, const char* fmtB,
              int count) {
    char name[96];
    for (int i = 0; i < count; ++i) {
        snprintf(name, sizeof(name), fmtA, i);
        Dec(c, typeA, name);
        snprintf(name, sizeof(name), fmtB, i);
        Dec(c, typeB, name);
    }
}

// "itemrand_color_%d_batch_%d", colour outer, batch inner.
void DecColourBatches(SIniConfigCreator& c) {
    char name[96];
    for (int colour = 0; colour < kColours; ++colour) {
        for (int batch = 0; batch < kBatches; ++batch) {
            snprintf(name, sizeof(name), "itemrand_color_%d_batch_%d", colour, batch);
            c.DecKeyInt(name);
        }
    }
}

void DecCommonVar(SIniConfigCreator& c) {
    DecInts(c, {"item_log_lv_min", "item_log_statistic_money_interval", "item_team_share_color",
                "item_team_gamble_interval", "item_team_assign_interval", "item_team_gamble_ls_maxlong",
                "item_team_assign_ls_maxlong", "item_buyback_fix", "item_buyback_overtime",
                "item_buy_price_fix"});
    DecNumbered(c, kInt, "item_buy_price_lv_fix_%d", 8);
    DecInts(c, {"item_stone_feed_refresh", "item_stone_feed_limit_a", "item_stone_feed_limit_b",
                "item_upgrade_lv_rate", "item_upgrade_refresh_interval"});
    DecNumbered(c, kInt, "item_upgrade_rate_%d", 5);
    DecInts(c, {"item_upgrade_cd_time", "item_upgrade_cd_max_time", "item_upgrade_fullib_cost",
                "item_upgrade_ignorecdib_cost"});
    DecNumbered(c, kInt, "item_upgrade_delta_prof_%d", 5);
    c.DecKeyInt("item_degrade_p");
    DecNumbered(c, kInt, "item_renew_methord_time_%d", 3);
    DecNumbered(c, kInt, "item_renew_methord_cost_%d", 3);
    c.DecKeyInt("item_abrade_damaged_times");
    DecNumbered(c, kInt, "item_random_quality_gen_param_%d", kColours);
    DecInts(c, {"item_random_base_p_def", "item_value_param", "item_cominstance_objlifetime",
                "item_upgrade_pro_cfg", "item_upgrade_max_stone", "item_inherit_min_uplv",
                "item_freemove_cate", "item_unbind_cnt_lmt", "item_shortcut_dressup"});
    DecNumbered(c, kInt, "item_reclaim_proportion_%d", kColours);
}

void DecStrVar(SIniConfigCreator& c) {
    DecNumbered(c, kStr, "item_obj_color_ef_%d", kColours);
    for (const char* name : {"item_exchange_sound", "item_del_sound", "item_earn_sound", "item_drop_sound"})
        c.DecKeyStr(name, kStrLen);
    DecNumbered(c, kStr, "item_special_sound_%d", 14);
    for (const char* name :
         {"item_gain_sound", "item_enhance_suc", "item_enhance_failed", "item_degrade_sound",
          "item_inst_lucky_coin", "item_ride_revive_item", "item_ride_lockcolr_item", "item_ride_feeditem",
          "item_ride_lockskill_item", "item_signup_gainitem"})
        c.DecKeyStr(name, kStrLen);
}

void DecValueSettings(SIniConfigCreator& c) {
    char name[96];
    for (int v = 0; v < kValueEntries; ++v) {
        for (const char* fmt : {"item_val%d_attrtype", "item_val%d_type", "item_val%d_value"}) {
            snprintf(name, sizeof(name), fmt, v);
            c.DecKeyInt(name);
        }
    }
}

void DecFosterEquip(SIniConfigCreator& c) {
    for (const char* name : {"atker_costitemid", "lifer_costitemid", "defender_costitemid",
                             "magicer_costitemid", "exploder_costitemid", "exploddfder_costitemid",
                             "recover_costitemid", "protector_costitemid", "speeder_costitemid"})
        c.DecKeyStr(name, kStrLen);
    DecInts(c, {"default_foster_cnt", "add_foster_enable", "coststonecnt_modules", "bulecost_param",
                "purplecost_param", "goldcost_param", "redcost_param"});
    DecPairs(c, kInt, "fostermodel%d_goldcost", kInt, "fostermodel%d_ibcost", 3);
    c.DecKeyStr("decomequip_gainid", kStrLen);
    DecInts(c, {"equip_maxlvlimit", "fostercost_ibitem", "addfostercnt_ibitem", "foster_addbuffid"});
}

}  // namespace

SItemCfgCreator::SItemCfgCreator() : SIniConfigCreator("./settings/item/itemcfg.ini") {
    BeginDecSection("ItemCommonVar");
    DecCommonVar(*this);
    BeginDecSection("ItemStrVar");
    DecStrVar(*this);
    BeginDecSection("ItemRandBatch");
    DecColourBatches(*this);
    BeginDecSection("ItemResetRandBatch");
    DecNumbered(*this, kInt, "itemrand_upgrade_lvlimit%d", 2);
    DecColourBatches(*this);
    BeginDecSection("ValueSettings");
    DecValueSettings(*this);
    BeginDecSection("ItemRandCreateSlot");
    DecNumbered(*this, kInt, "itemrand_create_slot_%d", kColours);
    BeginDecSection("ItemAffectRandomCfg");
    DecNumbered(*this, kInt, "color_%d_affect_random_cfg", kColours);
    BeginDecSection("ItemDurabilityVar");
    DecInts(*this, {"item_reduce_min_pro", "item_reduce_max_pro", "item_no_repair_pro", "item_max_break_cnt",
                    "item_repair_max_dur_pro"});
    BeginDecSection("PrayItems");
    DecNumbered(*this, kStr, "item_pray_%d", 3);
    BeginDecSection("VipItems");
    DecPairs(*this, kStr, "vip_item_%d", kInt, "vip_req_%d", 8);
    BeginDecSection("ItemEquipLight");
    DecPairs(*this, kInt, "arms_leight_buffid%d", kInt, "arms_leight_upgrade%d", 5);
    DecPairs(*this, kInt, "equip_leight_buffid%d", kInt, "equip_leight_upgrade%d", 5);
    DecInts(*this, {"arms_stone_leight_buffid", "arms_soul_leight_buffid", "equip_stone_leight_buffid",
                    "equip_soul_leight_buffid"});
    BeginDecSection("ItemOperate");
    DecInts(*this, {"item_upgrade_buffid", "item_resetattr_buffid", "item_compoundstone_buffid"});
    BeginDecSection("ItemOpCost");
    DecInts(*this, {"item_upgrade_cost_cfg0", "item_upgrade_cost_cfg1", "item_inlay_cost_cfg0",
                    "item_inlay_cost_cfg1", "item_resetattr_cfg0", "item_resetattr_cfg1", "item_unbind_cfg0",
                    "item_unbind_cfg1", "item_inherit_cfg0", "item_inherit_cfg1"});
    DecNumbered(*this, kInt, "item_unbind_stone_color%d", kColours);
    BeginDecSection("ItemCreateSlot");
    DecInts(*this, {"arms_createslot_lmt", "defender_createslot_lmt", "headwear_createslot_lmt",
                    "handguard_createslot_lmt", "shoes_createslot_lmt", "lifer_createslot_lmt",
                    "magicer_createslot_lmt", "protector_createslot_lmt", "recover_createslot_lmt",
                    "ctnecklace_createslot_lmt", "ctamulet_createslot_lmt", "ctarmor_createslot_lmt",
                    "ctadorn_createslot_lmt"});
    BeginDecSection("ItemMemberGains");
    DecNumbered(*this, kStr, "memeber_gains_item%d", 3);
    DecNumbered(*this, kInt, "memeber_gains_item_cnt%d", 3);
    DecNumbered(*this, kStr, "memeber_check_item%d", 3);
    DecKeyInt("memeber_gains_timestamp");
    BeginDecSection("MoneyAuction");
    DecNumbered(*this, kInt, "buy_money_type%d", 4);
    DecNumbered(*this, kInt, "buy_ib_type%d", 6);
    BeginDecSection("ItemLogLevel");
    DecNumbered(*this, kInt, "item_loglv_batchcnt_color%d", kColours);
    BeginDecSection("ValidAttrId");
    DecNumbered(*this, kInt, "equip_detail_type%d", 9);
    BeginDecSection("ItemTreasure");
    DecKeyInt("explore_treasure_min_lv");
    DecNumbered(*this, kInt, "explore_treasure_lvrange%d", 10);
    DecKeyInt("explore_treasure_costitem_id");
    BeginDecSection("ItemBatchInherit");
    DecInts(*this,
            {"item_batch_inherit_min_num", "item_batch_inherit_abrade_num", "item_batch_inherit_cost"});
    BeginDecSection("FosterEquip");
    DecFosterEquip(*this);
    EndDecSection();
}

ILogicCfg* SItemCfgCreator::Create() {
    return new SItemCfg(GetPath().c_str(), &GetDecleration());
}

SItemExCfgCreator::SItemExCfgCreator() : SIniConfigCreator("./settings/item/itemexcfg.ini") {
    BeginDecSection("ItemPriceParam");
    DecKeyInt("itemprice_globalparam");
    DecNumbered(*this, kInt, "itemprice_colorparam_%d", kColours);
    DecInts(
        *this,
        {"itemprice_upgradeparam",          "itemprice_attrcntparam",         "itemprice_inlaystoneparam",
         "itemprice_fosterparam",           "itemprice_partparam_atker",      "itemprice_partparam_lifer",
         "itemprice_partparam_defender",    "itemprice_partparam_magicer",    "itemprice_partparam_exploder",
         "itemprice_partparam_exploddfder", "itemprice_partparam_recover",    "itemprice_partparam_protector",
         "itemprice_partparam_speeder",     "itemprice_partparam_ctnecklace", "itemprice_partparam_ctamulet",
         "itemprice_partparam_ctarmor",     "itemprice_partparam_ctadorn",    "itemprice_baseattrparam",
         "itemprice_levelreqparam_0",       "itemprice_levelreqparam_1"});
    BeginDecSection("ItemExCommon");
    DecKeyInt("signup_buffid");
    EndDecSection();
}

ILogicCfg* SItemExCfgCreator::Create() {
    return new SItemExCfg(GetPath().c_str(), &GetDecleration());
}

SRandomItemCreator::SRandomItemCreator() : STabConfigCreator("./settings/item/random_item.txt") {
    DecColInt("randomitem_id");
    DecColInt("randomitem_groupid");
    DecColStr("randomitem_groupdesc", 64);
    DecColStr("randomitem_itemid", 64);
    DecColInt("randomitem_weight");
}

ILogicCfg* SRandomItemCreator::Create() {
    return new SRandomItemCfg(GetPath().c_str(), &GetDecleration());
}

bool SRandomItemCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void SRandomItemCfg::Build() {
    for (SGroup& g : m_Groups) g = SGroup();
    for (int r = 0; r < GetRowNum(); ++r) {
        const int group = GetInt(r, kRandomItemGroupId);
        if (group < 1 || group > kRandomItemGroups) continue;
        SGroup& g = m_Groups[group - 1];
        g.ids.push_back(uint32_t(GetInt(r, kRandomItemId)));
        g.total += GetInt(r, kRandomItemWeight);
    }
}

uint32_t SRandomItemCfg::RandomItem(int group) const {
    if (group < 1 || group > kRandomItemGroups) return 0;
    const SGroup& g = m_Groups[group - 1];
    const int64_t r = SLogicRandWide(g.total);
    int64_t sum = 0;
    for (uint32_t id : g.ids) {
        sum += GetInt(int(id) - 1, kRandomItemWeight);
        if (r < sum) return id;
    }
    return 0;
}

const std::vector<uint32_t>& SRandomItemCfg::GetGroup(int group) const {
    static const std::vector<uint32_t> kNone;
    return group >= 1 && group <= kRandomItemGroups ? m_Groups[group - 1].ids : kNone;
}

int64_t SRandomItemCfg::GetGroupWeight(int group) const {
    return group >= 1 && group <= kRandomItemGroups ? m_Groups[group - 1].total : 0;
}

int64_t SLogicRandWide(int64_t n) {
    if (n < 1) return 0;
    if (n > kWideMax) n = kWideMax;
    int64_t range = 1 << 15;
    int draws = 1;
    while (range < n) {
        range <<= 15;
        ++draws;
    }
    const int64_t limit = range - range % n;
    for (;;) {
        int64_t v = 0;
        for (int i = 0; i < draws; ++i) v = (v << 15) | SLogicRand(1 << 15);
        if (v < limit) return v % n;
    }
}

int32_t SItemCfgInt(int section, int key) {
    const SItemCfg* cfg = SGetItemCfg();
    return cfg != nullptr ? cfg->GetInt(section, key) : -1;
}
