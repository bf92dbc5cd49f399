-- Tables of the battle logs, in the log database (and the game database the wrappers reach):
-- one row per battle with its points, one per attending role with his score, side and the
-- battle's type, and one per role's result. Rows are keyed by the map's unique id of the battle.
CREATE TABLE IF NOT EXISTS battle_log (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  map_uuid VARCHAR(50) NOT NULL,
  began_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  ended_at TIMESTAMP NULL,
  cross_flag INT UNSIGNED NOT NULL DEFAULT 0,
  score_kind INT UNSIGNED NOT NULL DEFAULT 0,
  points1 INT UNSIGNED NOT NULL DEFAULT 0,
  points2 INT UNSIGNED NOT NULL DEFAULT 0,
  result INT NULL,
  UNIQUE KEY (map_uuid)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS battle_attend_log (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  logged_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  map_uuid VARCHAR(50) NOT NULL,
  role_uuid VARCHAR(50) NOT NULL,
  score INT UNSIGNED NOT NULL,
  profession INT UNSIGNED NOT NULL,
  camp1 INT UNSIGNED NOT NULL,
  battle_type INT NOT NULL,
  KEY (map_uuid),
  KEY (role_uuid)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS battle_result_log (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  logged_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  map_uuid VARCHAR(50) NOT NULL,
  role_uuid VARCHAR(50) NOT NULL,
  win INT NOT NULL,
  KEY (map_uuid),
  KEY (role_uuid)
) ENGINE=InnoDB;
