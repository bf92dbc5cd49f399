-- The ranking procedures of the center. A point ranking (point_rank_list, rank type t) is
-- computed from the points of one point type (point_rank): at most 100 places, place 1 first.
-- Instance and activity rankings are stored entries of ins_rank, written and read whole.
DELIMITER //

-- Rebuilds the list of rank type p_rank from the points of p_point: p_sort non-zero ranks the
-- higher value first, else the lower; p_extra non-zero breaks equal values by value2 in the
-- same direction; then the owner id. A non-zero p_eq keeps the owners of that profession only;
-- p_max above 0 keeps the owners whose level lies in p_min..p_max. @result 1 once rebuilt.
DROP PROCEDURE IF EXISTS `RefreshPointRank`//
CREATE PROCEDURE `RefreshPointRank`(IN p_rank INT, IN p_point TINYINT, IN p_sort TINYINT, IN p_extra TINYINT,
                                    IN p_eq TINYINT, IN p_min INT, IN p_max INT)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = 0;
  START TRANSACTION;
  DELETE FROM point_rank_list WHERE rank_type = p_rank;
  INSERT INTO point_rank_list (rank_type, place, owner_id, name, text3, text4, value, value2, profession, level)
    SELECT p_rank, ranked.place, ranked.owner_id, ranked.name, ranked.text3, ranked.text4, ranked.value,
           ranked.value2, ranked.profession, ranked.level
      FROM (SELECT p.*, ROW_NUMBER() OVER (
                ORDER BY CASE WHEN p_sort <> 0 THEN p.value END DESC,
                         CASE WHEN p_sort = 0 THEN p.value END ASC,
                         CASE WHEN p_sort <> 0 AND p_extra <> 0 THEN p.value2 END DESC,
                         CASE WHEN p_sort = 0 AND p_extra <> 0 THEN p.value2 END ASC,
                         p.owner_id) AS place
              FROM point_rank p
             WHERE p.point_type = p_point AND (p_eq = 0 OR p.profession = p_eq)
               AND (p_max <= 0 OR p.level BETWEEN p_min AND p_max)) AS ranked
     WHERE ranked.place <= 100;
  COMMIT;
  SET @result = 1;
END//

-- The recharge ranking (rank type p_rank): the higher points of p_point first, rebuilt only
-- while the switch is on. @result 1 once rebuilt, 0 while it is off (the list unchanged).
DROP PROCEDURE IF EXISTS `RefreshPointRankCharge`//
CREATE PROCEDURE `RefreshPointRankCharge`(IN p_rank INT, IN p_point TINYINT)
BEGIN
  SET @result = 0;
  IF IFNULL((SELECT enabled FROM charge_rank_switch WHERE id = 1), 0) <> 0 THEN
    CALL RefreshPointRank(p_rank, p_point, 1, 1, 0, 0, 0);
  END IF;
END//

-- Turns the recharge ranking on (non-zero) or off. @result 1.
DROP PROCEDURE IF EXISTS `SetChargeRankSwitch`//
CREATE PROCEDURE `SetChargeRankSwitch`(IN p_on INT)
BEGIN
  INSERT INTO charge_rank_switch (id, enabled) VALUES (1, p_on) ON DUPLICATE KEY UPDATE enabled = p_on;
  SET @result = 1;
END//

-- Empties the list of rank type p_rank, every list for -1. @result 1.
DROP PROCEDURE IF EXISTS `ClearPointRank`//
CREATE PROCEDURE `ClearPointRank`(IN p_rank INT)
BEGIN
  DELETE FROM point_rank_list WHERE p_rank = -1 OR rank_type = p_rank;
  SET @result = 1;
END//

-- Removes every point of point type p_point. @result 1.
DROP PROCEDURE IF EXISTS `ClearPoint`//
CREATE PROCEDURE `ClearPoint`(IN p_point INT)
BEGIN
  DELETE FROM point_rank WHERE point_type = p_point;
  SET @result = 1;
END//

-- Removes the points of point type p_point not written within the last p_seconds. @result 1.
DROP PROCEDURE IF EXISTS `CleanPointRank`//
CREATE PROCEDURE `CleanPointRank`(IN p_point TINYINT, IN p_seconds INT)
BEGIN
  DELETE FROM point_rank WHERE point_type = p_point AND saved_at < NOW() - INTERVAL p_seconds SECOND;
  SET @result = 1;
END//

-- Sets every point of point type p_point back to p_value and p_value2 (a new season). @result 1.
DROP PROCEDURE IF EXISTS `RecoverPoint`//
CREATE PROCEDURE `RecoverPoint`(IN p_point INT, IN p_value BIGINT, IN p_value2 BIGINT)
BEGIN
  UPDATE point_rank SET value = p_value, value2 = p_value2 WHERE point_type = p_point;
  SET @result = 1;
END//

-- The stored entries of a map, level and kind in seq order: (map, level, kind, seq, role name,
-- league name, value, profession, extra, flag1, captain, flag3). @result 1 once read.
DROP PROCEDURE IF EXISTS `GetInsRank`//
CREATE PROCEDURE `GetInsRank`(IN p_map INT, IN p_level INT, IN p_kind INT)
BEGIN
  SET @result = 0;
  SELECT map_id, level, kind, seq, role_name, league_name, value, profession, extra, flag1, captain, flag3
    FROM ins_rank WHERE map_id = p_map AND level = p_level AND kind = p_kind ORDER BY seq;
  SET @result = 1;
END//

-- Writes entry p_seq of a map, level and kind, replacing the one there. A NULL name is empty.
-- @result 1.
DROP PROCEDURE IF EXISTS `SetInsRank`//
CREATE PROCEDURE `SetInsRank`(IN p_map INT, IN p_level INT, IN p_kind INT, IN p_seq INT, IN p_role BLOB,
                              IN p_league BLOB, IN p_value BIGINT, IN p_prof TINYINT UNSIGNED, IN p_extra INT,
                              IN p_flag1 TINYINT, IN p_captain TINYINT, IN p_flag3 TINYINT)
BEGIN
  SET @result = 0;
  INSERT INTO ins_rank (map_id, level, kind, seq, role_name, league_name, value, profession, extra, flag1,
                        captain, flag3)
    VALUES (p_map, p_level, p_kind, p_seq, IFNULL(p_role, ''), IFNULL(p_league, ''), p_value, p_prof, p_extra,
            p_flag1, p_captain, p_flag3)
    ON DUPLICATE KEY UPDATE role_name = IFNULL(p_role, ''), league_name = IFNULL(p_league, ''),
      value = p_value, profession = p_prof, extra = p_extra, flag1 = p_flag1, captain = p_captain,
      flag3 = p_flag3;
  SET @result = 1;
END//

-- Removes the entries of a map, level and kind. @result 1.
DROP PROCEDURE IF EXISTS `ClearInsRank`//
CREATE PROCEDURE `ClearInsRank`(IN p_map INT, IN p_level INT, IN p_kind INT)
BEGIN
  DELETE FROM ins_rank WHERE map_id = p_map AND level = p_level AND kind = p_kind;
  SET @result = 1;
END//

-- Removes every instance ranking (first kills and best times); activity rankings stay. @result 1.
DROP PROCEDURE IF EXISTS `ClearAllInsRank`//
CREATE PROCEDURE `ClearAllInsRank`()
BEGIN
  DELETE FROM ins_rank WHERE kind IN (0, 1);
  SET @result = 1;
END//

DELIMITER ;
