// SBot: one test-client player on a connection of the client pool. It logs in, lists,
// creates, selects, deletes and renames roles, enters a world, pings and calls world
// scripts, following a list of steps, each of which ends when the server's answer shows it
// done, failed or timed out; it keeps what the server sent and counts messages, bytes,
// round trips and the time to enter the world. SBotSteps parses the step text that tests,
// load runs and the terminal use. Owner thread only (the connection is the pool's).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/bot/zor_botproto.h"

class IClient;
class IConnection;
class ICompressor;

namespace bot {

enum class SStepOp {
    kLogin,
    kCreate,
    kSelect,
    kDelete,
    kRename,
    kPage,
    kPing,
    kCall,
    kRun,
    kGoto,
    kWhere,
    kWait,
    kQuit,
    kMove,
    kEquip,
    kUse,
    kSkill,
    kJump,
    kSteer,
    kDodge,
    kSend,
    kSight,
    kItems,
    kNpcState,
    kStatus,
    kAgain
};

struct SStep {
    SStepOp op = SStepOp::kQuit;
    std::vector<std::string> args;
};

// Steps separated by ";" or new lines: login | create NAME [PROF SEX] | select NAME |
// delete NAME | rename OLD NEW | page N | ping [N] | call NAME [N...] | run X Y | goto X Y | where [ID] |
// wait MS | quit | move P X Y P X Y | equip CELL [PART] | use ROOM POS | skill OP ID [P1 P2 P3] | jump [DIR]
// | steer DIR | dodge ACTDIR KIND [DIR] | sight | items | status | again K N (the K steps before it N more
// times; again steps do not nest), and the trade, view and compound steps. "%d" in a name is the bot's
// number. False, with the reason in error, for an unknown step.
bool ParseSteps(const std::string& text, std::vector<SStep>& steps, std::string& error);
// The command list for the terminal.
const char* StepHelp();

struct SBotStats {
    uint32_t logins = 0;   // login steps done
    uint32_t entered = 0;  // times the world's first message arrived
    uint64_t msgsIn = 0, msgsOut = 0, bytesIn = 0, bytesOut = 0;
    uint32_t disconnects = 0;       // closed by the server or the network
    std::vector<uint32_t> rttUs;    // ping round trips
    std::vector<uint32_t> enterMs;  // from the select (or create) to the world's first message
    std::vector<uint32_t> loginMs;  // from the login packet to the role list
};

class SBot {
public:
    SBot(int32_t number, std::string account, std::string password, uint32_t major, uint32_t minor);

    // Takes a connection of the pool to host:port (asynchronously when async is set).
    bool Connect(IClient* pool, const char* host, uint32_t port, bool async);
    // Uses a connection its owner keeps and drives (a fleet's own link).
    void Adopt(IConnection* connection) { m_Connection = connection; }
    void SetSteps(std::vector<SStep> steps) {
        m_Steps = std::move(steps), m_Step = 0, m_Started = false, m_AgainLeft = 0;
    }
    void AddStep(const SStep& step) { m_Steps.push_back(step); }
    // Forgets a failure and the steps not yet run (the terminal goes on after a failed step).
    void DropSteps() { m_Failed = false, m_Step = m_Steps.size(), m_Started = false; }
    void SetLoginArgs(const SLoginArgs& args) { m_Login = args; }
    // Called for every message the server sent; null keeps them only in Received.
    void OnMessage(std::function<void(const SServerMsg&)> fn) { m_OnMessage = std::move(fn); }
    void KeepMessages(bool keep) { m_Keep = keep; }
    void SetStepTimeout(uint32_t ms) { m_StepTimeoutMs = ms; }
    // In the world the bot pings whenever it sent nothing for ms (0: never), as a client does to
    // stay in: the server kicks a player silent for 30 s once it has been online 150 s.
    void SetKeepAlive(uint32_t ms) { m_KeepAliveMs = ms; }
    // Receives the lines of the steps that list what the bot knows (sight, items).
    void OnText(std::function<void(const std::string&)> fn) { m_OnText = std::move(fn); }

    // Reads what arrived and advances the steps; nowUs is a monotonic clock in microseconds.
    void Poll(uint64_t nowUs, ICompressor* lzo);
    // Sends raw bytes as one packet (tests of malformed packets).
    bool SendRaw(const Bytes& packet);
    void Close();

