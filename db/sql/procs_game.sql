-- Procedures of the game database: roles, saved actors, accounts, mails, rankings and the like.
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

-- A role's sex, by the role's unique id text (a script changed it). @result 0; -1 for an
-- unknown role.
DROP PROCEDURE IF EXISTS `SetRoleSex`//
CREATE PROCEDURE `SetRoleSex`(IN p_uuid BLOB, IN p_sex INT UNSIGNED)
BEGIN
  UPDATE role_base SET sex = p_sex WHERE role_uuid = p_uuid;
  SET @result = IF(ROW_COUNT() > 0, 0, -1);
END//

-- Closes a role's final save: drops the copies kept when it opened and its open mark. Run
-- inside the caller's transaction, once the save has landed or been put back. A function, so
-- that the procedures of the list stay the only ones. Returns 1.
DROP FUNCTION IF EXISTS `FinalSaveClose`//
CREATE FUNCTION `FinalSaveClose`(p_role BLOB) RETURNS INT MODIFIES SQL DATA
BEGIN
  DELETE FROM role_base_kept WHERE role_name = p_role;
  DELETE FROM role_data_kept WHERE role_name = p_role;
  DELETE FROM role_star_kept WHERE role_name = p_role;
  DELETE FROM item_count_kept WHERE role_name = p_role;
  DELETE FROM role_save_open WHERE role_name = p_role;
  RETURN 1;
END//

-- The base record of a role: one row of 75 columns, the scalar values followed by the named
-- records "ReserveList" (column 46) and, in columns 62..74, PrayData, SkillList, CommonList,
-- InstLimit, Achievement, Title, Ride, StatusList, Creature, Talent, InstClean, WHItemInfo and
-- PowerInfo (empty when never saved). No row for an unknown role. @result 1 once read.
DROP PROCEDURE IF EXISTS `GetRoleBaseData`//
CREATE PROCEDURE `GetRoleBaseData`(IN p_role BLOB)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  -- A final save that never closed is undone first: the role loads as it stood before it.
  IF EXISTS (SELECT 1 FROM role_save_open WHERE role_name = p_role) THEN
    START TRANSACTION;
    DELETE FROM role_base WHERE role_name = p_role;
    INSERT INTO role_base SELECT * FROM role_base_kept WHERE role_name = p_role;
    DELETE FROM role_data WHERE role_name = p_role;
    INSERT INTO role_data SELECT * FROM role_data_kept WHERE role_name = p_role;
    DELETE FROM role_star WHERE role_name = p_role;
    INSERT INTO role_star SELECT * FROM role_star_kept WHERE role_name = p_role;
    DELETE FROM item_count WHERE role_name = p_role;
    INSERT INTO item_count SELECT * FROM item_count_kept WHERE role_name = p_role;
    DO FinalSaveClose(p_role);
    COMMIT;
  END IF;
  SELECT b.account,
         b.base_val,
         b.role_name,
         b.sex,
         b.profession,
         b.level,
         b.money_bag,
         b.money_store,
         b.bind_money_bag,
         b.bind_money_store,
         b.game_time,
         b.create_time,
         b.save_time,
         b.ip,
         b.dead,
         b.revive_map,
         b.revive_point,
         b.map,
         b.x,
         b.y,
         b.z,
         b.instance,
         b.attack0_high,
         b.attack0_low,
         b.explode,
         b.explode_resist,
         b.compound7,
         b.compound8,
         b.defence0,
         b.defence0_again,
         b.attack1_high,
         b.attack1_low,
         b.defence1,
         b.defence1_again,
         b.life,
         b.max_life,
         b.mana,
         b.max_mana,
         b.ministun,
         b.exp,
         b.role_uuid,
         b.figure,
         b.spy_level,
         b.series,
         b.chat_ban,
         b.gm_flag,
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'ReserveList'), ''),
         b.fatigue_spare,
         b.fatigue_total,
         b.fatigue_time,
         b.item_password,
         b.battle_gift,
         b.bind_ib,
         b.fatigue_drop,
         b.weapon_energy,
         b.weapon_energy_rec,
         b.exp_history2,
         b.exp_history1,
         b.item_lock_mask,
         b.energy,
         b.pray_item,
         b.vouchers,
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'PrayData'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'SkillList'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'CommonList'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'InstLimit'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'Achievement'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'Title'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'Ride'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'StatusList'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'Creature'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'Talent'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'InstClean'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'WHItemInfo'), ''),
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = b.role_name AND d.data_name = 'PowerInfo'), '')
    FROM role_base b WHERE b.role_name = p_role;
  SET @result = 1;
END//

-- Writes the base record of a role at logout: every scalar the world keeps and the reserve
-- block (argument 43) as the record "ReserveList". @result 0, or 1 for an unknown role; -1
-- when it failed. The first write of the final save: it opens the save (role_save_open) and
-- keeps the role's rows as they stand, unless the save is open already (this write runs again).
-- The rows are read as committed, without waiting for rows another writer holds.
DROP PROCEDURE IF EXISTS `SetRoleBaseData`//
CREATE PROCEDURE `SetRoleBaseData`(
    IN p0 BLOB,
    IN p1 BLOB,
    IN p2 INT,
    IN p3 INT,
    IN p4 INT,
    IN p5 INT,
    IN p6 INT,
    IN p7 INT,
    IN p8 INT,
    IN p9 INT,
    IN p10 INT,
    IN p11 INT,
    IN p12 INT UNSIGNED,
    IN p13 INT,
    IN p14 INT UNSIGNED,
    IN p15 INT UNSIGNED,
    IN p16 INT UNSIGNED,
    IN p17 INT,
    IN p18 INT,
    IN p19 INT,
    IN p20 INT UNSIGNED,
    IN p21 INT,
    IN p22 INT,
    IN p23 INT,
    IN p24 INT,
    IN p25 INT,
    IN p26 INT,
    IN p27 INT,
    IN p28 INT,
    IN p29 INT,
    IN p30 INT,
    IN p31 INT,
    IN p32 INT,
    IN p33 INT,
    IN p34 INT,
    IN p35 INT,
    IN p36 INT,
    IN p37 INT,
    IN p38 BIGINT,
    IN p39 BLOB,
    IN p40 INT,
    IN p41 INT,
    IN p42 INT,
    IN p43 LONGBLOB,
    IN p44 INT,
    IN p45 INT,
    IN p46 INT UNSIGNED,
    IN p47 BLOB,
    IN p48 INT,
    IN p49 INT,
    IN p50 INT,
    IN p51 INT,
    IN p52 INT,
    IN p53 BIGINT,
    IN p54 BIGINT,
    IN p55 INT,
    IN p56 INT UNSIGNED,
    IN p57 INT UNSIGNED,
    IN p58 INT UNSIGNED)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = -1; END;
  SET @result = -1;
  IF EXISTS (SELECT 1 FROM role_base WHERE role_name = p1) THEN
    SET TRANSACTION ISOLATION LEVEL READ COMMITTED;
    START TRANSACTION;
    IF NOT EXISTS (SELECT 1 FROM role_save_open WHERE role_name = p1) THEN
      INSERT INTO role_save_open (role_name) VALUES (p1);
      INSERT INTO role_base_kept SELECT * FROM role_base WHERE role_name = p1;
      INSERT INTO role_data_kept SELECT * FROM role_data WHERE role_name = p1;
      INSERT INTO role_star_kept SELECT * FROM role_star WHERE role_name = p1;
      INSERT INTO item_count_kept SELECT * FROM item_count WHERE role_name = p1;
    END IF;
    UPDATE role_base SET
      account = IFNULL(p0, ''),
      sex = p2,
      profession = p3,
      level = p4,
      money_bag = p5,
      money_store = p6,
      bind_money_bag = p7,
      bind_money_store = p8,
      game_time = p9,
      create_time = p10,
      save_time = p11,
      ip = p12,
      dead = p13,
      revive_map = p14,
      revive_point = IF(p15 > 2147483647, CAST(p15 AS SIGNED) - 4294967296, p15),
      map = p16,
      x = p17,
      y = p18,
      z = p19,
      instance = p20,
      attack0_high = p21,
      attack0_low = p22,
      explode = p23,
      explode_resist = p24,
      compound7 = p25,
      compound8 = p26,
      defence0 = p27,
      defence0_again = p28,
      attack1_high = p29,
      attack1_low = p30,
      defence1 = p31,
      defence1_again = p32,
      life = p33,
      max_life = p34,
      mana = p35,
      max_mana = p36,
      ministun = p37,
      exp = p38,
      role_uuid = IFNULL(p39, ''),
      figure = p40,
      spy_level = p41,
      series = p42,
      fatigue_spare = p44,
      fatigue_total = p45,
      fatigue_time = p46,
      item_password = IFNULL(p47, ''),
      battle_gift = p48,
      bind_ib = p49,
      fatigue_drop = p50,
      weapon_energy = p51,
      weapon_energy_rec = p52,
      exp_history2 = p53,
      exp_history1 = p54,
      item_lock_mask = p55,
      energy = p56,
      pray_item = p57,
      vouchers = p58
      WHERE role_name = p1;
    INSERT INTO role_data (role_name, data_name, data) VALUES (p1, 'ReserveList', IFNULL(p43, ''))
      ON DUPLICATE KEY UPDATE data = IFNULL(p43, '');
    COMMIT;
    SET @result = 0;
  ELSE
    SET @result = 1;
  END IF;
END//

