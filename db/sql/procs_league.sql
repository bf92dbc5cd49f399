-- The league procedures of the game database: the league row read by id or by name, its
-- deletion with everything the league owns, one writer per saved value, and the member,
-- former-member and history reads and writes of the league's caches. Every writer sets
-- @result 1 when the league exists, else 0.
DELIMITER //

-- The league row of 35 columns, by id when p_id is given, else by name; no row for an unknown
-- league. @result 1 when found, 0 when not.
DROP PROCEDURE IF EXISTS `LoadSociety`//
CREATE PROCEDURE `LoadSociety`(IN p_id BLOB, IN p_name BLOB)
BEGIN
  DECLARE v_id VARBINARY(64) DEFAULT NULL;
  SET @result = 0;
  IF p_id IS NOT NULL AND p_id <> '' THEN
    SELECT society_id INTO v_id FROM society WHERE society_id = p_id;
  ELSE
    SELECT society_id INTO v_id FROM society WHERE name = p_name;
  END IF;
  SELECT society_id, name, level, state, leader_id, leader_name, mem_count, max_mem_count, bulletin,
    declaration, position_name, position_power, gold, coffers_lv, shop_lv, house_lv, store_lv, college_lv,
    data, recycle_time, prosperity, popularity, cur_progress, cur_build, resource, reserved, unreg_time,
    land_used_a, land_used_b, land_used_c, leader_prof, create_time, war_limit, war_sign_money, arms_goods
    FROM society WHERE society_id = v_id;
  IF v_id IS NOT NULL THEN SET @result = 1; END IF;
END//

-- Deletes a league with its members, former members, history, offline operations and lands.
-- One row first: the platform group id, the game id and the group's owner id. @result 1 once
-- deleted, 0 for an unknown league.
DROP PROCEDURE IF EXISTS `DeleteSociety`//
CREATE PROCEDURE `DeleteSociety`(IN p_id BLOB)
BEGIN
  SET @result = 0;
  SELECT group_id, game_id, group_owner FROM society WHERE society_id = p_id;
  DELETE FROM society WHERE society_id = p_id;
  IF ROW_COUNT() > 0 THEN
    DELETE FROM society_member WHERE society_id = p_id;
    DELETE FROM society_quit_member WHERE society_id = p_id;
    DELETE FROM society_course WHERE society_id = p_id;
    DELETE FROM society_offline_op WHERE society_id = p_id;
    DELETE FROM society_land WHERE society_id = p_id;
    SET @result = 1;
  END IF;
END//

