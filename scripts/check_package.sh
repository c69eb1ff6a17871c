#!/usr/bin/env bash
# Builds the Debian package from a Release build of the programs alone (no sanitizers, no
# tests), as the README's commands build and pack it, then checks it: lintian's verdict, its
# control fields, its files, and the installed program, unpacked into a scratch root and run once
# in a pseudo-terminal to its first question; and the README's install from the same build folder
# into a scratch prefix, which must put the same files in place.
# Usage: scripts/check_package.sh BUILD_DIR INSTALLED_PROGRAM_TEST
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 installed_program_test=$2
jobs=$(nproc)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSPURSEARCH_TESTS=OFF \
      -DSPURSEARCH_SANITIZE=OFF -DSPURSEARCH_FUZZ=OFF
cmake --build "$build" -j "$jobs"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)

# What the build told CPack: the version and the programs (spur_programs in CMakeLists.txt).
cpack_value() { sed -n "s/^set($1 \"\(.*\)\")$/\1/p" "$build/CPackConfig.cmake"; }
version=$(cpack_value CPACK_PACKAGE_VERSION)
IFS=';' read -r -a programs <<<"$(cpack_value CPACK_SPUR_PROGRAMS)"
package="$build/spursearch_${version}_$(dpkg --print-architecture).deb"
status=0
fail() {
    echo "package check: $*" >&2
    status=1
}
[[ -f $package ]] || { echo "package check: no $package" >&2; exit 1; }
((${#programs[@]})) || { echo "package check: no programs in CPackConfig.cmake" >&2; exit 1; }

# Errors, warnings and notes alike fail, and so does an override that no longer silences
# anything (unused-override is a note); the overrides say why each is there.
lintian --display-info --fail-on error,warning,info "$package" || fail "lintian does not accept it"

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

# The files under the prefix, the package's and the install's: the programs and their manual
# pages, and the README with everything of doc/, which it links, the changelog and the licence.
doc=share/doc/spursearch
installed=("$doc/README.md" "$doc/changelog.gz" "$doc/copyright")
while IFS= read -r file; do installed+=("$doc/$file"); done < <(find doc -type f | sort)
for program in "${programs[@]}"; do
    installed+=("bin/$program" "share/man/man1/$program.1.gz")
done
# What a listing holds beyond the files given, one a line.
unexpected_in() { grep -v '/$' <<<"$1" | grep -vxF -f <(printf '%s\n' "${@:2}") || true; }

listing=$(dpkg-deb --contents "$package" | awk '{print $6}')
expected=(./usr/share/lintian/overrides/spursearch "${installed[@]/#/./usr/}")
for path in "${expected[@]}"; do
    grep -qx -- "$path" <<<"$listing" || fail "$path is not in the package"
done
unexpected=$(unexpected_in "$listing" "${expected[@]}")
[[ -z $unexpected ]] || fail "files nobody installs on purpose: $unexpected"

root=$(mktemp -d)
prefix=$(mktemp -d)
trap 'rm -rf "$root" "$prefix"' EXIT
dpkg-deb --extract "$package" "$root"
for program in "${programs[@]}"; do
    zcat "$root/usr/share/man/man1/$program.1.gz" | cmp -s - "man/$program.1" ||
        fail "the package's manual page of $program is not man/$program.1"
done
# The changelog's newest entry is this version: lintian does not compare them.
newest=$(zcat "$root/usr/$doc/changelog.gz" | head -n 1)
[[ $newest == "spursearch ($version) "* ]] ||
    fail "the changelog's newest entry is '$newest', not version $version (CHANGELOG.md)"
SPURSEARCH_PROGRAM="$root/usr/bin/spursearch" "$installed_program_test" ||
    fail "the installed program did not start"
"$root/usr/bin/spurchart" --help | grep -q '^usage: spurchart FILE' ||
    fail "the installed spurchart did not run"
[[ $("$root/usr/bin/spursweep" --version) == "spursweep $version" ]] ||
    fail "the installed spursweep did not run"
# The 2.4 GHz plan from --set words: its one zone, 83.5 to 463.3.
plan=(conversion=up injection=low rf.from=2400 rf.to=2483.5 if.from=50 if.to=500
      mixer.lo_harmonics=5 mixer.if_harmonics=5 mixer.max_order=5)
zone=$("$root/usr/bin/spurplan" "${plan[@]/#/--set=}" | sed -n 2p) ||
    fail "the installed spurplan did not run"
[[ $zone == 83.5$'\t'463.3$'\t'* ]] || fail "the installed spurplan printed: $zone"

# The README's install, into a scratch prefix: the package's files, nothing else.
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install $build failed"
listing=$(cd "$prefix" && find . -type f | sed 's#^\./##')
for path in "${installed[@]}"; do
    [[ -f $prefix/$path ]] || fail "cmake --install $build installs no $path"
done
unexpected=$(unexpected_in "$listing" "${installed[@]}")
[[ -z $unexpected ]] || fail "cmake --install $build installs files nobody meant: $unexpected"
"$prefix/bin/spursweep" --version >/dev/null || fail "the installed spursweep did not run"

exit "$status"
