"""Parses built pages with html5lib's strict parser: prints "ok", or each
page's first parse error, or "no html5lib" when the module is missing."""
import sys

try:
    import html5lib
except ImportError:
    print("no html5lib")
    sys.exit(0)

faults = []
for path in sys.argv[1:]:
    parser = html5lib.HTMLParser(strict=True)
    with open(path, "rb") as f:
        data = f.read()
    try:
        parser.parse(data)
    except Exception as e:  # the strict parser raises at the first error
        faults.append("%s: %s" % (path, e))
print("\n".join(faults) if faults else "ok")
