-- Battle race records of the game database: the rankings of the battles and the qualifying race,
-- the finalists, the flower and egg gifts, the wagers and a child server's kept charges. A writer
-- of one role's record sets @result 0 when written and 1 for a missing role id (nothing written);
-- a reader or a clear sets it to the rows it read or the ranked roles.
DELIMITER //

-- Creates or refreshes a role's record of a ranking kind (0 the qualifying race, 1 the cross-server
-- battle score, whose win count holds the score): name, profession, sex, level, server id and
-- combat value always take the given values; the win and loss counts take theirs for a new
-- record, and for an existing one unless p_keep is 1. Answers the record: role, name,
-- profession, level, server id, combat value, wins, losses.
DROP PROCEDURE IF EXISTS `SetBattleRace`//
CREATE PROCEDURE `SetBattleRace`(IN p_role BLOB, IN p_kind INT, IN p_name BLOB, IN p_prof TINYINT UNSIGNED,
                                 IN p_sex TINYINT UNSIGNED, IN p_level INT UNSIGNED, IN p_svr INT UNSIGNED,
                                 IN p_combat INT UNSIGNED, IN p_keep INT UNSIGNED, IN p_wins INT, IN p_losses INT)
BEGIN
  SET @result = -1;
  IF p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    INSERT INTO battle_race (role_uuid, kind, role_name, profession, sex, level, svr_id, combat_val,
                             win_times, lose_times)
      VALUES (p_role, p_kind, COALESCE(p_name, ''), p_prof, p_sex, p_level, p_svr, p_combat, p_wins, p_losses)
      ON DUPLICATE KEY UPDATE role_name = COALESCE(p_name, ''), profession = p_prof, sex = p_sex,
        level = p_level, svr_id = p_svr, combat_val = p_combat,
        win_times = IF(p_keep = 1, win_times, p_wins), lose_times = IF(p_keep = 1, lose_times, p_losses);
    SELECT role_uuid, role_name, profession, level, svr_id, combat_val, win_times, lose_times
      FROM battle_race WHERE role_uuid = p_role AND kind = p_kind;
    SET @result = 0;
  END IF;
END//


-- A role's record of a ranking kind, in the columns of SetBattleRace's answer; no row when none.
DROP PROCEDURE IF EXISTS `GetBattleRace`//
CREATE PROCEDURE `GetBattleRace`(IN p_role BLOB, IN p_kind INT)
BEGIN
  SET @result = -1;
  SELECT role_uuid, role_name, profession, level, svr_id, combat_val, win_times, lose_times
    FROM battle_race WHERE role_uuid = p_role AND kind = p_kind;
  SET @result = FOUND_ROWS();
END//

-- Adds to a role's win, resp. loss count of a kind (a new record starts at 0, no count falls
-- below 0) and answers name, server id, wins and losses.
DROP PROCEDURE IF EXISTS `ModifyBattleRaceWinTimes`//
CREATE PROCEDURE `ModifyBattleRaceWinTimes`(IN p_role BLOB, IN p_kind INT, IN p_delta INT)
BEGIN
  SET @result = -1;
  IF p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    INSERT INTO battle_race (role_uuid, kind, win_times) VALUES (p_role, p_kind, GREATEST(p_delta, 0))
      ON DUPLICATE KEY UPDATE win_times = GREATEST(win_times + p_delta, 0);
    SELECT role_name, svr_id, win_times, lose_times FROM battle_race WHERE role_uuid = p_role AND kind = p_kind;
    SET @result = 0;
  END IF;
END//

DROP PROCEDURE IF EXISTS `ModifyBattleRaceLoseTimes`//
CREATE PROCEDURE `ModifyBattleRaceLoseTimes`(IN p_role BLOB, IN p_kind INT, IN p_delta INT)
BEGIN
  SET @result = -1;
  IF p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    INSERT INTO battle_race (role_uuid, kind, lose_times) VALUES (p_role, p_kind, GREATEST(p_delta, 0))
      ON DUPLICATE KEY UPDATE lose_times = GREATEST(lose_times + p_delta, 0);
    SELECT role_name, svr_id, win_times, lose_times FROM battle_race WHERE role_uuid = p_role AND kind = p_kind;
    SET @result = 0;
  END IF;
