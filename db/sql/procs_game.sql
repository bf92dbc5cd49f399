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

-- Stores (or replaces) the record of a persistent actor.
DROP PROCEDURE IF EXISTS `SaveNpc`//
CREATE PROCEDURE `SaveNpc`(IN p_uuid BLOB, IN p_master_uuid BLOB, IN p_master_name BLOB,
                           IN p_template INT UNSIGNED, IN p_life INT UNSIGNED, IN p_mana INT UNSIGNED,
                           IN p_level INT UNSIGNED, IN p_status LONGBLOB, IN p_extra LONGBLOB,
                           IN p_birth INT UNSIGNED, IN p_name BLOB, IN p_desc LONGBLOB, IN p_value LONGBLOB)
BEGIN
  SET @result = -1;
  INSERT INTO npc_saved (uuid, master_uuid, master_name, template_id, life, mana, level, status, extra,
                         birth, name, description, value)
    VALUES (p_uuid, IFNULL(p_master_uuid, ''), IFNULL(p_master_name, ''), p_template, p_life, p_mana,
            p_level, p_status, p_extra, p_birth, IFNULL(p_name, ''), p_desc, p_value)
    ON DUPLICATE KEY UPDATE master_uuid = VALUES(master_uuid), master_name = VALUES(master_name),
      template_id = VALUES(template_id), life = VALUES(life), mana = VALUES(mana), level = VALUES(level),
      status = VALUES(status), extra = VALUES(extra), birth = VALUES(birth), name = VALUES(name),
      description = VALUES(description), value = VALUES(value);
  SET @result = 0;
END//

-- Forgets a persistent actor: its record and where it stood.
DROP PROCEDURE IF EXISTS `DeleteNpc`//
CREATE PROCEDURE `DeleteNpc`(IN p_uuid BLOB)
BEGIN
  SET @result = -1;
  DELETE FROM npc_saved WHERE uuid = p_uuid;
  DELETE FROM npc_map_relation WHERE uuid = p_uuid;
  SET @result = 0;
END//

-- Records (or moves) where a persistent actor stands.
DROP PROCEDURE IF EXISTS `AddNpcMapRelation`//
CREATE PROCEDURE `AddNpcMapRelation`(IN p_uuid BLOB, IN p_map INT, IN p_instance INT, IN p_x INT, IN p_y INT,
                                     IN p_z INT)
BEGIN
  SET @result = -1;
  INSERT INTO npc_map_relation (uuid, map_template, instance, x, y, z)
    VALUES (p_uuid, p_map, p_instance, p_x, p_y, p_z)
    ON DUPLICATE KEY UPDATE map_template = p_map, instance = p_instance, x = p_x, y = p_y, z = p_z;
  SET @result = 0;
END//

DROP PROCEDURE IF EXISTS `RmvNpcMapRelation`//
CREATE PROCEDURE `RmvNpcMapRelation`(IN p_uuid BLOB)
BEGIN
  SET @result = -1;
  DELETE FROM npc_map_relation WHERE uuid = p_uuid;
  SET @result = 0;
END//

-- The saved actors of a map template, one row each (record, then x, y, z): of one actor when
-- p_uuid is not NULL, of one instance when p_instance is not -1.
DROP PROCEDURE IF EXISTS `QueryNpcMapRelation`//
CREATE PROCEDURE `QueryNpcMapRelation`(IN p_uuid BLOB, IN p_map INT, IN p_instance INT)
BEGIN
  SET @result = -1;
  SELECT s.uuid, s.master_uuid, s.master_name, s.template_id, s.life, s.mana, s.level, s.status, s.extra,
         s.birth, s.name, s.description, s.value, r.x, r.y, r.z
    FROM npc_saved s JOIN npc_map_relation r ON r.uuid = s.uuid
    WHERE r.map_template = p_map AND (p_uuid IS NULL OR s.uuid = p_uuid)
      AND (p_instance = -1 OR r.instance = p_instance)
    ORDER BY s.uuid;
  SET @result = 0;
END//

DELIMITER ;
