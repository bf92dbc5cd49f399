#include "zor_botearn.h"

#include <map>
#include <string>

#include "actor/zor_actorproto.h"
#include "tools/bot/zor_botcast.h"
#include "tools/bot/zor_botproto.h"
#include "tools/bot/zor_bottask.h"

namespace e2e {

namespace {

constexpr int32_t kWolfTemplate = 11, kElderTemplate = 14;
constexpr uint32_t kFirstSteps = 1;
constexpr int32_t kReward = 100;                 // the elder's for "First steps"
constexpr int32_t kGateX = 6000, kGateY = 6000;  // the entry of Greenvale, the elder in view
constexpr int32_t kPackX = 9800, kPackY = 6900;  // beside the wolves
// How near the gate and the pack the body stands: in the elder's and the wolves' view.
constexpr int32_t kNear = 100;
constexpr uint8_t kObjMoney = 2;
// Kills a sum may take, with room for kills whose last blow did not come or dropped nothing.
constexpr int kKillsMax = 16;
// The bound of the wait on a wolf's drop and on the money it brings: a wolf that drops no money
// is not waited for long.
constexpr uint32_t kDropMs = 5000;
constexpr uint8_t kDialogue = 3, kTaken = 7, kParam = 8;

bool KilledBy(const bot::SBot& b, uint32_t victim) {
    return Got<bot::SDeathMsg>(b, bot::ReadDeath, [&](const bot::SDeathMsg& d) {
        return d.actorId == victim && d.killerId == b.SelfId();
    });
}

// Whether b's own body lies dead: its last death came after its last revival.
bool Dead(const bot::SBot& b) {
    bool dead = false;
    for (const bot::SServerMsg& m : b.Received()) {
        bot::SDeathMsg d;
        if (bot::ReadDeath(m, d) && d.actorId == b.SelfId())
            dead = true;
        else if (m.kind == bot::SMsgKind::kWorld && m.code == kNpcMsgRevive &&
                 bot::ActorIdOf(m) == b.SelfId())
            dead = false;
    }
    return dead;
}

// A body the wolves killed rises at the map's revive point, the gate, as a player asks.
bool Revive(SPlayers& players, bot::SBot& b) {
    return !Dead(b) || players.Retry(
                           b, "call ReqRevive 1", [&] { return !Dead(b); }, 2000);
}

// Whether "First steps" counted its wolf.
bool Counted(const bot::SBot& b) {
    for (const bot::STaskMsg& m : TaskMsgs(b, kParam))
        if (m.task == kFirstSteps && m.index == 0 && m.value >= 1) return true;
    return false;
}

// Talks to the elder, answers his first option and waits for the window the answer opens (the
// client call "RecvTask" or "RwdTask").
::testing::AssertionResult AskElder(SPlayers& players, bot::SBot& b, const std::string& window) {
    const uint32_t elder = b.ActorOfTemplate(kElderTemplate);
    if (elder == 0) return ::testing::AssertionFailure() << "the elder in view";
    const size_t dialogues = TaskMsgs(b, kDialogue).size(), windows = CallsOf(b, window).size();
    if (!players.Run(b, "talk " + std::to_string(elder))) return ::testing::AssertionFailure() << b.Error();
    if (!players.Until([&] { return TaskMsgs(b, kDialogue).size() > dialogues; }))
        return ::testing::AssertionFailure() << "the elder's dialogue";
    if (!players.Run(b, "answer 1")) return ::testing::AssertionFailure() << b.Error();
    if (!players.Until([&] { return CallsOf(b, window).size() > windows; }))
        return ::testing::AssertionFailure() << "the elder's " << window << " window after the options "
                                             << ::testing::PrintToString(TaskMsgs(b, kDialogue).back().texts);
    return ::testing::AssertionSuccess();
}

}  // namespace

uint32_t LiveWolf(const bot::SBot& b) {
    for (const auto& [id, actor] : b.Actors())
        if (actor.templateId == kWolfTemplate && !actor.dead && b.Sees(id)) return id;
    return 0;
}

bool KillWolf(SPlayers& players, bot::SBot& b, uint32_t wolf) {
    const std::string id = std::to_string(wolf);
    for (int i = 0; i < 12 && !KilledBy(b, wolf) && !Dead(b); ++i) {
        if (!players.Run(b, "where " + id)) return false;
        const bot::SBot::SActor& at = b.Actors().at(wolf);
        if (!players.Run(b, "run " + std::to_string(at.x - 80) + " " + std::to_string(at.y) +
                                ";wait 1000;skill 1 1 -1 " + id))
            return false;
        players.Until([&] { return KilledBy(b, wolf); }, 3000);
    }
    return KilledBy(b, wolf);
}

::testing::AssertionResult EarnMoney(SPlayers& players, bot::SBot& b, int32_t sum) {
    const auto failure = [&] {
        return ::testing::AssertionFailure()
               << "money " << b.Status().money << ", life " << b.Status().life << (Dead(b) ? " (dead)" : "")
               << ", at " << b.PosX() << ", " << b.PosY() << ": ";
    };
    if (b.Status().money >= sum) return ::testing::AssertionSuccess();
    if (!players.GoTo(b, kGateX, kGateY, kWaitMs, kNear)) return failure() << "at the gate; " << b.Error();
    if (auto asked = AskElder(players, b, "RecvTask"); !asked) return asked;
    const size_t taken = TaskMsgs(b, kTaken).size();
    if (!players.Run(b, "accept 1")) return failure() << b.Error();
    if (!players.Until([&] { return TaskMsgs(b, kTaken).size() > taken; }))
        return failure() << "\"First steps\" taken";

    if (!players.GoTo(b, kPackX, kPackY, kWaitMs, kNear)) return failure() << "by the wolves; " << b.Error();
    for (int kills = 0; !Counted(b) || b.Status().money + kReward < sum; ++kills) {
        if (kills == kKillsMax) return failure() << kills << " wolves";
        if (Dead(b) && !(Revive(players, b) && players.GoTo(b, kPackX, kPackY, kWaitMs, kNear)))
            return failure() << "revived and back by the wolves; " << b.Error();
        uint32_t wolf = 0;
        if (!players.Until([&] { return (wolf = LiveWolf(b)) != 0; }))
            return failure() << "a wolf stands near (10000, 7000), or comes back there";
        const std::map<uint32_t, bot::SGroundObj> before = b.Objects();
        if (!KillWolf(players, b, wolf)) continue;
        uint32_t drop = 0;
        players.Until(
            [&] {
                for (const auto& [id, obj] : b.Objects())
                    if (obj.kind == kObjMoney && before.count(id) == 0) drop = id;
                return drop != 0;
            },
            kDropMs);
        const int32_t held = b.Status().money;
        if (drop != 0 && !players.PickUp(b, drop))
            return failure() << "the wolf's money picked up; " << b.Error();
        if (drop != 0) players.Until([&] { return b.Status().money > held; }, kDropMs);
    }

    if (!Revive(players, b) || !players.GoTo(b, kGateX, kGateY, kWaitMs, kNear))
        return failure() << "back at the gate; " << b.Error();
    if (auto asked = AskElder(players, b, "RwdTask"); !asked) return asked;
    if (!players.Run(b, "reward " + std::to_string(kFirstSteps) + " 0")) return failure() << b.Error();
    if (!players.Until([&] { return b.Status().money >= sum; })) return failure() << "the reward's money";
    return ::testing::AssertionSuccess();
}

}  // namespace e2e
