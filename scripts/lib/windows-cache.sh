# Sourced by the Windows build and Wine scripts: where their results are kept.
# Everything lives outside the clone, so every worktree and every CI run on the
# same machine shares it. TAVO_WINDOWS_CACHE moves it elsewhere.
windows_cache="${TAVO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavo-windows}"

# Runs "$@" while holding an exclusive lock on the named file, so two runs
# that would fill the same cache entry take turns instead of colliding.
with_cache_lock() {
  local lock="$1"
  shift
  mkdir -p "$(dirname "$lock")"
  (
    flock 9
    "$@"
  ) 9>"$lock"
}
