#!/usr/bin/env bash
# Installs every Debian package the client, the simulator, the tests and the benchmarks need.
# Quiet and quick when everything is already present.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ ccache clang lld
  libcurl4-openssl-dev libsqlite3-dev sqlite3 libssl-dev
  nlohmann-json3-dev libcpp-httplib-dev libicu-dev
  libcairo2-dev libpango1.0-dev fonts-liberation2 fonts-noto-color-emoji fontconfig
  libjpeg-dev libpng-dev libgif-dev
  libavcodec-dev libavformat-dev libavdevice-dev libavutil-dev libswscale-dev libswresample-dev
  libspeex-dev libspeexdsp-dev librtmp-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nginx-light libnginx-mod-rtmp ffmpeg curl
  libsdl2-dev libx11-dev xvfb xauth
  libwpewebkit-1.1-dev libwpebackend-fdo-1.0-dev libwpe-1.0-dev libwayland-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # The web engine's GL video sink: without it the engine falls back to a path that frees
  # each picture once too often, and its page process dies now and then while a movie plays.
  gstreamer1.0-gl
  # The player on the session bus (GLib's D-Bus), and the bus daemon its test starts.
  libglib2.0-dev dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
