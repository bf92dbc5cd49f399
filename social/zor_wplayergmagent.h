// SWPlayerGMAgent: a world player's questions to the game masters, a facet of its player record held
// by value. It writes a question, reads the player's questions page by page, rates an answer and asks
// on login whether an answer has come, through stored procedures whose results the game-master module
// (database-result id 6) hands back; it keeps only the waiting flag and the time of the last accepted
// question. The cool-down of questions is task value 55. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class IProcResult;
class SPlayer;

class SWPlayerGMAgent : public SPlayerFacet {
public:
    // The result contexts: [6][sub][u32 player id]..., and the page message to the client.
    enum SGMDbSub : uint8_t { kDbAddQue = 0, kDbGetQue = 1, kDbNewReply = 2, kDbAssess = 3 };
    static constexpr uint32_t kAddQueCtxLen = 6;
    static constexpr uint32_t kGetQueCtxLen = 10;
    static constexpr uint32_t kAssessCtxLen = 11;
    static constexpr uint8_t kClientFamily = 135;
    static constexpr uint32_t kPageRows = 10;
    static constexpr uint32_t kPageRecordLen = 529;
    static constexpr uint32_t kPageHeadLen = 7;
    static constexpr uint32_t kQuestionTypeNum = 4;
    static constexpr uint32_t kOpIntervalMs = 2000;
    // Task value 55: the Unix time before which no new question may be written.
    static constexpr uint32_t kTaskCmtQueCD = 55;

    void Init(int32_t playerIndex);
    // The player came online on the world: asks whether an answer has come.
    void Online() { HaveNewReply(); }

    // The client's requests (script methods): write a question of a type 0..3, read page n of 10
    // questions, rate the answer of a question.
    void ReqCmtQue(uint32_t type, const char* text);
    void ReqGetQue(uint32_t page);
    void ReqAssess(uint32_t questionId, int32_t assessment);
    // Asks the database whether an answer has come.
    void HaveNewReply();
    // Seconds left of the question cool-down, at least 0; 0 for a player who is not valid.
    uint32_t GetCmtQueCDTime() const;
    // Accepts when more than 2000 ms passed since the last accepted question, then keeps now.
    bool ChkOpTime();
    // A database result of the player's calls, by the sub at context byte 1.
    void ProcessDBRet(IProcResult* result);
    // 1 while the player's question waits for an answer.
    int32_t IsWaiting() const { return m_Waiting; }

private:
    SPlayer* Owner() const;
    void ProcessDBAddQue(IProcResult* result);
    void ProcessDBGetQue(IProcResult* result, const uint8_t* ctx, uint32_t length);
    void ProcessDBNewReply(IProcResult* result);
    void ProcessDBAssess(IProcResult* result, const uint8_t* ctx, uint32_t length);

    int32_t m_Waiting = 0;
    uint32_t m_LastTime = 0;
};
