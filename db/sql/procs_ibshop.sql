-- Procedures of the cash shop's catalogue and of the two currency exchange markets. The catalogue
-- is ib_shop_item (schema_account.sql), which BuyIBItem charges; the searches answer its rows in
-- the column order of ib_shop_offer. The IB market sells parcels of premium currency for money
-- (diamond_sale), the money market parcels of money for premium currency (gold_sale): the seller's
-- side is taken when the offer is made (the world takes money, these procedures premium currency),
-- and a purchase moves premium currency between the accounts and mails the money; an offer given
-- back returns the seller's side the same way (money by mail, premium currency to the account). The
-- shop's refill, sales count and answer cleanup are the operator's steps. Texts arrive as bound
-- values only. Every procedure sets @result; an SQL error rolls back and leaves it 0.
DELIMITER //

-- The searches' rows: the 25 answer columns, the catalogue's own order, then whether the offer is
-- in its sale window now.
CREATE OR REPLACE VIEW ib_shop_offer AS
  SELECT shop_item_id, name, genre, detail, particular, level, unit_count, price, sale_from, discount,
         pay_kind, giftable, sale_to, role_limit, group_id, shop_type, stock, broadcast, vip_level, sold,
         category, sex, bind_allowed, tag, repack, sort_order,
         (sale_from = 0 OR sale_from <= UNIX_TIMESTAMP()) AND (sale_to = 0 OR sale_to >= UNIX_TIMESTAMP())
           AS on_sale
    FROM ib_shop_item//

-- The order key of a search: 0 the price after the discount, 1 the units sold, 2 the newest
-- first by id, any other the catalogue's own order.
DROP FUNCTION IF EXISTS `IBShopSortKey`//
CREATE FUNCTION `IBShopSortKey`(p_sort INT, p_id INT UNSIGNED, p_price INT UNSIGNED, p_discount INT,
                                p_sold INT UNSIGNED, p_order INT)
RETURNS BIGINT DETERMINISTIC
RETURN CASE p_sort WHEN 0 THEN CAST(p_price AS SIGNED) * p_discount WHEN 1 THEN p_sold WHEN 2 THEN p_id
                   ELSE p_order END//

-- A page of the catalogue: offers whose name holds p_name (any when empty), in their sale window
-- when p_on_sale is 1, of the group, shop type, category and sex asked (-1 any; an offer of sex -1
-- suits both) and at most the viewer's VIP level p_vip; p_count rows from p_offset (every row when
-- p_count < 1) ordered by p_sort (IBShopSortKey), ascending when p_asc is 1. p_tab is the client's
-- tab, which the world echoes. @result the number of matching offers.
DROP PROCEDURE IF EXISTS `SearchIBShop`//
CREATE PROCEDURE `SearchIBShop`(IN p_acc INT UNSIGNED, IN p_vip INT, IN p_name BLOB, IN p_on_sale INT,
                                IN p_group INT, IN p_shop INT, IN p_category INT, IN p_tab INT, IN p_sex INT,
                                IN p_count INT, IN p_offset INT, IN p_sort INT, IN p_asc INT)
