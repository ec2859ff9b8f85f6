#!/usr/bin/env python3
"""Builds the shipped master templates in resources/Templates from the data in scripts/templates.

Run from anywhere:  python3 scripts/make-templates.py [--data DIR] [--out DIR]
It writes general.xml, the nine section files and documents.xml, and stops with a message when the
data break a rule the program relies on (names, flags, forbidden characters) or one that keeps the
library useful: every component says what it is and what to look at, every finding says what to do,
no narrative runs long, and no two narratives say (nearly) the same thing.

Section data format (scripts/templates/<file>.txt), one item per line:

    # comment                         ignored (only at the start of a line)
    [Category]                        a category; its tag and its name
    > Component name | required       a component; "| required" marks it required
    system: text                      the component's system text (before its first narrative)
    hint: text                        the component's hint (before its first narrative)
    - Narrative name | chk | bold     a narrative; flags: chk, bold, style=N, hint: text, rec: ..., sev: ...
    text lines                        the narrative text; consecutive lines are joined by a blank. The
                                      client reads it: a "hint:" in it is refused (give the flag).

A blank line ends a narrative's text.

Every observation names its suggested recommendation with "rec:", four fields separated by ";":
what to do, priority, cost class and location (trailing fields may be left out, a field may be
empty). Each field is a short code of the item lists the section editor offers (see RECOMMEND_CODES,
PRIORITY_CODES and COST_CODES below, in the order of the lists in src/store/vocabularies.cpp) or, for
the location, an entry of the program's location list in any letter case.
"rec: -" says that no recommendation is typical for the finding; the inspector chooses one.

Every observation also names its severity with "sev:", one of SEVERITIES: safety (a hazard), major (a
costly defect or one that stops a system from doing its job), repair (a defect to correct) or
maintenance (upkeep, items to monitor, minor or cosmetic flaws and improvements). "sev: -" says the
finding is no defect at all; keep it rare. A safety finding is printed bold: a bold observation has
"sev: safety" and the other way round, and one with "rec: safety" is both.
"""

import argparse
import functools
import itertools
import pathlib
import re
import sys
from xml.sax.saxutils import escape, quoteattr

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "scripts" / "templates"
OUT = ROOT / "resources" / "Templates"

# Longest narrative text; a longer one reads as an essay in the report and belongs in two findings.
MAX_NARRATIVE_LENGTH = 600
# Two narratives whose word pairs overlap this much (Jaccard index) say the same thing twice.
SIMILARITY_LIMIT = 0.8

DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>\n'

# File name and the section title that the report prints, in navigation order.
SECTIONS = [
    ("roofing", "Roofing"),
    ("exterior", "Exterior"),
    ("structure", "Structure"),
    ("electrical", "Electrical"),
    ("heating", "Heating"),
    ("cooling", "Cooling / Heat Pumps"),
    ("insulation", "Insulation / Ventilation"),
    ("plumbing", "Plumbing"),
    ("interior", "Interior"),
]
CATEGORIES = ["General", "Description", "Limitations", "Observations"]

# Attributes that a new narrative of these categories starts with, in the editor's order.
EXTRA_ATTRIBUTES = {
    "Limitations": ["photo", "caption"],
    "Observations": ["advise", "location", "priority", "cost", "photo", "caption"],
}

# The section editor's suggestions for the recommendation fields are the program's own lists; the data
# name an entry by a short code, given here in the order of the program's list.
VOCABULARIES = ROOT / "src" / "store" / "vocabularies.cpp"
RECOMMEND_CODES = ["improve", "install", "repair", "major", "safety", "monitor", "evaluate"]
PRIORITY_CODES = ["now", "3mo", "6mo", "1yr", "2yr", "3yr", "5yr", "unpredictable", "optional", "ongoing", "ifneeded"]
COST_CODES = ["<100", "<500", "<1000", ">1000", "depends", "contractor"]
# A finding's severity, most serious first; the summary counts them in this order.
SEVERITIES = ["safety", "major", "repair", "maintenance"]


def program_list(function):
    """The entries of the QStringList that vocabularies.cpp returns from function()."""
    source = VOCABULARIES.read_text(encoding="utf-8")
    match = re.search(rf"QStringList& {function}\(\) \{{\s*static const QStringList list\{{(.*?)\}};", source, re.S)
    if not match:
        raise DataError(f"{VOCABULARIES.name}: no list {function}()")
    return [re.sub(r"\\(.)", r"\1", item) for item in re.findall(r'"((?:[^"\\]|\\.)*)"', match.group(1))]