-- Money, experience, its history, energy points and vouchers of a role. @result 0, or 1 for
-- an unknown role; -1 when it failed (nothing written). A write that names a take in p_taken (a
-- battle race step paid in game or bound money on a child server) writes the take's
-- battle_race_taken row (the role p_uuid, the money kind and amount) in the same step, so that
-- the money is saved as taken exactly when its charge is; a take written before is kept as it
-- is (the write ran again).
DROP PROCEDURE IF EXISTS `SetRoleTopData`//
CREATE PROCEDURE `SetRoleTopData`(IN p_role BLOB, IN p_bag INT, IN p_store INT, IN p_bind_bag INT,
                                  IN p_bind_store INT, IN p_exp BIGINT, IN p_hist2 BIGINT,
                                  IN p_hist1 BIGINT, IN p_energy INT UNSIGNED,
                                  IN p_vouchers INT UNSIGNED, IN p_taken BLOB, IN p_uuid BLOB,
                                  IN p_kind INT, IN p_amount INT)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = -1; END;
  SET @result = 1;
  IF EXISTS (SELECT 1 FROM role_base WHERE role_name = p_role) THEN
    START TRANSACTION;
    UPDATE role_base SET money_bag = p_bag, money_store = p_store, bind_money_bag = p_bind_bag,
      bind_money_store = p_bind_store, exp = p_exp, exp_history2 = p_hist2, exp_history1 = p_hist1,
      energy = p_energy, vouchers = p_vouchers
      WHERE role_name = p_role;
    IF COALESCE(p_taken, '') <> '' THEN
      INSERT INTO battle_race_taken (op_id, role_uuid, role_name, kind, amount, bound)
        VALUES (p_taken, COALESCE(p_uuid, ''), p_role, p_kind, p_amount, 0)
        ON DUPLICATE KEY UPDATE op_id = op_id;
    END IF;
    COMMIT;
    SET @result = 0;
  END IF;
END//

-- The level and the base attributes that follow it. @result 0, or 1 for an unknown role.
DROP PROCEDURE IF EXISTS `SetRoleAttrData`//
CREATE PROCEDURE `SetRoleAttrData`(IN p_role BLOB, IN p_level INT, IN p_atk0_high INT,
                                   IN p_atk0_low INT, IN p_explode INT, IN p_explode_resist INT,
                                   IN p_comp7 INT, IN p_comp8 INT, IN p_def0 INT, IN p_def0_again INT,
                                   IN p_atk1_high INT, IN p_atk1_low INT, IN p_def1 INT,
                                   IN p_def1_again INT, IN p_max_life INT, IN p_max_mana INT)
BEGIN
  SET @result = 1;
  IF EXISTS (SELECT 1 FROM role_base WHERE role_name = p_role) THEN
    UPDATE role_base SET level = p_level, attack0_high = p_atk0_high, attack0_low = p_atk0_low,
      explode = p_explode, explode_resist = p_explode_resist, compound7 = p_comp7,
      compound8 = p_comp8, defence0 = p_def0, defence0_again = p_def0_again,
      attack1_high = p_atk1_high, attack1_low = p_atk1_low, defence1 = p_def1,
      defence1_again = p_def1_again, max_life = p_max_life, max_mana = p_max_mana
      WHERE role_name = p_role;
    SET @result = 0;
  END IF;
END//

-- The statuses every role logging in from an address receives: one row per status id.
DROP PROCEDURE IF EXISTS `GetSpecialStatus`//
CREATE PROCEDURE `GetSpecialStatus`(IN p_ip INT UNSIGNED)
BEGIN
  SET @result = 0;
  SELECT status_id FROM special_status WHERE ip = p_ip ORDER BY status_id;
  SET @result = 1;
END//

-- The star data of a role: one row (birthday, fortune time, record), none when never saved.
DROP PROCEDURE IF EXISTS `GetStarData`//
CREATE PROCEDURE `GetStarData`(IN p_role BLOB)
BEGIN
  SET @result = 0;
  SELECT birthday, fortune_time, data FROM role_star WHERE role_name = p_role;
  SET @result = 1;
END//

-- Stores the fortune time and the record of a role, keeping its birthday. @result 0 once stored.
DROP PROCEDURE IF EXISTS `SetStarData`//
CREATE PROCEDURE `SetStarData`(IN p_role BLOB, IN p_value INT, IN p_data LONGBLOB)
BEGIN
  SET @result = -1;
  INSERT INTO role_star (role_name, fortune_time, data) VALUES (p_role, p_value, IFNULL(p_data, ''))
    ON DUPLICATE KEY UPDATE fortune_time = p_value, data = IFNULL(p_data, '');
  SET @result = 0;
END//

-- Stores the birthday of a role, keeping the rest of its star data. @result 0 once stored.
DROP PROCEDURE IF EXISTS `SetStarBaseInfo`//
CREATE PROCEDURE `SetStarBaseInfo`(IN p_role BLOB, IN p_birthday INT)
BEGIN
  SET @result = -1;
  INSERT INTO role_star (role_name, birthday, data) VALUES (p_role, p_birthday, '')
    ON DUPLICATE KEY UPDATE birthday = p_birthday;
  SET @result = 0;
END//

-- The house records of a role (the saved actors of the house template it owns), oldest first:
-- unique id, owner's unique id, owner's name, template, life, mana and level, which ranks them.
DROP PROCEDURE IF EXISTS `GetRoleHouse`//
CREATE PROCEDURE `GetRoleHouse`(IN p_role BLOB, IN p_template INT UNSIGNED)
BEGIN
  SET @result = -1;
  SELECT uuid, master_uuid, master_name, template_id, life, mana, level FROM npc_saved
    WHERE master_uuid = p_role AND template_id = p_template ORDER BY saved_at, uuid;
  SET @result = 1;
END//

-- Battles the role lost while offline; read once, then forgotten.
DROP PROCEDURE IF EXISTS `QueryPlayerLostBattleResult`//
CREATE PROCEDURE `QueryPlayerLostBattleResult`(IN p_uuid BLOB)
BEGIN
  SET @result = 0;
  SELECT result, battle_type, cross_flag FROM lost_battle WHERE role_uuid = p_uuid ORDER BY id;
  DELETE FROM lost_battle WHERE role_uuid = p_uuid;
  SET @result = 1;
END//

-- Stores the win count of a role in a battle race ranking (in kind 1 its battle score); a role
-- new to the ranking gets a row, named from its base record when it has one. @result 0, or 1
-- for a missing role (nothing stored).
DROP PROCEDURE IF EXISTS `SetBattleRaceWinTimes`//
CREATE PROCEDURE `SetBattleRaceWinTimes`(IN p_role BLOB, IN p_kind INT, IN p_value INT)
BEGIN
  SET @result = -1;
  IF p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    -- One transaction, so no reader sees the row before it carries the role's name and level.
    START TRANSACTION;
    INSERT INTO battle_race (role_uuid, kind, win_times) VALUES (p_role, p_kind, p_value)
      ON DUPLICATE KEY UPDATE win_times = p_value;
    UPDATE battle_race r JOIN role_base b ON b.role_uuid = r.role_uuid
      SET r.role_name = b.role_name, r.profession = b.profession, r.sex = b.sex, r.level = b.level
      WHERE r.role_uuid = p_role AND r.kind = p_kind;
    COMMIT;
    SET @result = 0;
  END IF;
END//

-- A page of a battle race ranking: row 0 the asking role's own row (cells empty and rank 0 when
-- the role is null or not ranked), then the rows ranked offset + 1 .. offset + count. Columns:
-- role, name, profession, level, server id, combat value, win count, loss count, rank. A negative
-- offset or count reads as 0; at most 1000 rows a page. @result the number of ranked roles.
DROP PROCEDURE IF EXISTS `QueryBattleRaceRank`//
CREATE PROCEDURE `QueryBattleRaceRank`(IN p_role BLOB, IN p_kind INT, IN p_offset INT, IN p_count INT)
BEGIN
  DECLARE v_from INT DEFAULT GREATEST(COALESCE(p_offset, 0), 0);
  DECLARE v_count INT DEFAULT LEAST(GREATEST(COALESCE(p_count, 0), 0), 1000);
  SET @result = -1;
  WITH ranked AS (
    SELECT role_uuid, role_name, profession, level, svr_id, combat_val, win_times, lose_times,
           ROW_NUMBER() OVER (ORDER BY win_times DESC, role_uuid) AS place
      FROM battle_race WHERE kind = p_kind)
  SELECT role_uuid, role_name, profession, level, svr_id, combat_val, win_times, lose_times, place
    FROM (
      SELECT 0 AS seq, me.role_uuid, COALESCE(r.role_name, '') AS role_name,
             COALESCE(r.profession, 0) AS profession, COALESCE(r.level, 0) AS level,
             COALESCE(r.svr_id, 0) AS svr_id, COALESCE(r.combat_val, 0) AS combat_val,
             COALESCE(r.win_times, 0) AS win_times, COALESCE(r.lose_times, 0) AS lose_times,
             COALESCE(r.place, 0) AS place
        FROM (SELECT p_role AS role_uuid) me LEFT JOIN ranked r ON r.role_uuid = me.role_uuid
      UNION ALL
      SELECT 1, role_uuid, role_name, profession, level, svr_id, combat_val, win_times, lose_times, place
        FROM ranked WHERE place > v_from AND place <= v_from + v_count) page
    ORDER BY seq, place;
  SELECT COUNT(*) INTO @result FROM battle_race WHERE kind = p_kind;
END//

DROP PROCEDURE IF EXISTS `Online`//
CREATE PROCEDURE `Online`(IN p_role BLOB)
BEGIN
  SET @result = -1;
  INSERT IGNORE INTO role_online (role_name) VALUES (p_role);
  SET @result = 0;
END//

-- The role left: its final save, every write of which has landed when the world calls this,
-- is closed with it.
DROP PROCEDURE IF EXISTS `Offline`//
CREATE PROCEDURE `Offline`(IN p_role BLOB)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = -1; END;
  SET @result = -1;
  START TRANSACTION;
  DELETE FROM role_online WHERE role_name = p_role;
  DO FinalSaveClose(p_role);
  COMMIT;
  SET @result = 0;
END//

-- Called once by the center at start-up: no role is online before the server runs.
DROP PROCEDURE IF EXISTS `InitData`//
CREATE PROCEDURE `InitData`()
BEGIN
  CALL ResetOnlineFlag();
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

-- The account record of a login: created or its last login time updated. @result 1, or 0 when
-- the id already belongs to another account name or the name to another id (two accounts'
-- data never share one id).
DROP PROCEDURE IF EXISTS `CreateOrUpdateAccount`//
CREATE PROCEDURE `CreateOrUpdateAccount`(IN p_acc INT UNSIGNED, IN p_name BLOB, IN p_game INT UNSIGNED,
                                         IN p_pwd BLOB)
BEGIN
  DECLARE v_name BLOB DEFAULT NULL;
  DECLARE v_id INT UNSIGNED DEFAULT NULL;
  SET @result = 0;
  SELECT name INTO v_name FROM account WHERE acc_id = p_acc;
  SELECT acc_id INTO v_id FROM account WHERE game_id = p_game AND name = p_name;
  IF (v_name IS NULL OR v_name = p_name) AND (v_id IS NULL OR v_id = p_acc) THEN
    INSERT INTO account (acc_id, game_id, name, last_login) VALUES (p_acc, p_game, p_name, UNIX_TIMESTAMP())
      ON DUPLICATE KEY UPDATE last_login = UNIX_TIMESTAMP();
    SET @result = 1;
  END IF;
