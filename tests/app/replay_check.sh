#!/usr/bin/env bash
# replay_check.sh CHECKER ASSETS_DIR RECORDING OUTPUT_DIR
set -euo pipefail
checker="$1" assets="$2" recording="$3" out="$4"
mkdir -p "$out"

line="$("$checker" "$assets" "$recording" 2>/dev/null)"
echo "kept: $line"
echo "$line" | grep -q '"matches":true'
echo "$line" | grep -Eq '"state":"[0-9a-f]{16}"'

# The same input claiming far more kills than it reached.
sed -E 's/("outcome":\{[^}]*"kills":)[0-9]+/\199999/' "$recording" >"$out/raised.json"
grep -q '"kills":99999' "$out/raised.json"
set +e
line="$("$checker" "$assets" "$out/raised.json" 2>/dev/null)"
code=$?
set -e
echo "raised: $line (exit $code)"
[ "$code" -eq 1 ]
echo "$line" | grep -q '"matches":false'
