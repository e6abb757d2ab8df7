#!/bin/bash
# The release's metadata: the manual pages render without a warning and name every option the
# programs' --help lists, the AppStream metainfo and the desktop file validate, one version is
# everywhere and every licence field says MIT.
# Usage: metadata_test.sh SOURCE_DIR BUILD_DIR TALVEN TALVEN_HEADLESS VERSION [TALVEN_RANKING]
set -uo pipefail
source_dir=$1 build_dir=$2 talven=$3 headless=$4 version=$5 ranking=${6:-}
scratch=$(mktemp -d -t talven-metadata-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_CACHE_HOME=$scratch XDG_DATA_HOME=$scratch XDG_CONFIG_HOME=$scratch TZ=UTC LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Each program's page: no warning from man, and every option of --help in the rendered text.
pages=("$talven:$build_dir/man/talven.6" "$headless:$build_dir/man/talven-headless.6")
[ -z "$ranking" ] || pages+=("$ranking:$build_dir/man/talven-ranking.8")
for pair in "${pages[@]}"; do
    program=${pair%%:*} page=${pair#*:}
    warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings on $(basename "$page"): $warnings"
    text=$(MANWIDTH=100 man -E ascii -l "$page" 2>/dev/null | col -b)
    options=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
    [ -n "$options" ] || fail "$(basename "$program") --help names no option"
    for option in $options; do
        grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" ||
            fail "$(basename "$page") does not name $option of $(basename "$program") --help"
    done
done

metainfo=$build_dir/runtime/sdl/org.talven.Talven.metainfo.xml
if ! report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || grep -qE '^[EW]:' <<<"$report"; then
    fail "appstreamcli validate: $report"
fi
if ! report=$(desktop-file-validate "$source_dir/runtime/sdl/talven.desktop" 2>&1) || [ -n "$report" ]; then
    fail "desktop-file-validate: $report"
fi

# what | found | wanted
checks=(
    "talven --version|$("$talven" --version)|talven $version"
    "talven-headless --version|$("$headless" --version)|talven-headless $version"
    "the libretro .info|$(sed -n 's/^display_version = "\(.*\)"$/\1/p' "$build_dir/runtime/libretro/talven_libretro.info")|$version"
    "debian/changelog|$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)|$version"
    "the metainfo's newest release|$(grep -o -m1 '<release version="[^"]*"' "$metainfo")|<release version=\"$version\""
    "talven(6)|$(grep -m1 '^\.TH' "$build_dir/man/talven.6" | grep -o '"Talven [^"]*"')|\"Talven $version\""
    "talven-headless(6)|$(grep -m1 '^\.TH' "$build_dir/man/talven-headless.6" | grep -o '"Talven [^"]*"')|\"Talven $version\""
    "LICENSE|$(head -1 "$source_dir/LICENSE")|MIT License"
    "the libretro .info's licence|$(sed -n 's/^license = "\(.*\)"$/\1/p' "$build_dir/runtime/libretro/talven_libretro.info")|MIT"
    "the metainfo's licence|$(grep -o '<project_license>[^<]*' "$metainfo")|<project_license>MIT"
    "debian/copyright's format|$(head -1 "$source_dir/debian/copyright")|Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    "debian/copyright's licences|$(sed -n 's/^License: //p' "$source_dir/debian/copyright" | sort -u)|MIT"
    "the README's licence|$(grep -c 'MIT' "$source_dir/README.md" | sed 's/^[1-9][0-9]*$/named/')|named"
)
if [ -n "$ranking" ]; then
    checks+=("talven-ranking --version|$("$ranking" --version)|talven-ranking $version"
        "talven-ranking(8)|$(grep -m1 '^\.TH' "$build_dir/man/talven-ranking.8" | grep -o '"Talven [^"]*"')|\"Talven $version\"")
fi
while IFS= read -r file; do
    checks+=("$file|$(node -e 'console.log(require(process.argv[1]).license)' "$source_dir/$file")|MIT")
done < <(git -C "$source_dir" ls-files '*package.json')
for check in "${checks[@]}"; do
    IFS='|' read -r what found wanted <<<"$check"
    [ "$found" = "$wanted" ] || fail "$what: '$found', not '$wanted'"
done

[ $failures -eq 0 ] || exit 1
echo "the manual pages, metainfo, desktop file, versions and licences agree"
