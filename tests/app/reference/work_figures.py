#!/usr/bin/env python3
"""Works out, by hand-checkable rules, the figures the overview statement carries for a
sample data-set description of zaimudb, and compares them with a written intermediate file.

    work_figures.py SAMPLE.json --case NAME [--to-month M] [--tax included|excluded] [--xml FILE]
    work_figures.py --write-tables          (rewrites the tables of CASES beside this script)

Without --xml the table of the case is printed as Markdown: every leaf of DATA with its figure
and how it was worked out. With --xml the figures of DATA in FILE are compared with these and
every difference is printed; the exit status is 1 when there is any.

The figures come from the description alone (accounts, opening balances, entries, movements,
assignments, link settings), by the bookkeeping and the account code system; nothing here reads
the program's sources. Standard library only.
"""

import argparse
import datetime
import json
import sys
import xml.etree.ElementTree as ET
from decimal import Decimal
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parents[2]
SAMPLES = REPO / "zaimudb" / "samples"
TOTAL_LINES = REPO / "zaimudb" / "data" / "acctotalname.json"

# The reference cases: name -> (sample, last fiscal month or None for the whole year,
# tax basis or None for the data set's default TAXDEFUH).
CASES = {
    "a_whole_year_tax_included": ("a_corporation.json", None, "included"),
    "a_whole_year_tax_excluded": ("a_corporation.json", None, "excluded"),
    "a_to_month_4": ("a_corporation.json", 4, None),
    "b_whole_year": ("b_individual.json", None, None),
    "b_whole_year_tax_excluded": ("b_individual.json", None, "excluded"),
    "c_whole_year": ("c_medical.json", None, None),
    "c_whole_year_tax_excluded": ("c_medical.json", None, "excluded"),
    "d_whole_year": ("d_short_year.json", None, None),
    "d_whole_year_tax_included": ("d_short_year.json", None, "included"),
    # The year's last month ends no quarter: the year-end closing is taken along all the same.
    "d_to_month_8": ("d_short_year.json", 8, None),
}

SCALE = 10000  # amounts are kept as integers in 1/10,000 yen, as the database keeps them

# ---------------------------------------------------------------------------------------------
# The statement: 35 main items and the ten monthly columns.

MAIN_ITEMS = [  # (item number, element name, caption)
    ("010", "URIAGE_SYUUNYUUDAKA", "売上（収入）高"),
    ("020", "KENGYOUURIAGE_SYUUNYUUDAKA", "上記のうち兼業売上（収入）高"),
    ("030", "URIAGE_SYUUNYUUGENKA", "売上（収入）原価"),
    ("040", "KISYUTANAOROSIDAKA", "期首棚卸高"),
    ("050", "GENZAIRYOUHI_SIIREDAKA", "原材料費（仕入高）"),
    ("060", "ROUMUHI", "労務費"),
    ("070", "GAICHUUHI", "外注費"),
    ("080", "KIMATUTANAOROSIDAKA", "期末棚卸高"),
    ("090", "GENKASYOUKYAKUHI_URIAGEGENKA", "減価償却費"),
    ("100", "TIDAIYATIN_SOZEIKOUKA_URIAGEGENKA", "地代家賃・租税公課"),
    ("110", "URIAGE_SYUUNYUUSOURIEKI", "売上（収入）総利益"),
    ("120", "YAKUINHOUSYUU", "役員報酬"),
    ("130", "JYUUGYOUINKYUURYOU", "従業員給与"),
    ("140", "KOUSAIHI", "交際費"),
    ("150", "GENKASYOUKYAKUHI_HANKANHI", "減価償却費"),
    ("160", "TIDAIYATIN_SOZEIKOUKA_HANKANHI", "地代家賃・租税公課"),
    ("170", "EIGYOUSONEKI", "営業損益"),
    ("180", "SIHARAIRISOKUWARIBIKIRYOU", "支払利息割引料"),
    ("190", "ZEIBIKIMAETOUKISONEKI", "税引前当期損益"),
    ("200", "SISANNOBU", "資産の部合計"),
    ("210", "GENKINYOKIN", "現金預金"),
    ("220", "UKETORITEGATA", "受取手形"),
    ("230", "URIKAKEKIN", "売掛金"),
    ("240", "TANAOROSISISAN", "棚卸資産(未成工事支出金)"),
    ("250", "KASITUKEKIN", "貸付金"),
    ("260", "TATEMONO", "建物"),
    ("270", "KIKAISOUTI", "機械装置"),
    ("280", "SYARYOU_SENPAKU", "車両・船舶"),
    ("290", "TOTI", "土地"),
    ("300", "FUSAINOBU", "負債の部合計"),
    ("310", "SIHARAITEGATA", "支払手形"),
    ("320", "KAIKAKEKIN", "買掛金"),
    ("330", "KOJINKARIIREKIN", "個人借入金"),
    ("340", "SONOTAKARIIREKIN", "その他借入金"),
    ("350", "SIHONNOBU", "資本の部合計"),
]

# Items read from a total line instead of their accounts: item -> meaning in the directory.
TOTAL_ITEMS = {
    "030": "cost of sales",
    "110": "gross profit",
    "170": "operating profit",
    "190": "profit before tax",
    "200": "total assets",
    "300": "total liabilities",
    "350": "total net assets",
}

# Which line of the balance table holds each total (0: the layout has none; row 0 is read).
DIRECTORY = {
    "general": {"total assets": 11, "total liabilities": 15, "total net assets": 26,
                "cost of sales": 30, "gross profit": 36, "operating profit": 38,
                "profit before tax": 44},
    "medical": {"total assets": 11, "total liabilities": 14, "total net assets": 23,
                "cost of sales": 0, "gross profit": 32, "operating profit": 42,
                "profit before tax": 48},
}

MONTHLY_COLUMNS = [  # (element name, item number or None, array summed)
    ("TUKIBETU", None, None),
    ("URIAGESYUUNYUUKINGAKU1", "010", "HASSEI"),
    ("URIAGESYUUNYUUKINGAKU2", "020", "HASSEI"),
    ("SIIREKINGAKU1", "030", "HASSEI"),
    ("SIIREKINGAKU2", "040", "HASSEI"),
    ("GAICHUUHI", "050", "HASSEI"),
    ("JINKENHI", "060", "HASSEI"),
    ("GENSENTYOUSYUUZEIGAKU", "070", "KASI"),
    ("YOBI1", "080", "HASSEI"),
    ("YOBI2", None, None),
]

