#!/usr/bin/env bash
# Installs what is missing, builds, and starts the player from its program folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" "$root/build"
exec "$root/build/program/quorvel"
