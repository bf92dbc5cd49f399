/*
 * Checks the saved form of an actor's status list in both directions. Blob packs records by hand
 * into a 6-byte header followed by 44 bytes a record, and the tests pass such a buffer to
 * LoadFromBuff and look at the statuses that come alive. The save tests fill a list, call
 * SaveToBuff and read the fields back at the same offsets, so a change of the layout has to be
 * made in Blob and in those offsets together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/zor_time.h"
#include "zor_statusworld.h"

namespace {

using namespace statustest;

// One saved record: template, pile, remaining ms, saving time, parameters.
struct Record {
    uint32_t templateId;
    int32_t pile;
    int32_t persist;
    uint32_t savedAt;
    int32_t params[3];
};

// The count goes into the header as given and is not taken from the records, so a case can claim
// 0, -3 or 1000 records whatever follows. The version sits at byte 0, the count at byte 2 and the
// first record at byte 6.
std::string Blob(const std::vector<Record>& records, int32_t count) {
    std::string b(6, '\0');
    const uint16_t version = 1;
    memcpy(&b[0], &version, 2);
    memcpy(&b[2], &count, 4);
    for (const Record& r : records) {
        // Zeroed first because bytes 16 to 23 are not written below: the fields fill 0 to 15, then
        // 24 to 43.
        char rec[44] = {};
        // Widened before the copy so that -1, an endless status, is still -1 when read as eight
        // bytes.
        const int64_t persist = r.persist;
        const uint64_t at = r.savedAt;
        memcpy(rec, &r.templateId, 4);
        memcpy(rec + 4, &r.pile, 4);
        memcpy(rec + 8, &persist, 8);
        memcpy(rec + 24, &at, 8);
        memcpy(rec + 32, r.params, 12);
        b.append(rec, 44);
    }
    return b;
}

class StatusSaveTest : public StatusWorld {
protected:
    // The (template, persist) of each live status after loading blob at now.
    std::vector<std::pair<unsigned, int>> Load(const std::string& blob, uint32_t now) {
        // Every blob is loaded into an actor made for it; statuses left from an earlier case would
        // otherwise appear in the result.
        SNpc* npc = Make(11);
        npc->GetStatusList().LoadFromBuff(reinterpret_cast<const unsigned char*>(blob.data()),
                                          int(blob.size()), now);
        std::vector<std::pair<unsigned, int>> out;
        // The list keeps the position of the walk itself, so it is rewound before the first
        // NextIterator, which returns null at the end.
        npc->GetStatusList().BeginInterator();
        while (SStatus* s = npc->GetStatusList().NextIterator())
            out.emplace_back(s->GetTempID(), s->GetPersist());
        return out;
    }
};

TEST_F(StatusSaveTest, LoadingDeductsOfflineTimeAndSurvivesBadBlobs) {
    const uint32_t now = 1800000000u;
    using Got = std::vector<std::pair<unsigned, int>>;
    // Saving times are in seconds and remaining times in milliseconds: 60000 - 45 * 1000 leaves
    // the 15000 expected below.
    const Record haste45{kHaste, 1, 60000, now - 45, {1, 2, 3}};
    // Lengths decide what is read. One record needs 6 + 44 = 50 bytes, so 49 hold none, and 80
    // bytes hold one whole record and a piece that is dropped. A status 120 s offline with 60 s
    // left would come to -60000, but is expected as 1, since a negative time such as -1 stands for
    // endless.
    struct Case {
        const char* what;
        std::string blob;
        Got want;
    } cases[] = {
        {"offline time is taken off", Blob({haste45}, 1), {{kHaste, 15000}}},
        {"past its end it ends at the next tick",
         Blob({{kHaste, 1, 60000, now - 120, {}}}, 1),
         {{kHaste, 1}}},
        {"a template without offline keeps its time",
         Blob({{kPoison, 2, 60000, now - 45, {}}}, 1),
         {{kPoison, 60000}}},
        {"endless stays endless", Blob({{kEndless, 1, -1, now - 45, {}}}, 1), {{kEndless, -1}}},
        {"a saving time in the future counts as now",
         Blob({{kHaste, 1, 60000, now + 500, {}}}, 1),
         {{kHaste, 60000}}},
        {"49 bytes restore nothing", Blob({haste45}, 1).substr(0, 49), {}},
        {"count 0 restores nothing", Blob({haste45}, 0), {}},
        {"a negative count restores nothing", Blob({haste45}, -3), {}},
        {"a count beyond the blob is cut",
         Blob({haste45, haste45}, 1000),
         {{kHaste, 15000}, {kHaste, 15000}}},
        {"a truncated last record is left out",
         Blob({haste45, haste45}, 2).substr(0, 6 + 44 + 30),
         {{kHaste, 15000}}},
        {"removed templates are skipped",
         Blob({{0, 1, 5, now, {}}, {9999, 1, 5, now, {}}, haste45}, 3),
         {{kHaste, 15000}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Load(c.blob, now), c.want) << c.what;
    SNpc* npc = Make(11);
    // The length claims 100 bytes, so the null pointer has to be noticed before anything is read.
    npc->GetStatusList().LoadFromBuff(nullptr, 100);
    EXPECT_EQ(npc->GetStatusList().GetSize(), 0);
}

TEST_F(StatusSaveTest, SaveWritesLiveSavedStatusesAndRestoringRunsOnAdd) {
    SMap* map = AddMap(7);
    TestPlayer& me = AddPlayer(map, {100, 100, 0});
    SNpcStatusList& list = me.body->GetStatusList();
    // The 4 and the 6 come back below as the first and third saved parameters; with -2 as the last
    // argument the record holds 60000 ms.
    list.AddStatus(me.body->GetIndex(), kHaste, 0, 0, 4, 5, nullptr, 6, 0, -2);
    Add(me.body, me.body, kPoison);  // not saved
    const unsigned endless = Add(me.body, me.body, kEndless);
    Add(me.body, me.body, kAura);
    list.RmvStatusByID(endless);  // killed: not saved
    EXPECT_TRUE(me.player->GetDBMgr().IsDirty(kDBStatus)) << "the player's status part waits for its save";
    unsigned char buf[kStatusSaveBuffer];
    // The length is the room in the buffer on entry and the bytes written on return, so it is set
    // anew before each save.
    int length = sizeof(buf);
    ASSERT_TRUE(list.SaveToBuff(buf, length));
    // Of the four statuses added, haste alone is written; the aura is left out as well.
    ASSERT_EQ(length, 6 + 44);
    int32_t count = 0, tpl = 0, pile = 0, p[3] = {};
    int64_t persist = 0;
    memcpy(&count, buf + 2, 4);
    memcpy(&tpl, buf + 6, 4);
    memcpy(&pile, buf + 10, 4);
    memcpy(&persist, buf + 14, 8);
    // Byte 38 is the header's 6 plus the parameters' offset 32 in the record.
    memcpy(p, buf + 38, 12);
    EXPECT_EQ(buf[0] | buf[1] << 8, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(tpl, int(kHaste));
    EXPECT_EQ(pile, 1);
    EXPECT_EQ(persist, 60000);
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(p[2], 6);

    // A buffer of room for one record takes one and the rest are reported, not lost silently.
    list.AddStatus(me.body->GetIndex(), kEndless, 0, 0, 0, 0, nullptr, 0, 0, -2);
    // Two records would need 94 bytes and this gives 93, so the second is left out whole and the
    // call still succeeds.
    length = 6 + 44 + 43;
    ASSERT_TRUE(list.SaveToBuff(buf, length));
    EXPECT_EQ(length, 6 + 44);

    // Restoring: "OnAdd" with the owner as launcher and pile flag 0, then message 101.
    ASSERT_TRUE(
        Run("Added = {}\nStatusEnv.OnAdd = function(self, t, s, l, a, b, f) "
            "Added[#Added + 1] = t .. ',' .. a .. ',' .. b .. ',' .. f end"));
    TestPlayer& other = AddPlayer(map, {300, 100, 0});
    // Emptied so that the counts below cover just what the loading sends.
    other.connection.sent.clear();
    const std::string blob = Blob({{kEcho, 1, 5000, uint32_t(SGetTime()), {}}}, 1);
    other.body->GetStatusList().LoadFromBuff(reinterpret_cast<const unsigned char*>(blob.data()),
                                             int(blob.size()));
    EXPECT_EQ(Eval("Added[1]"), "15,0,0,0");
    // Restoring does not mark the status part for saving, whereas adding a status did so above.
    EXPECT_FALSE(other.player->GetDBMgr().IsDirty(kDBStatus));
    ASSERT_EQ(other.connection.sent.size(), 0u);  // Echo is not shown (sync 0)
    const std::string shown = Blob({{kHaste, 1, 5000, uint32_t(SGetTime()), {}}}, 1);
    other.body->GetStatusList().LoadFromBuff(reinterpret_cast<const unsigned char*>(shown.data()),
                                             int(shown.size()));
    ASSERT_EQ(other.connection.sent.size(), 1u);
    EXPECT_EQ(uint8_t(other.connection.sent[0][0]), 101);
}

TEST_F(StatusSaveTest, ThreeHundredSavedStatusesKeepTheFirst232) {
    SMap* map = AddMap(7);
    TestPlayer& me = AddPlayer(map, {100, 100, 0});
    // Restoring applies no stacking rule, so 300 saved statuses of one template can be live.
    std::vector<Record> records(300, Record{kEndless, 1, -1, uint32_t(SGetTime()), {}});
    // Numbers the records by position, so that the last one saved can be recognised.
    for (int i = 0; i < 300; ++i) records[size_t(i)].params[0] = i;
    const std::string blob = Blob(records, 300);
    SNpcStatusList& list = me.body->GetStatusList();
    list.LoadFromBuff(reinterpret_cast<const unsigned char*>(blob.data()), int(blob.size()));
    ASSERT_EQ(list.GetSize(), 300);
    unsigned char buf[kStatusSaveBuffer];
    int length = sizeof(buf);
    list.SaveToBuff(buf, length);
    // 232 records come to 10214 bytes; one more would need 10258.
    EXPECT_EQ(length, 6 + 44 * 232);
    int32_t last = 0;
    // The last record starts at 6 + 44 * 231 and its first parameter lies 32 bytes in. Reading 231
    // there shows that the earliest records are kept in order; had the newest been kept, it would
    // be 299.
    memcpy(&last, buf + 6 + 44 * 231 + 32, 4);
    EXPECT_EQ(last, 231);
}

}  // namespace