# ---------------------------------------------------------------------------------------------
# The account code system.

# General layout: first-level lines and the GROUPM2 ranges summed into them (bounds exclusive,
# first matching range wins, in this order). Lines 22 and 35 are formula only.
GENERAL_RANGES = [
    (1, "1000", "1120"), (2, "1120", "1180"), (3, "1180", "1280"), (4, "1280", "1380"),
    (5, "1380", "1390"), (6, "1390", "1580"), (7, "1580", "1680"), (8, "1680", "1780"),
    (9, "1780", "1790"), (10, "1790", "1880"), (11, "1880", "1900"), (12, "1900", "2180"),
    (13, "2180", "2280"), (14, "2280", "2380"), (15, "2380", "2800"), (16, "2800", "3180"),
    (17, "3180", "3210"), (18, "3210", "3270"), (19, "3270", "3280"), (20, "3280", "3310"),
    (21, "3310", "3330"), (23, "3380", "3480"), (24, "3480", "3580"), (25, "3580", "3680"),
    (26, "3680", "3800"), (27, "3800", "3900"), (28, "3900", "4800"), (29, "4800", "5250"),
    (30, "5250", "5400"), (31, "5400", "5580"), (32, "5580", "5680"), (46, "5680", "5688"),
    (33, "5688", "5780"), (34, "5780", "5830"), (36, "5800", "5900"), (37, "5900", "6180"),
    (38, "6180", "6200"), (39, "6200", "7180"), (40, "7180", "7280"), (41, "7280", "7300"),
    (42, "7300", "8180"), (43, "8180", "8280"), (44, "8280", "8290"), (45, "8290", "8400"),
]

# Lines of the general layout without a row in the standard total-line content; their names in
# parentheses say what the range holds. The other names come from zaimudb/data/acctotalname.json.
GENERAL_NAMES = {
    1: "(現金預金)", 16: "(資本金)", 17: "(新株式申込証拠金)", 18: "(資本準備金ほか)",
    20: "(利益準備金)", 21: "(その他利益剰余金)", 34: "(期首・期末仕掛品)", 46: "(5680〜5688)",
    19: "(資本剰余金)", 22: "(利益剰余金)", 24: "(評価・換算差額等)", 25: "(新株予約権)",
}

GENERAL_CASCADE_HEAD = [
    "T2 = T2 + T1", "T5 = T2 + T3 + T4", "T9 = T6 + T7 + T8", "T11 = T5 + T9 + T10",
    "T15 = T12 + T13 + T14", "T19 = T17 + T18",
]
GENERAL_CASCADE_CORPORATION = [
    "BAL = T11 - (T15 + T16 + T19 + T20 + T21 + T23 + T24 + T25)", "T21 = T21 + BAL",
    "T22 = T20 + T21", "T23 = T23 + T16 + T19 + T22", "T26 = T23 + T24 + T25",
]
GENERAL_CASCADE_OTHERS = [
    "T22 = T20 + T21", "T23 = T11 - (T15 + T16 + T19 + T22)", "T26 = T16 + T19 + T22 + T23",
]
GENERAL_CASCADE_TAIL = [
    "T27 = T15 + T26", "T35 = T31 + T32 + T46 + T33 + T34", "T30 = T29 + T35 + T30",
    "T29 = T35", "T36 = T28 - T30", "T38 = T36 - T37", "T41 = T38 + T39 - T40",
    "T44 = T41 + T42 - T43", "T45 = T44 - T45",
]
MEDICAL_CASCADE = [
    "T2 = T2 + T1", "T5 = T2 + T3 + T4", "T9 = T6 + T7 + T8", "T11 = T5 + T9 + T10",
    "T14 = T12 + T13", "T19 = T11 - (T14 + T15 + T16 + T17 + T18 + T22)", "T21 = T18 + T19",
    "T23 = T15 + T16 + T17 + T21 + T22", "T24 = T14 + T23", "T26 = T25 + T26",
    "T28 = T27 + T28", "T30 = T29 + T30", "T32 = T26 + T28 + T30 + T31",
    "T41 = T33 + T34 + T35 + T36 + T37 + T38 + T39 + T40", "T42 = T32 - T41",
    "T45 = T42 + T43 - T44", "T48 = T45 + T46 - T47", "T49 = T48 - T49", "T50 = T49 + T50",
    "T53 = T50 + T51 - T52", "T20 = T49",
]
MEDICAL_KGROUP_OVERRIDES = {18: "3460", 32: "4800", 39: "6780"}

SLOT_MONTH = [1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12]  # by slot index 0..15

# ---------------------------------------------------------------------------------------------
# Small helpers.


def money(value):
    """A JSON amount (number or decimal text) in 1/10,000 yen."""
    if value in (None, ""):
        return 0
    return int(Decimal(str(value)) * SCALE)


def to_yen(amount):
    """Whole yen, truncated toward zero."""
    return -((-amount) // SCALE) if amount < 0 else amount // SCALE


def yen_text(amount):
    """The text of an amount in the file: digits, a minus sign, empty for zero."""
    yen = to_yen(amount)
    return "" if yen == 0 else str(yen)


def show(amount):
    """An amount for a person: thousands separators, decimals only when there are any."""
    sign = "-" if amount < 0 else ""
    whole, frac = divmod(abs(amount), SCALE)
    text = f"{sign}{whole:,}"
    return text + (f".{frac:04d}".rstrip("0") if frac else "")


def signed(amount):
    return ("− " if amount < 0 else "+ ") + show(abs(amount))


def table(rows):
    """Rows of a Markdown table; the first row is the heading."""
    out = ["| " + " | ".join(rows[0]) + " |", "|" + "---|" * len(rows[0])]
    out += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows[1:]]
    return out


def rows_of(tab):
    """The rows of a {"columns": [...], "rows": [[...]]} table as dictionaries."""
    if tab is None:
        return []
    return [dict(zip(tab["columns"], row)) for row in tab["rows"]]


def parse_date(text):
    return datetime.date.fromisoformat(text)


