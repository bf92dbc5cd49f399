-- Tables of the game database. Texts are byte strings (character set binary).
CREATE TABLE IF NOT EXISTS role_data (
  role_name VARBINARY(64) NOT NULL,
  data_name VARBINARY(64) NOT NULL,
  data LONGBLOB NOT NULL,
  saved_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (role_name, data_name)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS role_online (
  role_name VARBINARY(64) NOT NULL PRIMARY KEY,
  since TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB;

-- Client packets of watched players (watch level 2 and above).
CREATE TABLE IF NOT EXISTS protocol_record (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  role_name VARBINARY(64) NOT NULL,
  account VARBINARY(64) NOT NULL,
  ip INT UNSIGNED NOT NULL,
  family TINYINT UNSIGNED NOT NULL,
  sub TINYINT UNSIGNED NOT NULL,
  packet BLOB NOT NULL,
  recorded_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB;

-- Notable actions of watched players (watch level 1 and above).
CREATE TABLE IF NOT EXISTS player_action (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  role_uuid VARBINARY(64) NOT NULL,
  kind INT NOT NULL,
  text BLOB NULL,
  recorded_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB;

-- Persistent actors (saved NPCs): the record the actor set writes.
CREATE TABLE IF NOT EXISTS npc_saved (
  uuid VARBINARY(64) NOT NULL PRIMARY KEY,
  master_uuid VARBINARY(64) NOT NULL,
  master_name VARBINARY(64) NOT NULL,
  template_id INT UNSIGNED NOT NULL,
  life INT UNSIGNED NOT NULL,
  mana INT UNSIGNED NOT NULL,
  level INT UNSIGNED NOT NULL,
  status LONGBLOB NULL,
  extra BLOB NULL,
  birth INT UNSIGNED NOT NULL,
  name VARBINARY(64) NOT NULL,
  description BLOB NULL,
  value BLOB NULL,
  saved_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP
) ENGINE=InnoDB;

-- Where a persistent actor stands: its map template, instance and position, recorded by the
-- map it entered.
CREATE TABLE IF NOT EXISTS npc_map_relation (
  uuid VARBINARY(64) NOT NULL PRIMARY KEY,
  map_template INT NOT NULL,
  instance INT NOT NULL,
  x INT NOT NULL,
  y INT NOT NULL,
  z INT NOT NULL,
  KEY by_map (map_template, instance)
) ENGINE=InnoDB;
