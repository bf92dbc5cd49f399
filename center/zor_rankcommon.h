// What the center's ranking modules (point, instance and activity rankings) share: the online player
// by id, script calls to every world, the weekly award hour, reward texts and mails, the dense
// ranks with the cut to 30 entries, and the throttled save walk over a ranking's keys. Center core
// thread only.
#pragma once

#include <cstdint>
#include <string>

#include "server/zor_centercomm.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"

class SCPlayer;

namespace rankcommon {

constexpr int32_t kRpcRoom = 8192;
constexpr uint32_t kTickLevel = 8;    // the once-a-second time-task level
constexpr int32_t kMainDb = -1;       // the main game database
constexpr size_t kNameField = 17;     // a role name: 16 bytes and a 0 byte
constexpr size_t kListed = 30;        // entries a sorted ranking keeps
constexpr size_t kSortAbove = 50;     // a role map sorted (and cut) as soon as it holds more
constexpr int32_t kRewardRanks = 10;  // places the reward table covers
constexpr uint32_t kSaveGapMs = 1000;
constexpr int32_t kSaveEverySec = 5;
constexpr int32_t kSavesPerRun = 2;
constexpr uint32_t kShutdownWaitMs = 3000;

// The center player of that id when online, else null.
SCPlayer* Online(uint32_t playerId);
// 1 when the player is in a team and its captain, else 0.
uint8_t Captain(const SCPlayer& player);
// Whether the player speaks for his run: no team, or its captain.
bool LeadsOrAlone(const SCPlayer& player);
uint8_t Profession(SCPlayer& player);
// The player's league name, empty without a league.
const char* LeagueName(SCPlayer& player);

// A script call to one world (or kAllWorlds); false when it cannot be built or sent.
template <class... Values>
bool ToWorld(uint32_t world, const char* name, Values... values) {
    uint8_t buf[kRpcRoom];
    const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, kRpcRoom, name, values...);
    return len != 0 && SSendMsgToWorld(world, buf, len);
}

// A debug line of the rankings to the center's log.
void Log(const std::string& text);

// Whether the weekly awards run now: the local weekday and hour are the player settings' and the
// moment last (Unix seconds) does not fall on today's local date.
bool InAwardHour(uint32_t now, uint32_t last);

// The reward text of a place (0-based) of a reward row (gains id - 1); empty when missing.
const char* RewardText(int32_t gainsRow, int32_t place);

// Mails the reward text's four numbers ("%d,%d,%d,%d", missing ones 0) to the role with the
// texts given; false when the text is empty or the mail cannot be sent.
bool MailReward(const char* roleName, const char* rewardText, const char* text1, const char* text2);

// The format with its "%s" replaced in turn by the names (further ones left as they stand); the
// format comes from the string table and is never used as a printf format.
std::string FormatNames(const char* format, const char* first, const char* second = nullptr);

// Walks a sorted list, ranking its first kListed entries densely (an entry equal to the one
// before it by same() shares its rank), and drops the entries past them from the list and from
// the role map by name.
template <class List, class RoleMap, class Same, class SetRank>
void RankAndCut(List& list, RoleMap& roles, Same same, SetRank setRank) {
    uint16_t rank = 0;
    for (size_t p = 0; p < list.size() && p < kListed; ++p) {
        if (p == 0 || !same(list[p - 1], list[p])) ++rank;
        setRank(list[p], rank);
    }
    for (size_t p = kListed; p < list.size(); ++p) roles.erase(list[p].name);
    if (list.size() > kListed) list.resize(kListed);
}

// One save run over the keys of a ranking from the cursor (a full run from the first key): a key
// whose entry needs saving is saved (save(it)) at once in a full run, and in a normal run only
// when mayStart() (no answer pending, or the last batch long enough ago), otherwise the run stays
// on it; a normal run stops after kSavesPerRun saves. True when the cursor ends past the last key.
template <class Map, class MayStart, class Save>
bool SaveWalk(Map& keys, typename Map::iterator& cursor, bool full, MayStart mayStart, Save save) {
    if (full) cursor = keys.begin();
    int32_t saved = 0;
    for (size_t n = keys.size(); n > 0; --n) {
        if (cursor == keys.end()) cursor = keys.begin();
        if (!cursor->second.needSave) {
            ++cursor;
            continue;
        }
        if (!full && !mayStart()) continue;
        save(cursor);
        ++cursor;
        if (!full && ++saved >= kSavesPerRun) break;
    }
    return cursor == keys.end();
}

}  // namespace rankcommon
