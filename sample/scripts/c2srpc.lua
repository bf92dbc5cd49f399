-- The functions a client may call with a script packet: only the fields of C2SGate itself.
-- Each gets the calling player first, then the values the client packed.
C2SGate = {}

-- Sends the values back to the client as the client function "S2CEcho".
function C2SGate.Echo(player, ...)
    SCallClient(player, "S2CEcho", ...)
end

-- The client has loaded the map it was told of: its body shows and moves again.
function C2SGate.CMapReady(player)
    player:CMapReady()
end

-- The player's choice of revive after its death: kind 0 in place, 1 at the map's revive point.
function C2SGate.ReqRevive(player, kind)
    player:ReqRevive(kind)
end

-- The player rises one level once its experience pays for the level it has.
function C2SGate.ReqLevelUp(player)
    player:ReqLevelUp()
end

-- Picks up the ground object of that id when the player stands by it.
function C2SGate.Pickup(player, objectId)
    player:Pickup(objectId)
end

-- The trade with another player of the world: each call is the calling player's side of it.
function C2SGate.ReqTrade(player, targetId)
    player:GetTrade():Request(targetId)
end

function C2SGate.RspTrade(player, askerId, accept, reason)
    player:GetTrade():Respons(askerId, accept, reason or 2)
end

function C2SGate.CancelTrade(player)
    player:GetTrade():Cancel(1)
end

function C2SGate.TradeMoney(player, money)
    player:GetTrade():MoveMoney(money)
end

function C2SGate.TradeLock(player)
    player:GetTrade():Lock()
end

function C2SGate.TradeUnlock(player)
    player:GetTrade():Unlock()
end

function C2SGate.TradeDecide(player)
    player:GetTrade():Decide()
end

-- Views of another player's item or equipment, on any world.
function C2SGate.ViewItem(player, ownerId, itemId)
    player:GetItemViewer():ReqViewItem(ownerId, itemId)
end

function C2SGate.ViewEquip(player, ownerId, mask, tag, value)
    player:GetItemViewer():ReqViewEquip(ownerId, mask, tag or 0, value or 0)
end

-- Compounding in the shop the client has open: only shops 1, 2 and 6 open from the client.
function C2SGate.OpenCompound(player, shopId)
    player:GetCompound():NotifyOpenShop(shopId)
end

function C2SGate.ReqCompound(player, row, srcId, m1, m2, m3, m4, m5, m6, m7)
    player:GetCompound():ReqCompound(row, srcId, m1, m2 or 0, m3 or 0, m4 or 0, m5 or 0, m6 or 0, m7 or 0)
end

function C2SGate.ReqCompoundBatch(player, row, times)
    player:GetCompound():ReqCompoundExceptSrc(row, times)
end

-- The player's pets: a pet sent out (state 1 guard, 2 view, 3 soul) or taken in (0) for its
-- category (0 guard, 1 soul), renamed, locked by the player, dismissed into its card (mode 0)
-- or into change energy (mode 1), and chosen for the training requests.
function C2SGate.CrtSwitchState(player, petId, state, category)
    player:GetCreatureList():ReqSwitchGuardState(petId, state, category or 0)
end

function C2SGate.CrtRename(player, petId, name)
    player:GetCreatureList():ResetName(petId, name)
end

function C2SGate.CrtLock(player, petId, on)
    player:GetCreatureList():ReqPlayerLock(petId, on)
end

function C2SGate.CrtDismiss(player, petId, mode)
    player:GetCreatureList():ReqDismiss(petId, mode or 0)
end

function C2SGate.CrtChoice(player, petId)
    player:GetCreatureList():ChoiceCreature(petId)
end

-- The player's mounts: the active one chosen, ridden (1) or sent away (0), fed, renamed,
-- released for its reward, revived (keep 1 keeps the colour), taught from a skill book with
-- the answer to a replacement, its special skill drawn again with the answer, evolved with a
-- mount or items as material, shown in an earlier look, and the copy from before the last
-- evolution taken back.
function C2SGate.RideActive(player, rideId)
    player:GetRideList():ReqActiveRide(rideId)
end

function C2SGate.RideSummon(player, on)
    player:GetRideList():SummonRide(on)
end

function C2SGate.RideFeed(player)
    player:GetRideList():ReqFeed(0)
end

function C2SGate.RideRename(player, rideId, name)
    player:GetRideList():ReqRenameRide(rideId, name)
end

function C2SGate.RideDrop(player, rideId)
    player:GetRideList():ReqDropRide(rideId)
end

function C2SGate.RideRevive(player, keep)
    player:GetRideList():ReqRevive(0, keep or 0)
end

function C2SGate.RideStudy(player, rideId, bookId, protected, lockId, now)
    player:GetRideList():ReqStudySkill(rideId, bookId, protected or 0, lockId or 0, now or 0)
end

function C2SGate.RideReplaceSkill(player, accept)
    player:GetRideList():ReqReplaceSkill(accept)
end

function C2SGate.RideChgSpSkill(player, rideId, now)
    player:GetRideList():ReqChgSpSkill(rideId, now or 0)
end

function C2SGate.RideReplaceSpSkill(player, accept)
    player:GetRideList():ReqReplaceSpSkill(accept)
end

function C2SGate.RideEvolution(player, material, genre, detail, particular, level)
    player:GetRideList():ReqEvolution(material, genre or 0, detail or 0, particular or 0, level or 0)
end

function C2SGate.RideChgRes(player, step, stage)
    player:GetRideList():ReqChgRes(step, stage)
end

function C2SGate.RideReturnPre(player)
    player:GetRideList():ReturnPreEvolRide()
end

-- The game instance's gift round: a draw, and the answer to the gift on offer (1 accepts).
function C2SGate.ReqInsGift(player)
    player:GetInstanceAgent():ReqGenGift()
end

function C2SGate.AcptInsGift(player, accept)
    player:GetInstanceAgent():ReqAcptGift(accept or 1)
end

-- The entrance of the tower raid: a fresh copy of its first layer, for the player or his team.
function C2SGate.TowerEnter(player)
    SGetTowerRaid():Trans(player, 1)
end

-- The mail window: the client opens it to read and send mail.
function C2SGate.OpenMail(player)
    player:GetSvrUIState():OpenMail()
end