# ---------------------------------------------------------------------------------------------
# The fiscal calendar.


def last_day(year, month):
    nxt = datetime.date(year + (month == 12), month % 12 + 1, 1)
    return (nxt - datetime.timedelta(days=1)).day


def add_months_clamped(n, date):
    t = date.year * 12 + date.month + n
    month = t % 12 or 12
    year = t // 12 - (1 if t % 12 == 0 else 0)
    return datetime.date(year, month, min(date.day, last_day(year, month)))


def closing_date(n, sime, date):
    """The closing date of the period holding the date, moved n months."""
    if not (1 <= sime <= 28 or sime == 99):
        return date
    moved = add_months_clamped(n + (1 if sime < date.day else 0), date)
    day = last_day(moved.year, moved.month) if sime == 99 else sime
    return datetime.date(moved.year, moved.month, day)


def months_between(sime, later, earlier):
    a, b = closing_date(0, sime, later), closing_date(0, sime, earlier)
    return (a.year - b.year) * 12 + a.month - b.month


def month_index_to_slot(i):
    """Slot number (1..16) of the fiscal month with 0-based index i."""
    for low, high, add in ((0, 2, 1), (3, 5, 2), (6, 8, 3), (9, 11, 4)):
        if low <= i <= high:
            return i + add
    return -1


def month_to_slot_index(m):
    """Slot index (0..15) of fiscal month m (1..12)."""
    return month_index_to_slot(m - 1) - 1 if 1 <= m <= 12 else 0


def slot_to_month(slot, year_months):
    """The fiscal month a slot number (1..16) adds to in the monthly block."""
    return year_months + 1 if slot == 16 else SLOT_MONTH[slot - 1]


# ---------------------------------------------------------------------------------------------
# The books of one data set.


class Account:
    def __init__(self, row):
        self.kcode = row["KCODE"]
        self.name = row.get("KNAME", "")
        self.groupm0 = row.get("GROUPM0", "")
        self.groupm1 = row.get("GROUPM1", "")
        self.groupm2 = row.get("GROUPM2", "")
        self.dac = int(row.get("DAC") or 1)
        self.zeikbn = int(row.get("ZEIKBN") or 0)
        self.use = int(row["USE"]) if row.get("USE") not in (None, "") else 1
        self.aux = []  # auxiliary codes in code order

    @property
    def debit_side(self):
        """Own balance is debit minus credit (classes 1 and 4)."""
        return self.dac in (1, 4)

    @property
    def adds(self):
        """Counted into its section and its item with + (1, 3) or - (2, 4)."""
        return 1 if self.dac in (1, 3) else -1


def split_ref(ref):
    kcode, _, hcode = str(ref).partition("/")
    return kcode, (hcode or " ")


class Books:
    """Opening balances and the debit/credit sums per account, auxiliary part and slot."""

    def __init__(self, description_path):
        doc = json.loads(Path(description_path).read_text(encoding="utf-8"))
        self.ds = doc["data_sets"][0]
        c = self.ds["company"]
        self.company = c
        self.name = c.get("SHOUGOU", "")
        self.datatype = int(c.get("DATATYPE", 1))
        self.codetype = int(c.get("CODETYPE", 1))
        self.medical = self.datatype == 3 and self.codetype == 1
        self.kishu = parse_date(c["KISHU"])
        self.kimatu = parse_date(c["KIMATU"])
        self.sime = int(c.get("SIME", 99))
        self.kaisino = int(c.get("KAISINO", 1) or 1)
        self.taxdefuh = int(c.get("TAXDEFUH", 0) or 0)
        self.kurikosi = 1 if int(c.get("KURIKOSI1", self.taxdefuh) or 0) == 1 else 0
        self.year_months = months_between(self.sime, self.kimatu, self.kishu)
        self.data_start_slot = month_index_to_slot(self.kaisino - 1)

        self.accounts = {}
        for row in rows_of(self.ds["accounts"]):
            acc = Account(row)
            self.accounts[acc.kcode] = acc
        for row in rows_of(self.ds.get("aux_accounts")):
            self.accounts[row["KCODE"]].aux.append(row["HCODE"])
        for acc in self.accounts.values():
            acc.aux.sort()
        sysacc = self.ds.get("system_accounts", {})
        self.uke = sysacc.get("仮受消費税") or self._by_name("仮受消費税")
        self.barai = sysacc.get("仮払消費税") or self._by_name("仮払消費税")

        self.opening = {}  # (kcode, hcode) -> amount in the account's own sign
        op = self.ds.get("opening", {})
        pairs = (op.items() if isinstance(op, dict)
                 else ((r["account"], r["amount"]) for r in rows_of(op)))
        for ref, amount in pairs:
            key = split_ref(ref)
            self.opening[key] = self.opening.get(key, 0) + money(amount)

        # slot -> {(kcode, hcode): [debit without tax, debit tax, credit without tax, credit tax]}
        self.sums = {}
        for row in rows_of(self.ds.get("movements")):
            self._book(split_ref(row["account"]), int(row["slot"]),
                       [money(row.get("debit")), money(row.get("debit_tax")),
                        money(row.get("credit")), money(row.get("credit_tax"))])
        for row in rows_of(self.ds.get("entries")):
            if row.get("deleted"):
                continue
            self._entry(row)

    def _by_name(self, name):
        for acc in self.accounts.values():
            if acc.name == name:
                return acc.kcode
        return None

    def _book(self, key, slot, four):
        cell = self.sums.setdefault(slot, {}).setdefault((key[0], key[1]), [0, 0, 0, 0])
        for i in range(4):
            cell[i] += four[i]

    def fiscal_month(self, date):
        for m in range(1, 13):
            if closing_date(m - 1, self.sime, self.kishu) >= date:
                return m
        raise ValueError(f"{date} lies after the fiscal year")

    def _entry(self, e):
        debit, credit = split_ref(e["debit"]), split_ref(e["credit"])
        slot = int(e.get("slot") or 0) or month_index_to_slot(
            self.fiscal_month(parse_date(e["date"])) - 1)
        amount, tax = money(e["amount"]), money(e.get("tax"))
        side = e.get("tax_side") or ""
        if tax and not side:
            d = self.accounts[debit[0]].zeikbn > 0
            c = self.accounts[credit[0]].zeikbn > 0
            if d == c:
                raise ValueError(f"entry {e}: the tax has no side")
            side = "debit" if d else "credit"
        dtax = tax if side == "debit" else 0
        ctax = tax if side == "credit" else 0
        # The tax is booked on one side; the other side carries the full amount.
        self._book(debit, slot, [amount - dtax, dtax, 0, 0])
        self._book(credit, slot, [0, 0, amount - ctax, ctax])

    def debit_credit(self, kcode, hcode, slot, tax_excluded):
        """Debit and credit of one account (hcode None: all of it) in one slot, by tax rule:
        with tax, each side as booked; without tax, every account loses its own tax and the
        suspense tax accounts (their part without auxiliary account) gain the tax of all the
        others, on the side it was booked on: 仮受消費税 that of ZEIKBN 1 accounts, 仮払消費税
        the rest."""
        kar = kas = 0
        for (k, h), (dn, dt, cn, ct) in self.sums.get(slot, {}).items():
            if k == kcode and (hcode is None or h == hcode):
                kar += dn + (0 if tax_excluded else dt)
                kas += cn + (0 if tax_excluded else ct)
            if tax_excluded and k not in (self.uke, self.barai) and hcode in (None, " "):
                if kcode == (self.uke if self.accounts[k].zeikbn == 1 else self.barai):
                    kar, kas = kar + dt, kas + ct
        return kar, kas


