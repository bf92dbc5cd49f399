-- The leagues of the game database: one row per league (its 35 columns as LoadSociety answers
-- them, the tax rates and the platform group beside them), its members, former members, history
-- lines, offline operations and the house lands its members hold.

CREATE TABLE IF NOT EXISTS society (
  society_id VARBINARY(64) NOT NULL PRIMARY KEY,
  name VARBINARY(32) NOT NULL,
  level INT NOT NULL DEFAULT 1,
  state INT NOT NULL DEFAULT 0,
  leader_id VARBINARY(64) NOT NULL DEFAULT '',
  leader_name VARBINARY(32) NOT NULL DEFAULT '',
  mem_count INT NOT NULL DEFAULT 0,
  max_mem_count INT NOT NULL DEFAULT 0,
  bulletin BLOB NULL,
  declaration BLOB NULL,
  position_name BLOB NULL,
  position_power BLOB NULL,
  gold INT UNSIGNED NOT NULL DEFAULT 0,
  coffers_lv INT NOT NULL DEFAULT 0,
  shop_lv INT NOT NULL DEFAULT 0,
  house_lv INT NOT NULL DEFAULT 0,
  store_lv INT NOT NULL DEFAULT 0,
  college_lv INT NOT NULL DEFAULT 0,
  data BLOB NULL,
  recycle_time INT UNSIGNED NOT NULL DEFAULT 0,
  prosperity INT NOT NULL DEFAULT 0,
  popularity INT NOT NULL DEFAULT 0,
  cur_progress INT NOT NULL DEFAULT 0,
  cur_build INT NOT NULL DEFAULT -1,
  resource INT UNSIGNED NOT NULL DEFAULT 0,
  reserved INT UNSIGNED NOT NULL DEFAULT 0,
  unreg_time INT UNSIGNED NOT NULL DEFAULT 0,
  land_used_a INT NOT NULL DEFAULT 0,
  land_used_b INT NOT NULL DEFAULT 0,
  land_used_c INT NOT NULL DEFAULT 0,
  leader_prof INT NOT NULL DEFAULT -1,
  create_time INT UNSIGNED NOT NULL DEFAULT 0,
  war_limit BLOB NULL,
  war_sign_money INT UNSIGNED NOT NULL DEFAULT 0,
  arms_goods INT NOT NULL DEFAULT 0,
  rate0 INT NOT NULL DEFAULT 0,
  rate1 INT NOT NULL DEFAULT 0,
  rate2 INT NOT NULL DEFAULT 0,
  rate3 INT NOT NULL DEFAULT 0,
  group_id INT UNSIGNED NOT NULL DEFAULT 0,
  game_id INT UNSIGNED NOT NULL DEFAULT 0,
  group_owner INT UNSIGNED NOT NULL DEFAULT 0,
  UNIQUE KEY (name)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS society_member (
  society_id VARBINARY(64) NOT NULL,
  role_id VARBINARY(64) NOT NULL,
  role_name VARBINARY(32) NOT NULL,
  position INT NOT NULL DEFAULT 4,
  cur_contribute INT UNSIGNED NOT NULL DEFAULT 0,
  total_contribute INT UNSIGNED NOT NULL DEFAULT 0,
  land_id INT NOT NULL DEFAULT 0,
  land_area INT NOT NULL DEFAULT 0,
  join_time INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (society_id, role_id),
  UNIQUE KEY (role_id)
) ENGINE=InnoDB;

-- A member's statistics (kind k, time type t at stat 3k + t: build, protect, stored gold, stored
-- IB and race counts of the week, the month and all time), the stamps of their last weekly and
-- monthly resets, and the prayers left today with the stamp of their last refill, added to a
-- member table made before the league's member cache.
ALTER TABLE society_member
  ADD COLUMN IF NOT EXISTS stat0 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat1 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat2 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat3 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat4 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat5 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat6 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat7 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat8 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat9 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat10 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat11 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat12 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat13 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS stat14 INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS week_stamp INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS month_stamp INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pray_cnt INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pray_stamp INT UNSIGNED NOT NULL DEFAULT 0;

-- The statistics are unsigned 32-bit counts, as the member writers take them; a table made while
-- they were signed refused every value above 2147483647.
ALTER TABLE society_member
  MODIFY COLUMN stat0 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat1 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat2 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat3 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat4 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat5 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat6 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat7 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat8 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat9 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat10 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat11 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat12 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat13 INT UNSIGNED NOT NULL DEFAULT 0,
  MODIFY COLUMN stat14 INT UNSIGNED NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS society_quit_member (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  society_id VARBINARY(64) NOT NULL,
  role_name VARBINARY(32) NOT NULL,
  level INT NOT NULL DEFAULT 0,
  profession INT NOT NULL DEFAULT 0,
  quit_time INT UNSIGNED NOT NULL DEFAULT 0,
  reason VARBINARY(32) NOT NULL DEFAULT '',
  KEY (society_id)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS society_course (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  society_id VARBINARY(64) NOT NULL,
  kind INT NOT NULL DEFAULT 0,
  at_time INT UNSIGNED NOT NULL DEFAULT 0,
  data BLOB NULL,
  KEY (society_id)
) ENGINE=InnoDB;

-- The name a history line was written for.
ALTER TABLE society_course ADD COLUMN IF NOT EXISTS role_name VARBINARY(32) NOT NULL DEFAULT '';

CREATE TABLE IF NOT EXISTS society_offline_op (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  society_id VARBINARY(64) NOT NULL,
  sender VARBINARY(64) NOT NULL,
  kind INT NOT NULL DEFAULT 0,
  param INT NOT NULL DEFAULT 0,
  data BLOB NULL,
  sent_at INT UNSIGNED NOT NULL DEFAULT 0,
  KEY (society_id, kind)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS society_land (
  society_id VARBINARY(64) NOT NULL,
  area INT NOT NULL,
  land_id INT NOT NULL,
  owner_id VARBINARY(64) NOT NULL,
  PRIMARY KEY (society_id, area, land_id),
  UNIQUE KEY (owner_id)
) ENGINE=InnoDB;

-- The premium stores the center sends to the funds of leagues it has not loaded, by store id:
-- written by StoreSocietyGold's first step and kept through a restart, so that a store whose
-- answer was lost is asked again under its id and never taken twice nor lost. state 0 pending
-- (premium taken from acc_id, not in the funds), 1 in the funds, 2 given back to the account.
-- settled_at is set once the center has its outcome (SettleSocietyGold); only rows settled
-- more than 30 days ago are dropped, so an id the center may still ask about is always known.
CREATE TABLE IF NOT EXISTS society_gold_store (
  store_id VARBINARY(64) NOT NULL PRIMARY KEY,
  society_id VARBINARY(64) NOT NULL,
  stored_at DATETIME NOT NULL,
  KEY (stored_at)
) ENGINE=InnoDB;
ALTER TABLE society_gold_store
  ADD COLUMN IF NOT EXISTS acc_id INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS role_name VARBINARY(64) NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS amount INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS added INT NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS state TINYINT NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS settled_at DATETIME NULL,
  ADD INDEX IF NOT EXISTS settled_at (settled_at);