BEGIN
  DECLARE v_count BIGINT UNSIGNED DEFAULT IF(p_count < 1, 4294967295, p_count);
  DECLARE v_offset BIGINT UNSIGNED DEFAULT GREATEST(p_offset, 0);
  SET @result = -1;
  SELECT shop_item_id, name, genre, detail, particular, level, unit_count, price, sale_from, discount,
         pay_kind, giftable, sale_to, role_limit, group_id, shop_type, stock, broadcast, vip_level, sold,
         category, sex, bind_allowed, tag, repack
    FROM ib_shop_offer
   WHERE (p_name = '' OR LOCATE(p_name, name) > 0) AND (p_on_sale <> 1 OR on_sale)
     AND (p_group < 0 OR group_id = p_group) AND (p_shop < 0 OR shop_type = p_shop)
     AND (p_category < 0 OR category = p_category) AND (p_sex < 0 OR sex < 0 OR sex = p_sex)
     AND vip_level <= GREATEST(p_vip, 0)
   ORDER BY IF(p_asc = 1, IBShopSortKey(p_sort, shop_item_id, price, discount, sold, sort_order), NULL) ASC,
            IF(p_asc = 1, NULL, IBShopSortKey(p_sort, shop_item_id, price, discount, sold, sort_order)) DESC,
            shop_item_id
   LIMIT v_offset, v_count;
  SELECT COUNT(*) INTO @result
    FROM ib_shop_offer
   WHERE (p_name = '' OR LOCATE(p_name, name) > 0) AND (p_on_sale <> 1 OR on_sale)
     AND (p_group < 0 OR group_id = p_group) AND (p_shop < 0 OR shop_type = p_shop)
     AND (p_category < 0 OR category = p_category) AND (p_sex < 0 OR sex < 0 OR sex = p_sex)
     AND vip_level <= GREATEST(p_vip, 0);
END//

-- SearchIBShop narrowed to an item template (each part -1 any); with p_one_per_group 1 a group of
-- variants shows only its first offer (the least id of the group that matches).
DROP PROCEDURE IF EXISTS `SearchIBShopGroup`//
CREATE PROCEDURE `SearchIBShopGroup`(IN p_acc INT UNSIGNED, IN p_vip INT, IN p_name BLOB, IN p_on_sale INT,
                                     IN p_group INT, IN p_shop INT, IN p_genre INT, IN p_detail INT,
                                     IN p_particular INT, IN p_level INT, IN p_category INT, IN p_tab INT,
                                     IN p_one_per_group INT, IN p_count INT, IN p_offset INT, IN p_sort INT,
                                     IN p_asc INT, IN p_sex INT)
BEGIN
  DECLARE v_count BIGINT UNSIGNED DEFAULT IF(p_count < 1, 4294967295, p_count);
  DECLARE v_offset BIGINT UNSIGNED DEFAULT GREATEST(p_offset, 0);
  SET @result = -1;
  DROP TEMPORARY TABLE IF EXISTS ib_shop_found;
  CREATE TEMPORARY TABLE ib_shop_found ENGINE=MEMORY AS
    SELECT shop_item_id, group_id FROM ib_shop_offer
     WHERE (p_name = '' OR LOCATE(p_name, name) > 0) AND (p_on_sale <> 1 OR on_sale)
       AND (p_group < 0 OR group_id = p_group) AND (p_shop < 0 OR shop_type = p_shop)
       AND (p_genre < 0 OR genre = p_genre) AND (p_detail < 0 OR detail = p_detail)
       AND (p_particular < 0 OR particular = p_particular) AND (p_level < 0 OR level = p_level)
       AND (p_category < 0 OR category = p_category) AND (p_sex < 0 OR sex < 0 OR sex = p_sex)
       AND vip_level <= GREATEST(p_vip, 0);
  IF p_one_per_group = 1 THEN
    DELETE f FROM ib_shop_found f
      JOIN (SELECT group_id, MIN(shop_item_id) AS first_id FROM ib_shop_found WHERE group_id <> 0
             GROUP BY group_id) g ON g.group_id = f.group_id
     WHERE f.shop_item_id <> g.first_id;
  END IF;
  SELECT o.shop_item_id, o.name, o.genre, o.detail, o.particular, o.level, o.unit_count, o.price, o.sale_from,
         o.discount, o.pay_kind, o.giftable, o.sale_to, o.role_limit, o.group_id, o.shop_type, o.stock,
         o.broadcast, o.vip_level, o.sold, o.category, o.sex, o.bind_allowed, o.tag, o.repack
    FROM ib_shop_item o JOIN ib_shop_found f ON f.shop_item_id = o.shop_item_id
   ORDER BY IF(p_asc = 1, IBShopSortKey(p_sort, o.shop_item_id, o.price, o.discount, o.sold, o.sort_order), NULL) ASC,
            IF(p_asc = 1, NULL, IBShopSortKey(p_sort, o.shop_item_id, o.price, o.discount, o.sold, o.sort_order)) DESC,
            o.shop_item_id
   LIMIT v_offset, v_count;
  SELECT COUNT(*) INTO @result FROM ib_shop_found;
  DROP TEMPORARY TABLE ib_shop_found;
