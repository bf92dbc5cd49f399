-- Account procedures of premium currency: the payments and purchases of the worlds, the balance
-- refresh, cash exchanges, item uses, VIP points and the game-master grants. Payments are recorded
-- in ib_pay (one row per kind of currency taken), uses in ib_use and exchanges in cash_exchange,
-- where the center finds them for the platform until it acknowledges them. A payment or purchase
-- is charged once per operation id: a repeated call gets the code of the first. Every procedure
-- sets @result; an SQL error rolls back and leaves @result 0.
DELIMITER //

-- Takes p_amount from the account, bound currency first when p_bound_ok, and writes the ib_pay
-- rows of the parts taken; a function so that the procedures of the list stay the only ones.
-- Inside the caller's transaction. Returns 1 plain only, 3 bound only, 4 both, 2 when the balances
-- are short (nothing taken).
DROP FUNCTION IF EXISTS `AccTakeIB`//
CREATE FUNCTION `AccTakeIB`(p_acc INT UNSIGNED, p_role INT UNSIGNED, p_level INT UNSIGNED, p_prof INT UNSIGNED,
                            p_ip INT UNSIGNED, p_kind INT, p_key BLOB, p_count INT UNSIGNED,
                            p_amount INT UNSIGNED, p_total INT UNSIGNED, p_bound_ok INT)
RETURNS INT MODIFIES SQL DATA
BEGIN
  DECLARE v_plain INT UNSIGNED DEFAULT 0;
  DECLARE v_bound INT UNSIGNED DEFAULT 0;
  DECLARE v_game INT UNSIGNED DEFAULT 0;
  DECLARE v_name VARBINARY(64) DEFAULT '';
  DECLARE v_from_bound INT UNSIGNED DEFAULT 0;
  INSERT IGNORE INTO account_premium (acc_id) VALUES (p_acc);
  SELECT IFNULL(MAX(balance), 0) INTO v_plain FROM account_cash WHERE acc_id = p_acc FOR UPDATE;
  SELECT bind_balance INTO v_bound FROM account_premium WHERE acc_id = p_acc FOR UPDATE;
  IF p_bound_ok = 0 THEN
    SET v_bound = 0;
  END IF;
  IF CAST(v_plain AS SIGNED) + v_bound < p_amount THEN
    RETURN 2;
  END IF;
  SELECT IFNULL(MAX(game_id), 0), IFNULL(MAX(name), '') INTO v_game, v_name FROM account WHERE acc_id = p_acc;
  SET v_from_bound = LEAST(v_bound, p_amount);
  IF v_from_bound > 0 THEN
    UPDATE account_premium SET bind_balance = bind_balance - v_from_bound WHERE acc_id = p_acc;
    INSERT INTO ib_pay (detail_id, account, c1, c2, c4, c5, ip, c7, c8, c9, c10, c11, c12, bound)
      VALUES (UUID_SHORT(), v_name, p_acc, p_role, p_level, p_prof, p_ip, p_kind, p_key, p_count,
              v_from_bound, p_total, v_game, 1);
  END IF;
  IF p_amount > v_from_bound THEN
    UPDATE account_cash SET balance = balance - (p_amount - v_from_bound) WHERE acc_id = p_acc;
    INSERT INTO ib_pay (detail_id, account, c1, c2, c4, c5, ip, c7, c8, c9, c10, c11, c12, bound)
      VALUES (UUID_SHORT(), v_name, p_acc, p_role, p_level, p_prof, p_ip, p_kind, p_key, p_count,
              p_amount - v_from_bound, p_total, v_game, 0);
  END IF;
  RETURN IF(v_from_bound = 0, 1, IF(v_from_bound = p_amount, 3, 4));
END//