class Series:
    """The slot arrays of one account row or auxiliary part, slots 1 to 16 (index 0: opening)."""

    def __init__(self):
        self.kari = [0] * 17
        self.kasi = [0] * 17
        self.hassei = [0] * 17
        self.zan = [0] * 17


class Ledger:
    """The account rows of the balance table with their auxiliary parts."""

    def __init__(self, books, tax_excluded):
        self.books = books
        self.tax_excluded = tax_excluded
        n = books.data_start_slot
        self.rows = {}   # kcode -> Series of the whole account
        self.parts = {}  # (kcode, hcode) -> Series of one auxiliary part
        for acc in books.accounts.values():
            if acc.use <= 0 or acc.groupm1 == "9900":
                continue  # no row in the balance table
            self.rows[acc.kcode] = self._series(acc, None, n)
            if acc.aux:
                for h in [" "] + acc.aux:
                    self.parts[(acc.kcode, h)] = self._series(acc, h, n)
        # Medical layout: with data from month 1, account 9301 shows its balance as movement.
        if books.medical and books.kaisino == 1 and "9301" in self.rows:
            r = self.rows["9301"]
            r.hassei[1] = r.zan[1]

    def _opening(self, kcode, hcode):
        if hcode is None:
            return sum(v for (k, _), v in self.books.opening.items() if k == kcode)
        return self.books.opening.get((kcode, hcode), 0)

    def _series(self, acc, hcode, n):
        b = self.books
        own = 1 if acc.debit_side else -1
        se = Series()
        opening = self._opening(acc.kcode, hcode)
        # Months before the data start: their movements come with the carry-forward switch's tax
        # rule; the balance at the data start holds them with tax.
        at_start = opening
        for slot in range(1, n):
            kar, kas = b.debit_credit(acc.kcode, hcode, slot, b.kurikosi == 1)
            se.hassei[slot] = own * (kar - kas)
            kar_t, kas_t = b.debit_credit(acc.kcode, hcode, slot, False)
            at_start += own * (kar_t - kas_t)
            se.zan[slot] = (se.zan[slot - 1] if slot > 1 else opening) + se.hassei[slot]
        for slot in range(max(n, 1), 17):
            kar, kas = b.debit_credit(acc.kcode, hcode, slot, self.tax_excluded)
            se.kari[slot], se.kasi[slot] = kar, kas
            se.hassei[slot] = own * (kar - kas)
            se.zan[slot] = (se.zan[slot - 1] if slot > n else at_start) + se.hassei[slot]
        se.zan[0] = opening
        return se

    def series(self, kcode, hcode):
        """The arrays an assignment reads, or None when it contributes nothing."""
        if kcode not in self.rows:
            return None
        if hcode == " ":
            return self.rows[kcode]
        return self.parts.get((kcode, hcode))


# ---------------------------------------------------------------------------------------------
# Total lines.


class Totals:
    """The total lines of one slot: first-level sums by code range, then the cascade."""

    def __init__(self, books, ledger, values_of):
        self.books = books
        self.first = {}     # line -> [(kcode, contribution)]
        self.unsummed = []  # accounts summed into no line
        self.lost = []      # (kcode, line) summed into a line that a formula then replaces
        self.steps = []     # (statement, value, the statement with the values put in)
        v = {f"T{i}": 0 for i in range(0, 61)}
        v["BAL"] = 0
        lines, statements = self._plan()
        replaced = self._replaced_unread(statements)
        for kcode, acc in sorted(books.accounts.items(), key=lambda kv: kv[0]):
            if kcode not in ledger.rows:
                continue
            line = self._line_of(acc, lines)
            if line is None:
                self.unsummed.append(kcode)
                continue
            amount = acc.adds * values_of(ledger.rows[kcode])
            v[f"T{line}"] += amount
            self.first.setdefault(line, []).append((kcode, amount))
            if f"T{line}" in replaced:
                self.lost.append((kcode, line))
        self.first_values = dict(v)
        for st in statements:
            target, expr = st.split(" = ")
            before = self._substituted(expr, v)
            v[target] = eval(expr, {"__builtins__": {}}, v)
            self.steps.append((st, v[target], before))
        self.values = v

    @staticmethod
    def _replaced_unread(statements):
        """Lines whose first-level sum a formula overwrites before anything has read it."""
        untouched, read, lost = {f"T{i}" for i in range(61)}, set(), set()
        for st in statements:
            target, expr = st.split(" = ")
            tokens = set(expr.replace("(", " ").replace(")", " ").split())
            read |= tokens & untouched
            if target in untouched and target not in read:
                lost.add(target)
            untouched.discard(target)
        return lost

    def _plan(self):
        b = self.books
        if b.medical:
            kgroups = self._medical_kgroups()
            lines, low = [], "1000"
            for num in range(1, 54):
                kg = kgroups.get(num, "")
                if kg.strip():
                    lines.append((num, low, kg))
                    low = kg
            return lines, MEDICAL_CASCADE
        std = json.loads(TOTAL_LINES.read_text(encoding="utf-8"))
        kind = "corporation" if b.datatype != 2 else (
            "individual_fudousan" if b.codetype == 2 else "individual")
        self.names = dict(GENERAL_NAMES)
        self.names.update({r[0]: r[2] for r in std[kind]})
        tail = GENERAL_CASCADE_CORPORATION if b.datatype == 1 else GENERAL_CASCADE_OTHERS
        return GENERAL_RANGES, GENERAL_CASCADE_HEAD + tail + GENERAL_CASCADE_TAIL

    def _medical_kgroups(self):
        ds = self.books.ds
        if "total_lines" in ds:
            rows = rows_of(ds["total_lines"])
        else:
            std = json.loads(TOTAL_LINES.read_text(encoding="utf-8"))
            rows = [dict(zip(std["columns"], r)) for r in std["medical"]]
        kg = {}
        for r in sorted(rows, key=lambda r: r["KGROUP"]):
            if int(r.get("MB_JIGYOU") or 0) & 16:
                kg[int(r["ARRAYNUM"])] = r["KGROUP"]
        kg.update(MEDICAL_KGROUP_OVERRIDES)
        self.names = {int(r["ARRAYNUM"]): r["PLUSNAME"] for r in rows}
        return kg

    def _line_of(self, acc, lines):
        code = acc.groupm1 if self.books.medical else acc.groupm2
        for line, low, high in lines:
            if low < code < high:
                return line
        return None

    def name(self, line):
        return self.names.get(line, "")

    @staticmethod
    def _substituted(expr, v):
        out = []
        for tok in expr.replace("(", " ( ").replace(")", " ) ").split():
            out.append(f"{show(v[tok])}" if tok in v else tok)
        return " ".join(out)


