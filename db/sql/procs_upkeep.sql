-- Upkeep steps of the game database, run by an operator or a scheduled job while the server
-- runs or between runs: roles marked deleted and resumed, expired mails, league member lists,
-- accounts of combined servers, a point table rebuilt from the roles, table statistics and
-- storage, and the version of these procedures. Every procedure sets @result.
DELIMITER //

-- Marks as deleted at most p_limit roles (oldest first) of level p_max_level or below that are
-- not online and were last saved (or created, when never saved) more than p_days days ago. A
-- marked role leaves the role list until ResumeDelRole; DeleteInvalidRole removes it for good.
-- @result the number of roles marked (none for p_days or p_limit below 1).
DROP PROCEDURE IF EXISTS `CheckDeadRoles`//
CREATE PROCEDURE `CheckDeadRoles`(IN p_days INT, IN p_max_level INT, IN p_limit INT)
BEGIN
  DECLARE v_now BIGINT DEFAULT UNIX_TIMESTAMP();
  SET @result = 0;
  IF p_days > 0 AND p_limit > 0 THEN
    UPDATE role_list l SET l.deleted_at = v_now
      WHERE l.deleted_at = 0
        AND EXISTS (SELECT 1 FROM role_base b WHERE b.role_name = l.role_name AND b.level <= p_max_level
                    AND GREATEST(b.save_time, b.create_time) < v_now - p_days * 86400)
        AND NOT EXISTS (SELECT 1 FROM role_online o WHERE o.role_name = l.role_name)
      ORDER BY l.seq LIMIT p_limit;
    SET @result = ROW_COUNT();
  END IF;
END//

-- Removes for good, with every record (DeleteRole), the roles of an account on a game that were
-- marked deleted at least p_days days ago. @result the number of roles removed.
DROP PROCEDURE IF EXISTS `DeleteInvalidRole`//
CREATE PROCEDURE `DeleteInvalidRole`(IN p_account BLOB, IN p_game INT, IN p_days INT)
BEGIN
  DECLARE v_done INT DEFAULT 0;
  DECLARE v_removed INT DEFAULT 0;
  DECLARE v_role VARBINARY(64);
  DECLARE v_roles CURSOR FOR
    SELECT role_name FROM role_list
      WHERE account = p_account AND game_id = p_game AND deleted_at > 0
        AND deleted_at <= CAST(UNIX_TIMESTAMP() AS SIGNED) - GREATEST(p_days, 0) * 86400;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;
  OPEN v_roles;
  each_role: LOOP
    FETCH v_roles INTO v_role;
    IF v_done = 1 THEN
      LEAVE each_role;
    END IF;
    CALL DeleteRole(v_role, 0);
    SET v_removed = v_removed + @result;
  END LOOP;
  CLOSE v_roles;
  SET @result = v_removed;
END//

-- Takes back the deletion mark of a role: it is listed again. @result 1 resumed; 0 when the
-- role is unknown or not marked.
DROP PROCEDURE IF EXISTS `ResumeDelRole`//
CREATE PROCEDURE `ResumeDelRole`(IN p_role BLOB)
BEGIN
  UPDATE role_list SET deleted_at = 0 WHERE role_name = p_role AND deleted_at > 0;
  SET @result = IF(ROW_COUNT() > 0, 1, 0);
END//

-- No role is online: after a server stopped without logging its players out, and at every
-- start (InitData).
DROP PROCEDURE IF EXISTS `ResetOnlineFlag`//
CREATE PROCEDURE `ResetOnlineFlag`()
BEGIN
  SET @result = -1;
  DELETE FROM role_online;
  SET @result = 0;
END//

-- Removes at most p_limit mails whose keep time has passed (the first expired first): no
-- reader shows them and they can no longer be returned. @result the number removed.
DROP PROCEDURE IF EXISTS `CheckMail`//
CREATE PROCEDURE `CheckMail`(IN p_limit INT)
BEGIN
  SET @result = 0;
  IF p_limit > 0 THEN
    DELETE FROM mail WHERE expires_at <= UNIX_TIMESTAMP() ORDER BY expires_at, id LIMIT p_limit;
    SET @result = ROW_COUNT();
  END IF;
END//

-- Mends the league member lists: members of a league that no longer exists or whose role was
-- removed leave it, lands held by no member of their league are taken back, and every league's
-- member count is counted again. @result the number of members removed.
DROP PROCEDURE IF EXISTS `CheckSocietyMem`//
CREATE PROCEDURE `CheckSocietyMem`()
BEGIN
  DECLARE v_removed INT DEFAULT 0;
  DELETE m FROM society_member m LEFT JOIN society s ON s.society_id = m.society_id
    WHERE s.society_id IS NULL OR NOT EXISTS (SELECT 1 FROM role_base b WHERE b.role_uuid = m.role_id);
  SET v_removed = ROW_COUNT();
  DELETE l FROM society_land l LEFT JOIN society_member m
    ON m.role_id = l.owner_id AND m.society_id = l.society_id
    WHERE m.role_id IS NULL;
  UPDATE society s SET mem_count = (SELECT COUNT(*) FROM society_member m WHERE m.society_id = s.society_id);
  SET @result = v_removed;
END//

