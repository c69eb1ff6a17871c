#!/usr/bin/python3
"""Checks spurchart's --json against its table: usage: json_matches_table.py TABLE JSON FILE.

The JSON must parse strictly (no NaN, no duplicate keys) and hold the results file's name and one
object per line of the table, in its order, whose keys are the table's column names and whose
values are its cells: a number where the cell holds one, equal to it, and null where it is empty.
Prints the first difference and exits 1; exits 0 when they agree.
"""
import json
import sys


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


def no_duplicates(pairs):
    keys = [key for key, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError("a key twice in " + repr(keys))
    return dict(pairs)


def main():
    table_path, json_path, file_name = sys.argv[1:4]
    with open(table_path, encoding="utf-8") as table:
        lines = table.read().split("\n")
    assert lines[-1] == "", "the table ends without a line end"
    header, rows = lines[0].split("\t"), [line.split("\t") for line in lines[1:-1]]
    with open(json_path, "rb") as data:
        parsed = json.loads(data.read().decode("utf-8"), parse_constant=refuse_constant,
                            object_pairs_hook=no_duplicates)
    problems = []
    if parsed.get("file") != file_name:
        problems.append("file: " + repr(parsed.get("file")))
    families = parsed.get("families")
    if len(families) != len(rows):
        problems.append("%d families, %d table lines" % (len(families), len(rows)))
    for number, (family, row) in enumerate(zip(families, rows), 1):
        if list(family) != header:
            problems.append("family %d: keys %r" % (number, list(family)))
            continue
        for column, cell in zip(header, row):
            value = family[column]
            if cell == "" and value is None:
                continue
            if cell == "" or isinstance(value, bool) or not isinstance(value, (int, float)) \
                    or float(cell) != value:
                problems.append("family %d, %s: %r for the cell %r" % (number, column, value, cell))
    for problem in problems[:5]:
        print(problem)
    sys.exit(1 if problems else 0)


main()
