#!/usr/bin/env bash
# Installs what is missing (Debian packages, when run as root), builds with the sanitizers and
# warnings as errors, and runs every test, the package checks and the short fuzz runs included.
# The tests that need no terminal run three times more: built with clang, cross-built for aarch64
# under qemu-user, and cross-built for Windows under wine; the end-to-end tests compare the
# results files of those three programs with this build's, and run the Windows one in a terminal.
# Tests are chosen by their ctest labels (tests/CMakeLists.txt gives them).
# Every test build has a folder of its own under build-tests/, beside the README's build folder
# and never inside it or inside one another, so that no build replaces another's files. The last
# stage is the README's Release build in build: its package, checked, and its install.
# Usage: scripts/test.sh [--packages]
#   --packages  lists the Debian packages the command needs, one a line, and does nothing else
set -euo pipefail
cd "$(dirname "$0")/.."

# The one list of the Debian packages the builds and tests need.
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
          libcli11-dev clang libclang-rt-dev dpkg-dev groff-base man-db chromium chromium-driver
          python3-selenium g++-aarch64-linux-gnu qemu-user googletest lintian valgrind
          g++-mingw-w64-x86-64-posix wine wine64 clang-format git libboost-dev libtomlplusplus-dev)
if [[ ${1-} == --packages ]]; then
    printf '%s\n' "${packages[@]}"
    exit 0
elif (($#)); then
    echo "test.sh: unknown argument $1; the only option is --packages" >&2
    exit 2
fi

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

# Every tracked C++ source as .clang-format lays it out (clang-format 14, Debian's clang-format).
git ls-files -z -- {src,tests,bench,fuzz}/'*'.{cpp,h} | xargs -0 clang-format --dry-run -Werror || {
    echo "test.sh: the files above are not laid out as .clang-format says; clang-format -i them" >&2
    exit 1
}

# The sweep's kernel variants this processor has, by the flags the kernel gives it: the fast
# sweep's tests of this machine's builds fail if one of them does not run (the aarch64 build,
# under qemu-user, has its portable variant only).
kernels=portable
if [[ $(uname -m) == x86_64 ]]; then
    flags=" $(grep -m1 '^flags' /proc/cpuinfo | cut -d: -f2) "
    has_flags() {
        for flag; do [[ $flags == *" $flag "* ]] || return 1; done
    }
    kernels=sse2
    if has_flags avx2; then kernels+=" avx2"; fi
    if has_flags avx512f avx512bw avx512dq avx512vl; then kernels+=" avx512"; fi
fi
export SPURSEARCH_KERNELS=$kernels

# The sanitizer build with warnings as errors, in build-tests/test: CMakePresets.json's test preset.
cmake --preset test
cmake --build --preset test -j "$jobs"

# aarch64: the program, and the tests that need no terminal with GoogleTest built from Debian's
# sources; ctest runs them under qemu-user (the toolchain file names it). Release, so that GCC's
# full optimisation meets the tests with warnings as errors as the package's build meets the
# programs.
cmake -S . -B build-tests/aarch64 --toolchain cmake/toolchains/aarch64-linux-gnu.cmake \
      -DCMAKE_BUILD_TYPE=Release -DSPURSEARCH_TESTS=ON -DSPURSEARCH_PORTABLE_TESTS=ON \
      -DSPURSEARCH_GTEST_SOURCES=/usr/src/googletest -DSPURSEARCH_WERROR=ON
cmake --build build-tests/aarch64 -j "$jobs"

# A second compiler, optimising fully and without the sanitizers: the program and the same tests.
# Named on the command line, which a folder configured before with another compiler obeys too.
cmake -S . -B build-tests/clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DSPURSEARCH_TESTS=ON -DSPURSEARCH_PORTABLE_TESTS=ON -DSPURSEARCH_WERROR=ON
cmake --build build-tests/clang -j "$jobs"

# Windows: the programs, the Windows platform's tests and those that need no terminal, with
# GoogleTest built from Debian's sources; ctest runs them under wine (the toolchain file names
# scripts/wine.sh). Wine's prefix, build-tests/windows/wine, is made, and its making finished, before
# any test starts wine, so that no two programs make it at once.
cmake -S . -B build-tests/windows --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPURSEARCH_TESTS=ON -DSPURSEARCH_PORTABLE_TESTS=ON \
      -DSPURSEARCH_GTEST_SOURCES=/usr/src/googletest -DSPURSEARCH_WERROR=ON
cmake --build build-tests/windows -j "$jobs"
export WINEPREFIX=$PWD/build-tests/windows/wine WINEDEBUG=-all
wine wineboot --init
wineserver --wait
# One wine server for all the Windows tests, ended with this script: where each stage's server
# ended after it, the tests that ctest starts at once raced to start the next, and now and then
# one seemed to end before its program ran.
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT

# The end-to-end tests compare the aarch64 program's results files with this build's, then the
# clang program's and the Windows program's, and run the Windows programs in a terminal.
SPURSEARCH_SECOND_BUILD="qemu-aarch64 -L /usr/aarch64-linux-gnu $PWD/build-tests/aarch64/spursearch" \
    ctest --test-dir build-tests/test --output-on-failure -j "$jobs"
SPURSEARCH_SECOND_BUILD=$PWD/build-tests/clang/spursearch \
    ctest --test-dir build-tests/test --output-on-failure -L second_build
SPURSEARCH_SECOND_BUILD="$PWD/scripts/wine.sh $PWD/build-tests/windows/spursearch.exe" \
    ctest --test-dir build-tests/test --output-on-failure -L second_build
SPURSEARCH_WINDOWS_BUILD=$PWD/build-tests/windows \
    ctest --test-dir build-tests/test --output-on-failure -L windows
# Memory running out, which the address sanitizer does not let a program meet: on the clang one.
SPURSEARCH_UNSANITIZED_BUILD=$PWD/build-tests/clang/spursearch \
    ctest --test-dir build-tests/test --output-on-failure -L out_of_memory
SPURSEARCH_KERNELS=portable ctest --test-dir build-tests/aarch64 --output-on-failure -j "$jobs"
ctest --test-dir build-tests/clang --output-on-failure -j "$jobs"
ctest --test-dir build-tests/windows --output-on-failure -j "$jobs"

# The sweep's tests that run worker threads, again under ThreadSanitizer: those labelled threads,
# which the target thread_tests builds.
cmake -S . -B build-tests/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSPURSEARCH_TESTS=ON -DSPURSEARCH_THREAD_SANITIZER=ON -DSPURSEARCH_WERROR=ON
cmake --build build-tests/tsan -j "$jobs" --target thread_tests
ctest --test-dir build-tests/tsan --output-on-failure -j "$jobs" -L threads

# The Windows ZIP, packed from the programs the Windows tests ran (scripts/check_windows_package.sh).
scripts/check_windows_package.sh build-tests/windows

# The fuzz targets, built with clang, each for a short bounded run.
scripts/fuzz.sh

# Last, after every other build: the README's Release build in build, as its set-up command makes
# it, its Debian package built and checked and its install into a scratch prefix
# (scripts/check_package.sh), then that program through a whole search under valgrind's memcheck.
scripts/check_package.sh build build-tests/test/installed_program_test
SPURSEARCH_RELEASE_BUILD=$PWD/build/spursearch \
    ctest --test-dir build-tests/test --output-on-failure -L valgrind
