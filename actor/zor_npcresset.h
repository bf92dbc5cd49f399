// The appearance resources of the actors, registered as "NpcRes": SFigureDescSet, the names
// of the 24 equipment parts ("./settings/npc/res/figuredesc.txt"); SFigureResSet, for each
// figure of the figure table the resource lists a player body can wear per part, read from
// "./settings/npc/res/<figure>/<part>.txt"; SNpcResSet holding one of each. The build needs
// the tables "Anicfgs" and "NpcFigure" and the process's pak manager. Built on the loading
// thread, then read-only for every world core.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_logiccfg.h"

constexpr int kFigurePartNum = 24;
constexpr int kFigurePartNameSize = 64;

class SFigureDescSet {
public:
    SFigureDescSet();
    // Part p's name from the column "figure_name" of data row p + 1; false when the file
    // cannot be read.
    bool Load();
    // The name of part 0..23; null for any other part.
    const char* GetFigurePartDesc(int part) const;

private:
    char m_Names[kFigurePartNum][kFigurePartNameSize];  // 0xFF bytes until loaded
};

struct SFigureResRecord {
    char resName[64];
    int32_t aniGroup;  // -1 for none
    int32_t figureId;  // 0 for none; filled for part 6 only
    char desc[64];
};

class SFigureResSet {
public:
    static constexpr int kWholeFigurePart = 6;
    static constexpr int kAniGroupPart = 2;

    // The part lists of every figure with a part-0 file; false without the pak manager, the
    // needed tables or a readable figure file.
    bool Load(SFigureDescSet& desc);
    // Record value - 1 of the figure's part list; null for value 0 or beyond the list, a
    // figure without part set, a part outside 0..23 or a part without list.
    const SFigureResRecord* GetFigureRes(unsigned int figureId, int part, unsigned int value) const;
    bool HasPartSet(unsigned int figureId) const { return m_Figures.count(figureId) != 0; }

private:
    std::map<uint32_t, std::vector<std::vector<SFigureResRecord>>> m_Figures;
};

class SNpcResSet;
using SNpcResSetCreator = SOwnTableCreator<SNpcResSet>;

class SNpcResSet final : public ILogicCfg {
public:
    // The table list registers the global creator g_NpcRepresetSetCreator through it.
    static SNpcResSetCreator& m_Creator;

    SNpcResSet() = default;

    uint32_t AddRef() override { return uint32_t(m_Ref.fetch_add(1) + 1); }
    uint32_t Release() override;
    uint32_t GetRef() override { return uint32_t(m_Ref.load()); }

    // The part names, then the part lists; true only when both load. old is not used.
    bool Reload(const ILogicCfg* old) override;
    void Preload() override {}
    uint32_t GetMemUsed() const override { return 0; }

    const SFigureDescSet& GetDescSet() const { return m_Desc; }
    const SFigureResSet& GetResSet() const { return m_Res; }

private:
    std::atomic<int32_t> m_Ref{1};
    SFigureDescSet m_Desc;
    SFigureResSet m_Res;
};

extern SNpcResSetCreator g_NpcRepresetSetCreator;

// The calling world core's current table; null off the world threads or without it.
SNpcResSet* SGetNpcResSet();
