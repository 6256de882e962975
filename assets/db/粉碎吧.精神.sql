-- Guide steps and whether each was shown.
CREATE TABLE 引导 (步骤 INTEGER PRIMARY KEY, 名称 TEXT NOT NULL, 完成 INTEGER NOT NULL DEFAULT 0);
INSERT INTO 引导 (步骤, 名称) VALUES (1, '买猫'), (2, '合成'), (3, '喂食'), (4, '出征'), (5, '抽奖');
