-- Figures of the balance procedures on fixture_general.sql, one line per result row with the
-- non-zero slots only; check.sh compares them with expected_general.txt.
SET HEADING OFF;
SELECT 'tb0 ' || TRIM(KCODE) || '/' || IIF(CHAR_LENGTH(HCODE) = 0, '-', IIF(HCODE = ' ', '_', HCODE)) ||
       ' hoj=' || HOJCNT || ' cls=' || TAISHAKU || ' open=' || CAST(KAISIZAN AS BIGINT) ||
       IIF(KAR01 <> 0, ' KAR01=' || CAST(KAR01 AS BIGINT), '') ||
       IIF(KAR02 <> 0, ' KAR02=' || CAST(KAR02 AS BIGINT), '') ||
       IIF(KAR03 <> 0, ' KAR03=' || CAST(KAR03 AS BIGINT), '') ||
       IIF(KAR04 <> 0, ' KAR04=' || CAST(KAR04 AS BIGINT), '') ||
       IIF(KAR05 <> 0, ' KAR05=' || CAST(KAR05 AS BIGINT), '') ||
       IIF(KAR06 <> 0, ' KAR06=' || CAST(KAR06 AS BIGINT), '') ||
       IIF(KAR07 <> 0, ' KAR07=' || CAST(KAR07 AS BIGINT), '') ||
       IIF(KAR08 <> 0, ' KAR08=' || CAST(KAR08 AS BIGINT), '') ||
       IIF(KAR09 <> 0, ' KAR09=' || CAST(KAR09 AS BIGINT), '') ||
       IIF(KAR10 <> 0, ' KAR10=' || CAST(KAR10 AS BIGINT), '') ||
       IIF(KAR11 <> 0, ' KAR11=' || CAST(KAR11 AS BIGINT), '') ||
       IIF(KAR12 <> 0, ' KAR12=' || CAST(KAR12 AS BIGINT), '') ||
       IIF(KAR13 <> 0, ' KAR13=' || CAST(KAR13 AS BIGINT), '') ||
       IIF(KAR14 <> 0, ' KAR14=' || CAST(KAR14 AS BIGINT), '') ||
       IIF(KAR15 <> 0, ' KAR15=' || CAST(KAR15 AS BIGINT), '') ||
       IIF(KAR16 <> 0, ' KAR16=' || CAST(KAR16 AS BIGINT), '') ||
       IIF(KAS01 <> 0, ' KAS01=' || CAST(KAS01 AS BIGINT), '') ||
       IIF(KAS02 <> 0, ' KAS02=' || CAST(KAS02 AS BIGINT), '') ||
       IIF(KAS03 <> 0, ' KAS03=' || CAST(KAS03 AS BIGINT), '') ||
       IIF(KAS04 <> 0, ' KAS04=' || CAST(KAS04 AS BIGINT), '') ||
       IIF(KAS05 <> 0, ' KAS05=' || CAST(KAS05 AS BIGINT), '') ||
       IIF(KAS06 <> 0, ' KAS06=' || CAST(KAS06 AS BIGINT), '') ||
       IIF(KAS07 <> 0, ' KAS07=' || CAST(KAS07 AS BIGINT), '') ||
       IIF(KAS08 <> 0, ' KAS08=' || CAST(KAS08 AS BIGINT), '') ||
       IIF(KAS09 <> 0, ' KAS09=' || CAST(KAS09 AS BIGINT), '') ||
       IIF(KAS10 <> 0, ' KAS10=' || CAST(KAS10 AS BIGINT), '') ||
       IIF(KAS11 <> 0, ' KAS11=' || CAST(KAS11 AS BIGINT), '') ||
       IIF(KAS12 <> 0, ' KAS12=' || CAST(KAS12 AS BIGINT), '') ||
       IIF(KAS13 <> 0, ' KAS13=' || CAST(KAS13 AS BIGINT), '') ||
       IIF(KAS14 <> 0, ' KAS14=' || CAST(KAS14 AS BIGINT), '') ||
       IIF(KAS15 <> 0, ' KAS15=' || CAST(KAS15 AS BIGINT), '') ||
       IIF(KAS16 <> 0, ' KAS16=' || CAST(KAS16 AS BIGINT), '')
  FROM SP_SISANHYO(0, '', '');
