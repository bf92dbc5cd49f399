/*
 * Plays a text of steps against one server connection, driven by repeated Poll calls. ParseSteps
 * turns the text into steps; Poll starts the step at m_Step, decodes the received packets and
 * gives each message to Handle. Handle first lets Track update what the bot knows of itself, its
 * items and the actors, and then checks whether the message ends the running step. Finish moves on
 * to the next step and may start it within the same call, while Fail records the reason for
 * stopping. Steps that need an answer stay open between polls, so m_Step, m_Started and
 * m_StepStartUs must change together.
 */
#include "tools/bot/zor_bot.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>

#include "itemlist/zor_itemlistproto.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "player/zor_wplayersyncmgr.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_tcpclient.h"
#include "runtime/zor_tcpconnection.h"
#include "social/zor_aucproto.h"
#include "social/zor_mailproto.h"
#include "tools/bot/zor_botactormsg.h"
#include "tools/bot/zor_botcast.h"
#include "tools/bot/zor_botcompound.h"
#include "tools/bot/zor_botdata.h"
#include "tools/bot/zor_botdescribe.h"
#include "tools/bot/zor_bothelp.h"
#include "tools/bot/zor_botibshop.h"
#include "tools/bot/zor_botleague.h"
#include "tools/bot/zor_botmove.h"
#include "tools/bot/zor_botpower.h"
#include "tools/bot/zor_botquiz.h"
#include "tools/bot/zor_botrace.h"
#include "tools/bot/zor_botrank.h"
#include "tools/bot/zor_botsignup.h"
#include "tools/bot/zor_botskill.h"
#include "tools/bot/zor_botsocial.h"
#include "tools/bot/zor_botstall.h"
#include "tools/bot/zor_bottask.h"
#include "tools/bot/zor_botteam.h"
#include "tools/bot/zor_bottrade.h"
#include "tools/bot/zor_botwedding.h"