END//

-- Stores a role's loss count of a kind.
DROP PROCEDURE IF EXISTS `SetBattleRaceLoseTimes`//
CREATE PROCEDURE `SetBattleRaceLoseTimes`(IN p_role BLOB, IN p_kind INT, IN p_value INT)
BEGIN
  SET @result = -1;
  IF p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    INSERT INTO battle_race (role_uuid, kind, lose_times) VALUES (p_role, p_kind, p_value)
      ON DUPLICATE KEY UPDATE lose_times = p_value;
    SET @result = 0;
  END IF;
END//

-- The number of ranked roles of a kind, in row 0, column 0 and in @result. The ranking is the
-- order of QueryBattleRaceRank, read live, so a refresh only counts it.
DROP PROCEDURE IF EXISTS `GetBattleRaceRankCnt`//
CREATE PROCEDURE `GetBattleRaceRankCnt`(IN p_kind INT)
BEGIN
  SET @result = -1;
  SELECT COUNT(*) INTO @result FROM battle_race WHERE kind = p_kind;
  SELECT @result;
END//

DROP PROCEDURE IF EXISTS `RefreshBattleRaceRank`//
CREATE PROCEDURE `RefreshBattleRaceRank`(IN p_kind INT)
BEGIN
  CALL GetBattleRaceRankCnt(p_kind);
END//

-- Forgets every record of a kind.
DROP PROCEDURE IF EXISTS `ClearBattleRaceRank`//
CREATE PROCEDURE `ClearBattleRaceRank`(IN p_kind INT)
BEGIN
  SET @result = -1;
  DELETE FROM battle_race WHERE kind = p_kind;
  SET @result = ROW_COUNT();
END//

-- A season's end: every record of a kind gets the win count p_wins and, unless p_losses is
-- negative, the loss count p_losses.
DROP PROCEDURE IF EXISTS `RecoverBattleRace`//
CREATE PROCEDURE `RecoverBattleRace`(IN p_kind INT, IN p_wins BIGINT, IN p_losses BIGINT)
BEGIN
  SET @result = -1;
  UPDATE battle_race SET win_times = p_wins, lose_times = IF(p_losses < 0, lose_times, p_losses)
    WHERE kind = p_kind;
  SET @result = ROW_COUNT();
END//

-- Refreshes the base data of every record of a role.
DROP PROCEDURE IF EXISTS `UpdateBattleBaseData`//
CREATE PROCEDURE `UpdateBattleBaseData`(IN p_role BLOB, IN p_name BLOB, IN p_prof TINYINT UNSIGNED,
                                        IN p_sex TINYINT UNSIGNED, IN p_level INT UNSIGNED, IN p_svr INT UNSIGNED,
                                        IN p_combat INT UNSIGNED)
BEGIN
  SET @result = -1;
  IF p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    UPDATE battle_race SET role_name = COALESCE(p_name, role_name), profession = p_prof, sex = p_sex,
      level = p_level, svr_id = p_svr, combat_val = p_combat WHERE role_uuid = p_role;
    UPDATE battle_race_op SET role_name = COALESCE(p_name, role_name), profession = p_prof, level = p_level,
      svr_id = p_svr WHERE role_uuid = p_role;
    SET @result = 0;
  END IF;
END//

-- Moves every record of a server id to another.
DROP PROCEDURE IF EXISTS `SetBattleSvrID`//
CREATE PROCEDURE `SetBattleSvrID`(IN p_old INT UNSIGNED, IN p_new INT UNSIGNED)
BEGIN
  SET @result = -1;
  UPDATE battle_race SET svr_id = p_new WHERE svr_id = p_old;
  UPDATE battle_race_op SET svr_id = p_new WHERE svr_id = p_old;
  SET @result = 0;
END//