-- Improving equipment from the bag: each gate hands numbers on and refuses any other value.
local function Numbers(...)
    for i = 1, select("#", ...) do
        if type(select(i, ...)) ~= "number" then
            return false
        end
    end
    return true
end

-- Transfers the player asks for: through a transfer actor (or his value card) to a map, and the
-- quick transfer paid with a free-move item (kind 1 to an actor template, 2 to a map's point).
function C2SGate.ReqTrans(player, map)
    if Numbers(map) then player:ReqTrans(map) end
end

function C2SGate.ReqFreeTrans(player, kind, a, b)
    if Numbers(kind, a, b or 0) then player:ReqFreeTrans(kind, a, b or 0) end
end

-- An upgrade of a level with count stones of the stone's template (g, d, p, l).
function C2SGate.ReqUpgradeExc(player, equipId, g, d, p, l, count)
    if Numbers(equipId, g, d, p, l, count) then
        player:GetItemList():ReqUpgradeExc(equipId, g, d, p, l, count)
    end
end

-- Levels up to the target at once (perfect 1: every level at its server maximum).
function C2SGate.ReqRapidUpgrade(player, equipId, level, perfect)
    if Numbers(equipId, level, perfect or 0) then
        player:GetItemList():ReqRapidUpgrade(equipId, level, perfect or 0)
    end
end

function C2SGate.ReqDegrade(player, equipId, levels)
    if Numbers(equipId, levels) then
        player:GetItemList():ReqDegrade(equipId, levels)
    end
end

-- Suits: save the worn equipment as suit idx, put a saved suit on, feed one item to another.
function C2SGate.ReqSaveSuit(player, idx)
    if Numbers(idx) then
        player:GetItemList():ReqSaveSuit(idx)
    end
end

function C2SGate.ReqSwitchSuit(player, idx)
    if Numbers(idx) then
        player:GetItemList():ReqSwitchSuit(idx)
    end
end

function C2SGate.ReqSuitUpgrade(player, keepId, feedId)
    if Numbers(keepId, feedId) then
        player:GetItemList():ReqSuitUpgrade(keepId, feedId)
    end
end

-- Fostering in mode 0..2, and one more step of the foster allowance.
function C2SGate.ReqFosterEquip(player, itemId, mode)
    if Numbers(itemId, mode) then
        player:GetItemList():ReqFosterEquip(itemId, mode)
    end
end

function C2SGate.ReqAddFosterCntLimit(player)
    player:GetItemList():ReqAddFosterCntLimit()
end

-- Inheritance with a rune of kind 0 or 1, batch inheritance and its answer, attribute reset.
function C2SGate.ReqInherit(player, srcId, dstId, runeKind)
    if Numbers(srcId, dstId, runeKind) then
        player:GetItemList():ReqInherit(srcId, dstId, runeKind)
    end
end

function C2SGate.ReqRandomInheritBatch(player, srcId, dstId)
    if Numbers(srcId, dstId) then
        player:GetItemList():ReqRandomInheritBatch(srcId, dstId)
    end
end

function C2SGate.ReplyReplaceBatchInherit(player, srcId, dstId, accept)
    if Numbers(srcId, dstId, accept) then
        player:GetItemList():ReplyReplaceBatchInherit(srcId, dstId, accept)
    end
end

function C2SGate.ReqResetAttr(player, equipId, valuableId)
    if Numbers(equipId, valuableId) then
        player:GetItemList():ReqResetAttr(equipId, valuableId)
    end
end

function C2SGate.ReqReplaceAttr(player, equipId, base)
    if Numbers(equipId, base) then
        player:GetItemList():ReqReplaceAttr(equipId, base)
    end
end

-- Inlay into a slot (-1 the first free one), taking a stone out with a rune, a new slot.
function C2SGate.ReqInlay(player, equipId, stoneId, slot)
    if Numbers(equipId, stoneId, slot) then
        player:GetItemList():ReqInlay(equipId, stoneId, slot)
    end
end

function C2SGate.ReqDistilInlay(player, equipId, slot, runeId)
    if Numbers(equipId, slot, runeId) then
        player:GetItemList():ReqDistilInlay(equipId, slot, runeId)
    end
end

function C2SGate.ReqCreateSlot(player, equipId, chiselId)
    if Numbers(equipId, chiselId) then
        player:GetItemList():ReqCreateSlot(equipId, chiselId)
    end
end

-- Draws into the treasure bag: a lottery page of a panel, a treasure area at a level.
function C2SGate.ReqLottery(player, panel, page, count, tag)
    if Numbers(panel, page, count, tag or 0) then
        player:GetItemList():ReqLottery(panel, page, count, tag or 0)
    end
end

function C2SGate.ReqExploreTreasure(player, area, level)
    if Numbers(area, level) then
        player:GetItemList():ReqExploreTreasure(area, level)
    end
end

-- Talking to a dialog NPC, and the answers to the dialogue and task windows.
function C2SGate.DialogTo(player, actorId)
    if Numbers(actorId) then player:DialogTo(actorId) end
end

-- The answer travels as the client typed it: a number is passed on as its text.
function C2SGate.DlgInput(player, text)
    if type(text) == "string" or type(text) == "number" then player:GetDialoguer():ProcessInput(tostring(text)) end
end

function C2SGate.RspTaskRcv(player, task, accept)
    if Numbers(task, accept) then player:GetTask():RspRspTaskRcv(task, accept) end
end

function C2SGate.RspTaskRwd(player, task, choice)
    if Numbers(task, choice) then player:GetTask():RspRword(task, choice) end
end

-- A task shared with another player (by player id), and an item of the bag offered to the open
-- reward window, whose hand-in rules read the items offered.
function C2SGate.ReqTaskShare(player, task, target)
    if Numbers(task, target) then player:GetTask():ReqShare(task, target) end
end

function C2SGate.TaskRwdItem(player, item)
    if Numbers(item) then player:GetTask():AddRwdItemChoice(item) end
end

-- Friends and teams: each gate hands the player's request to its agent, which checks it and
-- asks the center; names and texts must be strings, the rest numbers, else it is dropped.
local function Strings(...)
    for i = 1, select("#", ...) do
        if type(select(i, ...)) ~= "string" then
            return false
        end
    end
    return true
end

function C2SGate.FrdAdd(player, name, group)
    if Strings(name) and Numbers(group) then player:GetFriends():ReqAddFrd(name, group) end
end

function C2SGate.FrdReply(player, accept, name, group)
    if Strings(name) and Numbers(accept, group) then player:GetFriends():ReplyReqAddFrd(accept, name, group) end
end

function C2SGate.FrdRmv(player, name)
    if Strings(name) then player:GetFriends():ReqRmvFrd(name) end
end

function C2SGate.FrdCrtGrp(player, name)
    if Strings(name) then player:GetFriends():ReqCrtGrp(name) end
end

function C2SGate.FrdRenGrp(player, group, name)
    if Strings(name) and Numbers(group) then player:GetFriends():ReqRenGrp(group, name) end
end

function C2SGate.FrdDelGrp(player, group)
    if Numbers(group) then player:GetFriends():ReqDelGrp(group) end
end

function C2SGate.FrdFeel(player, text)
    if Strings(text) then player:GetFriends():ReqSetFeel(text) end
end

function C2SGate.FrdPrevent(player, flag)
    if Numbers(flag) then player:GetFriends():RspSetPreventUnFam(flag) end
end

function C2SGate.FrdBroadcast(player, text, onlineOnly, includeCouple)
    if Strings(text) and Numbers(onlineOnly, includeCouple) then
        player:GetFriends():BroadcastFrdMsg(text, onlineOnly, includeCouple)
    end
end

function C2SGate.FrdImtAction(player, name)
    if Strings(name) then player:GetFriends():ReqImtAction(name) end
end

function C2SGate.FrdImtReply(player, accept, name, proposerId)
    if Strings(name) and Numbers(accept, proposerId) then
        player:GetFriends():ReplyReqImtAction(accept, name, proposerId)
    end
end

function C2SGate.FrdSummon(player, name)
    if Strings(name) then player:GetFriends():ReqSummon(name) end
end

function C2SGate.FrdSummonReply(player, accept, name, summonerId)
    if Strings(name) and Numbers(accept, summonerId) then
        player:GetFriends():ReplyReqSummon(accept, name, summonerId)
    end
end

function C2SGate.TCreate(player)
    player:GetTeam():ReqCreate(0)
end

function C2SGate.TInviteName(player, name)
    if Strings(name) then player:GetTeam():ReqInviteName(name) end
end

function C2SGate.TInviteId(player, targetId)
    if Numbers(targetId) then player:GetTeam():ReqInviteId(targetId) end
end

function C2SGate.TReplyInvite(player, teamId, answer)
    if Numbers(teamId, answer) then player:GetTeam():ReplyInvite(teamId, answer) end
end

function C2SGate.TJoin(player, teamId)
    if Numbers(teamId) then player:GetTeam():ReqJoin(teamId) end
end

function C2SGate.TJoinName(player, name)
    if Strings(name) then player:GetTeam():ReqJoinByPlayerName(name) end
end

function C2SGate.TReplyJoin(player, askerId, answer)
    if Numbers(askerId, answer) then player:GetTeam():ReplyJoin(askerId, answer) end
end

function C2SGate.TLeave(player)
    player:GetTeam():ReqLeave(0)
end

function C2SGate.TKick(player, targetId)
    if Numbers(targetId) then player:GetTeam():ReqKick(targetId) end
end

function C2SGate.TDismiss(player)
    player:GetTeam():ReqDissmiss()
end

function C2SGate.TSwitchCap(player, captainId)
    if Numbers(captainId) then player:GetTeam():ReqSwitchCap(captainId) end
end

function C2SGate.TSwitchMode(player, mode)
    if Numbers(mode) then player:GetTeam():ReqSwitchMod(mode) end
end

function C2SGate.TSwitchPickMode(player, mode)
    if Numbers(mode) then player:GetTeam():ReqSwitchPMod(mode) end
end

function C2SGate.TModify(player, kind, id, level, text, s4, s5, s6)
    if Numbers(kind, id, level, s4, s5, s6) and Strings(text) then
        player:GetTeam():ReqModify(kind, id, level, text, s4, s5, s6)
    end
end

function C2SGate.TEditInfo(player)
    player:GetTeam():ReqEditInfo()
end

function C2SGate.TChgGroup(player, memberId, group)
    if Numbers(memberId, group) then player:GetTeam():ReqChgGroup(memberId, group) end
end

function C2SGate.TMark(player, target, mark)
    if Numbers(target, mark) then player:GetTeam():ReqMark(target, mark) end
end

function C2SGate.TFlag(player, map, x, y, z)
    if Numbers(map, x, y, z) then player:GetTeam():ReqFlag(map, x, y, z) end
end

function C2SGate.TSummary(player, teamId)
    if Numbers(teamId) then player:GetTeam():ReqSummary(teamId) end
end

function C2SGate.TMemInfo(player, teamId)
    if Numbers(teamId) then player:GetTeam():ReqSearchMemInfo(teamId) end
end

function C2SGate.TSearchActivity(player, activity)
    if Numbers(activity) then player:GetTeam():ReqSearchActivityLs(activity) end
end

function C2SGate.TSearchTeams(player, pattern, page)
    if Strings(pattern) and Numbers(page) then player:GetTeam():ReqSearchLocalLs(pattern, page) end
end

-- Team loot and the replay vote: a member's roll (0 need, 1 greed, 2 pass) for an item, the
-- captain's choice of its receiver (0 gives it back to the picker), and a member's answer to
-- the captain's replay invitation (1 yes, 0 no).
function C2SGate.TRoll(player, itemId, choice)
    if Numbers(itemId, choice) then player:GetTeam():ReqGamble(itemId, choice) end
end

function C2SGate.TAssign(player, itemId, targetId)
    if Numbers(itemId, targetId) then player:GetTeam():ReqAssign(itemId, targetId) end
end

function C2SGate.TVote(player, inviteId, answer)
    if Numbers(inviteId, answer) then player:GetComInviter():ReqRespons(player:GetID(), inviteId, answer) end
end

-- The item protection lock: passwords are strings, UI lock types numbers; anything else is
-- dropped. The password never leaves the item list.
function C2SGate.ReqResetPwd(player, old, new)
    if Strings(old, new) then player:GetItemList():ReqResetPwd(old, new) end
end

function C2SGate.ReqUnlock(player, pwd)
    if Strings(pwd) then player:GetItemList():ReqUnlock(pwd) end
end

function C2SGate.ReqCancelUnlock(player)
    player:GetItemList():ReqCancelUnlock()
end

function C2SGate.ReqOpenProtectSetting(player, pwd)
    if Strings(pwd) then player:GetItemList():ReqOpenProtectSetting(pwd) end
end

function C2SGate.ReqChgLockUIState(player, uiType, on)
    if Numbers(uiType, on) then player:GetItemList():ReqChgLockUIState(uiType, on) end
end

function C2SGate.OpenRepository(player)
    player:GetSvrUIState():OpenRepository()
end

-- NPC shops: the sample opens shops 1..9 and the VIP shop 49 from the client (a game opens them
-- from its dialogues); buying, selling, buying back and repair act on the open shop.
function C2SGate.OpenShop(player, shop)
    if Numbers(shop) and ((shop >= 1 and shop <= 9) or shop == 49) then player:GetSvrUIState():OpenSale(shop) end
end

function C2SGate.ShopBuy(player, row, count)
    if Numbers(row, count) then player:GetBuySell():Buy(row, count) end
end

function C2SGate.ShopSell(player, itemId, count)
    if Numbers(itemId, count) then player:GetBuySell():Sell(itemId, count) end
end

function C2SGate.ShopBuyBack(player, itemId, count)
    if Numbers(itemId, count) then player:GetBuySell():BuyBack(itemId, count) end
end

function C2SGate.ShopRepair(player, itemId)
    if Numbers(itemId) then player:GetBuySell():Repaire(itemId) end
end

-- Equipment services of the bag.
function C2SGate.ReqUnBind(player, itemId)
    if Numbers(itemId) then player:GetItemList():ReqUnBind(itemId) end
end

function C2SGate.OpenEquipReclaim(player)
    player:GetItemList():OnOpenEquipReclaim()
end

function C2SGate.AddtoReclaimSet(player, itemId)
    if Numbers(itemId) then player:GetItemList():AddtoReclaimSet(itemId) end
end

function C2SGate.GainReclaimRwd(player)
    player:GetItemList():GainReclaimRwd()
end

function C2SGate.ReqSealCreature(player, itemId, mode)
    if Numbers(itemId, mode) then player:GetItemList():ReqSealCreature(itemId, mode) end
end

-- Player stalls: a stall opens in the player's window for the seconds asked (sold in whole
-- units), a view opens on the stall of the player of that id on the same world; closing the
-- window ends either. The rest acts on the player's own stall or on the one it views.
function C2SGate.OpenStall(player, seconds)
    if Numbers(seconds) then player:GetSvrUIState():OpenUserSale(seconds) end