    bool Done() const { return m_Step >= m_Steps.size() && !m_Failed; }
    bool Failed() const { return m_Failed; }
    bool Busy() const { return !m_Failed && m_Step < m_Steps.size(); }
    const std::string& Error() const { return m_Error; }
    bool Connected() const;
    bool InWorld() const { return m_InWorld; }
    bool Closed() const { return m_Connection == nullptr; }
    const std::vector<SServerMsg>& Received() const { return m_Received; }
    // The last role list and the last result code (0 before any).
    const SServerMsg& LastRoles() const { return m_LastRoles; }
    uint8_t LastResult() const { return m_LastResult; }
    int32_t LastQueue() const { return m_LastQueue; }
    const SBotStats& Stats() const { return m_Stats; }
    const std::string& Account() const { return m_Login.account; }
    // The number "%d" stands for, and the index of the step running (the failed one; the steps'
    // count once all are done).
    int32_t Number() const { return m_Number; }
    size_t StepAt() const { return m_Step; }
    // The own body's actor id (0 before the world sent it) and its position as last answered.
    uint32_t SelfId() const { return m_SelfId; }
    bool HasPos() const { return m_HasPos; }
    int32_t PosX() const { return m_Pos[0]; }
    int32_t PosY() const { return m_Pos[1]; }
    int32_t PosZ() const { return m_Pos[2]; }
    // The map the world last announced (template 0 after leaving one), every announcement,
    // and the trail of map messages in their order: the template of each map told (11), 0 for
    // each leave (13).
    uint32_t MapTemplate() const { return m_MapTemplate; }
    uint32_t MapInstance() const { return m_MapInstance; }
    uint32_t MapsEntered() const {
        return uint32_t(m_MapTrail.size() - size_t(std::count(m_MapTrail.begin(), m_MapTrail.end(), 0u)));
    }
    const std::vector<uint32_t>& MapTrail() const { return m_MapTrail; }
    // Whether the client shows the actor: it came into view and has not been removed since.
    bool Sees(uint32_t actorId) const { return m_Seen.count(actorId) != 0; }
    size_t SeenCount() const { return m_Seen.size(); }
    const std::set<uint32_t>& Seen() const { return m_Seen; }
    // The ground objects in view and the items held, by id.
    const std::map<uint32_t, SGroundObj>& Objects() const { return m_Objects; }
    const std::map<uint32_t, SHeldItem>& Items() const { return m_Items; }
    // What the bot knows of an actor in view: its template (0 when spawned), name and whether it
    // is another player's body.
    struct SActor {
        int32_t templateId = 0;
        std::string name;
        bool player = false;
        bool dead = false;     // died and not revived since
        int32_t x = 0, y = 0;  // where it came into view, last ran or was answered to stand
    };
    const std::map<uint32_t, SActor>& Actors() const { return m_Actors; }
    // What the client shows of the own role, as the server last told it.
    struct SStatus {
        int32_t money = 0, store = 0, bound = 0, boundStore = 0;
        int32_t premium = 0, boundPremium = 0;
        uint32_t level = 0, profession = 0;
        uint64_t exp = 0;
        int32_t life = 0, lifeMax = 0, mana = 0, manaMax = 0;
    };
    const SStatus& Status() const { return m_Status; }
    // The line a person reads for msg: Describe's, except that the own life and mana are read
    // against the maxima the bot holds (message 25, sent before the body enters the game, gives
    // no final ones; the fighting values that follow do).
    std::string DescribeAsSeen(const SServerMsg& msg) const;
    // The id of the first held item of that genre and detail, 0 when none.
    uint32_t HeldOfKind(int32_t genre, int32_t detail) const;
    // The id of the first actor in view of that template, 0 when none.
    uint32_t ActorOfTemplate(int32_t templateId) const;

private:
    std::string Arg(const SStep& step, size_t i, const char* fallback = "") const;
    void StartStep(uint64_t nowUs);
    // Why the client does not send a call step, or "": a shop purchase of a row the open shop
    // lacks, which the server would drop without a word.
    std::string CallRefusal(const SStep& step) const;
    // Why the client does not send an equip step, or "": the item of that bag cell needs a
    // higher level than the role's, and the server would leave it where it is without a word.
    std::string EquipRefusal(uint32_t cell) const;
    // The actor a where step asks about: its argument, else the own body.
    uint32_t WhereId(const SStep& step) const;
    // The id of the held item at a place type and cell, 0 when none lies there.
    uint32_t HeldAt(long room, long cell) const;
    // The jump, jump-direction and dodge steps.
    void StartMove(const SStep& step, uint64_t nowUs);
    // A goto step's turn: asks the body's position once the server's interval allows, and on
    // an answer finishes at the target or sends the run again when the body stood still
    // since the last answer (the run was not taken: the body was landing, held or stopped).
    void PollGoto(uint64_t nowUs);
    void OnGotoPos(uint64_t nowUs);
    void Handle(const SServerMsg& msg, uint64_t nowUs);
    // Keeps the map, the own id and position and the actors in view from a world message, and
    // confirms an announced map as a client does.
    void Track(const SServerMsg& msg);
    void Finish(uint64_t nowUs);
    // Whether the next step may start now: the server answers one position request (where,
    // status) in each of its intervals and drops the others, so such a step waits its turn,
    // counted from the last answer (the server took the request before it).
    bool MayStart(uint64_t nowUs) const;
    void Fail(const std::string& why);
    bool Send(const Bytes& packet);
    // Keeps what the world message changes of the own role's status and the actors in view.
    void TrackStatus(const SServerMsg& msg);
    // Moves the held items of a completed move (message 0x6C): the item at the source goes to
    // the destination, one that lay there to the source.
    void TrackMove(const SServerMsg& msg);
    // The lines of the sight, items and status steps.
    void ListSight() const;
    void ListItems() const;
    void ListStatus() const;