END//

-- The sales ranking: the p_count offers in their sale window with the most units sold, at most the
-- viewer's VIP level. @result the number of rows.
DROP PROCEDURE IF EXISTS `QueryIBShopStatRank`//
CREATE PROCEDURE `QueryIBShopStatRank`(IN p_acc INT UNSIGNED, IN p_vip INT, IN p_tab INT, IN p_count INT)
BEGIN
  SET @result = -1;
  SELECT shop_item_id, name, genre, detail, particular, level, unit_count, price, sale_from, discount,
         pay_kind, giftable, sale_to, role_limit, group_id, shop_type, stock, broadcast, vip_level, sold,
         category, sex, bind_allowed, tag, repack
    FROM ib_shop_offer WHERE on_sale AND vip_level <= GREATEST(p_vip, 0)
   ORDER BY sold DESC, shop_item_id LIMIT p_count;
  SELECT LEAST(COUNT(*), GREATEST(p_count, 0)) INTO @result
    FROM ib_shop_offer WHERE on_sale AND vip_level <= GREATEST(p_vip, 0);
END//

-- The p_count offers an account bought last, newest first, each once; an offer the shop no longer
-- holds is passed over, so it takes no place of the count. @result the number of rows.
DROP PROCEDURE IF EXISTS `GetRecentIBRec`//
CREATE PROCEDURE `GetRecentIBRec`(IN p_acc INT UNSIGNED, IN p_tab INT, IN p_count INT)
BEGIN
  SET @result = -1;
  DROP TEMPORARY TABLE IF EXISTS ib_shop_recent;
  CREATE TEMPORARY TABLE ib_shop_recent ENGINE=MEMORY AS
    SELECT r.shop_item_id, MAX(r.id) AS last_id FROM ib_shop_record r
      JOIN ib_shop_item o ON o.shop_item_id = r.shop_item_id
     WHERE r.acc_id = p_acc GROUP BY r.shop_item_id ORDER BY last_id DESC LIMIT p_count;
  SELECT o.shop_item_id, o.name, o.genre, o.detail, o.particular, o.level, o.unit_count, o.price, o.sale_from,
         o.discount, o.pay_kind, o.giftable, o.sale_to, o.role_limit, o.group_id, o.shop_type, o.stock,
         o.broadcast, o.vip_level, o.sold, o.category, o.sex, o.bind_allowed, o.tag, o.repack
    FROM ib_shop_item o JOIN ib_shop_recent r ON r.shop_item_id = o.shop_item_id
   ORDER BY r.last_id DESC;
  SELECT COUNT(*) INTO @result FROM ib_shop_recent;
  DROP TEMPORARY TABLE ib_shop_recent;
END//

-- The offers in their sale window of one item template (each part -1 any) and shop type (-1 any);
-- p_func 1 (the welfare house) keeps the welfare house's sale packages (shop type 13) only. @result
-- the number of rows.
DROP PROCEDURE IF EXISTS `SearchIBShopExact`//
CREATE PROCEDURE `SearchIBShopExact`(IN p_genre INT, IN p_detail INT, IN p_particular INT, IN p_level INT,
                                     IN p_shop INT, IN p_func INT)
BEGIN
  SET @result = -1;
  SELECT shop_item_id, name, genre, detail, particular, level, unit_count, price, sale_from, discount,
         pay_kind, giftable, sale_to, role_limit, group_id, shop_type, stock, broadcast, vip_level, sold,
         category, sex, bind_allowed, tag, repack
    FROM ib_shop_offer
   WHERE on_sale AND (p_genre < 0 OR genre = p_genre) AND (p_detail < 0 OR detail = p_detail)
     AND (p_particular < 0 OR particular = p_particular) AND (p_level < 0 OR level = p_level)
     AND (p_shop < 0 OR shop_type = p_shop) AND (p_func <> 1 OR shop_type = 13)
   ORDER BY sort_order, shop_item_id;
  SELECT FOUND_ROWS() INTO @result;