end

function C2SGate.ViewStall(player, ownerId)
    if Numbers(ownerId) then player:GetSvrUIState():OpenUserView(ownerId) end
end

function C2SGate.CloseStall(player)
    player:GetSvrUIState():Close()
end

function C2SGate.StallExtend(player, seconds)
    if Numbers(seconds) then player:GetPlayerSale():ExtendTime(seconds) end
end

function C2SGate.StallName(player, name)
    if Strings(name) then player:GetPlayerSale():Rename(name) end
end

function C2SGate.StallIntro(player, text)
    if Strings(text) then player:GetPlayerSale():EditIntro(text) end
end

function C2SGate.StallChat(player, text)
    if Strings(text) then player:GetPlayerSale():Chat(text) end
end

function C2SGate.StallAdd(player, itemId, price)
    if Numbers(itemId, price) then player:GetPlayerSale():AddGoods(itemId, price) end
end

function C2SGate.StallRmv(player, itemId)
    if Numbers(itemId) then player:GetPlayerSale():RmvGoods(itemId) end
end

function C2SGate.StallAddPet(player, petId, price)
    if Numbers(petId, price) then player:GetPlayerSale():AddCreature(petId, price) end
end

function C2SGate.StallRmvPet(player, petId)
    if Numbers(petId) then player:GetPlayerSale():RmvCreature(petId) end
