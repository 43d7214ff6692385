#!/usr/bin/env bash
# Fuzzes the decoders of outside data with libFuzzer (clang, ASan and UBSan), each from the
# seed corpus in fuzz/seeds/ (and the shipped files of its kind): the stage records, replays,
# the settings and remote-config files, and the saved collections (NRBF).
#   tools/fuzz.sh                    every target for FUZZ_SECONDS (15) each, side by side (./test)
#   tools/fuzz.sh TARGET SECONDS     one target for a long run (TARGET: stage_record, replay,
#                                    settings, remote_config, nrbf)
# Exits non-zero on a finding: the input that caused it is left in build/fuzz/TARGET/ and
# the log's tail is printed. Each run ends with its figures (executions, corpus, coverage).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
vindrel_need_packages cmake ninja-build clang libclang-rt-14-dev nlohmann-json3-dev
targets=(stage_record replay settings remote_config nrbf)
if [ $# -ge 1 ]; then
    [[ " ${targets[*]} " == *" $1 "* ]] || { echo "tools/fuzz.sh: no target $1 (${targets[*]})" >&2; exit 2; }
    run=("$1")
    seconds=${2:-${FUZZ_SECONDS:-15}}
else
    run=("${targets[@]}")
    seconds=${FUZZ_SECONDS:-15}
fi
out=build/fuzz
mkdir -p "$out"
if ! { cmake -S fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None &&
       cmake --build "$out" -j "${FUZZ_JOBS:-$(nproc)}" --target "${run[@]/%/_fuzz}"; } >"$out/build.log" 2>&1; then
    tail -n 30 "$out/build.log"
    echo "fuzz: the fuzz targets do not build (see $out/build.log)" >&2
    exit 1
fi

# The seeds: the repo's, plus the shipped files each target reads.
seeds() { # target folder
    local t=$1 dir=$2
    rm -rf "$dir" && mkdir -p "$dir"
    case $t in
        nrbf)
            for f in tests/engine/serial/fixtures/*.b64; do
                cp "$f" "$dir/$(basename "$f" .b64).txt"
                base64 -d "$f" >"$dir/$(basename "$f" .b64).bin"
            done ;;
        stage_record) cp fuzz/seeds/stage_record/* "$dir/"
            for f in assets/stages/*/stage.json; do cp "$f" "$dir/$(basename "$(dirname "$f")").json"; done ;;
        settings) cp fuzz/seeds/settings/* "$dir/"; cp assets/settings.json "$dir/assets.json" ;;
        remote_config) cp fuzz/seeds/remote_config/* "$dir/"; cp assets/remote_config.json "$dir/assets.json" ;;
        *) cp fuzz/seeds/"$t"/* "$dir/" ;;
    esac
}

fuzz_one() { # target
    local t=$1 work=$out/$t dict=()
    mkdir -p "$work/corpus"
    seeds "$t" "$work/seeds"
    [ "$t" = nrbf ] || dict=(-dict=fuzz/json.dict)
    "$out/${t}_fuzz" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -max_len=65536 -print_final_stats=1 \
        "${dict[@]}" -artifact_prefix="$work/" "$work/corpus" "$work/seeds" >"$work/fuzz.log" 2>&1
}

echo "fuzzing ${run[*]} for ${seconds}s each"
pids=()
for t in "${run[@]}"; do
    fuzz_one "$t" &
    pids+=($!)
done
failed=0
for i in "${!run[@]}"; do
    t=${run[$i]}
    if wait "${pids[$i]}"; then
        execs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$out/$t/fuzz.log" | grep -oE '[0-9]+$' || echo '?')
        cov=$(grep -E '^#[0-9]+.*DONE' "$out/$t/fuzz.log" | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[^ ]+' | tail -n 1)
        echo "fuzz $t: ${execs} executions, ${cov:-no figures}, nothing found"
    else
        failed=1
        tail -n 40 "$out/$t/fuzz.log"
        echo "fuzz $t: FINDING (the input is in $out/$t/, the log in $out/$t/fuzz.log)" >&2
    fi
done
exit $failed
