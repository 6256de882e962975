-- Events: what happened on which day (none shipped).
CREATE TABLE 事件 (id INTEGER PRIMARY KEY, 日期 INTEGER NOT NULL, 类型 TEXT NOT NULL, 内容 TEXT);
