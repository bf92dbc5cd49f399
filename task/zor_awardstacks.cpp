/*
 * Makes award items as stacks and hands them to a player, logging what was gained or lost.
 * Creation is all or nothing, so a caller learns of a failure before the player has received
 * anything. The stacks are then given one at a time, and those left over have to be dropped by
 * index.
 */
#include "task/zor_awardstacks.h"

#include <cstdio>

#include "db/log/zor_logicloghelper.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "server/zor_servercore.h"

namespace {}  // namespace

bool SCreateAwardStacks(const SItemTemplateId& id, int32_t count, int32_t maxStack, int32_t bind,
                        std::vector<int32_t>& stacks) {
    stacks.clear();
    // With a limit of 0 the loop's count would never shrink.
    if (maxStack < 1) maxStack = 1;
    // A count of 25 with a limit of 10 makes stacks of 10, 10 and 5; a count below 1 makes none
    // and still succeeds.
    for (int32_t left = count; left >= 1; left -= maxStack) {
        const int32_t index = SItemMgr::CreateItem(id, left < maxStack ? left : maxStack, 0, "");
        if (index < 0) {
            SDropAwardStacks(stacks, 0);
            stacks.clear();
            return false;
        }
        if (bind != 0) SGetLiveItem(index)->ChgAutoSyncAttr(itemattr_bind, 1);
        stacks.push_back(index);
    }
    return true;
}

bool SAddAwardStack(SPlayer* player, int32_t stack, const SAwardLog& log) {
    SItem* item = SGetLiveItem(stack);
    if (player == nullptr || item == nullptr) return false;
    SItemAddFeedback feedback;
    if (!player->GetItemList().Add(stack, log.gainType, &feedback)) {
        // An item the player already owns must not be destroyed here, as the player still holds
        // it.
        if (item->GetOwner() == player->GetIndex())
            SLogAwardLine(log.failRmv, log.failEvent);
        else
            SItemMgr::DestoryItem(stack);
        return false;
    }
    // The logs use the item that Add reported, not the stack passed in; if it is not live, the
    // award still counts as added but goes unlogged.
    SItem* held = SGetLiveItem(feedback.index);
    if (held == nullptr) return true;
    if (held->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
        SLogicLogHelper::LogPlayerAddItem(player->GetIndex(), feedback.index, log.logReason,
                                          held->GetItemCount(), 0, held->GetItemCount(), nullptr);
    player->GetSpyer().RecordNamedAction(log.actionKind, kPlayerStrGained, held->GetName());
    return true;
}

// The vector keeps its entries, so the caller must not use the dropped indexes again.
void SDropAwardStacks(const std::vector<int32_t>& stacks, size_t from) {
    for (size_t i = from; i < stacks.size(); ++i) SItemMgr::DestoryItem(stacks[i]);
}

void SLogAwardLine(const char* text, SSysDbgLogEvent event) {
    SSysDbgLog(text, event, kSysLevelWarning, kSysLogNoDb);
}

void SLogLostAward(const char* role, const SItemTemplateId& id, int32_t count) {
    char line[160];
    std::snprintf(line, sizeof line, "%s reward lost: %d,%d,%d,%d x %d", role != nullptr ? role : "",
                  id.genre, id.detailType, id.particular, id.level, count);
    SLogAwardLine(line);
}
