// SWPlayerSvrUIState: the one server-opened window of a world player, a facet of its player record
// held by value. It opens windows on the client (script calls to the client), remembers which one
// is open with up to four values some windows keep and the body's position when it opened, closes
// it when another opens, when the player walks more than 1024 units away (flag 32 of the synced
// flags word: set means moving closes it), leaves the map or the game. Called on the player's world
// core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SNpc;

// The kinds of server window (SPlayerSvrUIType).
enum SPlayerSvrUIType : uint32_t {
    player_svr_ui_invalid = 0,
    player_svr_ui_buysell = 1,
    player_svr_ui_repository = 2,
    player_svr_ui_dialogue = 3,
    player_svr_ui_mail = 4,
    player_svr_ui_auction = 5,
    player_svr_ui_taskrecv = 6,
    player_svr_ui_taskdone = 7,
    player_svr_ui_instancechoicer = 8,
    player_svr_ui_compound = 9,
    player_svr_ui_trans = 10,
    player_svr_ui_randomteam = 11,
    player_svr_ui_weedingchoice = 12,
    player_svr_ui_weedinggift = 13,
    player_svr_ui_leaguecreate = 14,
    player_svr_ui_skilllearn = 15,
    player_svr_ui_creature_chgguardtype = 16,
    player_svr_ui_creature_openupmix = 17,
    player_svr_ui_creature_opensignlemix = 18,
    player_svr_ui_creature_opentwinmix = 19,
    player_svr_ui_plant = 20,
    player_svr_ui_usersale = 21,
    player_svr_ui_talenttech = 22,
    player_svr_ui_activity = 23,
    player_svr_ui_landrequire = 24,
    player_svr_ui_praysetting = 25,
    player_svr_viewhouse = 26,
    player_svr_managehouse = 27,
    player_svr_ui_praypointbuy = 28,
    player_svr_ui_leagueposchg = 29,
    player_svr_ui_leagueexchgitem = 30,
    player_svr_ui_randtask = 32,
    player_svr_ui_warinfo = 33,
    player_svr_ui_equipreclaim = 34,
    player_svr_ui_num = 35
};

class SWPlayerSvrUIState {
public:
    // Bit of the synced flags word: moving away closes the window.
    static constexpr int32_t kFlagMoveCloses = 32;
    // Squared distance from the opening point beyond which a move closes the window.
    static constexpr int64_t kCloseDistanceSq = 1024 * 1024;

    void Init(int32_t playerIndex);
    void Unit() {}
    // The tower raid search window has no server side: opening it changes nothing.
    void OpenTowerRaidSearch() {}
    // Opens a window of a kind (a different one closes the current first): the opening position,
    // flag 32 and cleared values. Nothing without a live player with a body.
    void Open(uint32_t type);
    // Tells the owner of the current window that it closes (next: the window about to open, 0
    // none), then no window is open.
    void Close(uint32_t next = player_svr_ui_invalid);
    // The current window stays open however far the player walks, until the next Open or Close.
    void CurUINoMoveInterrupt();
    uint32_t GetCurUIType() const { return m_CurUI; }
    // Value i (0..3) of the current window; 0 for any other i.
    int32_t GetCurUIParam(int32_t i) const { return i >= 0 && i < kParamNum ? m_Params[i] : 0; }
    // The body moved: a window opened more than 1024 units away closes.
    void OnMove();
    void OnChgMap() { Close(); }
    void OnLeaveGame() { Close(); }

    // Windows that the client opens with a script call, or whose owner facet opens its side.
    // The NPC shop, storage, mail and auction wait for the item lock's unlock while it guards them.
    void OpenSale(uint32_t shopId);
    void OpenRepository();
    void OpenMail();
    void OpenAuction();
    void OpenDialogue(uint32_t dialogueId, const char* text);
    void OpenSayDialogue(const char* text);
    void OpenSayDialogueId(uint32_t textId, const char* text1, const char* text2, const char* text3,
                           const char* text4);
    // The task receive (6) and task reward (7) dialogues, shown by the task facet.
    void OpenTaskRecv(uint32_t taskId, uint32_t dialogue, const char* text);
    void OpenTaskRwd(uint32_t taskId, uint32_t dialogue, const char* text);
    void OpenCompound(uint32_t shopId);
    void OpenTrans();
    void OpenRandomTeam(uint32_t a);
    void OpenWeddingChoose(uint32_t chooser);
    void OpenWeddingGift();
    void OpenLeague();
    void OpenSkillLearn(int32_t a, int32_t b, int32_t c, int32_t d);
    void OpenCreatureChgGuardType();
    void OpenCreatureUpMix();
    void OpenCreatureSingleMix();
    void OpenCreatureTwinMix();
    void OpenPlant(SNpc* plant);
    // While the plant window is open, the plant it shows hears this player's dialogue.
    void ReqHarviest();
    // The player's own stall (not while a stall window is open) and another's stall.
    void OpenUserSale(uint32_t seconds);
    void OpenUserView(uint32_t ownerId);
    void OpenTalentTech();
    void OpenActivity(uint32_t activityId);
    void OpenLandRequire(uint32_t area, int32_t land);
    void OpenPraySetting(uint32_t a);
    void OpenPrayPointBuy();
    void OpenLeaguePosChg();
    void OpenLeagueExchgeItem();
    void OpenRandTask(uint32_t board);
    void OpenWarInfo();
    void OnOpenEquipReclaim();
    // The instance choice window on a group, as its chooser (asMember 0) or a team member.
    void OpenInstanceChoicer(uint32_t group, uint32_t asMember);
    // Client calls that open no server window.
    void OpenVip();
    void SwitchOpenCloseVip();
    void OpenFreeTrans(uint32_t n);
    void OpenCustomRevive(const char* a, int32_t b, uint32_t c, int32_t d);
    void HideCustomRevive();

private:
    static constexpr int32_t kParamNum = 4;

    void ResetState(uint32_t type);
    // Opens a window the item lock guards with that bit; while locked, the opening is held back
    // (with arg) until the password is given.
    bool OpenUnlocked(uint32_t type, uint32_t lockBit, uint32_t arg);

    uint32_t m_CurUI = player_svr_ui_invalid;
    int32_t m_Params[kParamNum] = {};
    int32_t m_PlayerIndex = -1;
    int32_t m_OpenPos[3] = {-1, -1, -1};  // the body's x, y, z when the window opened
};
