-- The auction procedures. Goods never vanish: a sold, outbid, cancelled, expired, returned or
-- refused listing or require sends its item records and money to the role they belong to by mail
-- (sender "Auction", system mail of the auction type, kept 30 days). A lock keeps a row for one
-- role for 60 seconds; a later lock of another role, the settling of an overdue row or an
-- operator's step on it waits for it to expire. Searches settle the overdue rows first.
DELIMITER //

-- One auction mail (a function, so that the procedure list stays the server's), p_text its text
-- (none when NULL): 1 when stored. Callers assign its value (SET), never DO it: DO turns an
-- error of the insert into a warning, and the goods the mail carries would be lost.
DROP PROCEDURE IF EXISTS `AucMail`//
DROP FUNCTION IF EXISTS `AucMail`//
CREATE FUNCTION `AucMail`(p_receiver BLOB, p_title BLOB, p_attach BLOB, p_money INT, p_text BLOB) RETURNS INT
MODIFIES SQL DATA
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  IF p_receiver IS NULL OR p_receiver = '' OR (p_attach IS NULL AND IFNULL(p_money, 0) <= 0) THEN
    RETURN 0;
  END IF;
  INSERT INTO mail (receiver, sender, title, sender_type, mail_type, content, attach, money, price,
                    sent_at, expires_at)
    VALUES (p_receiver, 'Auction', p_title, 2, 1, IFNULL(p_text, ''), IFNULL(p_attach, ''), GREATEST(p_money, 0), 0,
            v_now, v_now + 30 * 86400);
  RETURN 1;
END//

-- Settles overdue unlocked listings: the item to the highest bidder and the bid to the seller, or
-- the item back to the seller. One transaction: no other connection sees a listing neither listed
-- nor mailed, and a connection lost on the way leaves nothing marked.
DROP PROCEDURE IF EXISTS `CheckAuction`//
CREATE PROCEDURE `CheckAuction`()
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_mark BIGINT UNSIGNED DEFAULT CONNECTION_ID();
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = 0;
  START TRANSACTION;
  UPDATE auction_sale SET settle = v_mark WHERE settle = 0 AND expires_at <= v_now AND lock_until <= v_now;
  SET @result = ROW_COUNT();
  IF @result > 0 THEN
    INSERT INTO mail (receiver, sender, title, sender_type, mail_type, content, attach, money, price, sent_at, expires_at)
      SELECT IF(bidder_name <> '', bidder_name, seller_name), 'Auction',
             IF(bidder_name <> '', 'Auction won', 'Auction returned'), 2, 1, '', record, 0, 0, v_now, v_now + 30 * 86400
        FROM auction_sale WHERE settle = v_mark;
    INSERT INTO mail (receiver, sender, title, sender_type, mail_type, content, attach, money, price, sent_at, expires_at)
      SELECT seller_name, 'Auction', 'Auction sold', 2, 1, '', '', bid_price, 0, v_now, v_now + 30 * 86400
        FROM auction_sale WHERE settle = v_mark AND bidder_name <> '';
    DELETE FROM auction_sale WHERE settle = v_mark;
  END IF;
  COMMIT;
END//

-- Settles overdue unlocked requires: the money of the items not delivered goes back (one
-- transaction, as CheckAuction).
DROP PROCEDURE IF EXISTS `CheckRequire`//
CREATE PROCEDURE `CheckRequire`()
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_mark BIGINT UNSIGNED DEFAULT CONNECTION_ID();
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = 0;
  START TRANSACTION;
  UPDATE auction_require SET settle = v_mark WHERE settle = 0 AND expires_at <= v_now AND lock_until <= v_now;
  SET @result = ROW_COUNT();
  IF @result > 0 THEN
    INSERT INTO mail (receiver, sender, title, sender_type, mail_type, content, attach, money, price, sent_at, expires_at)
      SELECT buyer_name, 'Auction', 'Require returned', 2, 1, '', '', count_left * (unit_price + tax), 0, v_now,
             v_now + 30 * 86400
        FROM auction_require WHERE settle = v_mark AND count_left > 0;
    DELETE FROM auction_require WHERE settle = v_mark;
  END IF;
  COMMIT;
END//

-- Listings matching the filters, a page of p_size rows: id, seller, current price, buyout price,
-- seconds left, item record. p_name part of the item name; colour (-1 any); level requirement
-- from p_lv_min to p_lv_max (-1 open); genre (511 any); seller and bidder names; detail type,
-- particular and template level (-1 any); profession mask (0 any); buyout from p_price_min to
-- p_price_max (0 or less open). Sort keys: 0 colour, 1 enhancement, 2 time left, 3 current
-- price, 4 buyout price. @result the number of matches.
DROP PROCEDURE IF EXISTS `SearchAuction`//
CREATE PROCEDURE `SearchAuction`(IN p_name BLOB, IN p_colour INT, IN p_lv_min INT, IN p_genre INT,
                                 IN p_seller BLOB, IN p_bidder BLOB, IN p_lv_max INT, IN p_detail INT,
                                 IN p_particular INT, IN p_level INT, IN p_prof INT, IN p_price_min INT,
                                 IN p_price_max INT, IN p_size INT, IN p_page INT, IN p_sort INT, IN p_asc INT)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_size INT DEFAULT LEAST(GREATEST(IFNULL(p_size, 0), 0), 50);
  DECLARE v_from INT DEFAULT GREATEST(IFNULL(p_page, 0), 0) * LEAST(GREATEST(IFNULL(p_size, 0), 0), 50);
  CALL CheckAuction();
  SET @result = -1;
  DROP TEMPORARY TABLE IF EXISTS auc_found;
  CREATE TEMPORARY TABLE auc_found ENGINE=MEMORY AS
    SELECT id, seller_name, IF(bid_price > 0, bid_price, start_price) AS price, buyout_price,
           CAST(expires_at AS SIGNED) - CAST(v_now AS SIGNED) AS time_left, colour, upgrade
      FROM auction_sale
     WHERE settle = 0 AND expires_at > v_now
       AND (p_name IS NULL OR LOCATE(p_name, item_name) > 0)
       AND (p_colour = -1 OR colour = p_colour)
       AND (p_lv_min = -1 OR level_req >= p_lv_min) AND (p_lv_max = -1 OR level_req <= p_lv_max)
       AND (p_genre = 511 OR genre = p_genre)
       AND (p_seller IS NULL OR seller_name = p_seller) AND (p_bidder IS NULL OR bidder_name = p_bidder)
       AND (p_detail = -1 OR detail = p_detail) AND (p_particular = -1 OR particular = p_particular)
       AND (p_level = -1 OR level = p_level) AND (p_prof = 0 OR (prof & p_prof) <> 0)
       AND (p_price_min <= 0 OR buyout_price >= p_price_min) AND (p_price_max <= 0 OR buyout_price <= p_price_max);
  SELECT f.id, f.seller_name, f.price, f.buyout_price, f.time_left, s.record
    FROM auc_found f JOIN auction_sale s ON s.id = f.id
   ORDER BY IF(p_asc <> 0, CASE p_sort WHEN 0 THEN f.colour WHEN 1 THEN f.upgrade WHEN 2 THEN f.time_left
                                       WHEN 3 THEN f.price ELSE f.buyout_price END, NULL) ASC,
            IF(p_asc = 0, CASE p_sort WHEN 0 THEN f.colour WHEN 1 THEN f.upgrade WHEN 2 THEN f.time_left
                                      WHEN 3 THEN f.price ELSE f.buyout_price END, NULL) DESC,
            f.id
   LIMIT v_from, v_size;
  SELECT COUNT(*) INTO @result FROM auc_found;
  DROP TEMPORARY TABLE auc_found;
END//

-- Stores a listing of p_hours hours. @result its id; 0 when refused (no seller, a price below 1,
-- a start price above the buyout, no duration, a record that is not one item). The center keeps
-- the item and the fee the world took until this answers, and gives them back on a refusal or an
-- error alike; when the answer is lost with the link, a search of the seller's listings for the
-- item's record tells it whether the listing was stored.
DROP PROCEDURE IF EXISTS `NewAuction`//
CREATE PROCEDURE `NewAuction`(IN p_seller BLOB, IN p_uuid BLOB, IN p_item_name BLOB, IN p_item_uuid BLOB,
                              IN p_hours INT, IN p_start INT, IN p_buyout INT, IN p_colour INT, IN p_level_req INT,
                              IN p_genre INT, IN p_detail INT, IN p_particular INT, IN p_level INT, IN p_prof INT,
                              IN p_record LONGBLOB, IN p_stack INT, IN p_upgrade INT, IN p_fee INT)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  SET @result = 0;
  IF p_seller IS NOT NULL AND p_uuid IS NOT NULL AND p_uuid <> '' AND p_start >= 1 AND p_buyout >= p_start
     AND p_hours > 0 AND LENGTH(p_record) = 481 THEN
    INSERT INTO auction_sale (seller_name, seller_uuid, item_name, item_uuid, start_price, buyout_price, colour,
                              level_req, genre, detail, particular, level, prof, record, stack, upgrade, fee,
                              created_at, expires_at)
      VALUES (p_seller, p_uuid, IFNULL(p_item_name, ''), IFNULL(p_item_uuid, ''), p_start, p_buyout, p_colour,
              p_level_req, p_genre, p_detail, p_particular, p_level, p_prof, p_record, p_stack, p_upgrade,
              p_fee, v_now, v_now + LEAST(p_hours, 720) * 3600);
    SET @result = LAST_INSERT_ID();
  END IF;
END//

-- Locks a live listing for the role: mode 0 a bid above the current price and below the buyout
-- (at least the start price), 1 a buyout at the buyout price, neither by the seller; 2 the
-- seller's cancel. @result 1 locked, 0 refused or locked by another role.
DROP PROCEDURE IF EXISTS `LockAuction`//
CREATE PROCEDURE `LockAuction`(IN p_id INT, IN p_price INT, IN p_mode INT, IN p_uuid BLOB)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  SET @result = 0;
  UPDATE auction_sale SET lock_uuid = p_uuid, lock_until = v_now + 60, lock_mode = p_mode, lock_price = p_price
   WHERE id = p_id AND settle = 0 AND expires_at > v_now AND p_uuid IS NOT NULL AND p_uuid <> ''
     AND (lock_until <= v_now OR lock_uuid = p_uuid)
     AND ((p_mode = 0 AND seller_uuid <> p_uuid AND p_price >= start_price AND p_price > bid_price
           AND p_price < buyout_price)
       OR (p_mode = 1 AND seller_uuid <> p_uuid AND p_price = buyout_price)
       OR (p_mode = 2 AND seller_uuid = p_uuid));
  SET @result = IF(ROW_COUNT() > 0, 1, 0);
END//

DROP PROCEDURE IF EXISTS `UnlockAuction`//
CREATE PROCEDURE `UnlockAuction`(IN p_id INT, IN p_uuid BLOB)
BEGIN
  SET @result = 0;
  UPDATE auction_sale SET lock_uuid = '', lock_until = 0 WHERE id = p_id AND lock_uuid = p_uuid;
  SET @result = IF(ROW_COUNT() > 0, 1, 0);
END//

DROP PROCEDURE IF EXISTS `UnlockAllAuction`//
CREATE PROCEDURE `UnlockAllAuction`()
BEGIN
  UPDATE auction_sale SET lock_uuid = '', lock_until = 0 WHERE lock_uuid <> '';
  SET @result = 1;
END//

-- Commits the bid or buyout the role locked at that price. The previous bidder's money goes back;
-- a buyout sends the item to the buyer and the price to the seller and ends the listing. @result
-- 1 done, 0 when the role holds no such lock; one row: the seller and the outbid role (empty
-- when none). p_token is the center's token of the call, as NewRequire's: asked again with it
-- and a price of 0, it tells whether the bid committed before its answer was lost (no row then).
DROP PROCEDURE IF EXISTS `BidAuction`//
CREATE PROCEDURE `BidAuction`(IN p_id INT, IN p_name BLOB, IN p_uuid BLOB, IN p_price INT,
                              IN p_token BIGINT UNSIGNED)
body: BEGIN
  DECLARE v_found INT DEFAULT 0;
  DECLARE v_mode INT DEFAULT 0;
  DECLARE v_seller VARBINARY(64) DEFAULT '';
  DECLARE v_bidder VARBINARY(64) DEFAULT '';
  DECLARE v_bid INT DEFAULT 0;
  DECLARE v_record BLOB DEFAULT NULL;
  DECLARE v_token BIGINT UNSIGNED DEFAULT IFNULL(p_token, 0);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = 0;
  START TRANSACTION;
  IF v_token <> 0 AND CallTokenNew(v_token) = 0 THEN
    SET @result = CallTokenResult(v_token);
    COMMIT;
    LEAVE body;
  END IF;
  SELECT 1, lock_mode, seller_name, bidder_name, bid_price, record
    INTO v_found, v_mode, v_seller, v_bidder, v_bid, v_record
    FROM auction_sale
   WHERE id = p_id AND settle = 0 AND lock_uuid = p_uuid AND p_uuid <> '' AND lock_price = p_price
     AND lock_mode IN (0, 1) AND p_price > bid_price
   FOR UPDATE;
  IF v_found = 1 THEN
    SET @auc_mail = AucMail(v_bidder, 'Auction outbid', NULL, v_bid, NULL);
    IF v_mode = 1 THEN
      SET @auc_mail = AucMail(p_name, 'Auction bought', v_record, 0, NULL);
      SET @auc_mail = AucMail(v_seller, 'Auction sold', NULL, p_price, NULL);
      DELETE FROM auction_sale WHERE id = p_id;
    ELSE
      UPDATE auction_sale SET bid_price = p_price, bidder_name = IFNULL(p_name, ''), bidder_uuid = p_uuid,
                              lock_uuid = '', lock_until = 0
       WHERE id = p_id;
    END IF;
    SET @result = 1;
  END IF;
  IF v_token <> 0 THEN
    UPDATE call_token SET result = @result WHERE token = v_token;
  END IF;
  COMMIT;
  IF v_found = 1 THEN
    SELECT v_seller, v_bidder;
  END IF;
END//

-- Ends the seller's listing the seller locked: the item back to the seller, a bid back to its
-- bidder. @result 1 done, 0 refused.
DROP PROCEDURE IF EXISTS `CancelAuction`//
CREATE PROCEDURE `CancelAuction`(IN p_id INT, IN p_uuid BLOB)
BEGIN
  DECLARE v_found INT DEFAULT 0;
  DECLARE v_seller VARBINARY(64) DEFAULT '';
  DECLARE v_bidder VARBINARY(64) DEFAULT '';
  DECLARE v_bid INT DEFAULT 0;
  DECLARE v_record BLOB DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = 0;
  START TRANSACTION;
  SELECT 1, seller_name, bidder_name, bid_price, record INTO v_found, v_seller, v_bidder, v_bid, v_record
    FROM auction_sale
   WHERE id = p_id AND settle = 0 AND seller_uuid = p_uuid AND lock_uuid = p_uuid AND p_uuid <> ''
   FOR UPDATE;
  IF v_found = 1 THEN
    SET @auc_mail = AucMail(v_seller, 'Auction cancelled', v_record, 0, NULL);
    SET @auc_mail = AucMail(v_bidder, 'Auction outbid', NULL, v_bid, NULL);
    DELETE FROM auction_sale WHERE id = p_id;
    SET @result = 1;
  END IF;
  COMMIT;
END//

-- Requires matching the filters, a page of p_size rows: id, buyer, unit price, count left, seconds
-- left, genre, detail type, particular, level, minimum colour. p_name part of the item name;
-- minimum colour p_colour (-1 any); unit price from p_price_min to p_price_max and count from
-- p_cnt_min to p_cnt_max (-1 open); flag p_flag (-1 any); only the role's own requires when p_uuid
-- is not empty; genre, detail type, particular, level (-1 any). Sort keys: 0 colour, 1 count,
-- 2 time left, 3 unit price. @result the number of matches.
DROP PROCEDURE IF EXISTS `SearchRequire`//
CREATE PROCEDURE `SearchRequire`(IN p_name BLOB, IN p_colour INT, IN p_price_min INT, IN p_price_max INT,
                                 IN p_cnt_min INT, IN p_cnt_max INT, IN p_flag INT, IN p_uuid BLOB,
                                 IN p_genre INT, IN p_detail INT, IN p_particular INT, IN p_level INT,
                                 IN p_size INT, IN p_page INT, IN p_sort INT, IN p_asc INT)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_size INT DEFAULT LEAST(GREATEST(IFNULL(p_size, 0), 0), 50);
  DECLARE v_from INT DEFAULT GREATEST(IFNULL(p_page, 0), 0) * LEAST(GREATEST(IFNULL(p_size, 0), 0), 50);
  CALL CheckRequire();
  SET @result = -1;
  DROP TEMPORARY TABLE IF EXISTS req_found;
  CREATE TEMPORARY TABLE req_found ENGINE=MEMORY AS
    SELECT id, buyer_name, unit_price, count_left,
           CAST(expires_at AS SIGNED) - CAST(v_now AS SIGNED) AS time_left, genre, detail, particular, level,
           min_colour
      FROM auction_require
     WHERE settle = 0 AND expires_at > v_now AND count_left > 0
       AND (p_name IS NULL OR LOCATE(p_name, item_name) > 0)
       AND (p_colour = -1 OR min_colour = p_colour)
       AND (p_price_min = -1 OR unit_price >= p_price_min) AND (p_price_max = -1 OR unit_price <= p_price_max)
       AND (p_cnt_min = -1 OR count_left >= p_cnt_min) AND (p_cnt_max = -1 OR count_left <= p_cnt_max)
       AND (p_flag = -1 OR flag = p_flag) AND (IFNULL(p_uuid, '') = '' OR buyer_uuid = p_uuid)
       AND (p_genre = -1 OR genre = p_genre) AND (p_detail = -1 OR detail = p_detail)
       AND (p_particular = -1 OR particular = p_particular) AND (p_level = -1 OR level = p_level);
  SELECT id, buyer_name, unit_price, count_left, time_left, genre, detail, particular, level, min_colour
    FROM req_found
   ORDER BY IF(p_asc <> 0, CASE p_sort WHEN 0 THEN min_colour WHEN 1 THEN count_left WHEN 2 THEN time_left
                                       ELSE unit_price END, NULL) ASC,
            IF(p_asc = 0, CASE p_sort WHEN 0 THEN min_colour WHEN 1 THEN count_left WHEN 2 THEN time_left
                                      ELSE unit_price END, NULL) DESC,
            id
   LIMIT v_from, v_size;
  SELECT COUNT(*) INTO @result FROM req_found;
  DROP TEMPORARY TABLE req_found;
END//

-- Stores a require of p_hours hours for p_count items. @result its id; 0 when refused (no buyer, a
-- unit price or count below 1, no duration). The center keeps the money the world took until this
-- answers, and gives it back on a refusal or an error alike. p_token is the center's token of the
-- call: a call with a token already recorded answers that call's outcome and stores nothing, so
-- when the answer is lost with the link the center asks again with that token and no duration,
-- which tells whether the require was stored (and, if it was not, records the call as refused).
DROP PROCEDURE IF EXISTS `NewRequire`//
CREATE PROCEDURE `NewRequire`(IN p_name BLOB, IN p_uuid BLOB, IN p_item_name BLOB, IN p_hours INT,
                              IN p_unit INT, IN p_tax INT, IN p_count INT, IN p_r1 INT, IN p_r2 INT, IN p_r3 INT,
                              IN p_r4 INT, IN p_r5 INT, IN p_genre INT, IN p_detail INT, IN p_particular INT,
                              IN p_level INT, IN p_flag INT, IN p_fee INT, IN p_token BIGINT UNSIGNED)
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
  IF p_name IS NOT NULL AND p_name <> '' AND p_uuid IS NOT NULL AND p_uuid <> '' AND p_unit >= 1
     AND p_count >= 1 AND p_tax >= 0 AND p_hours > 0 THEN
    INSERT INTO auction_require (buyer_name, buyer_uuid, item_name, unit_price, tax, count_left, min_colour,
                                 min_upgrade, max_level_req, r4, r5, genre, detail, particular, level, flag, fee,
                                 created_at, expires_at)
      VALUES (p_name, p_uuid, IFNULL(p_item_name, ''), p_unit, p_tax, p_count, p_r1, p_r2, p_r3, p_r4, p_r5,
              p_genre, p_detail, p_particular, p_level, p_flag, p_fee, v_now, v_now + LEAST(p_hours, 720) * 3600);
    SET @result = LAST_INSERT_ID();
  END IF;
  IF v_token <> 0 THEN
    UPDATE call_token SET result = @result WHERE token = v_token;
  END IF;
  COMMIT;
END//

-- Locks a live require for a role filling p_count of its items with an item of that template
-- whose colour and enhancement reach the require's minimums and whose level requirement does not
-- pass its maximum (0 or less: no limit). @result 1 locked, 0 refused or locked by another role.
DROP PROCEDURE IF EXISTS `LockRequire`//
CREATE PROCEDURE `LockRequire`(IN p_id INT, IN p_count INT, IN p_colour INT, IN p_level_req INT, IN p_upgrade INT,
                               IN p_genre INT, IN p_detail INT, IN p_particular INT, IN p_level INT, IN p_prof INT,
                               IN p_reserved BLOB, IN p_uuid BLOB)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  SET @result = 0;
  UPDATE auction_require SET lock_uuid = p_uuid, lock_until = v_now + 60, lock_count = p_count
   WHERE id = p_id AND settle = 0 AND expires_at > v_now AND p_uuid IS NOT NULL AND p_uuid <> ''
     AND buyer_uuid <> p_uuid AND (lock_until <= v_now OR lock_uuid = p_uuid)
     AND p_count >= 1 AND p_count <= count_left
     AND genre = p_genre AND detail = p_detail AND particular = p_particular AND level = p_level
     AND p_colour >= min_colour AND p_upgrade >= min_upgrade AND (max_level_req <= 0 OR p_level_req <= max_level_req);
  SET @result = IF(ROW_COUNT() > 0, 1, 0);
END//

-- Releases a require the role locked; require 0 releases every one it holds (@result 1).
DROP PROCEDURE IF EXISTS `UnlockRequire`//
CREATE PROCEDURE `UnlockRequire`(IN p_id INT, IN p_uuid BLOB)
BEGIN
  SET @result = 0;
  UPDATE auction_require SET lock_uuid = '', lock_until = 0, lock_count = 0
   WHERE (p_id = 0 OR id = p_id) AND lock_uuid = p_uuid AND p_uuid <> '';
  SET @result = IF(p_id = 0 OR ROW_COUNT() > 0, 1, 0);
END//

-- Delivers the items the role locked the require for: the record to the buyer, their unit price
-- to the seller; a require with nothing left ends. @result 1 done, 0 when the role holds no such
-- lock or the count differs; one row: the buyer.
DROP PROCEDURE IF EXISTS `FillRequire`//
CREATE PROCEDURE `FillRequire`(IN p_id INT, IN p_name BLOB, IN p_uuid BLOB, IN p_record LONGBLOB, IN p_count INT)
BEGIN
  DECLARE v_found INT DEFAULT 0;
  DECLARE v_buyer VARBINARY(64) DEFAULT '';
  DECLARE v_unit INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = 0;
  START TRANSACTION;
  SELECT 1, buyer_name, unit_price INTO v_found, v_buyer, v_unit
    FROM auction_require
   WHERE id = p_id AND settle = 0 AND lock_uuid = p_uuid AND p_uuid <> '' AND lock_count = p_count
     AND p_count >= 1 AND p_count <= count_left AND LENGTH(p_record) = 481
   FOR UPDATE;
  IF v_found = 1 THEN
    SET @auc_mail = AucMail(v_buyer, 'Require filled', p_record, 0, NULL);
    SET @auc_mail = AucMail(p_name, 'Require sold', NULL, v_unit * p_count, NULL);
    UPDATE auction_require SET count_left = count_left - p_count, lock_uuid = '', lock_until = 0, lock_count = 0
     WHERE id = p_id;
    DELETE FROM auction_require WHERE id = p_id AND count_left <= 0;
    SET @result = 1;
  END IF;
  COMMIT;
  IF v_found = 1 THEN
    SELECT v_buyer;
  END IF;
END//

-- Ends the buyer's require when no other role holds it locked: the money of the items left goes
-- back. @result 1 done, 0 refused.
DROP PROCEDURE IF EXISTS `CancelRequire`//
CREATE PROCEDURE `CancelRequire`(IN p_id INT, IN p_uuid BLOB)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_found INT DEFAULT 0;
  DECLARE v_buyer VARBINARY(64) DEFAULT '';
  DECLARE v_money INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = 0;
  START TRANSACTION;
  SELECT 1, buyer_name, count_left * (unit_price + tax) INTO v_found, v_buyer, v_money
    FROM auction_require
   WHERE id = p_id AND settle = 0 AND buyer_uuid = p_uuid AND p_uuid <> ''
     AND (lock_until <= v_now OR lock_uuid = p_uuid)
   FOR UPDATE;
  IF v_found = 1 THEN
    SET @auc_mail = AucMail(v_buyer, 'Require cancelled', NULL, v_money, NULL);
    DELETE FROM auction_require WHERE id = p_id;
    SET @result = 1;
  END IF;
  COMMIT;
END//

-- Ends listing p_id now (the operator's step), when no role holds it locked: the item back to the
-- seller and a bid back to its bidder, each mail under p_title ("Auction returned" when NULL)
-- with the text p_text. @result 1 returned, 0 no such listing or locked.
DROP PROCEDURE IF EXISTS `ReturnAuction`//
CREATE PROCEDURE `ReturnAuction`(IN p_id INT, IN p_title BLOB, IN p_text BLOB)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_found INT DEFAULT 0;
  DECLARE v_seller VARBINARY(64) DEFAULT '';
  DECLARE v_bidder VARBINARY(64) DEFAULT '';
  DECLARE v_bid INT DEFAULT 0;
  DECLARE v_record BLOB DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = 0;
  START TRANSACTION;
  SELECT 1, seller_name, bidder_name, bid_price, record INTO v_found, v_seller, v_bidder, v_bid, v_record
    FROM auction_sale WHERE id = p_id AND settle = 0 AND lock_until <= v_now
   FOR UPDATE;
  IF v_found = 1 THEN
    SET @auc_mail = AucMail(v_seller, IFNULL(p_title, 'Auction returned'), v_record, 0, p_text);
    SET @auc_mail = AucMail(v_bidder, IFNULL(p_title, 'Auction returned'), NULL, v_bid, p_text);
    DELETE FROM auction_sale WHERE id = p_id;
    SET @result = 1;
  END IF;
  COMMIT;
END//

-- Sells listing p_id now to its highest bidder (the operator's step) when its bid is still
-- p_price and no role holds it locked: the item to the bidder, the bid to the seller, as an
-- overdue listing settles. @result 1 sold, 0 no such listing, no bid, another bid or locked.
DROP PROCEDURE IF EXISTS `WinAuction`//
CREATE PROCEDURE `WinAuction`(IN p_id INT, IN p_price INT)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_found INT DEFAULT 0;
  DECLARE v_seller VARBINARY(64) DEFAULT '';
  DECLARE v_bidder VARBINARY(64) DEFAULT '';
  DECLARE v_record BLOB DEFAULT NULL;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = 0;
  START TRANSACTION;
  SELECT 1, seller_name, bidder_name, record INTO v_found, v_seller, v_bidder, v_record
    FROM auction_sale
   WHERE id = p_id AND settle = 0 AND lock_until <= v_now AND bidder_name <> '' AND p_price > 0
     AND bid_price = p_price
   FOR UPDATE;
  IF v_found = 1 THEN
    SET @auc_mail = AucMail(v_bidder, 'Auction won', v_record, 0, NULL);
    SET @auc_mail = AucMail(v_seller, 'Auction sold', NULL, p_price, NULL);
    DELETE FROM auction_sale WHERE id = p_id;
    SET @result = 1;
  END IF;
  COMMIT;
END//

-- Ends require p_id now (the operator's step), when no role holds it locked: the money of the
-- items not delivered back to the buyer, mailed under p_title ("Require returned" when NULL) with
-- the text p_text. @result 1 returned, 0 no such require or locked.
DROP PROCEDURE IF EXISTS `ReturnRequire`//
CREATE PROCEDURE `ReturnRequire`(IN p_id INT, IN p_title BLOB, IN p_text BLOB)
BEGIN
  DECLARE v_now INT UNSIGNED DEFAULT UNIX_TIMESTAMP();
  DECLARE v_found INT DEFAULT 0;
  DECLARE v_buyer VARBINARY(64) DEFAULT '';
  DECLARE v_money INT DEFAULT 0;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  SET @result = 0;
  START TRANSACTION;
  SELECT 1, buyer_name, count_left * (unit_price + tax) INTO v_found, v_buyer, v_money
    FROM auction_require WHERE id = p_id AND settle = 0 AND lock_until <= v_now
   FOR UPDATE;
  IF v_found = 1 THEN
    SET @auc_mail = AucMail(v_buyer, IFNULL(p_title, 'Require returned'), NULL, v_money, p_text);
    DELETE FROM auction_require WHERE id = p_id;
    SET @result = 1;
  END IF;
  COMMIT;
END//

DELIMITER ;
