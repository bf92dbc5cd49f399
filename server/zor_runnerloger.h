// SLogicRunnerLoger: a core's logger. Game events (CommonLog) become "WriteLog" calls on the
// core's log-database channel; debug lines (SysDbgLog) go to the log database, from a world
// to the center as the script call "GM:SendLog", or into the center's text log
// "./svrrunnig.log" (and to the supervisor while its bridge is linked). SSvrScriptLoger sends
// what the core's scripts print to the log database. Each logger belongs to one core and is
// used on that core's thread (the main thread may write through the center's logger before
// the runners start or after they have ended).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/zor_log.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptenv.h"

using SCommonLogEvent = int32_t;

// The kind of a debug line: the event number of its "WriteSystemLog" row and of the line sent to
// the center or the supervisor, named after the code that writes it.
enum SSysDbgLogEvent : int32_t {
    kSysLogGeneral = 0,        // test output, center module notes, cross-server link changes
    kSysLogServer = 1,         // start-up, module initialisation, server faults and dumps
    kSysLogConnection = 2,     // the world-center channel, players kicked
    kSysLogUpdate = 3,         // live update commands, the player transport's start
    kSysLogPlayer = 4,         // player records, loading, saving and map changes
    kSysLogItem = 5,           // items, scene objects, mail and game-master notes
    kSysLogZone = 6,           // actors and missiles of a zone
    kSysLogStatus = 7,         // statuses of a stored actor
    kSysLogAuction = 9,        // auction house
    kSysLogTrade = 10,         // money lost in a player trade
    kSysLogInstance = 11,      // instances and the center's map schedule
    kSysLogSkill = 12,         // skill records
    kSysLogVip = 14,           // VIP score
    kSysLogScript = 15,        // script output and faults, money traces
    kSysLogPayment = 16,       // payment platform and premium shop
    kSysLogStat = 17,          // efficiency statistics
    kSysLogCreature = 19,      // creatures (pets) and their arena
    kSysLogPaymentState = 20,  // the payment platform's link state
    kSysLogLeague = 21,        // leagues
    kSysLogRide = 22,          // mounts
    kSysLogGM = 24,            // game-master command output
    kSysLogBattleRace = 26,    // battle-race maps
};

// The weight of a debug line, passed with it to the center's scripts and to the supervisor; the
// server itself does not read it.
enum SSysDbgLogLevel : int32_t {
    kSysLevelVerbose = 0,    // periodic prints
    kSysLevelInfo = 1,       // ordinary lines
    kSysLevelWarning = 2,    // a step given up that the player may notice
    kSysLevelImportant = 3,  // failures and what an operator must see (start-up, money)
};

// toDb of SysDbgLog: the line becomes a "WriteSystemLog" row, or goes to the center or the text log.
constexpr uint32_t kSysLogToDb = 1;
constexpr uint32_t kSysLogNoDb = 0;

// Procedure ids of the two log procedures in the procedure table.
constexpr int kProcWriteLog = 279;
constexpr int kProcWriteSystemLog = 281;

constexpr const char* kRunningLogPath = "./svrrunnig.log";

class ILogicLoger {
public:
    virtual int32_t CommonLog(SCommonLogEvent event, const SLUUID* id1, const SLUUID* id2, const SLUUID* id3,
                              int64_t value, int32_t count, const char* text, uint32_t extra, int32_t db) = 0;
    virtual void SysDbgLog(const char* text, SSysDbgLogEvent event, SSysDbgLogLevel level, uint32_t toDb) = 0;

protected:
    ~ILogicLoger() = default;
};

class SLogicRunnerLoger : public ILogicLoger {
public:
    SLogicRunnerLoger() = default;
    virtual ~SLogicRunnerLoger() = default;

    // Opens "./svrrunnig.log" when the calling thread runs the center core; always 1.
    int32_t Init();
    void Unit() { m_Log.reset(); }

    int32_t CommonLog(SCommonLogEvent event, const SLUUID* id1, const SLUUID* id2, const SLUUID* id3,
                      int64_t value, int32_t count, const char* text, uint32_t extra, int32_t db) override;
    void SysDbgLog(const char* text, SSysDbgLogEvent event, SSysDbgLogLevel level, uint32_t toDb) override;

    // "WriteSystemLog"(event, text with its terminator or NULL) on the calling core's log
    // channel; 1 when queued.
    int32_t WriteSystemLog(int32_t event, const char* text, uint8_t* context, uint32_t contextSize,
                           int32_t notRead);
    // "WriteLog"(event, id1, id2, id3, text, value, count, extra) on the calling core's log
    // channel of database db (-1 the main one, n child server n); null texts go as NULL. 1 when
    // queued.
    int32_t WriteLog(int32_t event, const char* id1, const char* id2, const char* id3, const char* text,
                     int64_t value, int32_t count, uint32_t extra, uint8_t* context, uint32_t contextSize,
                     int32_t db);

private:
    void ToTextLog(const char* text);

    std::unique_ptr<SLog> m_Log;  // the center's running log; null on worlds
};

class SSvrScriptLoger : public IScriptPrinter {
public:
    void Print(const char* text) override;
};

// Writes a debug line through the calling core's logger; nothing on a thread without a core.
void SSysDbgLog(const char* text, SSysDbgLogEvent event, SSysDbgLogLevel level, uint32_t toDb);
// Writes a game event through the calling core's logger (CommonLog); nothing on a thread without
// a core. Each id is the text form of a unique id, cut to its 49 characters; a null id goes as NULL.
void SCommonLog(SCommonLogEvent event, const char* id1, const char* id2, const char* id3, int64_t value,
                int32_t count, const char* text, uint32_t extra, int32_t db);

// Runs a script file of a core's environment; when it fails, cause gets Lua's message (file,
// line and error) or, when Lua gave none, the path that could not be read.
bool SDoScriptFile(IScriptEnv* env, const char* path, std::string& cause);
