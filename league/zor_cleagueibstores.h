// SCLeagueIBStores: the premium stores the center sends to the row of a league it has not loaded
// (StoreSocietyGold), each kept under a store id of its own until its outcome is settled in the
// database. The id (the server, a stamp unique to the book's start, a serial) is recorded by the
// procedure's first step in a row of its own (society_gold_store) before the funds are touched,
// so a store asked again is never taken twice, and a store whose answer was lost outlives a
// restart: the book's start loads the rows this server left unsettled and asks them again under
// their ids. An answer lost with the link leaves the store unsure: the next one-second passes ask
// again with the same id until the procedure answers, and "stored already" then says the lost
// call landed. The outcome is settled by SettleSocietyGold: a store in the funds is marked so,
// one not taken goes back to its account in the same transaction that marks it given back, so a
// restart or a lost answer never gives it twice; both are asked again until they answer.
// It owns the kept stores; telling the player is its caller's. Center core thread only.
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
    // What an answer leaves its caller to do with the store taken out.
    enum SOutcome {
        kUndecided,  // nothing: the store is kept (or the answer was none of its)
        kSettled,    // nothing more: the store is in the funds, or settled before
        kGiveBack,   // give the premium back: the row under the store's id is another store's
        kGivenBack,  // the premium is back on the account: tell the account's player
        kLost,       // given back to an account that never logged in: nothing was added
    };

    // Starts the book over with the ids of server svrId (no store kept) and asks for the stores
    // this server left unsettled; startSecond stamps the ids when no unique stamp can be made.
    void Start(uint32_t svrId, uint32_t startSecond);
    // Keeps the store and asks its league's row to take it; false (nothing kept) when the call
    // cannot be queued.
    bool Store(SStore store);
    // A procedure's answer to a store's call; anything but kUndecided takes the store out into
    // out.
    SOutcome Settle(IProcResult* result, SStore& out);
    // The rows the start asked for: each becomes an unsure store, asked again by the next pass.
    void Loaded(IProcResult* result);
    // Asks again the load that failed, each unsure store and each settling call whose last
    // answer failed, when no call of theirs waits for its answer.
    void AskAgain();

private:
    // The call a kept store waits on; named in the call's context with the serial.
    enum SStep : uint8_t { kStoring, kMarkingStored, kGivingBack };
    struct SKept {
        SStore store;
        std::string id;
        SStep step = kStoring;
        bool asking = false;  // a call waits for its answer
        bool unsure = false;  // an answer was lost with the link: the store may be in the row
    };
    bool Ask(uint32_t serial, SKept& kept);
    bool AskLoad();

    std::map<uint32_t, SKept> m_Kept;  // by serial, named in the call's context
    std::string m_ServerPrefix;        // "server-": the ids of this server's stores
    std::string m_IdPrefix;            // "server-stamp-": those of this start
    uint32_t m_Serial = 0;
    bool m_Loaded = false;   // the unsettled stores of earlier starts are kept
    bool m_Loading = false;  // their load waits for its answer
};