def coded_list(function, codes):
    items = program_list(function)
    if len(items) != len(codes):
        raise DataError(f"{function}() has {len(items)} entries, the script knows {len(codes)} codes")
    return dict(zip(codes, items))


RECOMMENDATION_FIELDS = ["advise", "priority", "cost", "location"]

PEOPLE_PRESENT = [
    "Home Owner",
    "Owners Spouse",
    "Owners Children",
    "Seller Agent",
    "Buyer Agent",
    "Purchaser",
    "Purchaser Spouse",
    "Purchaser Children",
    "Neighbour / Friends",
    "Nobody",
]


class DataError(Exception):
    pass


def text_ok(where, text):
    if "<" in text or ">" in text:
        raise DataError(f"{where}: text holds '<' or '>': {text!r}")
    return text


# A hint in a narrative's text would be printed in the client's report.
HINT_IN_TEXT = re.compile(r"\bhint\s*:", re.IGNORECASE)


def narrative_text_ok(where, text):
    if HINT_IN_TEXT.search(text):
        raise DataError(f"{where}: a hint in the narrative's text reaches the client; give it as '| hint: ...'")
    return text_ok(where, text)


def attr(name, value):
    return f"{name}={quoteattr(value)}"


# ---------------------------------------------------------------------------------------------
# Section data


def parse_section(path):
    """Returns [(category, [component])], component = dict(name, required, system, hint, narratives)."""
    categories = []
    component = None
    narrative = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        where = f"{path.name}:{number}"
        line = raw.strip()
        if raw.startswith("#"):
            continue
        if not line:
            narrative = None
            continue
        if line.startswith("[") and line.endswith("]"):
            categories.append((line[1:-1], []))
            component = narrative = None
        elif line.startswith("> "):
            if not categories:
                raise DataError(f"{where}: component outside a category")
            parts = [p.strip() for p in line[2:].split("|")]
            flags = set(parts[1:])
            if flags - {"required"}:
                raise DataError(f"{where}: unknown component flag {flags - {'required'}}")
            component = dict(
                name=text_ok(where, parts[0]),
                required="required" in flags,
                system="",
                hint="",
                narratives=[],
            )
            categories[-1][1].append(component)
            narrative = None
        elif line.startswith("- "):
            if component is None:
                raise DataError(f"{where}: narrative outside a component")
            narrative = parse_narrative_header(where, line[2:])
            component["narratives"].append(narrative)
        elif narrative is None and component is not None and line.startswith(("system:", "hint:")):
            key, _, value = line.partition(":")
            component[key] = text_ok(where, value.strip())
        elif narrative is not None:
            narrative["text"] = (narrative["text"] + " " + narrative_text_ok(where, line)).strip()
        else:
            raise DataError(f"{where}: unexpected line {line!r}")
    return categories


def parse_narrative_header(where, header):
    parts = [p.strip() for p in header.split("|")]
    # sev: None when the flag is missing, "" for "sev: -".
    narrative = dict(name=text_ok(where, parts[0]), style=0, chk=False, hint="", text="", rec=None, sev=None)
    for flag in parts[1:]:
        if flag == "chk":
            narrative["chk"] = True
        elif flag == "bold":
            narrative["style"] |= 1
        elif flag.startswith("style="):
            narrative["style"] = int(flag[6:])
        elif flag.startswith("hint:"):
            narrative["hint"] = text_ok(where, flag[5:].strip())
        elif flag.startswith("rec:"):
            narrative["rec"] = parse_recommendation(where, flag[4:].strip())
        elif flag.startswith("sev:"):
            narrative["sev"] = parse_severity(where, flag[4:].strip())
        else:
            raise DataError(f"{where}: unknown narrative flag {flag!r}")
    if not 0 <= narrative["style"] <= 7:
        raise DataError(f"{where}: style out of range")
    return narrative


@functools.cache
def recommendation_items():
    """Code to entry for each recommendation field; a location is named by its entry in any case."""
    return [
        coded_list("recommendations", RECOMMEND_CODES),
        coded_list("priorities", PRIORITY_CODES),
        coded_list("costClasses", COST_CODES),
        {item.strip().lower(): item for item in program_list("locations")},
    ]


