/*
 * Makes, counts and destroys the statuses of one world core and loads their scripts. Creation has
 * two halves: a pool block with a fresh id, then initialization from the template. Only a
 * successful second half raises the template's count, and DestroyStatus lowers it again. The
 * statistic text is built from the same counts.
 */
#include "actor/zor_statusmgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "actor/zor_statusstore.h"
#include "actor/zor_statustemplateset.h"
#include "script/zor_scriptenv.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcore.h"

namespace {
constexpr size_t kStatisticText = 32768;
}  // namespace

// The one out-of-line member keeps the class's virtual table in this file.
SStatusMgr::~SStatusMgr() = default;

// The global is set before the scripts load, so a script can already use it while it runs. A
// failing step returns at once and leaves the earlier ones in place.
bool SStatusMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return false;
    if (!env->PushVal(SSCRIPTOBJARG{this, "SStatusMgr"})) return false;
    if (!env->SetGlobal("StatusMgr")) return false;
    if (!ReloadScripts()) return false;
    m_Statistic.clear();
    return true;
}

SStatus* SStatusMgr::CreateStatus(unsigned int templateId, unsigned int id) {
    // Tested before a block is reserved, so a bad template uses up neither a block nor an id.
    // Without a table the number is 0 and each id is refused.
    if (templateId < 1 || templateId > unsigned(SGetStatusTemplateNum())) return nullptr;
    unsigned int fresh = 0;
    SStatus* status = ReserveStatus(fresh);
    return status != nullptr && MakeReserved(status, templateId, id != 0 ? id : fresh) ? status : nullptr;
}

SStatus* SStatusMgr::ReserveStatus(unsigned int& id) {
    return g_StatusStore.Require(id);
}

bool SStatusMgr::MakeReserved(SStatus* status, unsigned int templateId, unsigned int id) {
    // After a failure the pointer is dead: the block is already back in the pool.
    if (!status->Init(id, templateId)) {
        DropReserved(status);
        return false;
    }
    ++m_Statistic[templateId];
    return true;
}

void SStatusMgr::DropReserved(SStatus* status) {
    status->~SStatus();
    g_StatusStore.Abandon(status);
}

void SStatusMgr::DestroyStatus(SStatus* status) {
    if (status == nullptr) return;
    // Read before Release, which destroys the object and frees its block for other threads.
    const uint32_t templateId = status->GetTempID();
    g_StatusStore.Release(status);
    auto it = m_Statistic.find(templateId);
    if (it != m_Statistic.end() && --it->second <= 0) m_Statistic.erase(it);
}

bool SStatusMgr::ReloadScripts() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return false;
    const int n = SGetStatusTemplateNum();
    if (!env->PushTable(n) || !env->SetGlobal("StatusEnv")) return false;
    char path[64];
    for (int i = 1; i <= n; ++i) {
        snprintf(path, sizeof(path), "./scripts/status/statusevent/%d.lua", i);
        env->DoFile(path);
    }
    return env->DoFile("./scripts/status/preload.lua");
}

bool SStatusMgr::IsCate(unsigned int templateId, unsigned int category) const {
    SStatusAttrQueryer t(templateId);
    // Category 0 is refused so that a template cell of 0 never counts as a match.
    if (!t.IsValid() || category == 0) return false;
    for (int i = 0; i < kStatusCategoryNum; ++i) {
        if (unsigned(t.GetInt(kStatusCategory + i)) == category) return true;
    }
    return false;
}

std::string SStatusMgr::FormatStatistic(int threshold) {
    m_Sort.clear();
    for (const auto& [id, count] : m_Statistic) {
        if (count >= threshold) m_Sort.push_back({id, count});
    }
    // Equal counts keep the map's ascending id order: 3:5, 7:9, 8:5 come out as 7, 3, 8.
    std::stable_sort(
        m_Sort.begin(), m_Sort.end(),
        [](const SSortStatisticInfo& a, const SSortStatisticInfo& b) { return a.count > b.count; });
    std::string text = "------Status Statistic, CurWorldId:" + std::to_string(SGetCurWorldId()) + "------\n";
    char line[64];
    for (const SSortStatisticInfo& e : m_Sort) {
        snprintf(line, sizeof(line), "TmpId:%u Num:%d\n", e.templateId, e.count);
        // The text stays below 32768 bytes, header included; the sort means the smallest counts
        // are cut.
        if (text.size() + strlen(line) >= kStatisticText) break;
        text += line;
    }
    m_Sort.clear();
    return text;
}

void SStatusMgr::OutputStatistic(int threshold) {
    const std::string text = FormatStatistic(threshold);
    SSysDbgLog(text.c_str(), kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}

int32_t SStatusMgr::GetStatisticCount(uint32_t templateId) const {
    auto it = m_Statistic.find(templateId);
    return it != m_Statistic.end() ? it->second : 0;
}
