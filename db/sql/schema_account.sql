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

-- The cash shop's price list: unit price in premium currency, whether bound currency may pay,
-- stock (-1 unlimited), units one role may buy in all (0 unlimited) and the sale window in Unix
-- seconds (0: open on that side).
CREATE TABLE IF NOT EXISTS ib_shop_item (
  shop_item_id INT UNSIGNED NOT NULL PRIMARY KEY,
  price INT UNSIGNED NOT NULL,
  bind_allowed TINYINT NOT NULL DEFAULT 1,
  stock INT NOT NULL DEFAULT -1,
  role_limit INT UNSIGNED NOT NULL DEFAULT 0,
  sale_from INT UNSIGNED NOT NULL DEFAULT 0,
  sale_to INT UNSIGNED NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- Units of each shop item a role has bought, for the role limit.
CREATE TABLE IF NOT EXISTS ib_shop_bought (
  role_id INT UNSIGNED NOT NULL,
  shop_item_id INT UNSIGNED NOT NULL,
  bought INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, shop_item_id)
) ENGINE=InnoDB;
