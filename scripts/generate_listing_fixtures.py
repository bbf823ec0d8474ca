#!/usr/bin/env python3
"""Writes item lists of search runs and the output files they must produce.

  tests/fixtures/listing/<scenario>/items.json    options and the terms' items
  tests/fixtures/listing/<scenario>/search_result.csv
  tests/fixtures/listing/<scenario>/new_listing.txt
  tests/fixtures/listing/<scenario>/price_rule.txt

The expected files are built here, independently of the program: header lines
from the field tables in tests/fixtures/listing/*.tsv, rows from the item
lists, prices by scripts/generate_price_cases.py's reference arithmetic, cp932
by Python's own codec. Output is deterministic; rerun after any change and
commit the files. Standard library only.

Usage: python3 scripts/generate_listing_fixtures.py
"""

import csv
import io
import json
import urllib.parse
from pathlib import Path

from generate_price_cases import expected as reference_prices

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures" / "listing"

YAHOO_CONDITION = ["未使用", "未使用に近い", "目立った傷や汚れなし", "やや傷や汚れあり", "傷や汚れあり", "全体的に状態が悪い"]
AMAZON_CONDITION = ["New", "UsedLikeNew", "UsedVeryGood", "UsedGood", "UsedGood", "UsedAcceptable"]

OPTIONS = {
    "priceTable": [[1, 999, 1.15, 300], [1000, 4999, "1.3", 500], [5000, 100000, 1.2, "800"]],
    "defStopper": [[0, 110, 50], [1000, 105, 300], [5000, 102, 600]],
    "yahooComment": [
        "未使用品です。",
        "未使用に近い状態です。",
        "目立った傷や汚れはありません。",
        "やや傷や汚れがあります。",
        "傷や汚れがあります、写真をご確認ください🙏",
        "全体的に状態が悪いジャンク品です。",
    ],
}

EMPTY_ITEM = {
    "status": None, "yahooName": None, "yahooDesItem": None, "yahooUrl": "", "yahooPicUrl": None,
    "yahooSubPicUrl": [], "yahooCurPrice": None, "yahooDecPrice": None, "yahooPrice": None,
    "yahooPostage": None, "yahooBidEntry": None, "yahooRemainingTime": None, "yahooSender": None,
    "yahooAuctionId": None, "yahooCondition": -1, "yahooDaysToShip": None, "yahooSellerInfo": None,
    "amazonKeyword": None, "amazonName": None, "amazonUrl": None, "amazonPicUrl": None, "picRate": None,
    "remark": None,
}

REASONS = {
    7: "画像一致率が指定値を超えました。",
    19: "オークションIDが既に出品されています。",
    23: "Amazon商品情報が取得できませんでした。",
    24: "ヤフオク商品状態が取得できませんでした。",
}


def item(**fields):
    record = dict(EMPTY_ITEM)
    for key in fields:
        assert key in record, key
    record.update(fields)
    if record["status"] is not None:
        record["remark"] = REASONS[record["status"]]
    return record


def seller(name, profile, total, good):
    return {"yahooSellerName": name, "yahooProfile": profile, "yahooRatingSum": total, "yahooRatingGood": good}


def pictures(auction_id, count):
    return [f"https://auctions.c.yimg.jp/images.auctions.yahoo.co.jp/image/{auction_id}-{n}.jpg"
            for n in range(1, count + 1)]