# ---------------------------------------------------------------------------------------------
# Assignments (the GAIKYOSYO_ITEM rows the statement reads).


def parse_ini(text):
    sections, current = {}, None
    for line in text:
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif "=" in line and current is not None:
            key, _, value = line.partition("=")
            current[key.strip()] = value
    return sections


def assignments(books):
    """(main rows, monthly rows, how they were found): rows are (item, kcode, hcode)."""
    ds = books.ds
    main, monthly = [], []
    ov = ds.get("overview_items") or {}
    for block, out in (("main", main), ("monthly", monthly)):
        for item, refs in sorted((ov.get(block) or {}).items()):
            for ref in refs:
                out.append((item, *split_ref(ref)))
    for r in rows_of(ov.get("rows")):
        if int(r.get("FORMVER", 1)) != 1:
            continue
        target = main if int(r["ID"]) == 7 else monthly if int(r["ID"]) == 17 else None
        if target is not None:
            target.append((r["ITEMNO"], r["KCODE"], r.get("HCODE") or " "))
    how = "the GAIKYOSYO_ITEM rows of the description"

    text = ds.get("link_settings") or ""
    lines = text if isinstance(text, list) else text.splitlines()
    ini = parse_ini(lines)
    flag = ini.get("UG_データ移行", {}).get("IKOUZUMI", "").strip()
    migrated = int(flag) != 0 if flag.lstrip("-").isdigit() else False
    if not migrated:
        lists_main = ini.get("UG_主要科目", {})
        lists_monthly = ini.get("UG_月別売上高等の状況", {})
        all_lists = [lists_main.get(e, "") for _, e, _ in MAIN_ITEMS]
        all_lists += [lists_monthly.get(e, "") for e, _, _ in MONTHLY_COLUMNS]
        if any(v.strip() for v in all_lists):
            main, monthly = [], []
            for item, element, _ in MAIN_ITEMS:
                pieces = lists_main.get(element, "").split(",")
                if item == "010":
                    pieces = [k for k, a in sorted(books.accounts.items())
                              if a.use == 1 and "4000" <= a.groupm0 < "5000"]
                elif item == "210":
                    pieces = [k for k, a in sorted(books.accounts.items())
                              if a.use == 1 and a.groupm0 >= "1100" and a.groupm1 <= "1110"]
                main += _list_rows(item, pieces)
            for element, item, _ in MONTHLY_COLUMNS:
                if item:
                    monthly += _list_rows(item, lists_monthly.get(element, "").split(","))
            how = ("moved from the lists of the link settings (IKOUZUMI missing): item 010 from the "
                   "sales accounts (GROUPM0 4000 to 5000), item 210 from GROUPM0 >= 1100 and "
                   "GROUPM1 <= 1110, the others from their lists")
        else:
            how += " (IKOUZUMI missing, but the link settings hold no lists: nothing moved)"
    return main, monthly, how


def _list_rows(item, pieces):
    rows = []
    for piece in pieces:
        fields = [f.strip() for f in piece.split("\t")]
        if len(fields) == 1 and fields[0]:
            rows.append((item, fields[0], " "))
        elif len(fields) == 2 and fields[0]:
            rows.append((item, fields[0], fields[1] or " "))
    return rows


# ---------------------------------------------------------------------------------------------
# The figures.


