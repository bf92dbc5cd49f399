-- Procedures of the daily activities: sign-ins, treasure bowls and the recharge ranking. Names
-- and numbers arrive as parameters and are only compared and stored, never made into SQL text.
DELIMITER //

-- Signs p_role in at p_time: @result 1 signed, 0 refused (the role signed in on that local date
-- already, or p_month is not 1..12). One row: the role's sign-ins in month p_month of the sign
-- time's year.
DROP PROCEDURE IF EXISTS `Sign`//
CREATE PROCEDURE `Sign`(IN p_role BLOB, IN p_time INT UNSIGNED, IN p_month INT)
BEGIN
  DECLARE v_day DATE DEFAULT DATE(FROM_UNIXTIME(p_time));
  SET @result = 0;
  IF p_month BETWEEN 1 AND 12 THEN
    INSERT IGNORE INTO role_signin (role_name, sign_date, sign_time) VALUES (p_role, v_day, p_time);
    SET @result = IF(ROW_COUNT() = 1, 1, 0);
  END IF;
  SELECT COUNT(*) FROM role_signin
    WHERE role_name = p_role AND YEAR(sign_date) = YEAR(v_day) AND MONTH(sign_date) = p_month;
END//

-- The sign-in times of p_role in month p_month of year p_year, oldest first. @result 1, or -1
-- (no rows) for a month outside 1..12.
DROP PROCEDURE IF EXISTS `GetSignInfos`//
CREATE PROCEDURE `GetSignInfos`(IN p_role BLOB, IN p_year INT, IN p_month INT)
BEGIN
  IF p_month BETWEEN 1 AND 12 THEN
    SET @result = 1;
    SELECT sign_time FROM role_signin
      WHERE role_name = p_role AND YEAR(sign_date) = p_year AND MONTH(sign_date) = p_month
      ORDER BY sign_time;
  ELSE
    SET @result = -1;
  END IF;
END//

