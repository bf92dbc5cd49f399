// SNpcSet: the world's actor module (client families 3..11, database id 2), one per world
// core. It creates actors from templates and places them on maps, keeps the registry from
// actor id to pool index, steps every actor in a 40 Hz pass (half of them each time, by id
// parity), saves persistent actors through "SaveNpc" (one every 200 ms, all of them in
// batches of 32 at shut-down), loads a map's saved actors through "QueryNpcMapRelation",
// answers the movement messages of the clients, and offers lookups, the relation of two
// actors and drop rolls. It owns the actors it registered (it destroys them in Unit) but not
// their slots, which are the process-wide pool's. World core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/zor_bytecodecfwd.h"
#include "runtime/zor_logicvector.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SNpc;
class SPlayer;
struct SWorldPos;

// Relation bits of GetRelation.
enum SNpcRelation : int32_t {
    npc_relation_none = 1,
    npc_relation_self = 2,
    npc_relation_friend = 4,
    npc_relation_enemy = 8,
    npc_relation_dialog = 16
};

class SNpcSet : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kNpcSet;

    static constexpr uint8_t kDbResultId = 2;
    static constexpr uint8_t kDbSave = 0;
    static constexpr uint8_t kDbLoad = 1;
    static constexpr uint8_t kDbDelete = 2;
    static constexpr int32_t kSaveBatch = 32;
    static constexpr uint32_t kShutdownLimitMs = 10000;

    SNpcSet();
    ~SNpcSet() override;

    // The global "NpcSet", the scripts, the 40 Hz, 5 Hz and 1 Hz ticks; false at any failure.
    bool Init() override;
    // Destroys every registered actor.
    void Unit() override;
    // Starts the save-all pass.
    void NotifyShutdown() override;
    // Done once every actor is saved and no delete is outstanding, or after 10 s.
    bool ShutdownLoop() override;
    void ProcessDbRet(IProcResult* result) override;
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) override;

    // "./scripts/npc/preload.lua", then "./scripts/npc/ai/%d.lua" of every AI type in use.
    bool ReloadScripts();

    // A new actor of a template; its pool index, or -1. A template whose kind disagrees with
    // isPlayer is kept (a body forced to kind 0) and logged.
    int32_t Create(uint32_t templateId, int32_t level, int32_t difficulty, int32_t isPlayer,
                   uint32_t idOverride, int32_t spare);
    // Create flag bit 1: the new actor is named after its owner's guarding pet.
    static constexpr int32_t kNpcCreateHeadName = 2;
    // A new actor placed on a map, facing as asked, owned and revived; its index or -1.
    int32_t Create(uint32_t templateId, int32_t level, int32_t mapIndex, const SLogicVectorBase& pos,
                   int32_t isPlayer, uint32_t idOverride, int32_t revive, int32_t spare, SNpc* dirTarget,
                   int32_t dirRevivePoint, uint32_t userId, SNpc* owner, const char* spawnGroup, int32_t camp,
                   int32_t flags, int32_t dir, int32_t recalcCount);
    // Names npc after the guarding pet of owner's player (appended name, colour, string 690);
    // nothing when owner is not a body whose player has a pet out as its guard.
    static void SetNpcHeadName(SNpc* owner, SNpc* npc);
    // Places an actor that stands on no map and registers it; false on any refusal.
    bool Add(int32_t index, int32_t mapIndex, const SLogicVectorBase& pos);
    // Takes the actor off its map and out of the registry (cursors on it move on).
    void Remove(int32_t index);
    // Remove, release the actor and give its slot back.
    void Destroy(int32_t index);

    // Placement helpers: a monster-like actor (revive on, no extra turn) on the instance map of
    // a template, or on the map of another actor; the new actor or null.
    SNpc* CreateMapNpc(uint32_t mapTemplateId, uint32_t templateId, int32_t level, int32_t x, int32_t y,
                       int32_t z, uint32_t instanceId = 0, SNpc* owner = nullptr, const char* spawnGroup = "",
                       SNpc* dirTarget = nullptr, int32_t dirRevivePoint = 0, int32_t camp = 0,
                       int32_t flags = 0, int32_t recalcCount = 0);
    SNpc* CreateNpcAtPos(SNpc* npc, uint32_t templateId, int32_t level, int32_t x, int32_t y, int32_t z,
                         int32_t spare = 0, SNpc* owner = nullptr, const char* spawnGroup = "");
    // A monster-like actor at revive point revivePoint of a template's copy instanceId; with a
    // radius, at the first of ten random spots within it that a barrier leaves free (on its
    // ground), else at the point itself. Null when the map, the point or the creation is missing.
    SNpc* CreateNpcAtRevivePos(uint32_t mapTemplateId, uint32_t templateId, int32_t level,
                               uint32_t revivePoint, uint32_t instanceId = 0, int32_t radius = 0,
                               SNpc* owner = nullptr, const char* spawnGroup = "");
    // CreateNpcAtRevivePos on npc's map and copy.
    SNpc* CreateNpcInNpcMapUseRevive(SNpc* npc, uint32_t templateId, int32_t level, uint32_t revivePoint,
                                     int32_t radius = 0, SNpc* owner = nullptr, const char* spawnGroup = "",
                                     SNpc* dirTarget = nullptr, int32_t dirRevivePoint = 0, int32_t camp = 0,
                                     int32_t flags = 0, int32_t recalcCount = -1);
    // A monster-like actor at the best place within range around npc (SNpc::FindAroundBstPlace).
    SNpc* CreateNpcAroundNpc(SNpc* npc, uint32_t templateId, int32_t level, int32_t range, SNpc* owner = nullptr,
                             const char* spawnGroup = "", SNpc* dirTarget = nullptr, int32_t dirRevivePoint = 0,
                             uint32_t userId = 0);
    // Shows a body's player base, append, percent and current of numeric attribute attrId
    // (below 59) as a system message.
    void GMOutputNpcAttr(SNpc* npc, int32_t attrId);
    // An actor placed where FindBestPlaceToPut puts it for pos, coming from from; its index or -1.
    int32_t CreateNpcOnGround(uint32_t templateId, int32_t level, int32_t mapIndex,
                              const SLogicVectorBase& pos, const SLogicVectorBase& from, SNpc* owner,
                              const char* spawnGroup, int32_t dir, int32_t flags, int32_t recalcCount);
    // Rows of a spawn template group that one formation reads at most.
    static constexpr int kFormationRowsMax = 64;
    // A formation of a template's actors at revive point revivePoint of the director's map: the
    // first on the point, each of count - 1 further ones at the offset of the next member row of
    // group groupName in map spawnMapId's spawn table from its lord row (the row of NPC
    // lordSpawnId), spread by up to spread and turned towards dirTarget, else towards
    // focusRevivePoint, else 0; facing within angleSpread of the row's own turn. A missing
    // point, lord or focus point is logged and spawns nothing.
    void SchedulCreateNpcUseTemplate(SNpc* director, uint32_t templateId, int32_t level, uint32_t revivePoint,
                                     SNpc* owner = nullptr, const char* spawnGroup = "",
                                     SNpc* dirTarget = nullptr, uint32_t focusRevivePoint = 0,
                                     int32_t count = 0, int32_t spawnMapId = 0, const char* groupName = "",
                                     int32_t lordSpawnId = 0, int32_t spread = 0, int32_t angleSpread = 0,
                                     int32_t flags = 0, int32_t recalcCount = -1, int32_t spare = 1);
    // Message 31 (u8 31, u32 actor id, u8 reason) to one player, true when queued; PackRemove
    // fills 6 bytes.
    static uint32_t PackRemove(uint8_t* buf, uint32_t actorId, uint8_t reason);
    bool SendRemoveNpc(uint32_t actorId, int32_t playerIndex, uint8_t reason);
    // The direction from npc towards target about the vertical axis; false without a target.
    static bool GetDestDir(int32_t& dir, const SNpc* npc, const SNpc* target);
    // Copies text with its NUL at cursor and moves cursor past it; the bytes written.
    static uint32_t FormatStr2Buff(const char* text, char*& cursor);
    // Logs the registered actors carrying at least minimum statuses of a template.
    void OutputNpcStatusNumByTmpID(uint32_t statusTemplateId, int32_t minimum);
    // The text OutputNpcStatusNumByTmpID logs.
    std::string FormatNpcStatusNum(uint32_t statusTemplateId, int32_t minimum);

    void LoadNpcByMap(uint32_t mapTemplateId, int32_t queryArg, uint32_t instanceId);
    void OnLoaded(IProcResult* result);
    // One saved actor of a load result; null when its template is missing (or not savable
    // when it must be) or its creation fails.
    SNpc* OnLoadedSingle(IProcResult* result, uint32_t row, int32_t mapIndex, const SLogicVectorBase* pos,
                         int32_t mustBeSavable, int32_t revive, int32_t withStatus);
    void SaveNpc(int32_t index);
    void DelSavedNpc(int32_t index);
    void OnSaved(IProcResult* result);
    void OnDeled(IProcResult* result);
    void SaveAllNpc();
    void StepSaveNpc();
    uint32_t GetSaveAllState() const { return m_SaveAllState; }
    uint32_t GetSaveSeq() const { return m_SaveSeq; }
    uint32_t GetDelSeq() const { return m_DelSeq; }

    void TimeTrigger40FPS();
    void TimeTrigger5FPS();
    void TimeTrigger1FPS() {}
    uint32_t GetStepCount() const { return m_StepCount; }

    int32_t FindNpcIdxByID(uint32_t id) const;
    SNpc* FindNpcByID(uint32_t id) const;
    int32_t FindNpcIdxByName(const char* name) const;
    SNpc* FindNpcByName(const char* name) const;
    SNpc* FindNpcBySpawnID(int32_t spawnId) const;
    SNpc* FindNpcByTemplateID(uint32_t templateId) const;
    int32_t GetCount() const { return int32_t(m_Registry.size()); }
    bool IsNpcManaged(uint32_t) const { return true; }
    const char* GetNpcName(uint32_t templateId) const;
    // The first actor of the template opens its dialog with the player.
    void DialogToNpc(SPlayer* player, uint32_t templateId);
    int32_t GetNpcDlgId(uint32_t templateId) const;
    int32_t GetNpcReviveFrame(uint32_t templateId) const;
    // Where automatic pathing leads to an actor of the template: its fixed auto-path position
    // text, else its auto-path text, read as "map,x,y,z" into pos (the instance untouched);
    // false when neither reads.
    bool GetNpcAutoPathPos(uint32_t templateId, SWorldPos& pos) const;
    // Where an actor of a template created near pos (spawned around base) stands on a map: pos
    // on its ground when the map leaves it free, else base on its ground; false when neither is.
    bool FindBestPlaceToPut(uint32_t templateId, int32_t mapIndex, const SLogicVectorBase& base,
                            const SLogicVectorBase& pos, SLogicVectorBase& out) const;

    // Condition bits of a and b for the PK relation table.
    static uint32_t GetPKCond(const SNpc* a, const SNpc* b);
    static int32_t GetRelation(const SNpc* a, const SNpc* b);
    // One roll of a template's drop strategies of a kind; false when none is drawn.
    static bool RandomDropRule(uint32_t templateId, int32_t kind, uint32_t& moneyRule, uint32_t& itemRule,
                               uint32_t& money2Rule, int32_t& moneyCount, int32_t& itemCount,
                               int32_t& money2Count);