def parse_recommendation(where, value):
    """Returns the recommendation fields by attribute name; "-" gives all of them empty."""
    if value == "-":
        return dict.fromkeys(RECOMMENDATION_FIELDS, "")
    fields = [f.strip() for f in value.split(";")]
    if len(fields) > len(RECOMMENDATION_FIELDS):
        raise DataError(f"{where}: rec has more than {len(RECOMMENDATION_FIELDS)} fields")
    fields += [""] * (len(RECOMMENDATION_FIELDS) - len(fields))
    rec = {}
    for name, code, items in zip(RECOMMENDATION_FIELDS, fields, recommendation_items()):
        if code and code.lower() not in items:
            raise DataError(f"{where}: unknown {name} {code!r}")
        rec[name] = items[code.lower()] if code else ""
    if not rec["advise"]:
        raise DataError(f"{where}: rec names no recommendation; write 'rec: -' when none is typical")
    return rec


def parse_severity(where, value):
    if value == "-":
        return ""
    if value not in SEVERITIES:
        raise DataError(f"{where}: unknown severity {value!r}; give one of {', '.join(SEVERITIES)} or '-'")
    return value


def check_section(file, categories):
    names = [c for c, _ in categories]
    if names != CATEGORIES:
        raise DataError(f"{file}: categories {names}, expected {CATEGORIES}")
    for category, components in categories:
        for component in components:
            where = f"{file}: {category}/{component['name']}"
            if not component["narratives"]:
                raise DataError(f"{where} has no narratives")
            for key in ("system", "hint"):
                if not component[key]:
                    raise DataError(f"{where} has no {key}")
            ticked = sum(n["chk"] for n in component["narratives"])
            for n in component["narratives"]:
                if not n["text"]:
                    raise DataError(f"{where}/{n['name']} has no text")
                if len(n["text"]) > MAX_NARRATIVE_LENGTH:
                    raise DataError(f"{where}/{n['name']} is longer than {MAX_NARRATIVE_LENGTH} characters")
                if category == "Observations" and n["rec"] is None:
                    raise DataError(f"{where}/{n['name']} has no rec")
                if category != "Observations" and n["rec"] is not None:
                    raise DataError(f"{where}/{n['name']}: only observations carry a rec")
                if n["rec"] and n["rec"]["advise"] == "Safety Issue" and not n["style"] & 1:
                    raise DataError(f"{where}/{n['name']}: a safety finding is bold")
                if category == "Observations" and n["sev"] is None:
                    raise DataError(f"{where}/{n['name']} has no sev")
                if category != "Observations" and n["sev"] is not None:
                    raise DataError(f"{where}/{n['name']}: only observations carry a sev")
                if n["sev"] is not None:
                    check_severity(f"{where}/{n['name']}", n)
            if category == "General" and ticked != len(component["narratives"]):
                raise DataError(f"{file}: every General narrative is ticked")
            if category == "Description" and ticked > 1:
                raise DataError(f"{file}: {component['name']} ticks more than one choice")
            if category == "Observations" and ticked:
                raise DataError(f"{file}: observations start unticked")


def check_severity(where, narrative):
    """Bold print, a safety recommendation and the safety severity mark the same findings."""
    safety = narrative["sev"] == "safety"
    if narrative["rec"]["advise"] == "Safety Issue" and not safety:
        raise DataError(f"{where}: a finding with 'rec: safety' has 'sev: safety'")
    if narrative["style"] & 1 and not safety:
        raise DataError(f"{where}: a bold finding is a safety finding; give it 'sev: safety'")
    if safety and not narrative["style"] & 1:
        raise DataError(f"{where}: a safety finding is bold")


def section_xml(title, categories):
    lines = [DECLARATION.rstrip("\n"), f"<Section {attr('name', title)} {attr('reportno', '')}>"]
    for category, components in categories:
        lines.append(f"\t<{category} {attr('name', category)}>")
        for c in components:
            attrs = [attr("name", c["name"]), attr("system", c["system"])]
            attrs.append(attr("required", "yes" if c["required"] else "no"))
            if c["hint"]:
                attrs.append(attr("hint", c["hint"]))
            lines.append(f"\t\t<Component {' '.join(attrs)}>")
            for n in c["narratives"]:
                attrs = [attr("name", n["name"]), attr("style", str(n["style"]))]
                attrs.append(attr("chk", "yes" if n["chk"] else "no"))
                if n["hint"]:
                    attrs.append(attr("hint", n["hint"]))
                rec = n["rec"] or {}
                extras = EXTRA_ATTRIBUTES.get(category, [])
                # The severity follows the recommendation, ahead of the photo; none is written when the
                # finding has no typical severity.
                split = extras.index("photo") if "photo" in extras else len(extras)
                attrs += [attr(a, rec.get(a, "")) for a in extras[:split]]
                if n["sev"]:
                    attrs.append(attr("severity", n["sev"]))
                attrs += [attr(a, rec.get(a, "")) for a in extras[split:]]
                if category == "Observations":
                    attrs.append(attr("addsum", "no"))
                lines.append(f"\t\t\t<Narrative {' '.join(attrs)}>{escape(n['text'])}</Narrative>")
            lines.append("\t\t</Component>")
        lines.append(f"\t</{category}>")
    lines.append("</Section>")
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------
# General document