-- The finalists: with p_new 1 the eight best of the qualifying ranking (kind 0, the order of
-- QueryBattleRaceRank, roles that raced) become the finalists first. One row per finalist in role
-- order: place, role, name, profession, sex, level, server id, combat value, the saved data.
DROP PROCEDURE IF EXISTS `LoadFinalsRoleData`//
CREATE PROCEDURE `LoadFinalsRoleData`(IN p_new TINYINT)
BEGIN
  SET @result = -1;
  IF p_new = 1 THEN
    START TRANSACTION;
    DELETE FROM battle_race_finals;
    INSERT INTO battle_race_finals (role_uuid, place)
      SELECT role_uuid, 0 FROM battle_race WHERE kind = 0 AND win_times + lose_times > 0
        ORDER BY win_times DESC, role_uuid LIMIT 8;
    COMMIT;
  END IF;
  SELECT f.place, f.role_uuid, COALESCE(r.role_name, ''), COALESCE(r.profession, 0), COALESCE(r.sex, 0),
         COALESCE(r.level, 0), COALESCE(r.svr_id, 0), COALESCE(r.combat_val, 0), f.finals_data
    FROM battle_race_finals f LEFT JOIN battle_race r ON r.role_uuid = f.role_uuid AND r.kind = 0
    ORDER BY f.role_uuid;
  SET @result = FOUND_ROWS();
END//

-- Forgets the finalists.
DROP PROCEDURE IF EXISTS `ClearBattleRaceFinals`//
CREATE PROCEDURE `ClearBattleRaceFinals`()
BEGIN
  SET @result = -1;
  DELETE FROM battle_race_finals;
  SET @result = ROW_COUNT();
END//

-- Stores a finalist's saved data; a role that is not a finalist stores nothing.
DROP PROCEDURE IF EXISTS `SetBattleRaceFinalsData`//
CREATE PROCEDURE `SetBattleRaceFinalsData`(IN p_role BLOB, IN p_data LONGBLOB)
BEGIN
  SET @result = -1;
  IF p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    UPDATE battle_race_finals SET finals_data = p_data WHERE role_uuid = p_role;
    SET @result = 0;
  END IF;
END//

-- A finalist's place and saved data; no row for a role that is not a finalist.
DROP PROCEDURE IF EXISTS `GetBattleRaceFinals`//
CREATE PROCEDURE `GetBattleRaceFinals`(IN p_role BLOB)
BEGIN
  SET @result = -1;
  SELECT place, finals_data FROM battle_race_finals WHERE role_uuid = p_role;
  SET @result = FOUND_ROWS();
END//

-- Records a flower (kind 0) or egg (kind 1) gift of p_count by a role.
DROP PROCEDURE IF EXISTS `SetBattleRaceOp`//
CREATE PROCEDURE `SetBattleRaceOp`(IN p_role BLOB, IN p_name BLOB, IN p_prof TINYINT UNSIGNED,
                                   IN p_level INT UNSIGNED, IN p_svr INT UNSIGNED, IN p_kind TINYINT UNSIGNED,
                                   IN p_count INT)
BEGIN
  SET @result = -1;
  IF p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    INSERT INTO battle_race_op (role_uuid, kind, role_name, profession, level, svr_id, op_count)
      VALUES (p_role, p_kind, COALESCE(p_name, ''), p_prof, p_level, p_svr, p_count)
      ON DUPLICATE KEY UPDATE role_name = COALESCE(p_name, ''), profession = p_prof, level = p_level,
        svr_id = p_svr, op_count = op_count + p_count;
    SET @result = 0;
  END IF;
END//