-- A payment of a world. @result 1 paid from plain currency, 3 from bound currency, 4 from both, 5 a
-- repeated operation id whose first call paid (nothing taken again), 6 nothing to pay, 2 the
-- balances are short (nothing taken), 0 when the write failed. 7 and 8 are not returned; the world
-- takes every code from 3 to 8 as paid. A payment that names a role in p_keep (a battle race step
-- on a child server) writes its battle_race_taken row in the same step.
DROP PROCEDURE IF EXISTS `IBPay`//
CREATE PROCEDURE `IBPay`(IN p_acc INT UNSIGNED, IN p_role INT UNSIGNED, IN p_name BLOB, IN p_level INT UNSIGNED,
                         IN p_prof INT UNSIGNED, IN p_ip INT UNSIGNED, IN p_kind INT, IN p_key BLOB,
                         IN p_count INT UNSIGNED, IN p_op BLOB, IN p_amount INT UNSIGNED, IN p_total INT UNSIGNED,
                         IN p_one INT, IN p_plain_only INT, IN p_keep BLOB)
proc: BEGIN
  DECLARE v_code INT DEFAULT NULL;
  DECLARE v_bound_before INT UNSIGNED DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  IF p_amount = 0 THEN
    SET @result = 6;
    LEAVE proc;
  END IF;
  START TRANSACTION;
  -- The operation id is claimed by inserting it: a locking read of an absent id would take a gap
  -- lock, and two payments of other ids in the same gap would deadlock on their inserts.
  INSERT IGNORE INTO ib_operation (op_id, acc_id, ret_code, done_at) VALUES (p_op, p_acc, -1, UNIX_TIMESTAMP());
  IF ROW_COUNT() = 0 THEN
    SELECT ret_code INTO v_code FROM ib_operation WHERE op_id = p_op;
    COMMIT;
    SET @result = IF(v_code IN (1, 3, 4), 5, v_code);
    LEAVE proc;
  END IF;
  IF p_keep IS NOT NULL AND p_keep <> '' THEN
    -- The bound part taken is the bound balance's fall; the row is locked first, as AccTakeIB does.
    INSERT IGNORE INTO account_premium (acc_id) VALUES (p_acc);
    SELECT bind_balance INTO v_bound_before FROM account_premium WHERE acc_id = p_acc FOR UPDATE;
  END IF;
  SET v_code = AccTakeIB(p_acc, p_role, p_level, p_prof, p_ip, p_kind, p_key, p_count, p_amount, p_total,
                         p_plain_only = 0);
  UPDATE ib_operation SET ret_code = v_code WHERE op_id = p_op;
  IF v_code IN (1, 3, 4) AND p_keep IS NOT NULL AND p_keep <> '' THEN
    INSERT INTO battle_race_taken (op_id, role_uuid, role_name, amount, bound)
      SELECT p_op, p_keep, COALESCE(p_name, ''), p_amount, v_bound_before - bind_balance
        FROM account_premium WHERE acc_id = p_acc;
  END IF;
  COMMIT;
  SET @result = v_code;
END//

-- A cash shop purchase of p_count bundles of a catalogue offer at its price after the discount. Row 0:
-- the premium and bound balances after it. The offer's stock and units sold follow it, and the
-- account's purchase list. @result 1 bought, 2 the balances are short, 3 an unknown offer or one paid
-- in vouchers, 4 a
-- count that is not positive, 5 the stock is short, 6 the role's limit is reached, 7 the sale has
-- not begun, 8 the sale is over, 9 the write failed; a repeated operation id gets the code (and
-- balances) of its first call without buying again.
DROP PROCEDURE IF EXISTS `BuyIBItem`//
CREATE PROCEDURE `BuyIBItem`(IN p_item INT UNSIGNED, IN p_count INT UNSIGNED, IN p_acc INT UNSIGNED,
                             IN p_role INT UNSIGNED, IN p_name BLOB, IN p_level INT UNSIGNED,
                             IN p_prof INT UNSIGNED, IN p_ip INT UNSIGNED, IN p_kind INT, IN p_key BLOB,
                             IN p_op BLOB, IN p_plain_only INT)
