#!/usr/bin/env bash
# Fails when a C++ source of the project is not formatted as .clang-format says;
# `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
find src font tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror
