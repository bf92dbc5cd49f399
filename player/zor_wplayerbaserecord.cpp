// The base record of a player (part 0): the row of GetRoleBaseData read into
// SPlayerDBBaseInfo and applied to the player and a new body, and the writers of the base
// values: SetRoleBaseData (part 0), SetRoleTopData (16), SetRoleAttrData (17) and the
// reserve block (18).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "db/zor_dbprocs.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_maptemplate.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

namespace {

// The rank score slot of the level.
constexpr uint32_t kRankLevelSlot = 6;

// Template columns read when a saved position is checked.
constexpr int kTplInstanceCol = 10;
// The map and the point on it where a role is put when its saved position is not kept.
constexpr int kTplReviveMapCol = 50;
constexpr int kTplRevivePointCol = 51;
// Zero means the position is not kept. The seconds column then limits how long after going offline
// it still counts; a value below 1 sets no limit.
constexpr int kTplKeepPosCol = 54;
constexpr int kTplKeepSecondsCol = 55;
// This value moves the role to the revive point on any map, while the other values matter only on
// instance maps.
constexpr int32_t kTplKeepNever = 3;
// Figure slots packed in the figure value, from bit 12 down to bit 0.
constexpr uint32_t kFigureSlots[4] = {19, 20, 21, 16};
// The reserve block: u16 version, then the PK value, the reserve value, the new-role flags and
// the hair colour.
constexpr uint16_t kReserveVersion = 1;
// Two bytes of version and three 4-byte values come before the hair colour: 2 + 3 * 4 = 14.
// PackReserveData writes the same layout, so a change to its order or widths must change this
// offset too.
constexpr size_t kReserveHairAt = 14;

// Reads the columns of row 0 in order.
class SRowReader {
public:
    // Keeps the result's pointer without owning it. Each read below takes the next column, so the
    // order of the calls is the only link between a field and its column.
    explicit SRowReader(IProcResult* result) : m_Result(result) {}
    int32_t I32() {
        // Starts at 0, so a column for which GetData writes nothing reads as 0; the column number
        // moves on either way.
        int v = 0;
        m_Result->GetData(0, m_Col++, v);
        return v;
    }
    uint32_t U32() {
        unsigned int v = 0;
        m_Result->GetData(0, m_Col++, v);
        return v;
    }
    int64_t I64() {
        long long v = 0;
        m_Result->GetData(0, m_Col++, v);
        return v;
    }
    uint64_t U64() {
        unsigned long long v = 0;
        m_Result->GetData(0, m_Col++, v);
        return v;
    }
    // A NUL-terminated copy into size bytes.
    void Text(char* out, uint32_t size) {
        // The size must be at least 1, as the last byte is always written. Text that fills the
        // buffer loses its last character to the terminator.
        std::memset(out, 0, size);
        m_Result->GetData(0, m_Col++, out, size);
        out[size - 1] = '\0';
    }
    // Returns the pointer the result gave, without copying the bytes, so the result has to outlive
    // the use of the blob. A null pointer always comes with length 0.
    SPlayerDBBaseInfo::SBlob Blob() {
        unsigned char* data = nullptr;
        const uint32_t length = m_Result->GetData(0, m_Col++, data);
        return {data, data != nullptr ? length : 0};
    }

private:
    IProcResult* m_Result;
    uint32_t m_Col = 0;
};

void Log(SSysDbgLogEvent event, const char* text) {
    SSysDbgLog(text, event, kSysLevelImportant, kSysLogNoDb);
}

}  // namespace