-- A page of the gift ranking of a kind: row 0 the asking role's own row (empty cells and rank 0
-- when null or not ranked), then the best p_count givers. Columns: role, name, profession, level,
-- server id, count, rank. @result the number of ranked roles.
DROP PROCEDURE IF EXISTS `QueryBattleRaceOpRank`//
CREATE PROCEDURE `QueryBattleRaceOpRank`(IN p_role BLOB, IN p_kind INT, IN p_count INT)
BEGIN
  DECLARE v_count INT DEFAULT LEAST(GREATEST(COALESCE(p_count, 0), 0), 1000);
  SET @result = -1;
  WITH ranked AS (
    SELECT role_uuid, role_name, profession, level, svr_id, op_count,
           ROW_NUMBER() OVER (ORDER BY op_count DESC, role_uuid) AS place
      FROM battle_race_op WHERE kind = p_kind)
  SELECT role_uuid, role_name, profession, level, svr_id, op_count, place
    FROM (
      SELECT 0 AS seq, me.role_uuid, COALESCE(r.role_name, '') AS role_name,
             COALESCE(r.profession, 0) AS profession, COALESCE(r.level, 0) AS level,
             COALESCE(r.svr_id, 0) AS svr_id, COALESCE(r.op_count, 0) AS op_count, COALESCE(r.place, 0) AS place
        FROM (SELECT p_role AS role_uuid) me LEFT JOIN ranked r ON r.role_uuid = me.role_uuid
      UNION ALL
      SELECT 1, role_uuid, role_name, profession, level, svr_id, op_count, place
        FROM ranked WHERE place <= v_count) page
    ORDER BY seq, place;
  SELECT COUNT(*) INTO @result FROM battle_race_op WHERE kind = p_kind;
END//

-- The gift ranking is read live; a refresh counts the ranked givers.
DROP PROCEDURE IF EXISTS `RefreshBattleRaceOpRank`//
CREATE PROCEDURE `RefreshBattleRaceOpRank`()
BEGIN
  SET @result = -1;
  SELECT COUNT(*) INTO @result FROM battle_race_op;
END//

DROP PROCEDURE IF EXISTS `ClearBattleRaceOpRank`//
CREATE PROCEDURE `ClearBattleRaceOpRank`()
BEGIN
  SET @result = -1;
  DELETE FROM battle_race_op;
  SET @result = ROW_COUNT();
END//

-- Adds a wager of a role on a side (group index) of a finals match in a currency.
DROP PROCEDURE IF EXISTS `SetBattleRaceWager`//
CREATE PROCEDURE `SetBattleRaceWager`(IN p_role BLOB, IN p_currency TINYINT UNSIGNED, IN p_amount INT,
                                      IN p_round TINYINT UNSIGNED, IN p_against TINYINT UNSIGNED,
                                      IN p_group INT UNSIGNED)
BEGIN
  SET @result = -1;
  IF p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    INSERT INTO battle_race_wager (role_uuid, round_idx, against_idx, currency, group_idx, amount)
      VALUES (p_role, p_round, p_against, p_currency, p_group, p_amount)
      ON DUPLICATE KEY UPDATE group_idx = p_group, amount = amount + p_amount;
    SET @result = 0;
  END IF;
END//

-- A role's wagers on a finals match: currency, amount, drawn flag, side.
DROP PROCEDURE IF EXISTS `GetBattleRaceWager`//
CREATE PROCEDURE `GetBattleRaceWager`(IN p_role BLOB, IN p_round TINYINT UNSIGNED, IN p_against TINYINT UNSIGNED)
BEGIN
  SET @result = -1;
  SELECT currency, amount, drawn, group_idx FROM battle_race_wager
    WHERE role_uuid = p_role AND round_idx = p_round AND against_idx = p_against ORDER BY currency;
  SET @result = FOUND_ROWS();
END//

-- Marks a role's wagers on a finals match as received.
DROP PROCEDURE IF EXISTS `DrawBattleRaceWager`//
CREATE PROCEDURE `DrawBattleRaceWager`(IN p_role BLOB, IN p_round TINYINT, IN p_against TINYINT)
BEGIN
  SET @result = -1;
  UPDATE battle_race_wager SET drawn = 1 WHERE role_uuid = p_role AND round_idx = p_round AND against_idx = p_against;
  SET @result = ROW_COUNT();
END//

DROP PROCEDURE IF EXISTS `ClearBattleRaceWager`//
CREATE PROCEDURE `ClearBattleRaceWager`()
BEGIN
  SET @result = -1;
  DELETE FROM battle_race_wager;
  SET @result = ROW_COUNT();