SELECT 'tb1 ' || TRIM(KCODE) || '/' || IIF(CHAR_LENGTH(HCODE) = 0, '-', IIF(HCODE = ' ', '_', HCODE)) ||
       ' hoj=' || HOJCNT || ' cls=' || TAISHAKU || ' open=' || CAST(KAISIZAN AS BIGINT) ||
       IIF(KAR01 <> 0, ' KAR01=' || CAST(KAR01 AS BIGINT), '') ||
       IIF(KAR02 <> 0, ' KAR02=' || CAST(KAR02 AS BIGINT), '') ||
       IIF(KAR03 <> 0, ' KAR03=' || CAST(KAR03 AS BIGINT), '') ||
       IIF(KAR04 <> 0, ' KAR04=' || CAST(KAR04 AS BIGINT), '') ||
       IIF(KAR05 <> 0, ' KAR05=' || CAST(KAR05 AS BIGINT), '') ||
       IIF(KAR06 <> 0, ' KAR06=' || CAST(KAR06 AS BIGINT), '') ||
       IIF(KAR07 <> 0, ' KAR07=' || CAST(KAR07 AS BIGINT), '') ||
       IIF(KAR08 <> 0, ' KAR08=' || CAST(KAR08 AS BIGINT), '') ||
       IIF(KAR09 <> 0, ' KAR09=' || CAST(KAR09 AS BIGINT), '') ||
       IIF(KAR10 <> 0, ' KAR10=' || CAST(KAR10 AS BIGINT), '') ||
       IIF(KAR11 <> 0, ' KAR11=' || CAST(KAR11 AS BIGINT), '') ||
       IIF(KAR12 <> 0, ' KAR12=' || CAST(KAR12 AS BIGINT), '') ||
       IIF(KAR13 <> 0, ' KAR13=' || CAST(KAR13 AS BIGINT), '') ||
       IIF(KAR14 <> 0, ' KAR14=' || CAST(KAR14 AS BIGINT), '') ||
       IIF(KAR15 <> 0, ' KAR15=' || CAST(KAR15 AS BIGINT), '') ||
       IIF(KAR16 <> 0, ' KAR16=' || CAST(KAR16 AS BIGINT), '') ||
       IIF(KAS01 <> 0, ' KAS01=' || CAST(KAS01 AS BIGINT), '') ||
       IIF(KAS02 <> 0, ' KAS02=' || CAST(KAS02 AS BIGINT), '') ||
       IIF(KAS03 <> 0, ' KAS03=' || CAST(KAS03 AS BIGINT), '') ||
       IIF(KAS04 <> 0, ' KAS04=' || CAST(KAS04 AS BIGINT), '') ||
       IIF(KAS05 <> 0, ' KAS05=' || CAST(KAS05 AS BIGINT), '') ||
       IIF(KAS06 <> 0, ' KAS06=' || CAST(KAS06 AS BIGINT), '') ||
       IIF(KAS07 <> 0, ' KAS07=' || CAST(KAS07 AS BIGINT), '') ||
       IIF(KAS08 <> 0, ' KAS08=' || CAST(KAS08 AS BIGINT), '') ||
       IIF(KAS09 <> 0, ' KAS09=' || CAST(KAS09 AS BIGINT), '') ||
       IIF(KAS10 <> 0, ' KAS10=' || CAST(KAS10 AS BIGINT), '') ||
       IIF(KAS11 <> 0, ' KAS11=' || CAST(KAS11 AS BIGINT), '') ||
       IIF(KAS12 <> 0, ' KAS12=' || CAST(KAS12 AS BIGINT), '') ||
       IIF(KAS13 <> 0, ' KAS13=' || CAST(KAS13 AS BIGINT), '') ||
       IIF(KAS14 <> 0, ' KAS14=' || CAST(KAS14 AS BIGINT), '') ||
       IIF(KAS15 <> 0, ' KAS15=' || CAST(KAS15 AS BIGINT), '') ||
       IIF(KAS16 <> 0, ' KAS16=' || CAST(KAS16 AS BIGINT), '')
  FROM SP_SISANHYO(1, '', '');
SELECT 's1 ' || TRIM(KCODE) || '/' || IIF(CHAR_LENGTH(HCODE) = 0, '-', IIF(HCODE = ' ', '_', HCODE)) ||
       ' hoj=' || HOJCNT || ' cls=' || TAISHAKU || ' open=' || CAST(KAISIZAN AS BIGINT) ||
       IIF(KAR01 <> 0, ' KAR01=' || CAST(KAR01 AS BIGINT), '') ||
       IIF(KAR02 <> 0, ' KAR02=' || CAST(KAR02 AS BIGINT), '') ||
       IIF(KAR03 <> 0, ' KAR03=' || CAST(KAR03 AS BIGINT), '') ||
       IIF(KAR04 <> 0, ' KAR04=' || CAST(KAR04 AS BIGINT), '') ||
       IIF(KAR05 <> 0, ' KAR05=' || CAST(KAR05 AS BIGINT), '') ||
       IIF(KAR06 <> 0, ' KAR06=' || CAST(KAR06 AS BIGINT), '') ||
       IIF(KAR07 <> 0, ' KAR07=' || CAST(KAR07 AS BIGINT), '') ||
       IIF(KAR08 <> 0, ' KAR08=' || CAST(KAR08 AS BIGINT), '') ||
       IIF(KAR09 <> 0, ' KAR09=' || CAST(KAR09 AS BIGINT), '') ||
       IIF(KAR10 <> 0, ' KAR10=' || CAST(KAR10 AS BIGINT), '') ||
       IIF(KAR11 <> 0, ' KAR11=' || CAST(KAR11 AS BIGINT), '') ||
       IIF(KAR12 <> 0, ' KAR12=' || CAST(KAR12 AS BIGINT), '') ||
       IIF(KAR13 <> 0, ' KAR13=' || CAST(KAR13 AS BIGINT), '') ||
       IIF(KAR14 <> 0, ' KAR14=' || CAST(KAR14 AS BIGINT), '') ||
       IIF(KAR15 <> 0, ' KAR15=' || CAST(KAR15 AS BIGINT), '') ||
       IIF(KAR16 <> 0, ' KAR16=' || CAST(KAR16 AS BIGINT), '') ||
       IIF(KAS01 <> 0, ' KAS01=' || CAST(KAS01 AS BIGINT), '') ||
       IIF(KAS02 <> 0, ' KAS02=' || CAST(KAS02 AS BIGINT), '') ||
       IIF(KAS03 <> 0, ' KAS03=' || CAST(KAS03 AS BIGINT), '') ||
       IIF(KAS04 <> 0, ' KAS04=' || CAST(KAS04 AS BIGINT), '') ||
       IIF(KAS05 <> 0, ' KAS05=' || CAST(KAS05 AS BIGINT), '') ||
       IIF(KAS06 <> 0, ' KAS06=' || CAST(KAS06 AS BIGINT), '') ||
       IIF(KAS07 <> 0, ' KAS07=' || CAST(KAS07 AS BIGINT), '') ||
       IIF(KAS08 <> 0, ' KAS08=' || CAST(KAS08 AS BIGINT), '') ||
       IIF(KAS09 <> 0, ' KAS09=' || CAST(KAS09 AS BIGINT), '') ||
       IIF(KAS10 <> 0, ' KAS10=' || CAST(KAS10 AS BIGINT), '') ||
       IIF(KAS11 <> 0, ' KAS11=' || CAST(KAS11 AS BIGINT), '') ||
       IIF(KAS12 <> 0, ' KAS12=' || CAST(KAS12 AS BIGINT), '') ||
       IIF(KAS13 <> 0, ' KAS13=' || CAST(KAS13 AS BIGINT), '') ||
       IIF(KAS14 <> 0, ' KAS14=' || CAST(KAS14 AS BIGINT), '') ||
       IIF(KAS15 <> 0, ' KAS15=' || CAST(KAS15 AS BIGINT), '') ||
       IIF(KAS16 <> 0, ' KAS16=' || CAST(KAS16 AS BIGINT), '')
  FROM SP_SISANHYO(0, 'S1', '');
