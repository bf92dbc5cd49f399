/*
 * Runs a league's timed statuses from their creation until their records go back to the pool.
 * AddStatus takes a record from the center league manager, fills it, appends it and then raises
 * "OnAdd". Active1FPS takes 1000 ms off each live status; Kill marks one dead and raises "OnRmv",
 * and a later pass removes it. Scripts run inside these calls and may add statuses, so the loops
 * that can reach a script walk by position.
 */
#include "league/zor_leaguestatus.h"

#include <cstring>

#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueobj.h"
#include "script/zor_scriptcallhelper.h"
#include "script/zor_scriptenv.h"
#include "server/zor_efstat.h"
#include "server/zor_servercore.h"

namespace {

constexpr int32_t kEfStatLeagueStatus = 7;
constexpr int32_t kEfStatCenterScript = 3;
constexpr int32_t kForeverMarker = 0x7FFFFFFF;

}  // namespace

bool SLeagueStatus::Init(uint32_t id, uint32_t templateId, SCLeagueObj* league, int32_t persist) {
    // Checked before a field is written. A time of 0 is accepted and ends at the first Active.
    if (league == nullptr || persist < 0 || persist == kForeverMarker) return false;
    m_Id = id;
    m_TemplateId = templateId;
    m_League = league;
    m_Persist = persist;
    m_Dead = 0;
    return true;
}

void SLeagueStatus::Raise(const char* name) {
    if (m_League == nullptr) return;
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return;
    SEfStatContributer statusTime(kEfStatLeagueStatus);
    SEfStatContributer scriptTime(kEfStatCenterScript);
    SScriptCallHelper call(env, SSDataPath("LeagueStatusEnv", name), 0);
    // The pushes run in argument order and stop at the first failure, so the script function never
    // runs with arguments missing.
    if (call.IsValid() && env->PushVal(m_TemplateId) && env->PushVal(SSCRIPTOBJARG{this, "SLeagueStatus"}) &&
        env->PushVal(SSCRIPTOBJARG{m_League, "SCLeagueObj"}))
        call.DoCall();
}

void SLeagueStatus::OnAdd() {
    Raise("OnAdd");
}

void SLeagueStatus::OnRmv() {
    Raise("OnRmv");
}

void SLeagueStatus::Kill() {
    if (m_Dead != 0) return;
    // Set before the script runs, so a Kill reached from inside "OnRmv" returns at once.
    m_Dead = 1;
    OnRmv();
}

void SLeagueStatus::Active(int32_t elapsedMs) {
    if (m_Dead != 0 || m_Persist < 0) return;
    if (m_Persist == 0) {
        Kill();
        return;
    }
    // With 1500 ms left, the first second leaves 500 and the next leaves -500, which ends the
    // status; exactly 1000 ms ends in one pass.
    m_Persist -= elapsedMs;
    if (m_Persist < 1) Kill();
}

void SLeagueStatusList::Unit() {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    for (SLeagueStatus* s : m_Statuses) {
        s->Unit();
        if (leagues != nullptr) leagues->AbandonStatus(s);
    }
    m_Statuses.clear();
    // With no league set, AddStatus is refused by the status's Init until the list gets a league
    // again.
    m_League = nullptr;
}

uint32_t SLeagueStatusList::AddStatus(uint32_t templateId, int32_t persist) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    if (leagues == nullptr) return 0;
    uint32_t id = 0;
    SLeagueStatus* s = leagues->RequireStatus(id);
    if (s == nullptr) return 0;
    if (!s->Init(id, templateId, m_League, persist)) {
        leagues->AbandonStatus(s);
        return 0;
    }
    // Appended before "OnAdd", so the script already finds the status through the lookups.
    m_Statuses.push_back(s);
    s->OnAdd();
    return id;
}

void SLeagueStatusList::RmvStatus(size_t position) {
    // The lookups return size() for "not found", and this check makes that position do nothing.
    if (position < m_Statuses.size()) m_Statuses[position]->Kill();
}

void SLeagueStatusList::RmvStatusByTemplateID(uint32_t templateId) {
    // A script's "OnRmv" may add statuses: walk by position, the list may grow.
    for (size_t i = 0; i < m_Statuses.size(); ++i)
        if (!m_Statuses[i]->IsDead() && m_Statuses[i]->GetTempID() == templateId) m_Statuses[i]->Kill();
}

size_t SLeagueStatusList::FindStatusByTemplateID(uint32_t templateId) const {
    for (size_t i = 0; i < m_Statuses.size(); ++i)
        if (!m_Statuses[i]->IsDead() && m_Statuses[i]->GetTempID() == templateId) return i;
    return m_Statuses.size();
}

size_t SLeagueStatusList::FindStatusByID(uint32_t id) const {
    for (size_t i = 0; i < m_Statuses.size(); ++i)
        if (!m_Statuses[i]->IsDead() && m_Statuses[i]->GetID() == id) return i;
    return m_Statuses.size();
}

void SLeagueStatusList::Active1FPS() {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    for (size_t i = 0; i < m_Statuses.size();) {
        SLeagueStatus* s = m_Statuses[i];
        if (s->IsDead()) {
            // The entry leaves the list before its record goes back to the pool. The next status
            // moves into position i, so i stays.
            m_Statuses.erase(m_Statuses.begin() + std::ptrdiff_t(i));
            s->Unit();
            if (leagues != nullptr) leagues->AbandonStatus(s);
            continue;
        }
        // A status that a script appends here is reached by this same pass and loses its first
        // 1000 ms at once.
        s->Active(1000);
        ++i;
    }
}

bool SLeagueStatusList::SaveToBuff(uint8_t* buffer, int32_t& room, int16_t& count) const {
    count = 0;
    for (const SLeagueStatus* s : m_Statuses) {
        if (room < kRecordLen) break;
        if (s->IsDead()) continue;
        const uint32_t tpl = s->GetTempID();
        const int32_t persist = s->GetPersist();
        // Placed by count, not by list position, so skipped dead statuses leave no gap.
        std::memcpy(buffer + count * kRecordLen, &tpl, 4);
        std::memcpy(buffer + count * kRecordLen + 4, &persist, 4);
        ++count;
        room -= kRecordLen;
    }
    return true;
}

bool SLeagueStatusList::LoadFromBuff(const uint8_t* buffer, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        uint32_t tpl = 0;
        int32_t persist = 0;
        std::memcpy(&tpl, buffer + i * kRecordLen, 4);
        std::memcpy(&persist, buffer + i * kRecordLen + 4, 4);
        // Restoring goes through AddStatus, so each status gets a new id and raises "OnAdd" again.
        AddStatus(tpl, persist);
    }
    return true;
}
