// The world battle race module's messages: the center's pages of world module message 17 (byte 0
// the module id, byte 1 the sub id, bytes 2..5 the player id), the client messages of family 143
// made from them and from the database's rankings, the database contexts of module id 12, and
// the script calls of the facet. Offsets, record widths and capacities only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "server/zor_moduleids.h"

namespace brproto {

// World module message 17 from the center.
constexpr uint8_t kCenterModule = uint8_t(zormodule::kBattleRaceMgr.centerId);
constexpr size_t kCenterHead = 6;
constexpr uint8_t kSubQualifyRank = 0;
constexpr uint8_t kSubOpRank = 1;
constexpr uint8_t kSubFinalsAgainst = 2;
constexpr uint8_t kSubFinalsRaceInfo = 3;
constexpr uint8_t kSubNum = 4;
// List kinds of a qualifying page (byte 7): 0 the qualifying ranking, 1 the battle ranking.
constexpr uint8_t kListQualify = 0;
constexpr uint8_t kListBattleRank = 1;

// Client messages of family 143; byte 1 repeats the center's sub id.
constexpr uint8_t kFamily = 143;
constexpr size_t kNameField = 17;
constexpr size_t kSvrNameField = 33;

// Sub 0: center rows of 37 bytes from 10 (n at 9); client rows of 70 bytes from 5 (n at 4).
constexpr size_t kQrCenterRows = 10;
constexpr size_t kQrCenterRow = 37;
constexpr size_t kQrClientRows = 5;
constexpr size_t kQrClientRow = 70;
constexpr uint32_t kQrMax = 13;
// Sub 1: center rows of 27 bytes from 8 (u16 n at 6); client rows of 56 bytes from 4.
constexpr size_t kOprCenterRows = 8;
constexpr size_t kOprCenterRow = 27;
constexpr size_t kOprClientRows = 4;
constexpr size_t kOprClientRow = 56;
constexpr uint32_t kOprMax = 22;
constexpr uint32_t kOprPerKind = 11;
// Sub 2: center records of 49 bytes from 7 (n at 6); client records of 115 bytes from 3.
constexpr size_t kFaCenterRecs = 7;
constexpr size_t kFaCenterRec = 49;
constexpr size_t kFaClientRecs = 3;
constexpr size_t kFaClientRec = 115;
constexpr uint32_t kFaMax = 12;
// Sub 3: round at 6, against at 7, 44 bytes of the two groups from 8; the client's 48 bytes.
constexpr size_t kFriGroups = 44;
constexpr size_t kFriCenterLen = 8 + kFriGroups;
constexpr size_t kFriClientLen = 4 + kFriGroups;

// Database contexts: byte 0 the module id 12, byte 1 the sub id, bytes 2..5 the player id.
constexpr uint8_t kDbModule = uint8_t(zormodule::kBattleRaceMgr.dbId);
constexpr size_t kDbContext = 6;
constexpr uint8_t kDbSrhQR = 0;
constexpr uint8_t kDbSrhOPR = 1;
constexpr uint8_t kDbSrhBattleRank = 2;
constexpr int32_t kQrPageRows = 12;
constexpr int32_t kOprRows = 10;

// The money a world took for a paid step, named in the center's give-back ("BRMgr:ProcPayBack"):
// game money, bound money, or premium currency (of which a bound part).
enum SBRPayKind : int32_t { kPayGameMoney = 0, kPayBindMoney = 1, kPayPremium = 2 };

// Director AI slots of a finals match map: the round and the against index.
constexpr int kAIRound = 14;
constexpr int kAIAgainst = 15;
constexpr uint32_t kAgainstNum = 4;
constexpr uint32_t kWatchTypes = 2;

// Texts of the wagers' award mail.
constexpr int32_t kOpAwardText1 = 3206;
constexpr int32_t kOpAwardText2 = 3208;

// Texts of the finals' award mail.
constexpr int32_t kAwardText1 = 3205;
constexpr int32_t kAwardText2 = 3207;

// Texts of the qualifying awards' mails.
constexpr int32_t kFullCntText1 = 3601;
constexpr int32_t kFullCntText2 = 3602;
constexpr int32_t kWinHalfText1 = 3603;
constexpr int32_t kWinHalfText2 = 3604;
constexpr int32_t kSeasonText1 = 3712;
constexpr int32_t kSeasonText2 = 3713;

}  // namespace brproto