// Reads the row strictly from left to right. A column added, dropped or moved shifts each field
// after it, including the blob columns that ApplyBaseInfo addresses by number. The info is reset
// first, so a refused row leaves defaults and not the values of an earlier call.
bool SWPlayerDBMgr::ParsePlayerBaseInfo(IProcResult* result, SPlayerDBBaseInfo& info, uint32_t now) {
    info = SPlayerDBBaseInfo{};
    if (result == nullptr || result->GetRowCount() < 1 || result->GetColCount() < kBaseRecordColumns)
        return false;
    SRowReader row(result);
    char scratch[51];
    row.Text(info.account, sizeof info.account);
    info.baseVal = row.I32();
    // The value is not used, but the column must still be read to bring the reader to the next
    // one. The later read into scratch does the same.
    row.Text(scratch, 17);
    info.sex = row.U32();
    info.profession = row.U32();
    info.level = row.I32();
    for (int box = 0; box < 2; ++box) info.money[box] = row.U32();
    for (int box = 0; box < 2; ++box) info.bindMoney[box] = row.U32();
    info.gameTime = row.U32();
    // Times ahead of this server's clock are cut to now. Otherwise an unsigned age would wrap: a
    // time 5 seconds ahead would give now - time = 4294967291.
    info.createTime = std::min(row.U32(), now);
    info.saveTime = std::min(row.U32(), now);
    info.ip = row.U32();
    info.dead = row.U32();
    info.reviveMap = row.U32();
    info.revivePoint = row.I32();
    info.pos.mapTemplateId = row.U32();
    info.pos.x = row.I32();
    info.pos.y = row.I32();
    info.pos.z = row.I32();
    info.pos.instanceId = row.U32();
    for (int32_t& v : info.attr) v = row.I32();
    info.life = row.I32();
    info.maxLife = row.I32();
    info.mana = row.I32();
    info.maxMana = row.I32();
    info.ministun = row.I32();
    info.exp = row.U64();
    row.Text(scratch, sizeof scratch);
    info.figure = row.I32();
    info.spyLv = row.I32();
    info.series = row.U32();
    info.chatBan = row.U32();
    info.gmFlag = row.I32();
    const SPlayerDBBaseInfo::SBlob reserve = row.Blob();
    // A shorter block leaves the rest of info.reserve as the reset left it, and a longer one is
    // cut to the block size.
    if (reserve.data != nullptr)
        std::memcpy(info.reserve, reserve.data, std::min<uint32_t>(reserve.length, kReserveBlockSize));
    info.fatigueSpare = row.I32();
    info.fatigueTotal = row.I32();
    info.fatigueTime = std::min(row.U32(), now);
    row.Text(info.itemPwd, sizeof info.itemPwd);
    info.battleGift = row.I32();
    info.bindIB = row.I32();
    info.fatigueDrop = row.I32();
    info.weaponEnergy = row.I32();
    info.weaponEnergyRec = row.I32();
    // The second history value comes before the first; the writers pass GetHistroySum(1) before
    // GetHistroySum(0) in the same way.
    info.history2 = row.I64();
    info.history1 = row.I64();
    info.lockMask = row.I32();
    info.energy = row.I32();
    info.prayItem = row.I32();
    info.vouchers = row.I32();
    // Thirteen record columns close the row, 62 to 74. Only their pointers and lengths are stored.
    for (SPlayerDBBaseInfo::SBlob& blob : info.blobs) blob = row.Blob();
    return true;
}

// A return code of 0 or an execution code other than 0 counts as a failed query, and any row count
// but one is refused. The record is applied right here, while the result that its blobs point into
// is still at hand.
bool SWPlayerDBMgr::OnLoadBaseDataRet(IProcResult* result) {
    SPlayer* player = Player();
    if (player == nullptr || result == nullptr || result->GetRetCode() == 0 || result->GetExeCode() != 0 ||
        result->GetRowCount() != 1)
        return false;
    SPlayerDBBaseInfo info;
    if (!ParsePlayerBaseInfo(result, info, SUnixTimeStamp())) return false;
    return ApplyBaseInfo(info);
}