SELECT 'g1 ' || TRIM(KCODE) || '/' || IIF(CHAR_LENGTH(HCODE) = 0, '-', IIF(HCODE = ' ', '_', HCODE)) ||
       ' hoj=' || HOJCNT || ' cls=' || TAISHAKU || ' open=' || CAST(KAISIZAN AS BIGINT) ||
       IIF(KAR01 <> 0, ' KAR01=' || CAST(KAR01 AS BIGINT), '') ||
       IIF(KAR02 <> 0, ' KAR02=' || CAST(KAR02 AS BIGINT), '') ||
       IIF(KAR03 <> 0, ' KAR03=' || CAST(KAR03 AS BIGINT), '') ||
       IIF(KAR04 <> 0, ' KAR04=' || CAST(KAR04 AS BIGINT), '') ||
       IIF(KAR05 <> 0, ' KAR05=' || CAST(KAR05 AS BIGINT), '') ||
       IIF(KAR06 <> 0, ' KAR06=' || CAST(KAR06 AS BIGINT), '') ||
       IIF(KAR07 <> 0, ' KAR07=' || CAST(KAR07 AS BIGINT), '') ||
       IIF(KAR08 <> 0, ' KAR08=' || CAST(KAR08 AS BIGINT), '') ||
       IIF(KAR09 <> 0, ' KAR09=' || CAST(KAR09 AS BIGINT), '') ||
       IIF(KAR10 <> 0, ' KAR10=' || CAST(KAR10 AS BIGINT), '') ||
       IIF(KAR11 <> 0, ' KAR11=' || CAST(KAR11 AS BIGINT), '') ||
       IIF(KAR12 <> 0, ' KAR12=' || CAST(KAR12 AS BIGINT), '') ||
       IIF(KAR13 <> 0, ' KAR13=' || CAST(KAR13 AS BIGINT), '') ||
       IIF(KAR14 <> 0, ' KAR14=' || CAST(KAR14 AS BIGINT), '') ||
       IIF(KAR15 <> 0, ' KAR15=' || CAST(KAR15 AS BIGINT), '') ||
       IIF(KAR16 <> 0, ' KAR16=' || CAST(KAR16 AS BIGINT), '') ||
       IIF(KAS01 <> 0, ' KAS01=' || CAST(KAS01 AS BIGINT), '') ||
       IIF(KAS02 <> 0, ' KAS02=' || CAST(KAS02 AS BIGINT), '') ||
       IIF(KAS03 <> 0, ' KAS03=' || CAST(KAS03 AS BIGINT), '') ||
       IIF(KAS04 <> 0, ' KAS04=' || CAST(KAS04 AS BIGINT), '') ||
       IIF(KAS05 <> 0, ' KAS05=' || CAST(KAS05 AS BIGINT), '') ||
       IIF(KAS06 <> 0, ' KAS06=' || CAST(KAS06 AS BIGINT), '') ||
       IIF(KAS07 <> 0, ' KAS07=' || CAST(KAS07 AS BIGINT), '') ||
       IIF(KAS08 <> 0, ' KAS08=' || CAST(KAS08 AS BIGINT), '') ||
       IIF(KAS09 <> 0, ' KAS09=' || CAST(KAS09 AS BIGINT), '') ||
       IIF(KAS10 <> 0, ' KAS10=' || CAST(KAS10 AS BIGINT), '') ||
       IIF(KAS11 <> 0, ' KAS11=' || CAST(KAS11 AS BIGINT), '') ||
       IIF(KAS12 <> 0, ' KAS12=' || CAST(KAS12 AS BIGINT), '') ||
       IIF(KAS13 <> 0, ' KAS13=' || CAST(KAS13 AS BIGINT), '') ||
       IIF(KAS14 <> 0, ' KAS14=' || CAST(KAS14 AS BIGINT), '') ||
       IIF(KAS15 <> 0, ' KAS15=' || CAST(KAS15 AS BIGINT), '') ||
       IIF(KAS16 <> 0, ' KAS16=' || CAST(KAS16 AS BIGINT), '')
  FROM SP_SISANHYO(0, '', 'G1');
