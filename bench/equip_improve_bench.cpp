// The costs the suits, the appearance record and the lights add to their equipment work.
// Save: the item list's part with its "EquipSuit" (three saved suits) and "Figure" records
// against the "ItemList" record alone (goal at most 1.1x the time). Swap: wearing the other of
// two blades in the weapon part with the lights and the weapon look refreshed afterwards, as
// the once-a-second step does (one blade at level 12 lights arms tier 1, the other at level 4
// puts it out), against the swap alone with the weapon look locked (goal at most 1.3x). The
// blades of the copy have a weapon look (figure part 2) and a basic status, so the look is
// re-applied and the delayed refresh renews that status. The player wears a rolled charm in
// every other part and carries 60 in the bag. The procedure
// channel is the world thread's half of one: each call is built as the channel builds it (the
// CALL text, numbers formatted, texts and binaries escaped as the client library escapes them) and dropped
// where the channel would hand it to its database thread. The tables, the world core and the
// player with its body run in a private copy of the sample settings.
#include <benchmark/benchmark.h>
#include <lua.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_statusmgr.h"
#include "actor/zor_statusstore.h"
#include "bench_bodyplayer.h"
#include "bench_counting.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "player/zor_player.h"
#include "player/zor_rolerecord.h"
#include "script/zor_scriptenv.h"
#include "tests/support/zor_fakeresult.h"

int tolua_zor_world_all_open(lua_State* L);

namespace {

constexpr SItemTemplateId kCharm{0, 16, 1, 1};
constexpr SItemTemplateId kRuneBlade{0, 16, 2, 1};
constexpr int32_t kWeaponPart = 17;
constexpr int32_t kBagCharms = 60;
constexpr int32_t kSuits = 3;
constexpr int32_t kLitLevel = 12, kDarkLevel = 4;
constexpr int32_t kBladeStatus = 7;

// Builds every call into one text, as the channel's builder does, and drops it when queued.
class SCallBuilderProc : public SCountingProc {
public:
    bool CallProcedure() override {
        benchmark::DoNotOptimize(m_Text.data());
        m_Text.clear();
        return SCountingProc::CallProcedure();
    }

    void Begin(const char* name) override {
        m_Text.assign("CALL ").append(name != nullptr ? name : "").append(" (");
        m_First = true;
    }
    void End(unsigned char* /*context*/, uint32_t /*length*/) override { m_Text.append(");SELECT @result"); }
    bool Push(SNull) override { return Arg("NULL"); }
    bool Push(SBinary v) override { return Escaped(static_cast<const char*>(v.data), v.length); }
    bool Push(char v) override { return Number("'%d'", v); }
    bool Push(unsigned char v) override { return Number("'%u'", v); }
    bool Push(short v) override { return Number("'%d'", v); }
    bool Push(unsigned short v) override { return Number("'%u'", v); }
    bool Push(int v) override { return Number("'%d'", v); }
    bool Push(unsigned int v) override { return Number("'%u'", v); }
    bool Push(long long v) override { return Number("'%lld'", v); }
    bool Push(unsigned long long v) override { return Number("'%llu'", v); }
    bool Push(const char* v) override { return v != nullptr && Escaped(v, uint32_t(std::strlen(v))); }
    bool Push(char* v) override { return Push(static_cast<const char*>(v)); }

private:
    void Comma() {
        if (!m_First) m_Text.push_back(',');
        m_First = false;
    }
    bool Arg(const char* text) {
        Comma();
        m_Text.append(text);
        return true;
    }
    template <class T>
    bool Number(const char* format, T v) {
        char text[32];
        std::snprintf(text, sizeof text, format, v);
        return Arg(text);
    }
    bool Escaped(const char* bytes, uint32_t length) {
        Comma();
        m_Text.push_back('\'');
        // The client library's escapes of a single-byte character set.
        m_Text.reserve(m_Text.size() + size_t(length) * 2 + 2);
        for (uint32_t i = 0; i < length; ++i) {
            const char c = bytes[i];
            const char* escape = c == '\0'     ? "\\0"
                                 : c == '\n'   ? "\\n"
                                 : c == '\r'   ? "\\r"
                                 : c == '\\'   ? "\\\\"
                                 : c == '\''   ? "\\'"
                                 : c == '"'    ? "\\\""
                                 : c == '\032' ? "\\Z"
                                               : nullptr;
            if (escape != nullptr)
                m_Text.append(escape);
            else
                m_Text.push_back(c);
        }
        m_Text.push_back('\'');
        return true;
    }

    std::string m_Text;
    bool m_First = true;
};

// The copy's value weapons get the columns of a weapon look and a basic status; the blade's
// row fills them (status 7 lasts without end), the charm's reads them as absent.
void GiveTheBladeALook() {
    const char* path = "settings/item/val_atker.txt";
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    in.close();
    std::string names = "\titem_attr_status_0\titem_attr_figure_part", flags = "\t1\t1", blade = "\t7\t2",
                absent = "\t-1\t-1";
    for (int prof = 0; prof < 5; ++prof) {
        for (const char* sex : {"man", "woman"}) {
            names += "\titem_attr_res_prof" + std::to_string(prof) + "_" + sex;
            flags += "\t1";
            blade += "\t5";
            absent += "\t-1";
        }
    }
    std::ofstream out(path, std::ios::trunc);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool isBlade = lines[i].rfind("Rune Blade\t", 0) == 0;
        out << lines[i] << (i == 0 ? names : i == 1 ? flags : isBlade ? blade : absent) << "\r\n";
    }
}

