// The power fuzz targets' shared checks: the invariants of a power list (every slot's id is a
// power of the list lying in that slot, equipped powers enabled and stored ones not, at most 16
// extra-store entries, open sizes within capacity) and the save, load and save round of its
// record. Called on the fuzzer's thread only.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "pet/zor_playerpowerlist.h"
#include "pet/zor_powerproto.h"

namespace zorfuzz {

// "" when the list holds, else what broke.
inline std::string CheckPowerList(SPlayerPowerList& list) {
    int32_t placed = 0;
    for (uint32_t room = 0; room < kPowerRoomNum; ++room) {
        SPowerInventory& inv = *list.GetRoom(room);
        if (inv.GetSize() < 0 || inv.GetSize() > inv.GetCapacity())
            return "power room size outside its capacity";
        for (int32_t pos = 0; pos < inv.GetSize(); ++pos) {
            const uint32_t id = inv.FindPowerIDbyPos(pos);
            if (id == 0) continue;
            const SPower* power = list.SearchID(id);
            if (power == nullptr) return "power room names a power the list does not hold";
            if (power->GetRoom() != room || power->GetPos() != uint32_t(pos)) return "power lies elsewhere";
            if (power->IsEnabled() != (room != kPowerRoomStore)) return "power enabled outside the equipment";
            ++placed;
        }
    }
    if (placed != list.GetPowerCnt()) return "power held but in no open slot";
    if (list.GetExStore().size() > size_t(kPowerExStoreMax)) return "extra store over 16";
    return "";
}

// The record with its power records sorted: they follow the ids, whose counter may wrap
// between two loads, so only their set is kept.
inline std::vector<uint8_t> SortedRecords(std::vector<uint8_t> record) {
    if (record.size() < power_rec_head) return record;
    const size_t from = power_rec_head + kPowerRecExEntry * record[power_rec_exstore_cnt];
    std::vector<std::vector<uint8_t>> entries;
    for (size_t at = from; at + kPowerRecEntry <= record.size(); at += kPowerRecEntry)
        entries.emplace_back(record.begin() + long(at), record.begin() + long(at + kPowerRecEntry));
    std::sort(entries.begin(), entries.end());
    record.resize(from);
    for (const auto& e : entries) record.insert(record.end(), e.begin(), e.end());
    return record;
}

// A record that loads into the list saves, loads into a fresh list again and saves the same.
inline std::string CheckPowerRecordRound(SPlayerPowerList& list, int32_t playerIndex) {
    std::vector<uint8_t> first(kPowerRecBuffer), second(kPowerRecBuffer);
    first.resize(list.SaveToBuff(first.data()));
    list.Unit();
    list.Init(playerIndex);
    if (!list.LoadFromBuff(first.data(), int32_t(first.size()))) return "PowerInfo: saved, it did not load";
    second.resize(list.SaveToBuff(second.data()));
    if (SortedRecords(first) != SortedRecords(second))
        return "PowerInfo: saved, loaded and saved again, it changed";
    return CheckPowerList(list);
}

}  // namespace zorfuzz
