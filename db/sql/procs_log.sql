-- Procedures of the log database (also present in the game database, which the wrappers reach).
-- Every procedure sets @result: 0 when the row was written.
DELIMITER //

DROP PROCEDURE IF EXISTS `WriteLog`//
CREATE PROCEDURE `WriteLog`(IN p_event INT, IN p_a BLOB, IN p_b BLOB, IN p_c BLOB, IN p_text BLOB,
                            IN p_amount BIGINT, IN p_value INT, IN p_extra INT UNSIGNED)
BEGIN
  SET @result = -1;
  INSERT INTO game_log (event, object_a, object_b, object_c, text, amount, value, extra)
    VALUES (p_event, p_a, p_b, p_c, p_text, p_amount, p_value, p_extra);
  SET @result = 0;
END//

DROP PROCEDURE IF EXISTS `WriteLogStat`//
CREATE PROCEDURE `WriteLogStat`(IN p_kind INT, IN p_name BLOB, IN p_int1 INT, IN p_int2 INT,
                                IN p_int3 INT, IN p_int4 INT, IN p_long1 BIGINT, IN p_long2 BIGINT,
                                IN p_long3 BIGINT, IN p_long4 BIGINT, IN p_data LONGBLOB)
BEGIN
  SET @result = -1;
  INSERT INTO stat_log (kind, name, num1, num2, num3, num4, big1, big2, big3, big4, data)
    VALUES (p_kind, p_name, p_int1, p_int2, p_int3, p_int4, p_long1, p_long2, p_long3, p_long4, p_data);
  SET @result = 0;
END//

DROP PROCEDURE IF EXISTS `WriteSystemLog`//
CREATE PROCEDURE `WriteSystemLog`(IN p_event INT, IN p_text LONGBLOB)
BEGIN
  SET @result = -1;
  INSERT INTO system_log (event, text) VALUES (p_event, p_text);
  SET @result = 0;
END//

-- An error line of a database job (an operator's step or a scheduled one) among the system
-- messages, under event -1, apart from the events the server's logger writes.
DROP PROCEDURE IF EXISTS `LogError`//
CREATE PROCEDURE `LogError`(IN p_text BLOB)
BEGIN
  CALL WriteSystemLog(-1, IFNULL(p_text, ''));
END//

-- A role left a running battle: the map's unique id and the role's.
DROP PROCEDURE IF EXISTS `LogPlayerBattleQuit`//
CREATE PROCEDURE `LogPlayerBattleQuit`(IN p_map VARCHAR(50), IN p_role VARCHAR(50))
BEGIN
  SET @result = -1;
  INSERT INTO battle_quit_log (map_uuid, role_uuid) VALUES (p_map, p_role);
  SET @result = 0;
END//

-- A room chat line: room, the sender's role and account, a note and the text.
DROP PROCEDURE IF EXISTS `LogChat`//
CREATE PROCEDURE `LogChat`(IN p_room INT, IN p_role BLOB, IN p_account BLOB, IN p_note BLOB, IN p_text BLOB)
BEGIN
  SET @result = -1;
  INSERT INTO chat_log (room, role_name, account, note, text)
    VALUES (p_room, IFNULL(p_role, ''), IFNULL(p_account, ''), IFNULL(p_note, ''), IFNULL(p_text, ''));
  SET @result = 0;
END//

DELIMITER ;
