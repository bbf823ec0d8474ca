#!/usr/bin/env python3
"""Writes the listing reports of the inventory run tests and the files the run must leave.

  tests/fixtures/inventory/report_utf8.txt      UTF-8 with byte-order mark, CR LF
  tests/fixtures/inventory/report_cp932.txt     cp932 (a name holds "①"), LF, a blank line
  tests/fixtures/inventory/expected_result.csv
  tests/fixtures/inventory/expected_stock_update.txt
  tests/fixtures/inventory/expected_price_rule.txt
  tests/fixtures/inventory/expected_auction_ids.txt
  tests/fixtures/inventory/expected_asins.txt

The listings and their expected outcome are the table below; the simulated
auction site of tests/inventory/invent_run_test.cpp serves the matching pages.
Header lines come from the search tool's expected listing files, column keys
from tests/fixtures/listing/new_listing_fields.tsv, prices from
scripts/generate_price_cases.py's reference arithmetic, cp932 from Python's
codec. Rerun after any change and commit the files. Standard library only.

Usage: python3 scripts/generate_inventory_fixtures.py
"""

from pathlib import Path

from generate_price_cases import expected as reference_prices

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures"
OUT = FIXTURES / "inventory"

# Cells as generate_price_cases.py takes them: (kind, value).
PRICE_TABLE = [[("i", 1), ("i", 9999), ("r", 1.2), ("i", 30)], [("i", 20000), ("i", 29999), ("r", 1.0), ("i", 0)]]
DEF_STOPPER = [[("i", 0), ("i", 80), ("i", 50)]]

TEXT = {
    8: "ヤフオク出品者情報が取得できませんでした。",
    9: "ヤフオクセラー情報が取得できませんでした。",
    11: "オークションが既に終了しています。",
    12: "ヤフオク情報が検索できませんでした。",
    13: "ヤフオク商品情報が取得できませんでした。",
    14: "ヤフオク商品説明が取得できませんでした。",
    15: "ヤフオク商品名がブラックリスト1に存在します。",
    16: "商品説明にブラックリスト1が存在します。",
    17: "出品者プロフィールにブラックリスト1が存在します。",
    18: "ヤフオク出品者名がブラックリスト2に存在します。",
    25: "ヤフオク発送までの日数が存在しませんでした。",
}

# sku, asin, report price, report quantity; then the record after the run:
# status, price, quantity, days to ship, result, remark, auction price (base of the prices)
LISTINGS = [
    ("ANY_x101", "B001", "1,500", "0", 11, "1,500", "0", "", "Delete", TEXT[11], None),
    ("ANY_x102", "B002", "1500", "1", 13, "1500", "1", "", "Delete", "該当する商品が無い為に" + TEXT[13], None),
    ("ANY_zz-bad", "B003", "900", "0", 13, "900", "0", "", "Delete", "指定されたページが存在しなかった為に" + TEXT[13], None),
    ("ANY_x104", "B004", "1000", "0", 13, "1000", "0", "", "Delete", "Yahoo! JAPAN IDが無効な為に" + TEXT[13], None),
    ("ANY_x105", "B005", "1000", "0", 15, "1000", "0", "", "Delete", TEXT[15], None),
    ("ANY_x106", "B006", "1000", "0", 16, "1000", "0", "", "Delete", TEXT[16], None),
    ("ANY_x107", "B007", "1000", "0", 18, "1000", "0", "", "Delete", TEXT[18], None),
    ("ANY_x108", "B008", "1000", "0", 17, "1000", "0", "", "Delete", TEXT[17], None),
    ("ANY_x109", "B009", "1000", "1", 17, "1000", "1", "", "Delete", TEXT[17], None),
    ("ANY_x110", "B010", "999", "0", 10, "1230", "1", "2", "Update", "", 1000),
    ("ANY_x111", "B011", "999", "1", None, "1230", "1", "", "", "", None),
    ("ANY_x112", "B012", "25000", "0", None, "25000", "1", "2", "", "", None),
    ("ANY_x113", "B013", "50000", "0", None, "50000", "0", "", "", "", None),
    ("ANY_x114", "B014", "1000", "0", 25, "1000", "0", "", "Delete", TEXT[25], None),
    ("NOUNDERSCORE", "B015", "700", "0", None, "700", "0", "", "", "", None),
    ("OTHER_x116", "B016", "1500.0", "0", 10, "2430", "1", "2", "Update", "", 2000),
    ("ANY_x117", "B017", "1000", "0", 10, "1350", "1", "2", "Update", "", 1100),
    ("ANY_x118", "B018", "1500", "1", None, "1830", "1", "", "", "", None),
    ("ANY_x119", "B019", "1000", "0", 12, "1000", "0", "", "Delete", TEXT[12], None),
    ("ANY_x120", "B020", "1000", "0", 14, "1000", "0", "", "Delete", TEXT[14], None),
    ("ANY_x121", "B021", "1000", "0", 8, "1000", "0", "", "Delete", TEXT[8], None),
    ("ANY_x122", "B022", "1000", "0", 9, "1000", "0", "", "Delete", TEXT[9], None),
    ("ANY_x123", "B023", "1000", "0", 10, "1230", "1", "8", "Update", "", 1000),
]