// Applies the record in a fixed order: player values, position, body, attributes, then the part
// records, several of which load into the body and so need it to exist. The caller has checked
// that the player exists. A false return does not undo the steps already made.
bool SWPlayerDBMgr::ApplyBaseInfo(const SPlayerDBBaseInfo& info) {
    SPlayer* player = Player();
    const uint32_t now = SUnixTimeStamp();
    // The comparison has to come before SetAccount, which overwrites the name it compares with. A
    // mismatch is only logged, and the row's account is taken.
    if (std::strncmp(info.account, player->GetAccount(), sizeof info.account) != 0) {
        char text[128];
        std::snprintf(text, sizeof text, "Acc:%s Wroing with:%s", player->GetAccount(), info.account);
        Log(kSysLogPlayer, text);
    }
    player->SetAccount(info.account);
    player->ApplyBaseRecord(info);

    // A saved position on a map that does not keep it moves to the template's revive point.
    SWorldPos pos = info.pos;
    // If the saved map has no valid template, the position goes to SetSavedPos as it was read.
    const SMapTemplateQueryer tpl(pos.mapTemplateId);
    if (tpl.IsValid()) {
        const int32_t keep = tpl.GetInt(kTplKeepPosCol);
        const int32_t keepSeconds = tpl.GetInt(kTplKeepSecondsCol);
        const bool instance = tpl.GetInt(kTplInstanceCol) != 0;
        // With keep 1 and 300 seconds, a role 200 seconds offline keeps its place in an instance,
        // and one 300 seconds offline does not.
        const bool kept =
            keep != 0 && (keepSeconds < 1 || now - player->GetAccOfflineTime() < uint32_t(keepSeconds));
        if (keep == kTplKeepNever || (instance && !kept)) {
            // Cleared first, so that when the revive map or its point is not found the saved
            // position names map 0 and no longer the map the role may not return to.
            pos.mapTemplateId = 0;
            const uint32_t reviveMap = uint32_t(tpl.GetInt(kTplReviveMapCol));
            SLogicVectorBase at;
            if (SMapTemplateQueryer(reviveMap).IsValid() &&
                SGetMapRevivePos(reviveMap, uint32_t(tpl.GetInt(kTplRevivePointCol)), at)) {
                pos = SWorldPos{reviveMap, 0, at.x, at.y, at.z};
            }
        }
    }
    player->SetSavedPos(pos);

    // The body.
    const int32_t npcIndex =
        SGetNpcSet()->Create(info.sex + 1 + 2 * info.profession, info.level, -1, 1, 0, 1);
    // Create's first argument gives each profession two neighbouring numbers, one per sex: sex 1
    // with profession 3 gives 1 + 1 + 6 = 8. A negative index means no body was made, and the load
    // ends before the player refers to one.
    if (npcIndex < 0) return false;
    player->SetNpcIndex(npcIndex);
    SNpc* body = g_NpcStore.GetNpc(npcIndex);
    body->SetType(npc_type_player);
    // Body and player refer to each other by index: the player got the body's index above, and the
    // body gets the player's here.
    body->SetOwnPlayerIdx(player->GetIndex());
    body->SetName(player->GetName());
    SCWPlayerShrData* shr = player->GetShrData();
    if (shr != nullptr) {
        shr->ChgWorldShrIData(player_shrw_sex, int32_t(info.sex));
        shr->ChgWorldShrIData(player_shrw_job, int32_t(info.profession));
        shr->ChgWorldShrIData(player_shrw_figure, info.figure);
    }
    // Each slot takes four bits, the first slot the highest: 0x1234 puts 1 in slot 19, 2 in slot
    // 20, 3 in slot 21 and 4 in slot 16. SaveBaseData packs them the same way.
    for (int i = 0; i < 4; ++i)
        body->ChgFigure(kFigureSlots[i], uint32_t(info.figure) >> (12 - 4 * i) & 0xF, 0);
    body->ChgUserHairColor(SByteReader(info.reserve, sizeof info.reserve).At<int32_t>(kReserveHairAt));
    // The indexes below look shuffled because the row has its own order, the one in which
    // SaveBaseData and SaveBaseAttrData pass the values. For example a[0] is saved from
    // GetDotDamage(0, 1, 0) and goes back through SetRangeAttr(0, 1, ...), and a[2] is saved from
    // GetExplode and returns as attribute 6. A change in one of the three places must be made in
    // all of them.
    const int32_t* a = info.attr;  // columns 22..33
    body->SetCompoundAttr(0, 0, info.maxLife);
    body->SetCompoundAttr(1, 0, info.maxMana);
    body->SetCompoundAttr(5, 0, a[3]);
    body->SetCompoundAttr(6, 0, a[2]);
    body->SetCompoundAttr(7, 0, a[4]);
    body->SetCompoundAttr(8, 0, a[5]);
    body->SetRangeAttr(0, 0, 0, a[1]);
    body->SetRangeAttr(0, 1, 0, a[0]);
    // Two columns go to one attribute, a[6] last. The writers fill both from the same
    // GetDotDefense call, so in a row they saved the two are equal; a[10] and a[11] work alike for
    // attribute 13.
    body->SetCompoundAttr(12, 0, a[7]);
    body->SetCompoundAttr(12, 0, a[6]);
    body->SetRangeAttr(1, 0, 0, a[9]);
    body->SetRangeAttr(1, 1, 0, a[8]);
    body->SetCompoundAttr(13, 0, a[11]);
    body->SetCompoundAttr(13, 0, a[10]);
    body->SetCompoundAttr(14, 0, info.weaponEnergyRec);
    body->SetWeaponEnergy(info.weaponEnergy);

    // The current life, mana and ministun are only kept in this object here; the attributes set
    // above give the body its upper limits.
    m_Life = info.life;
    m_Mana = info.mana;
    m_Ministun = info.ministun;
    if (shr != nullptr) {
        // The percentages and the level are read back from the body, so this has to follow the
        // attribute calls above.
        shr->ChgWorldShrIData(player_shrw_life_pct, body->GetLifePercent());
        shr->ChgWorldShrIData(player_shrw_mana_pct, body->GetManaPercent());
        shr->ChgWorldShrIData(player_shrw_level, body->GetLevel());
        shr->ChgWorldShrIData(player_shrw_alive, 1);
    }
    // Uses the timestamp taken at the start of the function, so the age of the position and the
    // fatigue are judged at the same moment.
    player->GetFatigue().Load(info.fatigueSpare, info.fatigueTotal, info.fatigueTime, info.fatigueDrop, now);
    body->SyncBase(player);
    if (!player->SyncBaseInfo()) return false;
    // The level's rank slot, which the rankings list and the database keeps.
    if (player->GetRankAgent().GetScore(kRankLevelSlot) != body->GetLevel())
        player->GetRankAgent().SetScore(kRankLevelSlot, body->GetLevel(), -1, 0);

    // The records of the parts that travel in the row, each part loaded once taken.
    static constexpr int32_t kBlobParts[] = {kDBStatus,    kDBSkill,       kDBTalent, kDBPray, kDBCommonRsv,
                                             kDBInstLimit, kDBAchievement, kDBTitle,  kDBRide, kDBCreature,
                                             kDBInstClean, kDBWelfare,     kDBPower};
    // Runs parallel to kBlobParts: entry i is the row column of part i, so both lists must change
    // together. Status has column 69, which is the eighth blob, index 7, as the blobs start at
    // column 62.
    static constexpr int kBlobColumn[] = {69, 63, 71, 62, 64, 65, 66, 67, 68, 70, 72, 73, 74};
    for (size_t i = 0; i < std::size(kBlobParts); ++i) {
        const SPlayerDBBaseInfo::SBlob& blob = info.blobs[kBlobColumn[i] - int(kBaseRecordFirstBlob)];
        const int32_t part = kBlobParts[i];
        bool taken = false;
        if (part == kDBStatus) {
            // An empty status record counts as loaded without a call. The other parts get their
            // blob even when it is empty, and their own loader decides.
            taken = blob.length == 0 || body->GetStatusList().LoadFromBuff(blob.data, int(blob.length));
        } else if (part == kDBAchievement) {
            taken = player->GetAchievement().LoadFromBuff(blob.data, int32_t(blob.length));
        } else if (part == kDBTitle) {
            taken = player->GetTitle().LoadFromBuff(blob.data, int32_t(blob.length));
        } else if (part == kDBPray) {
            taken = player->GetPrayer().Load(blob.data, blob.length);
        } else if (part == kDBCommonRsv) {
            taken = player->GetShortCut().Load(blob.data, int32_t(blob.length));
        } else if (part == kDBSkill) {
            taken = body->GetSkillList().LoadFromBuff(blob.data, int(blob.length));
        } else if (part == kDBTalent) {
            taken = player->GetTalent().LoadFromBuff(blob.data, int32_t(blob.length));
        } else if (part == kDBInstLimit) {
            taken = player->GetInstanceChoicer().LoadFromBuff(blob.data, int32_t(blob.length));
        } else if (part == kDBRide) {
            taken = player->GetRideList().LoadFromBuff(blob.data, int32_t(blob.length));
        } else if (part == kDBCreature) {
            taken = player->GetCreatureList().LoadFromBuff(blob.data, int32_t(blob.length));
        } else if (part == kDBPower) {
            taken = player->GetPowerList().LoadFromBuff(blob.data, int32_t(blob.length));
        } else if (part == kDBWelfare) {
            // A damaged welfare record is kept in the database: the house stays unloaded, so it
            // neither plays nor writes it back, and the rest of the role loads.
            player->GetWelfareHouse().LoadFromBuff(blob.data, int32_t(blob.length));
            taken = true;
        } else if (part == kDBInstClean) {
            taken = player->GetInstanceClean().LoadFromBuff(blob.data, int32_t(blob.length)) != 0;
        } else {
            SRoleRecordKeeper* keeper = player->GetPartRecord(part).keeper;
            taken = keeper != nullptr && keeper->LoadFromBuff(blob.data, int32_t(blob.length));
        }
        // The first part that refuses its record ends the load; parts after it in the list are not
        // tried.
        if (!taken) return false;
        // One bit per part, set only after the part was taken, so the part numbers must stay below
        // 32.
        m_Loaded |= 1u << part;
    }
    return true;
}

