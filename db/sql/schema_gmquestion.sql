-- The players' questions to the game masters: one row per question with the game master's answer
-- and the player's rating of it. The game masters' own tools write the answers.

CREATE TABLE IF NOT EXISTS gm_question (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  account VARBINARY(64) NOT NULL,
  role_name VARBINARY(64) NOT NULL,
  type INT NOT NULL,
  text BLOB NOT NULL,
  ask_time INT UNSIGNED NOT NULL,
  answer BLOB NULL,
  answer_time INT UNSIGNED NOT NULL DEFAULT 0,
  assessment INT NOT NULL DEFAULT 0,
  KEY role_name (role_name, id)
) ENGINE=InnoDB;
