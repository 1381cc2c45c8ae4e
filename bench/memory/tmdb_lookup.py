# The other tool's translation memory beside ours: fills it with the units of
# a TSV (source, translation) and writes the seconds its lookups of the
# queries (one a line) took, without the filling, to the result file.
import sys
import time

from translate.storage.tmdb import TMDB

database, units_path, queries_path, result_path = sys.argv[1:5]
memory = TMDB(database, max_candidates=9, min_similarity=75)
with open(units_path, encoding="utf-8") as units:
    fields = (line.rstrip("\n").split("\t") for line in units)
    memory.add_list(
        ({"source": source, "target": target, "context": ""} for source, target in fields),
        "en",
        "de",
    )
with open(queries_path, encoding="utf-8") as queries:
    texts = [line.rstrip("\n") for line in queries]
start = time.perf_counter()
for text in texts:
    memory.translate_unit(text, "en", "de")
with open(result_path, "w", encoding="utf-8") as result:
    result.write(str(time.perf_counter() - start))