// The out buffer must hold kReserveBlockSize bytes. The version and four values fill the first 18
// and the rest stays zero; without a player the whole block is zero, version included.
void SWPlayerDBMgr::PackReserveData(uint8_t* out) const {
    const SPlayer* player = Player();
    std::memset(out, 0, kReserveBlockSize);
    if (player == nullptr) return;
    const SNpc* body = player->GetNpc();
    // The order is the stored layout: ApplyBaseInfo reads the hair colour by its byte offset, so
    // it must stay fourth.
    const int32_t values[4] = {int32_t(player->GetPKVal()), player->GetReserveVal(),
                               player->GetSyncAttr(kSyncNewRoleFlags),
                               body != nullptr ? body->GetUnaryAttr(npc_unary_haircolor) : 0};
    SByteWriter block(out, kReserveBlockSize);
    block.U16(kReserveVersion);
    for (int32_t v : values) block.I32(v);
}

// Writes the whole base row except the part records. It needs a living link to the body, since
// level, position and attributes are read from it, and a procedure object for the player's data
// server; without either it returns false and writes nothing.
bool SWPlayerDBMgr::SaveBaseData(uint8_t* context, uint32_t length) {
    SPlayer* player = Player();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || SGetProcedure(player->GetDataSvr()) == nullptr) return false;
    const SPlayerItemList& items = player->GetItemList();
    // Taken once and used both for the player's record and for the row, so the two hold the same
    // position.
    const SWorldPos pos = body->GetSaveableWorldPos();
    player->SetSavePos(pos);
    uint32_t figure = 0;
    // The reverse of the unpacking in ApplyBaseInfo: figures 1, 2, 3 and 4 give 0x1234. The
    // remainder keeps a larger figure from spilling into its neighbour's bits, at the cost of its
    // upper part: 18 is stored as 2.
    for (int i = 0; i < 4; ++i) figure |= (body->GetFigure(kFigureSlots[i], true) % 16) << (12 - 4 * i);
    uint8_t reserve[kReserveBlockSize];
    PackReserveData(reserve);
    const uint32_t gameTime = player->GetTotalGameTime();
    const SPlayerFatigue& fatigue = player->GetFatigue();
    // The arguments follow the order in which ParsePlayerBaseInfo reads the columns, apart from a
    // few columns that are read but not written here. A game time of 0 is stored as 1, the save
    // time is the current clock, and the spare fatigue is written as 0.
    return SDBSetRoleBaseData(
               player->GetAccount(), player->GetName(), body->GetSex(), body->GetProfession(),
               body->GetLevel(), items.GetMoney(0), items.GetMoney(1), items.GetBindMoney(0),
               items.GetBindMoney(1), int32_t(gameTime != 0 ? gameTime : 1), int32_t(player->GetCreateTime()),
               int32_t(SUnixTimeStamp()), player->GetLastIP(), int32_t(player->IsDeadFlag()),
               player->GetRevivePredefMap(), uint32_t(player->GetRevivePredefPoint()), pos.mapTemplateId,
               pos.x, pos.y, pos.z, pos.instanceId, body->GetDotDamage(0, 1, 0), body->GetDotDamage(0, 0, 0),
               body->GetExplode(0), body->GetExplodeRist(0), body->GetCompoundAttr(7, 0),
               body->GetCompoundAttr(8, 0), body->GetDotDefense(0, 0), body->GetDotDefense(0, 0),
               body->GetDotDamage(1, 1, 0), body->GetDotDamage(1, 0, 0), body->GetDotDefense(1, 0),
               body->GetDotDefense(1, 0), body->GetLife(), body->GetLifeUpLimit(0), body->GetMana(),
               body->GetManaUpLimit(0), body->GetMinistunLine(0), player->GetExp().GetExp(),
               player->GetUUIDStr(), int32_t(figure), int32_t(player->GetSpyLv()),
               player->GetSyncAttr(kSyncSeries), SBinary{reserve, kReserveBlockSize}, 0, fatigue.GetTotal(),
               fatigue.GetGiveTime(), items.GetPwd(), player->GetBattleMan().GetGiftScore(),
               player->GetSyncAttr(kSyncBindIB), fatigue.GetDropVal(), body->GetWeaponEnergy(),
               body->GetWeaponEnergyRec(0), player->GetExp().GetHistroySum(1),
               player->GetExp().GetHistroySum(0), items.GetLockMaskVal(), uint32_t(player->GetEnergyPoint()),
               uint32_t(player->GetPrayer().GetCurSeledPrayItemIdx()),
               uint32_t(player->GetSyncAttr(kSyncVoucher)), context, length, player->GetDataSvr()) != 0;
}