// The sample world, the status pool, the call builder as the core's channel and the player.
class SImproveWorld {
public:
    SImproveWorld() : m_Base("equip_improve_bench", GiveTheBladeALook), m_Who(400) {
        m_Ready = m_Base.Ready() && m_Who.Ready() && Prepare();
    }
    ~SImproveWorld() {
        List().ClearItems();
        m_Base.Core().SetDBProcs(nullptr, nullptr);
    }
    bool Ready() const { return m_Ready; }
    SPlayerItemList& List() { return m_Who.Player().GetItemList(); }

private:
    SItem* Add(const SItemTemplateId& id, SItemPos place) {
        const int32_t index = SItemMgr::CreateItem(id, 1, 0, "bench-uuid");
        SItem* item = SGetLiveItem(index);
        if (item == nullptr) return nullptr;
        item->DropRandGen();
        return List().DoAdd(index, place, item_gain_type_init, nullptr, 0) ? item : nullptr;
    }
    bool Prepare() {
        m_Base.Core().SetDBProcs(&m_Proc, nullptr);
        // The statuses the lights add need the status scripts' table, empty here.
        std::filesystem::create_directories("scripts/status");
        std::ofstream("scripts/status/preload.lua") << "StatusEnv = StatusEnv or {}\n";
        if (!m_Base.Core().UseCompressorAndScript("equip_improve_bench") ||
            tolua_zor_world_all_open(m_Base.Core().GetScriptEnv()->GetState()) != 1 ||
            !g_StatusStore.InitCapacity(64) || !SGetStatusMgr()->Init())
            return false;
        m_Who.Body().SetType(npc_type_player);
        SPlayerItemList& list = List();
        list.Init(0);
        playertest::SFakeResult empty;
        if (!list.OnLoadRet(&empty)) return false;
        for (int32_t part = 0; part < itempart_num; ++part) {
            SItem* item = Add(part == kWeaponPart ? kRuneBlade : kCharm, {pos_equip, part, 0});
            if (item == nullptr) return false;
            if (part == kWeaponPart) item->ChgUpgrade(kLitLevel);
            item->Enable(1);
        }
        SItem* spare = Add(kRuneBlade, {pos_room_itembox, 0, 0});
        if (spare == nullptr || spare->GetBasicStatusID(0) != kBladeStatus ||
            spare->GetRes(m_Who.Body().GetProfession(), m_Who.Body().GetSex()) <= 0)
            return false;
        spare->ChgUpgrade(kDarkLevel);
        for (int32_t cell = 1; cell <= kBagCharms; ++cell) {
            if (Add(kCharm, {pos_room_itembox, cell, 0}) == nullptr) return false;
        }
        for (int32_t suit = 0; suit < kSuits; ++suit) list.ReqSaveSuit(suit);
        list.RefreshAllLight();
        return list.GetSuitCnt() == kSuits;
    }

    // The status pool outlives the body, whose statuses go back to it.
    struct SStatusPool {
        ~SStatusPool() { g_StatusStore.Unit(); }
    };

    SBenchSampleWorld m_Base;
    SStatusPool m_Statuses;
    SBenchBodyPlayer m_Who;
    SCallBuilderProc m_Proc;
    bool m_Ready = false;
};

SImproveWorld* g_World = nullptr;
uint8_t g_Context[6] = {1, 2, 3, 4, 5, 6};

void BM_ItemSaveWithSuitsAndFigure(benchmark::State& state) {
    SPlayerItemList& list = g_World->List();
    for (auto _ : state) {
        if (!list.Save(g_Context, sizeof g_Context)) state.SkipWithError("the save failed");
    }
}

// The item list's record alone, as the part wrote it without the suits and the appearance.
void BM_ItemListSaveAlone(benchmark::State& state) {
    SPlayerItemList& list = g_World->List();
    uint8_t* buffer = SGetItemMgr()->GetItemBlobBuffer();
    for (auto _ : state) {
        const uint32_t length = SItemTransHelper().SaveAllItemData(list, buffer, kItemBlobSize);
        if (length == 0 || !SQueueSetRoleData(0, "ItemList", buffer, length, g_Context, sizeof g_Context))
            state.SkipWithError("the save failed");
        list.SaveItemCounts();
    }
}

// One swap per iteration: the blade in the bag cell and the worn one change places.
void BM_SwapWithLightAndWeaponRefresh(benchmark::State& state) {
    SPlayerItemList& list = g_World->List();
    for (auto _ : state) {
        if (!list.Equip({pos_room_itembox, 0, 0}, kWeaponPart)) state.SkipWithError("the swap failed");
        list.RefreshAllLight();
        list.DlyRefreshWeapon();
    }
}

void BM_SwapAlone(benchmark::State& state) {
    SPlayerItemList& list = g_World->List();
    list.LockWeaponFigure();
    for (auto _ : state) {
        if (!list.Equip({pos_room_itembox, 0, 0}, kWeaponPart)) state.SkipWithError("the swap failed");
    }
    list.UnLockWeaponFigure();
    list.RefreshAllLight();
}

BENCHMARK(BM_ItemSaveWithSuitsAndFigure);
BENCHMARK(BM_ItemListSaveAlone);
BENCHMARK(BM_SwapWithLightAndWeaponRefresh);
BENCHMARK(BM_SwapAlone);

}  // namespace

int main(int argc, char** argv) {
    SImproveWorld world;
    if (!world.Ready()) {
        fprintf(stderr, "equip_improve_bench: the sample world did not load\n");
        return 1;
    }
    g_World = &world;
    // Goals: at most 1.1x and 1.3x the time.
    return SRunWithRatios(argc, argv,
                          {{"BM_ItemSaveWithSuitsAndFigure", "BM_ItemListSaveAlone"},
                           {"BM_SwapWithLightAndWeaponRefresh", "BM_SwapAlone"}});
}
