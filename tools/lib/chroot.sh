# Throwaway Debian roots, shared by tools/debian_check.sh and
# tools/cross_check.sh (sourced by both; bash, run as root).
#   host_uri PATH       the host's first apt URI that ends in PATH (debian, debian-security)
#   mount_api ROOT      /proc and /dev inside ROOT; unmount_all undoes every mount noted in MOUNTED
#   kill_inside ROOT    kills what still runs in ROOT (a test's Xvfb, say)
#   in_root ROOT CMD    runs the shell command CMD in ROOT with a clean environment

MOUNTED=""

host_uri() {
    { sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null
      sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\).*/\2/p' \
          /etc/apt/sources.list 2>/dev/null; } | tr ' ' '\n' | grep -m1 -E "/$1/?\$" || true
}

mount_api() {
    mount -t proc proc "$1/proc"
    MOUNTED="$1/proc $MOUNTED"
    mount --rbind /dev "$1/dev"
    mount --make-rslave "$1/dev"
    MOUNTED="$1/dev $MOUNTED"
}

unmount_all() {
    local m
    for m in $MOUNTED; do umount -R "$m" 2>/dev/null || umount -R -l "$m" || true; done
    MOUNTED=""
}

kill_inside() {
    local p found
    for _ in 1 2 3 4 5; do  # again, for children forked during a pass
        found=""
        for p in /proc/[0-9]*; do
            [ "$p/root" -ef "$1" ] && kill -9 "${p#/proc/}" 2>/dev/null && found=1
        done
        [ -n "$found" ] || return 0
        sleep 0.2
    done
    return 0
}

in_root() { chroot "$1" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive /bin/sh -c "$2"; }