bool SWPlayerDBMgr::SaveCommonData(uint8_t* context, uint32_t length) {
    SPlayer* player = Player();
    // Success without a write for a player who is logging out. The test stands before the check
    // for a body, so such a player does not count as a failure when the body is already gone.
    if (player != nullptr && player->GetState() == kPlayerStateLogout) return true;
    if (player == nullptr || player->GetNpc() == nullptr || SGetProcedure(player->GetDataSvr()) == nullptr)
        return false;
    const SPlayerItemList& items = player->GetItemList();
    // A battle race take waiting for its write goes with every write of the money until one lands.
    const SPlayerBattleRace::STake* take = player->GetBattleRace().GetTake();
    return SDBSetRoleTopData(player->GetName(), items.GetMoney(0), items.GetMoney(1), items.GetBindMoney(0),
                             items.GetBindMoney(1), player->GetExp().GetExp(),
                             player->GetExp().GetHistroySum(1), player->GetExp().GetHistroySum(0),
                             uint32_t(player->GetEnergyPoint()), uint32_t(player->GetSyncAttr(kSyncVoucher)),
                             take != nullptr ? take->op : "", take != nullptr ? player->GetUUIDStr() : "",
                             take != nullptr ? take->kind : 0, take != nullptr ? take->amount : 0, context,
                             length, player->GetDataSvr()) != 0;
}

