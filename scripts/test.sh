#!/usr/bin/env bash
# Installs what is missing (Debian packages, when run as root), builds with the sanitizers and
# warnings as errors, and runs every test, the package check and the short fuzz runs included.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
          clang libclang-rt-dev dpkg-dev groff-base man-db libpng-dev chromium)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -eq 0 ]]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    else
        echo "Missing Debian packages; install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

jobs=$(nproc)
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSPURSEARCH_TESTS=ON -DSPURSEARCH_SANITIZE=ON -DSPURSEARCH_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# The Debian package, built from a Release build of the programs alone in build/package, its
# fields and files checked and the installed program run once (scripts/check_package.sh).
scripts/check_package.sh build/package build/test/installed_program_test

# The fuzz targets, built with clang, each for a short bounded run.
scripts/fuzz.sh