SELECT 'b02 ' || TRIM(KCODE) || '/' || IIF(CHAR_LENGTH(HCODE) = 0, '-', IIF(HCODE = ' ', '_', HCODE)) ||
       ' hoj=' || HOJCNT || ' cls=' || TAISHAKU || ' open=' || CAST(KAISIZAN AS BIGINT) ||
       IIF(KAR01 <> 0, ' KAR01=' || CAST(KAR01 AS BIGINT), '') ||
       IIF(KAR02 <> 0, ' KAR02=' || CAST(KAR02 AS BIGINT), '') ||
       IIF(KAR03 <> 0, ' KAR03=' || CAST(KAR03 AS BIGINT), '') ||
       IIF(KAR04 <> 0, ' KAR04=' || CAST(KAR04 AS BIGINT), '') ||
       IIF(KAR05 <> 0, ' KAR05=' || CAST(KAR05 AS BIGINT), '') ||
       IIF(KAR06 <> 0, ' KAR06=' || CAST(KAR06 AS BIGINT), '') ||
       IIF(KAR07 <> 0, ' KAR07=' || CAST(KAR07 AS BIGINT), '') ||
       IIF(KAR08 <> 0, ' KAR08=' || CAST(KAR08 AS BIGINT), '') ||
       IIF(KAR09 <> 0, ' KAR09=' || CAST(KAR09 AS BIGINT), '') ||
       IIF(KAR10 <> 0, ' KAR10=' || CAST(KAR10 AS BIGINT), '') ||
       IIF(KAR11 <> 0, ' KAR11=' || CAST(KAR11 AS BIGINT), '') ||
       IIF(KAR12 <> 0, ' KAR12=' || CAST(KAR12 AS BIGINT), '') ||
       IIF(KAR13 <> 0, ' KAR13=' || CAST(KAR13 AS BIGINT), '') ||
       IIF(KAR14 <> 0, ' KAR14=' || CAST(KAR14 AS BIGINT), '') ||
       IIF(KAR15 <> 0, ' KAR15=' || CAST(KAR15 AS BIGINT), '') ||
       IIF(KAR16 <> 0, ' KAR16=' || CAST(KAR16 AS BIGINT), '') ||
       IIF(KAS01 <> 0, ' KAS01=' || CAST(KAS01 AS BIGINT), '') ||
       IIF(KAS02 <> 0, ' KAS02=' || CAST(KAS02 AS BIGINT), '') ||
       IIF(KAS03 <> 0, ' KAS03=' || CAST(KAS03 AS BIGINT), '') ||
       IIF(KAS04 <> 0, ' KAS04=' || CAST(KAS04 AS BIGINT), '') ||
       IIF(KAS05 <> 0, ' KAS05=' || CAST(KAS05 AS BIGINT), '') ||
       IIF(KAS06 <> 0, ' KAS06=' || CAST(KAS06 AS BIGINT), '') ||
       IIF(KAS07 <> 0, ' KAS07=' || CAST(KAS07 AS BIGINT), '') ||
       IIF(KAS08 <> 0, ' KAS08=' || CAST(KAS08 AS BIGINT), '') ||
       IIF(KAS09 <> 0, ' KAS09=' || CAST(KAS09 AS BIGINT), '') ||
       IIF(KAS10 <> 0, ' KAS10=' || CAST(KAS10 AS BIGINT), '') ||
       IIF(KAS11 <> 0, ' KAS11=' || CAST(KAS11 AS BIGINT), '') ||
       IIF(KAS12 <> 0, ' KAS12=' || CAST(KAS12 AS BIGINT), '') ||
       IIF(KAS13 <> 0, ' KAS13=' || CAST(KAS13 AS BIGINT), '') ||
       IIF(KAS14 <> 0, ' KAS14=' || CAST(KAS14 AS BIGINT), '') ||
       IIF(KAS15 <> 0, ' KAS15=' || CAST(KAS15 AS BIGINT), '') ||
       IIF(KAS16 <> 0, ' KAS16=' || CAST(KAS16 AS BIGINT), '')
  FROM SP_SISANHYO_BUMONGOKEI(1, '02');
SELECT 'b01s ' || TRIM(KCODE) || '/' || IIF(CHAR_LENGTH(HCODE) = 0, '-', IIF(HCODE = ' ', '_', HCODE)) ||
       ' hoj=' || HOJCNT || ' cls=' || TAISHAKU || ' open=' || CAST(KAISIZAN AS BIGINT) ||
       IIF(KAR01 <> 0, ' KAR01=' || CAST(KAR01 AS BIGINT), '') ||
       IIF(KAR02 <> 0, ' KAR02=' || CAST(KAR02 AS BIGINT), '') ||
       IIF(KAR03 <> 0, ' KAR03=' || CAST(KAR03 AS BIGINT), '') ||
       IIF(KAR04 <> 0, ' KAR04=' || CAST(KAR04 AS BIGINT), '') ||
       IIF(KAR05 <> 0, ' KAR05=' || CAST(KAR05 AS BIGINT), '') ||
       IIF(KAR06 <> 0, ' KAR06=' || CAST(KAR06 AS BIGINT), '') ||
       IIF(KAR07 <> 0, ' KAR07=' || CAST(KAR07 AS BIGINT), '') ||
       IIF(KAR08 <> 0, ' KAR08=' || CAST(KAR08 AS BIGINT), '') ||
       IIF(KAR09 <> 0, ' KAR09=' || CAST(KAR09 AS BIGINT), '') ||
       IIF(KAR10 <> 0, ' KAR10=' || CAST(KAR10 AS BIGINT), '') ||
       IIF(KAR11 <> 0, ' KAR11=' || CAST(KAR11 AS BIGINT), '') ||
       IIF(KAR12 <> 0, ' KAR12=' || CAST(KAR12 AS BIGINT), '') ||
       IIF(KAR13 <> 0, ' KAR13=' || CAST(KAR13 AS BIGINT), '') ||
       IIF(KAR14 <> 0, ' KAR14=' || CAST(KAR14 AS BIGINT), '') ||
       IIF(KAR15 <> 0, ' KAR15=' || CAST(KAR15 AS BIGINT), '') ||
       IIF(KAR16 <> 0, ' KAR16=' || CAST(KAR16 AS BIGINT), '') ||
       IIF(KAS01 <> 0, ' KAS01=' || CAST(KAS01 AS BIGINT), '') ||
       IIF(KAS02 <> 0, ' KAS02=' || CAST(KAS02 AS BIGINT), '') ||
       IIF(KAS03 <> 0, ' KAS03=' || CAST(KAS03 AS BIGINT), '') ||
       IIF(KAS04 <> 0, ' KAS04=' || CAST(KAS04 AS BIGINT), '') ||
       IIF(KAS05 <> 0, ' KAS05=' || CAST(KAS05 AS BIGINT), '') ||
       IIF(KAS06 <> 0, ' KAS06=' || CAST(KAS06 AS BIGINT), '') ||
       IIF(KAS07 <> 0, ' KAS07=' || CAST(KAS07 AS BIGINT), '') ||
       IIF(KAS08 <> 0, ' KAS08=' || CAST(KAS08 AS BIGINT), '') ||
       IIF(KAS09 <> 0, ' KAS09=' || CAST(KAS09 AS BIGINT), '') ||
       IIF(KAS10 <> 0, ' KAS10=' || CAST(KAS10 AS BIGINT), '') ||
       IIF(KAS11 <> 0, ' KAS11=' || CAST(KAS11 AS BIGINT), '') ||
       IIF(KAS12 <> 0, ' KAS12=' || CAST(KAS12 AS BIGINT), '') ||
       IIF(KAS13 <> 0, ' KAS13=' || CAST(KAS13 AS BIGINT), '') ||
       IIF(KAS14 <> 0, ' KAS14=' || CAST(KAS14 AS BIGINT), '') ||
       IIF(KAS15 <> 0, ' KAS15=' || CAST(KAS15 AS BIGINT), '') ||
       IIF(KAS16 <> 0, ' KAS16=' || CAST(KAS16 AS BIGINT), '')
  FROM SP_SISANHYO_BUMON(0, 0, '', '01');
