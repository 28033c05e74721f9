# Shared by run.sh and test.sh: installs the Debian packages that are missing (only those) and
# configures and builds one build folder. Sourced, not run.

# What the program needs to build and run.
ORVELLA_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libqcustomplot-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good fonts-dejavu-core fonts-liberation2)
# What the tests need besides: GoogleTest, Google Benchmark, a real X server with a tool that
# drives its windows for the end-to-end test, localedef's locale sources, from which the
# locale tests build the real locales they run under, and the tools that make and mount the small
# ext2, ext4, btrfs and XFS disks on which the save tests fill a disk for real.
ORVELLA_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool python3
  locales e2fsprogs btrfs-progs xfsprogs mount)
# What the data file fuzzer needs besides the program's: clang with libFuzzer's runtime.
ORVELLA_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

orvella_install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# orvella_build <build folder> <cmake options...>
orvella_build() {
  local dir="$1"
  shift
  cmake -S "$ORVELLA_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}