class Case:
    def __init__(self, sample, name, to_month=None, tax=None):
        self.sample = Path(sample)
        self.name = name
        b = self.books = Books(sample)
        self.tax_excluded = (b.taxdefuh == 1) if tax is None else (tax == "excluded")
        self.to_month = to_month
        self.closing_position = self._last_slot_of_months()
        last = self.closing_position if to_month is None else self._period_end(to_month)
        self.month_count = SLOT_MONTH[last]
        if self.closing_position != 15 and self.closing_position == last:
            self.month_count = SLOT_MONTH[last - 1]
            last = 15
        self.last_slot = last
        self.at = last + 1  # the slot whose balance the main items read
        self.ledger = Ledger(b, self.tax_excluded)
        self.layout = "medical" if b.medical else "general"
        self.main_rows, self.monthly_rows, self.assign_how = assignments(b)
        self._totals_by_slot()
        self.notes = []
        self._work_main()
        self._work_monthly()

    def _period_end(self, month):
        """The last slot index when the period is chosen to end in a fiscal month: the closing
        slot after a quarter-end month belongs to it, and so does the year-closing slot after
        the year's last month."""
        b = self.books
        cell = month_to_slot_index(month)
        if not 1 <= month <= b.year_months + 1:
            raise ValueError(f"fiscal month {month} lies outside this fiscal year")
        if cell < month_to_slot_index(b.kaisino):
            raise ValueError(f"fiscal month {month} lies before the data start (month {b.kaisino})")
        if self.closing_position == cell + 1:
            return self.closing_position
        if cell < 15 and cell + 1 in (3, 7, 11, 15):
            return cell + 1
        return cell

    def _last_slot_of_months(self):
        b = self.books
        g = months_between(b.sime, b.kimatu, b.kishu)
        return month_index_to_slot(g)  # the slot index just after the last month's slot

    def _totals_by_slot(self):
        """Totals of ZAN and HASSEI for every slot; the balancing account takes its amount."""
        b, led = self.books, self.ledger
        self.zan_totals = {s: Totals(b, led, lambda se, s=s: se.zan[s]) for s in range(1, 17)}
        self.hassei_totals = {s: Totals(b, led, lambda se, s=s: se.hassei[s]) for s in range(1, 17)}
        self.balancing = None
        if not b.medical and b.datatype == 1:
            for kcode in sorted(b.accounts):
                if b.accounts[kcode].groupm2 == "3340" and kcode in led.rows:
                    self.balancing = kcode
                    break
            if self.balancing:
                se = led.rows[self.balancing]
                self.balancing_own = list(se.zan)
                for s in range(1, 17):
                    se.zan[s] = self.zan_totals[s].values["BAL"]
                    se.hassei[s] = self.hassei_totals[s].values["BAL"]

    def _label(self, kcode, hcode):
        acc = self.books.accounts.get(kcode)
        name = acc.name if acc else "(unknown)"
        text = f"{kcode} {name}"
        if hcode != " ":
            aux = {r["HCODE"]: r["HNAME"] for r in rows_of(self.books.ds.get("aux_accounts"))
                   if r["KCODE"] == kcode}
            text = f"{kcode}/{hcode} {name}／{aux.get(hcode, '?')}"
        return text

    def _work_main(self):
        self.main = []  # (item, element, caption, amount, text, how)
        directory = DIRECTORY[self.layout]
        t = self.zan_totals[self.at]
        for item, element, caption in MAIN_ITEMS:
            refs = [(k, h) for i, k, h in self.main_rows if i == item]
            if item in TOTAL_ITEMS:
                line = directory[TOTAL_ITEMS[item]]
                amount = t.values[f"T{line}"] if line else self._row0(self.at)
                if line:
                    how = f"total line T{line} {t.name(line)} (see the total lines below)"
                else:
                    how = ("this layout has no cost-of-sales line: the spare row 0 is read, which "
                           "holds nothing here")
                if refs:
                    how += "; its assigned accounts (" + ", ".join(k for k, _ in refs) + ") are not read"
            else:
                amount, parts = 0, []
                for k, h in refs:
                    se = self.ledger.series(k, h)
                    if se is None:
                        parts.append(f"{self._label(k, h)}: no row, nothing")
                        continue
                    acc = self.books.accounts[k]
                    c = acc.adds * se.zan[self.at]
                    amount += c
                    note = " (balancing amount)" if k == self.balancing and h == " " else ""
                    parts.append(f"{signed(c)} {self._label(k, h)} [class {acc.dac}]{note}")
                if item == "080":
                    how = ("the sum negated: " + "; ".join(parts) + f" = {show(amount)}, negated"
                           if parts else "no assignment")
                    amount = -amount
                else:
                    how = "; ".join(parts) if parts else "no assignment"
            self.main.append((item, element, caption, amount, yen_text(amount), how))

    def _row0(self, slot):
        """The spare row 0: prior-year amounts of accounts without a row (none before slot n)."""
        b = self.books
        if slot >= b.data_start_slot:
            return 0
        total = 0
        for kcode, acc in b.accounts.items():
            if kcode in self.ledger.rows:
                continue
            own = 1 if acc.debit_side else -1
            total += sum(v for (k, _), v in b.opening.items() if k == kcode)
            for s in range(1, slot + 1):
                kar, kas = b.debit_credit(kcode, None, s, b.kurikosi == 1)
                total += own * (kar - kas)
        return total

    def _work_monthly(self):
        b = self.books
        self.monthly = {}     # element -> [amount of month 1..12]
        self.monthly_how = {}  # element -> (array, [(label, sign, [month amounts])])
        for element, item, array in MONTHLY_COLUMNS:
            months = [0] * 13
            parts = []
            if item:
                for i, k, h in self.monthly_rows:
                    if i != item:
                        continue
                    se = self.ledger.series(k, h)
                    if se is None:
                        parts.append((self._label(k, h) + " (no row)", 0, [0] * 13))
                        continue
                    acc = b.accounts[k]
                    per = [0] * 13
                    values = se.kasi if array == "KASI" else se.hassei
                    for slot in range(1, 17):
                        per[slot_to_month(slot, b.year_months)] += acc.adds * values[slot]
                    for m in range(1, 13):
                        months[m] += per[m]
                    parts.append((self._label(k, h) + f" [class {acc.dac}]", acc.adds, per))
            self.monthly[element] = months
            self.monthly_how[element] = (array, parts)

    def month_label(self, m):
        return str(closing_date(m - 1, self.books.sime, self.books.kishu).month)

    def leaves(self):
        """Every leaf of DATA in file order: (path, text)."""
        out = [(f"SYUYOUKAMOKU/{e}", text) for _, e, _, _, text, _ in self.main]
        for m in range(1, 13):
            for element, item, _ in MONTHLY_COLUMNS:
                if m > self.month_count:
                    text = ""
                elif element == "TUKIBETU":
                    text = self.month_label(m)
                else:
                    text = yen_text(self.monthly[element][m])
                out.append((f"TUKIBETUURIAGEDAKA/{element}_{m:02d}", text))
        return out

    # -- the table ---------------------------------------------------------------------------

    def markdown(self, command):
        b = self.books
        kinds = {1: "corporation", 2: "individual", 3: "medical corporation"}
        period = ("whole fiscal year" if self.to_month is None
                  else f"ending in fiscal month {self.to_month} (its cell: slot index "
                       f"{month_to_slot_index(self.to_month)})")
        closing_note = ""
        if self.closing_position != 15 and self.last_slot == 15:
            closing_note = (f" (the year's closing position is slot index {self.closing_position}; "
                            "choosing it means the year-closing slot 16)")
        out = [f"# Expected figures: {self.name}", "",
               f"Generated by `{command}` (every reference case: `--write-tables`).", ""]
        out += table([
            ["", ""],
            ["description", f"`{self._shown_path()}`"],
            ["data set", f"{b.name} (DATATYPE {b.datatype} {kinds.get(b.datatype, '')}, "
                         f"CODETYPE {b.codetype}, {self.layout} layout)"],
            ["fiscal year", f"{b.kishu} to {b.kimatu}, closing day {b.sime}, "
                            f"{b.year_months + 1} months (YearMonths {b.year_months})"],
            ["data start", f"fiscal month {b.kaisino} (slot {b.data_start_slot})"],
            ["period", f"{period}: last slot index {self.last_slot}{closing_note}; main items read "
                       f"the balance at the end of slot {self.at}; month count {self.month_count}"],
            ["tax basis", ("excluded (TAX 1)" if self.tax_excluded else "included (TAX 0)")
             + f"; data set default TAXDEFUH {b.taxdefuh}"
             + (f"; months before the data start with carry-forward switch KURIKOSI1 = {b.kurikosi}"
                if b.kaisino > 1 else "")],
            ["suspense tax accounts", f"仮受消費税 {b.uke}, 仮払消費税 {b.barai}"],
            ["assignments", self.assign_how],
        ])
        out += ["", "Amounts in the \"how\" columns are in yen, signed as they enter the item: "
                "classes 1 and 3 add the account's own balance, 2 and 4 subtract it. Figures are "
                "truncated toward zero to whole yen; zero is written as an empty text.", ""]

        out += ["## SYUYOUKAMOKU", ""]
        rows = [["#", "item", "element", "caption", "figure", "how"]]
        for n, (item, element, caption, amount, text, how) in enumerate(self.main):
            rows.append([n, item, f"`{element}`", caption, f"`{text}`" if text else "(empty)", how])
        out += table(rows)

        out += ["", "## TUKIBETUURIAGEDAKA", ""]
        labels = [self.month_label(m) for m in range(1, 13)]
        out += [f"Month labels: calendar month of each fiscal month's closing date "
                f"({', '.join(f'{m}: {labels[m - 1]}' for m in range(1, 13))}). Slots add to "
                "months 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12; slot 16 (year closing) "
                f"adds to month {b.year_months + 1}. Months after month {self.month_count} are "
                "written as empty elements.", ""]
        head = ["month"] + [f"`{e}`" for e, _, _ in MONTHLY_COLUMNS]
        grid = [head]
        leaves = dict(self.leaves())
        for m in range(1, 13):
            grid.append([f"_{m:02d}"] + [
                (f"`{leaves[f'TUKIBETUURIAGEDAKA/{e}_{m:02d}']}`"
                 if leaves[f"TUKIBETUURIAGEDAKA/{e}_{m:02d}"] else "")
                for e, _, _ in MONTHLY_COLUMNS])
        out += table(grid)
        for element, item, array in MONTHLY_COLUMNS:
            if not item:
                continue
            _, parts = self.monthly_how[element]
            out += ["", f"### `{element}` (item {item}, "
                    + ("credit sums KASI" if array == "KASI" else "net movements HASSEI") + ")", ""]
            if not parts:
                out += ["No assignment: every month empty."]
                continue
            head = ["month"] + [p[0] for p in parts] + ["sum", "text"]
            rows = [head]
            for m in range(1, 13):
                text = leaves[f"TUKIBETUURIAGEDAKA/{element}_{m:02d}"]
                shown = (f"`{text}`" if text else "(empty)") if m <= self.month_count \
                    else "(empty: after the period)"
                rows.append([f"{m}"] + [show(p[2][m]) for p in parts]
                            + [show(self.monthly[element][m]), shown])
            out += table(rows)

        t = self.zan_totals[self.at]
        out += ["", f"## Total lines at the end of slot {self.at}", "",
                "First level: each account row is added to the line whose range holds its "
                + ("GROUPM1 (ACCTOTALNAME of division bit 16, bounds exclusive)" if b.medical
                   else "GROUPM2 (fixed ranges, bounds exclusive, first range wins)")
                + "; then the cascade runs in the order shown.", ""]
        rows = [["line", "name", "accounts summed into it", "first level"]]
        for line in sorted(t.first):
            parts = "; ".join(f"{signed(a)} {self._label(k, ' ')}" for k, a in t.first[line])
            rows.append([f"T{line}", t.name(line), parts, show(t.first_values[f"T{line}"])])
        out += table(rows)
        out += ["", "Cascade:", ""]
        for st, value, subst in t.steps:
            out.append(f"- `{st}` = {subst} = **{show(value)}**")
        if self.balancing:
            out += ["", f"The balancing amount BAL replaces the balance of account "
                    f"{self._label(self.balancing, ' ')} (its own balance at the end of slot "
                    f"{self.at}: {show(self.balancing_own[self.at])})."]
        out += ["", f"Check: total assets T11 = {show(t.values['T11'])}; total liabilities and net "
                f"assets T{24 if b.medical else 27} = {show(t.values['T24' if b.medical else 'T27'])}."]

        out += ["", "## Notes and open rules", ""]
        notes = list(self.notes)
        if t.unsummed:
            notes.append("Accounts in no first-level line (by the ranges): "
                         + ", ".join(self._label(k, ' ') for k in t.unsummed) + ".")
        if t.lost:
            notes.append("Accounts summed into a line that a cascade formula then replaces (their "
                         "amounts reach no total): "
                         + ", ".join(f"{self._label(k, ' ')} → T{l}" for k, l in t.lost) + ".")
        skipped = [k for k, a in b.accounts.items() if a.groupm1 == "9900"]
        if skipped:
            notes.append("Accounts with GROUPM1 9900 take no row: " + ", ".join(
                self._label(k, " ") for k in skipped) + " (an assignment of them adds nothing).")
        notes += self._case_notes()
        out += [f"- {n}" for n in notes] if notes else ["- none"]
        return "\n".join(out) + "\n"

    def _shown_path(self):
        try:
            return self.sample.resolve().relative_to(REPO)
        except ValueError:
            return self.sample

    def _case_notes(self):
        b = self.books
        notes = []
        if b.datatype == 2:
            notes.append("Open: an individual's main-accounts block has no items of its own "
                         "(no captions, no element names); this table assumes the file still "
                         "carries all 35 leaves under their usual names, the total items filled "
                         "from the total lines and the others from their assignments (none here).")
        if b.medical:
            notes.append("Item 030 reads the spare row 0 in the medical layout (no cost-of-sales "
                         "line); row 0 receives only prior-year amounts of accounts without a row, "
                         "which touch slots up to the data start only, so the item is empty.")
            notes.append("Item 110 reads the medical line T32 (医業収益合計, total operating "
                         "revenue), which is where the medical layout's directory puts "
                         "\"gross profit\".")
        if b.kaisino > 1:
            before = f"months 1 to {b.kaisino - 1} (slots 1 to {b.data_start_slot - 1})"
            basis = "excluded" if self.tax_excluded else "included"
            carried = "excluded" if b.kurikosi == 1 else "included"
            notes.append(
                f"Data start in fiscal month {b.kaisino}: the movements of {before} come from the "
                "prior-year procedure (year 0), whose tax rule is the carry-forward switch "
                f"KURIKOSI1 = {b.kurikosi}, so they are worked out with the tax {carried}"
                + ("" if carried == basis else f" although the chosen basis is tax {basis}")
                + ". The balance at the data start (KAISIZAN) holds those months with the tax "
                "included, as the database keeps it"
                + (": the balances of the profit and loss accounts therefore carry the tax of "
                   f"{before} while the later months are without it, and a main item need not "
                   "equal the sum of its monthly column." if self.tax_excluded else "."))
            notes.append(
                "Open: how the product itself stores the balance at the data start (with or "
                "without the tax of the months before it) is not stated; this table follows "
                "the database as zaimudb builds it (opening plus those months, tax included).")
            notes.append(
                f"Credit sums (KASI) exist only from slot {b.data_start_slot} on: the withholding "
                f"tax column (item 070) is empty for months 1 to {b.kaisino - 1} even where the "
                "description books credits to its accounts there.")
        if any(i == "010" for i, _, _ in self.monthly_rows) and "moved" in self.assign_how:
            notes.append("Open: the move of the link-settings lists replaces the main item 010 by "
                         "the sales accounts; whether the monthly item 010 is replaced likewise is "
                         "not said. Here the monthly lists are taken as they are.")
        return notes


