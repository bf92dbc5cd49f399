// The stocked world of the game-family fuzz targets, on world 1 of the fuzz server: the
// sample's Greenvale with its navigation geometry, and for every input two players, alice
// and bob, loaded through the real load road (their base records with learned skills, their
// "ItemList" records with equipped, stacked, bag and store items, a Pet Egg and a Whistle
// among them, money in both boxes) and standing in the game beside each other and a wolf. The
// records are written once by the project's own writers from lists built the same way. An SGameRound is one input: made, the
// players and the wolf are there; ended, everything the input made is gone, so each input
// starts from the same world. Called on the fuzzer's thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/zor_fuzzgameinput.h"
#include "fuzz/zor_fuzzserver.h"
#include "player/zor_cwplayershrdata.h"
#include "server/tests/zor_coretest.h"

class SNpc;
class SPlayer;

namespace zorfuzz {

constexpr uint32_t kGreenvale = 1;
constexpr uint32_t kWolfTemplate = 11;

class SGameRound {
public:
    SGameRound();
    ~SGameRound();
    SGameRound(const SGameRound&) = delete;
    SGameRound& operator=(const SGameRound&) = delete;

    // One client packet of player p (0 or 1) through the world's gate, as the player's message
    // routine hands it over; false when the gate refused it, after which the player is kicked
    // by the real routine and sends nothing more in the round.
    bool Send(int p, const uint8_t* data, int32_t length);
    // A family 0 script call of player p into the gate: the name, then packed values.
    bool Call(int p, const char* name, const uint8_t* packed, int32_t length);
    // The world between two messages: the actor set's 40 Hz pass twice (each actor steps once,
    // the wolf and both bodies among them) and the missiles' 20 Hz pass.
    void Step();

    SPlayer* Player(int p) const { return m_Players[p]; }
    std::vector<SPlayer*> Players() const { return {m_Players[0], m_Players[1]}; }
    // A player record outside the world whose item list the save-and-load oracle loads into.
    SPlayer& Scratch() const { return *m_Scratch; }
    bool Kicked(int p) const { return m_Kicked[p]; }
    int32_t MapIndex() const { return m_MapIndex; }
    SNpc* Wolf() const;
    // The id the stand-in value of an id field names (zor_fuzzgameinput.h); other values as
    // they are.
    uint32_t ItemStandIn(uint32_t value) const;
    uint32_t ActorStandIn(uint32_t value) const;
    // The same in place, for the u32 id field at byte at of a packet.
    void PutItemStandIn(std::vector<uint8_t>& packet, size_t at) const {
        PutStandIn(packet, at, &SGameRound::ItemStandIn);
    }
    void PutActorStandIn(std::vector<uint8_t>& packet, size_t at) const {
        PutStandIn(packet, at, &SGameRound::ActorStandIn);
    }
    // Runs the oracles of every game target: items listed where they lie, no stray item, the
    // bodies on their map; ends the process on a finding.
    void CheckWorld() const;

private:
    void PutStandIn(std::vector<uint8_t>& packet, size_t at,
                    uint32_t (SGameRound::*named)(uint32_t) const) const;

    SInSample m_In;
    zortest::SOnCore m_On;
    SPlayer* m_Players[kGamePlayers] = {};
    SPlayer* m_Scratch = nullptr;
    bool m_Kicked[kGamePlayers] = {};
    int32_t m_MapIndex = -1;
    uint32_t m_WolfId = 0;
};

}  // namespace zorfuzz
