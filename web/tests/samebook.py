#!/usr/bin/python3
"""Compares the cell values of two workbooks of the export, sheet by sheet:
tavix-cli's (its run folder named FOLDER) and the page's (its folder /tavix/).
The methods sheet's date and export options are left aside.

    samebook.py CLI.xlsx PAGE.xlsx FOLDER      exit 0 when equal, else 1 and the first difference
"""
import sys

import openpyxl


def rows(book, sheet, folder):
    out = []
    for row in book[sheet].iter_rows(values_only=True):
        if sheet == "methods" and (row[0] == "date" or row[1] == "export"):
            continue
        cells = [v.replace(folder, "/tavix/") if isinstance(v, str) else v for v in row]
        while cells and cells[-1] is None:  # an empty last cell is no cell
            cells.pop()
        out.append(tuple(cells))
    return out


def main():
    cli = openpyxl.load_workbook(sys.argv[1], read_only=True)
    page = openpyxl.load_workbook(sys.argv[2], read_only=True)
    if cli.sheetnames != page.sheetnames:
        print(f"sheets {page.sheetnames}, expected {cli.sheetnames}")
        return 1
    for sheet in cli.sheetnames:
        a, b = rows(cli, sheet, sys.argv[3]), rows(page, sheet, sys.argv[3])
        for i, (x, y) in enumerate(zip(a, b)):
            if x != y:
                print(f"{sheet} row {i + 1}: {y}, expected {x}")
                return 1
        if len(a) != len(b):
            print(f"{sheet}: {len(b)} rows, expected {len(a)}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