namespace bot {

namespace {

// A row of the step table: the word typed, the operation it starts and the fewest words that must
// follow it. Further words are accepted and kept as arguments.
struct SStepName {
    const char* name;
    SStepOp op;
    size_t minArgs;
};

// ParseSteps searches this table before it asks the other step parsers, so a name added here hides
// the same word there. kSend and kNpcState have no row, because a typed word does not lead to them
// directly.
constexpr SStepName kSteps[] = {
    {"login", SStepOp::kLogin, 0},   {"create", SStepOp::kCreate, 1}, {"select", SStepOp::kSelect, 1},
    {"delete", SStepOp::kDelete, 1}, {"rename", SStepOp::kRename, 2}, {"page", SStepOp::kPage, 1},
    {"ping", SStepOp::kPing, 0},     {"call", SStepOp::kCall, 1},     {"run", SStepOp::kRun, 2},
    {"where", SStepOp::kWhere, 0},   {"wait", SStepOp::kWait, 1},     {"quit", SStepOp::kQuit, 0},
    {"move", SStepOp::kMove, 6},     {"equip", SStepOp::kEquip, 1},   {"use", SStepOp::kUse, 2},
    {"skill", SStepOp::kSkill, 2},   {"jump", SStepOp::kJump, 0},     {"steer", SStepOp::kSteer, 1},
    {"dodge", SStepOp::kDodge, 2},   {"sight", SStepOp::kSight, 0},   {"items", SStepOp::kItems, 0},
    {"status", SStepOp::kStatus, 0}, {"again", SStepOp::kAgain, 2},   {"goto", SStepOp::kGoto, 2},
};

// What a position request waits beyond the server's interval after the last answer, so that
// the millisecond clocks of both ends never see the interval short.
constexpr uint64_t kPosReqMarginMs = 20;
// A goto step has arrived once the body stands this near its target (a run stops within a
// step of it).
constexpr int64_t kGotoNear = 64;

// World messages that name an actor or mark a player (the bot keeps what it sees of actors).
constexpr uint8_t kMsgFigure = 28;
constexpr uint8_t kMsgDetail = 29;
// Bit of the 16-bit word at offset 5 of a kMsgDetail message; Track takes an actor with this bit
// set for a player.
constexpr uint16_t kDetailPlayer = 0x8000;

// "%d" in text becomes the number.
std::string Numbered(std::string text, int32_t number) {
    // The search starts anew after each replacement and ends because a number never brings in
    // another "%d". With number 7, "bot%d" becomes "bot7".
    for (size_t at; (at = text.find("%d")) != std::string::npos;) text.replace(at, 2, std::to_string(number));
    return text;
}

// An again step's K counts steps that stand before it (at most before of them) and its N is a count.
bool AgainFits(const SStep& step, size_t before) {
    // Accepts plain digits only, so a sign or a letter is refused. The limit of 18 digits keeps
    // std::stoull from overflowing and leaves room for the 1 that StartStep adds to N.
    const auto count = [](const std::string& text, uint64_t& n) {
        if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        n = std::stoull(text);
        return true;
    };
    uint64_t k = 0, n = 0;
    // With one step before it, "again 1 2" fits and "again 2 1" does not, which keeps the jump
    // back in StartStep from going below index 0. An N of 0 is allowed and repeats nothing.
    return step.args.size() == 2 && count(step.args[0], k) && count(step.args[1], n) && k >= 1 && k <= before;
}

}  // namespace

// Microseconds of the monotonic clock, which does not jump when the wall clock is set. Send stamps
// m_LastSendUs with it, and Poll subtracts that stamp from the time its caller passes, so the
// keep-alive interval holds only for callers that use this clock too.
uint64_t NowUs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The seconds are widened before the multiplication. 2 s and 5000999 ns give 2005000; the rest
    // below a microsecond is dropped.
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

// Describes the steps of the kSteps table, so a row added there needs its line here as well.
const char* StepHelp() {
    return "steps (separate several with ';'):\n"
           "  login                     log in and wait for the role list\n"
           "  create NAME [PROF SEX]    create a role (profession 0..3, sex 0..1); it enters the world\n"
           "  select NAME               enter the world with a listed role\n"
           "  delete NAME               delete a listed role\n"
           "  rename OLD NEW            rename a listed role\n"
           "  page N                    show page N of the role list\n"
           "  ping [N]                  N world pings (1), each waiting for its echo\n"
           "  call NAME [V...]          a client script call of the world's gate table: whole numbers,\n"
           "                            any other word as a text (\"12\" in quotes: always a text)\n"
           "  run X Y                   run the body towards (X, Y)\n"
           "  goto X Y                  run the body to (X, Y) and wait until it stands there\n"
           "  where [ID]                ask where the body (or the actor ID) stands and wait for it\n"
           "  wait MS                   wait MS milliseconds\n"
           "  quit                      close the connection\n"
           "  move P X Y P X Y          move an item between places (0 equipment, 1 item box)\n"
           "  equip CELL [PART]         put on the item of item box cell CELL (its own part)\n"
           "  use ROOM POS              use the held item at place type ROOM (1 the bag), cell POS\n"
           "  skill OP ID [P1 P2 P3]    a skill request (family 17): OP 1 casts skill ID; P1 -1 aims\n"
           "                            at the actor whose id is P2\n"
           "  jump [DIR]                jump where the body was last answered to be, facing DIR\n"
           "  steer DIR                 turn the jump in the air toward DIR\n"
           "  dodge ACTDIR KIND [DIR]   dodge (act direction 0..3, kind 0 normal, 1 land, 2 forced)\n"
           "  sight                     list the actors (players marked) and ground objects in view\n"
           "  items                     list the items held, by place and cell, and where they lie\n"
           "  status                    money, premium currency, level and experience, life, mana, map\n"
           "                            and where the body stands (asked anew)\n"
           "  again K N                 run the K steps before this one N more times (load runs)\n"
           "%d in a name is the bot's number.\n";
}

// Appends to steps without clearing it. On failure it returns false at the first bad step, and the
// steps parsed before that one stay in the vector, so a caller should use the list only after
// true.
bool ParseSteps(const std::string& text, std::vector<SStep>& steps, std::string& error) {
    std::string normal = text;
    // Both separators become a line break so that one getline loop splits them. A ';' therefore
    // cannot be part of an argument, not even inside quotes.
    for (char& c : normal) {
        if (c == ';' || c == '\n') c = '\n';
    }
    std::istringstream lines(normal);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        // Blank parts add no step: "sight;;items" gives two steps, and the gap does not count
        // toward the K of an again step.
        if (!(words >> word)) continue;
        const SStepName* found = nullptr;
        for (const SStepName& s : kSteps) {
            if (word == s.name) found = &s;
        }
        // Words outside the table go to the first parser in this chain that claims them, so the
        // order decides if two would. ParseTradeStep comes last and receives whatever is left,
        // which makes it the one that refuses unknown words such as "juggle".
        if (found == nullptr) {
            std::vector<std::string> args;
            for (std::string arg; words >> arg;) args.push_back(arg);
            SStep step;
            const bool social = word == "say" || word == "tell" || word == "mail" || word == "friend";
            const bool ranks = word == "rank" || word == "star";
            const bool parsed = IsWeddingStep(word)  ? ParseWeddingStep(word, args, step, error)
                                : word == "power"    ? ParsePowerStep(args, step, error)
                                : ranks              ? ParseRankStep(word, args, step, error)
                                : word == "compound" ? ParseCompoundStep(word, args, step, error)
                                : word == "team"     ? ParseTeamStep(args, step, error)
                                : social             ? ParseSocialStep(word, args, step, error)
                                : IsTaskStep(word)   ? ParseTaskStep(word, args, step, error)
                                : IsStallStep(word)  ? ParseStallStep(word, args, step, error)
                                : IsIBShopStep(word) ? ParseIBShopStep(word, args, step, error)
                                : IsLeagueStep(word) ? ParseLeagueStep(args, step, error)
                                : IsQuizStep(word)   ? ParseQuizStep(word, args, step, error)
                                : word == "br"       ? ParseRaceStep(args, step, error)
                                : IsSignupStep(word) ? ParseSignupStep(args, step, error)
                                                     : ParseTradeStep(word, args, step, error);
            // The parser that refused the step has had the error text to fill in, so none is set
            // here.
            if (!parsed) return false;
            steps.push_back(step);
            continue;
        }
        SStep step{found->op, {}};
        while (words >> word) step.args.push_back(word);
        // Only the number of words is checked here; they are turned into numbers when the step
        // starts, after "%d" has been replaced.
        if (step.args.size() < found->minArgs) {
            error = "too few arguments: " + line;
            return false;
        }
        // The step is not in the list yet, so steps.size() is exactly the number of steps before
        // it. Steps that were in the vector when the call began count too.
        if (step.op == SStepOp::kAgain && !AgainFits(step, steps.size())) {
            error = "again needs K between 1 and the steps before it, and a count N: " + line;
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

// The bot's number is put into the account name, so bots given one pattern log in to different
// accounts. The password is kept as given, with a "%d" in it left alone.
SBot::SBot(int32_t number, std::string account, std::string password, uint32_t major, uint32_t minor)
    : m_Number(number) {
    m_Login.account = Numbered(std::move(account), number);
    m_Login.password = std::move(password);
    m_Login.major = major;
    m_Login.minor = minor;
}

// True means that the pool gave out a connection object. With async the link may not be up yet,
// which is why Poll holds back the first step until IsConnected says so.
bool SBot::Connect(IClient* pool, const char* host, uint32_t port, bool async) {
    m_Connection = pool != nullptr ? pool->AllocateClient(host, port, async) : nullptr;
    return m_Connection != nullptr;
}

bool SBot::Connected() const {
    return m_Connection != nullptr && m_Connection->IsConnected();
}

// Dropping the pointer keeps Poll from counting a wanted close as a disconnect. Actors, items and
// status stay as last tracked, so they can still be listed afterwards.
void SBot::Close() {
    if (m_Connection != nullptr) m_Connection->Shutdown();
    m_Connection = nullptr;
    m_InWorld = false;
}

// The one way out for packets: counters and the keep-alive stamp change only when the connection
// took the packet. Without a connection it returns false, which most steps turn into "send
// failed".
bool SBot::Send(const Bytes& packet) {
    if (m_Connection == nullptr || !m_Connection->SendPak(packet.data(), uint32_t(packet.size())))
        return false;
    m_LastSendUs = NowUs();
    ++m_Stats.msgsOut;
    m_Stats.bytesOut += packet.size();
    return true;
}

// Goes through Send, so packets from outside the step list count in the statistics and push back
// the keep-alive as well.
bool SBot::SendRaw(const Bytes& packet) {
    return Send(packet);
}

// Replaces "%d" at the time of use, so the stored steps keep their pattern. The fallback for a
// missing argument is returned as it is.
std::string SBot::Arg(const SStep& step, size_t i, const char* fallback) const {
    return i < step.args.size() ? Numbered(step.args[i], m_Number) : fallback;
}

// Leaves m_Step where it was, so the failing step can still be told. A later failure replaces the
// text of an earlier one.
void SBot::Fail(const std::string& why) {
    m_Failed = true;
    m_Error = why;
}

// Steps that end at once run one after another inside a single call, through StartStep and back
// into Finish. If MayStart refuses, the next step stays unstarted and Poll tries it again.
void SBot::Finish(uint64_t nowUs) {
    ++m_Step;
    m_Started = false;
    if (m_Step < m_Steps.size() && MayStart(nowUs)) StartStep(nowUs);
}

// Holds back only where and status, since the server would drop a position request sent too soon
// after its last answer. m_PosAnswerUs of 0 means no answer yet, so nothing is held back. If the
// interval were 500 ms, the wait would be 520000 us. m_Step must be a valid index.
bool SBot::MayStart(uint64_t nowUs) const {
    const SStepOp op = m_Steps[m_Step].op;
    return (op != SStepOp::kWhere && op != SStepOp::kStatus) || m_PosAnswerUs == 0 ||
           nowUs - m_PosAnswerUs >= (uint64_t(SWPlayerSyncMgr::kPosReqInterval) + kPosReqMarginMs) * 1000;
}

// Steps complete once sent return through Finish. Those that need an answer leave the switch with
// a break and stay open until Handle finishes them or Poll runs into the timeout.
void SBot::StartStep(uint64_t nowUs) {
    const SStep& step = m_Steps[m_Step];
    m_Started = true;
    // Cleared so that a result seen during an earlier step does not count for this one.
    m_SeenResult = false;
    m_StepStartUs = nowUs;
    bool sent = true;
    switch (step.op) {
        case SStepOp::kLogin:
            sent = Send(LoginPacket(m_Login));
            break;
        case SStepOp::kCreate:
            // Kept because no status message read here carries the profession, and ListStatus
            // needs it to look up the experience for the next level.
            m_Status.profession = uint32_t(std::stoi(Arg(step, 1, "0")));
            sent = Send(CreateRolePacket(uint8_t(std::stoi(Arg(step, 1, "0"))),
                                         uint8_t(std::stoi(Arg(step, 2, "0"))), 1, 2, 3, Arg(step, 0)));
            break;
        case SStepOp::kSelect:
            // The profession comes from the last role list. A name not on it leaves the old value
            // in place, and the request is still sent for the server to judge.
            for (const SRoleEntry& role : m_LastRoles.roles)
                if (role.name == Arg(step, 0)) m_Status.profession = role.profession;
            sent = Send(SelectRolePacket(Arg(step, 0)));
            break;
        case SStepOp::kDelete:
            sent = Send(DeleteRolePacket(Arg(step, 0)));
            break;
        case SStepOp::kRename:
            sent = Send(RenamePacket(Arg(step, 0), Arg(step, 1)));
            break;
        case SStepOp::kPage:
            sent = Send(PagePacket(uint8_t(std::stoi(Arg(step, 0)))));
            break;
        case SStepOp::kPing:
            if (!m_InWorld) return Fail("ping outside the world");
            // Only one ping is under way at a time: Handle sends the next when the echo arrives,
            // until this count reaches 0.
            m_PingsLeft = uint32_t(std::stoul(Arg(step, 0, "1")));
            // The low 32 bits of the time travel in the packet to recognise the echo; the full
            // time is kept beside them to measure the round trip.
            m_PingStamp = uint32_t(nowUs);
            m_PingSentUs = nowUs;
            sent = Send(PingPacket(m_PingStamp));
            break;
        case SStepOp::kCall: {
            std::vector<std::string> values;
            // Starts at 1 because argument 0 is the name of the function.
            for (size_t i = 1; i < step.args.size(); ++i) values.push_back(Arg(step, i));
            Bytes packed;
            if (!PackValues(values, packed)) return Fail("call arguments too long");
            // Tested before m_Window changes and before anything is sent, so a refused call leaves
            // the bot's state as it was.
            if (const std::string why = CallRefusal(step); !why.empty()) return Fail(why);
            // A window about to open replaces the one the bot knew.
            if (Arg(step, 0).rfind("Open", 0) == 0) m_Window.clear();
            if (!Send(ScriptCallPacket(Arg(step, 0), packed))) return Fail("send failed");
            if (const std::string note = SentNote(Arg(step, 0), Arg(step, 1)); !note.empty() && m_OnText)
                m_OnText(note);
            return Finish(nowUs);
        }
        // Ends as soon as the request is sent, without waiting for the body to arrive; goto is the
        // step that waits.
        case SStepOp::kRun:
            if (!m_InWorld) return Fail("run outside the world");
            if (!Send(RunPacket(0, std::stoi(Arg(step, 0)), std::stoi(Arg(step, 1)))))
                return Fail("send failed");
            return Finish(nowUs);
        case SStepOp::kGoto:
            if (!m_InWorld || m_SelfId == 0) return Fail("goto outside the world");
            m_GotoTo[0] = std::stoi(Arg(step, 0));
            m_GotoTo[1] = std::stoi(Arg(step, 1));
            // No real answer should match -1, -1, so the first one is not mistaken for a body that
            // has stopped. The 0 in m_GotoAskUs means that no position request is open.
            m_GotoLast[0] = m_GotoLast[1] = -1;
            m_GotoAskUs = 0;
            if (!Send(RunPacket(0, m_GotoTo[0], m_GotoTo[1]))) return Fail("send failed");
            // Asks for the position at once if the interval allows. From here the step lives on
            // through PollGoto in each Poll and OnGotoPos for each answer.
            return PollGoto(nowUs);
        case SStepOp::kWhere:
        case SStepOp::kStatus:
            if (m_SelfId == 0)
                return Fail(step.op == SStepOp::kWhere ? "where before the body is known"
                                                       : "status before the body is known");
            // The same WhereId picks the matching answer in Handle, so the request and the test
            // for its end cannot name different actors.
            sent = Send(PosReqPacket(WhereId(step)));
            break;
        case SStepOp::kWait:
            // Nothing is sent; Poll compares the elapsed time with m_WaitMs. A wait of 0 ends at
            // the first such check, normally in the poll that started it.
            m_WaitMs = std::stoul(Arg(step, 0));
            return;
        case SStepOp::kAgain:
            // The steps before it start again at the bot's next poll, so a loop of steps that
            // finish at once still waits for the next poll between runs.
            if (m_AgainLeft == 0) m_AgainLeft = std::stoull(step.args[1]) + 1;
            // With N 3 the counter is set to 4 and falls to 3, 2 and 1, each time jumping back,
            // then to 0, which goes on. The steps thus run four times in all, and the 0 marks the
            // counter as unused for the next again step.
            if (--m_AgainLeft == 0) return Finish(nowUs);
            // m_Step still points at the again step itself, so at index 2 a K of 2 leads back to
            // index 0.
            m_Step -= std::stoull(step.args[0]);
            m_Started = false;
            return;
        case SStepOp::kQuit:
            // Poll also starts steps when there is no connection, so listing steps after quit
            // still run, while one that sends fails.
            Close();
            return Finish(nowUs);
        case SStepOp::kMove:
        case SStepOp::kEquip: {
            if (!m_InWorld) return Fail("item move outside the world");
            // Place, x and y of the source, followed by place, x and y of the target.
            int n[6];
            if (step.op == SStepOp::kMove) {
                for (size_t i = 0; i < 6; ++i) n[i] = std::stoi(Arg(step, i));
            } else {
                // Equip is a move from the item box to the equipment: "equip 5" becomes 1, 5, 0,
                // 0, -1, 0, where -1 stands for the item's own part.
                const int at[] = {1, std::stoi(Arg(step, 0)), 0, 0, std::stoi(Arg(step, 1, "-1")), 0};
                std::copy(std::begin(at), std::end(at), n);
                if (const std::string why = EquipRefusal(uint32_t(at[1])); !why.empty()) return Fail(why);
            }
            if (!Send(MoveItemPacket(uint8_t(n[0]), int16_t(n[1]), int16_t(n[2]), uint8_t(n[3]),
                                     int16_t(n[4]), int16_t(n[5]))))
                return Fail("send failed");
            return Finish(nowUs);
        }
        case SStepOp::kUse: {
            // The packet names the item by its id, so the place typed is looked up among the
            // tracked items; 0 means that none is known there.
            const uint32_t id = HeldAt(std::strtol(Arg(step, 0).c_str(), nullptr, 10),
                                       std::strtol(Arg(step, 1).c_str(), nullptr, 10));
            if (id == 0) return Fail("no item held there");
            if (!Send(UseItemPacket(id, 0, 0))) return Fail("send failed");
            return Finish(nowUs);
        }
        case SStepOp::kSkill: {
            if (!m_InWorld) return Fail("skill outside the world");
            SSkillReq req;
            if (!ReadSkillStep(step.args, req)) return Fail("skill arguments are not numbers");
            if (!Send(SkillPacket(req))) return Fail("send failed");
            return Finish(nowUs);
        }
        case SStepOp::kJump:
        case SStepOp::kSteer:
        case SStepOp::kDodge:
            return StartMove(step, nowUs);
        case SStepOp::kSend: {
            if (!m_InWorld) return Fail("chat or mail outside the world");
            // The argument holds the finished packet and is read directly, not through Arg, which
            // would replace the bytes of a "%d" inside it. Its first byte is the family, and an
            // empty packet counts as family 0.
            const uint8_t family = step.args[0].empty() ? 0 : uint8_t(step.args[0][0]);
            // Mail requests count only in the mail window, which opening again leaves as it is.
            if (family == mailproto::kFamilyReq && !Send(ScriptCallPacket("OpenMail", {})))
                return Fail("send failed");
            if (!Send(Bytes(step.args[0].begin(), step.args[0].end()))) return Fail("send failed");
            // The window may have opened unseen (by a dialogue the bot did not follow): the request
            // goes, and the person learns why no answer may come.
            if (family == aucproto::kClientFamily && m_Window != "OpenAuction" && m_OnText)
                m_OnText(
                    "the auction window is not open (an auctioneer's dialogue opens it): the server drops "
                    "auction requests outside it");
            return Finish(nowUs);
        }
        case SStepOp::kSight:
            // The listing works on tracked state alone and sends nothing, so it shows what has
            // been handled up to this moment.
            ListSight();
            return Finish(nowUs);
        case SStepOp::kItems:
            ListItems();
            return Finish(nowUs);
        case SStepOp::kNpcState:
            if (!m_InWorld) return Fail("npcstate outside the world");
            if (!Send(NpcStatePacket(uint32_t(std::strtoul(Arg(step, 0).c_str(), nullptr, 10)))))
                return Fail("send failed");
            return Finish(nowUs);
    }
    // Reached only by the steps that left the switch with a break. A successful send leaves them
    // running.
    if (!sent) Fail("send failed");
}

// An empty string lets the call go. Only ShopBuy is examined; its argument 1 is the row, as
// argument 0 is the function name.
std::string SBot::CallRefusal(const SStep& step) const {
    if (Arg(step, 0) != "ShopBuy") return "";
    // A word that is no number reads as 0 and is refused together with the rows below 1.
    const long row = std::strtol(Arg(step, 1).c_str(), nullptr, 10);
    if (row < 1) return "shop rows count from 1 (the rows the shop listed when it opened)";
    // Rows are known only where the bot has read the sample's shop table.
    if (m_Window == "shop" && m_ShopRows > 0 && size_t(row) > m_ShopRows)
        return "shop " + std::to_string(m_Shop) + " has rows 1.." + std::to_string(m_ShopRows);
    return "";
}

// Tells the person why an equip would have no effect instead of sending it. An empty answer lets
// the request go, also when no item is known in the cell, which leaves the decision to the server.
std::string SBot::EquipRefusal(uint32_t cell) const {
    const auto item = m_Items.find(HeldAt(kPlaceItemBox, cell));
    if (item == m_Items.end()) return "";
    const SHeldItem& held = item->second;
    const int32_t need = BotData().ItemLevel(held.genre, held.detail, held.particular);
    // An item whose need equals the role's level passes.
    if (need <= int32_t(m_Status.level)) return "";
    const std::string& name = BotData().ItemName(held.genre, held.detail, held.particular);
    return (name.empty() ? "item " + std::to_string(held.id) : name) + " needs level " +
           std::to_string(need) + " (the role is level " + std::to_string(m_Status.level) +
           "): the server would not move it";
}

// The status step always asks for the own body, whatever words follow it; where does so only
// without an id.
uint32_t SBot::WhereId(const SStep& step) const {
    return step.args.empty() || step.op == SStepOp::kStatus
               ? m_SelfId
               : uint32_t(std::strtoul(Arg(step, 0).c_str(), nullptr, 10));
}

// Returns the id of the first match met, or 0 when none is held; detail alone is not enough, as it
// is compared within its genre.
uint32_t SBot::HeldOfKind(int32_t genre, int32_t detail) const {
    for (const auto& [id, item] : m_Items)
        if (item.genre == genre && item.detail == detail) return id;
    return 0;
}

// Dead actors are not passed over. Actors placed by kMsgSpawnedPos have template 0, so asking for
// 0 may return one of them.
uint32_t SBot::ActorOfTemplate(int32_t templateId) const {
    for (const auto& [id, actor] : m_Actors)
        if (actor.templateId == templateId) return id;
    return 0;
}

// Compares the place and x only. The y of a cell is ignored, so the first match wins if several
// items differ in y alone.
uint32_t SBot::HeldAt(long room, long cell) const {
    for (const auto& [id, item] : m_Items)
        if (item.room == room && item.x == cell) return id;
    return 0;
}

void SBot::StartMove(const SStep& step, uint64_t nowUs) {
    if (!m_InWorld) return Fail("moves outside the world");
    Bytes packet;
    if (step.op == SStepOp::kJump) {
        // m_HasPos is set by an answer about the own body, not by movement messages, so a where,
        // status or goto should come before a jump.
        if (!m_HasPos) return Fail("jump before the position is known");
        const uint16_t dir = uint16_t(std::stoul(Arg(step, 0, "0")));
        packet = JumpPacket(dir, dir, m_Pos[0], m_Pos[1], m_Pos[2], 0, 0);
    } else if (step.op == SStepOp::kSteer) {
        packet = JumpDirPacket(uint16_t(std::stoul(Arg(step, 0))), 0);
    } else {
        // The step is typed as act direction, kind and facing, while the packet takes the facing
        // first; hence the argument order 2, 0, 1.
        packet = DodgePacket(uint16_t(std::stoul(Arg(step, 2, "0"))), uint8_t(std::stoul(Arg(step, 0))),
                             uint8_t(std::stoul(Arg(step, 1))));
    }
    if (!Send(packet)) return Fail("send failed");
    Finish(nowUs);
}

// Recording and the callback come first, so they also see messages that no step waits for. The
// callback runs before Track and therefore sees the state from before this message.
void SBot::Handle(const SServerMsg& msg, uint64_t nowUs) {
    ++m_Stats.msgsIn;
    if (m_Keep) m_Received.push_back(msg);
    if (m_OnMessage) m_OnMessage(msg);
    const bool stepOn = Busy() && m_Started;
    // With no step running, op is given the harmless kWait; the tests below still need stepOn to
    // tell this from a real wait.
    const SStepOp op = stepOn ? m_Steps[m_Step].op : SStepOp::kWait;
    switch (msg.kind) {
        case SMsgKind::kResult: {
            m_LastResult = msg.code;
            if (!stepOn) return;
            // A good result only sets the flag, as the role list or the entry into the world is
            // what ends the step. During the other steps a result counts as a refusal whatever its
            // code, except for wait and ping, which pass over it.
            const bool good = ((op == SStepOp::kLogin && (msg.code == 1 || msg.code == 18)) ||
                               ((op == SStepOp::kCreate || op == SStepOp::kDelete) && msg.code == 1));
            if (good) {
                m_SeenResult = true;
            } else if (op != SStepOp::kWait && op != SStepOp::kPing) {
                Fail("result " + std::to_string(msg.code) + ": " + ResultMeaning(msg.code));
            }
            return;
        }
        case SMsgKind::kQueue:
            // Only noted: a login in the queue keeps its start time, so the step timeout goes on
            // running.
            m_LastQueue = msg.value;
            return;
        case SMsgKind::kRoleList:
            m_LastRoles = msg;
            // A role list means that the role is outside the world, so the own id is no longer
            // valid and world steps must refuse until the next entry.
            m_InWorld = false;
            m_SelfId = 0;
            // Select waits for the world and ping for its echo, so a list does not end them.
            if (!stepOn || op == SStepOp::kSelect || op == SStepOp::kPing) return;
            if (op == SStepOp::kLogin) {
                ++m_Stats.logins;
                m_Stats.loginMs.push_back(uint32_t((nowUs - m_StepStartUs) / 1000));
            }
            if (op != SStepOp::kWait) Finish(nowUs);
            return;
        case SMsgKind::kWorld:
            // Must come before the tests below: they rely on the m_SelfId and m_Pos that this very
            // message may have set.
            Track(msg);
            // Answers about other actors do not end the step. The arrival time is noted before
            // Finish, because MayStart needs it if another where or status follows.
            if (stepOn && (op == SStepOp::kWhere || op == SStepOp::kStatus) && msg.code == kMsgPosAnswer &&
                ActorIdOf(msg) == WhereId(m_Steps[m_Step])) {
                m_PosAnswerUs = nowUs;
                if (op == SStepOp::kStatus) ListStatus();
                return Finish(nowUs);
            }
            if (stepOn && op == SStepOp::kGoto && msg.code == kMsgPosAnswer && ActorIdOf(msg) == m_SelfId)
                return OnGotoPos(nowUs);
            // The first world message of any kind counts as entering, which is when the time to
            // enter is taken.
            if (!m_InWorld) {
                m_InWorld = true;
                ++m_Stats.entered;
                if (stepOn && (op == SStepOp::kSelect || op == SStepOp::kCreate))
                    m_Stats.enterMs.push_back(uint32_t((nowUs - m_StepStartUs) / 1000));
            }
            // Entering ends once the body is known, so that a step on it may follow.
            if (stepOn && (op == SStepOp::kSelect || op == SStepOp::kCreate) && m_SelfId != 0)
                return Finish(nowUs);
            // An echo is the code byte and the four-byte stamp, 5 bytes in all. One with another
            // stamp, such as a keep-alive's, is passed over and the step goes on waiting.
            if (stepOn && op == SStepOp::kPing && msg.code == 1 && msg.body.size() == 5) {
                if (SByteReader(msg.body.data(), msg.body.size()).At<uint32_t>(1) != m_PingStamp) return;
                m_Stats.rttUs.push_back(uint32_t(nowUs - m_PingSentUs));
                if (--m_PingsLeft == 0) return Finish(nowUs);
                m_PingStamp = uint32_t(nowUs);
                m_PingSentUs = nowUs;
                if (!Send(PingPacket(m_PingStamp))) Fail("send failed");
            }
            return;
        default:
            return;
    }
}

// Keeps the bot's picture of the world up to date, whether or not a step is running. Messages that
// ActorIdOf is not needed for are settled in the first switch and return; the rest are sorted by
// the id they carry, and those with id 0 are dropped.
void SBot::Track(const SServerMsg& msg) {
    TrackStatus(msg);
    // Message 104 carries a flag before the item id.
    SHeldItem item;
    SByteReader in(msg.body.data(), msg.body.size());
    switch (msg.code) {
        case kMsgMoveItem:
            return TrackMove(msg);
        case kMsgItem:
            // Stored under the item's id, so a second message for the same item replaces the
            // first, including its place and count.
            if (ReadHeldItem(msg, item)) m_Items[item.id] = item;
            return;
        case kMsgCurMap: {
            // The code, a u16 template and a u32 instance make 7 bytes; a shorter message is
            // ignored and gets no CMapReady.
            if (msg.body.size() < 7) return;
            m_MapTemplate = in.At<uint16_t>(1);
            m_MapInstance = in.At<uint32_t>(3);
            m_MapTrail.push_back(m_MapTemplate);
            if (!Send(ScriptCallPacket("CMapReady", {}))) Fail("send failed");
            return;
        }
        case kS2CShopAvailability:
            m_Window = "shop";
            m_Shop = in.At<uint16_t>(1);
            // CallRefusal uses this count to refuse rows past the end; with 0 it applies no upper
            // limit.
            m_ShopRows = BotData().ShopRows(m_Shop).size();
            return;
        case kMsgClientCall: {
            SClientCall call;
            // Only calls whose name begins with "Open" change the window; kSend compares the name
            // with "OpenAuction" before it warns.
            if (ReadClientCall(msg, call) && call.name.rfind("Open", 0) == 0) m_Window = call.name;
            return;
        }
        case kMsgLeaveMap:
            // The client forgets what it showed of the map.
            m_Window.clear();
            m_MapTemplate = m_MapInstance = 0;
            // The 0 marks the departure, so the trail shows leaving a map as well as entering one.
            m_MapTrail.push_back(0);
            m_Seen.clear();
            m_Objects.clear();
            return;
        default:
            break;
    }
    const uint32_t id = ActorIdOf(msg);
    if (id == 0) return;
    SGroundObj obj;
    switch (msg.code) {
        case kMsgObjAdd:
            if (ReadGroundObj(msg, obj)) m_Objects[id] = obj;
            break;
        case kMsgObjRemove:
            m_Objects.erase(id);
            break;
        case kMsgItemAttr: {
            const auto held = m_Items.find(id);
            // The attribute is the byte at offset 5 and its i32 value follows at 6, which needs 10
            // bytes. Items not held and other attributes are left alone.
            if (held != m_Items.end() && msg.body.size() >= 10 && msg.body[5] == kItemAttrCount)
                held->second.count = SByteReader(msg.body.data(), msg.body.size()).At<int32_t>(6);
            break;
        }
        case kMsgItemRemove:
            m_Items.erase(id);
            break;
        case kMsgOwnBase:
            m_SelfId = id;
            break;
        case kMsgNpcPos:
        case kMsgSpawnedPos:
            // Five bytes of code and id plus six of packed coordinates make 11. The own body is
            // kept out of the actors, as m_Pos tracks it.
            if (id != m_SelfId && msg.body.size() >= 11) {
                m_Seen.insert(id);
                int32_t x = 0, y = 0, tpl = 0;
                SMap::UnPackCoordEx(msg.body.data() + 5, x, y, tpl);
                SActor& a = m_Actors[id];
                // The third unpacked value is used as the template for kMsgNpcPos only. The entry
                // is updated in place, so a name, player mark or death learnt earlier is kept.
                a.templateId = msg.code == kMsgNpcPos ? tpl : 0;
                a.x = x;
                a.y = y;
            }
            break;
        case kMsgFigure:
            if (id != m_SelfId && msg.body.size() > 11) {
                // The name begins at byte 11; strnlen stops at the end of the message if no zero
                // ends it.
                const auto* name = reinterpret_cast<const char*>(msg.body.data() + 11);
                m_Actors[id].name.assign(name, strnlen(name, msg.body.size() - 11));
            }
            break;
        case kMsgDetail:
            if (id != m_SelfId && msg.body.size() >= 7)
                m_Actors[id].player =
                    (SByteReader(msg.body.data(), msg.body.size()).At<uint16_t>(5) & kDetailPlayer) != 0;
            break;
        case kMsgNpcRemove:
            m_Seen.erase(id);
            m_Actors.erase(id);
            break;
        case kMsgDeath:
        case kNpcMsgRevive:
            // Uses find, so a death or revival of an actor the bot has not met does not add an
            // entry.
            if (auto a = m_Actors.find(id); a != m_Actors.end()) a->second.dead = msg.code == kMsgDeath;
            break;
        case kMsgPosAnswer:
            // Code, id and three i32 values make 17 bytes. For other actors x and y are taken, for
            // the own body all three.
            if (msg.body.size() < 17) break;
            if (id != m_SelfId) {
                if (auto a = m_Actors.find(id); a != m_Actors.end())
                    SByteReader(msg.body.data(), msg.body.size()).Seek(5).Read(a->second.x).Read(a->second.y);
                break;
            }
            SByteReader(msg.body.data(), msg.body.size()).Seek(5).Read(m_Pos);
            m_HasPos = true;
            break;
        default:
            break;
    }
}

// Runs first for each world message and reads values only; it does not touch the item list. Moves
// and life messages are recognised by their readers and return early, the others are told apart by
// code.
void SBot::TrackStatus(const SServerMsg& msg) {
    SByteReader in(msg.body.data(), msg.body.size());
    uint32_t id = 0;
    int32_t x = 0, y = 0, life = 0, mana = 0;
    if (ReadActorMove(msg, id, x, y)) {
        if (id == m_SelfId) {
            // A move gives x and y; the third coordinate stays as last answered.
            m_Pos[0] = x, m_Pos[1] = y;
        } else if (auto a = m_Actors.find(id); a != m_Actors.end()) {
            a->second.x = x, a->second.y = y;
        }
        return;
    }
    if (ReadLifeMana(msg, id, life, mana)) {
        if (id == m_SelfId) m_Status.life = life, m_Status.mana = mana;
        return;
    }
    switch (msg.code) {
        case kMsgOwnBase:
            m_Status.level = in.At<uint8_t>(7);
            m_Status.life = in.At<uint16_t>(8);
            m_Status.mana = in.At<uint16_t>(10);
            m_Status.lifeMax = in.At<int32_t>(12);
            m_Status.manaMax = in.At<int32_t>(16);
            break;
        case kNpcMsgLevelUp:
            // Ok is asked after the id has been read, so a message too short to hold it changes
            // nothing.
            if (in.At<uint32_t>(1) == m_SelfId && in.Ok()) m_Status.level = in.At<uint8_t>(5);
            break;
        case kNpcMsgCompound:
            // Entries of u8 attribute, u8 member mask and an i32 per member: attributes 0 and 1
            // are the life and mana maxima. The own client gets the base, append and percent
            // members and forms the current one as the server does; a current member sent is
            // taken as it stands.
            if (in.Skip(1).U32() != m_SelfId) break;
            while (in.Ok() && !in.AtEnd()) {
                const uint8_t attr = in.U8(), mask = in.U8();
                // Attributes from 2 up have no place to go, but their values must still be read,
                // or the next entry would start at the wrong byte.
                int32_t* parts = attr < 2 ? m_MaxParts[attr] : nullptr;
                int32_t* max = attr == 0 ? &m_Status.lifeMax : attr == 1 ? &m_Status.manaMax : nullptr;
                for (uint32_t member = 0; member < compound_memnum; ++member) {
                    if ((mask & (1u << member)) == 0) continue;
                    const int32_t value = in.I32();
                    if (!in.Ok() || parts == nullptr) continue;
                    if (member == compound_current_idx) {
                        *max = value;
                        continue;
                    }
                    // The parts persist between messages, so one that brings a single member is
                    // combined with the others known. Base 150, append 50 and percent 100 give 200
                    // * 200 / 100 = 400; the 64-bit product keeps large values from overflowing.
                    parts[member] = value;
                    *max = int32_t((int64_t(parts[compound_percent_idx]) + 100) *
                                   (int64_t(parts[compound_base_idx]) + parts[compound_append_idx]) / 100);
                }
            }
            break;
        case kS2CBaseInfo:
            // The reader moves forward with each value, so these reads and skips must keep their
            // order.
            in.Skip(5);
            m_Status.exp = in.U64();
            in.Skip(24);
            m_Status.money = in.I32(), m_Status.store = in.I32();
            m_Status.bound = in.I32(), m_Status.boundStore = in.I32();
            m_Status.premium = in.I32(), m_Status.boundPremium = in.I32();
            break;
        case kMsgExp:
            // The 64-bit value arrives as two halves, the low one first.
            m_Status.exp = in.At<uint32_t>(1) | uint64_t(in.At<uint32_t>(5)) << 32;
            break;
        case kS2CMoney:
            m_Status.money = in.At<int32_t>(1), m_Status.store = in.At<int32_t>(5);
            break;
        case kS2CBindMoney:
            m_Status.bound = in.At<int32_t>(1), m_Status.boundStore = in.At<int32_t>(5);
            break;
        case kMsgSyncAttr: {
            // Other bits of this byte are masked off before the comparison; both currencies have
            // their value at offset 2.
            const uint8_t index = in.At<uint8_t>(1) & kSyncAttrIndexBits;
            if (index == kSyncIB) m_Status.premium = in.At<int32_t>(2);
            if (index == kSyncBindIB) m_Status.boundPremium = in.At<int32_t>(2);
            break;
        }
        default:
            break;
    }
}

// Applies a move as an exchange: what lay at the target goes to the source place. A sword at place
// 1, cell 0 moved to place 0, cell 13 leaves the bag, and an item worn there would come to cell 0.
void SBot::TrackMove(const SServerMsg& msg) {
    SByteReader in(msg.body.data(), msg.body.size());
    in.Skip(1);
    const uint8_t srcRoom = in.U8();
    const uint16_t srcX = in.U16();
    const uint8_t srcY = in.U8(), dstRoom = in.U8();
    const uint16_t dstX = in.U16();
    const uint8_t dstY = in.U8();
    if (!in.Ok()) return;
    SHeldItem* from = nullptr;
    SHeldItem* to = nullptr;
    // Both items are found before either is changed; otherwise the one just moved could be found
    // again at its new place.
    for (auto& [id, item] : m_Items) {
        if (item.room == srcRoom && item.x == srcX && item.y == srcY) from = &item;
        if (item.room == dstRoom && item.x == dstX && item.y == dstY) to = &item;
    }
    const auto place = [](SHeldItem& item, uint8_t room, uint16_t x, uint8_t y) {
        item.room = room, item.x = x, item.y = y;
    };
    // The second test covers a move onto its own place. An empty target leaves to null, and only
    // the moved item changes.
    if (to != nullptr && to != from) place(*to, srcRoom, srcX, srcY);
    if (from != nullptr) place(*from, dstRoom, dstX, dstY);
}

std::string SBot::DescribeAsSeen(const SServerMsg& msg) const {
    uint32_t id = 0;
    int32_t life = 0, mana = 0;
    // Maxima are added only to the own body's life message, and only once lifeMax is known; 0
    // stands for not yet known. Everything else is left to Describe.
    if (m_SelfId == 0 || !ReadLifeMana(msg, id, life, mana) || id != m_SelfId || m_Status.lifeMax == 0)
        return Describe(msg, m_SelfId);
    return "you: life " + std::to_string(life) + " of " + std::to_string(m_Status.lifeMax) + ", mana " +
           std::to_string(mana) + " of " + std::to_string(m_Status.manaMax);
}

void SBot::ListStatus() const {
    if (!m_OnText) return;
    const SStatus& s = m_Status;
    // A need of 0 means there is no figure to show, so the part about the next level is left out
    // of the line.
    const uint64_t need = BotData().LevelNeed(s.profession, s.level);
    m_OnText("status: level " + std::to_string(s.level) + ", experience " + std::to_string(s.exp) +
             (need != 0 ? " of " + std::to_string(need) + " for level " + std::to_string(s.level + 1) : ""));
    m_OnText("  life " + std::to_string(s.life) + " of " + std::to_string(s.lifeMax) + ", mana " +
             std::to_string(s.mana) + " of " + std::to_string(s.manaMax));
    m_OnText("  money " + std::to_string(s.money) + " in the bag, " + std::to_string(s.store) +
             " in store; bound money " + std::to_string(s.bound) + " in the bag, " +
             std::to_string(s.boundStore) + " in store");
    m_OnText("  premium currency " + std::to_string(s.premium) + ", bound " + std::to_string(s.boundPremium));
    m_OnText("  map " + std::to_string(m_MapTemplate) + " line " + std::to_string(m_MapInstance) + " at " +
             std::to_string(m_Pos[0]) + ", " + std::to_string(m_Pos[1]) + ", " + std::to_string(m_Pos[2]));
}

void SBot::ListSight() const {
    if (!m_OnText) return;
    m_OnText(std::to_string(m_Actors.size()) + " actors and " + std::to_string(m_Objects.size()) +
             " ground objects in sight");
    for (const auto& [id, a] : m_Actors) {
        m_OnText("  " + std::string(a.player ? "player " : "actor ") + std::to_string(id) +
                 (a.name.empty() ? "" : " \"" + a.name + "\"") +
                 (a.templateId != 0 ? " template " + std::to_string(a.templateId) : "") + " at " +
                 std::to_string(a.x) + ", " + std::to_string(a.y) + (a.dead ? ", dead" : ""));
    }
    static const char* const kKinds[] = {"?", "item", "money", "status"};
    for (const auto& [id, o] : m_Objects) {
        // The mask keeps the index within the four names: a kind of 6 would be shown as 2, money.
        m_OnText("  ground object " + std::to_string(id) + " (" + kKinds[o.kind & 3] + ") at " +
                 std::to_string(o.pos[0]) + ", " + std::to_string(o.pos[1]));
    }
}

void SBot::ListItems() const {
    if (!m_OnText) return;
    m_OnText(std::to_string(m_Items.size()) + " items held");
    for (const auto& [id, item] : m_Items) {
        // Each item is shown by rebuilding its message from the stored body, so Describe formats
        // it like one just received. The copy is patched and the stored body stays unchanged.
        SServerMsg msg;
        msg.kind = SMsgKind::kWorld;
        msg.code = kMsgItem;
        msg.body = item.body;
        // The place and count as last changed, not as first sent.
        SByteWriter out(msg.body.data(), msg.body.size());
        out.PutAt<uint8_t>(kHeldRoomAt, item.room).PutAt<uint16_t>(kHeldXAt, item.x);
        out.PutAt<uint8_t>(kHeldYAt, item.y).PutAt<uint16_t>(kHeldCountAt, uint16_t(item.count));
        m_OnText("  " + Describe(msg, m_SelfId));
    }
}

// Called at the start of a goto and again in each Poll while it runs, so it must return without
// sending whenever a request is still open or the last answer is too recent.
void SBot::PollGoto(uint64_t nowUs) {
    const uint64_t intervalUs = (uint64_t(SWPlayerSyncMgr::kPosReqInterval) + kPosReqMarginMs) * 1000;
    // The server drops a request within its interval of the last answer; one left unanswered
    // for four intervals was dropped and is asked again.
    const bool open = m_GotoAskUs != 0 && nowUs - m_GotoAskUs < 4 * intervalUs;
    if (open || (m_PosAnswerUs != 0 && nowUs - m_PosAnswerUs < intervalUs)) return;
    if (!Send(PosReqPacket(m_SelfId))) return Fail("send failed");
    // Marks the request as open; OnGotoPos sets it back to 0 when the answer comes.
    m_GotoAskUs = nowUs;
}

void SBot::OnGotoPos(uint64_t nowUs) {
    m_PosAnswerUs = nowUs;
    m_GotoAskUs = 0;
    // Widened before subtracting, so coordinates far apart do not overflow.
    const int64_t dx = int64_t(m_GotoTo[0]) - m_Pos[0], dy = int64_t(m_GotoTo[1]) - m_Pos[1];
    // Compares squares, with 64 * 64 = 4096 as the limit: 48 and 40 away give 3904 and have
    // arrived, 50 and 40 give 4100 and have not.
    if (dx * dx + dy * dy <= kGotoNear * kGotoNear) return Finish(nowUs);
    // The same place in two answers running means that the body has stopped short of the target,
    // so the run is sent again. While it still moves, no new request is needed.
    if (m_Pos[0] == m_GotoLast[0] && m_Pos[1] == m_GotoLast[1] &&
        !Send(RunPacket(0, m_GotoTo[0], m_GotoTo[1])))
        return Fail("send failed");
    m_GotoLast[0] = m_Pos[0];
    m_GotoLast[1] = m_Pos[1];
}

// One round of work: start a due step, keep the link alive, read all packets waiting, then check
// the running step's time. lzo is handed to Decode for each packet.
void SBot::Poll(uint64_t nowUs, ICompressor* lzo) {
    if (Busy() && !m_Started && (m_Connection == nullptr || m_Connection->IsConnected()) && MayStart(nowUs))
        StartStep(nowUs);
    // Sent only in the world and only after a silence longer than m_KeepAliveMs, since any packet
    // renews m_LastSendUs; 0 turns it off.
    if (m_InWorld && m_KeepAliveMs != 0 && nowUs - m_LastSendUs > uint64_t(m_KeepAliveMs) * 1000)
        Send(PingPacket(kKeepAliveStamp));
    if (m_Connection != nullptr) {
        uint32_t len = 0;
        // The pointer is tested in each round because a message may finish a step and start a
        // quit, whose Close clears it.
        for (const uint8_t* p; m_Connection != nullptr && (p = m_Connection->RecvPak(len)) != nullptr;) {
            m_Stats.bytesIn += len;
            for (const SServerMsg& msg : Decode(p, len, lzo)) Handle(msg, nowUs);
        }
        const bool up = m_Connection != nullptr && m_Connection->IsConnected();
        if (up) m_WasConnected = true;
        // m_WasConnected keeps an async connection that has not come up yet from counting as lost.
        // The packets still waiting were read above, so a last message is handled before the step
        // fails.
        if (m_Connection != nullptr && !up && m_WasConnected) {
            ++m_Stats.disconnects;
            Close();
            if (Busy()) Fail("disconnected");
        }
    }
    // Handling the messages may have finished, failed or rewound the step, so the step is looked
    // up only after this test.
    if (!Busy() || !m_Started) return;
    const SStep& step = m_Steps[m_Step];
    const uint64_t elapsedMs = (nowUs - m_StepStartUs) / 1000;
    if (step.op == SStepOp::kGoto) PollGoto(nowUs);
    if (step.op == SStepOp::kWait) {
        // A wait is ended here and is exempt from the step timeout, so it may last longer; each
        // other step, goto included, must finish in time.
        if (elapsedMs >= m_WaitMs) Finish(nowUs);
    } else if (elapsedMs > m_StepTimeoutMs) {
        Fail("timeout in step " + std::to_string(m_Step + 1));
    }
}

}  // namespace bot