SELECT 'a4 ' || MSTREC || ' ' || TRIM(GROUPM2) || '-' || SUBREC || ' ' || TRIM(KCODE) || ' ' || TRIM(KNAME) ||
       ' ' || BSPL || ' cls=' || TAISHAKU || ' open=' || CAST(KAISIZAN AS BIGINT) ||
       IIF(KAR01 <> 0, ' KAR01=' || CAST(KAR01 AS BIGINT), '') ||
       IIF(KAR02 <> 0, ' KAR02=' || CAST(KAR02 AS BIGINT), '') ||
       IIF(KAR03 <> 0, ' KAR03=' || CAST(KAR03 AS BIGINT), '') ||
       IIF(KAR04 <> 0, ' KAR04=' || CAST(KAR04 AS BIGINT), '') ||
       IIF(KAR05 <> 0, ' KAR05=' || CAST(KAR05 AS BIGINT), '') ||
       IIF(KAR06 <> 0, ' KAR06=' || CAST(KAR06 AS BIGINT), '') ||
       IIF(KAR07 <> 0, ' KAR07=' || CAST(KAR07 AS BIGINT), '') ||
       IIF(KAR08 <> 0, ' KAR08=' || CAST(KAR08 AS BIGINT), '') ||
       IIF(KAR09 <> 0, ' KAR09=' || CAST(KAR09 AS BIGINT), '') ||
       IIF(KAR10 <> 0, ' KAR10=' || CAST(KAR10 AS BIGINT), '') ||
       IIF(KAR11 <> 0, ' KAR11=' || CAST(KAR11 AS BIGINT), '') ||
       IIF(KAR12 <> 0, ' KAR12=' || CAST(KAR12 AS BIGINT), '') ||
       IIF(KAR13 <> 0, ' KAR13=' || CAST(KAR13 AS BIGINT), '') ||
       IIF(KAR14 <> 0, ' KAR14=' || CAST(KAR14 AS BIGINT), '') ||
       IIF(KAR15 <> 0, ' KAR15=' || CAST(KAR15 AS BIGINT), '') ||
       IIF(KAR16 <> 0, ' KAR16=' || CAST(KAR16 AS BIGINT), '') ||
       IIF(KAS01 <> 0, ' KAS01=' || CAST(KAS01 AS BIGINT), '') ||
       IIF(KAS02 <> 0, ' KAS02=' || CAST(KAS02 AS BIGINT), '') ||
       IIF(KAS03 <> 0, ' KAS03=' || CAST(KAS03 AS BIGINT), '') ||
       IIF(KAS04 <> 0, ' KAS04=' || CAST(KAS04 AS BIGINT), '') ||
       IIF(KAS05 <> 0, ' KAS05=' || CAST(KAS05 AS BIGINT), '') ||
       IIF(KAS06 <> 0, ' KAS06=' || CAST(KAS06 AS BIGINT), '') ||
       IIF(KAS07 <> 0, ' KAS07=' || CAST(KAS07 AS BIGINT), '') ||
       IIF(KAS08 <> 0, ' KAS08=' || CAST(KAS08 AS BIGINT), '') ||
       IIF(KAS09 <> 0, ' KAS09=' || CAST(KAS09 AS BIGINT), '') ||
       IIF(KAS10 <> 0, ' KAS10=' || CAST(KAS10 AS BIGINT), '') ||
       IIF(KAS11 <> 0, ' KAS11=' || CAST(KAS11 AS BIGINT), '') ||
       IIF(KAS12 <> 0, ' KAS12=' || CAST(KAS12 AS BIGINT), '') ||
       IIF(KAS13 <> 0, ' KAS13=' || CAST(KAS13 AS BIGINT), '') ||
       IIF(KAS14 <> 0, ' KAS14=' || CAST(KAS14 AS BIGINT), '') ||
       IIF(KAS15 <> 0, ' KAS15=' || CAST(KAS15 AS BIGINT), '') ||
       IIF(KAS16 <> 0, ' KAS16=' || CAST(KAS16 AS BIGINT), '')
  FROM SP_SISANHYO_A4(0, '', '');
