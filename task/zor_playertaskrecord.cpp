// The task facet's role record "TaskList": writing it within 10240 bytes, reading it back
// (the versioned form, and once the raw values of the record kept before it), and the
// database calls around both.
#include <cstdio>
#include <cstring>

#include "db/zor_dbservice.h"
#include "map/zor_mapset.h"
#include "player/zor_player.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"
#include "task/zor_playertask.h"
#include "task/zor_randtaskset.h"
#include "task/zor_taskenv.h"
#include "task/zor_taskval.h"

namespace {

constexpr const char* kRecordName = "TaskList";
// Values that hold a Unix time, one bit each: one later than the load is taken as the load time.
constexpr uint64_t kStampVals =
    uint64_t{1} << SPlayerTask::kValDayPoint | uint64_t{1} << SPlayerTask::kValWeekPoint |
    uint64_t{1} << SPlayerTask::kValSyncStamp | uint64_t{1} << SPlayerTask::kValGameBegin |
    uint64_t{1} << SPlayerTask::kValTalentStamp;

bool IsStampVal(uint32_t id) {
    return id < 64 && (kStampVals >> id & 1) != 0;
}

}  // namespace

bool SPlayerTask::Load(unsigned char* context, uint32_t contextLength) {
    return SQueueGetRoleData(m_PlayerIndex, kRecordName, context, contextLength);
}

bool SPlayerTask::Save(unsigned char* context, uint32_t contextLength) {
    if (m_Loaded == 0) return false;
    uint8_t buf[kTaskRecordMax];
    const SWriteResult out = WriteRecord(buf);
    if (out.valsLeft + out.doneLeft + out.notesLeft + out.randLeft != 0) {
        const SPlayer* player = Player();
        char text[192];
        std::snprintf(text, sizeof text,
                      "%s TaskList cut at %u bytes: left out values %u, done counters %u, tasks %u, "
                      "map tasks %u\n",
                      player != nullptr ? player->GetName() : "", kTaskRecordMax, out.valsLeft, out.doneLeft,
                      out.notesLeft, out.randLeft);
        SSysDbgLog(text, kSysLogPlayer, kSysLevelImportant, kSysLogNoDb);
    }
    return SQueueSetRoleData(m_PlayerIndex, kRecordName, buf, out.length, context, contextLength);
}

SPlayerTask::SWriteResult SPlayerTask::WriteRecord(uint8_t* out) const {
    SWriteResult result;
    SByteWriter w(out, kTaskRecordMax);
    w.U16(kTaskRecordVersion).Zero(kTaskRecordHead - 2);
    // Each section goes on as long as its next entry fits whole; the rest is counted as left.
    int16_t vals = 0, dones = 0, notes = 0, rands = 0;
    for (uint32_t id = 1; id <= kTaskValNum; ++id) {
        if (m_Vals[id - 1] == 0) continue;
        if (result.valsLeft == 0 && w.Left() >= kTaskRecordVal) {
            w.U16(uint16_t(id)).U32(m_Vals[id - 1]);
            ++vals;
        } else {
            ++result.valsLeft;
        }
    }
    // Eight counters at a time past a run of zeros: most tasks were never done.
    static_assert(kTaskIdNum % 8 == 0);
    for (uint32_t first = 0; first < kTaskIdNum; first += 8) {
        uint64_t eight;
        std::memcpy(&eight, &m_DoneCnts[first], sizeof eight);
        if (eight == 0) continue;
        for (uint32_t i = first; i < first + 8; ++i) {
            if (m_DoneCnts[i] == 0) continue;
            if (result.doneLeft == 0 && w.Left() >= kTaskRecordDone) {
                w.U16(uint16_t(i + 1)).U8(m_DoneCnts[i]);
                ++dones;
            } else {
                ++result.doneLeft;
            }
        }
    }
    for (const auto& [task, note] : m_Notes) {
        if (result.notesLeft == 0 && w.Left() >= kTaskRecordNote) {
            w.U16(uint16_t(task));
            for (int32_t p : note.params) w.I32(p);
            for (uint32_t t : note.timerStarts) w.U32(t);
            w.U8(uint8_t(note.flags));
            ++notes;
        } else {
            ++result.notesLeft;
        }
    }
    for (const auto& [map, info] : m_RandMapTasks) {
        if (result.randLeft == 0 && w.Left() >= kTaskRecordRand) {
            w.U32(map).U32(info.taskId);
            ++rands;
        } else {
            ++result.randLeft;
        }
    }
    w.PutAt<int16_t>(2, vals).PutAt<int16_t>(4, dones).PutAt<int16_t>(6, notes).PutAt<int16_t>(8, rands);
    result.length = uint32_t(w.Pos());
    return result;
}