END//

-- The columns of a listed role, in the order the login reads them; c6 is 1 while a login ban
-- (frozen, the moment it ends) lasts, c11 the appearance the world saved last as the record
-- "Figure" (the one made at creation until then), c17 the moment the role was marked deleted,
-- c18 its right to a new name (the login also takes c18 as selectable, so a banned role shows
-- none).
DROP VIEW IF EXISTS `role_list_row`//
CREATE VIEW `role_list_row` AS
  SELECT l.role_name AS c0, b.sex AS c1, b.profession AS c2, b.level AS c3, 0 AS c4, 0 AS c5,
         IF(l.frozen > UNIX_TIMESTAMP(), 1, 0) AS c6, 4294967295 AS c7, b.map AS c8,
         b.revive_map AS c9, b.role_uuid AS c10,
         IFNULL((SELECT d.data FROM role_data d WHERE d.role_name = l.role_name AND d.data_name = 'Figure'),
                l.figure_rec) AS c11,
         b.figure AS c12, l.role_id AS c13, 0 AS c14, b.exp AS c15, 0 AS c16,
         l.deleted_at AS c17, IF(l.frozen > UNIX_TIMESTAMP(), 0, l.rename_right) AS c18,
         l.lock_mark AS c19, l.account AS account, l.game_id AS game_id, l.seq AS seq
  FROM role_list l JOIN role_base b ON b.role_name = l.role_name//

-- One page of an account's roles (at most 5 from p_from, in creation order). @result the number
-- of roles of the account.
DROP PROCEDURE IF EXISTS `GetRoleList`//
CREATE PROCEDURE `GetRoleList`(IN p_account BLOB, IN p_game INT, IN p_from INT, IN p_ip INT UNSIGNED)
BEGIN
  SET @result = -1;
  SELECT c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19
    FROM role_list_row WHERE account = p_account AND game_id = p_game
    ORDER BY seq LIMIT p_from, 5;
  SELECT COUNT(*) INTO @result FROM role_list WHERE account = p_account AND game_id = p_game;
END//

-- One role by name in the columns of GetRoleList. @result 1 when found, else 0.
DROP PROCEDURE IF EXISTS `GetRole`//
CREATE PROCEDURE `GetRole`(IN p_role BLOB)
BEGIN
  SELECT c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19
    FROM role_list_row WHERE c0 = p_role;
  SELECT COUNT(*) INTO @result FROM role_list WHERE role_name = p_role;
END//

-- A new role with its base record. @result 1 created; 2 the name (or the id derived from it)
-- is taken; 3 the account has 5 roles; 0 any other failure.
DROP PROCEDURE IF EXISTS `CreateRole`//
CREATE PROCEDURE `CreateRole`(IN p_account BLOB, IN p_acc INT UNSIGNED, IN p_game INT UNSIGNED,
                              IN p_role_id INT UNSIGNED, IN p_name BLOB, IN p_sex INT, IN p_prof INT,
                              IN p_level INT, IN p_a INT, IN p_b INT, IN p_c INT, IN p_d INT,
                              IN p_map INT UNSIGNED, IN p_revive INT UNSIGNED, IN p_bin1 LONGBLOB,
                              IN p_bin2 LONGBLOB, IN p_uuid BLOB, IN p_look INT, IN p_ip INT UNSIGNED,
                              IN p_figure LONGBLOB, IN p_e INT)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  IF EXISTS (SELECT 1 FROM role_list WHERE role_name = p_name OR role_id = p_role_id)
     OR EXISTS (SELECT 1 FROM role_base WHERE role_name = p_name) THEN
    SET @result = 2;
  ELSEIF (SELECT COUNT(*) FROM role_list WHERE account = p_account AND game_id = p_game) >= 5 THEN
    SET @result = 3;
  ELSE
    START TRANSACTION;
    INSERT INTO role_list (role_name, role_id, account, game_id, acc_id, figure_rec, create_time)
      VALUES (p_name, p_role_id, p_account, p_game, p_acc, IFNULL(p_figure, ''), UNIX_TIMESTAMP());
    INSERT INTO role_base (role_name, account, sex, profession, level, create_time, ip, revive_map,
                           revive_point, map, role_uuid, figure)
      VALUES (p_name, p_account, p_sex, p_prof, p_level, UNIX_TIMESTAMP(), p_ip, p_map, p_revive,
              p_map, IFNULL(p_uuid, ''), p_look);
    COMMIT;
    SET @result = 1;
  END IF;
END//

-- Removes a role with every record it saved. @result 1 when it existed, else 0.
DROP PROCEDURE IF EXISTS `DeleteRole`//
CREATE PROCEDURE `DeleteRole`(IN p_role BLOB, IN p_low_level INT)
BEGIN
  SET @result = 0;
  IF EXISTS (SELECT 1 FROM role_list WHERE role_name = p_role) THEN
    DELETE FROM npc_saved WHERE master_uuid IN (SELECT role_uuid FROM role_base WHERE role_name = p_role)
      AND master_uuid <> '';
    DELETE FROM role_list WHERE role_name = p_role;
    DELETE FROM role_base WHERE role_name = p_role;
    DELETE FROM role_data WHERE role_name = p_role;
    DELETE FROM role_star WHERE role_name = p_role;
    SET @result = 1;
  END IF;
END//

-- Renames the role of that id and unique id everywhere its name keys a record. @result 1
-- renamed (a rename right is used up); 0 when the role is unknown or the new name is taken.
-- One row: the role's league id, empty without a league.
DROP PROCEDURE IF EXISTS `RenameRole`//
CREATE PROCEDURE `RenameRole`(IN p_role_id INT UNSIGNED, IN p_uuid BLOB, IN p_old BLOB, IN p_new BLOB)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  IF EXISTS (SELECT 1 FROM role_list l JOIN role_base b ON b.role_name = l.role_name
             WHERE l.role_name = p_old AND l.role_id = p_role_id AND b.role_uuid = p_uuid)
     AND NOT EXISTS (SELECT 1 FROM role_list WHERE role_name = p_new)
     AND NOT EXISTS (SELECT 1 FROM role_base WHERE role_name = p_new) THEN
    START TRANSACTION;
    UPDATE role_list SET role_name = p_new, rename_right = 0 WHERE role_name = p_old;
    UPDATE role_base SET role_name = p_new WHERE role_name = p_old;
    UPDATE role_data SET role_name = p_new WHERE role_name = p_old;
    UPDATE role_star SET role_name = p_new WHERE role_name = p_old;
    UPDATE npc_saved SET master_name = p_new WHERE master_uuid = p_uuid;
    UPDATE society_member SET role_name = p_new WHERE role_id = p_uuid;
    UPDATE society SET leader_name = p_new WHERE leader_id = p_uuid;
    COMMIT;
    SET @result = 1;
  END IF;
  SELECT COALESCE((SELECT society_id FROM society_member WHERE role_id = p_uuid), '');
END//

-- A recharge of the platform: credits the account's premium currency once per detail id and
-- returns the balance in row 0, column 0. @result 1 (also for a detail id taken before, which
-- is not credited again), 2 when the account never logged in on this game, 3 for an amount
-- that is not positive, 4 when the write failed.
DROP PROCEDURE IF EXISTS `Charge`//
CREATE PROCEDURE `Charge`(IN p_detail BIGINT UNSIGNED, IN p_acc INT UNSIGNED, IN p_amount INT, IN p_game INT)
proc: BEGIN
  DECLARE v_taken INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR 1062 SET v_taken = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 4; END;
  SET @result = 0;
  IF p_amount <= 0 THEN
    SET @result = 3;
    LEAVE proc;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM account WHERE acc_id = p_acc AND game_id = p_game) THEN
    SET @result = 2;
    LEAVE proc;
  END IF;
  START TRANSACTION;
  -- The insert itself tells a taken detail id: a locking read of a missing id would lock its
  -- gap, and two recharges of new ids in one gap would deadlock.
  INSERT INTO charge_record (detail_id, acc_id, game_id, amount, charge_time)
    VALUES (p_detail, p_acc, p_game, p_amount, UNIX_TIMESTAMP());
  IF v_taken = 0 THEN
    INSERT INTO account_cash (acc_id, game_id, balance) VALUES (p_acc, p_game, p_amount)
      ON DUPLICATE KEY UPDATE balance = balance + p_amount;
  END IF;
  COMMIT;
  SELECT balance FROM account_cash WHERE acc_id = p_acc AND game_id = p_game;
  SET @result = 1;
END//

-- The recharges with detail ids from p_from to p_to (of account p_acc, or of every account when
-- it is 0): detail id and amount. @result the number of rows.
DROP PROCEDURE IF EXISTS `QueryChargeRecord`//
CREATE PROCEDURE `QueryChargeRecord`(IN p_acc INT UNSIGNED, IN p_from BIGINT UNSIGNED, IN p_to BIGINT UNSIGNED)
BEGIN
  SELECT detail_id, amount FROM charge_record
    WHERE detail_id BETWEEN p_from AND p_to AND (p_acc = 0 OR acc_id = p_acc) ORDER BY detail_id;
  SELECT COUNT(*) INTO @result FROM charge_record
    WHERE detail_id BETWEEN p_from AND p_to AND (p_acc = 0 OR acc_id = p_acc);
END//

-- Payments, uses and cash exchanges the platform has not acknowledged, in the columns the center
-- sends them with. @result the number of rows.
DROP PROCEDURE IF EXISTS `GetUnAckIBPayRecord`//
CREATE PROCEDURE `GetUnAckIBPayRecord`()
BEGIN
  SELECT account, c1, c2, detail_id, c4, c5, ip, c7, c8, c9, c10, c11, c12, bound
    FROM ib_pay WHERE acked = 0 ORDER BY detail_id;
  SELECT COUNT(*) INTO @result FROM ib_pay WHERE acked = 0;
END//

