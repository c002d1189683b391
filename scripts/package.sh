#!/usr/bin/env bash
# Installs what is needed, builds the shipped programs with the distribution's hardening flags
# in a build folder of their own (<build>-package, beside build/ or the folder given as $1; an
# existing one is reused) and makes the Debian package there, copied into the build folder:
# build/hirasa_<version>_<arch>.deb. Tests and benchmarks are not built into the package.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${1:-$here/build}"
mkdir -p "$build"
build="$(cd "$build" && pwd)" # cpack below runs inside the folder: a relative name would nest
package_build="$build-package"

# Stack protector, fortify, format security, RELRO and bind-now, as Debian's packages have,
# with what newer dpkg-buildflags add (stack clash and control flow protection) and fortify at
# level 3, which checks the copies whose sizes are known only at run time too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_CPPFLAGS_MAINT_APPEND="-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3"
export DEB_CXXFLAGS_MAINT_APPEND="-fstack-clash-protection -fcf-protection"
export DEB_CFLAGS_MAINT_APPEND="-fstack-clash-protection -fcf-protection"
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS)"
cflags="$(dpkg-buildflags --get CFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$here" -B "$package_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHIRASA_BUILD_TESTS=OFF -DHIRASA_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_C_FLAGS="$cppflags $cflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
cmake --build "$package_build" -j"$(nproc)"

rm -f "$package_build"/hirasa_*.deb "$build"/hirasa_*.deb
(cd "$package_build" && cpack --config CPackConfig.cmake -B "$package_build")
cp "$package_build"/hirasa_*.deb "$build"/
ls "$build"/hirasa_*.deb
