"""null.py A.f64 B.f64 LIMIT_DBFS: two renders of bare doubles must have the same length, carry sound, and differ
nowhere by more than LIMIT_DBFS."""

import array
import math
import sys


def read(path):
    samples = array.array("d")
    with open(path, "rb") as file:
        samples.frombytes(file.read())
    return samples


def main():
    a, b, limit = read(sys.argv[1]), read(sys.argv[2]), float(sys.argv[3])
    if len(a) != len(b) or not a:
        sys.exit(f"The renders differ in length: {len(a)} and {len(b)} samples")

    peak = max(abs(x) for x in a)
    difference = max(abs(x - y) for x, y in zip(a, b))
    level = 20 * math.log10(difference) if difference > 0 else -math.inf
    print(f"{len(a)} samples, peak {20 * math.log10(peak):.1f} dBFS; they differ by at most {level:.1f} dBFS")

    if peak < 1e-3 or level > limit:
        sys.exit(f"They do not null below {limit} dBFS")


main()