DROP PROCEDURE IF EXISTS `GetUnAckIBUseRecord`//
CREATE PROCEDURE `GetUnAckIBUseRecord`()
BEGIN
  SELECT account, c1, c2, detail_id, c4, c5, c6 FROM ib_use WHERE acked = 0 ORDER BY detail_id;
  SELECT COUNT(*) INTO @result FROM ib_use WHERE acked = 0;
END//

DROP PROCEDURE IF EXISTS `GetUnAckCashExRecord`//
CREATE PROCEDURE `GetUnAckCashExRecord`()
BEGIN
  SELECT account, c1, c2, c3, c4, c5, c6, detail_id, c8 FROM cash_exchange WHERE acked = 0 ORDER BY detail_id;
  SELECT COUNT(*) INTO @result FROM cash_exchange WHERE acked = 0;
END//

-- Acknowledgements by detail id (a payment as plain or bound, as the platform took it). @result
-- 1 when the operation was waiting, else 0.
DROP PROCEDURE IF EXISTS `AckIBPay`//
CREATE PROCEDURE `AckIBPay`(IN p_detail BIGINT UNSIGNED)
BEGIN
  UPDATE ib_pay SET acked = 1 WHERE detail_id = p_detail AND acked = 0 AND bound = 0;
  SET @result = ROW_COUNT();
END//

DROP PROCEDURE IF EXISTS `AckBindIBPay`//
CREATE PROCEDURE `AckBindIBPay`(IN p_detail BIGINT UNSIGNED)
BEGIN
  UPDATE ib_pay SET acked = 1 WHERE detail_id = p_detail AND acked = 0 AND bound <> 0;
  SET @result = ROW_COUNT();
END//

DROP PROCEDURE IF EXISTS `AckIBUse`//
CREATE PROCEDURE `AckIBUse`(IN p_detail BIGINT UNSIGNED)
BEGIN
  UPDATE ib_use SET acked = 1 WHERE detail_id = p_detail AND acked = 0;
  SET @result = ROW_COUNT();
END//

DROP PROCEDURE IF EXISTS `AckCashExchange`//
CREATE PROCEDURE `AckCashExchange`(IN p_detail BIGINT UNSIGNED)
BEGIN
  UPDATE cash_exchange SET acked = 1 WHERE detail_id = p_detail AND acked = 0;
  SET @result = ROW_COUNT();
END//

-- Forgets every item total of a role.
DROP PROCEDURE IF EXISTS `ClearItemCount`//
CREATE PROCEDURE `ClearItemCount`(IN p_role BLOB)
BEGIN
  SET @result = -1;
  DELETE FROM item_count WHERE role_name = p_role;
  SET @result = 0;
END//

-- Stores the total of one template of a role.
DROP PROCEDURE IF EXISTS `SetItemCount`//
CREATE PROCEDURE `SetItemCount`(IN p_role BLOB, IN p_genre INT, IN p_detail INT, IN p_particular INT,
                                IN p_level INT, IN p_count INT UNSIGNED)
BEGIN
  SET @result = -1;
  INSERT INTO item_count (role_name, genre, detail, particular, level, count)
    VALUES (p_role, p_genre, p_detail, p_particular, p_level, p_count)
    ON DUPLICATE KEY UPDATE count = p_count;
  SET @result = 0;
END//

-- A global record: one result set with the record in column 0 of its one row, or no row when
-- it was never written. @result 1 once read, found or not.
DROP PROCEDURE IF EXISTS `GetGlobal`//
CREATE PROCEDURE `GetGlobal`(IN p_id INT)
BEGIN
  SET @result = 0;
  SELECT data FROM global_data WHERE id = p_id;
  SET @result = 1;
END//

-- Stores (or replaces) a global record; a NULL record stores an empty one. @result 1 once stored.
DROP PROCEDURE IF EXISTS `SetGlobal`//
CREATE PROCEDURE `SetGlobal`(IN p_id INT, IN p_data BLOB)
BEGIN
  SET @result = 0;
  INSERT INTO global_data (id, data) VALUES (p_id, IFNULL(p_data, ''))
    ON DUPLICATE KEY UPDATE data = IFNULL(p_data, '');
  SET @result = 1;
END//

-- Stores (or replaces) the ranking point of a kind of an owner. @result 1 once stored.
DROP PROCEDURE IF EXISTS `SetPoint`//
CREATE PROCEDURE `SetPoint`(IN p_type INT, IN p_owner BLOB, IN p_name BLOB, IN p_text3 BLOB, IN p_text4 BLOB,
                            IN p_value BIGINT, IN p_value2 BIGINT, IN p_prof TINYINT, IN p_level INT)
BEGIN
  SET @result = 0;
  INSERT INTO point_rank (point_type, owner_id, name, text3, text4, value, value2, profession, level)
    VALUES (p_type, p_owner, IFNULL(p_name, ''), IFNULL(p_text3, ''), p_text4, p_value, p_value2, p_prof, p_level)
    ON DUPLICATE KEY UPDATE name = IFNULL(p_name, ''), text3 = IFNULL(p_text3, ''), text4 = p_text4,
      value = p_value, value2 = p_value2, profession = p_prof, level = p_level;
  SET @result = 1;
END//

-- One named value of a role by its name: "RoleSex" gives its sex. A field of another name gives no
-- row; the name only chooses among fixed columns, it never becomes SQL. @result 1 once read.
DROP PROCEDURE IF EXISTS `GetRoleDataFromAll`//
CREATE PROCEDURE `GetRoleDataFromAll`(IN p_role BLOB, IN p_field BLOB)
BEGIN
  SET @result = 0;
  SELECT sex FROM role_base WHERE role_name = p_role AND p_field = 'RoleSex';
  SET @result = 1;
END//

-- The ranking point of a kind of an owner: one row (kind, score, extended score), none when never
-- stored. @result 1 once read.
DROP PROCEDURE IF EXISTS `GetPoint`//
CREATE PROCEDURE `GetPoint`(IN p_type INT, IN p_owner BLOB)
BEGIN
  SET @result = 0;
  SELECT point_type, value, value2 FROM point_rank WHERE point_type = p_type AND owner_id = p_owner;
  SET @result = 1;
END//

-- The computed rank list of a score type, first place first: (owner, name, league, extra text,
-- score, profession, level, place, extended score). @result 1 once read.
DROP PROCEDURE IF EXISTS `GetPointRank`//
CREATE PROCEDURE `GetPointRank`(IN p_rank INT)
BEGIN
  SET @result = 0;
  SELECT owner_id, name, text3, text4, value, profession, level, place, value2
    FROM point_rank_list WHERE rank_type = p_rank ORDER BY place LIMIT 100;
  SET @result = 1;
END//

-- The row of one role in the computed rank list of a score type, in the columns of GetPointRank;
-- none when the role is not ranked. The first argument is unused. @result 1 once read.
DROP PROCEDURE IF EXISTS `GetPointRankSelf`//
CREATE PROCEDURE `GetPointRankSelf`(IN p_owner BLOB, IN p_name BLOB, IN p_rank INT)
BEGIN
  SET @result = 0;
  SELECT owner_id, name, text3, text4, value, profession, level, place, value2
    FROM point_rank_list WHERE rank_type = p_rank AND name = p_name ORDER BY place LIMIT 1;
  SET @result = 1;
END//

-- Removes the ranking point of a kind of an owner. @result 1, also when there was none.
DROP PROCEDURE IF EXISTS `RmvPoint`//
CREATE PROCEDURE `RmvPoint`(IN p_type INT, IN p_owner BLOB)
BEGIN
  DELETE FROM point_rank WHERE point_type = p_type AND owner_id = p_owner;
  SET @result = 1;
END//

-- Records the online count of a kind at a Unix time, replacing the last one.
DROP PROCEDURE IF EXISTS `UpdateUMSOnline`//
CREATE PROCEDURE `UpdateUMSOnline`(IN p_kind TINYINT, IN p_online INT, IN p_time INT UNSIGNED)
BEGIN
  SET @result = -1;
  INSERT INTO ums_online (kind, online, reported_at) VALUES (p_kind, p_online, p_time)
    ON DUPLICATE KEY UPDATE online = p_online, reported_at = p_time;
  SET @result = 0;
END//

-- The cash-sale check: one result set of at most p_max role names (column 0), the oldest changes
-- first, which are taken off the list. @result 1 once read.
DROP PROCEDURE IF EXISTS `CheckDiamondSale`//
CREATE PROCEDURE `CheckDiamondSale`(IN p_max INT)
BEGIN
  DECLARE v_last BIGINT UNSIGNED DEFAULT 0;
  SET @result = 0;
  START TRANSACTION;
  SELECT IFNULL(MAX(id), 0) INTO v_last
    FROM (SELECT id FROM diamond_sale_change ORDER BY id LIMIT p_max) AS first_rows;
  SELECT role_name FROM diamond_sale_change WHERE id <= v_last ORDER BY id;
  DELETE FROM diamond_sale_change WHERE id <= v_last;
  COMMIT;
  SET @result = 1;
END//

-- Mail. A mail lives until its expiry; the calls see only mails not yet expired. Every mail
-- call but GetMailList sets @result non-zero on success and 0 when nothing was done.

-- The count of a role's closed mails in column 0 of one row.
DROP PROCEDURE IF EXISTS `CountNewMail`//
CREATE PROCEDURE `CountNewMail`(IN p_role BLOB, IN p_level INT)
BEGIN
  SET @result = 0;
  SELECT COUNT(*) FROM mail WHERE receiver = p_role AND state = 0 AND expires_at > UNIX_TIMESTAMP();
  SET @result = 1;
END//

