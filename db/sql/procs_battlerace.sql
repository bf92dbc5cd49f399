-- Battle race records of the game database written by the battles and the race's sign-up.
-- Each sets @result: 0 when the record was written, 1 for a missing role id (nothing written).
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

DELIMITER ;
