#!/usr/bin/env bash
# The README as a newcomer meets it: a minimal Debian 12 root (debootstrap
# --variant=minbase, from the first bookworm main mirror this machine's apt
# sources name) with git and a clone of the checkout's HEAD, and in it, in a
# chroot and as root, the README's set-up command (its block marked
# "readme-test: set-up") and then the plain stage. Only what is committed is
# tried. The pristine root is kept for a day in QUILLMARK_FRESH_DIR
# (/var/tmp/quillmark-fresh); each run works in a copy of it, which is
# unmounted and removed however the run ends. Needs root, on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
state=${QUILLMARK_FRESH_DIR:-/var/tmp/quillmark-fresh}
base=${state}/base
made=${base}/.quillmark-fresh-base
suite=bookworm
work=""
mounted=()
step_name=""
step_start=${SECONDS}
stage_start=${SECONDS}

# step NAME COMMAND...: one step of the stage, with its duration; when it
# fails, the exit trap names it.
step() {
    step_name=$1
    step_start=${SECONDS}
    shift
    echo "== fresh: ${step_name}"
    "$@"
    echo "== fresh: ${step_name}: $((SECONDS - step_start)) s"
    step_name=""
}

# The first URI of a "deb" source for bookworm main in this machine's apt
# sources, one-line (.list) or deb822 (.sources), in the order apt reads them.
mirror() {
    local file uri
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*; do
        [ -f "${file}" ] || continue
        case "${file}" in
            *.list)
                uri=$(awk -v suite="${suite}" '
                    { sub(/#.*/, ""); gsub(/\[[^]]*\]/, "") }
                    $1 == "deb" && $3 == suite {
                        for (i = 4; i <= NF; i++) if ($i == "main") { print $2; exit }
                    }' "${file}")
                ;;
            *.sources)
                uri=$(awk -v suite="${suite}" '
                    function words(s) { gsub(/[[:space:]]+/, " ", s); gsub(/^ | $/, "", s); return " " s " " }
                    function flush() {
                        if (!found && index(words(f["types"]), " deb ") &&
                            index(words(f["suites"]), " " suite " ") &&
                            index(words(f["components"]), " main ") &&
                            words(tolower(f["enabled"])) != " no " && split(f["uris"], u, " ") > 0) {
                            print u[1]
                            found = 1
                        }
                        delete f
                    }
                    /^[[:space:]]*#/ { next }
                    /^[[:space:]]*$/ { flush(); next }
                    /^[[:space:]]/ { f[key] = f[key] " " $0; next }
                    {
                        key = tolower(substr($0, 1, index($0, ":") - 1))
                        f[key] = substr($0, index($0, ":") + 1)
                    }
                    END { flush() }' "${file}")
                ;;
            *) continue ;;
        esac
        if [ -n "${uri}" ]; then
            echo "${uri}"
            return
        fi
    done
    echo "fresh: no apt source of this machine names ${suite} main" >&2
    return 1
}

# The pristine root, made anew when missing or a day old.
make_base() {
    if [ -e "${made}" ] && [ -n "$(find "${made}" -mmin -1440)" ]; then
        echo "   the base made $(date -r "${made}" '+%F %T') is kept"
        return
    fi
    local uri include=()
    uri=$(mirror)
    # apt in the root reaches an https mirror only with the certificates.
    case "${uri}" in https:*) include=(--include=ca-certificates) ;; esac
    echo "   debootstrap from ${uri}"
    rm -rf --one-file-system "${base}.new"
    mkdir -p "${state}"
    debootstrap --variant=minbase "${include[@]}" "${suite}" "${base}.new" "${uri}" \
        >"${state}/debootstrap.log" 2>&1 || { tail -n 20 "${state}/debootstrap.log"; return 1; }
    touch "${base}.new/.quillmark-fresh-base"
    rm -rf --one-file-system "${base}"
    mv "${base}.new" "${base}"
}

in_root() {
    chroot "${work}" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/bash -c "$1"
}