-- A page of a role's mailbox, newest first: p_count mails from p_offset, of the given sender
-- and with the given text in the title when those are not empty, and with at most p_left days
-- left when p_left is not negative. Columns: id, sender, title, state, sender type, mail type,
-- money, price, has attachments, seconds left. @result the last page's index (0 for an empty
-- box), -1 for a bad count.
DROP PROCEDURE IF EXISTS `GetMailList`//
CREATE PROCEDURE `GetMailList`(IN p_role BLOB, IN p_sender BLOB, IN p_title BLOB, IN p_left INT,
                               IN p_count INT, IN p_level INT, IN p_offset INT)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_total INT DEFAULT 0;
  DECLARE v_offset INT DEFAULT GREATEST(COALESCE(p_offset, 0), 0);
  SET @result = -1;
  IF p_count IS NOT NULL AND p_count > 0 THEN
    CREATE TEMPORARY TABLE IF NOT EXISTS mail_page (id INT UNSIGNED NOT NULL PRIMARY KEY);
    DELETE FROM mail_page;
    INSERT INTO mail_page
      SELECT id FROM mail WHERE receiver = p_role AND expires_at > v_now
        AND (p_sender IS NULL OR p_sender = '' OR sender = p_sender)
        AND (p_title IS NULL OR p_title = '' OR LOCATE(p_title, title) > 0)
        AND (p_left IS NULL OR p_left < 0 OR expires_at - v_now <= p_left * 86400);
    SELECT COUNT(*) INTO v_total FROM mail_page;
    SELECT m.id, m.sender, m.title, m.state, m.sender_type, m.mail_type, m.money, m.price,
           IF(LENGTH(m.attach) > 0, 1, 0), CAST(m.expires_at AS SIGNED) - v_now
      FROM mail m JOIN mail_page p ON p.id = m.id
      ORDER BY m.id DESC LIMIT p_count OFFSET v_offset;
    DROP TEMPORARY TABLE mail_page;
    SET @result = GREATEST(CEIL(v_total / p_count) - 1, 0);
  END IF;
END//

-- One mail (id, content, attachments), which becomes opened. @result 1, 0 when there is none.
DROP PROCEDURE IF EXISTS `GetMail`//
CREATE PROCEDURE `GetMail`(IN p_id INT UNSIGNED)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  SET @result = 0;
  SELECT id, content, attach FROM mail WHERE id = p_id AND expires_at > v_now;
  UPDATE mail SET state = 1 WHERE id = p_id AND expires_at > v_now;
  SELECT COUNT(*) INTO @result FROM mail WHERE id = p_id AND expires_at > v_now;
END//

-- Records a caller's token for the call now being made, in that call's transaction: 1 when the
-- token is new (the call goes on and stores its outcome in the token's row), 0 when a call with
-- it is recorded (a call with it still under way is waited for). Each new token drops a few tokens
-- past their 30 days.
DROP FUNCTION IF EXISTS `CallTokenNew`//
CREATE FUNCTION `CallTokenNew`(p_token BIGINT UNSIGNED) RETURNS INT
MODIFIES SQL DATA
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  INSERT IGNORE INTO call_token (token, made_at) VALUES (p_token, v_now);
  IF ROW_COUNT() = 0 THEN
    RETURN 0;
  END IF;
  DELETE FROM call_token WHERE made_at < v_now - 30 * 86400 LIMIT 8;
  RETURN 1;
END//

-- The outcome recorded for a token (0 when none is).
DROP FUNCTION IF EXISTS `CallTokenResult`//
CREATE FUNCTION `CallTokenResult`(p_token BIGINT UNSIGNED) RETURNS INT
READS SQL DATA
BEGIN
  RETURN IFNULL((SELECT result FROM call_token WHERE token = p_token), 0);
END//

-- Stores a mail for an existing role, kept p_keep days. A player's mail (p_day_limit and
-- p_capacity above 0) is refused when the sender sent p_day_limit mails in the last day or the
-- receiver's box holds p_capacity mails. Negative money or price is refused. p_token (0 none) is
-- the caller's token of this mail: a call with a token already recorded answers its outcome and
-- stores nothing, so a mail asked for again after its answer was lost is stored once.
DROP PROCEDURE IF EXISTS `SendMail`//
CREATE PROCEDURE `SendMail`(IN p_sender BLOB, IN p_receiver BLOB, IN p_title BLOB, IN p_token BIGINT UNSIGNED,
                            IN p_sender_type INT, IN p_mail_type INT, IN p_content BLOB,
                            IN p_attach BLOB, IN p_money INT, IN p_price INT, IN p_keep INT,
                            IN p_day_limit INT, IN p_capacity INT)
body: BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_token BIGINT UNSIGNED DEFAULT IFNULL(p_token, 0);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = 0;
  START TRANSACTION;
  IF v_token <> 0 AND CallTokenNew(v_token) = 0 THEN
    SET @result = CallTokenResult(v_token);
    COMMIT;
    LEAVE body;
  END IF;
  IF p_receiver IS NOT NULL AND p_receiver <> '' AND COALESCE(p_money, 0) >= 0
     AND COALESCE(p_price, 0) >= 0
     AND EXISTS (SELECT 1 FROM role_list WHERE role_name = p_receiver)
     AND (COALESCE(p_capacity, 0) <= 0 OR (SELECT COUNT(*) FROM mail
           WHERE receiver = p_receiver AND expires_at > v_now) < p_capacity)
     AND (COALESCE(p_day_limit, 0) <= 0 OR (SELECT COUNT(*) FROM mail
           WHERE sender = p_sender AND sender_type = 0 AND sent_at > v_now - 86400) < p_day_limit) THEN
    INSERT INTO mail (receiver, sender, title, sender_type, mail_type, content, attach, money, price,
                      sent_at, expires_at)
      VALUES (p_receiver, IFNULL(p_sender, ''), LEFT(IFNULL(p_title, ''), 255), COALESCE(p_sender_type, 0),
              COALESCE(p_mail_type, 0), IFNULL(p_content, ''), IFNULL(p_attach, ''),
              COALESCE(p_money, 0), COALESCE(p_price, 0), v_now,
              v_now + GREATEST(COALESCE(p_keep, 30), 1) * 86400);
    SET @result = 1;
  END IF;
  IF v_token <> 0 THEN
    UPDATE call_token SET result = @result WHERE token = v_token;
  END IF;
  COMMIT;
END//

-- One mail to every role of at least level p_min_level (0 for all), kept p_keep days.
DROP PROCEDURE IF EXISTS `SendMailToAll`//
CREATE PROCEDURE `SendMailToAll`(IN p_sender BLOB, IN p_title BLOB, IN p_reserved INT, IN p_sender_type INT,
                                 IN p_mail_type INT, IN p_content BLOB, IN p_attach BLOB, IN p_money INT,
                                 IN p_price INT, IN p_keep INT, IN p_a INT, IN p_b INT, IN p_min_level INT)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  SET @result = 0;
  IF COALESCE(p_money, 0) >= 0 AND COALESCE(p_price, 0) >= 0 THEN
    INSERT INTO mail (receiver, sender, title, sender_type, mail_type, content, attach, money, price,
                      sent_at, expires_at)
      SELECT l.role_name, IFNULL(p_sender, ''), LEFT(IFNULL(p_title, ''), 255), COALESCE(p_sender_type, 1),
             COALESCE(p_mail_type, 0), IFNULL(p_content, ''), IFNULL(p_attach, ''), COALESCE(p_money, 0),
             COALESCE(p_price, 0), v_now, v_now + GREATEST(COALESCE(p_keep, 30), 1) * 86400
        FROM role_list l LEFT JOIN role_base b ON b.role_name = l.role_name
        WHERE COALESCE(b.level, 1) >= COALESCE(p_min_level, 0);
    SET @result = 1;
  END IF;
END//

-- Takes the money of a mail that has some; its price is then paid.
DROP PROCEDURE IF EXISTS `FetchMailMoney`//
CREATE PROCEDURE `FetchMailMoney`(IN p_id INT UNSIGNED)
BEGIN
  SET @result = 0;
  UPDATE mail SET money = 0, price = 0 WHERE id = p_id AND money > 0 AND expires_at > UNIX_TIMESTAMP();
  SET @result = IF(ROW_COUNT() > 0, 1, 0);
END//

-- Takes one attachment: p_rest are the attachments that stay, fewer bytes than the mail holds;
-- its price is then paid.
DROP PROCEDURE IF EXISTS `FetchMailPlus`//
CREATE PROCEDURE `FetchMailPlus`(IN p_id INT UNSIGNED, IN p_rest BLOB)
BEGIN
  SET @result = 0;
  UPDATE mail SET attach = IFNULL(p_rest, ''), price = 0
    WHERE id = p_id AND LENGTH(attach) > LENGTH(IFNULL(p_rest, '')) AND expires_at > UNIX_TIMESTAMP();
  SET @result = IF(ROW_COUNT() > 0, 1, 0);
END//

DROP PROCEDURE IF EXISTS `DeleteMail`//
CREATE PROCEDURE `DeleteMail`(IN p_id INT UNSIGNED)
BEGIN
  SET @result = 0;
  DELETE FROM mail WHERE id = p_id;
  SET @result = IF(ROW_COUNT() > 0, 1, 0);
END//

-- Sends a player's mail back to its sender, closed and without price, its title behind
-- p_prefix, kept p_keep days; a returned mail is not returned again.
DROP PROCEDURE IF EXISTS `ReturnMail`//
CREATE PROCEDURE `ReturnMail`(IN p_id INT, IN p_prefix BLOB, IN p_keep INT)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_sender VARBINARY(64) DEFAULT NULL;
  DECLARE v_receiver VARBINARY(64) DEFAULT NULL;
  SET @result = 0;
  SELECT sender, receiver INTO v_sender, v_receiver FROM mail WHERE id = p_id;
  UPDATE mail SET receiver = v_sender, sender = v_receiver, title = LEFT(CONCAT(IFNULL(p_prefix, ''), title), 255),
                  state = 0, returned = 1, price = 0, sent_at = v_now,
                  expires_at = v_now + GREATEST(COALESCE(p_keep, 30), 1) * 86400
    WHERE id = p_id AND sender_type = 0 AND returned = 0 AND sender <> '' AND expires_at > v_now;
  SET @result = IF(ROW_COUNT() > 0, 1, 0);
END//

-- Stores work for a role: @result 1 stored, 2 no such role, 3 the role already waits for
-- p_max_receiver operations of that kind, 4 the sender stored p_max_sender that wait.
DROP PROCEDURE IF EXISTS `AddOfflineOp`//
CREATE PROCEDURE `AddOfflineOp`(IN p_sender BLOB, IN p_receiver BLOB, IN p_kind INT, IN p_keep INT,
                                IN p_data BLOB, IN p_max_receiver INT, IN p_max_sender INT)
