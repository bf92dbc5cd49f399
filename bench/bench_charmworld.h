// The world of the equipment benchmarks: a private copy of the sample settings with the tables
// built and a world core on this thread (SBenchSampleWorld), and one player with its body
// (SBenchBodyPlayer) wearing a rolled charm in every part, switched off. Made and used on the
// benchmark program's main thread.
#pragma once

#include <string>

#include "actor/zor_npc.h"
#include "bench_bodyplayer.h"
#include "bench_sampleworld.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "player/zor_player.h"

class SBenchCharmWorld {
public:
    // name tells the sample copies of different benchmarks apart.
    explicit SBenchCharmWorld(const std::string& name) : m_Base(name), m_Who(100) {
        m_Ready = m_Base.Ready() && m_Who.Ready() && Wear();
    }
    bool Ready() const { return m_Ready; }
    SPlayerItemList& List() { return m_Who.Player().GetItemList(); }
    SNpc& Body() { return m_Who.Body(); }

private:
    bool Wear() {
        constexpr SItemTemplateId kCharm{0, 16, 1, 1};
        SPlayerItemList& list = List();
        list.Init(0);
        for (int32_t part = 0; part < itempart_num; ++part) {
            const int32_t index = SItemMgr::CreateItem(kCharm, 1, 0, "bench-uuid");
            SItem* item = SGetLiveItem(index);
            if (item == nullptr) return false;
            item->DropRandGen();
            if (!list.DoAdd(index, {pos_equip, part, 0}, item_gain_type_init, nullptr, 0)) return false;
        }
        return true;
    }

    SBenchSampleWorld m_Base;
    SBenchBodyPlayer m_Who;
    bool m_Ready = false;
};
