#!/usr/bin/env bash
# Checks that every C and C++ source of the repository is laid out as the
# root .clang-format says (tests/layout holds deliberately broken trees and is
# left out). Lists the files that differ; `clang-format -i FILE` mends one.
# Usage: scripts/lib/check-format.sh [SOURCE-ROOT]
set -euo pipefail
root="${1:-$(dirname "$0")/../..}"
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: the format check needs git to list the sources" >&2
  exit 1
fi
git ls-files -z -- '*.h' '*.hpp' '*.c' '*.cpp' ':!:tests/layout/**' |
  xargs -0 clang-format --dry-run --Werror
