-- The game-master tables of the game database: the server's opening moment, the global
-- command texts run at every start, and the roles' chat bans. Login bans are the role list's
-- "frozen" column (the moment the ban ends).

CREATE TABLE IF NOT EXISTS server_open (
  id TINYINT UNSIGNED NOT NULL PRIMARY KEY,
  open_time INT UNSIGNED NOT NULL
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS global_gm_cmd (
  id INT NOT NULL PRIMARY KEY,
  command BLOB NOT NULL,
  flag INT UNSIGNED NOT NULL DEFAULT 0
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS role_no_chat (
  role_name VARBINARY(64) NOT NULL PRIMARY KEY,
  until INT UNSIGNED NOT NULL
) ENGINE=InnoDB;