def element(tag, depth, children=None, text=""):
    indent = "\t" * depth
    if children is None:
        return [f"{indent}<{tag}>{escape(text)}</{tag}>" if text else f"{indent}<{tag} />"]
    lines = [f"{indent}<{tag}>"]
    for child in children:
        lines += child(depth + 1)
    lines.append(f"{indent}</{tag}>")
    return lines


def leaf(tag, text=""):
    return lambda depth: element(tag, depth, text=text)


def group(tag, *children):
    return lambda depth: element(tag, depth, list(children))


def address():
    return group("Address", *[leaf(t) for t in ["Addr1", "Addr2", "City", "State", "Zip", "Country"]])


def client(tag):
    return group(tag, leaf("Salutation"), leaf("Firstname"), leaf("Lastname"))


def people_present(depth):
    indent = "\t" * (depth + 1)
    lines = ["\t" * depth + "<People_Present>"]
    lines += [f"{indent}<Person {attr('name', name)} />" for name in PEOPLE_PRESENT]
    lines.append("\t" * depth + "</People_Present>")
    return lines


def general_xml():
    site_items = ["Occupied", "HouseSize", "YearBuilt", "MLS", "Construction", "Furnished", "Style"]
    site_items += ["Stories", "Foundation", "Orientation", "Climate", "LastRainSnow", "Temperature"]
    site_items += ["Humidity", "SoilConditions", "Celcius", "Fahrenheit", "StartTime", "EndTime"]
    site_items += ["Photo", "Comments"]
    root = group(
        "Inspection",
        leaf("Completed", "No"),
        leaf("ReportNo"),
        leaf("Inspection_Date"),
        leaf("Inspection_Time"),
        group(
            "Client_Information",
            client("Client1"),
            client("Client2"),
            leaf("Phone"),
            leaf("Moblile"),
            leaf("EmailAddress"),
            address(),
            leaf("Seller_Agent"),
            leaf("Buyer_Agent"),
            leaf("Referred_By"),
            leaf("Booked_By"),
        ),
        group(
            "InspectorInfo",
            *[
                leaf(t)
                for t in [
                    "InspectorName",
                    "InspectionFee",
                    "InspectionTaxes",
                    "PaymentMethod",
                    "PaymentStatus",
                    "PaymentNote",
                    "InspectorNote",
                ]
            ],
        ),
        group("Site_Information", address(), people_present, *[leaf(t) for t in site_items]),
        group("Summary", leaf("Comments"), leaf("OverallRating")),
    )
    return DECLARATION + "\n".join(root(0)) + "\n"


# ---------------------------------------------------------------------------------------------
# Documents list

# Freely available publications of public agencies: title, topic, publisher, web address.
DOCUMENTS = [
    ("A Citizen's Guide to Radon", "Radon", "U.S. Environmental Protection Agency", "https://www.epa.gov/radon"),
    ("Radon in the Home", "Radon", "Health Canada", "https://www.canada.ca/en/health-canada.html"),
    (
        "Protect Your Family From Lead in Your Home",
        "Lead-based paint",
        "U.S. Environmental Protection Agency",
        "https://www.epa.gov/lead",
    ),
    (
        "Carbon Monoxide's Impact on Indoor Air Quality",
        "Carbon monoxide",
        "U.S. Environmental Protection Agency",
        "https://www.epa.gov/indoor-air-quality-iaq/carbon-monoxides-impact-indoor-air-quality",
    ),
    ("Smoke Alarms", "Smoke alarms and home fire safety", "U.S. Fire Administration", "https://www.usfa.fema.gov/"),
    (
        "A Brief Guide to Mold, Moisture and Your Home",
        "Moisture and mold",
        "U.S. Environmental Protection Agency",
        "https://www.epa.gov/mold",
    ),
    (
        "Energy Saver Guide: Tips on Saving Money & Energy at Home",
        "Energy efficiency",
        "U.S. Department of Energy",
        "https://www.energy.gov/energysaver",
    ),
    (
        "A Do-It-Yourself Guide to Sealing and Insulating with ENERGY STAR",
        "Insulation and air sealing",
        "U.S. Environmental Protection Agency, ENERGY STAR",
        "https://www.energystar.gov/",
    ),
    ("Home Electrical Safety Checklist", "Electrical safety", "U.S. Consumer Product Safety Commission", "https://www.cpsc.gov/"),
    ("Private Drinking Water Wells", "Water quality", "U.S. Environmental Protection Agency", "https://www.epa.gov/privatewells"),
    (
        "Ground Water and Drinking Water",
        "Water quality",
        "U.S. Environmental Protection Agency",
        "https://www.epa.gov/ground-water-and-drinking-water",
    ),
]


