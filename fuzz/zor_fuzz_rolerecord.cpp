// A role's records as the database returns them to a world: the base record's row (its item lock
// password taken by an item list), the task values, the constellation and a kept record read
// from a result, and the first cell as the title, achievement and shortcut records, the
// instance limits and the center's "FriendsList" (loaded, then saved back), the equipment
// suits ("EquipSuit") and the welfare house ("WHItemInfo"). Input: a head byte (bit 0 clear:
// the procedure answered 1; bit 1 set: it did not run), then rows split by 0xFE and cells by 0xFF.
#include <string>
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "itemlist/zor_playeritemlist.h"
#include "itemlist/zor_welfarehouse.h"
#include "map/zor_playerinstancechoicer.h"
#include "player/zor_playerachievement.h"
#include "player/zor_playershortcut.h"
#include "player/zor_playertitle.h"
#include "player/zor_rolerecord.h"
#include "player/zor_wplayerdbmgr.h"
#include "social/zor_constelltransfer.h"
#include "social/zor_cplayerfriends.h"
#include "social/zor_friendrecord.h"
#include "social/zor_playerconstellation.h"
#include "task/zor_playertask.h"
#include "tests/support/zor_fakeresult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    playertest::SFakeResult result;
    result.retCode = (data[0] & 1) == 0 ? 1 : 0;
    result.exeCode = (data[0] & 2) == 0 ? 0 : 1;
    std::vector<std::string> row(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFE) {
            result.rows.push_back(row);
            row.assign(1, "");
        } else if (data[i] == 0xFF) {
            row.emplace_back();
        } else {
            row.back().push_back(char(data[i]));
        }
    }
    result.rows.push_back(row);
    SPlayerDBBaseInfo info;
    SWPlayerDBMgr::ParsePlayerBaseInfo(&result, info, 2000000000);
    // The item lock password as the item list takes it: a digest kept, an older text digested.
    SPlayerItemList lock;
    lock.SetPwd(info.itemPwd);
    SPlayerTask task;
    task.Init(-1);
    task.OnLoadRet(&result);
    SPlayerConstellation star;
    star.Init(-1);
    star.OnLoadRet(&result);
    SRoleDataKeeper kept("ItemList");
    kept.Init(-1);
    kept.OnLoadRet(&result);
    const std::string& cell = result.rows[0][0];
    const auto* bytes = reinterpret_cast<const uint8_t*>(cell.data());
    // The constellation record: read as any version, then written back as the newest.
    SConstellTransHelper star_record;
    if (star_record.LoadConstellData(star, bytes, uint32_t(cell.size())) != 0) {
        uint8_t out[SConstellDbDataV2::kLen];
        star_record.SaveConstellData(star, out, sizeof out);
    }
    // The welfare house's "WHItemInfo": written back only once read whole.
    SWelfareHouse house;
    house.Init(-1);
    if (house.LoadFromBuff(bytes, int32_t(cell.size())) && house.IsLoaded() != 0) {
        uint8_t out[SWelfareHouse::kRecordBuffer];
        house.BuildRecord(out);
    }
    SPlayerTitle titles;
    titles.Init(-1);
    titles.LoadFromBuff(bytes, int32_t(cell.size()));
    SPlayerAchievement achievements;
    achievements.Init(-1);
    achievements.LoadFromBuff(bytes, int32_t(cell.size()));
    SPlayerShortCut shortcuts;
    shortcuts.Init(-1);
    shortcuts.Load(bytes, int32_t(cell.size()));
    SPlayerInstanceChoicer limits;
    limits.Init(-1);
    limits.LoadFromBuff(bytes, int32_t(cell.size()));
    uint8_t saved[SPlayerInstanceChoicer::kMaxSaveSize];
    limits.WriteBuff(saved, int32_t(sizeof saved));
    SFrdRecord record;
    if (SReadFrdRecord(bytes, cell.size(), record)) {
        SCPlayerFriends friends;
        friends.LoadFrdTransferData(record);
        static uint8_t written[frdproto::kRecordRoom];
        SWriteFrdRecord(friends, friends.GetFeel(), written, sizeof written);
    }
    SPlayerItemList items;
    items.Init(-1);
    items.InitSuits(int32_t(kSuitRecordMaxSuits));
    items.LoadEquipSuit(bytes, uint32_t(cell.size()));
    items.Unit();
    return 0;
}
