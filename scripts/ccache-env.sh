# Sourced by the build scripts: lets a fresh clone in any folder reuse the compiler cache of
# earlier builds on this machine. Paths under the clone's root are hashed relative to it and the
# build folder stays out of the hash, so the same sources hit wherever they were cloned.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
