# Sourced by the build and test scripts: the libraries pt-host.exe links that Debian ships for
# Linux only. yaml-cpp is built for mingw-w64 i686 from Debian's own source package (its
# upstream tarball with Debian's patches), static, into a prefix that is kept: a second run
# finds it there and does nothing. The machine's apt sources are left as they are: the source
# index goes into a private list folder under the prefix.
#
#   pt_win32_deps DIR    installs into DIR (include/, lib/); pass it to CMake as PT_WIN32_DEPS

pt_win32_deps() {
  local prefix=$1 root
  root=$(pwd)
  local stamp=$prefix/.yaml-cpp-built
  [[ -e $stamp ]] && return 0
  echo "== yaml-cpp for mingw-w64 i686 into $prefix =="
  pt_apt_install patch xz-utils debian-archive-keyring
  local work=$prefix/work
  rm -rf "$work"
  mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/download" \
    "$work/source"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(pt_debian_mirror) $(pt_debian_suite) main" \
    >"$work/apt/sources.list"
  local apt=(apt-get -q -o "Dir::Etc::SourceParts=$work/apt/parts" -o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
  "${apt[@]}" update >/dev/null
  (cd "$work/download" && "${apt[@]}" source --download-only yaml-cpp >/dev/null)
  local orig debian
  orig=$(ls "$work"/download/yaml-cpp_*.orig.tar.*)
  debian=$(ls "$work"/download/yaml-cpp_*.debian.tar.*)
  tar -C "$work/source" --strip-components=1 -xf "$orig"
  tar -C "$work" -xf "$debian"
  local patch
  if [[ -e $work/debian/patches/series ]]; then
    while read -r patch; do
      [[ -z $patch || $patch == \#* ]] && continue
      patch -d "$work/source" -p1 --forward --quiet <"$work/debian/patches/$patch"
    done <"$work/debian/patches/series"
  fi
  cmake -S "$work/source" -B "$work/build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DYAML_BUILD_SHARED_LIBS=OFF -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF \
    -DYAML_CPP_BUILD_CONTRIB=ON >/dev/null
  cmake --build "$work/build" -j "$(nproc)" >/dev/null
  cmake --install "$work/build" >/dev/null
  head -1 "$work/debian/changelog" >"$stamp"
  rm -rf "$work"
  echo "yaml-cpp: $(cat "$stamp")"
}

# The Debian mirror the machine's own apt sources use (deb822 or one-line form).
pt_debian_mirror() {
  local uri
  uri=$(grep -hs -m1 -E '^URIs:.*/debian/?$' /etc/apt/sources.list.d/*.sources | awk '{print $2}')
  [[ -n $uri ]] || uri=$(grep -hs -m1 -E '^deb .*/debian/? ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
    awk '{for (i = 2; i <= NF; i++) if ($i ~ /^(http|https|ftp|file):/) {print $i; exit}}')
  echo "${uri:-http://deb.debian.org/debian}"
}

pt_debian_suite() {
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  echo "${codename:-bookworm}"
}