proc: BEGIN
  DECLARE v_code INT DEFAULT NULL;
  DECLARE v_price INT UNSIGNED;
  DECLARE v_bind_ok INT;
  DECLARE v_stock INT;
  DECLARE v_limit INT UNSIGNED;
  DECLARE v_from INT UNSIGNED;
  DECLARE v_to INT UNSIGNED;
  DECLARE v_bought INT UNSIGNED DEFAULT 0;
  DECLARE v_total BIGINT UNSIGNED;
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 9; END;
  SET @result = 9;
  START TRANSACTION;
  -- Claimed by inserting, as in IBPay.
  INSERT IGNORE INTO ib_operation (op_id, acc_id, ret_code, done_at) VALUES (p_op, p_acc, -1, v_now);
  IF ROW_COUNT() = 0 THEN
    SELECT ret_code INTO v_code FROM ib_operation WHERE op_id = p_op;
    SELECT balance, bind_balance FROM ib_operation WHERE op_id = p_op;
    COMMIT;
    SET @result = v_code;
    LEAVE proc;
  END IF;
  SELECT price * discount DIV 100, bind_allowed, stock, role_limit, sale_from, sale_to
    INTO v_price, v_bind_ok, v_stock, v_limit, v_from, v_to
    FROM ib_shop_item WHERE shop_item_id = p_item AND pay_kind = 0 FOR UPDATE;
  -- The role's row exists before it is locked (no gap lock, as above).
  INSERT INTO ib_shop_bought (role_id, shop_item_id, bought) VALUES (p_role, p_item, 0)
    ON DUPLICATE KEY UPDATE bought = bought;
  SELECT bought INTO v_bought FROM ib_shop_bought WHERE role_id = p_role AND shop_item_id = p_item FOR UPDATE;
  SET v_total = CAST(v_price AS UNSIGNED) * p_count;
  IF v_price IS NULL THEN
    SET v_code = 3;
  ELSEIF p_count = 0 OR v_total > 4294967295 THEN
    SET v_code = 4;
  ELSEIF v_from <> 0 AND v_now < v_from THEN
    SET v_code = 7;
  ELSEIF v_to <> 0 AND v_now > v_to THEN
    SET v_code = 8;
  ELSEIF v_stock >= 0 AND v_stock < p_count THEN
    SET v_code = 5;
  ELSEIF v_limit <> 0 AND v_bought + p_count > v_limit THEN
    SET v_code = 6;
  ELSE
    SET v_code = AccTakeIB(p_acc, p_role, p_level, p_prof, p_ip, p_kind, p_key, p_count, v_total, v_price,
                           p_plain_only = 0 AND v_bind_ok <> 0);
    IF v_code <> 2 THEN
      SET v_code = 1;
      UPDATE ib_shop_item SET stock = IF(stock >= 0, stock - p_count, stock), sold = sold + p_count
        WHERE shop_item_id = p_item;
      INSERT INTO ib_shop_record (acc_id, shop_item_id, bought, bought_at) VALUES (p_acc, p_item, p_count, v_now);
      INSERT INTO ib_shop_bought (role_id, shop_item_id, bought) VALUES (p_role, p_item, p_count)
        ON DUPLICATE KEY UPDATE bought = bought + p_count;
    END IF;
  END IF;
  INSERT IGNORE INTO account_premium (acc_id) VALUES (p_acc);
  UPDATE ib_operation SET ret_code = v_code,
         balance = IFNULL((SELECT balance FROM account_cash WHERE acc_id = p_acc), 0),
         bind_balance = (SELECT bind_balance FROM account_premium WHERE acc_id = p_acc)
    WHERE op_id = p_op;
  SELECT balance, bind_balance FROM ib_operation WHERE op_id = p_op;
  COMMIT;
  SET @result = v_code;
END//

