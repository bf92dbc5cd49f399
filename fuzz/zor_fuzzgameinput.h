// The input formats of the game-family fuzz targets, shared by the targets that read them and
// the seed writer that writes them: the families and trade steps a record's selector picks,
// the stand-ins for ids the fuzzer cannot know, and builders of one record from a client
// packet the test client's writers made. Plain data and functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/zor_bytecodec.h"

namespace zorfuzz {

using SBytes = std::vector<uint8_t>;

constexpr int kGamePlayers = 2;
// The players' ids (alice, bob), as trade calls name them.
constexpr uint32_t kGamePlayerIds[kGamePlayers] = {11, 12};
// Where the round's actors stand: beside the sample wall (x = 16384), within a trade's reach;
// bob 100 units east of alice, the wolf 300 east and 100 north.
constexpr int32_t kGameStandX = 16000, kGameStandY = 8000;

// gamebody: families picked by bits 3-7 of a record's head.
constexpr uint8_t kBodyFamilies[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 17, 22};
// One step of a target that plays a table of client steps (zor_fuzzsteps.h): a client family
// sent as a packet (family non-zero), or a call of the sample's gate table with its arguments,
// one letter each: i a whole number, m an item id (kItemStandIns apply), p a player id (0 and 1
// stand for alice and bob), s a text. A step that turns items or money into others by design
// (a use, a reward) is exempt from the check that nothing was created.
struct SGameStep {
    uint8_t family;
    const char* name;
    const char* args;
    bool mayCreate;
};

// gameitem: families 12 to 16, then the trade steps of the gate.
constexpr SGameStep kItemSteps[] = {
    {12, "", "", true},           {13, "", "", false},         {14, "", "", false},
    {15, "", "", true},           {16, "", "", false},         {0, "ReqTrade", "i", false},
    {0, "RspTrade", "iii", false}, {0, "TradeMoney", "i", false}, {0, "TradeLock", "", false},
    {0, "TradeUnlock", "", false}, {0, "TradeDecide", "", false}, {0, "CancelTrade", "", false}};
// gamepet: using an item (the Pet Egg and the Whistle hatch a pet and summon a mount), then the
// pet and mount calls of the gate.
constexpr SGameStep kPetSteps[] = {
    {12, "", "", true},
    {0, "CrtSwitchState", "iii", false},
    {0, "CrtRename", "is", false},
    {0, "CrtLock", "ii", false},
    {0, "CrtDismiss", "ii", false},
    {0, "CrtChoice", "i", false},
    {0, "CrtStudy", "imiiii", false},
    {0, "CrtReplaceSkill", "i", false},
    {0, "CrtExtract", "ii", true},
    {0, "CrtUpmix", "ii", false},
    {0, "CrtUpFit", "i", false},
    {0, "CrtReset", "ii", false},
    {0, "CrtSelfMix", "ii", false},
    {0, "CrtTwinChoose", "i", false},
    {0, "CrtTwinLock", "", false},
    {0, "CrtTwinMix", "", false},
    {0, "CrtTwinCancel", "", false},
    {0, "CrtDrawMix", "", false},
    {0, "RideActive", "i", false},
    {0, "RideSummon", "i", false},
    {0, "RideFeed", "", false},
    {0, "RideRename", "is", false},
    {0, "RideDrop", "i", false},
    {0, "RideRevive", "i", false},
    {0, "RideStudy", "imiii", false},
    {0, "RideReplaceSkill", "i", false},
    {0, "RideChgSpSkill", "ii", false},
    {0, "RideReplaceSpSkill", "i", false},
    {0, "RideEvolution", "iiiii", false},
    {0, "RideChgRes", "ii", false},
    {0, "RideReturnPre", "", false}};
// gameteam: the team calls of the gate between alice and bob.
constexpr SGameStep kTeamSteps[] = {
    {0, "TCreate", "", false},        {0, "TInviteName", "s", false},   {0, "TInviteId", "p", false},
    {0, "TReplyInvite", "ii", false}, {0, "TJoin", "i", false},         {0, "TJoinName", "s", false},
    {0, "TReplyJoin", "pi", false},   {0, "TLeave", "", false},         {0, "TKick", "p", false},
    {0, "TDismiss", "", false},       {0, "TSwitchCap", "p", false},    {0, "TSwitchMode", "i", false},
    {0, "TSwitchPickMode", "i", false}, {0, "TModify", "iiisiii", false}, {0, "TEditInfo", "", false},
    {0, "TChgGroup", "pi", false},    {0, "TMark", "ii", false},        {0, "TFlag", "iiii", false},
    {0, "TSummary", "i", false},      {0, "TMemInfo", "i", false},      {0, "TSearchActivity", "i", false},
    {0, "TSearchTeams", "si", false}, {0, "TRoll", "mi", false},        {0, "TAssign", "mp", false},
    {0, "TVote", "ii", false}};
// gametask: the task family 19, then the task and dialogue calls of the gate (a reward gives
// items and money by design).
constexpr SGameStep kTaskSteps[] = {
    {19, "", "", true},           {0, "DialogTo", "i", false},     {0, "DlgInput", "s", false},
    {0, "RspTaskRcv", "ii", false}, {0, "RspTaskRwd", "ii", true}, {0, "ReqTaskShare", "ip", false},
    {0, "TaskRwdItem", "m", true}};
// gamestall: the stall calls of the gate, alice's stall and bob buying at it.
constexpr SGameStep kStallSteps[] = {
    {0, "OpenStall", "i", false},   {0, "ViewStall", "p", false},    {0, "CloseStall", "", false},
    {0, "StallExtend", "i", false}, {0, "StallName", "s", false},    {0, "StallIntro", "s", false},
    {0, "StallChat", "s", false},   {0, "StallAdd", "mi", false},    {0, "StallRmv", "m", false},
    {0, "StallAddPet", "ii", false}, {0, "StallRmvPet", "i", false}, {0, "StallBuy", "mi", false},
    {0, "StallBuyPet", "i", false}};

// An item or actor id below these in an id field stands for the n-th (modulo their count)
// item listed by alice and then bob, or for alice's body, bob's body and the wolf: the ids
// the world hands out are not the fuzzer's to know.
constexpr uint32_t kItemStandIns = 256;
constexpr uint32_t kActorStandIns = 16;

// gamebody: the packet (family first) of player sender, with steps (0-3) world steps after it.
inline SBytes BodyRecord(int sender, int steps, const SBytes& packet) {
    size_t selector = 0;
    while (selector < std::size(kBodyFamilies) && kBodyFamilies[selector] != packet[0]) ++selector;
    SBytes r{uint8_t(sender | (steps << 1) | (selector << 3))};
    r.insert(r.end(), packet.begin() + 1, packet.end());
    return r;
}

// A step target's record: player sender plays step `step` of its table, with the bytes after
// the head (a family's packet after the family byte, with its length byte when the family has
// no fixed size; a call's arguments as StepArgs writes them).
inline SBytes StepRecord(int sender, size_t step, const SBytes& body) {
    SBytes r{uint8_t(sender | (step << 1))};
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

// The index of a family's or a call's step in a table.
template <size_t N>
size_t StepOf(const SGameStep (&table)[N], uint8_t family, const std::string& name = "") {
    size_t i = 0;
    while (i < N && !(table[i].family == family && (family != 0 || name == table[i].name))) ++i;
    return i;
}

// A call's arguments: whole numbers as i32, texts as a length byte and their bytes, in order.
struct SStepArg {
    int32_t number = 0;
    std::string text;
    bool isText = false;
    SStepArg(int32_t n) : number(n) {}
    SStepArg(const char* t) : text(t), isText(true) {}
};
inline SBytes StepArgs(const std::vector<SStepArg>& args) {
    SBytes out;
    for (const SStepArg& a : args) {
        if (a.isText) {
            out.push_back(uint8_t(a.text.size()));
            out.insert(out.end(), a.text.begin(), a.text.end());
            continue;
        }
        const size_t at = out.size();
        out.resize(at + 4);
        SByteWriter(out.data() + at, 4).I32(a.number);
    }
    return out;
}

// gameitem: an item packet of family 12, 13, 14 or 16 (family 15 adds its length byte).
inline SBytes ItemRecord(int sender, const SBytes& packet) {
    SBytes body;
    if (packet[0] == 15) body.push_back(uint8_t(packet.size() - 1));
    body.insert(body.end(), packet.begin() + 1, packet.end());
    return StepRecord(sender, StepOf(kItemSteps, packet[0]), body);
}

// gameitem: trade call `name` with its arguments.
inline SBytes TradeRecord(int sender, const char* name, const std::vector<int32_t>& args) {
    return StepRecord(sender, StepOf(kItemSteps, 0, name), StepArgs({args.begin(), args.end()}));
}

// gamescript: a call of player sender of a gate name with packed values.
inline SBytes ScriptRecord(int sender, const std::string& name, const SBytes& packed) {
    SBytes r(1 + name.size() + 2, 0);
    SByteWriter(r.data(), r.size()).U8(uint8_t(sender)).CText(name).U8(uint8_t(packed.size()));
    r.insert(r.end(), packed.begin(), packed.end());
    return r;
}

}  // namespace zorfuzz