# ---------------------------------------------------------------------------------------------
# Comparing a written file.


def read_file_figures(path):
    raw = Path(path).read_bytes()
    text = raw.decode("cp932")
    if text.startswith("<?xml"):
        text = text[text.index("?>") + 2:]
    root = ET.fromstring(text)
    data = root.find("DATA")
    if data is None:
        raise ValueError("the file has no DATA element")
    out = []
    for block in ("SYUYOUKAMOKU", "TUKIBETUURIAGEDAKA"):
        node = data.find(block)
        if node is None:
            raise ValueError(f"the file has no DATA/{block}")
        out += [(f"{block}/{child.tag}", child.text or "") for child in node]
    return out


def compare(case, path):
    expected = case.leaves()
    found = read_file_figures(path)
    diffs = []
    if [p for p, _ in expected] != [p for p, _ in found]:
        exp_paths, got_paths = [p for p, _ in expected], [p for p, _ in found]
        missing = [p for p in exp_paths if p not in got_paths]
        extra = [p for p in got_paths if p not in exp_paths]
        diffs.append(f"leaves differ in names or order: missing {missing}, unexpected {extra}")
    got = dict(found)
    for path_, text in expected:
        if path_ in got and got[path_] != text:
            diffs.append(f"{path_}: expected {text!r}, found {got[path_]!r}")
    return diffs


