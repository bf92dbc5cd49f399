/*
 * Compares what the world's records say about the same items, money and bodies, and words the
 * first contradiction met as a text. The item checks set each list's entries (item id, pool index,
 * place) against the live items of the shared pool. CheckNotCreated works on two TakeHoldings
 * snapshots, so one has to be taken before the message and one after it. CheckSaveLoad also
 * writes: it fills the spare player's list and resets it. A returned text has no effect until it
 * is passed to Require.
 */
#include "fuzz/zor_fuzzoracle.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "actor/zor_npc.h"
#include "fuzz/zor_fuzzserver.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/zor_playeritemlist.h"
#include "map/zor_map.h"
#include "player/zor_player.h"

namespace zorfuzz {

namespace {

// The item must not be null. The four template numbers stand in the same order as the keys of
// SHoldings::counts, so this text can be matched with one from CheckNotCreated.
std::string ItemText(const SItem* item) {
    const SItemTemplateId& t = item->GetTemplateId();
    return "item " + std::to_string(item->GetID()) + " (" + std::to_string(t.genre) + "," +
           std::to_string(t.detailType) + "," + std::to_string(t.particular) + "," + std::to_string(t.level) +
           " x" + std::to_string(item->GetItemCount()) + ")";
}

std::string PlaceText(const SItemPos& pos) {
    return "place " + std::to_string(pos.pos) + "/" + std::to_string(pos.x) + "/" + std::to_string(pos.y);
}

// The count of each unique id in the list and where it lies.
struct SPlaced {
    int32_t count = 0;
    SItemPos pos;
    std::tuple<int32_t, int32_t, int32_t, int32_t> id;
};
// Keyed by unique id because the two lists that CheckSaveLoad compares hold different pool items.
// An entry whose pool index has no live item is skipped here; CheckListed is what reports it.
std::map<std::string, SPlaced> ByUUID(const SPlayerItemList& list) {
    std::map<std::string, SPlaced> out;
    for (const auto& [itemId, entry] : list.GetItems()) {
        const SItem* item = SGetLiveItem(entry.index);
        if (item == nullptr) continue;
        const SItemTemplateId& t = item->GetTemplateId();
        out[item->GetUUID()] =
            SPlaced{item->GetItemCount(), entry.pos, {t.genre, t.detailType, t.particular, t.level}};
    }
    return out;
}

}  // namespace

// Sums over all the players together, so a trade between two of them leaves the totals unchanged.
// Splitting a stack of 15 into 10 and 5 still counts 15 for its template.
SHoldings TakeHoldings(const std::vector<SPlayer*>& players) {
    SHoldings h;
    for (SPlayer* player : players) {
        const SPlayerItemList& list = player->GetItemList();
        for (const auto& [itemId, entry] : list.GetItems()) {
            const SItem* item = SGetLiveItem(entry.index);
            if (item == nullptr) continue;
            const SItemTemplateId& t = item->GetTemplateId();
            h.counts[{t.genre, t.detailType, t.particular, t.level}] += item->GetItemCount();
        }
        // The money the player has: the item box's and the store's (the trade offer's is a
        // declared amount only).
        for (int32_t room = 0; room < SPlayerItemList::kMoneyBoxes; ++room) {
            h.money += list.GetMoney(room);
            h.bindMoney += list.GetBindMoney(room);
        }
    }
    return h;
}

std::string CheckListed(const std::vector<SPlayer*>& players) {
    // Both sets live outside the player loop, so a duplicate is found across lists as well as
    // within one.
    std::set<uint32_t> ids;
    std::set<std::string> uuids;
    for (SPlayer* player : players) {
        const SPlayerItemList& list = player->GetItemList();
        const std::string who = std::string(player->GetName()) + ": ";
        for (const auto& [itemId, entry] : list.GetItems()) {
            const SItem* item = SGetLiveItem(entry.index);
            // Comes first because the later texts read the item through ItemText; this one uses
            // only the listed id, as the item may be null.
            if (item == nullptr || item->GetID() != itemId)
                return who + "listed item " + std::to_string(itemId) + " is not live at its pool index";
            if (item->GetOwner() != player->GetIndex()) return who + ItemText(item) + " has another owner";
            // Worn items are looked up by slot number x alone, the others by their full place.
            // Items at pos_creature_equip are exempt from the comparison below.
            const SItem* there = entry.pos.pos == pos_equip ? list.GetEquipment(entry.pos.x)
                                                            : list.GetItemFromPlace(entry.pos);
            if (entry.pos.pos != pos_creature_equip && there != item)
                return who + ItemText(item) + " is not at its " + PlaceText(entry.pos);
            if (!ids.insert(itemId).second) return who + ItemText(item) + " is listed twice";
            // An empty unique id is no duplicate, however many items have one.
            if (item->GetUUID()[0] != '\0' && !uuids.insert(item->GetUUID()).second)
                return who + ItemText(item) + " duplicates unique id " + item->GetUUID();
        }
    }
    return {};
}

// The players passed must include everyone who holds items, or the items of those left out are
// reported as strays.
std::string CheckNoStray(const std::vector<SPlayer*>& players) {
    std::set<int32_t> listed;
    for (SPlayer* player : players) {
        for (const auto& [itemId, entry] : player->GetItemList().GetItems()) listed.insert(entry.index);
    }
    for (int32_t i = 0; i < g_Items.GetCapacity(); ++i) {
        const SItem* item = SGetLiveItem(i);
        if (item != nullptr && listed.count(i) == 0 && item->GetGroundObj() < 0)
            return ItemText(item) + " is live but neither listed nor on the ground";
    }
    return {};
}

// Walking only the later counts is enough, since a template missing from them can only have
// shrunk. One missing from before counts as 0: going from 15 to 14 passes, while 0 to 1 is a
// finding.
std::string CheckNotCreated(const SHoldings& before, const SHoldings& after) {
    for (const auto& [id, count] : after.counts) {
        auto it = before.counts.find(id);
        const int64_t had = it != before.counts.end() ? it->second : 0;
        if (count > had) {
            return "template " + std::to_string(std::get<0>(id)) + "," + std::to_string(std::get<1>(id)) +
                   "," + std::to_string(std::get<2>(id)) + "," + std::to_string(std::get<3>(id)) +
                   " grew from " + std::to_string(had) + " to " + std::to_string(count);
        }
    }
    if (after.money > before.money)
        return "money grew from " + std::to_string(before.money) + " to " + std::to_string(after.money);
    if (after.bindMoney > before.bindMoney)
        return "bound money grew from " + std::to_string(before.bindMoney) + " to " +
               std::to_string(after.bindMoney);
    return {};
}

std::string CheckSaveLoad(SPlayerItemList& list, SPlayer& scratchPlayer) {
    SPlayerItemList& scratch = scratchPlayer.GetItemList();
    std::vector<uint8_t> saved(kItemBlobSize);
    const uint32_t length = SItemTransHelper().SaveAllItemData(list, saved.data(), uint32_t(saved.size()));
    if (length == 0) return "the item list did not save";
    SFuzzResult result;
    std::string finding;
    // The blob goes in as the single cell of a single row. Its length is given explicitly because
    // the record is binary and may contain zero bytes.
    if (!scratch.OnLoadRet(
            result.Build({}, 1, 0, {{std::string(reinterpret_cast<const char*>(saved.data()), length)}}))) {
        finding = "the saved item list did not load back";
    } else {
        const auto want = ByUUID(list), got = ByUUID(scratch);
        for (const auto& [uuid, placed] : want) {
            auto it = got.find(uuid);
            if (it == got.end()) {
                finding = "item " + uuid + " was lost by the save";
            } else if (it->second.count != placed.count || it->second.id != placed.id) {
                finding = "item " + uuid + " came back as another stack";
            } else if (it->second.pos.pos != placed.pos.pos || it->second.pos.x != placed.pos.x ||
                       it->second.pos.y != placed.pos.y) {
                finding = "item " + uuid + " came back at another " + PlaceText(it->second.pos);
            }
            if (!finding.empty()) break;
        }
        // Every wanted id was found by now, so a different size can only mean extra ids.
        if (finding.empty() && got.size() != want.size()) finding = "the saved item list loads more items";
    }
    // Reached after a failed load or comparison too, which is why the code above stores its
    // finding instead of returning it. Otherwise the next call would start with leftover items.
    scratch.Unit();
    scratch.Init(scratchPlayer.GetIndex());
    return finding;
}

std::string CheckOnMap(const SPlayer& player, int32_t mapIndex) {
    const std::string who = std::string(player.GetName()) + ": ";
    const SNpc* body = player.GetNpc();
    if (body == nullptr || !body->IsValid()) return who + "the body is gone";
    const SMap* map = body->GetMap();
    if (map == nullptr || map->GetIndex() != mapIndex) return who + "the body left its map";
    const SLogicVectorBase pos = body->GetPos();
    // Valid coordinates stop one short of the size: on a width of 100, x may be 0 to 99.
    if (pos.x < 0 || pos.y < 0 || pos.x >= map->GetWidth() || pos.y >= map->GetHeight())
        return who + "the body stands outside the map at " + std::to_string(pos.x) + "," +
               std::to_string(pos.y);
    int32_t zone = -1;
    if (!map->MapCoordToZoneIdx(pos, zone) || zone != body->GetZoneIdx())
        return who + "the body is filed in zone " + std::to_string(body->GetZoneIdx()) + " but stands in " +
               std::to_string(zone);
    return {};
}

// Takes a check's result directly, as an empty text returns at once. It aborts instead of exiting
// so that the fuzzer sees a crash and keeps the input.
void Require(const std::string& text) {
    if (text.empty()) return;
    std::fprintf(stderr, "fuzz oracle: %s\n", text.c_str());
    std::abort();
}

}  // namespace zorfuzz
