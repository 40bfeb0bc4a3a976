#!/usr/bin/env bash
# The blocks of every Markdown file (markdown_files.sh: README.md, docs/,
# bench/, js/, python/, ...), read by a newcomer and run against this build.
# Each file's blocks run in its order from a scratch directory of their own
# that stands for the checkout (its top-level entries linked, ./build the
# build tested): every ```sh block, every ```c block compiled with -Wall
# -Wextra -Werror against the library and run, and every ```python block by
# the .venv/bin/python an earlier block of the same file made (a block of
# the file installs the package so, as a reader would). The ```js blocks
# need the WebAssembly, which only the web stage builds: run_js.sh runs
# them there (js/test/docs.test.mjs).
#
# A block marked <!-- readme-test: set-up ... --> is the fresh stage's, and
# only README.md may have one; one marked <!-- readme-test: skip REASON -->
# is left out, and the reason is printed; the one marked <!-- readme-test:
# gallery --> runs like any other (tests/gallery/ reads its pictures back);
# one marked <!-- readme-test: packages LIST... (REASON) --> runs where the
# Debian packages of those scripts/packages/ lists are all installed and is
# left out, saying which are missing, where they are not (and so are the
# python blocks after it that have no .venv): nothing here installs a
# package. Any block that fails fails the test, and so does a file that a
# block leaves in the checkout: python/ is a copy in the scratch directory
# (pip builds inside it), pip reads no index and keeps its cache there.
#   run.sh BUILD_DIR SOURCE_DIR C_COMPILER LIBRARY [FLAGS]
set -uo pipefail
build=$1
source_dir=$2
cc=$3
library=$4
flags=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
# man comes from man-db (scripts/packages/cli.txt); without it a local
# build skips the test (exit 77) and says so.
command -v man >/dev/null || { echo "SKIP: man is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
export PIP_NO_INDEX=1 PIP_CACHE_DIR=${work}/pip-cache PIP_DISABLE_PIP_VERSION_CHECK=1

# A scratch checkout for one file's blocks.
make_checkout() {
    local checkout=$1 entry
    mkdir -p "${checkout}"
    for entry in "${source_dir}"/*; do
        # A gallery drawn in the checkout is not linked: the block writes its own.
        case "$(basename "${entry}")" in build | build-* | gallery | python) continue ;; esac
        ln -s "${entry}" "${checkout}/"
    done
    ln -s "${build}" "${checkout}/build"
    # pip builds a package in its own folder (build/, *.egg-info): a copy of
    # the sources, without what an earlier build left there.
    mkdir "${checkout}/python"
    tar -C "${source_dir}/python" --exclude=./build --exclude='*.egg-info' --exclude=__pycache__ \
        -cf - . | tar -C "${checkout}/python" -xf -
}

# Every path of the checkout but the build folders and git's own, to tell
# afterwards that the blocks wrote nothing into it.
checkout_paths() {
    find "${source_dir}" -mindepth 1 \( -path "${source_dir}/.git" -o -path "${source_dir}/build*" \) \
        -prune -o -print | LC_ALL=C sort
}
paths_before=$(checkout_paths)

# The packages of the lists named that are not installed.
missing_packages() {
    local list
    for list in "$@"; do
        sed -e 's/#.*//' -e '/^\s*$/d' "${source_dir}/scripts/packages/${list}.txt" || echo "(${list}.txt)"
    done | sort -u | while read -r package; do
        dpkg-query -W -f='${Status}' "${package}" 2>/dev/null | grep -q 'install ok installed' ||
            echo "${package}"
    done
}

failures=0
ran_sh=0
ran_c=0
ran_python=0
blocks=""
markdown=""

fail() {
    local file=$1 line=$2 log=$3
    echo "FAIL: ${markdown} line ${line}:"
    sed 's/^/    | /' "${blocks}/${file}"
    tail -n 40 "${log}" | sed 's/^/    > /'
    failures=$((failures + 1))
}

# run_file MARKDOWN: the blocks of one file, in a checkout of their own.
run_file() {
    markdown=$1
    local slot checkout index file line mark reason missing log program packages_skipped=""
    slot=${work}/$(tr '/' '_' <<<"${markdown}")
    blocks=${slot}/blocks
    checkout=${slot}/checkout
    make_checkout "${checkout}"
    if ! index=$(bash "${here}/extract.sh" "${source_dir}/${markdown}" "${blocks}" 2>&1); then
        echo "FAIL: ${markdown}: ${index}"
        failures=$((failures + 1))
        return
    fi
    while read -r file line mark reason; do
        [ -n "${file}" ] || continue
        case "${mark}" in
            set-up)
                if [ "${markdown}" = README.md ]; then
                    echo "${markdown} line ${line}: the set-up command, run by the fresh stage"
                else
                    echo "FAIL: ${markdown} line ${line}: only README.md's set-up block is run (by the fresh stage)"
                    failures=$((failures + 1))
                fi
                continue
                ;;
            skip)
                if [ -z "${reason}" ]; then
                    echo "FAIL: ${markdown} line ${line}: a block skipped without a reason"
                    failures=$((failures + 1))
                else
                    echo "${markdown} line ${line}: skipped ${reason}"
                fi
                continue
                ;;
            - | gallery) ;;
            service)
                echo "${markdown} line ${line}: a service's session, run by Serve.docs on a free port"
                continue
                ;;
            packages)
                # shellcheck disable=SC2086
                missing=$(missing_packages ${reason%%(*})
                if [ -n "${missing}" ]; then
                    echo "${markdown} line ${line}: skipped, these packages are not installed: ${missing//$'\n'/ }"
                    packages_skipped=${missing//$'\n'/ }
                    continue
                fi
                ;;
            *)
                echo "FAIL: ${markdown} line ${line}: unknown mark '${mark}'"
                failures=$((failures + 1))
                continue
                ;;
        esac
        log=${slot}/${file}.log
        case "${file}" in
            *.sh)
                ran_sh=$((ran_sh + 1))
                (cd "${checkout}" && bash -e -o pipefail "${blocks}/${file}") </dev/null >"${log}" 2>&1 ||
                    { fail "${file}" "${line}" "${log}"; continue; }
                ;;
            *.c)
                ran_c=$((ran_c + 1))
                program=${slot}/${file%.c}
                # shellcheck disable=SC2086
                if ! "${cc}" -std=c99 -Wall -Wextra -Werror ${flags} -I "${source_dir}/include" \
                    -o "${program}" "${blocks}/${file}" "${library}" \
                    -Wl,-rpath,"$(dirname "${library}")" >"${log}" 2>&1 ||
                    ! (cd "${checkout}" && "${program}") </dev/null >>"${log}" 2>&1; then
                    fail "${file}" "${line}" "${log}"
                    continue
                fi
                ;;
            *.python)
                if [ ! -x "${checkout}/.venv/bin/python" ]; then
                    if [ -n "${packages_skipped}" ]; then
                        echo "${markdown} line ${line}: skipped, no .venv without: ${packages_skipped}"
                    else
                        echo "FAIL: ${markdown} line ${line}: a python block, but no block of the file made .venv"
                        failures=$((failures + 1))
                    fi
                    continue
                fi
                ran_python=$((ran_python + 1))
                (cd "${checkout}" && .venv/bin/python "${blocks}/${file}") \
                    </dev/null >"${log}" 2>&1 || { fail "${file}" "${line}" "${log}"; continue; }
                ;;
            *.js)
                echo "${markdown} line ${line}: a js block, run by the web stage (run_js.sh)"
                continue
                ;;
        esac
        echo "${markdown} line ${line}: ran"
    done <<<"${index}"
}

files=$(bash "${here}/markdown_files.sh" "${source_dir}") || exit 1
while read -r markdown_file; do
    run_file "${markdown_file}"
done <<<"${files}"

if [ "$(checkout_paths)" != "${paths_before}" ]; then
    echo "FAIL: the blocks changed the checkout:"
    diff <(echo "${paths_before}") <(checkout_paths) | sed -n 's/^[<>] /    /p' | head -n 20
    failures=$((failures + 1))
fi

# Docs whose blocks all went missing or were all skipped prove nothing.
[ "${ran_sh}" -gt 0 ] || { echo "FAIL: no sh block ran"; failures=$((failures + 1)); }
[ "${ran_c}" -gt 0 ] || { echo "FAIL: no c block ran"; failures=$((failures + 1)); }
echo "$(wc -l <<<"${files}") Markdown files: ${ran_sh} sh, ${ran_c} c and ${ran_python} python blocks run, ${failures} failed"
[ "${failures}" -eq 0 ]