def rich_items():
    return [
        item(yahooName="ポケモンカード 🎁 リザードン 初版", yahooDesItem='美品です、"初版"の\n旧裏面、スリーブ付き',
             yahooUrl="https://page.auctions.yahoo.co.jp/jp/auction/x100000001",
             yahooPicUrl="https://auctions.c.yimg.jp/images/x100000001-0.jpg",
             yahooSubPicUrl=pictures("x100000001", 5), yahooCurPrice=2980, yahooDecPrice=5000, yahooPrice=2980,
             yahooPostage="送料無料", yahooBidEntry=3, yahooRemainingTime="3日", yahooAuctionId="x100000001",
             yahooCondition=4, yahooDaysToShip=2,
             yahooSellerInfo=seller("toreka_shop", "迅速発送、丁寧梱包", 1520, 99.5),
             amazonKeyword="ポケモンカード 🎁 リザードン 初版", amazonName="ポケモンカードゲーム 拡張パック",
             amazonUrl="https://www.amazon.co.jp/dp/B000000001",
             amazonPicUrl="https://m.media-amazon.com/images/I/a1.jpg", picRate=87.456787109375),
        item(yahooName="ミニ四駆 シャーシ 10点セット", yahooDesItem="まとめて",
             yahooUrl="https://page.auctions.yahoo.co.jp/jp/auction/w200000002",
             yahooPicUrl="https://auctions.c.yimg.jp/images/w200000002-café.jpg",
             yahooSubPicUrl=pictures("w200000002", 9)[:2] + ["https://auctions.c.yimg.jp/images/é-😀.jpg"]
             + pictures("w200000002", 9)[3:],
             yahooCurPrice=None, yahooDecPrice=150000, yahooPrice=150000, yahooPostage="着払い 0円",
             yahooBidEntry=0, yahooRemainingTime="5時間", yahooAuctionId="w200000002", yahooCondition=0,
             yahooDaysToShip=4, yahooSellerInfo=seller("yonku", "", 0, 100.0),
             amazonKeyword="ミニ四駆 シャーシ 10点セット", picRate=12.5),
        item(status=7, yahooName="ガンプラ HG ザク", yahooDesItem="未組立",
             yahooUrl="https://page.auctions.yahoo.co.jp/jp/auction/k300000003",
             yahooPicUrl="https://auctions.c.yimg.jp/images/k300000003-0.jpg",
             yahooSubPicUrl=pictures("k300000003", 1), yahooCurPrice=800, yahooPrice=800, yahooPostage="送料 520円",
             yahooBidEntry=1, yahooRemainingTime="1日", yahooAuctionId="k300000003", yahooCondition=1,
             yahooDaysToShip=3, yahooSellerInfo=seller("zaku", "プラモ専門", 88, 97.75),
             amazonKeyword="ガンプラ HG ザク", amazonName="HG 1/144 ザクII",
             amazonUrl="https://www.amazon.co.jp/dp/B000000003",
             amazonPicUrl="https://m.media-amazon.com/images/I/a3.jpg", picRate=100.0),
        item(status=19, yahooName="トミカ 限定", yahooUrl="https://page.auctions.yahoo.co.jp/jp/auction/t400000004",
             yahooPicUrl="https://auctions.c.yimg.jp/images/t400000004-0.jpg", yahooCurPrice=1200,
             yahooPrice=1200, yahooPostage="送料無料", yahooBidEntry=0, yahooRemainingTime="2日",
             yahooAuctionId="t400000004", amazonKeyword="トミカ 限定"),
        item(status=24, yahooName="レゴ 部品 まとめ", yahooDesItem="詳細不明",
             yahooUrl="https://page.auctions.yahoo.co.jp/jp/auction/l500000005", yahooPostage="送料 1,200円",
             yahooRemainingTime="6日", yahooAuctionId="l500000005", amazonKeyword="レゴ 部品 まとめ"),
        item(yahooName="ベイブレード スタジアム", yahooDesItem="中古",
             yahooUrl="https://page.auctions.yahoo.co.jp/jp/auction/b600000006",
             yahooPicUrl="https://auctions.c.yimg.jp/images/b600000006-0.jpg", yahooBidEntry=0,
             yahooAuctionId="b600000006", yahooCondition=3, yahooSellerInfo=seller("bey", "", 5, 80.0),
             amazonKeyword="ベイブレード スタジアム", picRate=0.0),
        item(yahooName="ジャンク ラジコン", yahooDesItem="動作未確認",
             yahooUrl="https://page.auctions.yahoo.co.jp/jp/auction/r700000007",
             yahooPicUrl="https://auctions.c.yimg.jp/images/r700000007-0.jpg", yahooCurPrice=999,
             yahooPrice=999, yahooPostage="送料無料", yahooBidEntry=12, yahooRemainingTime="10分",
             yahooAuctionId="r700000007", yahooCondition=5, yahooDaysToShip=7,
             yahooSellerInfo=seller("rc", "土日発送", 3, 66.66666666666667), amazonKeyword="ジャンク ラジコン",
             picRate=33.3),
    ]


def batch_items(term, count):
    items = []
    for n in range(1, count + 1):
        auction_id = f"b{term}{n:08d}"
        price = 300 * n + 7 * term
        status = {0: None, 1: None, 2: 7, 3: None, 4: 23}[n % 5] if n % 11 else 19
        fields = dict(yahooName=f"商品{term}-{n}", yahooDesItem=f"説明{n}",
                      yahooUrl=f"https://page.auctions.yahoo.co.jp/jp/auction/{auction_id}",
                      yahooPicUrl=f"https://auctions.c.yimg.jp/images/{auction_id}.jpg",
                      yahooSubPicUrl=pictures(auction_id, n % 10), yahooCurPrice=price, yahooPrice=price,
                      yahooPostage="送料無料", yahooBidEntry=n % 3, yahooRemainingTime=f"{n % 7 + 1}日",
                      yahooAuctionId=auction_id, yahooCondition=n % 6, yahooDaysToShip=n % 4 + 1,
                      yahooSellerInfo=seller(f"seller{n % 4}", "", 100 + n, 90.0 + n / 8),
                      amazonKeyword=f"商品{term}-{n}")
        if status is not None:
            fields["status"] = status
        if status in (None, 7):
            fields.update(amazonName=f"候補{n}", amazonUrl=f"https://www.amazon.co.jp/dp/B{n:09d}",
                          amazonPicUrl=f"https://m.media-amazon.com/images/I/{n}.jpg", picRate=n * 3.25)
        items.append(item(**fields))
    return items


SCENARIOS = {
    "rich": {"batchSize": 10, "startDateTime": "2024/05/06 07:08:09", "terms": [rich_items()]},
    "batch": {"batchSize": 10, "startDateTime": "2024/11/30 23:59:01",
              "terms": [batch_items(1, 25), batch_items(2, 8)]},
}