SELECT 'a4t ' || MSTREC || ' ' || TRIM(GROUPM2) || '-' || SUBREC || ' ' || TRIM(KCODE) || ' ' || TRIM(KNAME) ||
       ' ' || BSPL || ' cls=' || TAISHAKU || ' open=' || CAST(KAISIZAN AS BIGINT) ||
       IIF(KAR01 <> 0, ' KAR01=' || CAST(KAR01 AS BIGINT), '') ||
       IIF(KAR02 <> 0, ' KAR02=' || CAST(KAR02 AS BIGINT), '') ||
       IIF(KAR03 <> 0, ' KAR03=' || CAST(KAR03 AS BIGINT), '') ||
       IIF(KAR04 <> 0, ' KAR04=' || CAST(KAR04 AS BIGINT), '') ||
       IIF(KAR05 <> 0, ' KAR05=' || CAST(KAR05 AS BIGINT), '') ||
       IIF(KAR06 <> 0, ' KAR06=' || CAST(KAR06 AS BIGINT), '') ||
       IIF(KAR07 <> 0, ' KAR07=' || CAST(KAR07 AS BIGINT), '') ||
       IIF(KAR08 <> 0, ' KAR08=' || CAST(KAR08 AS BIGINT), '') ||
       IIF(KAR09 <> 0, ' KAR09=' || CAST(KAR09 AS BIGINT), '') ||
       IIF(KAR10 <> 0, ' KAR10=' || CAST(KAR10 AS BIGINT), '') ||
       IIF(KAR11 <> 0, ' KAR11=' || CAST(KAR11 AS BIGINT), '') ||
       IIF(KAR12 <> 0, ' KAR12=' || CAST(KAR12 AS BIGINT), '') ||
       IIF(KAR13 <> 0, ' KAR13=' || CAST(KAR13 AS BIGINT), '') ||
       IIF(KAR14 <> 0, ' KAR14=' || CAST(KAR14 AS BIGINT), '') ||
       IIF(KAR15 <> 0, ' KAR15=' || CAST(KAR15 AS BIGINT), '') ||
       IIF(KAR16 <> 0, ' KAR16=' || CAST(KAR16 AS BIGINT), '') ||
       IIF(KAS01 <> 0, ' KAS01=' || CAST(KAS01 AS BIGINT), '') ||
       IIF(KAS02 <> 0, ' KAS02=' || CAST(KAS02 AS BIGINT), '') ||
       IIF(KAS03 <> 0, ' KAS03=' || CAST(KAS03 AS BIGINT), '') ||
       IIF(KAS04 <> 0, ' KAS04=' || CAST(KAS04 AS BIGINT), '') ||
       IIF(KAS05 <> 0, ' KAS05=' || CAST(KAS05 AS BIGINT), '') ||
       IIF(KAS06 <> 0, ' KAS06=' || CAST(KAS06 AS BIGINT), '') ||
       IIF(KAS07 <> 0, ' KAS07=' || CAST(KAS07 AS BIGINT), '') ||
       IIF(KAS08 <> 0, ' KAS08=' || CAST(KAS08 AS BIGINT), '') ||
       IIF(KAS09 <> 0, ' KAS09=' || CAST(KAS09 AS BIGINT), '') ||
       IIF(KAS10 <> 0, ' KAS10=' || CAST(KAS10 AS BIGINT), '') ||
       IIF(KAS11 <> 0, ' KAS11=' || CAST(KAS11 AS BIGINT), '') ||
       IIF(KAS12 <> 0, ' KAS12=' || CAST(KAS12 AS BIGINT), '') ||
       IIF(KAS13 <> 0, ' KAS13=' || CAST(KAS13 AS BIGINT), '') ||
       IIF(KAS14 <> 0, ' KAS14=' || CAST(KAS14 AS BIGINT), '') ||
       IIF(KAS15 <> 0, ' KAS15=' || CAST(KAS15 AS BIGINT), '') ||
       IIF(KAS16 <> 0, ' KAS16=' || CAST(KAS16 AS BIGINT), '')
  FROM SP_SISANHYO_A4(1, '', '');
SELECT 'kan0 ' || NENDO || ' ' || TRIM(KCODE) || '/' || IIF(HCODE = ' ', '_', HCODE) || ' ' || TRIM(KGROUP) || '-' || SUBREC ||
       ' kishu=' || CAST(KISHU AS BIGINT) ||
       IIF(ZAN01 <> 0, ' ZAN01=' || CAST(ZAN01 AS BIGINT), '') ||
       IIF(ZAN02 <> 0, ' ZAN02=' || CAST(ZAN02 AS BIGINT), '') ||
       IIF(ZAN03 <> 0, ' ZAN03=' || CAST(ZAN03 AS BIGINT), '') ||
       IIF(ZAN04 <> 0, ' ZAN04=' || CAST(ZAN04 AS BIGINT), '') ||
       IIF(ZAN05 <> 0, ' ZAN05=' || CAST(ZAN05 AS BIGINT), '') ||
       IIF(ZAN06 <> 0, ' ZAN06=' || CAST(ZAN06 AS BIGINT), '') ||
       IIF(ZAN07 <> 0, ' ZAN07=' || CAST(ZAN07 AS BIGINT), '') ||
       IIF(ZAN08 <> 0, ' ZAN08=' || CAST(ZAN08 AS BIGINT), '') ||
       IIF(ZAN09 <> 0, ' ZAN09=' || CAST(ZAN09 AS BIGINT), '') ||
       IIF(ZAN10 <> 0, ' ZAN10=' || CAST(ZAN10 AS BIGINT), '') ||
       IIF(ZAN11 <> 0, ' ZAN11=' || CAST(ZAN11 AS BIGINT), '') ||
       IIF(ZAN12 <> 0, ' ZAN12=' || CAST(ZAN12 AS BIGINT), '') ||
       IIF(ZAN13 <> 0, ' ZAN13=' || CAST(ZAN13 AS BIGINT), '') ||
       IIF(ZAN14 <> 0, ' ZAN14=' || CAST(ZAN14 AS BIGINT), '') ||
       IIF(ZAN15 <> 0, ' ZAN15=' || CAST(ZAN15 AS BIGINT), '') ||
       IIF(ZAN16 <> 0, ' ZAN16=' || CAST(ZAN16 AS BIGINT), '')
  FROM SP_KANENDO_ZANDAKA(0, '');
