#!/usr/bin/env python3
"""Writes random price cases with the prices an independent implementation gives.

  tests/fixtures/listing/price_cases.tsv

Each case is an auction price, a selling-price table and a deficit stopper,
with the selling, floor and ceiling prices for the search tool and the floor
price under the inventory tool's rule. Python floats are IEEE doubles and
int() truncates toward zero, so this is the reference arithmetic. Output is
deterministic; rerun after any change of the rules and commit the file.
Standard library only.

Line format (tab-separated):
  price    auction price, or "-" when absent
  table    rows joined by ";", cells by ","
  stopper  rows joined by ";", cells by ","
  expected selling, floor, ceiling (search tool), floor (inventory tool)
A cell is "i:" + an integer, "f:" + a real (repr), or "s:" + a numeric text.

Usage: python3 scripts/generate_price_cases.py
"""

import random
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CASES_FILE = ROOT / "tests" / "fixtures" / "listing" / "price_cases.tsv"

SEED = 20240612
CASES = 1500


def integer_value(cell):
    kind, value = cell
    return int(value)


def real_value(cell):
    kind, value = cell
    return float(value)


def selling_price(price, table):
    for row in table:
        if integer_value(row[0]) <= price <= integer_value(row[1]):
            return int(price * real_value(row[2])) + integer_value(row[3])
    return 0


def search_floor(price, stopper):
    floor = 0
    for start, percent, shipping in stopper:
        if integer_value(start) > price:
            break
        floor = int(price * (integer_value(percent) / 100)) + integer_value(shipping)
    return floor


def inventory_floor(price, stopper):
    ratio, kept_shipping = 0, 0
    for start, percent, shipping in stopper:
        if integer_value(start) > price:
            break
        ratio = integer_value(percent) / 100
        kept_shipping = integer_value(shipping)
    if ratio > 0:
        return int(price * ratio) + kept_shipping
    return price + kept_shipping


def expected(price, table, stopper):
    if price is None:
        return (0, 0, 0, 0)
    putup = selling_price(price, table)
    return (putup, search_floor(price, stopper), int(putup * 1.2), inventory_floor(price, stopper))


def integer_cell(rng, value):
    form = rng.random()
    if form < 0.55:
        return ("i", value)
    if form < 0.75:
        return ("s", str(value))
    if form < 0.85:
        return ("s", " " + str(value) + " ")
    if form < 0.92 and value >= 0:
        return ("s", "+" + str(value))
    if form < 0.96 and value >= 0:
        # Full-width digits, as a text typed with a Japanese input method.
        return ("s", "".join(chr(ord("０") + int(d)) for d in str(value)))
    return ("f", float(value) + rng.choice([0.0, 0.25, 0.5, 0.75]))


def real_cell(rng):
    digits = rng.choice([1, 2, 2, 3, 4])
    value = round(rng.uniform(0.3, 3.0), digits)
    text = repr(value)
    form = rng.random()
    if form < 0.4:
        return ("f", value)
    if form < 0.8:
        return ("s", text)
    if form < 0.9:
        return ("s", " " + text)
    return ("i", rng.randint(1, 3))


def random_price(rng):
    scale = rng.choice([100, 1000, 10000, 100000, 1000000])
    return rng.randint(0, scale)


def random_table(rng, price):
    rows = []
    for _ in range(rng.randint(0, 5)):
        if rng.random() < 0.5:
            lower = rng.randint(0, max(price, 1))
            upper = lower + rng.randint(0, max(price, 10))
        else:
            lower = rng.randint(0, 2 * max(price, 10))
            upper = rng.randint(0, 2 * max(price, 10))
        rows.append([integer_cell(rng, lower), integer_cell(rng, upper), real_cell(rng),
                     integer_cell(rng, rng.choice([0, 0, rng.randint(0, 2000), -rng.randint(0, 200)]))])
    return rows


def random_stopper(rng, price):
    rows = []
    for _ in range(rng.randint(0, 8)):
        start = rng.choice([0, rng.randint(0, max(price, 1)), rng.randint(0, 2 * max(price, 10))])
        percent = rng.choice([0, rng.randint(1, 100), rng.randint(100, 150)])
        shipping = rng.choice([0, rng.randint(0, 1500)])
        rows.append([integer_cell(rng, start), integer_cell(rng, percent), integer_cell(rng, shipping)])
    if rng.random() < 0.5:
        rows.sort(key=lambda row: integer_value(row[0]))
    return rows


def cell_text(cell):
    kind, value = cell
    return kind + ":" + (repr(value) if kind == "f" else str(value))


def rows_text(rows):
    return ";".join(",".join(cell_text(cell) for cell in row) for row in rows)


def main():
    rng = random.Random(SEED)
    lines = []
    for _ in range(CASES):
        price = None if rng.random() < 0.02 else random_price(rng)
        table = random_table(rng, price or 0)
        stopper = random_stopper(rng, price or 0)
        results = expected(price, table, stopper)
        lines.append("\t".join(["-" if price is None else str(price), rows_text(table), rows_text(stopper),
                                " ".join(str(r) for r in results[:3]), str(results[3])]))
    CASES_FILE.parent.mkdir(parents=True, exist_ok=True)
    CASES_FILE.write_text("".join(line + "\n" for line in lines), encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main()
