// SNpcMotionSet: the "MotionCfg" table, the act records of every figure resource (a row of
// "./settings/npc/npcfigures.txt") read from its motion file "./settings/npc/motion/%s.sct", the
// collision shape of each act from "./settings/obstacle/%s.dnav", and the common move records of
// "./settings/npc/motion/moveline.sct" that missiles follow. It needs "Anicfgs" built before it.
// A set is built on the loading thread and then only read by the world cores (the two tool
// calls that rewrite hit keys in place aside); it holds one registry hold on every collision
// shape it took and gives back exactly those when it is destroyed. The act records themselves
// are npc/zor_motiondata.h.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_logiccfg.h"
#include "npc/zor_motiondata.h"
#include "npc/zor_npcanicfgset.h"

constexpr int kMotionGroupNum = 6;  // act groups 0..5; group 0 holds the default acts
constexpr uint32_t kMotionFileMax = 1048576;
// The EF flag bit of an act that moves its body (its keys move more than 500 units or it loops).
constexpr uint8_t kMotionEfMoves = 1;

// A hit-key edit made while running (the skill module's tool calls), by figure and act id: the
// set built to publish it replays, after reading its files, the edits of the set it replaces
// and then the queued ones, so the set other cores read is never written.
struct SMotionHitEdit {
    unsigned int figure = 0;
    unsigned int act = 0;
    int32_t hit = 0;
    void (*apply)(SMotionSkillDmgKeyFrame& key, const int32_t* values) = nullptr;
    int32_t values[4] = {};
};
// Queues an edit for the next build of the set; safe from any thread.
void SQueueMotionHitEdit(const SMotionHitEdit& edit);

class SNpcMotionSet;
using SNpcMotionSetCreator = SOwnTableCreator<SNpcMotionSet>;

class SNpcMotionSet : public SLogicCfgRefCounted {
public:
    static SNpcMotionSetCreator m_Creator;

    SNpcMotionSet() = default;
    ~SNpcMotionSet() override;
    SNpcMotionSet(const SNpcMotionSet&) = delete;
    SNpcMotionSet& operator=(const SNpcMotionSet&) = delete;

    // Reads the figures' motion and collision files and the common move file; false without
    // the pak manager, the "Anicfgs" table or the figure table. Missing or malformed motion
    // files leave their figures with what parsed.
    bool Reload(const ILogicCfg* previous) override;
    uint32_t GetMemUsed() const override { return 0; }

    // The act record of figure (from 1), act and group (6 or more counts as 0); an act the
    // group does not define comes from group 0; null for an absent act or a record of 0 frames.
    const SMotionData* GetNpcActData(unsigned int figure, unsigned int act, int group) const;
    const SMotionData* GetNpcActData(const char* figureName, const char* actName, int group) const;
    // The tool calls that rewrite hit keys in place reach the record through this.
    SMotionData* GetNpcActDataToModify(unsigned int figure, unsigned int act, int group) {
        return const_cast<SMotionData*>(GetNpcActData(figure, act, group));
    }
    uint8_t GetNpcActEFFlag(unsigned int figure, unsigned int act, int group) const;
    // The act's collision shape handle, -1 for none.
    int32_t GetNpcActBarrier(unsigned int figure, unsigned int act, int group) const;
    const SMotionData* GetComMoveData(int index) const;
    int ComMoveDataName2Idx(const char* name) const;
    unsigned int GetFigureCount() const { return unsigned(m_Figures.size()); }
    const std::vector<SMotionHitEdit>& GetHitEdits() const { return m_HitEdits; }

    // Parses the bytes of one motion file into an act table; what does not parse is left out.
    // Public for the reader's tests and benchmarks, which feed bytes directly.
    struct SActSlot {
        SMotionData* data = nullptr;
        uint8_t absent = 0;
        uint8_t ef = 0;
    };
    struct SMotionSet {
        SActSlot slots[kMotionGroupNum * kNpcActNum];
        int32_t barrier[kNpcActNum];
        SMotionSet();
    };
    void ReadMotionSet(SMotionSet& set, const uint8_t* buf, uint32_t len, const SNpcAniCfgSet& ani);
    void ReadComMotion(const uint8_t* buf, uint32_t len);
    // An empty figure table of count figures, for the tests that feed bytes.
    void ResetFigures(unsigned int count);
    SMotionSet* GetFigure(unsigned int figure) {
        return figure >= 1 && figure <= m_Figures.size() ? m_Figures[figure - 1].get() : nullptr;
    }

private:
    const SActSlot* Slot(unsigned int figure, unsigned int act, int group) const;
    SMotionData* NewRecord();
    bool ReadFiles();
    // Takes over the replaced set's edits and the queued ones and applies them all.
    void ApplyHitEdits(const ILogicCfg* previous);

    std::vector<std::unique_ptr<SMotionSet>> m_Figures;
    std::deque<SMotionData> m_Records;  // every act record, at stable addresses
    std::vector<SMotionData> m_ComMoves;
    uint32_t m_ComLoaded = 0;
    std::map<std::string, int> m_ComNames;
    std::vector<SMotionHitEdit> m_HitEdits;
};

// The calling world core's current table; null off the world threads or without it.
SNpcMotionSet* GetNpcMotionSet();
