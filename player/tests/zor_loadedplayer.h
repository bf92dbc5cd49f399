// Test fixture of the player tests that play a whole record: the player world with recording
// procedure channels, a script state, the status pool and a shared block, and a record of the
// world's player set brought online and loaded through result doubles (in the game on the
// channel map, its client having confirmed the map). Helpers name the queued calls and answer
// loads.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_statusstore.h"
#include "player/zor_wplayermessager.h"
#include "runtime/zor_compressor.h"
#include "tests/support/zor_fakeresult.h"
#include "tests/support/zor_recordingproc.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcenter.h"
#include "server/zor_worldcomm.h"
#include "tests/support/zor_testcore.h"
#include "zor_playerworld.h"

namespace playertest {

// Refuses the queued calls from a given one on (counted from 1), 0 for none.
struct SRefusingProc : zortest::SRecordingProc {
    size_t refuseFrom = 0;
    bool CallProcedure() override {
        if (refuseFrom != 0 && calls.size() + 1 >= refuseFrom) {
            SRecordingProc::CallProcedure();
            calls.pop_back();
            return false;
        }
        return SRecordingProc::CallProcedure();
    }
};

// The names of the calls, with the record name for SetRoleData and GetRoleData.
inline bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

inline std::vector<std::string> Names(const std::vector<std::string>& calls) {
    std::vector<std::string> names;
    for (const std::string& call : calls) {
        std::string name = call.substr(0, call.find('('));
        if (name == "SetRoleData" || name == "GetRoleData") {
            const size_t a = call.find(",'") + 2;
            name += " " + call.substr(a, call.find('\'', a) - a);
        }
        names.push_back(name);
    }
    return names;
}

// What a world core sent the center through the runner since the last call: the messages of its
// batches, the compressed ones among them.
template <class Core>
std::vector<std::string> SentToCenter(Core& core, zortest::STestRunnerMgr& runner) {
    core.GetCommunication().FlushMsgToCenter();
    std::vector<std::string> out;
    for (const auto& [to, batch] : runner.sent)
        SUnpackBatch<kCenterUnpackRoom>(
            core.GetCompressor(), reinterpret_cast<const uint8_t*>(batch.data()), uint32_t(batch.size()),
            [&](const uint8_t* m, uint32_t n) { out.emplace_back(reinterpret_cast<const char*>(m), n); });
    runner.sent.clear();
    return out;
}

// A base row of 75 cells: level 10, saved on the channel map at 100, 100, 0.
inline std::vector<std::string> BaseRow() {
    std::vector<std::string> row(kBaseRecordColumns, "0");
    row[0] = "acc";
    row[2] = "role";
    row[5] = "10";
    row[10] = "60";  // played before: not a first login
    row[16] = "-1";
    row[17] = "1";
    row[18] = row[19] = "100";
    row[35] = row[37] = "100";
    row[34] = row[36] = "40";
    row[40] = "uuid";
    row[46] = std::string(18, '\0');
    row[50] = "";
    for (uint32_t c = kBaseRecordFirstBlob; c < kBaseRecordColumns; ++c) row[c] = "";
    return row;
}

// The context of a part's database call: [1][kind][u32 player id][part].
inline std::string Context(uint8_t kind, uint32_t id, uint8_t part) {
    std::string c = {char(kPlayerDBRetId), char(kind)};
    for (int i = 0; i < 4; ++i) c.push_back(char(uint8_t(id >> (8 * i))));
    c.push_back(char(part));
    return c;
}

class LoadedPlayerWorld : public PlayerWorld {
protected:
    static constexpr uint32_t kId = 77;
    static constexpr uint32_t kInstanceMap = 2;

    void SetUp() override {
        PlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Core.SetDBProcs(&m_Proc, &m_Log);
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        ASSERT_TRUE(g_StatusStore.InitCapacity(64));
        m_Shr.Init();
        m_Shr.ChgCenterShrIData(player_shrc_data_svr, -1);
        m_Shr.ChgCenterShrIData(player_shrc_svr_id, int32_t(SGetSvrId()));
    }
    void TearDown() override {
        m_Core.SetDBProcs(nullptr, nullptr);
        PlayerWorld::TearDown();
        g_StatusStore.Unit();
    }
    // Answers a part's load with the row (or no row).
    void Answer(SPlayer* player, uint8_t part, std::vector<std::vector<std::string>> rows = {}) {
        SFakeResult result;
        result.rows = std::move(rows);
        result.context = Context(kDBRetLoad, kId, part);
        player->ProcessDBRet(&result);
    }
    // A record of the world set, online and loaded through the doubles: in the game. The
    // treasure bowl's history part answers with bowlRows, the task part with taskRows.
    SPlayer* Loaded(std::vector<std::string> row = BaseRow(),
                    std::vector<std::vector<std::string>> bowlRows = {},
                    std::vector<std::vector<std::string>> taskRows = {}) {
        if (SGetPlayerSet()->Create(kId, "role", &m_Link, "uuid", &m_Shr) != 1) return nullptr;
        SPlayer* player = SGetPlayerSet()->FindPlayer(kId);
        player->SetAccount("acc");
        if (!player->Online()) return nullptr;
        Answer(player, kDBBaseData, {row});
        Answer(player, kDBItem);
        Answer(player, kDBTask, std::move(taskRows));
        for (uint8_t part : {kDBConstellaction, kDBHouse}) Answer(player, part);
        Answer(player, kDBTreasureBowl, std::move(bowlRows));
        // The client confirms the map it was told of, as a loaded client does.
        player->CMapReady();
        return player;
    }

    // What the world sent the center since the last call.
    std::vector<std::string> ToCenter() { return SentToCenter(m_Core, m_Runner); }

    // What the player's client got since the last call: the messages of its batches (over
    // link, the loaded player's own by default).
    std::vector<std::string> ToClient(SPlayer* player, coretest::SConnectionDouble* link = nullptr) {
        coretest::SConnectionDouble& conn = link != nullptr ? *link : m_Link;
        player->GetMessager().FlushNagleBuff();
        std::vector<std::string> out;
        for (const std::string& pak : conn.sent) {
            if (pak.size() < 2 || uint8_t(pak[0]) != kS2CBatch) {
                out.push_back(pak);
                continue;
            }
            std::string records = pak.substr(2);
            if (uint8_t(pak[1]) == kS2CBatchCompressed) {
                std::string plain(65536, '\0');
                uint32_t length = uint32_t(plain.size());
                if (!SGetCompressor()->DeCompress(plain.data(), length, records.data(),
                                                  uint32_t(records.size())))
                    continue;
                records = plain.substr(0, length);
            }
            for (size_t at = 0; at + 2 <= records.size();) {
                const size_t length = uint8_t(records[at]) | size_t(uint8_t(records[at + 1])) << 8;
                out.push_back(records.substr(at + 2, length));
                at += 2 + length;
            }
        }
        conn.sent.clear();
        return out;
    }

    SRefusingProc m_Proc;
    zortest::SRecordingProc m_Log;     // the log channel: game events
    zortest::STestRunnerMgr m_Runner;  // what the world sends, for the tests that read it
    SCWPlayerShrData m_Shr;
    coretest::SConnectionDouble m_Link;
};

}  // namespace playertest