// Writes the level, the twelve attributes and the life and mana limits without the rest of the
// base row. The attributes come in the same order and from the same calls as in SaveBaseData,
// repeated defence values included, so that ApplyBaseInfo can read a row from either writer.
bool SWPlayerDBMgr::SaveBaseAttrData(uint8_t* context, uint32_t length) {
    SPlayer* player = Player();
    if (player != nullptr && player->GetState() == kPlayerStateLogout) return true;
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || SGetProcedure(player->GetDataSvr()) == nullptr) return false;
    return SDBSetRoleAttrData(player->GetName(), body->GetLevel(), body->GetDotDamage(0, 1, 0),
                              body->GetDotDamage(0, 0, 0), body->GetExplode(0), body->GetExplodeRist(0),
                              body->GetCompoundAttr(7, 0), body->GetCompoundAttr(8, 0),
                              body->GetDotDefense(0, 0), body->GetDotDefense(0, 0),
                              body->GetDotDamage(1, 1, 0), body->GetDotDamage(1, 0, 0),
                              body->GetDotDefense(1, 0), body->GetDotDefense(1, 0), body->GetLifeUpLimit(0),
                              body->GetManaUpLimit(0), context, length, player->GetDataSvr()) != 0;
}

// Writes just the reserve block, packed by the same PackReserveData as in SaveBaseData, so either
// write leaves a block that the next load can read.
bool SWPlayerDBMgr::SaveExtraAttrData(uint8_t* context, uint32_t length) {
    SPlayer* player = Player();
    if (player != nullptr && player->GetState() == kPlayerStateLogout) return true;
    if (player == nullptr || player->GetNpc() == nullptr || SGetProcedure(player->GetDataSvr()) == nullptr)
        return false;
    uint8_t reserve[kReserveBlockSize];
    PackReserveData(reserve);
    return SDBSetRoleData(player->GetName(), "ReserveList", SBinary{reserve, kReserveBlockSize}, context,
                          length, player->GetDataSvr()) != 0;
}
