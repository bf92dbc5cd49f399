-- Procedures of the battle logs (log database, and the game database the wrappers reach).
-- Each sets @result: 0 when the row was written, 1 for a missing map or role id.
DELIMITER //

-- A battle began on a map: whether it crosses servers, the score kind and each camp's points.
-- A map id logged again starts its row anew.
DROP PROCEDURE IF EXISTS `LogBattleBegin`//
CREATE PROCEDURE `LogBattleBegin`(IN p_map VARCHAR(50), IN p_cross INT UNSIGNED, IN p_kind INT UNSIGNED,
                                  IN p_points1 INT UNSIGNED, IN p_points2 INT UNSIGNED)
BEGIN
  SET @result = -1;
  IF p_map IS NULL OR p_map = '' THEN
    SET @result = 1;
  ELSE
    INSERT INTO battle_log (map_uuid, cross_flag, score_kind, points1, points2)
      VALUES (p_map, p_cross, p_kind, p_points1, p_points2)
      ON DUPLICATE KEY UPDATE began_at = CURRENT_TIMESTAMP, ended_at = NULL, cross_flag = p_cross,
        score_kind = p_kind, points1 = p_points1, points2 = p_points2, result = NULL;
    SET @result = 0;
  END IF;
END//

-- The battle of a map ended with a result (1 camp 1 won, 2 a draw, else camp 2 won); a battle
-- whose begin was not logged gets its row here.
DROP PROCEDURE IF EXISTS `LogBattleEnd`//
CREATE PROCEDURE `LogBattleEnd`(IN p_map VARCHAR(50), IN p_result INT)
BEGIN
  SET @result = -1;
  IF p_map IS NULL OR p_map = '' THEN
    SET @result = 1;
  ELSE
    INSERT INTO battle_log (map_uuid, ended_at, result) VALUES (p_map, CURRENT_TIMESTAMP, p_result)
      ON DUPLICATE KEY UPDATE ended_at = CURRENT_TIMESTAMP, result = p_result;
    SET @result = 0;
  END IF;
END//

-- A role attended a battle with his score, profession, camp (1 camp 1, 0 camp 2) and the type.
DROP PROCEDURE IF EXISTS `LogPlayerBattleAttend`//
CREATE PROCEDURE `LogPlayerBattleAttend`(IN p_map VARCHAR(50), IN p_role VARCHAR(50), IN p_score INT UNSIGNED,
                                         IN p_prof INT UNSIGNED, IN p_camp1 INT UNSIGNED, IN p_type INT)
BEGIN
  SET @result = -1;
  IF p_map IS NULL OR p_map = '' OR p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    INSERT INTO battle_attend_log (map_uuid, role_uuid, score, profession, camp1, battle_type)
      VALUES (p_map, p_role, p_score, p_prof, p_camp1, p_type);
    SET @result = 0;
  END IF;
END//

-- A role's result of a battle: 1 a win, 0 a loss.
DROP PROCEDURE IF EXISTS `LogPlayerBattleResult`//
CREATE PROCEDURE `LogPlayerBattleResult`(IN p_map VARCHAR(50), IN p_role VARCHAR(50), IN p_win INT)
BEGIN
  SET @result = -1;
  IF p_map IS NULL OR p_map = '' OR p_role IS NULL OR p_role = '' THEN
    SET @result = 1;
  ELSE
    INSERT INTO battle_result_log (map_uuid, role_uuid, win) VALUES (p_map, p_role, p_win);
    SET @result = 0;
  END IF;
END//

DELIMITER ;
