# Sourced by the bench scripts: where the tools are, and the worker count of tools that take
# --threads (at most 4, so that figures compare across machines).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${ARRAYCNV_BUILD:-$root/build}/src"
threads="$(( $(nproc) < 4 ? $(nproc) : 4 ))"

# Stops with a message when one of the tools (paths under $bin) has not been built.
require_tools() {
    local tool
    for tool in "$@"; do
        [[ -x "$bin/$tool" ]] || {
            echo "Build first (scripts/test.sh or scripts/demo.sh): $bin/$tool is missing" >&2
            exit 1
        }
    done
}
