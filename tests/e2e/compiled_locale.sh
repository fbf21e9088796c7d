# shellcheck shell=bash
# compiled_locale NAME DIR: compiles the locale NAME (such as en_US.UTF-8) into DIR, leaving the
# system's locales alone, and prints the VAR=VALUE words that select it for a program.
compiled_locale() {
    local name=$1 dir=$2
    mkdir -p "$dir"
    # localedef warns (and exits 1) over details of some locales' sources; the locale is made.
    localedef -i "${name%%.*}" -f "${name#*.}" "$dir/$name" >/dev/null 2>&1 ||
        [ -d "$dir/$name" ] || return 1
    echo "LOCPATH=$dir LC_ALL=$name"
}