END//

-- The price row of one offer: template, units per bundle, price, discount, pay kind, giftable,
-- bound payment, tag, packing, stock, shop type, broadcast; no row for an unknown offer or one out
-- of its sale window. @result 1.
DROP PROCEDURE IF EXISTS `GetIBItem`//
CREATE PROCEDURE `GetIBItem`(IN p_id INT)
BEGIN
  SET @result = 0;
  SELECT genre, detail, particular, level, unit_count, price, discount, pay_kind, giftable, bind_allowed,
         tag, repack, stock, shop_type, broadcast
    FROM ib_shop_offer WHERE shop_item_id = p_id AND on_sale;
  SET @result = 1;
END//

-- Whether a buyer holds a market offer: a hold lasts 60 seconds from its taking.
DROP FUNCTION IF EXISTS `MarketHeld`//
CREATE FUNCTION `MarketHeld`(p_locker VARBINARY(64), p_locked INT UNSIGNED) RETURNS INT NOT DETERMINISTIC NO SQL
RETURN p_locker <> '' AND p_locked + 60 >= UNIX_TIMESTAMP()//

-- A market offer is open while it has not expired; an offer held by a buyer stays his for 60
-- seconds. The offer lists: offers of an amount in p_min..p_max, cheapest first, p_count rows
-- from p_offset, in the columns id, amount, price, seller's account. @result the number of offers.
DROP PROCEDURE IF EXISTS `SearchDiamondSale`//
CREATE PROCEDURE `SearchDiamondSale`(IN p_min INT, IN p_max INT, IN p_count INT, IN p_offset INT,
                                     IN p_sort INT, IN p_asc INT)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  SET @result = -1;
  SELECT id, amount, price, acc_id FROM diamond_sale
   WHERE amount BETWEEN p_min AND p_max AND expires_at > v_now AND NOT MarketHeld(locker, locked_at)
   ORDER BY price, id LIMIT p_offset, p_count;
  SELECT COUNT(*) INTO @result FROM diamond_sale
   WHERE amount BETWEEN p_min AND p_max AND expires_at > v_now AND NOT MarketHeld(locker, locked_at);
END//

DROP PROCEDURE IF EXISTS `SearchGoldSale`//
CREATE PROCEDURE `SearchGoldSale`(IN p_min INT, IN p_max INT, IN p_count INT, IN p_offset INT,
                                  IN p_sort INT, IN p_asc INT)
BEGIN
  SET @result = -1;
  SELECT id, amount, price, acc_id FROM gold_sale
   WHERE amount BETWEEN p_min AND p_max AND expires_at > UNIX_TIMESTAMP() AND NOT MarketHeld(locker, locked_at)
   ORDER BY price, id LIMIT p_offset, p_count;
  SELECT COUNT(*) INTO @result FROM gold_sale
   WHERE amount BETWEEN p_min AND p_max AND expires_at > UNIX_TIMESTAMP() AND NOT MarketHeld(locker, locked_at);
END//

-- An IB offer: p_amount of the seller's plain premium currency is taken and offered for p_price
-- money for p_life seconds. @result 1 offered, 2 the balance is short.
DROP PROCEDURE IF EXISTS `NewDiamondSale`//
CREATE PROCEDURE `NewDiamondSale`(IN p_acc INT UNSIGNED, IN p_acc2 INT UNSIGNED, IN p_name BLOB,
                                  IN p_amount INT UNSIGNED, IN p_life INT, IN p_price INT UNSIGNED,
                                  IN p_fee INT, IN p_level INT UNSIGNED, IN p_prof INT UNSIGNED,
                                  IN p_ip INT UNSIGNED, IN p_kind INT, IN p_key BLOB, IN p_count INT UNSIGNED,
                                  IN p_op BLOB)