-- The balances of an account in one row: premium currency, bound premium currency, the total ever
-- recharged, 1 while the first-charge gift is there to take (recharged and not taken, or granted),
-- the VIP gifts drawn, the first-charge gift state and the VIP points (zeros for an account that
-- has none). @result 1.
DROP PROCEDURE IF EXISTS `GetAccBalance`//
CREATE PROCEDURE `GetAccBalance`(IN p_acc INT UNSIGNED)
BEGIN
  DECLARE v_total BIGINT DEFAULT 0;
  SET @result = 0;
  SELECT IFNULL(SUM(amount), 0) INTO v_total FROM charge_record WHERE acc_id = p_acc;
  SELECT IFNULL((SELECT balance FROM account_cash WHERE acc_id = p_acc), 0),
         IFNULL(p.bind_balance, 0), LEAST(v_total, 4294967295),
         IF(IFNULL(p.first_charge, 0) = 1 OR (IFNULL(p.first_charge, 0) = 0 AND v_total > 0), 1, 0),
         IFNULL(p.draw_flag, 0), IFNULL(p.first_charge, 0), IFNULL(p.vip_score, 0)
    FROM (SELECT 1) AS one LEFT JOIN account_premium p ON p.acc_id = p_acc;
  SET @result = 1;
END//

-- Moves p_amount of premium currency from one account to another and records it for the platform.
-- @result 1 moved, 2 the giver's balance is short, 3 an amount that is not positive, 4 the same
-- account on both sides or a receiver that never logged in, 0 when the write failed.
DROP PROCEDURE IF EXISTS `CashExchange`//
CREATE PROCEDURE `CashExchange`(IN p_acc INT UNSIGNED, IN p_account BLOB, IN p_role INT UNSIGNED, IN p_name BLOB,
                                IN p_acc2 INT UNSIGNED, IN p_account2 BLOB, IN p_role2 INT UNSIGNED,
                                IN p_name2 BLOB, IN p_amount INT)
proc: BEGIN
  DECLARE v_plain INT UNSIGNED DEFAULT 0;
  DECLARE v_game INT UNSIGNED DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  IF p_amount <= 0 THEN
    SET @result = 3;
    LEAVE proc;
  END IF;
  SELECT game_id INTO v_game FROM account WHERE acc_id = p_acc2;
  IF p_acc = p_acc2 OR v_game IS NULL THEN
    SET @result = 4;
    LEAVE proc;
  END IF;
  START TRANSACTION;
  SELECT IFNULL(MAX(balance), 0) INTO v_plain FROM account_cash WHERE acc_id = p_acc FOR UPDATE;
  IF v_plain < p_amount THEN
    ROLLBACK;
    SET @result = 2;
    LEAVE proc;
  END IF;
  UPDATE account_cash SET balance = balance - p_amount WHERE acc_id = p_acc;
  INSERT INTO account_cash (acc_id, game_id, balance) VALUES (p_acc2, v_game, p_amount)
    ON DUPLICATE KEY UPDATE balance = balance + p_amount;
  INSERT INTO cash_exchange (detail_id, account, c1, c2, c3, c4, c5, c6, c8)
    VALUES (UUID_SHORT(), p_account, p_acc, p_role, p_acc2, p_role2, v_game, p_amount, 0);
  COMMIT;
  SET @result = 1;
END//

-- Spends VIP points. @result 1 spent, 2 the points are short, 0 when the write failed.
DROP PROCEDURE IF EXISTS `VIPPointPay`//
CREATE PROCEDURE `VIPPointPay`(IN p_acc INT UNSIGNED, IN p_amount INT UNSIGNED)
BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  START TRANSACTION;
  INSERT IGNORE INTO account_premium (acc_id) VALUES (p_acc);
  UPDATE account_premium SET vip_score = vip_score - p_amount WHERE acc_id = p_acc AND vip_score >= p_amount;
  SET @result = IF(ROW_COUNT() = 1 OR p_amount = 0, 1, 2);
  COMMIT;
END//