# ---------------------------------------------------------------------------------------------


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("sample", nargs="?", help="a zaimudb data-set description (JSON)")
    ap.add_argument("--case", help="name of the case (title of the table)")
    ap.add_argument("--to-month", type=int, help="last fiscal month of the period; a quarter-end "
                    "month brings its closing slot, the year's last month the year-closing slot "
                    "(default: the whole fiscal year)")
    ap.add_argument("--tax", choices=("included", "excluded"),
                    help="tax basis (default: the data set's TAXDEFUH)")
    ap.add_argument("--xml", help="an intermediate file to compare with the figures")
    ap.add_argument("--write-tables", action="store_true",
                    help="rewrite the table of every reference case beside this script")
    args = ap.parse_args(argv)

    if args.write_tables:
        for name, (sample, month, tax) in CASES.items():
            cmd = (f"python3 tests/app/reference/work_figures.py zaimudb/samples/{sample} "
                   f"--case {name}" + (f" --to-month {month}" if month else "")
                   + (f" --tax {tax}" if tax else ""))
            case = Case(SAMPLES / sample, name, month, tax)
            (HERE / f"{name}.md").write_text(case.markdown(cmd), encoding="utf-8")
            print(f"wrote {name}.md")
        return 0
    if not args.sample:
        ap.error("name a description, or --write-tables")
    name = args.case or Path(args.sample).stem
    try:
        case = Case(Path(args.sample).resolve(), name, args.to_month, args.tax)
    except ValueError as e:
        print(f"{args.sample}: {e}", file=sys.stderr)
        return 2
    if args.xml:
        try:
            diffs = compare(case, args.xml)
        except (OSError, ValueError, ET.ParseError) as e:
            print(f"{args.xml}: {e}")
            return 1
        for d in diffs:
            print(d)
        print(f"{args.xml}: " + (f"{len(diffs)} difference(s)" if diffs else "no differences"))
        return 1 if diffs else 0
    cmd = "python3 tests/app/reference/work_figures.py " + " ".join(argv or sys.argv[1:])
    sys.stdout.write(case.markdown(cmd))
    return 0


if __name__ == "__main__":
    sys.exit(main())