-- p_feeder feeds p_owner's bowl once: @result 1 fed, 2 the bowl holds p_limit feedings already,
-- 3 refused (no such role, or p_feeder fed this bowl p_daylimit times since today's 00:00). One
-- row: the bowl's count after it.
DROP PROCEDURE IF EXISTS `AddTreasureNum`//
CREATE PROCEDURE `AddTreasureNum`(IN p_feeder BLOB, IN p_owner BLOB, IN p_limit INT, IN p_daylimit INT)
BEGIN
  DECLARE v_count INT DEFAULT 0;
  DECLARE v_fed INT DEFAULT 0;
  DECLARE v_today INT UNSIGNED DEFAULT UNIX_TIMESTAMP(CURDATE());
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; SELECT v_count; END;
  SET @result = 0;
  START TRANSACTION;
  IF NOT EXISTS (SELECT 1 FROM role_list WHERE role_name = p_owner) THEN
    SET @result = 3;
  ELSE
    -- The bowl's row exists before it is locked: a locking read of a missing row would lock its
    -- gap, and two first feedings of two bowls in one gap would deadlock.
    INSERT INTO treasure_count (role_name, count) VALUES (p_owner, 0) ON DUPLICATE KEY UPDATE count = count;
    SELECT count INTO v_count FROM treasure_count WHERE role_name = p_owner FOR UPDATE;
    -- A plain read under the bowl's lock: a count in the condition below would lock the
    -- feedings' index gaps, which the next feeding of a neighbouring bowl inserts into.
    SELECT COUNT(*) INTO v_fed FROM treasure_feed
      WHERE owner_name = p_owner AND feeder_name = p_feeder AND feed_time >= v_today;
    IF v_count >= p_limit THEN
      SET @result = 2;
    ELSEIF v_fed >= p_daylimit THEN
      SET @result = 3;
    ELSE
      UPDATE treasure_count SET count = count + 1 WHERE role_name = p_owner;
      INSERT INTO treasure_feed (owner_name, feeder_name, feed_time) VALUES (p_owner, p_feeder, UNIX_TIMESTAMP());
      SET v_count = v_count + 1;
      SET @result = 1;
    END IF;
  END IF;
  COMMIT;
  SELECT v_count;
END//

-- The feedings p_role's bowl holds: @result 1 and one row.
DROP PROCEDURE IF EXISTS `GetTreasureNum`//
CREATE PROCEDURE `GetTreasureNum`(IN p_role BLOB)
BEGIN
  SET @result = 1;
  SELECT COALESCE(MAX(count), 0) FROM treasure_count WHERE role_name = p_role;
END//

-- Empties p_role's bowl: @result 1 when it held feedings, 2 when it was empty already.
DROP PROCEDURE IF EXISTS `ClearTreasureNum`//
CREATE PROCEDURE `ClearTreasureNum`(IN p_role BLOB)
BEGIN
  UPDATE treasure_count SET count = 0 WHERE role_name = p_role AND count > 0;
  SET @result = IF(ROW_COUNT() = 1, 1, 2);
END//

-- Feedings, newest first: rows (feeder, owner, time). An empty p_feeder or p_owner matches every
-- role, p_since -1 every time and p_count -1 any number of rows. @result 1.
DROP PROCEDURE IF EXISTS `GetTreasureHis`//
CREATE PROCEDURE `GetTreasureHis`(IN p_feeder BLOB, IN p_owner BLOB, IN p_since INT, IN p_count INT)
BEGIN
  DECLARE v_count BIGINT UNSIGNED DEFAULT IF(p_count < 0, 18446744073709551615, p_count);
  SET @result = 1;
  SELECT feeder_name, owner_name, feed_time FROM treasure_feed
    WHERE (IFNULL(p_feeder, '') = '' OR feeder_name = p_feeder)
      AND (IFNULL(p_owner, '') = '' OR owner_name = p_owner)
      AND (p_since < 0 OR feed_time >= p_since)
    ORDER BY id DESC LIMIT v_count;
END//

-- Today's recharge ranking of the accounts (their recharges since local 00:00, the larger first,
-- the smaller account id first on a tie): row 0 the account's own (amount, rank; 0, 0 without a
-- recharge today), then the top p_top (0..255) entries as (amount, rank). @result 1.
DROP PROCEDURE IF EXISTS `GetChargeRank`//
CREATE PROCEDURE `GetChargeRank`(IN p_acc INT UNSIGNED, IN p_top INT)
BEGIN
  DECLARE v_today INT UNSIGNED DEFAULT UNIX_TIMESTAMP(CURDATE());
  SET @result = 1;
  SELECT COALESCE(MAX(r.amount), 0), COALESCE(MAX(r.rank_no), 0)
    FROM (SELECT acc_id, SUM(amount) AS amount,
                 ROW_NUMBER() OVER (ORDER BY SUM(amount) DESC, acc_id) AS rank_no
            FROM charge_record WHERE charge_time >= v_today GROUP BY acc_id HAVING SUM(amount) > 0) r
    WHERE r.acc_id = p_acc
  UNION ALL
  SELECT amount, rank_no FROM (
    SELECT SUM(amount) AS amount, ROW_NUMBER() OVER (ORDER BY SUM(amount) DESC, acc_id) AS rank_no
      FROM charge_record WHERE charge_time >= v_today GROUP BY acc_id HAVING SUM(amount) > 0) t
    WHERE t.rank_no <= LEAST(GREATEST(p_top, 0), 255);
END//

-- The account's reward records not yet drawn, oldest first: (amount, rank, record time). @result 1.
DROP PROCEDURE IF EXISTS `GetChargeRewardInfo`//
CREATE PROCEDURE `GetChargeRewardInfo`(IN p_acc INT UNSIGNED)
BEGIN
  SET @result = 1;
  SELECT amount, rank_no, record_time FROM charge_reward
    WHERE acc_id = p_acc AND drawn = 0 ORDER BY record_time;
END//

