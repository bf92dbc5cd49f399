/*
 * Checks and pays out three kinds of claim, and tells an entering player about the running
 * festivals. The first-charge gift hangs on a player flag and has its own path through ReqGetGift.
 * Server-opening and festival claims share another: a Chk method picks the refusal code, the
 * request copies five items from the table row into an SClaim, GiveClaim hands them out, and the
 * claimed bit is set last. Online and NotifyFTChg keep the client and the festival statuses in
 * step with the festival manager.
 */
#include "task/zor_playerfirstgift.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "db/zor_dbprocs.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_servercore.h"
#include "social/zor_worldchatmgr.h"
#include "task/zor_awardstacks.h"
#include "task/zor_festivaltaskcfg.h"
#include "task/zor_firstgiftcfg.h"
#include "task/zor_firstgiftmgr.h"
#include "task/zor_svropentaskcfg.h"
#include "task/zor_taskproto.h"

namespace {

constexpr int32_t kGiftGainType = 18;
constexpr int32_t kGiftLogReason = 166;
constexpr int32_t kActionClaim = 29;
// The two festivals Online asks about: while the first is not active, reward slot 0 may be mailed,
// and while the second is not active, slot 1.
constexpr uint32_t kFestivalRewardA = 3;
constexpr uint32_t kFestivalRewardB = 8;

// How GiveClaim logs the stacks of each claim kind; a claim holds a pointer to one of these, so
// they must outlive it.
const SAwardLog kSOTLog{item_gain_type_activity, 217, kActionClaim, "Rmv item failed when SvrOpenTask gains "};
const SAwardLog kFTLog{item_gain_type_activity, 272, kActionClaim, "Rmv item failed when FestivalTask gains "};

// Rounds up: 25 items in stacks of 10 give (25 + 9) / 10 = 3 cells. The stack size must be at
// least 1, which both callers see to beforehand.
int32_t CeilDiv(int32_t count, int32_t stack) {
    return (count + stack - 1) / stack;
}

SFirstGiftMgr* Mgr() {
    return SGetFirstGiftMgr();
}

}  // namespace

// One claim's five items as the table gives them, and how to log them.
struct SPlayerFirstGift::SClaim {
    // The three arrays run in parallel, one index for one item. The texts are borrowed from the
    // table row and are not freed here.
    const char* items[5];
    int32_t counts[5];
    int32_t binds[5];
    const SAwardLog* log;
    // Must hold exactly two %s, the role name first and the item name second, as GiveClaim passes
    // them in that order.
    const char* createFailed;  // format of the line naming the role and the item
};

SPlayer* SPlayerFirstGift::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// ---- the first-charge gift

void SPlayerFirstGift::ReqGetGift() {
    SPlayer* player = Player();
    // The flag is both the right to the gift and the mark that it is still open, so without it the
    // request ends with no message.
    if (player == nullptr || (player->GetSyncAttr(kSyncFlags) & kFlagFirstGift) == 0) return;
    if (SIsCurSvrDataLimit()) {
        SWorldSendSocietyMsg(m_PlayerIndex, kMsgWarServer, 0);
        return;
    }
    const SFirstGiftCfg* cfg = SGetFirstGiftCfg();
    SItemMgr* items = SGetItemMgr();
    // The profession is used directly as the row number, hence the range check below.
    const int32_t row = player->GetProf();
    if (cfg == nullptr || items == nullptr || row < 0 || row >= cfg->GetRowNum()) return;
    struct SGift {
        SItemTemplateId id;
        int32_t count;
    };
    std::vector<SGift> gifts;
    int32_t cells = 0;
    for (int32_t k = 0; k < kGifts; ++k) {
        const char* text = cfg->GetGoodsName(row, k);
        const SItem* desc = items->GetDescItemByItemIdStr(text);
        SItemTemplateId id;
        // An entry without a known item or a readable id is left out of both the cell count and
        // the handing out.
        if (desc == nullptr || !SItemTemplateStr2Id(text, id)) continue;
        const int32_t count = cfg->GetGoodsNum(row, k);
        // A maximum below 1 is taken as 1, which keeps the division in CeilDiv valid.
        const int32_t stack = desc->GetMaxStackCount() > 1 ? desc->GetMaxStackCount() : 1;
        // A count of 0 or less still reserves one cell; the count itself is passed on unchanged.
        const int32_t need = count > 0 ? CeilDiv(count, stack) : 1;
        cells += need;
        gifts.push_back({id, count});
    }
    // The cells of all the gifts are summed before the first is given, so a bag that is too small
    // gets nothing. Space left in stacks already in the bag is not taken into account.
    if (cells > player->GetItemList().GetRoomSize(0, item_roomsize_emptysize)) {
        SWorldSendItemMsg(m_PlayerIndex, item_string_bagfull);
        return;
    }
    bool all = true;
    for (const SGift& gift : gifts) {
        // The call stands to the left of the && so that it runs for each gift, even after an
        // earlier one has failed.
        all = player->SysAddItem(gift.id.genre, gift.id.detailType, gift.id.particular, gift.id.level, gift.count,
                                 kGiftGainType, kGiftLogReason, 0, 1, 0, 0, -1, -1, -1) &&
              all;
    }
    // The gift is taken only once every item is in the bag; a partial one stays open.
    if (!all) return;
    const SCWPlayerShrData* shr = player->GetShrData();
    const uint32_t account = shr != nullptr ? uint32_t(shr->GetCenterShrIData(player_shrc_acc_id)) : 0;
    // The account's first-charge record is written to the database, and the flag is then dropped
    // for the player in the world.
    SDBSetAccountFirstCharge(account, 0, nullptr, 0, player->GetDataSvr());
    // This closes the gate at the top of the method, so a repeated request ends there.
    player->ChgFlags(kFlagFirstGift, 0);
}

