#!/usr/bin/env python3
"""Prints what python-docx reads of each .docx given, as one JSON document."""
import json
import sys

import docx


def table_summary(table):
    rows, cols = len(table.rows), len(table.columns)
    cells = [[table.cell(r, c).text for c in range(cols)] for r in range(rows)]
    merged_above = [[r, c] for r in range(1, rows) for c in range(cols)
                    if table.cell(r, c)._tc is table.cell(r - 1, c)._tc]
    style = table.style.name if table.style is not None else None
    return {"style": style, "rows": rows, "cols": cols, "cells": cells, "merged_above": merged_above}


def summary(path):
    document = docx.Document(path)
    section = document.sections[0]
    styles = {}
    for style in document.styles:
        if style.name in ("Normal", "Large Paragraph", "Custom Title", "Picture Name"):
            styles[style.name] = {
                "base": style.base_style.name if style.base_style is not None else None,
                "font": style.font.name,
                "size": style.font.size.pt if style.font.size is not None else None,
            }
    return {
        "paragraphs": [[p.style.name, p.text] for p in document.paragraphs],
        "tables": [table_summary(t) for t in document.tables],
        "header_tables": [table_summary(t) for t in section.header.tables],
        "header_paragraphs": len(section.header.paragraphs),
        "pictures": [[s.width, s.height] for s in document.inline_shapes],
        "styles": styles,
        "page": [section.page_width.mm, section.page_height.mm, section.top_margin.cm,
                 section.bottom_margin.cm, section.left_margin.cm, section.right_margin.cm],
    }


json.dump({path: summary(path) for path in sys.argv[1:]}, sys.stdout, ensure_ascii=False)