-- Records the use of an item bought with premium currency for the platform. @result 1.
DROP PROCEDURE IF EXISTS `IBUse`//
CREATE PROCEDURE `IBUse`(IN p_item BLOB, IN p_acc INT UNSIGNED, IN p_account BLOB, IN p_role INT UNSIGNED,
                         IN p_name BLOB, IN p_level INT UNSIGNED, IN p_prof INT UNSIGNED, IN p_ip INT UNSIGNED)
BEGIN
  DECLARE v_game INT UNSIGNED DEFAULT 0;
  SET @result = 0;
  SELECT IFNULL(MAX(game_id), 0) INTO v_game FROM account WHERE acc_id = p_acc;
  INSERT INTO ib_use (detail_id, account, c1, c2, c4, c5, c6)
    VALUES (UUID_SHORT(), p_account, p_acc, p_role, p_level, p_prof, v_game);
  SET @result = 1;
END//

-- The VIP gifts an account has drawn, one bit per VIP level. @result 1.
DROP PROCEDURE IF EXISTS `SetAccountDrawFlag`//
CREATE PROCEDURE `SetAccountDrawFlag`(IN p_acc INT UNSIGNED, IN p_bits INT)
BEGIN
  INSERT INTO account_premium (acc_id, draw_flag) VALUES (p_acc, p_bits)
    ON DUPLICATE KEY UPDATE draw_flag = p_bits;
  SET @result = 1;
END//

-- The first-charge gift of an account: p_flag 1 grants it (first_charge 1), 0 marks it taken
-- (first_charge 2, so a recharge no longer offers it). @result 1.
DROP PROCEDURE IF EXISTS `SetAccountFirstCharge`//
CREATE PROCEDURE `SetAccountFirstCharge`(IN p_acc INT UNSIGNED, IN p_flag TINYINT)
BEGIN
  INSERT INTO account_premium (acc_id, first_charge) VALUES (p_acc, IF(p_flag = 0, 2, 1))
    ON DUPLICATE KEY UPDATE first_charge = IF(p_flag = 0, 2, 1);
  SET @result = 1;
END//

-- Adds p_ib units (a negative amount takes away, never below 0) to the premium balance of an
-- account, inside the caller's transaction. Returns 1, or 0 for an account that never logged in.
DROP FUNCTION IF EXISTS `AccGiveIB`//
CREATE FUNCTION `AccGiveIB`(p_acc INT UNSIGNED, p_ib INT) RETURNS INT MODIFIES SQL DATA
BEGIN
  DECLARE v_game INT UNSIGNED DEFAULT NULL;
  SET v_game = (SELECT game_id FROM account WHERE acc_id = p_acc);
  IF v_game IS NULL THEN
    RETURN 0;
  END IF;
  INSERT INTO account_cash (acc_id, game_id, balance) VALUES (p_acc, v_game, GREATEST(p_ib, 0))
    ON DUPLICATE KEY UPDATE balance = GREATEST(CAST(balance AS SIGNED) + p_ib, 0);
  RETURN 1;
END//

-- A game master's grant: adds to the premium balance, the bound balance and the VIP points (a
-- negative amount takes away, never below 0). @result 1, 2 for an account that never logged in, 0
-- when the write failed.
DROP PROCEDURE IF EXISTS `AddAccBalance`//
CREATE PROCEDURE `AddAccBalance`(IN p_acc INT UNSIGNED, IN p_ib INT, IN p_bind INT, IN p_vip INT)
proc: BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  START TRANSACTION;
  IF AccGiveIB(p_acc, p_ib) = 0 THEN
    ROLLBACK;
    SET @result = 2;
    LEAVE proc;
  END IF;
  INSERT INTO account_premium (acc_id, bind_balance, vip_score) VALUES (p_acc, GREATEST(p_bind, 0), GREATEST(p_vip, 0))
    ON DUPLICATE KEY UPDATE bind_balance = GREATEST(CAST(bind_balance AS SIGNED) + p_bind, 0),
                            vip_score = GREATEST(CAST(vip_score AS SIGNED) + p_vip, 0);
  COMMIT;
  SET @result = 1;
END//

DELIMITER ;