END//

-- A child server's kept charge of a ticket (see battle_race_paid); a ticket already kept keeps
-- its charge and sets @result 2. With an operation id the charge is the take's row in
-- battle_race_taken, taken out in the same step; when that row is gone (kept at a start, or given
-- back) nothing is kept and @result is 3. The ticket raises the child's ticket mark
-- (battle_race_paid_mark) in any case: it was handed out.
DROP PROCEDURE IF EXISTS `AddBattleRacePaid`//
CREATE PROCEDURE `AddBattleRacePaid`(IN p_ticket INT UNSIGNED, IN p_role BLOB, IN p_name BLOB, IN p_kind INT,
                                     IN p_amount INT, IN p_bound INT, IN p_op BLOB)
BEGIN
  DECLARE v_taken INT DEFAULT 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = -1;
  INSERT INTO battle_race_paid_mark (id, ticket) VALUES (1, p_ticket)
    ON DUPLICATE KEY UPDATE ticket = GREATEST(ticket, VALUES(ticket));
  IF p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    START TRANSACTION;
    INSERT IGNORE INTO battle_race_paid (ticket, role_uuid, role_name, kind, amount, bound)
      VALUES (p_ticket, p_role, COALESCE(p_name, ''), p_kind, p_amount, p_bound);
    IF ROW_COUNT() = 0 THEN
      COMMIT;
      SET @result = 2;
    ELSE
      IF COALESCE(p_op, '') <> '' THEN
        DELETE FROM battle_race_taken WHERE op_id = p_op;
        SET v_taken = ROW_COUNT();
      END IF;
      IF v_taken = 0 THEN
        ROLLBACK;
        SET @result = 3;
      ELSE
        COMMIT;
        SET @result = 0;
      END IF;
    END IF;
  END IF;
END//

-- Drops the kept charge of a settled ticket; @result the rows dropped (0 or 1).
DROP PROCEDURE IF EXISTS `DelBattleRacePaid`//
CREATE PROCEDURE `DelBattleRacePaid`(IN p_ticket INT UNSIGNED)
BEGIN
  SET @result = -1;
  DELETE FROM battle_race_paid WHERE ticket = p_ticket;
  SET @result = ROW_COUNT();
END//

-- Gives back the kept charge of a ticket (with an operation id: the take's row in
-- battle_race_taken instead): its row becomes the command stored for the role, which runs at the
-- role's next login (or at once, loaded for a role online), in one step, so that a restart
-- neither loses nor repeats it. @result 1 moved, 0 no charge kept (settled before), -1 an error
-- (nothing changed).
DROP PROCEDURE IF EXISTS `SettleBattleRacePaid`//
CREATE PROCEDURE `SettleBattleRacePaid`(IN p_ticket INT UNSIGNED, IN p_name BLOB, IN p_command BLOB,
                                        IN p_op BLOB)
BEGIN
  DECLARE v_moved INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = -1; END;
  SET @result = -1;
  START TRANSACTION;
  IF COALESCE(p_op, '') <> '' THEN
    DELETE FROM battle_race_taken WHERE op_id = p_op;
    SET v_moved = ROW_COUNT();
  ELSE
    DELETE FROM battle_race_paid WHERE ticket = p_ticket;
    SET v_moved = ROW_COUNT();
  END IF;
  IF v_moved = 1 THEN
    INSERT INTO role_gm_cmd (role_name, command) VALUES (p_name, p_command);
    SET @result = 1;
  ELSE
    SET @result = 0;
  END IF;
  COMMIT;
END//

-- Every kept charge, by ticket: ticket, role, name, money kind, amount, bound part. @result the
-- rows.
DROP PROCEDURE IF EXISTS `LoadBattleRacePaid`//
CREATE PROCEDURE `LoadBattleRacePaid`()
BEGIN
  SET @result = -1;
  SELECT ticket, role_uuid, role_name, kind, amount, bound FROM battle_race_paid ORDER BY ticket;
  SET @result = FOUND_ROWS();