def documents_xml():
    lines = [DECLARATION.rstrip("\n"), f"<Documents {attr('reportno', '')}>"]
    for title, topic, publisher, website in DOCUMENTS:
        for value in (title, topic, publisher, website):
            text_ok(f"document {title!r}", value)
        lines.append(f"\t<Document {attr('reference', 'Link')} {attr('chk', 'no')}>")
        lines.append(f"\t\t<Title>{escape(title)}</Title>")
        lines.append(f"\t\t<Topic>{escape(topic)}</Topic>")
        lines.append(f"\t\t<Publisher>{escape(publisher)}</Publisher>")
        # Public agency publications have no ISBN; the reading page says so rather than leave it out.
        lines.append("\t\t<ISBN>Not Applicable</ISBN>")
        lines.append("\t\t<Cost>$0.00</Cost>")
        lines.append(f"\t\t<Website>{escape(website)}</Website>")
        lines.append("\t\t<File>Not Applicable</File>")
        lines.append("\t</Document>")
    lines.append("</Documents>")
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------


def word_pairs(text):
    words = re.findall(r"[a-z0-9]+", text.lower())
    return set(zip(words, words[1:])) or set(words)


def check_library(narratives):
    """narratives: [(where, text)] of every section. Refuses repeated and nearly repeated texts."""
    seen = {}
    for where, text in narratives:
        key = " ".join(text.lower().split())
        if key in seen:
            raise DataError(f"{where}: same text as {seen[key]}")
        seen[key] = where
    pairs = [(where, word_pairs(text)) for where, text in narratives]
    for (where_a, a), (where_b, b) in itertools.combinations(pairs, 2):
        if len(a & b) >= SIMILARITY_LIMIT * len(a | b):
            raise DataError(f"{where_b}: nearly the same text as {where_a}")


def arguments():
    parser = argparse.ArgumentParser(description="Builds the master templates from their data.")
    parser.add_argument("--data", type=pathlib.Path, default=DATA, help="folder of the section data")
    parser.add_argument("--out", type=pathlib.Path, default=OUT, help="folder the templates are written to")
    return parser.parse_args()


def main():
    args = arguments()
    outputs = {"general.xml": general_xml(), "documents.xml": documents_xml()}
    narratives = []
    observations = recommended = 0
    severities = dict.fromkeys(SEVERITIES + [""], 0)
    for file, title in SECTIONS:
        categories = parse_section(args.data / f"{file}.txt")
        check_section(file, categories)
        for category, components in categories:
            for component in components:
                for n in component["narratives"]:
                    narratives.append((f"{file}/{category}/{component['name']}/{n['name']}", n["text"]))
                    if category == "Observations":
                        observations += 1
                        recommended += bool(n["rec"]["advise"])
                        severities[n["sev"]] += 1
        outputs[f"{file}.xml"] = section_xml(title, categories)
    check_library(narratives)
    args.out.mkdir(parents=True, exist_ok=True)
    for name, content in outputs.items():
        (args.out / name).write_text(content, encoding="utf-8", newline="\n")
    print(
        f"wrote {len(outputs)} templates with {len(narratives)} narratives to {args.out}; "
        f"{recommended} of {observations} observations suggest a recommendation; severity: "
        + ", ".join(f"{severities[s]} {s}" for s in SEVERITIES)
        + f", {severities['']} none"
    )


if __name__ == "__main__":
    try:
        main()
    except DataError as error:
        sys.exit(f"make-templates: {error}")