proc: BEGIN
  DECLARE v_code INT;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  START TRANSACTION;
  SET v_code = AccTakeIB(p_acc, p_acc2, p_level, p_prof, p_ip, p_kind, p_key, p_count, p_amount, p_amount, 0);
  IF v_code = 2 THEN
    ROLLBACK;
    SET @result = 2;
    LEAVE proc;
  END IF;
  INSERT INTO diamond_sale (acc_id, seller, amount, price, fee, expires_at, op_id)
    VALUES (p_acc, p_name, p_amount, p_price, p_fee, UNIX_TIMESTAMP() + GREATEST(p_life, 0), p_op);
  INSERT INTO diamond_sale_change (role_name) VALUES (p_name);
  COMMIT;
  SET @result = 1;
END//

-- A money offer: p_amount money (taken by the world) offered for p_price premium currency.
-- @result 1 offered.
DROP PROCEDURE IF EXISTS `NewGoldSale`//
CREATE PROCEDURE `NewGoldSale`(IN p_acc INT UNSIGNED, IN p_acc2 INT UNSIGNED, IN p_name BLOB,
                               IN p_amount INT UNSIGNED, IN p_life INT, IN p_price INT UNSIGNED, IN p_fee INT)
BEGIN
  SET @result = 0;
  INSERT INTO gold_sale (acc_id, seller, amount, price, fee, expires_at)
    VALUES (p_acc, p_name, p_amount, p_price, p_fee, UNIX_TIMESTAMP() + GREATEST(p_life, 0));
  SET @result = 1;
END//

-- A buyer's hold on an open IB offer. Row 0: its price. @result 1 held, 2 held by another buyer,
-- 0 no such open offer or the buyer's own.
DROP PROCEDURE IF EXISTS `LockDiamondSale`//
CREATE PROCEDURE `LockDiamondSale`(IN p_id INT, IN p_acc INT UNSIGNED, IN p_buyer BLOB)
proc: BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_seller INT UNSIGNED DEFAULT NULL;
  DECLARE v_locker VARBINARY(64);
  DECLARE v_locked INT UNSIGNED;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  START TRANSACTION;
  SELECT acc_id, locker, locked_at INTO v_seller, v_locker, v_locked
    FROM diamond_sale WHERE id = p_id AND expires_at > v_now FOR UPDATE;
  IF v_seller IS NULL OR v_seller = p_acc THEN
    COMMIT;
    LEAVE proc;
  END IF;
  IF v_locker <> p_buyer AND MarketHeld(v_locker, v_locked) THEN
    COMMIT;
    SET @result = 2;
    LEAVE proc;
  END IF;
  UPDATE diamond_sale SET locker = p_buyer, locked_at = v_now WHERE id = p_id;
  SELECT price FROM diamond_sale WHERE id = p_id;
  COMMIT;
  SET @result = 1;
END//

-- Releases the buyer's hold. @result 1 released, 0 not held by him.
DROP PROCEDURE IF EXISTS `UnlockDiamondSale`//
CREATE PROCEDURE `UnlockDiamondSale`(IN p_id INT, IN p_buyer BLOB)
BEGIN
  SET @result = 0;
  UPDATE diamond_sale SET locker = '', locked_at = 0 WHERE id = p_id AND locker = p_buyer;
  SET @result = ROW_COUNT();
END//

-- The purchase of an IB offer held by the buyer, who paid its price in money: the parcel goes to
-- the buyer's account, the price to the seller by mail. Row 0: seller, amount, price. @result 1
-- bought, 2 not held by the buyer, 3 expired or gone.
DROP PROCEDURE IF EXISTS `WinDiamondSale`//
CREATE PROCEDURE `WinDiamondSale`(IN p_id INT, IN p_buyer BLOB, IN p_acc INT UNSIGNED, IN p_acc2 INT UNSIGNED,
                                  IN p_name BLOB)