    int32_t m_Number;
    SLoginArgs m_Login;
    IConnection* m_Connection = nullptr;
    std::vector<SStep> m_Steps;
    size_t m_Step = 0;
    bool m_Started = false;
    bool m_Failed = false;
    bool m_InWorld = false;
    bool m_WasConnected = false;
    bool m_SeenResult = false;  // the step's first answer (a result code) arrived
    uint32_t m_PingsLeft = 0;
    uint64_t m_AgainLeft = 0;  // runs left of the again step reached, plus one; 0 before it
    uint32_t m_PingStamp = 0;
    uint64_t m_StepStartUs = 0, m_PingSentUs = 0;
    uint64_t m_PosAnswerUs = 0;  // when the last position request was answered; 0 before the first
    // The goto step running: its target, when it last asked the position (0: no question
    // open) and the position of the answer before.
    int32_t m_GotoTo[2] = {}, m_GotoLast[2] = {};
    uint64_t m_GotoAskUs = 0;
    uint32_t m_StepTimeoutMs = 30000;
    uint64_t m_WaitMs = 0;  // of the wait step running, read when it starts
    uint32_t m_KeepAliveMs = 10000;
    uint64_t m_LastSendUs = 0;
    std::string m_Error;
    std::vector<SServerMsg> m_Received;
    bool m_Keep = true;
    SServerMsg m_LastRoles;
    uint8_t m_LastResult = 0;
    int32_t m_LastQueue = 0;
    SBotStats m_Stats;
    uint32_t m_SelfId = 0;
    bool m_HasPos = false;
    int32_t m_Pos[3] = {};
    uint32_t m_MapTemplate = 0, m_MapInstance = 0;
    std::vector<uint32_t> m_MapTrail;
    std::set<uint32_t> m_Seen;  // actors in the client's view, the own body excluded
    std::map<uint32_t, SActor> m_Actors;
    std::map<uint32_t, SGroundObj> m_Objects;
    std::map<uint32_t, SHeldItem> m_Items;
    SStatus m_Status;
    // The base, append and percent members of the life and mana maxima as last told.
    int32_t m_MaxParts[2][3] = {};
    // The window the server last opened for the player (the name of its "Open..." call, "shop"
    // for an NPC shop; empty while one is asked for), which the auction and shop requests need,
    // and the open shop's rows.
    std::string m_Window;
    uint32_t m_Shop = 0;
    size_t m_ShopRows = 0;
    std::function<void(const SServerMsg&)> m_OnMessage;
    std::function<void(const std::string&)> m_OnText;
};

// A monotonic clock in microseconds.
uint64_t NowUs();

}  // namespace bot
