-- Tables of the daily activities of the game database: sign-ins, treasure bowls and the daily
-- recharge ranking's reward records. Texts are byte strings (character set binary).

-- One row per role and local date on which it signed in, with the moment of the sign-in.
CREATE TABLE IF NOT EXISTS role_signin (
  role_name VARBINARY(64) NOT NULL,
  sign_date DATE NOT NULL,
  sign_time INT UNSIGNED NOT NULL,
  PRIMARY KEY (role_name, sign_date)
) ENGINE=InnoDB;

-- The feedings a role's treasure bowl holds until its owner empties it.
CREATE TABLE IF NOT EXISTS treasure_count (
  role_name VARBINARY(64) NOT NULL PRIMARY KEY,
  count INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- Every feeding of a bowl: whose bowl, who fed it and when.
CREATE TABLE IF NOT EXISTS treasure_feed (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  owner_name VARBINARY(64) NOT NULL,
  feeder_name VARBINARY(64) NOT NULL,
  feed_time INT UNSIGNED NOT NULL,
  KEY (owner_name, feed_time),
  KEY (feeder_name, feed_time)
) ENGINE=InnoDB;

-- The reward records of the daily recharge ranking: an account's recharged amount and rank on
-- the ranked day (record_time, that day's local 00:00), drawn once its reward was given.
CREATE TABLE IF NOT EXISTS charge_reward (
  acc_id INT UNSIGNED NOT NULL,
  record_time INT UNSIGNED NOT NULL,
  amount INT NOT NULL,
  rank_no INT UNSIGNED NOT NULL,
  drawn TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (acc_id, record_time)
) ENGINE=InnoDB;
