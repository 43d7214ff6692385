#!/usr/bin/env bash
# Builds the saved-collection decoder fuzzer (libFuzzer with ASan and UBSan, clang) and runs
# it for a bounded time, seeded with the captured streams. Exits non-zero on a finding; the
# input that caused it is left in build/fuzz/ and the log's tail is printed.
# usage: tools/fuzz.sh [seconds]   (default 20; FUZZ_SECONDS works too)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-20}}
out=build/fuzz
mkdir -p "$out/corpus" "$out/seeds"

srcs=(fuzz/prefs_decode_fuzz.cpp src/engine/serial/base64.cpp src/engine/serial/nrbf.cpp
      src/engine/serial/nrbf_collection.cpp src/engine/serial/nrbf_writer.cpp)
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DFMT_HEADER_ONLY=1 -Isrc -isystem /usr/include/stb "${srcs[@]}" -o "$out/prefs_decode_fuzz"

for f in tests/engine/serial/fixtures/*.b64; do
    name=$(basename "$f" .b64)
    cp "$f" "$out/seeds/$name.txt"
    base64 -d "$f" > "$out/seeds/$name.bin"
done

echo "fuzzing the saved-collection decoders for ${seconds}s"
if ! "$out/prefs_decode_fuzz" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -max_len=65536 \
        -artifact_prefix="$out/" "$out/corpus" "$out/seeds" >"$out/fuzz.log" 2>&1; then
    tail -n 40 "$out/fuzz.log"
    echo "fuzz: finding in the saved-collection decoders (see $out/)" >&2
    exit 1
fi
grep -E '^#[0-9]+.*DONE' "$out/fuzz.log" | tail -n 1 || true