end

function C2SGate.StallBuy(player, itemId, count)
    if Numbers(itemId, count) then player:GetPlayerSale():ReqBuyItem(itemId, count) end
end

function C2SGate.StallBuyPet(player, petId)
    if Numbers(petId) then player:GetPlayerSale():ReqBuyCreature(petId) end
end

-- The quiz: the panel opened (state 1) or closed with the question number the client knows, an
-- answer at a client position 0..3, a prop 0 (double score) or 1 (remove a wrong choice).
function C2SGate.ReqChgAnswerState(player, state, known)
    if Numbers(state, known) then player:GetAnswer():ReqChgAnswerState(state, known) end
end

function C2SGate.ReqAnswerQuestion(player, number, position)
    if Numbers(number, position) then player:GetAnswer():ReqAnswerQuestion(number, position) end
end

function C2SGate.ReqUseProp(player, prop, number)
    if Numbers(prop, number) then player:GetAnswer():ReqUseProp(prop, number) end
end

-- The verification challenge a task opened: the four character codes read, another picture, closing.
function C2SGate.RspVerification(player, c0, c1, c2, c3)
    if Numbers(c0, c1, c2, c3) then player:GetVerify():RspVerification(c0, c1, c2, c3) end
end

function C2SGate.RspChgBmp(player)
    player:GetVerify():RspChgBmp()
end

function C2SGate.RspCloseVerify(player)
    player:GetVerify():RspClose()
end

-- Duel invitations: by player id or role name, and the invited player's answer (accept 1 or 0).
function C2SGate.ReqFight(player, targetId)
    if Numbers(targetId) then player:GetFight():ReqFight(targetId) end
end

function C2SGate.ReqFightByName(player, name)
    if Strings(name) then player:GetFight():ReqFightByName(name) end
end

function C2SGate.ReplyInvite(player, inviterName, accept)
    if Strings(inviterName) and Numbers(accept) then player:GetFight():ReplyInvite(inviterName, accept) end
end

-- Daily sign-in and member gains, the treasure bowl, the recharge ranking, the first-charge gift
-- and the server-opening and festival claims.
function C2SGate.ReqSignup(player)
    player:GetDailySignup():ReqSignup()
end

function C2SGate.ReqSignupData(player, month, refresh)
    if Numbers(month) then player:GetDailySignup():ReqSignupData(month, Numbers(refresh) and refresh or 0) end
end

function C2SGate.ReqMemberGains(player, level)
    if Numbers(level) then player:GetDailySignup():ReqReceive(level) end
