// The saved statuses of SNpcStatusList: the "StatusList" blob (a 6-byte header, then one
// 44-byte record per status) and its stored-procedure round trip.
#include <cstdio>
#include <cstring>

#include "actor/zor_npcstatuslist.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_status.h"
#include "actor/zor_statusmgr.h"
#include "actor/zor_statustemplateset.h"
#include "db/zor_dbprocs.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

namespace {

// Stored in the first two bytes of the blob, so the record count after it sits at offset 2.
constexpr uint16_t kSaveVersion = 1;
const char* const kSaveName = "StatusList";

void LogUnsaved(int count) {
    char text[96];
    snprintf(text, sizeof(text), "StatusList full, %d statuses not saved", count);
    SSysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}

}  // namespace

// Killed statuses stay in the list until the next tick, so they are skipped here, or a load would
// bring them back.
bool SNpcStatusList::SaveToBuff(unsigned char* data, int& length) {
    const int capacity = length;
    SByteWriter p(data, size_t(capacity > 0 ? capacity : 0));
    // The count is written as 0 to hold its place and patched at offset 2 once the loop knows how
    // many records went in.
    p.U16(kSaveVersion).I32(0);
    const uint32_t now = uint32_t(SGetTime());
    int n = 0, unsaved = 0;
    for (SStatus* s : m_Statuses) {
        if (s->IsKilled() || s->IsSave() == 0) continue;
        // With the 10240-byte buffer of Save, 232 records fit (6 + 232 * 44 = 10214) and the 26
        // bytes left hold no other. The loop runs on past that point only to count what is left
        // out.
        if (capacity - kStatusSaveHeader - n * kStatusSaveRecord < kStatusSaveRecord) {
            ++unsaved;
            continue;
        }
        // The sign extension lets a negative duration survive the 64-bit field; the load takes the
        // low 32 bits back.
        p.U32(s->GetTempID()).I32(s->GetCurPileCount()).U64(uint64_t(int64_t(s->GetPersist())));
        p.U64(s->GetLife()).U64(now);
        for (int i = 0; i < kStatusParamNum; ++i) p.I32(s->GetIntVal(i));
        ++n;
    }
    p.PutAt<int32_t>(2, n);
    length = int(p.Pos());
    // Statuses past the record's capacity are lost with the next save: say so.
    if (unsaved != 0) LogUnsaved(unsaved);
    return true;
}

bool SNpcStatusList::LoadFromBuff(const unsigned char* data, int length) {
    return LoadFromBuff(data, length, uint32_t(SGetTime()));
}

// Appends to the list without clearing it and without the group and level rule of JoinsGroup, so
// records come back side by side as they were saved.
bool SNpcStatusList::LoadFromBuff(const unsigned char* data, int length, uint32_t unixNow) {
    if (data == nullptr || length < kStatusSaveHeader + kStatusSaveRecord) return true;
    SByteReader in(data, size_t(length));
    const int32_t count = in.At<int32_t>(2);
    SStatusMgr* mgr = SGetStatusMgr();
    if (count < 1 || mgr == nullptr) return true;
    // Both the stored count and the length bound the walk: with count 5 and length 100, records
    // end at 50 and 94, the third would end at 138, so two are restored.
    for (int k = 0; k < count && kStatusSaveHeader + (k + 1) * kStatusSaveRecord <= length; ++k) {
        // A record: template, pile, persist (u64), life (u64), the save time (u64), the values.
        SByteReader r(data + kStatusSaveHeader + k * kStatusSaveRecord, kStatusSaveRecord);
        const uint32_t templateId = r.U32();
        const int32_t pile = r.I32();
        int32_t persist = int32_t(uint32_t(r.U64()));
        r.Skip(8);
        uint32_t savedAt = uint32_t(r.U64());
        // A save time ahead of this clock counts as no time passed; otherwise the unsigned
        // subtraction below would wrap.
        if (savedAt > unixNow) savedAt = unixNow;
        SStatus* s = mgr->CreateStatus(templateId, 0);
        if (s == nullptr) continue;
        // Time away is charged only to a positive duration: 60000 saved 20 seconds ago becomes
        // 40000, and saved 90 seconds ago becomes 1, which keeps it positive.
        if (s->IsOffline() != 0 && persist > 0) {
            const uint32_t elapsed = (unixNow - savedAt) * 1000u;
            persist = elapsed < uint32_t(persist) ? int32_t(uint32_t(persist) - elapsed) : 1;
        }
        // Set without the change message: the add message below carries the time.
        s->ChgPersistSilent(persist);
        s->SetPile(pile);
        for (int i = 0; i < kStatusParamNum; ++i) s->SetIntVal(i, r.I32());
        s->SetOwner(m_Owner);
        m_Statuses.push_back(s);
        // Without this the counters could stay 0 for its events, and Fan would pass the status
        // over.
        AddMask(s->GetEventMask());
        s->OnAdd(m_Owner, 0, 0, 0);
        s->SyncAdd();
    }
    return true;
}

bool SNpcStatusList::Save(unsigned char* context, unsigned int contextLen) {
    SPlayer* player = OwnPlayer();
    if (player == nullptr) return false;
    unsigned char buf[kStatusSaveBuffer];
    // Carries the capacity in and the bytes used out, so only the filled part is stored.
    int length = sizeof(buf);
    SaveToBuff(buf, length);
    return SDBSetRoleData(player->GetRoleName(), kSaveName, SBinary{buf, uint32_t(length)}, context,
                          contextLen, player->GetDataSvr()) != 0;
}

bool SNpcStatusList::Load(unsigned char* context, unsigned int contextLen) {
    SPlayer* player = OwnPlayer();
    if (player == nullptr) return false;
    char name[16];
    snprintf(name, sizeof(name), "%s", kSaveName);
    return SDBGetRoleData(player->GetRoleName(), name, context, contextLen, player->GetDataSvr()) != 0;
}

// No row or an empty blob is a success with nothing to restore; only a missing result or a failed
// call answers false.
bool SNpcStatusList::OnLoadRet(IProcResult* result) {
    if (result == nullptr || result->GetRetCode() == 0 || result->GetExeCode() != 0) return false;
    if (result->GetRowCount() == 0) return true;
    unsigned char* blob = nullptr;
    const uint32_t length = result->GetData(0, 0, blob);
    if (blob == nullptr || length == 0) return true;
    return LoadFromBuff(blob, int(length));
}
