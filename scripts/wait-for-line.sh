# Sourced by the measuring scripts. wait_for_line FILE SED_EXPRESSION PID
# [TENTHS]: prints what the sed expression (with -n, printing its match)
# finds in FILE once the process PID has written it, waiting TENTHS tenths of
# a second at most (100 by default); prints nothing when PID ended first or
# the time ran out.
wait_for_line() {
    local file=$1 expression=$2 pid=$3 tenths=${4:-100} found=
    for _ in $(seq "$tenths"); do
        found=$(sed -n "$expression" "$file")
        [ -n "$found" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    printf '%s' "$found"
}
