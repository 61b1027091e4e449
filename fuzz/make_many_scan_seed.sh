#!/bin/sh
# Writes the picture fuzz target's many-scan seed: a small progressive JPEG in more scans
# than the decoder takes (tests/support/ManyScanJpeg.cpp makes it with the encoder).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/seed.cpp" <<'CPP'
#include <cstdio>
#include "tests/support/ManyScanJpeg.h"
int main() {
    const std::string jpeg = hv::test::manyScanJpeg(64, 48, 100);
    if (jpeg.empty()) return 1;
    std::fwrite(jpeg.data(), 1, jpeg.size(), stdout);
    return 0;
}
CPP
${CXX:-c++} -std=c++20 -I"$here" -o "$work/seed" "$work/seed.cpp" "$here/tests/support/ManyScanJpeg.cpp" -ljpeg
"$work/seed" > "$here/fuzz/corpus/fuzz_images/many-scans.jpg"