BEGIN
  SET @result = 0;
  IF NOT EXISTS (SELECT 1 FROM role_list WHERE role_name = p_receiver) THEN
    SET @result = 2;
  ELSEIF COALESCE(p_max_receiver, 0) > 0 AND (SELECT COUNT(*) FROM offline_op
           WHERE receiver = p_receiver AND kind = p_kind) >= p_max_receiver THEN
    SET @result = 3;
  ELSEIF COALESCE(p_max_sender, 0) > 0 AND (SELECT COUNT(*) FROM offline_op
           WHERE sender = p_sender AND kind = p_kind) >= p_max_sender THEN
    SET @result = 4;
  ELSE
    INSERT INTO offline_op (sender, receiver, kind, keep_days, data, sent_at)
      VALUES (IFNULL(p_sender, ''), p_receiver, p_kind, COALESCE(p_keep, 0), IFNULL(p_data, ''),
              UNIX_TIMESTAMP());
    SET @result = 1;
  END IF;
END//

-- Inserts or replaces the intimacy record of a pair.
DROP PROCEDURE IF EXISTS `SetFrdIntimity`//
CREATE PROCEDURE `SetFrdIntimity`(IN p_id BLOB, IN p_first BLOB, IN p_second BLOB, IN p_intimity INT UNSIGNED,
                                  IN p_since INT UNSIGNED, IN p_appellation INT UNSIGNED,
                                  IN p_last_action INT UNSIGNED, IN p_append INT, IN p_divorce INT UNSIGNED,
                                  IN p_requester BLOB)
BEGIN
  SET @result = 0;
  REPLACE INTO frd_intimity (id, first_name, second_name, intimity, related_since, appellation, last_action,
                             append_relation, divorce_time, divorce_requester)
    VALUES (p_id, IFNULL(p_first, ''), IFNULL(p_second, ''), COALESCE(p_intimity, 0), COALESCE(p_since, 0),
            COALESCE(p_appellation, 0), COALESCE(p_last_action, 0), COALESCE(p_append, 0),
            COALESCE(p_divorce, 0), IFNULL(p_requester, ''));
  SET @result = 1;
END//

-- Every intimacy record naming the role, in the 10 columns of SetFrdIntimity's order of reading.
DROP PROCEDURE IF EXISTS `GetAllFrdIntimity`//
CREATE PROCEDURE `GetAllFrdIntimity`(IN p_role BLOB)
BEGIN
  SET @result = 0;
  SELECT id, first_name, second_name, intimity, related_since, appellation, last_action, append_relation,
         divorce_time, divorce_requester
    FROM frd_intimity WHERE first_name = p_role OR second_name = p_role ORDER BY id;
  SET @result = 1;
END//

-- One intimacy record by id.
DROP PROCEDURE IF EXISTS `GetFrdIntimity`//
CREATE PROCEDURE `GetFrdIntimity`(IN p_id BLOB)
BEGIN
  SET @result = 0;
  SELECT id, first_name, second_name, intimity, related_since, appellation, last_action, append_relation,
         divorce_time, divorce_requester
    FROM frd_intimity WHERE id = p_id;
  SET @result = 1;
END//

DROP PROCEDURE IF EXISTS `DeleteFrdIntimity`//
CREATE PROCEDURE `DeleteFrdIntimity`(IN p_id BLOB)
BEGIN
  DELETE FROM frd_intimity WHERE id = p_id;
  SET @result = 1;
END//

-- A role by name: name, account, sex, profession, level; no row for an unknown role.
DROP PROCEDURE IF EXISTS `FindRoleInfo`//
CREATE PROCEDURE `FindRoleInfo`(IN p_role BLOB)
BEGIN
  SET @result = 0;
  SELECT role_name, account, sex, profession, level FROM role_base WHERE role_name = p_role;
  SET @result = 1;
END//

-- Work waiting for a role: up to p_count operations of the kind, oldest first from p_from, in
-- the columns id, sender, kind, data, sent_at. With p_take 1 the rows returned are taken out,
-- so each is handed out once. A kind below 0 reads every operation stored for the league whose
-- id is p_role instead. @result the number of rows.
DROP PROCEDURE IF EXISTS `QueryOfflineOp`//
CREATE PROCEDURE `QueryOfflineOp`(IN p_role BLOB, IN p_kind INT, IN p_count INT, IN p_from INT, IN p_take INT)
BEGIN
  DECLARE v_count INT DEFAULT GREATEST(COALESCE(p_count, 0), 0);
  DECLARE v_from INT DEFAULT GREATEST(COALESCE(p_from, 0), 0);
  SET @result = 0;
  IF p_kind < 0 THEN
    -- Every operation stored for the league of id p_role, oldest first, kept.
    SELECT id, sender, kind, data, sent_at FROM society_offline_op WHERE society_id = p_role ORDER BY id;
    SELECT COUNT(*) INTO @result FROM society_offline_op WHERE society_id = p_role;
  ELSE
  DROP TEMPORARY TABLE IF EXISTS tmp_offline_take;
  CREATE TEMPORARY TABLE tmp_offline_take (id BIGINT UNSIGNED NOT NULL PRIMARY KEY) ENGINE=MEMORY;
  INSERT INTO tmp_offline_take
    SELECT id FROM offline_op WHERE receiver = p_role AND kind = p_kind ORDER BY id LIMIT v_from, v_count;
  SELECT o.id, o.sender, o.kind, o.data, o.sent_at FROM offline_op o JOIN tmp_offline_take t ON o.id = t.id
    ORDER BY o.id;
  SELECT COUNT(*) INTO @result FROM tmp_offline_take;
  IF p_take = 1 THEN
    DELETE o FROM offline_op o JOIN tmp_offline_take t ON o.id = t.id;
  END IF;
  DROP TEMPORARY TABLE tmp_offline_take;
  END IF;
END//

-- Stores a command text for a role.
DROP PROCEDURE IF EXISTS `AddGMCmd`//
CREATE PROCEDURE `AddGMCmd`(IN p_role BLOB, IN p_command BLOB)
BEGIN
  SET @result = 0;
  INSERT INTO role_gm_cmd (role_name, command) VALUES (p_role, IFNULL(p_command, ''));
  SET @result = 1;
END//

-- The command texts stored for a role in the order stored, each returned once: the rows read
-- are taken out. @result the number of commands.
DROP PROCEDURE IF EXISTS `GetGMCmd`//
CREATE PROCEDURE `GetGMCmd`(IN p_role BLOB)
BEGIN
  DECLARE v_last BIGINT UNSIGNED DEFAULT 0;
  SET @result = 0;
  SELECT COALESCE(MAX(id), 0) INTO v_last FROM role_gm_cmd WHERE role_name = p_role;
  SELECT command FROM role_gm_cmd WHERE role_name = p_role AND id <= v_last ORDER BY id;
  DELETE FROM role_gm_cmd WHERE role_name = p_role AND id <= v_last;
  SET @result = ROW_COUNT();
END//

-- ---- the pet arena ladder and its fight records

-- Registers (or refreshes) the pet of a role; a role new to the ladder takes the rank after the
-- last. One row: the role's rank.
DROP PROCEDURE IF EXISTS `SetCtrRank`//
CREATE PROCEDURE `SetCtrRank`(IN p_role BLOB, IN p_crt LONGBLOB, IN p_prof INT)
BEGIN
  SET @result = -1;
  IF EXISTS (SELECT 1 FROM crt_rank WHERE role_name = p_role) THEN
    UPDATE crt_rank SET crt = IFNULL(p_crt, ''), profession = p_prof WHERE role_name = p_role;
  ELSE
    INSERT INTO crt_rank (role_name, crt_rank, profession, crt)
      SELECT p_role, IFNULL(MAX(crt_rank), 0) + 1, p_prof, IFNULL(p_crt, '') FROM crt_rank;
  END IF;
  SELECT crt_rank FROM crt_rank WHERE role_name = p_role;
  SET @result = 0;
END//

-- The ladder entry of a role: one row (role, rank, snapshot), none when unregistered.
DROP PROCEDURE IF EXISTS `GetCreature`//
CREATE PROCEDURE `GetCreature`(IN p_role BLOB)
BEGIN
  SET @result = 0;
  SELECT role_name, crt_rank, crt FROM crt_rank WHERE role_name = p_role;
END//

-- Up to p_count random entries with ranks in [p_low, p_high), the own rank left out: rows of
-- (role, rank, snapshot, profession).
DROP PROCEDURE IF EXISTS `GetRandomCrts`//
CREATE PROCEDURE `GetRandomCrts`(IN p_low INT, IN p_high INT, IN p_own INT, IN p_count INT)
BEGIN
  SET @result = 0;
  SELECT role_name, crt_rank, crt, profession FROM crt_rank
    WHERE crt_rank >= p_low AND crt_rank < p_high AND crt_rank <> p_own
    ORDER BY RAND() LIMIT p_count;
END//

-- A page of the ladder from rank p_from: rows of (rank, role); @result the number of roles on it.
DROP PROCEDURE IF EXISTS `GetCtrRank`//
CREATE PROCEDURE `GetCtrRank`(IN p_from INT, IN p_count INT)
BEGIN
  SET @result = -1;
  SELECT crt_rank, role_name FROM crt_rank WHERE crt_rank >= p_from ORDER BY crt_rank LIMIT p_count;
  SELECT COUNT(*) INTO @result FROM crt_rank;
END//

-- Exchanges the ranks of two registered roles; nothing when either is not on the ladder.
DROP PROCEDURE IF EXISTS `SwitchCrtRank`//
CREATE PROCEDURE `SwitchCrtRank`(IN p_a BLOB, IN p_b BLOB)
BEGIN
  DECLARE ra INT DEFAULT NULL;
  DECLARE rb INT DEFAULT NULL;
  SET @result = -1;
  SELECT crt_rank INTO ra FROM crt_rank WHERE role_name = p_a;
  SELECT crt_rank INTO rb FROM crt_rank WHERE role_name = p_b;
  IF ra IS NOT NULL AND rb IS NOT NULL THEN
    UPDATE crt_rank SET crt_rank = IF(role_name = p_a, rb, ra) WHERE role_name IN (p_a, p_b);
    SET @result = 0;
  END IF;
END//

-- The entry at a rank: one row (role, rank, snapshot, profession), none when the rank is empty.
DROP PROCEDURE IF EXISTS `GetCreatureByRank`//
CREATE PROCEDURE `GetCreatureByRank`(IN p_rank INT)
BEGIN
  SET @result = 0;
  SELECT role_name, crt_rank, crt, profession FROM crt_rank WHERE crt_rank = p_rank LIMIT 1;