make_work_root() {
    work=$(mktemp -d "${state}/work.XXXXXX")
    cp -a "${base}/." "${work}/"
    mount -t proc proc "${work}/proc"
    mounted+=("${work}/proc")
    mount -t sysfs sysfs "${work}/sys"
    mounted+=("${work}/sys")
    mount --bind /dev "${work}/dev"
    mounted+=("${work}/dev")
    mount --bind /dev/pts "${work}/dev/pts"
    mounted+=("${work}/dev/pts")
    rm -f "${work}/etc/resolv.conf"
    cp -L /etc/resolv.conf "${work}/etc/resolv.conf"
}

install_git() {
    in_root 'export DEBIAN_FRONTEND=noninteractive &&
        apt-get update -qq && apt-get install -y -qq --no-install-recommends git >/dev/null'
}

clone_checkout() {
    [ -z "$(git -C "${root}" status --porcelain)" ] ||
        echo "   the checkout's uncommitted changes are not tried, only its HEAD"
    git -C "${root}" bundle create --quiet "${work}/tmp/quillmark.bundle" HEAD
    in_root 'git -c advice.detachedHead=false clone -q /tmp/quillmark.bundle /root/quillmark &&
        rm /tmp/quillmark.bundle && git -C /root/quillmark log --oneline -1'
}

# The README's set-up block, from the clone, into /tmp/set-up.sh of the root.
extract_set_up() {
    local blocks=${work}/tmp/readme-blocks
    local found
    found=$(bash "${work}/root/quillmark/tests/readme/extract.sh" \
        "${work}/root/quillmark/README.md" "${blocks}" | awk '$3 == "set-up" { print $1 }')
    if [ "$(wc -w <<<"${found}")" -ne 1 ]; then
        echo "fresh: README.md has $(wc -w <<<"${found}") blocks marked set-up, not one" >&2
        return 1
    fi
    cp "${blocks}/${found}" "${work}/tmp/set-up.sh"
    sed 's/^/   | /' "${work}/tmp/set-up.sh"
}

# Ends what still runs in the root, unmounts it and removes it; a root
# with anything still mounted is left in place rather than removed through
# its mounts.
cleanup() {
    local status=$?
    set +e
    if [ -n "${step_name}" ]; then
        echo "== fresh: ${step_name}: FAILED (exit ${status}) after $((SECONDS - step_start)) s" >&2
    fi
    if [ -n "${work}" ]; then
        local proc
        for proc in /proc/[0-9]*; do
            [ "$(readlink "${proc}/root" 2>/dev/null)" = "${work}" ] && kill -9 "${proc#/proc/}" 2>/dev/null
        done
        local i
        for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
            umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
        done
        if awk -v w="${work}" '$5 == w || index($5, w "/") == 1 { found = 1 } END { exit !found }' \
            /proc/self/mountinfo; then
            echo "fresh: still mounted under ${work}; left in place" >&2
            status=1
        else
            echo "== fresh: the work root took $(du -sh --one-file-system "${work}" | cut -f1)" \
                "(the base $(du -sh --one-file-system "${base}" | cut -f1)); removing it"
            rm -rf --one-file-system "${work}"
        fi
    fi
    echo "== fresh: $([ "${status}" -eq 0 ] && echo passed || echo FAILED) in $((SECONDS - stage_start)) s"
    exit "${status}"
}
if [ "$(id -u)" -ne 0 ]; then
    echo "fresh: needs root, to run debootstrap, mount and chroot" >&2
    exit 1
fi
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step "debootstrap installed" scripts/install-deps.sh fresh
step "the base root" make_base
step "a copy of it, mounted" make_work_root
step "git installed" install_git
step "the checkout's HEAD cloned" clone_checkout
step "the README's set-up command extracted" extract_set_up
step "the README's set-up command" in_root 'cd /root/quillmark && bash -e /tmp/set-up.sh'
step "scripts/test.sh plain" in_root 'cd /root/quillmark && ./scripts/test.sh plain'