REPORT_COLUMNS = ["商品名", "出品ID", "出品者SKU", "価格", "数量", "出品日", "ASIN", "商品ID", "フルフィルメント・チャネル"]


def report_lines(first_name):
    lines = ["\t".join(REPORT_COLUMNS)]
    for number, (sku, asin, price, quantity, *_) in enumerate(LISTINGS, start=1):
        name = first_name if number == 1 else f'商品 "{number}", 中古'
        lines.append("\t".join([name, f"L{number:04d}", sku, price, quantity, "2024/05/06", "ZZ" + asin, asin,
                                "DEFAULT"]))
    return lines


def csv_field(value):
    if any(c in value for c in ',"\r\n'):
        return '"' + value.replace('"', '""') + '"'
    return value


def csv_row(fields):
    return ",".join(csv_field(f) for f in fields) + "\r\n"


def header_lines(path):
    data = path.read_bytes()
    end = 0
    for _ in range(3):
        end = data.index(b"\r\n", end) + 2
    return data[:end]


def column_keys():
    keys = []
    for line in (FIXTURES / "listing" / "new_listing_fields.tsv").read_text(encoding="utf-8").splitlines():
        if line.startswith("#") or not line.strip():
            continue
        keys.append(line.split("\t")[1])
    assert len(keys) == 193
    return keys


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "report_utf8.txt").write_bytes(("\ufeff" + "\r\n".join(report_lines("ノートパソコン")) + "\r\n").encode("utf-8"))
    cp932_lines = report_lines("①付き 株式会社㈱")
    cp932_lines.insert(5, "")
    (OUT / "report_cp932.txt").write_bytes(("\n".join(cp932_lines) + "\n").encode("cp932"))

    result = csv_row(["status", "出品者SKU", "ASIN", "価格", "数量", "発送までの日数", "結果", "備考"])
    keys = column_keys()
    stock = b""
    price_rule = ""
    auction_ids = []
    asins = []
    for sku, asin, _, _, status, price, quantity, days, outcome, remark, base in LISTINGS:
        result += csv_row(["" if status is None else str(status), sku, asin, price, quantity, days, outcome, remark])
        auction_id = sku.rsplit("_", 1)[1] if "_" in sku else None
        if outcome != "Delete":
            if auction_id:
                auction_ids.append(auction_id)
            asins.append(asin)
        if not outcome:
            continue
        values = {"item_sku": sku, "update_delete": "Delete"}
        if outcome == "Update":
            putup, _, upper, floor = reference_prices(base, PRICE_TABLE, DEF_STOPPER)
            assert str(putup) == price
            values = {"item_sku": sku, "standard_price": str(putup), "quantity": quantity,
                      "update_delete": "PartialUpdate", "fulfillment_latency": days}
            price_rule += "\t".join(["ANY_" + auction_id, str(floor), str(upper), "JP", "JPY", "CARTBOX", "START"])
            price_rule += "\t\r\n"
        stock += ("".join(values.get(key, "") + "\t" for key in keys) + "\r\n").encode("cp932")

    (OUT / "expected_result.csv").write_bytes(result.encode("utf-8"))
    listing = FIXTURES / "listing" / "batch"
    (OUT / "expected_stock_update.txt").write_bytes(header_lines(listing / "new_listing.txt") + stock)
    (OUT / "expected_price_rule.txt").write_bytes(header_lines(listing / "price_rule.txt") + price_rule.encode("utf-8"))
    (OUT / "expected_auction_ids.txt").write_bytes("".join(i + "\r\n" for i in auction_ids).encode("cp932"))
    (OUT / "expected_asins.txt").write_bytes("".join(a + "\r\n" for a in asins).encode("cp932"))


if __name__ == "__main__":
    main()
