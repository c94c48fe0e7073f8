#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor on the example project.
# The example is copied to a writable folder first (once), so the shipped copy
# stays clean; set QUILLMERE_EXAMPLE_DIR to choose that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target quillmere quillmere-build

WORK_DIR=${QUILLMERE_EXAMPLE_DIR:-${HOME:-/tmp}/Quillmere-Beispiel}
if [ ! -f "$WORK_DIR/Beispiel.tpr" ]; then
  mkdir -p "$WORK_DIR"
  cp -r examples/Beispiel/. "$WORK_DIR/"
  echo "Beispielprojekt nach $WORK_DIR kopiert."
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Kein Bildschirm gefunden: die Beispiel-Website wird mit quillmere-build erzeugt."
  exec "$BUILD_DIR/bin/quillmere-build" "$WORK_DIR/Beispiel.tpr"
fi
exec "$BUILD_DIR/bin/quillmere" "$WORK_DIR/Beispiel.tpr"