end

function C2SGate.ReqSelfTBowl(player)
    player:GetTreasureBowl():ReqSelfTBowl()
end

function C2SGate.ReqTBowlFriend(player, name)
    if Strings(name) then player:GetTreasureBowl():ReqTBowlFriend(name) end
end

function C2SGate.ReqTBowlGains(player)
    player:GetTreasureBowl():ReqTBowlGains()
end

function C2SGate.ReqSrhSelfRank(player)
    player:GetRechargeRank():ReqSrhSelfRank()
end

function C2SGate.ReqSrhHistoryInfo(player)
    player:GetRechargeRank():ReqSrhHistoryInfo()
end

function C2SGate.ReqGainAward(player)
    player:GetRechargeRank():ReqGainAward()
end

function C2SGate.ReqSrhCostRank(player)
    player:GetRechargeRank():ReqSrhCostRank()
end

function C2SGate.ReqGetGift(player)
    player:GetFirstGift():ReqGetGift()
end

function C2SGate.ReqReceiveAward(player, sotId, group)
    if Numbers(sotId, group) then player:GetFirstGift():ReqReceiveAward(sotId, group) end
end

function C2SGate.ReqReceiveFTAward(player, ftId, sub)
    if Numbers(ftId, sub) then player:GetFirstGift():ReqReceiveFTAward(ftId, sub) end
end

-- Task chains and rewards: a task force-completed for items, money or premium currency, the
-- random task board's refresh and pick, a schedule reward step, the offline award (mode 0
-- money, 1 premium currency) and the kill award.
function C2SGate.ReqForceComplete(player, task)
    if Numbers(task) then player:GetTask():ReqForceComplete(task, 0) end
end

function C2SGate.RefreshRandTask(player)
    player:GetTask():RefreshRandTask()
end

function C2SGate.ReqRcvRandSelTask(player, task)
    if Numbers(task) then player:GetTask():ReqRcvRandSelTask(task) end
end

function C2SGate.ReqRwdSchedule(player, step)
    if Numbers(step) then player:GetTask():ReqRwdSchedule(step) end
end

function C2SGate.ReqGainOfflineAward(player, mode)
    if Numbers(mode) then player:GetTask():ReqGainOfflineAward(mode) end
end

function C2SGate.ReqGainKillAward(player, kind)
    if Numbers(kind) then player:GetTask():ReqGainKillAward(kind) end
end

-- Rank lists: a page of a list's score type (the cached version the client holds, when it holds
-- one), instance clear times and first kills, an activity ranking, the activity ranking window,
-- and whether the player wants the first-place announcements (1 = not).
function C2SGate.RspReqRkLs(player, list, scoreType, version, hasVersion, tag)
    if Numbers(list, scoreType, version, hasVersion, tag) then
        player:GetRankAgent():RspReqRkLs(list, scoreType, version, hasVersion, tag)
    end
end

function C2SGate.ReqInstTime(player, key, tag)
    if Numbers(key, tag) then player:GetRankAgent():ReqInstTime(key, tag) end
end

function C2SGate.ReqFirstKill(player, key, tag)
    if Numbers(key, tag) then player:GetRankAgent():ReqFirstKill(key, tag) end
end

function C2SGate.RspSrhAR(player, map, tag)
    if Numbers(map, tag) then player:GetRankAgent():RspSrhAR(map, tag) end
end

function C2SGate.OpenActRankUI(player)
    player:GetRankAgent():OpenActRankUI()
end

function C2SGate.ChgCOLMsg(player, on)
    if Numbers(on) then player:GetRankAgent():ChgCOLMsg(on) end
end

-- Constellations: the birthday (set once), the day's fortune, a speed match, stamping star k of
-- a sign, and cutting the running stamp short by hours (-1 all of it) for premium currency.
function C2SGate.ReqSetBirthday(player, year, month, day)
    if Numbers(year, month, day) then player:GetConstellation():ReqSetBirthday(year, month, day) end
end

function C2SGate.ReqRefreshFortune(player)
    player:GetConstellation():ReqRefreshFortune()
end

function C2SGate.ReqSpeedMatch(player)
    player:GetConstellation():ReqSpeedMatch()
end

function C2SGate.ReqStampStarEx(player, sign, k)
    if Numbers(sign, k) then player:GetConstellation():ReqStampStarEx(sign, k) end
end

function C2SGate.ReqSpeedFinish(player, hours)
    if Numbers(hours) then player:GetConstellation():ReqSpeedFinish(hours) end
end

