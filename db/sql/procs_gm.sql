-- The game-master procedures of the game database: the server's opening moment, global command
-- texts, and chat and login bans. A ban's time is its length in seconds from now; 0 lifts it.
-- Every writer sets @result 1 once done.
DELIMITER //

-- The opening moment: the moment of the first call, kept from then on. One row (Unix seconds).
DROP PROCEDURE IF EXISTS `GetSvrOpenDate`//
CREATE PROCEDURE `GetSvrOpenDate`()
BEGIN
  SET @result = 0;
  INSERT IGNORE INTO server_open (id, open_time) VALUES (1, UNIX_TIMESTAMP());
  SELECT open_time FROM server_open WHERE id = 1;
  SET @result = 1;
END//

-- Stores (or replaces) global command p_id with its flag.
DROP PROCEDURE IF EXISTS `SetGlobalGMCmd`//
CREATE PROCEDURE `SetGlobalGMCmd`(IN p_id INT, IN p_command BLOB, IN p_flag INT UNSIGNED)
BEGIN
  SET @result = 0;
  INSERT INTO global_gm_cmd (id, command, flag) VALUES (p_id, IFNULL(p_command, ''), p_flag)
    ON DUPLICATE KEY UPDATE command = IFNULL(p_command, ''), flag = p_flag;
  SET @result = 1;
END//

-- Global command p_id: one row with its text, none when there is none. @result the row count.
DROP PROCEDURE IF EXISTS `GetGlobalGMCmd`//
CREATE PROCEDURE `GetGlobalGMCmd`(IN p_id INT)
BEGIN
  SET @result = 0;
  SELECT command FROM global_gm_cmd WHERE id = p_id;
  SELECT COUNT(*) INTO @result FROM global_gm_cmd WHERE id = p_id;
END//

DROP PROCEDURE IF EXISTS `DeleteGlobalGMCmd`//
CREATE PROCEDURE `DeleteGlobalGMCmd`(IN p_id INT)
BEGIN
  DELETE FROM global_gm_cmd WHERE id = p_id;
  SET @result = 1;
END//

-- The role may not chat for p_time seconds.
DROP PROCEDURE IF EXISTS `NoChat`//
CREATE PROCEDURE `NoChat`(IN p_role BLOB, IN p_time INT UNSIGNED)
BEGIN
  SET @result = 0;
  IF p_time = 0 THEN
    DELETE FROM role_no_chat WHERE role_name = p_role;
  ELSE
    INSERT INTO role_no_chat (role_name, until) VALUES (p_role, UNIX_TIMESTAMP() + p_time)
      ON DUPLICATE KEY UPDATE until = UNIX_TIMESTAMP() + p_time;
  END IF;
  SET @result = 1;
END//

-- The role may not enter the game for p_time seconds: its role list entry shows it locked.
-- @result 1 when the role exists, else 0.
DROP PROCEDURE IF EXISTS `NoLogin`//
CREATE PROCEDURE `NoLogin`(IN p_role BLOB, IN p_time INT UNSIGNED)
BEGIN
  UPDATE role_list SET frozen = IF(p_time = 0, 0, UNIX_TIMESTAMP() + p_time) WHERE role_name = p_role;
  SET @result = ROW_COUNT() > 0;
END//