// ---- server-opening and festival claims

int32_t SPlayerFirstGift::ChkReceiveSOTItem(uint32_t sotId, uint32_t group) const {
    // The first check that fails picks the code: a bad id or group, then an unfinished group, then
    // the time window, then an earlier claim.
    SPlayer* player = Player();
    const SSvrOpenTaskQueryer row(sotId);
    SFirstGiftMgr* mgr = Mgr();
    // The group is later added to column numbers, so it has to be in range before the row is read
    // with it.
    if (player == nullptr || !row.IsValid() || mgr == nullptr || group >= uint32_t(SSOTBuildData::kGroups))
        return kMsgRefused;
    const int g = int(group);
    const SPlayerTask& task = player->GetTask();
    // The row names the task value and the bit that hold the progress, in one column pair for each
    // group; group 1 reads the columns one after those of group 0.
    if (!task.GetTaskValBit(uint32_t(row.GetInt(kSOTFinishVal0 + g)), uint32_t(row.GetInt(kSOTFinishBit0 + g))))
        return kMsgNotAchieved;
    if (mgr->IsInSOTAwardTime(sotId) == 0) return kMsgOutOfWindow;
    if (IsReceiveSOTItem(sotId, group) != 0) return kMsgClaimed;
    return 0;
}

int32_t SPlayerFirstGift::ChkReceiveFTAward(uint32_t ftId, uint32_t sub) const {
    SPlayer* player = Player();
    const SFestivalTaskQueryer row(ftId);
    SFirstGiftMgr* mgr = Mgr();
    // A sub-task whose can-receive column is 0 is refused like an unknown one.
    if (player == nullptr || !row.IsValid() || mgr == nullptr || sub >= uint32_t(SFTBuildData::kSubTasks) ||
        row.GetInt(kFTSubCanReceive0 + int(sub)) == 0)
        return kMsgRefused;
    // Tested before the festival itself, so a claimed sub-task of an ended festival answers that
    // it was claimed and not that it was refused.
    if (player->GetTask().GetTaskValBit(uint32_t(row.GetInt(kFTSubReceiveVal0 + int(sub))),
                                        uint32_t(row.GetInt(kFTSubReceiveBit0 + int(sub)))))
        return kMsgFTClaimed;
    if (mgr->ChkActiveFestivalTask(ftId) == 0) return kMsgRefused;
    return 0;
}

bool SPlayerFirstGift::CanReceiveSOTItem(uint32_t sotId, uint32_t group, int32_t tell) const {
    const int32_t code = ChkReceiveSOTItem(sotId, group);
    // With tell 0 this is a silent question; the claim requests pass 1 so that the player learns
    // the reason.
    if (code != 0 && tell != 0) SWorldSendSocietyMsg(m_PlayerIndex, code, 0);
    return code == 0;
}

bool SPlayerFirstGift::CanReceiveFTAward(uint32_t ftId, uint32_t sub, int32_t tell) const {
    const int32_t code = ChkReceiveFTAward(ftId, sub);
    if (code != 0 && tell != 0) SWorldSendSocietyMsg(m_PlayerIndex, code, 0);
    return code == 0;
}

int32_t SPlayerFirstGift::IsReceiveSOTItem(uint32_t sotId, uint32_t group) const {
    const SPlayer* player = Player();
    const SSvrOpenTaskQueryer row(sotId);
    // An unknown id or group also gives 0, so 0 alone does not prove that the award can still be
    // claimed.
    if (player == nullptr || !row.IsValid() || group >= uint32_t(SSOTBuildData::kGroups)) return 0;
    const int g = int(group);
    return player->GetTask().GetTaskValBit(uint32_t(row.GetInt(kSOTReceiveVal0 + g)),
                                           uint32_t(row.GetInt(kSOTReceiveBit0 + g)))
               ? 1
               : 0;
}

