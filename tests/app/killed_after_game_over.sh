#!/usr/bin/env bash
# The game killed with SIGKILL right after its first game over keeps that match's gold: the bot
# plays headless from a fresh data folder, the kill comes as soon as the match's line is logged
# (the game-over screen is open then), and the preferences file must hold the match's coins and
# style bonus. Usage: killed_after_game_over.sh STEELWAVE
set -euo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Far more frames than one match takes: the game is still running, playing on, when it is killed.
frames=200000
# Bounds the wait for the first game over (a debug build takes some seconds).
wait_seconds=240

coproc GAME { exec "$game" --headless --autoplay --seed 11 --frames "$frames" --data-dir "$dir/data" 2>&1; }
pid=$GAME_PID
over=""
deadline=$((SECONDS + wait_seconds))
while [[ $SECONDS -lt $deadline ]] && IFS= read -r -t "$wait_seconds" -u "${GAME[0]}" line; do
  if [[ "$line" == *"Match 1 over"* ]]; then
    kill -KILL "$pid"
    over=$line
    break
  fi
done
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

if [[ -z "$over" ]]; then
  echo "no game over within $wait_seconds seconds"
  exit 1
fi
echo "killed after: $over"
[[ "$over" =~ style\ ([0-9]+),\ coins\ ([0-9]+) ]] || { echo "the line names no style and coins"; exit 1; }
style=${BASH_REMATCH[1]}
coins=${BASH_REMATCH[2]}
gold=$((coins + style / 100))

file="$dir/data/preferences.json"
if [[ ! -f "$file" ]]; then
  echo "no preferences file after the kill: the match's $gold gold is lost"
  exit 1
fi
stored=$(tr -d ' \n' < "$file" | grep -oE '"GoldenCoinsAmount":-?[0-9]+' | cut -d: -f2 || true)
echo "the match earned $gold gold ($coins coins, style $style); the file holds ${stored:-none}"
# A later match may have ended before the kill landed: it can only have added gold.
[[ -n "$stored" && "$stored" -ge "$gold" ]]
