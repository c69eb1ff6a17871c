"""Reads a plan's chart (its SVG file, or its page's SVG and data) with real parsers, Python's
XML parser and its JSON reader, and prints what it found, one fact a line, fields separated by
tabs, for the unit tests to check:

  panel  PANEL BAND LEFT TOP WIDTH HEIGHT    each band's plane and slice panel
  group  PANEL BAND KEY PATHS                each spur's group (data-family) on a panel
  zone   PANEL BAND INDEX X WIDTH            each zone's strip on a plane
  edge   INDEX TEXT                          each zone's edge label
  label  PANEL BAND KEY TEXT                 each spur's name on a panel
  legend BAND KEY TEXT                       each legend entry
  line   BAND X                              the slice's line on a plane
  text   CLASS TEXT                          the title, the slice's headings and notes
  data   ...                                 from the page's data: the title of the page, and
                                             each band's spurs with their regions' count

A file that either parser refuses ends the script with status 1 and the parser's message.
Usage: plan_chart_facts.py FILE
"""

import html.parser
import json
import sys
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"


def text_of(element):
    return "".join(element.itertext())


def facts_of_svg(root):
    for panel in root.iter(SVG + "g"):
        if panel.get("class") != "panel":
            continue
        kind, band = panel.get("data-panel"), panel.get("data-band")
        frame = next(r for r in panel.iter(SVG + "rect") if r.get("class") == "frame")
        print("panel", kind, band, *(frame.get(a) for a in ("x", "y", "width", "height")),
              sep="\t")
        for group in panel.iter(SVG + "g"):
            if group.get("data-family") is not None:
                paths = sum(path.get("d").count("M") for path in group.iter(SVG + "path"))
                print("group", kind, group.get("data-band"), group.get("data-family"), paths,
                      sep="\t")
        for rect in panel.iter(SVG + "rect"):
            if rect.get("class") == "zone":
                print("zone", kind, band, rect.get("data-zone"), rect.get("x"),
                      rect.get("width"), sep="\t")
        for label in panel.iter(SVG + "text"):
            if label.get("data-label") is not None:
                print("label", kind, label.get("data-band"), label.get("data-label"),
                      text_of(label), sep="\t")
        for line in panel.iter(SVG + "line"):
            if line.get("class") == "slice-line":
                print("line", band, line.get("x1"), sep="\t")
        for text in panel.iter(SVG + "text"):
            if text.get("class") in ("slice-heading", "slice-note"):
                print("text", text.get("class"), text_of(text), sep="\t")
    for text in root.iter(SVG + "text"):
        if text.get("class") == "title":
            print("text", "title", text_of(text), sep="\t")
        if text.get("data-zone") is not None:
            print("edge", text.get("data-zone"), text_of(text), sep="\t")
    for entry in root.iter(SVG + "g"):
        if entry.get("class") == "legend-entry":
            print("legend", entry.get("data-band"), entry.get("data-legend"), text_of(entry),
                  sep="\t")


class PageReader(html.parser.HTMLParser):
    """The page's title and the text of its data script, as a browser's tokenizer reads them."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.inside = None
        self.title = ""
        self.data = ""

    def handle_starttag(self, tag, attributes):
        if tag == "title" and not self.title:
            self.inside = "title"
        elif tag == "script" and ("id", "plan-data") in attributes:
            self.inside = "data"

    def handle_endtag(self, tag):
        if self.inside == "title":
            self.title = self.title or "\u2205"  # ends the head's title, the only one read
        self.inside = None

    def handle_data(self, text):
        if self.inside == "title":
            self.title += text
        elif self.inside == "data":
            self.data += text


def main():
    with open(sys.argv[1], "rb") as file:
        content = file.read()
    try:
        text = content.decode("utf-8")
        root = None
        if sys.argv[1].endswith(".html"):
            reader = PageReader()
            reader.feed(text)
            data = json.loads(reader.data)
            print("data", "title", reader.title, sep="\t")
            for band in data["bands"]:
                for spur in band["spurs"]:
                    print("data", "spur", band["name"], spur["key"], spur["label"],
                          len(spur["regions"]), sep="\t")
            start = text.index("<svg ")
            root = ElementTree.fromstring(text[start:text.index("</svg>", start) + len("</svg>")])
        else:
            root = ElementTree.fromstring(content)
        facts_of_svg(root)
    except (ValueError, ElementTree.ParseError) as error:
        print("refused:", error, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
