-- The procedures of the players' questions to the game masters. A question waits until its answer
-- is written; the player may rate an answered question once (assessment 1..3).
DELIMITER //

-- Stores a question; the text arrives with its terminating NUL, which is not kept. @result the new
-- question's id, -1 for an empty role or text.
DROP PROCEDURE IF EXISTS `CommitQuestion`//
CREATE PROCEDURE `CommitQuestion`(IN p_account BLOB, IN p_role BLOB, IN p_type INT, IN p_text LONGBLOB)
BEGIN
  DECLARE v_text BLOB DEFAULT TRIM(TRAILING x'00' FROM IFNULL(p_text, ''));
  SET @result = -1;
  IF p_role IS NOT NULL AND p_role <> '' AND v_text <> '' THEN
    INSERT INTO gm_question (account, role_name, type, text, ask_time)
      VALUES (IFNULL(p_account, ''), p_role, p_type, v_text, UNIX_TIMESTAMP());
    SET @result = LAST_INSERT_ID();
  END IF;
END//

-- Page p_page (from 0) of p_count questions of a role, the newest first. Columns: id, type, ask
-- time, text, answer time, answer (empty while unanswered), assessment. @result the role's number
-- of questions.
DROP PROCEDURE IF EXISTS `GetQuestion`//
CREATE PROCEDURE `GetQuestion`(IN p_role BLOB, IN p_page INT, IN p_count INT)
BEGIN
  DECLARE v_count INT DEFAULT LEAST(GREATEST(IFNULL(p_count, 0), 0), 100);
  DECLARE v_from INT DEFAULT GREATEST(IFNULL(p_page, 0), 0) * v_count;
  SET @result = -1;
  SELECT id, type, ask_time, text, answer_time, IFNULL(answer, ''), assessment
    FROM gm_question WHERE role_name = p_role ORDER BY id DESC LIMIT v_from, v_count;
  SELECT COUNT(*) INTO @result FROM gm_question WHERE role_name = p_role;
END//

-- The reply state of a role: @result 1 without questions, 2 while its newest question waits for
-- an answer, 3 when it has an answer. One row: the answered questions not yet rated, the questions
-- still waiting.
DROP PROCEDURE IF EXISTS `HaveNewReply`//
CREATE PROCEDURE `HaveNewReply`(IN p_role BLOB)
BEGIN
  DECLARE v_total INT DEFAULT 0;
  DECLARE v_waiting INT DEFAULT 0;
  DECLARE v_unrated INT DEFAULT 0;
  DECLARE v_newest_answered INT DEFAULT 0;
  SET @result = -1;
  SELECT COUNT(*), IFNULL(SUM(answer IS NULL), 0), IFNULL(SUM(answer IS NOT NULL AND assessment = 0), 0)
    INTO v_total, v_waiting, v_unrated FROM gm_question WHERE role_name = p_role;
  SELECT answer IS NOT NULL INTO v_newest_answered FROM gm_question WHERE role_name = p_role
    ORDER BY id DESC LIMIT 1;
  SELECT v_unrated, v_waiting;
  SET @result = IF(v_total = 0, 1, IF(v_newest_answered, 3, 2));
END//

-- Rates the answer of a role's question once. @result 1 when rated, 0 when the question is not the
-- role's, unanswered, already rated or the assessment is outside 1..3. One row: the role's answered
-- questions still unrated.
DROP PROCEDURE IF EXISTS `MarkQuestion`//
CREATE PROCEDURE `MarkQuestion`(IN p_id INT, IN p_role BLOB, IN p_assessment INT)
BEGIN
  SET @result = -1;
  UPDATE gm_question SET assessment = p_assessment
    WHERE id = p_id AND role_name = p_role AND answer IS NOT NULL AND assessment = 0
      AND p_assessment BETWEEN 1 AND 3;
  SET @result = ROW_COUNT();
  SELECT COUNT(*) FROM gm_question WHERE role_name = p_role AND answer IS NOT NULL AND assessment = 0;
END//

DELIMITER ;
