-- Procedures of the game database with their bodies; the others are generated and refuse the call.
-- Every procedure sets @result (0 on success unless stated).
DELIMITER //

-- Named binary record of a role: one result set with the record in column 0 of its one row,
-- or no row when the role never saved that record (a new role: the reader takes it as an
-- empty record). @result 1 once the record was read, found or not; 0 when the read failed.
DROP PROCEDURE IF EXISTS `GetRoleData`//
CREATE PROCEDURE `GetRoleData`(IN p_role BLOB, IN p_name BLOB)
BEGIN
  SET @result = 0;
  SELECT data FROM role_data WHERE role_name = p_role AND data_name = p_name;
  SET @result = 1;
END//

-- Stores (or replaces) a named binary record of a role; a NULL record stores an empty one.
DROP PROCEDURE IF EXISTS `SetRoleData`//
CREATE PROCEDURE `SetRoleData`(IN p_role BLOB, IN p_name BLOB, IN p_data LONGBLOB)
BEGIN
  SET @result = -1;
  INSERT INTO role_data (role_name, data_name, data) VALUES (p_role, p_name, IFNULL(p_data, ''))
    ON DUPLICATE KEY UPDATE data = IFNULL(p_data, '');
  SET @result = 0;
END//

DROP PROCEDURE IF EXISTS `Online`//
CREATE PROCEDURE `Online`(IN p_role BLOB)
BEGIN
  SET @result = -1;
  INSERT IGNORE INTO role_online (role_name) VALUES (p_role);
  SET @result = 0;
END//

DROP PROCEDURE IF EXISTS `Offline`//
CREATE PROCEDURE `Offline`(IN p_role BLOB)
BEGIN
  SET @result = -1;
  DELETE FROM role_online WHERE role_name = p_role;
  SET @result = 0;
END//

-- Called once by the center at start-up: no role is online before the server runs.
DROP PROCEDURE IF EXISTS `InitData`//
CREATE PROCEDURE `InitData`()
BEGIN
  SET @result = -1;
  DELETE FROM role_online;
  SET @result = 0;
END//

-- One client packet of a watched player: role, account, address, its first two bytes and the
-- whole packet.
DROP PROCEDURE IF EXISTS `RecordProtocol`//
CREATE PROCEDURE `RecordProtocol`(IN p_role BLOB, IN p_account BLOB, IN p_ip INT UNSIGNED,
                                  IN p_family INT UNSIGNED, IN p_sub INT UNSIGNED,
                                  IN p_packet LONGBLOB)
BEGIN
  SET @result = -1;
  INSERT INTO protocol_record (role_name, account, ip, family, sub, packet)
    VALUES (IFNULL(p_role, ''), IFNULL(p_account, ''), p_ip, p_family, p_sub, IFNULL(p_packet, ''));
  SET @result = 0;
END//

-- One notable action of a watched player: the role's unique id, the kind and its text.
DROP PROCEDURE IF EXISTS `RecordPlayerAction`//
CREATE PROCEDURE `RecordPlayerAction`(IN p_uuid BLOB, IN p_kind INT, IN p_text BLOB)
BEGIN
  SET @result = -1;
  INSERT INTO player_action (role_uuid, kind, text) VALUES (IFNULL(p_uuid, ''), p_kind, p_text);
  SET @result = 0;
END//

DELIMITER ;