int32_t SPlayerFirstGift::IsOverSvrOpenTask(uint32_t sotId) const {
    SFirstGiftMgr* mgr = Mgr();
    const SSvrOpenTaskQueryer row(sotId);
    // A missing manager or an unknown id counts as over.
    if (mgr == nullptr || !row.IsValid() || mgr->IsOverSvrOpenTask(sotId) != 0) return 1;
    // The end is stored as seconds after the server opening. Opened at 1000 with an end of 500,
    // the task is still running at 1500, and from 1501 the claim bits decide.
    if (int32_t(SUnixTimeStamp()) <= mgr->GetSvrOpenTime() + row.GetInt(kSOTEndTime)) return 0;
    for (uint32_t g = 0; g < uint32_t(SSOTBuildData::kGroups); ++g)
        if (IsReceiveSOTItem(sotId, g) != 0) return 0;
    return 1;
}

bool SPlayerFirstGift::GiveClaim(SPlayer* player, const SClaim& claim) const {
    SItemMgr* items = SGetItemMgr();
    // False comes back from here or from the room check, in both cases before anything is handed
    // out, so the caller can leave the claim open.
    if (items == nullptr) return false;
    // A stack size left at 0 marks an item to skip, which the second loop relies on.
    int32_t stacks[5] = {};
    SItemTemplateId ids[5];
    int32_t cells = 0;
    for (int i = 0; i < 5; ++i) {
        const SItem* desc = items->GetDescItemByItemIdStr(claim.items[i]);
        if (desc == nullptr || !SItemTemplateStr2Id(claim.items[i], ids[i]) || desc->GetMaxStackCount() < 1) continue;
        stacks[i] = desc->GetMaxStackCount();
        // Each item takes its own cells: 25 of a stack of 10 and 3 of a stack of 1 need 3 + 3 = 6.
        if (claim.counts[i] > 0) cells += CeilDiv(claim.counts[i], stacks[i]);
    }
    // Checked once for the whole claim, so lack of room never leaves it half paid. The message
    // carries the number of cells needed.
    if (player->GetItemList().GetRoomSize(0, item_roomsize_emptysize) < cells) {
        const std::string text = std::to_string(cells);
        player->SysMsgID(kSysMsgBagCells, 0, 0, text.c_str(), "", "", "");
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        if (stacks[i] < 1 || claim.counts[i] < 1) continue;
        std::vector<int32_t> made;
        // An item that cannot be created is written to the log with the role's name, and the loop
        // goes on with the next one.
        if (!SCreateAwardStacks(ids[i], claim.counts[i], stacks[i], claim.binds[i], made)) {
            const SItem* desc = items->GetDescItemByItemIdStr(claim.items[i]);
            char line[160];
            // The text is cut to fit the buffer, so long names shorten the line and do not overrun
            // it.
            std::snprintf(line, sizeof line, claim.createFailed, player->GetName(), desc != nullptr ? desc->GetName() : "");
            SLogAwardLine(line);
            continue;
        }
        for (int32_t stack : made) SAddAwardStack(player, stack, *claim.log);
    }
    return true;
}

void SPlayerFirstGift::ReqReceiveAward(uint32_t sotId, uint32_t group) {
    // The refusal message comes from CanReceiveSOTItem, except for a group out of range, which
    // ends silently.
    if (group >= uint32_t(SSOTBuildData::kGroups) || !CanReceiveSOTItem(sotId, group, 1)) return;
    if (SIsCurSvrDataLimit()) {
        SWorldSendSocietyMsg(m_PlayerIndex, kMsgWarServer, 0);
        return;
    }
    SPlayer* player = Player();
    const SSvrOpenTaskQueryer row(sotId);
    if (player == nullptr || !row.IsValid()) return;
    SClaim claim{{}, {}, {}, &kSOTLog, "%s SvrOpenTask gains item failed, item name: %s\n"};
    for (int i = 0; i < 5; ++i) {
        // The groups lie one after another in the item columns. If kItems is 5, item 3 of group 2
        // is at offset 5 x 2 + 3 = 13.
        const int col = SSOTBuildData::kItems * int(group) + i;
        claim.items[i] = row.GetStr(kSOTItem0 + col);
        claim.counts[i] = row.GetInt(kSOTItemCnt0 + col);
        claim.binds[i] = row.GetInt(kSOTItemBind0 + col);
    }
    // Leaving here keeps the claimed bit unset, so the player can make room and ask again.
    if (!GiveClaim(player, claim)) return;
    const int g = int(group);
    // This is the bit IsReceiveSOTItem reads; from here on ChkReceiveSOTItem answers that the
    // group is claimed.
    player->GetTask().ChgTaskValBit(uint32_t(row.GetInt(kSOTReceiveVal0 + g)), uint32_t(row.GetInt(kSOTReceiveBit0 + g)),
                                    1);
    SSendClientCall(m_PlayerIndex, "SOTRecSuc", sotId, int32_t(group));
}

