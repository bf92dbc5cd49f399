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

-- The base record of a role: its scalar values (times are Unix seconds); the named binary
-- records of the role live in role_data.
CREATE TABLE IF NOT EXISTS role_base (
  role_name VARBINARY(64) NOT NULL PRIMARY KEY,
  account VARBINARY(64) NOT NULL,
  base_val INT NOT NULL DEFAULT 0,
  sex INT UNSIGNED NOT NULL DEFAULT 0,
  profession INT UNSIGNED NOT NULL DEFAULT 0,
  level INT NOT NULL DEFAULT 1,
  money_bag INT UNSIGNED NOT NULL DEFAULT 0,
  money_store INT UNSIGNED NOT NULL DEFAULT 0,
  bind_money_bag INT UNSIGNED NOT NULL DEFAULT 0,
  bind_money_store INT UNSIGNED NOT NULL DEFAULT 0,
  game_time INT UNSIGNED NOT NULL DEFAULT 0,
  create_time INT UNSIGNED NOT NULL DEFAULT 0,
  save_time INT UNSIGNED NOT NULL DEFAULT 0,
  ip INT UNSIGNED NOT NULL DEFAULT 0,
  dead INT UNSIGNED NOT NULL DEFAULT 0,
  revive_map INT UNSIGNED NOT NULL DEFAULT 0,
  revive_point INT NOT NULL DEFAULT -1,
  map INT UNSIGNED NOT NULL DEFAULT 0,
  x INT NOT NULL DEFAULT -1,
  y INT NOT NULL DEFAULT -1,
  z INT NOT NULL DEFAULT -1,
  instance INT UNSIGNED NOT NULL DEFAULT 0,
  attack0_high INT NOT NULL DEFAULT 0,
  attack0_low INT NOT NULL DEFAULT 0,
  explode INT NOT NULL DEFAULT 0,
  explode_resist INT NOT NULL DEFAULT 0,
  compound7 INT NOT NULL DEFAULT 0,
  compound8 INT NOT NULL DEFAULT 0,
  defence0 INT NOT NULL DEFAULT 0,
  defence0_again INT NOT NULL DEFAULT 0,
  attack1_high INT NOT NULL DEFAULT 0,
  attack1_low INT NOT NULL DEFAULT 0,
  defence1 INT NOT NULL DEFAULT 0,
  defence1_again INT NOT NULL DEFAULT 0,
  life INT NOT NULL DEFAULT 0,
  max_life INT NOT NULL DEFAULT 0,
  mana INT NOT NULL DEFAULT 0,
  max_mana INT NOT NULL DEFAULT 0,
  ministun INT NOT NULL DEFAULT 0,
  exp BIGINT UNSIGNED NOT NULL DEFAULT 0,
  role_uuid VARBINARY(64) NOT NULL DEFAULT '',
  figure INT NOT NULL DEFAULT 0,
  spy_level INT NOT NULL DEFAULT 0,
  series INT UNSIGNED NOT NULL DEFAULT 0,
  chat_ban INT UNSIGNED NOT NULL DEFAULT 0,
  gm_flag INT NOT NULL DEFAULT 0,
  fatigue_spare INT NOT NULL DEFAULT 0,
  fatigue_total INT NOT NULL DEFAULT 0,
  fatigue_time INT UNSIGNED NOT NULL DEFAULT 0,
  item_password VARBINARY(128) NOT NULL DEFAULT '',
  battle_gift INT NOT NULL DEFAULT 0,
  bind_ib INT NOT NULL DEFAULT 0,
  fatigue_drop INT NOT NULL DEFAULT 0,
  weapon_energy INT NOT NULL DEFAULT 0,
  weapon_energy_rec INT NOT NULL DEFAULT 0,
  exp_history2 BIGINT NOT NULL DEFAULT 0,
  exp_history1 BIGINT NOT NULL DEFAULT 0,
  item_lock_mask INT NOT NULL DEFAULT 0,
  energy INT NOT NULL DEFAULT 0,
  pray_item INT NOT NULL DEFAULT 0,
  vouchers INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- Constellation of a role: one value and its record.
CREATE TABLE IF NOT EXISTS role_star (
  role_name VARBINARY(64) NOT NULL PRIMARY KEY,
  birthday INT NOT NULL DEFAULT 0,
  fortune_time INT NOT NULL DEFAULT 0,
  data LONGBLOB NOT NULL
) ENGINE=InnoDB;
-- A database made when the fortune time was the one value column keeps it under its name.
ALTER TABLE role_star CHANGE COLUMN IF EXISTS value fortune_time INT NOT NULL DEFAULT 0;
ALTER TABLE role_star ADD COLUMN IF NOT EXISTS birthday INT NOT NULL DEFAULT 0 AFTER role_name;



-- Battles a role left before they ended, by the role's unique id: the score change, the battle
-- type and whether it was a cross-server battle.
CREATE TABLE IF NOT EXISTS lost_battle (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  role_uuid VARBINARY(64) NOT NULL,
  result INT NOT NULL DEFAULT 0,
  battle_type INT NOT NULL DEFAULT 0,
  cross_flag INT NOT NULL DEFAULT 1,
  KEY (role_uuid)
) ENGINE=InnoDB;
ALTER TABLE lost_battle ADD COLUMN IF NOT EXISTS battle_type INT NOT NULL DEFAULT 0;
ALTER TABLE lost_battle ADD COLUMN IF NOT EXISTS cross_flag INT NOT NULL DEFAULT 1;

-- The battle race rankings, one row per role and ranking kind (0 the qualifying race, 1 the
-- cross-server battle score): the role's data as last reported and its counters. In kind 1 the
-- win count holds the battle score. The rank is the place in the kind, by win count (highest
-- first), then by role.
CREATE TABLE IF NOT EXISTS battle_race (
  role_uuid VARBINARY(64) NOT NULL,
  kind INT NOT NULL,
  role_name VARBINARY(64) NOT NULL DEFAULT '',
  profession INT UNSIGNED NOT NULL DEFAULT 0,
  sex INT UNSIGNED NOT NULL DEFAULT 0,
  level INT NOT NULL DEFAULT 0,
  svr_id INT UNSIGNED NOT NULL DEFAULT 0,
  combat_val INT UNSIGNED NOT NULL DEFAULT 0,
  win_times INT NOT NULL DEFAULT 0,
  lose_times INT NOT NULL DEFAULT 0,
  PRIMARY KEY (role_uuid, kind),
  KEY by_place (kind, win_times)
) ENGINE=InnoDB;

-- Statuses given to every role that logs in from an address.
CREATE TABLE IF NOT EXISTS special_status (
  ip INT UNSIGNED NOT NULL,
  status_id INT UNSIGNED NOT NULL,
  PRIMARY KEY (ip, status_id)
) ENGINE=InnoDB;

-- Accounts that logged in, by the account id the login derives or the platform gives; an id
-- belongs to one account name only.
CREATE TABLE IF NOT EXISTS account (
  acc_id INT UNSIGNED NOT NULL PRIMARY KEY,
  game_id INT UNSIGNED NOT NULL,
  name VARBINARY(64) NOT NULL,
  last_login INT UNSIGNED NOT NULL DEFAULT 0,
  UNIQUE KEY (game_id, name)
) ENGINE=InnoDB;

-- The roles of the accounts as the login lists them; role_base holds what the world keeps.
CREATE TABLE IF NOT EXISTS role_list (
  role_name VARBINARY(64) NOT NULL PRIMARY KEY,
  role_id INT UNSIGNED NOT NULL,
  account VARBINARY(64) NOT NULL,
  game_id INT UNSIGNED NOT NULL,
  acc_id INT UNSIGNED NOT NULL,
  figure_rec VARBINARY(64) NOT NULL DEFAULT '',
  frozen INT UNSIGNED NOT NULL DEFAULT 0,
  lock_mark INT UNSIGNED NOT NULL DEFAULT 0,
  create_time INT UNSIGNED NOT NULL DEFAULT 0,
  seq BIGINT UNSIGNED NOT NULL AUTO_INCREMENT,  -- creation order, the order of the list
  UNIQUE KEY (seq),
  UNIQUE KEY (role_id),
  KEY (game_id, account)
) ENGINE=InnoDB;

-- Premium currency of the accounts, credited by the platform's recharges.
CREATE TABLE IF NOT EXISTS account_cash (
  acc_id INT UNSIGNED NOT NULL PRIMARY KEY,
  game_id INT UNSIGNED NOT NULL,
  balance INT UNSIGNED NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- Every recharge taken, by the platform's detail id: a repeated notice is never credited twice.
CREATE TABLE IF NOT EXISTS charge_record (
  detail_id BIGINT UNSIGNED NOT NULL PRIMARY KEY,
  acc_id INT UNSIGNED NOT NULL,
  game_id INT UNSIGNED NOT NULL,
  amount INT NOT NULL,
  charge_time INT UNSIGNED NOT NULL,
  KEY (acc_id)
) ENGINE=InnoDB;

-- Premium-currency payments of the worlds, in the columns the center re-sends them with, until
-- the platform acknowledges them (acked 1).
CREATE TABLE IF NOT EXISTS ib_pay (
  detail_id BIGINT UNSIGNED NOT NULL PRIMARY KEY,
  account VARBINARY(64) NOT NULL,
  c1 INT UNSIGNED NOT NULL DEFAULT 0,
  c2 INT UNSIGNED NOT NULL DEFAULT 0,
  c4 INT NOT NULL DEFAULT 0,
  c5 INT NOT NULL DEFAULT 0,
  ip INT UNSIGNED NOT NULL DEFAULT 0,
  c7 INT NOT NULL DEFAULT 0,
  c8 VARBINARY(64) NOT NULL DEFAULT '',
  c9 INT NOT NULL DEFAULT 0,
  c10 INT NOT NULL DEFAULT 0,
  c11 INT NOT NULL DEFAULT 0,
  c12 INT UNSIGNED NOT NULL DEFAULT 0,
  bound INT NOT NULL DEFAULT 0,
  acked TINYINT NOT NULL DEFAULT 0,
  KEY (acked)
) ENGINE=InnoDB;

-- Premium-currency uses of the worlds, kept like ib_pay.
CREATE TABLE IF NOT EXISTS ib_use (
  detail_id BIGINT UNSIGNED NOT NULL PRIMARY KEY,
  account VARBINARY(64) NOT NULL,
  c1 INT UNSIGNED NOT NULL DEFAULT 0,
  c2 INT UNSIGNED NOT NULL DEFAULT 0,
  c4 INT NOT NULL DEFAULT 0,
  c5 INT NOT NULL DEFAULT 0,
  c6 INT UNSIGNED NOT NULL DEFAULT 0,
  acked TINYINT NOT NULL DEFAULT 0,
  KEY (acked)
) ENGINE=InnoDB;

-- Cash exchanges of the worlds, kept like ib_pay.
CREATE TABLE IF NOT EXISTS cash_exchange (
  detail_id BIGINT UNSIGNED NOT NULL PRIMARY KEY,
  account VARBINARY(64) NOT NULL,
  c1 INT UNSIGNED NOT NULL DEFAULT 0,
  c2 INT UNSIGNED NOT NULL DEFAULT 0,
  c3 INT UNSIGNED NOT NULL DEFAULT 0,
  c4 INT UNSIGNED NOT NULL DEFAULT 0,
  c5 INT UNSIGNED NOT NULL DEFAULT 0,
  c6 INT UNSIGNED NOT NULL DEFAULT 0,
  c8 INT NOT NULL DEFAULT 0,
  acked TINYINT NOT NULL DEFAULT 0,
  KEY (acked)
) ENGINE=InnoDB;

-- Per-template totals of the items a role holds (the item bank), rewritten whole on each
-- save of the role's items.
CREATE TABLE IF NOT EXISTS item_count (
  role_name VARBINARY(64) NOT NULL,
  genre INT NOT NULL,
  detail INT NOT NULL,
  particular INT NOT NULL,
  level INT NOT NULL,
  count INT UNSIGNED NOT NULL,
  PRIMARY KEY (role_name, genre, detail, particular, level)
) ENGINE=InnoDB;

-- Global records of the server by id (record 1: the center map manager's start counter).
CREATE TABLE IF NOT EXISTS global_data (
  id INT NOT NULL PRIMARY KEY,
  data BLOB NOT NULL
) ENGINE=InnoDB;

-- The last online count the center reported, by kind (1: the whole server), with its Unix time.
CREATE TABLE IF NOT EXISTS ums_online (
  kind TINYINT NOT NULL PRIMARY KEY,
  online INT NOT NULL,
  reported_at INT UNSIGNED NOT NULL
) ENGINE=InnoDB;

-- Roles whose premium-currency sales changed, oldest first, until the center's cash-sale check
-- has read them.
CREATE TABLE IF NOT EXISTS diamond_sale_change (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  role_name VARBINARY(64) NOT NULL
) ENGINE=InnoDB;

-- Mails: the receiver's mailbox. A mail keeps until its expiry (keep days from its sending or
-- return); state 0 closed, 1 opened; sender type 0 player, 1 game master, 2 system.
CREATE TABLE IF NOT EXISTS mail (
  id INT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  receiver VARBINARY(64) NOT NULL,
  sender VARBINARY(64) NOT NULL,
  title VARBINARY(255) NOT NULL,
  sender_type INT NOT NULL DEFAULT 0,
  mail_type INT NOT NULL DEFAULT 0,
  content BLOB NOT NULL,
  attach BLOB NOT NULL,
  money INT NOT NULL DEFAULT 0,
  price INT NOT NULL DEFAULT 0,
  state INT NOT NULL DEFAULT 0,
  returned INT NOT NULL DEFAULT 0,
  sent_at INT UNSIGNED NOT NULL,
  expires_at INT UNSIGNED NOT NULL,
  KEY (receiver, expires_at),
  KEY (sender, sent_at)
) ENGINE=InnoDB;

-- The outcome of each call made with a caller's token (a give-back mail, a require, a bid), kept
-- 30 days: the first call with a token decides, and a later one with it (the caller asking again
-- after its answer was lost with the link) answers that outcome and changes nothing. result: the
-- call's @result.
CREATE TABLE IF NOT EXISTS call_token (
  token BIGINT UNSIGNED NOT NULL PRIMARY KEY,
  result INT NOT NULL DEFAULT 0,
  made_at INT UNSIGNED NOT NULL,
  KEY (made_at)
) ENGINE=InnoDB;

-- Work waiting for an offline role: kind 4 a private chat message (its record in data).
CREATE TABLE IF NOT EXISTS offline_op (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  sender VARBINARY(64) NOT NULL,
  receiver VARBINARY(64) NOT NULL,
  kind INT NOT NULL,
  keep_days INT NOT NULL,
  data BLOB NOT NULL,
  sent_at INT UNSIGNED NOT NULL,
  KEY (receiver, kind, id)
) ENGINE=InnoDB;

-- Intimacy records of related pairs of roles, by the record's unique id.
CREATE TABLE IF NOT EXISTS frd_intimity (
  id VARBINARY(64) NOT NULL PRIMARY KEY,
  first_name VARBINARY(64) NOT NULL,
  second_name VARBINARY(64) NOT NULL,
  intimity INT UNSIGNED NOT NULL DEFAULT 0,
  related_since INT UNSIGNED NOT NULL DEFAULT 0,
  appellation INT UNSIGNED NOT NULL DEFAULT 0,
  last_action INT UNSIGNED NOT NULL DEFAULT 0,
  append_relation INT NOT NULL DEFAULT 0,
  divorce_time INT UNSIGNED NOT NULL DEFAULT 0,
  divorce_requester VARBINARY(64) NOT NULL DEFAULT '',
  KEY (first_name),
  KEY (second_name)
) ENGINE=InnoDB;

-- Command texts stored for a role, run once at its next login.
CREATE TABLE IF NOT EXISTS role_gm_cmd (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  role_name VARBINARY(64) NOT NULL,
  command BLOB NOT NULL,
  KEY (role_name, id)
) ENGINE=InnoDB;


-- The point ranking: one score of a kind per owner (a pet's, a mount's, a league's unique id),
-- with the owner's names, profession and level as the ranking shows them.
CREATE TABLE IF NOT EXISTS point_rank (
  point_type INT NOT NULL,
  owner_id VARBINARY(64) NOT NULL,
  name VARBINARY(64) NOT NULL,
  text3 VARBINARY(64) NOT NULL,
  text4 VARBINARY(64) NULL,
  value BIGINT NOT NULL,
  value2 BIGINT NOT NULL,
  profession TINYINT NOT NULL,
  level INT NOT NULL,
  saved_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (point_type, owner_id),
  KEY (point_type, value)
) ENGINE=InnoDB;

-- The computed rank lists: place 1.. of each score type, as the center's ranking service last sorted
-- the point table (point_rank) of its slot.
CREATE TABLE IF NOT EXISTS point_rank_list (
  rank_type INT NOT NULL,
  place INT NOT NULL,
  owner_id VARBINARY(64) NOT NULL,
  name VARBINARY(64) NOT NULL,
  text3 VARBINARY(64) NOT NULL DEFAULT '',
  text4 VARBINARY(64) NULL,
  value BIGINT NOT NULL DEFAULT 0,
  value2 BIGINT NOT NULL DEFAULT 0,
  profession TINYINT NOT NULL DEFAULT 0,
  level INT NOT NULL DEFAULT 0,
  PRIMARY KEY (rank_type, place),
  KEY (rank_type, name)
) ENGINE=InnoDB;

-- The item lock password is kept as a salted digest (73 bytes of yescrypt): a database made
-- when the column held at most 64 bytes is widened in place.
ALTER TABLE role_base MODIFY item_password VARBINARY(128) NOT NULL DEFAULT '';

-- The pet arena ladder: one registered pet snapshot per role, rank 1 the best.
CREATE TABLE IF NOT EXISTS crt_rank (
  role_name VARBINARY(64) NOT NULL PRIMARY KEY,
  crt_rank INT NOT NULL,
  profession INT NOT NULL DEFAULT 0,
  crt LONGBLOB NOT NULL,
  KEY (crt_rank)
) ENGINE=InnoDB;

-- Pet arena fight records, one copy per side of a fight, each under its own key.
CREATE TABLE IF NOT EXISTS crt_fight (
  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  fight_key VARBINARY(64) NOT NULL,
  role_name VARBINARY(64) NOT NULL,
  record LONGBLOB NOT NULL,
  result LONGBLOB NOT NULL,
  UNIQUE KEY (fight_key),
  KEY (role_name, id)
) ENGINE=InnoDB;

-- Pending pet mixes: each new pet of a mix waits here until its time is up and its receiver
-- draws it. A row holds up to two saved pet records.
CREATE TABLE IF NOT EXISTS crt_mix (
  id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  role_key VARBINARY(64) NOT NULL,
  record1 LONGBLOB NULL,
  record2 LONGBLOB NULL,
  ready_at BIGINT NOT NULL,
  KEY (role_key, ready_at)
) ENGINE=InnoDB;

-- How long a mix takes, in seconds: one row.
CREATE TABLE IF NOT EXISTS crt_mix_setting (
  id TINYINT NOT NULL PRIMARY KEY,
  seconds INT NOT NULL
) ENGINE=InnoDB;
INSERT IGNORE INTO crt_mix_setting (id, seconds) VALUES (1, 60);

-- New pets of a role settled as never stored: FindCreatureMix writes a pet's row when it finds
-- no pending mix of it, and AddCreatureMix stores nothing for a pet that has one, so a queuing
-- call that reaches the database only after that answer cannot store a pet whose payment went
-- back. AddCreatureMix also holds a row of each of its pets for the length of its transaction
-- (removed before it commits) as the lock that a FindCreatureMix of the same pet waits for.
-- Rows go a day after they were made (made_at).
CREATE TABLE IF NOT EXISTS crt_mix_void (
  role_key VARBINARY(64) NOT NULL,
  pet_uuid VARBINARY(64) NOT NULL,
  made_at BIGINT NOT NULL,
  PRIMARY KEY (role_key, pet_uuid),
  KEY (made_at)
) ENGINE=InnoDB;

-- The battle race's finalists of the current tournament, by role: the finals place (0 before the
-- finals end) and the finalist's own saved data.
CREATE TABLE IF NOT EXISTS battle_race_finals (
  role_uuid VARBINARY(64) NOT NULL PRIMARY KEY,
  place INT NOT NULL DEFAULT 0,
  finals_data BLOB NULL
) ENGINE=InnoDB;

-- Flowers (kind 0) and eggs (kind 1) a role gave during the finals, with its data as last given.
CREATE TABLE IF NOT EXISTS battle_race_op (
  role_uuid VARBINARY(64) NOT NULL,
  kind TINYINT UNSIGNED NOT NULL,
  role_name VARBINARY(64) NOT NULL DEFAULT '',
  profession INT UNSIGNED NOT NULL DEFAULT 0,
  level INT UNSIGNED NOT NULL DEFAULT 0,
  svr_id INT UNSIGNED NOT NULL DEFAULT 0,
  op_count INT NOT NULL DEFAULT 0,
  PRIMARY KEY (role_uuid, kind)
) ENGINE=InnoDB;

-- Wagers of roles on a finals match (round, against) and side, per currency (0 premium currency,
-- 1 bound money); drawn once the wager's award was received.
CREATE TABLE IF NOT EXISTS battle_race_wager (
  role_uuid VARBINARY(64) NOT NULL,
  round_idx TINYINT UNSIGNED NOT NULL,
  against_idx TINYINT UNSIGNED NOT NULL,
  currency TINYINT UNSIGNED NOT NULL,
  group_idx INT UNSIGNED NOT NULL DEFAULT 0,
  amount INT NOT NULL DEFAULT 0,
  drawn TINYINT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (role_uuid, round_idx, against_idx, currency)
) ENGINE=InnoDB;

-- The battle race charges a child server keeps, by its ticket, while it waits for the war
-- server's answer on their booking: the role and its name, the money kind, the amount the world
-- took and of premium currency its bound part. Read at the child's start, so no charge is lost
-- with the process.
CREATE TABLE IF NOT EXISTS battle_race_paid (
  ticket INT UNSIGNED NOT NULL PRIMARY KEY,
  role_uuid VARBINARY(64) NOT NULL,
  role_name VARBINARY(64) NOT NULL DEFAULT '',
  kind INT NOT NULL DEFAULT 0,
  amount INT NOT NULL DEFAULT 0,
  bound INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;

-- The money a world took for a battle race step on a child server whose charge the child's
-- center has not kept yet, by the operation id: written by the take itself, premium currency by
-- its payment (IBPay), game or bound money with the role's money (SetRoleTopData), so that no
-- take stands without it, and taken out by the step that keeps the charge under a ticket
-- (AddBattleRacePaid) or gives it back (SettleBattleRacePaid), whichever comes first. A row left
-- when the child stops is kept under a new ticket at its next start. The money kind
-- (brproto::SBRPayKind) came after the first rows, which are all of premium currency.
CREATE TABLE IF NOT EXISTS battle_race_taken (
  op_id VARBINARY(64) NOT NULL PRIMARY KEY,
  role_uuid VARBINARY(64) NOT NULL,
  role_name VARBINARY(64) NOT NULL DEFAULT '',
  amount INT NOT NULL DEFAULT 0,
  bound INT NOT NULL DEFAULT 0
) ENGINE=InnoDB;
ALTER TABLE battle_race_taken ADD COLUMN IF NOT EXISTS kind INT NOT NULL DEFAULT 2 AFTER role_name;

-- The highest battle race ticket a child server has handed out (one row, id 1), raised with
-- every charge it keeps: a restarted child hands out tickets after it, so none repeats one the
-- war server's ticket book still remembers, however many a second the run before handed out.
CREATE TABLE IF NOT EXISTS battle_race_paid_mark (
  id TINYINT UNSIGNED NOT NULL PRIMARY KEY,
  ticket INT UNSIGNED NOT NULL
) ENGINE=InnoDB;

-- A war server's record of its children's battle race tickets, by child server id and ticket:
-- the state (1 its booking in hand, 2 booked, 3 not booked: refused or cancelled) and when it was
-- last touched. Read at the war server's start, so a ticket is booked or given back, never both,
-- across a restart; rows a day old are dropped.
CREATE TABLE IF NOT EXISTS battle_race_ticket (
  svr_id INT UNSIGNED NOT NULL,
  ticket INT UNSIGNED NOT NULL,
  state TINYINT UNSIGNED NOT NULL,
  touched_at INT UNSIGNED NOT NULL,
  PRIMARY KEY (svr_id, ticket),
  KEY touched_at (touched_at)
) ENGINE=InnoDB;

-- Two marks of a listed role that the role list shows: the moment the role was marked deleted
-- (0 while it is not; a marked role is skipped by the login until it is resumed or removed for
-- good) and the right to choose a new name (set by a game master, used up by the rename).
ALTER TABLE role_list
  ADD COLUMN IF NOT EXISTS deleted_at INT UNSIGNED NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS rename_right INT UNSIGNED NOT NULL DEFAULT 0;

-- The version of the procedures the database last ran with (one row, id 1).
CREATE TABLE IF NOT EXISTS db_version (
  id TINYINT UNSIGNED NOT NULL PRIMARY KEY,
  version INT UNSIGNED NOT NULL,
  updated_at INT UNSIGNED NOT NULL
) ENGINE=InnoDB;

-- The operators' ten address lists (list_no 1..10): each pairs addresses with the statuses their
-- roles get, and reaches special_status when its refresh runs.
CREATE TABLE IF NOT EXISTS special_ip (
  list_no TINYINT NOT NULL,
  ip INT UNSIGNED NOT NULL,
  status_id INT UNSIGNED NOT NULL,
  PRIMARY KEY (list_no, ip, status_id)
) ENGINE=InnoDB;

-- The list that wrote a status row (0: written by hand, which no refresh touches).
ALTER TABLE special_status ADD COLUMN IF NOT EXISTS list_no TINYINT NOT NULL DEFAULT 0;

-- A role's final save, open from its first write (SetRoleBaseData) until Offline closes it once
-- every write of it has landed, and the role's rows as they stood before it. A save that never
-- closed (the process ended part of the way) is put back by the role's next load, so a final
-- save lands whole or not at all. The kept tables take the columns of their tables: a column
-- change of role_base, role_data, role_star or item_count is made to its kept table too.
CREATE TABLE IF NOT EXISTS role_save_open (
  role_name VARBINARY(64) NOT NULL PRIMARY KEY,
  opened_at TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS role_base_kept LIKE role_base;
CREATE TABLE IF NOT EXISTS role_data_kept LIKE role_data;
CREATE TABLE IF NOT EXISTS role_star_kept LIKE role_star;
CREATE TABLE IF NOT EXISTS item_count_kept LIKE item_count;