def table_rows(name):
    lines = (FIXTURES / name).read_text(encoding="utf-8").splitlines()
    return [line.split("\t") for line in lines if not line.startswith("#")]


def template_headers():
    fields = table_rows("new_listing_fields.tsv")
    first = [""] * len(fields)
    for column, text in table_rows("new_listing_title11.tsv"):
        first[int(column) - 1] = text
    return [first, [f[2] for f in fields], [f[1] for f in fields]], [f[1] for f in fields]


def real_text(value):
    text = repr(float(value))
    assert "e" not in text
    return text


def text_or_empty(value):
    return "" if value is None else str(value)


def search_result_row(record):
    subs = record["yahooSubPicUrl"][:8] + [None] * max(0, 8 - len(record["yahooSubPicUrl"]))
    condition = record["yahooCondition"]
    s = record["yahooSellerInfo"]
    fields = [record["status"], record["yahooName"], record["yahooDesItem"], record["yahooUrl"],
              record["yahooPicUrl"], *subs, record["yahooCurPrice"], record["yahooDecPrice"], record["yahooPrice"],
              record["yahooPostage"], record["yahooBidEntry"], record["yahooRemainingTime"], record["yahooSender"],
              record["yahooAuctionId"], None if condition == -1 else YAHOO_CONDITION[condition],
              record["yahooDaysToShip"], s and s["yahooSellerName"], s and s["yahooProfile"],
              s and s["yahooRatingSum"], s and real_text(s["yahooRatingGood"]), record["amazonKeyword"],
              record["amazonName"], record["amazonUrl"], record["amazonPicUrl"],
              None if record["picRate"] is None else real_text(record["picRate"]), record["remark"]]
    assert len(fields) == 33
    return [text_or_empty(f) for f in fields]


def fits_cp932(character):
    try:
        character.encode("cp932")
        return True
    except UnicodeEncodeError:
        return False


def filtered(text):
    return "".join(c for c in text if fits_cp932(c))


def safe_address(text):
    return "".join(c if fits_cp932(c) else urllib.parse.quote(c, safe="") for c in text)


def cells(rows):
    return [[("s", c) if isinstance(c, str) else ("f" if isinstance(c, float) else "i", c) for c in row]
            for row in rows]


def listing_rows(record, keys):
    prices = reference_prices(record["yahooPrice"], cells(OPTIONS["priceTable"]), cells(OPTIONS["defStopper"]))
    putup, floor, ceiling = prices[:3]
    sku = "ANY_" + record["yahooAuctionId"]
    keyword = filtered(record["amazonKeyword"] or "")
    condition = record["yahooCondition"]
    values = {
        "feed_product_type": "Hobbies", "item_sku": sku, "brand_name": "ノーブランド品", "item_name": keyword,
        "manufacturer": "ノーブランド品", "recommended_browse_nodes": "13299551", "is_adult_product": "FALSE",
        "quantity": "1", "standard_price": str(putup), "main_image_url": safe_address(record["yahooPicUrl"] or ""),
        "update_delete": "Update", "part_number": "1", "product_description": keyword, "generic_keywords": keyword,
        "fulfillment_latency": text_or_empty(record["yahooDaysToShip"]), "condition_type": AMAZON_CONDITION[condition],
        "condition_note": filtered(OPTIONS["yahooComment"][condition]), "standard_price_points_percent": "1",
    }
    for n, address in enumerate(record["yahooSubPicUrl"][:8], start=1):
        values[f"other_image_url{n}"] = safe_address(address)
    assert set(values) <= set(keys)
    listing = "".join(values.get(key, "") + "\t" for key in keys) + "\r\n"
    price_rule = "".join(v + "\t" for v in [sku, str(floor), str(ceiling), "JP", "JPY", "CARTBOX", "START"]) + "\r\n"
    return listing, price_rule


def write_scenario(name, scenario):
    headers, keys = template_headers()
    result = io.StringIO(newline="")
    writer = csv.writer(result, lineterminator="\r\n")
    writer.writerow((FIXTURES / "search_result_headers.txt").read_text(encoding="utf-8").splitlines())
    listing = "".join("\t".join(line) + "\r\n" for line in headers)
    price_rule = "".join("\t".join(row[1:]) + "\r\n" for row in table_rows("price_rule_headers.tsv"))
    for items in scenario["terms"]:
        for record in items:
            writer.writerow(search_result_row(record))
            if record["status"] is None:
                listing_row, price_row = listing_rows(record, keys)
                listing += listing_row
                price_rule += price_row
    folder = FIXTURES / name
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "items.json").write_text(
        json.dumps({**scenario, "options": OPTIONS}, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    (folder / "search_result.csv").write_bytes(b"\xef\xbb\xbf" + result.getvalue().encode("utf-8"))
    (folder / "new_listing.txt").write_bytes(listing.encode("cp932"))
    (folder / "price_rule.txt").write_bytes(price_rule.encode("utf-8"))


def main():
    for name, scenario in SCENARIOS.items():
        write_scenario(name, scenario)


if __name__ == "__main__":
    main()