END//

-- The child's ticket mark: one row, the highest ticket handed out (0 before the first). Read at
-- the child's start: first every take left in battle_race_taken becomes a kept charge of its
-- money kind under a ticket after the mark, which it raises. @result 1.
DROP PROCEDURE IF EXISTS `LoadBattleRacePaidMark`//
CREATE PROCEDURE `LoadBattleRacePaidMark`()
BEGIN
  DECLARE v_mark INT UNSIGNED DEFAULT 0;
  DECLARE v_done INT DEFAULT 0;
  DECLARE v_op VARBINARY(64);
  DECLARE v_role VARBINARY(64);
  DECLARE v_name VARBINARY(64);
  DECLARE v_kind INT;
  DECLARE v_amount INT;
  DECLARE v_bound INT;
  DECLARE v_taken CURSOR FOR
    SELECT op_id, role_uuid, role_name, kind, amount, bound FROM battle_race_taken ORDER BY op_id;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = -1;
  START TRANSACTION;
  SELECT COALESCE(MAX(ticket), 0) INTO v_mark FROM battle_race_paid_mark;
  OPEN v_taken;
  adopt: LOOP
    FETCH v_taken INTO v_op, v_role, v_name, v_kind, v_amount, v_bound;
    IF v_done = 1 THEN
      LEAVE adopt;
    END IF;
    -- A row the live step took out meanwhile is its own.
    DELETE FROM battle_race_taken WHERE op_id = v_op;
    IF ROW_COUNT() = 1 THEN
      SET v_mark = v_mark + 1;
      INSERT INTO battle_race_paid (ticket, role_uuid, role_name, kind, amount, bound)
        VALUES (v_mark, v_role, v_name, v_kind, v_amount, v_bound);
    END IF;
  END LOOP;
  CLOSE v_taken;
  INSERT INTO battle_race_paid_mark (id, ticket) VALUES (1, v_mark)
    ON DUPLICATE KEY UPDATE ticket = GREATEST(ticket, VALUES(ticket));
  COMMIT;
  SELECT v_mark;
  SET @result = 1;
END//

-- A war server's record of a child's ticket (see battle_race_ticket), added or replaced; a
-- state other than 1..3 or ticket 0 is not recorded and sets @result 1.
DROP PROCEDURE IF EXISTS `AddBattleRaceTicket`//
CREATE PROCEDURE `AddBattleRaceTicket`(IN p_svr INT UNSIGNED, IN p_ticket INT UNSIGNED,
                                       IN p_state TINYINT UNSIGNED, IN p_at INT UNSIGNED)
BEGIN
  SET @result = -1;
  IF p_ticket = 0 OR p_state NOT BETWEEN 1 AND 3 THEN
    SET @result = 1;
  ELSE
    INSERT INTO battle_race_ticket (svr_id, ticket, state, touched_at) VALUES (p_svr, p_ticket, p_state, p_at)
      ON DUPLICATE KEY UPDATE state = VALUES(state), touched_at = VALUES(touched_at);
    SET @result = 0;
  END IF;
END//

-- Drops the ticket records last touched at or before a moment; @result the rows dropped.
DROP PROCEDURE IF EXISTS `DelBattleRaceTicket`//
CREATE PROCEDURE `DelBattleRaceTicket`(IN p_before INT UNSIGNED)
BEGIN
  SET @result = -1;
  DELETE FROM battle_race_ticket WHERE touched_at <= p_before;
  SET @result = ROW_COUNT();
END//

-- Every ticket record: child server id, ticket, state, last touched. @result the rows.
DROP PROCEDURE IF EXISTS `LoadBattleRaceTicket`//
CREATE PROCEDURE `LoadBattleRaceTicket`()
BEGIN
  SET @result = -1;
  SELECT svr_id, ticket, state, touched_at FROM battle_race_ticket ORDER BY svr_id, ticket;
  SET @result = FOUND_ROWS();
END//

DELIMITER ;
