#!/usr/bin/env bash
# The ```js blocks of every Markdown file (markdown_files.sh), each run by
# Node as an ES module of its own that imports the package built in js/
# as 'quillmark', as a project that installed it would. The web stage runs
# this (js/test/docs.test.mjs), once the WebAssembly is built. A block
# marked <!-- readme-test: skip REASON --> is left out; any block that
# fails fails the run, and so does a run in which no block ran.
#   run_js.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
[ -f "${source_dir}/js/dist/quillmark-wasm.mjs" ] || { echo "FAIL: js/dist is not built (npm run build)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
mkdir -p "${work}/node_modules"
ln -s "${source_dir}/js" "${work}/node_modules/quillmark"
failures=0
ran=0
while read -r markdown; do
    slot=${work}/$(tr '/' '_' <<<"${markdown}")
    mkdir -p "${slot}/run"
    if ! index=$(bash "${here}/extract.sh" "${source_dir}/${markdown}" "${slot}" 2>&1); then
        echo "FAIL: ${markdown}: ${index}"
        failures=$((failures + 1))
        continue
    fi
    while read -r file line mark reason; do
        case "${file}" in *.js) ;; *) continue ;; esac
        case "${mark}" in
            -) ;;
            skip)
                echo "${markdown} line ${line}: skipped ${reason}"
                continue
                ;;
            *)
                echo "FAIL: ${markdown} line ${line}: mark '${mark}' on a js block"
                failures=$((failures + 1))
                continue
                ;;
        esac
        # A module beside node_modules/, so that 'quillmark' resolves there.
        cp "${slot}/${file}" "${work}/${slot##*/}-${file%.js}.mjs"
        ran=$((ran + 1))
        if (cd "${slot}/run" && node "${work}/${slot##*/}-${file%.js}.mjs") </dev/null >"${slot}/${file}.log" 2>&1; then
            echo "${markdown} line ${line}: ran"
        else
            echo "FAIL: ${markdown} line ${line}:"
            sed 's/^/    | /' "${slot}/${file}"
            tail -n 40 "${slot}/${file}.log" | sed 's/^/    > /'
            failures=$((failures + 1))
        fi
    done <<<"${index}"
done < <(bash "${here}/markdown_files.sh" "${source_dir}")
[ "${ran}" -gt 0 ] || { echo "FAIL: no js block ran"; failures=$((failures + 1)); }
echo "${ran} js blocks run, ${failures} failed"
[ "${failures}" -eq 0 ]
