/*
 * Holds the SQL script that lays out an empty statistics file. The game tables form a chain: a
 * server has games, a game has teams and players, and a player has rows for shots and loadouts.
 * Each child row names its parent's id, so rows must be written from the server downwards, with
 * the id of each insert passed on to the next. A player row names its game directly and its team
 * only optionally. Levels and achievements stand outside the chain, and an achievement's server_id
 * is a plain number without a reference.
 */
#include "master/stats_schema.h"

namespace DbWriter {

const char* const StatsSchema = R"sql(
PRAGMA foreign_keys = ON;

DROP TABLE IF EXISTS schema;
CREATE TABLE schema (
    version INTEGER NOT NULL
);
INSERT INTO schema (version) VALUES (1);

DROP TABLE IF EXISTS server;
CREATE TABLE server (
    server_id   INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    server_name TEXT,
    ip_address  TEXT NOT NULL
);
CREATE UNIQUE INDEX server_name_ip_unique ON server (server_name COLLATE BINARY, ip_address COLLATE BINARY);

DROP TABLE IF EXISTS stats_game;
CREATE TABLE stats_game (
    stats_game_id    INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    server_id        INTEGER NOT NULL REFERENCES server (server_id),
    game_type        TEXT NOT NULL,
    is_official      BOOL NOT NULL,
    player_count     INTEGER NOT NULL,
    duration_seconds INTEGER NOT NULL,
    level_name       TEXT NOT NULL,
    is_team_game     BOOL NOT NULL,
    team_count       BOOL,
    insertion_date   DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX stats_game_server_id ON stats_game (server_id);
CREATE INDEX stats_game_is_official ON stats_game (is_official);
CREATE INDEX stats_game_player_count ON stats_game (player_count);
CREATE INDEX stats_game_is_team_game ON stats_game (is_team_game);
CREATE INDEX stats_game_team_count ON stats_game (team_count);
CREATE INDEX stats_game_game_type ON stats_game (game_type COLLATE BINARY);
CREATE INDEX stats_game_insertion_date ON stats_game (insertion_date);

DROP TABLE IF EXISTS stats_team;
CREATE TABLE stats_team (
    stats_team_id  INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    stats_game_id  INTEGER NOT NULL REFERENCES stats_game (stats_game_id),
    team_name      TEXT,
    color_hex      TEXT NOT NULL,
    team_score     INTEGER,
    result         CHAR,
    insertion_date DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX stats_team_stats_game_id ON stats_team (stats_game_id);
CREATE INDEX stats_team_result ON stats_team (result COLLATE BINARY);
CREATE INDEX stats_team_insertion_date ON stats_team (insertion_date);

DROP TABLE IF EXISTS stats_player;
CREATE TABLE stats_player (
    stats_player_id      INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    stats_game_id        INTEGER NOT NULL REFERENCES stats_game (stats_game_id),
    player_name          TEXT NOT NULL,
    is_authenticated     BOOL NOT NULL,
    is_robot             BOOL NOT NULL,
    result               CHAR NOT NULL,
    points               INTEGER NOT NULL,
    death_count          INTEGER NOT NULL,
    suicide_count        INTEGER NOT NULL,
    kill_count           INTEGER NOT NULL,
    asteroid_crashes     INTEGER NOT NULL,
    flag_drops           INTEGER NOT NULL,
    flag_pickups         INTEGER NOT NULL,
    flag_returns         INTEGER NOT NULL,
    flag_scores          INTEGER NOT NULL,
    teleport_uses        INTEGER NOT NULL,
    turret_kills         integer NOT NULL,
    ff_kills             integer NOT NULL,
    asteroid_kills       integer NOT NULL,
    turrets_engineered   integer NOT NULL,
    ffs_engineered       integer NOT NULL,
    teleports_engineered integer NOT NULL,
    distance_traveled    integer NOT NULL,
    switched_team_count  INTEGER,
    stats_team_id        INTEGER REFERENCES stats_team (stats_team_id),
    insertion_date       DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX stats_player_is_authenticated ON stats_player (is_authenticated);
CREATE INDEX stats_player_result ON stats_player (result COLLATE BINARY);
CREATE INDEX stats_player_stats_team_id ON stats_player (stats_team_id);
CREATE INDEX stats_player_insertion_date ON stats_player (insertion_date);
CREATE INDEX stats_player_player_name ON stats_player (player_name COLLATE BINARY);
CREATE INDEX stats_player_is_robot ON stats_player (is_robot);
CREATE INDEX stats_player_stats_game_id ON stats_player (stats_game_id);

DROP TABLE IF EXISTS stats_player_shots;
CREATE TABLE stats_player_shots (
    stats_player_shots_id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    stats_player_id       INTEGER NOT NULL REFERENCES stats_player (stats_player_id),
    weapon                TEXT NOT NULL,
    shots                 INTEGER NOT NULL,
    shots_struck          INTEGER NOT NULL
);
CREATE UNIQUE INDEX stats_player_shots_player_id_weapon ON stats_player_shots (stats_player_id, weapon COLLATE BINARY);

DROP TABLE IF EXISTS stats_player_loadout;
CREATE TABLE stats_player_loadout (
    stats_player_loadout_id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    stats_player_id         INTEGER NOT NULL REFERENCES stats_player (stats_player_id),
    loadout                 INTEGER NOT NULL
);
CREATE INDEX stats_player_loadout_stats_player_id ON stats_player_loadout (stats_player_id);

DROP TABLE IF EXISTS stats_level;
CREATE TABLE stats_level (
    stats_level_id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    level_name     VARCHAR(255) DEFAULT NULL,
    creator        VARCHAR(255) NOT NULL,
    hash           VARCHAR(32) NOT NULL,
    game_type      VARCHAR(32) NOT NULL,
    has_levelgen   TINYINT NOT NULL,
    team_count     INTEGER NOT NULL,
    winning_score  INTEGER NOT NULL,
    game_duration  INTEGER NOT NULL
);

DROP TABLE IF EXISTS player_achievements;
CREATE TABLE player_achievements (
    player_name    TEXT NOT NULL,
    achievement_id INTEGER NOT NULL,
    server_id      INTEGER NOT NULL,
    date_awarded   DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE UNIQUE INDEX player_achievements_accomplishment_id
    ON player_achievements (achievement_id, player_name COLLATE BINARY);
)sql";

}  // namespace DbWriter
