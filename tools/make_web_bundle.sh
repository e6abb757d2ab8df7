#!/bin/bash
# Packs a built web site as talven-web-VERSION.tar.gz for any static host: every file as it is and
# again precompressed as FILE.gz and FILE.br, in one folder talven-web-VERSION/. The version is the
# one the site's manifest carries. The archive is the same bytes for the same site.
# Usage: tools/make_web_bundle.sh SITE_DIR OUT_DIR
set -euo pipefail
site=${1:?usage: make_web_bundle.sh SITE_DIR OUT_DIR}
out=${2:?usage: make_web_bundle.sh SITE_DIR OUT_DIR}
[ -s "$site/index.html" ] && [ -s "$site/manifest.webmanifest" ] ||
    { echo "make_web_bundle.sh: no built site in $site (make web)" >&2; exit 2; }
version=$(sed -n 's/^ *"version": *"\([^"]*\)".*/\1/p' "$site/manifest.webmanifest")
[ -n "$version" ] || { echo "make_web_bundle.sh: the manifest in $site names no version" >&2; exit 2; }
for tool in gzip brotli; do
    command -v $tool >/dev/null || { echo "make_web_bundle.sh: $tool is missing (apt-get install $tool)" >&2; exit 2; }
done

name=talven-web-$version
stage=$(mktemp -d -t talven-bundle-XXXXXX)
trap 'rm -rf "$stage"' EXIT
cp -r "$site" "$stage/$name"
find "$stage/$name" -type f \( -name '*.gz' -o -name '*.br' \) -delete
mapfile -t files < <(find "$stage/$name" -type f)
for file in "${files[@]}"; do
    gzip -9 -n -k "$file"
    brotli -q 11 -k "$file"
done
mkdir -p "$out"
# Fixed owners, order, times and modes, so the archive depends on the files alone.
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 --mode=u=rwX,go=rX \
    -cf - "$name" | gzip -9 -n >"$out/$name.tar.gz"
echo "$out/$name.tar.gz"
