# Sourced by the build and test scripts: the cross compilers and Wine on a fresh Debian machine.
#
# Some kernels here run no 32-bit program at all ("Exec format error"); there Wine's 32-bit side
# starts only through qemu-i386, registered for 32-bit ELF files with binfmt_misc (flag F, so
# the interpreter is opened once and works inside any mount namespace).

pt_apt_install() {
  local missing=() p
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
}

pt_install_cross_compilers() {
  pt_apt_install g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest cmake ninja-build
}

pt_install_wine() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    apt-get update -qq
  fi
  pt_apt_install wine wine64 wine32:i386 wine32-preloader:i386 xvfb xauth x11-apps imagemagick
}

# Registers qemu-i386 for 32-bit x86 ELF files when the kernel cannot run them itself.
pt_enable_i386() {
  if wine --version >/dev/null 2>&1; then return 0; fi
  echo "32-bit programs do not run natively here: registering qemu-i386 with binfmt_misc"
  pt_apt_install qemu-user-static
  local misc=/proc/sys/fs/binfmt_misc
  [[ -e $misc/register ]] || mount -t binfmt_misc binfmt_misc "$misc"
  if [[ ! -e $misc/qemu-i386 ]]; then
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
      >"$misc/register"
  fi
  if ! wine --version >/dev/null 2>&1; then
    echo "wine does not start even through qemu-i386" >&2
    return 1
  fi
}

# binfmt_misc handlers come before the kernel's own: once qemu-i386 is registered, every
# 32-bit program runs through it.
pt_wine_emulated() {
  grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null
}

# A fresh 32-bit prefix for this run and one persistent wineserver, so that each program
# starts fast; a crashing program ends at once instead of waiting in the debugger.
# pt_stop_wine stops that server, with every Wine process of the prefix, and waits for it by
# its process id.
pt_start_wine() {
  local prefix=$1
  export WINEDEBUG=-all WINEARCH=win32 WINEPREFIX=$prefix WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  # Wine names files in the locale's character set: without a UTF-8 locale (a bare CI
  # environment has none) no Cyrillic file or folder name can be made.
  export LC_ALL=C.UTF-8 LANG=C.UTF-8
  rm -rf "$prefix"
  mkdir -p "$prefix"
  wineserver -f -p &
  PT_WINESERVER_PID=$!
  # The first program creates the prefix; wineboot waits until it is ready.
  # A boot that hangs (its server gone) is given up after five minutes; the probe and its
  # second start deal with what it left.
  timeout 300 wineboot -i >/dev/null 2>&1 || true
  if pt_wine_emulated; then
    echo "wine prefix ready: $prefix ($(wine --version), through qemu-i386)"
    # Wine's threads do not survive qemu-i386 (two threads sharing a mutex bring the program
    # down): the tests that run writers on several threads are left to native runs.
    export GTEST_FILTER="-LogTest.ConcurrentWritersProduceWholeLines:FileLogTest.WritersOnSeveralThreadsTakeTurnsWithoutLosingALine"
  else
    echo "wine prefix ready: $prefix ($(wine --version), native)"
  fi
}

# A virtual display of this run's own, for every Wine program of the run, wineboot included:
# Wine's desktop process takes the display of the program that started it and outlives it
# under the persistent wineserver, so a prefix booted without a display (or with another one)
# makes no windows afterwards. Xvfb picks a free display number and tells it on a descriptor.
pt_start_display() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  PT_XVFB_PID=$!
  local waited=0
  until [[ -s $number_file ]]; do
    if ! kill -0 "$PT_XVFB_PID" 2>/dev/null || ((waited++ > 100)); then
      echo "Xvfb did not start" >&2
      rm -f "$number_file"
      return 1
    fi
    sleep 0.1
  done
  export DISPLAY=":$(tr -dc 0-9 <"$number_file")"
  rm -f "$number_file"
  echo "virtual display $DISPLAY (Xvfb, process $PT_XVFB_PID)"
}

pt_stop_display() {
  if [[ -n ${PT_XVFB_PID:-} ]]; then
    kill "$PT_XVFB_PID" 2>/dev/null || true
    wait "$PT_XVFB_PID" 2>/dev/null || true
    PT_XVFB_PID=
  fi
}

pt_stop_wine() {
  if [[ -n ${PT_WINESERVER_PID:-} ]]; then
    # The server takes every Wine process of the prefix with it (services.exe and the rest
    # outlive a server that is only killed).
    wineserver -k 2>/dev/null || true
    kill "$PT_WINESERVER_PID" 2>/dev/null || true
    wait "$PT_WINESERVER_PID" 2>/dev/null || true
    PT_WINESERVER_PID=
  fi
}
