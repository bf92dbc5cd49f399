-- The world's league reads of the game database: the league list search and the house actors of
-- the members who hold land in one land area.
DELIMITER //

-- A page of the usable leagues whose name contains p_name and whose leader's name contains
-- p_leader (empty: any), with a level from p_minlv to p_maxlv (0: no bound). p_sort picks the
-- order: 0 name, 1 level, 2 member count, 3 prosperity; negative descending by -p_sort - 1.
-- p_rows rows from p_start. Columns: name, leader name, level, state, member count,
-- declaration, prosperity. @result: the number of matching leagues.
DROP PROCEDURE IF EXISTS `SearchSociety`//
CREATE PROCEDURE `SearchSociety`(IN p_name BLOB, IN p_leader BLOB, IN p_minlv INT, IN p_maxlv INT,
  IN p_sort TINYINT, IN p_rows INT, IN p_start INT, IN p_unused7 INT, IN p_unused8 INT)
BEGIN
  DECLARE v_key INT DEFAULT IF(p_sort < 0, -p_sort - 1, p_sort);
  DECLARE v_desc INT DEFAULT IF(p_sort < 0, 1, 0);
  DECLARE v_rows INT DEFAULT GREATEST(LEAST(IFNULL(p_rows, 0), 100), 0);
  DECLARE v_start INT DEFAULT GREATEST(IFNULL(p_start, 0), 0);
  SELECT COUNT(*) INTO @result FROM society
    WHERE state = 1 AND (p_name IS NULL OR p_name = '' OR LOCATE(p_name, name) > 0)
      AND (p_leader IS NULL OR p_leader = '' OR LOCATE(p_leader, leader_name) > 0)
      AND (IFNULL(p_minlv, 0) <= 0 OR level >= p_minlv) AND (IFNULL(p_maxlv, 0) <= 0 OR level <= p_maxlv);
  SELECT name, leader_name, level, state, mem_count, IFNULL(declaration, ''), prosperity FROM society
    WHERE state = 1 AND (p_name IS NULL OR p_name = '' OR LOCATE(p_name, name) > 0)
      AND (p_leader IS NULL OR p_leader = '' OR LOCATE(p_leader, leader_name) > 0)
      AND (IFNULL(p_minlv, 0) <= 0 OR level >= p_minlv) AND (IFNULL(p_maxlv, 0) <= 0 OR level <= p_maxlv)
    ORDER BY
      CASE WHEN v_desc = 0 AND v_key = 1 THEN level WHEN v_desc = 0 AND v_key = 2 THEN mem_count
           WHEN v_desc = 0 AND v_key = 3 THEN prosperity END ASC,
      CASE WHEN v_desc = 1 AND v_key = 1 THEN level WHEN v_desc = 1 AND v_key = 2 THEN mem_count
           WHEN v_desc = 1 AND v_key = 3 THEN prosperity END DESC,
      CASE WHEN v_desc = 1 AND v_key = 0 THEN name END DESC,
      name ASC
    LIMIT v_start, v_rows;
END//

-- The saved house actors of template p_template whose owners hold land of league p_id in area
-- p_area (only owner p_owner's when given), in the 16 columns of a saved actor and its land
-- number as column 16. @result 1.
DROP PROCEDURE IF EXISTS `QueryLandAndHouse`//
CREATE PROCEDURE `QueryLandAndHouse`(IN p_id BLOB, IN p_owner BLOB, IN p_template INT, IN p_area INT)
BEGIN
  SET @result = 1;
  SELECT n.uuid, n.master_uuid, n.master_name, n.template_id, n.life, n.mana, n.level, n.status, n.extra,
    n.birth, n.name, n.description, n.value, IFNULL(r.x, 0), IFNULL(r.y, 0), IFNULL(r.z, 0), l.land_id
    FROM society_land l
    JOIN npc_saved n ON n.master_uuid = l.owner_id AND n.template_id = p_template
    LEFT JOIN npc_map_relation r ON r.uuid = n.uuid
    WHERE l.society_id = p_id AND l.area = p_area AND (p_owner IS NULL OR p_owner = '' OR l.owner_id = p_owner)
    ORDER BY l.land_id;
END//
DELIMITER ;
