// Every section and key constant of the start-up configuration and the string resources
// against the section, key or column it indexes.
#include <gtest/gtest.h>

#include "config/tests/zor_colcheck.h"
#include "server/zor_stringres.h"
#include "server/zor_svrstartupcfg.h"

namespace {

// Each pair ties an index constant to the name the creator must hold at that place. Inserting,
// removing or reordering an entry on one side alone shifts the indexes after it, and the pairs
// here then disagree. A new section or key needs its constant and its literal name added to the
// matching list.
TEST(ServerColumnsTest, Startup) {
    const auto& creator = g_SvrStartupCfgCreator;
    // The two numbered families are checked by their first and last members. Numbering starts at
    // 0, so the last index is base + count - 1: GNode127 goes with 128 nodes and SvrInfo999 with
    // 1000 entries. Resizing a family moves the sections behind it and changes the name expected
    // here.
    cfgtest::ExpectSections(creator, kStartupSecNum,
                            {{kSecBasesetting, "Basesetting"},
                             {kSecNet, "Net"},
                             {kSecDb, "Db"},
                             {kSecPayment, "Payment"},
                             {kSecLaunguage, "Launguage"},
                             {kSecLogDb, "LogDb"},
                             {kSecCross, "Cross"},
                             {kSecGNode0, "GNode0"},
                             {kSecSvrInfo0, "SvrInfo0"},
                             {kSecGNode0 + kStartupGNodeNum - 1, "GNode127"},
                             {kSecSvrInfo0 + kStartupSvrInfoNum - 1, "SvrInfo999"},
                             {kSecScriptDebug, "ScriptDebug"}});
    cfgtest::ExpectKeys(creator, kSecBasesetting, -1,
                        {{kBaseSvrType, "SvrType"},
                         {kBaseSvrId, "SvrId"},
                         {kBaseWorldNum, "WorldNum"},
                         {kBaseNoEnter, "NoEnter"},
                         {kBaseCrashStartup, "CrashStartup"},
                         {kBaseName, "Name"}});
    // Key indexes count within one section. Port, for example, also occurs in Db, Payment and
    // ScriptDebug, each with a constant of its own, so a constant must be used with the section it
    // belongs to.
    cfgtest::ExpectKeys(creator, kSecNet, -1,
                        {{kNetMaxCon, "MaxCon"},
                         {kNetPort, "Port"},
                         {kNetThreadNum, "ThreadNum"},
                         {kNetSendBuff, "SendBuff"},
                         {kNetRecvBuff, "RecvBuff"},
                         {kNetMaxQueue, "MaxQueue"},
                         {kNetBindIp, "BindIp"},
                         {kNetIdleOnline, "IdleOnline"},
                         {kNetIdleSilent, "IdleSilent"},
                         {kNetCloseDelay, "CloseDelay"}});
    cfgtest::ExpectKeys(creator, kSecDb, -1,
                        {{kDbHostName, "HostName"},
                         {kDbUser, "User"},
                         {kDbPwd, "Pwd"},
                         {kDbDBName, "DBName"},
                         {kDbPort, "Port"},
                         {kDbConNum, "ConNum"}});
    // This section has two host and port pairs, HostName with Port and RechargeHost with
    // RechargePort. Swapped constants would still compile; the literal names reveal the swap.
    cfgtest::ExpectKeys(creator, kSecPayment, -1,
                        {{kPayOn, "On"},
                         {kPayHostName, "HostName"},
                         {kPayPort, "Port"},
                         {kPayRechargeHost, "RechargeHost"},
                         {kPayRechargePort, "RechargePort"},
                         {kPayGatewayAcc, "GatewayAcc"},
                         {kPayGatewayPwd, "GatewayPwd"},
                         {kPayGateId, "GateId"},
                         {kPayGameId, "GameId"},
                         {kPayJoinKey, "JoinKey"},
                         {kPayJoinOver, "JoinOver"}});
    // Launguage is the spelling in the section list as well. It is part of the file format, so
    // changing it would stop existing configuration files from matching.
    cfgtest::ExpectKeys(creator, kSecLaunguage, -1, {{kLangCharacterSet, "CharacterSet"}});
    // WarHostGameSvrCnt decides how many GNode sections are read for database channels:
    // SReadCoreDBSettings with server type 1 and a count of 2 reads GNode0 and GNode1.
    cfgtest::ExpectKeys(creator, kSecCross, -1,
                        {{kCrossWarSvrId, "WarSvrId"},
                         {kCrossWarSvrIp, "WarSvrIp"},
                         {kCrossWarGatePort, "WarGatePort"},
                         {kCrossWarClientPort, "WarClientPort"},
                         {kCrossWarHostGameSvrCnt, "WarHostGameSvrCnt"},
                         {kCrossSilenceLimit, "SilenceLimit"},
                         {kCrossAnswerWait, "AnswerWait"}});
    // Checked on the first node, for a family whose sections follow one another from kSecGNode0.
    // The game and log databases have the same four keys, told apart by the LOG prefix, which
    // makes them easy to mix up.
    cfgtest::ExpectKeys(creator, kSecGNode0, -1,
                        {{kNodeSvrId, "SvrId"},
                         {kNodeSvrIp, "SvrIp"},
                         {kNodeClientPort, "ClientPort"},
                         {kNodeName, "Name"},
                         {kNodeDBHost, "DBHost"},
                         {kNodeDBUser, "DBUser"},
                         {kNodeDBPwd, "DBPwd"},
                         {kNodeDBName, "DBName"},
                         {kNodeLOGDBHost, "LOGDBHost"},
                         {kNodeLOGDBUser, "LOGDBUser"},
                         {kNodeLOGDBPwd, "LOGDBPwd"},
                         {kNodeLOGDBName, "LOGDBName"}});
    // Name is a key of the node sections too, under a different constant.
    cfgtest::ExpectKeys(creator, kSecSvrInfo0, -1, {{kInfoGateId, "GateId"}, {kInfoName, "Name"}});
    cfgtest::ExpectKeys(creator, kSecScriptDebug, -1,
                        {{kDbgOn, "On"},
                         {kDbgBindIp, "BindIp"},
                         {kDbgPort, "Port"},
                         {kDbgAccount, "Account"},
                         {kDbgPwd, "Pwd"}});
}

TEST(ServerColumnsTest, StringRes) {
    // A table is checked by its column titles, where the configuration above is checked by section
    // and key.
    cfgtest::ExpectColumns(SStringRes::m_Creator, -1, {{kStringResText, "STRING"}});
}

}  // namespace
