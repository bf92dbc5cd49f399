-- Tables of the log database: game events, world statistics and system messages.
CREATE TABLE IF NOT EXISTS game_log (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  logged_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  event INT NOT NULL,
  object_a BLOB NULL,
  object_b BLOB NULL,
  object_c BLOB NULL,
  text BLOB NULL,
  amount BIGINT NULL,
  value INT NULL,
  extra INT UNSIGNED NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS stat_log (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  logged_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  kind INT NOT NULL,
  name BLOB NULL,
  num1 INT NULL,
  num2 INT NULL,
  num3 INT NULL,
  num4 INT NULL,
  big1 BIGINT NULL,
  big2 BIGINT NULL,
  big3 BIGINT NULL,
  big4 BIGINT NULL,
  data LONGBLOB NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS system_log (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  logged_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  event INT NOT NULL,
  text LONGBLOB NULL
) ENGINE=InnoDB;

-- Roles that left a battle map before its battle ended, by the map's and the role's unique ids.
CREATE TABLE IF NOT EXISTS battle_quit_log (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  logged_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  map_uuid VARCHAR(50) NOT NULL,
  role_uuid VARCHAR(50) NOT NULL,
  KEY (role_uuid)
) ENGINE=InnoDB;

-- Room chat the center's spy level logs: room, sender's role and account, a note and the text.
CREATE TABLE IF NOT EXISTS chat_log (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  room INT NOT NULL,
  role_name VARBINARY(64) NOT NULL,
  account VARBINARY(64) NOT NULL,
  note BLOB NOT NULL,
  text BLOB NOT NULL,
  logged_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB;
