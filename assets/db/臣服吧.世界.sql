-- Day nodes: what a calendar day holds.
CREATE TABLE 节点 (日期 INTEGER PRIMARY KEY, 内容 TEXT NOT NULL);
