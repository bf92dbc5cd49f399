// SBenchMapWorld: a private copy of the sample settings with the navigation files the build
// wrote (and, when asked, the sample scripts in a script environment of the core's own with the
// world's script package), the tables built, a world core current on this thread, the actor
// pool, the zones and Greenvale open in map slot 0. Actors placed with Spawn are released with
// the world, which undoes its work in reverse on destruction. Used on the benchmark program's
// main thread.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "map/zor_map.h"
#include "map/zor_navgeometryset.h"
#include "nav/zor_navinit.h"
#include "player/zor_player.h"
#include "runtime/zor_logicmath.h"
#include "tests/support/zor_cfgtestutil.h"
#include "server/zor_corecfglist.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "server/zor_servertables.h"
#include "tests/support/zor_testcore.h"

class SBenchMapWorld {
public:
    static constexpr uint32_t kGreenvale = 1;

    // name tells the copies of different benchmarks apart in /tmp.
    SBenchMapWorld(const std::string& name, bool scripts) {
        std::string pattern = "/tmp/zor_" + name + "_XXXXXX";
        m_Dir = mkdtemp(pattern.data());
        const auto copy = [&](const std::string& from, const char* to) {
            std::filesystem::copy(from, m_Dir + to, std::filesystem::copy_options::recursive);
        };
        copy(std::string(ZOR_SAMPLE_DIR) + "/settings", "/settings");
        copy(std::string(ZOR_SAMPLE_NAV_DIR) + "/map", "/map");
        if (scripts) copy(std::string(ZOR_SAMPLE_DIR) + "/scripts", "/scripts");
        m_Saved = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir);
        g_MathUtility.Init(65535, 65536, 65536);
        m_Ready = SNavInit(64) == 1;
        m_Paks = std::make_unique<cfgtest::SGlobalPaks>();
        m_Ready = m_Ready && SInitGlobalCfg() == 1 && m_Core.GetCfgList()->Init() == 1;
        if (scripts) m_Ready = m_Ready && m_Core.UseCompressorAndScript(name.c_str());
        m_On = std::make_unique<zortest::SOnCore>(&m_Core);
        if (scripts) m_Ready = m_Ready && tolua_zor_world_all_open(SGetScriptEnv()->GetState()) == 1;
        m_Core.SetWorldId(1);
        m_Ready = m_Ready && InitGeometrySet(1) && g_NpcStore.Init(1) && g_ZoneStore.Init(1);
        g_Maps.slots.assign(1, nullptr);
        m_Ready = m_Ready && m_Map.Init(0, kGreenvale, -1, 0) == 1;
        g_Maps.slots[0] = &m_Map;
    }
    ~SBenchMapWorld() {
        for (int32_t index : m_Npcs) {
            SNpc* npc = g_NpcStore.GetNpc(index);
            m_Map.RemoveNpc(index, npc->GetZoneIdx());
            npc->Unit();
            g_NpcStore.Abandon(false, index);
        }
        g_Maps.slots.clear();
        m_Map.Unit();
        g_ZoneStore.Unit();
        g_NpcStore.Unit();
        UnitGeometrySet();
        m_On.reset();
        m_Core.GetCfgList()->Unit();
        SUnitGlobalCfg();
        m_Paks.reset();
        SNavUnInit();
        std::filesystem::current_path(m_Saved);
        std::filesystem::remove_all(m_Dir);
    }
    SBenchMapWorld(const SBenchMapWorld&) = delete;
    SBenchMapWorld& operator=(const SBenchMapWorld&) = delete;

    bool Ready() const { return m_Ready; }
    // An actor of the template at pos on Greenvale; null (and the world no longer ready) when
    // it cannot be made or placed.
    SNpc* Spawn(uint32_t templateId, int32_t level, const SLogicVectorBase& pos) {
        uint32_t id = 0;
        const int32_t index = g_NpcStore.Require(false, id);
        SNpc* npc = g_NpcStore.GetNpc(index);
        if (index < 0 || !npc->Init(index, id, templateId, level, -1, 0, 0)) return Fail();
        m_Npcs.push_back(index);
        int32_t zone = -1;
        npc->SetPos(pos);
        if (!m_Map.MapCoordToZoneIdx(pos, zone) || m_Map.AddNpc(index, zone) != 1) return Fail();
        npc->SetMapZone(m_Map.GetIndex(), zone);
        return npc;
    }
    SNpc* Npc(int i) const { return g_NpcStore.GetNpc(m_Npcs[size_t(i)]); }
    SMap& Map() { return m_Map; }
    SMapGeometry& Geometry() { return m_Map.GetGeometry(); }
    int32_t Mask() const { return m_Map.GetBarrierChkFlag(); }

private:
    SNpc* Fail() {
        m_Ready = false;
        return nullptr;
    }

    std::string m_Dir;
    std::filesystem::path m_Saved;
    bool m_Ready = false;
    std::unique_ptr<cfgtest::SGlobalPaks> m_Paks;
    zortest::STestWorldCore m_Core;
    std::unique_ptr<zortest::SOnCore> m_On;
    SMap m_Map;
    std::vector<int32_t> m_Npcs;
};
