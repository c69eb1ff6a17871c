#!/usr/bin/env bash
# Builds the Debian package from a Release build of the programs alone (no sanitizers, no
# tests), then checks it: its control fields, its files, and the installed program, unpacked
# into a scratch root and run once in a pseudo-terminal to its first question.
# Usage: scripts/check_package.sh BUILD_DIR INSTALLED_PROGRAM_TEST
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 installed_program_test=$2

# The programs the package must hold, each with its manual page (spur_programs in CMakeLists.txt).
programs=(spursearch spurchart)
jobs=$(nproc)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSPURSEARCH_TESTS=OFF \
      -DSPURSEARCH_SANITIZE=OFF -DSPURSEARCH_FUZZ=OFF
cmake --build "$build" -j "$jobs"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
package="$build/spursearch_${version}_$(dpkg --print-architecture).deb"
status=0
fail() {
    echo "package check: $*" >&2
    status=1
}
[[ -f $package ]] || { echo "package check: no $package" >&2; exit 1; }

field() { dpkg-deb --field "$package" "$1"; }
[[ $(field Package) == spursearch ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Section) ]] || fail "no Section"
[[ -n $(field Description) ]] || fail "no Description"
# The dependencies dpkg-shlibdeps found: the C and C++ runtime, and no sanitizer runtime.
depends=$(field Depends)
[[ $depends == *libc6* && $depends == *libstdc++6* ]] || fail "Depends is '$depends'"
[[ $depends != *libasan* && $depends != *libubsan* ]] || fail "a sanitized build: $depends"

listing=$(dpkg-deb --contents "$package" | awk '{print $6}')
expected=(./usr/share/doc/spursearch/README.md)
for program in "${programs[@]}"; do
    expected+=("./usr/bin/$program" "./usr/share/man/man1/$program.1")
done
for path in "${expected[@]}"; do
    grep -qx -- "$path" <<<"$listing" || fail "$path is not in the package"
done
unexpected=$(grep -v '/$' <<<"$listing" | grep -vxF -f <(printf '%s\n' "${expected[@]}") || true)
[[ -z $unexpected ]] || fail "files nobody installs on purpose: $unexpected"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$package" "$root"
SPURSEARCH_PROGRAM="$root/usr/bin/spursearch" "$installed_program_test" ||
    fail "the installed program did not start"
"$root/usr/bin/spurchart" --help | grep -q '^usage: spurchart FILE' ||
    fail "the installed spurchart did not run"

exit "$status"