SELECT 'kan1 ' || NENDO || ' ' || TRIM(KCODE) || '/' || IIF(HCODE = ' ', '_', HCODE) || ' ' || TRIM(KGROUP) || '-' || SUBREC ||
       ' kishu=' || CAST(KISHU AS BIGINT) ||
       IIF(ZAN01 <> 0, ' ZAN01=' || CAST(ZAN01 AS BIGINT), '') ||
       IIF(ZAN02 <> 0, ' ZAN02=' || CAST(ZAN02 AS BIGINT), '') ||
       IIF(ZAN03 <> 0, ' ZAN03=' || CAST(ZAN03 AS BIGINT), '') ||
       IIF(ZAN04 <> 0, ' ZAN04=' || CAST(ZAN04 AS BIGINT), '') ||
       IIF(ZAN05 <> 0, ' ZAN05=' || CAST(ZAN05 AS BIGINT), '') ||
       IIF(ZAN06 <> 0, ' ZAN06=' || CAST(ZAN06 AS BIGINT), '') ||
       IIF(ZAN07 <> 0, ' ZAN07=' || CAST(ZAN07 AS BIGINT), '') ||
       IIF(ZAN08 <> 0, ' ZAN08=' || CAST(ZAN08 AS BIGINT), '') ||
       IIF(ZAN09 <> 0, ' ZAN09=' || CAST(ZAN09 AS BIGINT), '') ||
       IIF(ZAN10 <> 0, ' ZAN10=' || CAST(ZAN10 AS BIGINT), '') ||
       IIF(ZAN11 <> 0, ' ZAN11=' || CAST(ZAN11 AS BIGINT), '') ||
       IIF(ZAN12 <> 0, ' ZAN12=' || CAST(ZAN12 AS BIGINT), '') ||
       IIF(ZAN13 <> 0, ' ZAN13=' || CAST(ZAN13 AS BIGINT), '') ||
       IIF(ZAN14 <> 0, ' ZAN14=' || CAST(ZAN14 AS BIGINT), '') ||
       IIF(ZAN15 <> 0, ' ZAN15=' || CAST(ZAN15 AS BIGINT), '') ||
       IIF(ZAN16 <> 0, ' ZAN16=' || CAST(ZAN16 AS BIGINT), '')
  FROM SP_KANENDO_ZANDAKA(1, '');
SELECT 'kana4 ' || NENDO || ' ' || TRIM(KCODE) || '/' || IIF(HCODE = ' ', '_', HCODE) || ' ' || TRIM(KGROUP) || '-' || SUBREC ||
       ' kishu=' || CAST(KISHU AS BIGINT) ||
       IIF(ZAN01 <> 0, ' ZAN01=' || CAST(ZAN01 AS BIGINT), '') ||
       IIF(ZAN02 <> 0, ' ZAN02=' || CAST(ZAN02 AS BIGINT), '') ||
       IIF(ZAN03 <> 0, ' ZAN03=' || CAST(ZAN03 AS BIGINT), '') ||
       IIF(ZAN04 <> 0, ' ZAN04=' || CAST(ZAN04 AS BIGINT), '') ||
       IIF(ZAN05 <> 0, ' ZAN05=' || CAST(ZAN05 AS BIGINT), '') ||
       IIF(ZAN06 <> 0, ' ZAN06=' || CAST(ZAN06 AS BIGINT), '') ||
       IIF(ZAN07 <> 0, ' ZAN07=' || CAST(ZAN07 AS BIGINT), '') ||
       IIF(ZAN08 <> 0, ' ZAN08=' || CAST(ZAN08 AS BIGINT), '') ||
       IIF(ZAN09 <> 0, ' ZAN09=' || CAST(ZAN09 AS BIGINT), '') ||
       IIF(ZAN10 <> 0, ' ZAN10=' || CAST(ZAN10 AS BIGINT), '') ||
       IIF(ZAN11 <> 0, ' ZAN11=' || CAST(ZAN11 AS BIGINT), '') ||
       IIF(ZAN12 <> 0, ' ZAN12=' || CAST(ZAN12 AS BIGINT), '') ||
       IIF(ZAN13 <> 0, ' ZAN13=' || CAST(ZAN13 AS BIGINT), '') ||
       IIF(ZAN14 <> 0, ' ZAN14=' || CAST(ZAN14 AS BIGINT), '') ||
       IIF(ZAN15 <> 0, ' ZAN15=' || CAST(ZAN15 AS BIGINT), '') ||
       IIF(ZAN16 <> 0, ' ZAN16=' || CAST(ZAN16 AS BIGINT), '')
  FROM SP_KANENDO_ZANDAKA_A4(0, '');
SELECT 'yos ' || TRIM(KCODE) || '/' || IIF(HCODE = ' ', '_', HCODE) || ' ' || TRIM(KGROUP) || '-' || SUBREC ||
       IIF(YOSAN01 <> 0, ' YOSAN01=' || CAST(YOSAN01 AS BIGINT), '') ||
       IIF(YOSAN02 <> 0, ' YOSAN02=' || CAST(YOSAN02 AS BIGINT), '') ||
       IIF(YOSAN03 <> 0, ' YOSAN03=' || CAST(YOSAN03 AS BIGINT), '') ||
       IIF(YOSAN04 <> 0, ' YOSAN04=' || CAST(YOSAN04 AS BIGINT), '') ||
       IIF(YOSAN05 <> 0, ' YOSAN05=' || CAST(YOSAN05 AS BIGINT), '') ||
       IIF(YOSAN06 <> 0, ' YOSAN06=' || CAST(YOSAN06 AS BIGINT), '') ||
       IIF(YOSAN07 <> 0, ' YOSAN07=' || CAST(YOSAN07 AS BIGINT), '') ||
       IIF(YOSAN08 <> 0, ' YOSAN08=' || CAST(YOSAN08 AS BIGINT), '') ||
       IIF(YOSAN09 <> 0, ' YOSAN09=' || CAST(YOSAN09 AS BIGINT), '') ||
       IIF(YOSAN10 <> 0, ' YOSAN10=' || CAST(YOSAN10 AS BIGINT), '') ||
       IIF(YOSAN11 <> 0, ' YOSAN11=' || CAST(YOSAN11 AS BIGINT), '') ||
       IIF(YOSAN12 <> 0, ' YOSAN12=' || CAST(YOSAN12 AS BIGINT), '') ||
       IIF(YOSAN13 <> 0, ' YOSAN13=' || CAST(YOSAN13 AS BIGINT), '') ||
       IIF(YOSAN14 <> 0, ' YOSAN14=' || CAST(YOSAN14 AS BIGINT), '') ||
       IIF(YOSAN15 <> 0, ' YOSAN15=' || CAST(YOSAN15 AS BIGINT), '')
  FROM SP_YOSAN('');
