// SCLeagueIBStores: the premium stores the center sends to the row of a league it has not loaded
// (StoreSocietyGold), each kept under a store id of its own until the procedure's answer says
// whether the row holds it. The id (the server, the second the book started, a serial) is
// recorded by the procedure with the store, so a store asked again is never taken twice. An
// answer lost with the link leaves the store unsure: the next one-second passes ask again with
// the same id until the procedure answers, and "stored already" then says the lost call landed.
// It owns the kept stores; giving a store back is its caller's. Center core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class IProcResult;

class SCLeagueIBStores {
public:
    // A premium store of amount units of the role roleName (account accountId) that adds added
    // to the funds of the league leagueId.
    struct SStore {
        std::string leagueId;
        std::string roleName;
        uint32_t accountId = 0;
        int32_t amount = 0;
        int32_t added = 0;
    };
    enum SOutcome { kUndecided, kStored, kNotStored };

    // Starts the book over (no store kept) with the ids of server svrId begun at startSecond.
    void Start(uint32_t svrId, uint32_t startSecond);
    // Keeps the store and asks its league's row to take it; false (nothing kept) when the call
    // cannot be queued.
    bool Store(SStore store);
    // The procedure's answer to a store's call. kStored and kNotStored settle the store, which
    // is taken out into out; kUndecided keeps it (an answer lost, or no store of the answer's).
    SOutcome Settle(IProcResult* result, SStore& out);
    // Asks again each unsure store whose call waits for no answer.
    void AskAgain();

private:
    struct SKept {
        SStore store;
        std::string id;
        bool asking = true;   // a call waits for its answer
        bool unsure = false;  // an answer was lost with the link: the store may be in the row
    };
    bool Ask(uint32_t serial, const SKept& kept) const;

    std::map<uint32_t, SKept> m_Kept;  // by serial, named in the call's context
    std::string m_IdPrefix;            // "server-start-"
    uint32_t m_Serial = 0;
};
