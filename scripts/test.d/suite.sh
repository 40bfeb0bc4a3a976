# Sourced by the stages that build the Linux suite and run it with CTest:
# run_suite NAME CMAKE-ARGUMENT... builds into build-NAME and runs every test.
root=$(pwd)
jobs=$(nproc)

run_suite() {
    local name=$1
    shift
    cmake -S "${root}" -B "${root}/build-${name}" -DQUILLMARK_WERROR=ON -DQUILLMARK_REQUIRE_TESTS=ON "$@"
    cmake --build "${root}/build-${name}" -j "${jobs}"
    (cd "${root}/build-${name}" && ctest -j "${jobs}" --output-on-failure --timeout 600)
}
