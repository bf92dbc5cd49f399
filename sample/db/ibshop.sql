-- The sample server's cash-shop catalogue (ib_shop_item), loaded by tools/db.sh after the schema;
-- rows already there are kept.
INSERT IGNORE INTO ib_shop_item
  (shop_item_id, name, genre, detail, particular, level, unit_count, price, discount, pay_kind, giftable,
   bind_allowed, stock, broadcast, shop_type, group_id, category, sort_order, tag)
VALUES
  (1, 'Small potion', 1, 1, 1, 1, 5, 10, 100, 0, 1, 1, -1, 0, 1, 0, 1, 1, 'new'),
  (2, 'Potion bundle', 1, 1, 1, 1, 20, 40, 80, 0, 1, 0, -1, 0, 1, 0, 1, 2, 'sale'),
  (3, 'Potion for vouchers', 1, 1, 1, 1, 5, 30, 100, 1, 0, 1, -1, 0, 1, 0, 1, 3, ''),
  (4, 'Limited potion', 1, 1, 1, 1, 1, 5, 100, 0, 1, 1, 50, 1, 1, 0, 1, 4, 'limited'),
  (5, 'Secret potion', 1, 1, 1, 1, 1, 8, 100, 0, 0, 1, -1, 0, 14, 0, 1, 5, ''),
  (6, 'Welfare package', 1, 1, 1, 1, 3, 15, 100, 0, 0, 1, -1, 0, 13, 0, 1, 6, '');
