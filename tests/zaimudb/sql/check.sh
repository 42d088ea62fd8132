#!/usr/bin/env bash
# Checks the DDL and PSQL of zaimudb/sql with isql-fb on embedded databases in a temporary
# folder, without the builder:
#   1. every file splits into statements by the rule written at the top of system.sql, and the
#      databases create from them, sent as CP932 over SJIS_0208 and as UTF-8;
#   2. every statement the program runs verbatim (statements_*.sql) is accepted;
#   3. the balance procedures return the hand-worked figures of fixture_general.sql
#      (expected_general.txt), in the general and in the medical layout;
#   4. LOGONUSERTEST answers -1, -3, 0 and 1 as documented.
# Exit status 0 when everything holds; the differences are printed otherwise.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
sql=$(cd "$here/../../../zaimudb/sql" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FIREBIRD_LOCK="$work/lock"
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The statement splitter of the builder, in awk: prints each statement followed by a line "^^^".
split_statements() {
  awk '
    function rtrim(s) { sub(/[ \t\r]+$/, "", s); return s }
    BEGIN { term = ";"; buf = "" }
    {
      line = rtrim($0); t = line; sub(/^[ \t]+/, "", t)
      if (buf == "" && (t == "" || t ~ /^--/)) next
      if (buf == "" && toupper(t) ~ /^SET TERM /) {
        n = split(t, w, /[ \t]+/)
        if (n != 4 || w[4] != term) { print "bad SET TERM: " t > "/dev/stderr"; exit 2 }
        term = w[3]; next
      }
      if (t !~ /^--/ && length(line) >= length(term) &&
          substr(line, length(line) - length(term) + 1) == term) {
        buf = buf substr(line, 1, length(line) - length(term)) "\n"
        printf "%s^^^\n", buf; buf = ""; next
      }
      buf = buf line "\n"
    }
    END { if (buf != "") { print "unterminated statement at end of file" > "/dev/stderr"; exit 2 } }
  ' "$@"
}

# create_db FILE NAMES(sjis|utf8) SQLFILE...
create_db() {
  local db=$1 names=$2; shift 2
  local script="$work/create.sql"
  {
    if [ "$names" = sjis ]; then echo "SET NAMES SJIS_0208;"; else echo "SET NAMES UTF8;"; fi
    echo "CREATE DATABASE '$db' USER 'LEDORA' DEFAULT CHARACTER SET SJIS_0208;"
    echo "SET AUTODDL ON;"
    echo "SET TERM ^^^ ;"
    split_statements "$@"
    echo "COMMIT^^^"
  } > "$script.utf8"
  if [ "$names" = sjis ]; then iconv -f UTF-8 -t CP932 "$script.utf8" > "$script"; else cp "$script.utf8" "$script"; fi
  isql-fb -q -bail -i "$script" > "$work/create.out" 2>&1 || { cat "$work/create.out"; return 1; }
}

# run_sql DB SQLFILE: runs a plain script (statements ending in ";") over UTF-8 and prints what
# isql prints; failed statements show as "Statement failed" in the output, not in the status.
run_sql() {
  { echo "SET NAMES UTF8;"; echo "CONNECT '$1' USER 'LEDORA';"; cat "$2"; } > "$work/run.sql"
  isql-fb -q -i "$work/run.sql" 2>&1 || true
}

# Replaces the named parameters of a statement file by sample values of the right type.
bind_samples() {
  perl -pe '
    BEGIN {
      %v = (KISHU => "DATE '\''2024-04-01'\''", KIMATU => "DATE '\''2025-03-31'\''",
            TABLE_NAME => "'\''ACCDEF1'\''", Table_NAME => "'\''ACCDEF1'\''",
            FIELD_NAME => "'\''WEB_HOLDER'\''", PASNAME => "'\''/x/0001'\''",
            PASNAMELIKE => "'\''/x/sv%'\''", DRIVELETTER => "'\''/'\''", SCODE => "'\''S1'\''",
            BCODE => "'\''01'\''", GCODE => "'\''G1'\''", SITENGROUP => "'\''G1'\''",
            KCODE => "'\''111'\''", HCODE => "'\'' '\''", ITEMNO => "'\''010'\''",
            NAME => "'\''現金'\''", KGROUP => "'\''5880'\''", STATE => "'\''正常終了'\''",
            XSTR7 => "'\''[UG_データ移行]'\''", TAX => 1, ZENTAX => 1, HAIBUN => 0, JIGYOU => 1,
            OPCODE => 9999, GROUPID => 10000, APPVERSION => 2, REC => 1, ROWNO => 1,
            NEWREC => 7, OLDREC => 8, ID => 7, FORMVER => 1);
    }
    s/:([A-Za-z_][A-Za-z0-9_]*)/exists $v{$1} ? $v{$1} :
       ($1 =~ m{^(REC|ROWNO|NENDO|DATAPLACEREC|NETDRIVE|DATATYPE|CODETYPE|DATALOCK|KYOYULOCK|TANTOU|VER_MAJOR|VER_MINOR1|VER_MINOR2|UPDATE_LOCK|GASSAN|DATA_STATUS|GROUPID1|GROUPID2|SORTCOL|SORTTYPE|OPCODE)$} ||
        $1 =~ m{^(MF|Font|Grid|ShowHint|Client|Fore|Border|Active|Thru|Fixed|RowHeader|Total|Preview|Panel|MenuPrint|HojWait|Dic|ShowData|UserPrint|Swk|Kingaku|ZeroPrint|Sankaku|TEK_|TOR_|Reserve|LastMenu)}
        ? 0 : "'\''x'\''")/ge;
  ' "$1"
}

# run_statements DB FILE: every statement must be accepted (all in one transaction, rolled back).
run_statements() {
  local out
  { bind_samples "$2"; echo "ROLLBACK;"; } > "$work/stmts.sql"
  out=$(run_sql "$1" "$work/stmts.sql")
  if grep -q "Statement failed" <<<"$out"; then
    fail "statements of $(basename "$2") on $(basename "$1"):"
    grep -A6 "Statement failed" <<<"$out" >&2
  fi
}

# figures DB SQLFILE: the lines of a figure script, blank lines and padding removed.
figures() { run_sql "$1" "$2" | sed -e 's/[ \t]*$//' -e '/^$/d'; }

echo "creating databases"
for names in sjis utf8; do
  create_db "$work/sys_$names.fdb" "$names" "$sql/system.sql" || fail "system database ($names)"
  create_db "$work/gen_$names.fdb" "$names" "$sql/user.sql" "$sql/user_core.sql" "$sql/user_general.sql" \
    || fail "general user database ($names)"
done
create_db "$work/med.fdb" sjis "$sql/user.sql" "$sql/user_core.sql" "$sql/user_medical.sql" \
  || fail "medical user database"
[ "$failures" -eq 0 ] || exit 1

echo "loading the fixture"
for db in gen_sjis gen_utf8 med; do
  out=$(run_sql "$work/$db.fdb" "$here/fixture_general.sql")
  if grep -q "Statement failed" <<<"$out"; then fail "fixture on $db"; echo "$out" >&2; fi
done

echo "running the program's statements"
run_statements "$work/sys_sjis.fdb" "$here/statements_system.sql"
for db in gen_sjis gen_utf8; do
  run_statements "$work/$db.fdb" "$here/statements_user.sql"
  run_statements "$work/$db.fdb" "$here/statements_general.sql"
done
run_statements "$work/med.fdb" "$here/statements_user.sql"
run_statements "$work/med.fdb" "$here/statements_medical.sql"

echo "comparing figures"
for db in gen_sjis gen_utf8; do
  if ! diff -u "$here/expected_general.txt" <(figures "$work/$db.fdb" "$here/figures_general.sql") >&2; then
    fail "figures of the general layout ($db)"
  fi
done
# The medical layout runs the same core with its own argument order: the whole corporation must
# give the general figures, a division only its facilities.
sed -e "s/FROM SP_SISANHYO(0, '', '');/FROM SP_SISANHYO('', 0, 0);/" \
    -e "s/FROM SP_SISANHYO(1, '', '');/FROM SP_SISANHYO('', 1, 0);/" \
    -e "s/FROM SP_SISANHYO(0, 'S1', '');/FROM SP_SISANHYO('', 0, 1);/" \
    -e "s/FROM SP_SISANHYO(0, '', 'G1');/FROM SP_SISANHYO_GROUP('G1', 0);/" \
    -e "s/FROM SP_SISANHYO_BUMONGOKEI(1, '02');/FROM SP_SISANHYO_BUMONGOKEI(1, '02', 0);/" \
    -e "s/FROM SP_SISANHYO_BUMON(0, 0, '', '01');/FROM SP_SISANHYO_BUMON('', '01', 0, 0);/" \
    -e "s/FROM SP_KANENDO_ZANDAKA(\([01]\), '')/FROM SP_KANENDO_ZANDAKA('', \1, 0)/" \
    -e "s/FROM SP_YOSAN('');/FROM SP_YOSAN('', 0);/" \
    "$here/figures_general.sql" | awk '
      /^SELECT / { keep = ($0 ~ /^SELECT .(tb0|tb1|s1|g1|b02|b01s|kan0|kan1|yos|late) /) }
      /^(SET|UPDATE|ROLLBACK|--)/ { print; next }
      keep { print }' > "$work/figures_medical.sql"
if ! diff -u <(grep -E '^(tb0|tb1|s1|g1|b02|b01s|kan0|kan1|yos|late) ' "$here/expected_general.txt") \
             <(figures "$work/med.fdb" "$work/figures_medical.sql") >&2; then
  fail "figures of the medical layout"
fi

echo "logging on"
cat > "$work/logon.sql" <<'EOF'
SET HEADING OFF;
INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, PASWORD, JOBLEVEL) VALUES (10000, 9999, '管理者', 'kanri', 9);
INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, PASWORD, JOBLEVEL) VALUES (10000, 10, '担当者', '', 1);
SELECT 'wrong password ' || NUM || ' ' || LOGINCODE || ' ' || JOBLEVEL FROM LOGONUSERTEST('PC1', 10000, 9999, 2, 'kanri ');
SELECT 'unknown operator ' || NUM FROM LOGONUSERTEST('PC1', 10000, 11, 2, '');
SELECT 'first logon ' || NUM || ' ' || LOGINCODE || ' ' || JOBLEVEL FROM LOGONUSERTEST('PC1', 10000, 9999, 2, 'kanri');
SELECT 'same terminal again ' || NUM FROM LOGONUSERTEST('PC1', 10000, 9999, 2, 'kanri');
SELECT 'other terminal ' || NUM || ' ' || LOGINCODE FROM LOGONUSERTEST('PC2', 10000, 100009999, 2, 'kanri');
SELECT 'empty password ' || NUM || ' ' || LOGINCODE || ' ' || JOBLEVEL FROM LOGONUSERTEST('PC2', 10000, 10, 2, '');
SELECT 'registered ' || OPCODE || ' ' || TRIM(PCNAME) FROM LOGONUSERLIST ORDER BY OPCODE;
DELETE FROM LOGONUSERLIST WHERE OPCODE=100009999;
SELECT 'after logoff ' || NUM FROM LOGONUSERTEST('PC2', 10000, 9999, 2, 'kanri');
ROLLBACK;
EOF
expected_logon='wrong password -1 0 0
unknown operator -1
first logon 0 9999 9
same terminal again 1
other terminal -3 0
empty password 0 10 1
registered 100000010 PC2
registered 100009999 PC1
after logoff 0'
if ! diff -u <(echo "$expected_logon") <(figures "$work/sys_sjis.fdb" "$work/logon.sql") >&2; then
  fail "LOGONUSERTEST"
fi

if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed" >&2; exit 1; fi
echo "all checks passed"