-- The cash shop: catalogue searches (the name and the template text last), exact searches,
-- purchases and gifts (the receiver's name last, none for oneself), the two currency exchange
-- markets and gold smelting.
function C2SGate.IBSearch(player, p1, shopType, p3, p4, p5, page, pageSize, p10, p11, name, templateText)
    if Numbers(p1, shopType, p3, p4, p5, page, pageSize) then
        player:GetIBShopAgent():Search(p1, shopType, p3, p4, p5, page, pageSize, name or "", templateText or "",
            p10 or 0, p11 or -1)
    end
end

function C2SGate.IBExactSearch(player, p1, p2, p3, p4, p5, p6, p7, p8)
    if Numbers(p1, p2, p3, p4, p5) then
        player:GetIBShopAgent():ExactSearch(p1, p2, p3, p4, p5, p6 or 1, p7 or 0, p8 or 0)
    end
end

function C2SGate.IBBuy(player, recordId, mark, multiplier, welfareSlot, receiver)
    if Numbers(recordId, mark, multiplier) then
        player:GetIBShopAgent():Buy(recordId, receiver or "", 0, mark, multiplier, welfareSlot or 0)
    end
end

function C2SGate.IBOpenRealMoneyShop(player, value)
    if Numbers(value) then
        player:GetIBShopAgent():RspOpenRealMoneyShop(value)
    end
end

function C2SGate.IBSearchMoney(player, option, page)
    if Numbers(option, page) then
        player:GetIBShopAgent():SearchMoney(option, page)
    end
end

function C2SGate.IBSellMoney(player, option, price)
    if Numbers(option, price) then
        player:GetIBShopAgent():ReqSellMoney(option, price)
    end
end

function C2SGate.IBBuyMoney(player, offerId)
    if Numbers(offerId) then
        player:GetIBShopAgent():ReqBuyMoney(offerId)
    end
end

function C2SGate.IBSearchIB(player, option, page)
    if Numbers(option, page) then
        player:GetIBShopAgent():SearchIB(option, page)
    end
end

function C2SGate.IBSellIB(player, option, price)
    if Numbers(option, price) then
        player:GetIBShopAgent():ReqSellIB(option, price)
    end
end

function C2SGate.IBBuyIB(player, offerId)
    if Numbers(offerId) then
        player:GetIBShopAgent():ReqBuyIB(offerId)
    end
end

function C2SGate.IBSmeltGold(player)
    player:GetIBShopAgent():ReqSmeltGold()
end

function C2SGate.IBSmeltGain(player, n)
    if Numbers(n) then
        player:GetIBShopAgent():ReqGetSmeltGainGold(n)
    end
end

-- The welfare house: turning a card, taking its item again, and the two double draws.
function C2SGate.WHTurnOver(player, slot)
    if Numbers(slot) then
        player:GetWelfareHouse():ReqTurnOver(slot)
    end
end

function C2SGate.WHGetReward(player, slot)
    if Numbers(slot) then
        player:GetWelfareHouse():ReqGetReward(slot)
    end
end

function C2SGate.WHItemDouble(player, genre, detail, particular, level, count)
    if Numbers(genre, detail, particular, level) then
        player:GetWelfareHouse():ReqItemDoubleRand(genre, detail, particular, level, count or 1)
    end
end

function C2SGate.WHDiamondDouble(player, amount)
    if Numbers(amount) then
        player:GetWelfareHouse():ReqDiamondDoubleRand(amount)
    end
end

-- Pet training: a skill book studied (locked slots -1 for none) and its offer answered, a skill
-- extracted by category, pet i2 merged into pet i1 (list positions), the fit raised with its
-- item, and a reset with a stone or a pearl (keep 1 keeps the skills with a lock item).
function C2SGate.CrtStudy(player, petId, itemId, now, lock1, lock2, lock3)
    if Numbers(petId, itemId) then
        player:GetCreatureList():ReqStudySkill(petId, itemId, now or 0, lock1 or -1, lock2 or -1, lock3 or -1)
    end
end

function C2SGate.CrtReplaceSkill(player, confirm)
    if Numbers(confirm) then player:GetCreatureList():ReqReplaceSkill(confirm) end
end

function C2SGate.CrtExtract(player, petId, category)
    if Numbers(petId, category) then player:GetCreatureList():ReqExtractSkill(petId, category) end
end

function C2SGate.CrtUpmix(player, i1, i2)
    if Numbers(i1, i2) then player:GetCreatureList():ReqUpmix(i1, i2) end
end

function C2SGate.CrtUpFit(player, petId)
    if Numbers(petId) then player:GetCreatureList():ReqUpFitByItem(petId) end
end

function C2SGate.CrtReset(player, petId, keep)
    if Numbers(petId, keep) then player:GetCreatureList():ReqReset(petId, keep) end
end

function C2SGate.CrtResetByIB(player, petId, keep)
    if Numbers(petId, keep) then player:GetCreatureList():ReqResetByIB(petId, keep) end
end

-- Pet mixing in the open mixing window: a single mix of two own pets, the twin mix's choice,
-- lock, confirmation and cancellation, and the drawing of finished mixes.
function C2SGate.CrtSelfMix(player, id1, id2)
    if Numbers(id1, id2) then player:GetCreatureList():GetCreatureMix():SelfMix(id1, id2) end
end

function C2SGate.CrtTwinChoose(player, petId)
    if Numbers(petId) then player:GetCreatureList():GetCreatureMix():ReqChgCreature(petId) end
end

function C2SGate.CrtTwinLock(player)
    player:GetCreatureList():GetCreatureMix():Lock()
end

function C2SGate.CrtTwinMix(player)
    player:GetCreatureList():GetCreatureMix():TwinMix()
end

function C2SGate.CrtTwinCancel(player)
    player:GetCreatureList():GetCreatureMix():CancelTwinMix()
end

function C2SGate.CrtDrawMix(player)
    player:GetCreatureList():ReqDrawCreature()
end

-- The pet arena: its window, a challenge of a candidate, a page of the ladder and the replay of
-- a fight record by its key.
function C2SGate.CrtArenaOpen(player)
    player:GetCreatureList():GetActivity():ReqOpen()
end

function C2SGate.CrtArenaChallenge(player, candidate)
    if Numbers(candidate) then player:GetCreatureList():GetActivity():ReqChallenge(candidate) end
end

function C2SGate.CrtArenaRank(player, from)
    if Numbers(from) then player:GetCreatureList():GetActivity():ReqSearchRank(from) end
end

function C2SGate.CrtArenaLook(player, key)
    if Strings(key) then player:GetCreatureList():GetActivity():ReqLookResult(key) end
end

-- Views of another player's pet or mount, on any world: by player id, by role name, or a pet by
-- its unique id.
function C2SGate.ViewCreature(player, ownerId, petId)
    if Numbers(ownerId, petId) then player:GetCreatureViewer():ReqViewCreatureById(ownerId, petId) end
end

function C2SGate.ViewCreatureName(player, name, petId)
    if Strings(name) and Numbers(petId) then player:GetCreatureViewer():ReqViewCreatureByName(name, petId) end
end

function C2SGate.ViewCreatureUUID(player, name, uuid)
    if Strings(name, uuid) then player:GetCreatureViewer():ReqViewCreatureByUUID(name, uuid) end
end

function C2SGate.ViewRide(player, ownerId, rideId)
    if Numbers(ownerId, rideId) then player:GetRideViewer():ReqViewRideById(ownerId, rideId) end
end

function C2SGate.ViewRideName(player, name, rideId)
    if Strings(name) and Numbers(rideId) then player:GetRideViewer():ReqViewRideByName(name, rideId) end
end

-- Leagues: each gate hands the player's request to his league facet, which checks it and asks
-- the center; names and texts must be strings, the rest numbers, else it is dropped.
local function League(player) return player:GetLeague() end

function C2SGate.LgCrt(player, name, text)
    if Strings(name, text) then League(player):RspCrt(name, text) end
end
function C2SGate.LgApply(player, league, reason)
    if Strings(league, reason) then League(player):RspApply(league, reason) end
end
function C2SGate.LgRespond(player, league)
    if Strings(league) then League(player):RspRespond(league) end
end
function C2SGate.LgCancelResp(player) League(player):RspCancelResp() end
function C2SGate.LgInvite(player, target, league)
    if Strings(target, league) then League(player):RspInvite(target, league) end
end
function C2SGate.LgInviteRespond(player, target)
    if Strings(target) then League(player):RspInviteRespond(target) end
end
function C2SGate.LgReplyInvite(player, accept, inviter, league)
    if Numbers(accept) and Strings(inviter, league) then League(player):RspReplyInvite(accept, inviter, league) end
end
function C2SGate.LgQuit(player, reason)
    if Strings(reason) then League(player):RspQuit(reason) end
end
function C2SGate.LgKick(player, member, x)
    if Strings(member) and Numbers(x) then League(player):RspKick(member, x) end
end
function C2SGate.LgPromot(player, member, pos)
    if Strings(member) and Numbers(pos) then League(player):RspPromotMem(member, pos) end
end
function C2SGate.LgDemot(player, member, pos)
    if Strings(member) and Numbers(pos) then League(player):RspDemotMem(member, pos) end
end
function C2SGate.LgTrfLeader(player, member, pos)
    if Strings(member) and Numbers(pos) then League(player):RspTrfLeader(member, pos) end
end
function C2SGate.LgResign(player, x)
    if Numbers(x) then League(player):RspResign(x) end
end
function C2SGate.LgApplyLeader(player) League(player):RspApplyLeader() end
function C2SGate.LgCancelApplyLeader(player) League(player):RspCancelApplyLeader() end
function C2SGate.LgModPosPower(player, pos, powers)
    if Numbers(pos, powers) then League(player):RspModPosPower(pos, powers) end
end
function C2SGate.LgChgName(player, name)
    if Strings(name) then League(player):RspChgLeagueName(name) end
end
function C2SGate.LgChgPosName(player, a, b, c, d, e)
    if Strings(a, b, c, d, e) then League(player):RspChgPosName(a, b, c, d, e) end
end
function C2SGate.LgModDeclaration(player, text)
    if Strings(text) then League(player):RspModDeclaration(text) end
end
function C2SGate.LgModBulletin(player, text)
    if Strings(text) then League(player):RspModBulletin(text) end
end
function C2SGate.LgSetTax(player, a, b, c)
    if Numbers(a, b, c) then League(player):RspSetTax(a, b, c) end
end
function C2SGate.LgPubTask(player, task)
    if Numbers(task) then League(player):RspPubTask(task) end
end
function C2SGate.LgChgTaskPos(player, task, pos)
    if Numbers(task, pos) then League(player):RspChgTaskPos(task, pos) end
end
function C2SGate.LgReplyApplyIn(player, applicant, answer, name)
    if Numbers(applicant, answer) and Strings(name) then League(player):RspReplyApplyIn(applicant, answer, name) end
end
function C2SGate.LgReplyApplyLand(player, applicant, answer, name)
    if Numbers(applicant, answer) and Strings(name) then League(player):RspReplyApplyLand(applicant, answer, name) end
end
function C2SGate.LgCleanAppIn(player) League(player):RspCleanAppIn() end
function C2SGate.LgCleanAppLand(player) League(player):RspCleanAppLand() end
function C2SGate.LgRecoverHouse(player, member, x)
    if Strings(member) and Numbers(x) then League(player):RspRecoverHouse(member, x) end
end
function C2SGate.LgSrhLgLs(player, start, a, b, sort, p5, p6, p7, p8)
    if Numbers(start, sort, p5, p6, p7, p8) and Strings(a, b) then
        League(player):RspSrhLgLs(start, a, b, sort, p5, p6, p7, p8)
    end
end
function C2SGate.LgSrhMem(player, start, coreOnly, field, sort)
    if Numbers(start, coreOnly, field, sort) then League(player):RspSrhMem(start, coreOnly, field, sort) end
end
function C2SGate.LgSrhCoreMem(player, league)
    if Strings(league) then League(player):RspSrhCoreMem(league) end
end
function C2SGate.LgSrhQuitMem(player, start, field, sort)
    if Numbers(start, field, sort) then League(player):RspSrhQuitMem(start, field, sort) end
end
function C2SGate.LgSrhStatistic(player, start, field, sort, period)
    if Numbers(start, field, sort, period) then League(player):RspSrhStatistic(start, field, sort, period) end
end
function C2SGate.LgSrhCourse(player, start)
    if Numbers(start) then League(player):RspSrhCourse(start) end
end
function C2SGate.LgSrhAppIn(player, start, field, sort)
    if Numbers(start, field, sort) then League(player):RspSrhAppIn(start, field, sort) end
end
function C2SGate.LgSrhAppLand(player, start, field, sort)
    if Numbers(start, field, sort) then League(player):RspSrhAppLand(start, field, sort) end
end
function C2SGate.LgSrhAppLeader(player, start)
    if Numbers(start) then League(player):RspSrhAppLeader(start) end
end
function C2SGate.LgSrhLandApplyPly(player, area, land)
    if Numbers(area, land) then League(player):RspSrhLandApplyPly(area, land) end
end
function C2SGate.LgStoreGold(player, amount)
    if Numbers(amount) then League(player):RspStoreGold(amount) end
end
function C2SGate.LgStoreIB(player, amount)
    if Numbers(amount) then League(player):RspStoreIB(amount) end
end
function C2SGate.LgBuild(player, build)
    if Numbers(build) then League(player):RspBuild(build) end
end
function C2SGate.LgCancelBuild(player) League(player):RspCancelBuild() end
function C2SGate.LgDiscussSkill(player, skill)
    if Numbers(skill) then League(player):RspDiscussSkill(skill) end
end
function C2SGate.LgCancelDiscussSkill(player) League(player):RspCancelDiscussSkill() end
function C2SGate.LgExchange(player) League(player):RspExchange() end
function C2SGate.LgReceiveExchgItem(player) League(player):RspReceiveExchgItem() end
function C2SGate.LgApplyLand(player, area, land)
    if Numbers(area, land) then League(player):RspApplyLand(area, land) end
end
function C2SGate.LgWarLimit(player, pos, contribution, level)
    if Numbers(pos, contribution, level) then League(player):RspWarLimit(pos, contribution, level) end
end
function C2SGate.LgSignupWar(player, fund, again)
    if Numbers(fund, again or 0) then League(player):RspSignupLgWar(fund, again or 0) end
end
function C2SGate.LgToWarMap(player) League(player):RspToWarMap() end
function C2SGate.LgSrhWarAgainst(player, level, x)
    if Numbers(level, x or 0) then League(player):RspSrhWarAgainstInfo(level, x or 0) end
end
function C2SGate.LgSrhWarRank(player, level)
    if Numbers(level) then League(player):RspSrhWarLgRank(level) end
end
function C2SGate.LgSrhWarSignup(player, start)
    if Numbers(start) then League(player):RspSrhWarLgSignup(start) end
end
function C2SGate.LgStartActive(player) League(player):RspStartActive() end
function C2SGate.LgToMap(player, league, area)
    if Strings(league) and Numbers(area or 0) then League(player):RspToLgMap(league, area or 0, 0) end
end
function C2SGate.LgToSelfMap(player, area)
    if Numbers(area or 0) then League(player):RspToSelfLgMap(area or 0) end
end
function C2SGate.LgToSelfHouse(player) League(player):RspToSelfHouse() end

-- Marriage: the engagement of the two members of a team, the answer to a proposal, the wedding
-- type chosen at the wedding NPC and the wedding's start, a guest's gift and the divorce.
function C2SGate.ReqEngage(player)
    player:GetMarriage():ReqEngage()
end

function C2SGate.ReqAcceptMarrage(player, accept)
    if Numbers(accept) then player:GetMarriage():ReqAcceptMarrage(accept) end
end

function C2SGate.RspSwitchWedType(player, kind)
    if Numbers(kind) then player:GetMarriageCooperate():RspSwitchWeddingType(kind) end
end

function C2SGate.ReqCloseWedding(player)
    player:GetMarriageCooperate():ReqCloseWeddingChoose(0)
end

function C2SGate.ReqStartWedding(player, kind)
    if Numbers(kind) then player:GetMarriage():ReqStartWedding(kind) end
end

function C2SGate.PushWedGift(player, itemId)
    if Numbers(itemId) then player:GetMarriage():PushItem(itemId) end
end

function C2SGate.PopWedGift(player, itemId)
    if Numbers(itemId) then player:GetMarriage():PopItem(itemId) end
end

function C2SGate.ClearWedGift(player)
    player:GetMarriage():ClearWeddingGift()
end

function C2SGate.RspSendGift(player, money, text)
    if type(text) == "string" and Numbers(money) then player:GetMarriage():RspSendGift(text, money) end
end

function C2SGate.ReqDivorce(player)
    player:GetMarriage():ReqDivorce()
end

function C2SGate.ReqCancelDivorce(player)
    player:GetMarriage():ReqCancelDivorce()
end

-- The house: a raise of a level kind 0..3, clearing its cooldown, the name and the signature.
function C2SGate.ReqHouseLvUp(player, kind)
    if Numbers(kind) then player:GetHouse():ReqLevelUp(kind) end
end

function C2SGate.ReqClearHouseCD(player)
    player:GetHouse():ReqClearCDTime()
end

function C2SGate.ReqChgHouseName(player, name)
    if type(name) == "string" then player:GetHouse():ReqChgName(name) end
end

function C2SGate.ReqChgHouseSign(player, text)
    if type(text) == "string" then player:GetHouse():ReqChgSignature(text) end
end

-- Questions to the game masters: write one (type 0..3), read a page, rate an answer.
function C2SGate.ReqCmtQue(player, kind, text)
    if Numbers(kind) and type(text) == "string" then player:GetGMAgent():ReqCmtQue(kind, text) end
end

function C2SGate.ReqGetQue(player, page)
    if Numbers(page) then player:GetGMAgent():ReqGetQue(page) end
end

function C2SGate.ReqAssess(player, questionId, assessment)
    if Numbers(questionId, assessment) then player:GetGMAgent():ReqAssess(questionId, assessment) end
end

-- Activity signup: a signup for an activity (a task id) with two parameters, replacing the
-- current one when replace is 1, on this server's center or across servers; and the quits.
local function ActSignup(player, remote, activity, param1, param2, replace)
    param1, param2, replace = param1 or 0, param2 or 0, replace or 0
    if not Numbers(activity, param1, param2, replace) then return end
    local signuper = player:GetSignuper()
    if remote then
        signuper:ReqRemoteSignup(activity, param1, param2, replace)
    else
        signuper:ReqSignup(activity, param1, param2, replace)
    end
end

function C2SGate.ActSignup(player, ...)
    ActSignup(player, false, ...)
end

function C2SGate.ActRemoteSignup(player, ...)
    ActSignup(player, true, ...)
end

function C2SGate.ActQuit(player)
    player:GetSignuper():ReqQuit()
end

function C2SGate.ActRemoteQuit(player)
    player:GetSignuper():ReqRemoteQuit()
end

-- The battle race: the requests of the player's battle race facet, numbers only; the facet
-- checks their ranges and the tournament's state.
local function BattleRace(request, count)
    return function(player, ...)
        local args = {...}
        if #args < count or not Numbers(unpack(args, 1, count)) then return end
        local race = player:GetBattleRace()
        race[request](race, unpack(args, 1, count))
    end
end

C2SGate.BRSignup = BattleRace("ReqSignupQulify", 0)
C2SGate.BRPlayerOp = BattleRace("ReqPlayerOp", 5)
C2SGate.BRWager = BattleRace("ReqWager", 5)
C2SGate.BRRecWAward = BattleRace("ReqReceiveWAward", 2)
C2SGate.BREnterWatch = BattleRace("ReqEnterWatch", 2)
C2SGate.BREnterMatch = BattleRace("ReqEnterMatch", 0)
C2SGate.BRDrawLots = BattleRace("ReqDrawLots", 1)
C2SGate.BRSrhQulifyRank = BattleRace("ReqSrhQulifyRank", 1)
C2SGate.BRSrhPlyOpRank = BattleRace("ReqSrhPlyOpRank", 0)
C2SGate.BRSrhFinalsAgainst = BattleRace("ReqSrhFinalsAgainst", 0)
C2SGate.BRSrhFinalsRaceInfo = BattleRace("ReqSrhFinalsRaceInfo", 2)
C2SGate.BROpenScoreShop = BattleRace("ReqOpenScoreShop", 0)