proc: BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_seller VARBINARY(64) DEFAULT NULL;
  DECLARE v_locker VARBINARY(64);
  DECLARE v_amount INT UNSIGNED;
  DECLARE v_price INT UNSIGNED;
  DECLARE v_expires INT UNSIGNED;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  START TRANSACTION;
  SELECT seller, locker, amount, price, expires_at INTO v_seller, v_locker, v_amount, v_price, v_expires
    FROM diamond_sale WHERE id = p_id FOR UPDATE;
  IF v_seller IS NULL OR v_expires <= v_now THEN
    COMMIT;
    SET @result = 3;
    LEAVE proc;
  END IF;
  IF v_locker <> p_buyer THEN
    COMMIT;
    SET @result = 2;
    LEAVE proc;
  END IF;
  INSERT INTO account_cash (acc_id, game_id, balance)
    VALUES (p_acc, IFNULL((SELECT MAX(game_id) FROM account WHERE acc_id = p_acc), 0), v_amount)
    ON DUPLICATE KEY UPDATE balance = balance + v_amount;
  INSERT INTO mail (receiver, sender, title, sender_type, content, attach, money, sent_at, expires_at)
    VALUES (v_seller, '', '', 2, '', '', v_price, v_now, v_now + 30 * 86400);
  DELETE FROM diamond_sale WHERE id = p_id;
  INSERT INTO diamond_sale_change (role_name) VALUES (v_seller), (p_name);
  SELECT v_seller, v_amount, v_price;
  COMMIT;
  SET @result = 1;
END//

-- The purchase of a money offer for its price in the buyer's plain premium currency: the price
-- goes to the seller's account, the money to the buyer by mail. Row 0: seller, amount, price.
-- @result 1 bought, 2 the balance is short, 3 expired or gone, 4 the buyer's own offer, 5 held by
-- another buyer.
DROP PROCEDURE IF EXISTS `WinGoldSale`//
CREATE PROCEDURE `WinGoldSale`(IN p_id INT, IN p_buyer BLOB, IN p_acc INT UNSIGNED, IN p_acc2 INT UNSIGNED,
                               IN p_name BLOB, IN p_level INT UNSIGNED, IN p_prof INT UNSIGNED,
                               IN p_ip INT UNSIGNED, IN p_kind INT, IN p_key BLOB, IN p_count INT UNSIGNED,
                               IN p_op BLOB)
proc: BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_seller VARBINARY(64) DEFAULT NULL;
  DECLARE v_seller_acc INT UNSIGNED;
  DECLARE v_amount INT UNSIGNED;
  DECLARE v_price INT UNSIGNED;
  DECLARE v_expires INT UNSIGNED;
  DECLARE v_locker VARBINARY(64);
  DECLARE v_locked INT UNSIGNED;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  START TRANSACTION;
  SELECT seller, acc_id, amount, price, expires_at, locker, locked_at
    INTO v_seller, v_seller_acc, v_amount, v_price, v_expires, v_locker, v_locked
    FROM gold_sale WHERE id = p_id FOR UPDATE;
  IF v_seller IS NULL OR v_expires <= v_now THEN
    COMMIT;
    SET @result = 3;
    LEAVE proc;
  END IF;
  IF v_seller_acc = p_acc THEN
    COMMIT;
    SET @result = 4;
    LEAVE proc;
  END IF;
  IF v_locker <> p_buyer AND MarketHeld(v_locker, v_locked) THEN
    COMMIT;
    SET @result = 5;
    LEAVE proc;
  END IF;
  IF AccTakeIB(p_acc, p_acc2, p_level, p_prof, p_ip, p_kind, p_key, p_count, v_price, v_price, 0) = 2 THEN
    ROLLBACK;
    SET @result = 2;
    LEAVE proc;
  END IF;
  INSERT INTO account_cash (acc_id, game_id, balance)
    VALUES (v_seller_acc, IFNULL((SELECT MAX(game_id) FROM account WHERE acc_id = v_seller_acc), 0), v_price)
    ON DUPLICATE KEY UPDATE balance = balance + v_price;
  INSERT INTO mail (receiver, sender, title, sender_type, content, attach, money, sent_at, expires_at)
    VALUES (p_name, '', '', 2, '', '', v_amount, v_now, v_now + 30 * 86400);
  DELETE FROM gold_sale WHERE id = p_id;
  SELECT v_seller, v_amount, v_price;
  COMMIT;
  SET @result = 1;
