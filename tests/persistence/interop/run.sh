#!/usr/bin/env bash
# Compiles the C# peer with mcs and runs it against the game's quobble-save tool under Mono.
# Usage: run.sh QUOBBLE_SAVE WORK_DIR [bench]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tool="$1"
work="$2"
for program in mcs mono; do
  if ! command -v "$program" >/dev/null 2>&1; then
    echo "save-file interop: '$program' is missing. Install Debian's mono-devel" \
         "(scripts/setup does so when QUOBBLE_WITH_TEST_TOOLS=1, which scripts/test sets)." >&2
    exit 1
  fi
done
mkdir -p "$work"
mcs -nologo -target:library -out:"$work/Quobble.dll" "$here/Records.cs"
mcs -nologo -r:"$work/Quobble.dll" -out:"$work/Peer.exe" "$here/Peer.cs"
if [ "${3:-}" = bench ]; then
  exec mono "$work/Peer.exe" bench
fi
rm -rf "$work/ours" "$work/theirs"
exec mono "$work/Peer.exe" run "$tool" "$work"