SELECT 'yosa4 ' || TRIM(KCODE) || '/' || IIF(HCODE = ' ', '_', HCODE) || ' ' || TRIM(KGROUP) || '-' || SUBREC ||
       IIF(YOSAN01 <> 0, ' YOSAN01=' || CAST(YOSAN01 AS BIGINT), '') ||
       IIF(YOSAN02 <> 0, ' YOSAN02=' || CAST(YOSAN02 AS BIGINT), '') ||
       IIF(YOSAN03 <> 0, ' YOSAN03=' || CAST(YOSAN03 AS BIGINT), '') ||
       IIF(YOSAN04 <> 0, ' YOSAN04=' || CAST(YOSAN04 AS BIGINT), '') ||
       IIF(YOSAN05 <> 0, ' YOSAN05=' || CAST(YOSAN05 AS BIGINT), '') ||
       IIF(YOSAN06 <> 0, ' YOSAN06=' || CAST(YOSAN06 AS BIGINT), '') ||
       IIF(YOSAN07 <> 0, ' YOSAN07=' || CAST(YOSAN07 AS BIGINT), '') ||
       IIF(YOSAN08 <> 0, ' YOSAN08=' || CAST(YOSAN08 AS BIGINT), '') ||
       IIF(YOSAN09 <> 0, ' YOSAN09=' || CAST(YOSAN09 AS BIGINT), '') ||
       IIF(YOSAN10 <> 0, ' YOSAN10=' || CAST(YOSAN10 AS BIGINT), '') ||
       IIF(YOSAN11 <> 0, ' YOSAN11=' || CAST(YOSAN11 AS BIGINT), '') ||
       IIF(YOSAN12 <> 0, ' YOSAN12=' || CAST(YOSAN12 AS BIGINT), '') ||
       IIF(YOSAN13 <> 0, ' YOSAN13=' || CAST(YOSAN13 AS BIGINT), '') ||
       IIF(YOSAN14 <> 0, ' YOSAN14=' || CAST(YOSAN14 AS BIGINT), '') ||
       IIF(YOSAN15 <> 0, ' YOSAN15=' || CAST(YOSAN15 AS BIGINT), '')
  FROM SP_YOSAN_A4('');
SELECT 'kes ' || TRIM(KCODE) || '/' || IIF(CHAR_LENGTH(HCODE) = 0, '-', IIF(HCODE = ' ', '_', HCODE)) ||
       ' kishu1=' || CAST(KISHU1 AS BIGINT) || ' zanm03=' || CAST(ZANM03 AS BIGINT) ||
       ' zanm15=' || CAST(ZANM15 AS BIGINT) || ' kishu0=' || CAST(KISHU0 AS BIGINT) ||
       ' zanp01=' || CAST(ZANP01 AS BIGINT) || ' zanp16=' || CAST(ZANP16 AS BIGINT)
  FROM SP_SISANHYO_KESSAN(0, 0) WHERE KCODE IN ('111', '122', '411');
-- The data start in the fifth month: the months before it come as NENDO 0.
UPDATE ACCDEF1 SET KAISINO = 5;
SELECT 'late ' || NENDO || ' ' || TRIM(KCODE) || '/' || IIF(HCODE = ' ', '_', HCODE) || ' ' || TRIM(KGROUP) || '-' || SUBREC ||
       ' kishu=' || CAST(KISHU AS BIGINT) ||
       IIF(ZAN01 <> 0, ' ZAN01=' || CAST(ZAN01 AS BIGINT), '') ||
       IIF(ZAN02 <> 0, ' ZAN02=' || CAST(ZAN02 AS BIGINT), '') ||
       IIF(ZAN03 <> 0, ' ZAN03=' || CAST(ZAN03 AS BIGINT), '') ||
       IIF(ZAN04 <> 0, ' ZAN04=' || CAST(ZAN04 AS BIGINT), '') ||
       IIF(ZAN05 <> 0, ' ZAN05=' || CAST(ZAN05 AS BIGINT), '') ||
       IIF(ZAN06 <> 0, ' ZAN06=' || CAST(ZAN06 AS BIGINT), '') ||
       IIF(ZAN07 <> 0, ' ZAN07=' || CAST(ZAN07 AS BIGINT), '') ||
       IIF(ZAN08 <> 0, ' ZAN08=' || CAST(ZAN08 AS BIGINT), '') ||
       IIF(ZAN09 <> 0, ' ZAN09=' || CAST(ZAN09 AS BIGINT), '') ||
       IIF(ZAN10 <> 0, ' ZAN10=' || CAST(ZAN10 AS BIGINT), '') ||
       IIF(ZAN11 <> 0, ' ZAN11=' || CAST(ZAN11 AS BIGINT), '') ||
       IIF(ZAN12 <> 0, ' ZAN12=' || CAST(ZAN12 AS BIGINT), '') ||
       IIF(ZAN13 <> 0, ' ZAN13=' || CAST(ZAN13 AS BIGINT), '') ||
       IIF(ZAN14 <> 0, ' ZAN14=' || CAST(ZAN14 AS BIGINT), '') ||
       IIF(ZAN15 <> 0, ' ZAN15=' || CAST(ZAN15 AS BIGINT), '') ||
       IIF(ZAN16 <> 0, ' ZAN16=' || CAST(ZAN16 AS BIGINT), '')
  FROM SP_KANENDO_ZANDAKA(0, '') WHERE NENDO = 0;
SELECT 'latekes ' || TRIM(KCODE) || '/' || IIF(CHAR_LENGTH(HCODE) = 0, '-', IIF(HCODE = ' ', '_', HCODE)) ||
       ' kishu1=' || CAST(KISHU1 AS BIGINT) || ' zanm03=' || CAST(ZANM03 AS BIGINT) ||
       ' zanm15=' || CAST(ZANM15 AS BIGINT) || ' kishu0=' || CAST(KISHU0 AS BIGINT) ||
       ' zanp01=' || CAST(ZANP01 AS BIGINT) || ' zanp16=' || CAST(ZANP16 AS BIGINT)
  FROM SP_SISANHYO_KESSAN(0, 0) WHERE KCODE IN ('111', '411');
ROLLBACK;
SELECT 'work rows left ' || COUNT(*) FROM TMP_ZANSUM;
