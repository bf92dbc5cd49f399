// The role blobs a world reads from the database, on the stocked world: "ItemList" through
// the item list's load answer (into the spare record's list), "SkillList" and "Talent" into
// fresh lists of alice's body and record, "StatusList" into a fresh wolf. Whatever a blob
// restores is saved, the saved bytes are restored into a second fresh owner and saved again:
// the two saves must hold the same contents (but what a save stamps with its own clock: a
// skill's cooldown left and a status's life and saving time). An item list whose record does
// not load stays unloaded and is not saved. Input: a selector byte
// (0 ItemList, 1 SkillList, 2 Talent, 3 StatusList, modulo 4), then the blob.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstatuslist.h"
#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "runtime/zor_time.h"
#include "server/zor_servercore.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skilldbdata.h"
#include "skill/zor_talentlist.h"

namespace {

using SBytes = std::vector<uint8_t>;
constexpr size_t kStatusHead = 6, kStatusRecord = 44, kStatusLifeAt = 16, kStatusStampBytes = 16;

// The bytes a save stamps with its own clock, blanked for the comparison: the cooldown left of
// each skill record, the life and saving time of each status record.
SBytes Unclocked(SBytes saved, size_t head, size_t record, size_t at, size_t bytes) {
    for (size_t r = head; r + record <= saved.size(); r += record) std::memset(&saved[r + at], 0, bytes);
    return saved;
}

void Same(const SBytes& first, const SBytes& second, const char* what) {
    if (first != second) zorfuzz::Require(std::string(what) + ": saved, loaded and saved again, it changed");
}

// ItemList, through the load answer of the spare record's item list; nothing when the record
// does not load (the list then stays unloaded, and its save is refused).
std::optional<SBytes> SaveItems(SPlayer& owner, const uint8_t* data, size_t size) {
    SPlayerItemList& list = owner.GetItemList();
    zorfuzz::SFuzzResult result;
    std::optional<SBytes> saved;
    if (list.OnLoadRet(result.Build({}, 1, 0, {{std::string(reinterpret_cast<const char*>(data), size)}}))) {
        saved.emplace(kItemBlobSize);
        saved->resize(SItemTransHelper().SaveAllItemData(list, saved->data(), uint32_t(saved->size())));
    }
    list.Unit();
    list.Init(owner.GetIndex());
    return saved;
}

// SkillList, into a fresh list of the body, as loaded at the time the role went offline.
SBytes SaveSkills(SNpc& body, const uint8_t* data, size_t size, uint32_t offlineAt) {
    SNpcSkillList list;
    list.Init(body.GetIndex());
    list.LoadFromBuffAt(data, int(size), offlineAt, SGetMilliSecondes());
    SBytes saved(kSkillRecordHeadSize + kSkillRecordMaxSkills * sizeof(SSkillDBData));
    const int32_t length = list.PackSaveRecord(saved.data(), int32_t(saved.size()));
    list.Unit();
    saved.resize(size_t(std::max(length, 0)));
    return saved;
}

SBytes SaveTalents(SPlayer& owner, const uint8_t* data, size_t size) {
    STalentList list;
    list.Init(owner.GetIndex());
    list.LoadFromBuff(data, int32_t(size));
    SBytes saved(STalentList::kRecordMax);
    const int32_t length = list.PackSaveRecord(saved.data(), int32_t(saved.size()));
    list.Unit();
    saved.resize(size_t(std::max(length, 0)));
    return saved;
}

// StatusList, into a fresh wolf beside alice.
SBytes SaveStatuses(SNpc& beside, const uint8_t* data, size_t size, uint32_t now) {
    const SLogicVectorBase at = beside.GetPos();
    SNpc* wolf = SGetNpcSet()->CreateNpcAtPos(&beside, zorfuzz::kWolfTemplate, 10, at.x, at.y + 200, at.z);
    if (wolf == nullptr) return {};
    SNpcStatusList& list = wolf->GetStatusList();
    list.LoadFromBuff(data, int(size), now);
    SBytes saved(10240);
    int length = int(saved.size());
    list.SaveToBuff(saved.data(), length);
    saved.resize(size_t(length));
    SGetNpcSet()->Destroy(wolf->GetIndex());
    return saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    zorfuzz::SGameRound round;
    SPlayer& alice = *round.Player(0);
    const uint8_t* blob = data + 1;
    const size_t length = size - 1;
    const uint32_t now = SUnixTimeStamp();
    switch (data[0] % 4) {
        case 0: {
            const std::optional<SBytes> first = SaveItems(round.Scratch(), blob, length);
            if (!first) break;
            const std::optional<SBytes> second = SaveItems(round.Scratch(), first->data(), first->size());
            if (!second) zorfuzz::Require("ItemList: saved, it did not load again");
            Same(*first, *second, "ItemList");
            break;
        }
        case 1: {
            const uint32_t offline = alice.GetAccOfflineTime();
            const SBytes first = SaveSkills(*alice.GetNpc(), blob, length, offline);
            const SBytes second = SaveSkills(*alice.GetNpc(), first.data(), first.size(), offline);
            const auto unclocked = [](const SBytes& b) {
                return Unclocked(b, kSkillRecordHeadSize, sizeof(SSkillDBData),
                                 offsetof(SSkillDBData, coolDown), sizeof(uint32_t));
            };
            Same(unclocked(first), unclocked(second), "SkillList");
            break;
        }
        case 2: {
            const SBytes first = SaveTalents(alice, blob, length);
            Same(first, SaveTalents(alice, first.data(), first.size()), "Talent");
            break;
        }
        default: {
            const SBytes first = SaveStatuses(*alice.GetNpc(), blob, length, now);
            const SBytes second = SaveStatuses(*alice.GetNpc(), first.data(), first.size(), now);
            Same(Unclocked(first, kStatusHead, kStatusRecord, kStatusLifeAt, kStatusStampBytes),
                 Unclocked(second, kStatusHead, kStatusRecord, kStatusLifeAt, kStatusStampBytes),
                 "StatusList");
            break;
        }
    }
    return 0;
}
