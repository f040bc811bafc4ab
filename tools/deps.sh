#!/usr/bin/env bash
# The Debian packages the build and the tests need. Sourced by tools/test and tools/play.
# As root the missing ones are installed with apt-get; otherwise the exact command is
# printed and the caller stops, since nothing may be fetched behind the user's back.
SQUAD_PACKAGES=(cmake g++ make pkg-config git libsqlite3-dev nlohmann-json3-dev libcli11-dev
  libcurl4-openssl-dev libstb-dev libgtest-dev googletest libbenchmark-dev
  libcpp-httplib-dev clang libclang-rt-14-dev)
# The desktop's sound: the mixer, and the tools that make the game's sounds at build time.
SQUAD_PACKAGES+=(libsdl2-mixer-dev sox espeak-ng)
# The desktop window (squad play) and its tests under a virtual X server; a build without
# them leaves the window out.
SQUAD_PACKAGES+=(libsdl2-dev libimgui-dev libglm-dev libgl-dev libgl1-mesa-dri xvfb xauth)

squad_install_packages() {
  local missing=()
  for p in "${SQUAD_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null || {
      echo "apt-get could not install: ${missing[*]}" >&2; return 1; }
  else
    echo "These Debian packages are missing. Install them, then run this command again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}