END//

-- Stores one copy of a fight record under its key; a role keeps its five most recent. One row:
-- (key, role, record, result).
DROP PROCEDURE IF EXISTS `AddCrtFightInfo`//
CREATE PROCEDURE `AddCrtFightInfo`(IN p_key BLOB, IN p_role BLOB, IN p_record LONGBLOB, IN p_result LONGBLOB)
BEGIN
  SET @result = -1;
  INSERT INTO crt_fight (fight_key, role_name, record, result)
    VALUES (p_key, p_role, IFNULL(p_record, ''), IFNULL(p_result, ''));
  DELETE FROM crt_fight WHERE role_name = p_role AND id NOT IN (
    SELECT id FROM (SELECT id FROM crt_fight WHERE role_name = p_role ORDER BY id DESC LIMIT 5) AS kept);
  SELECT fight_key, role_name, record, result FROM crt_fight WHERE fight_key = p_key;
  SET @result = 0;
END//

-- One fight record by its key: (key, role, record, result), none when unknown.
DROP PROCEDURE IF EXISTS `GetCrtFightInfo`//
CREATE PROCEDURE `GetCrtFightInfo`(IN p_key BLOB)
BEGIN
  SET @result = 0;
  SELECT fight_key, role_name, record, result FROM crt_fight WHERE fight_key = p_key;
END//

-- The fight records of a role, oldest first: (key, role, record, result).
DROP PROCEDURE IF EXISTS `GetCrtFightInfoByRole`//
CREATE PROCEDURE `GetCrtFightInfoByRole`(IN p_role BLOB)
BEGIN
  SET @result = 0;
  SELECT fight_key, role_name, record, result FROM crt_fight WHERE role_name = p_role ORDER BY id;
END//

-- ---- pending pet mixes

-- Queues a new pet for a role, ready after the mix time. A record's pet is known by its unique
-- id's text, from the record's third byte to its zero byte. Each pet takes its row in
-- crt_mix_void first: one already there is a pet FindCreatureMix settled as never stored, and
-- then nothing is stored. The rows taken are removed again before the commit; holding them
-- meanwhile makes a FindCreatureMix of the same pet wait for this call and then see its mix.
-- The mix's take goes with its pets: the money of the role named p_name (bag, store, bound bag,
-- bound store) and its item list (the "ItemList" record), as they stand once the mix has taken
-- its cost and item, are written in the same transaction, so that the role's saved data holds
-- the take exactly when a pet of the mix is stored; the world writes neither by its own saves
-- meanwhile. Nothing of the role is written for a role not saved yet.
-- @result 0 stored, -1 not stored.
DROP PROCEDURE IF EXISTS `AddCreatureMix`//
CREATE PROCEDURE `AddCreatureMix`(IN p_role BLOB, IN p_name BLOB, IN p_items LONGBLOB, IN p_bag INT,
                                  IN p_store INT, IN p_bind_bag INT, IN p_bind_store INT,
                                  IN p_rec1 LONGBLOB, IN p_rec2 LONGBLOB)
BEGIN
  DECLARE v_seconds INT DEFAULT 0;
  DECLARE v_now BIGINT DEFAULT UNIX_TIMESTAMP();
  DECLARE v_pet1 VARBINARY(64) DEFAULT LEFT(SUBSTRING_INDEX(SUBSTRING(IFNULL(p_rec1, ''), 3), X'00', 1), 64);
  DECLARE v_pet2 VARBINARY(64) DEFAULT LEFT(SUBSTRING_INDEX(SUBSTRING(IFNULL(p_rec2, ''), 3), X'00', 1), 64);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = -1; END;
  SET @result = -1;
  SELECT IFNULL(MAX(seconds), 0) INTO v_seconds FROM crt_mix_setting WHERE id = 1;
  START TRANSACTION;
  INSERT IGNORE INTO crt_mix_void (role_key, pet_uuid, made_at)
    SELECT p_role, pet, v_now FROM (SELECT v_pet1 AS pet UNION SELECT v_pet2) AS pets WHERE pet <> '';
  IF ROW_COUNT() < (v_pet1 <> '') + (v_pet2 <> '' AND v_pet2 <> v_pet1) THEN
    ROLLBACK;
  ELSE
    INSERT INTO crt_mix (role_key, record1, record2, ready_at) VALUES (p_role, p_rec1, p_rec2, v_now + v_seconds);
    DELETE FROM crt_mix_void WHERE role_key = p_role AND pet_uuid IN (v_pet1, v_pet2);
    IF EXISTS (SELECT 1 FROM role_base WHERE role_name = p_name) THEN
      UPDATE role_base SET money_bag = p_bag, money_store = p_store, bind_money_bag = p_bind_bag,
        bind_money_store = p_bind_store
        WHERE role_name = p_name;
      INSERT INTO role_data (role_name, data_name, data) VALUES (p_name, 'ItemList', IFNULL(p_items, ''))
        ON DUPLICATE KEY UPDATE data = IFNULL(p_items, '');
    END IF;
    COMMIT;
    SET @result = 0;
  END IF;
END//

-- Whether a pending mix of a role holds the pet of that unique id: a saved pet record carries
-- the id's text, ended by a zero byte, from its third byte on. The answer holds for good: a pet
-- not found gets its row in crt_mix_void, so that a queuing call of it still on its way to the
-- database (its answer lost with the link) stores nothing later; a queuing call under way holds
-- that row, and this call waits for it and finds its mix. @result 1 found, 0 not found, -1 not
-- known (asked again).
-- A pet's new unique id is never queued again, so its row is needed only while a call of it may
-- still be on its way: a call reaches the database within moments of being sent or never, and
-- each of its waits for a lock times out within a minute, so the rows made more than a day ago
-- go here. They are read without locks and removed one by one, so that the removal never waits
-- for a queuing call's row of the moment.
DROP PROCEDURE IF EXISTS `FindCreatureMix`//
CREATE PROCEDURE `FindCreatureMix`(IN p_role BLOB, IN p_uuid BLOB)
BEGIN
  DECLARE v_key LONGBLOB DEFAULT CONCAT(IFNULL(p_uuid, ''), X'00');
  DECLARE v_now BIGINT DEFAULT UNIX_TIMESTAMP();
  DECLARE v_done INT DEFAULT 0;
  DECLARE v_old_role VARBINARY(64);
  DECLARE v_old_pet VARBINARY(64);
  DECLARE c_old CURSOR FOR SELECT role_key, pet_uuid FROM crt_mix_void WHERE made_at < v_now - 86400;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = -1; END;
  SET @result = -1;
  OPEN c_old;
  old_rows: LOOP
    FETCH c_old INTO v_old_role, v_old_pet;
    IF v_done THEN LEAVE old_rows; END IF;
    DELETE FROM crt_mix_void WHERE role_key = v_old_role AND pet_uuid = v_old_pet AND made_at < v_now - 86400;
  END LOOP;
  CLOSE c_old;
  SET @result = 0;
  IF IFNULL(p_uuid, '') <> '' THEN
    START TRANSACTION;
    INSERT IGNORE INTO crt_mix_void (role_key, pet_uuid, made_at) VALUES (p_role, p_uuid, v_now);
    IF EXISTS (SELECT 1 FROM crt_mix WHERE role_key = p_role AND
        (SUBSTRING(record1, 3, LENGTH(v_key)) = v_key OR SUBSTRING(record2, 3, LENGTH(v_key)) = v_key)) THEN
      ROLLBACK;
      SET @result = 1;
    ELSE
      COMMIT;
    END IF;
  END IF;
END//

-- The pending mixes of two roles: one row per role (the first, then the second) of (mixes not
-- yet finished, finished mixes not yet drawn).
DROP PROCEDURE IF EXISTS `GetMixTimeupCount`//
CREATE PROCEDURE `GetMixTimeupCount`(IN p_a BLOB, IN p_b BLOB)
BEGIN
  SET @result = 0;
  SELECT CAST(IFNULL(SUM(ready_at > UNIX_TIMESTAMP()), 0) AS SIGNED),
         CAST(IFNULL(SUM(ready_at <= UNIX_TIMESTAMP()), 0) AS SIGNED)
    FROM crt_mix WHERE role_key = p_a
  UNION ALL
  SELECT CAST(IFNULL(SUM(ready_at > UNIX_TIMESTAMP()), 0) AS SIGNED),
         CAST(IFNULL(SUM(ready_at <= UNIX_TIMESTAMP()), 0) AS SIGNED)
    FROM crt_mix WHERE role_key = p_b;
END//

-- Hands out the finished mixes of a role that fit its free pet places and removes them: rows of
-- (id, record1, record2). @result 1 handed out, 2 too few free places, 3 none finished yet,
-- 4 none stored.
DROP PROCEDURE IF EXISTS `GetMixTimeup`//
CREATE PROCEDURE `GetMixTimeup`(IN p_role BLOB, IN p_free INT)
BEGIN
  DECLARE v_all INT DEFAULT 0;
  DECLARE v_ready INT DEFAULT 0;
  DECLARE v_pets INT DEFAULT 0;
  DECLARE v_now BIGINT DEFAULT UNIX_TIMESTAMP();
  SET @result = -1;
  SELECT COUNT(*), IFNULL(SUM(ready_at <= v_now), 0),
         IFNULL(SUM(IF(ready_at <= v_now, (IFNULL(LENGTH(record1), 0) > 0) + (IFNULL(LENGTH(record2), 0) > 0), 0)), 0)
    INTO v_all, v_ready, v_pets FROM crt_mix WHERE role_key = p_role;
  IF v_all = 0 THEN
    SET @result = 4;
  ELSEIF v_ready = 0 THEN
    SET @result = 3;
  ELSEIF v_pets > p_free THEN
    SET @result = 2;
  ELSE
    START TRANSACTION;
    SELECT id, record1, record2 FROM crt_mix WHERE role_key = p_role AND ready_at <= v_now ORDER BY id FOR UPDATE;
    DELETE FROM crt_mix WHERE role_key = p_role AND ready_at <= v_now;
    COMMIT;
    SET @result = 1;
  END IF;
END//

