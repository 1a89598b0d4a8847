#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the project needs (only those missing).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-dev
  git libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  qt6-base-dev qt6-svg-dev libgl-dev fonts-liberation2 xvfb xauth openbox poppler-utils
  desktop-file-utils xdg-utils shared-mime-info libglib2.0-bin groff-base xdotool x11-utils
  nlohmann-json3-dev appstream dpkg-dev lintian sdcc sdcc-ucsim qt6-l10n-tools qt6-tools-dev zsh fish)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