-- Lists every role of an account name, on whichever game id it was created, under the account
-- id and game id of that name's latest login (two servers' databases combined into one).
-- Premium currency stays with its account id. @result the number of roles moved; -1 when the
-- name never logged in.
DROP PROCEDURE IF EXISTS `CombineAccount`//
CREATE PROCEDURE `CombineAccount`(IN p_account BLOB)
BEGIN
  DECLARE v_acc INT UNSIGNED DEFAULT NULL;
  DECLARE v_game INT UNSIGNED DEFAULT NULL;
  SET @result = -1;
  SELECT acc_id, game_id INTO v_acc, v_game FROM account WHERE name = p_account
    ORDER BY last_login DESC, acc_id LIMIT 1;
  IF v_acc IS NOT NULL THEN
    UPDATE role_list SET acc_id = v_acc, game_id = v_game
      WHERE account = p_account AND (acc_id <> v_acc OR game_id <> v_game);
    SET @result = ROW_COUNT();
  END IF;
END//

-- After the accounts of game id p_game were combined into another game id (CombineAccount):
-- removes the account records of p_game whose name has a record on another game id and that
-- list no role and hold no premium currency any more. @result the number removed.
DROP PROCEDURE IF EXISTS `ClearSvrCombineData`//
CREATE PROCEDURE `ClearSvrCombineData`(IN p_game INT)
BEGIN
  DELETE a FROM account a JOIN account o ON o.name = a.name AND o.game_id <> a.game_id
    WHERE a.game_id = p_game
      AND NOT EXISTS (SELECT 1 FROM role_list l WHERE l.acc_id = a.acc_id AND l.game_id = a.game_id)
      AND NOT EXISTS (SELECT 1 FROM account_cash c WHERE c.acc_id = a.acc_id AND c.balance > 0);
  SET @result = ROW_COUNT();
END//

-- Writes the points of point type p_point from the role records, one per role with a unique
-- id: value the level, value2 the experience (the source of a level ranking). Points of other
-- owners are kept. @result the number of roles written.
DROP PROCEDURE IF EXISTS `CreatePointTable`//
CREATE PROCEDURE `CreatePointTable`(IN p_point INT)
BEGIN
  SET @result = 0;
  INSERT INTO point_rank (point_type, owner_id, name, text3, text4, value, value2, profession, level)
    SELECT p_point, b.role_uuid, b.role_name, '', NULL, b.level, LEAST(b.exp, 9223372036854775807),
           LEAST(b.profession, 127), b.level
      FROM role_base b WHERE b.role_uuid <> ''
    ON DUPLICATE KEY UPDATE name = VALUES(name), value = VALUES(value), value2 = VALUES(value2),
      profession = VALUES(profession), level = VALUES(level);
  SELECT COUNT(*) INTO @result FROM role_base WHERE role_uuid <> '';
END//

-- The two table steps below as statements over every table of this database, each name
-- quoted; no argument reaches them.
DROP VIEW IF EXISTS `own_table_steps`//
CREATE VIEW `own_table_steps` AS
  SELECT CONCAT('ANALYZE TABLE ', names) AS analyze_all, CONCAT('OPTIMIZE TABLE ', names) AS optimize_all
    FROM (SELECT GROUP_CONCAT(CONCAT('`', REPLACE(TABLE_NAME, '`', '``'), '`') ORDER BY TABLE_NAME
                              SEPARATOR ', ') AS names
            FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE') t//

-- Refreshes the key statistics of every table of the database: one or more rows per table
-- (table, operation, message type, message). @result 0.
DROP PROCEDURE IF EXISTS `AnalyzeTables`//
CREATE PROCEDURE `AnalyzeTables`()
BEGIN
  DECLARE v_step LONGTEXT DEFAULT (SELECT analyze_all FROM own_table_steps);
  SET @result = -1;
  PREPARE step FROM v_step;
  EXECUTE step;
  DEALLOCATE PREPARE step;
  SET @result = 0;
END//

-- Rebuilds every table of the database to give back the room of removed rows, answering as
-- AnalyzeTables does. @result 0.
DROP PROCEDURE IF EXISTS `OptimizeTables`//
CREATE PROCEDURE `OptimizeTables`()
BEGIN
  DECLARE v_step LONGTEXT DEFAULT (SELECT optimize_all FROM own_table_steps);
  SET @result = -1;
  PREPARE step FROM v_step;
  EXECUTE step;
  DEALLOCATE PREPARE step;
  SET @result = 0;
END//

-- Records that the database runs with these procedures: version 1, raised with each change of
-- the schema. A database already at a later version keeps it. One row: the recorded version
-- and when it was written. @result 1 recorded, 0 when a later version was kept.
DROP PROCEDURE IF EXISTS `UpdateDBVersion`//
CREATE PROCEDURE `UpdateDBVersion`()
BEGIN
  DECLARE v_version INT UNSIGNED DEFAULT 1;
  SET @result = 0;
  IF IFNULL((SELECT version FROM db_version WHERE id = 1), 0) <= v_version THEN
    INSERT INTO db_version (id, version, updated_at) VALUES (1, v_version, UNIX_TIMESTAMP())
      ON DUPLICATE KEY UPDATE version = v_version, updated_at = UNIX_TIMESTAMP();
    SET @result = 1;
  END IF;
  SELECT version, updated_at FROM db_version WHERE id = 1;
END//

DELIMITER ;
