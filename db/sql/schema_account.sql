-- Tables of the account side of premium currency, beside account_cash (the recharged balance).
-- Texts are byte strings (character set binary).

-- What an account holds besides its recharged balance: bound premium currency (given by the game,
-- never recharged), VIP points, the VIP gifts drawn (one bit per VIP level) and the first-charge
-- gift state (0 offered after a recharge, 1 granted, 2 taken).
CREATE TABLE IF NOT EXISTS account_premium (
  acc_id INT UNSIGNED NOT NULL PRIMARY KEY,
  bind_balance INT UNSIGNED NOT NULL DEFAULT 0,
  vip_score INT UNSIGNED NOT NULL DEFAULT 0,
  draw_flag INT NOT NULL DEFAULT 0,
  first_charge TINYINT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- Every payment and purchase of the worlds by its operation id with the code it got: a call that
-- reaches the database twice is answered the same and charged once.
CREATE TABLE IF NOT EXISTS ib_operation (
  op_id VARBINARY(64) NOT NULL PRIMARY KEY,
  acc_id INT UNSIGNED NOT NULL,
  ret_code INT NOT NULL,
  balance INT UNSIGNED NOT NULL DEFAULT 0,
  bind_balance INT UNSIGNED NOT NULL DEFAULT 0,
  done_at INT UNSIGNED NOT NULL
) ENGINE=InnoDB;

-- The cash shop's catalogue: one row per offer, read by the searches and the price query and
-- charged by the purchase. Price in premium currency (or vouchers when pay_kind is not 0) per
-- bundle of unit_count items, with the discount in percent; whether bound currency may pay, whether
-- it may be given to others; stock (-1 unlimited, the remaining count of a limited offer otherwise,
-- announced when broadcast is set), units one role may buy in all (0 unlimited) and the sale window
-- in Unix seconds (0: open on that side); restock is the count a limited offer's stock is set back
-- to by the refill (-1: never refilled). The shop type is the client's shop tab (13 the welfare
-- house's sale packages, 14 the secret shop); group_id joins the variants of one offer, category,
-- sex and vip_level are the filters of the searches, sort_order their default order and sold the
-- units sold (the sales ranking). tag and repack are texts shown with the offer, repack the packing
-- applied to the item made.
CREATE TABLE IF NOT EXISTS ib_shop_item (
  shop_item_id INT UNSIGNED NOT NULL PRIMARY KEY,
  name VARBINARY(32) NOT NULL DEFAULT '',
  genre INT NOT NULL DEFAULT 0,
  detail INT NOT NULL DEFAULT 0,
  particular INT NOT NULL DEFAULT 0,
  level INT NOT NULL DEFAULT 0,
  unit_count INT NOT NULL DEFAULT 1,
  price INT UNSIGNED NOT NULL,
  discount INT NOT NULL DEFAULT 100,
  pay_kind TINYINT NOT NULL DEFAULT 0,
  giftable TINYINT NOT NULL DEFAULT 1,
  bind_allowed TINYINT NOT NULL DEFAULT 1,
  stock INT NOT NULL DEFAULT -1,
  restock INT NOT NULL DEFAULT -1,
  broadcast TINYINT NOT NULL DEFAULT 0,
  role_limit INT UNSIGNED NOT NULL DEFAULT 0,
  sale_from INT UNSIGNED NOT NULL DEFAULT 0,
  sale_to INT UNSIGNED NOT NULL DEFAULT 0,
  shop_type INT NOT NULL DEFAULT 1,
  group_id INT UNSIGNED NOT NULL DEFAULT 0,
  category INT NOT NULL DEFAULT 0,
  sex INT NOT NULL DEFAULT -1,
  vip_level INT NOT NULL DEFAULT 0,
  sort_order INT NOT NULL DEFAULT 0,
  sold INT UNSIGNED NOT NULL DEFAULT 0,
  tag VARBINARY(32) NOT NULL DEFAULT '',
  repack VARBINARY(255) NOT NULL DEFAULT '',
  KEY (shop_type, sort_order)
) ENGINE=InnoDB;

-- A catalogue made before the searches existed gains their columns.
ALTER TABLE ib_shop_item
  ADD COLUMN IF NOT EXISTS name VARBINARY(32) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS genre INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS detail INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS particular INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS level INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS unit_count INT NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS discount INT NOT NULL DEFAULT 100,
  ADD COLUMN IF NOT EXISTS pay_kind TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS giftable TINYINT NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS restock INT NOT NULL DEFAULT -1,
  ADD COLUMN IF NOT EXISTS broadcast TINYINT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS shop_type INT NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS group_id INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS category INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sex INT NOT NULL DEFAULT -1,
  ADD COLUMN IF NOT EXISTS vip_level INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sort_order INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS sold INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tag VARBINARY(32) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS repack VARBINARY(255) NOT NULL DEFAULT '',
  ADD KEY IF NOT EXISTS shop_type (shop_type, sort_order);

-- The purchases of each account, newest last, for the list of its recent purchases.
CREATE TABLE IF NOT EXISTS ib_shop_record (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  acc_id INT UNSIGNED NOT NULL,
  shop_item_id INT UNSIGNED NOT NULL,
  bought INT UNSIGNED NOT NULL,
  bought_at INT UNSIGNED NOT NULL,
  KEY (acc_id, id)
) ENGINE=InnoDB;

-- Units of each shop item a role has bought, for the role limit.
CREATE TABLE IF NOT EXISTS ib_shop_bought (
  role_id INT UNSIGNED NOT NULL,
  shop_item_id INT UNSIGNED NOT NULL,
  bought INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, shop_item_id)
) ENGINE=InnoDB;

-- The IB market's offers: a parcel of premium currency (already taken from the seller's account)
-- for a money price, until expires_at; a buyer holds an offer (locker, his role id text) while he
-- pays. The operation id is the seller's payment.
CREATE TABLE IF NOT EXISTS diamond_sale (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  acc_id INT UNSIGNED NOT NULL,
  seller VARBINARY(64) NOT NULL,
  amount INT UNSIGNED NOT NULL,
  price INT UNSIGNED NOT NULL,
  fee INT NOT NULL DEFAULT 0,
  expires_at INT UNSIGNED NOT NULL,
  op_id VARBINARY(64) NOT NULL DEFAULT '',
  locker VARBINARY(64) NOT NULL DEFAULT '',
  locked_at INT UNSIGNED NOT NULL DEFAULT 0,
  KEY (amount, price)
) ENGINE=InnoDB;

-- The money market's offers: a parcel of money (already taken from the seller's bag) for a price
-- in premium currency, until expires_at; a buyer holds an offer as on the IB market.
CREATE TABLE IF NOT EXISTS gold_sale (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  acc_id INT UNSIGNED NOT NULL,
  seller VARBINARY(64) NOT NULL,
  amount INT UNSIGNED NOT NULL,
  price INT UNSIGNED NOT NULL,
  fee INT NOT NULL DEFAULT 0,
  expires_at INT UNSIGNED NOT NULL,
  locker VARBINARY(64) NOT NULL DEFAULT '',
  locked_at INT UNSIGNED NOT NULL DEFAULT 0,
  KEY (amount, price)
) ENGINE=InnoDB;

-- A money market made before buyers could hold its offers gains the hold.
ALTER TABLE gold_sale
  ADD COLUMN IF NOT EXISTS locker VARBINARY(64) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS locked_at INT UNSIGNED NOT NULL DEFAULT 0;