DROP PROCEDURE IF EXISTS `SetSocietyLevel`//
CREATE PROCEDURE `SetSocietyLevel`(IN p_id BLOB, IN p_level INT)
BEGIN
  UPDATE society SET level = p_level WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyGold`//
CREATE PROCEDURE `SetSocietyGold`(IN p_id BLOB, IN p_gold INT UNSIGNED)
BEGIN
  UPDATE society SET gold = p_gold WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

-- Adds p_amount (negative: takes) to a league's gold, never below 0 and, unless p_limit is
-- negative, never above p_limit. @result 1 when the league exists.
DROP PROCEDURE IF EXISTS `ModifySocietyGold`//
CREATE PROCEDURE `ModifySocietyGold`(IN p_id BLOB, IN p_amount INT, IN p_limit INT)
BEGIN
  UPDATE society
     SET gold = IF(p_limit < 0, GREATEST(CAST(gold AS SIGNED) + p_amount, 0),
                   LEAST(GREATEST(CAST(gold AS SIGNED) + p_amount, 0), GREATEST(CAST(gold AS SIGNED), p_limit)))
   WHERE society_id = p_id;
  SET @result = IF(EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

-- A premium store into a league's funds, taken whole or not at all, once per store id p_store:
-- the funds may reach the limit of the league's coffers level (p_limits: the limits of levels 1,
-- 2, ... as decimal numbers separated by commas; a level outside them holds nothing) and never
-- pass 2147483647. p_amount is what the store adds to the funds; p_acc, p_name and p_ib the
-- account, role and premium units it was taken from. The first step commits the store's row
-- (society_gold_store, pending) on its own, so that the store outlives a lost answer and a
-- restart; the second adds to the funds and marks the row stored in one transaction. A call of
-- an id being stored waits for it. @result 1 when stored, 3 for an id stored before, 4 for an
-- id given back before, 2 when refused, 0 for an unknown league, -1 on an error; but for 1 the
-- funds do not change. Rows settled more than 30 days ago are dropped afterwards.
DROP PROCEDURE IF EXISTS `StoreSocietyGold`//
CREATE PROCEDURE `StoreSocietyGold`(IN p_id BLOB, IN p_amount INT, IN p_limits BLOB, IN p_store BLOB,
                                    IN p_acc INT UNSIGNED, IN p_name BLOB, IN p_ib INT)
proc: BEGIN
  DECLARE v_state INT DEFAULT NULL;
  DECLARE v_gold BIGINT DEFAULT NULL;
  DECLARE v_level INT DEFAULT 0;
  DECLARE v_levels INT DEFAULT 0;
  DECLARE v_limit BIGINT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = -1; END;
  SET @result = -1;
  IF p_store IS NULL OR p_store = '' THEN
    SET @result = 2;
    LEAVE proc;
  END IF;
  START TRANSACTION;
  INSERT IGNORE INTO society_gold_store (store_id, society_id, acc_id, role_name, amount, added, state, stored_at)
    VALUES (p_store, p_id, p_acc, COALESCE(p_name, ''), p_ib, p_amount, 0, NOW());
  COMMIT;
  START TRANSACTION;
  SELECT state INTO v_state FROM society_gold_store WHERE store_id = p_store FOR UPDATE;
  IF v_state <> 0 THEN
    ROLLBACK;
    SET @result = IF(v_state = 2, 4, 3);
    LEAVE proc;
  END IF;
  SELECT gold, coffers_lv INTO v_gold, v_level FROM society WHERE society_id = p_id FOR UPDATE;
  IF v_gold IS NULL THEN
    ROLLBACK;
    SET @result = 0;
    LEAVE proc;
  END IF;
  IF p_limits IS NOT NULL AND p_limits <> '' THEN
    SET v_levels = LENGTH(p_limits) - LENGTH(REPLACE(p_limits, ',', '')) + 1;
  END IF;
  IF v_level >= 1 AND v_level <= v_levels THEN
    SET v_limit = LEAST(CAST(SUBSTRING_INDEX(SUBSTRING_INDEX(p_limits, ',', v_level), ',', -1) AS SIGNED),
                        2147483647);
  END IF;
  IF p_amount < 0 OR v_gold + p_amount > v_limit THEN
    ROLLBACK;
    SET @result = 2;
    LEAVE proc;
  END IF;
  UPDATE society SET gold = v_gold + p_amount WHERE society_id = p_id;
  UPDATE society_gold_store SET state = 1 WHERE store_id = p_store;
  COMMIT;
  SET @result = 1;
  -- Old settled rows go after the commit, apart from the store: a failure here leaves the answer.
  BEGIN
    DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN END;
    DELETE FROM society_gold_store WHERE settled_at < NOW() - INTERVAL 30 DAY;
  END;
END//

-- The center's outcome of a premium store (see StoreSocietyGold), settled once. With p_give_back
-- 0 the center has the answer that the store is in the funds: the row is marked settled; @result
-- 1, or 2 when the row holds no stored store (nothing changes). With p_give_back 1 the store was
-- not taken: in one transaction the premium units of its row go back to its account and the row
-- is marked given back and settled, so a give-back asked again gives nothing more; a store whose
-- first step never ran (no row) gets its row from p_id, p_acc, p_name and p_ib first. @result 1
-- given back, 3 given back already, 2 the store is in the funds (nothing given), 0 given back to
-- an account that never logged in (nothing added). -1 on an error: nothing changes.
DROP PROCEDURE IF EXISTS `SettleSocietyGold`//
CREATE PROCEDURE `SettleSocietyGold`(IN p_store BLOB, IN p_give_back INT, IN p_id BLOB, IN p_acc INT UNSIGNED,
                                     IN p_name BLOB, IN p_ib INT)
proc: BEGIN
  DECLARE v_state INT DEFAULT NULL;
  DECLARE v_acc INT UNSIGNED DEFAULT 0;
  DECLARE v_ib INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = -1; END;
  SET @result = -1;
  START TRANSACTION;
  IF p_give_back <> 0 THEN
    INSERT IGNORE INTO society_gold_store (store_id, society_id, acc_id, role_name, amount, added, state, stored_at)
      VALUES (p_store, COALESCE(p_id, ''), p_acc, COALESCE(p_name, ''), p_ib, 0, 0, NOW());
  END IF;
  SELECT state, acc_id, amount INTO v_state, v_acc, v_ib FROM society_gold_store WHERE store_id = p_store FOR UPDATE;
  IF p_give_back = 0 THEN
    IF v_state = 1 THEN
      UPDATE society_gold_store SET settled_at = COALESCE(settled_at, NOW()) WHERE store_id = p_store;
      SET @result = 1;
    ELSE
      SET @result = 2;
    END IF;
  ELSEIF v_state = 0 THEN
    SET @result = AccGiveIB(v_acc, GREATEST(v_ib, 0));
    UPDATE society_gold_store SET state = 2, settled_at = NOW() WHERE store_id = p_store;
  ELSE
    SET @result = IF(v_state = 2, 3, 2);
  END IF;
  COMMIT;
END//

-- The premium stores of this server's center (ids beginning with p_prefix) whose outcome it has
-- not settled: store id, league, account, role, premium units, funds added. @result the rows.
DROP PROCEDURE IF EXISTS `LoadSocietyGoldStores`//
CREATE PROCEDURE `LoadSocietyGoldStores`(IN p_prefix BLOB)
BEGIN
  SET @result = -1;
  SELECT store_id, society_id, acc_id, role_name, amount, added FROM society_gold_store
    WHERE settled_at IS NULL AND state <> 2 AND LEFT(store_id, LENGTH(p_prefix)) = p_prefix
    ORDER BY stored_at, store_id;
  SET @result = FOUND_ROWS();
END//

DROP PROCEDURE IF EXISTS `SetSocietyResource`//
CREATE PROCEDURE `SetSocietyResource`(IN p_id BLOB, IN p_resource INT UNSIGNED)
BEGIN
  UPDATE society SET resource = p_resource WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyProsperity`//
CREATE PROCEDURE `SetSocietyProsperity`(IN p_id BLOB, IN p_prosperity INT, IN p_popularity INT)
BEGIN
  UPDATE society SET prosperity = p_prosperity, popularity = p_popularity WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyCurBuild`//
CREATE PROCEDURE `SetSocietyCurBuild`(IN p_id BLOB, IN p_build INT)
BEGIN
  UPDATE society SET cur_build = p_build WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyCurProgress`//
