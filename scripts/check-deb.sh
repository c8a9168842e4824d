#!/usr/bin/env bash
# Builds the release programs, packs the Debian package with CPack and checks
# it: the files it installs (with the copyright file, the changelog and the
# manual pages), the dependencies it declares, the desktop entry and AppStream
# metadata, the three programs' --version from the unpacked package, and
# lintian, which must find no error. Too slow for every test run; run it
# before a release. It needs dpkg-dev, help2man and lintian:
#   sudo apt-get install -y dpkg-dev help2man lintian
#
#   scripts/check-deb.sh            JOBS=N sets the build's parallel jobs
#   scripts/check-deb.sh --install  also installs the package with apt-get
#                                   (needs root) and runs the installed programs
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD="$ROOT/build-run"
INSTALL=no
[ "${1:-}" = "--install" ] && INSTALL=yes

for tool in cmake cpack dpkg-deb dpkg-shlibdeps help2man lintian; do
  command -v "$tool" >/dev/null || {
    echo "check-deb: $tool is missing (apt-get install dpkg-dev help2man lintian)" >&2
    exit 2
  }
done

cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}"
rm -f "$BUILD"/kdorvex_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB=$(ls "$BUILD"/kdorvex_*.deb)
echo "== package: $DEB"
dpkg-deb --field "$DEB" Package Version Architecture Section Depends Recommends Suggests Homepage
echo "== files"
dpkg-deb --contents "$DEB" | awk '{print $6}' | grep -v '/$' | sed 's|^\./|/|' | sort

fail=0
need() {
  if ! dpkg-deb --contents "$DEB" | awk '{print $6}' | grep -qx "./$1"; then
    echo "MISSING: /$1"; fail=1
  fi
}
for f in usr/bin/kdorvex usr/bin/kdctl usr/bin/kdsim \
         usr/share/applications/com.vantrel.kdorvex.desktop \
         usr/share/metainfo/com.vantrel.kdorvex.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/com.vantrel.kdorvex.svg \
         usr/share/kdorvex/help/style.css \
         usr/share/doc/kdorvex/copyright usr/share/doc/kdorvex/changelog.gz \
         usr/share/man/man1/kdorvex.1.gz usr/share/man/man1/kdctl.1.gz usr/share/man/man1/kdsim.1.gz; do
  need "$f"
done
for size in 16 22 24 32 48 64 128 256; do
  need "usr/share/icons/hicolor/${size}x${size}/apps/com.vantrel.kdorvex.png"
done
for page in "$ROOT"/help/*.html; do
  need "usr/share/kdorvex/help/$(basename "$page")"
done
depends=$(dpkg-deb --field "$DEB" Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6serialport6 libqt6svg6 xdg-utils; do
  if ! grep -q "$lib" <<<"$depends"; then echo "NOT DECLARED: $lib"; fail=1; fi
done

UNPACKED=$(mktemp -d)
trap 'rm -rf "$UNPACKED"' EXIT
dpkg-deb --extract "$DEB" "$UNPACKED"
echo "== versions (unpacked)"
for p in kdorvex kdctl kdsim; do "$UNPACKED/usr/bin/$p" --version || fail=1; done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$UNPACKED/usr/share/applications/com.vantrel.kdorvex.desktop" && echo "desktop entry: valid" || fail=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$UNPACKED/usr/share/metainfo/com.vantrel.kdorvex.metainfo.xml" >/dev/null \
    && echo "AppStream metadata: valid" || fail=1
fi

if command -v apt-cache >/dev/null; then
  # Every dependency must come from the distribution's own archive.
  echo "== dependencies in the archive"
  for dep in $(tr ',' '\n' <<<"$depends" | sed 's/(.*//; s/ //g'); do
    origin=$(apt-cache policy "$dep" | awk '/Candidate:/ {print $2}')
    if [ -z "$origin" ] || [ "$origin" = "(none)" ]; then echo "NOT IN ARCHIVE: $dep"; fail=1; else echo "$dep $origin"; fi
  done
fi
if command -v apt-get >/dev/null; then
  echo "== dependency resolution on this system"
  apt-get install --simulate --no-install-recommends "$DEB" | grep -E '^(Inst|Conf|E:)' || true
fi

# Debian's own check of the package: errors fail, warnings are shown.
echo "== lintian"
LINTIAN_OUT=$(lintian --tag-display-limit 0 "$DEB" 2>&1 || true)
if [ -n "$LINTIAN_OUT" ]; then echo "$LINTIAN_OUT"; else echo "(nothing to report)"; fi
if grep -q '^E: ' <<<"$LINTIAN_OUT"; then echo "LINTIAN ERRORS"; fail=1; fi

if [ "$INSTALL" = yes ]; then
  echo "== installing"
  apt-get install -y --no-install-recommends "$DEB"
  for p in kdorvex kdctl kdsim; do "/usr/bin/$p" --version || fail=1; done
  test -f /usr/share/kdorvex/help/contents.html || fail=1
fi

if [ "$fail" -ne 0 ]; then
  echo "check-deb: FAILED" >&2
  exit 1
fi
echo "check-deb: OK"
