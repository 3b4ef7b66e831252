#!/usr/bin/env python3
"""Fails when a test skipped for a reason that tests/may-not-run.txt does not allow.

usage: check_skips.py JUNIT_FILE ALLOWED_FILE

JUNIT_FILE is what `ctest --output-junit` wrote. A skipped test passes this check only when a line
of ALLOWED_FILE names it (`*` matches any text) and the reason on that line is in its output.
"""
import fnmatch
import sys
import xml.etree.ElementTree as ElementTree


def allowed_skips(path):
    """(name pattern, reason) for each line of the list that is not blank or a comment."""
    rules = []
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            line = line.strip()
            if line and not line.startswith("#"):
                pattern, _, reason = line.partition(" ")
                rules.append((pattern, reason.strip()))
    return rules


def skip_reason(output):
    """What the test said about its skip: gtest's lines after "Skipped", or the script's "SKIP:"."""
    lines = output.splitlines()
    said = []
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            said += [text for text in lines[i + 1 : i + 3] if text and not text.startswith("[")]
        elif line.startswith("SKIP:"):
            said.append(line[5:].strip())
    return "; ".join(said) or "(it said nothing)"


def main(junit_file, allowed_file):
    rules = allowed_skips(allowed_file)
    refused = []
    for case in ElementTree.parse(junit_file).getroot().iter("testcase"):
        if case.find("skipped") is None:
            continue
        name = case.get("name", "")
        output = case.findtext("system-out") or ""
        if not any(fnmatch.fnmatchcase(name, pattern) and reason in output
                   for pattern, reason in rules):
            refused.append("%s: %s" % (name, skip_reason(output)))
    for line in refused:
        print("skipped, and %s does not allow it: %s" % (allowed_file, line), file=sys.stderr)
    return 1 if refused else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