END//

-- A buyer's hold on an open money offer. Row 0: its price. @result 1 held, 2 held by another
-- buyer, 0 no such open offer or the buyer's own.
DROP PROCEDURE IF EXISTS `LockGoldSale`//
CREATE PROCEDURE `LockGoldSale`(IN p_id INT, IN p_acc INT UNSIGNED, IN p_buyer BLOB)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  SET @result = 0;
  UPDATE gold_sale SET locker = p_buyer, locked_at = v_now
   WHERE id = p_id AND expires_at > v_now AND acc_id <> p_acc AND IFNULL(p_buyer, '') <> ''
     AND (locker = p_buyer OR NOT MarketHeld(locker, locked_at));
  IF EXISTS (SELECT 1 FROM gold_sale WHERE id = p_id AND locker = p_buyer AND locked_at = v_now) THEN
    SELECT price FROM gold_sale WHERE id = p_id;
    SET @result = 1;
  ELSEIF EXISTS (SELECT 1 FROM gold_sale WHERE id = p_id AND expires_at > v_now AND acc_id <> p_acc) THEN
    SET @result = 2;
  END IF;
END//

-- Releases the buyer's hold. @result 1 released, 0 not held by him.
DROP PROCEDURE IF EXISTS `UnlockGoldSale`//
CREATE PROCEDURE `UnlockGoldSale`(IN p_id INT, IN p_buyer BLOB)
BEGIN
  UPDATE gold_sale SET locker = '', locked_at = 0 WHERE id = p_id AND locker = p_buyer AND locker <> '';
  SET @result = ROW_COUNT();
END//

-- Releases every hold of a market (after a restart no buyer is paying). @result 1.
DROP PROCEDURE IF EXISTS `UnlockAllGoldSale`//
CREATE PROCEDURE `UnlockAllGoldSale`()
BEGIN
  UPDATE gold_sale SET locker = '', locked_at = 0 WHERE locker <> '';
  SET @result = 1;
END//

DROP PROCEDURE IF EXISTS `UnlockAllDiamondSale`//
CREATE PROCEDURE `UnlockAllDiamondSale`()
BEGIN
  UPDATE diamond_sale SET locker = '', locked_at = 0 WHERE locker <> '';
  SET @result = 1;
END//

-- Gives money offer p_id back to its seller (its money by mail) and ends it; p_id 0 gives back
-- every expired offer. An offer a buyer holds stays until the hold ends. The offers are marked
-- with a locker text no buyer has (it starts with a zero byte) inside the one transaction, so
-- that the mails and the removal take the same rows. @result the offers given back.
DROP PROCEDURE IF EXISTS `ReturnGoldSale`//
CREATE PROCEDURE `ReturnGoldSale`(IN p_id INT)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_mark VARBINARY(64) DEFAULT CONCAT(CHAR(0 USING binary), 'return', CONNECTION_ID());
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  START TRANSACTION;
  UPDATE gold_sale SET locker = v_mark
   WHERE IF(p_id = 0, expires_at <= v_now, id = p_id) AND NOT MarketHeld(locker, locked_at);
  SET @result = ROW_COUNT();
  INSERT INTO mail (receiver, sender, title, sender_type, content, attach, money, sent_at, expires_at)
    SELECT seller, '', '', 2, '', '', amount, v_now, v_now + 30 * 86400
      FROM gold_sale WHERE (p_id = 0 OR id = p_id) AND locker = v_mark ORDER BY id;
  DELETE FROM gold_sale WHERE (p_id = 0 OR id = p_id) AND locker = v_mark;
  COMMIT;
END//

-- Gives every expired money offer back to its seller. @result the offers given back.
DROP PROCEDURE IF EXISTS `CheckGoldSale`//
CREATE PROCEDURE `CheckGoldSale`()
BEGIN
  CALL ReturnGoldSale(0);
