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
