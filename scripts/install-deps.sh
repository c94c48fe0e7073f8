#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quillmere needs,
# and only those that are missing. Meant for a fresh Debian 12 machine, run as root
# (or through sudo).
set -euo pipefail

PACKAGES=(
  # tool chain
  build-essential cmake ninja-build pkg-config git
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  libgl-dev
  # Qt's own dialogs and context menus in German
  qt6-translations-l10n
  # fonts the editor and the tests measure text with (metric twins of Arial and friends)
  fonts-liberation2 fonts-dejavu-core fonts-symbola fontconfig
  # the design surface resolves fonts as the browser does, through fontconfig's
  # metric-compatible stand-ins (Carlito for Calibri, Caladea for Cambria)
  libfontconfig-dev fonts-crosextra-carlito fonts-crosextra-caladea
  # benchmarks only
  nlohmann-json3-dev libsqlite3-dev
  # the user's own tables: Qt's SQLite driver reads SQLite files for the import;
  # tests and bench/tables hold the CSV import against sqlite3's own (and python3's csv)
  libqt6sql6-sqlite sqlite3
  # fuzzing (clang with its sanitizer runtimes)
  clang libclang-rt-14-dev
  # generated pages are checked in a real browser (python3 serves them over http)
  chromium python3
  # the editor under a virtual display, and screenshots of it
  xvfb xauth x11-apps imagemagick
  # the browser-side benchmark and tests use node; the web checks of the built
  # pages use axe-core and html-validate from npm, and html5lib
  nodejs npm python3-html5lib
  # publishing: transfers through libcurl, passwords in the desktop's keyring;
  # the tests run their own SFTP (OpenSSH) and FTP/FTPS servers on 127.0.0.1,
  # and the benchmark measures against the curl tool
  libcurl4-openssl-dev qtkeychain-qt6-dev
  openssh-server openssh-client python3-pyftpdlib python3-openssl openssl curl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# A node from elsewhere (not Debian's package) is fine as long as it runs.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do
    [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p")
  done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: nothing to install"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