END//

-- Gives IB offer p_id back to its seller (the parcel to the seller's account) and ends it; p_id 0
-- gives back every expired offer. Held offers stay, the rows are marked as in ReturnGoldSale, and
-- each seller is noted as a role whose sales changed. @result the offers given back.
DROP PROCEDURE IF EXISTS `ReturnDiamondSale`//
CREATE PROCEDURE `ReturnDiamondSale`(IN p_id INT)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_mark VARBINARY(64) DEFAULT CONCAT(CHAR(0 USING binary), 'return', CONNECTION_ID());
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; SET @result = 0; END;
  SET @result = 0;
  START TRANSACTION;
  UPDATE diamond_sale SET locker = v_mark
   WHERE IF(p_id = 0, expires_at <= v_now, id = p_id) AND NOT MarketHeld(locker, locked_at);
  SET @result = ROW_COUNT();
  INSERT INTO account_cash (acc_id, game_id, balance)
    SELECT d.acc_id, IFNULL((SELECT MAX(a.game_id) FROM account a WHERE a.acc_id = d.acc_id), 0), SUM(d.amount)
      FROM diamond_sale d WHERE (p_id = 0 OR d.id = p_id) AND d.locker = v_mark GROUP BY d.acc_id
    ON DUPLICATE KEY UPDATE balance = balance + VALUES(balance);
  INSERT INTO diamond_sale_change (role_name)
    SELECT seller FROM diamond_sale WHERE (p_id = 0 OR id = p_id) AND locker = v_mark ORDER BY id;
  DELETE FROM diamond_sale WHERE (p_id = 0 OR id = p_id) AND locker = v_mark;
  COMMIT;
END//

-- Sets the stock of offer p_id (-1 unlimited) and the count its refill sets it back to (-1 never
-- refilled). @result 1 set, 0 no such offer or a count below -1.
DROP PROCEDURE IF EXISTS `SetIBShopStock`//
CREATE PROCEDURE `SetIBShopStock`(IN p_id INT, IN p_stock INT, IN p_restock INT)
BEGIN
  SET @result = 0;
  IF p_stock >= -1 AND p_restock >= -1 AND EXISTS (SELECT 1 FROM ib_shop_item WHERE shop_item_id = p_id) THEN
    UPDATE ib_shop_item SET stock = p_stock, restock = p_restock WHERE shop_item_id = p_id;
    SET @result = 1;
  END IF;
END//

-- The refill of the limited offers (the operator's daily step): each offer with a refill count
-- has that stock again. @result 1.
DROP PROCEDURE IF EXISTS `RefreshIBItemLeftCount`//
CREATE PROCEDURE `RefreshIBItemLeftCount`()
BEGIN
  UPDATE ib_shop_item SET stock = restock WHERE restock >= 0;
  SET @result = 1;
END//

-- Counts the units sold of every offer (the sales ranking) again from the purchases kept in
-- ib_shop_record. @result 1.
DROP PROCEDURE IF EXISTS `RefreshIBRank`//
CREATE PROCEDURE `RefreshIBRank`()
BEGIN
  UPDATE ib_shop_item i
    LEFT JOIN (SELECT shop_item_id, SUM(bought) AS units FROM ib_shop_record GROUP BY shop_item_id) r
      ON r.shop_item_id = i.shop_item_id
     SET i.sold = IFNULL(r.units, 0);
  SET @result = 1;
END//

-- Forgets the answers kept for the operation ids of payments and purchases done more than a day
-- ago. A world repeats a call within seconds of its first, so every repeat still finds its
-- answer and is never charged twice. @result the answers removed.
DROP PROCEDURE IF EXISTS `ResetIBResultTable`//
CREATE PROCEDURE `ResetIBResultTable`()
BEGIN
  DELETE FROM ib_operation WHERE done_at + 86400 < UNIX_TIMESTAMP();
  SET @result = ROW_COUNT();
END//

DELIMITER ;