bool SPlayerTask::OnLoadRet(IProcResult* result) {
    if (result == nullptr || m_Loaded != 0 || !SProcResultOk(result)) return false;
    unsigned char* blob = nullptr;
    const uint32_t length = result->GetRowCount() > 0 ? result->GetData(0, 0, blob) : 0;
    return ReadRecord(blob, blob != nullptr ? length : 0);
}

bool SPlayerTask::ReadRecord(const uint8_t* data, uint32_t length) {
    if (m_Loaded != 0) return false;
    if (length == 0) {
        m_Loaded = 1;
        const bool synced = SyncTaskNotes();
        return SyncAllRuntimeActivitys() && synced;
    }
    if (data == nullptr || length < kTaskRecordHead) return false;
    SByteReader in(data, length);
    const uint16_t version = in.U16();
    const uint32_t now = SUnixTimeStamp();
    SPlayer* player = Player();
    const STaskVal* desc = SSTaskValCfgSet();
    // Each value through ChgTaskVal, with the player and the table found once.
    const auto change = [&](uint32_t id, uint32_t v) {
        ChgTaskVal(id, IsStampVal(id) && v > now ? now : v, player, desc);
    };
    change(kValDayPoint, 0);
    change(kValWeekPoint, 0);
    if (version == 0 && length == kTaskRecordRawLength) {
        // The raw record written before the versioned one: value id n at byte 4n, from id 0
        // (never used); read once, then saved in the versioned form.
        in.Seek(4);
        for (uint32_t id = 1; id < kTaskRecordRawLength / 4; ++id) change(id, in.U32());
    } else {
        const int32_t nV = in.I16(), nD = in.I16(), nN = in.I16(), nR = in.I16();
        for (int32_t i = 0; i < nV && in.Left() >= kTaskRecordVal; ++i) {
            const uint32_t id = in.U16();
            change(id, in.U32());
        }
        for (int32_t i = 0; i < nD && in.Left() >= kTaskRecordDone; ++i) {
            const uint32_t task = in.U16();
            const uint8_t count = in.U8();
            if (ValidTask(task)) m_DoneCnts[task - 1] = count;
        }
        const uint32_t noteSize = version > 2 ? kTaskRecordNote : kTaskRecordNoteV2;
        for (int32_t i = 0; i < nN && in.Left() >= noteSize; ++i) {
            const uint32_t task = in.U16();
            SPlayerTaskNote& note = PutNote(task);
            for (int32_t& p : note.params) p = in.I32();
            for (uint32_t& t : note.timerStarts) t = in.U32();
            note.flags = version > 2 ? in.U8() : 0;
            // A task the scripts cannot take back fails the whole load: nothing is saved over
            // the stored record then.
            if (STaskEnvCall("LoadTask").Player(player).Arg(task).Answer().value_or(0) == 0) return false;
        }
        const SMapSet* maps = SGetMapSet();
        for (int32_t i = 0; i < nR && in.Left() >= kTaskRecordRand; ++i) {
            const uint32_t map = in.U32(), task = in.U32();
            const int32_t rule = maps != nullptr ? maps->GetMapTaskRandomId(map) : 0;
            const SRandTaskTplQueryer rules{uint32_t(rule)};
            if (rule == 0 || !rules.IsValid()) continue;
            m_RandMapTasks[map] = SRandTaskInfo{task, rules.GetTaskIdx(task)};
        }
    }
    m_Loaded = 1;
    const bool synced = SyncTaskNotes();
    return SyncAllRuntimeActivitys() && synced;
}
