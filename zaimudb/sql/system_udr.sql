-- The server-side file procedures of the system database, answered by the UDR module
-- "suirei_udr" of the Firebird engine (src/db/udr, installed by scripts/install-udr). Run after
-- system.sql, by the rules written at its top. Declaring them needs the module in the engine's
-- UDR folder, so the builder runs this file only where the module is installed.
--
-- MODE: "FEXIST", "FCOPY", "FDEL" for FILEOPERATION, "DEXIST", "MKDIR", "RMDIR" for
-- DIRECTORYTEST; WBOOL 1 when done or true.

CREATE PROCEDURE FILEOPERATION (MODE VARCHAR(10), FILEPATH1 VARCHAR(1024), FILEPATH2 VARCHAR(1024))
  RETURNS (WBOOL INTEGER)
  EXTERNAL NAME 'suirei_udr!fileoperation' ENGINE UDR;

CREATE PROCEDURE DIRECTORYTEST (MODE VARCHAR(10), FILEPATH1 VARCHAR(1024))
  RETURNS (WBOOL INTEGER)
  EXTERNAL NAME 'suirei_udr!directorytest' ENGINE UDR;