CREATE PROCEDURE `SetSocietyCurProgress`(IN p_id BLOB, IN p_progress INT)
BEGIN
  UPDATE society SET cur_progress = p_progress WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyBuildLv`//
CREATE PROCEDURE `SetSocietyBuildLv`(IN p_id BLOB, IN p_lv1 INT, IN p_lv2 INT, IN p_lv3 INT, IN p_lv4 INT, IN p_lv5 INT)
BEGIN
  UPDATE society SET coffers_lv = p_lv1, shop_lv = p_lv2, house_lv = p_lv3, store_lv = p_lv4, college_lv = p_lv5 WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyWarSignMoney`//
CREATE PROCEDURE `SetSocietyWarSignMoney`(IN p_id BLOB, IN p_money INT UNSIGNED)
BEGIN
  UPDATE society SET war_sign_money = p_money WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyArmsGoods`//
CREATE PROCEDURE `SetSocietyArmsGoods`(IN p_id BLOB, IN p_goods INT)
BEGIN
  UPDATE society SET arms_goods = p_goods WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyData`//
CREATE PROCEDURE `SetSocietyData`(IN p_id BLOB, IN p_data BLOB)
BEGIN
  UPDATE society SET data = p_data WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyDeclaration`//
CREATE PROCEDURE `SetSocietyDeclaration`(IN p_id BLOB, IN p_text BLOB)
BEGIN
  UPDATE society SET declaration = p_text WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyBulletin`//
CREATE PROCEDURE `SetSocietyBulletin`(IN p_id BLOB, IN p_text BLOB)
BEGIN
  UPDATE society SET bulletin = p_text WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyPositionName`//
CREATE PROCEDURE `SetSocietyPositionName`(IN p_id BLOB, IN p_names BLOB)
BEGIN
  UPDATE society SET position_name = p_names WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyPositionPower`//
CREATE PROCEDURE `SetSocietyPositionPower`(IN p_id BLOB, IN p_powers BLOB)
BEGIN
  UPDATE society SET position_power = p_powers WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyWarLimitData`//
CREATE PROCEDURE `SetSocietyWarLimitData`(IN p_id BLOB, IN p_limits BLOB)
BEGIN
  UPDATE society SET war_limit = p_limits WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyRecycleTime`//
CREATE PROCEDURE `SetSocietyRecycleTime`(IN p_id BLOB, IN p_time INT)
BEGIN
  UPDATE society SET recycle_time = p_time & 0xFFFFFFFF WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyUnRegTime`//
CREATE PROCEDURE `SetSocietyUnRegTime`(IN p_id BLOB, IN p_time INT UNSIGNED)
BEGIN
  UPDATE society SET unreg_time = p_time WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyRate`//