-- Marks the account's record of p_time drawn: @result 1, 0 when there was no open record.
DROP PROCEDURE IF EXISTS `DrawChargeReward`//
CREATE PROCEDURE `DrawChargeReward`(IN p_acc INT UNSIGNED, IN p_time INT)
BEGIN
  UPDATE charge_reward SET drawn = 1 WHERE acc_id = p_acc AND record_time = p_time AND drawn = 0;
  SET @result = ROW_COUNT();
END//

-- Writes the reward records of the recharges from p_since to before p_until: each account that
-- recharged on a local day gets a record of that day's 00:00 with its amount and rank (the larger
-- amount first, the smaller account id first on a tie; a rank without a row in the reward table
-- earns nothing); a record not yet drawn takes the newer amount and rank, a drawn one stays. A
-- function, so that the procedures of the list stay the only ones. Returns 1.
DROP FUNCTION IF EXISTS `ChargeRankDays`//
CREATE FUNCTION `ChargeRankDays`(p_since INT UNSIGNED, p_until INT UNSIGNED) RETURNS INT MODIFIES SQL DATA
BEGIN
  INSERT INTO charge_reward (acc_id, record_time, amount, rank_no)
    SELECT t.ranked_acc, t.day_start, t.total,
           ROW_NUMBER() OVER (PARTITION BY t.day_start ORDER BY t.total DESC, t.ranked_acc) AS place
      FROM (SELECT acc_id AS ranked_acc, UNIX_TIMESTAMP(DATE(FROM_UNIXTIME(charge_time))) AS day_start,
                   SUM(amount) AS total
              FROM charge_record WHERE charge_time >= p_since AND charge_time < p_until
             GROUP BY day_start, acc_id HAVING SUM(amount) > 0) t
    ON DUPLICATE KEY UPDATE amount = IF(drawn = 0, VALUES(amount), amount),
                            rank_no = IF(drawn = 0, VALUES(rank_no), rank_no);
  RETURN 1;
END//

-- Ranks today's recharges (run by the operator at the end of the day, again at will). @result 1.
DROP PROCEDURE IF EXISTS `FixPointCharge`//
CREATE PROCEDURE `FixPointCharge`()
BEGIN
  SET @result = ChargeRankDays(UNIX_TIMESTAMP(CURDATE()), 4294967295);
END//

-- Ranks the recharges of every day that has ended again, so that a day the end-of-day step missed
-- has its records too (today is that step's); only while the recharge ranking is switched on.
-- @result 1 ranked, 0 while it is off (the records unchanged).
DROP PROCEDURE IF EXISTS `RefreshChargeRank`//
CREATE PROCEDURE `RefreshChargeRank`()
BEGIN
  SET @result = 0;
  IF IFNULL((SELECT enabled FROM charge_rank_switch WHERE id = 1), 0) <> 0 THEN
    SET @result = ChargeRankDays(0, UNIX_TIMESTAMP(CURDATE()));
  END IF;
END//

-- Every reward record of the account, drawn or not, newest first: (amount, rank, record time,
-- drawn). @result 1.
DROP PROCEDURE IF EXISTS `GetChargeRankHistory`//
CREATE PROCEDURE `GetChargeRankHistory`(IN p_acc INT UNSIGNED)
BEGIN
  SET @result = 1;
  SELECT amount, rank_no, record_time, drawn FROM charge_reward WHERE acc_id = p_acc ORDER BY record_time DESC;
END//

-- Removes the feedings made before local 00:00 p_days days ago (today's always stay: they count
-- towards the daily limit); the bowls' counts are kept apart and stay. @result the feedings removed.
DROP PROCEDURE IF EXISTS `CheckTreasureBowlHis`//
CREATE PROCEDURE `CheckTreasureBowlHis`(IN p_days INT)
BEGIN
  DELETE FROM treasure_feed
   WHERE feed_time < UNIX_TIMESTAMP(CURDATE() - INTERVAL GREATEST(IFNULL(p_days, 0), 0) DAY);
  SET @result = ROW_COUNT();
END//

DELIMITER ;