void SPlayerFirstGift::ReqReceiveFTAward(uint32_t ftId, uint32_t sub) {
    // Runs like ReqReceiveAward, with the festival row, the sub-task in place of the group and the
    // other log.
    if (sub >= uint32_t(SFTBuildData::kSubTasks) || !CanReceiveFTAward(ftId, sub, 1)) return;
    if (SIsCurSvrDataLimit()) {
        SWorldSendSocietyMsg(m_PlayerIndex, kMsgWarServer, 0);
        return;
    }
    SPlayer* player = Player();
    const SFestivalTaskQueryer row(ftId);
    if (player == nullptr || !row.IsValid()) return;
    SClaim claim{{}, {}, {}, &kFTLog, "%s FestivalTask gains item failed, item name: %s\n"};
    for (int i = 0; i < 5; ++i) {
        const int col = SFTBuildData::kItems * int(sub) + i;
        claim.items[i] = row.GetStr(kFTSubItem0 + col);
        claim.counts[i] = row.GetInt(kFTSubItemCnt0 + col);
        claim.binds[i] = row.GetInt(kFTSubItemBind0 + col);
    }
    if (!GiveClaim(player, claim)) return;
    const int s = int(sub);
    // Sets the bit ChkReceiveFTAward tests, after the items were handed out, so a claim stopped by
    // a full bag stays open.
    player->GetTask().ChgTaskValBit(uint32_t(row.GetInt(kFTSubReceiveVal0 + s)), uint32_t(row.GetInt(kFTSubReceiveBit0 + s)),
                                    1);
    SSendClientCall(m_PlayerIndex, "FTRecSuc", ftId, int32_t(sub));
}

// ---- entering and festivals

void SPlayerFirstGift::Online() {
    SPlayer* player = Player();
    SFirstGiftMgr* mgr = Mgr();
    // On a data-limited server the entering player gets none of this: no opening time, no reward
    // mail and no festival list.
    if (player == nullptr || mgr == nullptr || SIsCurSvrDataLimit()) return;
    SSendClientCall(m_PlayerIndex, "OSTime", mgr->GetSvrOpenTime());
    SPlayerItemList& list = player->GetItemList();
    // At most one of the two slots is mailed in one call, with slot 0 going first; a cost of 0
    // means there is nothing to mail.
    if (mgr->ChkActiveFestivalTask(kFestivalRewardA) == 0 && list.GetCurRewardCost(0) > 0)
        list.SendRewardItemMail(0);
    else if (mgr->ChkActiveFestivalTask(kFestivalRewardB) == 0 && list.GetCurRewardCost(1) > 0)
        list.SendRewardItemMail(1);
    const SFestivalTaskCfg* cfg = SGetFestivalTaskCfg();
    std::vector<std::pair<int32_t, int32_t>> running;
    for (int32_t i = 0; cfg != nullptr && i < cfg->GetRowNum(); ++i) {
        // Each table row is asked for its current festival; a row whose answer is no valid id is
        // skipped.
        const uint32_t id = mgr->GetCurFestivalTaskId(i);
        const SFestivalTaskQueryer row(id);
        if (!row.IsValid()) continue;
        // The status is put on again at each entry while the festival runs; NotifyFTChg takes it
        // off when the festival ends.
        if (const int status = row.GetInt(kFTBuffId); status > 0) player->AddStatus(uint32_t(status));
        // The client gets pairs of row index and festival id.
        running.emplace_back(i, int32_t(id));
    }
    // Sent even when nothing is running, in which case the list is empty.
    SSendClientCall(m_PlayerIndex, "NtyFT", SClientTable{running});
}

void SPlayerFirstGift::NotifyFTChg(uint32_t ftId, uint32_t ended) {
    SPlayer* player = Player();
    const SFestivalTaskQueryer row(ftId);
    if (player == nullptr || !row.IsValid()) return;
    // The client is told before the status is looked at, so a festival without one is announced
    // too.
    SSendClientCall(m_PlayerIndex, "FTChg", ftId, ended);
    const int status = row.GetInt(kFTBuffId);
    if (status == 0) return;
    // The same template id is used to add and to remove, so the end of a festival takes off what
    // its beginning or Online put on.
    if (ended != 0)
        player->RmvStatusByTpltId(uint32_t(status));
    else
        player->AddStatus(uint32_t(status));
}