CREATE PROCEDURE `SetSocietyRate`(IN p_id BLOB, IN p_rate0 INT, IN p_unused1 INT, IN p_gold INT UNSIGNED, IN p_rate1 INT, IN p_rate2 INT, IN p_rate3 INT, IN p_unused6 INT, IN p_unused7 INT, IN p_unused8 INT, IN p_unused9 INT)
BEGIN
  UPDATE society SET rate0 = p_rate0, gold = p_gold, rate1 = p_rate1, rate2 = p_rate2, rate3 = p_rate3 WHERE society_id = p_id;
  SET @result = IF(ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

-- The members of a league, one row each: name, level, profession, position, role id, online
-- flag, offline time (the role's last save), the 15 statistics, the week and month stamps, the
-- current and total contribution, the house land id and area. The four filters are not used
-- (the league asks with -1). @result 1 when the league exists, else 0.
DROP PROCEDURE IF EXISTS `QuerySocietyMem`//
CREATE PROCEDURE `QuerySocietyMem`(IN p_id BLOB, IN p_f1 INT, IN p_f2 INT, IN p_f3 INT, IN p_f4 INT)
BEGIN
  SET @result = IF(EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
  SELECT m.role_name, COALESCE(r.level, 0), COALESCE(r.profession, 0), m.position, m.role_id,
    IF(o.role_name IS NULL, 0, 1), COALESCE(r.save_time, 0), m.stat0, m.stat1, m.stat2, m.stat3, m.stat4, m.stat5, m.stat6, m.stat7, m.stat8, m.stat9, m.stat10, m.stat11, m.stat12, m.stat13, m.stat14,
    m.week_stamp, m.month_stamp, m.cur_contribute, m.total_contribute, m.land_id, m.land_area
    FROM society_member m
    LEFT JOIN role_base r ON r.role_name = m.role_name
    LEFT JOIN role_online o ON o.role_name = m.role_name
    WHERE m.society_id = p_id ORDER BY m.join_time, m.role_name;
END//

-- The newest p_count lines of a league's former members (kind 0) or history (kind 1), newest
-- first: id, league id, kind, time, name, level, profession, 0, the reason or text. @result 1.
DROP PROCEDURE IF EXISTS `QuerySocietyOpInfo`//
CREATE PROCEDURE `QuerySocietyOpInfo`(IN p_id BLOB, IN p_kind TINYINT, IN p_count INT)
BEGIN
  SET @result = 1;
  IF p_kind = 0 THEN
    SELECT id, society_id, 0, quit_time, role_name, level, profession, 0, reason
      FROM society_quit_member WHERE society_id = p_id
      ORDER BY quit_time DESC, id DESC LIMIT p_count;
  ELSE
    SELECT id, society_id, 1, at_time, role_name, 0, 0, kind, data
      FROM society_course WHERE society_id = p_id
      ORDER BY at_time DESC, id DESC LIMIT p_count;
  END IF;
END//

-- Adds a former member (kind 0: name, level, profession, time, reason) or a history line
-- (kind 1: time, name, text; p_param its history kind) of a league. @result 1 once written,
-- 0 for an unknown league or kind.
DROP PROCEDURE IF EXISTS `AddSocietyOpInfo`//
CREATE PROCEDURE `AddSocietyOpInfo`(IN p_id BLOB, IN p_unused BLOB, IN p_kind TINYINT UNSIGNED,
  IN p_time INT UNSIGNED, IN p_name BLOB, IN p_level INT, IN p_prof INT UNSIGNED, IN p_param INT,
  IN p_data BLOB)
BEGIN
  SET @result = 0;
  IF EXISTS (SELECT 1 FROM society WHERE society_id = p_id) THEN
    IF p_kind = 0 THEN
      INSERT INTO society_quit_member (society_id, role_name, level, profession, quit_time, reason)
        VALUES (p_id, COALESCE(p_name, ''), p_level, p_prof, p_time, COALESCE(LEFT(p_data, 32), ''));
      SET @result = 1;
    ELSEIF p_kind = 1 THEN
      INSERT INTO society_course (society_id, kind, at_time, data, role_name)
        VALUES (p_id, p_param, p_time, p_data, COALESCE(p_name, ''));
      SET @result = 1;
    END IF;
  END IF;
END//

-- A role's member row: name, level, profession, position, role id, online flag, offline time,
-- the 15 statistics, the week and month stamps, the current and total contribution, the league
-- id, the prayers left and their stamp, the house land id and area, 0, the join time. No row
-- for a role in no league. @result 1.
DROP PROCEDURE IF EXISTS `LoadSocietyMem`//
CREATE PROCEDURE `LoadSocietyMem`(IN p_role BLOB)
BEGIN
  SET @result = 1;
  SELECT m.role_name, COALESCE(r.level, 0), COALESCE(r.profession, 0), m.position, m.role_id,
    IF(o.role_name IS NULL, 0, 1), COALESCE(r.save_time, 0), m.stat0, m.stat1, m.stat2, m.stat3, m.stat4, m.stat5, m.stat6, m.stat7, m.stat8, m.stat9, m.stat10, m.stat11, m.stat12, m.stat13, m.stat14,
    m.week_stamp, m.month_stamp, m.cur_contribute, m.total_contribute, m.society_id, m.pray_cnt,
    m.pray_stamp, m.land_id, m.land_area, 0, m.join_time
    FROM society_member m
    LEFT JOIN role_base r ON r.role_name = m.role_name
    LEFT JOIN role_online o ON o.role_name = m.role_name
    WHERE m.role_id = p_role;
END//

-- The member value writers: each finds the member row by role id and league id; @result 1
-- when it exists, else 0.

-- One statistic kind's week, month and all-time values of a member (kind k at stat 3k..3k+2);
-- 1 when the member exists, else 0. The body of the five statistic writers.
DROP FUNCTION IF EXISTS `SocietyMemStatOf`//
CREATE FUNCTION `SocietyMemStatOf`(p_role BLOB, p_id BLOB, p_kind INT, p_week INT UNSIGNED,
  p_month INT UNSIGNED, p_all INT UNSIGNED) RETURNS TINYINT MODIFIES SQL DATA
BEGIN
  UPDATE society_member SET
    stat0 = IF(p_kind = 0, p_week, stat0), stat1 = IF(p_kind = 0, p_month, stat1), stat2 = IF(p_kind = 0, p_all, stat2),
    stat3 = IF(p_kind = 1, p_week, stat3), stat4 = IF(p_kind = 1, p_month, stat4), stat5 = IF(p_kind = 1, p_all, stat5),
    stat6 = IF(p_kind = 2, p_week, stat6), stat7 = IF(p_kind = 2, p_month, stat7), stat8 = IF(p_kind = 2, p_all, stat8),
    stat9 = IF(p_kind = 3, p_week, stat9), stat10 = IF(p_kind = 3, p_month, stat10), stat11 = IF(p_kind = 3, p_all, stat11),
    stat12 = IF(p_kind = 4, p_week, stat12), stat13 = IF(p_kind = 4, p_month, stat13), stat14 = IF(p_kind = 4, p_all, stat14)
    WHERE role_id = p_role AND society_id = p_id;
  RETURN IF(EXISTS (SELECT 1 FROM society_member WHERE role_id = p_role AND society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyMemBuildCnt`//
CREATE PROCEDURE `SetSocietyMemBuildCnt`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB, IN p_week INT UNSIGNED, IN p_month INT UNSIGNED, IN p_all INT UNSIGNED)
  SET @result = SocietyMemStatOf(p_role, p_id, 0, p_week, p_month, p_all)//

DROP PROCEDURE IF EXISTS `SetSocietyMemProtectCnt`//
CREATE PROCEDURE `SetSocietyMemProtectCnt`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB, IN p_week INT UNSIGNED, IN p_month INT UNSIGNED, IN p_all INT UNSIGNED)
  SET @result = SocietyMemStatOf(p_role, p_id, 1, p_week, p_month, p_all)//

DROP PROCEDURE IF EXISTS `SetSocietyMemStoreGold`//
CREATE PROCEDURE `SetSocietyMemStoreGold`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB, IN p_week INT UNSIGNED, IN p_month INT UNSIGNED, IN p_all INT UNSIGNED)
  SET @result = SocietyMemStatOf(p_role, p_id, 2, p_week, p_month, p_all)//

DROP PROCEDURE IF EXISTS `SetSocietyMemStoreIB`//
CREATE PROCEDURE `SetSocietyMemStoreIB`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB, IN p_week INT UNSIGNED, IN p_month INT UNSIGNED, IN p_all INT UNSIGNED)
  SET @result = SocietyMemStatOf(p_role, p_id, 3, p_week, p_month, p_all)//

DROP PROCEDURE IF EXISTS `SetSocietyMemRaceCnt`//
CREATE PROCEDURE `SetSocietyMemRaceCnt`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB, IN p_week INT UNSIGNED, IN p_month INT UNSIGNED, IN p_all INT UNSIGNED)
  SET @result = SocietyMemStatOf(p_role, p_id, 4, p_week, p_month, p_all)//

DROP PROCEDURE IF EXISTS `SetSocietyMemWeekTimestamp`//
CREATE PROCEDURE `SetSocietyMemWeekTimestamp`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB, IN p_time INT)
BEGIN
  UPDATE society_member SET week_stamp = p_time WHERE role_id = p_role AND society_id = p_id;
  SET @result = IF(EXISTS (SELECT 1 FROM society_member WHERE role_id = p_role AND society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyMemMonthTimestamp`//
CREATE PROCEDURE `SetSocietyMemMonthTimestamp`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB, IN p_time INT)
BEGIN
  UPDATE society_member SET month_stamp = p_time WHERE role_id = p_role AND society_id = p_id;
  SET @result = IF(EXISTS (SELECT 1 FROM society_member WHERE role_id = p_role AND society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyMemContribute`//
CREATE PROCEDURE `SetSocietyMemContribute`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB, IN p_cur INT,
  IN p_total INT UNSIGNED)
BEGIN
  UPDATE society_member SET cur_contribute = GREATEST(p_cur, 0), total_contribute = p_total
    WHERE role_id = p_role AND society_id = p_id;
  SET @result = IF(EXISTS (SELECT 1 FROM society_member WHERE role_id = p_role AND society_id = p_id), 1, 0);
END//

DROP PROCEDURE IF EXISTS `SetSocietyMemPrayInfo`//
CREATE PROCEDURE `SetSocietyMemPrayInfo`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB, IN p_count INT,
  IN p_stamp INT)
BEGIN
  UPDATE society_member SET pray_cnt = p_count, pray_stamp = p_stamp WHERE role_id = p_role AND society_id = p_id;
  SET @result = IF(EXISTS (SELECT 1 FROM society_member WHERE role_id = p_role AND society_id = p_id), 1, 0);
END//

-- A league's state (0 being founded, 1 usable, 2 being deleted). @result 1 when it exists.
DROP PROCEDURE IF EXISTS `SetSocietyState`//
CREATE PROCEDURE `SetSocietyState`(IN p_id BLOB, IN p_state TINYINT)
BEGIN
  UPDATE society SET state = p_state WHERE society_id = p_id;
  SET @result = IF(EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
END//

-- A member's position, the member found by role id or, when it is empty, by name. @result 1
-- once set, 0 for no such member of the league.
DROP PROCEDURE IF EXISTS `SetSocietyMemPosition`//
CREATE PROCEDURE `SetSocietyMemPosition`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB, IN p_position INT,
  IN p_operator BLOB, IN p_kind INT)
BEGIN
  SET @result = 0;
  IF p_role IS NOT NULL AND p_role <> '' THEN
    UPDATE society_member SET position = p_position WHERE role_id = p_role AND society_id = p_id;
  ELSE
    UPDATE society_member SET position = p_position WHERE role_name = p_name AND society_id = p_id;
  END IF;
  IF ROW_COUNT() > 0 OR EXISTS (SELECT 1 FROM society_member WHERE society_id = p_id AND
      ((p_role IS NOT NULL AND p_role <> '' AND role_id = p_role) OR
       ((p_role IS NULL OR p_role = '') AND role_name = p_name))) THEN
    SET @result = 1;
  END IF;
END//

-- A member leaves (kind 0, by role id, or by name without one: a game master's removal) or is
-- removed by the operator (kind 1, by name; the
-- operator must rank above the member). One row: the member's house land count, its area and
-- the owner's role id; the land is given back. @result 1 once removed, 0 for no such member,
-- 2 for an operator who does not rank above the member.
DROP PROCEDURE IF EXISTS `RmvSocietyMem`//
CREATE PROCEDURE `RmvSocietyMem`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB, IN p_operator BLOB, IN p_kind INT)
BEGIN
  DECLARE v_role VARBINARY(64) DEFAULT NULL;
  DECLARE v_pos INT DEFAULT 4;
  DECLARE v_op INT DEFAULT NULL;
  DECLARE v_lands INT DEFAULT 0;
  DECLARE v_area INT DEFAULT 0;
  SET @result = 0;
  IF p_kind = 0 AND COALESCE(p_role, '') <> '' THEN
    SELECT role_id, position INTO v_role, v_pos FROM society_member WHERE role_id = p_role AND society_id = p_id;
  ELSEIF p_kind = 0 THEN
    SELECT role_id, position INTO v_role, v_pos FROM society_member WHERE role_name = p_name AND society_id = p_id;
  ELSE
    SELECT role_id, position INTO v_role, v_pos FROM society_member WHERE role_name = p_name AND society_id = p_id;
    SELECT position INTO v_op FROM society_member WHERE role_id = p_operator AND society_id = p_id;
  END IF;
  IF v_role IS NOT NULL THEN
    IF p_kind <> 0 AND (v_op IS NULL OR v_op >= v_pos) THEN
      SET @result = 2;
    ELSE
      SELECT COUNT(*), COALESCE(MIN(area), 0) INTO v_lands, v_area FROM society_land
        WHERE society_id = p_id AND owner_id = v_role;
      DELETE FROM society_land WHERE society_id = p_id AND owner_id = v_role;
      DELETE FROM society_member WHERE role_id = v_role AND society_id = p_id;
      UPDATE society SET mem_count = GREATEST(mem_count - 1, 0) WHERE society_id = p_id;
      SET @result = 1;
      SELECT v_lands, v_area, v_role;
    END IF;
  END IF;
END//

-- The leader (p_leader) hands the league to the member named p_target and takes p_position.
-- One row: the new leader's name, role id, the platform group id, the game id, the group's
-- owner id, the new leader's profession and account, the old leader's name, the group's owner
-- id again and the new leader's name. @result 1 once handed over, 0 for an unknown
-- league, 2 when p_leader is not its leader, 3 for no such member, 4 for the leader himself.
DROP PROCEDURE IF EXISTS `TransferSocietyLeader`//
CREATE PROCEDURE `TransferSocietyLeader`(IN p_id BLOB, IN p_leader BLOB, IN p_position INT, IN p_target BLOB)
BEGIN
  DECLARE v_leader VARBINARY(64) DEFAULT NULL;
  DECLARE v_role VARBINARY(64) DEFAULT NULL;
  SET @result = 0;
  SELECT leader_id INTO v_leader FROM society WHERE society_id = p_id;
  SELECT role_id INTO v_role FROM society_member WHERE role_name = p_target AND society_id = p_id;
  IF v_leader IS NULL THEN
    SET @result = 0;
  ELSEIF v_leader <> p_leader THEN
    SET @result = 2;
  ELSEIF v_role IS NULL THEN
    SET @result = 3;
  ELSEIF v_role = p_leader THEN
    SET @result = 4;
  ELSE
    UPDATE society_member SET position = p_position WHERE role_id = p_leader AND society_id = p_id;
    UPDATE society_member SET position = 0 WHERE role_id = v_role AND society_id = p_id;
    UPDATE society SET leader_id = v_role, leader_name = p_target,
      leader_prof = COALESCE((SELECT profession FROM role_base WHERE role_name = p_target), leader_prof)
      WHERE society_id = p_id;
    SET @result = 1;
    SELECT s.leader_name, s.leader_id, s.group_id, s.game_id, s.group_owner, s.leader_prof,
      COALESCE(r.account, ''), COALESCE(o.role_name, ''), s.group_owner, p_target
      FROM society s
      LEFT JOIN role_base o ON o.role_uuid = p_leader
      LEFT JOIN role_base r ON r.role_name = p_target
      WHERE s.society_id = p_id;
  END IF;
END//

-- Takes back the house land of the member named p_name (or of role p_role). One row: the land
-- count, its area and the owner's role id. @result 1 once taken back, 2 for no such member,
-- 3 for a member without land.
DROP PROCEDURE IF EXISTS `RecoverLand`//
CREATE PROCEDURE `RecoverLand`(IN p_role BLOB, IN p_name BLOB, IN p_id BLOB)
BEGIN
  DECLARE v_role VARBINARY(64) DEFAULT NULL;
  DECLARE v_lands INT DEFAULT 0;
  DECLARE v_area INT DEFAULT 0;
  SET @result = 2;
  SELECT role_id INTO v_role FROM society_member WHERE society_id = p_id AND
    ((p_role IS NOT NULL AND p_role <> '' AND role_id = p_role) OR ((p_role IS NULL OR p_role = '') AND role_name = p_name));
  IF v_role IS NOT NULL THEN
    SELECT COUNT(*), COALESCE(MIN(area), 0) INTO v_lands, v_area FROM society_land
      WHERE society_id = p_id AND owner_id = v_role;
    IF v_lands = 0 THEN
      SET @result = 3;
    ELSE
      DELETE FROM society_land WHERE society_id = p_id AND owner_id = v_role;
      UPDATE society_member SET land_id = 0, land_area = 0 WHERE role_id = v_role AND society_id = p_id;
      SET @result = 1;
      SELECT v_lands, v_area, v_role;
    END IF;
  END IF;
END//

-- Founds a league in state 0 (being founded) with its founder at position 0. One row: the new
-- league's id. @result 1 once founded, 2 when the founder already belongs to a league, 3 when
-- the name is taken, 0 for an empty name or id.
DROP PROCEDURE IF EXISTS `CreateSociety`//
CREATE PROCEDURE `CreateSociety`(IN p_id BLOB, IN p_name BLOB, IN p_level INT, IN p_system TINYINT,
  IN p_role BLOB, IN p_role_name BLOB, IN p_max_mem INT, IN p_bulletin LONGBLOB, IN p_declaration LONGBLOB,
  IN p_pos_names LONGBLOB, IN p_pos_powers LONGBLOB, IN p_gold INT UNSIGNED, IN p_coffers INT, IN p_shop INT,
  IN p_house INT, IN p_store INT, IN p_college INT, IN p_data LONGBLOB, IN p_recycle INT, IN p_prosperity INT,
  IN p_popularity INT, IN p_progress INT, IN p_build INT, IN p_resource INT, IN p_cur INT,
  IN p_total INT UNSIGNED, IN p_pray INT, IN p_now INT, IN p_group INT UNSIGNED)
BEGIN
  SET @result = 0;
  IF p_id IS NULL OR p_id = '' OR p_name IS NULL OR p_name = '' THEN
    SET @result = 0;
  ELSEIF EXISTS (SELECT 1 FROM society_member WHERE role_id = p_role) THEN
    SET @result = 2;
  ELSEIF EXISTS (SELECT 1 FROM society WHERE name = p_name) THEN
    SET @result = 3;
  ELSE
    INSERT INTO society (society_id, name, level, state, leader_id, leader_name, mem_count, max_mem_count,
      bulletin, declaration, position_name, position_power, gold, coffers_lv, shop_lv, house_lv, store_lv,
      college_lv, data, recycle_time, prosperity, popularity, cur_progress, cur_build, resource, leader_prof,
      create_time, group_id)
      VALUES (p_id, p_name, p_level, 0, p_role, p_role_name, 1, p_max_mem, p_bulletin, p_declaration,
      p_pos_names, p_pos_powers, p_gold, p_coffers, p_shop, p_house, p_store, p_college, p_data,
      GREATEST(p_recycle, 0), p_prosperity, p_popularity, p_progress, p_build, GREATEST(p_resource, 0),
      COALESCE((SELECT profession FROM role_base WHERE role_name = p_role_name), -1), GREATEST(p_now, 0),
      p_group);
    INSERT INTO society_member (society_id, role_id, role_name, position, cur_contribute, total_contribute,
      join_time, pray_cnt, pray_stamp)
      VALUES (p_id, p_role, p_role_name, 0, GREATEST(p_cur, 0), p_total, GREATEST(p_now, 0), p_pray, GREATEST(p_now, 0));
    SET @result = 1;
    SELECT p_id;
  END IF;
END//

-- A role joins the league named p_name at p_position. A role still supporting another league's
-- founding leaves it first. One row: the league's id and the id of the league it left (empty
-- when none). @result 1 once joined, 0 for an unknown league, 2 for an unknown role, 4 when
-- the role is in a usable league or founds one, 5 when the league is full.
DROP PROCEDURE IF EXISTS `AddSocietyMem`//
CREATE PROCEDURE `AddSocietyMem`(IN p_role BLOB, IN p_name BLOB, IN p_position INT, IN p_cur INT,
  IN p_total INT UNSIGNED, IN p_pray INT, IN p_now INT)
BEGIN
  DECLARE v_id VARBINARY(64) DEFAULT NULL;
  DECLARE v_count INT DEFAULT 0;
  DECLARE v_max INT DEFAULT 0;
  DECLARE v_role_name VARBINARY(64) DEFAULT NULL;
  DECLARE v_old VARBINARY(64) DEFAULT NULL;
  DECLARE v_old_pos INT DEFAULT 4;
  DECLARE v_old_state INT DEFAULT 1;
  SET @result = 0;
  SELECT society_id, mem_count, max_mem_count INTO v_id, v_count, v_max FROM society WHERE name = p_name;
  SELECT role_name INTO v_role_name FROM role_base WHERE role_uuid = p_role LIMIT 1;
  SELECT m.society_id, m.position, s.state INTO v_old, v_old_pos, v_old_state
    FROM society_member m JOIN society s ON s.society_id = m.society_id WHERE m.role_id = p_role;
  IF v_id IS NULL THEN
    SET @result = 0;
  ELSEIF v_role_name IS NULL THEN
    SET @result = 2;
  ELSEIF v_old IS NOT NULL AND (v_old_state <> 0 OR v_old_pos = 0 OR v_old = v_id) THEN
    SET @result = 4;
  ELSEIF v_max > 0 AND v_count >= v_max THEN
    SET @result = 5;
  ELSE
    IF v_old IS NOT NULL THEN
      DELETE FROM society_member WHERE role_id = p_role;
      UPDATE society SET mem_count = GREATEST(mem_count - 1, 0) WHERE society_id = v_old;
    END IF;
    INSERT INTO society_member (society_id, role_id, role_name, position, cur_contribute, total_contribute,
      join_time, pray_cnt, pray_stamp)
      VALUES (v_id, p_role, v_role_name, p_position, GREATEST(p_cur, 0), p_total, GREATEST(p_now, 0), p_pray,
      GREATEST(p_now, 0));
    UPDATE society SET mem_count = mem_count + 1 WHERE society_id = v_id;
    SET @result = 1;
    SELECT v_id, COALESCE(v_old, '');
  END IF;
END//

-- Gives the member p_role the house land p_land of area p_area, taking back the land he held.
-- One row: the count and area of the land he held, the new land id and area. @result 1 once
-- given, 2 for a land outside areas 0..2 and ids 1..50, 3 for no such member, 4 for a land
-- another member holds, 5 for the land he holds already.
DROP PROCEDURE IF EXISTS `AssignLand`//
CREATE PROCEDURE `AssignLand`(IN p_role BLOB, IN p_id BLOB, IN p_land INT, IN p_area INT)
BEGIN
  DECLARE v_owner VARBINARY(64) DEFAULT NULL;
  DECLARE v_lands INT DEFAULT 0;
  DECLARE v_area INT DEFAULT 0;
  SET @result = 0;
  SELECT owner_id INTO v_owner FROM society_land WHERE society_id = p_id AND area = p_area AND land_id = p_land;
  IF p_area < 0 OR p_area > 2 OR p_land < 1 OR p_land > 50 THEN
    SET @result = 2;
  ELSEIF NOT EXISTS (SELECT 1 FROM society_member WHERE role_id = p_role AND society_id = p_id) THEN
    SET @result = 3;
  ELSEIF v_owner IS NOT NULL AND v_owner <> p_role THEN
    SET @result = 4;
  ELSEIF v_owner IS NOT NULL THEN
    SET @result = 5;
  ELSE
    SELECT COUNT(*), COALESCE(MIN(area), 0) INTO v_lands, v_area FROM society_land
      WHERE society_id = p_id AND owner_id = p_role;
    DELETE FROM society_land WHERE owner_id = p_role;
    INSERT INTO society_land (society_id, area, land_id, owner_id) VALUES (p_id, p_area, p_land, p_role);
    UPDATE society_member SET land_id = p_land, land_area = p_area WHERE role_id = p_role AND society_id = p_id;
    SET @result = 1;
    SELECT v_lands, v_area, p_land, p_area;
  END IF;
END//

-- Stores an operation of the role p_role for the league named p_name (kind 2 an application to
-- join, 3 for a house land, 5 a war award, 6 for the leadership). One row: the operation id,
-- its time and the league's id. @result 1 once stored, 0 for an unknown league, 4 when the role
-- already waits on one of that kind with the league.
DROP PROCEDURE IF EXISTS `AddSocietyOfflineOp`//
CREATE PROCEDURE `AddSocietyOfflineOp`(IN p_role BLOB, IN p_name BLOB, IN p_kind INT, IN p_keep INT,
  IN p_data LONGBLOB, IN p_max_receiver INT, IN p_max_sender INT)
BEGIN
  DECLARE v_id VARBINARY(64) DEFAULT NULL;
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  SET @result = 0;
  SELECT society_id INTO v_id FROM society WHERE name = p_name;
  IF v_id IS NULL THEN
    SET @result = 0;
  ELSEIF COALESCE(p_role, '') <> '' AND EXISTS (SELECT 1 FROM society_offline_op
      WHERE society_id = v_id AND sender = p_role AND kind = p_kind) THEN
    SET @result = 4;
  ELSE
    INSERT INTO society_offline_op (society_id, sender, kind, param, data, sent_at)
      VALUES (v_id, COALESCE(p_role, ''), p_kind, COALESCE(p_keep, 0), p_data, v_now);
    SET @result = 1;
    SELECT LAST_INSERT_ID(), v_now, v_id;
  END IF;
END//

-- Deletes stored league operations of a kind: the one of id p_op (of the league p_id when it is
-- given), or with p_op -1 all of the league p_id or all of the sender p_role. @result the
-- number deleted.
DROP PROCEDURE IF EXISTS `DeleteOfflineOp`//
CREATE PROCEDURE `DeleteOfflineOp`(IN p_op INT, IN p_role BLOB, IN p_id BLOB, IN p_kind INT)
BEGIN
  IF p_op >= 0 THEN
    DELETE FROM society_offline_op WHERE id = p_op AND kind = p_kind AND (p_id IS NULL OR society_id = p_id);
  ELSEIF p_id IS NOT NULL AND p_id <> '' THEN
    DELETE FROM society_offline_op WHERE society_id = p_id AND kind = p_kind;
  ELSEIF p_role IS NOT NULL AND p_role <> '' THEN
    DELETE FROM society_offline_op WHERE sender = p_role AND kind = p_kind;
  END IF;
  SET @result = ROW_COUNT();
END//

-- The member limit of league p_id (0: no limit, as AddSocietyMem reads it). @result 1 set;
-- 0 for an unknown league or a negative limit.
DROP PROCEDURE IF EXISTS `SetSocietyMaxMemCount`//
CREATE PROCEDURE `SetSocietyMaxMemCount`(IN p_id BLOB, IN p_max INT)
BEGIN
  SET @result = 0;
  IF p_max >= 0 THEN
    UPDATE society SET max_mem_count = p_max WHERE society_id = p_id;
    SET @result = IF(EXISTS (SELECT 1 FROM society WHERE society_id = p_id), 1, 0);
  END IF;
END//

-- Counts the members of league p_id again into its member count; one row with the count.
DROP PROCEDURE IF EXISTS `UpdateSocietyCurrMem`//
CREATE PROCEDURE `UpdateSocietyCurrMem`(IN p_id BLOB)
BEGIN
  SET @result = 0;
  IF EXISTS (SELECT 1 FROM society WHERE society_id = p_id) THEN
    UPDATE society SET mem_count = (SELECT COUNT(*) FROM society_member WHERE society_id = p_id)
      WHERE society_id = p_id;
    SELECT mem_count FROM society WHERE society_id = p_id;
    SET @result = 1;
  END IF;
END//

-- Takes back the house lands of league p_id held by p_role (a role's unique id), or every land
-- of the league for an empty p_role; the holders keep no land. One row: the number of lands
-- taken back.
DROP PROCEDURE IF EXISTS `TakebackLand`//
CREATE PROCEDURE `TakebackLand`(IN p_id BLOB, IN p_role BLOB)
BEGIN
  DECLARE v_all INT DEFAULT IF(p_role IS NULL OR p_role = '', 1, 0);
  SET @result = 0;
  IF EXISTS (SELECT 1 FROM society WHERE society_id = p_id) THEN
    DELETE FROM society_land WHERE society_id = p_id AND (v_all = 1 OR owner_id = p_role);
    SELECT ROW_COUNT();
    UPDATE society_member SET land_id = 0, land_area = 0
      WHERE society_id = p_id AND (v_all = 1 OR role_id = p_role);
    SET @result = 1;
  END IF;
END//

DELIMITER ;