-- Ties the saved actor p_uuid to the master p_master (a role's unique id): the record takes
-- the master's current role name. @result 1 tied; 0 when the actor or the master is unknown.
DROP PROCEDURE IF EXISTS `AddNpcRelation`//
CREATE PROCEDURE `AddNpcRelation`(IN p_uuid BLOB, IN p_master BLOB)
BEGIN
  DECLARE v_name VARBINARY(64) DEFAULT NULL;
  SET @result = 0;
  SELECT role_name INTO v_name FROM role_base WHERE role_uuid = p_master AND p_master <> '' LIMIT 1;
  IF v_name IS NOT NULL THEN
    UPDATE npc_saved SET master_uuid = p_master, master_name = v_name WHERE uuid = p_uuid;
    SET @result = IF(EXISTS (SELECT 1 FROM npc_saved WHERE uuid = p_uuid), 1, 0);
  END IF;
END//

-- Unties the saved actor p_uuid from its master p_master; an actor of another master is left
-- as it is. @result 1 untied, else 0.
DROP PROCEDURE IF EXISTS `RmvNpcRelation`//
CREATE PROCEDURE `RmvNpcRelation`(IN p_uuid BLOB, IN p_master BLOB)
BEGIN
  UPDATE npc_saved SET master_uuid = '', master_name = '' WHERE uuid = p_uuid AND master_uuid = p_master
    AND p_master <> '';
  SET @result = IF(ROW_COUNT() > 0, 1, 0);
END//

-- A new saved actor with its plain values and no status, extra, description or value records
-- (the actor set fills them when it saves the actor). @result 1 created; 0 for an empty unique
-- id or one already taken (an existing record is never overwritten).
DROP PROCEDURE IF EXISTS `CreateNpc`//
CREATE PROCEDURE `CreateNpc`(IN p_uuid BLOB, IN p_master_uuid BLOB, IN p_master_name BLOB,
                             IN p_template INT UNSIGNED, IN p_life INT UNSIGNED, IN p_mana INT UNSIGNED,
                             IN p_level INT UNSIGNED, IN p_birth INT UNSIGNED, IN p_name BLOB)
BEGIN
  SET @result = 0;
  IF p_uuid IS NOT NULL AND p_uuid <> '' THEN
    INSERT IGNORE INTO npc_saved (uuid, master_uuid, master_name, template_id, life, mana, level, birth, name)
      VALUES (p_uuid, IFNULL(p_master_uuid, ''), IFNULL(p_master_name, ''), p_template, p_life, p_mana,
              p_level, p_birth, IFNULL(p_name, ''));
    SET @result = IF(ROW_COUNT() > 0, 1, 0);
  END IF;
END//

-- The saved actors of the master p_master (a role's unique id) in the columns of
-- QueryNpcMapRelation, oldest first: of template p_template, or of every template for -1. An
-- actor standing on no map has the position -1, -1, -1. @result the number of rows.
DROP PROCEDURE IF EXISTS `LoadNpc`//
CREATE PROCEDURE `LoadNpc`(IN p_master BLOB, IN p_template INT)
BEGIN
  SET @result = 0;
  SELECT s.uuid, s.master_uuid, s.master_name, s.template_id, s.life, s.mana, s.level, s.status, s.extra,
         s.birth, s.name, s.description, s.value, IFNULL(r.x, -1), IFNULL(r.y, -1), IFNULL(r.z, -1)
    FROM npc_saved s LEFT JOIN npc_map_relation r ON r.uuid = s.uuid
    WHERE s.master_uuid = p_master AND p_master <> '' AND (p_template = -1 OR s.template_id = p_template)
    ORDER BY s.saved_at, s.uuid;
  SET @result = FOUND_ROWS();
END//

-- The number of roles of an account on a game, as GetRoleList counts them: in @result and in
-- the one row.
DROP PROCEDURE IF EXISTS `GetRoleListCount`//
CREATE PROCEDURE `GetRoleListCount`(IN p_account BLOB, IN p_game INT UNSIGNED)
BEGIN
  SELECT COUNT(*) INTO @result FROM role_list WHERE account = p_account AND game_id = p_game;
  SELECT @result;
END//

-- Gives the role of that role id the right to choose a new name once (the role list shows
-- it). @result 1, or 0 for an unknown role.
DROP PROCEDURE IF EXISTS `SetRenameRole`//
CREATE PROCEDURE `SetRenameRole`(IN p_role_id INT UNSIGNED)
BEGIN
  UPDATE role_list SET rename_right = 1 WHERE role_id = p_role_id;
  SET @result = IF(EXISTS (SELECT 1 FROM role_list WHERE role_id = p_role_id), 1, 0);
END//

-- Where a role stands: its death state, revive map and point, map, position and instance,
-- as SetRoleBaseData writes them. @result 0, or 1 for an unknown role.
DROP PROCEDURE IF EXISTS `SetRolePos`//
CREATE PROCEDURE `SetRolePos`(IN p_role BLOB, IN p_dead INT, IN p_revive_map INT UNSIGNED,
                              IN p_revive_point INT UNSIGNED, IN p_map INT UNSIGNED, IN p_x INT, IN p_y INT,
                              IN p_z INT, IN p_instance INT UNSIGNED)
BEGIN
  SET @result = 1;
  IF EXISTS (SELECT 1 FROM role_base WHERE role_name = p_role) THEN
    UPDATE role_base SET dead = GREATEST(p_dead, 0), revive_map = p_revive_map,
      revive_point = IF(p_revive_point > 2147483647, CAST(p_revive_point AS SIGNED) - 4294967296, p_revive_point),
      map = p_map, x = p_x, y = p_y, z = p_z, instance = p_instance
      WHERE role_name = p_role;
    SET @result = 0;
  END IF;
END//

-- The newest p_count unread mails of a role that have not expired, newest first: id, sender,
-- title, sender type, mail type and whether it carries an attachment. @result the number of
-- its unread mails.
DROP PROCEDURE IF EXISTS `GetNewMailSummary`//
CREATE PROCEDURE `GetNewMailSummary`(IN p_role BLOB, IN p_count INT)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_count INT DEFAULT GREATEST(COALESCE(p_count, 0), 0);
  SELECT id, sender, title, sender_type, mail_type, IF(LENGTH(attach) > 0, 1, 0) FROM mail
    WHERE receiver = p_role AND state = 0 AND expires_at > v_now
    ORDER BY id DESC LIMIT v_count;
  SELECT COUNT(*) INTO @result FROM mail WHERE receiver = p_role AND state = 0 AND expires_at > v_now;
END//

DELIMITER ;

DELIMITER //

-- ---- pending pet mixes: the operator's checks

-- A mix holding no pet record hands out nothing but shows as pending: such rows are removed.
-- @result the rows removed.
DROP PROCEDURE IF EXISTS `CheckCreatureMix`//
CREATE PROCEDURE `CheckCreatureMix`()
BEGIN
  DELETE FROM crt_mix WHERE IFNULL(LENGTH(record1), 0) = 0 AND IFNULL(LENGTH(record2), 0) = 0;
  SET @result = ROW_COUNT();
END//

-- A pending mix finishes at the latest one mix time from now (after the mix time was shortened
-- or the clock set back). @result the mixes brought forward.
DROP PROCEDURE IF EXISTS `CheckCompleteMix`//
CREATE PROCEDURE `CheckCompleteMix`()
BEGIN
  DECLARE v_latest BIGINT DEFAULT UNIX_TIMESTAMP() + IFNULL((SELECT MAX(seconds) FROM crt_mix_setting WHERE id = 1), 0);
  UPDATE crt_mix SET ready_at = v_latest WHERE ready_at > v_latest;
  SET @result = ROW_COUNT();
END//

-- ---- the operators' address lists

-- Makes special_status hold exactly the pairs of address list p_list among the rows that list
-- wrote: pairs dropped from the list go, new ones come (a pair already there stays with the list
-- or hand that wrote it). A function, so that the procedures of the list stay the only ones.
-- Returns 1.
DROP FUNCTION IF EXISTS `SpecialIPRefresh`//
CREATE FUNCTION `SpecialIPRefresh`(p_list TINYINT) RETURNS INT MODIFIES SQL DATA
BEGIN
  DELETE s FROM special_status s
    LEFT JOIN special_ip l ON l.list_no = p_list AND l.ip = s.ip AND l.status_id = s.status_id
   WHERE s.list_no = p_list AND l.list_no IS NULL;
  INSERT IGNORE INTO special_status (ip, status_id, list_no)
    SELECT ip, status_id, p_list FROM special_ip WHERE list_no = p_list;
  RETURN 1;
END//

-- RefreshSpecialIP<n>: the refresh of address list n.
DROP PROCEDURE IF EXISTS `RefreshSpecialIP1`//
CREATE PROCEDURE `RefreshSpecialIP1`() SET @result = SpecialIPRefresh(1)//

DROP PROCEDURE IF EXISTS `RefreshSpecialIP2`//
CREATE PROCEDURE `RefreshSpecialIP2`() SET @result = SpecialIPRefresh(2)//

DROP PROCEDURE IF EXISTS `RefreshSpecialIP3`//
CREATE PROCEDURE `RefreshSpecialIP3`() SET @result = SpecialIPRefresh(3)//

DROP PROCEDURE IF EXISTS `RefreshSpecialIP4`//
CREATE PROCEDURE `RefreshSpecialIP4`() SET @result = SpecialIPRefresh(4)//

DROP PROCEDURE IF EXISTS `RefreshSpecialIP5`//
CREATE PROCEDURE `RefreshSpecialIP5`() SET @result = SpecialIPRefresh(5)//

DROP PROCEDURE IF EXISTS `RefreshSpecialIP6`//
CREATE PROCEDURE `RefreshSpecialIP6`() SET @result = SpecialIPRefresh(6)//

DROP PROCEDURE IF EXISTS `RefreshSpecialIP7`//
CREATE PROCEDURE `RefreshSpecialIP7`() SET @result = SpecialIPRefresh(7)//

DROP PROCEDURE IF EXISTS `RefreshSpecialIP8`//
CREATE PROCEDURE `RefreshSpecialIP8`() SET @result = SpecialIPRefresh(8)//

DROP PROCEDURE IF EXISTS `RefreshSpecialIP9`//
CREATE PROCEDURE `RefreshSpecialIP9`() SET @result = SpecialIPRefresh(9)//

DROP PROCEDURE IF EXISTS `RefreshSpecialIP10`//
CREATE PROCEDURE `RefreshSpecialIP10`() SET @result = SpecialIPRefresh(10)//

DELIMITER ;
