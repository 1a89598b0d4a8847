#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package of a build (cpack -G DEB) and checks it: the files it installs,
# dependencies found by dpkg-shlibdeps, no lintian error and valid AppStream metadata (each
# skipped when its tool is missing).
# Usage: package_test.sh BUILD_DIR (a build configured with -DCMAKE_INSTALL_PREFIX=/usr, with talvex).
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log 2>&1) || { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/*.deb)
version=$("$build/cli/zuv" --version)
[ "$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)" = "zuv ${version#zuv }" ] ||
  fail "the package is $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6svg6; do
  grep -q "\b$library\b" <<<"$depends" || fail "the package does not depend on $library: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in usr/bin/zuv usr/bin/talvex usr/libexec/zuv/zuv-qt usr/share/man/man1/zuv.1.gz usr/share/man/man1/talvex.1.gz \
  usr/share/bash-completion/completions/zuv usr/share/zsh/vendor-completions/_zuv \
  usr/share/fish/vendor_completions.d/zuv.fish usr/share/applications/talvex.desktop \
  usr/share/icons/hicolor/scalable/apps/talvex.svg usr/share/mime/packages/talvex-zuv.xml \
  usr/share/metainfo/org.example.talvex.metainfo.xml usr/share/talvex/templates/sdcc.zuv \
  usr/share/talvex/templates/host.zuv usr/share/doc/zuv/copyright usr/share/doc/zuv/changelog.gz; do
  grep -qx "./$file" <<<"$contents" || fail "the package lacks /$file"
done
# Everything cmake --install installs (the templates among it) is in the package.
DESTDIR=$tmp/staged cmake --install "$build" >/dev/null
for file in $(cd "$tmp/staged" && find . -type f); do
  grep -qx "$file" <<<"$contents" || fail "the package lacks ${file#.}, which cmake --install installs"
done
grep -q "bin/zuv-qt" <<<"$contents" && fail "zuv-qt is installed in a bin folder"

if command -v lintian >/dev/null; then
  report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
  echo "$report"
  ! grep -q '^E:' <<<"$report" || fail "lintian reports errors"
else
  echo "lintian is not installed: its check is skipped"
fi
if command -v appstreamcli >/dev/null; then
  dpkg-deb -x "$deb" "$tmp/root"
  appstreamcli validate --no-net "$tmp/root/usr/share/metainfo/org.example.talvex.metainfo.xml" ||
    fail "the AppStream metadata is not valid"
fi
echo "$(basename "$deb") made and checked"
