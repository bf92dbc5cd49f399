-- Tables of the center rankings in the game database: the stored instance and activity rankings
-- and the switch of the recharge ranking. The point rankings themselves are point_rank and
-- point_rank_list of the game schema. Texts are byte strings (character set binary).

-- The stored entries of the instance and activity rankings: kind 0 the members of an instance
-- level's first kill (seq the member number 1..5, value the group key), kind 1 its best clear
-- times (seq the list position), kind 2 the results of an activity (level 0, seq 1.. in role
-- name order, extra the report moment).
CREATE TABLE IF NOT EXISTS ins_rank (
  map_id INT NOT NULL,
  level INT NOT NULL,
  kind INT NOT NULL,
  seq INT NOT NULL,
  role_name VARBINARY(64) NOT NULL,
  league_name VARBINARY(64) NOT NULL DEFAULT '',
  value BIGINT NOT NULL DEFAULT 0,
  profession TINYINT UNSIGNED NOT NULL DEFAULT 0,
  extra INT NOT NULL DEFAULT 0,
  flag1 TINYINT NOT NULL DEFAULT 0,
  captain TINYINT NOT NULL DEFAULT 0,
  flag3 TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (map_id, level, kind, seq)
) ENGINE=InnoDB;

-- Whether the recharge ranking ranks (one row, id 1): while it is off its list stays as it was.
CREATE TABLE IF NOT EXISTS charge_rank_switch (
  id TINYINT NOT NULL PRIMARY KEY,
  enabled INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;