private:
    using SRegistry = std::map<uint32_t, int32_t>;

    SNpc* Live(int32_t index) const;
    SNpc* Body(int32_t playerIndex) const;
    // CreateNpcAtRevivePos on a map slot with the placement's direction, camp and flags.
    SNpc* CreateAtRevivePoint(int32_t mapIndex, uint32_t templateId, int32_t level, uint32_t revivePoint,
                              int32_t radius, SNpc* owner, const char* spawnGroup, SNpc* dirTarget,
                              int32_t dirRevivePoint, int32_t camp, int32_t flags, int32_t recalcCount);
    // Moves a cursor off the entry of id.
    void StepOff(SRegistry::iterator& cursor, uint32_t id);
    // The registry's entry of id and its place in the 40 Hz pass's list of its parity; the
    // pass running keeps its place on the actor it steps.
    void Register(uint32_t id, int32_t index);
    void Unregister(SRegistry::iterator it);
    struct SStepper;
    static bool IdBelow(const SStepper& s, uint32_t id);
    // The client message handlers of ProcessClientMsg, one per family; in is past the family.
    void ProcessNpcPosSync(int32_t playerIndex, SByteReader& in);
    void ProcessNpcDirSync(int32_t playerIndex, SByteReader& in);
    void ProcessPosReq(int32_t playerIndex, SByteReader& in);
    void ProcessCmdJump(int32_t playerIndex, SByteReader& in);
    void ProcessCmdJumpDir(int32_t playerIndex, SByteReader& in);
    void ProcessCmdReqCancelCatched(int32_t playerIndex, SByteReader& in);
    void ProcessCmdDodge(int32_t playerIndex, SByteReader& in);
    void ProcessCmdRun(int32_t playerIndex, SByteReader& in);
    void ProcessCmdStep(int32_t playerIndex, SByteReader& in);

    // An actor of the 40 Hz pass: the pass steps the list of its parity in ascending id, as
    // the registry orders them, without walking the other half.
    struct SStepper {
        uint32_t id;
        int32_t index;
    };

    SRegistry m_Registry;
    std::vector<SStepper> m_Steppers[2];  // by id parity, ascending id
    int32_t m_StepParity = -1;            // the list the pass is stepping, -1 between passes
    size_t m_StepAt = 0;                  // the pass's place in it: the actor it steps
    bool m_StepGone = false;              // the actor stepping left the list in its step
    SRegistry::iterator m_SaveCursor;     // the automatic save and the save-all pass share it
    uint32_t m_StepCount = 0;
    uint32_t m_SaveSeq = 0;
    uint32_t m_DelSeq = 0;
    uint32_t m_SaveAllState = 0;  // 0 idle, 1 saving everything, 2 all saved
    uint32_t m_ShutdownStart = 0;
};

// The calling world core's module; null off the world threads.
SNpcSet* SGetNpcSet();
